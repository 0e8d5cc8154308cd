// The screen-menu permission editor (see form_menu_security.h).
#include "shell/security/form_menu_security.h"

#include <memory>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "forms/engine/data_form.h"
#include "forms/screens/screen_class.h"
#include "modules/main_menu.h"
#include "modules/module_menus.h"
#include "shell/security/perm_check_boxes.h"
#include "session/user_type.h"
#include "shell/security/security_rows.h"

namespace vdo {

// Edits the permission set of the one menu item that opens the parent screen, for a single user or
// group. Starting the form finds that item and keeps it in f_menu_item; validating USER_NO loads
// the stored set into the item's own Perm(), box changes write straight into it, and the process
// button saves it. The boxes only mirror that set, and the handlers that use it test f_menu_item
// for null first. The table below ties the handlers to their names and is built once.
const O_Form_Handlers& TForm_Menu_Security::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TForm_Menu_Security;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_NOValidate", &F::USER_NOValidate);
    t.Add("FORM_NAMEInitData", &F::FORM_NAMEInitData);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    t.Add("OBJ_TYPEChangeValue", &F::OBJ_TYPEChangeValue);
    // Gives names such as "ADD_CHKChangeValue"; the shared handler tells the boxes apart by the
    // sender's control name.
    for (const O_Perm_Box& box : Perm_Boxes()) t.Add(std::string(box.name) + "ChangeValue", &F::Perm_CHKChangeValue);
    return t;
  }();
  return table;
}

// Frm and its session are set before the base start because the start handler uses both to look up
// the menu item. With a parent that is not an O_Form, Frm is null and no item is found.
void TForm_Menu_Security::Start_Form(QObject* O) {
  Frm = dynamic_cast<O_Form*>(Form_Parent());
  if (Frm != nullptr) Setsession_id(Frm->Getsession_id());
  O_Security_PForm::Start_Form(O);
}

// The start has to run before the test, since it is what fills f_menu_item. The base is then told
// not to start, or the form would be started twice.
int TForm_Menu_Security::Show_Form(T_Logic With_Start, T_Logic Modal) {
  if (With_Start == kLogicTrue) Start_Form(this);
  if (f_menu_item == nullptr) return 0;
  return O_Security_PForm::Show_Form(kLogicFalse, Modal);
}

std::string TForm_Menu_Security::Obj_Id() { return Text("USER_NO"); }

std::string TForm_Menu_Security::Obj_Type() {
  const std::string type = Upper_Text(Combo_Value("OBJ_TYPE"));
  return type.empty() ? "U" : type;
}

// ---------------------------------------------------------------------------
// Handlers

void TForm_Menu_Security::O_PFrmProp1StartForm(QObject*) {
  // Dropped first, so a start without a parent form or a matching item cannot keep the pointer of
  // an earlier start.
  f_menu_item = nullptr;
  if (Frm != nullptr) {
    const std::string session = Getsession_id();
    f_menu_item = Find_Form_Menu_Item(session, Frm->GetModule_Id(), Get_Session_Comp_Id(session),
                                      Main_Data().sub_menu_id, Frm->Id(), Frm->Form_Name(), Frm->Dict_ID());
  }
  Set_Process_Enabled(f_menu_item != nullptr);
  // The set lives in the menu item and may hold earlier values; it is emptied so that nothing is
  // granted until a user or group is loaded.
  if (f_menu_item != nullptr) f_menu_item->Perm().Clear();
  if (f_menu_item != nullptr) Show_Perm_Check_Boxes(*this, f_menu_item->Access_Type(), f_menu_item->Perm());
}

