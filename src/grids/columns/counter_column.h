// `O_Counter_Column`: the row number, shown and never edited. Its cells
// read "0001", "0002"... (the column's own cell writing numbers them on
// every append, insert and delete); its total is the number of rows,
// whatever `Summed` says and whether rows are hidden or not, so a footer
// can show the row count.
#pragma once

#include "grids/columns/column.h"

namespace vdo {

class O_Counter_Column : public O_Column {
 public:
  // A counter first in its grid (order -1, tab order 0), id "IS_COUNTER",
  // 45 wide, 4 characters, flat header, button-face 3-D cells, not summed,
  // displayed without a tab stop, IS_TEXT.
  explicit O_Counter_Column(QWidget* parent = nullptr);
  ~O_Counter_Column() override;

  // The total becomes the row count.
  void Calc_Summed_Value() override;
  double Summed_Value() override;
  // Numbers every row again ("0001"...) and marks them changed.
  void adjust_col_counter_data();

 private:
  double f_total = 0;
};

}  // namespace vdo
