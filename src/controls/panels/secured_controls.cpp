// A user's control security on buttons and pop-up items (see
// secured_controls.h).
#include "controls/panels/secured_controls.h"

#include <algorithm>

#include "controls/panels/buttons.h"
#include "modules/popup_menu.h"
#include "session/ctrl_security.h"

namespace vdo {

bool Is_Secured_Button(const o_button* button) {
  return button != nullptr && button->Visible() &&
         (button->Ctrl_Security() == csSecured || button->Ctrl_Security() == csSecuredIfExist);
}

void Add_Secured_Button(o_button* button, std::vector<o_button*>& list) {
  if (!Is_Secured_Button(button)) return;
  // Compares pointers, so the list keeps the order in which buttons were first added.
  if (std::find(list.begin(), list.end(), button) == list.end()) list.push_back(button);
}

void Get_Secured_Menu_Items(const O_PopupMenu* menu, std::vector<o_popup_menu_item*>& list) {
  if (menu == nullptr) return;
  // Unlike the button list, this one is not checked for duplicates: collecting the same menu twice
  // lists its items twice.
  for (int i = 0; i < menu->Count(); ++i)
    if (o_popup_menu_item* item = menu->get_item(i); item->Tag == kSecured_Menu_Tag) list.push_back(item);
}

void Apply_Buttons_Ctrl_Security(const O_Ctrl_Security_List& security, const std::vector<o_button*>& buttons) {
  for (o_button* button : buttons) {
    const O_Ctrl_Security* control = security.Get_Ctrl(button->Btn_Id());
    // The count is tested before First_Choice is asked, and a control with no actions leaves the
    // button's present action alone.
    if (control == nullptr || control->Action_List.count() == 0) continue;
    button->SetSecurity_Action(control->First_Choice());
    // A csSecuredIfExist button keeps saNon here; only csSecured turns a missing choice into
    // saOff.
    if (button->Ctrl_Security() == csSecured && button->Security_Action() == saNon) button->SetSecurity_Action(saOff);
  }
}

// Items are looked up by name, where buttons use their id. A choice other than saOff changes
// nothing, so this never enables an item.
void Apply_Menu_Ctrl_Security(const O_Ctrl_Security_List& security, const std::vector<o_popup_menu_item*>& items) {
  for (o_popup_menu_item* item : items) {
    const O_Ctrl_Security* control = security.Get_Ctrl(item->Name());
    // Through the entitled mode, so that a later enabling of the item keeps
    // it off.
    if (control != nullptr && control->First_Choice() == saOff) item->Setorg_mode(CONTROL_IS_DISPLAYED_NON_STOP);
  }
}

}  // namespace vdo
