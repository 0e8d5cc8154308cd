// The shipment GL link parameters and the posting screens.
#include "distribution/screens/documents/ship_post_forms.h"

#include <QTime>
#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/date_combo.h"
#include "core/status.h"
#include "distribution/screens/accounts/gl_checks.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/form_params.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Runs two process screens: one loads and stores link parameters, the other posts shipments to the
// general ledger over a date range. Each screen gives the form engine a table from event names to
// its methods, and the engine's start, process and after-commit steps arrive through it. The
// process steps report failure through SetOp_error instead of a return value.
// Register_Ship_Post_Screens has to run before either screen can be created by its class name.
extern const std::string_view distr_p_ds_ship_params_json;
extern const std::string_view distr_p_ds_ship_dlv_post2gl_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Null when the form has no control of that name or the control is not an O_Control, so callers
// test the result.
O_Control* post_control(U_Abs_form& form, const std::string& name) {
  return dynamic_cast<O_Control*>(form.Get_Control(name));
}

// The account control paired with an analytical-number control.
O_Control* paired_account(U_Abs_form& form, O_PreControl* number) {
  auto* control = dynamic_cast<O_Control*>(number);
  if (control == nullptr) return nullptr;
  std::string name = control->Ctrl_Name();
  // The last "_GL_ID" in the name is replaced, and both marks are 6 characters long, so whatever
  // surrounds it is kept: SALES_GL_ID finds SALES_GL_AC. A name without the mark has no pair and
  // gives null.
  const std::size_t at = name.rfind("_GL_ID");
  if (at == std::string::npos) return nullptr;
  name.replace(at, 6, "_GL_AC");
  return post_control(form, name);
}

// Local time on the 24-hour clock, such as 14:05:09.
std::string now_text() { return QTime::currentTime().toString("hh:mm:ss").toStdString(); }

}  // namespace

// ---- Link parameters ----------------------------------------------------------------------------

const O_Form_Handlers& TP_DS_SHIP_PARAMS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIP_PARAMS;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    // One pair of handlers serves all the analytical-number controls; each finds its account from
    // the name of the Sender.
    t.Add("GL_IdSearch_Query_Filter_Event", &F::GL_IdSearch_Query_Filter_Event);
    t.Add("GL_IdValidate", &F::GL_IdValidate);
    return t;
  }();
  return table;
}

void TP_DS_SHIP_PARAMS::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Load_Form_Params(this);
}

void TP_DS_SHIP_PARAMS::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // Any answer other than kLogicTrue fails the operation, so a partly stored set of parameters is
  // not committed.
  if (Save_Form_Params(this) != kLogicTrue) SetOp_error(kErr_Rollback);
}

void TP_DS_SHIP_PARAMS::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  close();
}

void TP_DS_SHIP_PARAMS::GL_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  auto* number = dynamic_cast<O_CustomControl*>(Sender);
  O_Control* account = paired_account(*this, Sender);
  // The condition is rebuilt at each search from the account control, so it follows an account
  // changed since the last one.
  if (number != nullptr && account != nullptr) number->SetSQL_Where(GL_Ac_Search_Filter(*account));
}

void TP_DS_SHIP_PARAMS::GL_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* number = dynamic_cast<O_Control*>(Sender);
  O_Control* account = paired_account(*this, Sender);
  // A control without a paired account is not checked here, and OK keeps the value it came with.
  if (number == nullptr || account == nullptr) return;
  OK = Valid_GL_Id_Control(*number, account->GetAsText());
}

// ---- Posting --------------------------------------------------------------------------------------

const O_Form_Handlers& TP_DS_SHIP_DLV_POST2GL::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIP_DLV_POST2GL;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

void TP_DS_SHIP_DLV_POST2GL::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  auto* range = dynamic_cast<O_Date_Combo*>(Get_Control("O_DATE_COMBO1"));
  if (range == nullptr) return;
  range->SetFromDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("FROM_DATE")));
  range->SetToDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("TO_DATE")));
}

void TP_DS_SHIP_DLV_POST2GL::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  O_Control* start = post_control(*this, "START_OP_TIME_CTRL");
  O_Control* end = post_control(*this, "END_OP_TIME_CTRL");
  O_Control* from = post_control(*this, "FROM_DATE");
  O_Control* to = post_control(*this, "TO_DATE");
  O_Control* remove = post_control(*this, "REMOVE_EXIST_JV");
  // The start is stamped and the old end time blanked before the run, so an earlier run's end is
  // not shown beside the new start.
  if (start != nullptr) start->SetAsText(now_text());
  if (end != nullptr) end->SetAsText("");
  // The end time stays blank on this path, because no run took place.
  if (from == nullptr || to == nullptr) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  // Without a REMOVE_EXIST_JV control the run is told not to remove earlier postings.
  const int rc = Run(Getsession_id(), from->GetAsDate(), to->GetAsDate(),
                     remove != nullptr && remove->GetAsLogic() == kLogicTrue, GetLanguage());
  // Stamped before the status is looked at, so a refused run shows its end time too.
  if (end != nullptr) end->SetAsText(now_text());
  // The process frame shows the refusal's numbered message as it rolls back.
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_SHIP_DLV_POST2GL::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void TP_DS_SHIP_DLV_POST2GL::O_PFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

void Register_Ship_Post_Screens() {
  // A class that is already registered is left as it is. The date controls come before the
  // screens, whose definitions name them.
  if (!Control_Class_Exists("O_Date_Combo"))
    Register_Control_Class("O_Date_Combo", [](QWidget* parent) { return new O_Date_Combo(parent); });
  if (!Control_Class_Exists("O_Date_Range_Edit"))
    Register_Control_Class("O_Date_Range_Edit", [](QWidget* parent) { return new O_Date_Range_Edit(parent); });
  Register_Screen<TP_DS_SHIP_PARAMS>("TP_DS_SHIP_PARAMS", "p_ds_ship_params.json",
                                     embedded::distr_p_ds_ship_params_json);
  Register_Screen<TP_DS_SHIP_DLV_POST2GL>("TP_DS_SHIP_DLV_POST2GL", "p_ds_ship_dlv_post2gl.json",
                                          embedded::distr_p_ds_ship_dlv_post2gl_json);
}

}  // namespace vdo
