// Reading users, groups and their module settings.
#include "modules/user_maintenance.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/codec.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"
#include "modules/module_menus.h"
#include "session/basic_session.h"
#include "session/defaults.h"
#include "session/passwords.h"
#include "session/scramble.h"
#include "session/stored_params.h"
#include "session/trans_log.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Stands in both the MODULE_ID and the COMP_ID key (`Load_Module_Security`), and is also the user
// id under which `Load_Security_Obj` looks up the system-wide style.
constexpr const char* kAll = "NO";  // a key column value standing for every module or company
constexpr const char* kModule_Comp_User_Tbl = "S_MODULE_COMP_USER_TBL";
constexpr const char* kUser_Tbl = "S_USER_TBL";
constexpr const char* kModule_User_Tbl = "S_MODULE_USER_TBL";
constexpr const char* kUser_Perm_Tbl = "S_USER_PERM_TBL";
constexpr const char* kUser_Grp_Tbl = "S_USER_GRP_TBL";
// The parameter of a main row's S_PARAM that makes the next log-in change
// the password, whatever the password's age.
constexpr const char* kMust_Change_Param = "PASSWORD_MUST_CHANGE";

// 0 when the table exists. A missing one is written to the error log once
// per run, so that a step skipped for it is visible.
int table_for_step(const std::string& session_id, const std::string& table) {
  // Any non-zero answer counts as missing. The callers then skip their step, so a database without
  // the table still loads and deletes the rest.
  const int rc = Check_Table_Exist(session_id, table);
  if (rc != 0) {
    // Static, so one list serves every session of the process. Names are compared upper-cased, so
    // "s_user_tbl" and "S_USER_TBL" are reported as one table.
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

// Reads one settings row by its full four-part key; `Load_Module_Security` calls it with different
// module and company values to try the kinds of row in turn. The owner is dereferenced untested,
// so a caller must have ruled out a null owner. `row` is emptied first, so a miss leaves nothing
// of an earlier read in it.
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

// The key of the row the settings' type writes: MODULE_ID and COMP_ID as
// `Obj2Module_Flds` gives them, OBJ_TYPE and USER_ID of the owner.
std::unique_ptr<O_Flds> typed_module_key(const O_Module_Security_Class& settings) {
  // The key is taken from the very row that would be written, so key and row cannot disagree about
  // the module or company, which may differ from the plain ids of the settings.
  std::unique_ptr<O_Flds> row = settings.Obj2Module_Flds();
  auto keys = std::make_unique<O_Flds>();
  for (const char* name : {"MODULE_ID", "COMP_ID", "OBJ_TYPE", "USER_ID"}) keys->Add_Text_Fld(name, row->get_text(name));
  return keys;
}

// Sets the flag that lets a coded password's bytes below 32 reach the row,
// and clears it again however the write ends.
class Non_Printable_Write {
 public:
  // The flag is process-wide and the destructor sets it to false, not to its former value. Two of
  // these must therefore not be nested: the end of the inner one would switch the flag off for the
  // rest of the outer write.
  Non_Printable_Write() { Main_Data().Use_Non_Printable_Char = kLogicTrue; }
  ~Non_Printable_Write() { Main_Data().Use_Non_Printable_Char = kLogicFalse; }
  // A copy would clear the flag at its own end while the first object still needs it.
  Non_Printable_Write(const Non_Printable_Write&) = delete;
  Non_Printable_Write& operator=(const Non_Printable_Write&) = delete;
};

// The stored form of the defaults for an update of an existing row: the
// report fonts and the grid fonts and colours are left out while their
// user-defined flag is not "1", so the row keeps the ones stored before
// (the flag itself is written).
void defaults_for_update(const O_Defaults& defaults, O_Flds& flds) {
  // Everything is converted first and the protected fields are then taken out. With the report
  // flag at "0" and the grid flag at "1", the five report fonts drop out of the update and the
  // grid fields are written.
  defaults.Convert2Flds(flds);
  if (defaults.Report_Fonts_User_Defined() != kLogicTrue)
    for (const char* name : {"R_CAPFNT", "R_T_HDRFNT", "R_G_HDRFNT", "R_COLFNT", "R_FOOTFNT"})
      flds.Delete_Fld_By_name(name);
  if (defaults.Grid_User_Defined() != kLogicTrue)
    for (const char* name : {"G_HDRFNT", "G_FOOTFNT", "G_CCLR", "G_SCCLR", "G_ICLR", "G_HCLR", "G_MHCLR", "G_MCLR"})
      flds.Delete_Fld_By_name(name);
}

// A user and a group may carry the same id; OBJ_TYPE ("U" or "G") is what tells their rows apart.
void add_owner_keys(O_Flds& keys, const std::string& obj_type, const std::string& id) {
  keys.Add_Text_Fld("OBJ_TYPE", obj_type);
  keys.Add_Text_Fld("USER_ID", id);
}

}  // namespace

// Fills the object from its main row. The id must be set before the call. When no row can be read,
// the other fields keep what they held, the type becomes normal user, and the read's code is
// returned after the style has been set.
int Load_Security_Obj(const std::string& session_id, O_Security_Class& obj) {
  if (Id_Has_Control_Char(obj.Id())) return kErr_Invalid_Data;
  std::unique_ptr<O_Flds> keys = obj.Main_Key_Flds();
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, obj.Master_Table_Info_Name(), keys.get(), &row, "");
  if (rc == 0)
    obj.Fill_From_Flds(row);
  else
    obj.SetLocal_User_Type(utNORMAL_USER);
  // The main row can only make an administrator. Any other type in it is dropped here, because
  // super user rights come from the module rows, read later by `Load_Module_Security`.
  if (obj.Local_User_Type() != utADMIN_USER) obj.SetLocal_User_Type(utNORMAL_USER);
  // Groups have no style. A user's own parameter wins, and a blank one falls back to the
  // system-wide value stored under "NO". This runs even when the main row was not found.
  if (obj.obj_Type() == "U") {
    std::string style = Get_Param_Text(session_id, obj.Id(), "_USER_STYLE");
    if (Trim_Text(style).empty()) style = Get_Param_Text(session_id, kAll, "_SYS_STYLE");
    obj.Setuser_style(style);
  }
  return rc;
}

