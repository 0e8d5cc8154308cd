// The table catalogue: entries, the catalogue list, its lookups and the
// run-time entries of S_SYS_TABLE_TBL.
#include "data/table_info.h"

#include <set>

#include "core/db_data.h"
#include "core/globals.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/sys_tables.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// The process-wide state of the catalogue, freed at program end.
struct Catalogue_State {
  O_Tables_Info list;
  std::set<std::string> missing_names;  // upper-cased
  bool sys_table_infos_loaded = false;
};

Catalogue_State& state() {
  static Catalogue_State s;
  return s;
}

// The catalogue with the system tables in it: the first use makes the
// system tables' data module, whose entries come back here (the flag is
// already set then) to join the catalogue first.
O_Tables_Info& catalogue() {
  static bool system_tables_asked = false;
  if (!system_tables_asked) {
    system_tables_asked = true;
    System_Tables();
  }
  return state().list;
}

bool is_system_db_type(T_DB_TYPE type) {
  return type == LOC_DB_TYPE || type == CONFIG_DB_TYPE || type == SYS_DB_TYPE;
}

}  // namespace

// ---- O_Table_Field_Item, O_Table_Fields

void O_Table_Field_Item::SetData_AFld_Name(const std::string& v) {
  F_AFld_Name = v;
  if (F_LFld_Name.empty()) F_LFld_Name = v;
}

std::string O_Table_Field_Item::Display_Name(const std::string& fallback) const {
  if (!F_AFld_Name.empty()) return F_AFld_Name;
  if (!F_Dict_Id.empty()) return F_Dict_Id;
  return fallback;
}

O_Table_Field_Item* O_Table_Fields::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return f_items[index].get();
}

O_Table_Field_Item* O_Table_Fields::Add() {
  f_items.push_back(std::make_unique<O_Table_Field_Item>(Count() + 1));
  return f_items.back().get();
}

// ---- O_Table_Info

O_Table_Info::O_Table_Info() { Clear_DB_Data(DB_Data); }

void O_Table_Info::SetName(const std::string& name) { F_Name = Upper_Text(name); }

std::string O_Table_Info::GetModule_Id() const {
  if (!Is_Empty_Text(F_Module_Id)) return F_Module_Id;
  if (is_system_db_type(F_DB_Type)) return "00";
  if (F_Comp_Info != nullptr) return F_Comp_Info->Module_Id();
  return "";
}

void O_Table_Info::SetDB_Type(T_DB_TYPE v) {
  F_DB_Type = v;
  DB_Data.DB_Type = v;
}

std::string O_Table_Info::GetTable_Id() const { return Trim_Upper_Text(F_Table_Id); }

void O_Table_Info::SetTable_Id(const std::string& v) { F_Table_Id = Upper_Text(v); }

void O_Table_Info::SetDict_Id(const std::string& v) { F_Dict_Id = Upper_Text(v); }

void O_Table_Info::SetTable_Is_Exist(T_Logic_Type v) const {
  F_Table_Is_Exist = Main_Data().single_session ? v : ltNon;
}

void O_Table_Info::Assign(const O_Table_Info* other) {
  if (other == nullptr) {
    F_Table_Id.clear();
    return;
  }
  F_Module_Id = other->GetModule_Id();
  F_Table_Id = other->F_Table_Id;
  SetDB_Type(other->F_DB_Type);
  F_Logical_Name.Assign(other->F_Logical_Name.AText(), other->F_Logical_Name.LText());
  F_Dict_Id = other->F_Dict_Id;
  Master_Keys_Event = other->Master_Keys_Event;
  Visible = other->Visible;
  Is_Consolid = other->Is_Consolid;
  Table_Type = other->Table_Type;
  Has_Separate_DB = other->Has_Separate_DB;
  Copy_DB_Data(other->DB_Data, DB_Data);
}

std::unique_ptr<O_Flds> O_Table_Info::Get_Key_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  if (Master_Keys_Event) Master_Keys_Event(*flds);
  return flds;
}

