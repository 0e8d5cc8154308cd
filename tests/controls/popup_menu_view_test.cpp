// The pop-up of a context menu, offscreen: captions with their hot keys,
// states, a language switch and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <memory>
#include <string>

#include "controls/base/popup_menu_view.h"
#include "controls/base/qt_text.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

QAction* action(QWidget& in, const char* id) { return in.findChild<QAction*>(id); }

void grab(QMenu& menu, const QString& name) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  menu.adjustSize();
  EXPECT_TRUE(menu.grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + name + ".png"));
}

// Copy, a separator, Paste (with Special under it), a greyed Purge, a
// hidden Hide, with Arabic captions in code page 1256.
void fill(O_PopupMenu& menu, int& copies) {
  menu.Add_Menu("COPY", "\xE4\xD3\xCE", "Copy", [&copies](void*) { ++copies; });
  menu.Add_Separator("SEP");
  o_popup_menu_item* paste = menu.Add_Menu("PASTE", "\xE1\xD5\xDE", "Paste", nullptr);
  menu.Add_son_Menu(paste, "SPECIAL", "\xCE\xC7\xD5", "Special", nullptr);
  menu.Add_Menu("PURGE", "\xE3\xCD\xE6", "Purge", nullptr)->Setmenu_enable(false);
  menu.Add_Menu("HIDE", "\xC5\xCE\xDD\xC7\xC1", "Hide", nullptr)->Setmenu_visible(false);
}

TEST(Popup_Menu_View, ShowsTheMenuAndFollowsALanguageSwitch) {
  O_PopupMenu menu;
  int copies = 0;
  fill(menu, copies);
  O_Popup_Menu_View view(&menu);
  const QList<QAction*> items = view.actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0]->text(), "&1 Copy");
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), "&2 Paste");
  ASSERT_NE(items[2]->menu(), nullptr);
  EXPECT_EQ(items[2]->menu()->actions()[0]->text(), "&1 Special");
  EXPECT_FALSE(action(view, "PURGE")->isEnabled());
  EXPECT_TRUE(action(view, "PURGE")->isVisible());
  EXPECT_FALSE(action(view, "HIDE")->isVisible());
  EXPECT_EQ(view.layoutDirection(), Qt::LeftToRight);
  grab(view, "popup_ltr");

  const T_Language first = Get_First_Language();
  ASSERT_EQ(Get_Language_Direction(first), 0);
  menu.SetLanguage(first);
  QApplication::processEvents();
  EXPECT_EQ(action(view, "COPY")->text(), "&1 " + To_QString("\xE4\xD3\xCE"));
  EXPECT_EQ(action(view, "SPECIAL")->text(), "&1 " + To_QString("\xCE\xC7\xD5"));
  EXPECT_EQ(view.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(action(view, "PASTE")->menu()->layoutDirection(), Qt::RightToLeft);
  grab(view, "popup_rtl");

  // A triggered action runs its item's click event.
  action(view, "COPY")->trigger();
  EXPECT_EQ(copies, 1);
}

TEST(Popup_Menu_View, ClickThatClearsTheMenuAndAFreedMenu) {
  auto menu = std::make_unique<O_PopupMenu>();
  menu->Add_Menu("CLEAR", "a", "Clear", [&](void*) { menu->Clear_Menus(); });
  O_Popup_Menu_View view(menu.get());
  action(view, "CLEAR")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(view.actions().isEmpty());

  menu->Add_Menu("X", "a", "x", nullptr);
  menu.reset();
  QApplication::processEvents();
  EXPECT_EQ(view.Menu(), nullptr);
  EXPECT_TRUE(view.actions().isEmpty());
}

}  // namespace
}  // namespace vdo
