// The collection of delivered shipments (see ship_payment_form.h).
#include "distribution/screens/shipments/ship_payment_form.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_codes.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/network/cash_handover.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/periods.h"

namespace vdo::embedded {
// The screen definition's JSON text, handed to Register_Screen at the end of the file.
extern const std::string_view distr_t_ds_shipment_payment_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kPayment_Dict = "AR_PAYMENT_RECEIPT";

// The program's working date; the clock's when none is set.
std::string today() {
  // An empty text and the zero date both count as no working date.
  const std::string& date = Main_Data().Today_Date;
  return date.empty() || date == "0000-00-00" ? Today_Text() : date;
}

}  // namespace

TT_DS_SHIPMENT_PAYMENT::TT_DS_SHIPMENT_PAYMENT() = default;
// Constructor and destructor are defined here because f_params is a unique_ptr to TC_SA_Params,
// which the header only forward declares. Destroying it needs the complete type from sa_params.h.
TT_DS_SHIPMENT_PAYMENT::~TT_DS_SHIPMENT_PAYMENT() = default;

// Builds what the definition does not bring: the sales parameters, the shift defaults, the
// shipments grid with its handlers and the fill button. The parameters feed the InitData handlers
// through param(), and the shift fields feed DOC_DATEInitData and Shift_IdInitData.
void TT_DS_SHIPMENT_PAYMENT::Create(QWidget* owner) {
  const std::string session = Getsession_id();
  // The receipts' numbering dictionary, before the definition names it.
  Add_AR_Doc_Dict(session, kShip_Payment_Flag, kPayment_Dict);
  O_DEForm::Create(owner);
  f_params = Create_SA_Params(session);
  if (f_params) f_params->Load_Parameters();
  // No open shift: an empty shift and today's date.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), f_shift_id, f_shift_date) != 0) {
    f_shift_id.clear();
    f_shift_date = today();
  }
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  constexpr T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  auto* grid = new O_Grid(this);
  grid->SetName("SHIPMENTS_GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_PAYMENT_TBL");
  // The first text of each entry is the column id that the cell calls in this class use.
  // SHIP_RECEIVER, SHIPMENT_STATUS and SHIP_VOID are hidden but DS_SHIPMENT_Valid judges a row by
  // them, and INV_OLD_VALUE goes into the amount check, so these columns must stay even though
  // nobody sees them.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 50},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", true, CONTROL_IS_EDITED, 120},
      {"AMOUNT", IS_NUM_EDIT, "AMOUNT", nullptr, "المبلغ", "AMOUNT", true, shown, 110},
      {"INV_OLD_VALUE", IS_NUM_EDIT, "AMOUNT", nullptr, "المبلغ السابق", "Old Amount", false, hidden, 90},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "الرصيد الأصلي", "ORG. BALANCE", false, shown, 110},
      {"PAID_AMOUNT", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "المدفوع", "Paid", false, shown, 110},
      {"CURR_BAL", IS_NUM_EDIT, "CURR_BAL", nullptr, "الرصيد الحالي", "CURR. BALANCE", true, shown, 110},
      {"DS_SM_COL", IS_EDIT, "DS_SM", nullptr, "المندوب", "Sales Man", false, hidden, 80},
      {"SHIP_RECEIVER", IS_EDIT, "RECEIVER", nullptr, "المستلم", "Receiver", false, hidden, 80},
      {"SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, hidden, 40},
      {"SHIP_VOID", IS_EDIT, "VOID", nullptr, "ملغاة", "Void", false, hidden, 30},
  });
  Setup_Shipment_Columns(*grid,
                         {"SHIPMENT_AMOUNT", "PAID_AMOUNT", "DS_SM_COL", "SHIP_RECEIVER", "SHIPMENT_STATUS", "SHIP_VOID"},
                         {"AMOUNT", "SHIPMENT_AMOUNT", "PAID_AMOUNT", "CURR_BAL"});
  for (const char* id : {"AMOUNT", "INV_OLD_VALUE", "PAID_AMOUNT", "CURR_BAL"})
    grid->get_column_by_id(id)->SetDecimals(2);
  O_Column* code = grid->get_column_by_id("DS_SHIPMENT");
  // A shipment entered twice would have its amount counted twice in amounts_total().
  code->SetNo_Duplication(kLogicTrue);
  // DS_SHIPMENT_Valid resets AMOUNT to the shipment's full amount and accepts status "3" alone.
  // Running it again over an unchanged code would overwrite a typed amount, and would refuse the
  // rows of a stored receipt, whose shipments are already "4".
  code->SetValidate_On_Change_Only(kLogicTrue);
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_Valid(c, r, ok); });
  code->SetSearch_Query_Filter_Event([this](O_PreControl* s, O_Flds& binds) { DS_SHIPMENTSearch_Query_Filter_Event(s, binds); });
  code->Setvalid_Filter_Event([this](O_PreControl* s) { DS_SHIPMENTvalid_Filter_Event(s); });
  grid->get_column_by_id("AMOUNT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { AMOUNT_Valid(c, r, ok); });
  // Loading and saving the rows go through the receipt functions, so the shipments, balances and
  // amounts are read and written as one Payment_Row list.
  grid->SetOn_Retrieve([this](O_Custom_Grid*, T_Logic&) { retrieve_rows(); });
  grid->SetOn_Save([this](O_Custom_Grid*, T_Logic& ok) { save_rows(ok); });
  Place_Editor_Grid(*this, grid, 12, 208, 876, 240);
  f_grid = grid;
  Make_Form_Button(*this, this, "Fill_Btn", "&تحميل البيانات", "&Fill Data", 748, 176, 130,
                   [this](QObject* s) { Fill_BtnClick(s); });
}

