// The dictionary entries, menu rows and menu items of dictionary types; see
// type_dict.h.
#include "shell/dictionaries/type_dict.h"

#include <cmath>

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"

namespace vdo {
namespace {

constexpr const char* kSys_Module = "00";
constexpr const char* kCodes_Base_Dict = "S_DICT_VAL";
constexpr const char* kCodes_Table = "S_DICT_VAL_TBL";
constexpr const char* kCodes_Form = "O_DICT_VAL_FORM";
constexpr const char* kCodes_Search = "S_DICT_VAL_FORM";
// The type stands in front of the code because all types share the table: code "001" of two types
// is two different rows.
constexpr const char* kCodes_Key = "DICT_TYPE_ID;DICT_VAL_ID";
// A new code type numbers its codes with three zero-padded digits,
// whatever its width says.
constexpr int kNew_Code_Length = 3;

// Trims and ignores case, so " c" is a code type too. Save_Type_Dict and Save_Type_Menu both
// decide by this test, which keeps the entry and the menu row in step.
bool is_code_type(const std::string& data_type) { return Trim_Upper(data_type) == "C"; }

// The width part of a size (12.3 gives 12) and its first decimal digit
// (12.3 gives 3).
int size_width(long double size) { return static_cast<int>(std::trunc(size)); }
int size_decimals(long double size) {
  // Rounded because the fraction is not exact in binary: 10.2 less 10, times 10, can fall just
  // short of 2, and cutting it off would give 1.
  return static_cast<int>(std::lround((size - std::trunc(size)) * 10));
}

// Replaces whatever levels the copied entry had with a single one; levels are counted from 1.
void set_length(O_Dict& entry, int length) {
  entry.Format().Levels().SetCount(1);
  entry.Format().Levels().Put(1, length);
}

}  // namespace

// The entry, the menu row and the menu item all take their id from here. Trimming in one place
// keeps a padded type id from producing a second id.
std::string Type_Dict_Id(const std::string& type_id) { return O_Dict::User_Dict_Id(Trim_Text(type_id)); }

T_Data_Size_Rule Data_Size_Rule(const std::string& data_type) {
  const std::string letter = Trim_Upper(data_type);
  if (letter == "C") return {true, 20, CONTROL_IS_DISPLAYED};
  if (letter == "S") return {true, 60, CONTROL_IS_EDITED};
  // Width and decimals in one number: size_width reads 10 from it and size_decimals reads 2.
  if (letter == "N") return {true, 10.2L, CONTROL_IS_EDITED};
  if (letter == "D") return {true, 10, CONTROL_IS_DISPLAYED};
  return {};
}

// Both ends are allowed, and the decimal digit counts: 265 passes and 265.2 does not.
int Check_Data_Size(long double size) { return size >= 1 && size <= 265 ? 0 : kErr_Max_Width; }

int Save_Type_Dict(const std::string& session_id, const T_Dict_Type_Rec& rec, std::shared_ptr<O_Dict>& entry,
                   bool& is_new) {
  const std::string dict_id = Type_Dict_Id(rec.type_id);
  const std::string comp = Get_Session_Comp_Id(session_id);
  O_Dict* base = Get_Dict_By_Id(session_id, kCodes_Base_Dict);
  // Tested before anything is built or written, and also when the type has an entry of its own
  // already.
  if (base == nullptr) return -1;
  // The entry already known: loaded in the session, else stored for the
  // company. Edited as a copy, so that a failed save leaves it untouched.
  O_Dict* known = Find_Comp_Dict_With_Table(session_id, comp, dict_id);
  if (known == nullptr && Is_Disk_Dict_Id(session_id, dict_id)) known = Get_Dict_By_Id(session_id, dict_id);
  is_new = known == nullptr;
  entry = std::make_shared<O_Dict>();
  entry->SetId(dict_id);
  entry->Assign(is_new ? *base : *known);
  // Set again after Assign, so that the entry carries the type's id and not that of the entry it
  // was copied from.
  entry->SetId(dict_id);

  const long double size = rec.data_size;
  entry->Master_Dict_Id = kCodes_Base_Dict;
  entry->Module_Id = kSys_Module;
  entry->Comp_Id = comp;
  entry->session_id = session_id;
  entry->Dict_Visible = kLogicTrue;
  const T_Data_Type type = Letter2Data_Type(rec.data_type);
  // A letter without a data type of its own is kept as text.
  entry->SetData_Type(type == IS_UNKNOWN ? IS_TEXT : type);
  // Only a new entry takes its length from the size; a known one keeps the levels its existing
  // values were entered with.
  if (is_new) set_length(*entry, size_width(size));

  if (is_code_type(rec.data_type)) {
    entry->Form_id = kCodes_Form;
    entry->Search_id = kCodes_Search;
    if (is_new) entry->Max_Width = size_width(size);
    entry->SetFld_Names_Arab(kCodes_Key);
    entry->SetFld_Names_Latin(kCodes_Key);
    entry->Name_AFld_Name = "ANAME";
    entry->Name_LFld_Name = "LNAME";
    entry->Init_Value().SetAsText(Trim_Text(rec.type_id));
    entry->Setmaster_Table_Info_Name(kCodes_Table);
    entry->SetMaster_Table_Info(Find_Table_Info_By_Name(kCodes_Table));
    // Looks at the type's row, not at the entry, and overrides the length set above. A new type of
    // size 20 ends with Max_Width 20 but one level of 3, so code 7 becomes 007.
    if (rec.type_is_new) {
      set_length(*entry, kNew_Code_Length);
      entry->Format().SetPad_Zero(kLogicTrue);
    }
  } else {
    // The copy comes from "S_DICT_VAL" or from an entry that may have been a code type until now,
    // so everything that ties it to the codes table and its screens is taken off again, including
    // the Master_Dict_Id set above.
    entry->Form_id.clear();
    entry->Search_id.clear();
    entry->Format().SetPad_Zero(kLogicFalse);
    if (is_new) {
      entry->Max_Width = size_width(size);
      if (entry->Data_Type() == IS_NUMBER) entry->Format().SetDec(size_decimals(size));
    }
    entry->SetFld_Names_Arab("");
    entry->SetFld_Names_Latin("");
    entry->Name_AFld_Name.clear();
    entry->Name_LFld_Name.clear();
    entry->SetMaster_Table_Info(nullptr);
    entry->Setmaster_Table_Info_Name("");
    entry->SetMaster_Table_Id("");
    entry->Master_Dict_Id.clear();
    entry->Init_Value().Clear();
  }
  // Applies to code and plain types alike, so it stands after both branches. When is_dict is not
  // "1", the copied owner and format type stay as they are.
  if (rec.is_dict == kLogicTrue) {
    entry->Owner_Dict_Id = rec.owner_dict_id;
    entry->Format_Type = ftDictionary;
  }
  entry->Obj_Name().Assign(rec.aname, rec.lname);
  entry->Caption().Assign(rec.aname, rec.lname);
  // The entry is handed back even when this write fails, so the caller has to check the status
  // before calling Apply_Type_Dict.
  return Save_Dict2Disk(session_id, kSys_Module, *entry);
}

void Apply_Type_Dict(const std::string& session_id, const std::shared_ptr<O_Dict>& entry) {
  if (entry) Register_Session_Dict(session_id, kSys_Module, entry);
}

int Delete_Type_Dict(const std::string& session_id, const std::string& type_id) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("DICT_ID", Type_Dict_Id(type_id));
  return Delete_Table_Recs(session_id, "S_DICT_TBL", &keys, "");
}

