// The BP offer's counts over a distributor's invoices, on hand-built
// histories, on both engines.
#include <gtest/gtest.h>

#include <string>

#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;
using testing_invoices::Offer_Extra;

Decimal dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

class Offer_Counts_Test : public Offer_Db_Test {};

TEST_P(Offer_Counts_Test, Granted_Times_Net_Of_Returns) {
  distributor("D1");
  offer("OF", "2024-03-01", "2024-03-31", "100", "0");
  prize("OF", "0001", "X", "", "2");
  // 5 of X on the offer's gift lines; a sold X and another offer's X
  // beside them count for nothing.
  inv("CA", "1", "D1", "2024-03-02", "300");
  inv_line("CA", "1", "X", "3", "7", "OF");
  inv_line("CA", "1", "X", "9", "0", "");
  inv("CR", "2", "D1", "2024-03-31", "200");
  inv_line("CR", "2", "X", "2", "7", "OF");
  inv_line("CR", "2", "X", "4", "7", "OTHER");
  // Outside the period, voided, or another distributor's: nothing.
  inv("CA", "3", "D1", "2024-04-01", "200");
  inv_line("CA", "3", "X", "8", "7", "OF");
  inv("CA", "4", "D1", "2024-03-10", "200", "1");
  inv_line("CA", "4", "X", "8", "7", "OF");
  inv("CA", "5", "D2", "2024-03-10", "200");
  inv_line("CA", "5", "X", "8", "7", "OF");

  auto of = load("OF");
  ASSERT_NE(of, nullptr);
  EXPECT_EQ(of->Program_Offer_Times("X", dec("5")), 2);
  EXPECT_EQ(of->Program_Offer_Times("Q", dec("5")), 0);
  EXPECT_EQ(of->Get_Distr_Program_Times("D1", "2024-03-01", "2024-03-31"), 2);
  EXPECT_EQ(of->Distr_Program_Offer_Times("D1", kLogicTrue), 2);
  // Every gift line of the kind: 5 + 4 of X.
  EXPECT_EQ(of->Distr_Program_Offer_Times("D1", kLogicFalse), 4);
  EXPECT_EQ(of->Distr_Program_Offer_prev_Times_bp("D1", kLogicTrue), dec("200"));
  EXPECT_EQ(of->Program_Offer_ST_Qty("D1", "X"), dec("9"));

  // A return of 3 of them.
  inv("RC", "6", "D1", "2024-03-20", "100");
  inv_line("RC", "6", "X", "3", "7", "OF");
  EXPECT_EQ(of->Get_Distr_Program_Times("D1", "2024-03-01", "2024-03-31"), 1);
  EXPECT_EQ(of->Distr_Program_Offer_Times("D1", kLogicTrue), 1);
  EXPECT_EQ(of->Program_Offer_ST_Qty("D1", "X"), dec("6"));
}

TEST_P(Offer_Counts_Test, First_Item_In_Code_Order_Counts) {
  distributor("D1");
  offer("OF", "2024-03-01", "2024-03-31", "100", "0");
  prize("OF", "0001", "Y", "", "1");
  prize("OF", "0002", "X", "", "1");
  inv("CA", "1", "D1", "2024-03-02", "300");
  inv_line("CA", "1", "Y", "3", "7", "OF");
  inv_line("CA", "1", "X", "1", "7", "OF");
  auto of = load("OF");
  EXPECT_EQ(of->Get_Distr_Program_Times("D1", "2024-03-01", "2024-03-31"), 1);
  // The largest item count of the period.
  EXPECT_EQ(of->Distr_Program_Offer_Times("D1", kLogicTrue), 3);
}

TEST_P(Offer_Counts_Test, Category_Offer_Adds_Items_Of_A_Met_Category) {
  master_item("A", "K1");
  master_item("B", "K1");
  master_item("C", "K2");
  Offer_Extra category;
  category.is_category = "1";
  offer("CT", "2024-03-01", "2024-03-31", "100", "0", category);
  prize("CT", "0001", "", "K1", "1");
  prize("CT", "0002", "", "K2", "1");
  // distributor | lines (item, qty) | times: A 2 gives 2, then B 1 adds 1,
  // then C 1 opens K2 at max(3, 1).
  const struct {
    const char* distr;
    int lines;
    int times;
  } cases[] = {{"D1", 1, 2}, {"D2", 2, 3}, {"D3", 3, 3}};
  const char* items[] = {"A", "B", "C"};
  const char* qtys[] = {"2", "1", "1"};
  for (const auto& c : cases) {
    inv("CA", c.distr, c.distr, "2024-03-05", "100");
    for (int i = 0; i < c.lines; ++i) inv_line("CA", c.distr, items[i], qtys[i], "7", "CT");
  }
  auto ct = load("CT");
  for (const auto& c : cases) EXPECT_EQ(ct->Distr_Program_Offer_Times(c.distr, kLogicTrue), c.times) << c.distr;
}

