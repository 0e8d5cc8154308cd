// The pop-up of a context menu.
#include "controls/base/popup_menu_view.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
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

// Qt's menus paint their items with a painter in the application's
// direction, whatever the menu's: a right-to-left pop-up in a program that
// reads left to right would draw its items from the left. The items are
// painted in their own direction here.
class Popup_Item_Style : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_MenuItem || option == nullptr || painter == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const Qt::LayoutDirection before = painter->layoutDirection();
    painter->setLayoutDirection(option->direction);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->setLayoutDirection(before);
  }
};

// One style for every pop-up, freed with the application.
QStyle* Popup_Item_Style_Instance() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new Popup_Item_Style;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

O_Popup_Menu_View::O_Popup_Menu_View(O_PopupMenu* menu, QWidget* parent)
    : QMenu(parent), f_follow(this, this, menu, [this] { Sync(); }) {
  setStyle(Popup_Item_Style_Instance());
  Sync();
}

O_Popup_Menu_View::~O_Popup_Menu_View() = default;

void O_Popup_Menu_View::Sync() {
  f_follow.Rebuilding();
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
  O_PopupMenu* menu = f_follow.Model();
  if (!menu) return;
  setLayoutDirection(menu->BiDiMode() == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  for (int i = 0; i < menu->Count(); ++i) add_item(*menu->get_item(i), this);
}

void O_Popup_Menu_View::add_item(o_popup_menu_item& item, QMenu* into) {
  QAction* action = nullptr;
  if (item.is_separator() == '1') {
    action = into->addSeparator();
  } else if (item.Count() > 0) {
    auto* sub = new QMenu(To_QString(item.Caption()), into);
    sub->setStyle(style());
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
  O_PopupMenu* menu = f_follow.Model();
  if (menu && holds(*menu, item)) item->Click();
}

}  // namespace vdo
