// The offers run's decisions: a table of runs, each a fixture of offers,
// history and lines with the gift lines it must give; then invariants over
// seeded random invoices and offer sets.
#include "distribution/invoices/inv_offers_run.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace vdo {
namespace offers_run_test {

Decimal D(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

Offer_Run_Line sold(const std::string& item, const char* qty, const char* bp = "0") {
  Offer_Run_Line line;
  line.item = item;
  line.qty = D(qty);
  line.total_item_bp = D(bp);
  return line;
}

Offer_Run_BP_Offer bp_offer(const std::string& code, const char* per, bool whole_invoice,
                            std::vector<Offer_Run_Prize> prizes, int kind = 0) {
  Offer_Run_BP_Offer offer;
  offer.code = code;
  offer.offer_bp = D(per);
  offer.for_all_inv = whole_invoice;
  offer.kind = kind;
  offer.prizes = std::move(prizes);
  return offer;
}

Offer_Run_Item_Offer item_offer(const std::string& code, bool choosen, const char* per,
                                std::vector<std::string> items, std::vector<Offer_Run_Prize> bonus) {
  Offer_Run_Item_Offer offer;
  offer.code = code;
  offer.choosen = choosen;
  offer.qty_for_offer = D(per);
  offer.items = std::move(items);
  offer.bonus = std::move(bonus);
  // The filter text is the same for each offer whatever its bonus list holds; the table expects it
  // only on the kind-152 lines of a choice.
  offer.bonus_filter = "((ITEM_ID='G1')OR(ITEM_ID='G2'))";
  return offer;
}

// The defaults fit the BP and slice lines, which buffer nothing and carry no filter; combination
// lines give their buffered quantity, equal to qty in this table.
Offer_Gift_Line gift(const std::string& item, int kind, const std::string& tag, const char* qty,
                     const char* buffered = "0", const std::string& filter = "") {
  return {item, kind, tag, D(qty), D(buffered), filter};
}

// Makes one text line for each gift so that two lists compare as strings, order included, and a
// failure prints them whole.
std::string show(const std::vector<Offer_Gift_Line>& lines) {
  std::string out;
  for (const auto& l : lines)
    out += l.item + "/" + std::to_string(l.kind) + "/" + l.tag + "/" + Dec2Text(l.qty) + "/" +
           Dec2Text(l.buffered_qty) + "/" + l.search_filter + "\n";
  return out;
}

struct Run_Case {
  const char* name;
  Offer_Run_Input in;
  std::map<std::string, Decimal> given;  // kind-7 quantities this month by item
  std::vector<Offer_Gift_Line> expected;
};

TEST(Offers_Run, Table_Of_Runs) {
  const std::string filter = "((ITEM_ID='G1')OR(ITEM_ID='G2'))";
  std::vector<Run_Case> cases;
  {
    // 150 and 60 make 210, which holds 100 twice. P is 2 times 1 less the 1 already given, so 1; Q
    // is 2 times 2 with nothing given, so 4.
    Run_Case c{"month offer: 150 this month + 60 invoice at 100 per time, 1 already given", {}, {}, {}};
    c.in.invoice_bp = D("60");
    c.in.month_bp = D("150");
    c.in.bp_offers = {bp_offer("M100", "100", false, {{"P", D("1")}, {"Q", D("2")}})};
    c.given = {{"P", D("1")}};
    c.expected = {gift("P", 7, "M100", "1"), gift("Q", 7, "M100", "4")};
    cases.push_back(c);
  }
  {
    Run_Case c{"prize already given in full: no line", {}, {}, {}};
    c.in.invoice_bp = D("60");
    c.in.month_bp = D("150");
    c.in.bp_offers = {bp_offer("M100", "100", false, {{"P", D("1")}})};
    c.given = {{"P", D("2")}};
    cases.push_back(c);
  }
  {
    // The 300 offer takes its share first and leaves 150 for the 100 offer, which fits once;
    // counted over the full 450 it would fit 4 times.
    Run_Case c{"month offers 300 and 100 over 450: one each", {}, {}, {}};
    c.in.invoice_bp = D("50");
    c.in.month_bp = D("400");
    c.in.bp_offers = {bp_offer("M300", "300", false, {{"P", D("1")}}), bp_offer("M100", "100", false, {{"Q", D("1")}})};
    c.expected = {gift("P", 7, "M300", "1"), gift("Q", 7, "M100", "1")};
    cases.push_back(c);
  }
  {
    Run_Case c{"a category row without item gives nothing", {}, {}, {}};
    c.in.invoice_bp = D("100");
    c.in.bp_offers = {bp_offer("M100", "100", false, {{"", D("1")}, {" P ", D("1")}})};
    c.expected = {gift("P", 7, "M100", "1")};
    cases.push_back(c);
  }
  // At 3 the whole-invoice offer is left out in both rows; at 2 it applies when the value is empty
  // or equals its code W, but not for X; at 1 it applies with an empty value. When applied, 120
  // holds 50 twice, so 2 of P.
  for (const auto& [items, value, applied] : std::vector<std::tuple<int, const char*, bool>>{
           {3, "", false}, {3, "W", false}, {2, "", true}, {2, "W", true}, {2, "X", false}, {1, "", true}}) {
    Run_Case c{"whole-invoice offer and the combo", {}, {}, {}};
    c.in.invoice_bp = D("120");
    c.in.month_bp = D("1000");  // not counted by a whole-invoice offer
    c.in.inv_offer_items = items;
    c.in.inv_offer_value = value;
    c.in.bp_offers = {bp_offer("W", "50", true, {{"P", D("1")}})};
    c.given = {{"P", D("5")}};  // not subtracted either
    if (applied) c.expected = {gift("P", 7, "W", "2")};
    cases.push_back(c);
  }
  {
    // A and B match on K, the empty fields of the row accepting any value, so 120 and 80 make 200
    // and the prize comes twice. C is of Z and stays out; the invoice's 300 would have given 3.
    Run_Case c{"classified offer counts the matching sold lines only", {}, {}, {}};
    c.in.use_item_classify = true;
    c.in.invoice_bp = D("300");
    c.in.lines = {sold("A", "1", "120"), sold("B", "1", "80"), sold("C", "1", "100")};
    c.in.lines[0].classify = {"K", "1", "", ""};
    c.in.lines[1].classify = {"K", "2", "", ""};
    c.in.lines[2].classify = {"Z", "1", "", ""};
    Offer_Run_BP_Offer offer = bp_offer("C100", "100", false, {{"P", D("1")}}, 6);
    offer.classify_rows = {{"K", "", "", ""}};
    c.in.bp_offers = {offer};
    c.expected = {gift("P", 7, "C100", "2")};
    cases.push_back(c);
  }
  {
    // The tag is SLC, the slice and the last number of its row joined by semicolons, and 25.5
    // keeps its fraction. The slice row with no item gives no line.
    Run_Case c{"slice lines carry their tag", {}, {}, {}};
    c.in.slices = {{"S1", "P", D("1"), D("100")}, {"S1", "", D("1"), D("50")}, {"S2", "Q", D("2"), D("25.5")}};
    c.expected = {gift("P", 8, "SLC;S1;100", "1"), gift("Q", 8, "SLC;S2;25.5", "2")};
    cases.push_back(c);
  }
  {
    // 6 and 4 make 10, which at 2 per time is 5 matches. The choice shares them out in whole
    // numbers: the first bonus gets 2 and the last takes the remaining 3.
    Run_Case c{"combination matched 5 times, a choice of two: 2 and 3", {}, {}, {}};
    c.in.lines = {sold("A", "6"), sold("B", "4")};
    c.in.item_offers = {item_offer("I1", true, "2", {"A", "B"}, {{"G1", D("1")}, {"G2", D("1")}})};
    c.expected = {gift("G1", 152, "I1", "2", "2", filter), gift("G2", 152, "I1", "3", "3", filter)};
    cases.push_back(c);
  }
  {
    // Without a choice each bonus is given for all 5 matches: G1 with its 0 read as 1 gives 5, and
    // G2 gives 5 times 2.
    Run_Case c{"combination matched 5 times, no choice: 5 and 5 (a bonus of 0 counts 1)", {}, {}, {}};
    c.in.lines = {sold("A", "6"), sold("B", "4")};
    c.in.item_offers = {item_offer("I1", false, "2", {"A", "B"}, {{"G1", D("0")}, {"G2", D("2")}})};
    c.expected = {gift("G1", 151, "I1", "5", "5"), gift("G2", 151, "I1", "10", "10")};
    cases.push_back(c);
  }
  {
    // One match cannot be halved; it goes to the first bonus, and G2 gets no line of quantity 0.
    Run_Case c{"a choice matched once gives its first bonus only", {}, {}, {}};
    c.in.lines = {sold("A", "2")};
    c.in.item_offers = {item_offer("I1", true, "2", {"A"}, {{"G1", D("1")}, {"G2", D("1")}})};
    c.expected = {gift("G1", 152, "I1", "1", "1", filter)};
    cases.push_back(c);
  }
  {
    // Both offers give G1, yet one line is expected, under the code of the later offer I2.
    Run_Case c{"a sold line serves one offer; two offers naming one bonus item write one line", {}, {}, {}};
    c.in.lines = {sold("A", "4"), sold("A", "2"), sold("G1", "1")};
    c.in.lines[2].kind = 7;  // a gift line is not counted
    c.in.item_offers = {item_offer("I1", false, "1", {"A"}, {{"G1", D("1")}}),
                        item_offer("I2", false, "1", {"A", "G1"}, {{"G1", D("3")}})};
    c.expected = {gift("G1", 151, "I2", "6", "6")};
    cases.push_back(c);
  }
  {
    // The comparison keeps the order of the lines, so this case fails if the three groups are
    // right but come in another order.
    Run_Case c{"the fixed order: BP, slice, combination", {}, {}, {}};
    c.in.invoice_bp = D("100");
    c.in.lines = {sold("A", "1", "100")};
    c.in.bp_offers = {bp_offer("M100", "100", false, {{"P", D("1")}})};
    c.in.slices = {{"S1", "Q", D("1"), D("100")}};
    c.in.item_offers = {item_offer("I1", false, "1", {"A"}, {{"G1", D("1")}})};
    c.expected = {gift("P", 7, "M100", "1"), gift("Q", 8, "SLC;S1;100", "1"), gift("G1", 151, "I1", "1", "1")};
    cases.push_back(c);
  }
  for (Run_Case& c : cases) {
    const auto given = c.given;
    // The callback holds its own copy of the map, so it does not depend on the case staying alive;
    // an item missing from the map counts as 0 given.
    c.in.month_gift_qty = [given](const std::string& item) {
      auto it = given.find(item);
      return it == given.end() ? Decimal() : it->second;
    };
    const std::vector<Offer_Gift_Line> got = Offer_Run_Lines(c.in);
    EXPECT_EQ(show(got), show(c.expected)) << c.name;
  }
}

// Seeded random invoices and offer sets: a run is a function of its input
// (running twice gives the same lines), no gift line has a quantity of 0
// or below, and every line is of a gift kind.
TEST(Offers_Run, Random_Invariants) {
  // The seed is fixed, so a failing round comes back when the same build runs again.
  std::mt19937 rng(139);
  const std::vector<std::string> items = {"A", "B", "C", "D", "G1", "G2"};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    Offer_Run_Input in;
    Dec_Sum bp;
    for (int i = 0, n = pick(6); i < n; ++i) {
      Offer_Run_Line line = sold(items[pick(4)], "1", "0");
      // Quantities run from 0 to 6, and about one line in four becomes a gift line of kind 7,
      // whose points still count in the invoice total.
      line.qty = Decimal::Of_Int(pick(7));
      line.total_item_bp = Decimal::Of_Int(pick(200));
      line.kind = pick(4) == 0 ? 7 : 0;
      bp.Add(line.total_item_bp);
      in.lines.push_back(line);
    }
    in.invoice_bp = bp.Total();
    in.month_bp = Decimal::Of_Int(pick(500) - 100);
    in.inv_offer_items = pick(4);
    // The points per time run from 0 to 299 and the prize quantity from 0 to 2, so the run has to
    // cope with an offer of 0 points and a prize of 0.
    for (int i = 0, n = pick(3); i < n; ++i)
      in.bp_offers.push_back(bp_offer("B" + std::to_string(i), std::to_string(pick(300)).c_str(), pick(2) == 0,
                                      {{items[pick(6)], Decimal::Of_Int(pick(3))}}));
    for (int i = 0, n = pick(3); i < n; ++i)
      in.slices.push_back({"S" + std::to_string(i), items[pick(6)], Decimal::Of_Int(pick(3) + 1), Decimal::Of_Int(50)});
    for (int i = 0, n = pick(3); i < n; ++i)
      in.item_offers.push_back(item_offer("I" + std::to_string(i), pick(2) == 0, std::to_string(pick(4)).c_str(),
                                          {items[pick(4)], items[pick(4)]},
                                          {{items[4 + pick(2)], Decimal::Of_Int(pick(3))}, {items[pick(6)], D("1")}}));
    const int given = pick(3);
    in.month_gift_qty = [given](const std::string&) { return Decimal::Of_Int(given); };
    const auto first = Offer_Run_Lines(in);
    // State kept from the first run would show here as different lines.
    EXPECT_EQ(show(Offer_Run_Lines(in)), show(first)) << round;
    for (const Offer_Gift_Line& line : first) {
      EXPECT_GT(line.qty, Decimal()) << round << "\n" << show(first);
      EXPECT_NE(line.kind, 0) << round;
      EXPECT_FALSE(line.item.empty()) << round;
    }
  }
}

}  // namespace offers_run_test
}  // namespace vdo
