// The shower share limits: the ratios and checks over shower tables as a
// table of cases, and the checks of an invoice, a return and an item
// exchange over stored lines on both engines.
#include "distribution/invoices/shower_limits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "distribution/invoices/offer_db_fixture.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;

Decimal dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// One line of a shower table.
struct Shower_Line {
  std::string item;
  std::string bp;
  bool shower = false;
  std::string limit = "0";
};

std::unique_ptr<O_Data_Table> shower_table(const std::vector<Shower_Line>& lines) {
  auto table = std::make_unique<O_Data_Table>();
  Init_Shower_Table(*table);
  for (const Shower_Line& line : lines) Add_Shower_Row(*table, line.item, dec(line.bp), line.shower, dec(line.limit));
  return table;
}

class Shower_Test : public Offer_Db_Test {
 protected:
  void SetUp() override {
    Offer_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    previous_language_ = Main_Data().Current_Language;
    Main_Data().Current_Language = LATIN;
    params_->Set_Param_Text("DS_MIN_INV_BP_FOR_ITEM_RATIO", "1000");
  }
  void TearDown() override {
    Main_Data().Current_Language = previous_language_;
    Offer_Db_Test::TearDown();
  }

  // A dated row of the shower grid of the test's parameters.
  void shower_grid(const std::string& date, const std::string& ratio, const std::string& min_bp) {
    O_Abs_Detail_Class* grid = params_->Detail_By_Id("DS_SHOWER_RATIO_GRID");
    ASSERT_NE(grid, nullptr);
    const int row = grid->Add_Empty_Row() - 1;
    grid->Get_Col("DS_SHOWER_RATIO_DATE")->Set_AsText(row, date);
    grid->Get_Col("DS_SHOWER_RATIO")->Set_AsText(row, ratio);
    grid->Get_Col("DS_SHOWER_MIN_BP")->Set_AsText(row, min_bp);
  }

  // The texts of the boxes shown since the last call, joined by " | ".
  std::string shown() {
    std::string out;
    for (const auto& box : messages_.boxes) out += (out.empty() ? "" : " | ") + box.text;
    messages_.clear();
    return out;
  }

  // A source invoice C1 of 1000 BP, 450 of them on the shower item S, and
  // the items of the master.
  void source_invoice() {
    shower_item("S", "1", "0");
    shower_item("N", "0", "0");
    inv("CA", "C1", "D1", "2024-03-10", "1000");
    inv_line("CA", "C1", "S", "3", "0", "", "150");
    inv_line("CA", "C1", "N", "1", "0", "", "550");
  }

  T_Language previous_language_ = ARABIC;
};

TEST_P(Shower_Test, Limits_Over_Tables) {
  // sold | returned | result | messages (second language)
  const struct {
    std::vector<Shower_Line> sold;
    std::vector<Shower_Line> returned;
    int result;
    const char* messages;
  } cases[] = {
      {{{"S", "450", true}, {"N", "550"}}, {}, kDS_Shower_Ratio_Exceeded, "Shower Percent = 45 %"},
      {{{"S", "225", true}, {"N", "275"}}, {}, 0, ""},  // 500 exactly: not above the minimum
      {{{"S", "400", true}, {"N", "600"}}, {}, 0, ""},  // 40 %: not above the ratio
      {{{"S", "450", true}, {"N", "550"}}, {{"S", "200", true}}, 0, ""},  // net 800, shower 250: 31 %
      {{{"L", "400", false, "30"}, {"N", "800"}}, {}, kDS_Item_Ratio_Exceeded, "Item Percent [L] must not exceed  30 %"},
      // Two lines of one item are summed and the item reported once.
      {{{"L", "200", false, "30"}, {"N", "800"}, {"L", "200", false, "30"}},
       {},
       kDS_Item_Ratio_Exceeded,
       "Item Percent [L] must not exceed  30 %"},
      // Returns of the item count against it; the gross decides the minimum.
      {{{"L", "400", false, "30"}, {"N", "800"}}, {{"L", "100"}}, 0, ""},
      {{{"L", "400", false, "30"}, {"N", "500"}}, {}, 0, ""},  // 900: below the item minimum
      // Both limits broken: both shown, the item's number answered.
      {{{"S", "500", true, "30"}, {"N", "700"}},
       {},
       kDS_Item_Ratio_Exceeded,
       "Shower Percent = 42 % | Item Percent [S] must not exceed  30 %"},
  };
  for (const auto& c : cases) {
    auto sold = shower_table(c.sold), returned = shower_table(c.returned);
    EXPECT_EQ(Check_Shower_Limits(dec("40"), dec("500"), *sold, *returned, params_.get()), c.result) << c.messages;
    EXPECT_EQ(shown(), c.messages);
  }
  // ratios: sold shower | sold other | returned shower | total/shower/ratio
  const struct {
    const char* shower;
    const char* other;
    const char* returned;
    const char* ratios;
  } ratio_cases[] = {{"450", "550", "200", "800/250/31"},
                     {"335", "665", "0", "1000/335/34"},  // 33.5 rounds away from zero
                     {"100", "0", "100", "0/0/0"}};
  for (const auto& c : ratio_cases) {
    auto sold = shower_table({{"S", c.shower, true}, {"N", c.other}});
    auto returned = shower_table({{"S", c.returned, true}});
    const T_Shower_Ratios r = Calc_Shower_Ratios(*sold, *returned, dec("1000"));
    EXPECT_EQ(Dec2Text(r.total_bp) + "/" + Dec2Text(r.shower_total_bp) + "/" + Dec2Text(r.shower_ratio), c.ratios);
  }
  // The first language's text.
  Main_Data().Current_Language = ARABIC;
  auto sold = shower_table({{"S", "450", true}, {"N", "550"}}), returned = shower_table({});
  EXPECT_EQ(Check_Shower_Limits(dec("40"), dec("500"), *sold, *returned, params_.get()), kDS_Shower_Ratio_Exceeded);
  EXPECT_EQ(Cp1256_To_Utf8(shown()), "نسبة الشاور : 45 %");
}

