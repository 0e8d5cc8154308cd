// The BP rules of a return without screens: the BP-offer gift that goes
// back with the BP returned, as a table and as invariants over seeded
// random invoices and returns; the refusals' verdicts and their detail
// texts in both languages; the whole-invoice marks, the program lines, the
// item-combination gifts and the minimum BP of a line on a return; and the
// earlier returns' BP read on both engines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/number.h"
#include "distribution/invoices/invoice_lines.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/ret_offers_bp.h"
#include "invoice_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

Decimal d(const std::string& text) {
  Decimal value;
  EXPECT_EQ(Text2Dec(text, value), 0) << text;
  return value;
}

std::string shown(const Ret_Gift_Result& r) {
  return std::string(r.marked ? "back " : "stays ") + Dec2Text(r.qty) + "/" + Dec2Text(r.st_qty);
}

// A 250-BP invoice, an offer of 100 BP a time: what goes back of its gift line.
TEST(Ret_Offers_Rules, TheGiftThatGoesBackWithTheBP) {
  struct Case {
    const char* name;
    const char* org_bp;
    const char* ret_bp;
    int earlier;
    const char* offer_bp;
    const char* prize_qty;
    const char* old_qty;
    const char* old_st_qty;
    const char* expected;
  };
  const Case cases[] = {
      {"60 back of 250: one time lost", "250", "60", 0, "100", "1", "2", "2", "back 1/1"},
      {"40 back of 250: both kept", "250", "40", 0, "100", "1", "2", "2", "stays 0/0"},
      {"30 earlier and 30 now count 60", "250", "30", 30, "100", "1", "2", "2", "back 1/1"},
      {"30 alone keeps both", "250", "30", 0, "100", "1", "2", "2", "stays 0/0"},
      {"a fraction of BP does not count", "250", "50.9", 0, "100", "1", "2", "2", "stays 0/0"},
      {"everything back", "250", "250", 0, "100", "1", "2", "2", "back 2/2"},
      {"two a time, issued in part", "250", "60", 0, "100", "2", "4", "1", "back 2/1"},
      {"the earlier return took its gift already", "250", "60", 60, "100", "1", "1", "1", "stays 0/0"},
      {"a prize of 0: the times of the source", "250", "60", 0, "100", "0", "0", "0", "back 0/0"},
      {"0 BP returned", "250", "0", 0, "100", "1", "2", "2", "stays 0/0"},
      {"an offer of 0 BP", "250", "60", 0, "0", "1", "2", "2", "back 2/2"},
  };
  for (const Case& c : cases) {
    Ret_Gift_Input in;
    in.org_bp = d(c.org_bp);
    in.ret_bp = d(c.ret_bp);
    in.earlier_ret_bp = c.earlier;
    in.offer_bp = d(c.offer_bp);
    in.prize_qty = d(c.prize_qty);
    in.old_qty = d(c.old_qty);
    in.old_st_qty = d(c.old_st_qty);
    EXPECT_EQ(shown(Ret_BP_Gift(in)), c.expected) << c.name;
  }
}

// Seeded random invoices, each returned in a few steps: the gifts the
// distributor keeps never need more BP than the invoice keeps, and a step
// never takes back more than the line holds.
TEST(Ret_Offers_Rules, TheGiftsKeptAreAlwaysPaidFor) {
  std::mt19937 random(20261215);
  for (int run = 0; run < 2000; ++run) {
    const int per = 10 * static_cast<int>(1 + random() % 30);
    const int prize = static_cast<int>(1 + random() % 3);
    const int org = static_cast<int>(random() % 1000);
    const int granted = org / per;
    int gift = granted * prize, returned = 0;
    const int steps = static_cast<int>(1 + random() % 4);
    for (int step = 0; step < steps && returned < org; ++step) {
      const int now = step + 1 == steps ? org - returned : static_cast<int>(random() % (org - returned + 1));
      Ret_Gift_Input in;
      in.org_bp = Decimal::Of_Int(org);
      in.ret_bp = Decimal::Of_Int(now);
      in.earlier_ret_bp = returned;
      in.offer_bp = Decimal::Of_Int(per);
      in.prize_qty = Decimal::Of_Int(prize);
      in.old_qty = Decimal::Of_Int(gift);
      in.old_st_qty = Decimal::Of_Int(gift);
      const Ret_Gift_Result back = Ret_BP_Gift(in);
      const int back_qty = static_cast<int>(Dec2Num(back.qty));
      ASSERT_LE(back_qty, gift) << "run " << run;
      ASSERT_EQ(back.marked, back_qty > 0) << "run " << run;
      gift -= back_qty;
      returned += now;
      ASSERT_LE(gift / prize * per, org - returned) << "run " << run << " step " << step;
    }
    EXPECT_EQ(gift, 0) << "everything returned, run " << run;
  }
}

