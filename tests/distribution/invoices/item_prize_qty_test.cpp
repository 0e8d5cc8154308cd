// The quantities of an item-offer prize line as one table of sales and
// returns: whole times on a sale, raised times on a return, the issued
// share, the loaded ceilings of a return, the invoice-BP condition, and
// decimal quotients (0.3 on an offer of 0.1 is 3 times, not 2).
#include "distribution/invoices/item_prize_qty.h"

#include <gtest/gtest.h>

#include "core/status.h"

namespace vdo {
namespace {

// Bad text is reported with EXPECT_EQ because an ASSERT macro cannot return from a function that
// yields a value, so the test runs on after the failure.
Decimal prize_dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

TEST(Item_Prize_Qty, TheRuleAsATable) {
  struct Case {
    const char* name;
    const char *qty, *st_qty, *offer, *prize;
    bool sale, allowed;
    const char *old_st, *old_qty;
    // The first two come from Prize_Line_Qtys, the last from Prize_Line_Qty, which does not apply
    // the allowed flag: 9 on an offer of 3 without it gives 0 from the one and 3 from the other.
    const char *want_qty, *want_st, *want_qty_only;
  };
  // On the return of 7, 7/3 is raised to 3 and the issued 6/3 gives 2; loaded quantities of 9 do
  // not bind, while 1.5 and 2 cut the same input to 1.5 issued and 2 invoiced. Where ST_QTY equals
  // QTY, the issued result is the invoiced one, 2 and not 7/3.
  const Case cases[] = {
      {"sale 7 on 3/1: twice, issued share 7/3", "7", "6", "3", "1", true, true, "0", "0", "2", "2", "2"},
      {"return 7 on 3/1: three times", "7", "6", "3", "1", false, true, "9", "9", "3", "2", "3"},
      {"return below the loaded prize", "7", "6", "3", "1", false, true, "1.5", "2", "2", "1.5", "2"},
      {"ST_QTY = QTY makes the issued the invoiced", "7", "7", "3", "1", true, true, "0", "0", "2", "2", "2"},
      {"return ST_QTY = QTY still under the ceiling", "7", "7", "3", "1", false, true, "2", "2", "2", "2", "2"},
      {"0.3 on an offer of 0.1", "0.3", "0.3", "0.1", "1", true, true, "0", "0", "3", "3", "3"},
      {"0.7 on 0.1 with prize 0.5", "0.7", "0.7", "0.1", "0.5", true, true, "0", "0", "3.5", "3.5", "3.5"},
      {"invoice BP not reached, no earlier invoice", "9", "9", "3", "1", true, false, "0", "0", "0", "0", "3"},
      {"offer quantity 0", "9", "9", "0", "1", true, true, "0", "0", "0", "0", "0"},
      {"below one offer on a sale", "2", "2", "3", "1", true, true, "0", "0", "0", "0", "0"},
      {"below one offer on a return", "2", "2", "3", "1", false, true, "5", "5", "1", "1", "1"},
      {"exact on a return is not raised", "6", "6", "3", "2", false, true, "9", "9", "4", "4", "4"},
      {"nothing issued yet", "6", "0", "3", "1", true, true, "0", "0", "2", "0", "2"},
  };
  for (const Case& c : cases) {
    Prize_Qty_Facts f;
    f.qty = prize_dec(c.qty);
    f.st_qty = prize_dec(c.st_qty);
    f.offer_qty = prize_dec(c.offer);
    f.prize_qty = prize_dec(c.prize);
    f.on_sale = c.sale;
    f.allowed = c.allowed;
    f.old_st_qty = prize_dec(c.old_st);
    f.old_qty = prize_dec(c.old_qty);
    Prize_Qtys out;
    ASSERT_EQ(Prize_Line_Qtys(f, out), 0) << c.name;
    EXPECT_EQ(Dec2Text(out.qty), c.want_qty) << c.name;
    EXPECT_EQ(Dec2Text(Dec_Round(out.st_qty, 4)), c.want_st) << c.name;
    Decimal only;
    ASSERT_EQ(Prize_Line_Qty(f, only), 0) << c.name;
    EXPECT_EQ(Dec2Text(only), c.want_qty_only) << c.name;
  }
}

// Five issued on an offer of 3 give 5/3, kept to six decimals; whole times would give 1. The facts
// not set here keep the defaults of Prize_Qty_Facts, so the result rests on them too.
TEST(Item_Prize_Qty, IssuedShareIsNotTruncated) {
  Prize_Qty_Facts f;
  f.qty = prize_dec("7");
  f.st_qty = prize_dec("5");
  f.offer_qty = prize_dec("3");
  f.prize_qty = prize_dec("1");
  Prize_Qtys out;
  ASSERT_EQ(Prize_Line_Qtys(f, out), 0);
  EXPECT_EQ(Dec2Text(out.st_qty), "1.666667");
  // A prize quantity that overflows the decimal is refused, out untouched.
  f.prize_qty = prize_dec("900000000000");
  // 900000 times a prize of 900000000000 is 8.1e17, the product that must be refused.
  f.qty = f.st_qty = prize_dec("900000");
  f.offer_qty = prize_dec("1");
  // A marker the calculation would not give, so a write before the refusal shows.
  out.qty = prize_dec("42");
  EXPECT_EQ(Prize_Line_Qtys(f, out), kErr_Invalid_Data);
  EXPECT_EQ(Dec2Text(out.qty), "42");
}

}  // namespace
}  // namespace vdo
