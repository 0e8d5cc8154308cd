// The counter column (see counter_column.h).
#include "grids/columns/counter_column.h"

#include "session/defaults.h"

namespace vdo {

O_Counter_Column::O_Counter_Column(QWidget* parent) : O_Column(parent) {
  // Counter before Order, so the order writer gives the counter's order
  // -1 and tab order 0.
  SetCounter(kLogicTrue);
  SetOrder(-1);
  SetID("IS_COUNTER");
  resize(45, height());
  SetSizeInChar(4);
  SetHead_3d(kLogicFalse);
  SetCell_Color(kClBtnFace);
  SetCell_3d(kLogicTrue);
  SetSummed(kLogicFalse);
  SetStart_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  SetData_Type(IS_TEXT);
}

O_Counter_Column::~O_Counter_Column() = default;

void O_Counter_Column::Calc_Summed_Value() { f_total = Cells_Count(); }

double O_Counter_Column::Summed_Value() {
  Calc_Summed_Value();
  return f_total;
}

void O_Counter_Column::adjust_col_counter_data() {
  // One pass from the first row renumbers and marks every row, as a pass
  // from each row in turn would, in linear time.
  if (Cells_Count() > 0) Adjust_Counter(1);
}

}  // namespace vdo
