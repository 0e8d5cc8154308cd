// System-table utilities: mail table, record values, permission rows,
// table-field definitions, version check, local data locations, visible
// dictionaries.
#include "data/sys_table_utils.h"

#include <memory>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/session_connections.h"
#include "data/session_records.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// Adds the S_VALUES_TBL key of a record's values to the list.
void add_value_keys(const std::string& session_id, const std::string& dict_id, const std::string& rec_code,
                    O_Flds& keys) {
  // Reading and writing S_VALUES_TBL both start from this key, so a change here moves both.
  // FLD_NAME is left out, and the writer adds it itself.
  keys.Add_Text_Fld("DICT_ID", dict_id);
  keys.Add_Text_Fld("DICT_VAL", rec_code);
  keys.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
}

}  // namespace

int Check_Bareed_Table(const std::string& session_id) {
  if (Getuse_Bareed(session_id) != kLogicTrue) return -1;
  return Table_Info_Exist(session_id, "S_BAREED_TBL");
}

std::string Get_Dict_Value_Fld_Name(const std::string& session_id, const std::string& Dict_Id,
                                    const std::string& Rec_Code) {
  O_Flds keys;
  add_value_keys(session_id, Dict_Id, Rec_Code, keys);
  O_Flds row;
  // The key has no FLD_NAME, so a record with several stored values matches several rows and the
  // name comes from the one Get_Table_Rec hands back. Any nonzero status gives "", so a failed
  // read looks like a missing row.
  if (Get_Table_Rec(session_id, "S_VALUES_TBL", &keys, &row, "") != 0) return "";
  return row.get_text("FLD_NAME");
}

int Set_Dict_Value_Fld(const std::string& session_id, const std::string& Dict_Id, const std::string& Rec_Code,
                       const std::string& Value_Name, const std::string& Value) {
  O_Flds keys;
  add_value_keys(session_id, Dict_Id, Rec_Code, keys);
  // The value name completes the key: saving "COLOR" and then "SIZE" for one record leaves two
  // rows, while saving "COLOR" twice rewrites one.
  keys.Add_Text_Fld("FLD_NAME", Value_Name);
  O_Flds data;
  data.Add_Text_Fld("FLD_VAL", Value);
  return Save_Table_Rec(session_id, "00", "S_VALUES_TBL", &keys, data);
}

int Delete_User_Module_Perms(const std::string& session_id, const std::string& Module_Id,
                             const std::string& Comp_Id, const std::string& Obj_Type, const std::string& User_Id) {
  // Without this return a blank module id would be bound as it stands and the delete would run for
  // rows whose MODULE_ID is blank.
  if (Is_Empty_Text(Module_Id)) return 0;
  O_Query query;
  query.SQL() = {"delete From &S_User_Perm_Tbl", "where OBJ_TYPE=:UP_OBJ_TYPE", "and USER_ID=:UP_USER_ID",
                 "and COMP_ID=:UP_COMP_ID", "and MODULE_ID=:UP_MODULE_ID"};
  query.Params().Set_Text("UP_OBJ_TYPE", Obj_Type);
  query.Params().Set_Text("UP_USER_ID", User_Id);
  query.Params().Set_Text("UP_COMP_ID", Comp_Id);
  query.Params().Set_Text("UP_MODULE_ID", Module_Id);
  return query.Exec_Query(session_id);
}

int Load_Dict_Table_Fields(const std::string& session_id, const std::string& Dict_Id, const std::string& Form_Name,
                           const std::string& condition, O_Data_Table& table) {
  O_Flds values;
  // The comparison holds for every row with a non-null MODULE_ID. It supplies the Where, so the
  // filters added below can all begin with And.
  TStringList lines = {"Select A.*", "From &S_DICT_TABLE_FIELDS_TBL A", "Where A.MODULE_ID= A.MODULE_ID"};
  if (!Is_Empty_Text(Form_Name)) {
    values.Add_Text_Fld("TF_FORM_NAME", Form_Name);
    lines.push_back("And A.FORM_NAME=##TF_FORM_NAME");
  } else {
    values.Add_Text_Fld("TF_DICT_ID", Dict_Id);
    lines.push_back("And A.DICT_ID=##TF_DICT_ID");
  }
  // The caller gives the condition without a leading And. One that contains Or needs its own
  // brackets, because And binds tighter and the filter above would otherwise cover just its first
  // part.
  if (!condition.empty()) lines.push_back("And " + condition);
  lines.push_back("Order By A.CTRL_NAME");
  return Load_Sql2Data_Table_Flds(session_id, lines, &values, table);
}

