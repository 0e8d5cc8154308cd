// The open shift, deductions and paid-bonus totals on each engine: the
// later of two open shifts, none open, deductions on both bounds of the
// range, the deductions of one month row, paid totals added beside the
// caller's fields, net-bonus totals with and without tax returns, and ids
// and types that hold quotes.
#include "distribution/core/shift_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/number.h"
#include "data/statements.h"
#include "distr_db_fixture.h"
#include "distribution/core/ds_globals.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;

// Quotes, a semicolon and a comment mark would break a statement if the id were pasted into its
// text. The id has to be found again as plain data.
const std::string kHostile = "it's \"x\"; --";
const std::string kHostile_Type = "'\"%;-";  // types are ten characters wide

// Each test has its own company, and the helpers write rows with only the columns that the totals
// read or return.
class Shift_Totals_Test : public Distr_Db_Test {
 protected:
  void make_tables(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }
  void insert(const std::string& table, O_Flds& rec) { ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0); }

  // Status "1" marks an open shift and "0" one that is not.
  void add_shift(const std::string& id, const std::string& status, const std::string& opened) {
    O_Flds rec;
    rec.Add_Text_Fld("SHIFT_ID", id);
    rec.Add_Text_Fld("SHIFT_STATUS", status);
    rec.Add_Date_Fld("LAST_OPEN_DATE", opened);
    insert("DS_SHIFT_TBL", rec);
  }
  void add_deduction(const std::string& distr, const std::string& from, long double value, const std::string& void_flag) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Num_Fld("NET_VAL", value);
    rec.Add_Text_Fld("VOID", void_flag);
    insert("DS_DISTR_BONUS_DEDUCT_TBL", rec);
  }
  void add_month_row(const std::string& distr, const std::string& period, long double deductions) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("PERIOD_NO", period);
    rec.Add_Num_Fld("DEDUCTIONS", deductions);
    insert("DS_MONTH_CALC_DISTR_TBL", rec);
  }
  std::string month_deductions(const std::string& distr, const std::string& period) {
    Sql_Statement sql("SELECT DEDUCTIONS FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                      " WHERE DISTR_ID = :D AND PERIOD_NO = :P");
    sql.bind_text("D", distr);
    sql.bind_text("P", period);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    return result.is_empty() ? "<none>" : Num2Text(Text2Num(result.value(0).text));
  }
  void add_payment(const std::string& distr, const std::string& type, const std::string& period_date,
                   long double paid, const std::string& voucher, const std::string& aname) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("BONUS_TYPE", type);
    rec.Add_Date_Fld("PERIOD_DATE", period_date);
    rec.Add_Num_Fld("PAID_AMOUNT", paid);
    rec.Add_Text_Fld("DS_PAY_FOR_DISTR", voucher);
    rec.Add_Text_Fld("SL_LOC_ID", "L1");
    rec.Add_Date_Fld("DOC_DATE", period_date);
    rec.Add_Text_Fld("ANAME", aname);
    rec.Add_Text_Fld("LNAME", "name");
    // The card number is built from the voucher, so a test can check that the returned fields come
    // from one and the same payment.
    rec.Add_Text_Fld("ID_CARD", "C-" + voucher);
    insert("DS_PAY_FOR_DISTR_TBL", rec);
  }
  void add_net_bonus(const std::string& distr, const std::string& type, const std::string& period_date,
                     long double trans, long double bonus, long double tax_ret) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("BONUS_TYPE", type);
    rec.Add_Date_Fld("PERIOD_DATE", period_date);
    rec.Add_Num_Fld("TRANS_AMOUNT", trans);
    rec.Add_Num_Fld("BONUS_AMOUNT", bonus);
    rec.Add_Num_Fld("TAX_RET_AMOUNT", tax_ret);
    insert("DS_MONTH_DISTR_NET_BONUS_TBL", rec);
  }

  // The audit columns of the rows written read a pinned clock.
  void SetUp() override {
    Distr_Db_Test::SetUp();
    // The switch is shared state that a test here changes, so its value is kept before the test
    // body runs.
    saved_switch_ = DS_Globals().Tax_Return_Switch;
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 5, 1, 10, 0, 0, 0}; });
  }
  void TearDown() override {
    // The clock and the switch are put back before the base fixture ends the session, so the next
    // test finds them as they were.
    Set_Clock_Source(previous_clock_);
    DS_Globals().Tax_Return_Switch = saved_switch_;
    Distr_Db_Test::TearDown();
  }
  T_Logic saved_switch_ = '\0';
  T_Clock_Source previous_clock_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Shift_Totals_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Shift_Totals_Test, TheOpenShiftIsTheOneOpenedLast) {
  make_tables("956");
  std::string id = "kept";
  std::string date = "kept";
  // S9 has the latest date of all but is not open, so it must never be chosen. With no open shift
  // the call returns its own code and leaves both output texts alone.
  add_shift("S9", "0", "2024-05-01");
  EXPECT_EQ(Get_Open_Shift(kSession, "U1", id, date), kDS_No_Open_Shift);
  EXPECT_EQ(id, "kept");
  EXPECT_EQ(date, "kept");

  add_shift("S1", "1", "2024-03-05");
  // The latest open shift is added between two older ones, so neither the first nor the last row
  // written would give the right answer by luck.
  add_shift(kHostile, "1", "2024-03-09");
  add_shift("S3", "1", "2024-03-01");
  ASSERT_EQ(Get_Open_Shift(kSession, "", id, date), 0);
  EXPECT_EQ(id, kHostile);
  EXPECT_EQ(date, "2024-03-09");
  ASSERT_EQ(Get_Open_Shift(kSession, "another user", id, date), 0) << "the user is not consulted";
  EXPECT_EQ(id, kHostile);
}

