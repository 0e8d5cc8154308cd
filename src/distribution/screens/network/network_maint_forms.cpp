// The network maintenance screens over the rebuild runs (see
// network_maint_forms.h).
#include "distribution/screens/network/network_maint_forms.h"

#include <functional>
#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/network/icode_rebuild.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/network_run.h"
#include "distribution/screens/network/progress_captions.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/dialog_buttons.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Starts three long runs over the distributor network from the fields of their screens and reports
// how each ended. Two screens hide the process button and work by a button of their own, after a
// question, with a transaction that belongs to the run. The third works inside the process action
// and hands its failures to it with SetOp_error. Each handler reads its fields first, then keeps
// an O_Caption_Progress alive for as long as the run lasts.
extern const std::string_view distr_p_icode_update_json;
extern const std::string_view distr_p_ds_build_level_icode_json;
extern const std::string_view distr_p_ds_remove_terminate_distr_json;
}  // namespace embedded

namespace {

// Null when the form has no such control and also when it is not an O_Control, so callers test the
// result.
O_Control* control_of(O_Form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// A missing control, an empty one and one holding only blanks all read as an empty string, so
// callers need a single empty() test.
std::string text_of(O_Form& form, const char* name) {
  O_Control* c = control_of(form, name);
  return c == nullptr || c->Empty_Data() == kLogicTrue ? std::string() : Trim_Text(c->GetAsText());
}

// The two rebuild screens work by their own button, not the process action.
void use_own_button(O_Form& form, std::function<void()> click) {
  // These two screens register no O_PFrmProp1DoIt handler, so the process button is hidden to
  // leave one way to start the run. A form may have no panel or no such button.
  if (form.Panel() != nullptr)
    if (O_UserBtn* process = form.Panel()->Button("SYS_BTN_PROCESS")) process->SetVisible(false);
  Add_Dialog_Button(&form, "O_UserBtn1", Utf8_To_Cp1256("تنفيذ"), "Proceeeeeeeed", 12, 48, std::move(click));
}

bool build_confirmed(O_Form& form) {
  // An answer other than kLogicTrue counts as a refusal, and the callers then return before
  // touching the network.
  return Confirm_Message(form.GetLanguage(), Utf8_To_Cp1256("سيقوم النظام ببناء الرقم الداخلى ... هل أنت متأكد ؟"),
                         "The System Will Build The Internal Code .. Are you Sure ?") == kLogicTrue;
}

}  // namespace

// ---- TP_ICODE_UPDATE

const O_Form_Handlers& TP_ICODE_UPDATE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_ICODE_UPDATE;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("ALL_DISTRChangeValue", &F::ALL_DISTRChangeValue);
    return t;
  }();
  return table;
}

void TP_ICODE_UPDATE::O_PFrmProp1StartForm(QObject*) { use_own_button(*this, [this] { O_UserBtn1Click(); }); }

void TP_ICODE_UPDATE::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  // An empty id is accepted here because O_UserBtn1Click takes it to mean the whole network.
  if (id == nullptr || id->Empty_Data() == kLogicTrue) return;
  // The engine's key check loaded the row into the displays.
  if (RecExist() != kLogicTrue) OK = Execute_Error(kErr_Code_Not_In_Master);
}

void TP_ICODE_UPDATE::ALL_DISTRChangeValue(O_PreControl* Sender) {
  auto* all = dynamic_cast<O_CHECKBOX*>(Sender);
  O_Control* id = control_of(*this, "DISTR_ID");
  if (all == nullptr || id == nullptr) return;
  if (all->Checked()) {
    // The displays are emptied along with the id, so no single distributor stays on view while the
    // whole network is chosen. Unticking the box enables the id again but does not bring the old
    // values back.
    for (const char* name : {"DISTR_ID", "DISTR_NAME", "DISTR_LEVEL", "ICODE"})
      if (O_Control* c = control_of(*this, name)) c->Clear_Data();
    id->setEnabled(false);
  } else {
    id->setEnabled(true);
  }
}

