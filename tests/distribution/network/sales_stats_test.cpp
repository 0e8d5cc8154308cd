// Daily and period sales statistics on each engine: the sales blocks of a
// day, the qualification counts by running net BP and status letter, saving
// over an earlier row, failures that leave the earlier rows, bad ranges, the
// period figures, and a range computed in one pass against single days.
#include "distribution/network/sales_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/date.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/statements.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/params_db_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Params_Db_Test;

Decimal dec(const char* text) {
  Decimal out;
  EXPECT_EQ(Text2Dec(text, out), 0) << text;
  return out;
}

// The record in one line: each block's non-stock, total, stock, BP, BV and
// count, then the six counts.
std::string text_of(const T_Day_Sales_Rec& rec) {
  std::string out;
  for (const auto& [name, b] : {std::pair{"CA", &rec.CA}, std::pair{"RC", &rec.RC}, std::pair{"CR", &rec.CR},
                                std::pair{"RD", &rec.RD}})
    out += std::string(name) + " " + Dec2Text(b->Non_Stock_Sales) + "," + Dec2Text(b->Total_Sales) + "," +
           Dec2Text(b->Stock_Sales) + "," + Dec2Text(b->BP) + "," + Dec2Text(b->BV) + "," +
           std::to_string(b->Inv_Count) + "; ";
  for (const int n : {rec.New_Start_Count, rec.New_Recruit_Count, rec.New_Active_Count, rec.Active_Count,
                      rec.Inactive_Count, rec.Terminated_Count})
    out += std::to_string(n) + " ";
  return out;
}

const char* const kZero_Block = "0,0,0,0,0,0; ";

