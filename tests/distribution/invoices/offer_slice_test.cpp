// The slice offer engine on both engines: the list of a date, the history
// of a distributor's grants read from the slice tags, and the walk up the
// ladder, with its invariants over seeded ladders and histories.
#include "distribution/invoices/offer_slice.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "distribution/invoices/choice_codes.h"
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

TEST(Slice_Tags, Built_And_Read) {
  EXPECT_EQ(Slice_Prize_Row_Tag("S1", dec("150")), "SLC;S1;150");
  EXPECT_EQ(Slice_Prize_Row_Tag("S1", dec("12.5")), "SLC;S1;12.5");
  // tag | has three parts | points
  const struct {
    const char* tag;
    bool parts;
    const char* points;
  } cases[] = {{"SLC;S1;150", true, "150"}, {" SLC;S1;12.5 ", true, "12.5"}, {"SLC;S1;x", true, "0"},
               {"SLC;S1;40;9", true, "40"}, {"SLC;S1", false, "0"},          {"", false, "0"}};
  for (const auto& c : cases) {
    Decimal points = dec("7");
    EXPECT_EQ(Slice_Tag_Points(c.tag, points), c.parts) << c.tag;
    EXPECT_EQ(points, dec(c.points)) << c.tag;
  }
  const Sql_Lines filter = Slice_Tag_Like_Filter("S_1%", "I.");
  EXPECT_EQ(filter.lines.front(), "(I.DS_PRIZE_ROW_ID Like :SLICE_TAG_LIKE ESCAPE \"!\")");
  EXPECT_EQ(filter.params.front().value, "SLC;S!_1!%;%");
}

class Offer_Slice_Test : public Offer_Db_Test {
 protected:
  void SetUp() override {
    Offer_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    distributor("D1");
  }

  // The ladder 100 A 1 / 250 B 1 / 400 C 2 under the code, in March 2024.
  void ladder(const std::string& code, const std::string& max_times = "0") {
    slice_offer(code, "2024-03-01", "2024-03-31", max_times);
    slice_row(code, "1", "C", "2", "400");
    slice_row(code, "2", "A", "1", "100");
    slice_row(code, "3", "B", "1", "250");
  }

  // A cash invoice of the distributor with one slice line per (item, points).
  void granted(const std::string& id, const std::string& code,
               const std::vector<std::pair<std::string, std::string>>& lines, const std::string& date = "2024-03-10",
               const std::string& void_flag = "0", const std::string& distr = "D1") {
    inv("CA", id, distr, date, "0", void_flag);
    for (const auto& [item, points] : lines) inv_line("CA", id, item, "1", "8", Slice_Prize_Row_Tag(code, dec(points)));
  }

  std::unique_ptr<TC_DS_OFFER_SLICE> slice(const std::string& code) {
    C_DS_Offer_Slice_List list;
    EXPECT_EQ(Load_Offer_Slice_List(kSession, "2024-03-15", list), 0);
    for (int i = 0; i < list.Count(); ++i)
      if (list.Get_Item(i)->Code() == code) {
        std::string error;
        auto offer = Create_DS_OFFER_SLICE(kSession, error);
        offer->set_prop_astext("DS_OFFER_SLICE", code);
        EXPECT_EQ(offer->Disk2Class_By_Key(), kLogicTrue);
        return offer;
      }
    ADD_FAILURE() << code << " not listed";
    return nullptr;
  }

  // What the walk grants: "item/qty/step" joined by " ".
  std::string grants(TC_DS_OFFER_SLICE& offer, const std::string& total, const std::string& distr = "D1") {
    O_Data_Table items;
    EXPECT_EQ(offer.get_Distr_Offer_items(distr, dec(total), items), 0);
    std::string out;
    for (int row = 0; row < items.Rows_Count(); ++row)
      out += (row > 0 ? " " : "") + items.Get_Cell_AsText("ITEM_ID", row) + "/" + items.Get_Cell_AsText("QTY", row) +
             "/" + items.Get_Cell_AsText("STEP_BP", row);
    return out;
  }
};

