// The program steps' decisions: the bag count in decimals (points that add
// up to exactly a whole number of bags, as binary sums do not), the program
// choice's lines and the points of the programs given (a choice once
// however many gift items, "C2" not counted), the selected items' BP, and,
// on both engines, the inactive-distributor gifts (bought before the
// inactive period and not in it, once per offer period, the invoice up to
// the offer's points) and the selected-items gifts, with a distributor id
// that would break pasted SQL.
#include "distribution/invoices/program_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code_list.h"
#include "core/data_table.h"
#include "core/number.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_db_fixture.h"
#include "distribution/invoices/program_gifts.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;
using testing_invoices::Offer_Extra;

Decimal dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// Nodes as "item:qty:offer" joined by " ".
std::string nodes(const O_Code_Balance_List& list) {
  std::string out;
  for (int i = 0; i < list.count(); ++i)
    out += (i > 0 ? " " : "") + list.Get_Item(i)->code + ":" + Num2Text(list.Get_Item(i)->Balance) + ":" +
           list.Get_Item(i)->Extra_Data;
  return out;
}

TEST(Program_Steps, Bag_Count_In_Decimals) {
  // 300 lines of 0.1 point summed in binary pass 30 and would need a fourth bag.
  long double binary = 0;
  Dec_Sum exact;
  for (int i = 0; i < 300; ++i) {
    binary += 0.1L;
    exact.Add(dec("0.1"));
  }
  ASSERT_GT(binary, 30.0L) << "the binary sum this guards against";
  EXPECT_EQ(Bag_Count(exact.Total(), Decimal()), Decimal::Of_Int(3));

  const struct {
    const char* name;
    const char* points;
    const char* per_bag;
    int bags;
  } cases[] = {
      {"25 points, DS_BAG_BP 0: 10 a bag, raised", "25", "0", 3},
      {"exactly 30: no extra bag", "30", "0", 3},
      {"a millionth over: one more", "30.000001", "10", 4},
      {"a fractional divisor", "7", "2.5", 3},
      {"below one bag: one", "0.5", "10", 1},
      {"no points: none", "0", "10", 0},
      {"returned points: none", "-20", "10", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Bag_Count(dec(c.points), dec(c.per_bag)), Decimal::Of_Int(c.bags)) << c.name;
}

TEST(Program_Steps, Program_Choice_Lines_And_Points) {
  O_Data_Table table;
  Init_Gift_Item_Table(table);
  // type | program | kind | item choice | item | qty | times | bp
  const struct {
    const char* type;
    const char* prog;
    const char* prog_kind;
    const char* item_choice;
    const char* item;
    const char* qty;
    int times;
    const char* bp;
  } rows[] = {
      {"TYPE_1", "P1", "C1", "C1111", "A", "1", 2, "100"},  // two items of one choice:
      {"TYPE_1", "P1", "C1", "C1111", "B", "2", 2, "100"},  //   its points once
      {"TYPE_1", "P1", "C1", "C1211", "B", "1", 1, "40"},   // another choice of the program
      {"TYPE_1", "P2", "C2", "C2111", "A", "1", 1, "50"},   // a new-distributor program: no points
      {"TYPE_2", "OF1", "", "", "B", "1", 3, "100"},
      {"ACTIVATION", "AC1", "", "", "A", "1", 1, "30"},
      {"OTHER", "X", "", "", "A", "1", 1, "30"},
      {"TYPE_1", "P1", "C1", "C1311", "", "1", 1, "70"},  // no item: skipped, not counted
  };
  for (const auto& r : rows) {
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Cell_AsText("OFFER_TYPE", row, r.type);
    table.Set_Cell_AsText("PROG_ID", row, r.prog);
    table.Set_Cell_AsText("PROG_KIND", row, r.prog_kind);
    table.Set_Cell_AsText("ITEM_CHOICE", row, r.item_choice);
    table.Set_Cell_AsText("ITEM_ID", row, r.item);
    table.Set_Cell_AsNum("QTY", row, Text2Num(r.qty));
    table.Set_Cell_AsInt("TIMES", row, r.times);
    table.Set_Cell_AsNum("BP", row, Text2Num(r.bp));
  }
  std::vector<Offer_Gift_Line> lines;
  EXPECT_EQ(Program_Gift_Lines(table, lines), Decimal::Of_Int(240)) << "2 x 100 + 1 x 40";
  std::vector<std::string> got;
  for (const Offer_Gift_Line& line : lines)
    got.push_back(line.item + "/" + std::to_string(line.kind) + "/" + line.tag + "/" + Dec2Text(line.qty));
  EXPECT_EQ(got, (std::vector<std::string>{"A/8/P1-C1111/2", "B/8/P1-C1111/4", "B/8/P1-C1211/1", "A/8/P2-C2111/1",
                                           "B/7/OF1/3", "A/11/AC1/1", "A/0//1"}));
}

TEST(Program_Steps, Selected_Items_BP_As_Integers) {
  const TStringList selected = {"S1", "XS2"};
  std::vector<Offer_Run_Line> lines(5);
  lines[0].item = "S1", lines[0].total_item_bp = dec("30.9");  // 30
  lines[1].item = "s2", lines[1].total_item_bp = dec("10");    // contained in "XS2", any case
  lines[2].item = "S3", lines[2].total_item_bp = dec("99");    // not selected
  lines[3].item = "S1", lines[3].total_item_bp = dec("-5");    // returned: not counted
  lines[4].item = "S1", lines[4].total_item_bp = dec("0.5");   // 0
  EXPECT_EQ(Selected_Items_BP(selected, lines), 40);
}

class Program_Steps_Test : public Offer_Db_Test {
 protected:
  // A distributor id that pasted into SQL would end the text.
  const std::string distr_ = "D'1;--";

  Program_Step_Invoice invoice(const std::string& bp) {
    Program_Step_Invoice facts;
    facts.session_id = kSession;
    facts.loc_id = "L1";
    facts.distr_id = distr_;
    facts.doc_id = "NEW";
    facts.offer_date = "2024-05-10";
    facts.invoice_bp = dec(bp);
    return facts;
  }
  void list_of(C_DS_Offer_BP_List& list, const std::vector<std::string>& codes) {
    for (const std::string& code : codes) list.Add(load(code));
  }
};

// Inactive period March; the offer runs in May and asks 50 points.
TEST_P(Program_Steps_Test, Inactive_Distributor_Gifts) {
  distributor(distr_);
  offer("R5", "2024-05-01", "2024-05-31", "50", "5");
  prize("R5", "1", "X", "", "2");
  offer("R5OLD", "2024-01-01", "2024-01-31", "10", "5");  // not valid on the offer date
  prize("R5OLD", "1", "Y", "", "1");
  ASSERT_FALSE(HasFatalFailure());
  C_DS_Offer_BP_List offers;
  list_of(offers, {"R5", "R5OLD"});
  const auto collect = [&](const std::string& bp, const std::string& from = "2024-03-01",
                           const std::string& to = "2024-03-31") {
    O_Code_Balance_List list;
    Collect_Reactivation_Gifts(offers, invoice(bp), from, to, list);
    return nodes(list);
  };
  EXPECT_EQ(collect("60"), "") << "never bought";
  inv("CA", "H1", distr_, "2024-02-10", "100");
  inv("CA", "H2", distr_, "2024-03-05", "100", "1");  // voided: no purchase
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Distr_Has_Purchases(kSession, distr_, "", "2024-02-29"), kLogicTrue);
  EXPECT_EQ(Distr_Has_Purchases(kSession, distr_, "2024-03-01", "2024-03-31"), kLogicFalse);
  EXPECT_EQ(Distr_Has_Purchases(kSession, "D'1", "", ""), kLogicFalse);
  EXPECT_EQ(collect("60"), "X:2:R5");
  EXPECT_EQ(collect("49.99"), "") << "below the offer's points";
  EXPECT_EQ(collect("60", "0000-00-00", "2024-03-31"), "") << "no inactive period set";
  EXPECT_EQ(collect("60", "2024-01-01", "2024-03-31"), "") << "bought within the inactive period";

  // Given once per offer period: a voided gift does not count, a live one does.
  inv("CA", "G1", distr_, "2024-05-02", "60", "1");
  inv_line("CA", "G1", "X", "2", "14", "R5");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(collect("60"), "X:2:R5");
  inv("CA", "G2", distr_, "2024-05-03", "60");
  inv_line("CA", "G2", "X", "2", "14", "R5");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Distr_Has_Reactivation_Gift(kSession, distr_, "2024-05-01", "2024-05-31"));
  EXPECT_FALSE(Distr_Has_Reactivation_Gift(kSession, distr_, "2024-06-01", "2024-06-30"));
  EXPECT_EQ(collect("60"), "");

  Program_Step_Invoice brand = invoice("60");
  brand.brand = true;
  brand.distr_id = "OTHER";
  O_Code_Balance_List none;
  Collect_Reactivation_Gifts(offers, brand, "2024-03-01", "2024-03-31", none);
  EXPECT_EQ(none.count(), 0);
}

