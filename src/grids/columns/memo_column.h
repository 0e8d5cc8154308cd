// `O_Memo_Column`: a multi-line text per row in each language, edited by a
// memo on the column's grid (the column's edit control) that hangs 50
// pixels high from the current cell over the rows below, whatever the row
// height.
#pragma once

#include "controls/edits/memo.h"
#include "grids/columns/column.h"

namespace vdo {

class O_Memo_Column : public O_Column {
 public:
  // Two values (Single_Value "0") of IS_MEMO; control type IS_MEMO_COLUMN.
  explicit O_Memo_Column(QWidget* parent = nullptr);
  ~O_Memo_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_MEMO_COLUMN; }

  // The memo's height.
  static constexpr int kMemo_Height = 50;

  // Makes the memo once: on the column's grid, opaque, without the display
  // defaults, the column's id, hidden.
  void Create_Edit_Control() override;
  O_MEMO* Memo() const { return dynamic_cast<O_MEMO*>(Edit_Control()); }
  // The column's setup, then the memo 50 high.
  void Setup_Edit_Control() override;
  // The column's showing, then the memo from the current cell's top, at
  // the column's left and width, 50 high.
  void Show_Edit_Control() override;
  // The column's copy; then, focused, the current row's two values take
  // the memo's two buffers, no cell change fired.
  void Copy_Value_From_Control2Cell() override;
  // The column's copy; then the memo shows the row's text in the column's
  // language.
  void Copy_Value_From_Cell2Control(int row) override;
};

}  // namespace vdo
