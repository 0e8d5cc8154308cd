// Run-time main menus: placing items, hot-key numbers, permissions,
// language switches and building from a design-time menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/menus.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Shared by all counted_item objects in the process, so a test sets it to 0 right before the step
// it measures.
int g_freed = 0;

// The shell's kind of item: counts the items freed.
class counted_item : public O_Menu_Item {
 public:
  using O_Menu_Item::O_Menu_Item;
  ~counted_item() override { ++g_freed; }
  void Menu_Click(O_Menu_Item* Sender) override { clicked.push_back(Sender); }
  std::vector<O_Menu_Item*> clicked;
};

// Menus of this kind hold counted_item objects, because item() and the building from a design-time
// menu go through this override; the cast at the end of BuiltFromDesignTimeMenu relies on it.
class counted_menu : public o_main_menu {
 public:
  std::unique_ptr<O_Menu_Item> Create_Menu_Item() override { return std::make_unique<counted_item>(this); }
};

// Makes an item for the menu without placing it. An empty father means top level and an empty
// caption falls back to the id; the Arabic caption is the Latin one with an "a" in front, so a
// shown text tells which language it came from.
std::unique_ptr<O_Menu_Item> item(o_main_menu& menu, const std::string& id, int order = -1,
                                  const std::string& father = "", const std::string& caption = "") {
  auto m = menu.Create_Menu_Item();
  m->SetId(id);
  m->SetOrder(order);
  m->SetFather_Id(father);
  m->SetACaption("a" + (caption.empty() ? id : caption));
  m->SetLCaption(caption.empty() ? id : caption);
  return m;
}

std::string son_ids(const O_Menu_Item& father) {
  std::string ids;
  for (int i = 0; i < father.Count(); ++i) ids += (i ? "," : "") + father.Get_Item(i)->Id();
  return ids;
}

std::string captions(const O_Menu_Item& father) {
  std::string texts;
  for (int i = 0; i < father.Count(); ++i) texts += (i ? "|" : "") + father.Get_Item(i)->Caption();
  return texts;
}

// Follows Add_Menu through its outcomes: a new id is appended, an id already under the father
// replaces the old item, and an unknown father leaves the item unplaced.
TEST(Main_Menu, PlacingSons) {
  counted_menu menu;
  ASSERT_EQ(menu.Add_Menu(item(menu, " top ")), '1');
  O_Menu_Item* top = menu.Get_Menu_Item("TOP");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Id(), "TOP") << "ids are trimmed and upper-cased";
  EXPECT_EQ(menu.Get_Menu_Item("top"), top);

  EXPECT_EQ(menu.Add_Menu(item(menu, "s1", 5, "top")), '1');
  EXPECT_EQ(menu.Add_Menu(item(menu, "s2", 10, "top")), '1');
  EXPECT_EQ(menu.Add_Menu(item(menu, "s3", 1, "top")), '1');
  EXPECT_EQ(son_ids(*top), "S1,S2,S3") << "a new id goes last whatever its order";
  EXPECT_EQ(menu.Add_Menu(item(menu, "s0", 0, "top")), '1');
  EXPECT_EQ(son_ids(*top), "S1,S2,S3,S0") << "order 0 appends";

  // A grandson under S2, then S2 replaced by a new item of order 3.
  ASSERT_EQ(menu.Add_Menu(item(menu, "g", -1, "S2")), '1');
  // Cleared here so that the count covers the replacement alone: the old S2 and its son G make 2.
  g_freed = 0;
  // The order matters for a replacement, unlike for a new id. The new S2 has order 3 and lands
  // ahead of S1, which was added with order 5.
  ASSERT_EQ(menu.Add_Menu(item(menu, "S2", 3, "TOP", "new")), '1');
  EXPECT_EQ(g_freed, 2) << "the old son and its subtree are freed";
  EXPECT_EQ(son_ids(*top), "S2,S1,S3,S0") << "a replacing son is placed by order";
  EXPECT_EQ(menu.Get_Menu_Item("G"), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("S2")->Father_Menu(), top);

  O_Menu_Item* orphan = nullptr;
  // A missing father gives '0', yet the out parameter is still set and the menu counts the item as
  // unplaced.
  EXPECT_EQ(menu.Add_Menu(item(menu, "lost", 1, "NOPE"), &orphan), '0');
  EXPECT_NE(orphan, nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("LOST"), nullptr) << "placed nowhere";
  EXPECT_EQ(menu.Unplaced_Count(), 1);

  EXPECT_THROW(top->Get_Item(4), std::out_of_range);
  EXPECT_THROW(menu.Get_item(-1), std::out_of_range);
}

