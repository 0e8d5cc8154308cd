#include "shell/registry/startup_lists.h"

#include <functional>
#include <vector>

#include "core/session_info.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/table_names.h"

namespace vdo {
namespace {

using Row_Adder = std::function<void(const O_Query& row)>;

// Runs one step's select with the company bound and hands every row to the
// adder; the step's status.
int run_step(const std::string& session_id, TStringList lines, const Row_Adder& add) {
  O_Query query;
  query.SQL() = std::move(lines);
  query.Params().Set_Text("LS_COMP", Get_Session_Comp_Id(session_id));
  query.Params().Set_Text("LS_ON", "1");
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) add(query);
  const int rc = query.Read_Status();
  query.Close();
  return rc;
}

}  // namespace

int Load_Startup_Lists(const std::string& session_id) {
  int first_failure = 0;
  auto step = [&](TStringList lines, const Row_Adder& add) {
    const int rc = run_step(session_id, std::move(lines), add);
    if (first_failure == 0) first_failure = rc;
  };
  auto form_name_to = [](void (*adder)(const std::string&)) {
    return [adder](const O_Query& row) { adder(row.AsText_trim("FORM_NAME")); };
  };

  // 1. Control attributes.
  step({"select A.FORM_NAME as FORM_NAME", "from &S_CTRL_ATTR_TBL A", "where A.COMP_ID=:LS_COMP",
        "group by A.FORM_NAME"},
       form_name_to(Add_Ctrl_Attr_Form));
  // 2. Form attributes.
  if (Check_Table_Exist(session_id, "S_FORM_ATTR_TBL") == 0)
    step({"select A.FORM_NAME as FORM_NAME", "from &S_FORM_ATTR_TBL A", "where A.COMP_ID=:LS_COMP",
          "group by A.FORM_NAME"},
         form_name_to(Add_Form_Attr_Form));
  // 3. Extra data: dictionaries whose extra data adds fields or code
  // segments, and every form with saved values.
  step({"select A.DICT_ID as DICT_ID", "from &S_Extra_Data_Config_Tbl A", "where A.COMP_ID=:LS_COMP",
        "and ((A.OBJ_ADD=:LS_ON) or (A.OBJ_SEGMENT=:LS_ON))", "group by A.DICT_ID", "union ALL",
        "select B.FORM_NAME as DICT_ID", "from &S_FORM_VALUES_TBL B", "where B.COMP_NO=:LS_COMP",
        "group by B.FORM_NAME"},
       [](const O_Query& row) { Add_Extra_Data_Obj(row.AsText_trim("DICT_ID")); });
  // 4. Control security (its company column is COMP_NO).
  if (Table_Info_Exist(session_id, "S_FORM_CTRL_SECURITY_TBL") == 0)
    step({"select A.FORM_NAME as FORM_NAME", "from &S_FORM_CTRL_SECURITY_TBL A", "where A.COMP_NO=:LS_COMP",
          "group by A.FORM_NAME"},
         form_name_to(Add_Ctrl_Security_Form));
  // 5. Close levels: the users' highest first, so a dictionary listed from
  // the user rows keeps that level over the groups'.
  if (Table_Info_Exist(session_id, "S_CLOSE_USER_DICT_TBL") == 0) {
    const Row_Adder level = [](const O_Query& row) {
      Add_Close_Level_Dict(row.AsText_trim("DICT_ID"), row.AsInt("MAX_LEVEL"));
    };
    step({"select A.DICT_ID as DICT_ID, MAX(A.CLOSE_LEVEL) as MAX_LEVEL", "from &S_CLOSE_USER_DICT_TBL A",
          "where A.COMP_ID=:LS_COMP", "group by A.DICT_ID"},
         level);
    if (Table_Info_Exist(session_id, "S_CLOSE_GRP_DICT_TBL") == 0)
      step({"select A.DICT_ID as DICT_ID, MAX(A.CLOSE_LEVEL) as MAX_LEVEL", "from &S_CLOSE_GRP_DICT_TBL A",
            "where A.COMP_ID=:LS_COMP", "group by A.DICT_ID"},
           level);
  }
  return first_failure;
}

void Register_Startup_Lists_Schema() {
  Add_Table_Schema_Columns("S_FORM_CTRL_SECURITY_TBL", {Text_Col("COMP_NO", 10)}, {});
}

}  // namespace vdo
