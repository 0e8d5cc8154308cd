// The deletion of a distributor registered by mistake (see
// new_distr_del_form.h).
#include "distribution/screens/distributors/new_distr_del_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/new_distr_delete.h"
#include "distribution/screens/distributors/centre_filter.h"
#include "forms/screens/screen_class.h"

namespace vdo {

namespace embedded {
// Deletes a distributor only while the figures read for it still permit that. The process button
// starts disabled, each validation of the number disables it again, and only a loaded record that
// New_Distr_Refusal accepts enables it. The process event then hands the number and today's date
// to Delete_New_Distr, whose result code decides whether the operation fails. After the commit the
// screen is cleared and the button disabled for the next number.
extern const std::string_view distr_p_ds_new_distr_del_json;
}  // namespace embedded

const O_Form_Handlers& TP_DS_NEW_DISTR_DEL::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_NEW_DISTR_DEL;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DISTR_IDSearch_Query_Filter_Event", &F::DISTR_IDSearch_Query_Filter_Event);
    t.Add("DISTR_IDValid_Filter_Event", &F::DISTR_IDValid_Filter_Event);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

// Gives empty text both for a missing control and for an empty one, which the process event turns
// into a refusal.
std::string TP_DS_NEW_DISTR_DEL::distr_id() {
  auto* id = dynamic_cast<O_Control*>(Get_Control("DISTR_ID"));
  return id != nullptr && id->Empty_Data() != kLogicTrue ? Trim_Text(id->GetAsText()) : std::string();
}

void TP_DS_NEW_DISTR_DEL::O_PFrmProp1StartForm(QObject*) { Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse); }

void TP_DS_NEW_DISTR_DEL::DISTR_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds) {
  // The centre is read from the globals at each event and not kept in the screen, so the search
  // and the key check below use the value current at that moment.
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender))
    Hold_Search_To_Centre(*c, Query_Flds, DS_Globals().Sales_Location_Id);
}

void TP_DS_NEW_DISTR_DEL::DISTR_IDValid_Filter_Event(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) Hold_Validation_To_Centre(*c, DS_Globals().Sales_Location_Id);
}

void TP_DS_NEW_DISTR_DEL::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  // Disabled before any test, so each early return below leaves it that way. Without this, a
  // number that passed could be replaced by one that fails and the button would stay enabled.
  Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse);
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Empty_Data() == kLogicTrue) return;
  // The engine's key check (its filter holds the centre) loaded the row.
  if (RecExist() != kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  // One date serves both the reading of the figures and the refusal test, so a change of day
  // between the two cannot make them disagree.
  const std::string today = Today_Gregorian_Text();
  T_New_Distr_Figures figures;
  if (const int rc = Read_New_Distr_Figures(Getsession_id(), distr_id(), today, figures); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (auto* bp = dynamic_cast<O_Control*>(Get_Control("TOTAL_BP"))) bp->SetAsText(std::to_string(figures.month_bp));
  if (auto* sons = dynamic_cast<O_Control*>(Get_Control("SONS_COUNT")))
    sons->SetAsText(std::to_string(figures.downline));
  // A refusal here raises no error and leaves OK alone: the number stays accepted with its figures
  // on view, and only the button remains disabled.
  if (New_Distr_Refusal(figures, today) == 0) Set_Button_Status("SYS_BTN_PROCESS", kLogicTrue);
}

void TP_DS_NEW_DISTR_DEL::O_PFrmProp1DoIt(QObject*) {
  const std::string id = distr_id();
  // The enabled button reflects figures read at validation, which may have changed since, so the
  // code returned here has the last word. An empty number is refused without calling the deletion.
  const int rc = id.empty() ? kErr_Code_Not_In_Master : Delete_New_Distr(Getsession_id(), id, Today_Gregorian_Text());
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_NEW_DISTR_DEL::O_PFrmProp1After_Commit(QObject*) {
  Do_Clear_Form(this);
  Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse);
}

void Register_New_Distr_Del_Screen() {
  Register_Screen<TP_DS_NEW_DISTR_DEL>("TP_DS_NEW_DISTR_DEL", "p_ds_new_distr_del.json",
                                       embedded::distr_p_ds_new_distr_del_json);
}

}  // namespace vdo
