// The renumbering, reference-number and place-change screens on both
// engines, offscreen: cells refused at entry (delivered, branch, void, a
// taken new number, the same new number twice), a renumbering processed and
// one refused at processing with the rows kept, reference numbers of live
// shipments, the place list filled by bounds (empty bounds taking the first
// and last codes), a ticked row's new place written when the row is left or
// the screen closes, the current place again writing nothing, a failed move
// keeping the old place; every screen grabbed in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "data/db/faults.h"
#include "distribution/screens/shipments/place_forms.h"
#include "distribution/screens/shipments/renumber_forms.h"
#include "distribution/shipments/shipments_schema.h"
#include "grids/grid/table_grid.h"
#include "distribution/screens/ship_screens_fixture.h"

namespace vdo {
namespace {

class Renumber_Place_Forms_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Shipment_Record_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Every other table that holds a shipment number.
    for (const char* name : {"DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "ST_TRANS_HEADERS_TBL",
                             "DS_SHIPMENT_CARTON_TBL", "DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT_PAYMENT_TBL",
                             "DS_SHIPMENT_RET_INV_TBL", "SA_SALES_ORDER_HEADER_TBL"}) {
      make_table(name);
      if (HasFatalFailure()) return;
    }
    values_ = sys_table("S_VALUES_TBL", "COMP_NO");
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    for (const auto& [place, aname, lname, zone] :
         {std::tuple{"00000011", "الأول", "First", "00000001"}, std::tuple{"00000012", "الثاني", "Second", "00000002"},
          std::tuple{"00000013", "الثالث", "Third", "00000002"}})
      row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", place}, {"ANAME", Utf8_To_Cp1256(aname)},
                                    {"LNAME", lname}, {"DS_SHIPMENT_ZONE", zone}, {"DS_STATE", "00000001"},
                                    {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "D1"}, {"ANAME", "d1"}, {"LNAME", "d1"}, {"ADDRESS", "12 Nile Street"}});
  }

  void shipment(const std::string& id, const std::string& status, const std::string& void_flag = "0",
                const std::string& place = "00000011", const std::string& zone = "00000001",
                const std::string& date = "2024-03-15", const std::string& address = "") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id},
                            {"SHIPMENT_STATUS", status},
                            {"VOID", void_flag},
                            {"HELD", "0"},
                            {"DISTR_ID", "D1"},
                            {"DOC_DATE", date},
                            {"DS_SHIPMENT_PLACE", place},
                            {"DS_SHIPMENT_ZONE", zone},
                            {"DS_STATE", "00000001"},
                            {"SHIPMENT_AMOUNT", "100.5"},
                            {"ADDRESS_NOTES", address},
                            {"LAST_USER", "OLD"}});
  }
  std::string ship(const std::string& id, const char* column) {
    const std::vector<std::string> found =
        rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :ID",
             {{"ID", id}});
    return found.empty() ? "<none>" : found.front();
  }
  static T_Logic cell(O_Grid& grid, const char* column, int row, const std::string& text) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext(column, row, text);
    return grid.get_column_by_id(column)->Validate_Cell(row);
  }
  static int filled_rows(O_Grid& grid, const char* column) {
    int n = 0;
    for (int row = 1; row <= grid.Row_Count(); ++row) n += Trim_Text(grid.Get_astext(column, row)).empty() ? 0 : 1;
    return n;
  }

  std::string values_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Renumber_Place_Forms_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Renumber_Place_Forms_Test, RenumberingRefusesBadCellsAndRenumbersTheGrid) {
  shipment("000000000001", "1");
  shipment("000000000006", "6");
  shipment("000000000002", "2");
  shipment("000000000701", "701");
  shipment("000000000009", "1", "1");
  auto& form = open<TP_DS_Shipment_Change>("TP_DS_Shipment_Change", LATIN);
  O_Grid& grid = *form.Grid();
  // Refused old numbers (a box each).
  struct Case {
    const char* shipment;
    bool ok;
  };
  for (const Case& c : {Case{"000000000002", false}, Case{"000000000701", false}, Case{"000000000009", false}, Case{"000000000999", false},
                        Case{"000000000001", true}}) {
    const std::size_t boxes = messages_.boxes.size();
    EXPECT_EQ(cell(grid, "DS_SHIPMENT_COL", 1, c.shipment), c.ok ? kLogicTrue : kLogicFalse) << c.shipment;
    EXPECT_EQ(messages_.boxes.size(), boxes + (c.ok ? 0 : 1)) << c.shipment;
  }
  EXPECT_EQ(Trim_Text(grid.Get_astext("DISTR_ID", 1)), "D1");
  // A new number a shipment holds; the same new number on two rows.
  EXPECT_EQ(cell(grid, "NEW_DS_SHIPMENT_COL", 1, "000000000002"), kLogicFalse);
  EXPECT_EQ(cell(grid, "NEW_DS_SHIPMENT_COL", 1, "000000000101"), kLogicTrue);
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_COL", 2, "000000000006"), kLogicTrue);
  EXPECT_EQ(cell(grid, "NEW_DS_SHIPMENT_COL", 2, "000000000101"), kLogicFalse);
  EXPECT_EQ(cell(grid, "NEW_DS_SHIPMENT_COL", 2, "000000000106"), kLogicTrue);
  grab(form, "ship_renumber_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_renumber_ar");

  form.Do_Process(&form);
  EXPECT_EQ(form.Last_Action_Error(), 0);
  EXPECT_EQ(ship("000000000101", "SHIPMENT_STATUS"), "1");
  EXPECT_EQ(ship("000000000106", "SHIPMENT_STATUS"), "6");
  EXPECT_EQ(ship("000000000001", "SHIPMENT_STATUS"), "<none>");
  EXPECT_EQ(ship("000000000101", "LAST_USER"), "OLD");

  // Rows typed past the checks (a swap) are refused at processing: nothing
  // is renumbered and the rows stay.
  auto& again = open<TP_DS_Shipment_Change>("TP_DS_Shipment_Change", LATIN);
  O_Grid& swap = *again.Grid();
  swap.Add_Empty_Row();
  swap.Add_Empty_Row();
  swap.Set_astext("DS_SHIPMENT_COL", 1, "000000000101");
  swap.Set_astext("NEW_DS_SHIPMENT_COL", 1, "000000000106");
  swap.Set_astext("DS_SHIPMENT_COL", 2, "000000000106");
  swap.Set_astext("NEW_DS_SHIPMENT_COL", 2, "000000000101");
  again.Do_Process(&again);
  EXPECT_EQ(again.Last_Action_Error(), kErr_Code_Exists);
  EXPECT_EQ(ship("000000000101", "SHIPMENT_STATUS"), "1");
  EXPECT_EQ(ship("000000000106", "SHIPMENT_STATUS"), "6");
  EXPECT_EQ(Trim_Text(swap.Get_astext("DS_SHIPMENT_COL", 1)) + "|" + Trim_Text(swap.Get_astext("NEW_DS_SHIPMENT_COL", 2)),
            "000000000101|000000000101");
}

