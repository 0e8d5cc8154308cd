// The distributor's payment receipt (see payment_receipt_form.h).
#include "distribution/screens/documents/payment_receipt_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_codes.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/pay_voucher.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Runs the screen on which a distributor's payment against one credit invoice is entered, changed
// or deleted, and keeps the invoice's paid amount in step with it. The validators fill the
// controls and pass refusals back through OK, each lookup ending in show_invoice or
// show_distr_name. Saving works in two halves joined by f_stored: the before event reads the
// payment as the database holds it, and the after event takes that payment off its invoice. The
// after events therefore depend on the before events having run in the same save or delete.
// f_loaded, set whenever a row is copied into the form, is what the stored payment is compared
// with.
extern const std::string_view distr_ds_payment_receipt_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The program's working date; the clock's when none is set.
std::string today() {
  const std::string& date = Main_Data().Today_Date;
  return date.empty() || date == "0000-00-00" ? Today_Text() : date;
}

// The shown invoice's values: control, column of the invoice.
struct Invoice_Value {
  const char* control;
  const char* column;
};
constexpr Invoice_Value kInvoice_Values[] = {
    {"ORG_INV_NET_VAL", "INV_NET_AFTER_TAX"}, {"ORG_INV_TOTAL_PAID", "TOT_PAID"}, {"ORG_RET_VAL", "RET_VAL"},
    {"ORG_PAY_IN_CASH", "CASH_VAL"},          {"ORG_OTHER_PAYMENT", "OTHER_PAYMENT"},
};

}  // namespace

// Defaulted here and not in the header, where TC_SA_Params is only forward-declared: destroying
// the unique_ptr f_params needs the complete type.
TDS_PAYMENT_RECEIPT::TDS_PAYMENT_RECEIPT() = default;
TDS_PAYMENT_RECEIPT::~TDS_PAYMENT_RECEIPT() = default;

void TDS_PAYMENT_RECEIPT::Create(QWidget* owner) {
  const std::string session = Getsession_id();
  // The receipts' and the credit invoices' numbering dictionaries, before
  // the definition names them.
  Add_AR_Doc_Dict(session, kPayment_Receipt_Flag, kPayment_Receipt_Dict);
  Add_Invoice_Type_Dicts(session);
  O_DEForm::Create(owner);
  f_params = Create_SA_Params(session);
  // f_params may be null; param() then answers an empty text, so the defaults taken from
  // parameters stay blank and nothing fails.
  if (f_params) f_params->Load_Parameters();
  // No open shift: an empty shift and today's date.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), f_shift_id, f_shift_date) != 0 ||
      Trim_Text(f_shift_date).empty()) {
    f_shift_id.clear();
    f_shift_date = today();
  }
}

// The table is built once, on the first call, and shared by all instances of the screen, so it
// holds member pointers and no object. The keys are plain strings: the compiler does not notice a
// misspelt one, and their mixed case (Shift_Id, Org_Ret_Val) must be kept as it stands.
const O_Form_Handlers& TDS_PAYMENT_RECEIPT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TDS_PAYMENT_RECEIPT;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("VOU_SIGNInitData", &F::VOU_SIGNInitData);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("Shift_IdInitData", &F::Shift_IdInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("CC_IDInitData", &F::CC_IDInitData);
    t.Add("PRJ_IDInitData", &F::PRJ_IDInitData);
    t.Add("BRANCH_IDInitData", &F::BRANCH_IDInitData);
    t.Add("V_DISTR_IDInitData", &F::V_DISTR_IDInitData);
    t.Add("AR_AC_IDInitData", &F::AR_AC_IDInitData);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("DOC_IDSearch_Query_Filter_Event", &F::DOC_IDSearch_Query_Filter_Event);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("ORG_Inv_IDValidate", &F::ORG_Inv_IDValidate);
    t.Add("ORG_Inv_IDSearch_Query_Filter_Event", &F::ORG_Inv_IDSearch_Query_Filter_Event);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("ORG_INV_NET_VALChangeValue", &F::ORG_INV_NET_VALChangeValue);
    t.Add("ORG_INV_TOTAL_PAIDChangeValue", &F::ORG_INV_TOTAL_PAIDChangeValue);
    t.Add("Org_Ret_ValChangeValue", &F::Org_Ret_ValChangeValue);
    t.Add("ORG_PAY_IN_CASHChangeValue", &F::ORG_PAY_IN_CASHChangeValue);
    t.Add("ORG_OTHER_PAYMENTChangeValue", &F::ORG_OTHER_PAYMENTChangeValue);
    return t;
  }();
  return table;
}

