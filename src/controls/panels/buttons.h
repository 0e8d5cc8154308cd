// The framework's push buttons: `O_custom_btn` and its published kinds
// `o_button` and `O_UserBtn` (screen and tool-bar buttons). A button is a
// drawn control (`O_Graphics`) that paints nothing itself: one inner button
// does the drawing, pressing and glyph, a flat `o_speedbutton` (btnormal)
// or an `o_shape_button` (btshape). The inner button is a child of the
// outer one and always fills it, so it follows its bounds, parent and
// visibility; `Enabled` is the inner button's.
//
// The button adds an id, a bilingual caption and hint, a glyph from the
// program's bitmap resources (`ResID`), a short cut written as text
// (`Short_Key`), events before and after the click that can veto it, a
// global named event per button and a security action.
//
// Click of an `o_button` from code (`Click_Button`, hot keys):
//   1. ok := "1"; Before_Click(ok) when set; anything but "1" ends it;
//   2. it ends when the screen's current control does not validate
//      (`Valid_current_Control` "0") or the button is disabled;
//   3. the drawn control's click (the owning screen's click);
//   4. the inner button's click event (OnClick);
//   5. After_Click(ok) when set (its answer is not used);
//   6. the global event named `btn_name`, with the button as sender.
// Before_Click runs once per click. A mouse click reaches the inner button
// and runs OnClick alone.
//
// A mirrored button (one laid out against its created direction) shows
// every "<" of its caption as ">" and the reverse, so arrows point the
// reading way; mirroring swaps the shown caption, and every caption refresh
// of a mirrored button swaps again.
#pragma once

#include <cstdint>

#include <QImage>
#include <map>
#include <memory>
#include <string>

#include "controls/base/speed_button.h"
#include "controls/panels/graphics.h"
#include "controls/panels/shape_button.h"
#include "core/enums.h"
#include "core/types.h"

class QAbstractButton;

namespace vdo {

enum t_button_type : std::uint8_t { btnormal, btshape };

// The short cut of a text as screens write them: modifiers "Shift",
// "Ctrl", "Alt" (any case) joined to a key by "+" or "-", the key a letter,
// digit, F1..F24 or a named key (Enter, Esc, Tab, Space, Back, Del, Ins,
// Home, End, PgUp, PgDn, Up, Down, Left, Right). 0 for a text it cannot
// read. "Alt+Ctrl+F5" is 0xC074.
TShortCut Text_To_ShortCut(const std::string& text);
// The text of a short cut, modifiers first in the order Shift, Ctrl, Alt:
// 0xC074 is "Ctrl+Alt+F5"; "" for 0.
std::string ShortCut_To_Text(TShortCut value);

// The text with every "<" and ">" exchanged.
std::string Swap_Arrows(std::string text);

class O_custom_btn : public O_Graphics {
 public:
  // No short cut, no security action, the speed button inside, IS_BUTTON,
  // 40 x 25.
  explicit O_custom_btn(QWidget* parent = nullptr);
  ~O_custom_btn() override;

  // ---- The inner button
  t_button_type button_type() const { return f_button_type; }
  // Makes the inner button of the type (the other one is freed).
  void Setbutton_type(t_button_type type);
  o_speedbutton* speed_btn() const { return f_btn.get(); }
  o_shape_button* shape_btn() const { return f_shape_btn.get(); }
  QAbstractButton* inner() const;

  // ---- Ids
  // The component name; Btn_Id takes it.
  void SetName(const std::string& name);
  const std::string& Btn_Id() const { return F_Btn_Id; }
  void SetBtn_Id(const std::string& id) { F_Btn_Id = id; }
  const std::string& ID() const { return F_ControlID; }
  void SetID(const std::string& id) { F_ControlID = id; }
  // ID, or the component name when ID is blank; upper-cased.
  std::string btn_name() const;

  // ---- Glyph
  const std::string& ResID() const { return F_ResID; }
  // Loads the bitmap resource of the name into the glyph; a name without
  // one leaves the glyph.
  void SetResID(const std::string& name);
  QImage Glyph() const;
  // Clears ResID, then takes the bitmap.
  void SetGlyph(const QImage& glyph);

