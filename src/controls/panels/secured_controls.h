// A user's control security applied to the buttons and pop-up items of a
// screen or a grid: the part of applying that screens and grids share.
//
// Taking part: framework buttons (`o_button` and its descendants) that are
// visible and marked csSecured or csSecuredIfExist, and the top-level
// pop-up items tagged kSecured_Menu_Tag. Each control's first action is the
// one applied:
//   - a button named in the list with at least one action takes the first
//     action's choice (saOff disables it); a csSecured button whose choice
//     is still saNon is then switched off. A button the list does not name
//     is left as the screen made it.
//   - a pop-up item whose first action is saOff is disabled.
#pragma once

#include <vector>

namespace vdo {

class O_Ctrl_Security_List;
class O_PopupMenu;
class o_button;
class o_popup_menu_item;

// Whether the button takes part (see above).
bool Is_Secured_Button(const o_button* button);
// Appends the button unless it is listed already.
void Add_Secured_Button(o_button* button, std::vector<o_button*>& list);
// Appends the top-level items of the menu (none for null) tagged secured.
void Get_Secured_Menu_Items(const O_PopupMenu* menu, std::vector<o_popup_menu_item*>& list);
void Apply_Buttons_Ctrl_Security(const O_Ctrl_Security_List& security, const std::vector<o_button*>& buttons);
void Apply_Menu_Ctrl_Security(const O_Ctrl_Security_List& security, const std::vector<o_popup_menu_item*>& items);

}  // namespace vdo
