// Menu rows, copies and the main-menu registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/main_menu.h"
#include "modules/menu_rows.h"

namespace vdo {
namespace {

// Menus are built in memory, turned into rows of named fields and back, copied, merged and looked
// up in a registry. The row helper makes the small field sets that the first two tests hand to the
// reading code. shell_menu creates items of its own subclass, so that a copy can be seen to hold
// plain ones instead. The last test works on the shared registry, the active menu and the hidden
// id list, which live longer than the test, so it has to undo its changes there.
class shell_item : public O_Menu_Item {
 public:
  using O_Menu_Item::O_Menu_Item;
};

class shell_menu : public o_main_menu {
 public:
  std::unique_ptr<O_Menu_Item> Create_Menu_Item() override { return std::make_unique<shell_item>(this); }
};

// Both captions derive from the id: "card" gives ACAPTION "acard" and LCAPTION "card". The caller
// owns the result and may add more fields before it is read.
std::unique_ptr<O_Flds> row(const std::string& id, const std::string& father = "") {
  auto f = std::make_unique<O_Flds>();
  f->Add_Text_Fld("MENU_ID", id);
  f->Add_Text_Fld("FATHER_ID", father);
  f->Add_Text_Fld("ACAPTION", "a" + id);
  f->Add_Text_Fld("LCAPTION", id);
  return f;
}

TEST(Menu_Rows, ReadingIntoAnExistingItem) {
  o_main_menu menu;
  std::unique_ptr<O_Flds> first_row = row("card");
  O_Flds& first = *first_row;
  first.Add_Text_Fld("ACCESSTYPE", "READWRITE");
  first.Add_Num_Fld("MENU_ORDER", 4.9L);
  first.Add_Text_Fld("EXE_NAME", " prog.exe ");
  auto m = menu.Create_Menu_Item();
  // The flag '0' marks an item being filled for the first time, '1' one that already holds data.
  // It decides whether an empty caption and the access type are taken from the row.
  m->Fill_From_Flds(first, '0');
  // The id comes out in upper case, the program name also loses its outer blanks, and the order
  // 4.9 is cut to 4, not rounded to 5.
  EXPECT_EQ(m->Id(), "CARD");
  EXPECT_EQ(m->Order(), 4);
  EXPECT_EQ(m->Exe_Name(), "PROG.EXE");
  EXPECT_EQ(m->Access_Type(), READ_WRITE_ACCESS);
  EXPECT_TRUE(m->Visible());

  O_Flds second;
  second.Add_Text_Fld("MENU_ID", "card");
  second.Add_Text_Fld("LCAPTION", "");
  second.Add_Text_Fld("ACCESSTYPE", "QUERYREPORT");
  second.Add_Logic_Fld("VISIBLE", '0');
  second.Add_Logic_Fld("ACTIVATE", '0');
  m->Fill_From_Flds(second, '1');
  EXPECT_EQ(m->LCaption(), "card") << "an empty column keeps the caption";
  EXPECT_EQ(m->Access_Type(), READ_WRITE_ACCESS) << "an existing item keeps its access type";
  EXPECT_FALSE(m->Visible());
  EXPECT_FALSE(m->Enabled());

  O_Flds third;
  // The row holds the id alone, so the hidden and disabled state set by the second row must
  // survive. Filling in a default for a missing field would turn both back on.
  third.Add_Text_Fld("MENU_ID", "card");
  m->Fill_From_Flds(third, '1');
  EXPECT_FALSE(m->Visible()) << "no VISIBLE field leaves visibility";
  EXPECT_FALSE(m->Enabled());

  auto fresh = menu.Create_Menu_Item();
  // The row that left caption and access type of m alone is taken in full here, because the flag
  // is '0': the caption is empty and QUERYREPORT becomes REPORT_ACCESS.
  fresh->Fill_From_Flds(second, '0');
  EXPECT_EQ(fresh->LCaption(), "");
  EXPECT_EQ(fresh->Access_Type(), REPORT_ACCESS);
}

TEST(Menu_Rows, WholeMenuRoundTrip) {
  o_main_menu menu;
  menu.Add_Menu_Item("top", "", "aTop", "Top", "", "BASIC", 0);
  menu.Add_Menu_Item("s1", "TOP", "aS1", "S1", "frm1", "", 7);
  menu.Add_Menu_Item("s1a", "S1", "aS1a", "S1a", "", "", 0);
  menu.Add_Menu_Item("s2", "TOP", "aS2", "S2", "", "", 0);
  menu.Add_Menu_Item("s2a", "S2", "aS2a", "S2a", "", "", 0);
  // Hiding S2 gives IN_BAR both of its values, '1' for the visible S1 and '0' for S2. The hidden
  // state must also survive the trip through the rows and back.
  menu.Get_Menu_Item("S2")->SetVisible(false);
  EXPECT_EQ(menu.Get_Menu_Item("S1")->In_Bar(), '1');
  EXPECT_EQ(menu.Get_Menu_Item("S2")->In_Bar(), '0');

  std::unique_ptr<O_Flds_list> rows = menu.main_Menu2Flds_list();
  ASSERT_EQ(rows->count(), 5);
  // A father comes before its sons, and a branch ends before the next begins, so S1A stands
  // between S1 and S2. Reading back depends on this, since a row is placed only if its father is
  // already there.
  const char* order[] = {"TOP", "S1", "S1A", "S2", "S2A"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows->Get(i)->get_text("MENU_ID"), order[i]);
  const O_Flds& s1 = *rows->Get(1);
  const char* names[] = {"MENU_ID",    "MENU_ORDER", "FATHER_ID", "IN_BAR",   "HAS_ICON", "ACCESSTYPE",
                         "ACAPTION",   "LCAPTION",   "GROUP_ID",  "FORM_ID",  "FORM_PARAM", "EXE_NAME",
                         "DICT_ID",    "CAPTION_ID", "HELP_ID",   "ACTIVATE", "VISIBLE"};
  ASSERT_EQ(s1.count(), 17);
  // The position of each field is checked along with its name, so a field that is added, dropped
  // or moved fails here.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(s1.Get(i)->Name(), names[i]);
  EXPECT_EQ(s1.get_text("ACCESSTYPE"), "READWRITE");
  EXPECT_EQ(s1.get_int("HELP_ID"), 7);
  EXPECT_EQ(rows->Get(3)->get_logic("VISIBLE"), '0');

  // Back into a menu; a row whose father comes later stays unplaced.
  O_Flds_list back_rows;
  // LATE stands first but names S2A as its father, which is the last row. Of the six rows five are
  // placed and one is counted as unplaced.
  back_rows.Add(row("late", "S2A"));
  for (int i = 0; i < rows->count(); ++i) {
    auto copy = std::make_unique<O_Flds>();
    // back_rows takes ownership of what it is given, while rows still owns its own entries, so
    // each row is copied into a new field set.
    copy->Assign(*rows->Get(i));
    back_rows.Add(std::move(copy));
  }
  o_main_menu back;
  back.Flds_list2main_menu(back_rows);
  EXPECT_EQ(back.Unplaced_Count(), 1);
  EXPECT_EQ(back.Get_Menu_Item("LATE"), nullptr);
  EXPECT_EQ(back.main_Menu2Flds_list()->count(), 5);
  EXPECT_FALSE(back.Get_Menu_Item("S2")->Visible());
  EXPECT_EQ(back.Get_Menu_Item("S1")->Form_id(), "frm1");

  // S1 is in the list beforehand, so it keeps its first place and is not added twice; the other
  // ids follow in menu order.
  TStringList ids{"S1"};
  back.add_menu2List(ids);
  EXPECT_EQ(ids, (TStringList{"S1", "TOP", "S1A", "S2", "S2A"}));
}

TEST(Menu_Rows, CopiesAndMerges) {
  shell_menu shell;
  shell.SetId("7");
  shell.SetModule_Id("DS");
  shell.Add_Menu_Item("top", "", "aTop", "Top", "", "", 0);
  shell.Add_Menu_Item("s1", "TOP", "aS1", "S1", "frm1", "", 0);
  shell.Get_Menu_Item("S1")->Perm().Setastext("IU");

  std::unique_ptr<o_main_menu> copy = shell.Copy_Menu();
  EXPECT_TRUE(copy->Menu_State() & msMenuCopy);
  EXPECT_EQ(copy->Module_Id(), "DS");
  copy->for_each([](O_Menu_Item& m) {
    // The cast gives null for an item that is not a shell_item, although the source menu made its
    // items with that class.
    EXPECT_EQ(dynamic_cast<shell_item*>(&m), nullptr) << m.Id() << " is a plain item";
  });
  O_Menu_Item* s1 = copy->Get_Menu_Item("S1");
  ASSERT_NE(s1, nullptr);
  // Father pointers must lead to items of the copy. A pointer back into shell would dangle once
  // shell is gone.
  EXPECT_EQ(s1->Father_Menu(), copy->Get_Menu_Item("TOP"));
  EXPECT_EQ(s1->Perm().astext(), "IU");
  EXPECT_EQ(s1->Form_id(), "frm1");

  // Merging keeps items already present where they are, unchanged.
  o_main_menu target;
  target.Add_Menu_Item("other", "", "aO", "O", "", "", 0);
  target.Add_Menu_Item("s1", "OTHER", "aMine", "Mine", "", "", 0);
  target.Assign_From_Menu(shell);
  // Count takes in the top-level entries alone: OTHER and the newly merged TOP make 2. S1 stays
  // below OTHER, which is why TOP arrives without sons.
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Get_Menu_Item("S1")->Father_Id(), "OTHER");
  EXPECT_EQ(target.Get_Menu_Item("S1")->LCaption(), "Mine");
  EXPECT_EQ(target.Get_Menu_Item("TOP")->Count(), 0);

