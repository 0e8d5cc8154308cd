// The credit invoice screen (see credit_inv_form.h).
#include "distribution/screens/invoices/credit_inv_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/shipments/ship_record.h"
#include "session/perms.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Turns the general invoice screen into the one for credit sales, with the type fixed to CR, a due
// date and a link to a shipment. The handlers are reached by name through the table in
// Form_Handlers; those that extend a base handler run it first and add their step to its result.
// The due date is recomputed when the distributor or the date is validated and after a clear.
// After a save or delete the shipment's totals are renewed, and a failure there turns the result
// false.
extern const std::string_view distr_d_e_cr_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kCredit_Class = "TD_E_CR_INV";

}  // namespace

void TD_E_CR_INV::Create(QWidget* owner) {
  TD_E_ABS_INV::Create(owner);
  // Comes after the base Create, because it writes to the FLAG_TYPE, VOU_SIGN and DOC_ID controls,
  // which must exist by then.
  Set_Inv_Type("CR");
  auto* button = new O_UserBtn(this);
  button->SetName("Shipment_form_Btn");
  button->SetBtn_Id("Shipment_form_Btn");
  button->Caption().Assign(Utf8_To_Cp1256("شاشة البوليصة"), "Shipment Form");
  // The base's buttons stand at top 524 and are 28 high, so they end at 552; 556 puts this one
  // just under them. It is not in the base's list of button names, so the start of the form does
  // not move it.
  button->setGeometry(648, 556, 150, 28);
  button->SetFlat(false);
  button->SetLanguage(GetLanguage());
  button->SetOnClick([this](QObject* sender) { Shipment_form_BtnClick(sender); });
}

const O_Form_Handlers& TD_E_CR_INV::Form_Handlers() const {
  // The frame's table (one static) is the base of this one.
  static const O_Form_Handlers table = [this] {
    using F = TD_E_CR_INV;
    // The qualified call runs the base's version; a plain Form_Handlers() would come back here
    // without end. It needs an object, hence the captured this, used just while the table is built
    // on the first call.
    O_Form_Handlers t(&TD_E_ABS_INV::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("Doc_IdValidate", &F::Doc_IdValidate);
    t.Add("Valid_AR_ACC_ID", &F::Valid_AR_ACC_ID);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("Doc_DateValidate", &F::Doc_DateValidate);
    t.Add("Doc_DateChangeValue", &F::Doc_DateChangeValue);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("Due_DaysChangeValue", &F::Due_DaysChangeValue);
    return t;
  }();
  return table;
}

void TD_E_CR_INV::O_DEFrmProp1StartForm(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1StartForm(Sender);
  // Must follow the base start, which has just disabled both controls for a credit invoice.
  if (param("DS_SHIPMENT_PLACE_IN_INVOICE") == "1")
    for (const char* name : {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP"})
      if (O_Control* c = ctrl(name)) c->Enable_Org_Ctrl();
  // Unlike disable_modify_delete in the base, this makes no exception for administrators.
  if (param("DS_NO_OP_CR_INV") == "1") {
    Perm().Set_no_Permission();
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Set_Button_Status(button, kLogicFalse);
  }
}

void TD_E_CR_INV::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("CR");
}

void TD_E_CR_INV::Doc_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  // The same stored invoice again: nothing to read anew.
  const std::string text = Trim_Text(id->GetAsText());
  // OK stays as the caller passed it. Leaving and re-entering the number of a loaded invoice
  // therefore does not read it again over the user's changes.
  if (!text.empty() && text == f_last_doc_id && RecExist() == kLogicTrue) return;
  // The frame switches modify and delete off for an invoice that has a
  // credit return (RD).
  TD_E_ABS_INV::Doc_IdValidate(Sender, OK);
  // A refused number is not remembered, so entering it a second time runs the full check again.
  f_last_doc_id = OK == kLogicTrue ? text : std::string();
}

void TD_E_CR_INV::Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK) {
  TD_E_ABS_INV::Valid_AR_ACC_ID(Sender, OK);
  if (OK != kLogicTrue) return;
  // The distributor brings his credit days: the due date follows at once,
  // not only on a change of date.
  Calc_Due_Date();
  O_Control* requester = ctrl("DISTR_REQUESTER");
  // A requester already entered is kept; a blank one takes the distributor's own code and is then
  // validated.
  if (requester == nullptr || !Is_Null_Value(Trim_Text(requester->GetAsText()))) return;
  requester->SetAsText(ctrl_text("DISTR_ID"));
  requester->DoValidate();
}

