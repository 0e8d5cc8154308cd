// Module records, configuration rows, company activation and the
// dictionary-module map.
#include "modules/module_config.h"

#include <algorithm>
#include <memory>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/session_records.h"
#include "data/statements.h"
#include "data/table_names.h"
#include "modules/dll_module.h"
#include "session/basic_session.h"
#include "session/defaults.h"
#include "session/user_type.h"
#include "session/users.h"

namespace vdo {
namespace {

// Brings modules into use and works out which extra code columns their tables carry. Create_Module
// lists a record and passes it through Init_Once and Load_Definitions, which reads or writes the
// configuration row and then registers the definitions; Load_Modules_Config does the row part for
// many ids with one read. Both paths share Configured_Modules(), so an id handled by one is
// skipped by the other. On the dictionary side, rows flow from the table into Dict_Module_Map(),
// from there into the distributed-dictionary list, and Add_Distr_Columns turns that list into
// column definitions.
constexpr const char* kConfig_Tbl = "S_CONFIG_TBL";
constexpr const char* kDict_Module_Tbl = "S_DICT_MODULE_TBL";
// The narrowest distribution column: codes of short formats may grow.
constexpr int kMin_Distr_Width = 50;

// Exact comparison, case included, which is why Load_Modules_Config and Merge_Module_Ids
// upper-case an id before asking.
bool holds(const TStringList& list, const std::string& line) {
  return std::find(list.begin(), list.end(), line) != list.end();
}

void remove_line(TStringList& list, const std::string& line) {
  list.erase(std::remove(list.begin(), list.end(), line), list.end());
}

// The session's record of the id, made, listed and named from the listed
// modules when there is none (not initialised).
O_Module* listed_module(const std::string& session_id, const std::string& module_id) {
  if (O_Module* module = Get_Module(session_id, module_id)) return module;
  auto module = std::make_unique<O_Module>(session_id, module_id);
  module->Module_Name().Assign(Get_Module_AName(module_id), Get_Module_LName(module_id));
  return Modules_List().Add(std::move(module));
}

// The entry the session's company list holds for the dictionary, shared
// with that list; a non-owning handle when the entry lives elsewhere (the
// list it lives in outlasts the distributed-dictionary list's use of it).
std::shared_ptr<O_Dict> shared_entry(const std::string& session_id, O_Dict* dict) {
  if (o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id)) {
    O_comp_Dict_List* list = lists->get_comp_list(Get_Session_Comp_Id(session_id));
    const int index = list->Get_index(dict->Id());
    // The index is found by id, so the pointers are compared too: an entry with the same id but
    // another object must not be shared in place of this one.
    if (index >= 0 && list->Get_Item(index) == dict) return list->Get_Shared(index);
  }
  // The aliasing constructor with an empty owner gives a pointer that reads as the dictionary but
  // has no reference count and never deletes it.
  return std::shared_ptr<O_Dict>(std::shared_ptr<O_Dict>(), dict);
}

}  // namespace

TStringList& Configured_Modules() {
  // One list for the whole process rather than one per session, built on the first call.
  static TStringList list;
  return list;
}

// ---------------------------------------------------------------------------
// Module records

O_Module* Get_Or_Load_Module(const std::string& session_id, const std::string& module_id) {
  if (O_Module* module = Get_Module(session_id, module_id)) return module;
  return Create_Module(session_id, module_id);
}

O_Module* Create_Module(const std::string& session_id, const std::string& module_id) {
  if (O_Module* module = Get_Module(session_id, module_id)) return module;
  O_Module* module = Modules_List().Add(std::make_unique<O_Module>(session_id, module_id));
  // The record is listed before it is initialised, so a lookup of the same module during
  // registration can find it instead of making a second one. The status is not used: the caller
  // gets the record either way.
  Init_Once(*module, module->Module_Id() == Upper_Text(Main_Module_Id()));
  return module;
}

int Init_Once(O_Module& module, bool run) {
  if (module.Init_Flag() == kLogicTrue) return 0;
  const int rc = Load_Definitions(module, run);
  // Set only after the definitions are loaded, so while Load_Definitions runs the module still
  // reads as not initialised.
  if (rc == 0) module.SetInit_Flag(kLogicTrue);
  return rc;
}