// The program list never holds kind 3, so on the invoice this step finds
// nothing; given such an offer it counts the selected items' points.
TEST_P(Program_Steps_Test, Selected_Items_Gifts_Of_A_Kind_3_Offer) {
  master_item("S1", "", "5");
  master_item("S2", "", "5");
  Offer_Extra selected;
  selected.selected_items_mark = "5";
  offer("SEL", "2024-05-01", "2024-05-31", "20", "3", selected);
  prize("SEL", "1", "G", "", "1");
  ASSERT_FALSE(HasFatalFailure());
  C_DS_Offer_BP_List offers;
  list_of(offers, {"SEL"});
  std::vector<Offer_Run_Line> lines(2);
  lines[0].item = "S1", lines[0].total_item_bp = dec("30");
  lines[1].item = "S2", lines[1].total_item_bp = dec("15");
  O_Code_Balance_List list;
  Collect_Selected_Items_Gifts(offers, lines, invoice("45"), list);
  EXPECT_EQ(nodes(list), "G:2:SEL") << "45 over 20, truncated";

  Program_Step_Invoice later = invoice("45");
  later.offer_date = "2024-06-01";
  O_Code_Balance_List none;
  Collect_Selected_Items_Gifts(offers, lines, later, none);
  EXPECT_EQ(none.count(), 0) << "outside the offer's dates";
}

INSTANTIATE_TEST_SUITE_P(Engines, Program_Steps_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