class Sales_Stats_Test : public Params_Db_Test {
 protected:
  void SetUp() override {
    Params_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    DS_Module_Start();
    // Each row is written in a transaction of its own, as in a real session.
    session_.keep_transactions = true;
    session_.keep_error_no = true;
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2025, 3, 1, 10, 0, 0, 0}; });
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      Set_Clock_Source(previous_clock_);
      Free_Session_Periods(kSession);
      DS_Module_End();
    }
    Params_Db_Test::TearDown();
  }

  // The company's tables, a minimum recruit BP of 100 and monthly "SA"
  // periods from 2024-01-01.
  void make_company(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
    put(comp, "NO", "DS_MIN_RECRUIT_BP", "100");
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(24);
  }

  void add_distr(const std::string& id, const std::string& join_date, const char* year_status) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Date_Fld("JOIN_DATE", join_date);
    if (year_status != nullptr) rec.Add_Text_Fld("YEAR_STATUS", year_status);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0);
  }

  // An invoice; its sign follows its type (returns -1).
  void add_inv(const std::string& distr, const std::string& type, const std::string& date, long double net,
               long double non_stock, long double bp, long double bv, const char* void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_ID", "I" + std::to_string(++invoices_));
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Num_Fld("INV_NET_AFTER_TAX", net);
    rec.Add_Num_Fld("NON_STOCK_TOTAL", non_stock);
    rec.Add_Num_Fld("TOTAL_BP", bp);
    rec.Add_Num_Fld("TOTAL_BV", bv);
    rec.Add_Num_Fld("VOU_SIGN", type == "RC" || type == "RD" ? -1 : 1);
    if (void_flag != nullptr) rec.Add_Text_Fld("VOID", void_flag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
  }

  // A purchase of points only.
  void buy(const std::string& distr, const std::string& date, long double bp, const std::string& type = "CA") {
    add_inv(distr, type, date, bp, 0, bp, bp);
  }

  // The stored row of a table's key, read back; "<none>" without one.
  std::string stored(const std::string& table, const std::string& key_column, const std::string& key) {
    Db_Result result = select("SELECT * FROM " + physical(table) + " WHERE " + key_column + " = '" + key + "'");
    if (result.is_empty()) return "<none>";
    EXPECT_EQ(result.record_count(), 1) << key;
    O_Flds flds;
    for (std::size_t c = 0; c < result.columns().size(); ++c)
      if (!result.value(static_cast<int>(c)).is_null)
        flds.Add_Num_Fld(result.columns()[c].name, Text2Num(result.value(static_cast<int>(c)).text));
    T_Day_Sales_Rec rec;
    EXPECT_EQ(Day_Sales_Rec_From_Flds(rec, flds), 0);
    return text_of(rec);
  }
  std::string day_row(const std::string& date) { return stored("DS_DAILY_SUMMARY_TBL", "DAY_DATE", date); }
  std::string period_row(const std::string& period) {
    return stored("DS_PERIOD_SUMMARY_TBL", "PERIOD_NO", period);
  }
  int day_rows() { return count_of("SELECT COUNT(*) FROM " + physical("DS_DAILY_SUMMARY_TBL")); }

  // The counts of a stored day: new starts, recruits, new actives, actives.
  std::string day_counts(const std::string& date) {
    const std::string row = day_row(date);
    const std::size_t at = row.rfind("; ");
    return at == std::string::npos ? row : row.substr(at + 2);
  }

  T_Clock_Source previous_clock_;
  bool started_ = false;
  int invoices_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Stats_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Stats_Test, TheBlocksOfADay) {
  make_company("861");
  add_distr("D1", "2020-01-01", nullptr);
  add_inv("D1", "CA", "2024-03-10", 100, 30, 10, 8);
  ASSERT_EQ(Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{}, kStats_Replace), 0);
  EXPECT_EQ(day_row("2024-03-10"),
            std::string("CA 30,100,70,10,8,1; RC ") + kZero_Block + "CR " + kZero_Block + "RD " + kZero_Block +
                "0 0 0 0 0 0 ");

  // One invoice of each type, a void one, one of another type and one of a
  // distributor without a row.
  add_inv("D1", "RC", "2024-03-10", 40, 10, 4, 3);
  add_inv("D1", "CR", "2024-03-10", 200, 0, 20, 16);
  add_inv("D1", "RD", "2024-03-10", 50, 5, 5, 4);
  add_inv("D1", "CA", "2024-03-10", 999, 9, 99, 99, "1");
  add_inv("D1", "XX", "2024-03-10", 999, 9, 99, 99);
  add_inv("D9", "CA", "2024-03-10", 999, 9, 99, 99);
  add_inv("D1", "CA", "2024-03-11", 999, 9, 99, 99, nullptr);
  ASSERT_EQ(Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{}, kStats_Replace), 0);
  EXPECT_EQ(day_row("2024-03-10"),
            "CA 30,100,70,10,8,1; RC 10,40,30,4,3,1; CR 0,200,200,20,16,1; RD 5,50,45,5,4,1; 0 0 0 0 0 0 ");

  // The caller's condition with its value bound.
  T_Day_Sales_Rec rec;
  Init_Day_Sales_Rec(rec);
  ASSERT_EQ(Day_Sales(kSession, "2024-03-10", Sql_Lines{{"A.FLAG_TYPE = :T"}, {{"T", "CR", IS_TEXT, false}}}, rec),
            0);
  EXPECT_EQ(text_of(rec), std::string("CA ") + kZero_Block + "RC " + kZero_Block +
                              "CR 0,200,200,20,16,1; RD " + kZero_Block + "0 0 0 0 0 0 ");
  EXPECT_EQ(Day_Sales(kSession, "2024-03-10", Sql_Lines{{"A.FLAG_TYPE = 'CR'))"}, {}}, rec), kErr_Sql_Exec);

  // The field list and back: stock sales derived, every count kept.
  T_Day_Sales_Rec full;
  full.CA = {dec("30"), dec("100.25"), dec("0"), dec("10.5"), dec("8"), 3};
  full.RD = {dec("1.5"), dec("2"), dec("0"), dec("-3"), dec("4"), 1};
  full.New_Start_Count = 1, full.New_Recruit_Count = 2, full.New_Active_Count = 3, full.Active_Count = 4;
  full.Inactive_Count = 5, full.Terminated_Count = 6;
  O_Flds flds;
  Stats_To_Flds(full, flds);
  EXPECT_EQ(flds.count(), 26);
  EXPECT_EQ(flds.Get(0)->fld_Name(), "NON_ST_CA");
  EXPECT_EQ(flds.Get(25)->fld_Name(), "TERMINATED_COUNT");
  T_Day_Sales_Rec back;
  ASSERT_EQ(Day_Sales_Rec_From_Flds(back, flds), 0);
  EXPECT_EQ(text_of(back), "CA 30,100.25,70.25,10.5,8,3; RC " + std::string(kZero_Block) + "CR " + kZero_Block +
                               "RD 1.5,2,0.5,-3,4,1; 1 2 3 4 5 6 ");
}