// The payment is taken from the row itself, before the base class fills the controls, because the
// controls can be edited afterwards and would no longer tell what was loaded.
int TDS_PAYMENT_RECEIPT::Copy_Flds2Form(const O_Flds& Flds) {
  f_loaded.inv_id = Trim_Text(Flds.AsText("ORG_INV_ID"));
  // A blank or unreadable amount counts as 0, the same reading dec_of gives the control.
  if (Text2Dec(Trim_Text(Flds.AsText("NET_VAL")), f_loaded.amount) != 0) f_loaded.amount = Decimal();
  f_loaded_valid = true;
  return O_DEForm::Copy_Flds2Form(Flds);
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TDS_PAYMENT_RECEIPT::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control, an empty one and one holding only blanks all read as an empty text; the
// validators rely on this when they test for "nothing entered".
std::string TDS_PAYMENT_RECEIPT::text_of(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

// A control that the form does not have is passed over silently.
void TDS_PAYMENT_RECEIPT::set_text(const char* name, const std::string& text) {
  if (O_Control* c = ctrl(name)) c->SetAsText(text);
}

std::string TDS_PAYMENT_RECEIPT::param(const char* name) const {
  return f_params ? Trim_Text(f_params->Param_Text(name)) : std::string();
}

// A number control as a decimal; blank or no number reads as 0.
Decimal TDS_PAYMENT_RECEIPT::dec_of(const char* name) {
  Decimal value;
  return Text2Dec(text_of(name), value) == 0 ? value : Decimal();
}

// Follows the member order of Receipt_Payment, the invoice first and then the amount. Read after a
// save, it gives the new payment that replaces f_stored.
Receipt_Payment TDS_PAYMENT_RECEIPT::shown_payment() { return {text_of("ORG_Inv_ID"), dec_of("NET_VAL")}; }

// With a null invoice each value is blanked, so that nothing of a previously shown invoice stays
// beside an empty or unknown number. The remainder comes last because it is computed from the
// controls filled just before it.
void TDS_PAYMENT_RECEIPT::show_invoice(const O_Flds* invoice) {
  if (O_Control* date = ctrl("ORG_INV_DATE")) date->SetAsDate(invoice != nullptr ? invoice->AsText("DOC_DATE") : "");
  for (const Invoice_Value& value : kInvoice_Values)
    set_text(value.control, invoice != nullptr ? invoice->AsText(value.column) : std::string());
  Calc_Org_Inv_Remainder();
}

void TDS_PAYMENT_RECEIPT::show_distr_name(const O_Flds& distr) {
  if (O_Control* name = ctrl("DISTR_NAME")) {
    name->SetAText(distr.AsText("ANAME"));
    name->SetLText(distr.AsText("LNAME"));
  }
}

// Common end of the four save and delete events. OK is changed for a delete only; a save is
// refused through the session's error number.
void TDS_PAYMENT_RECEIPT::refuse(int rc, T_Logic& OK) {
  // The session's error number refuses a save with the number itself, which
  // the save shows; a delete ends every refusal as a rollback, so its
  // reason is shown here.
  if (Running_State(foDelete) == kLogicTrue) {
    OK = Execute_Error(rc);
    return;
  }
  // An error number already set is kept, so the first failure is the one reported and a later one
  // does not cover it.
  if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
}

// ---------------------------------------------------------------------------
// Initial values

void TDS_PAYMENT_RECEIPT::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kPayment_Receipt_Flag);
}
void TDS_PAYMENT_RECEIPT::VOU_SIGNInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}
// The date of the open shift, or the working date that Create put in its place when there was
// none.
void TDS_PAYMENT_RECEIPT::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_shift_date);
}
void TDS_PAYMENT_RECEIPT::Shift_IdInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_shift_id);
}
// The same parameter is compared with LOC_ID in DOC_IDValidate, so a receipt that keeps this
// default can be opened again at this station.
void TDS_PAYMENT_RECEIPT::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
void TDS_PAYMENT_RECEIPT::CC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("CC_ID"));
}
void TDS_PAYMENT_RECEIPT::PRJ_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("PRJ_ID"));
}
void TDS_PAYMENT_RECEIPT::BRANCH_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("BRANCH_ID"));
}
void TDS_PAYMENT_RECEIPT::V_DISTR_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_AR_PR_DOC"));
}
void TDS_PAYMENT_RECEIPT::AR_AC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DS_AR_AC_ID"));
}

