// The distributor deduction voucher (see deduction_form.h).
#include "distribution/screens/cash/deduction_form.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/session_trans.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/pay_voucher.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/periods.h"

namespace vdo::embedded {
// Runs the deduction voucher: a month in the header and a grid of distributors, where a typed
// distributor brings up his name, points and earlier deductions for that month. The month sets
// FROM_DATE and TO_DATE, and the row figures are read for that range. A save checks the month and
// rows, sets the periods, locks the distributors' month rows, writes the grid and then updates the
// period totals; a delete locks, deletes and updates in the same way. The save or delete step
// leaves its rows in `f_touched` for the totals step, so the two must run in that order.
extern const std::string_view distr_t_ds_distr_deduction_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Keys both the screen definition and the screen class, so the two registrations at the end must
// use the same text.
constexpr const char* kClass = "TT_DS_DISTR_DEDUCTION";

// A function-local static is built on first use, so a seam can be set before any form exists. The
// one seam is shared by all forms of this class.
std::function<void()>& before_totals_seam() {
  static std::function<void()> seam;
  return seam;
}

// Keeps a date that `Check_Pay_Date` refuses away from the month and period calculations.
bool is_date(const std::string& date) { return Check_Pay_Date(date) == 0; }

}  // namespace

TT_DS_DISTR_DEDUCTION::TT_DS_DISTR_DEDUCTION() = default;
TT_DS_DISTR_DEDUCTION::~TT_DS_DISTR_DEDUCTION() = default;

// The seam stays set for later forms too, until it is replaced; an empty function switches it off,
// as `write_totals` tests it before calling.
void TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam(std::function<void()> seam) {
  before_totals_seam() = std::move(seam);
}

// ---------------------------------------------------------------------------
// Creation

void TT_DS_DISTR_DEDUCTION::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  const std::string session = Getsession_id();
  f_params = Create_SA_Params(session);
  // Without parameters the form still opens: `param` then gives an empty text.
  if (f_params) f_params->Load_Parameters();
  // No open shift: an empty shift and the working date.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), f_shift_id, f_shift_date) != 0) {
    // Read once here: the DOC_DATE and SHIFT_ID init handlers give these same two values to the
    // vouchers entered while the form stays open.
    f_shift_id.clear();
    f_shift_date = Main_Data().Today_Date;
  }
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->SetTable_Info_Name("DS_DISTR_BONUS_DEDUCT_TBL");
  grid->SetRow_Key_Col_Id("DISTR_ID");
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  // The user types DISTR_ID, NET_VAL and REMARKS. DISTR_NAME, PERSONAL_BP and PREV_DEDUCTION are
  // display columns that `fill_row` works out from the distributor and the month.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", true, CONTROL_IS_EDITED, 110},
      {"NET_VAL", IS_NUM_EDIT, "NET_VAL", nullptr, "قيمة الخصم", "Deduction", true, CONTROL_IS_EDITED, 110},
      {"DISTR_NAME", IS_TEXT_EDIT, "", nullptr, "إسم الموزع", "Distr Name", false, shown, 180},
      {"REMARKS", IS_TEXT_EDIT, "ANAME", "LNAME", "البيان", "Remarks", true, CONTROL_IS_EDITED, 170},
      {"PERSONAL_BP", IS_NUM_EDIT, "", nullptr, "النقاط الشخصية", "Personal BP", false, shown, 100},
      {"PREV_DEDUCTION", IS_NUM_EDIT, "", nullptr, "خصومات سابقة", "Prev. Deductions", false, shown, 130},
  });
  for (const char* id : {"NET_VAL", "PREV_DEDUCTION"}) {
    grid->get_column_by_id(id)->SetDecimals(kAmount_Decimals);
    grid->get_column_by_id(id)->SetSummed(kLogicTrue);
  }
  O_Column* distr = grid->get_column_by_id("DISTR_ID");
  distr->SetDict_ID("DS_DISTR");
  // One row per distributor: PREV_DEDUCTION is read from stored deductions, so a second row for
  // him would not show what the first one takes.
  distr->SetNo_Duplication(kLogicTrue);
  distr->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DISTR_ID_Valid(c, r, ok); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { DISTR_GridSaved_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 150, 876, 360);
  f_grid = grid;
}

