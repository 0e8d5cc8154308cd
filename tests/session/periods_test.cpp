// Fiscal periods: period numbers and dates in both calendars, years and
// quarters, the open window and its moves, loading and saving in the
// company tables, and the periods of a session.
#include "session/periods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/date.h"
#include "core/number.h"
#include "periods_log_fixture.h"

namespace vdo {
namespace {

using testing_periods::Engine;
using testing_periods::engine_name;
using testing_periods::Periods_Log_Test;

// Twelve periods a year from 1 January 2024, window 3..4 (March and April),
// Start_Open 3.
std::unique_ptr<o_periods_basic> periods_2024(int per_year = 12) {
  // The caller owns the new object alone, so a test may move the window or change the settings
  // without affecting another test.
  auto p = std::make_unique<o_periods_basic>("DS", "01", GREGORIAN);
  p->SetYear_Start("2024-01-01");
  // The default of 12 makes a period one month. With 24 a month holds two periods, so the window
  // 3..4 then covers the two halves of February instead of March and April.
  p->SetPeriods_per_Year(per_year);
  p->SetStart_Open(3);
  // First_Open is set equal to Start_Open on purpose: in that state the last day before the window
  // also counts as open, which the open-date test below depends on.
  p->SetFirst_Open(3);
  p->SetLast_Open(4);
  return p;
}

TEST(Periods, PeriodNumbersOfDates) {
  const auto p = periods_2024();
  // Numbers run on across years instead of restarting: 2025-03-01 lies 14 whole months after the
  // year start, so it is period 14 + 1 = 15. A date before the year start and an empty date both
  // give 0, the value for "no period".
  const std::vector<std::pair<std::string, int>> rows = {
      {"2023-12-31", 0}, {"2024-01-01", 1}, {"2024-01-15", 1}, {"2024-01-31", 1}, {"2024-02-01", 2},
      {"2024-02-29", 2}, {"2024-12-31", 12}, {"2025-01-01", 13}, {"2025-03-01", 15}, {"", 0},
  };
  for (const auto& [date, period] : rows) EXPECT_EQ(p->Period_Num(date), period) << date;

  // Two periods a month: the day rule splits January at the 16th.
  const auto half = periods_2024(24);
  // The loop covers both sides of the split: day 16 still belongs to period 1 and day 17 is the
  // first of period 2. Days below 10 get a leading zero because the dates are compared as
  // yyyy-mm-dd texts.
  for (int day = 1; day <= 31; ++day) {
    const std::string date = "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    EXPECT_EQ(half->Period_Num(date), day <= 16 ? 1 : 2) << date;
  }
  // One whole month of two periods comes before 1 February, so the number is 1 * 2 + 1 = 3.
  EXPECT_EQ(half->Period_Num("2024-02-01"), 3);
}

TEST(Periods, FirstAndLastDaysOfPeriods) {
  struct Row {
    const char* year_start;
    int period;
    const char* first;
    const char* last;
  };
  // Period 2 ends on the 29th and period 14, the February a year later, on the 28th, so the last
  // day has to come from the real calendar and not from a fixed length. Periods 13 and 14 show
  // that dates can be asked for beyond the first year.
  const std::vector<Row> rows = {
      {"2024-01-01", 1, "2024-01-01", "2024-01-31"},  {"2024-01-01", 2, "2024-02-01", "2024-02-29"},
      {"2024-01-01", 12, "2024-12-01", "2024-12-31"}, {"2024-01-01", 13, "2025-01-01", "2025-01-31"},
      {"2024-01-01", 14, "2025-02-01", "2025-02-28"},
      // A year starting mid-month: each period ends the day before the next.
      {"2024-01-15", 1, "2024-01-15", "2024-02-14"},  {"2024-01-15", 2, "2024-02-15", "2024-03-14"},
  };
  for (const Row& row : rows) {
    o_periods_basic p("DS", "01", GREGORIAN);
    p.SetYear_Start(row.year_start);
    EXPECT_EQ(p.Start_Date_Of_Period(row.period), row.first) << row.year_start << " " << row.period;
    EXPECT_EQ(p.End_Date_Of_Period(row.period), row.last) << row.year_start << " " << row.period;
    // The date objects must agree with the text forms above and also carry the calendar of the
    // periods, so that a caller can work on with them without setting the calendar again.
    EXPECT_EQ(p.Period_Start_Date(row.period)->Date_Buffer(), row.first);
    EXPECT_EQ(p.Period_End_Date(row.period)->Date_Type(), GREGORIAN);
  }
}

TEST(Periods, HijriYearStartGivesHijriPeriods) {
  o_periods_basic p("DS", "01", HEJRY);
  p.SetYear_Start("1445-01-01");
  // The length of Safar is asked of month_length, so the test holds whether that month has 29 or
  // 30 days. Both lengths have two digits, so no padding is needed.
  const std::string last_of_safar = "1445-02-" + std::to_string(month_length(HEJRY, 1445, 2));
  EXPECT_EQ(p.Start_Date_Of_Period(2), "1445-02-01");
  EXPECT_EQ(p.End_Date_Of_Period(2), last_of_safar);
  EXPECT_EQ(p.Period_End_Date(2)->Date_Type(), HEJRY);
  EXPECT_EQ(p.Period_Num("1445-02-10"), 2);
  EXPECT_EQ(p.Period_Num(last_of_safar), 2);
  // The same counting holds in this calendar: twelve Hijri months after the start comes period 13,
  // and a date before the start gives 0.
  EXPECT_EQ(p.Period_Num("1446-01-01"), 13);
  EXPECT_EQ(p.Period_Num("1444-12-29"), 0);
}

TEST(Periods, YearsAndQuarters) {
  const auto p = periods_2024();
  // With twelve periods a year the order follows (period - 1) / 12 + 1 in whole numbers: period 12
  // gives 11 / 12 + 1 = 1 and period 13 gives 12 / 12 + 1 = 2. Dates before the year start give 0,
  // not a negative order.
  EXPECT_EQ(p->Year_Order("2024-12-15"), 1);  // period 12
  EXPECT_EQ(p->Year_Order("2025-01-15"), 2);  // period 13
  EXPECT_EQ(p->Year_Order("2023-12-31"), 0);
  EXPECT_EQ(p->Year_Order_AsText("2025-01-15"), "02");
  EXPECT_EQ(p->Year_Order_AsText("2023-12-31"), "00");

  // Quarters also run on over the year end, three periods to a quarter: period 13 is (13 + 2) / 3
  // = 5, not 1. Zero and negative periods give 0. The function is static, so the periods per year
  // of an object play no part in it.
  const std::vector<std::pair<int, int>> quarters = {{-1, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {12, 4}, {13, 5}};
  for (const auto& [period, quarter] : quarters) EXPECT_EQ(o_periods_basic::Get_Quarter(period), quarter) << period;

  // Columns: what is asked, for which year order and month / quarter, answer.
  EXPECT_EQ(p->Year_Order_Start_Period(2), 13);
  EXPECT_EQ(p->Year_Order_Start_Period(0), 0);
  // The second year starts after 12 periods, so its third month is 12 + 3 = 15. Year order 0
  // stands for no year and gives 0, where plain arithmetic would give a negative period.
  EXPECT_EQ(p->Year_Order_Month_Period_No(2, 3), 15);
  EXPECT_EQ(p->Year_Order_Month_Period_No(0, 3), 0);
  EXPECT_EQ(p->Year_Order_Quarter_Start_Period(2, 1), 13);
  EXPECT_EQ(p->Year_Order_Quarter_End_Period(2, 1), 15);
  // Quarter 4 starts at (4 - 1) * 3 + 1 = 10 and ends at 12. Quarter 5 is refused with 0 and does
  // not spill over into the first quarter of the next year.
  EXPECT_EQ(p->Year_Order_Quarter_Start_Period(1, 4), 10);
  EXPECT_EQ(p->Year_Order_Quarter_End_Period(1, 4), 12);
  EXPECT_EQ(p->Year_Order_Quarter_Start_Period(1, 5), 0);
  EXPECT_EQ(p->Year_Order_Quarter_End_Period(0, 1), 0);

  // Period 14 belongs to the second year, which spans 13..24, and is its number 14 - 12 = 2.
  // Periods 12 and 13 are neighbours but lie on either side of the year end, so they are not in
  // the same year.
  EXPECT_EQ(p->First_Period_Of_The_Year(14), 13);
  EXPECT_EQ(p->Last_Period_Of_The_Year(14), 24);
  EXPECT_EQ(p->Period_Order_in_Year(14), 2);
  EXPECT_EQ(p->Periods_At_Same_Year(12, 13), kLogicFalse);
  EXPECT_EQ(p->Periods_At_Same_Year(13, 24), kLogicTrue);
  // Quarter 2 is made of periods 4 to 6, hence from the first day of April to the last day of
  // June.
  EXPECT_EQ(p->Quarter_Start_Date(2), "2024-04-01");
  EXPECT_EQ(p->Quarter_End_Date(2), "2024-06-30");
}

TEST(Periods, ZeroPeriodsAYearReadAsTwelve) {
  o_periods_basic p("DS", "01", GREGORIAN);
  // Nothing has been set yet, so this is the default. The zero is then brought in by both ways a
  // value can arrive, a row and the setter, and neither may let it through.
  EXPECT_EQ(p.Periods_per_Year(), 12);
  O_Flds row;
  row.Add_Num_Fld("PER_LEN", 0);
  p.Copy_Flds2Class(row);
  EXPECT_EQ(p.Periods_per_Year(), 12);
  EXPECT_EQ(p.Periods_per_Month(), 1);
  p.SetPeriods_per_Year(0);
  EXPECT_EQ(p.Periods_per_Year(), 12);
}

TEST(Periods, InitializedNeedsAYearStartAndThreeOpenNumbers) {
  // Columns: year start, Start_Open, First_Open, Last_Open, Initialized.
  struct Row {
    const char* year_start;
    int start, first, last;
    T_Logic initialized;
  };
  // The first row is complete and the others each spoil one value, so a failure names the
  // condition that was lost. The all-zero date counts as no year start, just like the empty text,
  // and an open number of 0 counts as not set.
  const std::vector<Row> rows = {
      {"2024-01-01", 1, 1, 1, kLogicTrue}, {"0000-00-00", 1, 1, 1, kLogicFalse}, {"", 1, 1, 1, kLogicFalse},
      {"2024-01-01", 0, 1, 1, kLogicFalse}, {"2024-01-01", 1, 0, 1, kLogicFalse}, {"2024-01-01", 1, 1, 0, kLogicFalse},
  };
  for (const Row& row : rows) {
    o_periods_basic p("DS", "01", GREGORIAN);
    p.SetYear_Start(row.year_start);
    p.SetStart_Open(row.start);
    p.SetFirst_Open(row.first);
    p.SetLast_Open(row.last);
    EXPECT_EQ(p.Initialized(), row.initialized) << row.year_start << " " << row.start << row.first << row.last;
  }
}

// Columns: the move, Start_Open, First_Open, Last_Open before, First_Open and
// Last_Open after.
struct Move_Row {
  const char* name;
  // The moves share one signature, so a single table can drive them all. The pointers also work on
  // a TO_Periods, where the same moves save the periods as well.
  int (o_periods_basic::*move)();
  int start, first, last;
  int first_after, last_after;
};

// Built once and shared by the in-memory test and the failed-save test. The rows keep Start_Open
// <= First_Open <= Last_Open: going back from 3 to 2 is allowed with Start_Open 1 but refused with
// Start_Open 3, and a window of 5..5 can neither be closed nor cancelled, since that would leave
// it empty.
const std::vector<Move_Row>& move_rows() {
  static const std::vector<Move_Row> rows = {
      {"open", &o_periods_basic::Open_period, 1, 3, 5, 3, 6},
      {"open previous", &o_periods_basic::Open_Prev_period, 1, 3, 5, 2, 5},
      {"open previous below Start_Open", &o_periods_basic::Open_Prev_period, 3, 3, 5, 3, 5},
      {"cancel last", &o_periods_basic::Cancel_Last_Open_Period, 1, 3, 5, 3, 4},
      {"cancel the only open period", &o_periods_basic::Cancel_Last_Open_Period, 1, 5, 5, 5, 5},
      {"close", &o_periods_basic::Close_period, 1, 3, 5, 4, 5},
      {"close the last open period", &o_periods_basic::Close_period, 1, 5, 5, 5, 5},
  };
  return rows;
}

TEST(Periods, WindowMovesAndTheirGuards) {
  for (const Move_Row& row : move_rows()) {
    o_periods_basic p("DS", "01", GREGORIAN);
    p.SetStart_Open(row.start);
    p.SetFirst_Open(row.first);
    p.SetLast_Open(row.last);
    // A refused move returns 0 as well, so a caller can tell a refusal only by the unchanged
    // numbers. Start_Open is the lower limit and is not changed by these moves.
    EXPECT_EQ((p.*row.move)(), 0) << row.name;
    EXPECT_EQ(p.Start_Open(), row.start) << row.name;
    EXPECT_EQ(p.First_Open(), row.first_after) << row.name;
    EXPECT_EQ(p.Last_Open(), row.last_after) << row.name;
  }
}

TEST(Periods, OpenDatesAndTheDayBeforeTheWindow) {
  auto p = periods_2024();  // window March..April, First_Open = Start_Open
  // Periods 3..4 span 2024-03-01 to 2024-04-30. The extra day is exactly one: 29 February is open
  // and 28 February is not.
  const std::vector<std::pair<std::string, T_Logic>> at_start = {
      {"2024-02-28", kLogicFalse}, {"2024-02-29", kLogicTrue}, {"2024-03-01", kLogicTrue},
      {"2024-04-30", kLogicTrue},  {"2024-05-01", kLogicFalse}, {"", kLogicFalse},
  };
  for (const auto& [date, open] : at_start) EXPECT_EQ(p->Is_Period_Opened(date), open) << date;

  p->SetFirst_Open(4);  // above Start_Open: no day before
  EXPECT_EQ(p->Is_Period_Opened("2024-03-31"), kLogicFalse);
  EXPECT_EQ(p->Is_Period_Opened("2024-03-30"), kLogicFalse);
  EXPECT_EQ(p->Is_Period_Opened("2024-04-01"), kLogicTrue);
}

TEST(Periods, FieldListsAndCopies) {
  auto p = periods_2024();
  p->SetShifts(2);
  O_Flds row;
  p->Copy_class2Flds(row);
  // The six fields are those checked below. DATE_TYPE is not among them, so a row made here does
  // not carry the calendar.
  EXPECT_EQ(row.count(), 6);
  EXPECT_EQ(row.Fld_Is_Exist("YEAR_START")->Data_Type(), IS_DATE);
  EXPECT_EQ(row.AsText("YEAR_START"), "2024-01-01");
  EXPECT_EQ(row.get_int("START_OPEN"), 3);
  EXPECT_EQ(row.get_int("FIRST_OPEN"), 3);
  EXPECT_EQ(row.get_int("LAST_OPEN"), 4);
  EXPECT_EQ(row.get_int("PER_LEN"), 12);
  EXPECT_EQ(row.get_int("SHIFTS"), 2);

  // Without PER_LEN and DATE_TYPE those two stay as they were.
  o_periods_basic q("GL", "02", HEJRY);
  // 24 differs from the default, so finding it again after the copy proves that a missing PER_LEN
  // leaves the value alone and is not read as 0, which would give 12.
  q.SetPeriods_per_Year(24);
  row.Delete_Fld_By_name("PER_LEN");
  q.Copy_Flds2Class(row);
  EXPECT_EQ(q.Year_Start(), "2024-01-01");
  EXPECT_EQ(q.Last_Open(), 4);
  EXPECT_EQ(q.Shifts(), 2);
  EXPECT_EQ(q.Periods_per_Year(), 24);
  EXPECT_EQ(q.Date_Type(), HEJRY);
  row.Add_Num_Fld("DATE_TYPE", 1);
  q.Copy_Flds2Class(row);
  EXPECT_EQ(q.Date_Type(), GREGORIAN);

  p->Setsession_id("S9");
  // The copy includes the identity and the session, not just the dates: an object made for GL and
  // company 02 answers as DS and 01 afterwards, and its 24 periods become 12.
  q.assign_from(*p);
  EXPECT_EQ(q.Module_Id(), "DS");
  EXPECT_EQ(q.Comp_Id(), "01");
  EXPECT_EQ(q.session_id(), "S9");
  EXPECT_EQ(q.Periods_per_Year(), 12);
  EXPECT_EQ(q.Start_Open(), 3);
}

// ---------------------------------------------------------------------------
// Stored periods

class Periods_Db_Test : public Periods_Log_Test {
 protected:
  // A fatal failure or a skip in the base SetUp does not stop this one, so it has to be checked
  // before the tables are prepared. COMP_ID is the column to clean up by, because the company is
  // the test's own prefix.
  void SetUp() override {
    Periods_Log_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    master_ = ensure_sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    module_ = ensure_sys_table("S_MODULE_COMP_TBL", "COMP_ID");
  }

  // A row of the company table / of a module (Gregorian) of the test's
  // company.
  void master_row(const std::string& year_start, int start, int first, int last, int date_type) {
    // The values are joined into the SQL as they are, so callers must pass texts without quotes.
    // SHIFTS is 1 here and 3 in the module rows, which lets a test see which table a loaded object
    // came from.
    run_setup("INSERT INTO " + master_ +
              " (S_SERIAL, COMP_ID, YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN, PER_LEN, SHIFTS, DATE_TYPE)"
              " VALUES ('" + prefix_ + "M', '" + comp() + "', '" + year_start + "', " + std::to_string(start) +
              ", " + std::to_string(first) + ", " + std::to_string(last) + ", 12, 1, " + std::to_string(date_type) +
              ")");
  }
  void module_row(const std::string& serial, const std::string& module, const std::string& year_start,
                  int start, int first, int last) {
    run_setup("INSERT INTO " + module_ +
              " (S_SERIAL, MODULE_ID, COMP_ID, YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN, PER_LEN, SHIFTS,"
              " DATE_TYPE) VALUES ('" + prefix_ + serial + "', '" + module + "', '" + comp() + "', '" + year_start +
              "', " + std::to_string(start) + ", " + std::to_string(first) + ", " + std::to_string(last) +
              ", 12, 3, 1)");
  }
  // Gives the end of a SELECT with its leading space, to be put after the column list.
  std::string module_rows_where(const std::string& module) const {
    return " FROM " + module_ + " WHERE MODULE_ID = '" + module + "' AND COMP_ID = '" + comp() + "'";
  }

  std::string master_;
  std::string module_;
};

TEST_P(Periods_Db_Test, LoadTakesTheModuleRowOverTheCompanyRow) {
  master_row("2023-01-01", 1, 2, 2, 0);
  // Three rows of module DS: the one last in LAST_OPEN order wins, neither
  // the first nor the last inserted.
  module_row("A", "DS", "2022-01-01", 1, 4, 5);
  module_row("B", "DS", "2024-01-01", 1, 6, 7);
  module_row("C", "DS", "2021-01-01", 1, 2, 3);

  // Find_Periods only looks up what the session already holds, while Get_Periods makes and loads
  // the object when it is missing. The pointers belong to the session and must not be used after
  // Free_Session_Periods.
  EXPECT_EQ(Find_Periods(kSession, "DS", comp()), nullptr);
  TO_Periods* ds = Get_Periods(kSession, "DS", comp());
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->Year_Start(), "2024-01-01");
  EXPECT_EQ(ds->First_Open(), 6);
  EXPECT_EQ(ds->Last_Open(), 7);
  EXPECT_EQ(ds->Shifts(), 3);
  EXPECT_EQ(ds->Date_Type(), GREGORIAN);
  EXPECT_EQ(ds->Initialized(), kLogicTrue);
  EXPECT_EQ(ds->session_id(), kSession);

  // A module without a row of its own has the company's periods.
  TO_Periods* gl = Get_Periods(kSession, "GL", comp());
  EXPECT_EQ(gl->Year_Start(), "2023-01-01");
  EXPECT_EQ(gl->First_Open(), 2);
  EXPECT_EQ(gl->Shifts(), 1);
  EXPECT_EQ(gl->Date_Type(), HEJRY);

  // One object per module and company; the empty company is the session's.
  EXPECT_EQ(Get_Periods(kSession, "DS", comp()), ds);
  EXPECT_EQ(Find_Periods(kSession, "DS", ""), ds);
  EXPECT_EQ(Get_Session_Periods(kSession, "DS"), ds);
  EXPECT_EQ(Get_Periods(kSession, "DS", ""), ds);
  Free_Session_Periods(kSession);
  EXPECT_EQ(Find_Periods(kSession, "DS", comp()), nullptr);
}

TEST_P(Periods_Db_Test, SaveInsertsTheModuleRowAndEveryMoveIsStored) {
  TO_Periods p("DS", comp(), GREGORIAN);
  // An object made directly, not through Get_Periods, has to be given its session before it can
  // save; the stored USER_ID is the user of that session.
  p.Setsession_id(kSession);
  p.SetYear_Start("2024-01-01");
  p.SetStart_Open(1);
  p.SetFirst_Open(2);
  p.SetLast_Open(2);
  p.SetShifts(4);

  // A refused move still saves: the missing row is inserted as it stands.
  EXPECT_EQ(p.Close_period(), 0);
  EXPECT_EQ(p.First_Open(), 2);
  EXPECT_EQ(count_of("SELECT COUNT(*)" + module_rows_where("DS")), 1);
  EXPECT_EQ(value_of("SELECT YEAR_START" + module_rows_where("DS")), "2024-01-01");
  EXPECT_EQ(Text2Int(value_of("SELECT FIRST_OPEN" + module_rows_where("DS"))), 2);
  EXPECT_EQ(Text2Int(value_of("SELECT PER_LEN" + module_rows_where("DS"))), 12);
  EXPECT_EQ(Text2Int(value_of("SELECT SHIFTS" + module_rows_where("DS"))), 4);
  EXPECT_EQ(value_of("SELECT USER_ID" + module_rows_where("DS")), user());

  // From 2..2 the two openings give 2..4 and the closing gives 3..4. The count stays at 1 because
  // later saves update the row that the first one inserted.
  EXPECT_EQ(p.Open_period(), 0);
  EXPECT_EQ(p.Open_period(), 0);
  EXPECT_EQ(p.Close_period(), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*)" + module_rows_where("DS")), 1);
  EXPECT_EQ(Text2Int(value_of("SELECT FIRST_OPEN" + module_rows_where("DS"))), 3);
  EXPECT_EQ(Text2Int(value_of("SELECT LAST_OPEN" + module_rows_where("DS"))), 4);

  // What was saved loads back, calendar included.
  TO_Periods again("DS", comp(), HEJRY);
  // The object starts out Hijri, so the Gregorian type found at the end can only come from the
  // stored row.
  again.Setsession_id(kSession);
  EXPECT_EQ(again.Load(), 0);
  EXPECT_EQ(again.Year_Start(), "2024-01-01");
  EXPECT_EQ(again.Start_Open(), 1);
  EXPECT_EQ(again.First_Open(), 3);
  EXPECT_EQ(again.Last_Open(), 4);
  EXPECT_EQ(again.Shifts(), 4);
  EXPECT_EQ(again.Date_Type(), GREGORIAN);

  // A Hijri module saved the same way loads back Hijri.
  TO_Periods hijri("ST", comp(), HEJRY);
  hijri.Setsession_id(kSession);
  // 30 February does not exist in the Gregorian calendar, so this date comes back only if storing
  // and loading leave it untouched.
  hijri.SetYear_Start("1445-02-30");
  EXPECT_EQ(hijri.Save(), 0);
  TO_Periods hijri_again("ST", comp(), GREGORIAN);
  hijri_again.Setsession_id(kSession);
  hijri_again.Load();
  EXPECT_EQ(hijri_again.Date_Type(), HEJRY);
  EXPECT_EQ(hijri_again.Year_Start(), "1445-02-30");
}

TEST_P(Periods_Db_Test, AMoveWhoseSaveFailsLeavesTheWindow) {
  module_row("A", "DS", "2024-01-01", 1, 3, 5);
  TO_Periods* p = Get_Session_Periods(kSession, "DS");
  dict_services_.error_no = -77;  // a failed save earlier in the session's transaction
  for (const Move_Row& row : move_rows()) {
    // This keeps the four rows that start from 1, 3, 5, the same numbers as the stored row. As a
    // failed move puts the window back, the next one starts from 3..5 again.
    if (row.start != 1 || row.first != 3) continue;  // the moves the guard lets through
    EXPECT_EQ(((*p).*row.move)(), -77) << row.name;
    EXPECT_EQ(p->First_Open(), 3) << row.name;
    EXPECT_EQ(p->Last_Open(), 5) << row.name;
  }
  dict_services_.error_no = 0;
  EXPECT_EQ(Text2Int(value_of("SELECT LAST_OPEN" + module_rows_where("DS"))), 5);
  // Once the error is cleared the same object works on from the old window, and 6 is stored, not a
  // number left over from the failed moves.
  EXPECT_EQ(p->Open_period(), 0);
  EXPECT_EQ(Text2Int(value_of("SELECT LAST_OPEN" + module_rows_where("DS"))), 6);
}

TEST_P(Periods_Db_Test, OpenDateCheckAndPeriodNumbersOfTheSession) {
  module_row("A", "DS", "2024-01-01", 3, 3, 4);  // March and April open, February closed for good
  // Columns: date, Check_Period_Open, period number, year order.
  struct Row {
    const char* date;
    int check;
    int period;
    int year;
  };
  // Period numbers and year orders are also given for closed dates; only Check_Period_Open applies
  // the window. So 2024-02-29 passes the check although its period 2 lies outside 3..4.
  const std::vector<Row> rows = {
      {"2024-02-28", kErr_Date_Out_Of_Periods, 2, 1},
      {"2024-02-29", 0, 2, 1},  // the day before the window
      {"2024-03-01", 0, 3, 1},
      {"2024-04-30", 0, 4, 1},
      {"2024-05-01", kErr_Date_Out_Of_Periods, 5, 1},
      {"2025-03-01", kErr_Date_Out_Of_Periods, 15, 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Check_Period_Open(kSession, "DS", row.date), row.check) << row.date;
    EXPECT_EQ(Get_Period_No(kSession, "DS", comp(), row.date), row.period) << row.date;
    EXPECT_EQ(Get_Periods_Period_Num(kSession, "DS", comp(), row.date), row.period) << row.date;
    EXPECT_EQ(Get_Periods_Year_Order(kSession, "DS", comp(), row.date), row.year) << row.date;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Periods_Db_Test, ::testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

// Without the company tables (a database of its own: SQLite only, since the
// MariaDB server keeps the system tables of every test).
class Periods_No_Tables_Test : public Periods_Log_Test {};

TEST_P(Periods_No_Tables_Test, MissingTablesLeaveThePeriodsUninitialized) {
  TO_Periods* p = Get_Session_Periods(kSession, "DS");
  EXPECT_EQ(p->Initialized(), kLogicFalse);
  EXPECT_EQ(p->Year_Start(), "0000-00-00");
  EXPECT_EQ(p->Date_Type(), GREGORIAN);
  // A missing table does not count as a failed save: Save gives 0, so Open_period goes through,
  // unlike with the session error in the test above.
  EXPECT_EQ(p->Save(), 0);
  EXPECT_EQ(p->Open_period(), 0);
  EXPECT_EQ(p->Last_Open(), 1);
  EXPECT_EQ(Check_Period_Open(kSession, "DS", "2024-01-01"), kErr_Date_Out_Of_Periods);
}

INSTANTIATE_TEST_SUITE_P(Engines, Periods_No_Tables_Test, ::testing::Values(Engine::sqlite), engine_name);

}  // namespace
}  // namespace vdo