int Save_Type_Menu(const std::string& session_id, const std::string& type_id, const std::string& data_type) {
  // Covers a type changed from "C" to another letter: its earlier menu row goes in the same save.
  if (!is_code_type(data_type)) return Delete_Type_Menu(session_id, type_id);
  const std::string dict_id = Type_Dict_Id(type_id);
  std::unique_ptr<O_Menu_Item> item = o_main_menu::Create_popup_Menu_Item();
  item->SetId(dict_id);
  item->SetFather_Id(kDict_Codes_Menu_Id);
  // No captions or form are stored in the row. The captions come from the dictionary named by
  // DICT_ID, and that entry's Form_id names the codes screen.
  item->SetACaption("");
  item->SetLCaption("");
  item->SetDict_Id(dict_id);
  item->SetForm_id("");
  item->SetForm_Param("DICT_TYPE_ID;" + Trim_Text(type_id));
  item->SetAccess_Type(READ_WRITE_ACCESS);
  return Save_Menu_Item_Row(session_id, kSys_Module, *item);
}

int Delete_Type_Menu(const std::string& session_id, const std::string& type_id) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("MENU_ID", Type_Dict_Id(type_id));
  return Delete_Table_Recs(session_id, "S_MENU_TBL", &keys, "");
}

void Apply_Type_Menu(o_main_menu* menu, const std::string& session_id, const std::string& type_id, bool code_type) {
  if (menu == nullptr) return;
  const std::string dict_id = Type_Dict_Id(type_id);
  if (!code_type) {
    menu->Delete_Menu(dict_id);
    return;
  }
  O_Menu_Item* father = menu->Get_Menu_Item(kDict_Codes_Menu_Id);
  if (father == nullptr) return;
  O_Menu_Item* item = menu->Get_Menu_Item(dict_id);
  if (item == nullptr) {
    std::unique_ptr<O_Menu_Item> made = menu->Create_Menu_Item();
    made->SetId(dict_id);
    made->SetFather_Id(father->Id());
    made->SetAccess_Type(READ_WRITE_ACCESS);
    // The father takes ownership of the new item; the pointer returned is only borrowed, and null
    // means there is nothing to set up.
    item = father->Insert_Menu(std::move(made));
    if (item == nullptr) return;
  }
  item->SetDict_Id(dict_id);
  item->SetForm_Param("DICT_TYPE_ID;" + Trim_Text(type_id));
  // Reads the session's entry, so Apply_Type_Dict has to run first; otherwise the item would get
  // the old definition or none. Set_Dict_Prop and Assign_Caption follow because they work from
  // this dictionary.
  item->SetDict(Get_Dict_By_Id(session_id, dict_id));
  item->SetEnabled(true);
  item->Perm().Assign(father->Perm());
  item->Set_Dict_Prop();
  item->Assign_Caption();
  father->Adjust_Order_List();
}

T_Logic Type_Has_Codes(const std::string& session_id, const std::string& type_id) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("DICT_TYPE_ID", Trim_Text(type_id));
  // Only the existence of a row matters, so no fields are asked for. Status 0 means one was found;
  // any other status gives "0".
  return Get_Table_Rec(session_id, kCodes_Table, &keys, nullptr, "") == 0 ? kLogicTrue : kLogicFalse;
}

}  // namespace vdo
