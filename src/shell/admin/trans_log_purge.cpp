// The transaction-log purge (see trans_log_purge.h).
#include "shell/admin/trans_log_purge.h"

#include <memory>

#include "controls/base/control.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"

namespace vdo {

namespace embedded {
// Deletes log rows within a user range and a date range, and hangs that work on a form's process
// action. The handler reads the four range controls, has the user ends filled in, then hands the
// trimmed texts to `Purge_Trans_Log`, which checks them and runs one bound delete. The first
// non-zero status stops the chain and becomes the form's error.
extern const std::string_view shell_p_sys_trans_log_remove_json;
}  // namespace embedded

int Purge_Trans_Log(const std::string& session_id, const std::string& from_user, const std::string& to_user,
                    const std::string& from_date, const std::string& to_date, long long* deleted) {
  if (deleted != nullptr) *deleted = 0;
  // Trimming serves only this test: the values are bound below exactly as passed, so a caller must
  // trim them itself, as the form handler does.
  for (const std::string* end : {&from_user, &to_user, &from_date, &to_date})
    if (Trim_Text(*end).empty()) return kErr_Invalid_Data;
  // The ends are compared as text, so users "2" to "10" are refused because "1" sorts before "2".
  // Dates need a form that sorts by time, year first. Equal ends pass.
  if (to_date < from_date || to_user < from_user) return kErr_To_Date_Before_From;
  O_Query query;
  query.SetSQL({"Delete From &S_TRANS_LOG_TBL", "Where USER_ID >= :FROM_USER", "And USER_ID <= :TO_USER",
                "And ADD_DATE >= :FROM_DATE", "And ADD_DATE <= :TO_DATE"});
  query.Query_Flds().put_text("FROM_USER", from_user);
  query.Query_Flds().put_text("TO_USER", to_user);
  query.Query_Flds().put_text("FROM_DATE", from_date);
  query.Query_Flds().put_text("TO_DATE", to_date);
  if (int rc = query.Exec_Query(session_id); rc != 0) return rc;
  if (deleted != nullptr) *deleted = query.Rows_Affected();
  return 0;
}

const O_Form_Handlers& TP_SYS_TRANS_LOG_REMOVE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &TP_SYS_TRANS_LOG_REMOVE::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_SYS_TRANS_LOG_REMOVE::O_PFrmProp1DoIt(QObject*) {
  // Reset first, so a run that stops early reports 0 and not the previous run's count.
  f_deleted = 0;
  const auto end = [this](const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); };
  O_Control* from_user = end("FROM_USER");
  O_Control* to_user = end("TO_USER");
  O_Control* from_date = end("FROM_DATE");
  O_Control* to_date = end("TO_DATE");
  if (from_user == nullptr || to_user == nullptr || from_date == nullptr || to_date == nullptr) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  // An end left empty is never validated: it takes its dictionary's first
  // or last id here.
  int rc = Valid_first_Id(from_user, kLogicTrue);
  // Both ends must be filled before the texts are read below, since `AsText` is what carries the
  // chosen ids into the purge.
  if (rc == 0) rc = Valid_last_Id(to_user, kLogicTrue);
  if (rc == 0)
    rc = Purge_Trans_Log(Getsession_id(), Trim_Text(from_user->AsText()), Trim_Text(to_user->AsText()),
                         Trim_Text(from_date->AsText()), Trim_Text(to_date->AsText()), &f_deleted);
  if (rc != 0) SetOp_error(rc);
}

void Register_Trans_Log_Purge() {
  Register_Screen_Definition("TP_SYS_TRANS_LOG_REMOVE", "p_sys_trans_log_remove.json",
                             embedded::shell_p_sys_trans_log_remove_json);
  Register_Form_Class("TP_SYS_TRANS_LOG_REMOVE", fkOther, [] { return std::make_unique<TP_SYS_TRANS_LOG_REMOVE>(); });
}

}  // namespace vdo