int Check_Valid_Version(const std::string& version) {
  // Texts are compared character by character. With program version "3.20", "3.21" is refused and
  // "3.20" passes, but "3.9" is refused too because '9' is above '2'. Parts need equal digit
  // counts to rank as numbers.
  return version > Main_Data().Version_No() ? kErr_Old_Version : 0;
}

int Check_DB_Valid_Version(const std::string& session_id) {
  // Each early return answers 0, so a database that states no demand does not stop the program.
  // The table is tested first because the read below needs it.
  if (Check_Table_Exist(session_id, "S_Config_Tbl") != 0) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", Main_Module_Id());
  O_Flds row;
  if (Get_Table_Rec(session_id, "S_CONFIG_TBL", &keys, &row, "") != 0) return 0;
  const std::string version = row.get_text("VALID_VERSION");
  if (Is_Empty_Text(version)) return 0;
  return Check_Valid_Version(version);
}

int Loc_Table_Exist() { return Table_Info_Exist(Default_Session_Id(), "S_LOC_TBL"); }

int Has_Loc_Path_Pass(const std::string& session_id) {
  if (Session_Connections().Loc_DB_Is_Defined() == kLogicFalse) return -1;
  O_Query query;
  // A count without Group By yields one row even when nothing matches, so PATH_COUNT then reads 0
  // and the answer is -1.
  query.SQL() = {"Select Count(A.PATH_PASS) As PATH_COUNT", "From &S_LOC_TBL A", "Where A.PATH_PASS >\"\""};
  query.Open_Query(session_id);
  return query.AsInt("PATH_COUNT") > 0 ? 0 : -1;
}

void Fill_Visible_Dicts(const std::string& session_id, O_module_Dict_List& target, const std::string& Module_Id,
                        const std::string&, T_Dict_Status_Mask mask) {
  if (std::shared_ptr<O_comp_Dict_List> comp = Session_Records().Get_Session_Comp_Dict_List(session_id))
    Add_Visible_Dicts_Of_List(session_id, target, *comp, "", mask);
  // The fourth argument is "" here, where Fill_Module_Visible_Dicts passes its module id.
  // Otherwise both routines read the same three sources in the same order.
  Add_Visible_Dicts_Of_List(session_id, target, *Get_Module_Dicts(Module_Id), "", mask);
  Add_Registered_Visible_Dicts(session_id, target, mask);
}

void Add_Registered_Visible_Dicts(const std::string& session_id, O_module_Dict_List& list,
                                  T_Dict_Status_Mask mask) {
  // No module is passed on, so registered dictionaries are added whatever their module, even for
  // Fill_Module_Visible_Dicts.
  for (const std::string& id : Extra_Dict_Ids())
    if (const O_Dict* dict = Get_Dict_By_Id(session_id, id)) Add_Visible_Dict(session_id, list, *dict, mask);
}

void Fill_Module_Visible_Dicts(const std::string& session_id, O_module_Dict_List& list, const std::string& module,
                               T_Dict_Status_Mask mask) {
  if (std::shared_ptr<O_comp_Dict_List> comp = Session_Records().Get_Session_Comp_Dict_List(session_id))
    Add_Visible_Dicts_Of_List(session_id, list, *comp, module, mask);
  Add_Visible_Dicts_Of_List(session_id, list, *Get_Module_Dicts(module), module, mask);
  Add_Registered_Visible_Dicts(session_id, list, mask);
}

}  // namespace vdo
