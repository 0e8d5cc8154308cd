// The code selection list on both engines, offscreen, over the shipment
// zones of a company of the test's own: the filter text of the chosen
// codes, and hostile codes in it matching exactly their own rows when the
// data layer runs it; the list box run through the dialog losing a code
// that no longer exists and getting fresh names in grid order; a typed
// duplicate refused with -1130; the captions taken from the dictionary.
#include "distribution/screens/shipments/selected_codes_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/edits/list_box.h"
#include "data/query.h"
#include "data/statements.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

class Selected_Codes_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  To_selected_codes& dialog() {
    auto& form = open<To_selected_codes>("To_selected_codes", LATIN);
    form.Setcodes_dict_id("DS_SHIPMENT_ZONE");
    return form;
  }
  // The codes put into the grid's cells as they are, unchecked.
  static void put_codes(To_selected_codes& form, const std::vector<std::string>& codes) {
    O_Grid& grid = *form.Id_Grid();
    grid.Delete_grid_data();
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      while (grid.Row_Count() < row) grid.Add_Empty_Row();
      grid.Set_astext("ID_COL", row, codes[i]);
    }
  }
  // The zones the condition selects, run through the data layer.
  std::vector<std::string> zones_where(const std::string& condition) {
    O_Query query;
    EXPECT_EQ(Open_Sql_Lines(id_,
                             {"Select A.DS_SHIPMENT_ZONE From &DS_SHIPMENT_ZONE_TBL A", "Where " + condition,
                              "Order By A.DS_SHIPMENT_ZONE"},
                             nullptr, query),
              0)
        << condition;
    std::vector<std::string> found;
    for (; !query.Eof(); query.Next()) found.push_back(query.AsText_trim("DS_SHIPMENT_ZONE"));
    return found;
  }
  static std::vector<std::string> items(O_PreListBox& list) {
    std::vector<std::string> found;
    for (int i = 0; i < list.Items_Count(); ++i)
      found.push_back(list.Get_Buffer_Item(i) + "|" + list.Get_Buffer_Latin_Item(i) + "|" + list.Get_LItem(i));
    return found;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Selected_Codes_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Selected_Codes_Test, TheFilterWritesEachCodeAsOneLiteral) {
  auto& form = dialog();
  form.Settable_alias("A.");
  form.Setfld_name("DS_SHIPMENT_ZONE");
  // codes in the grid -> filter
  const struct {
    std::vector<std::string> codes;
    const char* filter;
  } cases[] = {
      {{}, ""},
      {{"01", "02"}, "((A.DS_SHIPMENT_ZONE= \"01\") OR (A.DS_SHIPMENT_ZONE= \"02\"))"},
      {{"01", "", "02"}, "((A.DS_SHIPMENT_ZONE= \"01\") OR (A.DS_SHIPMENT_ZONE= \"02\"))"},
      {{"a\"b", "O'Neil"}, "((A.DS_SHIPMENT_ZONE= \"a\"\"b\") OR (A.DS_SHIPMENT_ZONE= \"O'Neil\"))"},
  };
  for (const auto& c : cases) {
    put_codes(form, c.codes);
    EXPECT_EQ(form.get_codes_filter(""), c.filter);
  }
  put_codes(form, {"01"});
  EXPECT_EQ(form.get_codes_filter("ZONE_2"), "((A.ZONE_2= \"01\"))") << "a field given replaces the one set";

  // Hostile codes stay one value each on the engine: neither widens the
  // condition nor breaks it.
  for (const char* code : {"a\"b", "O'Neil", "a", "b", "O", "x\") OR (\"1\"=\"1", "y' OR '1'='1"})
    row("DS_SHIPMENT_ZONE_TBL", {{"DS_SHIPMENT_ZONE", code}, {"ANAME", "z"}, {"LNAME", "z"}, {"ID_LEVEL", "1"},
                                 {"DETAILED", "1"}});
  const struct {
    std::vector<std::string> codes;
    std::vector<std::string> found;
  } runs[] = {
      {{"a\"b", "O'Neil"}, {"O'Neil", "a\"b"}},
      {{"x\") OR (\"1\"=\"1"}, {"x\") OR (\"1\"=\"1"}},
      {{"y' OR '1'='1"}, {"y' OR '1'='1"}},
  };
  for (const auto& r : runs) {
    put_codes(form, r.codes);
    EXPECT_EQ(zones_where(form.get_codes_filter("")), r.found) << r.codes[0];
  }
  TStringList listed;
  put_codes(form, {"00000002", "", "00000001"});
  form.fill_codes2text_list(listed);
  EXPECT_EQ(listed, (TStringList{"00000002", "00000001"}));
}