int Load_Definitions(O_Module& module, bool run) {
  // The row comes before the registration, so the record already has its stored properties when
  // the definitions are registered. A failed read does not stop the registration.
  if (module.Consolid_Module() == kLogicFalse && module.Module_Id() != "00") Load_Module_Config(module);
  // A module without data module has nothing to register (-2): still used.
  Register_Module_By_Id(module.Module_Id(), run);
  return 0;
}

int Load_Module_Config(O_Module& module) {
  const std::string id = module.Module_Id();
  if (Id_Has_Control_Char(id)) return kErr_Invalid_Data;
  if (holds(Configured_Modules(), id)) return 0;
  // Noted before the table check and the read, so a missing table or a failed read is not tried
  // again while the id stays in the list.
  Configured_Modules().push_back(id);
  const std::string& session_id = module.session_id();
  if (Check_Table_Exist(session_id, kConfig_Tbl) != 0) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", id);
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, kConfig_Tbl, &keys, &row, "");
  if (rc == 0) {
    module.Read_Module_Property(row);
    return 0;
  }
  // Only a definite "no such row" leads to a write; after any other failure a row may well exist,
  // and adding one could duplicate it.
  if (rc != kErr_No_Data) return rc;
  Debug_Message("Module " + id + " Has no record in configuration table");
  return Add_Config_Rec(module);
}

int Add_Config_Rec(const O_Module& module) {
  if (Check_Table_Exist(module.session_id(), kConfig_Tbl) != 0) return 0;
  std::unique_ptr<O_Flds> rec = module.Module_Properties2Flds();
  return Add_Table_Rec_No_Std(module.session_id(), kConfig_Tbl, *rec);
}

int Add_Module_Config_Rec(const std::string& session_id, const std::string& module_id) {
  // This record never enters Modules_List(); apart from the names assigned below, the row holds
  // what the constructor sets.
  O_Module module(session_id, module_id);
  module.Module_Name().Assign(Get_Module_AName(module_id), Get_Module_LName(module_id));
  return Add_Config_Rec(module);
}

int Load_Modules_Config(const std::string& session_id, TStringList& ids) {
  if (ids.empty()) return 0;
  // Runs backwards because erasing shifts only the entries already visited. It also drops repeats:
  // with {"GL", "gl"}, the last entry becomes "GL" and is noted as configured, then the first is
  // found there and erased, leaving one "GL".
  for (std::size_t i = ids.size(); i-- > 0;) {
    const std::string id = Upper_Text(ids[i]);
    if (Id_Has_Control_Char(id)) {
      Write_Err_Log(session_id, "Module id with a control character refused in configuration");
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ids[i] = id;
    if (holds(Configured_Modules(), id)) {
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Configured_Modules().push_back(id);
    listed_module(session_id, id);
  }
  // The empty case must leave here, since the statement below would otherwise end in a bare
  // "Where".
  if (ids.empty() || Check_Table_Exist(session_id, kConfig_Tbl) != 0) {
    for (const std::string& id : ids) Add_Module_Config_Rec(session_id, id);
    return 0;
  }

  O_Query query;
  query.SQL() = {"SELECT A.*", "From &S_CONFIG_TBL A", "Where "};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Two ids give "A.MODULE_ID = :MC_ID1 OR A.MODULE_ID = :MC_ID2", with each parameter name
    // matching its bound value.
    const std::string name = "MC_ID" + std::to_string(i + 1);
    query.Params().Set_Text(name, ids[i]);
    query.SQL().push_back(std::string(i == 0 ? "A.MODULE_ID = :" : "OR A.MODULE_ID = :") + name);
  }
  query.SQL().push_back("Order By A.MODULE_ID");
  const int rc = query.Open_Query(session_id);
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string id = Upper_Text(query.AsText_trim("MODULE_ID"));
    std::unique_ptr<O_Flds> row = query.Get_Current_Flds();
    listed_module(session_id, id)->Read_Module_Property(*row);
    // Ids with a row leave the list, so what remains after the loop is exactly those that need one
    // written. The id is trimmed and upper-cased above so that it matches the list's form.
    remove_line(ids, id);
  }
  for (const std::string& id : ids) Add_Module_Config_Rec(session_id, id);
  return rc;
}

int Load_Registered_Modules_Config(const std::string& session_id) {
  TStringList ids;
  Merge_Module_Ids(Loaded_Module_Ids(), ids);
  Merge_Module_Ids(Init_Module_Ids(), ids);
  Merge_Module_Ids(Registered_Module_Ids(), ids);
  return Load_Modules_Config(session_id, ids);
}