// Adds the groups that count for the user to its list. Id and company must be set first, since
// both select the rows. An administrator gets none, because groups could add nothing to its
// rights.
int Load_User_Groups(const std::string& session_id, O_User& user) {
  if (user.Is_Admin() == kLogicTrue) return 0;
  // Without memberships the groups for all users still count (named once).
  table_for_step(session_id, user.User_Grp_Table_Info_Name());
  // The rows the effective-type routine reads: memberships and groups for
  // all users, so the groups here are the ones that decide the user's type.
  User_Type_Rows rows;
  // A failed read returns before the list is touched, so the groups are never half loaded because
  // of it.
  if (const int rc = Load_User_Type_Rows(session_id, user.Id(), user.Comp_Id(), rows); rc != 0) return rc;
  for (const User_Type_Obj& obj : rows.objects) {
    // The rows may hold objects other than groups, and the same group more than once, for instance
    // through a membership and as a group for all users. Rows G/SALES, G/SALES and U/ANN add SALES
    // once.
    if (obj.obj_type != "G" || Trim_Text(obj.id).empty() || user.Security_Groups().Get(obj.id) != nullptr) continue;
    auto group = std::make_unique<O_Group>();
    group->SetId(obj.id);
    group->SetComp_Id(user.Comp_Id());
    // The list takes over the group, so work goes on through the pointer it returns; `group` is
    // empty after the move. The result of loading is not used: a group without a main row stays
    // listed as a normal user.
    O_Security_Class* listed = user.Security_Groups().Add(std::move(group));
    if (listed != nullptr) Load_Security_Obj(session_id, *listed);
  }
  return 0;
}

