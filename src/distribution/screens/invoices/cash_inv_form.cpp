// The cash invoice screen (see cash_inv_form.h).
#include "distribution/screens/invoices/cash_inv_form.h"

#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "distribution/invoices/inv_bonus.h"
#include "distribution/screens/payment/pay_late_auto.h"
#include "distribution/screens/payment/pay_late_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Adds the bonus steps of a cash invoice around the handlers of the invoice screen, whose own
// handler runs first at each stage. Running the offers proposes BONUS_AMOUNT; before the save a
// non-zero amount becomes a payment whose number goes to DS_PAY_FOR_DISTR; after the save that
// number finds the payment row to label. The steps therefore depend on these two controls keeping
// their values between events. A filled DS_SHIPMENT switches the proposal and the payment off.
extern const std::string_view distr_d_e_ca_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kCash_Class = "TD_E_CA_INV";

}  // namespace

void TD_E_CA_INV::Create(QWidget* owner) {
  TD_E_ABS_INV::Create(owner);
  Set_Inv_Type("CA");
  // The offers button runs this screen's own step after the frame's.
  for (QObject* child : findChildren<QObject*>())
    if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == "Offer_BP_Btn")
      button->SetOnClick([this](QObject*) { Offer_BP_BtnClick(); });
  auto* view = new O_UserBtn(this);
  view->SetName("View_bonus_Btn");
  view->SetBtn_Id("View_bonus_Btn");
  view->Caption().Assign(Utf8_To_Cp1256("عرض المكافأة"), "View Bonus");
  view->setGeometry(648, 556, 150, 28);
  view->SetFlat(false);
  view->SetLanguage(GetLanguage());
  view->SetOnClick([this](QObject* sender) { View_bonus_BtnClick(sender); });
  // The line prices in the local amount's format.
  if (O_Grid* grid = Voucher_Grid())
    for (const char* id : {"NET_PRICE", "TOTAL_PRICE", "UNIT_PRICE"})
      if (O_Column* column = grid->get_column_by_id(id)) column->SetDict_ID("S_LOCAL_AMOUNT");
  // The form as wide as its pages and a margin.
  if (auto* pages = findChild<O_Page_Form*>("PAGES")) resize(pages->width() + pages->x() + 20, height());
}

const O_Form_Handlers& TD_E_CA_INV::Form_Handlers() const {
  // The frame's table (one static) is the base of this one.
  static const O_Form_Handlers table = [this] {
    using F = TD_E_CA_INV;
    // The qualified call bypasses virtual dispatch. An unqualified one would enter this function
    // again while its static table is still being initialised.
    O_Form_Handlers t(&TD_E_ABS_INV::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    return t;
  }();
  return table;
}

bool TD_E_CA_INV::In_Shipment() { return !Trim_Text(ctrl_text("DS_SHIPMENT")).empty(); }

void TD_E_CA_INV::O_DEFrmProp1StartForm(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1StartForm(Sender);
  // The shipment may be known from the control or only from the extra value passed to the form, so
  // either one hides the button.
  if (In_Shipment() || !Trim_Text(get_extra_value("DS_SHIPMENT")).empty())
    if (auto* view = findChild<QWidget*>("View_bonus_Btn")) view->hide();
}

void TD_E_CA_INV::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("CA");
}

void TD_E_CA_INV::Offer_BP_BtnClick() {
  TD_E_ABS_INV::Offer_BP_BtnClick();
  Fill_Bonus_Amount();
}

void TD_E_CA_INV::Show_Net_Amount() {
  // Both follow their formulas; the totals were written by code.
  for (const char* name : {"NET_AFTER_TAX", "INV_NET_AMOUNT"})
    if (O_Control* c = ctrl(name)) Calculate_Ctrl(c, 0);
}

