// The bonus views (see bonus_views.h).
#include "distribution/screens/bonus/bonus_views.h"

#include <memory>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/statements.h"
#include "distribution/core/shift_totals.h"
#include "distribution/network/bonus_views.h"
#include "distribution/network/pay_rules.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/periods.h"

namespace vdo {

namespace embedded {
// The JSON definitions of the two screens; they are declared here and handed to Register_Screen at
// the end of the file.
extern const std::string_view distr_p_ds_distr_bonus_data_json;
extern const std::string_view distr_p_ds_distr_bonuses_json;
}  // namespace embedded

namespace {

// Null when the form has no control of that name or the item is no O_Control, so the helpers below
// test the pointer before using it.
O_Control* view_control(O_Form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// The control's date as trimmed text. A missing control and the zero date "0000-00-00" both give
// "", so callers have a single test for "no date".
std::string view_date(O_Form& form, const char* name) {
  O_Control* control = view_control(form, name);
  if (control == nullptr) return "";
  const std::string date = Trim_Text(control->GetAsDate());
  return date == "0000-00-00" ? std::string() : date;
}

void set_text(O_Form& form, const char* name, const std::string& text) {
  if (O_Control* control = view_control(form, name)) control->SetAsText(text);
}

void set_date(O_Form& form, const char* name, const std::string& date) {
  if (O_Control* control = view_control(form, name)) control->SetAsDate(date);
}

// Both languages' texts of a bilingual display control.
void set_pair(O_Form& form, const char* name, const std::string& atext, const std::string& ltext) {
  // The two language values are written straight into the control, and Buffer2Screen then repaints
  // it in the language it currently shows. Without that last call the new texts would not be
  // brought to the screen here.
  O_Control* control = view_control(form, name);
  if (control == nullptr) return;
  control->GetAValue()->SetAsText(atext);
  control->GetLValue()->SetAsText(ltext);
  control->Buffer2Screen(control->GetLanguage());
}

// The record of the key in the table into `rec`; left empty without one.
void read_named(const std::string& session_id, const char* table, const char* key, const std::string& value,
                const std::string& columns, O_Flds& rec) {
  // Table, key and columns are pasted into the statement, so they must be fixed names from the
  // code; the value itself is bound. With "DS_DISTR_TBL" and "DISTR_ID" the condition reads "Where
  // DISTR_ID = :DISTR_ID", and the filter field carries that same name to satisfy the bind. The
  // read's status is dropped: callers see a missing record as empty fields.
  O_Flds filter;
  filter.Add_Text_Fld(key, value);
  Get_Sql_First_Rec(session_id,
                    {"Select " + columns + " From &" + std::string(table), std::string("Where ") + key + " = :" + key},
                    &filter, &rec);
}

// Pads with zeros on the left to three digits: 7 gives "007", 12 gives "012", and a number of
// three or more digits stays as it is.
std::string period_text(int period) {
  std::string text = std::to_string(period);
  while (text.size() < 3) text.insert(0, "0");
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// A distributor's bonus of a month

const O_Form_Handlers& TP_DS_DISTR_BONUS_DATA::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances of the screen. The handlers are
  // found by these strings, so a renamed control or method needs its string changed too; the
  // compiler does not check them.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_BONUS_DATA;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("BONUS_TYPEValidate", &F::BONUS_TYPEValidate);
    t.Add("MONTH_DATEValidate", &F::MONTH_DATEValidate);
    return t;
  }();
  return table;
}

// A starting value for the type; a successful Reload replaces it with the type of the row it
// finds.
void TP_DS_DISTR_BONUS_DATA::O_PFrmProp1StartForm(QObject*) { set_text(*this, "BONUS_TYPE", "1"); }

// Shows the distributor's name and notes, then reloads the bonus. The name is set before Reload,
// so it is on the screen even when no bonus row exists. For an id without a record the name and
// notes become empty, because `rec` stays empty.
void TP_DS_DISTR_BONUS_DATA::DISTR_IDValidate(O_PreControl*, T_Logic& OK) {
  const std::string distr = Control_Text(view_control(*this, "DISTR_ID"));
  O_Flds rec;
  read_named(Getsession_id(), "DS_DISTR_TBL", "DISTR_ID", distr, "ANAME, LNAME, NOTES", rec);
  set_pair(*this, "SHORT_NAME", rec.AsText("ANAME"), rec.AsText("LNAME"));
  set_text(*this, "DISTR_NOTES", rec.AsText("NOTES"));
  if (Reload() != 0) OK = kLogicFalse;
}

// Reload has already shown the message when it returns a status, so the handler only refuses the
// value.
void TP_DS_DISTR_BONUS_DATA::BONUS_TYPEValidate(O_PreControl*, T_Logic& OK) {
  if (Reload() != 0) OK = kLogicFalse;
}

// The bounds are set before Reload, because Reload reads FROM_DATE and not MONTH_DATE. Clearing
// the month clears both bounds, and the row is then looked up with an empty date.
void TP_DS_DISTR_BONUS_DATA::MONTH_DATEValidate(O_PreControl*, T_Logic& OK) {
  const std::string month = view_date(*this, "MONTH_DATE");
  set_date(*this, "FROM_DATE", month.empty() ? "" : Month_First_Date(month));
  set_date(*this, "TO_DATE", month.empty() ? "" : Month_Last_Date(month));
  if (Reload() != 0) OK = kLogicFalse;
}

// Works in two stages: the net-bonus row fills the header and fixes the type and month, then the
// payment is looked up with that type and month. The order matters, since the second stage uses
// what the row says and not what the user typed.
int TP_DS_DISTR_BONUS_DATA::Reload() {
  const std::string distr = Control_Text(view_control(*this, "DISTR_ID"));
  // No distributor yet is no error: 0 lets the other fields be validated first, and the fields
  // keep what they show.
  if (Is_Null_Value(distr)) return 0;
  const std::string session = Getsession_id();
  T_Net_Bonus_Row row;
  const int rc = Read_Last_Net_Bonus_Row(session, distr, view_date(*this, "FROM_DATE"), row);
  // The payment fields are emptied before the status is tested, so neither a failed read nor a
  // month without a payment leaves the previous distributor's payment on the screen.
  for (const char* name : {"PAID_MONTH_NET_BONUS", "PAID_SERVICE_CENTER"}) set_text(*this, name, "");
  set_date(*this, "PAID_DATE", "");
  for (const char* name : {"PAID_NOTES", "BONUS_NOTES", "PAID_SERVICE_CENTER_NAME"}) set_pair(*this, name, "", "");
  if (rc != 0) {
    set_text(*this, "BONUS_TYPE", "");
    set_text(*this, "TRANS_STATUS", "0");
    set_text(*this, "TRANS_AMOUNT", "");
    // Only the message is exchanged for a missing row; the returned status stays the read's own.
    // The validating handlers just compare it with 0.
    Execute_Error(rc == kErr_No_Data ? kDS_No_Month_Bonus : rc);
    return rc;
  }
  set_text(*this, "BONUS_TYPE", row.bonus_type);
  // Any stored status other than "1", an empty one included, is shown as "0".
  set_text(*this, "TRANS_STATUS", row.trans_status == "1" ? "1" : "0");
  set_text(*this, "TRANS_AMOUNT", row.trans_amount);
  set_pair(*this, "BONUS_NOTES", row.aname, row.lname);
  // A first filling of PAID_NOTES with the row's own description; the last step below overwrites
  // it when a payment is found.
  set_pair(*this, "PAID_NOTES", row.aname, row.lname);
  // The month follows the row that was found, which matters when the user gave none. A row dated
  // in February of a leap year gives the 1st as FROM_DATE and the 29th as TO_DATE.
  set_date(*this, "MONTH_DATE", row.period_date);
  set_date(*this, "FROM_DATE", Month_First_Date(row.period_date));
  set_date(*this, "TO_DATE", Month_Last_Date(row.period_date));

  O_Flds paid;
  // The row's date is passed for both date arguments, so the total covers that one month. `paid`
  // receives the payment record used below.
  const long double total =
      Get_Distr_Paid_Bonus(session, distr, row.bonus_type, row.period_date, row.period_date, &paid);
  Decimal amount;
  // The total is rounded to three decimals, so 12.3456 shows as 12.346. If the conversion fails
  // the field stays empty from the clearing above.
  if (Num2Dec(total, amount) == 0) set_text(*this, "PAID_MONTH_NET_BONUS", Dec2Text(Dec_Round(amount, 3)));
  // An empty voucher number means that no payment was found. The early return leaves the payment
  // date and centre empty and the row's description in PAID_NOTES.
  const std::string voucher = Trim_Text(paid.AsText("DS_PAY_FOR_DISTR"));
  if (voucher.empty()) return 0;
  set_date(*this, "PAID_DATE", paid.AsText("DOC_DATE"));
  const std::string centre = Trim_Text(paid.AsText("SL_LOC_ID"));
  set_text(*this, "PAID_SERVICE_CENTER", centre);
  O_Flds named;
  // The payment holds just the centre's id, so its name in both languages is read separately.
  read_named(session, "SA_SALES_LOCATIONS_TBL", "SL_LOC_ID", centre, "ANAME, LNAME", named);
  set_pair(*this, "PAID_SERVICE_CENTER_NAME", named.AsText("ANAME"), named.AsText("LNAME"));
  set_pair(*this, "PAID_NOTES", paid.AsText("ANAME"), paid.AsText("LNAME"));
  return 0;
}

// ---------------------------------------------------------------------------
// A distributor's points by period

void TP_DS_DISTR_BONUSES::Create(QWidget* owner) {
  // The base creation comes first; the grid is then built as a child of the finished form.
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DATA_GRID");
  grid->Setno_saved2table(kLogicTrue);
  // The user cannot append rows, since the lines come from Fill_Data.
  grid->SetAppend(kLogicFalse);
  const T_Control_Mode D = CONTROL_IS_DISPLAYED;
  // Every column is display only. SALES_AMOUNT has no field name because its value is computed by
  // the read and put into the cells by Fill_Data.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"GRP_COUNT", IS_NUM_EDIT, "GRP_COUNT", nullptr, "عدد المجموعة", "Grp. Count", false, D, 90},
      {"PERIOD_DATE", IS_DATE_EDIT, "PERIOD_DATE", nullptr, "التاريخ", "Date", false, D, 100},
      {"PERIOD_NO", IS_EDIT, "PERIOD_NO", nullptr, "الفترة", "Period", false, D, 60},
      {"PERSONAL_BP", IS_NUM_EDIT, "PERSONAL_BP", nullptr, "النقاط الشخصية", "Personal BP", false, D, 110},
      {"TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", nullptr, "إجمالي النقاط", "Total BP", false, D, 110},
      {"SALES_AMOUNT", IS_NUM_EDIT, "", nullptr, "المبيعات", "Sales Amount", false, D, 120},
  });
  // The column pointers are used untested, so these ids must match the list above exactly.
  for (const char* id : {"PERSONAL_BP", "TOTAL_BP", "SALES_AMOUNT"}) grid->get_column_by_id(id)->SetDecimals(2);
  grid->get_column_by_id("GRP_COUNT")->SetDecimals(0);
  Place_Editor_Grid(*this, grid, 12, 184, 736, 340);
  // The dictionary is loaded for each column once the grid has been placed on the form.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // The handlers use f_grid without a test, so they may run only after Create has reached this
  // point.
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_DISTR_BONUSES::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_BONUSES;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("FROM_MONTHValidate", &F::FROM_MONTHValidate);
    t.Add("TO_MONTHValidate", &F::TO_MONTHValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_DS_DISTR_BONUSES::O_PFrmProp1StartForm(QObject*) {
  // The button ignores the status of Fill_Data, which has shown its own error by then.
  Add_Dialog_Button(this, "Fill_Btn", Utf8_To_Cp1256("عرض البيانات"), "Fill Data", 610, 48, [this] { Fill_Data(); });
}

// The lines belong to the previous distributor, so they are dropped at once and come back with the
// next fill.
void TP_DS_DISTR_BONUSES::DISTR_IDValidate(O_PreControl*, T_Logic&) { f_grid->Init_Data(); }

// Derives the dates and period numbers from the two month fields. The lower period is that of the
// first day of the one month, the upper that of the last day of the other. An empty month blanks
// its own date and period and leaves the other side alone.
void TP_DS_DISTR_BONUSES::set_bounds() {
  TO_Periods* periods = Get_Session_Periods(Getsession_id(), "SA");
  const std::string from = view_date(*this, "FROM_MONTH");
  const std::string to = view_date(*this, "TO_MONTH");
  set_date(*this, "FROM_DATE", from.empty() ? "" : Month_First_Date(from));
  // With the first day falling in period 3, FROM_PERIOD becomes "003", the three-digit form that
  // Fill_Data passes on to the read.
  set_text(*this, "FROM_PERIOD", from.empty() ? "" : period_text(periods->Period_Num(Month_First_Date(from))));
  set_date(*this, "TO_DATE", to.empty() ? "" : Month_Last_Date(to));
  set_text(*this, "TO_PERIOD", to.empty() ? "" : period_text(periods->Period_Num(Month_Last_Date(to))));
}

void TP_DS_DISTR_BONUSES::FROM_MONTHValidate(O_PreControl*, T_Logic&) { set_bounds(); }

void TP_DS_DISTR_BONUSES::TO_MONTHValidate(O_PreControl*, T_Logic&) { set_bounds(); }

void TP_DS_DISTR_BONUSES::O_PFrmProp1DoIt(QObject*) {
  // The process cycle learns of a failure through the operation error, so the status is handed on
  // here, unlike with the button.
  if (const int rc = Fill_Data(); rc != 0) SetOp_error(rc);
}

// Recomputes the bounds, empties the grid, reads the points and writes one line per period. The
// bounds come first because the read takes its periods from the controls. The grid is emptied
// before the read, so after a failure it shows no old lines.
int TP_DS_DISTR_BONUSES::Fill_Data() {
  set_bounds();
  f_grid->Init_Data();
  const std::string session = Getsession_id();
  std::vector<T_Period_Points> rows;
  const int rc = Read_Distr_Period_Points(session, Control_Text(view_control(*this, "DISTR_ID")),
                                          Control_Text(view_control(*this, "FROM_PERIOD")),
                                          Control_Text(view_control(*this, "TO_PERIOD")), rows);
  if (rc != 0) {
    Execute_Error(rc);
    return rc;
  }
  TO_Periods* periods = Get_Session_Periods(session, "SA");
  int row = 0;
  for (const T_Period_Points& p : rows) {
    // Grid rows count from 1, so the number is raised before use. Empty rows are added just where
    // the grid has too few, whatever number of rows Init_Data left.
    ++row;
    while (f_grid->Row_Count() < row) f_grid->Add_Empty_Row();
    f_grid->Set_astext("PERIOD_NO", row, p.period_no);
    // The period number is text such as "007"; it is turned into 7 to ask the calendar for the
    // period's first day.
    f_grid->Set_asdate("PERIOD_DATE", row, periods->Start_Date_Of_Period(static_cast<int>(Text2Num(p.period_no))));
    f_grid->Set_astext("GRP_COUNT", row, p.grp_count);
    f_grid->Set_astext("PERSONAL_BP", row, p.personal_bp);
    f_grid->Set_astext("TOTAL_BP", row, p.total_bp);
    // The sales amount is a Decimal and needs converting to text, while the other values go into
    // their cells as they were read.
    f_grid->Set_astext("SALES_AMOUNT", row, Dec2Text(p.sales_amount));
  }
  return 0;
}

// Ties each class to its name, its definition's file name and the embedded text; the screens can
// be opened by name once this has run.
void Register_Bonus_View_Screens() {
  Register_Screen<TP_DS_DISTR_BONUS_DATA>("TP_DS_DISTR_BONUS_DATA", "p_ds_distr_bonus_data.json",
                                          embedded::distr_p_ds_distr_bonus_data_json);
  Register_Screen<TP_DS_DISTR_BONUSES>("TP_DS_DISTR_BONUSES", "p_ds_distr_bonuses.json",
                                       embedded::distr_p_ds_distr_bonuses_json);
}

}  // namespace vdo