bool O_Table_Info::is_ado() { return Main_Data().DBE() == dbeADO; }
bool O_Table_Info::is_bde() { return Main_Data().DBE() == dbeBDE; }
bool O_Table_Info::is_fdac() { return Main_Data().DBE() == dbeFDAC; }
bool O_Table_Info::is_express() { return Main_Data().DBE() == dbeExpress; }
bool O_Table_Info::is_sqlite() { return Main_Data().DBE() == dbeSqlite; }

// ---- O_Tables_Info

std::unique_ptr<O_Table_Info> O_Tables_Info::Set_table(int index, std::unique_ptr<O_Table_Info> info) {
  return set_obj(index, std::move(info));
}

O_Table_Info* O_Tables_Info::Add(std::unique_ptr<O_Table_Info> info) {
  if (!info || Get_By_Name_Or_Id(info->Name()) != nullptr) return nullptr;
  info->SetName(info->Name());
  info->SetTable_Id(info->Table_Id());
  O_Table_Info* added = info.get();
  add(std::move(info));
  return added;
}

O_Table_Info* O_Tables_Info::Get_By_Name_Or_Id(const std::string& key) const {
  const std::string upper = Upper_Text(key);
  if (upper.empty()) return nullptr;
  for (int i = 0; i < count(); ++i) {
    O_Table_Info* info = get_obj(i);
    if (info != nullptr && (info->Name() == upper || info->Table_Id() == upper)) return info;
  }
  return nullptr;
}

O_Tables_Info& Tables_Info() { return catalogue(); }

O_Table_Info* Create_Table_Info(const std::string& name) {
  auto info = std::make_unique<O_Table_Info>();
  O_Table_Info* created = info.get();
  catalogue().add(std::move(info));
  created->SetName(name);
  return created;
}

void Free_Table_Info(O_Table_Info* info) {
  if (info == nullptr) return;
  std::unique_ptr<O_Table_Info> freed = state().list.Remove(info);
}

// ---- Lookups

O_Table_Info* Find_Table_Info_By_Name(const std::string& name) {
  if (name.empty()) return nullptr;
  const O_Tables_Info& list = catalogue();
  for (int i = 0; i < list.count(); ++i) {
    O_Table_Info* info = list.get_obj(i);
    // Most names differ in length: those need no comparison of letters.
    if (info != nullptr && info->Name().size() == name.size() && compare_no_case(info->Name(), name) == 0)
      return info;
  }
  return nullptr;
}

O_Table_Info* Find_Table_Info_By_Module_Id(const std::string& module_id, const std::string& table_id) {
  const std::string id = Upper_Text(table_id);
  if (id.empty()) return nullptr;
  const O_Tables_Info& list = catalogue();
  for (int i = 0; i < list.count(); ++i) {
    O_Table_Info* info = list.get_obj(i);
    if (info != nullptr && info->GetTable_Id() == id && info->GetModule_Id() == module_id) return info;
  }
  return nullptr;
}

O_Table_Info* Find_Table_Info_By_Id(const std::string& module_id, const std::string& table_id) {
  if (Is_Empty_Text(table_id)) return nullptr;
  return Find_Table_Info_By_Module_Id(module_id, table_id);
}

bool Is_Missing_Table_Name(const std::string& name) {
  return state().missing_names.count(Upper_Text(name)) > 0;
}

void Add_Missing_Table_Name(const std::string& name) { state().missing_names.insert(Upper_Text(name)); }

O_Table_Info* Get_Table_Info(const std::string& /*session_id*/, const std::string& name) {
  if (Is_Empty_Text(name) || Is_Missing_Table_Name(name)) return nullptr;
  return Find_Table_Info_By_Name(name);
}

O_Table_Info* Find_Module_Table_Info(const std::string& session_id, const std::string& module_id,
                                     const std::string& name) {
  if (Is_Empty_Text(name) || Is_Missing_Table_Name(name)) return nullptr;
  O_Table_Info* info = Get_Table_Info(session_id, name);
  if (info == nullptr) info = Find_Table_Info_By_Id(module_id, name);
  if (info == nullptr && !state().sys_table_infos_loaded) {
    Load_Sys_Table_Infos(session_id);
    info = Find_Table_Info_By_Name(name);
  }
  if (info == nullptr) Add_Missing_Table_Name(name);
  return info;
}