// ---------------------------------------------------------------------------
// Header

void TDS_PAYMENT_RECEIPT::O_DEFrmProp1StartForm(QObject* Sender) { (void)Sender; }

// Completes the display of a stored receipt; for a number that does not exist yet it does nothing.
// The steps are ordered: the service centre is checked before anything else is looked up, and the
// invoice number is filled in before the invoice is shown.
void TDS_PAYMENT_RECEIPT::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  // Bound with Validate_On_Change_Only, as are the distributor and the
  // invoice: each runs for a changed value only.
  (void)Sender;
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // Another service centre's receipt is not this station's to show.
  if (text_of("LOC_ID") != param("DEF_SL_LOC")) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    // Clearing takes the other centre's values, already copied into the controls, off the screen
    // again.
    Clear_Form();
    return;
  }
  if (auto* distr = ctrl("DISTR_ID"); distr != nullptr && !text_of("DISTR_ID").empty()) {
    O_Flds rec;
    // A distributor that cannot be read leaves the name unfilled but does not refuse the receipt.
    // Check_Receipt_Distr is not run here either: it guards the entry of a distributor, not the
    // viewing of an existing receipt.
    if (Valid_Foreign_Id(distr, kLogicTrue, &rec) == 0) {
      show_distr_name(rec);
      set_text("CR_LMT_TYP", Trim_Text(rec.AsText("CR_LMT_TYP")));
    }
  }
  // Must come before the invoice lookup below, which tests ORG_Inv_ID and would otherwise skip a
  // receipt whose invoice is known only from AR_PAID_INV_TBL.
  Load_Receipt_Org_Inv();
  if (auto* inv = ctrl("ORG_Inv_ID"); inv != nullptr && !text_of("ORG_Inv_ID").empty()) {
    O_Flds invoice;
    // A failed lookup blanks the invoice's values and leaves OK alone, unlike ORG_Inv_IDValidate,
    // where the same failure refuses the entry.
    show_invoice(Valid_Foreign_Id(inv, kLogicTrue, &invoice) == 0 ? &invoice : nullptr);
  }
  Lock_Used_Receipt();
}

void TDS_PAYMENT_RECEIPT::DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // This service centre's receipts, the centre bound.
  Flds.Add_Text_Fld("PR_SL_LOC", param("DEF_SL_LOC"));
  control->SetSQL_Where("A.SL_LOC_ID = ##PR_SL_LOC");
}

// Completes the code, looks it up, fills the fields that depend on it, then applies the credit
// rule. The rule comes last because it reads CR_LMT_TYP from the control that was just filled.
void TDS_PAYMENT_RECEIPT::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr || OK != kLogicTrue) return;
  // The code as typed, before the control's own zero padding, completed
  // after the centre's part.
  std::string typed = Trim_Text(distr->Entry_Text());
  // When Entry_Text gives nothing, the control's own value is used instead. That matters for a
  // code put there by the program, as ORG_Inv_IDValidate does with the invoice's distributor.
  if (typed.empty()) typed = text_of("DISTR_ID");
  if (!typed.empty()) distr->SetAsText(Pad_Distr_Id(Getsession_id(), typed));
  O_Flds rec;
  // An empty distributor is turned into kErr_No_Data, so it is refused in the same way as an
  // unknown one.
  const int rc = text_of("DISTR_ID").empty() ? kErr_No_Data : Valid_Foreign_Id(distr, kLogicTrue, &rec);
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  show_distr_name(rec);
  set_text("CR_LMT_TYP", Trim_Text(rec.AsText("CR_LMT_TYP")));
  set_text("GROUP_ID", Trim_Text(rec.AsText("GROUP_ID")));
  if (const int refused = Check_Receipt_Distr(text_of("CR_LMT_TYP")); refused != 0) OK = Execute_Error(refused);
}

