// The late-bonus table and the month totals on each engine, over a fixture
// distributor whose months are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "distribution/network/pay_late.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// Loads one distributor's payable, paid and held bonus months and compares whole rows, totals and
// refusals with fixed expected values. Rows go in through the add_ helpers of Pay_Db_Test,
// Load_Late_Bonus_Table reads them into an O_Data_Table under the limits built by rules(), and the
// result is then flattened by rows_of or added up by Sum_Late_Bonus_Table. Each test first makes a
// company with a number of its own, since the helpers insert into that company's tables. The last
// test skips the table and checks the month totals, which come back as named fields.
class Pay_Late_Test : public Pay_Db_Test {
 protected:
  // The distributor (a hostile id) at the reference date 2024-05-25 with
  // S 2, N 3, D 20 (the table starts at 2024-02-01):
  //   2024-01  120, before the table's start;
  //   2024-02  70, paid earlier (voucher V7 at centre C1, card 123);
  //   2024-03  80 (expired 04-10: its window is May 20-31) and a held row
  //            of 15 ("Court order");
  //   2024-04  60, expired 05-10 and its first window not open before June;
  //   2024-05  120, current up to 06-10;
  // and a named bonus of May and another distributor's May row besides.
  static constexpr const char* kDistr = "O'N%\xE3";
  // The amounts are chosen so that a wrongly picked row shows in the totals: if either 999 row
  // leaked into May, this month's sum would be 1119 instead of 120. The company must be made
  // first, because the other calls insert into its tables.
  void make_fixture(const std::string& comp) {
    make_pay_company(comp);
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_net(kDistr, "2024-01-01", "1", 120, "0", "2024-02-10");
    add_net(kDistr, "2024-02-01", "1", 70, "0", "2024-03-10");
    add_net(kDistr, "2024-03-01", "1", 80, "0", "2024-04-10");
    add_net(kDistr, "2024-03-01", "1", 15, "1", "2024-04-10", "Court order", "001160");
    add_net(kDistr, "2024-04-01", "1", 60, "0", "2024-05-10");
    add_net(kDistr, "2024-05-01", "1", 120, "0", "2024-06-10");
    add_net(kDistr, "2024-05-01", "2", 999, "0", "2024-06-10");
    add_net("OTHER", "2024-05-01", "1", 999, "0", "2024-06-10");
    add_paid("V7", kDistr, "2024-02-01", "1", 70, "C1", "2024-03-05", "123", "by hand");
  }
  // The limits are passed as text and parsed by Text2Dec, so 119.99 is held exactly. The default
  // of "0" for both minimums leaves the fixture's rows allowed. The checks are EXPECT because a
  // function that returns a value cannot use ASSERT.
  static T_Pay_Rules rules(const char* max_bonus = "0", const char* max_late = "0") {
    T_Pay_Rules r;
    r.start_late_months = 2;
    r.late_months = 3;
    r.late_day_no = 20;
    EXPECT_EQ(Text2Dec(max_bonus, r.max_bonus_as_items), 0);
    EXPECT_EQ(Text2Dec(max_late, r.max_late_bonus_as_items), 0);
    return r;
  }
  // Each row as "month|paid|held|balance|status|this month|active|printed|
  // colour|anotes|lnotes|prev paid|centre|centre names|paid date|remarks|allowed".
  static std::vector<std::string> rows_of(const O_Data_Table& t) {
    // The separator depends on the row text being non-empty, which works because PERIOD_DATE comes
    // first and is filled; later empty cells still get their bar, so positions stay fixed.
    std::vector<std::string> rows;
    for (int r = 0; r < t.Rows_Count(); ++r) {
      std::string row;
      for (const char* c : {"PERIOD_DATE", "PAID_AMOUNT", "HELD_AMOUNT", "Bonus_Balance", "TRANS_STATUS",
                            "BONUS_FOR_THIS_MONTH", "ACTIVE", "PRINTED", "ROW_COLOR", "PAID_ANOTES", "PAID_LNOTES",
                            "PREV_PAID", "PAID_SERVICE_CENTER", "PAID_SERVICE_CENTER_LNAME", "PAID_DATE", "AREMARKS",
                            "ALLOWED"})
        row += (row.empty() ? "" : "|") + t.Get_Cell_AsText(c, r);
      rows.push_back(row);
    }
    return rows;
  }
};

