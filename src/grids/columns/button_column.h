// `O_Btn_Column`: a button per row whose click the screen handles
// (`OnClick` with the column and the grid's current row). The column makes
// one button on its grid, `O_Grid_Btn`, shown over the current cell with
// the cell's text as its caption ("..." for a blank cell). A click runs
// `OnClick` only while the column is editable (edited, always edited or
// password mode); a displayed column's button does nothing.
//
// `O_Grid_Btn` is a data control holding a flat push button
// (`O_CustomButton`) that fills it, in bold green; the push button hands
// its clicks to it, and the keys it does not use go on to the grid.
#pragma once

#include <QPushButton>
#include <functional>

#include "controls/base/caption_control.h"
#include "grids/columns/column.h"

namespace vdo {

class O_Btn_Column;
class O_Grid_Btn;

using T_Click_Button_Column_Event = std::function<void(O_Column* Col, int Row_No)>;

class O_CustomButton : public QPushButton {
 public:
  // Flat, caption "...", the parent's colour and font.
  explicit O_CustomButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class O_Grid_Btn : public O_Basic_Control {
 public:
  // Control type IS_BUTTON; the push button fills it; bold green font.
  explicit O_Grid_Btn(QWidget* parent = nullptr, O_Btn_Column* owner = nullptr);
  ~O_Grid_Btn() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_BUTTON; }
  O_CustomButton* Btn() const { return FBtn; }
  O_Btn_Column* Owner_Column() const { return f_owner; }
  // Its own focus, then the push button's.
  void SetFocus();
  // On a button column: the column's OnClick for the grid's current row
  // when the column is editable, nothing otherwise. Elsewhere the control's
  // own click.
  void Click() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  O_CustomButton* FBtn;
  O_Btn_Column* f_owner;
};

class O_Btn_Column : public O_Column {
 public:
  // Control type IS_BTN_COLUMN.
  explicit O_Btn_Column(QWidget* parent = nullptr);
  ~O_Btn_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_BTN_COLUMN; }

  // "OnClick" after the column's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // Makes the button once: on the column's grid, the column's id, hidden,
  // set up as the column's editor.
  void Create_Edit_Control() override;
  O_Grid_Btn* Grid_Btn() const { return dynamic_cast<O_Grid_Btn*>(Edit_Control()); }
  // The column's showing, then the caption refreshed.
  void Show_Edit_Control() override;
  // For the current row only: the row's text when it is not blank, else
  // "...".
  void refresh_button_caption(int row);

  void SetOnClick(T_Click_Button_Column_Event handler) { F_OnClick = std::move(handler); }
  const T_Click_Button_Column_Event& OnClick() const { return F_OnClick; }

 private:
  T_Click_Button_Column_Event F_OnClick;
};

}  // namespace vdo
