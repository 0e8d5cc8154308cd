// The payment order and its search screen (see pay_order_form.h).
#include "distribution/screens/payment/pay_order_form.h"

#include <set>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/session_trans.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/base_data/search_columns.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Runs the entry screen for a distributor's payment order and the search screen that lists stored
// orders. On a new order, validating the distributor, bonus type or month first looks for a stored
// order and then rebuilds the month grid, so the rows follow the header. Saving drops rows with a
// zero amount, repeats the stored-order check and leaves the table's unique key to settle two
// stations saving together. The handlers share the grid pointer and the current month and type,
// and they report through an OK flag or the session's error number.
extern const std::string_view distr_t_ds_payment_order_json;
extern const std::string_view distr_s_ds_payment_order_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_PAYMENT_ORDER";
constexpr const char* kSearch_Class = "TS_DS_PAYMENT_ORDER";

// Text that cannot be read as a number counts as zero, so callers cannot tell a bad cell from a
// zero one. The result is rounded to 6 places: 1.23456789 becomes 1.234568, still finer than the 3
// places the grid columns show.
Decimal text_dec(const std::string& text) {
  Decimal d;
  if (Text2Dec(Trim_Text(text), d) != 0) return Decimal();
  return Dec_Round(d, 6);
}
Decimal cell_dec(O_Grid& grid, const char* column, int row) { return text_dec(grid.Get_astext(column, row)); }
// Amounts stay Decimal while they are added and compared, and are turned into the grid's number
// type only when stored in a cell.
void set_cell_dec(O_Grid& grid, const char* column, int row, Decimal value) {
  grid.Set_asnum(column, row, Dec2Num(value));
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

void TT_DS_PAYMENT_ORDER::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // f_grid stays null until the grid is fully set up, and filled_rows and build_grid give an empty
  // result until then.
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->SetTable_Info_Name("DS_PAYMENT_ORDER_DETAIL_TBL");
  // The months are offered by build_grid from stored bonuses, so rows are not appended by hand.
  grid->SetAppend(kLogicFalse);
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // The column id and the stored field can differ: MONTH_NET_BONUS is saved as MONTH_BONUS,
  // PAID_MONTH_NET_BONUS as PREV_PAID. Columns with an empty field name, such as BONUS_BALANCE and
  // TOTAL_AMOUNT, are not part of the detail record. The code reads and writes cells by id, so
  // renaming an id means changing those calls too.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"PERIOD_DATE", IS_DATE_EDIT, "PERIOD_DATE", nullptr, "الشهر", "Month", true, shown, 100},
      {"PAID_AMOUNT", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "المبلغ", "Amount", true, CONTROL_IS_EDITED, 110},
      {"BONUS_BALANCE", IS_NUM_EDIT, "", nullptr, "الرصيد", "Balance", false, shown, 110},
      {"TAX_RET_AMOUNT", IS_NUM_EDIT, "TAX_RET_AMOUNT", nullptr, "الضريبة المردودة", "Tax Return", true, shown, 110},
      {"TOTAL_AMOUNT", IS_NUM_EDIT, "", nullptr, "الإجمالي", "Total", false, shown, 110},
      {"REMARKS", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات", "Remarks", true, hidden, 150},
      {"MONTH_NET_BONUS", IS_NUM_EDIT, "MONTH_BONUS", nullptr, "مكافأة الشهر", "Month Bonus", true, hidden, 100},
      {"PAID_MONTH_NET_BONUS", IS_NUM_EDIT, "PREV_PAID", nullptr, "مصروف سابقا", "Paid Before", true, hidden, 100},
      {"FROM_DATE", IS_DATE_EDIT, "", nullptr, "من", "From", false, hidden, 90},
      {"TO_DATE", IS_DATE_EDIT, "", nullptr, "إلى", "To", false, hidden, 90},
      {"PAID_SERVICE_CENTER", IS_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, hidden, 80},
      {"PAID_SERVICE_CENTER_NAME", IS_TEXT_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, hidden, 150},
      {"PAID_DATE", IS_DATE_EDIT, "", nullptr, "تاريخ الصرف", "Paid Date", false, hidden, 100},
      {"PAID_NOTES", IS_TEXT_EDIT, "", nullptr, "ملاحظات الصرف", "Paid Notes", false, hidden, 150},
  });
  for (const char* id : {"PAID_AMOUNT", "BONUS_BALANCE", "TAX_RET_AMOUNT", "TOTAL_AMOUNT", "MONTH_NET_BONUS",
                         "PAID_MONTH_NET_BONUS"})
    grid->get_column_by_id(id)->SetDecimals(kAmount_Decimals);
  // Only what the order itself pays is totalled; the balance and the hidden month figures are for
  // reference.
  for (const char* id : {"PAID_AMOUNT", "TAX_RET_AMOUNT", "TOTAL_AMOUNT"})
    grid->get_column_by_id(id)->SetSummed(kLogicTrue);
  // FROM_DATE and TO_DATE are derived from the row's month, so they are recomputed whenever it
  // changes.
  grid->get_column_by_id("PERIOD_DATE")
      ->SetOnCellChange([this](O_Column* c, int r) { PERIOD_DATECellChange(c, r); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { DISTR_GridSaved_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 214, 876, 300);
  f_grid = grid;
  // The first order offers today's month; later ones offer the last month accepted by
  // Month_DateValidate.
  f_current_month = Main_Data().Today_Date;
}

const O_Form_Handlers& TT_DS_PAYMENT_ORDER::Form_Handlers() const {
  // Built once, on the first call, and then shared by all instances of the screen. The handlers
  // are tied to events by text, so a misspelt name is not caught by the compiler.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_PAYMENT_ORDER;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1before_Print_event", &F::O_DEFrmProp1before_Print_event);
    t.Add("BONUS_TYPEInitData", &F::BONUS_TYPEInitData);
    t.Add("BONUS_TYPEPreValidate", &F::BONUS_TYPEPreValidate);
    t.Add("BONUS_TYPEValidate", &F::BONUS_TYPEValidate);
    t.Add("DS_PAYMENT_ORDERValidate", &F::DS_PAYMENT_ORDERValidate);
    t.Add("DS_PAYMENT_ORDERSearch_Query_Filter_Event", &F::DS_PAYMENT_ORDERSearch_Query_Filter_Event);
    t.Add("DS_PAYMENT_ORDERValid_Filter_Event", &F::DS_PAYMENT_ORDERValid_Filter_Event);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("Month_DateInitData", &F::Month_DateInitData);
    t.Add("Month_DateValidate", &F::Month_DateValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_PAYMENT_ORDER::control_text(const char* name) {
  // A control that is missing from the screen reads as empty text, just like a blank one, so a
  // wrong name shows up as missing data and not as a failure.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
std::string TT_DS_PAYMENT_ORDER::control_date(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
void TT_DS_PAYMENT_ORDER::set_control_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}
std::string TT_DS_PAYMENT_ORDER::def_sl_loc() const { return Pay_Voucher_Centre(); }
bool TT_DS_PAYMENT_ORDER::tax_returns() const { return DS_Globals().Tax_Return_Switch == kLogicTrue; }

// Rows count from 1. A row is filled when its month is set, whatever its amount; an empty result
// is also what unlocks the distributor and bonus type controls.
std::vector<int> TT_DS_PAYMENT_ORDER::filled_rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_astext("PERIOD_DATE", row)).empty()) rows.push_back(row);
  return rows;
}

// With the switch off this returns 0 at once and leaves the controls alone. Otherwise it must run
// after DISTR_ID is set, since it reads the distributor from that control.
int TT_DS_PAYMENT_ORDER::read_tax_identity() {
  if (!tax_returns()) return 0;
  O_Flds extra;
  const int rc = Get_Distr_Extra_Flds(Getsession_id(), control_text("DISTR_ID"), &extra);
  // A failed lookup is treated like an empty tax status. The three controls are then blanked, so
  // nothing of a previously shown distributor remains, and the caller gets kDS_Normal_Distr.
  const std::string status = rc == 0 ? Trim_Text(extra.AsText("TAX_STATUS")) : std::string();
  set_control_text("DISTR_TAX_STATUS", status);
  set_control_text("TAX_IDENT", rc == 0 ? extra.AsText("TAX_IDENT") : "");
  set_control_text("UNIQUE_IDENT", rc == 0 ? extra.AsText("UNIQUE_IDENT") : "");
  return status.empty() ? kDS_Normal_Distr : 0;
}

void TT_DS_PAYMENT_ORDER::show_distr() {
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", control_text("DISTR_ID"));
  O_Flds rec;
  if (Get_Table_Rec(Getsession_id(), "DS_DISTR_TBL", &keys, &rec, "") != 0) return;
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("DISTR_NAME_DISPLAY"))) {
    // The shown text is the screen's language's (the Arabic name when there is no Latin one).
    name->SetAsText(GetLanguage() == LATIN && !Trim_Text(rec.AsText("LNAME")).empty() ? rec.AsText("LNAME")
                                                                                     : rec.AsText("ANAME"));
  }
  // Pairs of control and record field: DISTR_NOTES and DISTR_ADDRESS take NOTES and ADDRESS, while
  // the other names are the same on both sides.
  for (const auto& [control, field] : {std::pair<const char*, const char*>{"DISTR_NOTES", "NOTES"},
                                       {"DISTR_ADDRESS", "ADDRESS"},
                                       {"TELEPHONE", "TELEPHONE"},
                                       {"E_MAIL", "E_MAIL"},
                                       {"DISTR_IDENT", "DISTR_IDENT"}})
    set_control_text(control, rec.AsText(field));
}

