// The BP offer record on both engines: times, the two lists of a date and
// their lookups, classification rows, category expansion and selected
// items.
#include "distribution/invoices/offer_bp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/session_trans.h"
#include "distribution/invoices/offer_db_fixture.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;
using testing_invoices::Offer_Extra;

// The codes of a list, in list order, joined by " ".
std::string codes(const C_DS_Offer_BP_List& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) out += (i > 0 ? " " : "") + list.Get_Item(i)->Code();
  return out;
}

Decimal dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

TEST(Offer_Kinds, Gift_Types_And_Counting) {
  // kind | gift type | counted gift type ("" none)
  const struct {
    int kind;
    int gift;
    const char* counted;
  } cases[] = {{0, 7, "7"},  {1, 8, "NOT_USED"}, {2, 11, "11"}, {3, 12, ""},
               {4, 13, "13"}, {5, 14, "14"},     {6, 7, ""},    {9, 0, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Program_Kind_Gift_Type(c.kind), c.gift) << c.kind;
    const T_Offer_Kind* kind = Offer_Kind(c.kind);
    EXPECT_EQ(kind != nullptr && kind->counted_gift_type != nullptr ? kind->counted_gift_type : "",
              std::string(c.counted))
        << c.kind;
  }
  // value | per | times
  EXPECT_EQ(Dec_Times(dec("250"), dec("100")), 2);
  EXPECT_EQ(Dec_Times(dec("-250"), dec("100")), -2);
  EXPECT_EQ(Dec_Times(dec("99.999999"), dec("100")), 0);
  EXPECT_EQ(Dec_Times(dec("250"), dec("0")), 0);
  EXPECT_EQ(Dec_Times(dec("250"), dec("-100")), 0);
}

class Offer_BP_Test : public Offer_Db_Test {};

TEST_P(Offer_BP_Test, Times_Of_Points) {
  offer("OF1", "2024-03-01", "2024-03-31", "100", "0");
  offer("OF0", "2024-03-01", "2024-03-31", "0", "0");
  offer("OFN", "2024-03-01", "2024-03-31", "-100", "0");
  // code | BP | times
  const struct {
    const char* code;
    const char* bp;
    int times;
  } cases[] = {{"OF1", "250", 2}, {"OF1", "99", 0}, {"OF1", "100", 1}, {"OF0", "250", 0}, {"OFN", "250", 0}};
  for (const auto& c : cases) {
    auto loaded = load(c.code);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->offer_Times(dec(c.bp)), c.times) << c.code << " " << c.bp;
  }
}