TEST_P(Offer_Counts_Test, Previous_Month_Limits_This_Month) {
  distributor("D1");
  offer("MAR", "2024-03-01", "2024-03-31", "100", "0");
  prize("MAR", "0001", "X", "", "1");
  Offer_Extra limited;
  limited.prev_month = "MAR";
  offer("APR", "2024-04-01", "2024-04-30", "100", "0", limited);
  prize("APR", "0001", "X", "", "1");
  inv("CA", "1", "D1", "2024-03-10", "200");
  inv_line("CA", "1", "X", "2", "7", "MAR");
  inv("CA", "2", "D1", "2024-04-10", "1000");
  inv_line("CA", "2", "X", "1", "7", "APR");

  auto apr = load("APR");
  int prev = -1;
  T_Logic found = kLogicFalse;
  EXPECT_EQ(apr->Get_Prev_Month_Times("D1", prev, found), 0);
  EXPECT_EQ(found, kLogicTrue);
  EXPECT_EQ(prev, 2);
  // Granted 1 of 2: 1 more, though the points would give 9.
  EXPECT_EQ(apr->Distr_Remaining_Offer_Times("D1", 0), 9);
  EXPECT_EQ(apr->Distr_Deserve_Program_Offer_Times("D1", 0), 1);
  // Granted 2 of 2: nothing more, whatever the points.
  inv("CA", "3", "D1", "2024-04-11", "5000");
  inv_line("CA", "3", "X", "1", "7", "APR");
  EXPECT_EQ(apr->Distr_Deserve_Program_Offer_Times("D1", 1000), 0);
  // Without a previous month: -1, not found.
  auto mar = load("MAR");
  EXPECT_EQ(mar->Get_Prev_Month_Times("D1", prev, found), -1);
  EXPECT_EQ(found, kLogicFalse);
  // A previous-month code that no longer exists counts 0: nothing due.
  Offer_Extra lost;
  lost.prev_month = "GONE";
  offer("MAY", "2024-05-01", "2024-05-31", "100", "0", lost);
  EXPECT_EQ(load("MAY")->Distr_Deserve_Program_Offer_Times("D1", 1000), 0);
}

TEST_P(Offer_Counts_Test, Catalogue_At_Most_Once) {
  distributor("D1");
  offer("CAT", "2024-03-01", "2024-03-31", "100", "4");
  prize("CAT", "0001", "K", "", "1");
  inv("CA", "1", "D1", "2024-03-02", "300");
  auto cat = load("CAT");
  EXPECT_EQ(cat->Distr_Deserve_Program_Offer_Times("D1", 0), 1);
  EXPECT_EQ(cat->Distr_Deserve_Program_Offer_Times("D1", -250), 0);
  inv("CA", "2", "D1", "2024-03-03", "0");
  inv_line("CA", "2", "K", "1", "13", "CAT");
  EXPECT_EQ(cat->Distr_Deserve_Program_Offer_Times("D1", 0), 0);
}

TEST_P(Offer_Counts_Test, Deserved_Times_With_And_Without_Another_Offer) {
  distributor("D1");
  offer("OF", "2024-03-01", "2024-03-31", "100", "0");
  prize("OF", "0001", "X", "", "1");
  inv("CA", "1", "D1", "2024-03-02", "450");
  inv_line("CA", "1", "X", "1", "7", "OF");
  inv("RC", "2", "D1", "2024-03-03", "100");
  auto of = load("OF");
  // Alone in its period: points 350 + 50 give 4, less 1 granted.
  EXPECT_EQ(TC_DS_OFFER_BP::Other_Offer_Valid_On(kSession, "OF", "2024-03-01"), kLogicFalse);
  EXPECT_EQ(of->Distr_Deserve_Program_Offer_Times("D1", 50), 3);
  EXPECT_EQ(of->Distr_Month_Program_Offer_Times("D1", 50), 4);
  EXPECT_EQ(of->Distr_Month_Program_Offer_Times("D1", -400), 0);
  // With another offer valid on its first day: points less the points the
  // grants consumed (1 x 100).
  offer("OTHER", "2024-02-15", "2024-03-01", "1000", "2");
  EXPECT_EQ(TC_DS_OFFER_BP::Other_Offer_Valid_On(kSession, "OF", "2024-03-01"), kLogicTrue);
  EXPECT_EQ(of->Distr_Used_Offer_BP("D1", "2024-03-01", "2024-03-31"), 100);
  EXPECT_EQ(of->Distr_Deserve_Program_Offer_Times("D1", 50), 3);
  EXPECT_EQ(of->Distr_Deserve_Program_Offer_Times("D1", -260), 0);
  EXPECT_EQ(of->Distr_Remaining_Offer_Times("D1", 50), 3);
}