const O_Form_Handlers& TT_DS_SHIPMENT_PAYMENT::Form_Handlers() const {
  // Built once on the first call and shared by all instances, which works because the entries are
  // member pointers and hold no form object.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_SHIPMENT_PAYMENT;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("DOC_IDSearch_Query_Filter_Event", &F::DOC_IDSearch_Query_Filter_Event);
    t.Add("DOC_IDValid_Filter_Event", &F::DOC_IDValid_Filter_Event);
    t.Add("RECEIVERValidate", &F::RECEIVERValidate);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("VOU_SIGNInitData", &F::VOU_SIGNInitData);
    t.Add("CC_IDInitData", &F::CC_IDInitData);
    t.Add("PRJ_IDInitData", &F::PRJ_IDInitData);
    t.Add("BRANCH_IDInitData", &F::BRANCH_IDInitData);
    t.Add("V_DISTR_IDInitData", &F::V_DISTR_IDInitData);
    t.Add("AR_AC_IDInitData", &F::AR_AC_IDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("Shift_IdInitData", &F::Shift_IdInitData);
    t.Add("FROM_DLV_DATEInitData", &F::FROM_DLV_DATEInitData);
    t.Add("TO_DLV_DATEInitData", &F::TO_DLV_DATEInitData);
    t.Add("POUNDS_200ChangeValue", &F::POUNDS_200ChangeValue);
    t.Add("POUNDS_100ChangeValue", &F::POUNDS_100ChangeValue);
    t.Add("POUNDS_50ChangeValue", &F::POUNDS_50ChangeValue);
    t.Add("POUNDS_20ChangeValue", &F::POUNDS_20ChangeValue);
    t.Add("POUNDS_10ChangeValue", &F::POUNDS_10ChangeValue);
    t.Add("POUNDS_5ChangeValue", &F::POUNDS_5ChangeValue);
    t.Add("POUNDS_1ChangeValue", &F::POUNDS_1ChangeValue);
    t.Add("POUNDS_HALFChangeValue", &F::POUNDS_HALFChangeValue);
    t.Add("POUNDS_QUARTERChangeValue", &F::POUNDS_QUARTERChangeValue);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_SHIPMENT_PAYMENT::text_of(const char* name) {
  // A name with no control on the form reads as empty text instead of failing, and so does a
  // control of another class.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

std::string TT_DS_SHIPMENT_PAYMENT::date_of(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  const std::string date = c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
  // The zero date becomes empty text, so callers such as Set_Period_No need to test for empty
  // alone.
  return date == "0000-00-00" ? std::string() : date;
}

void TT_DS_SHIPMENT_PAYMENT::set_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

std::string TT_DS_SHIPMENT_PAYMENT::param(const char* name) const {
  // Without loaded parameters every name reads as empty, so the InitData handlers then leave their
  // fields blank.
  return f_params ? Trim_Text(f_params->Param_Text(name)) : std::string();
}

// A number control as a decimal; blank, negative or no number reads as 0.
Decimal TT_DS_SHIPMENT_PAYMENT::dec_of(const char* name) {
  Decimal value;
  return Read_Cash_Cell(text_of(name), value) == 0 ? value : Decimal();
}

Decimal TT_DS_SHIPMENT_PAYMENT::cell_dec(const char* column, int row) {
  Decimal value;
  // A cell that does not read as a number counts as 0, so one blank cell does not stop a total or
  // a balance.
  return Text2Dec(Trim_Text(f_grid->Get_astext(column, row)), value) == 0 ? value : Decimal();
}

Payment_Cash_Count TT_DS_SHIPMENT_PAYMENT::read_count() {
  Payment_Cash_Count count;
  for (int i = 0; i < kPayment_Denominations; ++i)
    // Whole units: a count is a number of notes or coins.
    count.counts[static_cast<std::size_t>(i)] =
        Dec_Trunc(dec_of(Payment_Denomination_Table()[static_cast<std::size_t>(i)].name), 0);
  count.visa = dec_of("VISA_AMOUNT");
  return count;
}

// Rows are numbered from 1. A row without a shipment code is left out even if its amount cell
// holds a value, which matches the rows grid_rows() collects for writing.
Decimal TT_DS_SHIPMENT_PAYMENT::amounts_total() {
  Decimal total;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Grid_Shipment(*f_grid, row).empty()) Dec_Add(total, cell_dec("AMOUNT", row), total);
  return total;
}

std::vector<Payment_Row> TT_DS_SHIPMENT_PAYMENT::grid_rows() {
  std::vector<Payment_Row> rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (std::string code = Grid_Shipment(*f_grid, row); !code.empty())
      rows.push_back({std::move(code), cell_dec("CURR_BAL", row), cell_dec("AMOUNT", row)});
  return rows;
}

// Snapshot of the header, rows and count as they stand on screen. It is taken anew for the rows,
// for the collection document and for the count, so the controls must not change between the
// save's steps.
Ship_Payment TT_DS_SHIPMENT_PAYMENT::payment() {
  Ship_Payment p;
  p.doc_id = text_of("DOC_ID");
  p.date = date_of("DOC_DATE");
  p.receiver = text_of("RECEIVER");
  p.ds_sm = text_of("DS_SM");
  if (auto* notes = dynamic_cast<O_Control*>(Get_Control("DESCR"))) {
    // Moves text still being typed into the control's buffers first, since both language values
    // are read from there and not from the screen.
    notes->DoScreen2Buffer();
    p.aname = notes->GetAValue()->AsText();
    p.lname = notes->GetLValue()->AsText();
  }
  p.rows = grid_rows();
  p.count = read_count();
  return p;
}

// Fills both language buffers of a display control from a looked-up record, then shows the one of
// the control's current language.
void TT_DS_SHIPMENT_PAYMENT::show_name(const char* display, O_Flds& rec) {
  if (auto* name = dynamic_cast<O_Control*>(Get_Control(display))) {
    name->GetAValue()->SetAsText(rec.AsText("ANAME"));
    name->GetLValue()->SetAsText(rec.AsText("LNAME"));
    name->Buffer2Screen(name->GetLanguage());
  }
}

// Callers return right after this. On the save path OK is left as it came and the session's error
// number alone carries the refusal; on the delete path OK carries it.
void TT_DS_SHIPMENT_PAYMENT::refuse(int rc, T_Logic& OK) {
  // The session's error number refuses a save with the number itself, which
  // the save shows; a delete ends every refusal as a rollback, so its
  // reason is shown here.
  if (Running_State(foDelete) == kLogicTrue) {
    OK = Execute_Error(rc);
    return;
  }
  Set_Session_Error_No(Getsession_id(), rc);
}

// ---------------------------------------------------------------------------
// Initial values

void TT_DS_SHIPMENT_PAYMENT::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kShip_Payment_Flag);
}
void TT_DS_SHIPMENT_PAYMENT::VOU_SIGNInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}
void TT_DS_SHIPMENT_PAYMENT::CC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("CC_ID"));
}
void TT_DS_SHIPMENT_PAYMENT::PRJ_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("PRJ_ID"));
}
void TT_DS_SHIPMENT_PAYMENT::BRANCH_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("BRANCH_ID"));
}
void TT_DS_SHIPMENT_PAYMENT::V_DISTR_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_AR_PR_DOC"));
}
void TT_DS_SHIPMENT_PAYMENT::AR_AC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DS_AR_AC_ID"));
}
// The same parameter that DOC_IDValidate compares with a stored receipt's LOC_ID, so receipts made
// here can be opened here again.
void TT_DS_SHIPMENT_PAYMENT::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
// The open shift's date, which can differ from the working date. Create has already replaced it
// with today's when no shift is open.
void TT_DS_SHIPMENT_PAYMENT::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_shift_date);
}
void TT_DS_SHIPMENT_PAYMENT::Shift_IdInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_shift_id);
}
// The default delivery range runs from one year back to yesterday: on 2024-03-15 it is 2023-03-15
// to 2024-03-14. Shipments delivered today need the end date changed by hand.
void TT_DS_SHIPMENT_PAYMENT::FROM_DLV_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(Add_Years_To_Date(today(), -1));
}
void TT_DS_SHIPMENT_PAYMENT::TO_DLV_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(Add_Days_To_Date(today(), -1));
}

