// The effective user type: what a user may do in a module of a company,
// decided once, from the stored rows, for the security record, the
// users-and-groups objects and the screen checks alike.
//
// The rule. A user's groups are the groups of its membership rows
// (S_USER_GRP_TBL, whatever their company) and every group whose main row
// has GROUPS "1". For the user and for each of its groups:
//   - administrator ("A") when its main row (S_USER_TBL) says "A";
//   - otherwise the type of its first module row (S_MODULE_USER_TBL) found
//     among (module, "NO") - a module super user in every company -,
//     ("NO", company) - a company super user in every module -, and
//     (module, company), in that order; a ("NO", company) row of type "S"
//     counts for every module of the company even where an earlier row was
//     found;
//   - otherwise normal.
// The user's type is the largest of these. A main row saying "S", "M" or
// "C" gives nothing by itself: those types come from module rows only.
//
// The type that holds in every module of the company (the general type) is
// administrator or company super user by the same rows, else normal. The
// type in a module that no module row names comes from the main rows and
// the ("NO", company) rows alone.
//
// Ids are bound as values, never pasted into SQL. A user or company id
// holding a control character is refused.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "core/status.h"

namespace vdo {

// One user or group with the rows that decide its type.
struct User_Type_Obj {
  struct Module_Row {
    std::string module_id;
    std::string comp_id;
    T_User_Type type = utNORMAL_USER;
  };

  std::string obj_type;  // "U" or "G"
  std::string id;
  T_User_Type main_type = utNORMAL_USER;  // the letter of its main row
  std::vector<Module_Row> module_rows;    // rows of the company and of "NO"
};

// The type of one object in a module of a company, by the rule above.
T_User_Type Obj_Module_Type(const User_Type_Obj& obj, const std::string& module_id, const std::string& comp_id);
// The object's type in every module of the company: administrator by its
// main row, company super user by its ("NO", company) row of type "S",
// else normal.
T_User_Type Obj_General_Type(const User_Type_Obj& obj, const std::string& comp_id);
// The object's type in a module that none of its module rows names.
T_User_Type Obj_Other_Module_Type(const User_Type_Obj& obj, const std::string& comp_id);

// A user with its groups, as read for one company.
struct User_Type_Rows {
  std::string user_id;
  std::string comp_id;
  // The user first, then each group once: membership rows first, then the
  // groups for all users, each in id order.
  std::vector<User_Type_Obj> objects;

  // The user's type in the module (the largest over the objects).
  T_User_Type Module_Type(const std::string& module_id) const;
  // Administrator, company super user or normal: the type in every module.
  T_User_Type General_Type() const;
  // The user's type in a module that no module row of the user or its
  // groups names (the largest `Obj_Other_Module_Type`).
  T_User_Type Other_Module_Type() const;
  // The ids of the groups, in the order of `objects`.
  std::vector<std::string> Group_Ids() const;
  // The module ids of the module rows other than "NO", sorted, each once.
  std::vector<std::string> Modules() const;
};

// True when the id holds a byte below 32 or the byte 127.
bool Id_Has_Control_Char(const std::string& id);

// Reads the rows of the user and its groups for the company. A missing
// membership, main-row or module table gives no rows of that kind. Returns
// 0; kErr_User_Id_Not_Exist / kErr_Company_Not_Exist for an id holding a
// control character (nothing is read); or the status of a read that failed
// (the rows read so far stay).
int Load_User_Type_Rows(const std::string& session_id, const std::string& user_id, const std::string& comp_id,
                        User_Type_Rows& rows);

// The user's type in a module of a company: `Load_User_Type_Rows`, then
// `Module_Type`. On a failure the status comes back and `type` is normal.
int Read_User_Module_Type(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                          const std::string& comp_id, T_User_Type& type);

}  // namespace vdo
