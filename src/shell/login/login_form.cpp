// The log-in dialog, its driver and the session's log-in.
#include "shell/login/login_form.h"

#include <algorithm>
#include <memory>

#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "forms/definitions/form_classes.h"
#include "modules/user_maintenance.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "session/trans_log.h"
#include "session/users.h"
#include "shell/login/password_change.h"

namespace vdo {

const O_Form_Handlers& TPassword_User_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Valid_User_Id", &TPassword_User_Form::On_User_Id);
    // The combo's own callback set in After_Create_Form leads to the same Set_Running_Comp;
    // running it twice only stores the same company again.
    t.Add("Comp_ListChangeValue", &TPassword_User_Form::On_Comp_Change);
    return t;
  }();
  return table;
}

void TPassword_User_Form::After_Create_Form() {
  O_Shell_Dialog::After_Create_Form();
  Add_Button("OK_BTN", Utf8_To_Cp1256("&موافق (F2)"), "&Accept (F2)", 190, 146, [this] { OK_BTNClick(); });
  Add_Button("Canel_Btn", Utf8_To_Cp1256("&إلغاء"), "C&ancel", 310, 146, [this] { Canel_BtnClick(); });
  // A screen without this field, or with another kind of control there, is left without the
  // callback; the other methods that use the combo make the same test.
  if (auto* combo = dynamic_cast<O_PreComboBox*>(Field("Comp_List")))
    combo->SetOn_Change_Value([this](O_PreControl*) { Set_Running_Comp(); });
}

void TPassword_User_Form::Start_Form(QObject* O) {
  O_Shell_Dialog::Start_Form(O);
  // `F_check_status` runs through the dialog: 0 at the start, 2 once a password check has begun, 1
  // when accepted and 3 when cancelled. Run_Login_Form reads it after the dialog has closed.
  Tray_Times = 0;
  F_valid_User = kLogicFalse;
  Load_Comp_List();
  F_check_status = 0;
}

void TPassword_User_Form::Load_Comp_List() {
  auto* combo = dynamic_cast<O_PreComboBox*>(Field("Comp_List"));
  if (combo == nullptr) return;
  // Filling the list moves its selection, which sets the running company:
  // the one asked for is kept aside.
  const std::string wanted = Running_Comp_Id;
  combo->clear_Lists();
  const std::string session = Getsession_id();
  O_Query query;
  query.SQL() = {"Select A.COMP_ID,B.ANAME,B.LNAME", "From &S_MASTER_COMP_TBL B", "     ,&S_MODULE_COMP_TBL A",
                 "where A.COMP_ID = B.COMP_ID", "and A.MODULE_ID = :M_ID", "ORDER By B.COMP_ID"};
  // The module id is bound and must be set before Start_Form, which calls this method.
  query.Params().Set_Text("M_ID", Running_Module_Id);
  int rows = 0;
  if (query.Open_Query(session) == 0) {
    for (; !query.Eof(); query.Next(), ++rows) {
      const std::string id = query.AsText_trim("COMP_ID");
      // The id is added as both the Arabic and the Latin value, so reading the Latin buffer gives
      // the company id in either language.
      combo->Add_Item(id, id, query.AsText("ANAME"), query.AsText("LNAME"));
    }
  }
  // Reached when the module has no companies of its own and also when the query failed. The
  // general list can name a company more than once, so ids already added are skipped.
  if (rows == 0) {
    TStringList seen;
    for (int i = 0; i < Company_List().count(); ++i) {
      const O_Company* company = Company_List().Get_Item(i);
      const std::string& id = company->Comp_Id();
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      combo->Add_Item(id, id, company->Comp_name().AText(), company->Comp_name().LText());
    }
  }
  if (combo->Items_Count() > 0) {
    // Position 0 is the fallback. If the wanted id is the second of three, `chosen` becomes 1; if
    // it is empty or not listed, the first company is selected.
    int chosen = 0;
    for (int i = 0; i < combo->Items_Count(); ++i)
      if (!wanted.empty() && combo->GetItems_Buffer_Latin()[i] == wanted) chosen = i;
    combo->SetSelected_Item(chosen);
  }
  combo->setEnabled(combo->Items_Count() > 1);
  // Called directly so that the running company and the session agree with the list, even if
  // selecting the item raised no change.
  Set_Running_Comp();
}

