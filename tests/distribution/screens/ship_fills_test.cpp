// The shipment status lists and the look-up combos, offscreen: each of the
// three status fills run twice holds twelve items in the fixed order, keyed
// by the status code under both languages' keys; "705" carries the
// combo's own Arabic text; a dictionary combo takes the items of its
// look-up table, and a combo of a dictionary without one is left alone.
#include "distribution/screens/lookups/ship_fills.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/db_combo.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/custom_grid.h"

namespace vdo {
namespace {

const std::vector<std::string> kCodes = {"0", "1", "2", "3", "4", "6", "9", "701", "702", "703", "704", "705"};

// Keys, texts: the Arabic key, the Latin key, the Arabic text, the Latin
// text of an item.
struct Item {
  std::string akey, lkey, atext, ltext;
};

void expect_status_list(const std::vector<Item>& items, const char* arabic_705, const char* variant) {
  SCOPED_TRACE(variant);
  ASSERT_EQ(items.size(), kCodes.size()) << "filled twice, listed once";
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].akey, kCodes[i]);
    EXPECT_EQ(items[i].lkey, kCodes[i]);
  }
  EXPECT_EQ(items[0].ltext, "Normal");
  EXPECT_EQ(items[1].ltext, "Calc Discount");
  EXPECT_EQ(items[6].ltext, "Canceled");
  EXPECT_EQ(items[6].atext, Utf8_To_Cp1256("تم إلغاء البوليصة"));
  EXPECT_EQ(items[11].ltext, "Branch Receiver To H. O.");
  EXPECT_EQ(items[11].atext, Utf8_To_Cp1256(arabic_705));
}

TEST(Ship_Fills, EachStatusListHoldsTwelveItemsKeyedByTheCodeWhateverTheLanguage) {
  O_ComboBox combo;
  for (T_Language language : {LATIN, ARABIC}) {
    combo.SetLanguage(language);
    Fill_Ship_Status_Combo(combo);
    Fill_Ship_Status_Combo(combo);
    std::vector<Item> items;
    for (int i = 0; i < combo.Items_Count(); ++i)
      items.push_back({combo.Lang_Key(ARABIC, i), combo.Lang_Key(LATIN, i), combo.items_atext(i), combo.items_ltext(i)});
    expect_status_list(items, "تم تسليم سائق الفرع للمركز الرئيسي", "combo");
    // Choosing "Canceled" stores 9 in either language.
    combo.SetSelected_Item(6);
    EXPECT_EQ(combo.GetAsText(), "9") << language;
  }

  const T_Column_Maker before = Register_Column_Kind(IS_COMBO, nullptr);
  Register_Combo_Column_Kind();
  O_Custom_Grid grid;
  auto* column = dynamic_cast<O_Combo_Column*>(grid.Add_column("SHIPMENT_STATUS", IS_COMBO));
  ASSERT_NE(column, nullptr);
  Fill_Ship_Status_Column(*column);
  Fill_Ship_Status_Column(*column);
  std::vector<Item> cells;
  for (int i = 0; i < column->Items_Count(); ++i)
    cells.push_back({column->Item_Key(ARABIC, i), column->Item_Key(LATIN, i), column->Item_Text(true, i),
                     column->Item_Text(false, i)});
  expect_status_list(cells, "تسليم سائق الفرع للمركز الرئيسي", "grid column");
  Register_Column_Kind(IS_COMBO, before);

  O_ListBox list;
  Fill_Ship_Status_ListBox(list);
  Fill_Ship_Status_ListBox(list);
  std::vector<Item> lines;
  for (int i = 0; i < list.Items_Count(); ++i)
    lines.push_back({list.Get_Buffer_Item(i), list.Get_Buffer_Latin_Item(i), list.Get_AItem(i), list.Get_LItem(i)});
  expect_status_list(lines, "تسليم سائق الفرع للمركز الرئيسي", "list box");
}

TEST(Ship_Fills, ADictionaryComboTakesItsLookupTableAndNoOtherIsTouched) {
  T_DS_Globals& globals = DS_Globals();
  auto zones = std::make_unique<O_Data_Table>();
  for (const char* column : {"DS_SHIPMENT_ZONE", "ANAME", "LNAME"}) zones->Add_text_Column(column);
  const char* const rows[][3] = {{"00000001", "الشمال", "North"}, {"00000002", "الجنوب", "South"}};
  for (const auto& r : rows) {
    const int row = zones->Add_Empty_Row() - 1;
    zones->Set_Cell_AsText("DS_SHIPMENT_ZONE", row, r[0]);
    zones->Set_Cell_AsText("ANAME", row, Utf8_To_Cp1256(r[1]));
    zones->Set_Cell_AsText("LNAME", row, r[2]);
  }
  std::unique_ptr<O_Data_Table> saved = std::move(globals.Ship_Zone_Cache);
  globals.Ship_Zone_Cache = std::move(zones);

  // dictionary -> items taken from a look-up table
  const struct {
    const char* dict;
    bool filled;
  } cases[] = {{"DS_SHIPMENT_ZONE", true}, {"DS_SM", false}, {"DS_SHIPMENT_TYPE", false}, {"DS_STATE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dict);
    O_DB_ComboBox combo;
    combo.SetDict_ID(c.dict);
    combo.SetLoad_Fld_Name_Buffer("DS_SHIPMENT_ZONE");
    combo.SetLoad_Fld_Name_Arabic("ANAME");
    combo.SetLoad_Fld_Name_Latin("LNAME");
    EXPECT_EQ(Fill_Shipment_Lookup_Combo(combo), 0);
    // The state cache was never loaded: like a dictionary without one.
    EXPECT_EQ(combo.fill_manual(), c.filled ? kLogicTrue : kLogicFalse);
    ASSERT_EQ(combo.Items_Count(), c.filled ? 2 : 0);
    if (c.filled) {
      EXPECT_EQ(combo.Lang_Key(LATIN, 1), "00000002");
      EXPECT_EQ(Trim_Text(combo.items_ltext(1)), "South");
      EXPECT_EQ(Trim_Text(combo.items_atext(0)), Utf8_To_Cp1256("الشمال"));
    }
  }
  globals.Ship_Zone_Cache = std::move(saved);
}

}  // namespace
}  // namespace vdo
