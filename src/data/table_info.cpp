// The table catalogue: the system tables joining it on first use, its
// lookups and the memo of names not found.
#include "data/table_info.h"

#include <set>

#include "core/text.h"
#include "data/sys_tables.h"

namespace vdo {
namespace {

// The catalogue with the system tables in it: the first use makes the
// system tables' data module, whose entries join the store first.
O_Tables_Info& catalogue() {
  System_Tables();
  return Catalogue_Entries();
}

// Names looked up and not found, upper-cased; freed at program end.
std::set<std::string>& missing_names() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

O_Tables_Info& Tables_Info() { return catalogue(); }

O_Table_Info* Create_Table_Info(const std::string& name) {
  catalogue();
  return Add_Catalogue_Entry(name);
}

void Free_Table_Info(O_Table_Info* info) {
  if (info == nullptr) return;
  std::unique_ptr<O_Table_Info> freed = Catalogue_Entries().Remove(info);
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
  return missing_names().count(Upper_Text(name)) > 0;
}

void Add_Missing_Table_Name(const std::string& name) { missing_names().insert(Upper_Text(name)); }

O_Table_Info* Get_Table_Info(const std::string& /*session_id*/, const std::string& name) {
  if (Is_Empty_Text(name) || Is_Missing_Table_Name(name)) return nullptr;
  return Find_Table_Info_By_Name(name);
}

}  // namespace vdo
