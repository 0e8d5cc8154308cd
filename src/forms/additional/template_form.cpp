// The template dialog; see template_form.h.
#include "forms/additional/template_form.h"

#include <memory>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/status.h"

namespace vdo {
namespace {

// These are positions in the Template_Type radio group, compared directly with GetRadioChecked, so
// they must follow the order of its items. The -1 that Choice gives for no selection equals none
// of them, so every comparison fails.
constexpr int kSave_As_Template = 0;
constexpr int kUnsave_Template = 1;
constexpr int kLoad_From_Template = 2;
constexpr int kLoad_General = 3;

}  // namespace

TO_Template_Form::TO_Template_Form() {
  F_System_Form = kLogicTrue;
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
}

TO_Template_Form::~TO_Template_Form() = default;

// The table is built once, on the first call, and shared by all instances; it can be, because it
// holds member pointers and no form state. The two button clicks are absent here, as
// After_Create_Form connects them directly.
const O_Form_Handlers& TO_Template_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TO_Template_Form;
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &F::O_IFFrmProp1StartForm);
    t.Add("Template_TypeChangeValue", &F::Template_TypeChangeValue);
    t.Add("IDSearch_Query_Filter_Event", &F::IDSearch_Query_Filter_Event);
    t.Add("IDValidate", &F::IDValidate);
    return t;
  }();
  return table;
}

void TO_Template_Form::After_Create_Form() {
  O_Form::After_Create_Form();
  // The two buttons, in left-to-right places (a right-to-left language
  // mirrors them).
  struct Button {
    const char* id;
    const char* first;
    const char* second;
    int left;
    void (TO_Template_Form::*click)(QObject*);
  };
  static const Button buttons[] = {{"OK_Btn", "موافق", "&OK", 170, &TO_Template_Form::OK_BtnClick},
                                   {"O_UserBtn2", "ألغاء", "Cancel", 292, &TO_Template_Form::O_UserBtn2Click}};
  for (const Button& b : buttons) {
    auto* button = new O_UserBtn(this);
    button->SetName(b.id);
    button->SetBtn_Id(b.id);
    // The first caption is written in UTF-8 and has to be converted to code page 1256, while the
    // second is plain ASCII and goes in as it is.
    button->Caption().Assign(Utf8_To_Cp1256(b.first), b.second);
    button->setGeometry(b.left, 156, 110, 28);
    // The member pointer is copied into the lambda, so the handler does not depend on the loop
    // variable after the loop has ended.
    button->SetOnClick([this, click = b.click](QObject* sender) { (this->*click)(sender); });
    button->SetLanguage(GetLanguage());
  }
}

o_radiogroupbox* TO_Template_Form::Template_Type() {
  return dynamic_cast<o_radiogroupbox*>(Get_Control("Template_Type"));
}

O_EDIT* TO_Template_Form::ID() { return dynamic_cast<O_EDIT*>(Get_Control("ID")); }

int TO_Template_Form::Choice() {
  o_radiogroupbox* type = Template_Type();
  return type != nullptr ? type->GetRadioChecked() : -1;
}

// ---------------------------------------------------------------------------
// Handlers

void TO_Template_Form::O_IFFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // This sets the flag on the dialog itself; the parent's own flag is raised only in OK_BtnClick.
  SetLoad_From_Template(kLogicTrue);
  O_Form* parent = Parent_Form();
  if (o_radiogroupbox* type = Template_Type())
    type->SetRadioChecked(parent != nullptr && parent->Is_Template() == kLogicTrue ? kSave_As_Template
                                                                                   : kUnsave_Template);
  // Cleared before the early returns, so a dialog without a parent or without key controls holds
  // null here, which the search filter and OK handlers test for.
  f_key_control = nullptr;
  if (parent == nullptr) return;
  const std::unique_ptr<O_Controls> keys = parent->Form_Key_Controls();
  if (!keys || keys->count() == 0) return;
  // The last key is the one the dialog asks for: with three key controls this takes index 2.
  f_key_control = keys->Get_Index(keys->count() - 1);
  if (O_EDIT* id = ID(); id != nullptr && f_key_control != nullptr) {
    // The dictionary id has to be in place before the forced load that uses it. The caption is
    // copied after the load, so that the parent's wording is what remains on the field.
    id->SetForce_Dict_Default(kLogicTrue);
    id->SetDict_ID(f_key_control->GetDict_ID());
    id->force_Load_From_Dict();
    id->Caption().Assign(f_key_control->Caption().AText(), f_key_control->Caption().LText());
    id->Set_Ctrl_Caption();
  }
}

