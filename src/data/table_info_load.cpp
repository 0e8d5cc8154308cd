// The run-time entries of the table catalogue: the rows of S_SYS_TABLE_TBL
// read into entries and written from them.
#include "data/table_info_load.h"

#include "core/db_data.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// Whether the rows have been loaded in this run.
bool sys_table_infos_loaded = false;

}  // namespace

O_Table_Info* Find_Module_Table_Info(const std::string& session_id, const std::string& module_id,
                                     const std::string& name) {
  // A blank name returns null without being recorded as missing. A name recorded by an earlier
  // miss stops here, before any lookup or load.
  if (Is_Empty_Text(name) || Is_Missing_Table_Name(name)) return nullptr;
  O_Table_Info* info = Get_Table_Info(session_id, name);
  if (info == nullptr) info = Find_Table_Info_By_Id(module_id, name);
  // The flag stays false while S_SYS_TABLE_TBL does not exist, so each newly missed name tries the
  // load again. Once it is true, a miss costs only the two lookups above.
  if (info == nullptr && !sys_table_infos_loaded) {
    Load_Sys_Table_Infos(session_id);
    info = Find_Table_Info_By_Name(name);
  }
  if (info == nullptr) Add_Missing_Table_Name(name);
  return info;
}

// ---- Entries from S_SYS_TABLE_TBL

bool Sys_Table_Infos_Loaded() { return sys_table_infos_loaded; }

int Load_Sys_Table_Infos(const std::string& session_id) {
  if (int rc = Table_Info_Exist(session_id, "S_SYS_TABLE_TBL"); rc != 0) return rc;
  // Set before the select runs, so a refused select also counts as loaded and lookups do not
  // repeat it. A direct call still reads the rows again, since nothing here tests the flag.
  sys_table_infos_loaded = true;

  O_Query query;
  query.SQL() = {"select A.* ", "from &S_SYS_TABLE_TBL A", "order by A.TABLE_INFO_NAME"};
  const int rc = query.Open_Query(session_id);
  for (; !query.Eof(); query.Next()) {
    const std::unique_ptr<O_Flds> row = query.GetFlds();
    const std::string name = row->Name_AsText_trim("TABLE_INFO_NAME");
    // A row without a name would make an entry no lookup can reach.
    if (name.empty()) continue;
    // Searching first lets a second load, or a second row of the same name, override the existing
    // entry instead of adding a twin. If the first row gives a TABLE_ID and the second leaves it
    // blank, the first one's id stays.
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
  // The effective module is written, not the stored one: a SYS entry with a blank module gets "00"
  // in its row.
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

// An empty module id switches off the module filter, so every entry is saved.
int Save_All_Table_Infos(const std::string& session_id) { return Save_Module_Table_Infos(session_id, ""); }

int Save_Module_Table_Infos(const std::string& session_id, const std::string& module_id) {
  const O_Tables_Info& list = Tables_Info();
  for (int i = 0; i < list.count(); ++i) {
    const O_Table_Info* info = list.Get_table(i);
    if (info == nullptr || (!module_id.empty() && info->GetModule_Id() != module_id)) continue;
    // A refused row ends the save: the caller's transaction takes none back.
    if (const int rc = Save_Table_Info(session_id, *info); rc != 0) return rc;
  }
  return 0;
}

T_Logic Table_Has_No_Rows(const std::string& session_id, const O_Table_Info& info) {
  return Get_Table_Rec_By_Values(session_id, info.Name(), "", "", nullptr, "") == 0 ? kLogicFalse : kLogicTrue;
}

void Table_Info_From_Flds(O_Table_Info& info, const O_Flds& row) {
  auto text = [&row](const char* column) { return row.Name_AsText(column); };
  if (!Is_Empty_Text(text("TABLE_INFO_NAME"))) info.SetName(text("TABLE_INFO_NAME"));
  if (!Is_Empty_Text(text("DB_TYPE"))) info.SetDB_Type(Text2DB_Type(Trim_Text(text("DB_TYPE"))));
  // The fallback is the stored module, not `GetModule_Id`, so a derived "00" or company module is
  // not fixed into the entry and still follows its DB type or `Comp_Info`.
  info.SetModule_Id(Text_Or_Default(text("MODULE_ID"), info.Module_Id()));
  info.SetTable_Id(Text_Or_Default(text("TABLE_ID"), info.Table_Id()));
  info.SetDict_Id(Text_Or_Default(text("DICT_ID"), info.Dict_Id()));
  // Unlike the texts, both flags are replaced unconditionally. A DATA entry declared with
  // `Is_Consolid` "1" drops to "0" when the row lacks the column, and `Get_Table_Comp_Id` then
  // gives the session's own company.
  info.Visible = row.Name_AsLogic("IS_VISIBLE");
  info.Is_Consolid = row.Name_AsLogic("IS_CONSOLID");
  info.Logical_Name().Assign(Text_Or_Default(text("ANAME"), info.Logical_Name().AText()),
                             Text_Or_Default(text("LNAME"), info.Logical_Name().LText()));
  Data_Flds2DB_Data(row, info.DB_Data);
}

}  // namespace vdo
