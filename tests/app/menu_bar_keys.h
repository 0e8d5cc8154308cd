// Choosing an item of a main window's menu bar with the keys, as a user
// does: the item's top-level menu opened from the bar, then in each menu the
// down arrow until the item is active, the arrow towards a sub-menu's side
// to open it, Return on the item itself.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

namespace vdo::testing_app {

// The menu or bar an action is chosen in: a sub-menu's own action hangs in
// the menu's parent; any other action in the menu it was made in.
inline QWidget* holder_of(QAction* action) {
  auto* own = qobject_cast<QMenu*>(action->parent());
  if (own != nullptr && own->menuAction() == action) return own->parentWidget();
  return qobject_cast<QWidget*>(action->parent());
}

// The menus from the bar down to the action: each menu (the bar first)
// with the action to choose in it; empty when the action is not under the bar.
inline std::vector<std::pair<QWidget*, QAction*>> menu_path(QMenuBar& bar, QAction* target) {
  std::vector<std::pair<QWidget*, QAction*>> path;
  for (QAction* action = target;;) {
    QWidget* holder = holder_of(action);
    if (holder == nullptr) return {};
    path.insert(path.begin(), {holder, action});
    if (holder == &bar) return path;
    auto* menu = qobject_cast<QMenu*>(holder);
    if (menu == nullptr) return {};
    action = menu->menuAction();
  }
}

// Chooses the action as a user does: its top-level menu opened from the
// bar, then in each menu the down arrow until the item is active, the arrow
// towards the sub-menu's side to open a sub-menu, Return on the item itself.
inline bool choose_from_menu_bar(QMenuBar& bar, QAction* target, std::string& failure) {
  const std::vector<std::pair<QWidget*, QAction*>> path = menu_path(bar, target);
  if (path.size() < 2 || path.front().first != &bar) {
    failure = "no menu path to the item";
    return false;
  }
  QAction* top = path.front().second;
  // The bar's item is made active as the menu key would, which opens its
  // menu at once (a click waits on the window system's pointer state).
  bar.setActiveAction(top);
  if (top->menu() == nullptr || !top->menu()->isVisible()) {
    failure = "the menu bar opened no menu";
    return false;
  }
  for (std::size_t level = 1; level < path.size(); ++level) {
    auto* menu = static_cast<QMenu*>(path[level].first);
    QAction* wanted = path[level].second;
    for (qsizetype presses = 0; menu->activeAction() != wanted && presses <= menu->actions().size(); ++presses)
      QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != wanted) {
      failure = "the arrow keys never reached " + wanted->objectName().toStdString();
      return false;
    }
    if (wanted->menu() != nullptr) {
      QTest::keyClick(menu, menu->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
      if (!wanted->menu()->isVisible()) {
        failure = "the sub-menu " + wanted->objectName().toStdString() + " did not open";
        return false;
      }
    } else {
      QTest::keyClick(menu, Qt::Key_Return);
    }
  }
  return true;
}

}  // namespace vdo::testing_app
