// The item offer engine on both engines: the list of a date, the matching
// and consumption of invoice lines, the bonus items as a filter and the
// bonus rows of the matched offers.
#include "distribution/invoices/offer_item.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/query.h"
#include "distribution/invoices/offer_db_fixture.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;

// An items table of the lines (item, qty).
void fill_items(O_Data_Table& table, const std::vector<std::pair<std::string, std::string>>& lines) {
  table.Clear();
  table.Add_text_Column("ITEM_ID");
  table.Add_num_Column("QTY");
  for (const auto& [item, qty] : lines) {
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Cell_AsText("ITEM_ID", row, item);
    table.Set_Cell_AsText("QTY", row, qty);
  }
}

// The table's rows, columns joined by "/", rows by " ".
std::string table_rows(const O_Data_Table& table, const std::vector<const char*>& columns) {
  std::string out;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    if (row > 0) out += " ";
    for (std::size_t c = 0; c < columns.size(); ++c)
      out += (c > 0 ? "/" : "") + table.Get_Cell_AsText(columns[c], row);
  }
  return out;
}

std::string codes(const C_DS_Offer_for_item_List& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) out += (i > 0 ? " " : "") + list.Get_Item(i)->Code();
  return out;
}

class Offer_Item_Test : public Offer_Db_Test {
 protected:
  void SetUp() override {
    Offer_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
  }
  // Loads the list of the date.
  void load_list(C_DS_Offer_for_item_List& list, const std::string& date = "2024-03-15") {
    ASSERT_EQ(Load_Offer_For_Item_List(kSession, date, list), 0);
  }
};

TEST_P(Offer_Item_Test, List_Of_A_Date) {
  // In code order; held, null HELD and other dates left out; both details
  // loaded apart by ITEM_TYPE.
  item_offer("IO2", "2024-03-01", "2024-03-31", "3");
  item_offer("IO1", "2024-03-15", "2024-03-15", "2", "0", "1");
  item_offer("IOH", "2024-03-01", "2024-03-31", "2", "1");
  item_offer("ION", "2024-03-01", "2024-03-31", "2", "");
  item_offer("IOD", "2024-03-16", "2024-03-31", "2");
  item_offer_row("IO2", "ITEM", "1", "A", "1");
  item_offer_row("IO2", "ITEM", "2", "B", "1");
  item_offer_row("IO2", "BONUS", "1", "X", "2");
  item_offer_row("IO2", "BONUS", "2", "Y", "1");
  item_offer_row("IO1", "ITEM", "1", "C", "1");
  C_DS_Offer_for_item_List list;
  load_list(list);
  EXPECT_EQ(codes(list), "IO1 IO2");
  const TC_DS_OFFER_FOR_ITEM& io2 = *list.Get_Item(1);
  EXPECT_EQ(io2.ITEM_Detailed().Rows_Count(), 2);
  EXPECT_EQ(io2.bonus_items_astext(), "X;Y");
  EXPECT_EQ(io2.bonus_items_as_filter(""), "((ITEM_ID=\"X\")OR(ITEM_ID=\"Y\"))");
  EXPECT_EQ(io2.Gift_Type(), kGift_Item_Offer);
  EXPECT_EQ(list.Get_Item(0)->Gift_Type(), kGift_Item_Offer_Choice);
  EXPECT_EQ(list.Get_Item(0)->bonus_items_as_filter("B."), "");
  // A refill clears the list first.
  load_list(list, "2024-04-01");
  EXPECT_EQ(list.Count(), 0);
}

