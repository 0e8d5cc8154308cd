// Period points and net BP/BV on each engine: the rebuilt period rows
// against a plain GROUP BY over one small invoice set, rebuilds of one
// distributor, one period and everything, period numbers that begin one
// another, the net figures with discounts, returns, truncation, a downline
// by its code, the caller's bound condition and the period's dates.
#include "distribution/core/period_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/statements.h"
#include "distr_db_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;
using Rows = std::vector<std::string>;

// One invoice; a null text leaves its column null.
struct Invoice {
  const char* distr;
  const char* period;
  const char* type;
  const char* date;
  long double bp;
  long double bv;
  int sign;
  long double disc;
  const char* void_flag;
};

class Period_Points_Test : public Distr_Db_Test {
 protected:
  void make_tables(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }

  void add_invoices(const std::vector<Invoice>& invoices) {
    for (const Invoice& inv : invoices) {
      O_Flds rec;
      if (inv.distr != nullptr) rec.Add_Text_Fld("DISTR_ID", inv.distr);
      rec.Add_Text_Fld("PERIOD_NO", inv.period);
      rec.Add_Text_Fld("FLAG_TYPE", inv.type);
      rec.Add_Date_Fld("DOC_DATE", inv.date);
      rec.Add_Num_Fld("TOTAL_BP", inv.bp);
      rec.Add_Num_Fld("TOTAL_BV", inv.bv);
      rec.Add_Num_Fld("VOU_SIGN", inv.sign);
      rec.Add_Num_Fld("DISC_RATIO", inv.disc);
      if (inv.void_flag != nullptr) rec.Add_Text_Fld("VOID", inv.void_flag);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
    }
  }

  void add_distr(const std::string& id, const std::string& icode) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Text_Fld("ICODE", icode);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0);
  }

  void add_period_row(const std::string& distr, const std::string& period, long double bp) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("PERIOD_NO", period);
    rec.Add_Num_Fld("BP", bp);
    rec.Add_Num_Fld("BV", bp);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_PERIOD_TBL", rec), 0);
  }

  // Rows "DISTR_ID|PERIOD_NO|BP|BV" of a select of those four columns, the
  // numbers in their one text form.
  Rows rows_of(const std::string& sql) {
    Db_Result result = select(sql);
    Rows rows;
    for (int i = 0; i < result.record_count(); ++i, result.next()) {
      const auto num = [&](int column) { return Num2Text(Text2Num(result.value(column).text)); };
      rows.push_back(result.value(0).text + "|" + result.value(1).text + "|" + num(2) + "|" + num(3));
    }
    return rows;
  }
  Rows stored_rows() {
    return rows_of("SELECT DISTR_ID, PERIOD_NO, BP, BV FROM " + physical("DS_DISTR_PERIOD_TBL") +
                   " ORDER BY DISTR_ID, PERIOD_NO");
  }
  // The period figure as a plain GROUP BY over the invoices.
  Rows grouped_rows() {
    return rows_of("SELECT DISTR_ID, PERIOD_NO, SUM(TOTAL_BP * VOU_SIGN), SUM(TOTAL_BV * VOU_SIGN) FROM " +
                   physical("AR_INV_TBL") +
                   " WHERE FLAG_TYPE IN ('CA', 'CR', 'RC', 'RD') AND DISTR_ID IS NOT NULL"
                   " AND (VOID IS NULL OR VOID <> '1') GROUP BY DISTR_ID, PERIOD_NO ORDER BY DISTR_ID, PERIOD_NO");
  }

  // The "SA" periods of the company: monthly from 2024-01-01.
  void open_periods() {
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
  }
  // The audit columns of the rows written read a pinned clock.
  void SetUp() override {
    Distr_Db_Test::SetUp();
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 5, 1, 10, 0, 0, 0}; });
  }
  void TearDown() override {
    Set_Clock_Source(previous_clock_);
    Free_Session_Periods(kSession);
    Distr_Db_Test::TearDown();
  }
  T_Clock_Source previous_clock_;

  // D1 of period 007 counts CA 100, CR 40, RC -10, RD -5 and the invoice
  // with VOID null 7: BP 132, BV 66.
  const std::vector<Invoice> invoices_ = {
      {"D1", "007", "CA", "2024-07-02", 100, 50, 1, 0, "0"},
      {"D1", "007", "CR", "2024-07-03", 40, 20, 1, 0, "0"},
      {"D1", "007", "RC", "2024-07-04", 10, 5, -1, 0, "0"},
      {"D1", "007", "RD", "2024-07-05", 5, 2, -1, 0, "0"},
      {"D1", "007", "CA", "2024-07-06", 1000, 1000, 1, 0, "1"},     // void
      {"D1", "007", "CA", "2024-07-07", 7, 3, 1, 0, nullptr},        // VOID null
      {"D1", "007", "DN", "2024-07-08", 30, 30, 1, 0, "0"},          // not counted
      {nullptr, "007", "CA", "2024-07-09", 500, 500, 1, 0, "0"},     // no distributor
      {"D1", "008", "CA", "2024-08-01", 11, 11, 1, 0, "0"},          // next period
      {"D2", "007", "CA", "2024-07-10", 60, 60, 1, 0, "0"},
      {"it's \"x\"", "007", "CR", "2024-07-11", 3, 3, 1, 0, "0"},
  };
};