// Works from the controls and the grid as they stand, so it can be called both before the grid is
// built and just before saving.
int TT_DS_PAYMENT_ORDER::order_exists() {
  const std::string distr = control_text("DISTR_ID");
  const std::string month = control_date("MONTH_DATE");
  // Without a distributor or a valid month there is nothing to look up yet, and that is not an
  // error.
  if (distr.empty() || Check_Pay_Date(month) != 0) return 0;
  // The set keeps one query per month. With the header on the 17th of a month and rows for that
  // month and the one before it, two first days are looked up, not three.
  std::set<std::string> months = {Month_First_Date(month)};
  if (f_grid != nullptr)
    for (int row : filled_rows()) months.insert(Month_First_Date(f_grid->Get_asdate("PERIOD_DATE", row)));
  for (const std::string& first : months) {
    O_Query query;
    query.SQL() = {"Select COUNT(*) As ORDERS From &DS_PAYMENT_ORDER_TBL A", "Where A.DISTR_ID = :DISTR_ID",
                   "And A.PERIOD_DATE = :PERIOD_DATE", "And A.BONUS_TYPE = :BONUS_TYPE"};
    query.Params().Set_Text("DISTR_ID", distr);
    query.Params().Set_Text("PERIOD_DATE", first);
    query.Params().Set_Text("BONUS_TYPE", control_text("BONUS_TYPE"));
    // A failed read ends the search with its own status, so it is not mistaken for "no order
    // stored".
    if (const int rc = query.Open_Query(Getsession_id()); rc != 0) return rc;
    if (!query.Eof() && query.AsInt("ORDERS") > 0) return kDS_Bonus_Is_Paid;
  }
  return 0;
}