void TD_E_CA_INV::Fill_Bonus_Amount() {
  // The net must be current before the bonus is worked out, because NET_AFTER_TAX is an input to
  // Cash_Inv_Bonus below.
  Show_Net_Amount();
  if (In_Shipment()) return;
  const T_Pay_Rules rules = Current_Pay_Rules();
  // With both limits at zero no bonus can be taken as goods, so BONUS_AMOUNT is left as it stands
  // and the due amounts are not read.
  if (rules.max_bonus_as_items == Decimal() && rules.max_late_bonus_as_items == Decimal()) return;
  O_Control* bonus = ctrl("BONUS_AMOUNT");
  if (bonus == nullptr) return;
  bonus->SetAsNum(0);
  Decimal this_month, late;
  Get_Distr_Bonus_Due(Getsession_id(), ctrl_text("DISTR_ID"), "1", ctrl("DOC_DATE")->AsDate(), fw_from_inv,
                      this_month, late);
  // Replaces the zero set above, and the nets are then calculated a second time so that they
  // follow the new amount.
  bonus->SetAsNum(Dec2Num(Cash_Inv_Bonus(rules, this_month, late, Ctrl_Dec("NET_AFTER_TAX"))));
  Show_Net_Amount();
}

int TD_E_CA_INV::Pay_Distr_Bonus_For_Inv(O_Flds& fields) {
  const std::string date = ctrl("DOC_DATE")->AsDate();
  return Pay_Cash_Inv_Distr_Bonus(*this, ctrl_text("DS_SHIPMENT"), ctrl_text("DISTR_ID"), date, date, fields);
}

// Makes the payment, then accepts it only if the session holds no error, a number came back and
// the amount agrees with the screen. Any non-zero result makes Before_Save refuse the invoice.
int TD_E_CA_INV::Pay_Bonus() {
  const std::string session = Getsession_id();
  O_Flds paid;
  int rc = Pay_Distr_Bonus_For_Inv(paid);
  // A write the payment could not make stays the save's failure.
  if (rc == 0) rc = Get_Session_Error_No(session);
  if (rc != 0) return rc;
  const std::string number = Trim_Text(paid.Name_AsText("DS_PAY_FOR_DISTR"));
  // Written before the test for an empty number, so a number left by an earlier attempt is cleared
  // when no payment was made.
  if (O_Control* c = ctrl("DS_PAY_FOR_DISTR")) c->SetAsText(number);
  if (number.empty()) return kDS_No_Bonus_Payment;
  Decimal amount;
  // The payment's amount must equal the one on the screen exactly. If the screen shows 120 and the
  // payment returns 100, or a text that is not a number, the save is refused.
  if (Text2Dec(Trim_Text(paid.Name_AsText("BONUS_AMOUNT")), amount) != 0 || amount != Ctrl_Dec("BONUS_AMOUNT"))
    return kDS_Bonus_Calc_Error;
  ctrl("BONUS_AMOUNT")->SetAsNum(Dec2Num(amount));
  Show_Net_Amount();
  return 0;
}

void TD_E_CA_INV::O_DEFrmProp1Before_Save(T_Logic& OK) {
  TD_E_ABS_INV::O_DEFrmProp1Before_Save(OK);
  // A refused invoice pays nothing.
  if (OK != kLogicTrue) return;
  // A zero bonus needs no payment document, so DS_PAY_FOR_DISTR is not touched on this path.
  if (In_Shipment() || Ctrl_Dec("BONUS_AMOUNT") == Decimal()) return;
  if (const int rc = Pay_Bonus(); rc != 0) {
    Execute_Error(rc);
    // An error already in the session is kept, since it is nearer to the cause; rc is stored only
    // when there is none.
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
    OK = F_No_error_Flag = kLogicFalse;
    Save_Refusal_Shown();
  }
}

