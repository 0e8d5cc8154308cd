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

#include "core/status.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo {


// Fills the object from its main row; without one it stays a normal user.
// Any type but administrator then reads as normal (a company super user is
// known from its module rows only). A user also takes its style parameter
// ("_USER_STYLE" of the user, else "_SYS_STYLE" of all users). 0 when the
// row was found, else the read's status; kErr_Invalid_Data for an id
// holding a control character (nothing read).
int Load_Security_Obj(const std::string& session_id, O_Security_Class& obj);
// Adds the user's groups (its memberships and every group for all users)
// that it lacks, each with the user's company and its main row loaded.
// Nothing for an administrator or without the membership table. 0, or the
// status of a read that failed.
int Load_User_Groups(const std::string& session_id, O_User& user);
// Loads the settings of their module from the first module row of the
// owner among (module, "NO"), ("NO", company) and (module, company); the
// owner's own type without any. A ("NO", company) row of type "S" makes the
// owner company super user (never lowering an administrator) even past an
// earlier row. 0 when a row was found or the module table is missing; else
// the last read's status.
int Load_Module_Security(O_Module_Security_Class& settings);
// The object's settings of the module (made and listed when missing),
// loaded.
O_Module_Security_Class* Load_Obj_Module_Security(O_Security_Class& obj, const std::string& module_id);
// `Load_Obj_Module_Security` for every group of the user; 0.
int Load_Groups_Module_Security(O_User& user, const std::string& module_id);
// The groups' settings of the module, then the user's own; then the types
// of the user and its groups from the effective-type routine
// (`Apply_User_Type_Rows`), so that `Module_User_Type` of the module answers
// as `Get_User_Module_Type` and the security record do. 0, or the status of
// a failed read of the type rows.
int Load_User_Module_Security(O_User& user, const std::string& module_id);
// `Current_User` becomes the session's user of the session's company, with
// its main row and groups loaded (groups and module settings of a user
// loaded before are dropped first). 0, or the status of a failed group read.
int Load_Session_User(const std::string& session_id);

// Reloads the settings from the ordinary row of their module and the
// owner's company only: type, own-defaults flag, language and defaults as
// stored, without the administrator and company-super rules of
// `load_from_flds`. 0 when found, else the read's status.
int Load_Module_Security_Row(O_Module_Security_Class& settings);
// The user's settings of the module (`Load_Obj_Module_Security`), then its
// row of the module, its company and its id in S_MODULE_COMP_USER_TBL: the
// user's language, the settings' close date and, when the user keeps own
// defaults, the user's defaults. 0 when found or when the table is missing;
// else the read's status.
int Load_User_Module_Comp(O_User& user, const std::string& module_id);


// The user's effective type in the module of the company (groups and
// module-super rows included); normal when it cannot be read.
T_User_Type Get_User_Module_Type(const std::string& session_id, const std::string& user_id,
                                 const std::string& module_id, const std::string& comp_id);
// The full set when that user is administrator or company super user of the
// company; otherwise the set of its own stored row for the menu id (group
// rows are not read). 0, or kErr_Code_Not_In_Master for an empty menu id or no row.
int Get_User_Menu_Perm(const std::string& session_id, const std::string& user_id, const std::string& comp_id,
                       const std::string& menu_id, O_Perms& perms);
// The set of the user's own row for the menu entry that opens the screen
// in the module's menu (found by form id, then form name, then dictionary
// id). 0, or kErr_Code_Not_In_Master when no entry or no row is found.
int Get_User_Form_Menu_Perm(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                            const std::string& comp_id, const std::string& form_name, const std::string& form_id,
                            const std::string& dict_id, O_Perms& perms);
// The user's type in the module and its set for the screen: the full set
// for a super type (module-company, module, company super user or
// administrator); else `Get_User_Form_Menu_Perm`, tried once more in the
// menu of the dictionary's own module when the screen's module gives none.
// 0, or kErr_Code_Not_In_Master.
int Get_User_Form_Perm(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                       const std::string& comp_id, const std::string& form_name, const std::string& form_id,
                       const std::string& dict_id, T_User_Type& user_type, O_Perms& perms);