// Fills one row for the month starting at first_day and returns its number. The balance and the
// amount to pay both start at the full bonus, and the total adds the tax return: 250 with a tax
// return of 25 gives a balance and amount of 250 and a total of 275. With the tax switch off the
// tax is zero and the total is 250.
int TT_DS_PAYMENT_ORDER::add_month_row(const std::string& first_day, const std::string& amount_text,
                                       const std::string& tax_text, const std::string& paid_text) {
  // A grid that has rows but none filled holds a blank first row, which is used before a new one
  // is added. This avoids an empty line above the first month.
  const int row = f_grid->Row_Count() == 0 || !filled_rows().empty() ? f_grid->Add_Empty_Row() : 1;
  const Decimal amount = text_dec(amount_text);
  const Decimal tax = tax_returns() ? text_dec(tax_text) : Decimal();
  f_grid->Set_asdate("PERIOD_DATE", row, first_day);
  f_grid->Set_asdate("FROM_DATE", row, first_day);
  f_grid->Set_asdate("TO_DATE", row, Month_Last_Date(first_day));
  set_cell_dec(*f_grid, "MONTH_NET_BONUS", row, amount);
  set_cell_dec(*f_grid, "PAID_MONTH_NET_BONUS", row, text_dec(paid_text));
  set_cell_dec(*f_grid, "BONUS_BALANCE", row, amount);
  set_cell_dec(*f_grid, "PAID_AMOUNT", row, amount);
  set_cell_dec(*f_grid, "TAX_RET_AMOUNT", row, tax);
  // The total cell is written only if the addition succeeds.
  Decimal total;
  if (Dec_Add(amount, tax, total) == 0) set_cell_dec(*f_grid, "TOTAL_AMOUNT", row, total);
  return row;
}