// Finds the settings by trying three keys, the first hit winning: (module, "NO"), ("NO", company),
// (module, company). For module GL and company 01 these are GL/NO, NO/01 and GL/01. Without a hit
// the settings take the owner's type and the last read's code is returned, so a non-zero result
// still leaves usable settings. Without an owner or a table it returns 0 and changes nothing.
int Load_Module_Security(O_Module_Security_Class& settings) {
  O_Security_Class* owner = settings.Owner();
  if (owner == nullptr) return 0;
  if (table_for_step(settings.session_id(), owner->Module_Table_Info_Name()) != 0) return 0;
  if (Id_Has_Control_Char(owner->Id()) || Id_Has_Control_Char(settings.Module_Id()) ||
      Id_Has_Control_Char(owner->Comp_Id()))
    return kErr_Invalid_Data;
  O_Flds row;
  // Module super user, company super user, then the ordinary row.
  int rc = read_module_row(settings, settings.Module_Id(), kAll, row);
  // Both flags are taken while `rc` still tells which read succeeded; the next read overwrites it.
  const bool module_super_row = rc == 0;
  if (rc != 0) rc = read_module_row(settings, kAll, owner->Comp_Id(), row);
  // True only when the second read hit. The company row is then already in `row`, and the extra
  // read below is not needed.
  const bool company_row = !module_super_row && rc == 0;
  if (rc != 0) rc = read_module_row(settings, settings.Module_Id(), owner->Comp_Id(), row);
  if (rc == 0)
    settings.load_from_flds(row);
  else
    settings.SetUser_Type(owner->Local_User_Type());
  // A company super user row counts in every module, also past the row
  // found first.
  if (!company_row) {
    // Raises the owner, not just these settings, and only upward in the order of the type values.
    // Example: GL/NO was found first, and NO/01 carries the company super user letter; a normal
    // owner becomes company super user. A missing row changes nothing, and this read does not
    // alter the returned code.
    O_Flds company;
    if (read_module_row(settings, kAll, owner->Comp_Id(), company) == 0 &&
        Letter2User_Type(company.get_text("USER_TYPE")) == utCOMPANY_SUPER_USER &&
        owner->Local_User_Type() < utCOMPANY_SUPER_USER)
      owner->SetLocal_User_Type(utCOMPANY_SUPER_USER);
  }
  return rc;
}

// Reads the rows again on each call, also for settings that already exist, so the answer follows
// the database. The load's code is dropped: the returned pointer is not null even when no row was
// found.
O_Module_Security_Class* Load_Obj_Module_Security(O_Security_Class& obj, const std::string& module_id) {
  O_Module_Security_Class* settings = obj.get_Module_Security(module_id);
  if (settings == nullptr) settings = &O_Module_Security_Class::Create(obj, module_id);
  Load_Module_Security(*settings);
  return settings;
}

// Works on the groups already in the list, so `Load_User_Groups` has to run before it; with an
// empty list it does nothing. The result is 0 whatever the single loads gave.
int Load_Groups_Module_Security(O_User& user, const std::string& module_id) {
  O_Groups& groups = user.Security_Groups();
  for (int i = 0; i < groups.count(); ++i)
    if (O_Security_Class* group = groups.get_obj(i)) Load_Obj_Module_Security(*group, module_id);
  return 0;
}

// Loads the groups' settings, then the user's own, and last lays the effective types over both.
// That last step has to come after the loads, since each load sets the types anew from the rows.
int Load_User_Module_Security(O_User& user, const std::string& module_id) {
  Load_Groups_Module_Security(user, module_id);
  Load_Obj_Module_Security(user, module_id);
  // An administrator is one in every module, whatever its groups.
  if (user.Local_User_Type() == utADMIN_USER) return 0;
  // The types from the one effective-type routine, so that the user in
  // memory answers what the security record and the screen checks answer.
  User_Type_Rows rows;
  // When this read fails, the types from the user's own rows stay and the code tells the caller
  // that the effective ones were not applied.
  const int rc = Load_User_Type_Rows(user.session_id(), user.Id(), user.Comp_Id(), rows);
  if (rc == 0) Apply_User_Type_Rows(user, rows, module_id);
  return rc;
}

// Rebuilds the one current user from the session, which must already hold the user and company
// ids. The company is set before the groups are loaded because their rows are chosen by it. The
// code returned is that of the groups; a missing main row shows only as a normal user.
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

// Reads just the ordinary (module, company) row, with no look at the super user rows and no change
// to the owner's type. This shows what is stored for that row, where `Load_Module_Security` gives
// what applies. Without a row the settings stay as they were.
int Load_Module_Security_Row(O_Module_Security_Class& settings) {
  const O_Security_Class* owner = settings.Owner();
  if (owner == nullptr) return 0;
  if (Id_Has_Control_Char(owner->Id()) || Id_Has_Control_Char(settings.Module_Id()) ||
      Id_Has_Control_Char(owner->Comp_Id()))
    return kErr_Invalid_Data;
  O_Flds row;
  const int rc = read_module_row(settings, settings.Module_Id(), owner->Comp_Id(), row);
  if (rc != 0) return rc;
  settings.SetUser_Type(Letter2User_Type(row.get_text("USER_TYPE")));
  settings.SetHas_Defaults(row.get_logic("OWNER_DEF"));
  settings.SetLanguage(Lang_Number2Language(row.get_int("LANG")));
  settings.Defaults().Load_From_Flds(row);
  return 0;
}

