// Reading users, groups and their module settings.
#include "modules/user_maintenance.h"

#include <memory>

#include "core/err_log.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "session/stored_params.h"
#include "session/user_type.h"

namespace vdo {
namespace {

constexpr const char* kAll = "NO";  // a key column value standing for every module or company

// 0 when the table exists. A missing one is written to the error log once
// per run, so that a step skipped for it is visible.
int table_for_step(const std::string& session_id, const std::string& table) {
  const int rc = Check_Table_Exist(session_id, table);
  if (rc != 0) {
    static TStringList reported;
    const std::string name = Upper_Text(table);
    bool seen = false;
    for (const std::string& line : reported) seen = seen || line == name;
    if (!seen) {
      reported.push_back(name);
      Write_Err_Log(session_id, "Table " + name + " is missing: its users' rows were not read");
    }
  }
  return rc;
}

int read_module_row(O_Module_Security_Class& settings, const std::string& module_id, const std::string& comp_id,
                    O_Flds& row) {
  const O_Security_Class& owner = *settings.Owner();
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", module_id);
  keys.Add_Text_Fld("COMP_ID", comp_id);
  keys.Add_Text_Fld("OBJ_TYPE", owner.obj_Type());
  keys.Add_Text_Fld("USER_ID", owner.Id());
  row.clear();
  return Get_Table_Rec(settings.session_id(), owner.Module_Table_Info_Name(), &keys, &row, "");
}

}  // namespace

int Load_Security_Obj(const std::string& session_id, O_Security_Class& obj) {
  if (Id_Has_Control_Char(obj.Id())) return kInvalid_Security_Id;
  std::unique_ptr<O_Flds> keys = obj.Main_Key_Flds();
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, obj.Master_Table_Info_Name(), keys.get(), &row, "");
  if (rc == 0)
    obj.Fill_From_Flds(row);
  else
    obj.SetLocal_User_Type(utNORMAL_USER);
  if (obj.Local_User_Type() != utADMIN_USER) obj.SetLocal_User_Type(utNORMAL_USER);
  if (obj.obj_Type() == "U") {
    std::string style = Get_Param_Text(session_id, obj.Id(), "_USER_STYLE");
    if (Trim_Text(style).empty()) style = Get_Param_Text(session_id, kAll, "_SYS_STYLE");
    obj.Setuser_style(style);
  }
  return rc;
}

int Load_User_Groups(const std::string& session_id, O_User& user) {
  if (user.Is_Admin() == kLogicTrue) return 0;
  if (table_for_step(session_id, user.User_Grp_Table_Info_Name()) != 0) return 0;
  // The rows the effective-type routine reads: memberships and groups for
  // all users, so the groups here are the ones that decide the user's type.
  User_Type_Rows rows;
  if (const int rc = Load_User_Type_Rows(session_id, user.Id(), user.Comp_Id(), rows); rc != 0) return rc;
  for (const User_Type_Obj& obj : rows.objects) {
    if (obj.obj_type != "G" || Trim_Text(obj.id).empty() || user.Security_Groups().Get(obj.id) != nullptr) continue;
    auto group = std::make_unique<O_Group>();
    group->SetId(obj.id);
    group->SetComp_Id(user.Comp_Id());
    O_Security_Class* listed = user.Security_Groups().Add(std::move(group));
    if (listed != nullptr) Load_Security_Obj(session_id, *listed);
  }
  return 0;
}

int Load_Module_Security(O_Module_Security_Class& settings) {
  O_Security_Class* owner = settings.Owner();
  if (owner == nullptr) return 0;
  if (table_for_step(settings.session_id(), owner->Module_Table_Info_Name()) != 0) return 0;
  if (Id_Has_Control_Char(owner->Id()) || Id_Has_Control_Char(settings.Module_Id()) ||
      Id_Has_Control_Char(owner->Comp_Id()))
    return kInvalid_Security_Id;
  O_Flds row;
  // Module super user, company super user, then the ordinary row.
  int rc = read_module_row(settings, settings.Module_Id(), kAll, row);
  if (rc != 0) rc = read_module_row(settings, kAll, owner->Comp_Id(), row);
  if (rc != 0) rc = read_module_row(settings, settings.Module_Id(), owner->Comp_Id(), row);
  if (rc == 0)
    settings.load_from_flds(row);
  else
    settings.SetUser_Type(owner->Local_User_Type());
  return rc;
}

O_Module_Security_Class* Load_Obj_Module_Security(O_Security_Class& obj, const std::string& module_id) {
  O_Module_Security_Class* settings = obj.get_Module_Security(module_id);
  if (settings == nullptr) settings = &O_Module_Security_Class::Create(obj, module_id);
  Load_Module_Security(*settings);
  return settings;
}

int Load_Groups_Module_Security(O_User& user, const std::string& module_id) {
  O_Groups& groups = user.Security_Groups();
  for (int i = 0; i < groups.count(); ++i)
    if (O_Security_Class* group = groups.get_obj(i)) Load_Obj_Module_Security(*group, module_id);
  return 0;
}

int Load_User_Module_Security(O_User& user, const std::string& module_id) {
  Load_Groups_Module_Security(user, module_id);
  Load_Obj_Module_Security(user, module_id);
  return 0;
}

int Load_Session_User(const std::string& session_id) {
  O_User& user = Current_User();
  // Nothing of a user logged in before stays with the new one.
  user.Security_Groups().clear_data();
  user.Modules_Security().clear_data();
  user.SetId(Get_Session_User_Id(session_id));
  user.SetComp_Id(Get_Session_Comp_Id(session_id));
  Load_Security_Obj(session_id, user);
  return Load_User_Groups(session_id, user);
}

}  // namespace vdo