// Both engines are held to the same expected texts, so dates and amounts must read back alike from
// each.
INSTANTIATE_TEST_SUITE_P(Engines, Pay_Late_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Late_Test, TheFixtureDistributorsMonths) {
  make_fixture("931");
  O_Data_Table table;
  ASSERT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "1", "2024-05-25", fw_from_none, table), 0);
  // The ids are compared in order, so adding, renaming or moving a column fails here even when the
  // cell values stay right.
  std::vector<std::string> names;
  for (int c = 0; c < table.Columns_Count(); ++c) names.push_back(table.Get_Column_Item(c)->Id());
  EXPECT_EQ(names, (std::vector<std::string>{"DISTR_ID", "PAID_AMOUNT", "HELD_AMOUNT", "PERIOD_DATE", "BONUS_BALANCE",
                                             "TRANS_STATUS", "BONUS_FOR_THIS_MONTH", "ACTIVE", "PRINTED", "ROW_COLOR",
                                             "PAID_ANOTES", "PAID_LNOTES", "PREV_PAID", "PAID_SERVICE_CENTER",
                                             "PAID_SERVICE_CENTER_ANAME", "PAID_SERVICE_CENTER_LNAME", "PAID_DATE",
                                             "AREMARKS", "LREMARKS", "ALLOWED"}));
  // January and April give no row at all, while the paid February stays as a grey, inactive one:
  // its 70 moves to PREV_PAID and PAID_AMOUNT is 0, so it cannot be paid again. March and May are
  // both active, and only May carries the this-month flag.
  const std::vector<std::string> expected = {
      "2024-02-01|0|0|70|0|0|0|0|8421504|" + Utf8_To_Cp1256("رقم البطاقة = 123") +
          "|ID Card = 123|70|C1|First centre|2024-03-05|by hand|1",
      "2024-03-01|80|0|80|0|0|1|1|0|||0|||||1",
      "2024-05-01|120|0|120|0|1|1|1|0|||0|||||1",
  };
  EXPECT_EQ(rows_of(table), expected);
  EXPECT_EQ(table.Get_Cell_AsText("DISTR_ID", 0), kDistr);
  EXPECT_EQ(table.Get_Cell_AsText("PAID_SERVICE_CENTER_ANAME", 0), Utf8_To_Cp1256("المركز الأول"));
  // The this-month flag splits the sums: May's 120 goes to one, March's 80 to the other, and
  // February adds 0.
  Decimal this_month, late;
  ASSERT_EQ(Sum_Late_Bonus_Table(table, this_month, late), 0);
  EXPECT_EQ(Dec2Text(this_month), "120");
  EXPECT_EQ(Dec2Text(late), "80");

  // Shown, the held month stays too, yellow, its amount moved aside.
  ASSERT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "1", "2024-05-25", fw_for_show, table), 0);
  // The held row sorts after March's payable row. Its 15 appears only in HELD_AMOUNT, with amount
  // and balance 0, and its ANAME and LNAME come out as the two notes.
  EXPECT_EQ(rows_of(table), (std::vector<std::string>{
                                expected[0], expected[1],
                                "2024-03-01|0|15|0|1|0|0|0|65535|Court order|001160|0|||||1",
                                expected[2]}));
  // The named bonus is current only up to its expiry: May, then nothing.
  ASSERT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "2", "2024-05-25", fw_from_none, table), 0);
  EXPECT_EQ(table.Rows_Count(), 1);
  // 2024-06-11 is the first day after the expiry of 2024-06-10. The same table object is loaded
  // again, so a count of 0 also shows that the earlier row was cleared.
  ASSERT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "2", "2024-06-11", fw_from_none, table), 0);
  EXPECT_EQ(table.Rows_Count(), 0);
}

// A total must exceed its minimum, not just reach it: May's 120 fails against 120 and passes
// against 119.99, and March's 80 fails against 80 and passes against 79. Missing either minimum
// blocks every row, including those of the other kind. The shipment and show modes ignore both
// limits.
TEST_P(Pay_Late_Test, BelowTheCashMinimumNoRowIsAllowed) {
  make_fixture("932");
  O_Data_Table table;
  // Columns: monthly minimum, late minimum, mode, ALLOWED of every row.
  struct Case {
    const char* max_bonus;
    const char* max_late;
    t_ds_from_what mode;
    const char* allowed;
  };
  for (const Case& c : {Case{"120", "0", fw_from_none, "0"}, Case{"119.99", "0", fw_from_none, "1"},
                        Case{"0", "80", fw_from_none, "0"}, Case{"0", "79", fw_from_none, "1"},
                        Case{"120", "80", fw_from_shipment, "1"}, Case{"120", "80", fw_for_show, "1"}}) {
    ASSERT_EQ(Load_Late_Bonus_Table(rules(c.max_bonus, c.max_late), kSession, kDistr, "", "2024-05-25", c.mode, table),
              0);
    // Without this an empty table would pass, as the loop below would check nothing.
    ASSERT_GT(table.Rows_Count(), 0);
    for (int r = 0; r < table.Rows_Count(); ++r)
      EXPECT_EQ(table.Get_Cell_AsText("ALLOWED", r), c.allowed) << c.max_bonus << "/" << c.max_late << " row " << r;
  }
  // Nothing allowed sums to nothing.
  ASSERT_EQ(Load_Late_Bonus_Table(rules("120"), kSession, kDistr, "1", "2024-05-25", fw_from_none, table), 0);
  // The same months gave 120 and 80 in the first test; here the sum still succeeds but skips rows
  // whose ALLOWED is 0.
  Decimal this_month, late;
  ASSERT_EQ(Sum_Late_Bonus_Table(table, this_month, late), 0);
  EXPECT_TRUE(this_month.Is_Zero() && late.Is_Zero());
}

