// Dictionary fields: the stored key of a selection, selections of a
// control, display order and the column sets of a dictionary.
#include "data/dict_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vdo {
namespace {

// The names are stored exactly as given, so any change of case seen later comes from the list's
// Add. Order 0 leaves the place of the field to the list.
std::unique_ptr<O_Dict_Field> field(const std::string& afld, const std::string& lfld, int order = 0) {
  auto f = std::make_unique<O_Dict_Field>();
  f->AFld = afld;
  f->LFld = lfld;
  f->Order = order;
  return f;
}

// Reads by list position, so one comparison checks both the sequence and the order numbers.
std::vector<int> orders(const O_Dict_Selected_Fields& list) {
  std::vector<int> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.Get_Index(i)->Order);
  return out;
}

TEST(Dict_Fields_Test, SelectionKeyTextRoundTrips) {
  struct Row {
    const char* name;
    T_Dict_Fields_Rec rec;
    std::string text;
  };
  // The text carries dictionary, grid alias, alias and grouping, with the control last. An empty
  // control drops out together with its separator, while an empty grid alias keeps its place, as
  // in "AR_CUST;;C;0".
  const std::vector<Row> rows = {
      {"without control", {"ST_ITEM", "", "MAIN", "B", '1'}, "ST_ITEM;MAIN;B;1"},
      {"with control", {"ST_ITEM", "GRID1", "MAIN", "B", '1'}, "ST_ITEM;MAIN;B;1;GRID1"},
      {"no grouping", {"AR_CUST", "", "", "C", '0'}, "AR_CUST;;C;0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Dict_Fields_Rec2Text(r.rec), r.text) << r.name;
    EXPECT_EQ(Text2Dict_Fields_Rec(r.text), r.rec) << r.name;
  }
  // Parts are trimmed and missing ones take defaults: two parts fill the dictionary and the grid
  // alias, the alias stays empty and the grouping is false.
  const T_Dict_Fields_Rec rec = Text2Dict_Fields_Rec(" ST_ITEM ; MAIN ");
  EXPECT_EQ(rec.Dict_Id, "ST_ITEM");
  EXPECT_EQ(rec.Grid_Alias, "MAIN");
  EXPECT_EQ(rec.Alias, "");
  EXPECT_EQ(rec.Grouping, kLogicFalse);
}

TEST(Dict_Fields_Test, KeysAndColumnNames) {
  // An empty grid alias is replaced by NO in the key, so a key always has a suffix here.
  EXPECT_EQ(Dict_Field_Key("ST_ITEM", ""), "ST_ITEM_NO");
  EXPECT_EQ(Dict_Field_Key("ST_ITEM", "MAIN"), "ST_ITEM_MAIN");
  O_Dict_Field f;
  f.Dict_Id = "ST_ITEM";
  f.Alias = "B";
  f.AFld = "ANAME";
  f.LFld = "LNAME";
  EXPECT_EQ(f.Key_Value(), "ST_ITEM_NO");
  EXPECT_EQ(f.Col_Afld_Name(), "B_ANAME");
  EXPECT_EQ(f.Col_Lfld_Name(), "B_LNAME");
}

TEST(Dict_Fields_Test, SelectionStampsAndPlacesItsFields) {
  O_Dict_Selected_Fields list;
  list.Dict_Id = "ST_ITEM";
  list.Form_Id = "B_ORDER";
  list.Grid_Alias = "MAIN";
  list.Alias = "B";
  list.Ctrl_Name = "GRID1";
  list.Grouping = kLogicTrue;
  // Order 0 is replaced by the field's position counted from 1, and any other order is kept. So 0,
  // 7, 0 becomes 1, 7, 3: the third field takes 3, not 8.
  list.Add(field("item_name", "item_lname", 0));
  list.Add(field("unit", "unit", 7));
  O_Dict_Field* third = list.Add(field("price", "price", 0));
  EXPECT_EQ(orders(list), (std::vector<int>{1, 7, 3}));
  EXPECT_EQ(third->AFld, "PRICE");
  EXPECT_EQ(third->Form_Id, "B_ORDER");
  EXPECT_EQ(third->Dict_Id, "ST_ITEM");
  EXPECT_EQ(third->Grid_Alias, "MAIN");
  EXPECT_EQ(third->Alias, "B");
  EXPECT_EQ(third->Grouping, kLogicTrue);
  // The control name is the one property of the selection checked here that is not stamped on its
  // fields.
  EXPECT_EQ(third->Ctrl_Name, "");

  // The lookup ignores case and also matches the Latin column name, here that of the first field.
  EXPECT_EQ(list.Get_Node("st_item", "main", "Item_LName"), list.Get_Index(0));
  EXPECT_EQ(list.Get_Node("ST_ITEM", "OTHER", "ITEM_NAME"), nullptr);
}

TEST(Dict_Fields_Test, SortByOrderSwapsOnlySmallerOrders) {
  struct Row {
    const char* name;
    std::vector<int> given, sorted;
  };
  const std::vector<Row> rows = {
      {"three out of place", {3, 1, 2}, {1, 2, 3}},
      {"already sorted", {1, 2, 3}, {1, 2, 3}},
      {"equal orders", {2, 1, 2, 1}, {1, 1, 2, 2}},
      {"empty", {}, {}},
  };
  for (const Row& r : rows) {
    O_Dict_Selected_Fields list;
    // The orders in the rows are all above zero, because Add would replace a zero with the
    // position and change the input of the sort.
    for (int order : r.given) list.Add(field("F" + std::to_string(list.count()), "", order));
    list.Sort_by_Order();
    EXPECT_EQ(orders(list), r.sorted) << r.name;
  }
  // Fields of equal order keep their relative place when nothing smaller
  // passes between them.
  O_Dict_Selected_Fields list;
  list.Add(field("A", "", 5));
  list.Add(field("B", "", 5));
  list.Sort_by_Order();
  EXPECT_EQ(list.Get_Index(0)->AFld, "A");
}

TEST(Dict_Fields_Test, ColumnSetsFindAndRefresh) {
  auto set = std::make_unique<O_Dict_Fields>();
  set->Grid_Alias = "MAIN";
  set->Add(field("item_name", "item_lname"));
  auto unit = field("UNIT", "UNIT_L");
  unit->ACaption = "\xE6\xCD\xCF\xC9";
  unit->Width = 12;
  unit->Data_Type = IS_NUMBER;
  set->Add(std::move(unit));
  EXPECT_NE(set->Get_By_Field("item_name"), nullptr);
  // Either column name leads to the same field object.
  EXPECT_EQ(set->Get_By_Field("ITEM_LNAME"), set->Get_By_Field("item_name"));
  EXPECT_EQ(set->Get_By_Field("COLOR"), nullptr);

  O_Dict_Selected_Fields chosen;
  chosen.Add(field("unit", "", 4));
  chosen.Add(field("color", "", 5));
  // Fields are matched by column name. UNIT takes its Latin name, caption, width and type from the
  // set but keeps its own order 4; COLOR is not in the set and stays as it was.
  chosen.Copy_From(*set);
  EXPECT_EQ(chosen.Get_Index(0)->LFld, "UNIT_L");
  EXPECT_EQ(chosen.Get_Index(0)->Width, 12);
  EXPECT_EQ(chosen.Get_Index(0)->Data_Type, IS_NUMBER);
  EXPECT_EQ(chosen.Get_Index(0)->ACaption, "\xE6\xCD\xCF\xC9");
  EXPECT_EQ(chosen.Get_Index(0)->Order, 4);
  EXPECT_EQ(chosen.Get_Index(1)->Width, 0);

  O_Dict_Fields_List sets;
  // The list takes ownership and leaves the local pointer empty, so checks on the set itself have
  // to come before this line.
  sets.Add(std::move(set));
  EXPECT_NE(sets.Get_By_Grid_Alias("main"), nullptr);
  EXPECT_EQ(sets.Get_By_Grid_Alias("OTHER"), nullptr);
  sets.Clear();
  EXPECT_EQ(sets.count(), 0);
}

}  // namespace
}  // namespace vdo
