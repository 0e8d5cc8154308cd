// `C_Direct_Sales`: the application object of the distribution program, the
// module main object bound to module "SA". Made by main() first of all (see
// main.cpp for the program's order); it chooses the database engine's
// switches, registers the module's screen classes and sets the system
// switches the module needs; once the user has logged in, `On_Start`
// prepares the distribution globals and the main menu:
//    1. images to files, then the framework's start (its answer ignored)
//    2. "CB_BANK" among the dictionaries dictionary screens borrow
//    3. the shipment module's lookups (its registered loader; none: nothing)
//    4. the later columns of the system tables
//    5. the periods screen of "SA" is "DS_Periods"
//    6. the parameter object loaded for the session, the station's sales
//       location and branch
//    7. the company's "ST_ITEM" dictionary without system prefix
//    8. the numbering of the module's documents (its registered step)
//    9. the global display defaults reset
//   10. DS_GENERATE_TAX_INV "0": the two tax items hidden
//   11. the shipment payment item opens a new screen on every click
//   12. old-format menu permissions converted (`Convert_Old_Menu_Perms`)
//   13. the open cashier shift (none: no id, today's Gregorian date)
//   14. DS_CHANGE_PASSWORD "1" and the user's DS_CHECK_PASSOWD not "1": the
//       change-password screen decides, and a change is remembered.
// Every value that reaches SQL is bound.
#pragma once

#include <functional>
#include <string>

#include "core/types.h"
#include "shell/startup/o_main.h"

namespace vdo {

class o_main_menu;

class C_Direct_Sales : public O_Main {
 public:
  C_Direct_Sales();

  // The framework's gate, unchanged.
  T_Logic ProcessMenu(O_Menu_Item& menuitem) override;
  // The fourteen steps above; "0" when the forced password change was
  // refused.
  T_Logic On_Start() override;

  // The change-password screen of the forced change: "1" when the password
  // was changed. The shell's dialog unless replaced.
  std::function<T_Logic(const std::string& session_id)> Change_Password_Screen;
};

// The numbering set-up of the module's document dictionaries, registered by
// the library that builds it; none: the step does nothing. Returns the one
// registered before.
using T_DS_Doc_Numbering_Setup = std::function<void(const std::string& session_id)>;
T_DS_Doc_Numbering_Setup Register_DS_Doc_Numbering_Setup(T_DS_Doc_Numbering_Setup setup);

// Rewrites every item's old-format permission set of the menu, top-level
// items and each item below them depth first, unless `super_user`:
//   READ_WRITE_ACCESS: add := old update, update := old delete,
//     delete := old print, print := old access, access := old add;
//   PROCESS_ACCESS: access := old access or old print;
//   other access types keep their flags.
// Sets not marked old-format are left alone.
void Convert_Old_Menu_Perms(o_main_menu& menu, bool super_user);

}  // namespace vdo