// ---- Entries from S_SYS_TABLE_TBL

bool Sys_Table_Infos_Loaded() { return state().sys_table_infos_loaded; }

int Load_Sys_Table_Infos(const std::string& session_id) {
  if (int rc = Table_Info_Exist(session_id, "S_SYS_TABLE_TBL"); rc != 0) return rc;
  state().sys_table_infos_loaded = true;

  O_Query query;
  query.SQL() = {"select A.* ", "from &S_SYS_TABLE_TBL A", "order by A.TABLE_INFO_NAME"};
  const int rc = query.Open_Query(session_id);
  for (; !query.Eof(); query.Next()) {
    const std::unique_ptr<O_Flds> row = query.GetFlds();
    const std::string name = row->Name_AsText_trim("TABLE_INFO_NAME");
    // A row without a name would make an entry no lookup can reach.
    if (name.empty()) continue;
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    if (info == nullptr) info = Create_Table_Info(name);
    Table_Info_From_Flds(*info, *row);
  }
  query.Close();
  return rc;
}

int Save_Table_Info(const std::string& session_id, const O_Table_Info& info) {
  if (int rc = Table_Info_Exist(session_id, "S_SYS_TABLE_TBL"); rc != 0) return rc;
  O_Flds keys;
  keys.Add_Text_Fld("TABLE_INFO_NAME", info.Name());
  O_Flds values;
  values.Add_Text_Fld("TABLE_INFO_NAME", info.Name());
  values.Add_Text_Fld("MODULE_ID", info.GetModule_Id());
  values.Add_Text_Fld("COMP_ID", "NO");
  values.Add_Text_Fld("DICT_ID", info.Dict_Id());
  values.Add_Text_Fld("DB_TYPE", DB_Type2No_Text(info.DB_Type()));
  values.Add_Text_Fld("TABLE_ID", info.GetTable_Id());
  values.Add_Logic_Fld("IS_VISIBLE", info.Visible);
  values.Add_Text_Fld("ANAME", info.Logical_Name().AText());
  values.Add_Text_Fld("LNAME", info.Logical_Name().LText());
  return Save_Table_Rec(session_id, info.GetModule_Id(), "S_SYS_TABLE_TBL", &keys, values);
}

int Save_All_Table_Infos(const std::string& session_id) {
  int rc = 0;
  const O_Tables_Info& list = catalogue();
  for (int i = 0; i < list.count(); ++i)
    if (const O_Table_Info* info = list.Get_table(i)) rc = Save_Table_Info(session_id, *info);
  return rc;
}

T_Logic Table_Has_No_Rows(const std::string& session_id, const O_Table_Info& info) {
  return Get_Table_Rec_By_Values(session_id, info.Name(), "", "", nullptr, "") == 0 ? kLogicFalse : kLogicTrue;
}

void Table_Info_From_Flds(O_Table_Info& info, const O_Flds& row) {
  auto text = [&row](const char* column) { return row.Name_AsText(column); };
  if (!Is_Empty_Text(text("TABLE_INFO_NAME"))) info.SetName(text("TABLE_INFO_NAME"));
  if (!Is_Empty_Text(text("DB_TYPE"))) info.SetDB_Type(Text2DB_Type(Trim_Text(text("DB_TYPE"))));
  info.SetModule_Id(Text_Or_Default(text("MODULE_ID"), info.Module_Id()));
  info.SetTable_Id(Text_Or_Default(text("TABLE_ID"), info.Table_Id()));
  info.SetDict_Id(Text_Or_Default(text("DICT_ID"), info.Dict_Id()));
  info.Visible = row.Name_AsLogic("IS_VISIBLE");
  info.Is_Consolid = row.Name_AsLogic("IS_CONSOLID");
  info.Logical_Name().Assign(Text_Or_Default(text("ANAME"), info.Logical_Name().AText()),
                             Text_Or_Default(text("LNAME"), info.Logical_Name().LText()));
  Data_Flds2DB_Data(row, info.DB_Data);
}

}  // namespace vdo
