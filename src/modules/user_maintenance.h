// Users and groups between memory and their tables: a security object's
// main row, a user's groups, an object's settings per module, and the
// session's user loaded into `Current_User`.
//
// Ids are bound in every statement; an id holding a control character is
// refused before anything is read. A missing membership or module table
// skips its step and is named once per run in the error log. User-interface
// thread only.
#pragma once

#include <string>

#include "session/users.h"

namespace vdo {

// "Invalid Data in The Current Field": an id holding a control character.
inline constexpr int kInvalid_Security_Id = -1108;

// Fills the object from its main row; without one it stays a normal user.
// Any type but administrator then reads as normal (a company super user is
// known from its module rows only). A user also takes its style parameter
// ("_USER_STYLE" of the user, else "_SYS_STYLE" of all users). 0 when the
// row was found, else the read's status; kInvalid_Security_Id for an id
// holding a control character (nothing read).
int Load_Security_Obj(const std::string& session_id, O_Security_Class& obj);
// Adds the user's groups (its memberships and every group for all users)
// that it lacks, each with the user's company and its main row loaded.
// Nothing for an administrator or without the membership table. 0, or the
// status of a read that failed.
int Load_User_Groups(const std::string& session_id, O_User& user);
// Loads the settings of their module from the first module row of the
// owner among (module, "NO"), ("NO", company) and (module, company); the
// owner's own type without any. 0 when a row was found or the module table
// is missing; else the last read's status.
int Load_Module_Security(O_Module_Security_Class& settings);
// The object's settings of the module (made and listed when missing),
// loaded.
O_Module_Security_Class* Load_Obj_Module_Security(O_Security_Class& obj, const std::string& module_id);
// `Load_Obj_Module_Security` for every group of the user; 0.
int Load_Groups_Module_Security(O_User& user, const std::string& module_id);
// The groups' settings of the module, then the user's own; 0.
int Load_User_Module_Security(O_User& user, const std::string& module_id);
// `Current_User` becomes the session's user of the session's company, with
// its main row and groups loaded (groups and module settings of a user
// loaded before are dropped first). 0, or the status of a failed group read.
int Load_Session_User(const std::string& session_id);

}  // namespace vdo
