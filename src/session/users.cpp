// Users and groups in memory: field mappings of main and module rows, the
// groups of a user and how their types combine.
#include "session/users.h"

#include <algorithm>

#include "core/session_info.h"
#include "core/text.h"
#include "data/schema.h"
#include "session/scramble.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Keeps users and groups as objects that are filled from table rows and turned back into rows, and
// answers how strong they are in a module. Each object owns a list of module settings, and each
// setting points back to its owner for the company, session and key values. A user also owns its
// groups, and its answers combine its own rights with theirs. Types arrive either from single rows
// through the Fill and load methods, or already worked out through Apply_User_Type_Rows, which
// also makes missing groups and settings.
constexpr const char* kAll = "NO";  // a key column value standing for every module or company
// Reading and writing the flag inside S_PARAM must use this same name, or a saved value would not
// be found again.
constexpr const char* kExpire_Param = "PASSWORD_HAS_EXPAIRE";

T_Logic logic_of(bool value) { return value ? kLogicTrue : kLogicFalse; }

}  // namespace

std::string Language2Lang_Text(T_Language language) { return language == ARABIC ? "0" : "1"; }

// Zero is Arabic and any other number is Latin, so a stored 5 reads as LATIN and
// Language2Lang_Text writes it back as "1".
T_Language Lang_Number2Language(int number) { return number == 0 ? ARABIC : LATIN; }

// ---------------------------------------------------------------------------
// Module settings

O_Module_Security_Class::O_Module_Security_Class(O_Security_Class* owner, const std::string& module_id)
    : F_Module_Id(module_id), F_Owner(owner) {}

// Makes the settings and hands them to the owner's list, which keeps them; the returned reference
// is for further filling. It does not look for existing settings of the module, and
// get_by_module_id finds the first ones, so look there before calling, as apply_obj_rows does.
O_Module_Security_Class& O_Module_Security_Class::Create(O_Security_Class& owner, const std::string& module_id) {
  auto settings = std::make_unique<O_Module_Security_Class>(&owner, module_id);
  O_Module_Security_Class& made = *settings;
  owner.Modules_Security().add(std::move(settings));
  return made;
}

std::string O_Module_Security_Class::Comp_Id() const { return F_Owner != nullptr ? F_Owner->Comp_Id() : ""; }

std::string O_Module_Security_Class::session_id() const {
  return F_Owner != nullptr ? F_Owner->session_id() : Default_Session_Id();
}

T_Logic O_Module_Security_Class::Is_Super() const { return logic_of(Is_Super_User_Type(F_User_Type)); }

void O_Module_Security_Class::load_from_flds(const O_Flds& flds) {
  // Once the settings hold the administrator type, the row's letter is ignored, so loading a
  // weaker row afterwards does not lower them.
  if (F_User_Type != utADMIN_USER) F_User_Type = Letter2User_Type(flds.get_text("USER_TYPE"));
  // A company super user row raises its owner; it never lowers an
  // administrator.
  if (F_User_Type == utCOMPANY_SUPER_USER && F_Owner != nullptr && F_Owner->Local_User_Type() < utCOMPANY_SUPER_USER)
    F_Owner->SetLocal_User_Type(utCOMPANY_SUPER_USER);
  F_Has_Defaults = flds.get_logic("OWNER_DEF");
  F_Lang = Lang_Number2Language(flds.get_int("LANG"));
  F_Defaults.Load_From_Flds(flds);
}

// Builds the module row, with the type deciding its key. For module GL and company 01, a company
// super user gets ("NO", 01), a module super user gets (GL, "NO") and any other type gets (GL,
// 01). These are the pairs that Obj_Module_Type searches for. Without an owner the owner's fields
// are empty.
std::unique_ptr<O_Flds> O_Module_Security_Class::Obj2Module_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("MODULE_ID", F_User_Type == utCOMPANY_SUPER_USER ? kAll : F_Module_Id);
  flds->Add_Text_Fld("COMP_ID", F_User_Type == utMODULE_SUPER_USER ? kAll : Comp_Id());
  flds->Add_Text_Fld("OBJ_TYPE", F_Owner != nullptr ? F_Owner->obj_Type() : "");
  flds->Add_Text_Fld("USER_ID", F_Owner != nullptr ? F_Owner->Id() : "");
  flds->Add_Text_Fld("OWNER", F_Owner != nullptr ? F_Owner->Owner() : "");
  flds->Add_Text_Fld("USER_TYPE", User_Type2Letter(F_User_Type));
  flds->Add_Date_Fld("CLOSE_DATE", F_Close_Date);
  flds->Add_Text_Fld("LANG", Language2Lang_Text(F_Lang));
  flds->Add_Logic_Fld("OWNER_DEF", F_Has_Defaults);
  F_Defaults.Convert2Flds(*flds);
  return flds;
}