TEST(Main_Menu, HotKeyNumbers) {
  o_main_menu menu;
  menu.Add_Menu(item(menu, "top"));
  O_Menu_Item* top = menu.Get_Menu_Item("TOP");
  for (int i = 1; i <= 10; ++i) menu.Add_Menu(item(menu, "s" + std::to_string(i), -1, "TOP"));
  top->Adjust_Order_List();
  EXPECT_EQ(top->Get_Item(0)->Caption(), "&1 s1");
  EXPECT_EQ(top->Get_Item(8)->Caption(), "&9 s9");
  EXPECT_EQ(top->Get_Item(9)->Caption(), "&A s10");

  // Separators ("-" in either caption, or two blank captions) and hidden
  // items take no number.
  o_main_menu other;
  other.Add_Menu(item(other, "top"));
  O_Menu_Item* t = other.Get_Menu_Item("TOP");
  // A hidden item shows the number of the last counted item without moving the count: B takes 2,
  // HID shows 2 as well, and C gets 3. A separator shows "-" whatever its other caption says.
  const struct {
    const char* id;
    const char* acaption;
    const char* lcaption;
    bool visible;
    const char* shown;
  } rows[] = {
      {"A", "aA", "A", true, "&1 A"},        {"SEP1", "-", "word", true, "-"},
      {"B", "aB", "B", true, "&2 B"},        {"SEP2", " ", "", true, "-"},
      {"HID", "aH", "H", false, "&2 H"},     {"C", "aC", "C", true, "&3 C"},
  };
  for (const auto& r : rows) {
    auto m = other.Create_Menu_Item();
    m->SetId(r.id);
    m->SetFather_Id("TOP");
    m->SetACaption(r.acaption);
    m->SetLCaption(r.lcaption);
    m->SetVisible(r.visible);
    other.Add_Menu(std::move(m));
  }
  t->Adjust_Order_List();
  for (int i = 0; i < t->Count(); ++i) EXPECT_EQ(t->Get_Item(i)->Caption(), rows[i].shown) << rows[i].id;

  // Deleting a top-level item renumbers the rest.
  o_main_menu bar;
  for (const char* id : {"m1", "m2", "m3", "m4"}) bar.Add_Menu(item(bar, id));
  EXPECT_TRUE(bar.Delete_Menu("m2"));
  EXPECT_EQ(bar.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar.Get_item(i)->Order(), i + 1);
    // Deleting renumbers without a call to Adjust_Order_List: M3 moves from "&3 " to "&2 ".
    EXPECT_EQ(bar.Get_item(i)->Caption().substr(0, 3), "&" + std::to_string(i + 1) + " ");
  }
  EXPECT_FALSE(bar.Delete_Menu("m2"));
}