TEST_P(Offer_Item_Test, Matching_Consumes_Lines) {
  // IA: A and B per 3; IB: A and C per 2; IZ: D per 0.
  item_offer("IA", "2024-03-01", "2024-03-31", "3");
  item_offer("IB", "2024-03-01", "2024-03-31", "2");
  item_offer("IZ", "2024-03-01", "2024-03-31", "0");
  item_offer_row("IA", "ITEM", "1", "A", "1");
  item_offer_row("IA", "ITEM", "2", "B", "1");
  item_offer_row("IB", "ITEM", "1", "A", "1");
  item_offer_row("IB", "ITEM", "2", "C", "1");
  item_offer_row("IZ", "ITEM", "1", "D", "1");
  C_DS_Offer_for_item_List list;
  load_list(list);
  ASSERT_EQ(codes(list), "IA IB IZ");
  // lines | times of IA, IB, IZ in list order | lines left
  const struct {
    std::vector<std::pair<std::string, std::string>> lines;
    const char* times;
    const char* left;
  } cases[] = {
      {{{"A", "2"}, {"B", "2"}}, "1 0 0", ""},                  // sum 4 per 3: once; both consumed
      {{{"A", "2"}, {"C", "2"}}, "0 1 0", ""},                  // IA takes A (2 < 3), IB has only C
      {{{"A", "2"}, {"A", "3"}, {"C", "1"}}, "0 2 0", ""},      // one row for A: IA counts only the first line
      {{{"D", "9"}, {"E", "1"}}, "0 0 0", "E/1"},               // per 0 consumes and earns nothing
      {{{"A", "6"}, {"B", "3"}, {"C", "5"}}, "3 2 0", ""},       // IB finds no A left, C alone earns
      {{{"A", "-4"}, {"B", "1"}}, "0 0 0", ""},                 // a sum not above 0 earns nothing
  };
  for (const auto& c : cases) {
    O_Data_Table items;
    fill_items(items, c.lines);
    std::string times;
    for (int i = 0; i < list.Count(); ++i)
      times += (i > 0 ? " " : "") + std::to_string(list.Get_Item(i)->items_matched_times(items));
    EXPECT_EQ(times, c.times) << c.left;
    EXPECT_EQ(table_rows(items, {"ITEM_ID", "QTY"}), c.left) << c.times;
  }
}

TEST_P(Offer_Item_Test, Bonus_Items_Of_Matched_Offers) {
  item_offer("IA", "2024-03-01", "2024-03-31", "3");
  item_offer("IB", "2024-03-01", "2024-03-31", "2", "0", "1");
  item_offer_row("IA", "ITEM", "1", "A", "1");
  item_offer_row("IA", "BONUS", "1", "X", "1");
  item_offer_row("IA", "BONUS", "2", "Y", "1");
  item_offer_row("IB", "ITEM", "1", "B", "1");
  item_offer_row("IB", "BONUS", "1", "Z", "1");
  C_DS_Offer_for_item_List list;
  load_list(list);
  O_Data_Table items, result;
  fill_items(items, {{"B", "1"}, {"A", "1"}});
  EXPECT_EQ(list.Get_Item(0)->items_has_one_matched(items), 0);
  Get_Matched_Offers_Bonus_Items(list, items, result);
  EXPECT_EQ(table_rows(result, {"ITEM_ID", "DS_OFFER_FOR_ITEM", "GIFT_TYPE", "QTY"}),
            "X/IA/151/0 Y/IA/151/0 Z/IB/152/0");
  EXPECT_EQ(items.Rows_Count(), 2);  // not consumed
  fill_items(items, {{"Q", "1"}});
  EXPECT_EQ(list.Get_Item(0)->items_has_one_matched(items), -1);
  Get_Matched_Offers_Bonus_Items(list, items, result);
  EXPECT_EQ(result.Rows_Count(), 0);
}

TEST_P(Offer_Item_Test, Filter_Selects_Exactly_Its_Items) {
  // Bonus codes with a quote, a percent sign and a comment mark select
  // exactly themselves when the filter runs on the engine.
  for (const char* id : {"O'X", "O\"Y", "P%", "P1", "Q--", "Q"}) master_item(id, "");
  item_offer("IQ", "2024-03-01", "2024-03-31", "1");
  item_offer_row("IQ", "BONUS", "1", "O'X", "1");
  item_offer_row("IQ", "BONUS", "2", "O\"Y", "1");
  item_offer_row("IQ", "BONUS", "3", "P%", "1");
  item_offer_row("IQ", "BONUS", "4", "Q--", "1");
  C_DS_Offer_for_item_List list;
  load_list(list);
  ASSERT_EQ(list.Count(), 1);
  const std::string filter = list.Get_Item(0)->bonus_items_as_filter("B.");
  EXPECT_EQ(filter, "((B.ITEM_ID=\"O'X\")OR(B.ITEM_ID=\"O\"\"Y\")OR(B.ITEM_ID=\"P%\")OR(B.ITEM_ID=\"Q--\"))");
  O_Query query;
  query.SQL() = {"Select B.ITEM_ID From &ST_ITEM_TBL B", "Where " + filter, "Order By B.ITEM_ID"};
  ASSERT_EQ(query.Open_Query(kSession), 0);
  std::string found;
  for (; !query.Eof(); query.Next()) found += (found.empty() ? "" : " ") + query.Stored_Text("ITEM_ID");
  EXPECT_EQ(found, "O\"Y O'X P% Q--");
}

INSTANTIATE_TEST_SUITE_P(Engines, Offer_Item_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
