// Cheque titles on each engine: a hand-worked network over the 24 months
// of 2023 and 2024 (monthly "SA" periods from 2023-01-01, so the windows
// cross period 9 to 10 and a year's end) awarded with and without the held
// titles loaded, the refusals that delete nothing, a failing statement that
// rolls the deletion back, the suggestion run, and an oracle: a seeded set
// of 3,000 distributors checked against one grouped query per window and
// title followed by the merge rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "distribution/core/period_points.h"
#include "distribution/network/chique_titles.h"
#include "network_db_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;

TEST(Chique_Title_Rules_Test, WhichRuleCountsAMonth) {
  T_Chique_Title title;
  title.GRP_COUNT = Decimal::Of_Int(3);
  title.GRP_BP = Decimal::Of_Int(2000);
  title.GRP_BP_ALONE = Decimal::Of_Int(5000);
  struct Case {
    const char* name;
    int count, total, rule;
  };
  const Case cases[] = {
      {"both reached", 3, 2000, 1},        {"too few groups", 2, 4999, 0}, {"too few groups, BP alone", 2, 5000, 2},
      {"groups, too little BP", 9, 1999, 0}, {"alone beats nothing else", 0, 9000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Month_Counts_For(title, {Decimal::Of_Int(c.count), Decimal::Of_Int(c.total), 1}), c.rule);
  }
  title.GRP_BP_ALONE = Decimal();
  EXPECT_EQ(Month_Counts_For(title, {Decimal::Of_Int(0), Decimal::Of_Int(9000), 1}), 0);

  // Thresholds: zeros ignored, fractions dropped, the start values kept
  // where every title has a zero.
  std::vector<T_Chique_Title> titles(2);
  Text2Dec("1500.75", titles[0].GRP_BP);
  titles[0].GRP_COUNT = Decimal::Of_Int(4);
  titles[1].GRP_BP = Decimal::Of_Int(0);
  Text2Dec("2.5", titles[1].GRP_COUNT);
  const T_Title_Thresholds min = Title_Thresholds(titles);
  EXPECT_EQ(Dec2Text(min.GRP_BP), "1500");
  EXPECT_EQ(Dec2Text(min.GRP_COUNT), "2");
  EXPECT_EQ(Dec2Text(min.GRP_BP_ALONE), "99999999");
}

class Chique_Titles_Test : public testing_distr::Network_Db_Test {
 protected:
  void SetUp() override {
    Network_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    if (registered_trans_) {
      Register_Session_Trans_State(previous_trans_);
      Free_Session_Periods(kSession);
    }
    Network_Db_Test::TearDown();
  }

