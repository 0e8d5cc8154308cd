// Voiding and restoring a shipment (see ship_void_form.h).
#include "distribution/screens/shipments/ship_void_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/ship_expense_invoice.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_doc_links.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_trans.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Loads one shipment, works out whether enough of it has come back, and then voids or restores it.
// Validating the key sets the two flags that processing reads later, so a shipment has to be
// loaded before it can be processed. The VOID control has two meanings over time: on loading it
// shows the stored state, which is remembered, and on processing it is the user's choice. The
// steps of processing pass a status along, and the first one that is not 0 skips the rest.
extern const std::string_view distr_p_ds_shipment_voiding_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kVoid_Trans_Type = "DS_SHIP_VOID";

// Blank or unreadable text counts as zero, so a missing total or fee simply adds nothing to the
// comparison.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}

}  // namespace

const O_Form_Handlers& TP_DS_Shipment_Voiding::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Shipment_Voiding;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTValid_Filter_Event", &F::DS_SHIPMENTValid_Filter_Event);
    t.Add("VOID_DATEInitData", &F::VOID_DATEInitData);
    return t;
  }();
  return table;
}

std::string TP_DS_Shipment_Voiding::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
// Reads through GetAsDate, unlike ctrl_text, because the result goes into the day count and the
// void and restore steps as a date.
std::string TP_DS_Shipment_Voiding::ctrl_date(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
void TP_DS_Shipment_Voiding::set_ctrl(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

void TP_DS_Shipment_Voiding::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The latest open cashier shift dates the void; the working date when
  // none is open.
  const std::string session = Getsession_id();
  // A non-zero answer means no shift can be used: the id is emptied and the working date takes its
  // place.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0) {
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  if (auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*combo);
  for (const char* name : {"DS_SHIPMENT_COMP", "DS_SHIPMENT_PLACE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(name))) Fill_Shipment_Lookup_Combo(*combo);
  // Called here because the date is known only now; a run while F_Shift_Date was still empty left
  // the control untouched.
  VOID_DATEInitData(Get_Control("VOID_DATE"));
}

void TP_DS_Shipment_Voiding::VOID_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender); c != nullptr && !F_Shift_Date.empty()) c->SetAsDate(F_Shift_Date);
}

void TP_DS_Shipment_Voiding::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(Ship_Voidable_Filter("A."));
}

void TP_DS_Shipment_Voiding::DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender) {
  // The search offers voidable shipments only; a void one typed in loads,
  // so that it can be restored.
  O_Flds none;
  DS_ShipmentSearch_Query_Filter_Event(Sender, none);
}

// ---------------------------------------------------------------------------
// Loading

int TP_DS_Shipment_Voiding::Load_Fee_Amounts() {
  // The left joins keep the shipment's row when it has no expense invoice or no return. AR_INV_TBL
  // is joined twice, each time with its own FLAG_TYPE.
  O_Query query;
  if (const int rc = Open_Bound_Lines(
          query, Getsession_id(),
          {"Select I.NET_VAL As INV_AMOUNT, R.NET_VAL As RET_AMOUNT", "From &DS_SHIPMENT_TBL S",
           "Left Join &AR_INV_TBL I On I.FLAG_TYPE = :CREDIT And I.DOC_ID = S.SHIP_AMOUNT_INV_ID",
           "Left Join &AR_INV_TBL R On R.FLAG_TYPE = :RETURN And R.DOC_ID = S.SHIP_AMOUNT_RET_INV_ID",
           "Where S.DS_SHIPMENT = :SHIPMENT"},
          {{"CREDIT", "CR"}, {"RETURN", "RD"}, {"SHIPMENT", ctrl_text("DS_SHIPMENT")}});
      rc != 0)
    return rc;
  // Without a row both controls are set to zero, so the amounts of the previous shipment do not
  // stay.
  set_ctrl("WEIGHT_INV_AMOUNT", Dec2Text(query.Eof() ? Decimal() : text_dec(query.AsText("INV_AMOUNT"))));
  set_ctrl("WEIGHT_RET_INV_AMOUNT", Dec2Text(query.Eof() ? Decimal() : text_dec(query.AsText("RET_AMOUNT"))));
  return 0;
}