TEST_P(Sales_Stats_Test, QualificationByRunningNetBPAndStatusLetter) {
  make_company("862");
  // March 2024 (period 3): the letter of month 2 decides.
  add_distr("A1", "2024-03-05", "9N");
  buy("A1", "2024-03-03", 60);
  buy("A1", "2024-03-05", 50);  // reaches 110 on the 5th
  add_distr("A2", "2024-03-05", "9N");
  buy("A2", "2024-03-05", 120);
  buy("A2", "2024-03-05", 120, "RC");  // returned the same day: nets 0
  add_distr("A3", "2020-01-01", "9N");
  buy("A3", "2024-03-01", 150);  // the period's first day
  buy("A3", "2024-03-04", 10);
  add_distr("A4", "2020-01-01", "9N");
  buy("A4", "2024-02-28", 90);  // February does not count in March
  buy("A4", "2024-03-06", 20);
  buy("A4", "2024-03-07", 100);  // reaches 120 on the 7th
  buy("A4", "2024-03-08", 100, "RD");  // falls back below, then ...
  buy("A4", "2024-03-09", 90);         // ... stands at 110 again
  struct Day {
    const char* date;
    const char* counts;  // new starts, recruits, new actives, actives, 0, 0
  };
  ASSERT_EQ(Calc_Days_Stats(kSession, "2024-03-01", "2024-03-09", Sql_Lines{}, kStats_Replace), 0);
  for (const Day d : {Day{"2024-03-01", "0 1 0 1 0 0 "}, Day{"2024-03-03", "0 0 0 0 0 0 "},
                      Day{"2024-03-04", "0 0 0 0 0 0 "}, Day{"2024-03-05", "2 1 0 1 0 0 "},
                      Day{"2024-03-07", "0 1 0 1 0 0 "}, Day{"2024-03-08", "0 -1 0 -1 0 0 "},
                      Day{"2024-03-09", "0 1 0 1 0 0 "}})
    EXPECT_EQ(day_counts(d.date), d.counts) << d.date;

  // The letters across the years: period 1 has no month before (unknown to
  // every test), period 13 reads month 12, period 14 month 1.
  struct Letter_Case {
    const char* distr;
    const char* year_status;  // null: no text at all
    const char* date;
  };
  const std::vector<Letter_Case> letters = {
      {"L1", "N", "2024-01-10"},           {"L2", "I", "2024-01-10"},
      {"L3", "NNNNNNNNNNNI", "2025-01-10"}, {"L4", "IIIIIIIIIIIN", "2025-01-10"},
      {"L5", "99999999999A", "2025-01-10"}, {"L6", "NNNNNNNNNNN9", "2025-01-10"},
      {"L7", nullptr, "2025-02-10"},       {"L8", "I", "2025-02-10"},
      {"L9", "NI", "2025-02-10"},          {"LA", "A", "2025-02-10"}};
  for (const Letter_Case& c : letters) {
    add_distr(c.distr, "2020-01-01", c.year_status);
    buy(c.distr, c.date, 100);
  }
  struct Count_Case {
    const char* date;
    int recruits, new_actives, actives;
  };
  for (const Count_Case c : {Count_Case{"2024-01-10", 2, 2, 2}, Count_Case{"2025-01-10", 2, 2, 4},
                             Count_Case{"2025-02-10", 2, 2, 4}}) {
    SCOPED_TRACE(c.date);
    int n = -1;
    ASSERT_EQ(Count_Day_Qualified(kSession, "N", c.date, Sql_Lines{}, n), 0);
    EXPECT_EQ(n, c.recruits);
    ASSERT_EQ(Count_Day_Qualified(kSession, "I", c.date, Sql_Lines{}, n), 0);
    EXPECT_EQ(n, c.new_actives);
    ASSERT_EQ(Count_Qualified_Distrs(kSession, "*", c.date, Sql_Lines{}, n), 0);
    EXPECT_EQ(n, c.actives);
  }
  // The caller's condition narrows the qualification (distributor A).
  int n = -1;
  ASSERT_EQ(Count_Qualified_Distrs(kSession, "*", "2025-02-10", Sql_Lines{{"A.DISTR_ID <> :D"}, {{"D", "L8", IS_TEXT, false}}}, n), 0);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(Count_Joined_Distrs(kSession, "2024-03-01", "2024-03-31", Sql_Lines{}, n), 0);
  EXPECT_EQ(n, 2);
}

