// The root of every screen: `o_Abs_form`, a plain top-level QWidget, and
// `o_form_data`, the record every screen carries (module ids, session id,
// screen kind, language object, the set of running operations).
//
// Construction runs in two phases because the hooks are virtual: the C++
// constructor only builds the object, `Create_Form<T>` then runs `Create`,
// which calls, in this order:
//   Set_Start_Time, Setsession_id (the session set before `Create`, else
//   the default session id; the form data is made here), Before_Create_Form, the window's parent and flags,
//   no_popup_menu false and Form_Type ftAbs_Form, After_Create_Form.
// A derived screen presets fields in Before_Create_Form and finishes the
// window in After_Create_Form; one that has a kind of its own overrides
// Create and sets it after the base.
//
// The form-state set holds the operations now running (bit n for operation
// ordinal n, 32 bits); the engine adds an operation when it begins and
// removes it when it ends, and controls consult it.
//
// Screens live on the user-interface thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "controls/base/form_handlers.h"
#include "core/enums.h"
#include "core/language.h"
#include "core/types.h"

namespace vdo {

class o_form_data {
 public:
  // Empty ids, no state, ftAbs_Form, a BILENGUAL language object in
  // LANG_NONE, nothing changed, no control entered.
  o_form_data() : lang(std::make_unique<O_Language>(BILENGUAL, LANG_NONE)) {}

  std::string f_Module_Id;
  QWidget* f_owner_form = nullptr;
  std::string owner_module_id;
  std::string session_id;
  T_Form_Type Form_Type = ftAbs_Form;
  std::unique_ptr<O_Language> lang;
  std::uint32_t form_state = 0;
  T_Logic Data_Changed = kLogicFalse;
  QObject* entered_control = nullptr;
  QObject* last_access_control = nullptr;

  T_Language language() const { return lang->Lang(); }
  void Setlanguage(T_Language language) { lang->SetLang(language); }
};

class o_Abs_form : public QWidget {
 public:
  o_Abs_form() = default;
  ~o_Abs_form() override = default;

  // Runs the construction steps of the header comment. `owner`, when given,
  // becomes the window's parent (the screen stays a window of its own).
  virtual void Create(QWidget* owner);
  // Makes the screen a window of the owner (a plain window without one):
  // the window system keeps it above the owner and minimises and restores
  // it with the owner.
  void Set_Owner_Window(QWidget* owner);

  // The form data, made on first use.
  o_form_data& form_data();

  // ---- Language and direction
  // The language of the language object; never fails.
  T_Language GetLanguage() { return form_data().language(); }
  // Switches the screen to the language. The base does nothing; derived
  // screens switch themselves and their controls.
  virtual void Set_Lang(T_Language language) { (void)language; }
  virtual T_Language_Mode GetLang_Mode() { return form_data().lang->Mode(); }
  // The language object goes BILENGUAL, Set_Lang runs with the first
  // language for mode Arab or the second for English, then the object takes
  // the mode (which fixes its language for Arab and English).
  virtual void SetLang_Mode(T_Language_Mode mode);
  O_Language& GetLang() { return *form_data().lang; }
  // `Get_Language_Direction` of the screen's language is 0.
  bool right2left();
  bool left2right() { return !right2left(); }

  // ---- Session and modules
  virtual void Setsession_id(const std::string& id) { form_data().session_id = id; }
  virtual std::string Getsession_id() { return form_data().session_id; }
  void SetModule_Id(const std::string& id) { form_data().f_Module_Id = id; }
  virtual std::string GetModule_Id() { return form_data().f_Module_Id; }
  void SetOwner_Module_Id(const std::string& id) { form_data().owner_module_id = id; }
  virtual std::string GetOwner_Module_Id() { return form_data().owner_module_id; }
  T_Form_Type GetForm_Type() { return form_data().Form_Type; }

  // ---- Running operations
  std::uint32_t GetForm_State() { return form_data().form_state; }
  void SetForm_State(std::uint32_t state) { form_data().form_state = state; }
  // Plain set operations: adding twice or removing an absent one changes
  // nothing.
  void Add_Form_State(T_Form_Operation op);
  void Remove_Form_State(T_Form_Operation op);
  // Adds the operation only when it is not running.
  void Add_Unique_Form_State(T_Form_Operation op);
  void Clear_Form_State() { form_data().form_state = 0; }
  // "1" when the operation is in the set; "0" otherwise and for ordinals of
  // 32 and above.
  T_Logic Running_State(T_Form_Operation op);
  bool in_hidden_state() { return Running_State(foHidden) == kLogicTrue; }

  // ---- Times, "hh:mm:ss" of the core's clock
  // Stores the time unless a start time is already there.
  virtual void Set_Start_Time();
  // Stores the time, always.
  virtual void Set_End_Time();
  const std::string& Start_Time() const { return f_start_time; }
  const std::string& End_Time() const { return f_end_time; }

  // ---- Names
  // The upper-cased id when the upper-cased object name begins with it (a
  // second instance of a screen carries a suffix), else the upper-cased
  // object name.
  virtual std::string Form_Name();
  // Object name and id both become the upper-cased name.
  virtual void SetName(const std::string& name);
  const std::string& Id() const { return F_Id; }
  // The first descendant, depth first in child order, whose upper-cased
  // object name equals the upper-cased name; the screen itself is not
  // compared. Null when none.
  QObject* Find_Component(const std::string& name);

  // The screen was clicked. The base does nothing more.
  virtual void Click() {}

  // The handlers this screen class offers to its controls' events; a
  // derived screen that offers some returns its own table, built on its
  // base's. The base offers none.
  virtual const O_Form_Handlers& Form_Handlers() const;

  // ---- Fields of every screen
  double F_Size_Ratio = 1.0;
  bool F_no_popup_menu = false;
  std::string F_Caption_Id;
  bool F_release_On_Close = false;
  std::string F_text_buffer;
  T_Logic F_System_Form = kLogicFalse;
  T_Logic F_Is_Master_Form = kLogicFalse;

 protected:
  // The base clears the caption id.
  virtual void Before_Create_Form() { F_Caption_Id.clear(); }
  // The base: background of the button face, the screen frees itself when
  // closed, not a master form; F_System_Form stays "1" when a derived hook
  // set it so.
  virtual void After_Create_Form();

  std::string F_Id;

 private:
  std::unique_ptr<o_form_data> f_form_data;
  std::string f_start_time;
  std::string f_end_time;
};

// Makes a screen of class T and runs its construction steps. The caller
// owns it; with an owner it must be freed before the owner is.
template <typename T, typename... Args>
std::unique_ptr<T> Create_Form(QWidget* owner, Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  form->Create(owner);
  return form;
}

// The first object on the parent chain (the object itself first) that is a
// window; null when the chain ends without one.
QWidget* Find_Owner_Form(QObject* control);
// `Find_Owner_Form` when it is a screen of the system, else null.
o_Abs_form* Find_Owner_Abs_Form(QObject* control);

// Shows the text in a plain box (OK alone) of the current language,
// centred on the screen, through the message service.
void Show_Message_Centered(const std::string& text);
// Makes `Show_Message_Centered` the core's message-display procedure
// (`show_massage_event`). Called at start-up.
void Install_Message_Display();

}  // namespace vdo