// An empty invoice is accepted and blanks the invoice's values. Otherwise the invoice must exist
// and must agree with the distributor: an empty distributor is filled from it, a filled one is
// compared with its owner. The values are shown only after these checks, so a refused invoice does
// not replace what is on the screen.
void TDS_PAYMENT_RECEIPT::ORG_Inv_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* inv = dynamic_cast<O_Control*>(Sender);
  if (inv == nullptr || OK != kLogicTrue) return;
  if (text_of("ORG_Inv_ID").empty()) {
    show_invoice(nullptr);
    return;
  }
  O_Flds invoice;
  if (const int rc = Valid_Foreign_Id(inv, kLogicTrue, &invoice); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  const std::string owner = Trim_Text(invoice.AsText("DISTR_ID"));
  if (text_of("DISTR_ID").empty()) {
    // The invoice's distributor, under the distributor's own checks.
    if (O_Control* distr = ctrl("DISTR_ID")) {
      distr->SetAsText(owner);
      if (distr->DoValidate() != kLogicTrue) {
        // The distributor's validation has already given its verdict, so only the refusal is
        // passed on, with no further message from here.
        OK = kLogicFalse;
        return;
      }
    }
  } else if (const int rc = Check_Receipt_Invoice_Distr(text_of("DISTR_ID"), owner); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  show_invoice(&invoice);
}

void TDS_PAYMENT_RECEIPT::ORG_Inv_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The shipment's invoices, else the distributor's, else any; bound.
  if (const std::string shipment = text_of("DS_Shipment"); !shipment.empty()) {
    Flds.Add_Text_Fld("PR_SHIPMENT", shipment);
    control->SetSQL_Where("A.DS_SHIPMENT = ##PR_SHIPMENT");
  } else if (const std::string distr = text_of("DISTR_ID"); !distr.empty()) {
    Flds.Add_Text_Fld("PR_DISTR_ID", distr);
    control->SetSQL_Where("A.DISTR_ID = ##PR_DISTR_ID");
  } else {
    // Sets an empty condition explicitly, so one left on the control by an earlier search, when a
    // shipment or distributor was still entered, no longer applies.
    control->SetSQL_Where("");
  }
}

void TDS_PAYMENT_RECEIPT::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  (void)OK;
}

// The vdo:: prefix is needed here and in the other methods that share a name with a free function:
// without it the member would hide the function. Example: net 1000, returns 100 and paid 300 leave
// a remainder of 600.
void TDS_PAYMENT_RECEIPT::Calc_Org_Inv_Remainder() {
  const Decimal rest = vdo::Calc_Org_Inv_Remainder(dec_of("ORG_INV_NET_VAL"), dec_of("ORG_RET_VAL"),
                                                   dec_of("ORG_INV_TOTAL_PAID"));
  // Without an invoice the remainder is blank rather than 0, since 0 would read as an invoice paid
  // in full.
  set_text("ORG_INV_Remainder", text_of("ORG_Inv_ID").empty() ? std::string() : Dec2Text(rest));
}

void TDS_PAYMENT_RECEIPT::ORG_INV_NET_VALChangeValue(O_PreControl* Sender) {
  (void)Sender;
  Calc_Org_Inv_Remainder();
}
// Cash and other payments do not enter the remainder, yet their events recalculate it too; the
// result is then simply the same value again.
void TDS_PAYMENT_RECEIPT::ORG_INV_TOTAL_PAIDChangeValue(O_PreControl* Sender) { ORG_INV_NET_VALChangeValue(Sender); }
void TDS_PAYMENT_RECEIPT::Org_Ret_ValChangeValue(O_PreControl* Sender) { ORG_INV_NET_VALChangeValue(Sender); }
void TDS_PAYMENT_RECEIPT::ORG_PAY_IN_CASHChangeValue(O_PreControl* Sender) { ORG_INV_NET_VALChangeValue(Sender); }
void TDS_PAYMENT_RECEIPT::ORG_OTHER_PAYMENTChangeValue(O_PreControl* Sender) { ORG_INV_NET_VALChangeValue(Sender); }

