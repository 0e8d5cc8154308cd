// The menu model: placing and deleting items, rows, permissions, searches,
// copies and the list of trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "data/dict_list.h"
#include "modules/obj_menu.h"
#include "session/security.h"

namespace vdo {
namespace {

// Exercises a tree of menu items whose subclass makes counting items, so that freeing can be
// checked along with structure. The helpers build a detached item from the tree's own factory,
// hand its ownership to the tree and read sons back as one string; the tests then place, delete,
// load, permit, search and copy items. The counter is shared by the tests and also rises when a
// tree dies at the end of its test, so a test sets it to zero just before the steps it measures.
int g_freed = 0;

// A subclass's kind of item: counts the items freed.
class counted_item : public o_obj_Menu_Item {
 public:
  using o_obj_Menu_Item::o_obj_Menu_Item;
  // Items are held as std::unique_ptr to the base class; this destructor runs because the base's
  // is virtual, which override makes the compiler check. Without that the counts would miss
  // deletions done by the tree.
  ~counted_item() override { ++g_freed; }
};

class counted_tree : public o_obj_main_Menu {
 public:
  // The item gets this tree as its owner. Copying into a counted_tree must come through here,
  // which CopiesMadeThroughTheTree checks by the type of a copied son.
  std::unique_ptr<o_obj_Menu_Item> Create_Menu_Item() override { return std::make_unique<counted_item>(this); }
};

// Returns an item that belongs to the caller and is not yet in the tree; it takes effect once
// moved into Add_Menu or Insert_Menu of the same tree. With the defaults it is a top-level item of
// order 0.
std::unique_ptr<o_obj_Menu_Item> item(o_obj_main_Menu& tree, const std::string& id, int order = 0,
                                      const std::string& father = "") {
  auto m = tree.Create_Menu_Item();
  m->Setmenu_Id(id);
  m->SetOrder(order);
  m->SetFather_Id(father);
  return m;
}

// Joins the ids of the direct sons in their stored order, such as "S2,S3,S5,Z0"; deeper items are
// left out.
std::string son_ids(const o_obj_Menu_Item& father) {
  std::string ids;
  for (int i = 0; i < father.Count(); ++i) ids += (i ? "," : "") + father.Get_Item(i)->menu_Id();
  return ids;
}

TEST(Obj_Menu, PlacingSonsByOrder) {
  counted_tree tree;
  // Order 7 matters further down, where an item of order 5 has to land before this one.
  ASSERT_EQ(tree.Add_Menu(item(tree, "TOP", 7)), '1');
  o_obj_Menu_Item* top = tree.Get_Menu_Item("top");
  ASSERT_NE(top, nullptr);
  // S5 comes first, S2 goes before it (2 < 5), Z0 goes to the end because its order is 0, and S3
  // goes before S5, the first son of greater order. The fathers' ids are given in mixed case to
  // show that they match in any case.
  EXPECT_EQ(tree.Add_Menu(item(tree, "S5", 5, "top")), '1');
  EXPECT_EQ(tree.Add_Menu(item(tree, "S2", 2, "TOP")), '1');
  EXPECT_EQ(tree.Add_Menu(item(tree, "Z0", 0, "TOP")), '1');
  EXPECT_EQ(tree.Add_Menu(item(tree, "S3", 3, "TOP")), '1');
  EXPECT_EQ(son_ids(*top), "S2,S3,S5,Z0") << "a new id is placed by its order; order 0 goes last";
  EXPECT_EQ(top->Get_Item(0)->Father_Id(), "TOP");

  // A son of an existing id (any case) replaces the old one and its subtree.
  tree.Add_Menu(item(tree, "S5-SON", 1, "S5"));
  // Reset after the setup, so that the count covers the replacement alone.
  g_freed = 0;
  // The new son does not take the old one's position: its order 1 puts it before S2. It also keeps
  // its own lower-case spelling of the id.
  tree.Add_Menu(item(tree, "s5", 1, "TOP"));
  EXPECT_EQ(g_freed, 2) << "the old son and its son";
  EXPECT_EQ(son_ids(*top), "s5,S2,S3,Z0");
  EXPECT_EQ(tree.Get_Menu_Item("S5-SON"), nullptr);

  // The top level appends whatever the order; Insert_Menu places by it.
  tree.Add_Menu(item(tree, "T2", 2));
  // The top level holds TOP (7) and T2 (2) at this point. The search stops at TOP since 7 > 5, so
  // T5 becomes the first item although T2, further on, has a smaller order.
  tree.Insert_Menu(item(tree, "T5", 5));
  EXPECT_EQ(tree.Get_Item(0)->menu_Id(), "T5") << "before the first item of greater order (TOP, 7)";
  EXPECT_EQ(tree.Get_Item(1)->menu_Id(), "TOP");
  EXPECT_EQ(tree.Get_Item(2)->menu_Id(), "T2");

  // An unknown father: "0", nowhere in the tree, freed with the tree.
  o_obj_Menu_Item* orphan = nullptr;
  // The second argument receives the item even when placing fails. The tree has taken ownership
  // all the same, so the caller must not free it.
  EXPECT_EQ(tree.Add_Menu(item(tree, "ORPHAN", 1, "NOWHERE"), &orphan), '0');
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(tree.Get_Menu_Item("ORPHAN"), nullptr);
  EXPECT_EQ(tree.Unplaced_Count(), 1);

  // Three top-level items and four sons of TOP: both indexes are one past the end.
  EXPECT_THROW(tree.Get_Item(3), std::out_of_range);
  EXPECT_THROW(top->Get_Item(4), std::out_of_range);
}

TEST(Obj_Menu, DeleteReachesTwoLevelsOnly) {
  counted_tree tree;
  // The fathers are added before their sons, since a son whose father is not found stays unplaced.
  // The result is A(A1(A11)) and B(B1).
  tree.Add_Menu(item(tree, "A"));
  tree.Add_Menu(item(tree, "B"));
  tree.Add_Menu(item(tree, "A1", 0, "A"));
  tree.Add_Menu(item(tree, "A11", 0, "A1"));
  tree.Add_Menu(item(tree, "B1", 0, "B"));

  g_freed = 0;
  // Get_Menu_Item finds A11 at this depth while Delete_Menu does not, so being able to find an
  // item does not mean that it can be deleted by id.
  EXPECT_EQ(tree.Delete_Menu("a11"), '0') << "a third-level item is out of reach";
  EXPECT_NE(tree.Get_Menu_Item("A11"), nullptr);
  EXPECT_EQ(g_freed, 0);

  EXPECT_EQ(tree.Delete_Menu("a1"), '1') << "a direct son of a top-level item";
  // A1 takes A11 with it. The counter is not reset before the next deletion, so B and B1 bring it
  // from 2 to 4.
  EXPECT_EQ(g_freed, 2);
  EXPECT_EQ(tree.Get_Menu_Item("A11"), nullptr);

  EXPECT_EQ(tree.Delete_Menu("B"), '1');
  EXPECT_EQ(g_freed, 4) << "a top-level item with its son";
  EXPECT_EQ(tree.Count(), 1);
  EXPECT_EQ(tree.Delete_Menu("B"), '0');

  // A is still placed and C has no father in the tree, so the clearing has one item of each kind
  // to free.
  tree.Add_Menu(item(tree, "C", 0, "NOWHERE"));
  g_freed = 0;
  tree.clear_menu();
  EXPECT_EQ(g_freed, 2) << "placed and unplaced items";
  EXPECT_EQ(tree.Count(), 0);
}

TEST(Obj_Menu, AttributesLiveInTheFieldList) {
  o_obj_main_Menu tree;
  tree.Module_Id = "DS";
  tree.sub_menu_Id = "SUB";
  tree.session_Id = "S1";
  // The item is never added: knowing the tree that made it is enough to read that tree's module,
  // submodule and session.
  auto m = tree.Create_Menu_Item();
  EXPECT_EQ(m->flds().get_logic("HIDDEN"), '0');
  EXPECT_EQ(m->flds().get_logic("ENABLED"), '1');
  EXPECT_EQ(m->perm().Access_Type(), NO_ACCESS);
  EXPECT_EQ(m->Module_Id(), "DS") << "the tree's module while the field is empty";
  EXPECT_EQ(m->sub_Module_Id(), "SUB");
  // Depends on the read just above, which is what adds the field.
  EXPECT_NE(m->flds().Fld_Is_Exist("SUB_MODULE_ID"), nullptr) << "a missing field is added on first read";
  EXPECT_EQ(m->session_Id(), "S1");
  EXPECT_EQ(m->language(), ARABIC);
  // Once the item has a module of its own, that value wins over the tree's. The order is set as a
  // number but can be read from the field list as text.
  m->SetModule_Id("ST");
  m->SetOrder(12);
  EXPECT_EQ(m->Module_Id(), "ST");
  EXPECT_EQ(m->flds().get_text("ORDER"), "12");

  // With no tree behind it, an item has nothing to fall back on: the ids are empty and the
  // language is LATIN.
  o_obj_Menu_Item plain;
  EXPECT_EQ(plain.Module_Id(), "");
  EXPECT_EQ(plain.language(), LATIN);
  EXPECT_EQ(plain.session_Id(), "");

  // Captions fall back on the dictionary's entity name.
  O_Dict dict;
  dict.lang_obj_names().set_language_text(LATIN, "Customers");
  plain.SetDict(&dict);
  // Only the Arabic caption is set, so each side of the rule shows: an item's own text is kept,
  // and the empty Latin one comes from the dictionary.
  plain.Setacaption("arabic");
  EXPECT_EQ(plain.acaption(), "arabic");
  EXPECT_EQ(plain.lcaption(), "Customers");
}

TEST(Obj_Menu, RowsReadAndWritten) {
  o_obj_main_Menu tree;
  tree.Module_Id = "DS";
  O_Flds row;
  // Blanks and lower case are deliberate: the id is read back trimmed and in upper case, as
  // M_CUST.
  row.Add_Text_Fld("MENU_ID", "  m_cust ");
  // The fraction is cut, not rounded: 4.9 is read as 4, and 4 is what gets written back.
  row.Add_Num_Fld("MENU_ORDER", 4.9L);
  row.Add_Text_Fld("FATHER_ID", "FILES");
  row.Add_Text_Fld("FORM_PARAM", "P=1");
  row.Add_Text_Fld("DICT_ID", "CUST");
  row.Add_Text_Fld("ACCESSTYPE", "REPORT");
  row.Add_Text_Fld("ACAPTION", "a-cust");
  row.Add_Text_Fld("LCAPTION", "Customers");
  row.Add_Logic_Fld("VISIBLE", '0');
  // The two flags disagree on purpose, to show which of them the item follows.
  row.Add_Logic_Fld("ENABLED", '1');
  row.Add_Logic_Fld("ACTIVATE", '0');

  auto m = tree.Create_Menu_Item();
  m->Fill_From_menu_Flds(row);
  EXPECT_EQ(m->menu_Id(), "M_CUST");
  EXPECT_EQ(m->Order(), 4);
  EXPECT_EQ(m->Father_Id(), "FILES");
  EXPECT_EQ(m->Access_Type(), "REPORT");
  EXPECT_EQ(m->Hidden(), '1') << "VISIBLE 0";
  EXPECT_EQ(m->enabled(), '0') << "the row's ACTIVATE, whatever its ENABLED";
  EXPECT_EQ(m->lcaption(), "Customers");

  // An empty screen id is written as the dictionary's screen for the module.
  O_Dict dict;
  dict.Form_id = "F_CUST";
  // The dictionary now has a general screen and one for module DS. The row brought no FORM_ID and
  // the tree's module is DS, so the module's screen is chosen over F_CUST.
  dict.Add_Module_Form("DS", "F_CUST_DS");
  m->SetDict(&dict);
  EXPECT_EQ(m->Form_id(), "F_CUST_DS");
  O_Flds out;
  m->Menu2Flds(out);
  // The written row must hold exactly these twelve fields in this order; a field added to or moved
  // in Menu2Flds has to be changed here too.
  const std::vector<std::string> names = {"MENU_ID",    "FATHER_ID", "ACAPTION",   "LCAPTION",
                                          "FORM_ID",    "FORM_PARAM", "DICT_ID",   "CAPTION_ID",
                                          "ACCESSTYPE", "ACTIVATE",  "VISIBLE",    "MENU_ORDER"};
  ASSERT_EQ(out.count(), static_cast<int>(names.size()));
  for (int i = 0; i < out.count(); ++i) EXPECT_EQ(out.Get(i)->Name(), names[i]);
  EXPECT_EQ(out.get_text("FORM_ID"), "F_CUST_DS");
  // The flag is inverted in both directions: VISIBLE 0 was read as Hidden 1 and is written as
  // VISIBLE 0 again.
  EXPECT_EQ(out.get_logic("VISIBLE"), '0');
  EXPECT_EQ(out.get_logic("ACTIVATE"), '0');
  EXPECT_EQ(out.get_int("MENU_ORDER"), 4);

  // Rows back into a tree: fathers first, then their sons.
  O_Flds_list rows;
  // M_LOST names a father that no row has, so it ends up unplaced instead of at the top level.
  for (const auto& [id, father] : std::vector<std::pair<std::string, std::string>>{
           {"FILES", ""}, {"M_CUST", "FILES"}, {"M_LOST", "NOWHERE"}}) {
    auto r = std::make_unique<O_Flds>();
    r->Add_Text_Fld("MENU_ID", id);
    r->Add_Text_Fld("FATHER_ID", father);
    r->Add_Logic_Fld("VISIBLE", '1');
    rows.Add(std::move(r));
  }
  o_obj_main_Menu back;
  back.Flds_list2main_menu(rows);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(son_ids(*back.Get_Item(0)), "M_CUST");
  EXPECT_EQ(back.Get_Item(0)->Hidden(), '0');
  EXPECT_EQ(back.Unplaced_Count(), 1);
}

// Needs the user id set on sec beforehand, since the row copies it. The module is the one the
// tested tree carries.
void add_perm_row(o_security& sec, const std::string& menu, const std::string& permission) {
  O_Data_Table& table = sec.data_table();
  // Add_Empty_Row's result less one is the index of the new row, so the first call fills row 0.
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Text("USER_ID", row, sec.user_id());
  table.Set_Text("MODULE_ID", row, "DS");
  table.Set_Text("MENU_ID", row, menu);
  table.Set_Text("PERMISSION", row, permission);
}

TEST(Obj_Menu, PermissionsHideWhatTheUserMayNotUse) {
  o_obj_main_Menu tree;
  tree.Module_Id = "DS";
  tree.Add_Menu(item(tree, "FILES"));
  tree.Add_Menu(item(tree, "CUST", 0, "FILES"));
  tree.Add_Menu(item(tree, "ITEMS", 0, "FILES"));
  tree.Add_Menu(item(tree, "REPORTS"));
  tree.Add_Menu(item(tree, "SALES", 0, "REPORTS"));

  o_security sec;
  sec.Setuser_id("U1");
  add_perm_row(sec, "CUST", "IU");
  add_perm_row(sec, "REPORTS", "A");
  // Two rows for five items. FILES has none of its own but its leaf CUST does, so FILES stays
  // hidden with has_one_perm true. REPORTS is the reverse case: its own permission shows it, yet
  // does not pass down to SALES.
  tree.assign_permission(sec);

  struct row {
    const char* id;
    T_Logic hidden;
    bool has_one_perm;
  };
  // An item with sons is hidden unless it holds a permission of its own;
  // whether it has a permitted leaf is `has_one_perm`.
  for (const row& r : std::vector<row>{{"FILES", '1', true},
                                       {"CUST", '0', true},
                                       {"ITEMS", '1', false},
                                       {"REPORTS", '0', false},
                                       {"SALES", '1', false}}) {
    const o_obj_Menu_Item* m = tree.Get_Menu_Item(r.id);
    ASSERT_NE(m, nullptr) << r.id;
    EXPECT_EQ(m->Hidden(), r.hidden) << r.id;
    EXPECT_EQ(m->has_one_perm(), r.has_one_perm) << r.id;
  }
  EXPECT_EQ(tree.Get_Menu_Item("CUST")->perm().astext(), "IU");

  o_security super;
  super.Setuser_type(utCOMPANY_SUPER_USER);
  // The same tree is used again, so SALES also shows that a second assignment overrides the hiding
  // left by the first. This user has no permission rows; the type alone decides.
  tree.assign_permission(super);
  EXPECT_EQ(tree.Get_Menu_Item("SALES")->Hidden(), '0');
}

TEST(Obj_Menu, Searches) {
  o_obj_main_Menu tree;
  tree.Module_Id = "DS";
  O_Dict cust;
  cust.SetId("CUST");
  cust.Form_id = "F_CUST";
  // The dictionary lives on the stack, so the shared pointer gets a deleter that does nothing; the
  // default one would delete a local variable.
  auto shared_cust = std::shared_ptr<O_Dict>(&cust, [](O_Dict*) {});
  O_module_Dict_List dicts;
  dicts.Add(shared_cust);

  tree.Add_Menu(item(tree, "FILES"));
  // Has neither dictionary nor screen, so the searches have an item to pass over. It must not add
  // an empty entry to the dictionary list either.
  tree.Add_Menu(item(tree, "BLANK", 0, "FILES"));
  o_obj_Menu_Item* by_dict = nullptr;
  auto m = item(tree, "CUSTOMERS", 0, "FILES");
  m->SetDict_Id("cust");
  // The pointer is taken from the out parameter because m is empty after the move.
  tree.Add_Menu(std::move(m), &by_dict);
  // A third-level item, which shows that the searches by screen, id and data go below the second
  // level.
  auto n = item(tree, "NOTES", 0, "CUSTOMERS");
  n->SetForm_id("f_notes");
  tree.Add_Menu(std::move(n));

  EXPECT_EQ(*tree.get_menus_dict_list(), TStringList{"CUST"});
  // Has to come before the search for F_CUST: CUSTOMERS has no screen of its own and is found by
  // that id through the attached dictionary.
  tree.assign_dict2menu_items(dicts);
  EXPECT_EQ(by_dict->Dict(), &cust);

  EXPECT_EQ(tree.Get_Menu_By_dict_ID("Cust"), by_dict);
  EXPECT_EQ(tree.Get_Menu_By_Form_ID("F_CUST"), by_dict) << "through the dictionary's screen";
  EXPECT_EQ(tree.Get_Menu_By_Form_ID("F_NOTES"), tree.Get_Menu_Item("notes"));
  EXPECT_EQ(tree.Get_Menu_By_Form_ID("NONE"), nullptr);

  // Its address serves as a unique mark; the value is not used.
  int data = 0;
  EXPECT_EQ(tree.assign_menu_data("notes", &data), tree.Get_Menu_Item("NOTES"));
  EXPECT_EQ(tree.get_menu_item_by_data(&data), tree.Get_Menu_Item("NOTES"));
  EXPECT_EQ(tree.get_menu_item_by_data(tree.Get_Item(0)), tree.Get_Item(0)) << "a top-level item itself";
  EXPECT_EQ(tree.assign_menu_data("NONE", &data), nullptr);

  int clicks = 0;
  tree.assign_menu_click_event("NOTES", [&](void* sender) {
    // The handler gets the item itself as sender, although click_menu is called with nullptr.
    EXPECT_EQ(sender, tree.Get_Menu_Item("NOTES"));
    ++clicks;
  });
  tree.Get_Menu_Item("NOTES")->click_menu(nullptr);
  EXPECT_EQ(clicks, 1);

  tree.Set_Menu_Visible("notes", '0');
  EXPECT_EQ(tree.Get_Menu_Item("NOTES")->Hidden(), '1');

  // A dictionary whose control mode hides it hides its item.
  cust.SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  // Applies the dictionary's present mode to the item; the test calls it after changing the mode.
  by_dict->Set_Dict_Prop();
  EXPECT_EQ(by_dict->Hidden(), '1');
}

TEST(Obj_Menu, CopiesMadeThroughTheTree) {
  o_obj_main_Menu source;
  source.main_menu_Id = "M1";
  source.Module_Id = "DS";
  source.session_Id = "S1";
  o_obj_Menu_Item* top = source.Add_Menu_Item("FILES", "", "a-files", "Files", "", "G", 7);
  source.Add_Menu_Item("CUST", "FILES", "a-cust", "Customers", "F_CUST", "G", 7);
  EXPECT_EQ(top->Access_Type(), "READWRITE");
  // Set on the source before copying, to show that permissions travel with the items.
  top->perm().Setastext("A");

  counted_tree copy;
  copy.Add_Menu(item(copy, "KEPT"));
  // Adds to what the copy holds instead of replacing it: KEPT stays first and FILES follows, which
  // gives the count of 2.
  copy.assign_from(source);
  EXPECT_EQ(copy.main_menu_Id, "M1");
  EXPECT_EQ(copy.Module_Id, "DS");
  EXPECT_EQ(copy.session_Id, "") << "the session is not copied";
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get_Item(0)->menu_Id(), "KEPT");
  const o_obj_Menu_Item* files = copy.Get_Item(1);
  EXPECT_EQ(files->lcaption(), "Files");
  EXPECT_EQ(files->perm().astext(), "A");
  ASSERT_EQ(files->Count(), 1);
  EXPECT_NE(dynamic_cast<const counted_item*>(files->Get_Item(0)), nullptr) << "made by the copy's tree";
  EXPECT_EQ(files->Get_Item(0)->Form_id(), "F_CUST");
  // A copied item must point to its new tree, because it reads values such as an empty module id
  // from there.
  EXPECT_EQ(files->Get_Item(0)->main_menu(), &copy);
}

TEST(Obj_Menu, ListOfTrees) {
  o_obj_main_menu_list list;
  // The list takes ownership and returns a plain pointer, which the checks compare by identity.
  auto make = [&](const std::string& main_id, const std::string& sub_id, const std::string& module,
                  const std::string& session) {
    auto tree = std::make_unique<o_obj_main_Menu>();
    tree->main_menu_Id = main_id;
    tree->sub_menu_Id = sub_id;
    tree->Module_Id = module;
    tree->session_Id = session;
    return list.Add(std::move(tree));
  };
  o_obj_main_Menu* ds = make("", "", "DS", "");
  o_obj_main_Menu* one = make("1", "A", "ST", "S1");
  // Shares ids and module with the tree before it and differs in session alone. Searches by ids or
  // module therefore return the first one added, and the session tells them apart.
  o_obj_main_Menu* two = make("1", "A", "ST", "S2");
  ds->Add_Menu_Item("CUST", "", "", "", "", "", 0);

  EXPECT_EQ(list.Get_by_session(" "), nullptr) << "even though a tree has an empty session";
  EXPECT_EQ(list.Get_by_session("S2"), two);
  EXPECT_EQ(list.Get("1", "A"), one);
  EXPECT_EQ(list.Get("1", "a"), nullptr) << "list ids are compared exactly";
  // Empty ids switch the search to the module; with ids given, as in the next check, the module no
  // longer counts.
  EXPECT_EQ(list.Get_Module_Comp_Menu("ST", "C1", "", ""), one) << "by module";
  EXPECT_EQ(list.Get_Module_Comp_Menu("DS", "C1", "1", "A"), one) << "by ids, the module ignored";
  EXPECT_EQ(list.Get_Menu_Item("DS", "C1", "cust"), ds->Get_Item(0));
  EXPECT_EQ(list.Get_Menu_Item("XX", "C1", "CUST"), nullptr);

  // Both trees with these ids leave the list, and their ownership passes to the caller, so they
  // live as long as this vector. The remaining tree moves to index 0.
  std::vector<std::unique_ptr<o_obj_main_Menu>> taken = list.Delete_menu_by_id("1", "A");
  EXPECT_EQ(taken.size(), 2U);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Item(0), ds);
  EXPECT_THROW(list.Get_Item(1), std::out_of_range);
}

}  // namespace
}  // namespace vdo