// ---------------------------------------------------------------------------
// Header

void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1StartForm(QObject* Sender) { (void)Sender; }

void TT_DS_SHIPMENT_PAYMENT::DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  (void)Flds;
}

void TT_DS_SHIPMENT_PAYMENT::DOC_IDValid_Filter_Event(O_PreControl* Sender) { (void)Sender; }

void TT_DS_SHIPMENT_PAYMENT::RECEIVERValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  // An empty receiver passes here without a lookup, and an earlier refusal is left as it is.
  if (c == nullptr || OK != kLogicTrue || text_of("RECEIVER").empty()) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK == kLogicTrue) show_name("RECEIVER_NAME_DISPLAY", rec);
}

// For a stored receipt, checks the service centre before anything else is shown, then fills the
// names and the cash count. A new number goes straight to the difference.
void TT_DS_SHIPMENT_PAYMENT::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue) return;
  if (RecExist() == kLogicTrue) {
    // Another service centre's receipt is not this station's to show.
    if (text_of("LOC_ID") != param("DEF_SL_LOC")) {
      OK = Execute_Error(kDS_Wrong_Service_Center);
      // The refusal is set before the form is emptied, and the return keeps the names and the
      // count of the other centre's receipt from being loaded.
      Clear_Form();
      return;
    }
    for (const auto& [code, display] :
         {std::pair{"RECEIVER", "RECEIVER_NAME_DISPLAY"}, std::pair{"DS_SM", "DS_SM_NAME"}}) {
      auto* c = dynamic_cast<O_CustomControl*>(Get_Control(code));
      O_Flds rec;
      // A code that no longer validates leaves its name as it was and does not refuse the
      // document, so old receipts stay readable.
      if (c != nullptr && !text_of(code).empty() && Valid_Foreign_Id(c, kLogicTrue, &rec) == 0) show_name(display, rec);
    }
    // The result is not put into OK: a count that fails to load shows its message, but the receipt
    // still opens.
    Execute_Error(Load_Money_Count());
  }
  Calc_Difference();
}

