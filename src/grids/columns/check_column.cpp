// The check column (see check_column.h).
#include "grids/columns/check_column.h"

#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {
constexpr int kBox_Size = 13;
}

O_Check_Column::O_Check_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_LOGIC);
}

O_Check_Column::~O_Check_Column() = default;

void O_Check_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  auto* box = new O_CHECKBOX(grid);
  Set_Edit_Control(box);
  box->SetID(ID());
  box->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  Setup_Edit_Control();
  // An edit in the box reaches the column through this callback.
  box->SetOnChangeValue([this](O_PreControl*) { Edit_Control_Changed(); });
  Adjust_Edit_Control();
}

void O_Check_Column::Show_Edit_Control() {
  O_Column::Show_Edit_Control();
  // Centring comes after the base has placed the box, since it works from the bounds just given.
  Center_Check_Box();
}

void O_Check_Column::Center_Check_Box() {
  O_CHECKBOX* box = Check_Box();
  if (box == nullptr) return;
  const QRect r = box->geometry();
  // Bounds of 100 x 20 at (10, 5) give x = 10 + 87 / 2 = 53 and y = 5 + 7 / 2 = 8. A second call
  // changes nothing, because a 13 x 13 box is already its own centre.
  box->setGeometry(r.x() + (r.width() - kBox_Size) / 2, r.y() + (r.height() - kBox_Size) / 2, kBox_Size, kBox_Size);
}

void O_Check_Column::Set_All_Checks(T_Logic flag) {
  O_Custom_Grid* grid = Parent_Grid();
  for (int row = 1; row <= Cells_Count(); ++row) {
    if (grid != nullptr && grid->Empty_Row(row) == kLogicTrue) continue;
    // Rows that already hold the flag are neither written nor validated, so they raise no change.
    if (Get_AsLogic(row) == flag) continue;
    Set_AsLogic(row, flag);
    Validate_Cell(row);
  }
}

}  // namespace vdo
