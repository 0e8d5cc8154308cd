// `O_Check_Column`: a logical value per row ("1" checked), edited by a
// check box on the column's grid (the column's edit control).
//
// Shown over the current cell, the box keeps the centre of the bounds the
// column's placing gave it and becomes 13 x 13: left + (width - 13) / 2,
// top + (height - 13) / 2, halves truncated toward zero.
//
// `Set_All_Checks(flag)` (`select_all` "1", `deselect_all` "0") writes the
// flag into every row the grid does not count as empty whose value differs,
// and validates each row it wrote (`Validate_Cell`).
#pragma once

#include "controls/edits/check_box.h"
#include "grids/columns/column.h"

namespace vdo {

class O_Check_Column : public O_Column {
 public:
  // IS_LOGIC values; control type IS_CHECK_COLUMN.
  explicit O_Check_Column(QWidget* parent = nullptr);
  ~O_Check_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_CHECK_COLUMN; }

  // Makes the box once: on the column's grid, the column's id, hidden, set
  // up as the column's editor; its changes go into the current cell.
  void Create_Edit_Control() override;
  O_CHECKBOX* Check_Box() const { return dynamic_cast<O_CHECKBOX*>(Edit_Control()); }
  // The column's showing, then the box centred at 13 x 13.
  void Show_Edit_Control() override;
  // The box 13 x 13 about the centre of its bounds.
  void Center_Check_Box();

  void select_all() { Set_All_Checks(kLogicTrue); }
  void deselect_all() { Set_All_Checks(kLogicFalse); }
  void Set_All_Checks(T_Logic flag);
};

}  // namespace vdo