int TD_E_CA_INV::Label_Bonus_Payment() {
  const std::string number = ctrl_text("DS_PAY_FOR_DISTR");
  // No number means no bonus was paid, which counts as success.
  if (number.empty()) return 0;
  const std::string session = Getsession_id();
  const std::string doc_id = ctrl_text("DOC_ID");
  std::string aname, lname;
  // The document's name comes from the dictionary entry of DOC_ID. Without the control or the
  // entry both names stay empty and the label holds just the fixed words and the number.
  if (O_Control* id = ctrl("DOC_ID"))
    if (O_Dict* dict = Get_Dict_By_Id(session, id->GetDict_ID())) {
      aname = dict->Obj_Name().AText();
      lname = dict->Obj_Name().LText();
    }
  O_Flds set, key;
  // ID_CARD follows the screen's language, while ANAME and LNAME are both written whatever the
  // language. For a Latin name "Invoice" and number 125, LNAME becomes "Payment from  Invoice
  // 125".
  set.Add_Text_Fld("ID_CARD", (GetLanguage() == ARABIC ? aname : lname) + "  " + doc_id);
  set.Add_Text_Fld("ANAME", Utf8_To_Cp1256("سداد من  ") + aname + "  " + doc_id);
  set.Add_Text_Fld("LNAME", "Payment from  " + lname + "  " + doc_id);
  key.Add_Text_Fld("DS_PAY_FOR_DISTR", number);
  return Update_Table_By_Key_Flds(session, "DS_PAY_FOR_DISTR_TBL", &key, set);
}

void TD_E_CA_INV::O_DEFrmProp1After_Save(T_Logic& OK) {
  TD_E_ABS_INV::O_DEFrmProp1After_Save(OK);
  if (OK != kLogicTrue) return;
  if (const int rc = Label_Bonus_Payment(); rc != 0) {
    Execute_Error(rc);
    // A label that cannot be written fails the whole save, not just the label, so the error goes
    // to the session as well as to OK.
    Set_Session_Error_No(Getsession_id(), rc);
    OK = F_No_error_Flag = kLogicFalse;
    Save_Refusal_Shown();
  }
}

void TD_E_CA_INV::O_DEFrmProp1After_Commit(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1After_Commit(Sender);
  if (In_Shipment()) hide();
}

void TD_E_CA_INV::View_bonus_BtnClick(QObject* Sender) {
  (void)Sender;
  // The form has no owner and is destroyed when this method returns, so it has to be shown modally
  // at the end.
  std::unique_ptr<U_Abs_form> made =
      Create_Registered_Form("TT_DS_PAY_FOR_DISTR_BY_MONTH", nullptr, Getsession_id());
  auto* pay = dynamic_cast<TT_DS_PAY_FOR_DISTR_BY_MONTH*>(made.get());
  if (pay == nullptr) return;
  // Set before Start_Form, so the form already knows while starting that it is opened for viewing.
  pay->f_from_what = fw_for_show;
  pay->SetOwner_Module_Id(GetOwner_Module_Id());
  pay->Start_Form(pay);
  pay->Set_Lang(GetLanguage());
  pay->Hide_All_Buttons();
  if (auto* key = dynamic_cast<O_Control*>(pay->Get_Control("DS_PAY_FOR_DISTR"))) key->Always_Hide_Org_Ctrl();
  if (auto* date = dynamic_cast<O_Control*>(pay->Get_Control("DOC_DATE"))) date->SetAsDate(ctrl("DOC_DATE")->AsDate());
  if (auto* distr = dynamic_cast<O_Control*>(pay->Get_Control("DISTR_ID"))) {
    distr->SetAsText(ctrl_text("DISTR_ID"));
    // Setting the text by code is followed by an explicit validation. The date is filled in first,
    // so it is in place when the distributor is validated.
    distr->DoValidate();
  }
  if (O_Grid* grid = pay->Distr_Grid()) {
    if (O_Column* paid = grid->get_column_by_id("PAID_AMOUNT")) paid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->update();
  }
  pay->SetDisplayed_Only(kLogicTrue);
  pay->Show_Form(kLogicFalse, kLogicTrue);
}

void Register_Cash_Inv_Screen() {
  Register_Screen_Definition(kCash_Class, "d_e_ca_inv.json", embedded::distr_d_e_ca_inv_json);
  Register_Screen_Class<TD_E_CA_INV>(kCash_Class);
}

}  // namespace vdo