TEST_P(Offer_Slice_Test, List_Of_A_Date) {
  ladder("S2");
  slice_offer("S1", "2024-03-15", "2024-03-15", "2", "");  // a null HELD is not held
  slice_row("S1", "1", "X", "1", "50");
  slice_offer("SH", "2024-03-01", "2024-03-31", "0", "1");
  slice_row("SH", "1", "X", "1", "50");
  slice_offer("SD", "2024-03-16", "2024-03-31");
  slice_row("SD", "1", "X", "1", "50");
  slice_offer("SE", "2024-03-01", "2024-03-31");  // no rows
  C_DS_Offer_Slice_List list;
  ASSERT_EQ(Load_Offer_Slice_List(kSession, "2024-03-15", list), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get_Item(0)->Code(), "S1");
  EXPECT_EQ(list.Get_Item(0)->Max_Times(), 2);
  TC_DS_OFFER_SLICE* s2 = list.get_by_id("S2");
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(list.get_by_id("SH"), nullptr);
  std::string rows;
  const O_Abs_Detail_Class& detail = s2->items_Detailed();
  for (int row = 0; row < detail.Rows_Count(); ++row)
    rows += detail.Get_Col("ITEM_ID")->Get_AsText(row) + "/" + detail.Get_Col("STEP_BP")->Get_AsText(row) + " ";
  EXPECT_EQ(rows, "A/100 B/150 C/150 ");
  EXPECT_EQ(s2->min_offer_bp(), dec("100"));
  EXPECT_EQ(s2->max_offer_bp(), dec("400"));
  EXPECT_EQ(s2->offer_Times(dec("799")), 1);
  EXPECT_EQ(s2->From_Date(), "2024-03-01");
  ASSERT_EQ(Load_Offer_Slice_List(kSession, "2024-05-01", list), 0);
  EXPECT_EQ(list.Count(), 0);
  // By date: the offer not held (HELD "0" exactly) that started last, with
  // its rows in ladder order whatever their counters.
  std::string error;
  auto by_date = Create_DS_OFFER_SLICE(kSession, error);
  ASSERT_NE(by_date, nullptr) << error;
  ASSERT_EQ(by_date->Load_By_Date("2024-03-15"), kLogicTrue);
  EXPECT_EQ(by_date->Code(), "S2");
  EXPECT_EQ(by_date->Ladder_Order(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(by_date->items_Detailed().Get_Col("STEP_BP")->Get_AsText(0), "150");
  EXPECT_EQ(by_date->Load_By_Date("2024-05-01"), kLogicFalse);
}

TEST_P(Offer_Slice_Test, Walk_Up_The_Ladder) {
  ladder("S1");
  auto s1 = slice("S1");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(grants(*s1, "420"), "A/1/100 B/1/150 C/2/150");  // 20 left over
  EXPECT_EQ(grants(*s1, "90"), "");                          // below the smallest threshold
  granted("I1", "S1", {{"A", "100"}, {"B", "150"}, {"C", "150"}});
  Decimal given;
  std::string last;
  ASSERT_EQ(s1->Get_Distr_Given_Slice_BP("D1", given, last), 0);
  EXPECT_EQ(given, dec("400"));
  EXPECT_EQ(last, "C");
  EXPECT_EQ(grants(*s1, "520"), "A/1/100");  // wraps to the bottom
  EXPECT_EQ(grants(*s1, "400"), "");         // nothing beyond what was given
  // Grants of S10, of another distributor, outside the period and on a
  // voided invoice are not S1's.
  distributor("D2");
  granted("I2", "S10", {{"A", "100"}});
  granted("I3", "S1", {{"A", "100"}}, "2024-03-11", "1");
  granted("I4", "S1", {{"A", "100"}}, "2024-04-01");
  granted("I5", "S1", {{"A", "100"}}, "2024-03-11", "0", "D2");
  ASSERT_EQ(s1->Get_Distr_Given_Slice_BP("D1", given, last), 0);
  EXPECT_EQ(given, dec("400"));
  EXPECT_EQ(last, "C");
}

TEST_P(Offer_Slice_Test, Cycles_Capped_By_Max_Times) {
  ladder("SM", "1");
  auto sm = slice("SM");
  ASSERT_NE(sm, nullptr);
  granted("I1", "SM", {{"A", "100"}});
  EXPECT_EQ(grants(*sm, "900"), "B/1/150 C/2/150");  // capped at 400
  granted("I2", "SM", {{"B", "150"}, {"C", "150"}}, "2024-03-12");
  EXPECT_EQ(grants(*sm, "2000"), "");
}

TEST_P(Offer_Slice_Test, Odd_Ladders) {
  // Equal thresholds: the second costs nothing and comes with the first.
  slice_offer("SQ", "2024-03-01", "2024-03-31");
  slice_row("SQ", "1", "A", "1", "100");
  slice_row("SQ", "2", "B", "1", "100");
  slice_row("SQ", "3", "C", "1", "300");
  // Every threshold 0: no step ever costs points; the walk must end.
  slice_offer("SZ", "2024-03-01", "2024-03-31");
  slice_row("SZ", "1", "X", "1", "0");
  slice_row("SZ", "2", "Y", "1", "0");
  // One item on two slices: the points given place the walk, not the item.
  slice_offer("ST", "2024-03-01", "2024-03-31");
  slice_row("ST", "1", "A", "1", "100");
  slice_row("ST", "2", "B", "1", "200");
  slice_row("ST", "3", "A", "2", "300");
  auto sq = slice("SQ");
  auto sz = slice("SZ");
  auto st = slice("ST");
  ASSERT_TRUE(sq && sz && st);
  EXPECT_EQ(grants(*sq, "150"), "A/1/100 B/1/0");
  EXPECT_EQ(grants(*sq, "100"), "A/1/100 B/1/0");
  EXPECT_EQ(grants(*sz, "500"), "");
  granted("I1", "ST", {{"A", "100"}});
  EXPECT_EQ(grants(*st, "400"), "B/1/100 A/3/200");  // the cycle's second A, then the next cycle's first
  granted("I2", "ST", {{"B", "100"}, {"A", "100"}}, "2024-03-11");
  EXPECT_EQ(grants(*st, "350"), "");                  // 300 given: a full cycle, A's first row next
  EXPECT_EQ(grants(*st, "400"), "A/1/100");
  // Rows of threshold 0 at the bottom come once per cycle, with its first
  // slice.
  slice_offer("S0", "2024-03-01", "2024-03-31");
  slice_row("S0", "1", "F", "1", "0");
  slice_row("S0", "2", "G", "1", "100");
  auto s0 = slice("S0");
  ASSERT_NE(s0, nullptr);
  EXPECT_EQ(grants(*s0, "50"), "");
  EXPECT_EQ(grants(*s0, "230"), "F/2/0 G/2/200");
  granted("I3", "S0", {{"F", "0"}, {"G", "200"}}, "2024-03-12");
  EXPECT_EQ(grants(*s0, "299"), "");
  EXPECT_EQ(grants(*s0, "300"), "F/1/0 G/1/100");
}

TEST_P(Offer_Slice_Test, Invariants_Over_Seeded_Ladders) {
  // For seeded ladders and totals: the points granted never exceed what the
  // total leaves over the given, and once the grant is written the same
  // total grants nothing more.
  std::mt19937 random(132);
  for (int ladder_no = 0; ladder_no < 24; ++ladder_no) {
    const std::string code = "R" + std::to_string(ladder_no);
    const std::string distr = "DR" + std::to_string(ladder_no);
    distributor(distr);
    slice_offer(code, "2024-03-01", "2024-03-31", std::to_string(random() % 3));
    const int rows = 1 + static_cast<int>(random() % 4);
    for (int row = 0; row < rows; ++row)
      slice_row(code, std::to_string(row + 1), "I" + std::to_string(row % 3), "1", std::to_string(random() % 5 * 50));
    auto offer = slice(code);
    ASSERT_NE(offer, nullptr);
    int total = 0;
    for (int step = 0; step < 4; ++step) {
      total += static_cast<int>(random() % 400);
      Decimal given;
      std::string last;
      ASSERT_EQ(offer->Get_Distr_Given_Slice_BP(distr, given, last), 0);
      O_Data_Table items;
      ASSERT_EQ(offer->get_Distr_Offer_items(distr, Decimal::Of_Int(total), items), 0);
      Dec_Sum granted_bp;
      const std::string id = code + "-" + std::to_string(step);
      inv("CA", id, distr, "2024-03-1" + std::to_string(step), "0");
      for (int row = 0; row < items.Rows_Count(); ++row) {
        const Decimal points = dec(items.Get_Cell_AsText("STEP_BP", row));
        granted_bp.Add(points);
        inv_line("CA", id, items.Get_Cell_AsText("ITEM_ID", row), items.Get_Cell_AsText("QTY", row), "8",
                 Slice_Prize_Row_Tag(code, points));
      }
      EXPECT_LE(granted_bp.Total().Millionths(), Decimal::Of_Int(total).Millionths() - given.Millionths())
          << code << " total " << total;
      EXPECT_EQ(grants(*offer, std::to_string(total), distr), "") << code << " total " << total;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Offer_Slice_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
