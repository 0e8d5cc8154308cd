// The checks of the general ledger's analytical numbers (GL ids) on the
// distribution screens that take an account and a GL id: which numbers may
// go with which account, and the search condition that offers only those.
//
// Which number goes with which account:
//   - an account linked to analytical numbers (LNK2WHL_NO "1") takes only a
//     number of its own (the number's GL_AC_ID is the account), and one
//     must be given;
//   - any other account takes a number that belongs to no account, or none
//     at all (an account with HAS_SUB "1" warns that it is left empty).
// The messages are the general ledger's 66 (the number belongs to another
// account) and 67 (the number may not be left empty), shown in the
// control's language.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

class O_Control;
class O_Flds;

// The search condition of the GL-id control, as neutral SQL text:
// ' DETAILED ="1"' and GL_AC_ID equal to the control's text when that text
// is an account linked to analytical numbers; otherwise equal to the empty
// code of the control's format (the numbers of no account). The text is
// written as one escaped literal, so quotes or wildcards in it stay part of
// the value.
std::string GL_Ac_Search_Filter(O_Control& control);

// Validates the control's GL id against the account (trimmed):
//   both empty: "1";
//   an account that is missing, not detailed, held or barred to the user:
//     "0" without a message;
//   linked account: an empty control shows 67 and refuses; a number that
//     fails its own check shows that check's number and refuses; a number
//     of another account or of none shows 66 and refuses;
//   other account: an empty control shows 67 when the account has
//     HAS_SUB "1" and accepts; a number that fails its own check shows its
//     number and refuses; a number of an account shows 66 and refuses.
// On acceptance the control's hint shows the number's names and, with a
// field list, the number's fields are added to it.
T_Logic Valid_GL_Id_Control(O_Control& control, const std::string& account_code, O_Flds* flds = nullptr);

}  // namespace vdo
