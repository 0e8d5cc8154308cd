// The menu bar of a run-time main menu.
#include "controls/base/menu_bar.h"

#include <QAction>
#include <QMenu>

#include "controls/base/event_guard.h"
#include "controls/base/qt_text.h"

namespace vdo {

namespace {

// The keys of the stored codes that are not letters or digits.
int named_key(int code) {
  // Both sides run without gaps, so an offset is enough: 0x70 gives F1 and 0x7B gives F1 + 11,
  // which is F12.
  if (code >= 0x70 && code <= 0x87) return Qt::Key_F1 + (code - 0x70);
  switch (code) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    // Zero tells `ShortCut2KeySequence` that the code has no counterpart.
    default: return 0;
  }
}

}  // namespace

QKeySequence ShortCut2KeySequence(std::uint16_t short_cut) {
  // The flags sit in the high byte and must be masked off first: 0x4053 splits into 0x53, the
  // letter S, and 0x4000, giving Ctrl+S.
  const int code = short_cut & 0xFF;
  int key = 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    key = code;  // Qt's codes of digits and letters are the same
  else
    key = named_key(code);
  // Leaving before the flags are read keeps a stored value with modifiers but no usable key from
  // becoming a shortcut.
  if (key == 0) return {};
  int modifiers = 0;
  if (short_cut & 0x2000) modifiers |= Qt::SHIFT;
  if (short_cut & 0x4000) modifiers |= Qt::CTRL;
  if (short_cut & 0x8000) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

O_Menu_Bar::O_Menu_Bar(o_main_menu* menu, QWidget* parent)
    : QMenuBar(parent), f_follow(this, this, menu, [this] { Sync(); }) {
  Sync();
}

O_Menu_Bar::~O_Menu_Bar() = default;

void O_Menu_Bar::Sync() {
  f_follow.Rebuilding();
  clear();
  // `clear` takes the actions off the bar but does not delete the sub-menus. They go on the event
  // loop, since one may still be in use; the guarded pointers skip those already gone.
  for (QPointer<QMenu>& old : f_menus)
    if (old) old->deleteLater();
  f_menus.clear();
  o_main_menu* menu = f_follow.Model();
  if (!menu) return;
  // Set before the items are added, because `add_item` copies the bar's direction into each
  // sub-menu.
  setLayoutDirection(menu->BiDiMode() == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  for (int i = 0; i < menu->Count(); ++i) add_item(*menu->Get_item(i), this);
}

void O_Menu_Bar::add_item(O_Menu_Item& item, QWidget* into) {
  QAction* action = nullptr;
  // Children are tested before the caption, so an item named "-" that has children still becomes a
  // sub-menu.
  if (item.Count() > 0) {
    auto* sub = new QMenu(To_QString(item.Caption()), into);
    sub->setLayoutDirection(layoutDirection());
    f_menus.emplace_back(sub);
    for (int i = 0; i < item.Count(); ++i) add_item(*item.Get_Item(i), sub);
    action = sub->menuAction();
    into->addAction(action);
  } else if (item.Caption() == "-") {
    action = new QAction(into);
    action->setSeparator(true);
    into->addAction(action);
  } else {
    action = new QAction(To_QString(item.Caption()), into);
    action->setShortcut(ShortCut2KeySequence(item.ShortCut()));
    // A radio item is checkable even while unchecked; a plain item only when it is checked at
    // build time.
    action->setCheckable(item.Checked() || item.RadioItem);
    action->setChecked(item.Checked());
    into->addAction(action);
    connect(action, &QAction::triggered, this, [this, target = &item] { run(target); });
  }
  action->setObjectName(To_QString(item.Id()));
  action->setVisible(item.Visible());
  action->setEnabled(item.Enabled());
}

void O_Menu_Bar::run(O_Menu_Item* item) {
  // The menu may have dropped the item since the bar was built.
  o_main_menu* menu = f_follow.Model();
  if (!menu) return;
  // The captured pointer is only compared by address until a live item of the menu matches it;
  // `Id` and `Click` are used after that.
  bool present = false;
  menu->for_each([&](O_Menu_Item& m) { present = present || &m == item; });
  // A failing handler ends here, reported once, before its exception could
  // unwind through Qt's action dispatch.
  if (present) Run_Guarded("menu item " + item->Id(), [item] { item->Click(); });
}

}  // namespace vdo