// Lays the user's row for this module and company over the settings, so the module settings are
// loaded first and the language here replaces the user's earlier one. A missing table returns 0
// before anything is loaded.
int Load_User_Module_Comp(O_User& user, const std::string& module_id) {
  const std::string session_id = user.session_id();
  if (table_for_step(session_id, kModule_Comp_User_Tbl) != 0) return 0;
  O_Module_Security_Class* settings = Load_Obj_Module_Security(user, module_id);
  if (Id_Has_Control_Char(user.Id()) || Id_Has_Control_Char(module_id) || Id_Has_Control_Char(user.Comp_Id()))
    return kErr_Invalid_Data;
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", module_id);
  keys.Add_Text_Fld("COMP_ID", user.Comp_Id());
  keys.Add_Text_Fld("USER_ID", user.Id());
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, kModule_Comp_User_Tbl, &keys, &row, "");
  if (rc != 0) return rc;
  user.SetLanguage(Lang_Number2Language(row.get_int("LANGUAGE")));
  settings->SetClose_Date(row.get_date("CLOSE_DATE"));
  // The row's look is taken only for a user flagged as having defaults of its own; otherwise the
  // defaults already in memory stay.
  if (user.Has_Defaults() == kLogicTrue) user.Defaults().Load_From_Flds(row);
  return 0;
}

// Any failure answers normal user, the type without extra rights, so a caller cannot tell a failed
// read from a real normal user.
T_User_Type Get_User_Module_Type(const std::string& session_id, const std::string& user_id,
                                 const std::string& module_id, const std::string& comp_id) {
  T_User_Type type = utNORMAL_USER;
  if (Read_User_Module_Type(session_id, user_id, module_id, comp_id, type) != 0) return utNORMAL_USER;
  return type;
}