std::unique_ptr<O_Flds> O_Module_Security_Class::Module_Key_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("MODULE_ID", F_Module_Id);
  // The company is "NO" whatever the type, so this key names the module's row for every company
  // and can differ from the key in Obj2Module_Flds.
  flds->Add_Text_Fld("COMP_ID", kAll);
  flds->Add_Text_Fld("OBJ_TYPE", F_Owner != nullptr ? F_Owner->obj_Type() : "");
  flds->Add_Text_Fld("USER_ID", F_Owner != nullptr ? F_Owner->Id() : "");
  return flds;
}

O_Module_Security_Class* O_Module_Security_Class_list::get_by_module_id(const std::string& module_id) const {
  for (int i = 0; i < count(); ++i)
    if (O_Module_Security_Class* settings = get_obj(i); settings != nullptr && settings->Module_Id() == module_id)
      return settings;
  // Null means that the object has no settings for the module; callers here take that as normal,
  // or as not super.
  return nullptr;
}

// ---------------------------------------------------------------------------
// Groups

O_Security_Class* O_Groups::Get(const std::string& Grp_Id) const {
  // Only the argument is brought to trimmed upper case: " adm " looks for "ADM". The listed id is
  // compared as it stands, so a group is found only if its id is held in that form.
  const std::string id = Trim_Upper(Grp_Id);
  for (int i = 0; i < count(); ++i)
    if (O_Security_Class* group = get_obj(i); group != nullptr && group->Id() == id) return group;
  return nullptr;
}

O_Security_Class* O_Groups::Add(std::unique_ptr<O_Security_Class> group) {
  if (!group) return nullptr;
  // A group already listed under the id wins, and the one passed in is destroyed on return.
  // Callers must go on with the returned pointer, not with one they kept to their own group.
  if (O_Security_Class* listed = Get(group->Id())) return listed;
  O_Security_Class* added = group.get();
  add(std::move(group));
  return added;
}

// ---------------------------------------------------------------------------
// Users and groups

O_Security_Class::O_Security_Class(const std::string& obj_type, const std::string& master_table,
                                   const std::string& module_table)
    : F_Obj_Type(obj_type),
      F_Master_Table_Info_Name(master_table),
      F_Module_Table_Info_Name(module_table),
      f_session_id(Default_Session_Id()) {
  F_Modules_Security.obj_type = obj_type;
}

// Copies what users and groups have in common from a main row. The type taken here is the row's
// own letter, whereas Apply_User_Type_Rows later puts the general type in its place.
void O_Security_Class::Fill_From_Flds(const O_Flds& flds) {
  SetId(flds.get_text("USER_ID"));
  F_Name.Assign(flds.get_text("ANAME"), flds.get_text("LNAME"));
  F_Owner = flds.get_text("OWNER");
  F_Local_User_Type = Letter2User_Type(flds.get_text("USER_TYPE"));
  F_Has_Defaults = flds.get_logic("OWNER_DEF");
  F_Held = flds.get_logic("HELD");
  F_Lang = Lang_Number2Language(flds.get_int("LANG"));
  F_Defaults.Load_From_Flds(flds);
}

std::unique_ptr<O_Flds> O_Security_Class::Obj2Main_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("OBJ_TYPE", F_Obj_Type);
  flds->Add_Text_Fld("USER_ID", FId);
  flds->Add_Text_Fld("OWNER", F_Owner);
  flds->Add_Text_Fld("ANAME", F_Name.AText());
  flds->Add_Text_Fld("LNAME", F_Name.LText());
  flds->Add_Text_Fld("USER_TYPE", User_Type2Letter(F_Local_User_Type));
  flds->Add_Text_Fld("LANG", Language2Lang_Text(F_Lang));
  flds->Add_Logic_Fld("OWNER_DEF", F_Has_Defaults);
  flds->Add_Text_Fld("SITE_ID", F_Site_Id);
  flds->Add_Logic_Fld("SITE_IS_PREFIX", F_Site_is_Prefix);
  flds->Add_Logic_Fld("HELD", F_Held);
  F_Defaults.Convert2Flds(*flds);
  return flds;
}