void TO_Template_Form::Template_TypeChangeValue(O_PreControl* Sender) {
  (void)Sender;
  O_EDIT* id = ID();
  if (id == nullptr) return;
  // With no choice made the value is -1, which takes the disabling branch like the two flag
  // choices.
  const int choice = Choice();
  if (choice == kLoad_From_Template || choice == kLoad_General) id->Enable_Ctrl();
  else id->Disable_Ctrl();
}

void TO_Template_Form::IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* id = dynamic_cast<O_CustomControl*>(Sender);
  if (id == nullptr || f_key_control == nullptr) return;
  // The parent's key control runs its own filter event first, filling the same Flds, and its where
  // clause is then copied. The dialog's search is thus narrowed by the same conditions as a search
  // on the parent screen.
  f_key_control->DoSearch_Query_Filter_Event(Flds);
  id->SetSQL_Where(f_key_control->SQL_Where());
  // Templates only: a filter field the search binds (under its own alias).
  if (Choice() == kLoad_From_Template) Flds.Add_Text_Fld("IS_TEMPLATE", "1");
}

void TO_Template_Form::IDValidate(O_PreControl* Sender, T_Logic& Ok) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  O_Flds found;
  // The lookup fills found with the record's fields, and the template test below reads IS_TEMPLATE
  // from there. An empty key ends after this lookup, as does Load General, which accepts any
  // record.
  Ok = Execute_Error(Valid_Foreign_Key_Id(id, kLogicFalse, "", &found, kLogicFalse, kLogicTrue));
  if (Ok != kLogicTrue || id->Empty_Data() == kLogicTrue || Choice() != kLoad_From_Template) return;
  if (found.get_logic("IS_TEMPLATE") != kLogicTrue) {
    Execute_Error(kErr_Code_Not_In_Master);
    // Execute_Error is called here for its report only, so the refusal has to be written to Ok
    // separately.
    Ok = kLogicFalse;
  }
}

// The first two choices only change the parent's flag. The two loading choices validate the key
// twice: first in the dialog's ID field, then in the parent's key control, whose validation brings
// in the record.
void TO_Template_Form::OK_BtnClick(QObject* Sender) {
  (void)Sender;
  O_Form* parent = Parent_Form();
  const int choice = Choice();
  if (parent != nullptr) {
    if (choice == kSave_As_Template) {
      parent->SetIs_Template(kLogicTrue);
    } else if (choice == kUnsave_Template) {
      parent->SetIs_Template(kLogicFalse);
    } else if ((choice == kLoad_From_Template || choice == kLoad_General) && f_key_control != nullptr) {
      O_EDIT* id = ID();
      // A key the dialog refuses (not a template) loads nothing.
      if (id == nullptr || id->Force_DoValidate() != kLogicTrue) return;
      // Raised only after the dialog has accepted the key, so the early return above leaves the
      // dialog open and the parent's flag untouched. It must precede the parent's validation,
      // which depends on it.
      parent->SetLoad_From_Template(kLogicTrue);
      f_key_control->SetAsText(id->GetAsText());
      if (f_key_control->Force_DoValidate() == kLogicTrue) {
        if (Validate_Form() == kLogicTrue) {
          f_key_control->Init_Data();
          parent->Init_New_Form_data();
          parent->Init_Form_Mode();
          Reset_Record_Flags(*parent);
        }
        parent->do_after_template_load();
        // The loaded template record brings its own flag of "1" with it; without this reset the
        // new record would itself be saved as a template.
        parent->SetIs_Template(kLogicFalse);
      }
    }
    // Key validations after this one check existing records again.
    parent->SetLoad_From_Template(kLogicFalse);
  }
  close();
}

void TO_Template_Form::O_UserBtn2Click(QObject* Sender) {
  (void)Sender;
  close();
}

void TO_Template_Form::Reset_Record_Flags(O_Form& parent) {
  // A screen without one of these fields gives a null control, which the cast passes on, and the
  // field is skipped.
  for (const char* field : {"POSTED", "HELD", "VOID"})
    if (auto* control = dynamic_cast<O_Control*>(parent.Get_Control_By_Fld_Name(GetLanguage(), field)))
      control->Init_Data();
}

}  // namespace vdo
