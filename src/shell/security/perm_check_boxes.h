// The seven permission check boxes both permission editors show (the
// screen-menu editor and the menu-tree editor): which box stands for which
// permission kind, and which boxes an item's access type offers.
//
// By access type, "shown" is a box enabled and checked as the set says,
// "off" a box unchecked and disabled, "unchanged" a box left as it is:
//   access type   ADD, MOD, DEL   PRN     ACCESS  DISP, CUSTOM
//   NO_ACCESS     off             off     off     off
//   READ_WRITE    shown           shown   shown   off
//   REPORT        off             shown   shown   shown
//   PROCESS       off             off     shown   off
//   SECURITY      unchanged       unchanged unchanged unchanged
//   ALL           shown           shown   shown   shown
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_Perms;
class o_preForm;

enum T_Perm_Box_State { pbShown, pbOff, pbUnchanged };

struct O_Perm_Box {
  const char* name;   // the control's name on the screen
  T_Perm_Type kind;
  const char* atext;  // UTF-8
  const char* ltext;
};

// The seven boxes in screen order: ADD_CHK, MOD_CHK, DEL_CHK, DISP_CHK,
// PRN_CHK, ACCESS_CHK, CUSTOM_CHK.
const O_Perm_Box (&Perm_Boxes())[7];
// The kind of a box name (case ignored); ptVOID_PERM for another name.
T_Perm_Type Perm_Box_Kind(const std::string& name);
// The state the access type gives a box of the kind (table above).
T_Perm_Box_State Perm_Box_State(T_Access_Type access_type, T_Perm_Type kind);
// Applies the table to the screen's seven boxes for the access type and
// the set; a box missing on the screen is skipped.
void Show_Perm_Check_Boxes(o_preForm& form, T_Access_Type access_type, const O_Perms& perms);

}  // namespace vdo