TEST_P(Shift_Totals_Test, DeductionsOfARangeAndOfOneMonthRow) {
  make_tables("957");
  // Each amount fills a decimal place of its own, so a total shows which rows went into it. For
  // January, 10 + 200 + 3000 gives 3210; the days just outside the range would add 1 or 40000, and
  // the other distributor 500000.
  add_deduction("D1", "2023-12-31", 1, "0");
  add_deduction("D1", "2024-01-01", 10, "0");   // the first day counts
  add_deduction("D1", "2024-01-15", 200, "1");
  add_deduction("D1", "2024-01-31", 3000, "0");  // the last day counts
  add_deduction("D1", "2024-02-01", 40000, "0");
  add_deduction("D2", "2024-01-15", 500000, "0");
  add_deduction(kHostile, "2024-01-15", 7, "0");

  EXPECT_EQ(Get_Distr_Deductions(kSession, "D1", "2024-01-01", "2024-01-31"), 3210);
  // Extra conditions come as text with bound values and name the table by the alias A. Leaving out
  // the row whose VOID is "1" takes 200 off: 3210 becomes 3010.
  const Sql_Lines live{{"A.VOID = :LIVE"}, {{"LIVE", "0", IS_TEXT, false}}};
  EXPECT_EQ(Get_Distr_Deductions(kSession, "D1", "2024-01-01", "2024-01-31", live), 3010);
  EXPECT_EQ(Get_Distr_Deductions(kSession, kHostile, "2024-01-01", "2024-01-31"), 7);
  EXPECT_EQ(Get_Distr_Deductions(kSession, "D1", "2025-01-01", "2025-12-31"), 0) << "none";
  // This condition closes a bracket early and adds an alternative that is always true, which would
  // undo the limits on distributor and dates. It is not run, and the result is 0, as for a range
  // without rows.
  const Sql_Lines widening{{"A.VOID = '9') OR (1 = 1"}, {}};
  EXPECT_EQ(Get_Distr_Deductions(kSession, "D1", "2024-01-01", "2024-01-31", widening), 0) << "refused";

  add_month_row("D1", "007", 1);
  add_month_row("D1", "008", 1);
  add_month_row("D2", "007", 1);
  add_month_row(kHostile, "007", 1);
  // The period is given as "7" but stored as "007", so it is brought to three digits before the
  // row is looked for. The call for the other id below passes "007", which works as well.
  ASSERT_EQ(Update_Distr_Period_Deductions(kSession, "D1", "7", "2024-01-01", "2024-01-31"), 0);
  EXPECT_EQ(month_deductions("D1", "007"), "3210");
  // The other month and the other distributor keep their 1, so the update is bound to both parts
  // of the key.
  EXPECT_EQ(month_deductions("D1", "008"), "1");
  EXPECT_EQ(month_deductions("D2", "007"), "1");
  ASSERT_EQ(Update_Distr_Period_Deductions(kSession, kHostile, "007", "2024-01-01", "2024-01-31"), 0);
  EXPECT_EQ(month_deductions(kHostile, "007"), "7");
  EXPECT_EQ(month_deductions("D1", "007"), "3210");
}