const O_Form_Handlers& TT_DS_DISTR_DEDUCTION::Form_Handlers() const {
  // Built on the first call and shared by all instances; it holds member pointers, not objects.
  // The names are plain text that the compiler does not check, so a renamed method must keep its
  // text here.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_DISTR_DEDUCTION;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("DS_DISTR_DEDUCTIONValidate", &F::DS_DISTR_DEDUCTIONValidate);
    t.Add("DS_DISTR_DEDUCTIONSearch_Query_Filter_Event", &F::DS_DISTR_DEDUCTIONSearch_Query_Filter_Event);
    t.Add("DS_DISTR_DEDUCTIONValid_Filter_Event", &F::DS_DISTR_DEDUCTIONValid_Filter_Event);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("BRANCH_IDInitData", &F::BRANCH_IDInitData);
    t.Add("VOIDInitData", &F::VOIDInitData);
    t.Add("SHIFT_IDInitData", &F::SHIFT_IDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("Month_DateValidate", &F::Month_DateValidate);
    t.Add("Month_DateChangeValue", &F::Month_DateChangeValue);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_DISTR_DEDUCTION::control_text(const char* name) {
  // A name that is missing or is not an O_Control reads as empty, so callers cannot tell it from a
  // blank control.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
std::string TT_DS_DISTR_DEDUCTION::control_date(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
void TT_DS_DISTR_DEDUCTION::set_control_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}
void TT_DS_DISTR_DEDUCTION::set_control_date(const char* name, const std::string& date) {
  // An empty date goes in as the zero date, which lets callers clear a date control with "".
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsDate(date.empty() ? "0000-00-00" : date);
}
std::string TT_DS_DISTR_DEDUCTION::param(const char* name) const {
  return f_params ? Trim_Text(f_params->Param_Text(name)) : std::string();
}

// Grid rows count from 1, and blank rows are skipped, so the numbers may have gaps: with row 2
// blank, rows 1 and 3 give {1, 3}.
std::vector<int> TT_DS_DISTR_DEDUCTION::filled_rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_astext("DISTR_ID", row)).empty()) rows.push_back(row);
  return rows;
}

// Any day of April gives 1 to 30 April. A month that is no valid date clears both ends, so no
// range of an earlier month stays behind.
void TT_DS_DISTR_DEDUCTION::show_month_range() {
  const std::string month = control_date("MONTH_DATE");
  const bool valid = is_date(month);
  set_control_date("FROM_DATE", valid ? Month_First_Date(month) : "");
  set_control_date("TO_DATE", valid ? Month_Last_Date(month) : "");
}

// Empty when there is no period table, the date is invalid or the number found is not above 0.
std::string TT_DS_DISTR_DEDUCTION::period_of(const std::string& date) {
  TO_Periods* p = periods();
  if (p == nullptr || !is_date(date)) return "";
  const int n = p->Period_Num(date);
  return n > 0 ? Period_No_Text(std::to_string(n)) : "";
}

// Reads the header's range, so FROM_DATE and TO_DATE must be set first. It shows no message itself
// but returns the first error code, and the columns after the failing read keep their earlier
// contents.
int TT_DS_DISTR_DEDUCTION::fill_row(int row) {
  const std::string session = Getsession_id();
  const std::string distr = Trim_Text(f_grid->Get_astext("DISTR_ID", row));
  const std::string from = control_date("FROM_DATE");
  const std::string to = control_date("TO_DATE");
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", distr);
  O_Flds rec;
  if (const int rc = Get_Table_Rec(session, "DS_DISTR_TBL", &keys, &rec, ""); rc != 0)
    return rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc;
  f_grid->Set_atext("DISTR_NAME", row, rec.AsText("ANAME"));
  f_grid->Set_ltext("DISTR_NAME", row, rec.AsText("LNAME"));
  T_Net_BP_BV net;
  if (const int rc = Distr_Net_BP_BV(session, distr, from, to, {}, net); rc != 0) return rc;
  f_grid->Set_asnum("PERSONAL_BP", row, net.BP);
  // A stored voucher's own rows are not "other" deductions.
  Sql_Lines others;
  const std::string voucher = control_text("DS_DISTR_DEDUCTION");
  if (RecExist() == kLogicTrue && !voucher.empty()) {
    // With 50 stored on this voucher and 30 on another, the row shows 30, not 80. A new voucher
    // has no stored rows to leave out.
    others.lines = {"A.DS_DISTR_DEDUCTION <> :OWN_VOUCHER"};
    others.params = {{"OWN_VOUCHER", voucher}};
  }
  Decimal prev;
  if (const int rc = Read_Distr_Deductions(session, distr, from, to, others, prev); rc != 0) return rc;
  f_grid->Set_asnum("PREV_DEDUCTION", row, Dec2Num(prev));
  return 0;
}

