// The join model: pairs placed in a tree and written as nested left outer
// join lines.
#include "core/join.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vdo {
namespace {

using Lines = TStringList;

// One join pair in plain text, so a test row stays short. The fields members hold column names
// separated by semicolons, matched by position: "X;Y" against "X;Y" gives two conditions.
struct Pair_Text {
  std::string table1, alias1, fields1, table2, alias2, fields2;
};

// Fills the list in the given order, and the list takes ownership of each pair. The order matters:
// the first pair supplies the root table, and a later pair can only hang on an alias that is
// already in the tree.
void add_pairs(O_2Joined_Tables_List& list, const std::vector<Pair_Text>& pairs) {
  for (const Pair_Text& p : pairs) {
    auto pair = std::make_unique<O_2Joined_Tables>();
    pair->Table1_Name = p.table1;
    pair->Table1_Alias = p.alias1;
    pair->Flds1_Name = p.fields1;
    pair->Table2_Name = p.table2;
    pair->Table2_Alias = p.alias2;
    pair->Flds2_Name = p.fields2;
    list.Add(std::move(pair));
  }
}

TEST(Join, SqlLines) {
  struct Row {
    const char* name;
    std::vector<Pair_Text> pairs;
    Lines expected;
  };
  // The brackets in the expected lines belong together. The first line opens one for each join
  // written, and each join ends in "))", which closes its ON bracket and one of those. Two joins
  // therefore start with "((" and three with "(((", while a root without joins has no bracket at
  // all. A pair that is left out must not add to this count, or the statement would be unbalanced.
  // Alias "b" does not match "B", so that pair finds no place in the tree and is dropped without
  // an error.
  const std::vector<Row> rows = {
      {"one pair gives three lines",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}},
       {"(&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))"}},
      {"two links of the root",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}, {"ITEMS", "A", "GRP", "GROUPS", "C", "CODE"}},
       {"((&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))",
        "Left Outer Join &GROUPS As C ON (", "(A.GRP=C.CODE) ))"}},
      {"two join columns",
       {{"ITEMS", "A", "X;Y", "UNITS", "B", "X;Y"}},
       {"(&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.X=B.X)", "And (A.Y=B.Y) ))"}},
      {"a pair given the other way round is turned and nested",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"},
        {"PACKS", "C", "UNIT", "UNITS", "B", "UNIT"},
        {"ITEMS", "A", "GRP", "GROUPS", "D", "CODE"}},
       {"(((&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))",
        "Left Outer Join &PACKS As C ON (", "(B.UNIT=C.UNIT) ))", "Left Outer Join &GROUPS As D ON (",
        "(A.GRP=D.CODE) ))"}},
      {"aliases are compared with their case",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}, {"UNITS", "b", "U", "PACKS", "C", "U"}},
       {"(&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))"}},
      {"a pair of two new aliases is left out",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}, {"PACKS", "P", "X", "BOXES", "Q", "X"}},
       {"(&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))"}},
      {"first pair with unequal column counts writes the root only",
       {{"ITEMS", "A", "X;Y", "UNITS", "B", "X;Y;Z"}},
       {"&ITEMS As A"}},
      {"later pair with unequal column counts adds nothing",
       {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}, {"ITEMS", "A", "X;Y", "GROUPS", "C", "X"}},
       {"(&ITEMS As A", "Left Outer Join &UNITS As B ON (", "(A.CODE=B.ITEM_CODE) ))"}},
      {"empty list", {}, {}},
  };
  for (const Row& r : rows) {
    O_2Joined_Tables_List list;
    add_pairs(list, r.pairs);
    // The call is made twice because building the tree can exchange the two sides of a pair inside
    // the list itself. The second run starts from those changed pairs and must still write the
    // same lines.
    EXPECT_EQ(list.Get_Join_Sql_Lines(), r.expected) << r.name;
    EXPECT_EQ(list.Get_Join_Sql_Lines(), r.expected) << r.name << " (second call)";
  }
}

TEST(Join, TreeLinksAndExchangedPair) {
  O_2Joined_Tables_List list;
  add_pairs(list, {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"},
                   {"PACKS", "C", "UNIT", "UNITS", "B", "UNIT"}});
  // An empty list has no root, so the result is null and callers must test it before use.
  EXPECT_EQ(O_2Joined_Tables_List().Build_Join_Tree(), nullptr);
  const std::unique_ptr<O_Join_table> root = list.Build_Join_Tree();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Master_Join_Table, nullptr);
  ASSERT_EQ(root->Linked_Tables->count(), 1);
  // The root has just one link although there are two pairs: the second pair shares alias B, so it
  // hangs below UNITS and not below ITEMS. The references taken here point into the tree and are
  // valid only while root is alive.
  const O_Table_Link& link = *root->Linked_Tables->get_obj(0);
  EXPECT_EQ(link.Join_Fields->Link_Type, ttjoin_Left);
  const O_Join_table& units = *link.Linked_Table;
  EXPECT_EQ(units.Master_Join_Table, root.get());
  ASSERT_EQ(units.Linked_Tables->count(), 1);
  EXPECT_EQ(units.Linked_Tables->get_obj(0)->Linked_Table->Table_Name, "PACKS");
  // The second pair itself now reads from UNITS to PACKS.
  const O_2Joined_Tables& turned = *list.get_item(1);
  EXPECT_EQ(turned.Table1_Alias, "B");
  EXPECT_EQ(turned.Table2_Name, "PACKS");
}

TEST(Join, AssignCopiesPairs) {
  O_2Joined_Tables_List source;
  add_pairs(source, {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"}});
  O_2Joined_Tables_List target;
  add_pairs(target, {{"X", "X", "X", "Y", "Y", "Y"}, {"Z", "Z", "Z", "W", "W", "W"}});
  // Assign replaces what the target had: two pairs before, one after. The copied pair is an object
  // of its own, so its address differs, and equality is checked through the SQL text instead.
  target.Assign(source);
  ASSERT_EQ(target.count(), 1);
  EXPECT_NE(target.get_item(0), source.get_item(0));
  EXPECT_EQ(target.Get_Join_Sql_Lines(), source.Get_Join_Sql_Lines());

  O_2Joined_Tables copy;
  // Note the direction: assign_To writes from the object it is called on into its argument.
  // Copy_Class needs no target and hands back a new pair.
  source.get_item(0)->assign_To(copy);
  EXPECT_EQ(copy.Flds2_Name, "ITEM_CODE");
  EXPECT_EQ(source.get_item(0)->Copy_Class()->Table2_Alias, "B");
}

}  // namespace
}  // namespace vdo