// Callers run order_exists first, so the grid is filled only when no stored order blocks the
// header's month. The own month is added before the late ones and thus stands first.
int TT_DS_PAYMENT_ORDER::build_grid() {
  if (f_grid == nullptr) return 0;
  // Cleared before the header is checked, so an incomplete or invalid header leaves an empty grid
  // and not the rows of earlier values.
  f_grid->Delete_grid_data();
  const std::string session = Getsession_id();
  const std::string distr = control_text("DISTR_ID");
  const std::string type = control_text("BONUS_TYPE");
  const std::string month = control_date("MONTH_DATE");
  const std::string doc_date = control_date("DOC_DATE");
  // An incomplete header is a normal state while the user is still typing, so it gives 0 and no
  // message.
  if (distr.empty() || Check_Pay_Bonus_Type(type) != 0 || Check_Pay_Date(month) != 0) return 0;
  // The order's own month, before deductions.
  O_Flds totals;
  const std::string first = Month_First_Date(month);
  if (const int rc = Get_Distr_Month_Bonus_Totals(session, distr, type, first, Month_Last_Date(month), totals);
      rc != 0)
    return rc;
  std::set<std::string> in_grid;
  // Example: a total of 500 with nothing paid gives a row; 500 with 200 already paid gives none,
  // and neither does a total of 0.
  const Decimal month_amount = text_dec(totals.AsText("Month_BONUS_AMOUNT"));
  if (!month_amount.Is_Zero() && !(text_dec(totals.AsText("Paid_Month_net_Bonus")) > Decimal())) {
    add_month_row(first, totals.AsText("Month_BONUS_AMOUNT"), totals.AsText("TAX_RET_AMOUNT"),
                  totals.AsText("Paid_Month_net_Bonus"));
    in_grid.insert(first);
  }
  // The late months: unheld, unpaid at the cash desk, inside their window.
  const T_Pay_Rules rules = Current_Pay_Rules();
  // Counted from the order's date, not from its month. The same start bounds both queries below,
  // so the paid months cover the whole range that the second query can return.
  const std::string start = Late_Bonus_Start_Date(rules, doc_date);
  // The paid months are collected first, so the loop below can skip them without a query for each
  // month.
  std::set<std::string> paid;
  {
    O_Query query;
    query.SQL() = {"Select A.PERIOD_DATE From &DS_PAY_FOR_DISTR_TBL A", "Where A.BONUS_TYPE = :BONUS_TYPE",
                   "And A.DISTR_ID = :DISTR_ID", "And A.PERIOD_DATE >= :START_DATE"};
    query.Params().Set_Text("BONUS_TYPE", type);
    query.Params().Set_Text("DISTR_ID", distr);
    query.Params().Set_Text("START_DATE", start);
    if (const int rc = query.Open_Query(session); rc != 0) return rc;
    for (; !query.Eof(); query.Next()) paid.insert(Month_First_Date(query.AsDate("PERIOD_DATE")));
  }
  O_Query query;
  // Only rows with status 0, the unheld ones, are read here. The order's own month above comes
  // from the totals and does not pass this test.
  query.SQL() = {"select A.*", "from &DS_MONTH_DISTR_NET_BONUS_TBL A", "Where A.BONUS_TYPE = :BONUS_TYPE",
                 "And A.DISTR_ID = :DISTR_ID", "And A.PERIOD_DATE >= :START_DATE", "And A.TRANS_STATUS = :UNHELD"};
  query.Params().Set_Text("BONUS_TYPE", type);
  query.Params().Set_Text("DISTR_ID", distr);
  query.Params().Set_Text("START_DATE", start);
  query.Params().Set_Text("UNHELD", "0");
  if (const int rc = query.Open_Query(session); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // Brought to the first day of the month, the form used in both sets; without it, two dates in
    // the same month would not match.
    const std::string row_month = Month_First_Date(query.AsDate("PERIOD_DATE"));
    if (in_grid.count(row_month) != 0 || paid.count(row_month) != 0) continue;
    // The window of a monthly bonus, whatever the order's type.
    if (Check_Late_Bonus_Window(rules, "1", doc_date, row_month, query.AsDate("EXP_DATE")) != 0) continue;
    // The paid amount is a plain 0 because months with a payment row were skipped above.
    add_month_row(row_month, query.AsText("BONUS_AMOUNT"), query.AsText("TAX_RET_AMOUNT"), "0");
    in_grid.insert(row_month);
  }
  f_grid->update();
  return 0;
}

