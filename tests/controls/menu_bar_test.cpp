// The menu bar of a run-time main menu, on the offscreen platform: captions
// with their hot keys, hidden items, the reading direction after a language
// switch, and a triggered action reaching its item. Pictures of the bar in
// both directions are written to VDO_CONTROLS_GRAB_DIR.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/menu_bar.h"
#include "controls/base/qt_text.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

class shell_item : public O_Menu_Item {
 public:
  using O_Menu_Item::O_Menu_Item;
  // Records the sender on the item that was called, so a test can check both that the right item
  // got the click and that it got it once.
  void Menu_Click(O_Menu_Item* Sender) override { clicks.push_back(Sender); }
  std::vector<O_Menu_Item*> clicks;
};

class shell_menu : public o_main_menu {
 public:
  // Items made through this factory are shell_items, which is what makes the cast to shell_item in
  // the test below valid.
  std::unique_ptr<O_Menu_Item> Create_Menu_Item() override { return std::make_unique<shell_item>(this); }
};

// A menu "File" (Open, a separator, Save, a hidden Purge, Exit) and
// "Tools" (Options), with Arabic captions in code page 1256.
void fill(shell_menu& menu) {
  // An empty father puts the row at the top level. A short cut is a key code in the low byte with
  // modifier bits above it: 0x4000 is Ctrl, 0x2000 Shift and 0x8000 Alt, so 0x8000 | 0x73 is
  // expected as Alt+F4.
  const struct {
    const char* id;
    const char* father;
    const char* acaption;
    const char* lcaption;
    bool visible;
    std::uint16_t short_cut;
  } rows[] = {
      {"FILE", "", "\xE3\xE1\xDD", "File", true, 0},
      {"OPEN", "FILE", "\xDD\xCA\xCD", "Open", true, 0x4000 | 'O'},
      {"SEP", "FILE", "-", "-", true, 0},
      {"SAVE", "FILE", "\xCD\xDD\xD9", "Save", true, 0x4000 | 0x2000 | 'S'},
      {"PURGE", "FILE", "\xE3\xCD\xE6", "Purge", false, 0},
      {"EXIT", "FILE", "\xCE\xD1\xE6\xCC", "Exit", true, 0x8000 | 0x73},
      {"TOOLS", "", "\xC3\xCF\xE6\xC7\xCA", "Tools", true, 0},
      {"OPTS", "TOOLS", "\xCE\xED\xC7\xD1\xC7\xCA", "Options", true, 0},
  };
  for (const auto& r : rows) {
    auto item = menu.Create_Menu_Item();
    item->SetId(r.id);
    item->SetFather_Id(r.father);
    item->SetACaption(r.acaption);
    item->SetLCaption(r.lcaption);
    item->SetVisible(r.visible);
    item->SetShortCut(r.short_cut);
    // The properties are set before this line because the move hands the item to the menu and
    // leaves the local pointer null.
    menu.Add_Menu(std::move(item));
  }
  menu.Adjust_Order_List();
}

// Finds an action by its object name, which is the id of its menu item. The result is null when
// there is none, and the test of the deleted item relies on that.
QAction* action(QWidget& in, const char* id) { return in.findChild<QAction*>(id); }

void grab(QMenuBar& bar, QMenu* sub, const QString& name) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  bar.resize(360, bar.sizeHint().height());
  EXPECT_TRUE(bar.grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + name + "_bar.png"));
  // The submenu is never popped up, so it is brought to the size of its contents before the
  // picture is taken.
  sub->adjustSize();
  EXPECT_TRUE(sub->grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + name + "_file.png"));
}

