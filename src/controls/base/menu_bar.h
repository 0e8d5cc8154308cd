// The menu bar of a run-time main menu: a QMenuBar of QMenus and QActions
// that shows an `o_main_menu` and follows it (controls/base/deferred_rebuild.h):
// each change of the menu schedules one rebuild on the event loop, so a
// click handler may change the menu it was chosen from.
// Triggering an action runs its item's click (the item's `Menu_Click`).
#pragma once

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "controls/base/deferred_rebuild.h"
#include "modules/main_menu.h"

class QMenu;
class QAction;

namespace vdo {

// A stored shortcut (a key code in the low byte with the shift 0x2000,
// control 0x4000 and alt 0x8000 flags) as a key sequence; empty for 0 or a
// key code with no counterpart.
QKeySequence ShortCut2KeySequence(std::uint16_t short_cut);

class O_Menu_Bar : public QMenuBar, public o_menu_observer {
  Q_OBJECT
 public:
  // Shows the menu (not owned; null shows nothing).
  explicit O_Menu_Bar(o_main_menu* menu, QWidget* parent = nullptr);
  ~O_Menu_Bar() override;

  o_main_menu* Menu() const { return f_follow.Model(); }
  // Rebuilds the bar from the menu now.
  void Sync();

  void Menu_Changed(o_main_menu& /*menu*/) override { f_follow.Changed(); }
  void Menu_Freed(o_main_menu& /*menu*/) override { f_follow.Freed(); }

 private:
  void add_item(O_Menu_Item& item, QWidget* into);
  void run(O_Menu_Item* item);

  std::vector<QPointer<QMenu>> f_menus;
  Deferred_Rebuild<o_main_menu, o_menu_observer> f_follow;
};

}  // namespace vdo