void TP_DS_Shipment_Voiding::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // Turned on again first, so that a refusal of the previous shipment does not stick. A null panel
  // is tolerated here and below.
  O_UserBtn* process = Panel() != nullptr ? Panel()->Button("SYS_BTN_PROCESS") : nullptr;
  if (process != nullptr) process->setEnabled(true);
  // Cleared before the first early return, so after a blank or refused key Process_Void finds
  // nothing allowed.
  f_allowed = false;
  f_was_void = false;
  if (Trim_Text(key->GetAsText()).empty()) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  if (RecExist() != kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  // The distributor's name follows its code.
  if (auto* distr = dynamic_cast<O_Control*>(Get_Control("DISTR_ID")); distr != nullptr && !ctrl_text("DISTR_ID").empty())
    distr->DoValidate();
  // Has to come before Check_Void_Days, which measures from the VOID_DATE control.
  VOID_DATEInitData(Get_Control("VOID_DATE"));
  // Taken before the user can change VOID; Process_Void needs the stored state to know whether
  // there is a void to restore.
  f_was_void = ctrl_text("VOID") == "1";
  // Fills WEIGHT_INV_AMOUNT, which the comparison below adds to the returns.
  if (const int rc = Load_Fee_Amounts(); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Only a shipment whose invoices came back in full, its expense invoice
  // apart, may be processed; whole units are compared, 1 tolerated.
  Decimal returned, difference;
  // Each amount is cut to whole units before adding. With RETURN_TOTAL 849.75, WEIGHT_INV_AMOUNT
  // 150.60 and INVOICES_TOTAL 1000.90 this gives 849 + 150 = 999 against 1000, a difference of 1,
  // which is allowed. With RETURN_TOTAL 848.75 the difference is 2 and processing is refused.
  Dec_Add(Dec_Trunc(text_dec(ctrl_text("RETURN_TOTAL")), 0), Dec_Trunc(text_dec(ctrl_text("WEIGHT_INV_AMOUNT")), 0),
          returned);
  Dec_Sub(Dec_Trunc(text_dec(ctrl_text("INVOICES_TOTAL")), 0), returned, difference);
  // Subtracting from zero turns the sign, so returns above the invoices are judged like returns
  // below them.
  if (difference.Sign() < 0) Dec_Sub(Decimal(), difference, difference);
  f_allowed = !(difference > Decimal::Of_Int(1));
  if (process != nullptr) process->setEnabled(f_allowed);
  // Only the day limit decides whether the key is accepted. A failed totals check leaves the
  // shipment on the screen with the button off.
  OK = Check_Void_Days();
}

T_Logic TP_DS_Shipment_Voiding::Check_Void_Days() {
  const TC_SA_Params* params = Get_SA_Params();
  // Missing parameters count as 0, which means no limit.
  const long double max_days = params != nullptr ? Text2Num(Trim_Text(params->Param_Text("DS_MAX_CR_RET_DAYS"))) : 0;
  if (!(max_days > 0)) return kLogicTrue;
  // Days run from the month's end, not from the shipment date. For 5 March and a limit of 10,
  // counting starts at 31 March: 10 April passes, 11 April is refused.
  const std::string month_end = Month_Last_Date(ctrl_date("SHIPMENT_DATE"));
  if (Days_Between(month_end, ctrl_date("VOID_DATE")) > max_days) {
    Execute_Error(kDS_Ret_Days_Passed);
    return kLogicFalse;
  }
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Processing

int TP_DS_Shipment_Voiding::Void_Expense_Return() {
  // Starts as the number on the screen and is handed to the save, which may replace it.
  std::string ret_id = ctrl_text("SHIP_AMOUNT_RET_INV_ID");
  const int rc = Save_Ship_Expense_Return(*this, ctrl_text("DISTR_ID"), "", "", ctrl_text("LOC_ID"),
                                         ctrl_text("DS_SHIPMENT"), ctrl_date("VOID_DATE"),
                                         text_dec(ctrl_text("WEIGHT_INV_AMOUNT")), ctrl_text("SHIP_AMOUNT_INV_ID"),
                                         ret_id);
  // Process_Void reads the number back from this control when it voids the shipment, so it must be
  // set before that step.
  set_ctrl("SHIP_AMOUNT_RET_INV_ID", rc == 0 ? ret_id : std::string());
  return rc;
}

int TP_DS_Shipment_Voiding::Write_Void_Trans() {
  // Both directions write the same document type; only the names tell a void from a restore.
  const bool voiding = ctrl_text("VOID") == "1";
  O_Flds fields;
  fields.Add_Text_Fld("TRANS_ANAME", Utf8_To_Cp1256(voiding ? "إلغاء تأثير بوليصة" : "إعادة تأثير بوليصة"));
  fields.Add_Text_Fld("TRANS_LNAME", voiding ? "Voiding Shipment" : "Cancel Voiding Shipment");
  return Add_Shipment_Trans(Getsession_id(), kVoid_Trans_Type, ctrl_text("DS_SHIPMENT"), &fields);
}

int TP_DS_Shipment_Voiding::Process_Void() {
  if (RecExist() != kLogicTrue) return kErr_Code_Not_In_Master;
  // Tested here too, so the rule does not depend on the button being disabled.
  if (!f_allowed) return kErr_Rollback;
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  int rc = 0;
  if (ctrl_text("VOID") == "1") {
    // The fee return comes first because Void_Shipment is given its number.
    rc = Void_Expense_Return();
    if (rc == 0) rc = Void_Shipment(session, shipment, ctrl_date("VOID_DATE"), ctrl_text("SHIP_AMOUNT_RET_INV_ID"));
    if (rc == 0) set_ctrl("SHIPMENT_STATUS", "9");
  } else {
    // Deletes by the number on the screen, so the control is emptied only after this has
    // succeeded.
    rc = Delete_Ship_Expense_Return(*this, ctrl_text("SHIP_AMOUNT_RET_INV_ID"));
    if (rc == 0) {
      set_ctrl("SHIP_AMOUNT_RET_INV_ID", "");
      // The date goes back to the shift's, and that date, not one typed in, is passed to
      // Restore_Shipment.
      VOID_DATEInitData(Get_Control("VOID_DATE"));
    }
    // A shipment that is not void has nothing to restore on its row.
    if (rc == 0 && f_was_void) rc = Restore_Shipment(session, shipment, ctrl_date("VOID_DATE"));
    // Runs after the fee return is gone, and also for a shipment that was not void.
    if (rc == 0) rc = Update_Shipment_Totals(session, shipment);
  }
  // Written last, so a failed void or restore adds no document.
  if (rc == 0) rc = Write_Void_Trans();
  return rc;
}

void TP_DS_Shipment_Voiding::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The process shows the number once as it rolls back.
  SetOp_error(Process_Void());
}

void TP_DS_Shipment_Voiding::O_PFrmProp1After_Commit(QObject* Sender) {
  Do_Clear_Form(Sender);
  // The next shipment has to pass DS_ShipmentValidate before anything can be processed again.
  f_allowed = false;
  f_was_void = false;
}

void Register_Ship_Void_Screen() {
  Register_Screen<TP_DS_Shipment_Voiding>("TP_DS_Shipment_Voiding", "p_ds_shipment_voiding.json",
                                          embedded::distr_p_ds_shipment_voiding_json);
}

}  // namespace vdo