// ---------------------------------------------------------------------------
// Header controls

void TT_DS_PAYMENT_ORDER::BONUS_TYPEInitData(O_PreControl* Sender) {
  // Offers the type that was last accepted, which is "1" until the user picks another.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_current_type);
}

// The type is locked while the grid holds months, since those rows were read for the current type.
void TT_DS_PAYMENT_ORDER::BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = filled_rows().empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAYMENT_ORDER::BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string type = control_text("BONUS_TYPE");
  if (Check_Pay_Bonus_Type(type) != 0) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // Kept before the stored-order check, so the type is remembered even if that check then refuses
  // it.
  f_current_type = type;
  // A loaded order keeps its own rows; rebuilding would replace them with today's unpaid months.
  if (RecExist() == kLogicTrue) return;
  int rc = order_exists();
  if (rc == 0) rc = build_grid();
  if (rc != 0) OK = Execute_Error(rc);
}

void TT_DS_PAYMENT_ORDER::DS_PAYMENT_ORDERValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // Only a loaded order needs these checks; a new number has no centre or distributor to compare
  // yet.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  if (control_text("LOC_ID") != def_sl_loc()) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  show_distr();
  // The message is shown but OK is left as it is, so the order stays open even when its
  // distributor has no tax status.
  if (const int rc = read_tax_identity(); rc != 0) Execute_Error(rc);
}

void TT_DS_PAYMENT_ORDER::DS_PAYMENT_ORDERSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid: the screen's centre's orders.
  Flds.Add_Text_Fld("SL_LOC_ID", control_text("LOC_ID"));
}

void TT_DS_PAYMENT_ORDER::DS_PAYMENT_ORDERValid_Filter_Event(O_PreControl* Sender) {
  // No condition text: the centre is checked on the loaded order.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

void TT_DS_PAYMENT_ORDER::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(def_sl_loc());
}

void TT_DS_PAYMENT_ORDER::Month_DateInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_current_month);
}

// Unlike the type and the distributor, the month has no lock while rows exist: a new month
// rebuilds the grid for the same distributor.
void TT_DS_PAYMENT_ORDER::Month_DateValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string month = control_date("MONTH_DATE");
  if (Check_Pay_Date(month) != 0) {
    OK = Execute_Error(kErr_Invalid_Date);
    return;
  }
  if (RecExist() == kLogicTrue) return;
  int rc = order_exists();
  if (rc == 0) {
    // Remembered only after the stored-order check has passed, so a refused month is not offered
    // to the next order.
    f_current_month = month;
    // The months offered follow the order's month.
    if (!control_text("DISTR_ID").empty()) rc = build_grid();
  }
  if (rc != 0) OK = Execute_Error(rc);
}

// The distributor is locked while months are listed, because amounts read for one distributor must
// not be ordered for another.
void TT_DS_PAYMENT_ORDER::DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = filled_rows().empty() ? kLogicTrue : kLogicFalse;
}

// Runs from the cheapest refusal to the largest read: tax status, stored order, then the grid. The
// first non-zero status stops the chain, so a distributor refused for its tax status gets no rows
// built.
void TT_DS_PAYMENT_ORDER::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue || control_text("DISTR_ID").empty()) return;
  show_distr();
  int rc = read_tax_identity();
  if (rc == 0) rc = order_exists();
  if (rc == 0) rc = build_grid();
  if (rc != 0) OK = Execute_Error(rc);
}

// ---------------------------------------------------------------------------
// The grid

