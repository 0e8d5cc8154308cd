// The pop-up of a context menu: a QMenu of QActions that shows an
// `O_PopupMenu` and follows it. It attaches itself to the menu as an
// observer; each change of the menu schedules one rebuild on the event
// loop, so a click handler may change the menu it was chosen from. The
// pop-up reads right to left when the menu's language does. Triggering an
// action runs its item's click event.
#pragma once

#include <QMenu>
#include <QPointer>
#include <vector>

#include "modules/popup_menu.h"

namespace vdo {

class O_Popup_Menu_View : public QMenu, public o_popup_observer {
  Q_OBJECT
 public:
  // Shows the menu (not owned; null shows nothing).
  explicit O_Popup_Menu_View(O_PopupMenu* menu, QWidget* parent = nullptr);
  ~O_Popup_Menu_View() override;

  O_PopupMenu* Menu() const { return f_menu; }
  // Rebuilds the pop-up from the menu now.
  void Sync();

  void Popup_Changed(O_PopupMenu& menu) override;
  void Popup_Freed(O_PopupMenu& menu) override;

 private:
  void add_item(o_popup_menu_item& item, QMenu* into);
  void run(o_popup_menu_item* item);

  O_PopupMenu* f_menu = nullptr;
  bool f_sync_pending = false;
  std::vector<QPointer<QMenu>> f_menus;
};

}  // namespace vdo
