// The check column (see check_column.h).
#include "grids/columns/check_column.h"

#include "controls/edits/check_box.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {
constexpr int kBox_Size = 13;
}

O_Check_Column::O_Check_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_LOGIC);
}

O_Check_Column::~O_Check_Column() { delete f_box.data(); }

void O_Check_Column::Create_Edit_Control() {
  if (f_box) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  f_box = new O_CHECKBOX(grid);
  f_box->SetID(ID());
  f_box->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  f_box->SetOnChangeValue([this](O_PreControl*) { Edit_Control_Changed(); });
}

void O_Check_Column::Show_Edit_Control(const QRect& cell) {
  if (!f_box) return;
  f_box->setGeometry(cell);
  Center_Check_Box();
}

void O_Check_Column::Center_Check_Box() {
  if (!f_box) return;
  const QRect r = f_box->geometry();
  f_box->setGeometry(r.x() + (r.width() - kBox_Size) / 2, r.y() + (r.height() - kBox_Size) / 2, kBox_Size, kBox_Size);
}

void O_Check_Column::Set_Col_Focused(bool focused) {
  if (focused && f_box) f_box->SetFocus();
}

void O_Check_Column::Edit_Control_Changed() {
  if (!f_box || f_copying) return;
  Set_AsLogic(Current_Cell(), f_box->GetAsLogic());
}

void O_Check_Column::Copy_Value_From_Cell2Control(int row) {
  if (!f_box) return;
  f_copying = true;
  f_box->SetAsLogic(Get_AsLogic(row));
  f_copying = false;
}

void O_Check_Column::Set_All_Checks(T_Logic flag) {
  O_Custom_Grid* grid = Parent_Grid();
  for (int row = 1; row <= Cells_Count(); ++row) {
    if (grid != nullptr && grid->Empty_Row(row) == kLogicTrue) continue;
    if (Get_AsLogic(row) == flag) continue;
    Set_AsLogic(row, flag);
    Validate_Cell(row);
  }
}

T_Logic O_Check_Column::Validate_Cell(int row) {
  (void)row;
  return kLogicTrue;
}

}  // namespace vdo
