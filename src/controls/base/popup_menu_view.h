// The pop-up of a context menu: a QMenu of QActions that shows an
// `O_PopupMenu` and follows it (controls/base/deferred_rebuild.h): each
// change of the menu schedules one rebuild on the event loop, so a click
// handler may change the menu it was chosen from. The
// pop-up reads right to left when the menu's language does. Triggering an
// action runs its item's click event.
#pragma once

#include <QMenu>
#include <QPointer>
#include <vector>

#include "controls/base/deferred_rebuild.h"
#include "modules/popup_menu.h"

namespace vdo {

class O_Popup_Menu_View : public QMenu, public o_popup_observer {
  Q_OBJECT
 public:
  // Shows the menu (not owned; null shows nothing).
  explicit O_Popup_Menu_View(O_PopupMenu* menu, QWidget* parent = nullptr);
  ~O_Popup_Menu_View() override;

  O_PopupMenu* Menu() const { return f_follow.Model(); }
  // Rebuilds the pop-up from the menu now.
  void Sync();

  void Popup_Changed(O_PopupMenu& /*menu*/) override { f_follow.Changed(); }
  void Popup_Freed(O_PopupMenu& /*menu*/) override { f_follow.Freed(); }

 private:
  void add_item(o_popup_menu_item& item, QMenu* into);
  void run(o_popup_menu_item* item);

  std::vector<QPointer<QMenu>> f_menus;
  Deferred_Rebuild<O_PopupMenu, o_popup_observer> f_follow;
};

}  // namespace vdo
