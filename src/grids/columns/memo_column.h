// `O_Memo_Column`: a multi-line text per row in each language, edited by a
// memo that the column makes on its grid and that hangs 50 pixels high from
// the current cell over the rows below, whatever the row height.
#pragma once

#include <QPointer>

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
  O_MEMO* Memo() const { return f_memo; }
  // The memo 50 high (after the cell editor's own setup).
  void Setup_Edit_Control();
  // The memo over the current cell: the cell's top, the column's left and
  // width, 50 high.
  void Show_Edit_Control(const QRect& cell);
  // With the column focused, the current row's two values take the memo's
  // two buffers, no cell change fired.
  void Copy_Value_From_Control2Cell();
  // The memo shows the row's text in the column's language.
  void Copy_Value_From_Cell2Control(int row) override;

 private:
  QPointer<O_MEMO> f_memo;
};

}  // namespace vdo