void TT_DS_PAYMENT_ORDER::PERIOD_DATECellChange(O_Column* Col, int Row_No) {
  (void)Col;
  const std::string date = f_grid->Get_asdate("PERIOD_DATE", Row_No);
  // A date that is not valid leaves the range cells at their last values.
  if (Check_Pay_Date(date) != 0) return;
  f_grid->Set_asdate("FROM_DATE", Row_No, Month_First_Date(date));
  f_grid->Set_asdate("TO_DATE", Row_No, Month_Last_Date(date));
}

// Adds the header's values to each detail record, since the grid has no columns for them. Without
// them a stored month could not be tied to its centre, distributor and bonus type.
void TT_DS_PAYMENT_ORDER::DISTR_GridSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("SL_LOC_ID", def_sl_loc());
  Flds->Add_Text_Fld("ID_CARD", control_text("ID_CARD"));
  Flds->Add_Text_Fld("DISTR_ID", control_text("DISTR_ID"));
  Flds->Add_Date_Fld("DOC_DATE", control_date("DOC_DATE"));
  Flds->Add_Text_Fld("BONUS_TYPE", control_text("BONUS_TYPE"));
}

// ---------------------------------------------------------------------------
// Saving and printing

void TT_DS_PAYMENT_ORDER::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) {
  // The month's first day: one order per distributor, month and type.
  const std::string month = control_date("MONTH_DATE");
  // A valid month is reduced to its first day, so the 17th and the 3rd give the same key and the
  // unique key can catch the second order. An invalid one is passed on unchanged.
  Flds.Add_Date_Fld("PERIOD_DATE", Check_Pay_Date(month) == 0 ? Month_First_Date(month) : month);
}

// A refusal is passed on as the session's error number, not through OK. Zero rows are removed
// before the stored-order check, so months the user set to 0 do not take part in it.
void TT_DS_PAYMENT_ORDER::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // Goes from the last row to the first, because deleting a row moves the later ones up and a
  // forward loop would skip the next row.
  if (f_grid != nullptr)
    for (int row = f_grid->Row_Count(); row >= 1; --row)
      if (cell_dec(*f_grid, "PAID_AMOUNT", row).Is_Zero()) f_grid->Force_Delete_Row(row);
  if (filled_rows().empty()) {
    // Nothing to order: refused without a message.
    (void)OK;
    Set_Session_Error_No(session, kSave_Invalid_Control);
    return;
  }
  if (const int rc = order_exists(); rc != 0) Set_Session_Error_No(session, rc);
}

// Covers the gap between Before_Save and the write, in which another station can store the same
// order. Other failures are returned unchanged.
int TT_DS_PAYMENT_ORDER::Save_Master_Rec() {
  int rc = 0;
  {
    // The duplicate key is announced as expected only for the engine's write; the braces end that
    // before the query below runs.
    const Duplicate_Key_Expected expected;
    rc = O_DEForm::Save_Master_Rec();
  }
  if (rc == 0) return 0;
  // The unique key of distributor, month and type refused a second order.
  const std::string session = Getsession_id();
  // The refusal may show in the returned status or in the session's error number, possibly as a
  // rollback, so both are looked at. As a rollback can have other causes, the query then checks
  // that an order really exists.
  const int error = Get_Session_Error_No(session);
  if (rc == kErr_Code_Exists || error == kErr_Code_Exists || error == kErr_Rollback) {
    O_Query query;
    query.SQL() = {"Select COUNT(*) As ORDERS From &DS_PAYMENT_ORDER_TBL A", "Where A.DISTR_ID = :DISTR_ID",
                   "And A.PERIOD_DATE = :PERIOD_DATE", "And A.BONUS_TYPE = :BONUS_TYPE"};
    query.Params().Set_Text("DISTR_ID", control_text("DISTR_ID"));
    query.Params().Set_Text("PERIOD_DATE", Month_First_Date(control_date("MONTH_DATE")));
    query.Params().Set_Text("BONUS_TYPE", control_text("BONUS_TYPE"));
    // The earlier error is cleared for the query, and the final status is set again afterwards, so
    // that the session and the form report the same number.
    Set_Session_Error_No(session, 0);
    // A failed read counts as "not taken", which keeps the original status and does not claim a
    // duplicate that was not seen.
    const bool taken = query.Open_Query(session) == 0 && !query.Eof() && query.AsInt("ORDERS") > 0;
    rc = taken ? kDS_Bonus_Is_Paid : rc;
    Set_Session_Error_No(session, rc);
    SetOp_error(rc);
  }
  return rc;
}

