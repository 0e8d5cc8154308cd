// The returned-shipment picker on both engines, offscreen: a receiver's
// "6" shipments by zone, a branch receiver's "704" shipments by place, a
// second fill keeping rows and ticks, the ticked rows handed back in grid
// order, and the picker grabbed in both languages.
#include "distribution/screens/shipments/ret_select_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Test rows go straight into DS_SHIPMENT_TBL, the picker is opened on them, and its grid is read
// back as one string per row. A single comparison so checks which shipments are listed, their
// order and their ticks together.
class Ret_Select_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  // DISTR_ID comes from the last two characters of the id, so "000000000002" belongs to "D02"; an
  // id needs at least two characters or substr throws.
  void shipment(const std::string& id, const std::string& status, const std::string& receiver,
                const std::string& br_receiver, const std::string& place, const std::string& zone) {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id},
                            {"SHIPMENT_STATUS", status},
                            {"RECEIVER", receiver},
                            {"BR_RECEIVER", br_receiver},
                            {"DS_SHIPMENT_PLACE", place},
                            {"DS_SHIPMENT_ZONE", zone},
                            {"DISTR_ID", "D" + id.substr(id.size() - 2)},
                            {"DOC_DATE", "2024-03-15"},
                            {"NO_OF_PACKING", "2"},
                            {"SHIPMENT_AMOUNT", "100.5"},
                            {"VOID", "0"},
                            {"HELD", "0"}});
  }
  // for_branch is set before the receiver is entered, so the entry already runs in the right mode.
  // The grid is not filled here; the test does that itself.
  TDS_SHIPMENT_RET_SELECT& picker(bool branch, const std::string& receiver, T_Language language = LATIN) {
    auto& form = open<TDS_SHIPMENT_RET_SELECT>("TDS_SHIPMENT_RET_SELECT", language);
    form.for_branch = branch;
    enter(form, "RECEIVER", receiver);
    return form;
  }
  static std::vector<std::string> grid_rows(TDS_SHIPMENT_RET_SELECT& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Shipment_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      out.push_back(Trim_Text(grid.Get_astext("DS_SHIPMENT", row)) + "|" + Trim_Text(grid.Get_astext("DISTR_ID", row)) +
                    "|" + Trim_Text(grid.Get_astext("select_col", row)));
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Select_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Ret_Select_Test, ListsWaitingShipmentsAndHandsBackTheTicked) {
  //        id              status receiver br      place zone
  shipment("000000000001", "6", "01'001", "", "P2", "00000002");
  shipment("000000000002", "6", "01'001", "", "P1", "00000001");
  // Right receiver but status 3, so it must stay out of the list.
  shipment("000000000003", "3", "01'001", "", "P1", "00000001");
  shipment("000000000004", "6", "010002", "", "P1", "00000001");
  shipment("000000000005", "704", "010002", "01'001", "P9", "00000001");
  shipment("000000000006", "704", "010003", "01'001", "P3", "00000002");
  // Matches neither fill: the receiver is another one, and for the branch, where BR_RECEIVER does
  // match, the status is not "704".
  shipment("000000000007", "6", "010003", "01'001", "P1", "00000001");

  auto& form = picker(false, "01'001");
  ASSERT_EQ(form.fill_shipments(), 0);
  // Shipment 2 precedes 1 because zone 00000001 sorts before 00000002. The quote in the receiver
  // must reach the database as data, since unescaped in SQL text it would end the literal.
  EXPECT_EQ(grid_rows(form), (std::vector<std::string>{"000000000002|D02|0", "000000000001|D01|0"}));
  // A tick, a shipment returned meanwhile, a second fill: rows and tick stay.
  form.Shipment_Grid()->Set_astext("select_col", 2, "1");
  shipment("000000000008", "6", "01'001", "", "P1", "00000001");
  form.Fill_RET_BtnClick(nullptr);
  // Shipment 8 has the lower zone yet comes last: a second fill appends new rows and does not sort
  // again, which would move the ticks.
  EXPECT_EQ(grid_rows(form), (std::vector<std::string>{"000000000002|D02|0", "000000000001|D01|1",
                                                       "000000000008|D08|0"}));
  form.Shipment_Grid()->Set_astext("select_col", 3, "1");
  form.O_PFrmProp1DoIt(nullptr);
  EXPECT_EQ(form.selected_shipment_list, (TStringList{"000000000001", "000000000008"}));
  grab(form, "ret_select_en");
  form.Set_Lang(ARABIC);
  grab(form, "ret_select_ar");

  auto& branch = picker(true, "01'001");
  ASSERT_EQ(branch.fill_shipments(), 0);
  // Place decides here: P3 before P9, although the zones alone would give the opposite order.
  EXPECT_EQ(grid_rows(branch), (std::vector<std::string>{"000000000006|D06|0", "000000000005|D05|0"}));
  branch.O_PFrmProp1DoIt(nullptr);
  EXPECT_TRUE(branch.selected_shipment_list.empty());
}

}  // namespace
}  // namespace vdo