// Holds just the columns that tell one main row from another; the type is part of it because users
// and groups carry ids of their own.
std::unique_ptr<O_Flds> O_Security_Class::Main_Key_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("OBJ_TYPE", F_Obj_Type);
  flds->Add_Text_Fld("USER_ID", FId);
  return flds;
}

O_Module_Security_Class* O_Security_Class::get_Module_Security(const std::string& module_id) const {
  return F_Modules_Security.get_by_module_id(module_id);
}

T_Logic O_Security_Class::Is_Admin() const {
  // A company super user counts as well as an administrator, so a true answer does not by itself
  // mean the administrator type.
  return logic_of(F_Local_User_Type == utCOMPANY_SUPER_USER || F_Local_User_Type == utADMIN_USER);
}

T_Logic O_Security_Class::Is_Super(const std::string& module_id) const {
  // This test comes first because these types hold in every module, with or without settings for
  // it. After it only the module's own settings can say yes.
  if (Is_Admin() == kLogicTrue) return kLogicTrue;
  const O_Module_Security_Class* settings = get_Module_Security(module_id);
  return settings != nullptr ? settings->Is_Super() : kLogicFalse;
}

T_User_Type O_Security_Class::Module_User_Type(const std::string& module_id) const {
  const O_Module_Security_Class* settings = get_Module_Security(module_id);
  const T_User_Type in_module = settings != nullptr ? settings->User_Type() : utNORMAL_USER;
  // The object's own test, not a user's with its groups: a group's rights
  // must not hide the user's own rows. A type for every module never hides
  // a stronger one of the module.
  if (O_Security_Class::Is_Admin() == kLogicTrue) return std::max(F_Local_User_Type, in_module);
  // A weaker local type adds nothing: an object whose local type is module super user, but which
  // has no settings for the module, is normal here.
  return in_module;
}

O_User::O_User() : O_Security_Class("U", "S_User_Tbl", "S_Module_User_Tbl") {}

void O_User::Fill_From_Flds(const O_Flds& flds) {
  O_Security_Class::Fill_From_Flds(flds);
  // The object holds the decoded password and Obj2Main_Flds codes it again, so the two calls must
  // stay a matching pair for a loaded row to be written back readable.
  F_Password = Decode_Password(flds.get_text("USER_WORD"));
  f_password_has_expire = flds.get_logic_param("S_PARAM", kExpire_Param);
  // The site fields are read here because the base class's Fill_From_Flds leaves them alone.
  SetSite_Id(flds.get_text("SITE_ID"));
  SetSite_is_Prefix(flds.get_logic("SITE_IS_PREFIX"));
}

std::unique_ptr<O_Flds> O_User::Obj2Main_Flds() const {
  std::unique_ptr<O_Flds> flds = O_Security_Class::Obj2Main_Flds();
  flds->Add_Text_Fld("USER_WORD", Code_Password(F_Password));
  flds->put_logic_param("S_PARAM", kExpire_Param, f_password_has_expire);
  return flds;
}

// The user's own type is asked first, then each group until one says yes. A single group of
// company super user or administrator type is enough.
T_Logic O_User::Is_Admin() const {
  if (O_Security_Class::Is_Admin() == kLogicTrue) return kLogicTrue;
  const O_Groups& groups = Security_Groups();
  for (int i = 0; i < groups.count(); ++i)
    if (const O_Security_Class* group = groups.Get_Item(i); group != nullptr && group->Is_Admin() == kLogicTrue)
      return kLogicTrue;
  return kLogicFalse;
}

// Each group is asked with its own module settings, so a user without any rights is super in a
// module as soon as one of its groups is.
T_Logic O_User::Is_Super(const std::string& module_id) const {
  if (O_Security_Class::Is_Super(module_id) == kLogicTrue) return kLogicTrue;
  const O_Groups& groups = Security_Groups();
  for (int i = 0; i < groups.count(); ++i)
    if (const O_Security_Class* group = groups.Get_Item(i);
        group != nullptr && group->Is_Super(module_id) == kLogicTrue)
      return kLogicTrue;
  return kLogicFalse;
}

// Takes the strongest of the user's own type and the groups' types. If the user is normal, one
// group is module super user and another is normal, the result is module super user. Nothing is
// added up across groups.
T_User_Type O_User::Module_User_Type(const std::string& module_id) const {
  T_User_Type type = O_Security_Class::Module_User_Type(module_id);
  const O_Groups& groups = Security_Groups();
  for (int i = 0; i < groups.count(); ++i)
    if (const O_Security_Class* group = groups.Get_Item(i))
      type = std::max(type, group->Module_User_Type(module_id));
  return type;
}