  // ---- Short cut
  TShortCut ShortCut() const;
  void SetShortCut(TShortCut value);
  int Key() const { return F_Key; }
  T_Shift_State Shift() const { return F_Shift; }
  const std::string& Short_Key() const { return F_Short_Key; }
  void SetShort_Key(const std::string& text);

  // ---- Events
  const t_logic_event& Before_Click() const { return F_Before_Click; }
  void SetBefore_Click(t_logic_event event) { F_Before_Click = std::move(event); }
  const t_logic_event& After_Click() const { return F_After_Click; }
  void SetAfter_Click(t_logic_event event) { F_After_Click = std::move(event); }
  // The inner button's click event.
  void SetOnClick(T_Btn_Click_Event event);
  T_Btn_Click_Event OnClick() const;

  // ---- Security
  T_Ctrl_Security Ctrl_Security() const { return F_Ctrl_Security; }
  void SetCtrl_Security(T_Ctrl_Security value) { F_Ctrl_Security = value; }
  T_Security_Action Security_Action() const { return F_Security_Action; }
  // saOff disables the button.
  void SetSecurity_Action(T_Security_Action action);

  // ---- State of the inner button
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  bool Down() const;
  void SetDown(bool down);
  bool Flat() const;
  void SetFlat(bool flat);
  bool wordwrap() const { return f_wordwrap; }
  void Setwordwrap(bool value);
  // The inner button's shown caption.
  std::string btn_caption() const;
  void Setbtn_caption(const std::string& text);

  // The caption in the button's language (the argument is not used).
  std::string Ctrl_Caption(T_Language language) const;
  // Shows the caption of the language on the inner button, wrapped to its
  // width when wordwrap is on.
  void Refresh_Btn_Caption();

  void SetLanguage(T_Language language) override;
  // The click from code: Before_Click, the drawn control's click, OnClick,
  // After_Click.
  virtual void Click_Button();

 protected:
  // The common click from step 3 on; `ok` is what Before_Click answered.
  void Common_Click(T_Logic ok);
  void Caption_Changed() override;
  void Hint_Changed() override;
  void Language_Changed() override;
  void Paint_Caption(QPainter& canvas) override { (void)canvas; }
  void Mirror_Left() override;
  void After_Set_Language() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void make_speed_button();
  void make_shape_button();
  void adopt(QAbstractButton* button);

  std::unique_ptr<o_speedbutton> f_btn;
  std::unique_ptr<o_shape_button> f_shape_btn;
  t_button_type f_button_type = btnormal;
  std::string F_ResID;
  int F_Key = 0;
  T_Shift_State F_Shift = kShiftNone;
  std::string F_ControlID;
  std::string F_Btn_Id;
  t_logic_event F_Before_Click;
  t_logic_event F_After_Click;
  std::string F_Short_Key;
  T_Ctrl_Security F_Ctrl_Security = csNotSecured;
  T_Security_Action F_Security_Action = saNon;
  bool f_wordwrap = false;
};

class o_button : public O_custom_btn {
 public:
  using O_custom_btn::O_custom_btn;
  // The guarded click of the header.
  void Click_Button() override;
};

class O_UserBtn : public o_button {
 public:
  using o_button::o_button;
};

// The object when it is an o_button whose upper-cased Btn_Id is `id`, else
// the first such button among its children, depth first in child order;
// null.
o_button* Find_Button_By_Id(QObject* component, const std::string& id);
// `Find_Button_By_Id` over the screen's children with the id upper-cased.
o_button* Find_Form_Button(QWidget* form, const std::string& id);
// The user's security for the screen's buttons: each button below the
// screen takes the action of its upper-cased Btn_Id; a csSecured button
// the actions do not name is turned off (saOff, disabled).
void Apply_Buttons_Security(QWidget* form, const std::map<std::string, T_Security_Action>& actions);

}  // namespace vdo
