// Rows of the security screens (see security_rows.h).
#include "shell/security/security_rows.h"

#include <algorithm>
#include <initializer_list>

#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "session/perms.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Stores one permission set as a row of S_USER_PERM_TBL, reads it back, and refreshes a
// dictionary's secured codes in memory. Loading and saving build the same four-field key through
// key_flds, so a set saved with an empty object type is found again under "U". Both refuse a bad
// key before the database is reached.
constexpr const char* kUser_Perm_Tbl = "S_USER_PERM_TBL";

bool any_control_char(std::initializer_list<const std::string*> ids) {
  return std::any_of(ids.begin(), ids.end(), [](const std::string* id) { return Id_Has_Control_Char(*id); });
}

std::string obj_type_of(const O_Menu_Perm_Key& key) {
  // " g " becomes "G"; a blank text becomes "U".
  const std::string type = Upper_Text(Trim_Text(key.obj_type));
  return type.empty() ? "U" : type;
}

void key_flds(const O_Menu_Perm_Key& key, O_Flds& keys) {
  keys.Add_Text_Fld("COMP_ID", key.comp_id);
  keys.Add_Text_Fld("MENU_ID", key.menu_id);
  keys.Add_Text_Fld("USER_ID", key.user_id);
  keys.Add_Text_Fld("OBJ_TYPE", obj_type_of(key));
}

bool key_refused(const O_Menu_Perm_Key& key) {
  return any_control_char({&key.comp_id, &key.user_id, &key.obj_type, &key.menu_id});
}

}  // namespace

int Load_Menu_Perm_Row(const std::string& session_id, const O_Menu_Perm_Key& key, O_Perms& perms) {
  // Emptied before any check, so a refused key or a failed read cannot leave the permissions of an
  // earlier item in the set.
  perms.Clear();
  if (key_refused(key)) return kErr_Invalid_Data;
  O_Flds keys;
  key_flds(key, keys);
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, kUser_Perm_Tbl, &keys, &row, "");
  // A missing row is a normal answer: the set stays empty and the caller sees success.
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  perms.Setastext(Trim_Text(row.AsText("PERMISSION")));
  return 0;
}

int Save_Menu_Perm_Row(const std::string& session_id, const std::string& module_id, const std::string& main_id,
                       const O_Menu_Perm_Key& key, const O_Perms& perms) {
  if (key_refused(key) || any_control_char({&module_id, &main_id})) return kErr_Invalid_Data;
  O_Flds keys;
  key_flds(key, keys);
  // Deleting first keeps one row per key. If the insert below then fails, only a rollback by the
  // caller brings the old row back.
  if (const int rc = Delete_Table_Recs(session_id, kUser_Perm_Tbl, &keys, ""); rc != 0) return rc;
  O_Flds row;
  row.Add_Text_Fld("COMP_ID", key.comp_id);
  // The module is stored but is not part of the key, so saving the same key under another module
  // replaces the row.
  row.Add_Text_Fld("MODULE_ID", module_id);
  row.Add_Text_Fld("USER_ID", key.user_id);
  row.Add_Text_Fld("OBJ_TYPE", obj_type_of(key));
  row.Add_Text_Fld("MENU_ID", key.menu_id);
  row.Add_Text_Fld("MAIN_ID", main_id);
  row.Add_Text_Fld("ACCESSTYPE", Access_Type2Text(perms.Access_Type()));
  row.Add_Text_Fld("PERMISSION", perms.astext());
  return Add_Table_Rec(session_id, module_id, kUser_Perm_Tbl, row);
}

// Group "SALES" gives "G_SALES", which keeps its rows apart from those of a user "SALES".
std::string Group_Access_User_Id(const std::string& group_id) { return "G_" + Trim_Text(group_id); }

int Refresh_User_Secured_Dict(const std::string& session_id, const std::string& dict_id) {
  O_Dict* entry = Get_Dict_By_Id(session_id, dict_id);
  if (entry == nullptr) return 0;
  const int rc = Load_User_Secured_Codes(entry, session_id);
  // A log-in marks only the dictionaries that have rows: without any, the
  // dictionary is free again (its access type alone must not refuse codes).
  if (entry->User_Secured_Codes().empty()) {
    TStringList& secured = Main_Data().User_Dict_Security;
    // Ids are compared in upper case and every match is removed, so entries differing only in case
    // do not keep the mark.
    secured.erase(std::remove_if(secured.begin(), secured.end(),
                                 [&](const std::string& id) { return Upper_Text(id) == Upper_Text(entry->Id()); }),
                  secured.end());
  }
  return rc;
}

}  // namespace vdo