TEST_P(Renumber_Place_Forms_Test, ReferenceNumbersAreSavedForLiveShipmentsAndAVoidOneIsRefused) {
  shipment("000000000201", "3");
  shipment("000000000209", "1", "1");
  auto& form = open<TP_DS_Shipment_REF_NO_Change>("TP_DS_Shipment_REF_NO_Change", LATIN);
  O_Grid& grid = *form.Grid();
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_COL", 1, "000000000209"), kLogicFalse);
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_COL", 1, "000000000201"), kLogicTrue);
  EXPECT_EQ(Trim_Text(grid.Get_astext("DISTR_ID", 1)), "D1");
  EXPECT_EQ(cell(grid, "REF_NO", 1, "REF'9"), kLogicTrue);
  grab(form, "ship_ref_no_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_ref_no_ar");
  form.Do_Process(&form);
  EXPECT_EQ(form.Last_Action_Error(), 0);
  EXPECT_EQ(ship("000000000201", "REF_NO"), "REF'9");
  EXPECT_EQ(ship("000000000209", "REF_NO"), "<null>");
}

TEST_P(Renumber_Place_Forms_Test, APlaceChangeIsWrittenWhenTheRowIsLeftOrTheScreenCloses) {
  //        id     status void place zone         date          address notes
  shipment("000000000301", "1", "0", "00000011", "00000001", "2024-03-01", "");
  shipment("000000000302", "2", "0", "00000012", "00000002", "2024-03-31", "long enough");
  shipment("000000000303", "6", "0", "00000011", "00000001", "2024-03-15", "");
  shipment("000000000304", "3", "0", "00000011", "00000001", "2024-03-15", "");
  shipment("000000000305", "1", "1", "00000011", "00000001", "2024-03-15", "");
  shipment("000000000306", "1", "0", "00000011", "00000001", "2024-04-01", "");
  auto& form = open<TP_DS_SHIPMENT_CHANGE_PLACE>("TP_DS_SHIPMENT_CHANGE_PLACE", LATIN);
  // No process step: every change is written on its own.
  ASSERT_NE(form.Panel(), nullptr);
  ASSERT_NE(form.Panel()->Button("SYS_BTN_PROCESS"), nullptr);
  EXPECT_TRUE(form.Panel()->Button("SYS_BTN_PROCESS")->isHidden());
  control(form, "FROM_DATE")->SetAsDate("2024-03-01");
  control(form, "TO_DATE")->SetAsDate("2024-03-31");
  // Empty bounds take the first and the last codes.
  for (const char* bound : {"FROM_ZONE", "TO_ZONE", "FROM_PLACE", "TO_PLACE"})
    EXPECT_EQ(enter(form, bound, ""), kLogicTrue) << bound;
  EXPECT_EQ(Trim_Text(control(form, "FROM_ZONE")->GetAsText()), "00000001");
  EXPECT_EQ(Trim_Text(control(form, "TO_ZONE")->GetAsText()), "00000002");
  EXPECT_EQ(Trim_Text(control(form, "TO_PLACE")->GetAsText()), "00000013");
  ASSERT_EQ(form.Fill_Place_Shipments(), 0);
  O_Grid& grid = *form.Shipment_Grid();
  ASSERT_EQ(filled_rows(grid, "DS_SHIPMENT"), 3);
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_SHIPMENT", 1)) + Trim_Text(grid.Get_astext("DS_SHIPMENT", 2)) +
                Trim_Text(grid.Get_astext("DS_SHIPMENT", 3)),
            "000000000301000000000302000000000303");
  // A short address note shows the distributor's address; an empty area
  // note the place's name.
  EXPECT_EQ(Trim_Text(grid.Get_astext("ADDRESS_NOTES", 1)), "12 Nile Street");
  EXPECT_EQ(Trim_Text(grid.Get_astext("ADDRESS_NOTES", 2)), "long enough");
  EXPECT_EQ(Trim_Text(grid.Get_astext("AREA_NOTES", 1)), "First");

  // The new place only on a ticked row.
  EXPECT_EQ(grid.get_column_by_id("DS_SHIPMENT_PLACE_COL")->PreValidate_Cell(1), kLogicFalse);
  grid.Set_astext("SELECT_COL", 1, "1");
  EXPECT_EQ(grid.get_column_by_id("DS_SHIPMENT_PLACE_COL")->PreValidate_Cell(1), kLogicTrue);
  grid.Set_Current_Row(1);
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_PLACE_COL", 1, "00000012"), kLogicTrue);
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_SHIPMENT_ZONE_COL", 1)), "00000002");
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_STATE_COL", 1)), "00000001");
  EXPECT_EQ(ship("000000000301", "DS_SHIPMENT_PLACE"), "00000011");  // not yet: the row is not left
  // A failed move keeps the old place, in the table and in the row.
  {
    Db_Fault_Plan plan(Db_Fault_Point::step, 1);
    grid.Set_Current_Row(2);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(ship("000000000301", "DS_SHIPMENT_PLACE"), "00000011");
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_SHIPMENT_PLACE", 1)), "00000011");
  // Leaving it again writes it.
  grid.Set_Current_Row(1);
  grid.Set_Current_Row(2);
  EXPECT_EQ(ship("000000000301", "DS_SHIPMENT_PLACE") + "|" + ship("000000000301", "DS_SHIPMENT_ZONE") + "|" + ship("000000000301", "DS_STATE"),
            "00000012|00000002|00000001");
  EXPECT_EQ(Trim_Text(grid.Get_astext("DS_SHIPMENT_PLACE", 1)), "00000012");
  // The current place again writes nothing.
  grid.Set_astext("SELECT_COL", 2, "1");
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_PLACE_COL", 2, "00000012"), kLogicTrue);
  grid.Set_Current_Row(3);
  EXPECT_EQ(ship("000000000302", "LAST_USER"), "OLD");
  // A change on the row the cursor is on is written when the screen closes.
  grid.Set_astext("SELECT_COL", 3, "1");
  EXPECT_EQ(cell(grid, "DS_SHIPMENT_PLACE_COL", 3, "00000013"), kLogicTrue);
  grab(form, "ship_change_place_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_change_place_ar");
  form.close();
  EXPECT_EQ(ship("000000000303", "DS_SHIPMENT_PLACE") + "|" + ship("000000000303", "DS_SHIPMENT_ZONE"), "00000013|00000002");
  EXPECT_EQ(ship("000000000304", "DS_SHIPMENT_PLACE"), "00000011");
}

}  // namespace
}  // namespace vdo