TEST_P(Selected_Codes_Test, TheListBoxLosesCodesThatNoLongerExistAndNeverGetsADuplicate) {
  auto& form = dialog();
  EXPECT_EQ(form.Id_Grid()->get_column_by_id("ID_COL")->Caption().LText(), "Shipping Zone");
  EXPECT_EQ(form.Id_Grid()->get_column_by_id("ID_NAME")->Caption().LText(), "Shipping Zone Name");
  EXPECT_EQ(form.Id_Grid()->get_column_by_id("ID_NAME")->Caption().AText(),
            Utf8_To_Cp1256("مسمى  أرضية الشحن"));

  O_ListBox list;
  list.Add_raw_element("00000002", "00000002", "old", "old name");
  list.Add_raw_element("00000009", "00000009", "gone", "gone");
  list.Add_raw_element("00000001", "00000001", "old", "old name");
  Modal_Driver modal;
  ASSERT_EQ(Select_Codes_Into_ListBox(LATIN, id_, "DS_SHIPMENT_ZONE", &list, ""), 0);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(items(list), (std::vector<std::string>{"00000002|00000002|South", "00000001|00000001|North"}))
      << "the missing zone dropped, the names read afresh";

  // Typed twice: refused, and the list box receives the code once.
  messages_.clear();
  modal.then([&](QDialog& shown) {
    for (QWidget* widget : shown.findChildren<QWidget*>()) {
      auto* codes = dynamic_cast<To_selected_codes*>(widget);
      if (codes == nullptr) continue;
      O_Grid& grid = *codes->Id_Grid();
      while (grid.Row_Count() < 3) grid.Add_Empty_Row();
      grid.Set_astext("ID_COL", 3, "00000002");
      EXPECT_EQ(grid.Valid_Cell("ID_COL", 3), kLogicFalse);
      EXPECT_NE(last_box().find("1130"), std::string::npos) << last_box();
    }
  });
  ASSERT_EQ(Select_Codes_Into_ListBox(LATIN, id_, "DS_SHIPMENT_ZONE", &list, ""), 0);
  EXPECT_EQ(modal.runs, 2);
  EXPECT_EQ(items(list), (std::vector<std::string>{"00000002|00000002|South", "00000001|00000001|North"}));

  // Nothing runs without a list box or a dictionary.
  EXPECT_EQ(Select_Codes_Into_ListBox(LATIN, id_, "DS_SHIPMENT_ZONE", nullptr, ""), -1);
  EXPECT_EQ(Select_Codes_Into_ListBox(LATIN, id_, "", &list, ""), -1);
  EXPECT_EQ(modal.runs, 2);

  // A code typed into the grid is checked against the zones.
  messages_.clear();
  O_Grid& grid = *form.Id_Grid();
  form.fill_codes_from_text_list({"00000001"});
  while (grid.Row_Count() < 2) grid.Add_Empty_Row();
  grid.Set_astext("ID_COL", 2, "00000007");
  EXPECT_EQ(grid.Valid_Cell("ID_COL", 2), kLogicFalse) << "no such zone";
  grid.Set_astext("ID_COL", 2, "00000002");
  EXPECT_EQ(grid.Valid_Cell("ID_COL", 2), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_ltext("ID_NAME", 2), "South");
}

}  // namespace
}  // namespace vdo
