// User-defined coded lists ("dictionary types"): what a type's row makes of
// its own dictionary entry "DICT_" + type id, of its tools-menu item under
// "Dictionary Codes Definition" ("_DICT_VAL") and of its stored menu row.
//
// A type of data type "C" (code) gets an entry that follows "S_DICT_VAL":
// its codes live in the shared table S_DICT_VAL_TBL under the key
// COMP_ID, DICT_TYPE_ID, DICT_VAL_ID, the codes screen "O_DICT_VAL_FORM"
// edits them, and a menu item opens that screen for the type. A type of any
// other data type defines a plain value of a width: an entry without codes
// table, screen or menu item.
//
// Rows are written inside the caller's transaction (the type screen's save);
// the session's dictionary list and the running main menu change only once
// the transaction committed (`Apply_Type_Dict`, `Apply_Type_Menu`), so that
// a rolled-back save leaves them as they were. Every value reaches SQL bound.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/status.h"

namespace vdo {

class O_Dict;
class o_main_menu;

// The father of the types' menu items, and the ids made of a type id.
inline constexpr const char* kDict_Codes_Menu_Id = "_DICT_VAL";
std::string Type_Dict_Id(const std::string& type_id);

// ---- The DATA_TYPE items and the DATA_SIZE rules

// What choosing a data type does to DATA_SIZE: its new value and mode;
// `changes` false for "M", "L" and unknown letters (DATA_SIZE left alone).
struct T_Data_Size_Rule {
  bool changes = false;
  long double size = 0;
  T_Control_Mode mode = CONTROL_IS_UNKNOWN;
};
T_Data_Size_Rule Data_Size_Rule(const std::string& data_type);
// DATA_SIZE's first value.
inline constexpr long double kFirst_Data_Size = 20;
// 0 when the width lies between 1 and 265; else -1234 ("Max width 265").
int Check_Data_Size(long double size);

// ---- The type's dictionary entry

// What the type screen shows of the type being saved.
struct T_Dict_Type_Rec {
  std::string type_id;
  std::string aname, lname;
  std::string data_type;  // one letter
  long double data_size = 0;
  T_Logic is_dict = kLogicFalse;
  std::string owner_dict_id;  // DICT_ID, used when is_dict is "1"
  bool type_is_new = true;    // the type's row did not exist before this save
};

// Makes the entry of the type, for the session's company: a copy of the
// loaded (else stored) entry of that id, or a new copy of "S_DICT_VAL",
// given the settings of the type's data type, and writes its S_DICT_TBL row
// for module "00". `is_new` tells whether no entry of the id existed. The
// entry is not registered in the session: `Apply_Type_Dict` does that after
// the commit. 0, or the status of the row's write (-1 without
// "S_DICT_VAL").
int Save_Type_Dict(const std::string& session_id, const T_Dict_Type_Rec& rec, std::shared_ptr<O_Dict>& entry,
                   bool& is_new);
// Registers the saved entry in the session for module "00" (the loaded
// entry of its id takes its definition).
void Apply_Type_Dict(const std::string& session_id, const std::shared_ptr<O_Dict>& entry);
// Deletes the S_DICT_TBL row of the type's entry in the session's company.
// The delete's status.
int Delete_Type_Dict(const std::string& session_id, const std::string& type_id);

// ---- The type's menu row and item

// A code type ("C"): writes the menu row of module "00" under "_DICT_VAL"
// (MENU_ID and DICT_ID "DICT_" + type id, FORM_PARAM "DICT_TYPE_ID;" + type
// id, READWRITE); any other type: deletes the row of that id. The status.
int Save_Type_Menu(const std::string& session_id, const std::string& type_id, const std::string& data_type);
// Deletes the menu row of the type (a deleted type leaves no item behind).
int Delete_Type_Menu(const std::string& session_id, const std::string& type_id);
// The running main menu follows: a code type's item is placed (or updated)
// under "_DICT_VAL" with the father's permissions and the dictionary's
// captions; any other type's item is taken out. Nothing without the menu or
// the father.
void Apply_Type_Menu(o_main_menu* menu, const std::string& session_id, const std::string& type_id, bool code_type);

// "1" when the company has codes of this type in S_DICT_VAL_TBL.
T_Logic Type_Has_Codes(const std::string& session_id, const std::string& type_id);

}  // namespace vdo