T_Logic TPassword_User_Form::Valid_User_Id() {
  // After a cancel the id is neither looked up nor complained about, so a field check that still
  // arrives while the dialog closes stays silent.
  if (F_check_status == 3) return kLogicFalse;
  const std::string user_id = Field_Text("USER_ID");
  const int rc = user_id.empty() ? kErr_User_Id_Not_Exist : Check_User(user_id);
  return Execute_Error(rc);
}

int TPassword_User_Form::Check_User(const std::string& user_id) {
  // Forgotten first, so a failed lookup cannot leave the previous user's password in place for the
  // next comparison.
  f_checked_user.clear();
  f_stored_password.clear();
  // This is the application's shared user object, not a copy. Check_Password and
  // Check_Password_Expiry later read the held mark and the expiry setting from it, so this lookup
  // has to come before them.
  O_User& user = Current_User();
  // Groups and module rights of a user looked up earlier are emptied before the new id is loaded
  // into the same object.
  user.Security_Groups().clear_data();
  user.Modules_Security().clear_data();
  user.SetId(user_id);
  // The row is read by its bound key; an id no row holds, whatever it
  // contains, is simply unknown.
  const int rc = Load_Security_Obj(Getsession_id(), user);
  // Both statuses mean that no usable user row was found and are reported as one number; other
  // failures are passed on unchanged.
  if (rc == kErr_No_Data || rc == kErr_Invalid_Data) return kErr_No_Data;
  if (rc != 0) return rc;
  f_checked_user = user_id;
  f_stored_password = Code_Password(user.Password());
  Set_Field_Text("USER_NAME", GetLanguage() == ARABIC ? user.Name().AText() : user.Name().LText());
  return 0;
}

int TPassword_User_Form::Check_Password_Expiry(const std::string& user_id) {
  const std::string session = Getsession_id();
  // Comes before the expiry setting, so a user whose password does not expire still has to change
  // it when the mark is set.
  if (Password_Must_Change(session, user_id)) return kErr_Password_Expired;
  if (Current_User().password_has_expire() == kLogicFalse) return 0;
  std::string date;
  return Check_Password_Age(session, user_id, kLogicTrue, date) == kErr_Password_Expired ? kErr_Password_Expired
                                                                                            : 0;
}

T_Logic TPassword_User_Form::Check_Password() {
  if (F_check_status == 3) return kLogicTrue;
  // Taken back at the start of each check, so an earlier acceptance does not outlive a refused
  // second try.
  F_valid_User = kLogicFalse;
  F_check_status = 2;
  const std::string typed = Field_Text("PASSWORD");
  int rc = 0;
  // The order of this chain decides what is told: held and expired are reported only to someone
  // who typed the right password. Only a wrong password raises `Tray_Times`; after two wrong ones,
  // a held user leaves the count at 2 and the dialog open.
  if (!Passwords_Match(typed, f_stored_password, false, true)) {
    ++Tray_Times;
    rc = kErr_Password_Not_Correct;
  } else if (Current_User().Held() == kLogicTrue) {
    rc = kErr_Code_Held;
  } else if (Check_Password_Expiry(f_checked_user) == kErr_Password_Expired) {
    Execute_Error(kErr_Password_Expired);
    // The typed password is handed on as the old one. A change that is cancelled or fails turns
    // into the expired status, and the log-in is refused.
    rc = Run_Login_Change_Password(Getsession_id(), f_checked_user, typed) == kLogicTrue ? 0 : kErr_Password_Expired;
    // The change dialog has written the new password; the log-in goes on
    // with it.
    if (rc == 0) Set_Field_Text("PASSWORD", Main_Data().Password);
  }
  if (rc == 0) {
    F_valid_User = kLogicTrue;
    Set_Running_Comp();
    F_check_status = 1;
  }
  Execute_Error(rc);
  Log_Login(F_valid_User);
  // Tested after the outcome has been shown and logged, so the third wrong password still gets its
  // message and its log row.
  if (Tray_Times >= 3) Close_Dialog();
  return F_valid_User;
}

void TPassword_User_Form::Do_Login() {
  // The user is loaded again on accept, so the stored password belongs to the id now in the box,
  // even if it was edited after its last check.
  if (Valid_User_Id() != kLogicTrue) return;
  if (Check_Password() != kLogicTrue) return;
  Set_Running_Comp();
  Close_Dialog();
}

