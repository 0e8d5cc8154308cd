// The memo column (see memo_column.h).
#include "grids/columns/memo_column.h"

#include "controls/edits/memo.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

O_Memo_Column::O_Memo_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetSingle_Value(kLogicFalse);
  SetData_Type(IS_MEMO);
}

O_Memo_Column::~O_Memo_Column() { delete f_memo.data(); }

void O_Memo_Column::Create_Edit_Control() {
  if (f_memo) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  f_memo = new O_MEMO(grid);
  f_memo->SetTransparent(false);
  f_memo->SetUseDefaults(false);
  f_memo->SetID(ID());
  f_memo->SetCtrl_Mode(CONTROL_IS_HIDDEN);
}

void O_Memo_Column::Setup_Edit_Control() {
  if (f_memo) f_memo->SetHeight(kMemo_Height);
}

void O_Memo_Column::Show_Edit_Control(const QRect& cell) {
  if (!f_memo) return;
  // The cell's left is the column's left on the grid.
  f_memo->setGeometry(cell.left(), cell.top(), width(), kMemo_Height);
}

void O_Memo_Column::Copy_Value_From_Control2Cell() {
  if (!f_memo || Col_Is_Focused() != kLogicTrue) return;
  const int row = Current_Cell();
  No_Cell_Events quiet(*this);
  Get_ACell_Val(row).SetAsText(f_memo->GetAValue()->AsText());
  Get_LCell_Val(row).SetAsText(f_memo->GetLValue()->AsText());
}

void O_Memo_Column::Copy_Value_From_Cell2Control(int row) {
  if (f_memo) f_memo->SetAsText(Get_Cell_Val(row).AsText());
}

}  // namespace vdo