TEST(Menu_Bar, ShowsTheMenuAndFollowsIt) {
  shell_menu menu;
  fill(menu);
  O_Menu_Bar bar(&menu);
  ASSERT_EQ(bar.actions().size(), 2);
  QAction* file = bar.actions()[0];
  EXPECT_EQ(file->text(), "&1 File");
  QMenu* file_menu = file->menu();
  ASSERT_NE(file_menu, nullptr);
  const QList<QAction*> sons = file_menu->actions();
  // The separator and the hidden Purge have actions too, so positions in this list match the rows
  // under FILE.
  ASSERT_EQ(sons.size(), 5);
  EXPECT_EQ(sons[0]->text(), "&1 Open");
  EXPECT_TRUE(sons[1]->isSeparator());
  // Hot key numbers count only the visible items with a caption: Open is 1, the separator takes
  // none, Save is 2, the hidden Purge takes none and Exit is 3.
  EXPECT_EQ(sons[2]->text(), "&2 Save");
  EXPECT_FALSE(sons[3]->isVisible()) << "hidden items stay hidden";
  EXPECT_EQ(sons[4]->text(), "&3 Exit");
  EXPECT_EQ(sons[2]->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(sons[4]->shortcut(), QKeySequence("Alt+F4"));
  EXPECT_EQ(bar.layoutDirection(), Qt::LeftToRight);
  grab(bar, file_menu, "menu_ltr");

  // The model changes: the bar follows on the event loop.
  menu.Show_Menu("PURGE");
  menu.Get_Menu_Item("OPEN")->SetEnabled(false);
  menu.SetLanguage(Get_First_Language());
  // Runs the queued update; the checks after this line depend on it.
  QApplication::processEvents();
  ASSERT_EQ(bar.actions().size(), 2);
  // Fetched again because the update may have replaced the submenu that the earlier pointer refers
  // to.
  file_menu = bar.actions()[0]->menu();
  EXPECT_EQ(bar.actions()[0]->text(), "&1 " + To_QString("\xE3\xE1\xDD"));
  EXPECT_TRUE(action(*file_menu, "PURGE")->isVisible());
  // Now that Purge is visible it takes the next number after Save, which is 3.
  EXPECT_EQ(action(*file_menu, "PURGE")->text(), "&3 " + To_QString("\xE3\xCD\xE6"));
  EXPECT_FALSE(action(*file_menu, "OPEN")->isEnabled());
  // Direction 0 stands for right to left. The two checks after it hold only if the first language
  // reads that way.
  ASSERT_EQ(Get_Language_Direction(Get_First_Language()), 0);
  EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(file_menu->layoutDirection(), Qt::RightToLeft);
  grab(bar, file_menu, "menu_rtl");

  // A triggered action reaches its item's click hook.
  auto* save = static_cast<shell_item*>(menu.Get_Menu_Item("SAVE"));
  action(*file_menu, "SAVE")->trigger();
  // One entry, the item itself: the click arrived once and with the item as its sender.
  EXPECT_EQ(save->clicks, std::vector<O_Menu_Item*>{save});
}

TEST(Menu_Bar, ClickThatChangesTheMenuAndAFreedMenu) {
  // Held by pointer so that the menu can be freed while the bar is still alive.
  auto menu = std::make_unique<shell_menu>();
  fill(*menu);
  O_Menu_Bar bar(menu.get());
  // The click deletes its own item: the bar rebuilds afterwards.
  QAction* exit = action(*bar.actions()[0]->menu(), "EXIT");
  // The handler removes the very item whose click is running. The bar's action for it is looked up
  // again only after the event loop has run.
  menu->Get_Menu_Item("EXIT")->SetOnClick([&](O_Menu_Item*) { menu->Delete_Menu("EXIT"); });
  exit->trigger();
  QApplication::processEvents();
  EXPECT_EQ(action(*bar.actions()[0]->menu(), "EXIT"), nullptr);

  // The bar outlives its menu here. Once events have run it must have dropped both its pointer to
  // the menu and the actions made from it.
  menu.reset();
  QApplication::processEvents();
  EXPECT_EQ(bar.Menu(), nullptr);
  EXPECT_TRUE(bar.actions().isEmpty());
}

TEST(Menu_Bar, StoredShortcuts) {
  // A key code without a counterpart gives an empty sequence even when a modifier bit is set, as
  // the last row shows; the modifier is not kept alone.
  const struct {
    std::uint16_t stored;
    const char* keys;
  } rows[] = {
      {0, ""},           {'A', "A"},          {0x4000 | '1', "Ctrl+1"}, {0x2000 | 0x70, "Shift+F1"},
      {0x2E, "Del"},     {0x8000 | 0x0D, "Alt+Return"}, {0x4000 | 0xBA, ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ShortCut2KeySequence(r.stored), QKeySequence(r.keys)) << r.stored;
}

}  // namespace
}  // namespace vdo