void TForm_Menu_Security::USER_NOValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // An unchanged id is not read again, as that would overwrite box changes not yet saved.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  // Undoes the disabling left by an earlier id whose user was not a normal one.
  Set_Process_Enabled(f_menu_item != nullptr);
  const std::string id = Obj_Id();
  if (id.empty()) return;
  const std::string session = Getsession_id();
  if (Id_Has_Control_Char(id)) {
    ok = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // Users and groups share one table, told apart by OBJ_TYPE.
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", Obj_Type());
  keys.Add_Text_Fld("USER_ID", id);
  O_Flds row;
  if (const int rc = Get_Table_Rec(session, "S_USER_TBL", &keys, &row, ""); rc != 0) {
    ok = Execute_Error(rc);
    return;
  }
  if (O_Control* name = Ctrl("USER_NAME_CTRL")) {
    name->GetAValue()->SetAsText(row.AsText("ANAME"));
    name->GetLValue()->SetAsText(row.AsText("LNAME"));
    name->Buffer2Screen(name->GetLanguage());
  }
  const std::string user_type = Upper_Text(Trim_Text(row.AsText("USER_TYPE")));
  // A blank stored type counts as "N", a normal user, here and in the test below.
  Select_Value("USER_TYPE", user_type.empty() ? "N" : user_type);
  // Groups pass this test whatever their type. For a user of another type the handler leaves
  // before a set is loaded; `ok` is not changed, the error is only reported.
  if (Obj_Type() == "U" && !user_type.empty() && user_type != "N") {
    Set_Process_Enabled(false);
    Execute_Error(kErr_Not_Normal_User);
    return;
  }
  if (f_menu_item == nullptr) return;
  // O_PFrmProp1DoIt builds its key from the same four parts, so the row read here is the one the
  // save replaces. Change both keys together.
  const O_Menu_Perm_Key key{Get_Session_Comp_Id(session), id, Obj_Type(), f_menu_item->Id()};
  if (const int rc = Load_Menu_Perm_Row(session, key, f_menu_item->Perm()); rc != 0) Execute_Error(rc);
  Show_Perm_Check_Boxes(*this, f_menu_item->Access_Type(), f_menu_item->Perm());
}

void TForm_Menu_Security::FORM_NAMEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender))
    control->SetAsText(Frm != nullptr ? Upper_Text(Frm->Form_Name()) : std::string());
}

void TForm_Menu_Security::OBJ_TYPEInitData(O_PreControl*) { Select_Value("OBJ_TYPE", "U"); }

void TForm_Menu_Security::OBJ_TYPEChangeValue(O_PreControl*) {
  if (O_Control* user = Ctrl("USER_NO")) {
    // USER_NO takes its ids from the dictionary of the chosen kind: "G" gives S_GROUP, "U" or an
    // empty choice S_USER. The id and name controls are initialised again because their contents
    // belong to the former kind.
    user->SetDict_ID(Obj_Type() == "G" ? "S_GROUP" : "S_USER");
    user->Init_Data();
  }
  if (O_Control* name = Ctrl("USER_NAME_CTRL")) name->Init_Data();
}

void TForm_Menu_Security::Perm_CHKChangeValue(O_PreControl* sender) {
  auto* box = dynamic_cast<O_CHECKBOX*>(sender);
  if (box == nullptr || f_menu_item == nullptr) return;
  const T_Perm_Type kind = Perm_Box_Kind(box->Ctrl_Name());
  const bool on = Trim_Text(box->AsText()) == "1";
  f_menu_item->Perm().Put(kind, Bool2Logic(on));
  // Unticking changes its own kind only. Ticking PRN_CHK, for example, puts Print and then Access
  // into the set, and ticks ACCESS_CHK to match.
  if (!on) return;
  f_menu_item->Perm().Put(ptACCESS_PERM, kLogicTrue);
  Put("ACCESS_CHK", "1");
}

void TForm_Menu_Security::O_PFrmProp1DoIt(QObject*) {
  if (f_menu_item == nullptr || Frm == nullptr) return;
  const std::string session = Getsession_id();
  const O_Menu_Perm_Key key{Get_Session_Comp_Id(session), Obj_Id(), Obj_Type(), f_menu_item->Id()};
  SetOp_error(Save_Menu_Perm_Row(session, Frm->GetModule_Id(), Menu_Id(), key, f_menu_item->Perm()));
}

void TForm_Menu_Security::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

}  // namespace vdo
