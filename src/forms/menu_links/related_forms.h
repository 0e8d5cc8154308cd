// The pop-up of a data-entry screen's related screens (its forms list:
// entries "form id;first caption;second caption"), shown under the
// screen's "SYS_BTN_FORM" button. Each entry becomes a menu item made by
// the active main menu, so that picking it is a menu click: the screen
// opens with the item's permissions, and a permission set without any
// permission is refused with -1088.
//
// An entry's item: when the module's main menu for the session's company
// has an item opening the form, its id, access type, permission set and
// captions; otherwise the form id as id, ALL_ACCESS with the permissions
// the user holds for that screen (computed as the drill-down computes
// them), and the entry's captions. Its order is its position in the list
// from 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"

class QWidget;

namespace vdo {

class O_Menu_Item;
class O_PopupMenu;

// Appends one pop-up item per entry that names a form; each item's click
// runs its menu item's click. The menu items in list order (the pop-up's
// items keep them alive).
std::vector<std::shared_ptr<O_Menu_Item>> Fill_Forms_Popup_Menu(const std::string& session_id,
                                                               const std::string& module_id,
                                                               const TStringList& forms_list, O_PopupMenu& popup);
// Shows the pop-up centred under the control (in screen coordinates when
// the control has a parent); nothing for a pop-up without items.
void Popup_Menu_Below(O_PopupMenu& popup, QWidget* control);
void Show_Forms_Popup_Menu(const std::string& session_id, const std::string& module_id,
                           const TStringList& forms_list, O_PopupMenu& popup, QWidget* button);

}  // namespace vdo