TEST_P(Shower_Test, Invoice_Checked_With_The_Ratio_Of_Its_Date) {
  const auto lines = shower_table({{"S", "450", true}, {"N", "550"}, {"L", "600", false, "30"}});
  // No grid row on or before the date: no check at all.
  shower_grid("2024-04-01", "40", "500");
  EXPECT_EQ(Check_Inv_Shower(kSession, false, "CA", "", "2024-03-15", *lines, params_.get()), 0);
  // A ratio of 0: no check either, the item limits included.
  shower_grid("2024-03-01", "0", "500");
  EXPECT_EQ(Check_Inv_Shower(kSession, false, "CA", "", "2024-03-15", *lines, params_.get()), 0);
  EXPECT_EQ(shown(), "");
  params_->Detail_By_Id("DS_SHOWER_RATIO_GRID")->Clear_Rows();
  shower_grid("2024-03-01", "40", "500");
  EXPECT_EQ(Check_Inv_Shower(kSession, false, "CA", "", "2024-03-15", *lines, params_.get()), kDS_Item_Ratio_Exceeded);
  EXPECT_EQ(shown(), "Item Percent [L] must not exceed  30 %");  // shower 450 of 1600: 28 %
}

TEST_P(Shower_Test, Return_Nets_Live_Returns_Of_The_Source) {
  shower_grid("2024-03-01", "40", "500");
  source_invoice();
  O_Data_Table stored;
  ASSERT_EQ(Load_Inv_Shower_Items(kSession, "CA", "C1", stored), 0);
  ASSERT_EQ(stored.Rows_Count(), 2);
  EXPECT_EQ(stored.Get_Cell_AsText("ITEM_ID", 0) + "/" + stored.Get_Cell_AsText("TOTAL_BP", 0) + "/" +
                stored.Get_Cell_AsText("IS_SHOWER", 0),
            "N/550/0");
  // Returning 200 of the shower item: 250 of 800, 31 %.
  EXPECT_EQ(Check_Inv_Shower(kSession, true, "CA", "C1", "2024-03-15", *shower_table({{"S", "200", true}}),
                             params_.get()),
            0);
  // Returning 200 of the other item: 450 of 800, 56 %.
  const auto other = shower_table({{"N", "200"}});
  EXPECT_EQ(Check_Inv_Shower(kSession, true, "CA", "C1", "2024-03-15", *other, params_.get()),
            kDS_Shower_Ratio_Exceeded);
  EXPECT_EQ(shown(), "Shower Percent = 56 %");
  // A voided return changes nothing; a live one counts.
  inv("RC", "R1", "D1", "2024-03-12", "300", "1", "L1", "C1");
  inv_line("RC", "R1", "N", "1", "0", "", "300");
  EXPECT_EQ(Check_Inv_Shower(kSession, true, "CA", "C1", "2024-03-15", *other, params_.get()),
            kDS_Shower_Ratio_Exceeded);
  EXPECT_EQ(shown(), "Shower Percent = 56 %");
  inv("RC", "R2", "D1", "2024-03-12", "100", "0", "L1", "C1");
  inv_line("RC", "R2", "N", "1", "0", "", "100");
  // A return of a credit invoice ("RD") is not one of a cash invoice's.
  inv("RD", "R3", "D1", "2024-03-12", "100", "0", "L1", "C1");
  inv_line("RD", "R3", "N", "1", "0", "", "100");
  EXPECT_EQ(Check_Inv_Shower(kSession, true, "CA", "C1", "2024-03-15", *other, params_.get()),
            kDS_Shower_Ratio_Exceeded);
  EXPECT_EQ(shown(), "Shower Percent = 64 %");
}

TEST_P(Shower_Test, Exchange_Merges_New_Lines) {
  shower_grid("2024-03-01", "60", "500");
  source_invoice();
  // New lines: 300 more of the shower item; given back: 100 of the other.
  // Sold S 750 and N 550 less N 100: 750 of 1200, 63 %.
  const auto new_lines = shower_table({{"S", "300", true}});
  const auto given_back = shower_table({{"N", "100"}});
  EXPECT_EQ(Check_Exchange_Shower(kSession, "CA", "C1", "2024-03-15", *new_lines, *given_back, params_.get()),
            kDS_Shower_Ratio_Exceeded);
  EXPECT_EQ(shown(), "Shower Percent = 63 %");
  auto merged = shower_table({{"S", "450", true}});
  Merge_Shower_Items(*shower_table({{"S", "300", true}, {"N", "100"}, {"S", "50", true}}), *merged);
  ASSERT_EQ(merged->Rows_Count(), 2);
  EXPECT_EQ(merged->Get_Cell_AsText("TOTAL_BP", 0) + " " + merged->Get_Cell_AsText("TOTAL_BP", 1), "800 100");
}

INSTANTIATE_TEST_SUITE_P(Engines, Shower_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
