// The base of every single-line data edit: `O_PreEDIT`, a caption control
// holding one `O_CustomEDIT` (the masked edit), an optional side button
// (search, calculator, calendar of the edits above) and an optional user
// button, laid out beside the edit in either reading direction.
//
// Mode on the inner edit (after every mode change):
//   edited, always edited   writable, no password character, buttons on;
//   password                writable, "*" for each character, buttons on;
//   displayed, always displayed  read-only; the side button stays usable
//                           only for a segmented code; the user button off;
//   displayed non-stop      read-only, the whole control disabled;
//   hidden                  the inner edit hidden.
// With UseDefaults the edit colour is the defaults' edit colour in the
// edited modes and the disabled-edit colour in the displayed ones.
//
// Format (`Set_Format`): the inner DigitWidth is the format's net length; a
// password edit has no mask and plain entry; else the format's edit mask
// with mask entry (also for a zero-padded format without mask), numeric
// entry for a number; digits only for a zero-padded all-"9" mask without
// prefix or postfix. The control is then cleared.
//
// Keys (after the masked edit's own key-down handling, so a key-down
// handler may consume them): F5 clicks the side button when shown, F8 the
// control's double-click (drill-down), Ctrl+Space and Shift+Space the two
// actions of the subclasses, Ctrl+F5 the user button when shown, Alt+F5
// the tree search (nothing for these edits). Tab, Enter and Escape go on
// to the screen.
//
// Focus colour: entering or leaving the inner edit paints it in the
// S_FOCUS_COLOR system parameter, unless the control forces an edit colour;
// a shown-only edit (with the defaults) keeps the shown colour.
//
// Right mouse on the side button or the control opens the properties
// pop-up ("E_PROP", and "S_EDIT_PROP" for an administrator unless the
// screen has no pop-up menus).
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "controls/base/caption_control.h"
#include "controls/edits/mask_edit.h"

namespace vdo {

class O_CustomSpeedBtn;
class O_PreEDIT;
class O_PopupMenu;
class O_Popup_Menu_View;

// The letter case the edit shows typed letters in.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class O_CustomEDIT : public O_CustomMaskEdit {
 public:
  explicit O_CustomEDIT(O_PreEDIT* owner);

  O_PreEDIT* Owner() const { return f_owner; }
  // The key-down handler of the screen; it runs before the edit's own keys.
  void SetUser_Key_Down(T_Key_Down_Event handler) { f_user_key_down = std::move(handler); }
  const T_Key_Down_Event& User_Key_Down() const { return f_user_key_down; }
  // The edit's colour (the base colour of its palette).
  T_Color Color() const { return f_color; }
  void SetColor(T_Color color);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Message -1186 "Negative Value Not Allowed" in the control's language.
  void Refuse_Negative() override;

 private:
  // The edit's own keys; true when the key was one of them.
  bool Edit_Keys(int key, T_Shift_State shift);
  void Paint_Focus_Color();

  O_PreEDIT* f_owner;
  T_Key_Down_Event f_user_key_down;
  T_Color f_color = kNoColor;
};

class O_PreEDIT : public O_Basic_caption_Control {
 public:
  // Width 180, edit width 120, height 20, single-valued text, the side
  // button off, search type cstSearch, the pop-up with its "E_PROP" item.
  explicit O_PreEDIT(QWidget* parent = nullptr);
  ~O_PreEDIT() override;

  // "Button_Visible", "User_Button_Visible" and the event
  // "User_Button_Click" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Init_Ctrl_Type() override { F_Control_Type = IS_EDIT; }
  O_CustomEDIT* EDIT() const { return f_edit; }
  O_CustomSpeedBtn* Button() const { return F_Button; }
  O_CustomSpeedBtn* User_Button() const { return F_User_Button; }
  T_ctrl_search_type Search_Type() const { return f_search_type; }