// The refusals and their detail, numbers as the system writes them.
TEST(Ret_Offers_Rules, TheRefusalsAndTheirDetailInBothLanguages) {
  // Programs: 300 net, 250 taken as program gifts: 50 may go back.
  EXPECT_EQ(Ret_Programs_Verdict(300, d("250"), 50, 0).message, 0);
  EXPECT_EQ(Ret_Programs_Verdict(300, d("0"), 300, 0).message, 0) << "no program gifts";
  EXPECT_EQ(Ret_Programs_Verdict(300, d("250"), 80, 40).message, 0) << "40 of it was stored before";
  const Ret_BP_Refusal programs = Ret_Programs_Verdict(300, d("250.5"), 60, 0);
  EXPECT_EQ(programs.message, kDS_Ret_Gifts_Unpaid);
  EXPECT_EQ(programs.second_detail, "Programs offers -  - Distr BP = 300 - Programs BP = 250.5 - Allowed BP = 49.5");
  EXPECT_EQ(programs.first_detail,
            Utf8_To_Cp1256(" - عروض البرامج  - نقاط العضو = 300 - نقاط البرامج = 250.5 - المسموح به = 49.5"));
  // Invoice offers: 150 kept, the gifts kept need 200.
  EXPECT_EQ(Ret_Inv_Offers_Verdict(250, d("200")).message, 0);
  EXPECT_EQ(Ret_Inv_Offers_Verdict(150, d("0")).message, 0);
  const Ret_BP_Refusal offers = Ret_Inv_Offers_Verdict(150, d("200"));
  EXPECT_EQ(offers.message, kDS_Ret_Gifts_Unpaid);
  EXPECT_EQ(offers.second_detail, " - Inv. Offers -  - Distr BP = 150 - Offers BP = 200 - Diff BP = -50");
  EXPECT_EQ(offers.first_detail,
            Utf8_To_Cp1256(" - عروض الفواتير -  - نقاط العضو = 150 - نقاط العروض = 200 - الفرق = -50"));
  // Item offers: 250 BP of the offer's items back, their gift back for 100.
  EXPECT_EQ(Ret_Item_Offers_Verdict(100, d("100")).message, 0);
  EXPECT_EQ(Ret_Item_Offers_Verdict(250, d("0")).message, 0);
  const Ret_BP_Refusal items = Ret_Item_Offers_Verdict(250, d("100"));
  EXPECT_EQ(items.message, kDS_Ret_Gifts_Unpaid);
  EXPECT_EQ(items.second_detail, " - Items offers -  - Distr BP = 250 - Offers BP = 100 - Diff BP = 150");
  EXPECT_EQ(items.first_detail,
            Utf8_To_Cp1256(" - عروض الأصناف -  - نقاط العضو = 250 - نقاط العروض = 100 - الفرق = 150"));
}

TEST(Ret_Offers_Rules, TheProgramsCountInTheSourcesMonthWhenItDiffers) {
  std::string from, to;
  EXPECT_FALSE(Differs_From_Org_Month("2024-05-20", "2024-05-01"));
  Ret_Programs_Period("2024-05-20", "2024-05-01", from, to);
  EXPECT_EQ(from + " " + to, "2024-05-01 2024-05-31");
  EXPECT_TRUE(Differs_From_Org_Month("2024-06-02", "2024-05-30"));
  Ret_Programs_Period("2024-06-02", "2024-05-30", from, to);
  EXPECT_EQ(from + " " + to, "2024-05-01 2024-05-31");
  EXPECT_TRUE(Differs_From_Org_Month("2025-05-02", "2024-05-30"));
}

Ret_Offer_Line line(const char* item, int kind, bool marked, const char* qty = "1", const char* old_qty = "1") {
  Ret_Offer_Line l;
  l.item_id = item;
  l.gift_type = kind;
  l.marked = marked;
  l.qty = d(qty);
  l.old_qty = d(old_qty);
  l.stored_qty = d(qty);
  return l;
}

std::string marks(const std::vector<Ret_Offer_Line>& lines) {
  std::string out;
  for (const Ret_Offer_Line& l : lines) out += (l.item_id.empty() ? "-" : l.marked ? "1" : "0");
  return out;
}