  // The company's tables and monthly "SA" periods from 2023-01-01.
  void make_company(const std::string& comp) {
    ASSERT_TRUE(make_network(comp));
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2023-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(36);
  }
  void add_title(const std::string& key, int count, int bp, int alone, int times, int amount,
                 const char* held = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_CHIQUE_TITLE", key);
    rec.Add_Num_Fld("GRP_COUNT", count);
    rec.Add_Num_Fld("GRP_BP", bp);
    rec.Add_Num_Fld("GRP_BP_ALONE", alone);
    rec.Add_Num_Fld("YEAR_TIMES", times);
    rec.Add_Num_Fld("CHIQUE_AMOUNT", amount);
    rec.Add_Text_Fld("HELD", held);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_CHIQUE_TITLE_TBL", rec), 0) << key;
  }
  // Month rows of periods first..last, GRP_BP + PERSONAL_BP = total.
  void add_months(const std::string& distr, int first, int last, int count, int total) {
    for (int p = first; p <= last; ++p) {
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", distr);
      rec.Add_Text_Fld("PERIOD_NO", Period_No_Text(std::to_string(p)));
      rec.Add_Num_Fld("GRP_COUNT", count);
      rec.Add_Num_Fld("GRP_BP", total - 100);
      rec.Add_Num_Fld("PERSONAL_BP", 100);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0) << distr << p;
    }
  }
  void add_award(const std::string& distr, const std::string& title, const std::string& from, const char* old) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("DS_CHIQUE_TITLE", title);
    rec.Add_Text_Fld("FROM_DATE", from);
    rec.Add_Num_Fld("YEAR_TIMES", 0);
    if (old != nullptr) rec.Add_Text_Fld("IS_OLD", old);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_CHIQUE_TITLE_TBL", rec), 0) << distr;
  }

  // The hand-worked network. Titles (count, BP, BP alone, times, amount):
  //   T1 2, 1000, 0, 3, 500;  T2 3, 2000, 5000, 3, 1000;  T3 4, 3000, 0, 8, 2000;
  //   TH held, 1 group and 1 BP: never read.
  // Months (periods 1 = 2023-01 .. 24 = 2024-12):
  //   A  2023-01..03 count 2, 1200 (T1); 2024-01..03 count 3, 2500 (T1, T2)
  //   B  2023-08..11 count 1, 6000 (T2 by the BP alone)
  //   C  2023-01..10 count 5, 3500 (T1, T2, T3 every month)
  //   D  2023-01..03 count 3, 2500; holds T2 from 2022-05
  //   F  2023-01..03 count 2, 1200; holds T3 from 2025-03 (after the range)
  //   G  2023-01..03 count 2, 1200; holds T1 from 2023-06, IS_OLD
  //   H  no months; an award of T3 dated 2023-05 (inside the range)
  //   L  2023-01..12 count 9, 999 (below every threshold)
  void write_network() {
    add_title("T1", 2, 1000, 0, 3, 500);
    add_title("T2", 3, 2000, 5000, 3, 1000);
    add_title("T3", 4, 3000, 0, 8, 2000);
    add_title("TH", 1, 1, 0, 1, 1, "1");
    for (const char* d : {"A", "B", "C", "D", "F", "G", "H", "L"}) add_distr(d, std::string("S") + d, "C1", 1, 1, "");
    add_months("A", 1, 3, 2, 1200);
    add_months("A", 13, 15, 3, 2500);
    add_months("B", 8, 11, 1, 6000);
    add_months("C", 1, 10, 5, 3500);
    add_months("D", 1, 3, 3, 2500);
    add_months("F", 1, 3, 2, 1200);
    add_months("G", 1, 3, 2, 1200);
    add_months("L", 1, 12, 9, 999);
    add_award("D", "T2", "2022-05", nullptr);
    add_award("F", "T3", "2025-03", "0");
    add_award("G", "T1", "2023-06", "1");
    add_award("H", "T3", "2023-05", nullptr);
  }

  // The rows of a result table (those of one distributor when given):
  // distributor, sponsor, title, window, times, amount and group count
  // (numbers as their shortest text), then the months stored and "old" with
  // IS_OLD when it is set.
  std::vector<std::string> rows(const std::string& table, const std::string& distr = "") {
    Db_Result result =
        select("SELECT DISTR_ID,SPONSOR_ID,DS_CHIQUE_TITLE,FROM_DATE,TO_DATE,YEAR_TIMES,CHIQUE_AMOUNT,GRP_COUNT,"
               "MONTH_1,MONTH_2,MONTH_3,MONTH_4,MONTH_5,MONTH_6,IS_OLD FROM " +
               physical(table) + (distr.empty() ? "" : " WHERE DISTR_ID = '" + distr + "'") +
               " ORDER BY DISTR_ID,DS_CHIQUE_TITLE,FROM_DATE");
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      const auto text_of = [&](int i) {
        const auto v = result.value(i);
        std::string text = v.is_null ? "" : v.text;
        if (i >= 5 && i <= 7 && !text.empty()) text = Num2Text(std::strtold(text.c_str(), nullptr));
        return text;
      };
      for (int i = 0; i < 8; ++i) row += (i == 0 ? "" : " ") + text_of(i);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      for (int i = 8; i < 14; ++i)
        if (!text_of(i).empty()) row += " " + text_of(i);
      if (!text_of(14).empty()) row += " old" + text_of(14);
      out.push_back(row);
    }
    return out;
  }
  int run(const char* from, const char* to, T_Logic load_prev, int from_times = 0, int to_times = 0) {
    const int rc = Calc_Chique_Titles(kSession, from, to, load_prev, from_times, to_times);
    EXPECT_EQ(trans_.depth, 0);
    return rc;
  }

  testing_distr::One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Chique_Titles_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Rows: distributor, sponsor, title, window, times, amount, group count,