// Writes the object's main row (updated by its key, else inserted, under
// module "00") in the object's session; the coded password may hold bytes
// below 32, which the write keeps. The save's status.
int Save_Security_Obj(O_Security_Class& obj);
// Writes the settings' module row, keyed by their type (a module super
// user's row (module, "NO"), a company super user's ("NO", company), any
// other (module, company)), in the owner's session. The save's status.
int Save_Module_Security(O_Module_Security_Class& settings);
// Writes only the display defaults to the row the settings' type keys (as
// `Save_Module_Security`); without that row, inserts it with the type
// letter, language and own-defaults flag as well; an update writes the
// language beside the defaults. An update leaves the
// stored report fonts (grid fonts and colours) as they are while the
// report (grid) user-defined flag is not "1". Another row of the owner
// never changes, so saving defaults cannot alter which row decides a type.
void Save_Module_Defaults(O_Module_Security_Class& settings);
// Writes the user's display defaults to its main row (report and grid
// values kept as `Save_Module_Defaults` keeps them), then
// `Save_Module_Defaults` for each of its module settings. The main-row
// update's status.
int Save_User_Defaults(O_User& user);

// Deletes the object's main row, then (when that worked) its dependent rows
// of the session's company (`Delete_Security_Obj_Rows`).
int Delete_Security_Obj(O_Security_Class& obj);
// Deletes the main row of the object type ("U" or "G") and id. The delete's
// status; kErr_Invalid_Data for an id holding a control character.
int Delete_Security_Obj_Row(const std::string& session_id, const std::string& obj_type, const std::string& id);
// Deletes the object's module rows and permission rows of the session's
// company, a user's module-company rows of that company (a group has
// none), then (when those went well) its memberships. Module rows of other
// companies and module-super rows ("NO" company) stay. A missing table skips its step. The status of
// the permission or module-company delete.
int Delete_Security_Obj_Rows(const std::string& session_id, const std::string& obj_type, const std::string& id);

// The user an empty installation starts with.
inline constexpr const char* kAdmin_User_Id = "001";
// Without any administrator in S_USER_TBL, inserts user "001", an
// administrator with an empty password, marked so that its first log-in
// must change the password, and names it in the error log. 0 when an
// administrator exists; else the read's or the insert's status.
int Ensure_Admin_User(const std::string& session_id);
// True when the user's main row holds the must-change mark.
bool Password_Must_Change(const std::string& session_id, const std::string& user_id);
// Writes the new password (coded) into the user's main row and clears the
// must-change mark in the same statement, so the two cannot part. 0, the
// update's status (kErr_No_Data without the row), or kErr_Invalid_Data for
// an id holding a control character.
int Save_User_Password(const std::string& session_id, const std::string& user_id, const std::string& password);

// The environment variable that can carry the command-line password, so it
// need not stand among the program's arguments.
inline constexpr const char* kLogin_Password_Env = "VDO_LOGIN_PASSWORD";
// Logs in the user of the third program argument for the company of the
// second (else the first company of S_MASTER_COMP_TBL). The password: a
// line of standard input when the fourth argument is "-"; else the fourth
// argument (kept for old callers; the error log warns that other local
// users can read a process's arguments); else the environment variable
// kLogin_Password_Env; without any of these (or with "''") the empty
// password. Checks the
// password first, then a held user and an expired or must-change password;
// each attempt writes one operation-log row, "01" when accepted, "02" when
// refused. 0; kErr_User_Id_Not_Exist (no user argument or no main row),
// kErr_Password_Not_Correct, kErr_Code_Held, kErr_Password_Expired,
// kErr_Company_Not_Exist, kErr_Invalid_Data, or a read's status.
int Login_From_Command_Line(const std::string& session_id);

// Declares the columns of the membership rows (S_USER_GRP_TBL) and of the
// per-module, per-company user rows (S_MODULE_COMP_USER_TBL).
void Register_User_Maintenance_Schema();

}  // namespace vdo
