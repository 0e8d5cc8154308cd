// `O_PreControl`: the first control of the framework's chain that carries
// bilingual texts: its caption, a forced caption and its hint; the
// language switch with its mirroring; colour, fonts and 3-D look from the
// session's display defaults; a free parameter list; the set of running
// operations; and the hooks a screen calls when it brings the control into
// use.
//
// Captions. `Ctrl_Caption(L)` takes the first-language side of a text for
// the system's first language and the second-language side for any other;
// a forced caption's side, when not empty, wins over the caption's. Each
// change of the caption shows it again (`Refresh_Caption` through
// `Show_Caption`), each change of the hint sets the tool tip.
//
// Language switch `SetLanguage(L)`, in three steps:
//   1. the direction becomes that of the control's current language;
//   2. only for a different language on a BILENGUAL language object: the
//      language is taken, the control is mirrored once inside its parent
//      when the direction changes (`Change_Direction`), the hint follows,
//      `Do_Change_Language` repaints and fires OnChange_Language, and the
//      Qt layout direction follows the direction;
//   3. always: the captions are read again from the caption table
//      (`Set_Caption_Text`) and the control arranges itself.
//
// Display defaults (`Apply_Defaults`, at activation, when UseDefaults
// changes and after every mode change): with UseDefaults, the ambient
// colour (a grid column's own colour; else the parent control's, or the
// screen's for a control without a parent) and the fonts of the defaults,
// caption font first and edit font over it; a font set so is scaled to the
// screen; a control inside a grid is flat, any other follows the defaults'
// 3-D switch.
//
// Defaults changed: the screens send `kDefaults_Changed_Event` down their
// widget tree (`Send_Defaults_Changed`) after the user or module
// configuration is saved; each framework control runs
// `On_Defaults_Changed`, which the controls that paint edits fill.
#pragma once

#include <QEvent>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/base/control_base.h"
#include "controls/paint/fonts.h"
#include "core/enums.h"
#include "core/param_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_PreControl;

// A control's event: the handler takes the control.
using T_Control_Event = std::function<void(O_PreControl* sender)>;

// The event the screens send down their widgets when the display defaults
// change.
inline constexpr QEvent::Type kDefaults_Changed_Event = static_cast<QEvent::Type>(QEvent::User + 1);
// Sends one `kDefaults_Changed_Event` to the widget and to each widget
// below it.
void Send_Defaults_Changed(QWidget* root);

class O_PreControl : public O_abs_Control {
 public:
  // The steps of construction of the header: no tab stop of its own, the
  // button-face colour, UseDefaults on, left to right, empty texts.
  explicit O_PreControl(QWidget* parent = nullptr);
  ~O_PreControl() override;

  // "Caption", "Hint", "Caption_Id", "UseDefaults", "Caption_Width" and the
  // event "OnChange_Language" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Texts
  O_Text& Caption() { return *F_Cap; }
  O_Text& Forced_Caption() { return *F_Forced_Cap; }
  O_Text& Hint() { return *F_Hint; }
  // The caption in the control's own language (`O_Text::Get`).
  std::string Caption_astext() const { return F_Cap->Get(GetLanguage()); }
  // The caption of language L as the header says.
  virtual std::string Ctrl_Caption(T_Language L);
  // Shows `Ctrl_Caption` of the control's language.
  virtual void Refresh_Caption();
  // The tool tip becomes the hint's side of the control's language.
  virtual void Refresh_Hint();
  // Nothing here; controls with a caption label put the text there.
  virtual void Show_Caption(const std::string& text) { (void)text; }
  // Unless the session's S_USE_CAPTION_TEXT is "0" or the caption id is
  // empty: each language's text of the caption table, when not empty,
  // becomes the caption's side, and the forced caption's side is cleared.
  virtual void Set_Caption_Text();
  // Stored upper-cased.
  const std::string& GetCaption_Id() const { return F_Caption_Id; }
  void SetCaption_Id(const std::string& id);

  // ---- Language
  void SetLanguage(T_Language language) override;
  // Repaints, then fires OnChange_Language.
  virtual void Do_Change_Language();
  void SetOnChange_Language(T_Control_Event handler) { F_On_Change_Language = std::move(handler); }
  QWidget* ParentForm() const { return F_ParentForm; }
  void SetParentForm(QWidget* form) { F_ParentForm = form; }