// months, IS_OLD.
const std::vector<std::string> kKept = {
    "D  T2 2022-05  0",
    "F  T3 2025-03  0 old0",
    "G  T1 2023-06  0 old1",
};
const std::vector<std::string> kAwarded = {
    "A SA T1 2023-01 2023-12 3 500 2 2023-01 2023-02 2023-03",
    // The second window's T1 is given already; T2 needs the fourth window.
    "A SA T2 2023-04 2024-03 3 1000 3 2024-01 2024-02 2024-03",
    // Too few groups, but above T2's BP alone; the months cross 9 to 10.
    "B SB T2 2023-01 2023-12 4 1000 3 2023-08 2023-09 2023-10 2023-11",
    // A month counts for every title; six months kept of ten.
    "C SC T1 2023-01 2023-12 10 500 2 2023-01 2023-02 2023-03 2023-04 2023-05 2023-06",
    "C SC T2 2023-01 2023-12 10 1000 3 2023-01 2023-02 2023-03 2023-04 2023-05 2023-06",
    "C SC T3 2023-01 2023-12 10 2000 4 2023-01 2023-02 2023-03 2023-04 2023-05 2023-06",
};
const char* const kF_T1 = "F SF T1 2023-01 2023-12 3 500 2 2023-01 2023-02 2023-03";

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_P(Chique_Titles_Test, AwardsEachWindowsTitlesNotHeldAndReplacesTheRange) {
  make_company("941");
  write_network();
  // With the held titles loaded: F's T3 dated after the range does not count.
  ASSERT_EQ(run("2023-01-17", "2024-12-02", kLogicTrue), 0);
  std::vector<std::string> expected = kKept;
  expected.insert(expected.end(), kAwarded.begin(), kAwarded.end());
  expected.push_back(kF_T1);
  EXPECT_EQ(sorted(rows("DS_DISTR_CHIQUE_TITLE_TBL")), sorted(expected));
  EXPECT_EQ(progress_.shown.front(), "2:Loading distr. Bonus Data");
  EXPECT_EQ(progress_.shown[1], "1:Process data from  2023-01-01 to 2023-12-31");
  EXPECT_EQ(progress_.shown[4], "1:Merge data for 2023-01-01");
  EXPECT_EQ(progress_.shown[progress_.shown.size() - 2], "1:Merge data for 2024-01-01");
  EXPECT_EQ(progress_.shown.back(), "end");

  // Again without them: the stored awards (F's T3 of 2025 among them) are
  // what the distributors hold; the run's own earlier rows were replaced.
  ASSERT_EQ(run("2023-01-01", "2024-12-31", kLogicFalse), 0);
  expected = kKept;
  expected.insert(expected.end(), kAwarded.begin(), kAwarded.end());
  EXPECT_EQ(sorted(rows("DS_DISTR_CHIQUE_TITLE_TBL")), sorted(expected));

  // A later range holding what is stored: the titles held from before its
  // start are not given again.
  ASSERT_EQ(run("2024-01-01", "2024-12-31", kLogicTrue), 0);
  EXPECT_EQ(sorted(rows("DS_DISTR_CHIQUE_TITLE_TBL")), sorted(expected));
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL")), 0);
}

