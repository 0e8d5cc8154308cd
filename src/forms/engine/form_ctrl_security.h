// A user's control security applied to a screen: the rows of the screen's
// component name for the user and his groups hide switched-off pages,
// switch the secured buttons of its tool bar, of the screen and of its
// sub-screens, and disable switched-off secured pop-up items (see
// controls/panels/secured_controls.h for the buttons' and items' rules).
// The data-entry engine applies it at the end of its activation, unless the
// screen has f_no_form_security. The settings are read anew each time and
// kept by no one.
#pragma once

#include <string>
#include <vector>

namespace vdo {

class O_Form_Ctrl_Security;
class o_button;
class o_popup_menu_item;
class o_preForm;

// The candidate buttons: the tool bar's, then the screen's own (each once),
// then the same for every sub-screen; appended.
void Get_Form_Secured_Buttons(o_preForm* form, std::vector<o_button*>& list);
// The top-level items of the screen's pop-up menu tagged secured.
void Get_Form_Secured_Menu_Items(o_preForm* form, std::vector<o_popup_menu_item*>& list);
// Every page control's page whose tab is visible and whose first action is
// "off" loses its tab.
void set_Form_Secured_pages(const O_Form_Ctrl_Security& security, o_preForm* form);
// Pages, buttons, then pop-up items.
void Set_Form_Security_Data(const O_Form_Ctrl_Security& security, o_preForm* form);
// Loads the user's settings of the screen and applies them.
void Set_Form_Ctrl_Security(const std::string& User_Id, o_preForm* form);

}  // namespace vdo
