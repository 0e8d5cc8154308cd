// The small utilities beside the distributor types: a buffer found in a
// list, the statistics record cleared, and a category's stored item count
// refreshed on each engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "distribution/core/day_sales_rec.h"
#include "distribution/network/distr_utils.h"
#include "network_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;

// Checks three separate helpers, the first two on objects in memory and the last against a
// database on each engine. The category test creates its network, inserts categories with a
// deliberately wrong stored count and items that refer to them, runs the recount and reads the
// column back with a bound query. Comparing the stored value before and after shows which rows the
// recount touched.
std::unique_ptr<C_Distr_Buffer> buffer(const std::string& id, long double bp) {
  auto b = std::make_unique<C_Distr_Buffer>();
  b->Distr_Id = id;
  b->Personal_BP = bp;
  return b;
}

TEST(Find_Distr_Buffer_Test, TheFirstOfAnIdInListOrderNoneWithoutAList) {
  c_distr_buffer_list list;
  // The amounts 1 and 3 tell the two A1 buffers apart, since their ids cannot.
  list.add(buffer("A1", 1));
  list.add(buffer("B2", 2));
  list.add(buffer("A1", 3));
  ASSERT_NE(Find_Distr_Buffer("A1", &list), nullptr);
  EXPECT_EQ(Find_Distr_Buffer("A1", &list)->Personal_BP, 1);
  EXPECT_EQ(Find_Distr_Buffer("B2", &list)->Personal_BP, 2);
  EXPECT_EQ(Find_Distr_Buffer("A1 ", &list), nullptr);  // exact text
  EXPECT_EQ(Find_Distr_Buffer("C3", &list), nullptr);
  EXPECT_EQ(Find_Distr_Buffer("A1", nullptr), nullptr);
  // A son is no buffer of the list.
  auto son = buffer("S1", 4);
  // Sons takes a plain pointer and the local son keeps ownership. The search looks at the list's
  // own entries and does not go down into Sons.
  list.get_item(1)->Sons.push_back(son.get());
  EXPECT_EQ(Find_Distr_Buffer("S1", &list), nullptr);
}

TEST(Init_Day_Sales_Rec_Test, EveryFigureAndCountBackToZero) {
  T_Day_Sales_Rec rec;
  // Every figure and count gets a nonzero value first; otherwise one that the reset skipped could
  // pass by already being zero. A member added to the record needs a place both here and in the
  // checks below.
  for (T_Day_Sales_Block* block : {&rec.CA, &rec.RC, &rec.CR, &rec.RD}) {
    for (Decimal* d : {&block->Non_Stock_Sales, &block->Total_Sales, &block->Stock_Sales, &block->BP, &block->BV})
      *d = Decimal::Of_Int(7);
    block->Inv_Count = 3;
  }
  for (int* count : {&rec.New_Start_Count, &rec.New_Recruit_Count, &rec.New_Active_Count, &rec.Active_Count,
                     &rec.Inactive_Count, &rec.Terminated_Count})
    *count = 5;
  Init_Day_Sales_Rec(rec);
  for (const T_Day_Sales_Block* block : {&rec.CA, &rec.RC, &rec.CR, &rec.RD}) {
    for (const Decimal* d : {&block->Non_Stock_Sales, &block->Total_Sales, &block->Stock_Sales, &block->BP, &block->BV})
      EXPECT_TRUE(d->Is_Zero());
    EXPECT_EQ(block->Inv_Count, 0);
  }
  for (const int count : {rec.New_Start_Count, rec.New_Recruit_Count, rec.New_Active_Count, rec.Active_Count,
                          rec.Inactive_Count, rec.Terminated_Count})
    EXPECT_EQ(count, 0);
}

class Category_Count_Test : public Network_Db_Test {
 protected:
  void add_category(const std::string& code, int stored_count) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_ITEM_CATEGORY", code);
    rec.Add_Text_Fld("ANAME", code);
    rec.Add_Num_Fld("ITEMS_COUNT", stored_count);
    // A failed ASSERT leaves only this helper, not the test that called it, so the code is printed
    // to show which insert failed.
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_ITEM_CATEGORY_TBL", rec), 0) << code;
  }
  void add_item(const std::string& id, const std::string& category) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("DS_ITEM_CATEGORY", category);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }
  std::string stored_count(const std::string& code) {
    Db_Result r = select_bound("SELECT ITEMS_COUNT FROM " + physical("DS_ITEM_CATEGORY_TBL") +
                                   " WHERE DS_ITEM_CATEGORY = :V",
                               code);
    return r.is_empty() ? "<none>" : std::to_string(std::atoi(r.value(0).text.c_str()));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Category_Count_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Category_Count_Test, OnlyTheNamedCategoryIsRecountedWithItsCodeBound) {
  ASSERT_TRUE(make_network("611"));
  // The quote would end a text literal if the code were pasted into the SQL, and % and _ are
  // wildcards under LIKE. As a pattern it would also match O'Neilxy and give 2 instead of 1.
  const std::string quoted = "O'Neil%_";
  // 9 differs from every true count here (2, 1, 0 and 1), so a row left alone is told from one
  // recounted.
  add_category("C1", 9);
  add_category("C2", 9);
  add_category("EMPTY", 9);
  add_category(quoted, 9);
  add_item("I1", "C1");
  add_item("I2", "C1");
  add_item("I3", "C2");
  add_item("I4", quoted);
  add_item("I5", "O'Neilxy");  // what a pattern would also count

  struct Case {
    const char* code;
    const char* expect;
  };
  for (const Case& c : {Case{"C1", "2"}, Case{"EMPTY", "0"}, Case{"O'Neil%_", "1"}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Update_Category_Items_Count(kSession, c.code), 0);
    EXPECT_EQ(stored_count(c.code), c.expect);
  }
  // Not named: keeps its stored copy; unknown: changes nothing.
  EXPECT_EQ(stored_count("C2"), "9");
  EXPECT_EQ(Update_Category_Items_Count(kSession, "NONE"), 0);
  EXPECT_EQ(stored_count("NONE"), "<none>");
  // Still the four categories added above: recounting an unknown code inserts no row.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ITEM_CATEGORY_TBL")), 4);
}

}  // namespace
}  // namespace vdo