  // ---- Display defaults
  bool UseDefaults() const { return F_UseDefaults; }
  // Nothing when unchanged; else stores it, applies the defaults, repaints.
  void SetUseDefaults(bool use);
  virtual void Apply_Defaults();
  virtual T_Color GetColor() const { return F_Color; }
  // Stores the colour and paints the background in it.
  virtual void SetColor(T_Color color);
  // The font the control draws in (its colour is the text colour).
  const t_font& Font() const { return F_Font; }
  void SetFont(const t_font& font);
  bool Ctl3D() const { return F_Ctl3D; }
  void SetCtl3D(bool three_d) { F_Ctl3D = three_d; }
  // Re-applies what the control shows of the display defaults; nothing
  // here.
  virtual void On_Defaults_Changed() {}

  // ---- Layout and activation
  // The panel takes no focus itself; only the grid overrides it.
  virtual bool Default_Tab_Stop() const { return false; }
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  int Caption_Width() const { return F_Caption_Width; }
  // Nothing when unchanged; a negative width becomes 0; repaints.
  virtual void SetCaption_Width(int width);
  virtual void Arrange() {}
  virtual void Clear_Data() {}
  // Fills the control with its colour.
  virtual void Clear_Area();
  // `Apply_Defaults`, then `Arrange`.
  virtual void on_activate_form();
  virtual void after_activate_form() {}
  // "1" when this is the framework control around the focused widget of
  // its screen.
  virtual T_Logic Is_Active_Control();
  // Shows the message of the number in the control's language; "1" only
  // for 0.
  T_Logic execute_error(int err);

  // ---- Values given by user attributes
  virtual bool GetSave_Empty() const { return F_Save_Empty; }
  virtual void SetSave_Empty(bool save_empty) { F_Save_Empty = save_empty; }
  const std::string& Default_Value() const { return F_Default_Value; }
  void SetDefault_Value(const std::string& value) { F_Default_Value = value; }
  T_Logic Force_Default() const { return F_Force_Default; }
  void SetForce_Default(T_Logic force) { F_Force_Default = force; }
  T_Logic Has_Default() const { return F_Has_Default; }
  T_Logic Other_Table() const { return F_Other_table; }
  void SetOther_Table(T_Logic other) { F_Other_table = other; }
  const std::string& Get_test1_prop_id() const { return f_test1_prop_id; }
  void Set_test1_prop_id(const std::string& id) { f_test1_prop_id = id; }

  // ---- Free parameters; the list is made on the first write
  void set_param_text(const std::string& id, const std::string& value);
  void set_param_num(const std::string& id, long double value);
  void set_param_int(const std::string& id, int value);
  void set_param_date(const std::string& id, const std::string& value);
  void set_param_logic(const std::string& id, T_Logic value);
  bool is_param_exist(const std::string& id) const;
  // Without a list: "", -1, -1, "" and "0"; with one, an absent number 0.
  std::string get_param_text(const std::string& id) const;
  long double get_param_num(const std::string& id) const;
  int get_param_int(const std::string& id) const;
  std::string get_param_date(const std::string& id) const;
  T_Logic get_param_logic(const std::string& id) const;

  // ---- Running operations (ordinals 0..7; others are never held)
  bool control_state_is_exist(t_control_state state) const;
  void Add_Control_State(t_control_state state);
  void Remove_Control_State(t_control_state state);
  bool control_state_is_validate() const { return control_state_is_exist(csvalidate); }
  bool control_state_is_prevalidate() const { return control_state_is_exist(csprevalidate); }
  bool control_state_is_load_from_file() const { return control_state_is_exist(csloadfromfile); }
  void set_control_state_load_from_file() { Add_Control_State(csloadfromfile); }
  void clear_control_state_load_from_file() { Remove_Control_State(csloadfromfile); }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // True when the parent is a grid.
  bool In_Grid() const;

  std::string F_Default_Value;
  T_Logic F_Force_Default = kLogicFalse;
  T_Logic F_Has_Default = kLogicFalse;
  bool F_Save_Empty = false;
  int F_Caption_Width = 0;

 private:
  std::unique_ptr<O_Text> F_Cap;
  std::unique_ptr<O_Text> F_Forced_Cap;
  std::unique_ptr<O_Text> F_Hint;
  T_Control_Event F_On_Change_Language;
  QWidget* F_ParentForm = nullptr;
  bool F_UseDefaults = true;
  std::string F_Caption_Id;
  std::unique_ptr<o_param_list> f_value_list;
  std::string f_test1_prop_id = "precontrol_test1_prop_id";
  T_Logic F_Other_table = kLogicFalse;
  std::uint8_t f_control_state = 0;
  T_Color F_Color;
  t_font F_Font;
  bool F_Ctl3D = true;
};

}  // namespace vdo
