// The bonus tax by tax group: the bracket rule on a table of cases, and
// `Calc_Group_Tax` on each engine: month rows of its own with earlier
// months of the year, groups from the extra data or the default, a group
// without brackets logged and counted; after a run, the net-bonus rows
// brought to the net rule with the new tax (a hold by hand kept), a paid
// month refused, a failed write rolling everything back, and two periods
// taxed one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "distribution/network/group_tax.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/pay_rules.h"
#include "month_trans_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

Decimal dec(long double value) {
  Decimal d;
  Num2Dec(value, d);
  return d;
}

T_Tax_Brackets scale() {
  T_Tax_Brackets brackets;
  brackets["G1"] = {{dec(10000), dec(0)}, {dec(30000), dec(10)}, {dec(100000), dec(20)}};
  brackets["DEF"] = {{dec(1000000), dec(5)}};
  return brackets;
}

TEST(Group_Tax_Of_Month_Test, TheBracketRule) {
  struct Case {
    const char* name;
    const char* group;
    long double month, prev_bonus, prev_tax;
    long double tax, total_tax, total_bonus;
    std::vector<long double> bracket_taxes;  // the detail rows' taxes
    bool no_brackets;
  };
  const Case cases[] = {
      // base 30,000: 0 + 2,000; the third bracket not reached.
      {"earlier bonus and tax", "G1", 20000, 40000, 500, 1500, 2000, 60000, {0, 2000}, false},
      {"month 0 with earlier tax", "G1", 0, 40000, 500, 0, 0, 40000, {}, false},
      {"negative month", "G1", -10, 40000, 500, 0, 0, 39990, {}, false},
      // base 20,500: 0 + 1,050, less 5,000: never negative.
      {"earlier tax above the total", "G1", 1000, 40000, 5000, 0, 1050, 41000, {0, 1050}, false},
      {"first period of a year", "G1", 30000, 0, 0, 500, 500, 30000, {0, 500}, false},
      // base 150,000: the brackets end at 100,000.
      {"above the last bracket", "G1", 300000, 0, 0, 16000, 16000, 300000, {0, 2000, 14000}, false},
      {"no group: the default", "", 1000, 0, 0, 25, 25, 1000, {25}, false},
      {"a null-like group: the default", " 0 ", 1000, 0, 0, 25, 25, 1000, {25}, false},
      {"a group without brackets", "ZZ", 1000, 0, 30, 0, 0, 1000, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T_Group_Tax_Month row{"D1", c.group, dec(c.month), dec(c.prev_bonus), dec(c.prev_tax)};
    O_Flds result;
    result.Add_Num_Fld("STALE", 1);
    std::vector<T_Group_Tax_Detail> detail;
    bool no_brackets = false;
    ASSERT_EQ(Group_Tax_Of_Month(row, "DEF", scale(), result, &detail, &no_brackets), 0);
    EXPECT_EQ(result.count(), 3);
    EXPECT_EQ(result.AsNum("TAX_AMOUNT"), c.tax);
    EXPECT_EQ(result.AsNum("TOTAL_TAX"), c.total_tax);
    EXPECT_EQ(result.AsNum("TOTAL_BONUS"), c.total_bonus);
    EXPECT_EQ(no_brackets, c.no_brackets);
    ASSERT_EQ(detail.size(), c.bracket_taxes.size());
    for (std::size_t i = 0; i < detail.size(); ++i) EXPECT_EQ(Dec2Num(detail[i].TAX_AMOUNT), c.bracket_taxes[i]);
  }
}

class Group_Tax_Test : public testing_distr::Month_Trans_Db_Test {
 protected:
  void TearDown() override {
    Set_Group_Tax_Fault(0);
    Month_Trans_Db_Test::TearDown();
  }
  void add_bracket(const std::string& group, long double to, long double percent) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_TAX_GROUP", group);
    rec.Add_Num_Fld("TO_AMOUNT", to);
    rec.Add_Num_Fld("TAX_PERCENT", percent);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_TAX_GROUP_DETAIL_TBL", rec), 0);
  }
  void add_scale() {
    add_bracket("G1", 100000, 20);
    add_bracket("G1", 10000, 0);
    add_bracket("G1", 30000, 10);
    add_bracket("DEF", 1000000, 5);
  }
  void set_group(const std::string& distr, const std::string& group) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("TAX_IDENT", group);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_EXTRA_TBL", rec), 0);
  }
  // A month row with its bonus and tax.
  void add_month(const std::string& distr, const std::string& period, long double bonus, long double tax) {
    add_month_result(distr, period, bonus, 0);
    exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") + " SET TAX_AMOUNT = " + Num2Text(tax) +
         " WHERE DISTR_ID = '" + distr + "' AND PERIOD_NO = '" + period + "'");
  }
  long double month_tax(const std::string& distr, const std::string& period) {
    return std::strtold(value_of("SELECT TAX_AMOUNT FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                                 " WHERE DISTR_ID = '" + distr + "' AND PERIOD_NO = '" + period + "'")
                            .c_str(),
                        nullptr);
  }
  // The rows of a query as texts, numbers rounded to 6 decimals (a period
  // number reads as its number).
  std::vector<std::string> rows(const std::string& sql) {
    Db_Result result = select(sql);
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int i = 0; i < static_cast<int>(result.columns().size()); ++i) {
        const auto v = result.value(i);
        std::string text = v.is_null ? "<null>" : v.text;
        char* end = nullptr;
        const long double n = std::strtold(text.c_str(), &end);
        if (!v.is_null && !text.empty() && *end == '\0' && text.find('-') == std::string::npos)
          text = Num2Text(std::round(n * 1e6L) / 1e6L);
        row += (i == 0 ? "" : "|") + text;
      }
      out.push_back(row);
    }
    return out;
  }
  // What a tax run may change.
  std::vector<std::string> snapshot() {
    std::vector<std::string> all;
    for (const auto& [name, sql] : std::vector<std::pair<std::string, std::string>>{
             {"month", "SELECT DISTR_ID,PERIOD_NO,TAX_AMOUNT FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                           " ORDER BY PERIOD_NO,DISTR_ID"},
             {"net", "SELECT DISTR_ID,PERIOD_DATE,EXP_DATE,TRANS_STATUS,ANAME,LNAME,TRANS_AMOUNT FROM " +
                         physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " ORDER BY PERIOD_DATE,DISTR_ID"},
             {"detail", "SELECT DISTR_ID,PERIOD_NO,TO_AMOUNT,TAX_AMOUNT FROM " + physical("DS_TAX_GROUP_DISTR_TBL") +
                            " ORDER BY PERIOD_NO,DISTR_ID,TO_AMOUNT"},
             {"temp", "SELECT DISTR_ID,PERIOD_NO,TAX_AMOUNT FROM " + physical("DS_BONUS_TEMP_TBL") +
                          " ORDER BY PERIOD_NO,DISTR_ID"}})
      for (const std::string& r : rows(sql)) all.push_back(name + ":" + r);
    return all;
  }
  int tax(const std::string& period, T_Group_Tax_Result* result = nullptr) {
    T_Group_Tax_Result local;
    const int rc = Calc_Group_Tax(kSession, period, "", result != nullptr ? result : &local);
    EXPECT_EQ(trans_.depth, 0);
    return rc;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Group_Tax_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Group_Tax_Test, EachDistributorByItsGroupOverTheYearsEarlierMonths) {
  make_month_company("621");
  add_scale();
  put("621", "NO", "DS_TAX_GROUP", "DEF");
  set_group("A1", "G1");
  set_group("A3", "G1");
  set_group("A4", "G1");
  set_group("A5", "ZZ");
  set_group("A6", "ZZ ");
  // A1: earlier bonus 40,000 and tax 500 over two months of the year.
  add_month("A1", "005", 25000, 200);
  add_month("A1", "006", 15000, 300);
  add_month("A1", "007", 20000, 0);
  add_month("A2", "007", 1000, 0);  // no extra data: the default group
  // A month row without a tax still takes the new one (the update skips
  // only rows that hold it already).
  exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") + " SET TAX_AMOUNT = NULL WHERE DISTR_ID = 'A2'");
  add_month("A3", "006", 40000, 300);
  add_month("A3", "007", 0, 99);  // month 0 with earlier tax
  add_month("A4", "006", 40000, 5000);
  add_month("A4", "007", 1000, 0);  // earlier tax above the new total
  add_month("A5", "007", 1000, 7);
  add_month("A6", "007", 2000, 7);
  add_month("A1", "008", 90000, 4);  // a later month: not earlier

  T_Group_Tax_Result result;
  ASSERT_EQ(tax("7", &result), 0) << result.lmessage;
  EXPECT_EQ(result.month_rows, 6);
  EXPECT_EQ(result.no_bracket_distrs, 2);
  struct Expect {
    const char* distr;
    long double tax;
  };
  for (const Expect& e : {Expect{"A1", 1500}, Expect{"A2", 25}, Expect{"A3", 0}, Expect{"A4", 0}, Expect{"A5", 0},
                          Expect{"A6", 0}}) {
    SCOPED_TRACE(e.distr);
    EXPECT_EQ(month_tax(e.distr, "007"), e.tax);
  }
  // Other periods' rows stay.
  EXPECT_EQ(month_tax("A1", "006"), 300);
  EXPECT_EQ(month_tax("A1", "008"), 4);

  EXPECT_EQ(rows("SELECT DISTR_ID,DS_TAX_GROUP,PERIOD_NO,PERIOD_DATE,TAX_PERCENT,TO_AMOUNT,TAX_AMOUNT,PREV_TAX_AMOUNT,"
                 "MONTH_BONUS,TOTAL_BONUS,PREV_BONUS FROM " +
                 physical("DS_TAX_GROUP_DISTR_TBL") + " ORDER BY DISTR_ID,TO_AMOUNT"),
            (std::vector<std::string>{"A1|G1|7|2024-07-01|0|10000|0|500|20000|60000|40000",
                                      "A1|G1|7|2024-07-01|10|30000|2000|500|20000|60000|40000",
                                      "A2||7|2024-07-01|5|1000000|25|0|1000|1000|0",
                                      "A4|G1|7|2024-07-01|0|10000|0|5000|1000|41000|40000",
                                      "A4|G1|7|2024-07-01|10|30000|1050|5000|1000|41000|40000"}));
  EXPECT_EQ(rows("SELECT DISTR_ID,PERIOD_NO,TAX_AMOUNT,PREV_TAX_AMOUNT,PREV_BONUS FROM " + physical("DS_BONUS_TEMP_TBL") +
                 " ORDER BY DISTR_ID"),
            (std::vector<std::string>{"A1|7|1500|500|40000", "A2|7|25|0|0", "A3|7|0|300|40000",
                                      "A4|7|0|5000|40000", "A5|7|0|0|0", "A6|7|0|0|0"}));
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_NE(log_.entries[0].find("\"ZZ\""), std::string::npos) << log_.entries[0];
  EXPECT_NE(log_.entries[0].find("2 distributors"), std::string::npos) << log_.entries[0];
  EXPECT_EQ(progress_.shown.front(), "1:Loading taxes");
  EXPECT_NE(std::find(progress_.shown.begin(), progress_.shown.end(), "1:Loading Distr Bonus"), progress_.shown.end());
  EXPECT_NE(std::find(progress_.shown.begin(), progress_.shown.end(), "1:Calc Distr Taxes"), progress_.shown.end());
  EXPECT_EQ(progress_.shown.back(), "end");

  // Again: the same rows, replaced rather than added.
  const std::vector<std::string> before = snapshot();
  ASSERT_EQ(tax("7"), 0);
  EXPECT_EQ(snapshot(), before);

  // The first period of a year finds no earlier months.
  add_month("A1", "001", 30000, 0);
  ASSERT_EQ(tax("1"), 0);
  EXPECT_EQ(month_tax("A1", "001"), 500);
  EXPECT_EQ(month_tax("A1", "007"), 1500);
}

TEST_P(Group_Tax_Test, APeriodOutsideTheCompanysPeriodsIsRefused) {
  make_month_company("622", 7);
  add_scale();
  add_month("A1", "007", 20000, 9);
  for (const char* period : {"8", "0", "x", ""}) {
    SCOPED_TRACE(period);
    T_Group_Tax_Result result;
    EXPECT_EQ(tax(period, &result), kErr_Date_Out_Of_Periods);
    EXPECT_FALSE(result.lmessage.empty());
  }
  EXPECT_EQ(month_tax("A1", "007"), 9);
}

// The net rule on a month row as stored, with its tax.
long double net_of(const Db_Result& r) {
  const auto n = [&](const char* c) { return std::strtold(r.value(c).text.c_str(), nullptr); };
  return n("PD_BONUS") + n("DIR_BONUS") + n("GOLD_BONUS") + n("SAPHIRE_BONUS") + n("DIAMOND_BONUS") -
         n("EXP_PERCENT_AMOUNT") - n("ACTIVATION_DEDUCTION") - n("DEDUCTIONS") - n("CATALOGS_DISCOUNT") -
         n("TAX_AMOUNT");
}

TEST_P(Group_Tax_Test, AfterARunTheNetRowsFollowTheNewTax) {
  make_saved_fixture("623");
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;
  // D11's row held by hand, with a payment code and an expiry date.
  exec("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
       " SET TRANS_STATUS = '1', ANAME = 'held at the desk', LNAME = 'PC-11', EXP_DATE = '2024-08-31'"
       " WHERE DISTR_ID = 'D11'");
  // No tax for most (nets rise; D01's above 0: a new row); D07 and D10 at
  // half their year's bonus (their nets fall to 0 or below: removed); D11
  // a small tax (its amount changes).
  add_bracket("FREE", 1000000, 0);
  add_bracket("HEAVY", 1000000, 100);
  add_bracket("SMALL", 1000000, 10);
  put("623", "NO", "DS_TAX_GROUP", "FREE");
  set_group("D07", "HEAVY");
  set_group("D10", "HEAVY");
  set_group("D11", "SMALL");

  T_Group_Tax_Result result;
  ASSERT_EQ(tax("7", &result), 0) << result.lmessage;
  EXPECT_GT(result.net_added, 0);
  EXPECT_EQ(result.net_removed, 2);
  EXPECT_GT(result.net_changed, 0);

  Db_Result months = select("SELECT * FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                            " WHERE PERIOD_NO = '007' ORDER BY DISTR_ID");
  int checked = 0;
  for (months.first(); !months.eof(); months.next()) {
    const std::string id = months.value("DISTR_ID").text;
    SCOPED_TRACE(id);
    const long double net = net_of(months);
    Db_Result row = select_bound("SELECT TRANS_AMOUNT,TRANS_STATUS,ANAME,LNAME,EXP_DATE,BONUS_TYPE FROM " +
                                     physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " WHERE DISTR_ID = :V",
                                 id);
    if (net <= 0) {
      EXPECT_TRUE(row.is_empty());
      continue;
    }
    ASSERT_FALSE(row.is_empty());
    ++checked;
    EXPECT_EQ(std::strtold(row.value("TRANS_AMOUNT").text.c_str(), nullptr), Round_Num(net, 0));
    if (id == "D11") {
      EXPECT_EQ(row.value("TRANS_STATUS").text, "1");
      EXPECT_EQ(row.value("ANAME").text, "held at the desk");
      EXPECT_EQ(row.value("LNAME").text, "PC-11");
      EXPECT_EQ(row.value("EXP_DATE").text, "2024-08-31");
    } else {
      // Held exactly when the month row says the bonus is not deserved.
      EXPECT_EQ(row.value("TRANS_STATUS").text, months.value("BONUS_STATUS").text);
    }
  }
  EXPECT_GE(checked, 6);
  EXPECT_TRUE(select_bound("SELECT DISTR_ID FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " WHERE DISTR_ID = :V",
                           "D01")
                  .is_empty() == false);
}

TEST_P(Group_Tax_Test, APaidMonthOrAFailedWriteChangesNothing) {
  make_saved_fixture("624");
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;
  add_bracket("FREE", 1000000, 0);
  put("624", "NO", "DS_TAX_GROUP", "FREE");
  const std::vector<std::string> before = snapshot();

  // A write refused at the first, a middle and a late row.
  for (const int nth : {1, 9, 20}) {
    SCOPED_TRACE(nth);
    Set_Group_Tax_Fault(nth);
    EXPECT_EQ(tax("7"), kErr_Sql_Exec);
    EXPECT_EQ(snapshot(), before);
  }
  Set_Group_Tax_Fault(0);

  O_Flds pay;
  pay.Add_Text_Fld("DISTR_ID", "D11");
  pay.Add_Date_Fld("PERIOD_DATE", "2024-07-01");
  pay.Add_Text_Fld("BONUS_TYPE", "1");
  pay.Add_Num_Fld("PAID_AMOUNT", 3);
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PAY_FOR_DISTR_TBL", pay), 0);
  T_Group_Tax_Result result;
  EXPECT_EQ(tax("7", &result), kDS_Bonus_Is_Paid);
  EXPECT_NE(result.lmessage.find("Bonus is paid"), std::string::npos) << result.lmessage;
  EXPECT_EQ(snapshot(), before);
}

TEST_P(Group_Tax_Test, TwoPeriodsTaxedOneAfterTheOther) {
  make_saved_fixture("625");
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "6", nullptr, &run), 0) << run.lmessage;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;
  add_bracket("SMALL", 1000000, 10);
  put("625", "NO", "DS_TAX_GROUP", "SMALL");
  ASSERT_EQ(tax("6"), 0);
  const std::vector<std::string> june = rows("SELECT DISTR_ID,TAX_AMOUNT FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                                             " WHERE PERIOD_NO = '006' ORDER BY DISTR_ID");
  // July's rows after a change of June's: taxing July leaves June's alone.
  exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") + " SET PD_BONUS_ACTUAL = PD_BONUS_ACTUAL + 1000 WHERE PERIOD_NO = '007'");
  ASSERT_EQ(tax("7"), 0);
  EXPECT_EQ(rows("SELECT DISTR_ID,TAX_AMOUNT FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                 " WHERE PERIOD_NO = '006' ORDER BY DISTR_ID"),
            june);
  EXPECT_GT(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND TAX_AMOUNT > 0"), 0);
}

}  // namespace
}  // namespace vdo