// Returning everything marks every line but the bag; a program line with a
// loaded quantity is found, one without is dropped.
TEST(Ret_Offers_Rules, WholeInvoiceMarksAndProgramLines) {
  std::vector<Ret_Offer_Line> lines = {line("A", 0, false), line("P", 7, false), line("BAG", 9, true),
                                       line("S", 8, false), line("G", 152, false), line("", 0, false)};
  Mark_All_Lines(lines);
  EXPECT_EQ(marks(lines), "11011-");
  std::vector<int> dropped;
  std::vector<Ret_Offer_Line> programs = {line("A", 0, true), line("S1", 8, true, "0", "0"),
                                          line("S2", 8, true, "1", "1"), line("S3", 8, true, "0", "-1")};
  EXPECT_TRUE(Scan_Program_Lines(programs, &dropped));
  EXPECT_EQ(dropped, std::vector<int>{3}) << "stops at the first loaded one, from the last up";
  EXPECT_EQ(programs.size(), 3u);
  programs = {line("A", 0, true), line("S1", 8, true, "0", "0"), line("S3", 8, true, "0", "-1")};
  dropped.clear();
  EXPECT_FALSE(Scan_Program_Lines(programs, &dropped));
  EXPECT_EQ(dropped, (std::vector<int>{2, 1}));
  EXPECT_EQ(marks(programs), "1");
}

// The gift of an item combination follows its item: the chosen kind first.
TEST(Ret_Offers_Rules, TheBonusLineMarkedIsTheChosenOneFirst) {
  std::vector<Ret_Offer_Line> lines = {line("X", 151, false), line("X", 152, false), line("Y", 151, false)};
  Mark_Bonus_Lines({"X", "Y", "Z"}, lines);
  EXPECT_EQ(marks(lines), "011");
  lines = {line("X", 151, false), line("X", 0, false)};
  Mark_Bonus_Lines({"X"}, lines);
  EXPECT_EQ(marks(lines), "10") << "a sold line of the item is no gift line";
}

// The minimum BP of a line on a return: what stays of it against what
// stays of the other items.
TEST(Ret_Offers_Rules, AReturnMayNotLeaveALineBelowItsMinimumBP) {
  // A: 4 loaded, minimum 10 BP a unit; B: 10 loaded at 5 BP.
  const auto grid = [](bool a_marked, const char* a_qty, bool b_marked, const char* b_qty) {
    std::vector<Ret_Offer_Line> lines = {line("A", 0, a_marked, a_qty, "4"), line("B", 0, b_marked, b_qty, "10"),
                                         line("G", 7, true, "1", "1")};
    lines[0].unit_min_bp = d("10");
    lines[1].item_bp = d("5");
    lines[2].item_bp = d("100");
    return lines;
  };
  EXPECT_EQ(Ret_Item_Min_BP(grid(false, "4", false, "10"), 0), 0) << "4 stay against 50 BP: 5 allowed";
  EXPECT_EQ(Ret_Item_Min_BP(grid(false, "4", true, "4"), 0), kDS_Item_Min_BP) << "30 BP of B left: 3 allowed";
  EXPECT_EQ(Ret_Item_Min_BP(grid(true, "1", true, "4"), 0), 0) << "3 of A stay";
  EXPECT_EQ(Ret_Item_Min_BP(grid(true, "1", true, "4"), 1), 0) << "B has no minimum";
  std::vector<Ret_Offer_Line> same_item = grid(false, "4", false, "10");
  same_item[1].item_id = "A";
  EXPECT_EQ(Ret_Item_Min_BP(same_item, 0), kDS_Item_Min_BP) << "the item's own lines do not count";
}

class Ret_Offers_Db_Test : public Invoice_Db_Test {
 protected:
  void header(const std::string& type, const std::string& id, const std::string& org, const std::string& bp,
              const std::string& void_mark) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, ORG_INV_ID, VOU_SIGN, VOID, TOTAL_BP) VALUES ('" +
              type + id + "', '" + type + "', '" + id + "', '2024-03-15', 'D1', '" + org + "', -1, " + void_mark +
              ", " + bp + ")");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Offers_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The earlier returns' BP: live returns of the type naming the source,
// the one being edited left out, the sum's whole part.
TEST_P(Ret_Offers_Db_Test, TheEarlierReturnsOfTheSourceCount) {
  EXPECT_EQ(Get_Org_Inv_Returned_BP(kSession, "RC", "C1"), 0) << "none yet";
  header("RC", "R1", "C1", "30.6", "'0'");
  header("RC", "R2", "C1", "20", "NULL");
  header("RC", "R3", "C1", "500", "'1'");
  header("RD", "R4", "C1", "70", "'0'");
  header("RC", "R5", "C2", "80", "'0'");
  EXPECT_EQ(Get_Org_Inv_Returned_BP(kSession, "RC", "C1"), 50);
  EXPECT_EQ(Get_Org_Inv_Returned_BP(kSession, "RC", "C1", "R2"), 30);
  EXPECT_EQ(Get_Org_Inv_Returned_BP(kSession, "RD", "C1"), 70);
  EXPECT_EQ(Get_Org_Inv_Returned_BP(kSession, "RC", "C1' OR '1'='1"), 0);
}

}  // namespace
}  // namespace vdo