// ---------------------------------------------------------------------------
// The cash count

void TT_DS_SHIPMENT_PAYMENT::Calc_Cash_Count() {
  Decimal total;
  // A count that cannot be totalled shows as 0.00 here. O_DEFrmProp1Before_Save totals it again
  // and refuses the save in that case.
  if (Payment_Count_Total(read_count(), total) != 0) total = Decimal();
  set_text("NET_VAL", Dec2Text_Decimals(total, 2));
  Calc_Difference();
}

// Works from the NET_VAL text on screen, so Calc_Cash_Count must set that first. With 950 counted
// against rows of 1000 it shows -50.00, a negative figure meaning too little cash. It is called
// after each change to the rows as well as to the count.
void TT_DS_SHIPMENT_PAYMENT::Calc_Difference() {
  Decimal net, difference;
  if (Text2Dec(text_of("NET_VAL"), net) != 0) net = Decimal();
  if (Dec_Sub(net, amounts_total(), difference) != 0) difference = Decimal();
  set_text("DIFFRENECE", Dec2Text_Decimals(difference, 2));
}

// Which control changed does not matter, because Calc_Cash_Count reads the whole count again. The
// other denominations therefore share this handler.
void TT_DS_SHIPMENT_PAYMENT::POUNDS_200ChangeValue(O_PreControl* Sender) {
  (void)Sender;
  Calc_Cash_Count();
}
void TT_DS_SHIPMENT_PAYMENT::POUNDS_100ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_50ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_20ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_10ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_5ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_1ChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_HALFChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }
void TT_DS_SHIPMENT_PAYMENT::POUNDS_QUARTERChangeValue(O_PreControl* Sender) { POUNDS_200ChangeValue(Sender); }