TEST_P(Sales_Stats_Test, SavingOverADayAndFailuresThatLeaveTheEarlierRow) {
  make_company("863");
  add_distr("D1", "2024-03-10", "9");
  buy("D1", "2024-03-10", 100);
  ASSERT_EQ(Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{}, kStats_Replace), 0);
  buy("D1", "2024-03-10", 50);
  ASSERT_EQ(Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{}, kStats_Replace), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DAILY_SUMMARY_TBL")), 1);
  const std::string before = day_row("2024-03-10");
  EXPECT_EQ(before, "CA 0,150,150,150,150,2; RC " + std::string(kZero_Block) + "CR " + kZero_Block + "RD " +
                        kZero_Block + "1 1 1 1 0 0 ");

  // Every statement of the calculation refused in turn: a failure answers
  // its status and leaves the row; a run that gets through writes the new
  // figures (a refusal the parameter load survives).
  buy("D1", "2024-03-10", 25);
  const std::string after = "CA 0,175,175,175,175,3; RC " + std::string(kZero_Block) + "CR " + kZero_Block +
                            "RD " + kZero_Block + "1 1 1 1 0 0 ";
  std::string current = before;
  int succeeded = 0;
  for (int nth = 1; nth < 200; ++nth) {
    SCOPED_TRACE(nth);
    Db_Fault_Plan fault(Db_Fault_Point::prepare, nth);
    const int rc = Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{}, kStats_Replace);
    if (!fault.hit()) {
      EXPECT_EQ(rc, 0);
      succeeded = nth;
      break;
    }
    if (rc == 0) current = after;
    EXPECT_EQ(day_row("2024-03-10"), current);
  }
  EXPECT_GT(succeeded, 3);
  EXPECT_EQ(day_row("2024-03-10"), "CA 0,175,175,175,175,3; RC " + std::string(kZero_Block) + "CR " + kZero_Block +
                                       "RD " + kZero_Block + "1 1 1 1 0 0 ");

  // Bad ranges write nothing.
  EXPECT_EQ(Calc_Days_Stats(kSession, "2024-03-12", "2024-03-11", Sql_Lines{}, kStats_Replace), kErr_Invalid_Date);
  EXPECT_EQ(Calc_Days_Stats(kSession, "2023-12-30", "2024-01-02", Sql_Lines{}, kStats_Replace),
            kErr_Date_Out_Of_Periods);
  EXPECT_EQ(Calc_Day_Stats(kSession, "2024-13-45", Sql_Lines{}, kStats_Replace), kErr_Invalid_Date);
  EXPECT_EQ(Calc_Day_Stats(kSession, "2024-03-10", Sql_Lines{{"A.DISTR_ID = 'D1'))"}, {}}, kStats_Replace),
            kErr_Sql_Exec);
  EXPECT_EQ(day_rows(), 1);
}

