// `O_Check_Column`: a logical value per row ("1" checked), edited by a
// check box that the column makes on its grid.
//
// The box: made once, hidden until shown, its changes copied into the
// current cell. Shown over a cell it keeps the centre of the bounds it was
// given and becomes 13 x 13: left + (width - 13) / 2, top + (height - 13) / 2,
// halves truncated toward zero.
//
// `Set_All_Checks(flag)` (`select_all` "1", `deselect_all` "0") writes the
// flag into every row the grid does not count as empty whose value differs,
// and validates each row it wrote (`Validate_Cell`).
#pragma once

#include <QPointer>

#include "controls/edits/check_box.h"
#include "grids/columns/column.h"

namespace vdo {

class O_Check_Column : public O_Column {
 public:
  // IS_LOGIC values; control type IS_CHECK_COLUMN.
  explicit O_Check_Column(QWidget* parent = nullptr);
  ~O_Check_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_CHECK_COLUMN; }

  // ---- The check box
  // Makes the box once: on the column's grid, the column's id, hidden; its
  // changes reach `Edit_Control_Changed`.
  void Create_Edit_Control() override;
  O_CHECKBOX* Check_Box() const { return f_box; }
  // Shows the box over the current cell: the box is first given the cell's
  // bounds (cell editing places it), then centred at 13 x 13.
  void Show_Edit_Control(const QRect& cell);
  // The box's part of showing: 13 x 13 about the centre of its bounds.
  void Center_Check_Box();
  // The box takes the focus when the column is focused.
  void Set_Col_Focused(bool focused);
  // The box's value into the current cell.
  void Edit_Control_Changed();
  // The cell's value into the box, without the box's change event.
  void Copy_Value_From_Cell2Control(int row) override;

  // ---- Every row at once
  void select_all() { Set_All_Checks(kLogicTrue); }
  void deselect_all() { Set_All_Checks(kLogicFalse); }
  void Set_All_Checks(T_Logic flag);

 protected:
  // Validates the row's cell after `Set_All_Checks` wrote it. Cell
  // validation belongs to the cell editor; until it is there a written
  // cell counts as valid ("1").
  virtual T_Logic Validate_Cell(int row);

 private:
  QPointer<O_CHECKBOX> f_box;
  bool f_copying = false;
};

}  // namespace vdo