// Without a stored set the letters follow from the user type and the item's access type. Data
// entry gets IUDP for read-write but nothing for reports, and report users get VPAC the other way
// round. The super user types and the administrator have IUDVPAC in their rows, even with
// NO_ACCESS; a normal user has none.
TEST(Main_Menu, DefaultPermissionsByUserAndAccessType) {
  const struct {
    T_User_Type user;
    T_Access_Type access;
    const char* letters;
  } rows[] = {
      {utNORMAL_USER, READ_WRITE_ACCESS, ""},         {utDATA_ENTRY_USER, READ_WRITE_ACCESS, "IUDP"},
      {utDATA_ENTRY_USER, REPORT_ACCESS, ""},         {utQUERY_REPORT_USER, REPORT_ACCESS, "VPAC"},
      {utQUERY_REPORT_USER, READ_WRITE_ACCESS, ""},   {utMODULE_COMPANY_SUPER_USER, NO_ACCESS, "IUDVPAC"},
      {utMODULE_SUPER_USER, REPORT_ACCESS, "IUDVPAC"}, {utCOMPANY_SUPER_USER, PROCESS_ACCESS, "IUDVPAC"},
      {utADMIN_USER, READ_WRITE_ACCESS, "IUDVPAC"},
  };
  for (const auto& r : rows) {
    O_Menu_Item m(nullptr);
    m.SetAccess_Type(r.access);
    m.Set_Menu_Perm(r.user, nullptr);
    EXPECT_EQ(m.Perm().astext(), r.letters) << User_Type2Letter(r.user) << " " << Access_Type2Text(r.access);
  }

  // A stored set replaces the default; a permitted item gives its fathers
  // the access permission.
  o_main_menu menu;
  menu.Add_Menu(item(menu, "top"));
  menu.Add_Menu(item(menu, "mid", -1, "TOP"));
  menu.Add_Menu(item(menu, "leaf", -1, "MID"));
  O_Menu_Item* leaf = menu.Get_Menu_Item("LEAF");
  leaf->SetAccess_Type(READ_WRITE_ACCESS);
  O_Perms stored;
  stored.SetAccess_Type(REPORT_ACCESS);
  stored.Setastext("V");
  // An administrator would have IUDVPAC by default, so "V" shows that the stored set replaces it
  // whole. The access letter A then climbs from LEAF to MID and on to TOP.
  leaf->Set_Menu_Perm(utADMIN_USER, &stored);
  EXPECT_EQ(leaf->Perm().Access_Type(), REPORT_ACCESS);
  EXPECT_EQ(leaf->Perm().astext(), "V");
  EXPECT_EQ(menu.Get_Menu_Item("MID")->Perm().astext(), "A");
  EXPECT_EQ(menu.Get_Menu_Item("TOP")->Perm().astext(), "A");
}

// Visibility of a sub-menu depends on its leaves. CARD has no stored row and gets the data entry
// default for read-write items, which keeps CARDS and FILES shown; LIST is a report, gets nothing
// and is hidden, and REPORTS with it although it holds the letter I.
TEST(Main_Menu, AssignPermHidesSubMenusWithoutPermittedLeaves) {
  o_main_menu menu;
  menu.Add_Menu(item(menu, "files"));
  menu.Add_Menu(item(menu, "cards", -1, "FILES"));
  menu.Add_Menu(item(menu, "card", -1, "CARDS"));
  menu.Add_Menu(item(menu, "reports", -1, "FILES"));
  menu.Add_Menu(item(menu, "list", -1, "REPORTS"));
  menu.Add_Menu(item(menu, "orphan", -1, "FILES"));
  menu.Get_Menu_Item("CARD")->SetAccess_Type(READ_WRITE_ACCESS);
  menu.Get_Menu_Item("LIST")->SetAccess_Type(REPORT_ACCESS);

  // The stored rows give the sub-menu REPORTS a permission of its own, but
  // none to its leaf.
  O_main_Menu_Perm stored;
  auto reports = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
  reports->Setmenu_Id("REPORTS");
  reports->Perm().Setastext("I");
  stored.Add(std::move(reports));
  menu.Get_Menu_Item("ORPHAN")->SetVisible(false);

  EXPECT_EQ(menu.Get_Menu_Item("CARD")->Assign_Perm(utDATA_ENTRY_USER, &stored), 0);
  menu.Assign_Perm(true, utDATA_ENTRY_USER, &stored);
  EXPECT_TRUE(menu.Get_Menu_Item("CARD")->Visible());
  EXPECT_TRUE(menu.Get_Menu_Item("CARDS")->Visible());
  EXPECT_TRUE(menu.Get_Menu_Item("FILES")->Visible());
  EXPECT_EQ(menu.Get_Menu_Item("REPORTS")->Perm().astext(), "I");
  EXPECT_FALSE(menu.Get_Menu_Item("REPORTS")->Visible()) << "no permitted leaf under it";
  EXPECT_FALSE(menu.Get_Menu_Item("LIST")->Visible());

  // Set_Menu_Visible never shows an item without permission.
  menu.Set_Menu_Visible("LIST", '1');
  EXPECT_FALSE(menu.Get_Menu_Item("LIST")->Visible());
  menu.Set_Menu_Visible("CARD", '0');
  EXPECT_FALSE(menu.Get_Menu_Item("CARD")->Visible());
  menu.Set_Menu_Visible("CARD", '1');
  EXPECT_TRUE(menu.Get_Menu_Item("CARD")->Visible());

  // Without hide_non_active visibility is left as it was.
  menu.Assign_Perm(false, utADMIN_USER, nullptr);
  EXPECT_FALSE(menu.Get_Menu_Item("LIST")->Visible());
}

