// Pop-up menus: adding and updating items, hot keys, modes, administrator
// items and language switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/popup_menu.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {
namespace {

// Builds small pop-up menus and checks what a user would meet: captions with their hot keys,
// visible and enabled states, and texts in the chosen language. Items are added by id to the menu
// or under a father, then changed through the returned pointers or by adding the same id again.
// The administrator test changes the shared current user and puts its type back afterwards. This
// helper joins the top-level captions with bars, so that one comparison covers order, texts and
// keys.
std::string shown(const O_PopupMenu& menu) {
  std::string texts;
  for (int i = 0; i < menu.Count(); ++i) texts += (i ? "|" : "") + menu.get_item(i)->Caption();
  return texts;
}

TEST(Popup_Menu, AddingAnExistingIdUpdatesItInPlace) {
  O_PopupMenu menu;
  // One counter for each handler, so the click below shows which of the two is attached.
  int first = 0;
  int second = 0;
  o_popup_menu_item* copy = menu.Add_Menu("COPY", "a-copy", "Copy", [&](void*) { ++first; });
  o_popup_menu_item* edit = menu.Add_Menu("EDIT", "a-edit", "Edit", nullptr);
  o_popup_menu_item* paste = menu.Add_son_Menu(edit, "Paste", "a-paste", "Paste", nullptr);
  menu.Add_son_Menu(paste, "Special", "a-special", "Special", nullptr);

  EXPECT_EQ(menu.Get_Menu_By_Name("sPECIAL"), paste->get_item(0)) << "a son's son, any case";
  EXPECT_EQ(menu.Get_Menu_By_Name("none"), nullptr);

  // Another father given: the item keeps its place and takes the rest.
  o_popup_menu_item* again = menu.Add_son_Menu(edit, "copy", "a-copy2", "Copy again", [&](void*) { ++second; });
  EXPECT_EQ(again, copy);
  EXPECT_EQ(menu.get_item(0), copy);
  EXPECT_EQ(edit->Count(), 1);
  EXPECT_EQ(copy->lcaption(), "Copy again");
  EXPECT_EQ(copy->Caption(), "&1 Copy again");
  copy->Click();
  // The new handler replaces the old one; it is not called in addition to it.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  menu.Add_Menu("EDIT", "a-edit", "Edit", nullptr);
  EXPECT_EQ(edit->Count(), 1) << "updating keeps the sons";
  menu.Clear_Menus();
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_EQ(menu.Get_Menu_By_Name("special"), nullptr);
}

TEST(Popup_Menu, HotKeys) {
  O_PopupMenu menu;
  menu.Add_Menu("A", "a-a", "A", nullptr);
  o_popup_menu_item* sep = menu.Add_Separator("SEP");
  menu.Add_Menu("B", "a-b", "B", nullptr);
  o_popup_menu_item* hidden = menu.Add_Menu("HID", "a-hid", "Hid", nullptr);
  // Hidden after being added, when it had already been given 3. Later numbering skips it, so C
  // gets 3 as well and both captions show the same key.
  hidden->Setmenu_visible(false);
  for (char c = 'C'; c <= 'J'; ++c) menu.Add_Menu(std::string(1, c), "a", std::string(1, c), nullptr);

  EXPECT_EQ(sep->is_separator(), '1');
  EXPECT_EQ(sep->Caption(), "-");
  // The hidden item keeps the number it was shown with.
  EXPECT_EQ(shown(menu), "&1 A|-|&2 B|&3 Hid|&3 C|&4 D|&5 E|&6 F|&7 G|&8 H|&9 I|&A J")
      << "the separator and the hidden item take no number; the tenth shows A";

  // Sons are numbered under their father; a grandson never.
  o_popup_menu_item* a = menu.Get_Menu_By_Name("A");
  // Numbers start again at 1 under each father, so S2 shows 2 whatever the top level has used.
  o_popup_menu_item* s1 = menu.Add_son_Menu(a, "S1", "a", "S1", nullptr);
  menu.Add_son_Menu(a, "S2", "a", "S2", nullptr);
  o_popup_menu_item* g = menu.Add_son_Menu(s1, "G1", "a", "G1", nullptr);
  EXPECT_EQ(a->get_item(1)->Caption(), "&2 S2");
  EXPECT_EQ(g->order(), -1);
  // The key is the character '0' shifted by the order, and -1 gives '/', which stands just before
  // '0' in ASCII.
  EXPECT_EQ(g->Caption(), "&/ G1") << "never numbered: the character before 0";
}

TEST(Popup_Menu, Modes) {
  // The flags are listed separately because none can be worked out from another.
  // CONTROL_IS_PASSWORD, for one, leaves Enabled true while menu_enable is false, and
  // CONTROL_IS_DISPLAYED is enabled without being allowed.
  struct row {
    T_Control_Mode mode;
    bool visible, enabled, menu_visible, menu_enable;
    T_Logic allowed;
  };
  // Set as the entitled mode on a fresh item.
  const std::vector<row> rows = {
      {CONTROL_IS_UNKNOWN, true, true, true, true, '1'},
      {CONTROL_IS_EDITED, true, true, true, true, '1'},
      {CONTROL_IS_PASSWORD, true, true, true, false, '0'},
      {CONTROL_IS_DISPLAYED, true, true, true, true, '0'},
      {CONTROL_IS_DISPLAYED_NON_STOP, true, false, true, false, '0'},
      {CONTROL_IS_HIDDEN, false, true, false, false, '0'},
      {CONTROL_IS_ALWAYS_EDITED, true, true, true, true, '1'},
      {CONTROL_IS_ALWAYS_DISPLAYED, true, true, true, true, '0'},
      {CONTROL_IS_ALWAYS_HIDDEN, false, true, false, false, '0'},
  };
  for (const row& r : rows) {
    // A new menu for each row: an item that has had a mode of the ALWAYS kind would not take the
    // next one.
    O_PopupMenu menu;
    o_popup_menu_item* item = menu.Add_Menu("X", "a", "x", nullptr);
    item->Setorg_mode(r.mode);
    const std::string name = Ctrl_Mode2Text(r.mode);
    EXPECT_EQ(item->mode(), r.mode) << name;
    EXPECT_EQ(item->Visible(), r.visible) << name;
    EXPECT_EQ(item->Enabled(), r.enabled) << name;
    EXPECT_EQ(item->menu_visible(), r.menu_visible) << name;
    EXPECT_EQ(item->menu_enable(), r.menu_enable) << name;
    EXPECT_EQ(item->is_allowed(), r.allowed) << name;
  }

  // A mode of the ALWAYS kind is final.
  O_PopupMenu menu;
  o_popup_menu_item* item = menu.Add_Menu("X", "a", "x", nullptr);
  item->Setmode(CONTROL_IS_ALWAYS_HIDDEN);
  // Both setters ask for the opposite of the hidden mode and must leave it as it is.
  item->Setmenu_enable(true);
  item->Setmenu_visible(true);
  EXPECT_EQ(item->mode(), CONTROL_IS_ALWAYS_HIDDEN);
  EXPECT_FALSE(item->Visible());
  // An ordinary mode is not.
  o_popup_menu_item* other = menu.Add_Menu("Y", "a", "y", nullptr);
  other->Setmenu_enable(false);
  EXPECT_FALSE(other->Enabled());
  // Switching back on undoes the line above, so an ordinary mode can go both ways.
  other->Setmenu_enable(true);
  EXPECT_TRUE(other->Enabled());
}

TEST(Popup_Menu, AdministratorAndSecuredItems) {
  O_User& user = Current_User();
  // The current user outlives this test, so its type is put back after the loop. The checks in
  // between are EXPECT, which carry on after a failure; an ASSERT would return early and skip the
  // restoring.
  const T_User_Type kept = user.Local_User_Type();
  for (const auto& [type, enabled] :
       std::vector<std::pair<T_User_Type, bool>>{{utADMIN_USER, true}, {utNORMAL_USER, false}}) {
    user.SetLocal_User_Type(type);
    O_PopupMenu menu;
    o_popup_menu_item* item = menu.Add_Menu_for_admin("PURGE", "a-purge", "Purge", nullptr);
    // A normal user still sees the item; it is disabled and not allowed, but not hidden.
    EXPECT_TRUE(item->Visible()) << User_Type2Letter(type);
    EXPECT_EQ(item->Enabled(), enabled) << User_Type2Letter(type);
    EXPECT_EQ(item->is_allowed(), enabled ? '1' : '0') << User_Type2Letter(type);
  }
  user.SetLocal_User_Type(kept);

  O_PopupMenu menu;
  o_popup_menu_item* top = menu.Add_Menu_Secured("EXPORT", "a-export", "Export", nullptr);
  o_popup_menu_item* son = menu.Add_son_Menu_Secured(top, "XLS", "a-xls", "Spreadsheet", nullptr);
  // Secured items are told apart by their tag, at the top level and under a father alike; a plain
  // item keeps 0.
  EXPECT_EQ(top->Tag, kSecured_Menu_Tag);
  EXPECT_EQ(son->Tag, kSecured_Menu_Tag);
  EXPECT_EQ(menu.Add_Menu("PLAIN", "a", "p", nullptr)->Tag, 0);
}

TEST(Popup_Menu, LanguageSwitch) {
  O_PopupMenu menu;
  o_popup_menu_item* open = menu.Add_Menu("OPEN", "a-open", "Open", nullptr);
  o_popup_menu_item* recent = menu.Add_son_Menu(open, "RECENT", "a-recent", "Recent", nullptr);
  EXPECT_EQ(open->Caption(), "&1 Open") << "no language: the Latin text";
  EXPECT_EQ(menu.BiDiMode(), bdLeftToRight);

  const T_Language first = Get_First_Language();
  // The right-to-left check below holds for a first language of direction 0, so the test stops
  // here if that is not the case.
  ASSERT_EQ(Get_Language_Direction(first), 0);
  // One call on the menu reaches the sons too. The captions change their text but keep their
  // numbers, and the reading direction follows the language.
  menu.SetLanguage(first);
  EXPECT_EQ(open->Caption(), "&1 a-open");
  EXPECT_EQ(recent->Caption(), "&1 a-recent");
  EXPECT_EQ(menu.BiDiMode(), bdRightToLeft);

  // Switching back shows that the Latin texts were kept when the first language was displayed.
  menu.SetLanguage(LATIN);
  EXPECT_EQ(recent->Caption(), "&1 Recent");
  EXPECT_EQ(menu.BiDiMode(), bdLeftToRight);
}

}  // namespace
}  // namespace vdo
