// Physical table names, owner-qualified names, the connection of a table
// and the existence check of a table.
#include "data/table_names.h"

#include <string>
#include <unordered_map>

#include "core/db_data.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "data/session_connections.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/table_info.h"

namespace vdo {
namespace {

bool is_system_db_type(T_DB_TYPE type) {
  return type == LOC_DB_TYPE || type == CONFIG_DB_TYPE || type == SYS_DB_TYPE;
}

}  // namespace

// ---- Names

std::string Get_Table_Comp_Id(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return Get_Session_Comp_Id(session_id);
  if (is_system_db_type(info->DB_Type())) return "000";
  if (info->Is_Consolid == kLogicTrue) return Get_Session_Consolid_Comp_Id(session_id);
  return Get_Session_Comp_Id(session_id);
}

std::string Get_Table_Name_Comp_Id(const std::string& session_id, const O_Table_Info* info) {
  if (Main_Data().is_multi_comp)
    return info != nullptr && is_system_db_type(info->DB_Type()) ? "000" : "001";
  return Get_Table_Comp_Id(session_id, info);
}

std::string Table_Name_Head(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type) {
  return "A" + prefix + Base36_Code2(comp_id) + DB_Type2No_Text(db_type);
}

namespace {

// The names already composed, by their parts: every statement names its
// table again, and composing (the company in base 36, the name check) costs
// more than finding it. The parts are the key, so a change of company,
// module prefix, kind or table id finds another name. Bounded: emptied
// when full.
constexpr std::size_t kComposed_Names_Max = 4096;

std::string composed_name_key(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type,
                              const std::string& table_id) {
  // Each part after its length, so that no two sets of parts share a key.
  std::string key = std::to_string(static_cast<int>(db_type));
  for (const std::string* part : {&prefix, &comp_id, &table_id}) {
    key += '/';
    key += std::to_string(part->size());
    key += ':';
    key += *part;
  }
  return key;
}

std::string compose_table_name(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type,
                               const std::string& table_id);

}  // namespace

std::string Compose_Table_Name(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type,
                               const std::string& table_id) {
  thread_local std::unordered_map<std::string, std::string> composed;
  std::string key = composed_name_key(prefix, comp_id, db_type, table_id);
  if (const auto it = composed.find(key); it != composed.end()) return it->second;
  std::string name = compose_table_name(prefix, comp_id, db_type, table_id);
  if (composed.size() >= kComposed_Names_Max) composed.clear();
  composed.emplace(std::move(key), name);
  return name;
}

namespace {

std::string compose_table_name(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type,
                               const std::string& table_id) {
  std::string name;
  if (db_type == NO_DB_TYPE) {
    name = "A" + comp_id + table_id;
  } else {
    if (Is_Empty_Text(table_id) || Is_Empty_Text(prefix) || Is_Empty_Text(comp_id)) return "";
    name = Table_Name_Head(prefix, comp_id, db_type) + table_id;
  }
  return Is_Identifier_Text(name) ? name : std::string();
}

}  // namespace

std::string Build_Absolute_Table_Name(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return "";
  const std::string table_id = info->GetTable_Id();
  const T_DB_TYPE db_type = info->DB_Type();
  if (is_system_db_type(db_type)) return Compose_Table_Name("00", "000", db_type, table_id);

  std::string prefix;
  switch (info->Name_type) {
    case ntnone:
      prefix = Table_Module_Id(info->GetModule_Id());
      break;
    case ntNoModule:
      break;
    case ntDefault_module:
      prefix = "00";
      break;
    case ntGeneric_module:
      prefix = "XX";
      break;
  }
  return Compose_Table_Name(prefix, Get_Table_Name_Comp_Id(session_id, info), db_type, table_id);
}

std::string Absolute_Table_Name(const std::string& session_id, const O_Table_Info* info) {
  return Build_Absolute_Table_Name(session_id, info);
}

std::string Owner_Qualified_Name(const std::string& session_id, O_DB_Info* db, const std::string& name) {
  if (db == nullptr) return "";
  if (!db->Connected() && db->Open_DB() != 0) return "";
  const O_Table_Info* info = Get_Table_Info(session_id, name);
  if (info == nullptr) return "";
  const std::string physical = Build_Absolute_Table_Name(session_id, info);
  if (Dialect_Named(db->Driver_Name()).owner_is_user) return db->User_Name().empty() ? physical : db->User_Name() + "." + physical;
  return db->DB_Owner() + physical;
}

std::string Table_Owner_Name(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return "";
  return Owner_Qualified_Name(session_id, Get_Table_Info_DB_Info(session_id, info), info->Name());
}

// The table's connection is looked up once for the owner and the database
// name (Table_Owner_Name would look it up again).
std::string Table_Full_Name(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return "";
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
  std::string name = Owner_Qualified_Name(session_id, db, info->Name());
  if (db != nullptr && Dialect_Named(db->Driver_Name()).database_qualified && !db->DB_Owner().empty())
    name = db->SQL_DB_Name() + "." + name;
  return name;
}

// ---- Connections

O_DB_Info* Get_Table_DB_Info(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return nullptr;
  if (info->Has_Separate_DB == kLogicTrue && Is_Empty_DB_Data(info->DB_Data) == kLogicFalse) {
    if (O_DB_Info* own = Session_Connections().Get_DB_Info_By_DB_Data(session_id, info->DB_Data)) return own;
  }
  return Session_Connections().Get_Session_DB_Info(session_id, info->GetModule_Id(), Get_Table_Name_Comp_Id(session_id, info),
                             info->DB_Type());
}

O_DB_Info* Get_Table_Info_DB_Info(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return nullptr;
  O_DB_Info* db = nullptr;
  if (info->Has_Separate_DB == kLogicTrue && !Is_Empty_Text(info->DB_Data.Driver_Name))
    db = Session_Connections().Get_DB_Info_By_DB_Data(session_id, info->DB_Data);
  if (db == nullptr) db = Get_Table_DB_Info(session_id, info);
  if (db != nullptr && !db->Connected()) db->Open_DB();
  return db;
}

// ---- Existence

int Check_Table_Info_Exist(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return kErr_No_Table;
  if (info->Table_Is_Exist() == ltOn) return 0;
  if (info->Table_Is_Exist() == ltOff) return kErr_No_Table;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
  if (db == nullptr) return kErr_No_Table;
  // Only the database's own answer is kept: a connection that cannot be
  // opened now says nothing about the table, and is reported as the open
  // failure it is (a data file or folder that cannot be opened or made).
  const int rc = db->Table_Exist(Build_Absolute_Table_Name(session_id, info));
  if (rc == 0 || rc == kErr_No_Table) info->SetTable_Is_Exist(rc == 0 ? ltOn : ltOff);
  if (rc == kErr_Cannot_Open_Db) return rc;
  return rc == 0 ? 0 : kErr_No_Table;
}

int Table_Info_Exist(const std::string& session_id, const std::string& name) {
  const O_Table_Info* info = Get_Table_Info(session_id, name);
  if (info == nullptr) return kErr_Table_Not_Found;
  return Check_Table_Info_Exist(session_id, info);
}

}  // namespace vdo