TEST(Main_Menu, HideAndShow) {
  o_main_menu menu;
  menu.Add_Menu(item(menu, "top"));
  for (const char* id : {"a", "b", "c"}) menu.Add_Menu(item(menu, id, -1, "TOP"));
  menu.Add_Menu(item(menu, "b1", -1, "B"));
  O_Menu_Item* top = menu.Get_Menu_Item("TOP");
  // Hiding renumbers the remaining sons at once: c moves from 3 to 2, while the hidden b shows a's
  // 1.
  menu.Hide_Menu("b");
  EXPECT_FALSE(menu.Get_Menu_Item("B")->Visible());
  EXPECT_FALSE(menu.Get_Menu_Item("B1")->Visible()) << "hidden with its subtree";
  EXPECT_EQ(captions(*top), "&1 a|&1 b|&2 c");
  // With TOP hidden too, showing B1 has to make two fathers visible, B and TOP.
  top->SetVisible(false);
  menu.Show_Menu("B1");
  EXPECT_TRUE(menu.Get_Menu_Item("B1")->Visible());
  EXPECT_TRUE(menu.Get_Menu_Item("B")->Visible());
  EXPECT_TRUE(top->Visible()) << "fathers are shown";
  EXPECT_EQ(captions(*top), "&1 a|&2 b|&3 c");
}

TEST(Main_Menu, LanguageSwitch) {
  o_main_menu menu;
  menu.Add_Menu(item(menu, "top", -1, "", "File"));
  menu.Add_Menu(item(menu, "open", -1, "TOP", "Open"));
  O_Menu_Item* open = menu.Get_Menu_Item("OPEN");
  EXPECT_EQ(menu.Language(), LANG_NONE);
  EXPECT_EQ(open->Caption(), "&1 Open") << "Latin until the language is set";

  // A text the menu would not build itself, so rebuilding the captions would erase it and be seen.
  open->SetCaption("marker");
  menu.SetLanguage(LANG_NONE);
  EXPECT_EQ(open->Caption(), "marker") << "the current language changes no caption";

  // The steps below need Arabic as the first language, both for the captions and for the Arab
  // mode, so the test stops here otherwise.
  ASSERT_EQ(Get_First_Language(), ARABIC);
  menu.SetLanguage(ARABIC);
  EXPECT_EQ(open->Caption(), "&1 aOpen");
  EXPECT_EQ(menu.Get_item(0)->Caption(), "&1 aFile");
  EXPECT_EQ(menu.Direction(), Get_Language_Direction(ARABIC));
  EXPECT_EQ(menu.BiDiMode(), menu.Direction() == 1 ? bdLeftToRight : bdRightToLeft);

  // A menu in Arab mode keeps the first language.
  menu.SetLang_Mode(Arab);
  // The request for Latin has no effect while the mode is Arab; the same call works once the mode
  // is BILENGUAL.
  menu.SetLanguage(LATIN);
  EXPECT_EQ(menu.Language(), ARABIC);
  menu.SetLang_Mode(BILENGUAL);
  menu.SetLanguage(LATIN);
  EXPECT_EQ(open->Caption(), "&1 Open");
  EXPECT_EQ(menu.BiDiMode(), bdLeftToRight);
}