TEST_P(Offer_Counts_Test, Used_Points_Of_Grants) {
  distributor("D1");
  offer("OF", "2024-03-01", "2024-03-31", "100", "0");
  prize("OF", "0001", "X", "", "2");
  offer("BIG", "2024-03-01", "2024-03-31", "250", "0");
  prize("BIG", "0001", "Y", "", "1");
  // Per invoice the largest tag, item and quantity of its gift lines.
  inv("CA", "1", "D1", "2024-03-02", "500");
  inv_line("CA", "1", "X", "4", "7", "OF");  // 2 times x 100
  inv("CA", "2", "D1", "2024-03-03", "500");
  inv_line("CA", "2", "Y", "1", "7", "BIG");  // 1 time x 250
  inv("RC", "3", "D1", "2024-03-04", "100");
  inv_line("RC", "3", "X", "2", "7", "OF");  // -1 time x 100
  // A grant naming an offer that no longer exists counts 0.
  inv("CA", "4", "D1", "2024-03-05", "500");
  inv_line("CA", "4", "X", "4", "7", "DELETED");
  auto of = load("OF");
  EXPECT_EQ(of->Distr_Used_Offer_BP("D1", "2024-03-01", "2024-03-31"), 350);
  EXPECT_EQ(of->Distr_Used_Offer_BP("D1", "2024-03-03", "2024-03-31"), 150);
  EXPECT_EQ(of->Distr_Used_Offer_BP("D2", "2024-03-01", "2024-03-31"), 0);
  // 1400 points - 350 used = 10 times.
  EXPECT_EQ(of->Distr_Remaining_Offer_Times("D1", 0), 10);
}

TEST_P(Offer_Counts_Test, Activation_Offer) {
  distributor("D1");
  Offer_Extra activation;
  activation.max_bp = "300";
  offer("ACT", "2024-03-01", "2024-03-31", "100", "2", activation);
  prize("ACT", "0001", "X", "", "1");
  // Earlier invoices of the period: 200 points, granted twice.
  inv("CA", "1", "D1", "2024-03-02", "120");
  inv_line("CA", "1", "X", "1", "11", "ACT");
  inv("CR", "2", "D1", "2024-03-03", "80");
  inv_line("CR", "2", "X", "1", "11", "ACT");
  // Voided, at another location, or the invoice itself: not counted.
  inv("CA", "3", "D1", "2024-03-04", "900", "1");
  inv_line("CA", "3", "X", "5", "11", "ACT");
  inv("CA", "4", "D1", "2024-03-04", "900", "0", "L2");
  inv("CA", "NEW", "D1", "2024-03-10", "250");

  EXPECT_EQ(Distr_Other_Inv_BP(kSession, "ACT", "L1", "D1", "NEW", "2024-03-01", "2024-03-31", false), 200);
  EXPECT_EQ(Distr_Other_Inv_BP(kSession, "ACT", "L1", "D1", "NEW", "2024-03-01", "2024-03-31", true), 1100);
  auto act = load("ACT");
  // 200 + 250 - 200 = 250 open, capped at 300 - 200 = 100: once.
  EXPECT_EQ(act->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("250")), 1);
  // Outside the period: nothing.
  EXPECT_EQ(act->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-04-01", dec("250")), 0);
  // All locations count with DS_ACTIVATION_FOR_COMP, still capped.
  params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "1");
  EXPECT_EQ(act->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("250")), 1);
  params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "0");

  Offer_Extra capped = activation;
  capped.max_bp = "200";
  offer("AC2", "2024-03-01", "2024-03-31", "100", "2", capped);
  prize("AC2", "0001", "X", "", "1");
  inv("CA", "5", "D1", "2024-03-05", "0");
  inv_line("CA", "5", "X", "2", "11", "AC2");
  EXPECT_EQ(load("AC2")->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("250")), 0);

  // Without a cap: 200 + 250 - 200 = 250, twice.
  Offer_Extra open;
  offer("AC3", "2024-03-01", "2024-03-31", "100", "2", open);
  prize("AC3", "0001", "X", "", "1");
  inv("CA", "6", "D1", "2024-03-05", "0");
  inv_line("CA", "6", "X", "2", "11", "AC3");
  EXPECT_EQ(load("AC3")->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("250")), 2);

  // FOR_ALL_INV: the invoice alone, earlier grants ignored.
  Offer_Extra alone;
  alone.for_all_inv = "1";
  alone.max_bp = "300";
  offer("AC4", "2024-03-01", "2024-03-31", "100", "2", alone);
  prize("AC4", "0001", "X", "", "1");
  inv("CA", "7", "D1", "2024-03-05", "0");
  inv_line("CA", "7", "X", "3", "11", "AC4");
  auto ac4 = load("AC4");
  EXPECT_EQ(ac4->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("250")), 2);
  EXPECT_EQ(ac4->get_activation_offer_times("L1", "D1", "CA", "NEW", "2024-03-10", dec("99")), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Offer_Counts_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
