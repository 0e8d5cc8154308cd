// Menu rows, copies and the main-menu registry.
//
// A menu row is a field list whose names are the columns of the menu table
// S_Menu_Tbl (MENU_ID, MENU_ORDER, FATHER_ID, IN_BAR, HAS_ICON, ACCESSTYPE,
// ACAPTION, LCAPTION, GROUP_ID, FORM_ID, FORM_PARAM, EXE_NAME, DICT_ID,
// CAPTION_ID, HELP_ID, ACTIVATE, VISIBLE, written in that order); the
// readers and writers are members of the run-time menu classes
// (main_menu.h). This file holds the process-wide registry of loaded main
// menus, the menu the shell shows, the ids hidden in every refreshed menu,
// and the small services other parts call on them.
//
// Registry comparisons are exact: case and blanks count.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"
#include "modules/main_menu.h"
#include "session/perms.h"

namespace vdo {

// The loaded main menus; the list owns them and frees them from the last to
// the first.
class O_Main_Menu_List {
 public:
  O_Main_Menu_List() = default;
  O_Main_Menu_List(const O_Main_Menu_List&) = delete;
  O_Main_Menu_List& operator=(const O_Main_Menu_List&) = delete;
  ~O_Main_Menu_List() { clear(); }

  int Count() const { return static_cast<int>(f_list.size()); }
  // "Argument out of range" outside the list.
  o_main_menu* Get_Item(int Index) const;
  // Appends the menu and returns it; a menu already listed is not added
  // twice, a null one does nothing.
  o_main_menu* Add(std::unique_ptr<o_main_menu> Main_Menu);
  // The first menu whose id or module id is the argument.
  o_main_menu* Get(const std::string& Main_Menu_Id) const;
  // The first menu of the module with that sub-menu id.
  o_main_menu* Get_Module_Menu(const std::string& Module_Id, const std::string& sub_menu_id) const;
  // The first menu of the module and company; with a non-blank sub-menu id,
  // of that sub-menu id too.
  o_main_menu* Get_Module_Comp_Menu(const std::string& Module_Id, const std::string& Comp_Id,
                                    const std::string& sub_menu_id) const;
  // The item of that id anywhere in `Get_Module_Comp_Menu`; null when either
  // is missing.
  O_Menu_Item* Get_Menu_Item(const std::string& Module_Id, const std::string& Comp_Id,
                             const std::string& sub_menu_id, const std::string& Menu_Item_Id) const;
  // Takes every menu of that id out of the list, unfreed, and hands them
  // back.
  std::vector<std::unique_ptr<o_main_menu>> Delete(const std::string& Main_Menu_Id);
  // Frees every menu, from the last to the first.
  void clear();

 private:
  std::vector<std::unique_ptr<o_main_menu>> f_list;
};

// The registry of the process.
O_Main_Menu_List& Main_Menus();

// Menu ids hidden in every refreshed menu; empty at start.
const TStringList& Hidden_Menu_Ids();
// Adds the id, trimmed and upper-cased, once; a blank id is ignored.
void Add_Hidden_Menu_Id(const std::string& menu_id);
void Clear_Hidden_Menu_Ids();

// A copy of the permission set of the item of that id in the active main
// menu; without such an item, ALL_ACCESS holding no permission.
std::unique_ptr<O_Perms> Get_Menu_Id_Perms(const std::string& menu_id);
// Copies the set of the item of that id in the active main menu into
// `perms` and answers 0; -1, `perms` untouched, when there is no such item.
int Assign_Menu_Id_Perms(const std::string& menu_id, O_Perms& perms);
// `Hide_Menu` of every id of `Hidden_Menu_Ids` on the menu.
void Hide_Listed_Menus(o_main_menu& menu);
// `Hide_Menu` of "_RW_" followed by the menu's module id.
void Hide_RW_Menu(o_main_menu& menu);

}  // namespace vdo
