// The application's say on a menu click: before an active menu item opens
// anything, the registered gate is asked (`ProcessMenu`); anything but "1"
// ends the click. The program's application object registers itself as the
// gate; until one does, the default gate answers.
//
// The default answer (and the base of every gate) refuses the
// administration screens below to a user who is neither an administrator
// nor a super user of the application's main module: message -1101 and
// "0". Form ids are compared upper-cased.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

class O_Menu_Item;

class O_Menu_Gate {
 public:
  virtual ~O_Menu_Gate() = default;
  // "1" lets the click go on.
  virtual T_Logic ProcessMenu(O_Menu_Item& item);
};

// Whether the form id (any case) names one of the administration screens.
bool Is_Admin_Only_Form(const std::string& form_id);

// The gate asked by every click (never null).
O_Menu_Gate& Menu_Gate();
// Makes `gate` the one asked (null: the default again); returns the one
// that was registered before (null when it was the default).
O_Menu_Gate* Register_Menu_Gate(O_Menu_Gate* gate);

}  // namespace vdo