TEST_P(Chique_Titles_Test, BadRangesAreRefusedBeforeAnythingIsDeleted) {
  make_company("942");
  write_network();
  const std::vector<std::string> before = rows("DS_DISTR_CHIQUE_TITLE_TBL");
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int status;
  };
  const Case cases[] = {
      {"eleven months", "2023-01-01", "2023-11-30", kErr_Invalid_Date},
      {"from after to", "2024-05-01", "2023-01-31", kErr_Invalid_Date},
      {"no date", "2023-13-45", "2024-12-31", kErr_Invalid_Date},
      {"empty date", "", "2024-12-31", kErr_Invalid_Date},
      {"before the periods", "2022-01-01", "2023-12-31", kErr_Date_Out_Of_Periods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.from, c.to, kLogicTrue), c.status);
    EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), before);
  }
  // Inside a caller's transaction the refusal fails it.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Calc_Chique_Titles(kSession, "2023-01-01", "2023-11-30", kLogicTrue, 0, 0), kErr_Invalid_Date);
  EXPECT_EQ(session_.error_no, kErr_Invalid_Date);
  EXPECT_EQ(End_Session_Trans(kSession), kErr_Invalid_Date);
  // Twelve months are one window.
  ASSERT_EQ(run("2023-01-01", "2023-12-31", kLogicTrue), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") + " WHERE DISTR_ID = 'H'"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") +
                     " WHERE FROM_DATE = '2023-01' AND TO_DATE = '2023-12'"),
            6);
}

TEST_P(Chique_Titles_Test, AFailingStatementRollsTheDeletionBack) {
  make_company("943");
  write_network();
  const std::vector<std::string> before = rows("DS_DISTR_CHIQUE_TITLE_TBL");
  int succeeded = 0;
  for (int nth = 1; nth < 100; ++nth) {
    SCOPED_TRACE(nth);
    int rc = 0;
    {
      Db_Fault_Plan fault(Db_Fault_Point::prepare, nth);
      rc = run("2023-01-01", "2024-12-31", kLogicTrue);
      if (!fault.hit()) {
        EXPECT_EQ(rc, 0);
        succeeded = nth;
        break;
      }
    }
    EXPECT_NE(rc, 0);
    EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), before);
  }
  // The deletion, three reads and at least one insert.
  EXPECT_GT(succeeded, 5);
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL").size(), kKept.size() + kAwarded.size() + 1);
}

TEST_P(Chique_Titles_Test, SuggestionsCountWindowsBackFromTheRangesEnd) {
  make_company("944");
  write_network();
  add_title("T4", 1, 6000, 0, 1, 9);  // B's months, one month asked by the title
  const std::vector<std::string> awards = rows("DS_DISTR_CHIQUE_TITLE_TBL");
  // A kept suggestion and one of the range that the run replaces.
  run_setup("INSERT INTO " + physical("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL") +
            " (DISTR_ID,DS_CHIQUE_TITLE,FROM_DATE,IS_OLD) VALUES ('Z','T1','2023-02','1'),('Y','T1','2023-02','0')");
  // Counts of 2 or 3 match. Windows end at 2024-12, 2024-11, ...:
  //   A: 2024-01..03 with T1 and T2 in the last window already;
  //   B: T2 counts by its BP alone and needs its own 3 months: the window
  //      ending 2024-08 (2023-09..11); T4 by its groups: 2 months first
  //      in the window ending 2024-09;
  //   C: 2 months first in the window ending 2024-08 (2023-09, 2023-10),
  //      long before its ten months of 2023 would pass 3;
  //   D, F and G hold what they would be suggested (awards as they stand:
  //   T2 of 2022, T3 of 2025, T1 kept as old); the old suggestion stays.
  ASSERT_EQ(run("2023-01-01", "2024-12-31", kLogicFalse, 2, 3), 0);
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL"),
            (std::vector<std::string>{
                "A SA T1 2024-01 2024-12 3 500 2 2024-01 2024-02 2024-03",
                "A SA T2 2024-01 2024-12 3 1000 3 2024-01 2024-02 2024-03",
                "B SB T2 2023-09 2024-08 3 1000 3 2023-09 2023-10 2023-11",
                "B SB T4 2023-10 2024-09 2 9 1 2023-10 2023-11",
                "C SC T1 2023-09 2024-08 2 500 2 2023-09 2023-10",
                "C SC T2 2023-09 2024-08 2 1000 3 2023-09 2023-10",
                "C SC T3 2023-09 2024-08 2 2000 4 2023-09 2023-10",
                "Z  T1 2023-02 old1",
            }));
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), awards);

  // Exactly 2: A's T1 counts 3 in every window that holds its months, and
  // its T2 matches first in the window ending 2024-02; B's T2 by its BP
  // alone still needs the title's own 3.
  ASSERT_EQ(run("2023-01-01", "2024-12-31", kLogicTrue, 2, 2), 0);
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL", "A"),
            (std::vector<std::string>{"A SA T2 2023-03 2024-02 2 1000 3 2024-01 2024-02"}));
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL", "B"),
            (std::vector<std::string>{"B SB T2 2023-09 2024-08 3 1000 3 2023-09 2023-10 2023-11",
                                      "B SB T4 2023-10 2024-09 2 9 1 2023-10 2023-11"}));
  EXPECT_EQ(rows("DS_DISTR_CHIQUE_TITLE_TBL"), awards);
}