void TPassword_User_Form::Canel_BtnClick() {
  F_valid_User = kLogicFalse;
  // Set before closing: it silences Valid_User_Id and makes Run_Login_Form return -1 for a cancel.
  F_check_status = 3;
  Close_Dialog();
}

void TPassword_User_Form::Set_Running_Comp() {
  auto* combo = dynamic_cast<O_PreComboBox*>(Field("Comp_List"));
  // With an empty list or no selection the index would be out of range, so the company asked for
  // at the start stays as it is.
  if (combo == nullptr || combo->GetSelected_Item() < 0) return;
  Running_Comp_Id = combo->GetItems_Buffer_Latin()[combo->GetSelected_Item()];
  Set_Session_Comp_Id(Getsession_id(), Running_Comp_Id);
}

void TPassword_User_Form::Log_Login(T_Logic result) {
  const std::string session = Getsession_id();
  const std::string user_id = Field_Text("USER_ID");
  Set_Session_User_Id(session, user_id);
  O_Flds flds;
  flds.Add_Text_Fld("MODULE_ID", Main_Module_Id());
  flds.Add_Text_Fld("USER_ID", user_id);
  flds.Add_Text_Fld("LAST_USER", user_id);
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  flds.Add_Text_Fld("FORM_ANAME", Title().AText());
  flds.Add_Text_Fld("FORM_LNAME", Title().LText());
  Add_Op_Type_Flds(result == kLogicTrue ? "01" : "02", flds);
  flds.Add_Text_Fld("DICT_ID", "");
  flds.Add_Text_Fld("DICT_VAL", "");
  Write_Trans_Log(session, Main_Module_Id(), flds);
}

// ---------------------------------------------------------------------------
// Drivers

int Run_Login_Form(const std::string& session_id) {
  // A company marked as needing no password ends here, before a form is made; this function then
  // puts no user into the session.
  if (const O_Company* active = Get_Active_Company(session_id); active != nullptr && active->Not_Password() == kLogicTrue)
    return 0;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TPASSWORD_USER_FORM", nullptr, session_id);
  auto* form = dynamic_cast<TPassword_User_Form*>(made.get());
  if (form == nullptr) return kErr_User_Id_Not_Exist;
  // Both ids must be in place before Start_Form: the list is read for the module, and the company
  // from the command line is the one it tries to select.
  form->Running_Comp_Id = Command_Comp_Id();
  form->Running_Module_Id = Main_Module_Id();
  form->Set_Lang(Main_Data().Current_Language);
  form->Start_Form(form);
  form->Show_Form(kLogicFalse, kLogicTrue);
  // Cancel is tested first to keep its own result. The next test covers three wrong passwords and
  // a window closed without an accepted log-in.
  if (form->F_check_status == 3) return -1;
  if (form->F_valid_User != kLogicTrue) return kErr_User_Id_Not_Exist;
  // The form is hidden but still owned by `made`, so its fields can be read. After a forced change
  // PASSWORD already holds the new password.
  return Set_Session_Login(session_id, form->Field_Text("USER_ID"), form->Field_Text("PASSWORD"),
                           form->Running_Comp_Id);
}

int Set_Session_Login(const std::string& session_id, const std::string& user_id, const std::string& password,
                      const std::string& comp_id) {
  std::string id = user_id;
  if (id.empty()) {
    O_Flds first;
    // The names and values are paired by position: OBJ_TYPE is U and USER_TYPE is A. Ordering by
    // USER_ID makes the first record the lowest id.
    if (Get_First_Rec_By_Values(session_id, "S_USER_TBL", "OBJ_TYPE;USER_TYPE", "U;A", &first, "USER_ID", "") == 0)
      id = Trim_Text(first.get_text("USER_ID"));
  }
  Main_Data().Password = password;
  Set_Session_Comp_Id(session_id, comp_id);
  Set_Session_User_Id(session_id, id);
  Set_Session_User_Password(session_id, password);
  Main_Data().current_User_Id = id;
  // Comes last because it is given the session id alone, so the user id must already be stored in
  // the session.
  Load_Session_User(session_id);
  return 0;
}

}  // namespace vdo