O_Group::O_Group() : O_Security_Class("G", "S_Grp_Tbl", "S_Grp_Module_Tbl") {}

void O_Group::Fill_From_Flds(const O_Flds& flds) {
  O_Security_Class::Fill_From_Flds(flds);
  // This is the column by which read_main_rows in the user type code gives a group to every user.
  f_for_all_users = flds.get_logic("GROUPS");
}

std::unique_ptr<O_Flds> O_Group::Obj2Main_Flds() const {
  std::unique_ptr<O_Flds> flds = O_Security_Class::Obj2Main_Flds();
  flds->Add_Logic_Fld("GROUPS", f_for_all_users);
  return flds;
}

// One user for the whole process, made at the first call. Callers share it by reference, so what
// one of them changes is seen by the others.
O_User& Current_User() {
  static O_User user;
  return user;
}

// ---------------------------------------------------------------------------
// Types from the rows of the effective-type routine

namespace {

void apply_obj_rows(O_Security_Class& obj, const User_Type_Obj& rows, const std::string& module_id,
                    const std::string& comp_id) {
  // The local type receives only what holds in every module: administrator, company super user or
  // normal. A module super user right goes into the settings below, so it does not leak into other
  // modules.
  obj.SetLocal_User_Type(Obj_General_Type(rows, comp_id));
  O_Module_Security_Class* settings = obj.get_Module_Security(module_id);
  // Settings are made when missing, so that the module's type has a place to be stored; existing
  // ones keep their other values.
  if (settings == nullptr) settings = &O_Module_Security_Class::Create(obj, module_id);
  settings->SetUser_Type(Obj_Module_Type(rows, module_id, comp_id));
}

}  // namespace

// Carries the worked out types of one module over to the user and its groups. Groups that the user
// already has but the rows do not name are left untouched, with their earlier types. Calling it
// again for another module adds settings for that one and keeps those of the first.
void Apply_User_Type_Rows(O_User& user, const User_Type_Rows& rows, const std::string& module_id) {
  for (const User_Type_Obj& obj : rows.objects) {
    O_Security_Class* target = &user;
    if (obj.obj_type == "G") {
      target = user.Security_Groups().Get(obj.id);
      if (target == nullptr) {
        auto group = std::make_unique<O_Group>();
        // The id has to be set before Add, which looks for a listed group by it.
        group->SetId(obj.id);
        group->SetComp_Id(rows.comp_id);
        target = user.Security_Groups().Add(std::move(group));
      }
    }
    apply_obj_rows(*target, obj, module_id, rows.comp_id);
  }
}

// ---------------------------------------------------------------------------
// Schema

void Register_Users_Schema() {
  // Both tables use the same id width, because module rows repeat the id and owner of the main
  // row.
  constexpr int kId = 20;
  constexpr int kName = 100;
  std::vector<Schema_Column> main = {Text_Col("OBJ_TYPE", 2),   Text_Col("USER_ID", kId),  Text_Col("OWNER", kId),
                                     Text_Col("ANAME", kName),  Text_Col("LNAME", kName),  Text_Col("USER_TYPE", 2),
                                     Text_Col("LANG", 2),       Logic_Col("OWNER_DEF"),    Logic_Col("SITE_IS_PREFIX"),
                                     Logic_Col("HELD"),         Text_Col("USER_WORD", 100), Memo_Col("S_PARAM"),
                                     Logic_Col("GROUPS")};
  std::vector<Schema_Column> module = {Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10),  Text_Col("OBJ_TYPE", 2),
                                       Text_Col("USER_ID", kId),  Text_Col("OWNER", kId),   Text_Col("USER_TYPE", 2),
                                       Date_Col("CLOSE_DATE"),    Text_Col("LANG", 2),      Logic_Col("OWNER_DEF")};
  // Both kinds of row write their defaults through Convert2Flds, so both tables need these
  // columns.
  for (const Schema_Column& column : Defaults_Schema_Columns()) {
    main.push_back(column);
    module.push_back(column);
  }
  // The columns named last are the ones that Main_Key_Flds fills. With the type among them, a user
  // and a group can have the same id.
  Add_Table_Schema_Columns("S_USER_TBL", main, {"OBJ_TYPE", "USER_ID"});
  // Four columns are needed here because one user or group can have rows for several modules and
  // companies, with "NO" as a value of its own in either place.
  Add_Table_Schema_Columns("S_MODULE_USER_TBL", module, {"MODULE_ID", "COMP_ID", "OBJ_TYPE", "USER_ID"});
}

}  // namespace vdo
