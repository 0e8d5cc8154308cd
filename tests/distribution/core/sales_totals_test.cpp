// The sales totals of a date range on each engine: a hand-worked dozen of
// invoices (discount ratios, currency rates, both tax switches, void and
// out-of-range invoices, a line whose item is gone, a payment row), the
// monthly pairs from a first period, the quantity switch, caller
// conditions and report filters, one statement for the whole range, a
// failed read leaving nothing behind, and a seeded random year against one
// aggregate statement written here.
#include "distribution/core/sales_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/query.h"
#include "item_queries_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// An invoice header; empty texts are left null.
struct Inv {
  // Amounts are kept as texts so that an empty one can stand for null, which a number could not
  // do.
  std::string type, id, date;
  std::string after_tax, net, total, rate, void_flag;
  // Only the test of caller conditions names another customer; the other invoices share this one.
  std::string customer = "C1";
};
// A line: item, quantity, price, net, packing units, cost.
struct Line {
  std::string type, id, item, qty, price, net, packs, cost;
};

// Fixture that fills the invoice, line and item tables and runs the totals over the year 2024.
// Tests call make() or add_dozen() before adding rows of their own.
class Sales_Totals_Test : public testing_distr::Item_Queries_Test {
 protected:
  void make() {
    // No test here adds rows to AR_AC_TBL or AP_AC_TBL, so the expected totals hold without an
    // account row for the customer.
    make_tables({"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_ITEM_TBL", "AR_AC_TBL", "AP_AC_TBL"});
  }
  void add(const Inv& inv) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", inv.type);
    rec.Add_Text_Fld("DOC_ID", inv.id);
    rec.Add_Date_Fld("DOC_DATE", inv.date);
    rec.Add_Text_Fld("AR_AC_ID", inv.customer);
    // An empty text leaves its column out of the insert, so the column stays null. CA 6 relies on
    // this for a null CURR_RATE, and the check of the void flag below does the same for VOID.
    for (const auto& [column, value] : {std::pair{"INV_NET_AFTER_TAX", inv.after_tax}, std::pair{"NET_VAL", inv.net},
                                        std::pair{"TOTAL_VAL", inv.total}, std::pair{"CURR_RATE", inv.rate}})
      if (!value.empty()) rec.Add_Num_Fld(column, std::strtold(value.c_str(), nullptr));
    if (!inv.void_flag.empty()) rec.Add_Text_Fld("VOID", inv.void_flag);
    insert("AR_INV_TBL", rec);
  }
  // A line belongs to its invoice by type and number together. Unlike in the header, its number
  // columns are always written, so an empty text would be stored as 0 and not as null.
  void add(const Line& line) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", line.type);
    rec.Add_Text_Fld("DOC_ID", line.id);
    rec.Add_Text_Fld("ITEM_ID", line.item);
    for (const auto& [column, value] : {std::pair{"QTY", line.qty}, std::pair{"PRICE", line.price},
                                        std::pair{"NET_TOTAL", line.net}, std::pair{"PACK_UNITS", line.packs},
                                        std::pair{"COST", line.cost}})
      rec.Add_Num_Fld(column, std::strtold(value.c_str(), nullptr));
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  // A line counts only if its item has a row here. "GONE" is never added, which is how tests make
  // a line of a deleted item.
  void add_item(const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    insert("ST_ITEM_TBL", rec);
  }

  // The hand-worked invoices (see each line for what it adds).
  void add_dozen() {
    make();
    add_item("I1");
    add_item("I2");
    // How the amounts in the notes arise: gross is the sum of quantity times price, times the
    // rate; total is the sum of the line nets without the rate; net is that sum times header net
    // over header total, times the rate. A rate of 0 or null counts as 1, and so does the ratio
    // when the header total is 0. For CA 1 the lines give 60 + 40 = 100, and 100 * 99 / 100 = 99.
    const Inv invoices[] = {
        // type id date after-tax net total rate void
        // CA 1: gross 100, total 100, net 99 (tax 0) / 90, cost 40, qty 6.
        {"CA", "1", "2024-01-10", "99", "90", "100", "0", "0"},
        // CA 2: total 0 (ratio 1), rate 2: gross 100, total 50, net 100, cost 20, qty 2.
        {"CA", "2", "2024-02-05", "50", "40", "0", "2", "0"},
        // CR 1 (the same number as CA 1): gross 200, total 200, net 160 / 150, cost 50, qty 10.
        {"CR", "1", "2024-01-20", "160", "150", "200", "1", "0"},
        // CR 2: the line of a gone item drops out: gross 80, total 80, net 88 / 80, cost 30, qty 3.
        {"CR", "2", "2024-03-03", "88", "80", "80", "0", "0"},
        // RC 1 in March: gross 30, total 30, net 33 / 30, cost 10, qty 1.
        {"RC", "1", "2024-03-15", "33", "30", "30", "0", "0"},
        // RD 1, rate 2: gross 40, total 20, net 40 / 36, cost 10, qty 2.
        {"RD", "1", "2024-02-25", "20", "18", "20", "2", "0"},
        // A void invoice, a payment, two invoices out of the range.
        {"CA", "3", "2024-01-15", "1000", "1000", "1000", "0", "1"},
        {"PR", "1", "2024-02-12", "500", "500", "500", "0", "0"},
        {"CA", "4", "2023-12-31", "1000", "1000", "1000", "0", "0"},
        {"CA", "5", "2025-01-01", "1000", "1000", "1000", "0", "0"},
        // CA 6, VOID and CURR_RATE null: gross 10, total 10, net 10, cost 5, qty 1.
        {"CA", "6", "2024-04-01", "10", "10", "10", "", ""},
        // CR 3 on the range's last day: gross 10, total 10, net 12 / 10, cost 4, qty 1.
        {"CR", "3", "2024-12-31", "12", "10", "10", "0", "0"},
    };
    for (const Inv& inv : invoices) add(inv);
    // Cost is packing units times quantity times cost: CA 1 gives 1*2*10 + 1*4*5 = 40, CR 2 gives
    // 3*1*10 = 30. CA 1 and CR 1 share a number, so a join on the number alone would mix their
    // lines. The lines of the void, payment and out-of-range invoices carry large amounts, so a
    // wrongly counted one shows at once.
    const Line lines[] = {
        {"CA", "1", "I1", "2", "30", "60", "1", "10"},  {"CA", "1", "I2", "4", "10", "40", "1", "5"},
        {"CA", "2", "I1", "1", "50", "50", "2", "10"},  {"CR", "1", "I2", "10", "20", "200", "1", "5"},
        {"CR", "2", "I1", "1", "80", "80", "3", "10"},  {"CR", "2", "GONE", "5", "100", "500", "1", "10"},
        {"RC", "1", "I1", "1", "30", "30", "1", "10"},  {"RD", "1", "I2", "2", "10", "20", "1", "5"},
        {"CA", "3", "I1", "10", "100", "1000", "1", "1"}, {"PR", "1", "I1", "1", "500", "500", "1", "1"},
        {"CA", "4", "I1", "10", "100", "1000", "1", "1"}, {"CA", "5", "I1", "10", "100", "1000", "1", "1"},
        {"CA", "6", "I2", "1", "10", "10", "1", "5"},   {"CR", "3", "I1", "1", "10", "10", "1", "4"},
    };
    for (const Line& line : lines) add(line);
  }

  // Runs the totals for 2024 and expects success. A first period of 0 leaves the monthly pairs at
  // zero, a quantity switch of "1" leaves the quantities at zero, and a tax switch of "1" takes
  // the net before tax instead of after it.
  SA_Sales_Info totals(int first_period, const std::string& qty_switch, const std::string& tax_switch,
                       const TStringList& conditions = {}, const TStringList* filters = nullptr,
                       const O_Query_Params* params = nullptr) {
    SA_Sales_Info rec;
    EXPECT_EQ(Calc_Sales_Totals(rec, kSession, "2024-01-01", "2024-12-31", conditions, filters, first_period,
                                qty_switch, tax_switch, params),
              0);
    return rec;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Totals_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The record's fields by name, as texts, for tables of expected values.
std::map<std::string, std::string> fields_of(const SA_Sales_Info& r) {
  // expect_fields sees only what is listed here, so a field added to the record needs an entry
  // too, or no test would notice it.
  std::map<std::string, std::string> f = {
      {"Gross_Cash", Dec2Text(r.Gross_Cash)},
      {"Total_Cash", Dec2Text(r.Total_Cash)},
      {"Net_Cash", Dec2Text(r.Net_Cash)},
      {"Gross_Credit", Dec2Text(r.Gross_Credit)},
      {"Total_Credit", Dec2Text(r.Total_Credit)},
      {"Net_Credit", Dec2Text(r.Net_Credit)},
      {"Gross_Ret_Cash", Dec2Text(r.Gross_Ret_Cash)},
      {"Total_Ret_Cash", Dec2Text(r.Total_Ret_Cash)},
      {"Net_Ret_Cash", Dec2Text(r.Net_Ret_Cash)},
      {"Gross_Ret_Credit", Dec2Text(r.Gross_Ret_Credit)},
      {"Total_Ret_Credit", Dec2Text(r.Total_Ret_Credit)},
      {"Net_Ret_Credit", Dec2Text(r.Net_Ret_Credit)},
      {"Cash_Sales_Cost", Dec2Text(r.Cash_Sales_Cost)},
      {"Credit_Sales_Cost", Dec2Text(r.Credit_Sales_Cost)},
      {"Returned_Cash_Sales_Cost", Dec2Text(r.Returned_Cash_Sales_Cost)},
      {"Returned_Credit_Sales_Cost", Dec2Text(r.Returned_Credit_Sales_Cost)},
      {"Free_Quantity", Dec2Text(r.Free_Quantity)},
      {"Quantity", Dec2Text(r.Quantity)},
      {"Cash_Quantity", Dec2Text(r.Cash_Quantity)},
      {"Cash_Ret_Quantity", Dec2Text(r.Cash_Ret_Quantity)},
      {"Credit_Quantity", Dec2Text(r.Credit_Quantity)},
      {"Credit_Ret_Quantity", Dec2Text(r.Credit_Ret_Quantity)},
      {"Cash_Free_Quantity", Dec2Text(r.Cash_Free_Quantity)},
      {"Cash_Ret_Free_Quantity", Dec2Text(r.Cash_Ret_Free_Quantity)},
      {"Credit_Free_Quantity", Dec2Text(r.Credit_Free_Quantity)},
      {"Credit_Ret_Free_Quantity", Dec2Text(r.Credit_Ret_Free_Quantity)},
      {"Average_Cost", Dec2Text(r.Average_Cost)},
      {"Total_Cost", Dec2Text(r.Total_Cost)},
      {"Gross_Sales", Dec2Text(r.Gross_Sales)},
      {"Total_Sales", Dec2Text(r.Total_Sales)},
      {"Net_Sales", Dec2Text(r.Net_Sales)},
  };
  // The twelve pairs are separate members, so their addresses are gathered in month order to loop
  // over them. The pointers refer to the caller's record and are used only within this call.
  const T_Sa_Sales_Rec* months[] = {&r.Period_1_Sales, &r.Period_2_Sales,  &r.Period_3_Sales,  &r.Period_4_Sales,
                                    &r.Period_5_Sales, &r.Period_6_Sales,  &r.Period_7_Sales,  &r.Period_8_Sales,
                                    &r.Period_9_Sales, &r.Period_10_Sales, &r.Period_11_Sales, &r.Period_12_Sales};
  for (int m = 0; m < 12; ++m) {
    f["M" + std::to_string(m + 1) + ".Amount"] = Dec2Text(months[m]->Amount);
    f["M" + std::to_string(m + 1) + ".Qty"] = Dec2Text(months[m]->Qty);
  }
  return f;
}

// Every field of the record is 0 but those named.
void expect_fields(const SA_Sales_Info& rec, const std::map<std::string, std::string>& expected) {
  // The loop runs over the record's fields and not over the expected ones, so an amount that lands
  // in a wrong field is caught as well. A misspelt expected name shows up as the real field
  // failing against "0".
  for (const auto& [name, value] : fields_of(rec)) {
    const auto it = expected.find(name);
    // Compared as exact texts, so expected values are written the way Dec2Text prints them, such
    // as "210".
    EXPECT_EQ(value, it != expected.end() ? it->second : "0") << name;
  }
}

// The figures that neither switch changes. Cash gross is 100 + 100 + 10 = 210, credit gross 200 +
// 80 + 10 = 290. The overall figures take returns off: gross sales 210 + 290 - 30 - 40 = 430,
// total sales 160 + 290 - 30 - 20 = 400, total cost 65 + 84 - 10 - 10 = 129.
const std::map<std::string, std::string> kCommon = {
    {"Gross_Cash", "210"},       {"Total_Cash", "160"},         {"Gross_Credit", "290"},
    {"Total_Credit", "290"},     {"Gross_Ret_Cash", "30"},      {"Total_Ret_Cash", "30"},
    {"Gross_Ret_Credit", "40"},  {"Total_Ret_Credit", "20"},    {"Cash_Sales_Cost", "65"},
    {"Credit_Sales_Cost", "84"}, {"Returned_Cash_Sales_Cost", "10"}, {"Returned_Credit_Sales_Cost", "10"},
    {"Total_Cost", "129"},       {"Gross_Sales", "430"},        {"Total_Sales", "400"},
};
// Quantities count packing units: cash 6 + 2 + 1 = 9, credit 10 + 3 + 1 = 14, and the overall 20
// is 9 + 14 less the returned 1 and 2.
const std::map<std::string, std::string> kQuantities = {{"Quantity", "20"},         {"Cash_Quantity", "9"},
                                                        {"Credit_Quantity", "14"},  {"Cash_Ret_Quantity", "1"},
                                                        {"Credit_Ret_Quantity", "2"}};

// Merges tables of expected values. insert keeps the first value of a key, so a later part can add
// fields but cannot override an earlier part.
std::map<std::string, std::string> joined(std::initializer_list<std::map<std::string, std::string>> parts) {
  std::map<std::string, std::string> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

TEST_P(Sales_Totals_Test, HandWorkedDozenByTaxAndQuantitySwitch) {
  add_dozen();
  // Net after tax: cash 99 + 100 + 10 = 209, credit 160 + 88 + 12 = 260, and net sales 209 + 260 -
  // 33 - 40 = 396.
  const std::map<std::string, std::string> after_tax = {
      {"Net_Cash", "209"}, {"Net_Credit", "260"}, {"Net_Ret_Cash", "33"}, {"Net_Ret_Credit", "40"}, {"Net_Sales", "396"}};
  // Net before tax: cash 90 + 100 + 10 = 200 and credit 150 + 80 + 10 = 240. CA 2 gives 100 under
  // both switches, because its header total of 0 sets the ratio to 1. Net sales are 200 + 240 - 30
  // - 36 = 374.
  const std::map<std::string, std::string> before_tax = {
      {"Net_Cash", "200"}, {"Net_Credit", "240"}, {"Net_Ret_Cash", "30"}, {"Net_Ret_Credit", "36"}, {"Net_Sales", "374"}};
  {
    SCOPED_TRACE("tax 0, quantities");
    expect_fields(totals(0, "0", "0"), joined({kCommon, after_tax, kQuantities}));
  }
  {
    SCOPED_TRACE("tax 1, quantities");
    // The tax switch moves only the five net fields; gross, total, cost and quantities stay as
    // they were.
    expect_fields(totals(0, "0", "1"), joined({kCommon, before_tax, kQuantities}));
  }
  {
    SCOPED_TRACE("tax 0, no quantities");
    // Costs are still expected in full here although they are worked out from quantities; only the
    // quantity fields drop to 0.
    expect_fields(totals(0, "1", "0"), joined({kCommon, after_tax}));
  }
}

// Checks how invoices are spread over the twelve pairs. February gives 100 - 40 = 60 with quantity
// 2 - 2 = 0, March gives 88 - 33 = 55 with quantity 3 - 1 = 2.
TEST_P(Sales_Totals_Test, MonthsCountedFromTheFirstPeriod) {
  add_dozen();
  // Month = period - 2 + 1: January's invoices fall before month 1; the RC
  // of March (period 3) takes its net and quantity off month 2, the RD of
  // February off month 1; the payment of February adds nothing.
  const std::map<std::string, std::string> months = {{"M1.Amount", "60"}, {"M1.Qty", "0"},  {"M2.Amount", "55"},
                                                     {"M2.Qty", "2"},     {"M3.Amount", "10"}, {"M3.Qty", "1"},
                                                     {"M11.Amount", "12"}, {"M11.Qty", "1"}};
  // The same nets as without months: the first period shifts only the monthly pairs, and January
  // still counts in the totals of the range.
  const std::map<std::string, std::string> after_tax = {
      {"Net_Cash", "209"}, {"Net_Credit", "260"}, {"Net_Ret_Cash", "33"}, {"Net_Ret_Credit", "40"}, {"Net_Sales", "396"}};
  expect_fields(totals(2, "0", "0"), joined({kCommon, after_tax, kQuantities, months}));
  // Without quantities the months' quantities stay 0 too.
  const std::map<std::string, std::string> amounts_only = {
      {"M1.Amount", "60"}, {"M2.Amount", "55"}, {"M3.Amount", "10"}, {"M11.Amount", "12"}};
  expect_fields(totals(2, "1", "0"), joined({kCommon, after_tax, amounts_only}));
  // From period 1 every month is its own.
  const SA_Sales_Info from_one = totals(1, "0", "0");
  EXPECT_EQ(Dec2Text(from_one.Period_1_Sales.Amount), "259");  // 99 + 160
  EXPECT_EQ(Dec2Text(from_one.Period_3_Sales.Amount), "55");   // 88 - 33
  // December is month 12 here; counted from period 2, the same invoice stood in month 11.
  EXPECT_EQ(Dec2Text(from_one.Period_12_Sales.Amount), "12");
}

TEST_P(Sales_Totals_Test, ConditionsFiltersAndOneStatement) {
  add_dozen();
  // CA 7 of another customer, in range.
  add(Inv{"CA", "7", "2024-05-05", "5", "5", "5", "0", "0", "O'Neil"});
  // Quantity 1 at price 5 and cost 1, so this invoice alone accounts for every figure expected
  // below.
  add(Line{"CA", "7", "I1", "1", "5", "5", "1", "1"});

  O_Query_Params params;
  // The apostrophe is the point of this name: pasted into the statement it would end the text
  // literal early, while a bound value reaches the database unchanged.
  params.Set_Text("CUSTOMER", "O'Neil");
  // The caller's condition with its value bound.
  SA_Sales_Info mine = totals(0, "0", "0", {"INV.AR_AC_ID = :CUSTOMER"}, nullptr, &params);
  // The whole record is compared, so the dozen's invoices must add nothing at all.
  expect_fields(mine, {{"Gross_Cash", "5"}, {"Total_Cash", "5"}, {"Net_Cash", "5"}, {"Cash_Sales_Cost", "1"},
                       {"Quantity", "1"}, {"Cash_Quantity", "1"}, {"Total_Cost", "1"}, {"Gross_Sales", "5"},
                       {"Total_Sales", "5"}, {"Net_Sales", "5"}});
  // A condition's OR stays inside its parentheses.
  SA_Sales_Info either = totals(0, "0", "0", {"INV.FLAG_TYPE = \"RC\" OR INV.FLAG_TYPE = \"RD\""});
  // AND binds tighter than OR. Without parentheses around the condition, the rows matching one
  // half of it would escape the date range and the other limits of the statement.
  EXPECT_EQ(Dec2Text(either.Gross_Cash), "0");
  EXPECT_EQ(Dec2Text(either.Gross_Ret_Cash), "30");
  EXPECT_EQ(Dec2Text(either.Gross_Ret_Credit), "40");
  // A report filter line: only credit documents.
  const TStringList filters = {"INV.FLAG_TYPE IN (\"CR\", \"RD\")"};
  // Filters come in through their own argument beside the conditions, and they must narrow the
  // rows in the same way.
  SA_Sales_Info filtered = totals(0, "0", "0", {}, &filters);
  EXPECT_EQ(Dec2Text(filtered.Gross_Cash), "0");
  EXPECT_EQ(Dec2Text(filtered.Gross_Credit), "290");
  EXPECT_EQ(Dec2Text(filtered.Gross_Ret_Credit), "40");
  // Credit sales less credit returns: 290 - 40 = 250, with no cash part left.
  EXPECT_EQ(Dec2Text(filtered.Gross_Sales), "250");

  // The whole range in one statement, whatever the number of invoices.
  Db_Statement_Trace trace;
  // The trace is set up after the inserts, so it counts only this call. The monthly pairs are
  // asked for as well, and they must not cost a statement of their own.
  totals(1, "0", "0");
  EXPECT_EQ(trace.statements().size(), 1u);
}

// Whatever goes wrong, the caller gets a record of zeros and never old or partial figures. The
// record is filled with a nonzero value again before most of the calls, so that the zeros prove it
// was cleared.
TEST_P(Sales_Totals_Test, BadInputAndFailedReadsLeaveZeroTotals) {
  add_dozen();
  SA_Sales_Info rec;
  // One total and one monthly quantity are set, so that clearing is checked in the nested pairs
  // too.
  rec.Net_Sales = rec.Period_3_Sales.Qty = Decimal::Of_Int(9);
  // An end before the start.
  EXPECT_EQ(Calc_Sales_Totals(rec, kSession, "2024-12-31", "2024-01-01", {}, nullptr, 1, "0", "0"), 0);
  // A reversed range is no error: the call returns 0 and the totals are those of an empty range.
  expect_fields(rec, {});
  // A condition that would close the statement's parentheses.
  rec.Net_Sales = Decimal::Of_Int(9);
  // Wrapped in parentheses this text would read (1=1) OR (1=1): still balanced, but the OR would
  // stand outside the group and cancel the date range. The call has to refuse it with an error.
  EXPECT_EQ(Calc_Sales_Totals(rec, kSession, "2024-01-01", "2024-12-31", {"1=1) OR (1=1"}, nullptr, 0, "0", "0"),
            kErr_Sql_Exec);
  expect_fields(rec, {});
  // A statement the database refuses.
  rec.Net_Sales = Decimal::Of_Int(9);
  // Only a nonzero result is required here, not a particular code.
  EXPECT_NE(Calc_Sales_Totals(rec, kSession, "2024-01-01", "2024-12-31", {"INV.NO_SUCH_COLUMN = 1"}, nullptr, 0, "0",
                              "0"),
            0);
  expect_fields(rec, {});
  // A read that fails after the statement ran: no part of the totals.
  int hits = 0;
  // The plan lives for one pass of the loop and is set before the call it should disturb, so each
  // point is tried on its own.
  for (const Db_Fault_Point point : {Db_Fault_Point::step, Db_Fault_Point::read}) {
    rec.Net_Sales = Decimal::Of_Int(9);
    Db_Fault_Plan plan(point, 1);
    const int rc = Calc_Sales_Totals(rec, kSession, "2024-01-01", "2024-12-31", {}, nullptr, 1, "0", "0");
    // An engine may never pass through one of the points. Such a pass proves nothing and is left
    // out, and the count of hits below makes sure that at least one failure really took place.
    if (!plan.hit()) continue;
    ++hits;
    EXPECT_NE(rc, 0);
    // Rows read before the failure must not show up as part of the totals.
    expect_fields(rec, {});
  }
  EXPECT_GT(hits, 0);
  // A sum beyond the decimal's range.
  add(Inv{"CA", "9", "2024-06-01", "1", "1", "1", "0", "0"});
  // Both large invoices are cash sales, so their lines add up in the same fields: 900000000000
  // twice makes 1800000000000. The overflow has to come back as kErr_Invalid_Data with a cleared
  // record, not as a wrong sum.
  add(Line{"CA", "9", "I1", "1", "900000000000", "900000000000", "1", "0"});
  add(Inv{"CA", "10", "2024-06-02", "1", "1", "1", "0", "0"});
  add(Line{"CA", "10", "I1", "1", "900000000000", "900000000000", "1", "0"});
  EXPECT_EQ(Calc_Sales_Totals(rec, kSession, "2024-01-01", "2024-12-31", {}, nullptr, 0, "0", "0"), kErr_Invalid_Data);
  expect_fields(rec, {});
}

// ---- A seeded random year against one aggregate statement

TEST_P(Sales_Totals_Test, RandomYearEqualsOneAggregateStatement) {
  make();
  // The fixed seed makes a run repeatable with the same build. Other standard libraries may draw
  // other numbers, as the distribution's algorithm is left to them; the test still holds, because
  // the expected values are computed from the rows actually stored.
  std::mt19937 random(20240101);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // CA and CR stand twice, so sales are drawn twice as often as either kind of return. PR and DN
  // are there to be ignored by the totals.
  const char* const kTypes[] = {"CA", "CA", "CR", "CR", "RC", "RD", "PR", "DN"};
  // Includes 0, which counts as a rate of 1, and a fractional rate.
  const char* const kRates[] = {"0", "1", "1", "2", "3.75"};
  // I0 to I39, the same range the lines draw from below; any other item id counts as gone.
  for (int i = 0; i < 40; ++i) add_item("I" + std::to_string(i));
  constexpr int kInvoices = 3000;
  const std::string invoices = physical("AR_INV_TBL"), lines = physical("SA_INVOICES_ITEMS_TBL");
  // One transaction around all the inserts, as a commit for each of several thousand rows would be
  // slow.
  ASSERT_TRUE(setup_->begin());
  for (int i = 0; i < kInvoices; ++i) {
    // The bounds must match the eight entries of kTypes.
    const std::string type = kTypes[pick(0, 7)];
    const std::string id = std::to_string(i);
    char date[16];
    // About one invoice in twenty falls in 2023, outside the range. Days stop at 28, so every
    // drawn date exists in every month.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", pick(0, 19) == 0 ? 2023 : 2024, pick(1, 12), pick(1, 28));
    // One header in ten has a total of 0, which exercises the ratio of 1. The header total is
    // drawn apart from the lines and need not equal their sum; only its ratio to the header net
    // matters.
    const int cents_total = pick(0, 9) == 0 ? 0 : pick(100, 500000);
    // Whole cents, rounded down: 12345 at 85 percent gives 10493. The largest product, 500000 *
    // 100, still fits an int.
    const int cents_net = cents_total * pick(80, 100) / 100;
    Sql_Statement header("INSERT INTO " + invoices +
                         " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, INV_NET_AFTER_TAX, NET_VAL, TOTAL_VAL, CURR_RATE,"
                         " VOID) VALUES (:S, :T, :I, :D, :A, :N, :V, :R, :X)");
    header.bind_text("S", "H" + std::to_string(i));
    header.bind_text("T", type);
    header.bind_text("I", id);
    header.bind_text("D", date);
    header.bind_text("A", std::to_string(cents_net * 1.14 / 100));
    header.bind_text("N", std::to_string(cents_net / 100.0));
    header.bind_text("V", std::to_string(cents_total / 100.0));
    header.bind_text("R", kRates[pick(0, 4)]);
    // One invoice in fifteen is void. The others are split between null and "0", and both must
    // count as not void.
    if (pick(0, 14) == 0) header.bind_text("X", "1");
    else if (pick(0, 1) == 0) header.bind_null("X");
    else header.bind_text("X", "0");
    ASSERT_TRUE(setup_->execute(header)) << setup_->last_error().message;
    // The number of lines, one to five, is drawn once, when the loop starts.
    for (int l = pick(1, 5); l > 0; --l) {
      Sql_Statement line("INSERT INTO " + lines +
                         " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, QTY, PRICE, NET_TOTAL, PACK_UNITS, COST)"
                         " VALUES (:S, :T, :I, :IT, :Q, :P, :N, :U, :C)");
      const int qty = pick(1, 20), price_cents = pick(50, 20000);
      // Invoice and line number together keep the serial unique across all lines.
      line.bind_text("S", "L" + std::to_string(i) + "-" + std::to_string(l));
      line.bind_text("T", type);
      line.bind_text("I", id);
      // One line in fifty names an item that is gone.
      line.bind_text("IT", pick(0, 49) == 0 ? "GONE" : "I" + std::to_string(pick(0, 39)));
      line.bind_text("Q", std::to_string(qty));
      line.bind_text("P", std::to_string(price_cents / 100.0));
      // Divided by 10000 because the product holds both cents and percent: 2 pieces at 500 cents
      // and 90 percent give 90000, which is 9.00.
      line.bind_text("N", std::to_string(qty * price_cents * pick(90, 100) / 10000.0));
      line.bind_text("U", std::to_string(pick(1, 3)));
      line.bind_text("C", std::to_string(pick(10, 5000) / 100.0));
      ASSERT_TRUE(setup_->execute(line)) << setup_->last_error().message;
    }
  }
  // Committed before the totals are read, as another connection would not see the rows of an open
  // transaction.
  ASSERT_TRUE(setup_->commit());

  // One statement: each invoice's amounts, summed per type.
  const std::string per_invoice =
      "SELECT INV.FLAG_TYPE AS T,"
      " SUM(IT.QTY * IT.PRICE) * (CASE WHEN COALESCE(MAX(INV.CURR_RATE), 0) = 0 THEN 1 ELSE MAX(INV.CURR_RATE) END)"
      "   AS GROSS,"
      " SUM(IT.NET_TOTAL) AS TOTAL,"
      " SUM(IT.NET_TOTAL) * (CASE WHEN MAX(INV.TOTAL_VAL) > 0 THEN MAX(INV.INV_NET_AFTER_TAX) / MAX(INV.TOTAL_VAL)"
      "   ELSE 1 END)"
      "   * (CASE WHEN COALESCE(MAX(INV.CURR_RATE), 0) = 0 THEN 1 ELSE MAX(INV.CURR_RATE) END) AS NET,"
      " SUM(IT.PACK_UNITS * IT.QTY * IT.COST) AS COST,"
      " SUM(IT.PACK_UNITS * IT.QTY) AS QTY"
      " FROM " + invoices + " INV JOIN " + lines + " IT ON IT.DOC_ID = INV.DOC_ID AND IT.DOC_TYPE = INV.FLAG_TYPE"
      " JOIN " + physical("ST_ITEM_TBL") + " S ON S.ITEM_ID = IT.ITEM_ID"
      " WHERE INV.DOC_DATE >= '2024-01-01' AND INV.DOC_DATE <= '2024-12-31'"
      " AND (INV.VOID < '1' OR INV.VOID IS NULL)"
      " GROUP BY INV.FLAG_TYPE, INV.DOC_ID";
  // Two levels are needed because ratio and rate belong to the invoice: the inner query works out
  // each invoice, the outer one adds them up by type. The join repeats the header on every line,
  // so the inner query takes header values with MAX, where a SUM would count them once per line.
  Db_Result r = select("SELECT T, SUM(GROSS), SUM(TOTAL), SUM(NET), SUM(COST), SUM(QTY) FROM (" + per_invoice +
                       ") P GROUP BY T");
  // Per type the five sums in the order selected: gross, total, net, cost, quantity at indexes 0
  // to 4.
  std::map<std::string, std::vector<double>> by_type;
  for (r.first(); !r.eof(); r.next())
    for (int c = 1; c <= 5; ++c) by_type[r.value(0).text].push_back(std::atof(r.value(c).text.c_str()));
  // The statement does not filter by type, so PR and DN appear too, which proves the data held
  // documents the totals must leave out. It also guards the indexing below: a missing type would
  // give an empty vector.
  ASSERT_EQ(by_type.size(), 6u);  // CA, CR, RC, RD, PR, DN

  // Tax switch "0", to match the statement above, which takes INV_NET_AFTER_TAX.
  const SA_Sales_Info rec = totals(0, "0", "0");
  // The expected sums pass through floating point, so they are compared within half a cent and not
  // as exact texts.
  auto near = [](Decimal ours, double oracle, const char* what) {
    EXPECT_NEAR(std::atof(Dec2Text(ours).c_str()), oracle, 0.005) << what;
  };
  // The pointers refer to fields of rec and follow the order of the five sums, so each member
  // lines up with one index of the type's vector.
  struct Kind {
    const char* type;
    const Decimal *gross, *total, *net, *cost, *qty;
  };
  for (const Kind& k : {Kind{"CA", &rec.Gross_Cash, &rec.Total_Cash, &rec.Net_Cash, &rec.Cash_Sales_Cost,
                             &rec.Cash_Quantity},
                        Kind{"CR", &rec.Gross_Credit, &rec.Total_Credit, &rec.Net_Credit, &rec.Credit_Sales_Cost,
                             &rec.Credit_Quantity},
                        Kind{"RC", &rec.Gross_Ret_Cash, &rec.Total_Ret_Cash, &rec.Net_Ret_Cash,
                             &rec.Returned_Cash_Sales_Cost, &rec.Cash_Ret_Quantity},
                        Kind{"RD", &rec.Gross_Ret_Credit, &rec.Total_Ret_Credit, &rec.Net_Ret_Credit,
                             &rec.Returned_Credit_Sales_Cost, &rec.Credit_Ret_Quantity}}) {
    SCOPED_TRACE(k.type);
    const std::vector<double>& o = by_type[k.type];
    near(*k.gross, o[0], "gross");
    near(*k.total, o[1], "total");
    near(*k.net, o[2], "net");
    near(*k.cost, o[3], "cost");
    near(*k.qty, o[4], "quantity");
  }
  // The overall figures are checked apart from the four kinds: both sales types less both return
  // types, with PR and DN left out.
  near(rec.Quantity, by_type["CA"][4] + by_type["CR"][4] - by_type["RC"][4] - by_type["RD"][4], "Quantity");
  near(rec.Net_Sales, by_type["CA"][2] + by_type["CR"][2] - by_type["RC"][2] - by_type["RD"][2], "Net_Sales");
}

}  // namespace
}  // namespace vdo
