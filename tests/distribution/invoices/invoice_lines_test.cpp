// The invoice line model: prices, discounts and BP as tables of cases,
// refused figures, the return screen's fixed prices, the BP basis of the
// discounted offer rows, the minimum-BP rule, the other sums, and seeded
// random invoices edited line by line whose running sums must equal a
// recomputation from nothing after every edit.
#include "distribution/invoices/invoice_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/status.h"

namespace vdo {
namespace {

// A text that does not parse marks the test as failed but does not stop it, as EXPECT goes on to
// the return.
Decimal D(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}
// Two decimals would hide a difference in the finer digits, so figures such as the tax are
// compared through Dec2Text instead.
std::string T(Decimal d) { return Dec2Text_Decimals(d, 2); }

// Sets both BP fields alike and leaves the rest at its defaults, which the tests then change one
// by one.
Invoice_Line_Input sold(const char* item, const char* qty, const char* price, const char* bp = "0") {
  Invoice_Line_Input in;
  in.item_id = item;
  in.qty = D(qty);
  in.unit_price = D(price);
  in.item_bp = in.org_bp = D(bp);
  return in;
}

// A whole number stays, but an exact half moves on: 12.50 becomes 13.00. Negative values move away
// from zero.
TEST(Round_Up_To_Half, RaisesToTheNextHalfUnit) {
  // input, expected
  const char* const cases[][2] = {{"12.00", "12.00"}, {"12.10", "12.50"}, {"12.50", "13.00"},
                                  {"12.49", "12.50"}, {"12.51", "13.00"}, {"0.01", "0.50"},
                                  {"-12.10", "-12.50"}};
  for (const auto& c : cases) EXPECT_EQ(T(Round_Up_To_Half(D(c[0]))), c[1]) << c[0];
}

// The discount is rounded to the cent before it is taken off: 33 % of 9.99 is 3.2967, so 3.30, and
// 6.69 remains. Prize type 3 then raises a net of 8.50 to 9.00 without changing the discount; with
// no discount this step is skipped, or 10.10 would become 10.50. For a price of 0.005 the rounded
// discount would be 0.01, so it is held at the price to keep the net from going below 0.
TEST(Invoice_Line_Figures, PricesAsATable) {
  struct Case {
    const char* name;
    const char* price;
    const char* ratio;
    int prize_type;
    int gift_type;
    const char* disc;  // exact
    const char* net;
    const char* total;  // of 2 units
  };
  const Case cases[] = {
      {"15 % of 10.00", "10.00", "15", 0, 0, "1.5", "8.50", "17.00"},
      {"prize type 3 rounds up to the half", "10.00", "15", 3, 0, "1.5", "9.00", "18.00"},
      {"no discount: net is the price, no rounding", "10.10", "0", 3, 0, "0", "10.10", "20.20"},
      {"discount rounded to the cent", "9.99", "33", 0, 0, "3.3", "6.69", "13.38"},
      {"a whole discount gives 0", "10.00", "100", 0, 0, "10", "0.00", "0.00"},
      {"the discount never passes the price", "0.005", "100", 0, 0, "0.005", "0.00", "0.00"},
      {"a gift row of kind 5 is priced 0", "10.00", "15", 0, 5, "0", "0.00", "0.00"},
      {"kind 152 is a gift row", "10.00", "0", 0, 152, "0", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    Invoice_Line_Input in = sold("A", "2", c.price, "30");
    in.disc_ratio = D(c.ratio);
    in.prize_type = c.prize_type;
    in.gift_type = c.gift_type;
    Invoice_Line_Figures f;
    ASSERT_EQ(Calc_Line_Figures(in, Invoice_Rules{}, Decimal(), f), 0) << c.name;
    EXPECT_EQ(Dec2Text(f.disc_value), c.disc) << c.name;
    EXPECT_EQ(T(f.net_price), c.net) << c.name;
    EXPECT_EQ(T(f.total_price), c.total) << c.name;
    EXPECT_GE(f.net_price, Decimal()) << c.name;
    // The input carried 30 BP, so the zeros show that a gift row drops them.
    if (c.gift_type != 0) {
      EXPECT_TRUE(f.item_bp.Is_Zero() && f.item_bv.Is_Zero() && f.total_bp.Is_Zero()) << c.name;
    }
  }
}

// Each bad line is tried as a new row and as a change of the existing one. Both must leave the
// first line and its sum of 3.00 as they were.
TEST(Invoice_Line_Figures, RefusedFiguresAsATable) {
  struct Case {
    const char* name;
    const char* qty;
    const char* price;
    const char* ratio;
    int status;
  };
  const Case cases[] = {
      {"negative price", "1", "-0.01", "0", kErr_Negative_Value},
      {"negative quantity", "-1", "5", "0", kErr_Negative_Value},
      {"discount above 100", "1", "5", "100.01", kErr_Value_Out_Of_Range},
      {"negative discount", "1", "5", "-1", kErr_Value_Out_Of_Range},
      {"a value the decimal cannot hold", "1000000000", "1000000", "0", kErr_Value_Out_Of_Range},
  };
  for (const Case& c : cases) {
    Invoice_Lines lines;
    ASSERT_EQ(lines.Insert(0, sold("OK", "1", "3")), 0);
    Invoice_Line_Input in = sold("BAD", c.qty, c.price);
    in.disc_ratio = D(c.ratio);
    EXPECT_EQ(lines.Insert(1, in), c.status) << c.name;
    EXPECT_EQ(lines.Update(0, in), c.status) << c.name;
    EXPECT_EQ(lines.Count(), 1) << c.name;
    EXPECT_EQ(lines.Input(0).item_id, "OK") << c.name;
    EXPECT_EQ(T(lines.Totals().total_val), "3.00") << c.name;
  }
}

// Each line is 1000000 * 600000 = 6E11 and fits on its own, as the first insert shows. Only the
// sum of 1.2E12 does not, so the totals must be checked before the line is kept.
TEST(Invoice_Lines, TotalsThatTheDecimalCannotHoldRefuseTheLine) {
  Invoice_Lines lines;
  ASSERT_EQ(lines.Insert(0, sold("A", "1000000", "600000")), 0);
  EXPECT_EQ(lines.Insert(1, sold("B", "1000000", "600000")), kErr_Value_Out_Of_Range);
  EXPECT_EQ(lines.Count(), 1);
  EXPECT_EQ(T(lines.Totals().total_val), "600000000000.00");
}

// Recalculating 15 % of 10.00 would give a discount of 1.50 and a line of 17.00. With prices_fixed
// the stored net of 8.25 is kept, so the line is 2 * 8.25 = 16.50; BP follows the quantity as
// well, 2 * 7 = 14.
TEST(Invoice_Lines, OnAReturnScreenAQuantityChangeRecomputesOnlyTheLineValue) {
  Invoice_Rules rules;
  rules.prices_fixed = true;
  Invoice_Lines lines(rules);
  Invoice_Line_Input in = sold("A", "3", "10.00", "7");
  in.disc_ratio = D("15");
  in.disc_value = D("1.75");  // as stored on the original invoice
  in.net_price = D("8.25");
  ASSERT_EQ(lines.Insert(0, in), 0);
  in.qty = D("2");
  ASSERT_EQ(lines.Update(0, in), 0);
  const Invoice_Line_Figures& f = lines.Figures(0);
  EXPECT_EQ(T(f.unit_price), "10.00");
  EXPECT_EQ(T(f.disc_value), "1.75");
  EXPECT_EQ(T(f.net_price), "8.25");
  EXPECT_EQ(T(f.total_price), "16.50");
  EXPECT_EQ(T(lines.Totals().total_bp), "14.00");
}

// Reaching the threshold exactly is enough, and 20 % off then lowers 50 BP to 40. The row's own BP
// does not help it: with 100.01 needed, 100 + 50 would qualify, yet the row keeps 50.
TEST(Invoice_Lines, TheDiscountedOfferBpFollowsTheInvoiceBp) {
  // One sold line of 100 BP, then a discounted offer row (20 %, BP 50)
  // that needs an invoice BP of at least the threshold.
  struct Case {
    const char* threshold;
    const char* item_bp;
  };
  const Case cases[] = {{"100", "40.00"}, {"100.01", "50.00"}, {"0", "40.00"}};
  for (const Case& c : cases) {
    Invoice_Lines lines;
    ASSERT_EQ(lines.Insert(0, sold("A", "1", "10", "100")), 0);
    Invoice_Line_Input offer = sold("B", "1", "20", "50");
    offer.disc_ratio = D("20");
    offer.prize_type = 3;
    offer.in_offer_window = true;
    offer.offer_inv_bp = D(c.threshold);
    ASSERT_EQ(lines.Insert(1, offer), 0);
    EXPECT_EQ(T(lines.Figures(1).item_bp), c.item_bp) << c.threshold;
    offer.in_offer_window = false;
    ASSERT_EQ(lines.Update(1, offer), 0);
    EXPECT_EQ(T(lines.Figures(1).item_bp), "50.00") << "outside the offer window";
  }
}

// The five offers hold 10 BP each and need 100 to 500. A row is evaluated at the BP total from
// before the edit, so BIG's 250 take effect only with the next insert, where 50 + 250 = 300 halves
// rows 0 to 2.
TEST(Invoice_Lines, AMoveOfTheBasisReevaluatesOnlyTheRowsBetween) {
  Invoice_Lines lines;
  for (int i = 0; i < 5; ++i) {
    Invoice_Line_Input offer = sold("O", "1", "10", "10");
    offer.item_id += std::to_string(i);
    offer.disc_ratio = D("50");
    offer.prize_type = 3;
    offer.in_offer_window = true;
    offer.offer_inv_bp = Decimal::Of_Int(100 * (i + 1));
    ASSERT_EQ(lines.Insert(i, offer), 0);
  }
  ASSERT_EQ(lines.Insert(5, sold("BIG", "1", "1", "250")), 0);  // evaluated at the basis 50
  ASSERT_EQ(lines.Insert(6, sold("C", "1", "1", "0")), 0);      // basis 300: rows 0 to 2 qualify
  std::vector<int> changed = lines.Last_Changed();
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed, (std::vector<int>{0, 1, 2, 6}));
  EXPECT_EQ(T(lines.Figures(0).item_bp), "5.00");
  EXPECT_EQ(T(lines.Figures(3).item_bp), "10.00");
  // 3 * 5 + 2 * 10 + 250. This is already below the 300 that row 2 needs, but the row keeps its
  // reduced BP because the new total is not used within the same edit.
  EXPECT_EQ(T(lines.Totals().total_bp), "285.00");
}

// B gives 2 * 100 and C 50. At 100 per unit, 2.5 units come to exactly these 250, while 3 would
// come to 300.
TEST(Invoice_Lines, MinimumBpOncePerUnitOfOtherItems) {
  // Other items hold 250 BP; an item of UNIT_MIN_BP 100 may be bought twice.
  struct Case {
    const char* qty;
    int status;
  };
  const Case cases[] = {{"2", 0}, {"2.5", 0}, {"3", kDS_Item_Min_BP}};
  for (const Case& c : cases) {
    Invoice_Lines lines;
    ASSERT_EQ(lines.Insert(0, sold("B", "2", "5", "100")), 0);
    ASSERT_EQ(lines.Insert(1, sold("C", "1", "5", "50")), 0);
    Invoice_Line_Input gift = sold("C", "9", "0", "999");
    gift.gift_type = 7;  // a gift row counts for nothing
    ASSERT_EQ(lines.Insert(2, gift), 0);
    Invoice_Line_Input limited = sold("M", c.qty, "5", "40");
    limited.unit_min_bp = D("100");
    ASSERT_EQ(lines.Insert(3, limited), 0);
    // If this row counted, its 3 * 40 = 120 BP would raise 250 to 370 and let the last case pass.
    ASSERT_EQ(lines.Insert(4, limited), 0);  // a second row of the same item is not "other"
    // The rule is a separate call; the inserts above succeed even for a row that breaks it.
    EXPECT_EQ(lines.Check_Item_Min_BP(3), c.status) << c.qty;
  }
}

// The lines give 2 * 10.05 + 20 = 40.10, less 10 % is 36.09, and 14 % of that is 5.0526, not
// rounded to cents. inv_weight goes by qty, 2 * 1.5, but actual_weight by st_qty, 1 * 1.5. The
// activation row is priced 0 and still adds 3 * 2.5 to its own sum.
TEST(Invoice_Lines, HeaderSumsAndTheGrossDiscount) {
  Invoice_Rules rules;
  rules.gross_disc_ratio = D("10");
  rules.tax_percent = D("14");
  Invoice_Lines lines(rules);
  Invoice_Line_Input stock = sold("A", "2", "10.05", "5");
  stock.weight = D("1.5");
  stock.st_qty = D("1");
  stock.units = D("6");
  Invoice_Line_Input service = sold("S", "1", "20", "0");
  service.item_type = 1;
  Invoice_Line_Input activation = sold("ACT", "3", "0", "0");
  activation.gift_type = 11;
  activation.activation_price = D("2.5");
  ASSERT_EQ(lines.Insert(0, stock), 0);
  ASSERT_EQ(lines.Insert(1, service), 0);
  ASSERT_EQ(lines.Insert(2, activation), 0);
  const Invoice_Totals& t = lines.Totals();
  EXPECT_EQ(T(t.total_val), "40.10");
  EXPECT_EQ(T(t.disc_val), "4.01");
  EXPECT_EQ(T(t.net_val), "36.09");
  EXPECT_EQ(Dec2Text(t.inv_add_tax), "5.0526");
  EXPECT_EQ(Dec2Text(t.taxed_net), "41.1426");
  EXPECT_EQ(T(t.non_stock_total), "20.00");
  EXPECT_EQ(T(t.inv_weight), "3.00");
  EXPECT_EQ(T(t.actual_weight), "1.50");
  EXPECT_EQ(T(t.activation_amount), "7.50");
  EXPECT_EQ(T(t.total_units), "12.00");
  EXPECT_EQ(T(t.total_bp), "10.00");
  ASSERT_EQ(lines.Remove(0), 0);
  EXPECT_EQ(T(lines.Totals().total_val), "20.00");
  EXPECT_EQ(T(lines.Totals().inv_weight), "0.00");
}

// Seeded random invoices of up to 300 lines edited one cell at a time.
TEST(Invoice_Lines, RandomEditsKeepTheRunningSumsEqualToARecomputation) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1, and n must be above 0. A plain remainder is used because the library's
    // distributions may turn the same engine numbers into different values on each platform.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // 10'000 millionths are one cent, so cents(200) runs from 0.00 to 199.99.
    auto cents = [&](int max_units) { return Decimal::From_Millionths(std::int64_t(pick(max_units * 100)) * 10'000); };
    Invoice_Rules rules;
    rules.gross_disc_ratio = Decimal::Of_Int(pick(3) * 5);
    rules.tax_percent = Decimal::Of_Int(14);
    Invoice_Lines lines(rules);
    // The ranges stay within what a line accepts, with nothing negative and ratios from 0 to 100,
    // so every insert and update below must return 0.
    auto random_line = [&] {
      Invoice_Line_Input in;
      in.item_id = "I" + std::to_string(pick(40));
      in.gift_type = pick(5) == 0 ? (pick(2) == 0 ? 5 : 11) : 0;
      in.item_type = pick(6) == 0 ? 1 : 0;
      in.prize_type = pick(2) == 0 ? 3 : 0;
      in.in_offer_window = pick(3) != 0;
      in.qty = Decimal::Of_Int(pick(12));
      in.st_qty = Decimal::Of_Int(pick(12));
      in.unit_price = cents(200);
      in.disc_ratio = Decimal::Of_Int(pick(3) == 0 ? 0 : pick(101));
      in.org_bp = in.item_bp = Decimal::Of_Int(pick(90));
      in.org_bv = in.item_bv = cents(60);
      in.units = Decimal::Of_Int(1 + pick(4));
      in.weight = cents(3);
      in.activation_price = cents(5);
      in.offer_inv_bp = Decimal::Of_Int(pick(4000));
      return in;
    };
    const int size = 1 + pick(300);
    for (int i = 0; i < size; ++i) ASSERT_EQ(lines.Insert(pick(lines.Count() + 1), random_line()), 0);
    for (int edit = 0; edit < 600; ++edit) {
      const int what = pick(10);
      // An empty invoice has to get a line first, since pick(0) would divide by zero.
      if (lines.Count() == 0 || what == 0) {
        ASSERT_EQ(lines.Insert(pick(lines.Count() + 1), random_line()), 0);
      } else if (what == 1) {
        ASSERT_EQ(lines.Remove(pick(lines.Count())), 0);
      } else {
        const int row = pick(lines.Count());
        Invoice_Line_Input in = lines.Input(row);
        // The values 5 to 9 all change the quantity, so about half of the edits do.
        switch (what) {
          case 2: in.unit_price = cents(200); break;
          case 3: in.disc_ratio = Decimal::Of_Int(pick(101)); break;
          case 4: in.gift_type = pick(2) == 0 ? 0 : 5; break;
          default: in.qty = Decimal::Of_Int(pick(20)); break;
        }
        ASSERT_EQ(lines.Update(row, in), 0);
      }
      Invoice_Totals full;
      std::vector<Invoice_Line_Figures> figures;
      // The recomputation must use the basis at which the rows were last evaluated. The current
      // total_bp may differ from it, and offers near their threshold would then get other BP than
      // the running figures.
      ASSERT_EQ(lines.Recompute(lines.Bp_Basis(), full, &figures), 0);
      ASSERT_EQ(full, lines.Totals()) << "seed " << seed << " edit " << edit;
      // Adds the lines up outside the class, so a mistake shared by Recompute and the running sums
      // would still show.
      Dec_Sum line_sum;
      for (int r = 0; r < lines.Count(); ++r) {
        ASSERT_EQ(figures[r], lines.Figures(r)) << "seed " << seed << " edit " << edit << " line " << r;
        ASSERT_GE(lines.Figures(r).net_price, Decimal());
        ASSERT_GE(lines.Figures(r).total_price, Decimal());
        line_sum.Add(lines.Figures(r).total_price);
      }
      ASSERT_EQ(Dec2Text_Decimals(line_sum.Total(), 2), Dec2Text_Decimals(lines.Totals().total_val, 2));
    }
  }
}

}  // namespace
}  // namespace vdo