void TT_DS_PAYMENT_ORDER::O_DEFrmProp1before_Print_event(T_Logic& OK) {
  // Looks at the control that read_tax_identity fills, so that method must have run for the
  // distributor before printing.
  if (control_text("DISTR_TAX_STATUS").empty()) OK = kLogicFalse;
}

// ---------------------------------------------------------------------------
// The search screen

const O_Form_Handlers& TS_DS_PAYMENT_ORDER::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_PAYMENT_ORDER::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// The names come from an outer join, so an order whose distributor record is missing is still
// listed, with empty names.
void TS_DS_PAYMENT_ORDER::Build_Grid(O_Query_Search_Grid& grid) {
  Add_Search_Cols(grid, {
                            {"DOC_DATE", IS_DATE_EDIT, "DOC_DATE", "", "التاريخ", "Date", 100},
                            {"DISTR_ID", IS_EDIT, "DISTR_ID", "", "رقم الموزع", "Distr ID", 110, "DS_DISTR"},
                            {"DISTR_NAME", IS_TEXT_EDIT, "DISTR_ANAME", "DISTR_LNAME", "اسم الموزع", "Distr Name",
                             220},
                            {"DS_PAYMENT_ORDER", IS_EDIT, "DS_PAYMENT_ORDER", "", "رقم الأمر", "Order No", 120,
                             "DS_PAYMENT_ORDER"},
                            {"PERIOD_DATE", IS_DATE_EDIT, "PERIOD_DATE", "", "الشهر", "Month", 100},
                            {"ORDER_STATUS", IS_EDIT, "ORDER_STATUS", "", "الحالة", "Status", 70},
                        });
  grid.SetRow_Key_Col_Id("DS_PAYMENT_ORDER");
  // The statement is given by hand below, so the grid must not build its own from the columns.
  grid.SetBuild_SQL(kLogicFalse);
  // The condition compares the order number with itself, so it holds for each numbered order and
  // the statement has a WHERE clause even without a filter.
  grid.SQL_Main() = {"Select A.DS_PAYMENT_ORDER,A.DOC_DATE,A.PERIOD_DATE,A.DISTR_ID,A.ORDER_STATUS,A.S_SERIAL",
                     ",B.ANAME As DISTR_ANAME,B.LNAME As DISTR_LNAME",
                     "From &DS_PAYMENT_ORDER_TBL A",
                     "left outer join &DS_DISTR_TBL B",
                     "on A.DISTR_ID = B.DISTR_ID",
                     "where A.DS_PAYMENT_ORDER= A.DS_PAYMENT_ORDER"};
  grid.SetSQL_Order("A.DS_PAYMENT_ORDER");
}

// A filter on the distributor names the order's table; one on the name
// the distributor's.
void TS_DS_PAYMENT_ORDER::O_IFFrmProp1StartForm(QObject*) {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  // DISTR_ID exists in both joined tables, so a condition without the letter would be ambiguous.
  if (O_Column* distr = grid->get_column_by_id("DISTR_ID")) distr->SetTable_Letter("A");
  if (O_Column* name = grid->get_column_by_id("DISTR_NAME")) {
    // DISTR_ANAME and DISTR_LNAME are names made by the select list, which a WHERE clause cannot
    // use; a filter therefore needs the table's real fields.
    name->SetTable_Letter("B");
    name->SetActual_AFld_Name("ANAME");
    name->SetActual_LFld_Name("LNAME");
  }
}

// A definition and its class are registered under the same name, which is what ties them together;
// both screens need both entries.
void Register_Pay_Order_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "t_ds_payment_order.json", embedded::distr_t_ds_payment_order_json);
  Register_Screen_Class<TT_DS_PAYMENT_ORDER>(kClass);
  Register_Screen_Definition(kSearch_Class, "s_ds_payment_order.json", embedded::distr_s_ds_payment_order_json);
  Register_Screen_Class<TS_DS_PAYMENT_ORDER>(kSearch_Class);
}

}  // namespace vdo