// The seeded set: 3,000 distributors over the 24 months, five titles
// (one with a BP alone), held titles from before the range, old rows and
// rows of the range. The oracle counts each window and title with one
// grouped query over the month rows and merges the windows in order; it
// gives the first month of each row (MIN of the period), the count and the
// window.
TEST_P(Chique_Titles_Test, TheRowsOfAGroupedQueryPerWindowMerged) {
  make_company("945");
  struct Title {
    const char* key;
    int count, bp, alone, times;
  };
  const Title titles[] = {
      {"K1", 2, 1000, 0, 4}, {"K2", 3, 2000, 6000, 4}, {"K3", 4, 3000, 0, 6},
      {"K4", 5, 4000, 9000, 8}, {"K5", 0, 2500, 0, 5},
  };
  for (const Title& t : titles) add_title(t.key, t.count, t.bp, t.alone, t.times, 100);
  constexpr int kDistrs = 3000;
  std::mt19937 random(194);
  const auto id_of = [](int i) {
    char id[16];
    std::snprintf(id, sizeof id, "N%05d", i);
    return std::string(id);
  };
  std::string distrs, months, awards;
  int rows_in_statement = 0;
  const auto flush = [&] {
    if (!months.empty())
      run_setup("INSERT INTO " + physical("DS_MONTH_CALC_DISTR_TBL") +
                " (DISTR_ID,PERIOD_NO,GRP_COUNT,GRP_BP,PERSONAL_BP) VALUES " + months);
    months.clear();
    rows_in_statement = 0;
  };
  for (int i = 0; i < kDistrs; ++i) {
    const std::string id = id_of(i);
    distrs += (distrs.empty() ? "" : ",") + ("('" + id + "','" + id_of(i / 3) + "')");
    if (distrs.size() > 20000) {
      run_setup("INSERT INTO " + physical("DS_DISTR_TBL") + " (DISTR_ID,SPONSOR_ID) VALUES " + distrs);
      distrs.clear();
    }
    for (int p = 1; p <= 24; ++p) {
      const unsigned draw = random() % 100;
      if (draw >= 45) continue;  // no row, or one below every threshold
      const int count = static_cast<int>(random() % 7);
      const int total = static_cast<int>(random() % 10000) + 500;
      months += (months.empty() ? "" : ",") + ("('" + id + "','" + Period_No_Text(std::to_string(p)) + "'," +
                                              std::to_string(count) + "," + std::to_string(total - 200) + ",200)");
      if (++rows_in_statement == 500) flush();
    }
    const unsigned held = random() % 20;
    if (held < 3)  // held from before the range, kept as old, or of the range
      awards += (awards.empty() ? "" : ",") +
                ("('" + id + "','" + titles[random() % 5].key + "','" + (held == 0 ? "2022-04" : "2023-07") + "'," +
                 (held == 1 ? "'1'" : "NULL") + ")");
  }
  flush();
  if (!distrs.empty()) run_setup("INSERT INTO " + physical("DS_DISTR_TBL") + " (DISTR_ID,SPONSOR_ID) VALUES " + distrs);
  run_setup("INSERT INTO " + physical("DS_DISTR_CHIQUE_TITLE_TBL") + " (DISTR_ID,DS_CHIQUE_TITLE,FROM_DATE,IS_OLD) VALUES " +
            awards);

  // The held titles, read before the run.
  std::map<std::string, std::string> held;
  {
    Db_Result r = select("SELECT DISTR_ID,MAX(DS_CHIQUE_TITLE) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") +
                         " WHERE FROM_DATE < '2023-01' OR IS_OLD = '1' GROUP BY DISTR_ID");
    for (r.first(); !r.eof(); r.next()) held[r.value(0).text] = r.value(1).text;
  }
  // The candidate filter: the lowest thresholds, zeros ignored.
  const std::string filter =
      "((A.GRP_COUNT >= 2 AND A.GRP_BP + A.PERSONAL_BP >= 1000) OR A.GRP_BP + A.PERSONAL_BP >= 6000)";
  std::set<std::string> given;  // distributor and title
  std::vector<std::string> expected;
  for (int w = 0; w < 13; ++w) {
    const auto month = [](int period) {
      char text[8];
      std::snprintf(text, sizeof text, "%04d-%02d", 2023 + (period - 1) / 12, (period - 1) % 12 + 1);
      return std::string(text);
    };
    std::vector<std::string> window;
    for (const Title& t : titles) {
      const std::string rule = "((A.GRP_COUNT >= " + std::to_string(t.count) + " AND A.GRP_BP + A.PERSONAL_BP >= " +
                               std::to_string(t.bp) + ")" +
                               (t.alone > 0 ? " OR A.GRP_BP + A.PERSONAL_BP >= " + std::to_string(t.alone) : "") + ")";
      Db_Result r = select("SELECT A.DISTR_ID,B.SPONSOR_ID,COUNT(*),MIN(A.PERIOD_NO) FROM " +
                           physical("DS_MONTH_CALC_DISTR_TBL") + " A, " + physical("DS_DISTR_TBL") +
                           " B WHERE A.DISTR_ID = B.DISTR_ID AND A.PERIOD_NO >= '" +
                           Period_No_Text(std::to_string(w + 1)) + "' AND A.PERIOD_NO <= '" +
                           Period_No_Text(std::to_string(w + 12)) + "' AND " + filter + " AND " + rule +
                           " GROUP BY A.DISTR_ID,B.SPONSOR_ID HAVING COUNT(*) >= " + std::to_string(t.times));
      for (r.first(); !r.eof(); r.next()) {
        const std::string distr = r.value(0).text;
        const auto h = held.find(distr);
        if (h != held.end() && h->second >= t.key) continue;
        if (!given.insert(distr + "/" + t.key).second) continue;
        expected.push_back(distr + " " + r.value(1).text + " " + t.key + " " + month(w + 1) + " " + month(w + 12) +
                           " " + Num2Text(std::strtold(r.value(2).text.c_str(), nullptr)) + " " +
                           month(std::atoi(r.value(3).text.c_str())));
      }
    }
  }
  ASSERT_GT(expected.size(), 1000u);

  ASSERT_EQ(run("2023-01-01", "2024-12-31", kLogicTrue), 0);
  Db_Result r = select("SELECT DISTR_ID,SPONSOR_ID,DS_CHIQUE_TITLE,FROM_DATE,TO_DATE,YEAR_TIMES,MONTH_1 FROM " +
                       physical("DS_DISTR_CHIQUE_TITLE_TBL") + " WHERE FROM_DATE >= '2023-01' AND TO_DATE IS NOT NULL");
  std::vector<std::string> got;
  for (r.first(); !r.eof(); r.next())
    got.push_back(r.value(0).text + " " + r.value(1).text + " " + r.value(2).text + " " + r.value(3).text + " " +
                  r.value(4).text + " " + Num2Text(std::strtold(r.value(5).text.c_str(), nullptr)) + " " +
                  r.value(6).text);
  EXPECT_EQ(sorted(got), sorted(expected));
  // The range's own earlier rows went; the old ones and the earlier ones stayed.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") +
                     " WHERE FROM_DATE = '2023-07' AND TO_DATE IS NULL AND IS_OLD IS NULL"),
            0);
  EXPECT_GT(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") +
                     " WHERE FROM_DATE = '2023-07' AND IS_OLD = '1'"),
            0);
  EXPECT_GT(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_CHIQUE_TITLE_TBL") + " WHERE FROM_DATE = '2022-04'"), 0);
}

}  // namespace
}  // namespace vdo