// Answers in two steps: an administrator or company super user gets the full set without a look at
// the permission table, anyone else gets what the row for this menu entry holds. A non-zero result
// means `perms` was not filled here.
int Get_User_Menu_Perm(const std::string& session_id, const std::string& user_id, const std::string& comp_id,
                       const std::string& menu_id, O_Perms& perms) {
  if (Trim_Text(menu_id).empty()) return kErr_Code_Not_In_Master;
  // The full set goes by the rights of the user asked about, never by those
  // of whoever is logged in.
  User_Type_Rows rows;
  // A failed read of the types is not an error here: the user is then treated as having no general
  // rights and the stored row decides.
  if (Load_User_Type_Rows(session_id, user_id, comp_id, rows) == 0) {
    const T_User_Type general = rows.General_Type();
    if (general == utADMIN_USER || general == utCOMPANY_SUPER_USER) {
      perms.Set_Full_Permission();
      return 0;
    }
  }
  if (Id_Has_Control_Char(menu_id)) return kErr_Code_Not_In_Master;
  if (Check_Table_Exist(session_id, "S_USER_PERM_TBL") != 0) return kErr_Code_Not_In_Master;
  O_Query query;
  query.SQL() = {"Select A.PERMISSION", "From &S_USER_PERM_TBL A", "Where A.USER_ID = :UM_USER",
                 " And A.OBJ_TYPE = \"U\"", " And A.COMP_ID = :UM_COMP", " And A.MENU_ID = :UM_MENU"};
  query.Params().Set_Text("UM_USER", user_id);
  query.Params().Set_Text("UM_COMP", comp_id);
  query.Params().Set_Text("UM_MENU", menu_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  // Remains the answer when the query opens but holds no row, so "no permission stored" reaches
  // the caller as a code and not as an empty set.
  int answer = kErr_Code_Not_In_Master;
  for (; !query.Eof(); query.Next()) {
    perms.Setastext(query.AsText("PERMISSION"));
    answer = 0;
  }
  return answer;
}

// Permissions are stored by menu entry, not by screen, so the screen is first traced to its entry.
// A screen that stands in no menu of the module gives the same code as one without a stored
// permission.
int Get_User_Form_Menu_Perm(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                            const std::string& comp_id, const std::string& form_name, const std::string& form_id,
                            const std::string& dict_id, O_Perms& perms) {
  const std::string menu_id = Find_Form_Menu_Id(session_id, module_id, comp_id, "", form_name, form_id, dict_id);
  if (menu_id.empty()) return kErr_Code_Not_In_Master;
  return Get_User_Menu_Perm(session_id, user_id, comp_id, menu_id, perms);
}

// Tries the user's type in the module, then the permission in that module's menu, then the one in
// the menu of the module owning the dictionary. `user_type` is set on every path, also when the
// result is an error.
int Get_User_Form_Perm(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                       const std::string& comp_id, const std::string& form_name, const std::string& form_id,
                       const std::string& dict_id, T_User_Type& user_type, O_Perms& perms) {
  user_type = Get_User_Module_Type(session_id, user_id, module_id, comp_id);
  // Relies on the order of the type values: every type from module-company super user upward gets
  // the full set. A new type must be placed in the enumeration with this test in mind.
  if (user_type >= utMODULE_COMPANY_SUPER_USER) {
    perms.Set_Full_Permission();
    return 0;
  }
  // Any non-zero code, not only a missing entry, leads on to the second lookup. If the dictionary
  // is unknown, this first code is what the caller gets.
  int rc = Get_User_Form_Menu_Perm(session_id, user_id, module_id, comp_id, form_name, form_id, dict_id, perms);
  if (rc == 0) return rc;
  // A screen of another module's dictionary stands in that module's menu.
  if (const O_Dict* dict = Get_Comp_Dict_With_Table(session_id, comp_id, dict_id))
    rc = Get_User_Form_Menu_Perm(session_id, user_id, dict->Module_Id, comp_id, form_name, form_id, dict_id, perms);
  return rc;
}

// Writes the main row alone; module settings go through `Save_Module_Security`, and group
// memberships are not written here.
int Save_Security_Obj(O_Security_Class& obj) {
  if (Id_Has_Control_Char(obj.Id())) return kErr_Invalid_Data;
  std::unique_ptr<O_Flds> keys = obj.Main_Key_Flds();
  std::unique_ptr<O_Flds> row = obj.Obj2Main_Flds();
  // A local of the function, so it lives until the save in the return statement has finished.
  Non_Printable_Write allow;
  return Save_Table_Rec(obj.session_id(), "00", obj.Master_Table_Info_Name(), keys.get(), *row);
}

// Writes the whole row of the settings under the key their type asks for. A missing owner is an
// error here, while the loading functions answer 0 for it: there is nothing to load, but a save
// would be lost.
int Save_Module_Security(O_Module_Security_Class& settings) {
  const O_Security_Class* owner = settings.Owner();
  if (owner == nullptr) return kErr_Invalid_Data;
  if (Id_Has_Control_Char(owner->Id())) return kErr_Invalid_Data;
  std::unique_ptr<O_Flds> keys = typed_module_key(settings);
  std::unique_ptr<O_Flds> row = settings.Obj2Module_Flds();
  return Save_Table_Rec(owner->session_id(), settings.Module_Id(), owner->Module_Table_Info_Name(), keys.get(),
                        *row);
}

// Saves the look of one module without overwriting the rest of a stored row. The first read
// decides between adding and updating; any other code ends the function with nothing written.
// Nothing is returned, so a failed write does not reach the caller.
void Save_Module_Defaults(O_Module_Security_Class& settings) {
  const O_Security_Class* owner = settings.Owner();
  if (owner == nullptr || Id_Has_Control_Char(owner->Id())) return;
  const std::string session_id = owner->session_id();
  const std::string& table = owner->Module_Table_Info_Name();
  std::unique_ptr<O_Flds> keys = typed_module_key(settings);
  O_Flds found;
  const int rc = Get_Table_Rec(session_id, table, keys.get(), &found, "");
  O_Flds defaults;
  // A new row has no stored fonts or colours to keep, so the full set is converted, and everything
  // that identifies the row is added: the four keys, the type, the language and the defaults flag.
  if (rc == kErr_No_Data) {
    settings.Defaults().Convert2Flds(defaults);
    // The keys serve only to find rows elsewhere; in a new row they have to be fields of their
    // own.
    for (int i = 0; i < keys->count(); ++i)
      if (const O_Fld* key = keys->get_obj(i)) defaults.Add_Text_Fld(key->Name(), keys->get_text(key->Name()));
    defaults.Add_Text_Fld("USER_TYPE", User_Type2Letter(settings.User_Type()));
    defaults.Add_Text_Fld("LANG", Language2Lang_Text(settings.Language()));
    defaults.Add_Logic_Fld("OWNER_DEF", settings.Has_Defaults());
    Add_Table_Rec(session_id, settings.Module_Id(), table, defaults);
  } else if (rc == 0) {
    // The row exists, so fonts and colours that are not user-defined are left out, and unlike
    // above no type or defaults flag is added.
    defaults_for_update(settings.Defaults(), defaults);
    // The language chosen with the look is the row's too.
    defaults.Add_Text_Fld("LANG", Language2Lang_Text(settings.Language()));
    Update_Table_By_Key_Flds(session_id, table, keys.get(), defaults);
  }
}

// Updates the main row, then the row of each module whose settings are in memory; modules not
// loaded are not touched. They are saved even when the main update failed, and the returned code
// speaks for the main row only.
int Save_User_Defaults(O_User& user) {
  if (Id_Has_Control_Char(user.Id())) return kErr_Invalid_Data;
  std::unique_ptr<O_Flds> keys = user.Main_Key_Flds();
  O_Flds defaults;
  defaults_for_update(user.Defaults(), defaults);
  const int rc = Update_Table_By_Key_Flds(user.session_id(), user.Master_Table_Info_Name(), keys.get(), defaults);
  O_Module_Security_Class_list& modules = user.Modules_Security();
  for (int i = 0; i < modules.count(); ++i)
    if (O_Module_Security_Class* settings = modules.get_item(i)) Save_Module_Defaults(*settings);
  return rc;
}

// The main row goes first. If that fails, the dependent rows stay, so a user or group that still
// exists does not lose its settings.
int Delete_Security_Obj(O_Security_Class& obj) {
  const int rc = Delete_Security_Obj_Row(obj.session_id(), obj.obj_Type(), obj.Id());
  if (rc != 0) return rc;
  return Delete_Security_Obj_Rows(obj.session_id(), obj.obj_Type(), obj.Id());
}

int Delete_Security_Obj_Row(const std::string& session_id, const std::string& obj_type, const std::string& id) {
  if (Id_Has_Control_Char(id) || Id_Has_Control_Char(obj_type)) return kErr_Invalid_Data;
  O_Flds keys;
  add_owner_keys(keys, obj_type, id);
  return Delete_Table_Flds(session_id, kUser_Tbl, &keys, "");
}

// Removes what hangs on the id in the other tables, each step skipped when its table is missing.
// It can run without the main row, since it works from type and id alone.
int Delete_Security_Obj_Rows(const std::string& session_id, const std::string& obj_type, const std::string& id) {
  if (Id_Has_Control_Char(id) || Id_Has_Control_Char(obj_type)) return kErr_Invalid_Data;
  const std::string comp_id = Get_Session_Comp_Id(session_id);
  // Rows of the session's company only: other companies' rows and the
  // module-super rows ("NO" company) stay.
  O_Flds keys;
  add_owner_keys(keys, obj_type, id);
  // Added after the owner keys, so the same set serves both the module rows and the permission
  // rows.
  keys.Add_Text_Fld("COMP_ID", comp_id);
  int kept = 0;
  if (table_for_step(session_id, kModule_User_Tbl) == 0) Delete_Table_Flds(session_id, kModule_User_Tbl, &keys, "");
  if (table_for_step(session_id, kUser_Perm_Tbl) == 0) kept = Delete_Table_Flds(session_id, kUser_Perm_Tbl, &keys, "");
  // Module-company rows are users' only (the table has no OBJ_TYPE): a
  // group's delete leaves those of a user with the group's id.
  if (obj_type != "G" && table_for_step(session_id, kModule_Comp_User_Tbl) == 0) {
    O_Flds comp_keys;
    comp_keys.Add_Text_Fld("USER_ID", id);
    comp_keys.Add_Text_Fld("COMP_ID", comp_id);
    kept = Delete_Table_Flds(session_id, kModule_Comp_User_Tbl, &comp_keys, "");
  }
  // Reached only while `kept` is 0, so memberships outlive a failed delete recorded there. For a
  // group the rows naming it as GROUP_ID go, for a user those naming it as USER_ID.
  if (kept == 0 && table_for_step(session_id, kUser_Grp_Tbl) == 0) {
    O_Flds member_keys;
    member_keys.Add_Text_Fld(obj_type == "G" ? "GROUP_ID" : "USER_ID", id);
    Delete_Table_Flds(session_id, kUser_Grp_Tbl, &member_keys, "");
  }
  return kept;
}

// Makes sure that somebody can administer the system. Returns 0 when an administrator exists or
// was created, else the code of the failed read or insert.
int Ensure_Admin_User(const std::string& session_id) {
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", "U");
  keys.Add_Text_Fld("USER_TYPE", User_Type2Letter(utADMIN_USER));
  O_Flds found;
  // Searches by type and not by id, so an administrator under any id is enough and no second one
  // is made.
  const int rc = Get_Table_Rec_Cols(session_id, kUser_Tbl, &keys, &found, "", "USER_ID");
  if (rc != kErr_No_Data) return rc;  // an administrator, or a read that failed

  O_User admin;
  admin.SetId(kAdmin_User_Id);
  admin.SetLocal_User_Type(utADMIN_USER);
  // The first name is given as Unicode escapes and converted to code page 1256 before it is
  // assigned.
  admin.Name().Assign(Utf8_To_Cp1256("\u0627\u0644\u0645\u0634\u0631\u0641"), "Admin");
  admin.SetPassword("");
  // The row has to be built before the parameter is put, since the parameter lives in the row's
  // S_PARAM field and not in the object.
  std::unique_ptr<O_Flds> row = admin.Obj2Main_Flds();
  // The empty password must not outlive the first log-in.
  row->put_logic_param("S_PARAM", kMust_Change_Param, kLogicTrue);
  int added = 0;
  {
    // The inner block ends the allowance right after the insert, before the error log is written.
    Non_Printable_Write allow;
    added = Add_Table_Rec(session_id, "00", kUser_Tbl, *row);
  }
  if (added == 0)
    Write_Err_Log(session_id, std::string("No administrator was found: user ") + kAdmin_User_Id +
                                  " was created as administrator with an empty password, to be changed at its first "
                                  "log-in");
  return added;
}

// Reads S_PARAM alone. A missing row or a failed read answers false, so true means that the flag
// was really found set.
bool Password_Must_Change(const std::string& session_id, const std::string& user_id) {
  if (Id_Has_Control_Char(user_id)) return false;
  O_Flds keys;
  add_owner_keys(keys, "U", user_id);
  O_Flds row;
  if (Get_Table_Rec_Cols(session_id, kUser_Tbl, &keys, &row, "", "S_PARAM") != 0) return false;
  return row.get_logic_param("S_PARAM", kMust_Change_Param) == kLogicTrue;
}

// Stores the coded password and clears the must-change flag in one update, so the flag cannot be
// cleared without the new password being stored. An unknown user returns the read's code and
// nothing is written.
int Save_User_Password(const std::string& session_id, const std::string& user_id, const std::string& password) {
  if (Id_Has_Control_Char(user_id)) return kErr_Invalid_Data;
  O_Flds keys;
  add_owner_keys(keys, "U", user_id);
  O_Flds row;
  if (const int rc = Get_Table_Rec_Cols(session_id, kUser_Tbl, &keys, &row, "", "S_PARAM"); rc != 0) return rc;
  O_Flds set;
  set.Add_Text_Fld("USER_WORD", Code_Password(password));
  // S_PARAM holds several parameters in one column. The stored text is copied first and the flag
  // then changed inside it; writing the flag alone would wipe the others.
  set.Add_Text_Fld("S_PARAM", row.get_text("S_PARAM"));
  set.put_logic_param("S_PARAM", kMust_Change_Param, kLogicFalse);
  Non_Printable_Write allow;
  return Update_Table_By_Key_Flds(session_id, kUser_Tbl, &keys, set);
}

namespace {

// The command-line password; see `Login_From_Command_Line`.
std::string command_line_password(const std::string& session_id) {
  // The first source that applies wins: "-" reads a line from standard input, another non-empty
  // argument is the password itself, and only without an argument is the environment variable
  // used. With none of them the password is empty.
  const std::string argument = Command_Param4();
  if (argument == "-") {
    std::string line;
    std::getline(std::cin, line);
    // `std::getline` removes the line feed but not the carriage return of a Windows line end, so
    // "abc\r" becomes "abc". Without this the password would not match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  if (!argument.empty()) {
    Write_Err_Log(session_id, std::string("A password was given as a program argument, which other local users can "
                                          "read; give it in ") +
                                  kLogin_Password_Env + " or on standard input (argument \"-\") instead");
    return argument;
  }
  // `std::getenv` returns null for an unset variable, and a string must not be built from null.
  const char* from_env = std::getenv(kLogin_Password_Env);
  return from_env != nullptr ? std::string(from_env) : std::string();
}

// One operation-log row of a command-line log-in attempt.
void log_login(const std::string& session_id, const std::string& user_id, bool accepted) {
  // The user id is written as given, so attempts with an unknown or empty id are logged too.
  O_Flds flds;
  flds.Add_Text_Fld("MODULE_ID", Main_Module_Id());
  flds.Add_Text_Fld("USER_ID", user_id);
  flds.Add_Text_Fld("LAST_USER", user_id);
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  Add_Op_Type_Flds(accepted ? "01" : "02", flds);
  Write_Trans_Log(session_id, Main_Module_Id(), flds);
}

// Runs the log-in checks in a fixed order and returns the first failure: id, main row, password,
// hold, forced change, age, company. The groups come last, as they need the company.
int check_command_line_user(const std::string& session_id, const std::string& user_id) {
  if (user_id.empty()) return kErr_User_Id_Not_Exist;
  if (Id_Has_Control_Char(user_id)) return kErr_Invalid_Data;
  Set_Session_User_Id(session_id, user_id);
  Main_Data().current_User_Id = user_id;
  const std::string password = command_line_password(session_id);

  O_User& user = Current_User();
  // The current user is one object for the process, so groups and module settings of an earlier
  // log-in have to go before the new id is set.
  user.Security_Groups().clear_data();
  user.Modules_Security().clear_data();
  user.SetId(user_id);
  if (const int rc = Load_Security_Obj(session_id, user); rc != 0)
    return rc == kErr_No_Data ? kErr_User_Id_Not_Exist : rc;
  // The password before anything else, so a wrong one learns nothing more.
  if (!Passwords_Match(password, user.Password(), false, false)) return kErr_Password_Not_Correct;
  // Tested only after the password, so the held state is told to nobody who does not know it.
  if (user.Held() == kLogicTrue) return kErr_Code_Held;
  // A forced change is reported with the same code as an expired password, so the caller handles
  // both alike. It is tested before the age and does not depend on the user's expiry flag.
  if (Password_Must_Change(session_id, user_id)) return kErr_Password_Expired;
  // Compared with "not false", so a flag that is neither true nor false still has the age checked.
  if (user.password_has_expire() != kLogicFalse) {
    std::string date;
    if (Check_Password_Age(session_id, user_id, kLogicTrue, date) == kErr_Password_Expired) return kErr_Password_Expired;
  }

  // The company given on the command line wins; otherwise the first one in S_MASTER_COMP_TBL is
  // taken. With 01 and 02 stored and none given, 01 is used. An empty table leaves the id blank,
  // which ends the log-in.
  std::string comp_id = Command_Comp_Id();
  if (comp_id.empty()) {
    O_Flds first;
    if (Get_First_Table_Rec(session_id, "S_MASTER_COMP_TBL", "COMP_ID", nullptr, &first, "COMP_ID", "") == 0)
      comp_id = Trim_Text(first.get_text("COMP_ID"));
  }
  if (comp_id.empty()) return kErr_Company_Not_Exist;
  if (Id_Has_Control_Char(comp_id)) return kErr_Company_Not_Exist;
  Set_Session_Comp_Id(session_id, comp_id);
  // Must precede `Load_User_Groups`, which picks the rows by the user's company.
  user.SetComp_Id(comp_id);
  // Kept as the log-in dialog keeps it: the password change checks the old
  // password typed there against this one.
  Main_Data().Password = password;
  Set_Session_User_Password(session_id, password);
  return Load_User_Groups(session_id, user);
}

}  // namespace

// All outcomes of the check come back to this one place, so each attempt leaves exactly one log
// row, whether accepted or refused.
int Login_From_Command_Line(const std::string& session_id) {
  const std::string user_id = Command_Param3();
  const int rc = check_command_line_user(session_id, user_id);
  log_login(session_id, user_id, rc == 0);
  return rc;
}

void Register_User_Maintenance_Schema() {
  constexpr int kId = 20;
  Add_Table_Schema_Columns("S_USER_GRP_TBL",
                           {Text_Col("COMP_ID", 10), Text_Col("USER_ID", kId), Text_Col("GROUP_ID", kId)},
                           {"COMP_ID", "USER_ID", "GROUP_ID"});
  // Held in a vector because the columns of the defaults are appended below;
  // `Load_User_Module_Comp` reads a look from this same row, so its columns must be there.
  std::vector<Schema_Column> module_comp = {Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10),
                                            Text_Col("USER_ID", kId), Num_Col("LANGUAGE"), Date_Col("CLOSE_DATE")};
  for (const Schema_Column& column : Defaults_Schema_Columns()) module_comp.push_back(column);
  Add_Table_Schema_Columns(kModule_Comp_User_Tbl, module_comp, {"MODULE_ID", "COMP_ID", "USER_ID"});
}

}  // namespace vdo
