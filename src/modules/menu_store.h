// What administrators change at run time, kept in two system tables: the
// menu entries added to or moved in a module's main menu (S_MENU_TBL, one
// row per company and menu id, the row of modules/menu_rows.h plus
// MODULE_ID and MAIN_MENU), and the permission set of every user and group
// for every menu entry (S_USER_PERM_TBL, one row per object, company and
// menu id; only sets holding a permission have a row).
//
// Every id reaches the database as a bound value; an id holding a control
// character is refused with kErr_Invalid_Data before anything is written.
// User-interface thread only.
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"
#include "modules/main_menu.h"
#include "session/perms.h"

namespace vdo {

// Adds to the list one entry per stored row of the object (type "U" or "G"
// and id) in the company (the session's when empty) whose menu id is in
// `menu_ids`; every row of the object in the company when the list is
// empty. 0, or the read's status (0 also without the table).
int Load_User_Menu_Perms(const std::string& session_id, O_main_Menu_Perm& perms, const std::string& obj_type,
                         const std::string& user_id, const TStringList& menu_ids, const std::string& comp_id = "");
// Replaces the object's rows of the listed menus in the company by the
// list's sets that hold a permission (written under the list's module id),
// in one transaction of the session: when a step fails the session's error
// number is set, the old rows come back and the step's status is returned.
int Save_User_Menu_Perms(const std::string& session_id, const O_main_Menu_Perm& perms, const std::string& comp_id,
                         const std::string& obj_type, const std::string& user_id);
// Deletes the object's rows of the listed menus in the company; with an
// empty list every row of the object in the company. The statement's
// status.
int Delete_User_Menu_Perms(const std::string& session_id, const O_main_Menu_Perm& perms,
                           const std::string& comp_id, const std::string& obj_type, const std::string& user_id);

// Writes the item's row in the session's company (updated by its key, else
// inserted), with MODULE_ID and MAIN_MENU both the module id. The save's
// status.
int Save_Menu_Item_Row(const std::string& session_id, const std::string& module_id, O_Menu_Item& item);
// Deletes the row of the menu id in the session's company, and the item of
// that id from the active main menu when there is one. The delete's status.
int Delete_Menu_Row(const std::string& session_id, const std::string& menu_id);
// Adds or moves the entry a field list describes (MENU_ID, FATHER_ID,
// ACAPTION, LCAPTION, FORM_ID, FORM_PARAM, ACCESS_TYPE, DICT_ID, Module_Id)
// in the active main menu and writes its row. Under a father found in the
// menu the entry takes the father's bar, icon, group, help number and
// permission set; an entry whose father is not in the menu is not shown
// until the menus are built again (its row is written all the same, and
// without an active main menu only the row is written). 0 without a
// MENU_ID (nothing changes); else the save's status.
int Save_Menu_Row_From_Flds(const std::string& session_id, const O_Flds& flds);
// Gives every item of the menu that names a dictionary and has none yet its
// dictionary entry. 0.
int Resolve_Menu_Dicts(const std::string& session_id, o_main_menu& menu);

// Declares the columns of S_MENU_TBL and S_USER_PERM_TBL.
void Register_Menu_Store_Schema();

}  // namespace vdo
