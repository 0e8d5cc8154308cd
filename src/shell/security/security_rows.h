// The rows the security screens read and write in the system tables:
// one permission set of a user or group for one menu item
// (S_USER_PERM_TBL), the secured codes of a user or group in a dictionary
// (S_USER_ACCESS_TBL), and the refresh of the logged-in user's secured
// codes after such rows changed.
//
// Every id reaches the database as a bound value. An id holding a control
// character (company, module, user or group, menu, dictionary, code) is
// refused with kErr_Invalid_Data before anything is read or written.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_Perms;

// The key of one S_USER_PERM_TBL row.
struct O_Menu_Perm_Key {
  std::string comp_id;
  std::string user_id;   // user or group id
  std::string obj_type;  // "U" user, "G" group; empty counts as "U"
  std::string menu_id;
};

// Empties the set, then reads the row of the key: its PERMISSION text
// becomes the set (the set's access type stays). 0 also without a row;
// kErr_Invalid_Data; or the read's status.
int Load_Menu_Perm_Row(const std::string& session_id, const O_Menu_Perm_Key& key, O_Perms& perms);
// Deletes the rows of the key and writes one row: MODULE_ID, MAIN_ID, the
// access type by name and the set as letters (an empty text for an empty
// set), with the audit columns. Runs inside the caller's transaction. 0,
// kErr_Invalid_Data, or the failing statement's status.
int Save_Menu_Perm_Row(const std::string& session_id, const std::string& module_id, const std::string& main_id,
                       const O_Menu_Perm_Key& key, const O_Perms& perms);

// The USER_ID under which a group's secured codes are stored: "G_" + id.
std::string Group_Access_User_Id(const std::string& group_id);

// Reloads the logged-in user's secured codes of the dictionary exactly as a
// log-in loads them: the entry's list is emptied; the dictionary is marked
// secured for the user (User_Dict_Security) only when the user or one of
// his groups has a row of it, and unmarked otherwise. Nothing for a
// dictionary the session does not know. 0 or the read's status.
int Refresh_User_Secured_Dict(const std::string& session_id, const std::string& dict_id);

}  // namespace vdo