TEST_P(Offer_BP_Test, Lists_Of_A_Date) {
  // The BP list: kinds 0 and 6 with prize rows, biggest first, equal
  // points by code; held, other kinds, other dates and offers without
  // prize rows left out; a null HELD is not held.
  offer("OF3", "2024-03-01", "2024-03-31", "100", "0");
  offer("OF1", "2024-03-01", "2024-03-31", "100", "0");
  offer("OF2", "2024-03-10", "2024-03-20", "200", "0");
  Offer_Extra null_held;
  null_held.held = "";
  offer("OFN", "2024-03-01", "2024-03-31", "50", "6", null_held);
  Offer_Extra held;
  held.held = "1";
  offer("OFH", "2024-03-01", "2024-03-31", "300", "0", held);
  offer("OFE", "2024-03-01", "2024-03-31", "400", "0");  // no prize rows
  offer("OFO", "2024-04-01", "2024-04-30", "500", "0");  // another month
  offer("ACT", "2024-03-05", "2024-03-31", "100", "2");
  offer("ACN", "2024-03-05", "2024-03-31", "100", "2", null_held);
  offer("CAT", "2024-03-01", "2024-03-31", "100", "4");
  offer("INA", "2024-03-01", "2024-03-31", "100", "5");
  offer("PRG", "2024-03-01", "2024-03-31", "100", "1");
  offer("SEL", "2024-03-01", "2024-03-31", "100", "3");
  offer("ACH", "2024-03-01", "2024-03-31", "100", "2", held);
  for (const char* code : {"OF3", "OF1", "OFN", "OFH", "OFO", "ACT", "ACN", "CAT", "INA", "PRG", "SEL", "ACH"})
    prize(code, "0001", "X", "", "1");
  prize("OF2", "0002", "Z", "", "3");
  prize("OF2", "0001", "Y", "", "2");

  C_DS_Offer_BP_List bp_list;
  ASSERT_EQ(Load_Offer_BP_List(kSession, "2024-03-15", bp_list, params_.get()), 0);
  EXPECT_EQ(codes(bp_list), "OF2 OF1 OF3 OFN");
  const TC_DS_OFFER_BP* of2 = bp_list.Get_Offer_Bp_id("OF2");
  ASSERT_NE(of2, nullptr);
  EXPECT_EQ(prize_rows(*of2), "Y//2 Z//3");
  EXPECT_EQ(of2->From_Date(), "2024-03-10");
  EXPECT_EQ(of2->get_prop_astext("ANAME"), "a-OF2");

  // Lookups: the first hit in list order, null when none.
  EXPECT_EQ(bp_list.Get_Offer_By_BP(dec("250"), "2024-03-15"), of2);
  EXPECT_EQ(bp_list.Get_Offer_By_BP(dec("250"), "2024-03-20"), of2);
  EXPECT_EQ(bp_list.Get_Offer_By_BP(dec("250"), "2024-03-21")->Code(), "OF1");
  EXPECT_EQ(bp_list.Get_Offer_By_BP(dec("49"), "2024-03-15"), nullptr);
  EXPECT_EQ(bp_list.Get_Offer_By_BP(dec("1000"), "2024-04-01"), nullptr);
  EXPECT_EQ(bp_list.Get_Offer_Bp_By_Item("Y"), of2);
  EXPECT_EQ(bp_list.Get_Offer_Bp_By_Item("Z"), of2);
  EXPECT_EQ(bp_list.Get_Offer_Bp_By_Item("Q"), nullptr);
  EXPECT_EQ(bp_list.Get_Offer_Bp_id("OFH"), nullptr);

  // The program list: kinds 0, 2, 4 and 5 not held (a null HELD is not),
  // latest start first, each loaded whole (its prize rows too).
  C_DS_Offer_BP_List program_list;
  ASSERT_EQ(Load_Offer_Program_List(kSession, "2024-03-15", program_list, params_.get()), 0);
  EXPECT_EQ(codes(program_list), "OF2 ACN ACT CAT INA OF1 OF3 OFE");
  EXPECT_EQ(prize_rows(*program_list.Get_Item(2)), "X//1");

  // A refill starts from an empty list.
  ASSERT_EQ(Load_Offer_BP_List(kSession, "2024-04-15", bp_list, params_.get()), 0);
  EXPECT_EQ(codes(bp_list), "OFO");

  // Load_By_Date: the plain offer valid on the date that started last.
  auto by_date = load("OF1");
  ASSERT_NE(by_date, nullptr);
  EXPECT_EQ(by_date->Load_By_Date("2024-03-15"), kLogicTrue);
  EXPECT_EQ(by_date->Code(), "OF2");
  EXPECT_EQ(by_date->Load_By_Date("2024-05-01"), kLogicFalse);
}

TEST_P(Offer_BP_Test, Classification_Rows) {
  offer("K6", "2024-03-01", "2024-03-31", "100", "6");
  prize("K6", "0001", "X", "", "1");
  classify("K6", "0001", "", "B", "", "");
  classify("K6", "0002", "A", "", "C", "");
  offer("K0", "2024-03-01", "2024-03-31", "100", "6");
  prize("K0", "0001", "X", "", "1");
  classify("K0", "0001", "", "", "", "");

  // Classification off: the rows are neither loaded nor matched.
  auto off = load("K6");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->Item_Classify_Attached());
  EXPECT_EQ(off->item_classify_details().Rows_Count(), 0);
  EXPECT_FALSE(off->item_classify_is_match("A", "B", "C", "D"));

  params_->Set_Param_Text("DS_USE_ITEM_CLASSIFY", "1");
  auto on = load("K6");
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->Item_Classify_Attached());
  EXPECT_EQ(on->item_classify_details().Rows_Count(), 2);
  // c1 c2 c3 c4 | match
  const struct {
    const char* c[4];
    bool match;
  } cases[] = {
      {{"Q", "B", "R", "S"}, true},   // only classification 2 set: the others are free
      {{"A", "X", "D", "Y"}, false},  // 1 A and 3 C against A, X, D, Y
      {{"A", "X", "C", "Y"}, true},
      {{"", "", "", ""}, false},
      {{"A", "b", "", ""}, false},  // exact comparison
  };
  for (const auto& c : cases)
    EXPECT_EQ(on->item_classify_is_match(c.c[0], c.c[1], c.c[2], c.c[3]), c.match) << c.c[0] << c.c[1] << c.c[2];
  auto all = load("K0");
  EXPECT_TRUE(all->item_classify_is_match("A", "X", "D", "Y"));

  // The BP list loads the classification rows of kind 6 offers.
  C_DS_Offer_BP_List list;
  ASSERT_EQ(Load_Offer_BP_List(kSession, "2024-03-15", list, params_.get()), 0);
  ASSERT_NE(list.Get_Offer_Bp_id("K6"), nullptr);
  EXPECT_EQ(list.Get_Offer_Bp_id("K6")->item_classify_details().Rows_Count(), 2);
  EXPECT_TRUE(list.Get_Offer_Bp_id("K6")->item_classify_is_match("Q", "B", "R", "S"));
}