  // A whole menu under an item.
  o_main_menu host;
  host.Add_Menu_Item("root", "", "aR", "R", "", "", 0);
  // The top entries of shell become sons of ROOT, and the nesting below them is kept.
  shell.Assign2Menu_Item(*host.Get_Menu_Item("ROOT"));
  EXPECT_EQ(host.Get_Menu_Item("S1")->Father_Menu(), host.Get_Menu_Item("TOP"));
  EXPECT_EQ(host.Get_Menu_Item("TOP")->Father_Menu(), host.Get_Menu_Item("ROOT"));
}

TEST(Menu_Rows, Registry) {
  O_Main_Menu_List list;
  const auto menu = [&](const std::string& id, const std::string& module, const std::string& comp,
                        const std::string& sub) {
    auto m = std::make_unique<o_main_menu>();
    m->SetId(id);
    m->SetModule_Id(module);
    m->SetComp_Id(comp);
    m->Setsub_menu_id(sub);
    return list.Add(std::move(m));
  };
  // The menu with sub-menu id S is added before the plain GL menu, so that taking the first match
  // and matching an empty sub-menu id would give different answers.
  o_main_menu* gl_sub = menu("X", "GL", "01", "S");
  o_main_menu* ds = menu("1", "DS", "01", "");
  o_main_menu* ds_sub = menu("1", "DS", "01", "S");
  o_main_menu* gl = menu("Y", "GL", "01", "");
  ds->Add_Menu_Item("item", "", "a", "l", "", "", 0);
  EXPECT_EQ(list.Get("DS"), ds) << "by module id";
  EXPECT_EQ(list.Get("X"), gl_sub);
  EXPECT_EQ(list.Get("ds"), nullptr) << "case counts";
  EXPECT_EQ(list.Get_Module_Menu("DS", "S"), ds_sub);
  EXPECT_EQ(list.Get_Module_Comp_Menu("GL", "01", " "), gl_sub) << "a blank sub-menu id takes the first";
  EXPECT_EQ(list.Get_Module_Comp_Menu("GL", "01", ""), gl_sub);
  EXPECT_EQ(list.Get_Module_Comp_Menu("GL", "02", ""), nullptr);
  // An empty sub-menu id leads to ds, the first DS menu of company 01, which holds the item. With
  // S the search goes to ds_sub, which has no items.
  EXPECT_EQ(list.Get_Menu_Item("DS", "01", "", "ITEM"), ds->Get_Menu_Item("ITEM"));
  EXPECT_EQ(list.Get_Menu_Item("DS", "01", "S", "ITEM"), nullptr);
  EXPECT_EQ(list.Add(nullptr), nullptr);

  // Both menus with id 1 leave the list in the order they were added. Ownership passes to taken,
  // so ds and ds_sub can still be compared, and gl moves up to index 1.
  auto taken = list.Delete("1");
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].get(), ds);
  EXPECT_EQ(taken[1].get(), ds_sub);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get_Item(1), gl);
  EXPECT_THROW(list.Get_Item(2), std::out_of_range);
}

