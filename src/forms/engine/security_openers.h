// The security editors a screen's administrator pop-up items open. The
// editors live in the shell, above the forms engine: the shell registers
// its openers here at start-up, and an item whose opener is not registered
// does nothing.
#pragma once

#include <functional>

namespace vdo {

class O_Form;

struct O_Security_Openers {
  // "FORM_MENU_SECURITY": the permissions of the screen's own menu item.
  std::function<void(O_Form&)> form_menu_security;
  // "USER_DATA_SEC" and "OBJ_DATA_SEC": the secured codes of the
  // dictionary of the screen's key control.
  std::function<void(O_Form&)> user_data_security;
  std::function<void(O_Form&)> obj_data_security;
};

// The one set of openers (empty until the shell registers them).
O_Security_Openers& Security_Openers();

}  // namespace vdo
