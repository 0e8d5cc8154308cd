// The pop-up of a context menu.
#include "controls/base/popup_menu_view.h"

#include <QAction>
#include <QMetaObject>
#include <functional>

#include "controls/base/qt_text.h"

namespace vdo {

namespace {

bool holds(const O_PopupMenu& menu, const o_popup_menu_item* wanted) {
  std::function<bool(const o_popup_menu_item&)> below = [&](const o_popup_menu_item& item) {
    if (&item == wanted) return true;
    for (int i = 0; i < item.Count(); ++i)
      if (below(*item.get_item(i))) return true;
    return false;
  };
  for (int i = 0; i < menu.Count(); ++i)
    if (below(*menu.get_item(i))) return true;
  return false;
}

}  // namespace

O_Popup_Menu_View::O_Popup_Menu_View(O_PopupMenu* menu, QWidget* parent) : QMenu(parent), f_menu(menu) {
  if (f_menu) f_menu->Add_Observer(this);
  Sync();
}

O_Popup_Menu_View::~O_Popup_Menu_View() {
  if (f_menu) f_menu->Remove_Observer(this);
}

void O_Popup_Menu_View::Popup_Changed(O_PopupMenu& /*menu*/) {
  if (f_sync_pending) return;
  f_sync_pending = true;
  QMetaObject::invokeMethod(this, [this] { Sync(); }, Qt::QueuedConnection);
}

void O_Popup_Menu_View::Popup_Freed(O_PopupMenu& menu) {
  // Emptied on the event loop too: the menu may be freed by a click handler.
  f_menu = nullptr;
  Popup_Changed(menu);
}

void O_Popup_Menu_View::Sync() {
  f_sync_pending = false;
  clear();
  // Old sub-menus go on the event loop (one may be open); taken off the
  // pop-up now so that a search by name finds only the new ones.
  for (QPointer<QMenu>& old : f_menus) {
    if (!old) continue;
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  f_menus.clear();
  if (!f_menu) return;
  setLayoutDirection(f_menu->BiDiMode() == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  for (int i = 0; i < f_menu->Count(); ++i) add_item(*f_menu->get_item(i), this);
}

void O_Popup_Menu_View::add_item(o_popup_menu_item& item, QMenu* into) {
  QAction* action = nullptr;
  if (item.is_separator() == '1') {
    action = into->addSeparator();
  } else if (item.Count() > 0) {
    auto* sub = new QMenu(To_QString(item.Caption()), into);
    sub->setLayoutDirection(layoutDirection());
    f_menus.emplace_back(sub);
    for (int i = 0; i < item.Count(); ++i) add_item(*item.get_item(i), sub);
    action = sub->menuAction();
    into->addAction(action);
  } else {
    action = into->addAction(To_QString(item.Caption()));
    connect(action, &QAction::triggered, this, [this, target = &item] { run(target); });
  }
  action->setObjectName(To_QString(item.Name()));
  action->setVisible(item.Visible());
  action->setEnabled(item.Enabled());
}

void O_Popup_Menu_View::run(o_popup_menu_item* item) {
  // The menu may have dropped the item since the pop-up was built.
  if (f_menu && holds(*f_menu, item)) item->Click();
}

}  // namespace vdo