void TD_E_CR_INV::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* shipment = dynamic_cast<O_Control*>(Sender);
  if (shipment == nullptr) return;
  // Also fills the controls that show the shipment's record, so SHIPMENT_DATE is read after this
  // and not before.
  OK = Valid_Foreign_Control(shipment);
  if (OK != kLogicTrue || Trim_Text(shipment->GetAsText()).empty()) return;
  const std::string inv_date = ctrl("DOC_DATE")->AsDate();
  // Without an invoice date there is nothing to compare, and the shipment stands as accepted.
  if (Trim_Text(inv_date).empty()) return;
  OK = Confirm_Inv_Date_Vs_Shipment(inv_date, ctrl("SHIPMENT_DATE")->AsDate());
}

void TD_E_CR_INV::Doc_DateValidate(O_PreControl* Sender, T_Logic& OK) {
  TD_E_ABS_INV::Doc_DateValidate(Sender, OK);
  Calc_Due_Date();
}

void TD_E_CR_INV::Doc_DateChangeValue(O_PreControl* Sender) { TD_E_ABS_INV::Doc_DateChangeValue(Sender); }

void TD_E_CR_INV::O_DEFrmProp1Clear(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1Clear(Sender);
  // After a clear the same number must be read anew, so the shortcut in Doc_IdValidate has to
  // forget it.
  f_last_doc_id.clear();
  Calc_Due_Date();
}

void TD_E_CR_INV::Calc_Due_Date() {
  O_Control* date = ctrl("DOC_DATE");
  O_Control* days = ctrl("Due_Days");
  O_Control* due = ctrl("DUE_DATE");
  if (date == nullptr || days == nullptr || due == nullptr) return;
  const std::string doc_date = Trim_Text(date->AsDate());
  // Blank days leave DUE_DATE as it is, while an entered 0 makes it the invoice date. An invoice
  // of 1 March with 30 days is due on 31 March; a fraction of a day is cut off.
  if (doc_date.empty() || Trim_Text(days->GetAsText()).empty()) return;
  due->SetAsDate(Add_Days_To_Date(doc_date, static_cast<int>(days->GetAsNum())));
}

void TD_E_CR_INV::O_DEFrmProp1After_Save(T_Logic& OK) {
  TD_E_ABS_INV::O_DEFrmProp1After_Save(OK);
  if (OK != kLogicTrue) return;
  // The shipment's totals failing showed their message.
  if (Update_Totals_Of_Shipment() != 0) {
    // Both the caller's result and the form's own flag must turn false, or one of them would still
    // report a good save.
    OK = F_No_error_Flag = kLogicFalse;
    Save_Refusal_Shown();
  }
}

void TD_E_CR_INV::O_DEFrmProp1After_Delete(T_Logic& OK) {
  TD_E_ABS_INV::O_DEFrmProp1After_Delete(OK);
  if (OK == kLogicFalse) return;
  // An invoice without a shipment gets 0 here and its delete goes through.
  if (Update_Totals_Of_Shipment() != 0) OK = kLogicFalse;
}

void TD_E_CR_INV::O_DEFrmProp1After_Commit(QObject* Sender) { TD_E_ABS_INV::O_DEFrmProp1After_Commit(Sender); }

void TD_E_CR_INV::Shipment_form_BtnClick(QObject* Sender) {
  (void)Sender;
  // When no shipment form comes back there is nothing to save and the click ends.
  if (O_Form* shipment = Shipment_Form()) Save_Shipment_Form(*shipment);
}

void Register_Credit_Inv_Screen() {
  // Both registrations must use the same key, as it joins the definition to the class.
  Register_Screen_Definition(kCredit_Class, "d_e_cr_inv.json", embedded::distr_d_e_cr_inv_json);
  Register_Screen_Class<TD_E_CR_INV>(kCredit_Class);
}

}  // namespace vdo