TEST(Main_Menu, BuiltFromDesignTimeMenu) {
  O_OrvaneMenu design;
  design.Id = "1";
  design.module_id = "DS";
  // Returns the added item, still owned by its father, so that calls can be nested to build a
  // deeper level.
  const auto add = [](O_OrvaneMenuItem& father, const std::string& id, bool visible) {
    auto m = std::make_unique<O_OrvaneMenuItem>();
    m->Id = id;
    m->LCaption = id;
    m->ACaption = "a" + id;
    m->Visible = visible;
    m->Access_Type = READ_WRITE_ACCESS;
    m->ShortCut = 0x4000 | 'S';
    return father.Add(std::move(m));
  };
  O_OrvaneMenuItem* files = add(design.Items(), " files", true);
  // UNDER_HIDDEN is visible itself and must still be left out, because a hidden father drops its
  // whole subtree.
  add(*add(design.Items(), "hidden", false), "under_hidden", true);
  O_OrvaneMenuItem* tools = add(design.Items(), "tools", true);
  add(*files, "open", true);
  add(*files, "gone", false);
  add(*files, "save", true);
  add(*tools, "opts", true);

  counted_menu menu;
  // A null design is accepted and adds nothing, as the count of 2 further down confirms.
  menu.Assign_From_OrvaneMenu(nullptr);
  menu.Assign_From_OrvaneMenu(&design);
  EXPECT_EQ(menu.Id(), "1");
  EXPECT_EQ(menu.Module_Id(), "DS");
  ASSERT_EQ(menu.Count(), 2);
  O_Menu_Item* f = menu.Get_item(0);
  EXPECT_EQ(f->Id(), "FILES");
  EXPECT_EQ(f->Father_Id(), "");
  EXPECT_EQ(f->Order(), 1);
  EXPECT_EQ(menu.Get_item(1)->Order(), 3) << "positions count hidden design-time items";
  EXPECT_EQ(menu.Get_Menu_Item("HIDDEN"), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("UNDER_HIDDEN"), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("GONE"), nullptr);
  EXPECT_EQ(son_ids(*f), "OPEN,SAVE");
  O_Menu_Item* save = menu.Get_Menu_Item("SAVE");
  EXPECT_EQ(save->Father_Id(), "FILES");
  // Hot keys count the placed items: GONE is left out, so save gets 2 and not 3.
  EXPECT_EQ(save->Caption(), "&2 save");
  EXPECT_EQ(save->ShortCut(), 0x4000 | 'S');
  EXPECT_EQ(save->Access_Type(), READ_WRITE_ACCESS);
  // Order keeps the design position, 3 for TOOLS with HIDDEN counted at 2, while List_order counts
  // the placed items and gives 2.
  EXPECT_EQ(menu.Get_item(1)->List_order(), 2);

  // The item's click runs the shell's hook with the item as sender.
  save->Click();
  EXPECT_EQ(static_cast<counted_item*>(save)->clicked, std::vector<O_Menu_Item*>{save});
}

// The searches ignore case and give null when nothing matches. A and B share the form frm_a, so a
// search by form alone gives A, the first one added, and the parameter is needed to reach B.
TEST(Main_Menu, Searches) {
  o_main_menu menu;
  menu.Add_Menu(item(menu, "top"));
  auto a = item(menu, "a", -1, "TOP");
  a->SetForm_id("frm_a");
  a->SetForm_Param("P1");
  a->SetDict_Id("cust");
  menu.Add_Menu(std::move(a));
  auto b = item(menu, "b", -1, "TOP");
  b->SetForm_id("frm_a");
  b->SetForm_Param("p2");
  menu.Add_Menu(std::move(b));
  EXPECT_EQ(menu.Get_Menu_By_Form_ID("FRM_A")->Id(), "A");
  EXPECT_EQ(menu.Get_Menu_By_Form_param("frm_a", "P2")->Id(), "B");
  EXPECT_EQ(menu.Get_Menu_By_Dict_ID("CUST")->Id(), "A");
  // No item has the form "none"; the dictionary id alone is enough to find A.
  EXPECT_EQ(menu.Get_Menu_By_form_Dict_ID("none", "cust")->Id(), "A");
  EXPECT_EQ(menu.Get_Menu_By_Dict_ID("none"), nullptr);
  EXPECT_EQ(menu.Get_Menu_Item("TOP")->Get_Menu_Son("b")->Id(), "B");
}

}  // namespace
}  // namespace vdo