// Each call has one wrong argument, so its status points to one check. The fixture holds rows for
// this distributor, so the empty table comes from the refusals and not from missing data.
TEST_P(Pay_Late_Test, BadInputReadsNothing) {
  make_fixture("933");
  O_Data_Table table;
  EXPECT_EQ(Load_Late_Bonus_Table(rules(), kSession, "0", "1", "2024-05-25", fw_from_none, table),
            kDS_Invalid_Distr_Id);
  EXPECT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "3", "2024-05-25", fw_from_none, table),
            kErr_Invalid_Data);
  EXPECT_EQ(Load_Late_Bonus_Table(rules(), kSession, kDistr, "1", "25/05/2024", fw_from_none, table),
            kErr_Invalid_Date);
  EXPECT_EQ(table.Rows_Count(), 0);
}

TEST_P(Pay_Late_Test, MonthTotalsInDecimals) {
  make_pay_company("934");
  // Added in binary doubles, 0.1 + 0.2 + 0.3 gives 0.6000000000000001, so the exact text "0.6"
  // below needs decimal addition.
  for (long double amount : {0.10L, 0.20L, 0.30L}) add_net("D01", "2024-03-01", "1", amount, "0", "2024-04-10");
  add_net("D01", "2024-03-01", "2", 5, "0", "2024-04-10");
  add_paid("V1", "D01", "2024-03-01", "2", 5, "C9", "2024-04-03", "77", "cash");
  O_Flds flds;
  ASSERT_EQ(Get_Distr_Month_Bonus_Totals(kSession, "D01", "1", "2024-03-01", "2024-03-31", flds), 0);
  EXPECT_EQ(flds.Fld_Is_Exist("Month_TRANS_AMOUNT")->AsText(), "0.6");
  EXPECT_EQ(flds.Fld_Is_Exist("Month_BONUS_AMOUNT")->AsText(), "0.6");
  // V1 pays type 2, so the totals of type 1 must show nothing paid and an empty voucher, though
  // distributor and month are the same.
  EXPECT_EQ(flds.Fld_Is_Exist("Paid_Month_net_Bonus")->AsText(), "0");
  EXPECT_EQ(flds.Fld_Is_Exist("TAX_RET_AMOUNT")->AsText(), "0");
  EXPECT_EQ(flds.Fld_Is_Exist("DS_PAY_FOR_DISTR")->AsText(), "");
  O_Flds named;
  ASSERT_EQ(Get_Distr_Month_Bonus_Totals(kSession, "D01", "2", "2024-03-01", "2024-03-31", named), 0);
  EXPECT_EQ(named.Fld_Is_Exist("Paid_Month_net_Bonus")->AsText(), "5");
  EXPECT_EQ(named.Fld_Is_Exist("TOTAL_PAID")->AsText(), "5");
  // These values come from the payment row itself, not from the bonus row.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"DS_PAY_FOR_DISTR", "V1"}, {"SL_LOC_ID", "C9"}, {"DOC_DATE", "2024-04-03"}, {"ANAME", "cash"},
           {"ID_CARD", "77"}})
    EXPECT_EQ(named.Fld_Is_Exist(name)->AsText(), value) << name;
  O_Flds none;
  EXPECT_EQ(Get_Distr_Month_Bonus_Totals(kSession, "-", "1", "2024-03-01", "2024-03-31", none), kDS_Invalid_Distr_Id);
  EXPECT_EQ(Get_Distr_Month_Bonus_Totals(kSession, "D01", "9", "2024-03-01", "2024-03-31", none), kErr_Invalid_Data);
  // Only the end date is wrong here, a 32nd of March, so the start date being valid is not enough.
  EXPECT_EQ(Get_Distr_Month_Bonus_Totals(kSession, "D01", "1", "2024-03-01", "2024-03-32", none), kErr_Invalid_Date);
  // The same field list went through all three refusals, so none of them may leave a field behind.
  EXPECT_EQ(none.count(), 0);
}

}  // namespace
}  // namespace vdo