void TDS_PAYMENT_RECEIPT::Load_Receipt_Org_Inv() {
  // An invoice named by the receipt itself takes precedence over the one found in the table.
  if (!text_of("ORG_Inv_ID").empty()) return;
  std::string inv_id;
  // On a failed read ORG_Inv_ID stays empty, and DOC_IDValidate then shows no invoice values.
  if (vdo::Load_Receipt_Org_Inv(Getsession_id(), text_of("FLAG_TYPE"), text_of("DOC_ID"), inv_id) != 0) return;
  set_text("ORG_Inv_ID", inv_id);
}

// Only switches the buttons off, never back on. The loaded values stay visible, so a receipt in
// use can still be looked at.
void TDS_PAYMENT_RECEIPT::Lock_Used_Receipt() {
  bool used = false;
  if (vdo::Lock_Used_Receipt(Getsession_id(), text_of("DOC_ID"), used) != 0 || !used) return;
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Set_Button_Status(button, kLogicFalse);
}

// Called from Before_Save, so the period is derived from the date being saved even if DOC_DATE was
// changed at the last moment.
void TDS_PAYMENT_RECEIPT::Set_Receipt_Period() {
  O_Control* date = ctrl("DOC_DATE");
  set_text("Period_No", vdo::Set_Receipt_Period(Getsession_id(), date != nullptr ? date->GetAsDate() : ""));
}

// ---------------------------------------------------------------------------
// Save and delete

int TDS_PAYMENT_RECEIPT::read_stored() {
  // f_loaded_valid is not set back once a row has been loaded, so RecExist is what separates a new
  // receipt from an existing one. Without that test a new receipt entered after viewing an old one
  // would be compared with the old one's payment.
  const bool existing = RecExist() == kLogicTrue;
  // A null pointer means there is no loaded payment to compare with. f_stored is the output, and
  // it is what the after events work from.
  return Check_Receipt_Unchanged(Getsession_id(), text_of("DOC_ID"), existing && f_loaded_valid ? &f_loaded : nullptr,
                                 Local_Amount_Decimals(), f_stored);
}

// Example for a save: stored 200 on an invoice, now 250 on the same one; its paid total loses 200
// and gains 250, so it rises by 50. If the invoice was changed, the 200 leaves the old one and the
// 250 goes to the new one. A delete only takes the 200 off.
int TDS_PAYMENT_RECEIPT::Post_Receipt_To_Invoice(bool now) {
  return now ? Move_Receipt_Payment(Getsession_id(), f_stored, shown_payment())
             : vdo::Post_Receipt_To_Invoice(Getsession_id(), false, f_stored);
}

// The stored payment has to be read at this point: after the save the row holds the new values,
// and the amount to take off the old invoice could no longer be learned from it.
void TDS_PAYMENT_RECEIPT::O_DEFrmProp1Before_Save(T_Logic& OK) {
  Set_Receipt_Period();
  if (const int rc = read_stored(); rc != 0) refuse(rc, OK);
}

void TDS_PAYMENT_RECEIPT::O_DEFrmProp1After_Save(T_Logic& OK) {
  if (const int rc = Post_Receipt_To_Invoice(true); rc != 0) refuse(rc, OK);
}

// Fills f_stored while the row still exists; After_Delete has no other source for the invoice and
// the amount to take back.
void TDS_PAYMENT_RECEIPT::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  if (const int rc = read_stored(); rc != 0) refuse(rc, OK);
}

void TDS_PAYMENT_RECEIPT::O_DEFrmProp1After_Delete(T_Logic& OK) {
  if (const int rc = Post_Receipt_To_Invoice(false); rc != 0) refuse(rc, OK);
}

// Ties the class name to the screen's embedded definition, whose controls and events the handlers
// above serve.
void Register_Payment_Receipt_Screen() {
  Register_Screen<TDS_PAYMENT_RECEIPT>("TDS_PAYMENT_RECEIPT", "ds_payment_receipt.json",
                                       embedded::distr_ds_payment_receipt_json);
}

}  // namespace vdo
