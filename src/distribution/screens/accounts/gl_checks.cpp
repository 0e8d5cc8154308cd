// The GL-id checks of the distribution screens.
#include "distribution/screens/accounts/gl_checks.h"

#include <memory>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/gl_classes.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

// A record made under the control's session; null when its definition does
// not load.
template <class Class>
std::unique_ptr<Class> made_for(const O_Control& control) {
  // The record is handed out only once its session class has loaded. On a non-zero status the
  // half-made object is destroyed here and its error text dropped, so callers have only the null
  // pointer to test.
  auto made = std::make_unique<Class>();
  std::string error;
  if (made->create_session_class(control.session_id(), error) != 0) return nullptr;
  return made;
}

// Accepts: the hint from the number's fields, which join the caller's list.
T_Logic accept(O_Control& control, const TC_GL_ID& gl_id, O_Flds* flds) {
  // The fields are gathered in a list of their own first, so the hint is built from this number
  // alone and not from whatever the caller's list already holds.
  O_Flds fields;
  // An empty id is accepted without `Valid_Class` having been run on the number, so the record
  // flag decides whether there are fields to take.
  if (gl_id.Rec_Exist == kLogicTrue) gl_id.Prop2Flds(kLogicFalse, fields);
  control.Assign_Hint_from_Flds(&fields);
  if (flds != nullptr) flds->Add_Flds(fields);
  return kLogicTrue;
}

}  // namespace

std::string GL_Ac_Search_Filter(O_Control& control) {
  const std::string text = control.GetAsText();
  O_Flds keys;
  keys.Add_Text_Fld("GL_AC_ID", text);
  O_Flds account;
  // An account that cannot be read counts as not linked, and the failure is not reported; the
  // condition then falls back to the empty code.
  const bool linked = Get_Table_Rec(control.session_id(), "ACC_TABLE", &keys, &account, "") == 0 &&
                      Trim_Text(account.get_text("LNK2WHL_NO")) == "1";
  const std::string code = linked ? text : control.GetFormat().Adjust_Format_Text("");
  return " DETAILED =\"1\" and GL_AC_ID = " + Sql_Literal(code);
}

T_Logic Valid_GL_Id_Control(O_Control& control, const std::string& account_code, O_Flds* flds) {
  const T_Language language = control.GetLanguage();
  const std::string code = Trim_Text(account_code);
  const std::string id_text = control.GetAsText();
  const bool id_empty = Is_Empty_Text(id_text);
  if (id_empty && code.empty()) return kLogicTrue;

  std::unique_ptr<TC_GL_ID> gl_id = made_for<TC_GL_ID>(control);
  std::unique_ptr<TC_GL_AC> account = made_for<TC_GL_AC>(control);
  if (gl_id == nullptr || account == nullptr) return kLogicFalse;
  if (!control.GetDict_ID().empty()) gl_id->Dict_Id = control.GetDict_ID();
  gl_id->set_prop_astext("ID_ID", id_text);
  account->SetAC_ID(code);
  // The account is checked before its link and HAS_SUB are asked for, and its status is not shown,
  // unlike the number's own check below.
  if (account->Valid_Class(kLogicTrue, kLogicTrue, kLogicTrue) != 0) return kLogicFalse;

  if (account->Link_2_Whl() == kLogicTrue) {
    if (id_empty) return Show_Error_No(language, 67);
    if (const int rc = gl_id->Valid_Class(kLogicTrue, kLogicTrue, kLogicTrue); rc != 0)
      return Show_Error_No(language, rc);
    const std::string owner = Trim_Text(gl_id->get_prop_astext("GL_Account_Id"));
    // Both sides are trimmed, so for account "1201" an owner stored as "1201  " passes, while
    // "1305" or an empty owner gives 66.
    if (owner.empty() || owner != code) {
      // The hint is filled although the number is refused, so the control describes the number
      // that was read; the caller's list stays unchanged.
      O_Flds fields;
      gl_id->Prop2Flds(kLogicFalse, fields);
      control.Assign_Hint_from_Flds(&fields);
      return Show_Error_No(language, 66);
    }
    return accept(control, *gl_id, flds);
  }

  if (id_empty) {
    // The result of the message is ignored on purpose of the flow: 67 is a warning here and the
    // empty id is still accepted on the next line.
    if (account->get_prop_astext("HAS_SUB") == "1") Show_Error_No(language, 67);
    return accept(control, *gl_id, flds);
  }
  if (const int rc = gl_id->Valid_Class(kLogicTrue, kLogicTrue, kLogicTrue); rc != 0)
    return Show_Error_No(language, rc);
  if (gl_id->Has_Related_Gl_Acc() == kLogicTrue) return Show_Error_No(language, 66);
  return accept(control, *gl_id, flds);
}

}  // namespace vdo
