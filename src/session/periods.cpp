// Fiscal periods: the arithmetic, loading and saving, and the periods each
// session keeps.
#include "session/periods.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "core/date_text.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"

namespace vdo {
namespace {

// Numbers the periods of a company's module from a year start date and keeps a window of open
// periods, from a first to a last one, that postings can be checked against. o_periods_basic does
// the arithmetic in memory; TO_Periods adds loading and saves each move of the window. The session
// routines at the end keep the loaded objects per session, so the first request for a module and
// company loads them and later ones share the same object. Dates are compared as year-first texts,
// and period numbers run on across years.
constexpr const char* kMaster_Comp_Tbl = "S_MASTER_COMP_TBL";
constexpr const char* kModule_Comp_Tbl = "S_MODULE_COMP_TBL";

}  // namespace

// ---------------------------------------------------------------------------
// o_periods_basic

o_periods_basic::o_periods_basic(const std::string& Module, const std::string& Company_Id, T_Date_Type DType)
    : F_Date_type(DType), F_Comp_Id(Company_Id), F_Module_Id(Module) {}

// The year start and all three window numbers must be set; a single zero among them makes the
// object count as not initialized, which Find_Periods uses to prefer a loaded entry.
T_Logic o_periods_basic::Initialized() const {
  const bool dated = !Is_Empty_Text(f_YEAR_START) && f_YEAR_START != "0000-00-00";
  return Bool2Logic(dated && f_START_OPEN != 0 && f_FIRST_OPEN != 0 && f_LAST_OPEN != 0);
}

// A blank date is kept as the zero date, so the field has one form for "not set" that also sorts
// below real dates in Period_Num.
void o_periods_basic::SetYear_Start(const std::string& v) { f_YEAR_START = Is_Empty_Text(v) ? "0000-00-00" : v; }

// The calendar is not among these fields; Save adds it itself.
void o_periods_basic::Copy_class2Flds(O_Flds& Rec_Flds) const {
  Rec_Flds.Add_Date_Fld("YEAR_START", Year_Start());
  Rec_Flds.Add_Num_Fld("START_OPEN", Start_Open());
  Rec_Flds.Add_Num_Fld("FIRST_OPEN", First_Open());
  Rec_Flds.Add_Num_Fld("LAST_OPEN", Last_Open());
  Rec_Flds.Add_Num_Fld("PER_LEN", Periods_per_Year());
  Rec_Flds.Add_Num_Fld("SHIFTS", Shifts());
}

void o_periods_basic::Copy_Flds2Class(const O_Flds& Rec_Flds) {
  SetYear_Start(Trim_Text(Rec_Flds.AsText("YEAR_START")));
  SetStart_Open(Rec_Flds.get_int("START_OPEN"));
  SetFirst_Open(Rec_Flds.get_int("FIRST_OPEN"));
  SetLast_Open(Rec_Flds.get_int("LAST_OPEN"));
  SetShifts(Rec_Flds.get_int("SHIFTS"));
  // PER_LEN and DATE_TYPE are taken only when the row has them, so a row without them leaves the
  // current period count and calendar in place. The fields above are overwritten in any case.
  if (Rec_Flds.Fld_Is_Exist("PER_LEN") != nullptr) SetPeriods_per_Year(Rec_Flds.get_int("PER_LEN"));
  if (Rec_Flds.Fld_Is_Exist("DATE_TYPE") != nullptr)
    SetDate_Type(Rec_Flds.get_int("DATE_TYPE") != 0 ? GREGORIAN : HEJRY);
}

// The module, company and session are copied too. As these are the keys Save works with, saving
// the copy afterwards addresses the row of the source object.
void o_periods_basic::assign_from(const o_periods_basic& p) {
  f_YEAR_START = p.f_YEAR_START;
  f_START_OPEN = p.f_START_OPEN;
  f_FIRST_OPEN = p.f_FIRST_OPEN;
  f_LAST_OPEN = p.f_LAST_OPEN;
  f_SHIFTS = p.f_SHIFTS;
  f_PERIODS_PER_YEAR = p.f_PERIODS_PER_YEAR;
  F_Date_type = p.F_Date_type;
  F_Comp_Id = p.F_Comp_Id;
  F_Module_Id = p.F_Module_Id;
  f_session_id = p.f_session_id;
}

O_Date o_periods_basic::year_start_date() const {
  O_Date start(F_Date_type);
  start.Set_Date_Buffer(f_YEAR_START);
  return start;
}

// Counts whole years and months since the year start, then rounds the remaining days up to a
// period. With 12 periods a year, a difference of 1 year, 2 months and 9 days gives 12 + 2 + 1 =
// 15. A date before the year start gives 0, which the callers treat as "no period".
int o_periods_basic::Period_Num(const std::string& Date) const {
  if (Date < f_YEAR_START) return 0;
  O_Date date(F_Date_type);
  date.Set_Date_Buffer(Date);
  const T_Date_Record diff = date.Subtract(year_start_date());
  const int per_month = Periods_per_Month();
  const int whole = Periods_per_Year() * diff.Year + per_month * diff.Month;
  // No days left over means the date opens a new period, hence the 1; rounding up 0 days would
  // give the period before.
  if (diff.Day <= 0) return whole + 1;
  // min(D, 30) / 30 * per_month, rounded up, in whole numbers.
  const int parts = std::min(diff.Day, 30) * per_month;
  return whole + parts / 30 + (parts % 30 != 0 ? 1 : 0);
}

// With one period a month, period 1 starts on the year start itself and period 3 two months later.
std::unique_ptr<O_Date> o_periods_basic::Period_Start_Date(int period) const {
  return year_start_date().Add_Months(Div_Int(period, Periods_per_Month()) - 1);
}

// Goes to the start of the following period and steps back a day: from a year start of 2024-01-01,
// period 1 reaches 2024-02-01 and ends on 2024-01-31.
std::unique_ptr<O_Date> o_periods_basic::Period_End_Date(int period) const {
  const O_Date start = year_start_date();
  std::unique_ptr<O_Date> end = start.Add_Months(Div_Int(period, Periods_per_Month()));
  if (end->Get_Day_Num() >= start.Get_Day_Num()) end->Set_Date_Buffer(end->Add_Days(-1));
  return end;
}

std::string o_periods_basic::Start_Date_Of_Period(int period) const {
  return Period_Start_Date(period)->Date_Buffer();
}

std::string o_periods_basic::End_Date_Of_Period(int period) const { return Period_End_Date(period)->Date_Buffer(); }

T_Logic o_periods_basic::Is_Period_Opened(const std::string& date) const {
  const std::string first_day = Start_Date_Of_Period(First_Open());
  // Both ends of the window count as open.
  if (first_day <= date && date <= End_Date_Of_Period(Last_Open())) return kLogicTrue;
  // The day before the window is still open while the window starts at the
  // lowest period that may be reopened. Days count in the periods' calendar.
  return Bool2Logic(First_Open() == Start_Open() && Add_Days_In_Calendar(F_Date_type, date, 1) == first_day);
}

// Moves only the upper end and sets no limit to it; the other three moves stop at a bound and
// still return 0 when nothing changed.
int o_periods_basic::Open_period() {
  SetLast_Open(Last_Open() + 1);
  return 0;
}

int o_periods_basic::Open_Prev_period() {
  // The start period is the floor: the window is never reopened below it by this move.
  if (Start_Open() < First_Open()) SetFirst_Open(First_Open() - 1);
  return 0;
}

int o_periods_basic::Cancel_Last_Open_Period() {
  // The last open period has to stay above the first for this step, so at least one period remains
  // open; Close_period keeps the same rule from the other end.
  if (First_Open() < Last_Open()) SetLast_Open(Last_Open() - 1);
  return 0;
}

int o_periods_basic::Close_period() {
  if (First_Open() < Last_Open()) SetFirst_Open(First_Open() + 1);
  return 0;
}

// Subtracting 1 before the division keeps a year's last period in its own year: with 12 a year,
// period 12 gives year 1 and period 13 year 2.
int o_periods_basic::Year_Order(const std::string& Date) const {
  const int period = Period_Num(Date);
  return period <= 0 ? 0 : (period - 1) / Periods_per_Year() + 1;
}

std::string o_periods_basic::Year_Order_AsText(const std::string& Date) const {
  return Pad_Left(std::to_string(Year_Order(Date)), '0', 2);
}

// The inverse of Year_Order: with 12 periods a year, order 2 starts at period 13. Order 0 or less
// gives 0, which the month routine passes on.
int o_periods_basic::Year_Order_Start_Period(int order) const {
  return order <= 0 ? 0 : (order - 1) * Periods_per_Year() + 1;
}

// Takes one period per month: order 2, month 3 gives 13 + 3 - 1 = 15. The month number is not
// checked against 1 to 12.
int o_periods_basic::Year_Order_Month_Period_No(int order, int Month_Num) const {
  const int start = Year_Order_Start_Period(order);
  return start <= 0 ? start : start + Month_Num - 1;
}

// A quarter is three periods: order 2, quarter 2 starts at 13 + 6 - 3 = 16, and the matching end
// routine gives 13 + 6 - 1 = 18.
int o_periods_basic::Year_Order_Quarter_Start_Period(int order, int Quarter_Num) const {
  if (order <= 0 || Quarter_Num < 1 || Quarter_Num > 4) return 0;
  return Year_Order_Start_Period(order) + 3 * Quarter_Num - 3;
}

int o_periods_basic::Year_Order_Quarter_End_Period(int order, int Quarter_Num) const {
  if (order <= 0 || Quarter_Num < 1 || Quarter_Num > 4) return 0;
  return Year_Order_Start_Period(order) + 3 * Quarter_Num - 1;
}

T_Logic o_periods_basic::Periods_At_Same_Year(int P1, int P2) const {
  return Bool2Logic(Year_Order(Start_Date_Of_Period(P1)) == Year_Order(Start_Date_Of_Period(P2)));
}

// Goes from the period to its start date and from there to the year. With 12 periods a year,
// period 15 lies in year 2, so this gives 24 - 12 + 1 = 13, the last period is 24, and
// Period_Order_in_Year gives 3.
int o_periods_basic::First_Period_Of_The_Year(int Period) const {
  return Year_Order(Start_Date_Of_Period(Period)) * Periods_per_Year() - Periods_per_Year() + 1;
}

int o_periods_basic::Last_Period_Of_The_Year(int Period) const {
  return Year_Order(Start_Date_Of_Period(Period)) * Periods_per_Year();
}

int o_periods_basic::Period_Order_in_Year(int Period) const {
  return Period - First_Period_Of_The_Year(Period) + 1;
}

// Quarters run on across years like the periods do: period 13 is in quarter 5, and
// Quarter_Start_Date(5) leads back to period 13.
int o_periods_basic::Get_Quarter(int Period) { return Period <= 0 ? 0 : (Period - 1) / 3 + 1; }

std::string o_periods_basic::Quarter_Start_Date(int Quarter_No) const {
  return Start_Date_Of_Period(3 * Quarter_No - 2);
}

std::string o_periods_basic::Quarter_End_Date(int Quarter_No) const { return End_Date_Of_Period(3 * Quarter_No); }

// ---------------------------------------------------------------------------
// TO_Periods

int TO_Periods::saved_move(const std::function<int()>& move) {
  const int first = First_Open();
  const int last = Last_Open();
  const int result = move();
  if (int rc = Save(); rc != 0) {
    // The window stays where the stored row has it.
    SetFirst_Open(first);
    SetLast_Open(last);
    return rc;
  }
  return result;
}

int TO_Periods::Open_period() {
  // The qualified name picks the in-memory move; a plain call would come back to this method and
  // never end. The same holds for the three moves below.
  return saved_move([this] { return o_periods_basic::Open_period(); });
}
int TO_Periods::Open_Prev_period() {
  return saved_move([this] { return o_periods_basic::Open_Prev_period(); });
}
int TO_Periods::Cancel_Last_Open_Period() {
  return saved_move([this] { return o_periods_basic::Cancel_Last_Open_Period(); });
}
int TO_Periods::Close_period() {
  return saved_move([this] { return o_periods_basic::Close_period(); });
}

// Reads the company's row first and the module's row second, so the module's values replace the
// company's. A missing table or row is skipped and leaves the fields as they were; the result is 0
// even then, so callers look at Initialized to see whether periods were found.
int TO_Periods::Load() {
  if (Check_Table_Exist(session_id(), kMaster_Comp_Tbl) == 0) {
    O_Flds keys;
    keys.Add_Text_Fld("COMP_ID", Comp_Id());
    O_Flds row;
    if (Get_Table_Rec(session_id(), kMaster_Comp_Tbl, &keys, &row, "") == 0) Copy_Flds2Class(row);
  }
  if (Check_Table_Exist(session_id(), kModule_Comp_Tbl) == 0) {
    O_Flds keys;
    keys.Add_Text_Fld("MODULE_ID", Module_Id());
    keys.Add_Text_Fld("COMP_ID", Comp_Id());
    O_Flds row;
    if (Get_Last_Table_Rec(session_id(), kModule_Comp_Tbl, "", &keys, &row, "LAST_OPEN", "") == 0)
      Copy_Flds2Class(row);
  }
  return 0;
}

int TO_Periods::Save() {
  // Without the module table there is nothing to write and 0 is returned, so a window move then
  // stays in memory only.
  if (Check_Table_Exist(session_id(), kModule_Comp_Tbl) != 0) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", Module_Id());
  keys.Add_Text_Fld("COMP_ID", Comp_Id());
  O_Flds data;
  Copy_class2Flds(data);
  // The calendar goes with the row, so that a row this save inserts loads
  // back in the calendar it was saved in.
  data.Add_Num_Fld("DATE_TYPE", Date_Type() == GREGORIAN ? 1 : 0);
  return Save_Table_Rec(session_id(), Module_Id(), kModule_Comp_Tbl, &keys, data);
}

// ---------------------------------------------------------------------------
// Periods of a session

namespace {

using Session_Periods = std::vector<std::unique_ptr<TO_Periods>>;

// The entries are held through unique_ptr, so the pointers handed out stay valid when a session's
// vector grows.
std::map<std::string, Session_Periods>& periods_by_session() {
  static std::map<std::string, Session_Periods> store;
  return store;
}

std::string periods_comp(const std::string& session_id, const std::string& comp_id) {
  return comp_id.empty() ? Get_Session_Comp_Id(session_id) : comp_id;
}

}  // namespace

// Returns the first initialized match, else the last match even though it is not initialized, and
// null when the session has none. An empty company id means the session's company.
TO_Periods* Find_Periods(const std::string& session_id, const std::string& module_id,
                         const std::string& comp_id) {
  auto found = periods_by_session().find(session_id);
  if (found == periods_by_session().end()) return nullptr;
  const std::string comp = periods_comp(session_id, comp_id);
  TO_Periods* last_match = nullptr;
  for (const std::unique_ptr<TO_Periods>& periods : found->second) {
    if (periods->Module_Id() != module_id || periods->Comp_Id() != comp) continue;
    if (periods->Initialized() == kLogicTrue) return periods.get();
    last_match = periods.get();
  }
  return last_match;
}

// An entry already held is returned as it is, initialized or not, without another load. The result
// is never null, which the callers below rely on when they use it directly.
TO_Periods* Get_Periods(const std::string& session_id, const std::string& module_id,
                        const std::string& comp_id) {
  if (TO_Periods* periods = Find_Periods(session_id, module_id, comp_id)) return periods;
  // The calendar given here holds only until a loaded row brings its own DATE_TYPE.
  auto periods = std::make_unique<TO_Periods>(module_id, periods_comp(session_id, comp_id), GREGORIAN);
  periods->Setsession_id(session_id);
  periods->Load();
  Session_Periods& kept = periods_by_session()[session_id];
  kept.push_back(std::move(periods));
  return kept.back().get();
}

TO_Periods* Get_Session_Periods(const std::string& session_id, const std::string& module_id) {
  return Get_Periods(session_id, module_id, Get_Session_Comp_Id(session_id));
}

int Get_Period_No(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                  const std::string& date) {
  return Get_Periods(session_id, module_id, comp_id)->Period_Num(date);
}

int Check_Period_Open(const std::string& session_id, const std::string& module_id, const std::string& date) {
  return Get_Session_Periods(session_id, module_id)->Is_Period_Opened(date) == kLogicTrue
             ? 0
             : kErr_Date_Out_Of_Periods;
}

int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date) {
  return Get_Periods(session_id, module_id, comp_id)->Year_Order(date);
}

int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date) {
  return Get_Period_No(session_id, module_id, comp_id, date);
}

// Destroys the session's period objects, so pointers obtained earlier must no longer be used. The
// next Get_Periods call loads from the tables again.
void Free_Session_Periods(const std::string& session_id) { periods_by_session().erase(session_id); }

// ---------------------------------------------------------------------------
// Schema


void Register_Periods_Schema() {
  // Both tables share these columns because Load reads either row through the same
  // Copy_Flds2Class; only the keys differ.
  const std::vector<Schema_Column> columns = {Date_Col("YEAR_START"), Num_Col("START_OPEN"), Num_Col("FIRST_OPEN"),
                                              Num_Col("LAST_OPEN"),   Num_Col("PER_LEN"),    Num_Col("SHIFTS"),
                                              Num_Col("DATE_TYPE")};
  Add_Table_Schema_Columns(kMaster_Comp_Tbl, columns, {"COMP_ID"});
  Add_Table_Schema_Columns(kModule_Comp_Tbl, columns, {"MODULE_ID", "COMP_ID"});
}

}  // namespace vdo