// Lists the voucher's rows as they are in the database, for locking and for the later totals. Both
// lists are cleared first, so rows of an earlier save or delete are not carried over; a new
// voucher leaves them empty and succeeds.
int TT_DS_DISTR_DEDUCTION::read_stored_keys(std::vector<std::pair<std::string, std::string>>& keys) {
  keys.clear();
  f_touched.clear();
  if (RecExist() != kLogicTrue) return 0;
  O_Query query;
  query.SQL() = {"Select A.DISTR_ID, A.PAID_PERIOD_NO, A.FROM_DATE, A.TO_DATE",
                 "From &DS_DISTR_BONUS_DEDUCT_TBL A", "Where A.DS_DISTR_DEDUCTION = :VOUCHER"};
  query.Params().Set_Text("VOUCHER", control_text("DS_DISTR_DEDUCTION"));
  if (const int rc = query.Open_Query(Getsession_id()); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // Period and dates come from the stored row, not the header: the month may have been changed
    // on the screen, and the old month's totals must then be updated too.
    Touched t{Trim_Text(query.AsText("DISTR_ID")), Trim_Text(query.AsText("PAID_PERIOD_NO")),
              query.AsDate("FROM_DATE"), query.AsDate("TO_DATE")};
    // The key is copied before `t` is moved from; the other way round, its texts could be empty.
    keys.emplace_back(t.distr, t.period);
    f_touched.push_back(std::move(t));
  }
  return 0;
}

// Updates each distributor and period once, though a row both stored and shown is in `f_touched`
// twice. A voucher moved from period 4 to 5 gives two keys for the same distributor, so both
// periods are updated. The first error stops the loop and is returned.
int TT_DS_DISTR_DEDUCTION::write_totals() {
  if (before_totals_seam()) before_totals_seam()();
  const std::string session = Getsession_id();
  std::vector<std::pair<std::string, std::string>> done;
  for (const Touched& t : f_touched) {
    // Both sides of the comparison go through `Period_No_Text`, so one period written in two ways
    // still counts as a duplicate.
    const std::pair<std::string, std::string> key(t.distr, Period_No_Text(t.period));
    if (t.distr.empty() || std::find(done.begin(), done.end(), key) != done.end()) continue;
    done.push_back(key);
    if (const int rc = Update_Distr_Period_Deductions(session, t.distr, t.period, t.from, t.to); rc != 0) return rc;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Header controls

void TT_DS_DISTR_DEDUCTION::DS_DISTR_DEDUCTIONValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // A new number has no stored voucher to check, and a refusal made earlier is left as it is.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // Only the station's and the user's own vouchers of this centre.
  std::string prefix;
  if (O_Dict* dict = Get_Dict_By_Id(Getsession_id(), "DS_DISTR_DEDUCTION"))
    prefix = DS_Globals().Branch_Prefix + dict->get_dict_user_prefix();
  // Compares just the leading characters: with prefix "A1", number "A1007" passes and "B1007" does
  // not. A number shorter than the prefix is refused.
  if (control_text("DS_DISTR_DEDUCTION").compare(0, prefix.size(), prefix) != 0) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  if (control_text("LOC_ID") != def_sl_loc()) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  // The month as the first day of the stored range.
  set_control_date("MONTH_DATE", control_date("FROM_DATE"));
  // The display columns are worked out again from the loaded range, with this voucher's own
  // deductions left out.
  for (int row : filled_rows()) fill_row(row);
}

void TT_DS_DISTR_DEDUCTION::DS_DISTR_DEDUCTIONSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid: this centre's vouchers.
  Flds.Add_Text_Fld("SL_LOC_ID", def_sl_loc());
}

void TT_DS_DISTR_DEDUCTION::DS_DISTR_DEDUCTIONValid_Filter_Event(O_PreControl* Sender) {
  // No condition text: the number's prefix and the centre are checked on
  // the loaded voucher (`DS_DISTR_DEDUCTIONValidate`).
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

void TT_DS_DISTR_DEDUCTION::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_shift_date);
}

void TT_DS_DISTR_DEDUCTION::BRANCH_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("BRANCH_ID"));
}

void TT_DS_DISTR_DEDUCTION::VOIDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("0");
}

// Blank when no open shift was found at creation.
void TT_DS_DISTR_DEDUCTION::SHIFT_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_shift_id);
}

void TT_DS_DISTR_DEDUCTION::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(def_sl_loc());
}

// Does not refuse a bad month; it only clears the range, and the save is what stops it.
void TT_DS_DISTR_DEDUCTION::Month_DateValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  (void)OK;
  show_month_range();
}

void TT_DS_DISTR_DEDUCTION::Month_DateChangeValue(O_PreControl* Sender) {
  (void)Sender;
  show_month_range();
}

// ---------------------------------------------------------------------------
// The grid

void TT_DS_DISTR_DEDUCTION::DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // A cleared cell is accepted without a lookup; `filled_rows` leaves such a row out of the save.
  if (f_grid == nullptr || Trim_Text(f_grid->Get_astext("DISTR_ID", Row_No)).empty()) return;
  if (const int rc = fill_row(Row_No); rc != 0) OK = Execute_Error(rc);
}

