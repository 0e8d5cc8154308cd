// Menus per module: every module has one main menu per company (and
// sub-menu id), built once per run and kept in `Main_Menus`. Its items come
// from a menu of the same module already listed, else from the design-time
// menu of the module's data module, and then from the rows administrators
// added (S_MENU_TBL, modules/menu_store.h). The shell's own menu
// (`Active_Main_Menu`) is assembled from the module menus, and the
// logged-in user's permissions are applied to it.
//
// At start-up the shell runs, in this order: `Add_Suite_Menus` on the
// active menu; for every initialised module but "00",
// `Load_Module_Comp_Menu` and `Add_Module_Menu_To_Active` with the listed
// menu; `Remove_Empty_Top_Menus` on the active menu;
// `Load_Module_Menu_Rows`("00", company, active menu); then
// `Apply_Current_User_Menu_Perms` with the user's type in the main module.
//
// Nothing here reports to the user: a missing table, a query that cannot be
// opened, a module without a design-time menu or without a record leave the
// menu as far as it got. User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "modules/main_menu.h"
#include "session/perms.h"

namespace vdo {

// The answer of `Load_Module_Def_Menu` when no design-time menu was taken.
inline constexpr int kNo_Def_Menu = 1456;

// Fills the menu from the first design-time menu of the module's data
// modules with the menu's id and sub-menu id, then resolves its
// dictionaries. The menu takes the module id and, when it has none, its
// session's company.
// 0, or kNo_Def_Menu (also for a menu without id).
int Load_Module_Def_Menu(const std::string& module_id, o_main_menu& menu);
// Adds the menu's S_MENU_TBL rows of its company (and of its id, unless
// that is "1"), of the module and those shown in every module (empty
// MODULE_ID); `condition` is neutral SQL without values, joined with
// "and". A row read as hidden drops its item; a row whose father comes
// later is placed under it once read; a row whose father never comes is
// not shown. Ordered by company, main menu and menu id. 0.
int Load_Menu_Table_Rows(const std::string& session_id, const std::string& module_id, o_main_menu& menu,
                         const std::string& condition);
// Brings the module into use for the menu's session, then
// `Load_Menu_Table_Rows` (the company is the menu's, else the given one).
// 0.
int Load_Module_Menu_Rows(const std::string& module_id, const std::string& comp_id, o_main_menu& menu);
// Takes over a listed menu of the module; else the design-time menu and,
// when there was one (or for module "00"), the table rows. 0.
int Build_Module_Comp_Menu(const std::string& module_id, const std::string& comp_id, o_main_menu& menu);
// A new menu of the module (id and module id the module's), built.
std::unique_ptr<o_main_menu> Create_Module_Comp_Menu(const std::string& session_id, const std::string& module_id,
                                                     const std::string& comp_id, const std::string& sub_menu_id);
// Builds the menu of the module and company unless one is listed, and
// lists it when it has at least one top-level item. 0.
int Load_Module_Comp_Menu(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                          const std::string& sub_menu_id);
// The entry of the listed menu that opens the screen: by form id, else by
// form name (when it differs), else by dictionary id. Null when none.
O_Menu_Item* Find_Form_Menu_Item(const std::string& session_id, const std::string& module_id,
                                 const std::string& comp_id, const std::string& sub_menu_id,
                                 const std::string& form_id, const std::string& form_name,
                                 const std::string& dict_id);
// The id of that entry; "" when none. Note the order of the form arguments.
std::string Find_Form_Menu_Id(const std::string& session_id, const std::string& module_id,
                              const std::string& comp_id, const std::string& sub_menu_id,
                              const std::string& form_name, const std::string& form_id,
                              const std::string& dict_id);

// Puts the module's menu into the active main menu: with one initialised
// module the active menu takes the whole menu; with more, an entry of the
// module (under its suite's entry when there is one) holding a copy of
// each top-level item. Nothing without an active menu or a module record.
void Add_Module_Menu_To_Active(const o_main_menu& menu);
// With two or more suites, one top-level entry "SUITE_" + suite id per
// suite (found again when it exists) with the suite's names.
void Add_Suite_Menus(o_main_menu& menu);
// Frees the top-level entries without sub-entries.
void Remove_Empty_Top_Menus(o_main_menu& menu);
// Loads the stored sets of the object for the menu's ids in the menu's
// company (the session's when the menu has none) into `perms` (a fresh
// list when null; a given one is not cleared) and applies them with the
// user type.
void Assign_Menu_User_Perms(bool hide_non_active, const std::string& obj_type, const std::string& user_id,
                            T_User_Type user_type, o_main_menu& menu, O_main_Menu_Perm* perms);
// Applies the logged-in user's permissions to the active main menu: a
// normal user by the union of its own rows and its groups' rows, any other
// type by its type alone (no rows read).
void Apply_Current_User_Menu_Perms(const std::string& session_id, T_User_Type user_type);

}  // namespace vdo