TEST_P(Sales_Stats_Test, ARangeFailingHalfwaySaysWhichDay) {
  make_company("864");
  add_distr("D1", "2024-03-02", "9");
  for (const char* date : {"2024-03-05", "2024-03-20", "2024-04-02", "2024-04-09"}) buy("D1", date, 60);
  ASSERT_EQ(Calc_Days_Stats(kSession, "2024-03-01", "2024-04-10", Sql_Lines{}, kStats_Replace), 0);
  EXPECT_EQ(day_rows(), 41);
  // Mark the earlier rows, then learn how many statements a run makes.
  run_setup("UPDATE " + physical("DS_DAILY_SUMMARY_TBL") + " SET CA_BV = -1");
  int statements = 0;
  {
    Db_Fault_Plan count(Db_Fault_Point::prepare, 1000000);
    ASSERT_EQ(Calc_Days_Stats(kSession, "2024-03-01", "2024-04-10", Sql_Lines{}, kStats_Replace), 0);
    statements = count.seen();
  }
  // Statements failing mid-period and at the end, and the commit of the
  // second period's days.
  for (const auto& [point, nth] : {std::pair{Db_Fault_Point::prepare, statements / 2},
                                   std::pair{Db_Fault_Point::prepare, statements * 3 / 4},
                                   std::pair{Db_Fault_Point::prepare, statements},
                                   std::pair{Db_Fault_Point::commit, 2}}) {
    SCOPED_TRACE(nth);
    run_setup("UPDATE " + physical("DS_DAILY_SUMMARY_TBL") + " SET CA_BV = -1");
    std::string failed;
    int rc = 0;
    {
      Db_Fault_Plan fault(point, nth);
      rc = Calc_Days_Stats(kSession, "2024-03-01", "2024-04-10", Sql_Lines{}, kStats_Replace, &failed);
      ASSERT_TRUE(fault.hit());
    }
    ASSERT_NE(rc, 0);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DAILY_SUMMARY_TBL") +
                       " WHERE CA_BV = -1 AND DAY_DATE < '" + failed + "'"),
              0);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DAILY_SUMMARY_TBL") +
                       " WHERE CA_BV <> -1 AND DAY_DATE >= '" + failed + "'"),
              0);
    EXPECT_EQ(day_rows(), 41);
  }
}

TEST_P(Sales_Stats_Test, APeriodFromItsDaysAndItsMonthRows) {
  make_company("865");
  add_distr("D1", "2024-03-02", "9");
  add_distr("D2", "2024-03-03", "9");
  buy("D1", "2024-03-05", 120);
  add_inv("D2", "CR", "2024-03-06", 80, 20, 8, 6);
  add_inv("D2", "RD", "2024-03-31", 10, 0, 1, 1);
  buy("D2", "2024-04-01", 500);  // the next period
  ASSERT_EQ(Calc_Days_Stats(kSession, "2024-03-01", "2024-04-01", Sql_Lines{}, kStats_Replace), 0);
  struct Month_Row {
    const char* distr;
    const char* status;
  };
  for (const Month_Row m : {Month_Row{"M1", "I"}, Month_Row{"M2", "I"}, Month_Row{"M3", "T"}, Month_Row{"M4", "A"},
                            Month_Row{"M5", ""}, Month_Row{"M6", "I"}}) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", m.distr);
    rec.Add_Text_Fld("PERIOD_NO", std::string(m.distr) == "M6" ? "004" : "003");
    rec.Add_Text_Fld("DISTR_STATUS", m.status);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0);
  }
  ASSERT_EQ(Calc_Period_Stats(kSession, "3", Sql_Lines{{"whatever"}, {}}, kStats_Replace), 0);
  // Stock sales are not filled from the days.
  EXPECT_EQ(period_row("003"), "CA 0,120,120,120,120,1; RC " + std::string(kZero_Block) +
                                   "CR 20,80,60,8,6,1; RD 0,10,10,1,1,1; 2 1 1 1 2 1 ");
  ASSERT_EQ(Calc_Period_Stats(kSession, "003", Sql_Lines{}, kStats_Replace), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_PERIOD_SUMMARY_TBL")), 1);
  EXPECT_EQ(Calc_Period_Stats(kSession, "0", Sql_Lines{}, kStats_Replace), kErr_Date_Out_Of_Periods);
}