int TT_DS_SHIPMENT_PAYMENT::Load_Money_Count() {
  Payment_Cash_Count count;
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // namespace function.
  const int rc = vdo::Load_Money_Count(Getsession_id(), text_of("DOC_ID"), count);
  // The controls are written whatever rc says, so the counts of a receipt shown earlier do not
  // linger.
  for (int i = 0; i < kPayment_Denominations; ++i)
    set_text(Payment_Denomination_Table()[static_cast<std::size_t>(i)].name,
             Dec2Text(count.counts[static_cast<std::size_t>(i)]));
  set_text("VISA_AMOUNT", Dec2Text_Decimals(count.visa, 2));
  return rc;
}

int TT_DS_SHIPMENT_PAYMENT::Write_Money_Count() { return vdo::Write_Money_Count(Getsession_id(), payment()); }

// ---------------------------------------------------------------------------
// The grid

void TT_DS_SHIPMENT_PAYMENT::DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The receiver's delivered live shipments, every value bound.
  Flds.Add_Text_Fld("PAY_RECEIVER", text_of("RECEIVER"));
  Flds.Add_Text_Fld("PAY_STATUS", "3");
  Flds.Add_Text_Fld("PAY_LIVE", "1");
  // A shipment whose VOID is null counts as live. The lookup merely narrows the list; a code typed
  // by hand bypasses it and is judged by DS_SHIPMENT_Valid.
  control->SetSQL_Where("(A.RECEIVER = ##PAY_RECEIVER And A.SHIPMENT_STATUS = ##PAY_STATUS)"
                        " And (A.VOID < ##PAY_LIVE Or A.VOID Is Null)");
}