TEST_P(Offer_BP_Test, Category_Expansion) {
  master_item("B", "K1");
  master_item("A", "K1");
  master_item("C", "K2");
  Offer_Extra category;
  category.is_category = "1";
  offer("CT", "2024-03-01", "2024-03-31", "100", "0", category);
  prize("CT", "0001", "", "K1", "2");
  prize("CT", "0002", "", "K3", "1");  // a category without items
  prize("CT", "0003", "", "K2", "1");
  offer("CE", "2024-03-01", "2024-03-31", "100", "0", category);
  prize("CE", "0001", "", "K3", "1");

  auto ct = load("CT");
  ASSERT_NE(ct, nullptr);
  const std::string expanded = "/K1/2 /K3/1 /K2/1 A/K1/2 B/K1/2 C/K2/1";
  EXPECT_EQ(prize_rows(*ct), expanded);
  // The gift of a category is its first item, at the category's quantity.
  auto items = ct->Get_Offer_Items();
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Get_Item(0)->Item_Id, "A");
  EXPECT_EQ(items->Get_Item(0)->Qty, dec("2"));
  EXPECT_EQ(items->Get_Item(1)->Item_Id, "C");
  EXPECT_EQ(items->Get_Item(2), nullptr);
  EXPECT_EQ(*ct->Get_Category_Items("K1"), (TStringList{"A", "B"}));
  EXPECT_EQ(ct->Get_Category_By_Item("B"), "K1");
  EXPECT_EQ(ct->Get_Category_By_Item("Q"), "");
  EXPECT_EQ(*ct->Get_Category_Items_By_Item("C"), (TStringList{"C"}));
  EXPECT_TRUE(ct->Get_Category_Items_By_Item("Q")->empty());

  // Loaded again, and saved expanded then loaded: never doubled.
  EXPECT_EQ(ct->Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(prize_rows(*ct), expanded);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  const int saved = ct->Save2Disk();
  EXPECT_EQ(End_Session_Trans(kSession), saved);
  ASSERT_EQ(saved, 0);
  EXPECT_EQ(prize_rows(*load("CT")), "/K1/2 /K3/1 /K2/1 A/K1/2 B/K1/2 C/K2/1");

  // A category without items keeps its category row and gives nothing.
  auto ce = load("CE");
  EXPECT_EQ(prize_rows(*ce), "/K3/1");
  EXPECT_EQ(ce->Get_Offer_Items()->Count(), 0);

  // A plain offer hands out every prize row.
  offer("PL", "2024-03-01", "2024-03-31", "100", "0");
  prize("PL", "0001", "X", "", "2");
  prize("PL", "0002", "X", "", "1");
  EXPECT_EQ(load("PL")->Get_Offer_Items()->Count(), 2);
}

TEST_P(Offer_BP_Test, Selected_Items_And_Missing_Offer) {
  master_item("S2", "", "5");
  master_item("S1", "", "5");
  master_item("S3", "", "6");
  Offer_Extra selected;
  selected.selected_items_mark = "5";
  offer("SEL", "2024-03-01", "2024-03-31", "100", "3", selected);
  EXPECT_EQ(load("SEL")->f_selected_item_list, (TStringList{"S1", "S2"}));

  T_Logic found = kLogicTrue;
  auto missing = load("NONE", &found);
  EXPECT_EQ(found, kLogicFalse);
  EXPECT_TRUE(missing->f_selected_item_list.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Offer_BP_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