  // ---- Buttons
  bool Button_Visible() const { return F_Button_Visible; }
  virtual void SetButton_Visible(bool visible);
  bool User_Button_Visible() const { return F_User_Button_Visible; }
  virtual void SetUser_Button_Visible(bool visible);
  void SetUser_Button_Click(T_Control_Event handler) { F_User_Button_Click = std::move(handler); }
  // `Fire_Click_Button` when the side button exists.
  virtual void Button_Click();
  // The search screen for a control parent, when the side button is shown,
  // the mode is edited or the code segmented, and pre-validation allows.
  void Fire_Click_Button() override;
  // `User_Button_Click` under the same conditions but segmented codes.
  void User_Button_Clicked();
  virtual void Ctrl_Space_Action() {}
  virtual void Shift_Space_Action() {}

  // ---- Character case of the inner edit (letters typed are shown so)
  TEditCharCase CharCase() const { return f_char_case; }
  virtual void SetCharCase(TEditCharCase char_case);
  // The key-down handler is the inner edit's.
  void SetOn_Key_Down(O_CustomMaskEdit::T_Key_Down_Event handler) { f_edit->SetUser_Key_Down(std::move(handler)); }

  // ---- The control chain
  void SetLanguage(T_Language language) override;
  void Refresh_Hint() override;
  void Arrange() override;
  void Apply_Defaults() override;
  void On_Defaults_Changed() override { Apply_Defaults(); }
  void SetCtrl_Mode(T_Control_Mode mode) override;
  // The mode a screen's definition gave is applied as a change would be: a
  // displayed edit is read-only from the start, not only coloured so.
  void Loaded() override;
  void Force_Mode(T_Control_Mode mode) override;
  void SetDecimals(int decimals) override;
  void SetSizeInChar(int size) override;
  void Init_Data() override;
  void Set_User_Attributes(const O_Flds& flds) override;
  void Set_Format() override;
  T_Logic DoPreValidate() override;
  void SetEdit_Color(T_Color color) override;
  T_Color GetEdit_Color() override;
  void Buffer2Screen(T_Language L) override;
  void Screen2Buffer() override;
  void Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y) override;
  int Edit_Ctrl_Width() override;
  void ChangeScale(int m, int d) override;
  void SetTransparent(bool value) override;
  bool Focused() const;
  void SetFocus();
  void Set_Edit_Defaults() { Apply_Defaults(); }

  // ---- Properties pop-up
  O_PopupMenu* PopupMenu() const { return FPopupMenu.get(); }
  // Empties the pop-up, then adds "S_EDIT_PROP" for an administrator
  // unless the screen shows no pop-up menus.
  void Rebuild_Popup();
  // Rebuilt and shown below the control's horizontal centre.
  void Show_Popup();

 protected:
  // Shows the text in the inner edit without it counting as typed.
  void Show_Text(const std::string& text);
  // The mode table of the header on the inner edit and the buttons.
  void Apply_Mode();
  // The password mask for a password field, plain echo for any other mode.
  void Show_Echo();
  // The right button shows the pop-up; the left one focuses an edited
  // control that has not the focus.
  void Button_Mouse_Down(Qt::MouseButton button, bool test_mode);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  T_ctrl_search_type f_search_type = cstSearch;

 private:
  O_CustomSpeedBtn* Make_Button(bool user);

  O_CustomEDIT* f_edit;
  O_CustomSpeedBtn* F_Button = nullptr;
  O_CustomSpeedBtn* F_User_Button = nullptr;
  bool F_Button_Visible = false;
  bool F_User_Button_Visible = false;
  T_Control_Event F_User_Button_Click;
  TEditCharCase f_char_case = ecNormal;
  std::unique_ptr<O_PopupMenu> FPopupMenu;
  QPointer<O_Popup_Menu_View> f_popup_view;
  bool f_showing = false;
};

// The system parameter S_FOCUS_COLOR of the global parameters (0 when
// absent).
T_Color Focus_Color();

}  // namespace vdo
