// The short user screen (see user_simple_form.h).
#include "shell/users/user_simple_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "modules/user_maintenance.h"
#include "session/scramble.h"
#include "shell/users/security_screen_kit.h"
#include "shell/users/user_def_form.h"

namespace vdo {

namespace embedded {
// Drives the short user screen through handlers bound by name in one table. The stored password is
// decoded into the two visible entries when an existing id is entered, and coded back into
// ACTUAL_USER_WORD just before the save. Save_Sercurity compares the entries before it starts that
// save; the save and delete events then clear dependent rows or refuse, reporting through error
// codes and the OK flag.
extern const std::string_view shell_user_simple_form_json;
}  // namespace embedded

const O_Form_Handlers& TO_user_simple::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances; it holds member pointers, so
  // nothing in it belongs to one screen.
  static const O_Form_Handlers table = [] {
    using F = TO_user_simple;
    O_Form_Handlers t;
    t.Add("valid_user", &F::valid_user);
    t.Add("Validate_pass", &F::Validate_pass);
    t.Add("USER_OWNERInitData", &F::USER_OWNERInitData);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    t.Add("USER_TYPEInitData", &F::USER_TYPEInitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("Save_Sercurity", &F::Save_Sercurity);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

// Gives null when the lookup yields nothing or something that is not an O_Control.
O_Control* TO_user_simple::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

std::string TO_user_simple::text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TO_user_simple::valid_user(O_PreControl*, T_Logic& OK) {
  O_Control* id = ctrl("USER_ID");
  // Only a changed id goes on; otherwise leaving an untouched id would overwrite a newly typed
  // password with the stored one.
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  // A stored password may hold non-printable characters.
  const Non_Printable_Scope non_printable;
  if (const int rc = Valid_Id(id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (RecExist() != kLogicTrue) return;
  const std::string plain = Decode_Password(ctrl("ACTUAL_USER_WORD")->GetAsText());
  ctrl("PASSWORD")->SetAsText(plain);
  // Filling the confirmation too lets a loaded user be saved without retyping the password, since
  // Validate_pass then finds equal texts.
  ctrl("Valid_Password")->SetAsText(plain);
}

void TO_user_simple::Validate_pass(O_PreControl*, T_Logic& OK) {
  O_Control* password = ctrl("PASSWORD");
  O_Control* confirmation = ctrl("Valid_Password");
  if (password == nullptr || confirmation == nullptr) return;
  if (confirmation->GetAsText() != password->GetAsText()) OK = Execute_Error(kErr_Password_Not_Matched);
}

void TO_user_simple::USER_OWNERInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("U");
}

void TO_user_simple::OBJ_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("U");
}

// The initial "A" also decides what follows the save: O_DEFrmProp1After_Save tests for it before
// clearing rows.
void TO_user_simple::USER_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("A");
}

void TO_user_simple::O_DEFrmProp1Before_Save(T_Logic&) {
  const Non_Printable_Scope non_printable;
  if (O_Control* password = ctrl("PASSWORD"))
    ctrl("ACTUAL_USER_WORD")->SetAsText(Code_Password(password->GetAsText()));
}

void TO_user_simple::Save_Sercurity(QObject*) {
  // Starts as true because Validate_pass writes the flag only on a mismatch.
  T_Logic ok = kLogicTrue;
  Validate_pass(ctrl("Valid_Password"), ok);
  if (ok != kLogicTrue) {
    SetOp_error(kErr_Password_Not_Matched);
    return;
  }
  // Opened before the save and alive until it returns, so it covers the writing of the coded
  // password.
  const Non_Printable_Scope non_printable;
  Save_Master_Rec();
}

void TO_user_simple::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) {
  Flds.Add_Text_Fld("LANG", GetLanguage() == ARABIC ? "0" : "1");
  Flds.Add_Text_Fld("HELD", "0");
}

// On success OK stays as it came; on failure it turns false and the code is kept on both the form
// and the session.
bool TO_user_simple::Clean_Up(T_Logic& OK) {
  const std::string session = Getsession_id();
  const int rc = Delete_Security_Obj_Rows(session, "U", text("USER_ID"));
  if (rc == 0) return true;
  SetOp_error(rc);
  Set_Session_Error_No(session, rc);
  OK = kLogicFalse;
  return false;
}

void TO_user_simple::O_DEFrmProp1After_Save(T_Logic& OK) {
  // Only an administrator starts afresh; any other user keeps its groups,
  // module rows and menus.
  if (Upper_Text(text("USER_TYPE")) == "A") Clean_Up(OK);
}

void TO_user_simple::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // Asked before the delete, while the user still exists and a non-zero code can stop it.
  if (const int rc = Check_Keeps_Admin(Getsession_id(), text("USER_ID"), true, ""); rc != 0) {
    Execute_Error(rc);
    SetOp_error(rc);
    OK = kLogicFalse;
  }
}

// Unlike after a save, the type is not tested. Clean_Up reads the id from the USER_ID control,
// which must still hold the deleted user's id here.
void TO_user_simple::O_DEFrmProp1After_Delete(T_Logic& OK) { Clean_Up(OK); }

void Register_User_Simple_Screen() {
  Register_Screen_Definition("TO_user_simple", "user_simple_form.json", embedded::shell_user_simple_form_json);
  Register_Screen_Class<TO_user_simple>("TO_user_simple");
}

}  // namespace vdo
