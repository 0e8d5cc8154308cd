// The user security record: a session's user type and the permissions its
// user holds on the menus, screens and dictionary entries of the session's
// company, read once from the security tables and answered from memory.
//
// The record holds two tables:
//   data_table    the user's permission rows of the company (the columns of
//                 S_USER_PERM_TBL), with the permissions of the user's
//                 groups merged in: a group's menu that the user has no row
//                 for is appended under the user's id, a menu both have gets
//                 the union of both sets. Every PERMISSION is kept as
//                 letters; a positional text is read in the ALL_ACCESS
//                 layout (session/perms.h).
//   module_table  MODULE_ID, USER_TYPE: the user's type in each module that
//                 has module rows, and under "NO" its type in every other
//                 module (session/user_type.h gives the rule).
// and the general type: administrator or company super user when that holds
// in every module, else normal. Administrators and company super users hold
// every permission and no permission rows are read for them; an
// administrator is administrator everywhere and needs no module types.
//
// Every record lives in the global list, which owns it; the session that
// uses a record keeps a pointer to it and takes it out when it ends.
#pragma once

#include <memory>
#include <string>

#include "core/data_table.h"
#include "core/enums.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "session/perms.h"

namespace vdo {

class o_security {
 public:
  // Empty session and user, two empty tables, a normal user.
  o_security();
  o_security(const o_security&) = delete;
  o_security& operator=(const o_security&) = delete;

  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& id) { f_session_id = id; }
  const std::string& user_id() const { return f_user_id; }
  void Setuser_id(const std::string& id) { f_user_id = id; }
  // The company the record was loaded for.
  const std::string& comp_id() const { return f_comp_id; }
  void Setcomp_id(const std::string& id) { f_comp_id = id; }
  O_Data_Table& data_table() { return f_data_table; }
  const O_Data_Table& data_table() const { return f_data_table; }
  O_Data_Table& module_table() { return f_module_table; }
  const O_Data_Table& module_table() const { return f_module_table; }
  // The general type.
  T_User_Type user_type() const { return f_user_type; }
  void Setuser_type(T_User_Type type) { f_user_type = type; }
  // The general type as its letter; writing reads a letter.
  std::string user_type_text() const { return User_Type2Letter(f_user_type); }
  void Setuser_type_text(const std::string& letter) { f_user_type = Letter2User_Type(letter); }

  // True when a permission row of the module holds a PERMISSION that is not
  // blank.
  bool module_has_perm(const std::string& module_id) const;
  // Administrator for an administrator; otherwise the larger of the general
  // type and the strongest type of the module's rows in the module table
  // (of the "NO" row when the module has none). The same answer as the
  // effective-type routine's for the rows loaded.
  T_User_Type get_module_user_type(const std::string& module_id) const;
  // "1" when the general type or the module's type is a super type.
  T_Logic Is_Super(const std::string& module_id) const;
  // The full set for a super user of the module (`Is_Super`); otherwise the
  // set of the last permission row of the user and the menu id; the empty
  // set when there is none.
  t_perm_type_set get_menu_security(const std::string& module_id, const std::string& menu_id) const;
  std::string get_menu_security_astext(const std::string& module_id, const std::string& menu_id) const;
  // The full set's letters when the general type is a super type; otherwise
  // the PERMISSION of the last row of the user whose DICT_ID is the
  // dictionary id or whose FORM_ID is the form id ("" when none). An empty
  // id matches no row.
  std::string get_form_dict_security_astext(const std::string& form_id, const std::string& dict_id) const;
  t_perm_type_set get_form_dict_security(const std::string& form_id, const std::string& dict_id) const;
  // Copies user id, general type, session id and the permission table (not
  // the module table).
  void assign_from(const o_security& sec);

 private:
  std::string f_session_id;
  std::string f_user_id;
  std::string f_comp_id;
  O_Data_Table f_data_table;
  O_Data_Table f_module_table;
  T_User_Type f_user_type = utNORMAL_USER;
};

// The security records of the sessions. Ids are compared exactly.
class O_security_list : public O_List<o_security> {
 public:
  O_security_list() = default;
  ~O_security_list() override { clear_data(); }

  // The first record of the session and user / of the session / of the
  // user; null when none.
  o_security* get_user(const std::string& session_id, const std::string& user_id) const;
  o_security* get_user_by_session(const std::string& session_id) const;
  o_security* get_user_by_id(const std::string& user_id) const;
  o_security* get_item(int index) const { return get_obj(index); }
};

// The global list of security records.
O_security_list& Security_List();

// Loads the record for the session's user and company (both given to the
// record): both tables are emptied and the type set to normal first, so
// nothing of an earlier load survives; then the general type; unless it is
// a super type, the merged permission rows; unless it is administrator, the
// module types. Returns
// 0; kErr_User_Id_Not_Exist / kErr_Company_Not_Exist for an id holding a
// control character; or the status of a failed read. After a failure the
// record holds no rows and a normal user.
int Load_User_Security(const std::string& session_id, o_security& sec);

// Declares the columns of the security tables this record and the user
// types read (S_USER_TBL, S_MODULE_USER_TBL, S_USER_PERM_TBL) in the schema
// registry; the session start-up calls it before the schema is made.
void Register_Security_Schema();

}  // namespace vdo