void TT_DS_SHIPMENT_PAYMENT::DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender) {
  // No condition text: the row validation judges the loaded shipment, so
  // that another receiver's, a void and a collected one each get their own
  // message.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

// Judges a typed or filled shipment code and sets the row's money columns. The lookup comes first
// because it loads the receiver, void flag and status that the checks read.
void TT_DS_SHIPMENT_PAYMENT::DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // Taken before the row is touched, since a refusal clears the row and then puts this code back.
  const std::string old_code = Col->Get_Old_Value_astext(Row_No);
  if (Grid_Shipment(*f_grid, Row_No).empty()) return;
  int refusal = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr);
  if (refusal == 0) {
    const std::string status = Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", Row_No));
    // The first failing test gives the message: a void shipment of another receiver is reported as
    // another receiver's, and a void one is reported as void whatever its status.
    if (Trim_Text(f_grid->Get_astext("SHIP_RECEIVER", Row_No)) != text_of("RECEIVER")) {
      refusal = kDS_Other_Ship_Receiver;
    } else if (Trim_Text(f_grid->Get_astext("SHIP_VOID", Row_No)) >= "1") {
      refusal = kDS_Shipment_Void;
    } else if (status != "3") {
      const int message = Shipment_Status_Message(status);
      // A status without a message of its own must still refuse, so a general error stands in for
      // the 0.
      refusal = message != 0 ? message : kErr_No_Data;
    }
  }
  if (refusal != 0) {
    OK = Execute_Error(refusal);
    // Clears the columns the lookup has loaded, so the refused shipment's amounts do not stay in
    // the row.
    f_grid->Clear_Row(Row_No);
    if (!Trim_Text(old_code).empty()) f_grid->Set_astext("DS_SHIPMENT", Row_No, old_code);
    // Clearing the row has taken its amount out of the total.
    Calc_Difference();
    return;
  }
  // An amount of 500 with 120 already paid gives a balance of 380.00.
  Decimal balance;
  Dec_Sub(cell_dec("SHIPMENT_AMOUNT", Row_No), cell_dec("PAID_AMOUNT", Row_No), balance);
  f_grid->Set_astext("CURR_BAL", Row_No, Dec2Text_Decimals(balance, 2));
  // The full amount of the shipment, not its balance.
  f_grid->Set_astext("AMOUNT", Row_No, Dec2Text_Decimals(cell_dec("SHIPMENT_AMOUNT", Row_No), 2));
  // A newly entered shipment has nothing collected under this receipt yet. Rows loaded by
  // retrieve_rows carry their stored amount here instead.
  f_grid->Set_astext("INV_OLD_VALUE", Row_No, "0");
  Calc_Difference();
}

void TT_DS_SHIPMENT_PAYMENT::AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // The stored amount goes along with the new one and the balance, so an edit of a saved receipt
  // is judged with what that receipt had already collected.
  const int rc = Check_Payment_Amount(cell_dec("AMOUNT", Row_No), cell_dec("INV_OLD_VALUE", Row_No),
                                      cell_dec("CURR_BAL", Row_No), Local_Amount_Decimals());
  if (rc != 0) OK = Execute_Error(rc);
  Calc_Difference();
}