TEST_P(Shift_Totals_Test, PaidBonusIsAddedBesideTheCallersFields) {
  make_tables("958");
  add_payment("D1", "1", "2024-01-01", 100, "V1", "first");
  add_payment("D1", "2", "2024-02-01", 20, "V3", "second");
  add_payment("D1", "1", "2024-03-01", 3, "V2", "third");
  add_payment("D1", "1", "2024-04-01", 4000, "V9", "later");
  add_payment(kHostile, kHostile_Type, "2024-01-01", 5, "V5", "x");

  O_Flds flds;
  flds.Add_Text_Fld("ANAME", "the caller's");
  // Both bounds count: 100 + 20 + 3 = 123, with the April payment left out. The name already in
  // the list is kept, and only missing fields are added.
  EXPECT_EQ(Get_Distr_Paid_Bonus(kSession, "D1", "", "2024-01-01", "2024-03-01", &flds), 123);
  EXPECT_EQ(flds.AsText("ANAME"), "the caller's");
  EXPECT_EQ(Text2Num(flds.AsText("TOTAL_PAID")), 123);
  // The fields come from V3, the highest voucher in the range, although V2 has a later date.
  EXPECT_EQ(flds.AsText("DS_PAY_FOR_DISTR"), "V3");
  EXPECT_EQ(flds.AsText("ID_CARD"), "C-V3");
  EXPECT_EQ(flds.AsText("SL_LOC_ID"), "L1");

  // Type "1" leaves out the payment of 20, so 103 remains. The field list may be null when only
  // the total is wanted.
  EXPECT_EQ(Get_Distr_Paid_Bonus(kSession, "D1", "1", "2024-01-01", "2024-03-01", nullptr), 103);
  // A type of blanks counts as no type. The range starts on the day of one payment and ends on
  // that of the next: 3 + 4000 = 4003.
  EXPECT_EQ(Get_Distr_Paid_Bonus(kSession, "D1", "  ", "2024-03-01", "2024-04-01", nullptr), 4003);
  EXPECT_EQ(Get_Distr_Paid_Bonus(kSession, kHostile, kHostile_Type, "2024-01-01", "2024-01-01", nullptr), 5);
  EXPECT_EQ(Get_Distr_Paid_Bonus(kSession, "nobody", "", "2024-01-01", "2024-12-31", nullptr), 0);
}

TEST_P(Shift_Totals_Test, NetBonusTotalsTakeTaxReturnsOnlyWithTheSwitch) {
  make_tables("959");
  // The amounts double from row to row, so each set of rows has a sum of its own and a wrong
  // choice cannot give the right total.
  add_net_bonus("D1", "1", "2024-01-01", 100, 10, 1);
  add_net_bonus("D1", "2", "2024-02-01", 200, 20, 2);
  add_net_bonus("D1", "1", "2024-03-01", 400, 40, 4);
  add_net_bonus("D1", "1", "2024-04-01", 800, 80, 8);
  add_net_bonus(kHostile, kHostile_Type, "2024-01-01", 1600, 160, 16);

  // The parameter object never loaded: the switch is not "1".
  DS_Globals().Tax_Return_Switch = '\0';
  // The first three months give 100 + 200 + 400 = 700 and a bonus of 70. The tax returns of these
  // rows add up to 7, yet the total stays 0 while the switch is off.
  T_Paid_Bonus_Totals totals = Get_Distr_Net_Bonus_Totals(kSession, "D1", "", "2024-01-01", "2024-03-01");
  EXPECT_EQ(totals.TOTAL_TRANS_AMOUNT, 700);
  EXPECT_EQ(totals.TOTAL_BONUS_AMOUNT, 70);
  EXPECT_EQ(totals.TOTAL_TAX_RET_AMOUNT, 0);

  DS_Globals().Tax_Return_Switch = kLogicTrue;
  // With the switch on and type "1", the first and third rows remain: 500, 50 and 1 + 4 = 5.
  totals = Get_Distr_Net_Bonus_Totals(kSession, "D1", "1", "2024-01-01", "2024-03-01");
  EXPECT_EQ(totals.TOTAL_TRANS_AMOUNT, 500);
  EXPECT_EQ(totals.TOTAL_BONUS_AMOUNT, 50);
  EXPECT_EQ(totals.TOTAL_TAX_RET_AMOUNT, 5);
  totals = Get_Distr_Net_Bonus_Totals(kSession, kHostile, kHostile_Type, "2024-01-01", "2024-01-01");
  EXPECT_EQ(totals.TOTAL_TRANS_AMOUNT, 1600);
  EXPECT_EQ(totals.TOTAL_TAX_RET_AMOUNT, 16);
  // With no matching row the totals are 0 even with the switch on, so callers get numbers they can
  // use without a check.
  totals = Get_Distr_Net_Bonus_Totals(kSession, "nobody", "", "2024-01-01", "2024-12-31");
  EXPECT_EQ(totals.TOTAL_TRANS_AMOUNT, 0);
  EXPECT_EQ(totals.TOTAL_TAX_RET_AMOUNT, 0);
}

}  // namespace
}  // namespace vdo
