// The pop-up of a context menu, offscreen: captions with their hot keys,
// states, a language switch and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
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

// Where the item's caption is drawn: the mean x of the dark pixels of its
// row, as a share of the pop-up's width (below one half when drawn from the
// left).
double ink_centre(QMenu& menu, QAction* item) {
  menu.adjustSize();
  const QImage picture = menu.grab().toImage();
  const QRect row = menu.actionGeometry(item);
  double sum = 0;
  int count = 0;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 100) {
        sum += x;
        ++count;
      }
  return count > 0 ? sum / count / picture.width() : -1;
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
  EXPECT_LT(ink_centre(view, action(view, "COPY")), 0.5);
  grab(view, "popup_ltr");

  const T_Language first = Get_First_Language();
  ASSERT_EQ(Get_Language_Direction(first), 0);
  menu.SetLanguage(first);
  QApplication::processEvents();
  EXPECT_EQ(action(view, "COPY")->text(), "&1 " + To_QString("\xE4\xD3\xCE"));
  EXPECT_EQ(action(view, "SPECIAL")->text(), "&1 " + To_QString("\xCE\xC7\xD5"));
  EXPECT_EQ(view.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(action(view, "PASTE")->menu()->layoutDirection(), Qt::RightToLeft);
  // Drawn mirrored, the sub-menu too.
  EXPECT_GT(ink_centre(view, action(view, "COPY")), 0.5);
  EXPECT_GT(ink_centre(*action(view, "PASTE")->menu(), action(view, "SPECIAL")), 0.5);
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