// Loads a stored receipt's rows without the row validation of DS_SHIPMENT_Valid, which would
// refuse shipments that this receipt has already moved on from "3".
void TT_DS_SHIPMENT_PAYMENT::retrieve_rows() {
  std::vector<Payment_Row> rows;
  std::string receiver;
  if (Execute_Error(Read_Payment_Receipt(Getsession_id(), text_of("DOC_ID"), rows, receiver)) != kLogicTrue) return;
  O_Column* code = f_grid->get_column_by_id("DS_SHIPMENT");
  // Pop_Silent below must always follow, so nothing between the two may return early.
  Silent_On();
  for (const Payment_Row& stored : rows) {
    int row = f_grid->Row_Count();
    // Reuses the last row when it has no shipment and adds one otherwise, so no blank rows build
    // up between the loaded ones.
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_SHIPMENT", row, stored.shipment);
    // The shipment's own columns; a shipment since removed keeps its row.
    Valid_Cell_Id(code, row, kLogicTrue, nullptr);
    // Set again because the lookup above may have changed the cell when the shipment is not found.
    // The stored amounts follow the lookup for the same reason: they must win over what it loads.
    f_grid->Set_astext("DS_SHIPMENT", row, stored.shipment);
    f_grid->Set_astext("AMOUNT", row, Dec2Text_Decimals(stored.amount, 2));
    f_grid->Set_astext("INV_OLD_VALUE", row, Dec2Text_Decimals(stored.amount, 2));
    // The balance as the receipt stored it, not one worked out afresh from SHIPMENT_AMOUNT and
    // PAID_AMOUNT.
    f_grid->Set_astext("CURR_BAL", row, Dec2Text_Decimals(stored.curr_bal, 2));
    // Makes the stored code the cell's old value, which DS_SHIPMENT_Valid puts back if a later
    // change is refused.
    code->assign_Old_Value_Cell(row);
  }
  Pop_Silent();
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

void TT_DS_SHIPMENT_PAYMENT::save_rows(T_Logic& ok) {
  if (const int rc = Write_Payment_Rows(Getsession_id(), payment()); rc != 0) refuse(rc, ok);
}

// Replaces the rows of a new receipt with the receiver's collectable shipments in the delivery
// range. Rows typed before are dropped, even when the query then fails or finds nothing.
void TT_DS_SHIPMENT_PAYMENT::Fill_Receiver_Shipments() {
  if (RecExist() == kLogicTrue) return;
  f_grid->Delete_grid_data();
  f_grid->Remove_Empty_Rows();
  TStringList codes;
  if (Execute_Error(Receiver_Collectable_Shipments(Getsession_id(), text_of("RECEIVER"), date_of("FROM_DLV_DATE"),
                                                   date_of("TO_DLV_DATE"), codes)) != kLogicTrue)
    return;
  Silent_On();
  for (const std::string& shipment : codes) {
    int row = f_grid->Row_Count();
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_SHIPMENT", row, shipment);
    // Each code passes the same validation as a typed one. The code is compared as well, because a
    // refusal clears the cell or restores an older code; a row that fails either test is removed
    // and the fill goes on.
    if (f_grid->Valid_Cell("DS_SHIPMENT", row) != kLogicTrue || Grid_Shipment(*f_grid, row) != shipment)
      f_grid->Force_Delete_Row(row);
  }
  Pop_Silent();
  f_grid->Remove_Empty_Rows();
  f_grid->update();
  if (f_grid->Row_Count() > 0) {
    if (auto* sm = dynamic_cast<O_Control*>(Get_Control("DS_SM"))) {
      // The salesman comes from the first row kept, even when later rows belong to others.
      sm->SetAsText(Trim_Text(f_grid->Get_astext("DS_SM_COL", 1)));
      O_Flds rec;
      if (!text_of("DS_SM").empty() && Valid_Foreign_Id(sm, kLogicTrue, &rec) == 0) show_name("DS_SM_NAME", rec);
    }
  }
  Calc_Difference();
}

void TT_DS_SHIPMENT_PAYMENT::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  Fill_Receiver_Shipments();
}

// ---------------------------------------------------------------------------
// Save and delete

void TT_DS_SHIPMENT_PAYMENT::Set_Period_No() {
  const std::string date = date_of("DOC_DATE");
  TO_Periods* periods = Get_Session_Periods(Getsession_id(), "SA");
  const int n = periods != nullptr && !date.empty() ? periods->Period_Num(date) : 0;
  set_text("PERIOD_NO", n > 0 ? Period_No_Text(std::to_string(n)) : std::string());
}

// Checks the count and the rows first, then for a stored receipt gathers its old shipments and
// receiver. This has to happen before save_rows replaces the stored rows, because After_Save needs
// the old list to return shipments that were taken off.
void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // Goes first, so that blank rows do not reach the totals or the check for an empty grid.
  f_grid->Remove_Empty_Rows();
  Calc_Cash_Count();
  Decimal net, difference;
  if (Payment_Count_Total(read_count(), net) != 0) return refuse(kErr_Invalid_Data, OK);
  if (const int rc = Check_Payment_Difference(net, amounts_total(), Local_Amount_Decimals(), difference); rc != 0)
    return refuse(rc, OK);
  Set_Period_No();
  if (grid_rows().empty()) return refuse(kErr_Grid_Empty, OK);
  // What the stored receipt held, read inside the save's transaction.
  f_stored.clear();
  f_stored_receiver.clear();
  // Kept for Write_Payment_Trans, which runs in After_Save and must know whether an earlier
  // collection document has to be replaced.
  f_existed = RecExist() == kLogicTrue;
  if (!f_existed) return;
  const std::string doc = text_of("DOC_ID");
  if (const int rc = Check_Payment_Not_Posted(session, doc); rc != 0) return refuse(rc, OK);
  std::vector<Payment_Row> rows;
  if (const int rc = Read_Payment_Receipt(session, doc, rows, f_stored_receiver); rc != 0) return refuse(rc, OK);
  for (const Payment_Row& row : rows) f_stored.push_back(row.shipment);
}

