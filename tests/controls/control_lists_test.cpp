// Control lists (lookup by id, key order, the values as fields, the sorts)
// and the owner lookups of inner widgets.
#include "controls/base/control_lists.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <vector>

#include "kit/caption_edit.h"

namespace vdo {
namespace {

// Two controls answer to CUST: by_name through its object name and by_id through its ID. by_name
// is added first, so a search that stopped at the first match of either kind would return it.
// Expecting by_id pins that ids are tried across the whole list before names count.
TEST(Control_Lists, GetControlByIdThenByName) {
  QWidget parent;
  Caption_Edit by_name(&parent);
  by_name.setObjectName("CUST");
  by_name.SetID("OTHER");
  Caption_Edit by_id(&parent);
  by_id.SetID("CUST");
  O_Controls list;
  list.add(&by_name);
  list.add(&by_id);
  // The query is in lower case and padded with a blank, a tab and CR LF, so a hit also shows that
  // the lookup trims white space and ignores case.
  EXPECT_EQ(list.Get_Control(" cust\t\r\n"), &by_id) << "an id wins over an earlier name";
  EXPECT_EQ(list.Get_Control("other"), &by_name);
  EXPECT_EQ(list.Get_Control("none"), nullptr);
  O_CustomControl_List customs;
  customs.add(&by_name);
  EXPECT_EQ(customs.Get_Control("Cust"), &by_name) << "failing an id, the name";
  // Two controls give the indexes 0 and 1. Index 2 is the first past the end and must throw,
  // unlike an unknown id, which answers nullptr.
  EXPECT_THROW(list.Get_Index(2), std::out_of_range);
}

// The list grows as [2], [1, 2], [1, 2, 2], [0, 1, 2, 2]. A new control goes behind those of its
// own order, so controls[0] stays ahead of controls[2].
TEST(Control_Lists, InsertByKeyOrderKeepsEqualOrdersInInsertionOrder) {
  QWidget parent;
  // The list is filled with raw pointers, so this vector owns the controls. It is declared after
  // parent and before list, so the list goes first, then the controls, then their parent.
  std::vector<std::unique_ptr<Caption_Edit>> controls;
  O_Controls list;
  for (int order : {2, 1, 2, 0}) {
    controls.push_back(std::make_unique<Caption_Edit>(&parent));
    controls.back()->SetTbl_Key_Order(order);
    list.Insert_By_Key_Order(controls.back().get());
  }
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.Get_Index(0), controls[3].get());
  EXPECT_EQ(list.Get_Index(1), controls[1].get());
  EXPECT_EQ(list.Get_Index(2), controls[0].get()) << "the first control of order 2 stays first";
  EXPECT_EQ(list.Get_Index(3), controls[2].get());
}

TEST(Control_Lists, GetAsFldsKeepsTheFirstOfARepeatedId) {
  QWidget parent;
  Caption_Edit first(&parent);
  Caption_Edit second(&parent);
  Caption_Edit two_value(&parent);
  first.SetID("CODE");
  second.SetID("CODE");
  two_value.SetID("NAME");
  first.SetAsText("first");
  second.SetAsText("second");
  // With the single value off, the two languages hold separate texts. That is what lets the same
  // control give "name one" for ARABIC and "name two" for LATIN.
  two_value.SetSingle_Value(kLogicFalse);
  two_value.SetAText("name one");
  two_value.SetLText("name two");
  O_Controls list;
  for (Caption_Edit* c : {&first, &second, &two_value}) list.add(c);
  const std::unique_ptr<O_Flds> flds = list.Get_As_Flds(ARABIC);
  // Three controls but two fields: the second CODE is dropped and doesn't overwrite "first".
  ASSERT_EQ(flds->count(), 2);
  EXPECT_EQ(flds->AsText("CODE"), "first");
  EXPECT_EQ(flds->AsText("NAME"), "name one");
  EXPECT_EQ(list.Get_As_Flds(LATIN)->AsText("NAME"), "name two");
}

// Rows come before columns: low stands at y 100 and must end last although it is added first.
// Within the row at y 10 the reading direction decides. Mirrored in the 400 wide parent, left
// moves to 400 - 10 - 100 = 290 and right to 400 - 200 - 100 = 100, so the order on screen is
// swapped.
TEST(Control_Lists, SortByPositionReadsEachDirection) {
  for (const bool right_to_left : {false, true}) {
    SCOPED_TRACE(right_to_left ? "right to left" : "left to right");
    QWidget parent;
    parent.resize(400, 200);
    Caption_Edit low(&parent);
    Caption_Edit left(&parent);
    Caption_Edit right(&parent);
    low.setGeometry(10, 100, 100, 25);
    left.setGeometry(10, 10, 100, 25);
    right.setGeometry(200, 10, 100, 25);
    for (Caption_Edit* c : {&low, &left, &right}) {
      if (right_to_left) c->SetLanguage(ARABIC);
    }
    // Mirrored, the one that stood left stands right.
    Caption_Edit* shown_left = right_to_left ? &right : &left;
    Caption_Edit* shown_right = right_to_left ? &left : &right;
    ASSERT_LT(shown_left->x(), shown_right->x());
    O_Controls list;
    for (Caption_Edit* c : {&low, shown_left, shown_right}) list.add(c);
    list.Sort_By_Position();
    EXPECT_EQ(list.Get_Index(0), right_to_left ? shown_right : shown_left);
    EXPECT_EQ(list.Get_Index(1), right_to_left ? shown_left : shown_right);
    EXPECT_EQ(list.Get_Index(2), &low);
  }
}

TEST(Control_Lists, SortByOrderFollowsTheTabOrder) {
  // Two panels in tab order, the second holding two controls; the panels'
  // order decides between controls of different panels.
  QWidget screen;
  QWidget first_panel(&screen);
  QWidget second_panel(&screen);
  Caption_Edit a(&second_panel);
  Caption_Edit b(&second_panel);
  Caption_Edit c(&first_panel);
  O_Controls list;
  // Neither the order of adding (b, a, c) nor that of creation (a, b, c) is the expected c, a, b,
  // so the result can only come from comparing the panels first.
  for (Caption_Edit* each : {&b, &a, &c}) list.add(each);
  list.Sort_By_Order();
  EXPECT_EQ(list.Get_Index(0), &c);
  EXPECT_EQ(list.Get_Index(1), &a);
  EXPECT_EQ(list.Get_Index(2), &b);
}

// The lookups climb from a widget towards its ancestors. For inner.edit, Owner_Custom_Control
// stops at the nearest control, inner, while Owner_Data_Control goes on to the enclosing outer.
TEST(Control_Lists, OwnerLookupsOfInnerWidgets) {
  QWidget parent;
  Caption_Edit outer(&parent);
  outer.setObjectName("OUTER");
  Caption_Edit inner(&outer);  // an edit inside a grid-like control
  inner.SetID("INNER");
  EXPECT_EQ(Owner_Custom_Control(inner.edit), &inner);
  EXPECT_EQ(Owner_Data_Control(inner.edit), &outer) << "an edit inside a control answers the outer one";
  EXPECT_EQ(Owner_Data_Control(outer.edit), &outer);
  EXPECT_EQ(Self_Or_Owner_Control(&inner), &inner);
  EXPECT_EQ(Self_Or_Owner_Control(inner.edit), &inner);
  // A plain widget with no control above it has no answer, even though it contains one: the search
  // doesn't go down to children.
  EXPECT_EQ(Self_Or_Owner_Control(&parent), nullptr);
  EXPECT_EQ(Owner_Custom_Control(nullptr), nullptr);
  // The inner edit is matched through the ID of its control, the outer one through its object
  // name, both without regard to case.
  EXPECT_TRUE(Is_Control_Named(inner.edit, "inner"));
  EXPECT_TRUE(Is_Control_Named(outer.edit, "Outer"));
  EXPECT_FALSE(Is_Control_Named(&parent, "OUTER"));
}

}  // namespace
}  // namespace vdo