INSTANTIATE_TEST_SUITE_P(Engines, Period_Points_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST(Period_No_Text, CanonicalThreeDigitTexts) {
  // given, canonical
  const std::pair<const char*, const char*> cases[] = {
      {"7", "007"},  {"007", "007"}, {"0007", "007"}, {" 7 ", "007"}, {"10", "010"},  {"100", "100"},
      {"1234", "1234"}, {"0", "000"}, {"", ""},      {"  ", ""},     {"7a", "7a"}, {"-7", "-7"},
  };
  for (const auto& [given, canonical] : cases) EXPECT_EQ(Period_No_Text(given), canonical) << given;
}

TEST_P(Period_Points_Test, RebuiltRowsAreTheInvoicesGroupedByDistributorAndPeriod) {
  make_tables("951");
  add_invoices(invoices_);
  // Stale rows of every kind are replaced.
  add_period_row("D1", "007", 999);
  add_period_row("D9", "003", 999);

  // Inside the caller's transaction: its rollback takes the rebuild back.
  ASSERT_EQ(db_->Start_Transaction(), 0);
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "", ""), 0);
  ASSERT_EQ(db_->Rollback_DB(), 0);
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|999|999", "D9|003|999|999"}));

  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "", ""), 0);
  EXPECT_EQ(stored_rows(), grouped_rows());
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|132|66", "D1|008|11|11", "D2|007|60|60", "it's \"x\"|007|3|3"}));
}

TEST_P(Period_Points_Test, RebuildOfOneDistributorOrPeriodLeavesTheOtherRows) {
  make_tables("952");
  add_invoices(invoices_);
  add_period_row("D1", "007", 999);
  add_period_row("D1", "008", 999);
  add_period_row("D2", "007", 999);

  // The period in any form means "007"; the hostile id is bound.
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "D1", "7"), 0);
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|132|66", "D1|008|999|999", "D2|007|999|999"}));
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "it's \"x\"", "0007"), 0);
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|132|66", "D1|008|999|999", "D2|007|999|999", "it's \"x\"|007|3|3"}));
  // Every period of one distributor.
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "D1", ""), 0);
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|132|66", "D1|008|11|11", "D2|007|999|999", "it's \"x\"|007|3|3"}));
  // One period of every distributor.
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "", " 7"), 0);
  EXPECT_EQ(stored_rows(), (Rows{"D1|007|132|66", "D1|008|11|11", "D2|007|60|60", "it's \"x\"|007|3|3"}));
}

TEST_P(Period_Points_Test, PeriodsThatBeginOneAnotherAreKeptApart) {
  make_tables("953");
  add_invoices({{"D1", "009", "CA", "2024-09-01", 9, 9, 1, 0, "0"},
                {"D1", "010", "CA", "2024-10-01", 10, 10, 1, 0, "0"},
                {"D1", "099", "CA", "2031-03-01", 99, 99, 1, 0, "0"},
                {"D1", "100", "CA", "2032-04-01", 100, 100, 1, 0, "0"}});
  ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "", ""), 0);
  const Rows all = {"D1|009|9|9", "D1|010|10|10", "D1|099|99|99", "D1|100|100|100"};
  ASSERT_EQ(stored_rows(), all);

  struct Case {
    const char* period;  // deleted
    Rows left;
  };
  const Case cases[] = {
      {"9", {"D1|010|10|10", "D1|099|99|99", "D1|100|100|100"}},
      {"10", {"D1|009|9|9", "D1|099|99|99", "D1|100|100|100"}},
      {"99", {"D1|009|9|9", "D1|010|10|10", "D1|100|100|100"}},
      {"100", {"D1|009|9|9", "D1|010|10|10", "D1|099|99|99"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Delete_Distr_Period_Rows(kSession, "D1", c.period), 0) << c.period;
    EXPECT_EQ(stored_rows(), c.left) << c.period;
    ASSERT_EQ(Rebuild_Distr_Period_BP(kSession, "D1", c.period), 0) << c.period;
    EXPECT_EQ(stored_rows(), all) << c.period;
  }
  ASSERT_EQ(Delete_Distr_Period_Rows(kSession, "", ""), 0);
  EXPECT_TRUE(stored_rows().empty()) << "both empty empty the table";
}