void TP_ICODE_UPDATE::O_UserBtn1Click() {
  if (!build_confirmed(*this)) return;
  auto* all = dynamic_cast<O_CHECKBOX*>(Get_Control("ALL_DISTR"));
  // A ticked box or an empty id selects the whole network, passed on as an empty id and level 0.
  // With the box clear, id "1001" and level "3" are passed as "1001" and 3; that level is the one
  // the key check loaded into the display.
  const bool whole = (all != nullptr && all->Checked()) || text_of(*this, "DISTR_ID").empty();
  T_Network_Run run;
  {
    O_Caption_Progress progress(*this);
    Rebuild_Network_ICode(Getsession_id(), whole ? std::string() : text_of(*this, "DISTR_ID"),
                          whole ? 0 : static_cast<int>(Text2Int(text_of(*this, "DISTR_LEVEL"))), &run);
  }
  // Shown for a failed run as well, and after the block above has ended, so the progress panel is
  // already unregistered when the box opens.
  Show_Rebuild_Box(GetLanguage(), run);
  if (run.status == 0)
    Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  else
    Execute_Error(run.status);
}

// ---- TP_DS_BUILD_LEVEL_ICODE

const O_Form_Handlers& TP_DS_BUILD_LEVEL_ICODE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_BUILD_LEVEL_ICODE;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("Distr_LevelInitData", &F::Distr_LevelInitData);
    return t;
  }();
  return table;
}

void TP_DS_BUILD_LEVEL_ICODE::O_PFrmProp1StartForm(QObject*) { use_own_button(*this, [this] { O_UserBtn1Click(); }); }

void TP_DS_BUILD_LEVEL_ICODE::Distr_LevelInitData(O_PreControl* Sender) {
  if (auto* level = dynamic_cast<O_Control*>(Sender)) level->SetAsText("2");
}

void TP_DS_BUILD_LEVEL_ICODE::O_UserBtn1Click() {
  const std::string typed = text_of(*this, "DISTR_LEVEL");
  const long long level = Text2Int(typed);
  // Tested before the question, so the user is not asked to confirm a run that cannot start. An
  // empty field or a level of 0 stops here.
  if (typed.empty() || level < 1) {
    Execute_Error(kErr_Invalid_Data);
    return;
  }
  if (!build_confirmed(*this)) return;
  int rc = 0;
  {
    O_Caption_Progress progress(*this);
    const std::string session = Getsession_id();
    // The build's status is returned to the transaction wrapper, whose own result lands in rc. The
    // same session text serves both, so the build works on the session that holds the transaction.
    rc = Run_In_Network_Trans(session, [&] { return Build_Level_ICodes(session, static_cast<int>(level)); });
    progress.End_Process();
  }
  // Whatever the failure, the user sees the one "not done" message; the number in rc is not shown.
  Show_Message_No(GetLanguage(), rc == 0 ? kMsg_Operation_Done : kMsg_Operation_Not_Done);
}

// ---- TP_DS_REMOVE_TERMINATE_DISTR

const O_Form_Handlers& TP_DS_REMOVE_TERMINATE_DISTR::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_REMOVE_TERMINATE_DISTR;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_REMOVE_TERMINATE_DISTR::O_PFrmProp1DoIt(QObject*) {
  const std::string max_bp = text_of(*this, "MAX_BP");
  // A limit of "-1" ends the process with kErr_Negative_Value before anyone is removed. An empty
  // limit skips this test and goes through Text2Num below like a typed one.
  if (!max_bp.empty() && Text2Num(max_bp) < 0) {
    SetOp_error(kErr_Negative_Value);
    return;
  }
  O_Caption_Progress progress(*this);
  O_Control* date = control_of(*this, "TO_DATE");
  // TO_DATE supplies the start of the period in which points are counted, in spite of its name. It
  // is read with GetAsDate, not as the displayed text, and a missing control gives an empty date.
  const std::string from = date != nullptr ? Trim_Text(date->GetAsDate()) : std::string();
  const int rc = Remove_Inactive_And_Rebuild(Getsession_id(), from, Text2Num(max_bp));
  progress.End_Process();
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_REMOVE_TERMINATE_DISTR::O_PFrmProp1After_Commit(QObject*) {
  // Kept apart from O_PFrmProp1DoIt because the removal and rebuild are not yet committed when
  // that handler returns.
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void Register_Network_Maint_Screens() {
  Register_Screen<TP_ICODE_UPDATE>("TP_ICODE_UPDATE", "p_icode_update.json", embedded::distr_p_icode_update_json);
  Register_Screen<TP_DS_BUILD_LEVEL_ICODE>("TP_DS_BUILD_LEVEL_ICODE", "p_ds_build_level_icode.json",
                                           embedded::distr_p_ds_build_level_icode_json);
  Register_Screen<TP_DS_REMOVE_TERMINATE_DISTR>("TP_DS_REMOVE_TERMINATE_DISTR", "p_ds_remove_terminate_distr.json",
                                                embedded::distr_p_ds_remove_terminate_distr_json);
}

}  // namespace vdo