TEST_P(Sales_Stats_Test, ARangeGivesWhatItsSingleDaysGive) {
  make_company("866");
  // Twelve distributors with returns, void invoices and joins over
  // 2024-02-10 .. 2024-03-20, statuses of every kind.
  const char* const statuses[] = {"9N", "NI", nullptr, "AN", "II", "N", "9999", "NNN", "IAI", "A", "", "9I"};
  for (int d = 0; d < 12; ++d) {
    const std::string id = "R" + std::to_string(d);
    add_distr(id, "2024-02-" + std::to_string(10 + d), statuses[d]);
    for (int k = 0; k < 6; ++k) {
      const int day = (d * 7 + k * 5) % 40;  // 0..39 from 2024-02-10
      const std::string date = day < 20 ? "2024-02-" + std::to_string(10 + day)
                                        : "2024-03-" + (day - 19 < 10 ? "0" + std::to_string(day - 19)
                                                                      : std::to_string(day - 19));
      const char* type = k == 3 ? "RC" : k == 4 ? "CR" : "CA";
      add_inv(id, type, date, 10 * (k + 1), k, 15 + 10 * d % 40, 5 * k, k == 5 && d % 3 == 0 ? "1" : "0");
    }
  }
  // Invoices of ids with no distributor (one differing only in case) count
  // nowhere.
  add_inv("X9", "CA", "2024-02-12", 500, 0, 500, 500);
  add_inv("r1", "CA", "2024-03-02", 500, 0, 500, 500);
  ASSERT_EQ(Calc_Days_Stats(kSession, "2024-02-10", "2024-03-20", Sql_Lines{}, kStats_Replace), 0);
  ASSERT_EQ(day_rows(), 40);
  std::vector<std::string> range;
  O_Date date(GREGORIAN);
  std::string day = "2024-02-10";
  for (int i = 0; i < 40; ++i) {
    range.push_back(day_row(day));
    date.Set_Date_Buffer(day);
    day = date.Add_Days(1);
  }
  run_setup("DELETE FROM " + physical("DS_DAILY_SUMMARY_TBL"));
  day = "2024-02-10";
  int nonzero_counts = 0;
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(Calc_Day_Stats(kSession, day, Sql_Lines{}, kStats_Replace), 0);
    EXPECT_EQ(day_row(day), range[i]) << day;
    if (day_counts(day) != "0 0 0 0 0 0 ") ++nonzero_counts;
    date.Set_Date_Buffer(day);
    day = date.Add_Days(1);
  }
  EXPECT_GT(nonzero_counts, 10) << "the fixture exercises the counts";

  // A condition takes the joined statements: a neutral one gives the same
  // rows as the pass over the invoices.
  run_setup("DELETE FROM " + physical("DS_DAILY_SUMMARY_TBL"));
  ASSERT_EQ(Calc_Days_Stats(kSession, "2024-02-10", "2024-03-20",
                            Sql_Lines{{"A.DISTR_ID <> :D"}, {{"D", "none", IS_TEXT, false}}}, kStats_Replace),
            0);
  day = "2024-02-10";
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(day_row(day), range[i]) << day;
    date.Set_Date_Buffer(day);
    day = date.Add_Days(1);
  }
}

}  // namespace
}  // namespace vdo