void Merge_Module_Ids(const TStringList& source, TStringList& target) {
  for (const std::string& line : source) {
    const std::string id = Upper_Text(line);
    if (!holds(target, id)) target.push_back(id);
  }
}

void Set_Module_Periods_Form(const std::string& session_id, const std::string& module_id,
                             const std::string& form_name) {
  Create_Module(session_id, module_id)->SetPeriods_Form_Name(form_name);
}

// ---------------------------------------------------------------------------
// Companies

O_Company* Activate_Module_Company(const std::string& session_id, const std::string& module_id,
                                   const std::string& comp_id) {
  if (Get_Module(session_id, module_id) == nullptr) return nullptr;
  O_Company* company = Get_Company(session_id, module_id, comp_id);
  // A company that could not be loaded is told by Load_Result, not by a null pointer. Both checks
  // come before the settings below, so a null answer leaves those untouched.
  if (company->Load_Result() != 0) return nullptr;
  Set_Session_Comp_Id(session_id, comp_id);
  company->Setactive_comp(kLogicTrue);
  if (!Trim_Text(company->System_Prefix()).empty()) Set_Session_Site_Id_Prefix(session_id, company->System_Prefix());
  // Most general first, so the narrower rows win.
  Load_Dict_Perms(session_id, "NO", "NO");
  Load_Dict_Perms(session_id, comp_id, "NO");
  Load_Dict_Perms(session_id, comp_id, Get_Session_User_Id(session_id));
  Main_Data().Date_Type = company->Date_Type();
  // Trimmed only to test for a blank id; the id is passed on as the company holds it.
  if (const std::string consolid = Trim_Text(company->Consolid_Comp_Id()); !consolid.empty()) {
    Set_Session_Consolid_Comp_Id(session_id, company->Consolid_Comp_Id());
    Get_Company(session_id, module_id, company->Consolid_Comp_Id());
  }
  return company;
}

int Get_Module_Comp_Names(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                          std::string& a_title, std::string& l_title) {
  bool found = false;
  if (const O_Module* module = Get_Module(session_id, module_id)) {
    a_title = module->Module_Name().AText() + "   ";
    l_title = module->Module_Name().LText() + "   ";
    found = true;
  }
  const O_Company* company = Get_Company(session_id, module_id, comp_id);
  if (company->Load_Result() == 0) {
    // Appended, not assigned: "Sales" and "North" give "Sales   North", but without a module
    // record the name follows whatever the caller's titles already held.
    a_title += company->Comp_name().AText();
    l_title += company->Comp_name().LText();
    found = true;
  }
  return found ? 0 : -1;
}

void Apply_Company_Defaults(const std::string& session_id) {
  O_Defaults* defaults = Get_Session_Defaults(session_id);
  if (defaults == nullptr) return;
  // Copied from the general to the particular, so the order matters. Without an active company
  // only the user's defaults are taken, and without a logged-in user only the company's.
  if (const O_Company* company = Get_Active_Company(session_id)) {
    defaults->Copy_From_Defaults(company->Main_Comp_Defaults());
    defaults->Copy_From_Defaults(company->Comp_Defaults());
  }
  if (!Trim_Text(Current_User().Id()).empty()) defaults->Copy_From_Defaults(Current_User().Defaults());
}

// ---------------------------------------------------------------------------
// Dictionary-module map

O_Data_Table& Dict_Module_Map() {
  static O_Data_Table map;
  return map;
}

// The map's rows carry no COMP_ID, so Fill_Module_Distr_Dicts cannot tell whose they are; for
// another company the map has to be emptied or loaded again.
void Forget_Dict_Module_Map() { Dict_Module_Map().Clear(); }

int Load_Dict_Module_Table(const std::string& session_id) {
  if (Table_Info_Exist(session_id, kDict_Module_Tbl) != 0) return 0;
  const std::string comp_id = Get_Session_Comp_Id(session_id);
  if (Id_Has_Control_Char(comp_id)) return kErr_Company_Not_Exist;
  O_Data_Table& map = Dict_Module_Map();
  // Cleared only after the table and id checks, so those exits keep the old rows. If the query
  // then fails, the map stays empty and the next fill tries again.
  map.Clear();
  O_Query query;
  query.SQL() = {"SELECT DICT_ID,DICT_MODULE_ID,MODULE_ID", "From &S_DICT_MODULE_TBL A", "where COMP_ID = :DM_COMP",
                 "order By DICT_MODULE_ID,DICT_ID"};
  query.Params().Set_Text("DM_COMP", comp_id);
  const int rc = query.Open_Query(session_id);
  if (rc == 0) Query2Data_Table(query, map);
  return rc;
}

