// The memo column (see memo_column.h).
#include "grids/columns/memo_column.h"

#include "grids/grid/custom_grid.h"

namespace vdo {

// Moves one shared memo editor to whichever cell is being edited, instead of keeping an editor per
// row. Create_Edit_Control has to run first: until then Memo() is null, so setup and showing
// return at once, while the two copy methods still run the base column's part. Setup and showing
// call the base version before setting the 50 pixel height, so the memo's own size stands last.
// The copy methods then carry text between the current cell and the memo.
O_Memo_Column::O_Memo_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetSingle_Value(kLogicFalse);
  SetData_Type(IS_MEMO);
}

O_Memo_Column::~O_Memo_Column() = default;

void O_Memo_Column::Create_Edit_Control() {
  // A second call keeps the first memo and the text in it.
  if (Edit_Control() != nullptr) return;
  // A column not yet on a grid falls back to its own parent widget.
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  auto* memo = new O_MEMO(grid);
  Set_Edit_Control(memo);
  memo->SetTransparent(false);
  memo->SetUseDefaults(false);
  memo->SetID(ID());
  memo->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  Adjust_Edit_Control();
}

void O_Memo_Column::Setup_Edit_Control() {
  O_MEMO* memo = Memo();
  if (memo == nullptr) return;
  O_Column::Setup_Edit_Control();
  memo->SetHeight(kMemo_Height);
}

void O_Memo_Column::Show_Edit_Control() {
  O_MEMO* memo = Memo();
  if (memo == nullptr) return;
  O_Column::Show_Edit_Control();
  // Without a grid there is no row to align with, so the memo keeps its present top.
  const int top = Parent_Grid() != nullptr ? Parent_Grid()->Get_data_Cell_Top(this, Current_Cell()) : memo->y();
  memo->setGeometry(x(), top, width(), kMemo_Height);
}

void O_Memo_Column::Copy_Value_From_Control2Cell() {
  O_Column::Copy_Value_From_Control2Cell();
  O_MEMO* memo = Memo();
  if (memo == nullptr || Col_Is_Focused() != kLogicTrue) return;
  const int row = Current_Cell();
  // The guard lives to the end of the function and so covers both writes below.
  No_Cell_Events quiet(*this);
  Get_ACell_Val(row).SetAsText(memo->GetAValue()->AsText());
  Get_LCell_Val(row).SetAsText(memo->GetLValue()->AsText());
}

void O_Memo_Column::Copy_Value_From_Cell2Control(int row) {
  O_Column::Copy_Value_From_Cell2Control(row);
  if (O_MEMO* memo = Memo()) memo->SetAsText(Get_Cell_Val(row).AsText());
}

}  // namespace vdo