TEST_P(Period_Points_Test, NetFiguresAfterDiscountsAndReturns) {
  make_tables("954");
  add_distr("N1", "01001");
  add_distr("N2", "0100101001");
  add_distr("N3", "01002");
  add_distr("it's \"x\"", "0100101002");
  add_invoices({
      {"N1", "001", "CA", "2024-01-10", 100, 40, 1, 10, "0"},   // 90 after the discount
      {"N1", "001", "RC", "2024-01-20", 20, 10, -1, 0, "0"},    // a return: -20
      {"N1", "001", "CR", "2024-01-21", 50, 50, 1, 0, "1"},     // void
      {"N1", "001", "DN", "2024-01-22", 50, 50, 1, 0, "0"},     // not counted
      {"N1", "002", "CA", "2024-02-01", 1000, 1000, 1, 0, "0"},  // after the dates
      {"N2", "001", "CR", "2024-01-15", 99.9L, 10, 1, 0, nullptr},
      {"N3", "001", "CA", "2024-01-15", 0, 0, 1, 0, "0"},
      {"N3", "001", "RD", "2024-01-16", 0.5L, 0.5L, -1, 0, "0"},
      {"it's \"x\"", "001", "CA", "2024-01-17", 5, 5, 1, 0, "0"},
      {"NONE", "001", "CA", "2024-01-17", 500, 500, 1, 0, "0"},  // no distributor row
  });

  T_Net_BP_BV net;
  ASSERT_EQ(Distr_Net_BP_BV(kSession, "N1", "2024-01-01", "2024-01-31", {}, net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), 70);
  EXPECT_EQ(Round_Num(net.BV, 6), 26);

  // distributor, from, to, truncated net BP
  struct Case {
    const char* distr;
    const char* from;
    const char* to;
    int bp;
  };
  const Case cases[] = {
      {"N1", "2024-01-01", "2024-01-31", 70}, {"N1", "2024-01-10", "2024-01-10", 90},  // both bounds count
      {"N1", "", "", 1070},                   {"N2", "2024-01-01", "2024-01-31", 99},  // 99.9
      {"N3", "2024-01-01", "2024-01-31", 0},                                           // -0.5
      {"it's \"x\"", "2024-01-01", "2024-01-31", 5}, {"nobody", "", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Get_Distr_Net_BP(kSession, c.distr, c.from, c.to, {}), c.bp) << c.distr << " " << c.from;

  // The downline of 01001 is N1, N2 and the hostile id; a prefix with LIKE
  // wild cards matches literally.
  ASSERT_EQ(Calc_Net_BP_BV(kSession, "01001", "2024-01-01", "2024-01-31", {}, net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), Round_Num(70 + 99.9L + 5, 6));
  ASSERT_EQ(Calc_Net_BP_BV(kSession, "0100101001", "", "", {}, net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), Round_Num(99.9L, 6));
  ASSERT_EQ(Calc_Net_BP_BV(kSession, "0100_", "", "", {}, net), 0);
  EXPECT_EQ(net.BP, 0);

  // The caller's condition is bound, and joined to the distributor's.
  const Sql_Lines cash{{"A.FLAG_TYPE = :TYPE"}, {{"TYPE", "CA", IS_TEXT, false}}};
  ASSERT_EQ(Distr_Net_BP_BV(kSession, "N1", "2024-01-01", "2024-01-31", cash, net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), 90);
  const Sql_Lines hostile{{"A.FLAG_TYPE = :TYPE"}, {{"TYPE", "CA' OR '1'='1", IS_TEXT, false}}};
  ASSERT_EQ(Calc_Net_BP_BV(kSession, "", "", "", hostile, net), 0);
  EXPECT_EQ(net.BP, 0);
  const Sql_Lines widening{{"A.FLAG_TYPE = 'XX') OR (1 = 1"}, {}};
  net.BP = 5;
  EXPECT_EQ(Distr_Net_BP_BV(kSession, "N1", "", "", widening, net), kErr_Sql_Exec);
  EXPECT_EQ(net.BP, 0) << "refused, nothing read";
}

TEST_P(Period_Points_Test, NetFiguresOfAPeriodTakeItsDates) {
  make_tables("955");
  add_distr("N1", "01001");
  add_distr("N2", "0100101001");
  add_invoices({
      {"N1", "001", "CA", "2024-01-31", 10, 10, 1, 0, "0"},
      {"N1", "001", "CA", "2024-02-01", 20, 20, 1, 0, "0"},  // period 2 by its date
      {"N1", "002", "CA", "2024-02-29", 40, 40, 1, 50, "0"},
      {"N2", "002", "CR", "2024-02-10", 8, 8, 1, 0, "0"},
      {"N1", "003", "CA", "2024-03-01", 80, 80, 1, 0, "0"},
  });

  T_Net_BP_BV net;
  ASSERT_EQ(Distr_Net_BP_BV_Of_Period(kSession, "N1", "2", net), 0);
  EXPECT_EQ(net.BP, 0) << "the company has no periods set up";
  open_periods();
  ASSERT_EQ(Distr_Net_BP_BV_Of_Period(kSession, "N1", "2", net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), 40);
  ASSERT_EQ(Distr_Net_BP_BV_Of_Period(kSession, "N1", "001", net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), 10);
  ASSERT_EQ(Net_BP_BV_Of_Period(kSession, "01001", "002", {}, net), 0);
  EXPECT_EQ(Round_Num(net.BP, 6), 48);
  ASSERT_EQ(Net_BP_BV_Of_Period(kSession, "01001", "0", {}, net), 0);
  EXPECT_EQ(net.BP, 0) << "no period 0";
}

}  // namespace
}  // namespace vdo
