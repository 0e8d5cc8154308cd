// The system tools menu "_TOOLS_DEF": the fixed last top-level menu of every
// main menu, gathering the framework's administration screens
// (configuration, security, working periods, dictionary settings, reports
// and the transaction log, data approval, menu groups). Its items are made
// in code each time a main menu is built, never read from S_MENU_TBL.
//
// Items are made through the menu's own item factory and placed with
// `Add_Menu` under their father, in creation order (a son with a new id is
// appended whatever its order number, so "_SYS_ABOUT", order 100, comes
// first). Ids are stored upper-cased ("_Saved_Report" is "_SAVED_REPORT").
// Captions with a caption id take the caption texts of that id, the texts
// given here registering as its defaults.
//
// Values reach SQL bound: the company and the data type of the dictionary
// types are parameters; the extra condition is neutral SQL without values.
#pragma once

#include <string>

namespace vdo {

class o_main_menu;

// The id of the tools menu.
inline constexpr const char* kTools_Menu_Id = "_TOOLS_DEF";

// Adds the whole tools menu to the main menu, then renumbers the hot keys
// of its sons and of the top level.
void Build_System_Menu(o_main_menu& menu);
// Adds one item per code dictionary type (DATA_TYPE "C") of the menu's
// company under the parent item, in ADD_DATE, ADD_TIME order; `condition`
// is extra neutral SQL (no values) joined with "And". Each item has id and
// dictionary "DICT_" + type id, READ_WRITE_ACCESS and the form parameter
// "DICT_TYPE_ID;" + type id. 0 when S_DICT_TYPE_TBL is missing or the
// query opened (with or without rows); else the open's status, nothing
// added.
int Add_Dict_Type_Menus(o_main_menu& menu, const std::string& parent_id, const std::string& condition);
// Adds the transaction-log summary report item under "_TRANS_LOG".
void Add_Trans_Log_Summary_Menu(o_main_menu& menu);

}  // namespace vdo