TEST(Menu_Rows, ListedMenuAndServices) {
  auto& registry = Main_Menus();
  auto listed = std::make_unique<o_main_menu>();
  listed->SetModule_Id("MR_T1");
  listed->Add_Menu_Item("mr_top", "", "a", "Top", "", "", 0);
  listed->Add_Menu_Item("_RW_MR_T1", "MR_TOP", "a", "rw", "", "", 0);
  o_main_menu* in_list = registry.Add(std::move(listed));

  o_main_menu active;
  // The module id and the still empty sub-menu id both agree with the listed menu, which makes the
  // merge succeed. Setting the sub-menu id to S later breaks the match.
  active.SetModule_Id("MR_T1");
  EXPECT_EQ(active.Assign_From_Listed_Menu(), 0);
  EXPECT_NE(active.Get_Menu_Item("MR_TOP"), nullptr);
  active.Setsub_menu_id("S");
  EXPECT_EQ(active.Assign_From_Listed_Menu(), -1);
  EXPECT_EQ(in_list->Assign_From_Listed_Menu(), -1) << "a menu is not merged into itself";

  Set_Active_Main_Menu(&active);
  O_Menu_Item* top = active.Get_Menu_Item("MR_TOP");
  // These values differ from the answer for an unknown id, which is ALL_ACCESS with an empty set,
  // so the two outcomes cannot be confused.
  top->SetAccess_Type(REPORT_ACCESS);
  top->Perm().Setastext("VP");
  EXPECT_EQ(Get_Menu_Id_Perms("mr_top")->astext(), "VP");
  std::unique_ptr<O_Perms> unknown = Get_Menu_Id_Perms("NO_SUCH_ID");
  EXPECT_EQ(unknown->Access_Type(), ALL_ACCESS);
  EXPECT_EQ(unknown->astext(), "");
  O_Perms perms;
  perms.Setastext("I");
  // For an unknown id the caller's set stays "I"; for a known one it is overwritten with "VP".
  EXPECT_EQ(Assign_Menu_Id_Perms("NO_SUCH_ID", perms), -1);
  EXPECT_EQ(perms.astext(), "I");
  EXPECT_EQ(Assign_Menu_Id_Perms("MR_TOP", perms), 0);
  EXPECT_EQ(perms.astext(), "VP");

  Hide_RW_Menu(active);
  EXPECT_FALSE(active.Get_Menu_Item("_RW_MR_T1")->Visible());
  // Ids are trimmed and put in upper case before they are compared, so these two calls leave one
  // entry.
  Add_Hidden_Menu_Id(" mr_top ");
  Add_Hidden_Menu_Id("MR_TOP");
  EXPECT_EQ(Hidden_Menu_Ids(), TStringList{"MR_TOP"});
  active.Refresh_Menu();
  EXPECT_FALSE(top->Visible());
  Clear_Hidden_Menu_Ids();

  {
    o_main_menu gone;
    // The block ends the life of gone while it is the active menu. If the active pointer were not
    // cleared with it, Active_Main_Menu would return a dangling pointer.
    Set_Active_Main_Menu(&gone);
  }
  EXPECT_EQ(Active_Main_Menu(), nullptr) << "a freed menu is no longer active";
  registry.Delete("");  // ids of this test's menus are empty
}

}  // namespace
}  // namespace vdo