int Fill_Module_Distr_Dicts(const std::string& session_id, const std::string& module_id,
                            O_module_Dict_List& target) {
  int rc = 0;
  O_Data_Table& map = Dict_Module_Map();
  // Empty stands for "not loaded", so a company without rows has the table read on each call.
  if (map.Rows_Count() == 0) rc = Load_Dict_Module_Table(session_id);
  target.clear();
  for (int row = 0; row < map.Rows_Count(); ++row) {
    // The cell is trimmed but module_id is compared as given, so it must come without blanks and
    // in the stored case.
    if (Trim_Text(map.Get_Cell_AsText("DICT_MODULE_ID", row)) != module_id) continue;
    // The owning module comes first, so its definitions are registered before the dictionary is
    // looked up.
    Create_Module(session_id, Trim_Text(map.Get_Cell_AsText("MODULE_ID", row)));
    O_Dict* dict = Get_Dict_By_Id(session_id, Trim_Text(map.Get_Cell_AsText("DICT_ID", row)));
    if (dict == nullptr) continue;
    // Set on the dictionary object itself, so other holders of the same object see the mark too.
    dict->is_distr = kLogicTrue;
    target.Add(shared_entry(session_id, dict));
  }
  return rc;
}

int Load_Module_Distr_Dicts(const std::string& session_id, const std::string& module_id) {
  // The list is shared and refilled on each call, so a caller must finish with one module's
  // dictionaries before loading another's.
  return Fill_Module_Distr_Dicts(session_id, module_id, Distr_Dict_List());
}

int Add_Distr_Columns(const std::string& session_id, const O_Table_Info* info) {
  if (info == nullptr) return 0;
  Load_Module_Distr_Dicts(session_id, info->GetModule_Id());
  TStringList columns;
  const O_module_Dict_List& dicts = Distr_Dict_List();
  for (int i = 0; i < dicts.count(); ++i) {
    const O_Dict* dict = dicts.Get_Item(i);
    if (dict == nullptr) continue;
    // A code length of 12 gives max(12, 50) = 50, so a column named DA_DEPT is asked for as
    // "DA_DEPT;C;50"; a length of 80 gives "DA_DEPT;C;80".
    const int width = std::max(dict->Format().Length(), kMin_Distr_Width);
    columns.push_back(dict->Distr_Fld_name() + ";C;" + std::to_string(width));
  }
  if (columns.empty()) return 0;
  return Add_Missing_Columns(session_id, info, &columns);
}

int Add_Distr_Columns_By_Name(const std::string& session_id, const std::string& table_name) {
  // A null table info needs no check here, as Add_Distr_Columns answers it with 0.
  return Add_Distr_Columns(session_id, Get_Table_Info(session_id, table_name));
}

void Register_Module_Config_Schema() {
  constexpr int kName = 100;
  // The column names must stay in step with the literals used above, such as MODULE_ID in the key
  // and the query of the configuration read.
  Add_Table_Schema_Columns(kConfig_Tbl,
                           {Text_Col("MODULE_ID", 10), Text_Col("MODULE_SIG", 10), Text_Col("MODU_ANAME", kName),
                            Text_Col("MODU_LNAME", kName), Text_Col("EXE_NAME", kName), Logic_Col("INSTALLED"),
                            Text_Col("CUST_ANAME", kName), Text_Col("CUST_LNAME", kName)},
                           {"MODULE_ID"});
  // DICT_MODULE_ID is the module that receives the dictionary and is what the fill filters on;
  // MODULE_ID is the one brought into use to supply it.
  Add_Table_Schema_Columns(kDict_Module_Tbl,
                           {Text_Col("COMP_ID", 10), Text_Col("DICT_ID", kName), Text_Col("DICT_MODULE_ID", 10),
                            Text_Col("MODULE_ID", 10), Logic_Col("DD_ON")},
                           {"COMP_ID", "DICT_MODULE_ID", "DICT_ID"});
}

}  // namespace vdo