// Adds header values to the fields of a saved grid row. BONUS_DATE follows the month the deduction
// is for, not the document's date.
void TT_DS_DISTR_DEDUCTION::DISTR_GridSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("DS_SHIPMENT", control_text("DS_SHIPMENT"));
  Flds->Add_Text_Fld("BONUS_DATE", Bonus_Month_Text(control_date("FROM_DATE")));
  if (f_driven) Flds->Add_Text_Fld("REC_OWNER", "O");
}

// ---------------------------------------------------------------------------
// Saving

void TT_DS_DISTR_DEDUCTION::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // A refusal is the session's error number, which the save shows.
  (void)OK;
  const std::string session = Getsession_id();
  // Both checks come before any header control is changed, so a refused save leaves the header as
  // the user typed it.
  if (!is_date(control_date("MONTH_DATE"))) {
    Set_Session_Error_No(session, kErr_Invalid_Date);
    return;
  }
  if (filled_rows().empty()) {
    Set_Session_Error_No(session, kErr_Grid_Empty);
    return;
  }
  // The range is made again first because PAID_PERIOD_NO is taken from FROM_DATE.
  show_month_range();
  // The two periods may differ: a voucher dated in May for April has May's period in PERIOD_NO and
  // April's in PAID_PERIOD_NO. The save step reads PAID_PERIOD_NO for its lock keys, so it must be
  // set by now.
  set_control_text("PERIOD_NO", period_of(control_date("DOC_DATE")));
  set_control_text("PAID_PERIOD_NO", period_of(control_date("FROM_DATE")));
}

void TT_DS_DISTR_DEDUCTION::O_DEFrmProp1Save(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  int rc = 0;
  auto* key = dynamic_cast<O_Control*>(Get_Control("DS_DISTR_DEDUCTION"));
  // A number is drawn only for an empty key, so saving a stored voucher again keeps its number.
  if (key != nullptr && key->Empty_Data() == kLogicTrue) rc = Fill_Auto_Number_Controls();
  set_control_text("LOC_ID", def_sl_loc());
  // The distributors of the rows as stored and as shown, locked before any
  // row is written.
  std::vector<std::pair<std::string, std::string>> keys;
  if (rc == 0) rc = read_stored_keys(keys);
  const std::string period = control_text("PAID_PERIOD_NO");
  // Added to the stored rows, not put in their place. With D1 and D2 stored and D2 and D3 shown,
  // the keys are D1, D2, D2, D3: the removed D1 is locked and updated as well as the new D3.
  for (int row : filled_rows()) {
    Touched t{Trim_Text(f_grid->Get_astext("DISTR_ID", row)), period, control_date("FROM_DATE"),
              control_date("TO_DATE")};
    keys.emplace_back(t.distr, t.period);
    f_touched.push_back(std::move(t));
  }
  if (rc == 0) rc = Lock_Distr_Month_Rows(session, keys);
  if (rc == 0) rc = Save_Grids_Data();
  if (rc != 0) {
    SetOp_error(rc);
    // An error number already set by a deeper call is kept, as it says more about the cause than
    // this code.
    if (Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
  }
}

void TT_DS_DISTR_DEDUCTION::O_DEFrmProp1After_Save(T_Logic& OK) {
  // Comes after the grid rows are written and works from the list the save step left in
  // `f_touched`; a failure turns OK false.
  if (const int rc = write_totals(); rc != 0) {
    SetOp_error(rc);
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
    OK = kLogicFalse;
  }
}

// ---------------------------------------------------------------------------
// Deleting

void TT_DS_DISTR_DEDUCTION::O_DEFrmProp1Delete(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  std::vector<std::pair<std::string, std::string>> keys;
  // Must come before the rows are deleted: afterwards they could no longer be read, and neither
  // the lock nor the totals would know which distributors and periods are concerned.
  int rc = read_stored_keys(keys);
  if (rc == 0) rc = Lock_Distr_Month_Rows(session, keys);
  if (rc == 0) rc = Delete_Grids_Data();
  if (rc != 0) SetOp_error(rc);
}

void TT_DS_DISTR_DEDUCTION::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // `f_touched` holds just the rows read before the delete, so the totals are updated for the
  // distributors who lost a deduction.
  if (const int rc = write_totals(); rc != 0) {
    SetOp_error(rc);
    OK = kLogicFalse;
  }
}

void Register_Deduction_Screen() {
  // The control classes are registered ahead of the definition and the screen class, which share
  // the one key `kClass`.
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "t_ds_distr_deduction.json", embedded::distr_t_ds_distr_deduction_json);
  Register_Screen_Class<TT_DS_DISTR_DEDUCTION>(kClass);
}

}  // namespace vdo
