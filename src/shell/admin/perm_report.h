// What the user and group permission report computes before the report
// engine prints it: the request's filters, the header rows' and the
// permission rows' queries (neutral SQL, data/query.h), the lines that open
// each section (a user's groups or a group's members, then the permissions
// title), and the texts of a header and of a permission row.
//
// The request's values come as a field list named by its controls:
// FROM_USER, TO_USER, User_type_Choice ("1" for "Group", the radio index)
// and ALL_MODULES ("1" ticked, a missing box counts as ticked).
// `Rep_Query` binds FROM_USER, TO_USER and USER_TYPE and pastes COMP_FILTER;
// `Data_Query` binds USER_ID and OBJ_TYPE and pastes COMP_FILTER and
// MODULE_FILTER. Pasted filters hold values only as `Sql_Literal` literals.
#pragma once

#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

class O_Menu_Item;

// Sets COMP_FILTER (the company), MODULE_FILTER (the owner module when
// ALL_MODULES is off, else empty) and USER_TYPE ("G" or "U").
void Set_User_Perm_Filters(O_Flds& request, const std::string& comp_id, const std::string& owner_module);

TStringList Rep_Query();
TStringList Data_Query();

// One line of a section's opening: a title row, an entry row (its texts in
// the menu-name cell) or a table line.
struct T_Perm_Section_Line {
  enum T_Kind { lkTitle, lkEntry, lkRule } kind = lkEntry;
  std::string atext, ltext;
};
// The opening of the section of `id` ("U" a user, "G" a group): for a user
// its groups (title " User Groups  ", "Group :" rows, a rule), for a group
// its members (title " Users of Group  ", "User :" rows, a rule), nothing of
// these when there is no row; then the title " Menu Permissions  " and two
// rules. The id is bound. 0, or the query's status (the lines as far as
// they got).
int Perm_Section_Lines(const std::string& session_id, const std::string& obj_type, const std::string& id,
                       std::vector<T_Perm_Section_Line>& lines);

// The menu entry of a permission row: the item of that id in the active
// main menu; else the module's menu for the session's company and the
// active menu's sub-menu id, built and listed when missing, and its item.
// Null when none has it.
O_Menu_Item* Perm_Menu_Item(const std::string& session_id, const std::string& module_id, const std::string& menu_id);

// The printed texts of a permission row (fields MODULE_ID, MENU_ID,
// PERMISSION): `Menu_Name` in both languages (the entry's captions, else
// the menu id) and the seven flag columns, "X" or "", in the order
// ADD_PERM, MOD_PERM, DEL_PERM, PRN_PERM, ACCESS_PERM, DISP_PERM,
// CUSTOMIZE_PERM.
struct T_Perm_Row_Texts {
  std::string menu_aname, menu_lname;
  std::string flags[7];
};
extern const char* const kPerm_Columns[7];
T_Perm_Row_Texts Perm_Row_Texts(const std::string& session_id, const O_Flds& row);

// The header's type (USER_TYPE letter) and status (HELD) texts, and the
// module group's title, each in the first and the second language.
void Perm_Header_Type_Texts(const std::string& user_type, std::string& atext, std::string& ltext);
void Perm_Header_Held_Texts(const std::string& held, std::string& atext, std::string& ltext);
void Perm_Module_Title(const std::string& session_id, const std::string& module_id, std::string& atext,
                       std::string& ltext);

}  // namespace vdo