// Reads the stored rows while they still exist; After_Delete works from this list and not from the
// grid, which may hold unsaved changes.
void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  const std::string session = Getsession_id();
  const std::string doc = text_of("DOC_ID");
  f_stored.clear();
  f_stored_receiver.clear();
  if (const int rc = Check_Payment_Not_Posted(session, doc); rc != 0) return refuse(rc, OK);
  std::vector<Payment_Row> rows;
  if (const int rc = Read_Payment_Receipt(session, doc, rows, f_stored_receiver); rc != 0) return refuse(rc, OK);
  for (const Payment_Row& row : rows) f_stored.push_back(row.shipment);
}

// Paying takes the grid's shipments with the status each row shows, plus the stored list and
// receiver so that the earlier collection can be undone first. Undoing uses the stored values
// alone. Both need the Before_Save or Before_Delete step of the same run to have filled them.
int TT_DS_SHIPMENT_PAYMENT::Set_Shipments_Paid(T_Logic paid) {
  Ship_Refusal refused;
  int rc = 0;
  if (paid == kLogicTrue) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      if (std::string code = Grid_Shipment(*f_grid, row); !code.empty())
        rows.emplace_back(std::move(code), Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", row)));
    rc = Pay_Receipt_Shipments(Getsession_id(), text_of("RECEIVER"), f_stored_receiver, f_stored, rows, &refused);
  } else {
    rc = Unpay_Receipt_Shipments(Getsession_id(), f_stored_receiver, f_stored, &refused);
  }
  // Shows a refusal with the shipment it names and hands back the number, so callers must not show
  // it a second time.
  return Show_Ship_Move_Result(*this, rc, refused);
}

int TT_DS_SHIPMENT_PAYMENT::Write_Payment_Trans() {
  return vdo::Write_Payment_Trans(Getsession_id(), payment(), f_existed);
}

int TT_DS_SHIPMENT_PAYMENT::Delete_Payment_Trans() {
  return vdo::Delete_Payment_Trans(Getsession_id(), text_of("DOC_ID"));
}

// The shipments move first, and the collection document is written once none of them has refused.
void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1After_Save(T_Logic& OK) {
  // A refused move has set the session's error number: the save ends with it.
  if (Set_Shipments_Paid(kLogicTrue) != 0) return;
  if (const int rc = Write_Payment_Trans(); rc != 0) refuse(rc, OK);
}

void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1After_Delete(T_Logic& OK) {
  if (Set_Shipments_Paid(kLogicFalse) != 0) {
    // Set directly instead of through refuse(), which would show a second message for a refusal
    // already shown.
    OK = kLogicFalse;
    return;
  }
  if (const int rc = Delete_Payment_Trans(); rc != 0) refuse(rc, OK);
}

// Printing waits for the commit, so a save that was rolled back leaves no printed receipt.
void TT_DS_SHIPMENT_PAYMENT::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // A delete commits too, but leaves no receipt to print.
  if (Running_State(foDelete) == kLogicTrue) return;
  Output_Services().Print_Form_Preprint(*this, 0);
}

// Ties the class name to its definition text. It must run before the screen is opened by that
// name.
void Register_Ship_Payment_Screen() {
  Register_Screen<TT_DS_SHIPMENT_PAYMENT>("TT_DS_SHIPMENT_PAYMENT", "t_ds_shipment_payment.json",
                                          embedded::distr_t_ds_shipment_payment_json);
}

}  // namespace vdo
