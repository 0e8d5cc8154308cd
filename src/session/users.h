// Users and groups in memory: one security object per user or group (its
// main row: names, user type, language, display defaults), its settings per
// module (its module rows), the groups of a user, how their types combine,
// and the logged-in user of the program (`Current_User`).
//
// Users and groups are rows of the same tables, told apart by OBJ_TYPE ("U"
// or "G"): main rows in S_USER_TBL (key OBJ_TYPE, USER_ID), module rows in
// S_MODULE_USER_TBL (key MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID). A module
// row's MODULE_ID and COMP_ID follow its type: a module super user's row is
// (module, "NO"), a company super user's ("NO", company), any other
// (module, company).
//
// How types combine (the answers below, for a user with its groups):
//   Is_Admin          the object's own `Local_User_Type` is company super
//                     user or administrator; for a user, also any group's;
//   Module_User_Type  an object whose own `Local_User_Type` is company
//                     super user or administrator answers the larger of it
//                     and the type of its settings of the module; otherwise
//                     the type of its settings (normal without). A user
//                     answers the largest of its own answer and each
//                     group's (a group's rights do not hide the user's own
//                     settings);
//   Is_Super          Is_Admin, or the settings of the module hold a super
//                     type; for a user, also any group's Is_Super.
// Filled through `Apply_User_Type_Rows` from the rows the effective-type
// routine reads (session/user_type.h), these answers agree with it.
//
// The password of a user is held in plain form in memory only: its stored
// form (USER_WORD) is the suite's coded form (`Code_Password`), and nothing
// here writes it to a log.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/predicates.h"
#include "core/types.h"
#include "core/value.h"
#include "session/defaults.h"

namespace vdo {

class O_Security_Class;
struct User_Type_Rows;

// The stored LANG of a language: "0" for ARABIC, "1" for any other.
std::string Language2Lang_Text(T_Language language);
// The language of a stored LANG read as a number: ARABIC for 0, LATIN for
// any other number.
T_Language Lang_Number2Language(int number);

// The settings of one user or group in one module.
class O_Module_Security_Class {
 public:
  // Owner (may be null: the object then stands alone) and module; a normal
  // user, new defaults. Nothing is added to the owner's list: `Create` does.
  O_Module_Security_Class(O_Security_Class* owner, const std::string& module_id);
  O_Module_Security_Class(const O_Module_Security_Class&) = delete;
  O_Module_Security_Class& operator=(const O_Module_Security_Class&) = delete;
  virtual ~O_Module_Security_Class() = default;

  // New settings of the owner for the module, appended to the owner's list,
  // which owns them.
  static O_Module_Security_Class& Create(O_Security_Class& owner, const std::string& module_id);

  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& v) { F_Module_Id = v; }
  T_User_Type User_Type() const { return F_User_Type; }
  void SetUser_Type(T_User_Type v) { F_User_Type = v; }
  T_Logic Has_Perm() const { return F_Has_Perm; }
  void SetHas_Perm(T_Logic v) { F_Has_Perm = v; }
  T_Language Language() const { return F_Lang; }
  void SetLanguage(T_Language v) { F_Lang = v; }
  T_Logic Has_Defaults() const { return F_Has_Defaults; }
  void SetHas_Defaults(T_Logic v) { F_Has_Defaults = v; }
  O_Defaults& Defaults() { return F_Defaults; }
  const O_Defaults& Defaults() const { return F_Defaults; }
  O_Security_Class* Owner() const { return F_Owner; }
  const std::string& Close_Date() const { return F_Close_Date; }
  void SetClose_Date(const std::string& v) { F_Close_Date = v; }
  // The owner's company; "" without owner.
  std::string Comp_Id() const;
  // The owner's (base-class) session; the default session without owner.
  std::string session_id() const;

  // "1" when the type is a super type.
  T_Logic Is_Super() const;
  // Takes a module row: unless the type is administrator already, the type
  // from the letter of USER_TYPE; a company super user raises the owner's
  // `Local_User_Type` to company super user (an administrator stays one).
  // Then OWNER_DEF, LANG (as a number) and the display defaults.
  void load_from_flds(const O_Flds& flds);
  // A new module row: MODULE_ID and COMP_ID by the type (see the header
  // comment), OBJ_TYPE and USER_ID of the owner, OWNER (the owner's), the
  // USER_TYPE letter, CLOSE_DATE, LANG, OWNER_DEF, the display defaults.
  std::unique_ptr<O_Flds> Obj2Module_Flds() const;
  // A new key: MODULE_ID (the module), COMP_ID "NO", OBJ_TYPE and USER_ID of
  // the owner. Callers after a company's row replace COMP_ID.
  std::unique_ptr<O_Flds> Module_Key_Flds() const;

 private:
  std::string F_Module_Id;
  T_User_Type F_User_Type = utNORMAL_USER;
  T_Logic F_Has_Perm = kLogicFalse;
  T_Language F_Lang = ARABIC;
  T_Logic F_Has_Defaults = kLogicFalse;
  O_Defaults F_Defaults;
  O_Security_Class* F_Owner;
  std::string F_Close_Date;
};

// The settings of one object, one per module; the list owns them.
class O_Module_Security_Class_list : public O_List<O_Module_Security_Class> {
 public:
  O_Module_Security_Class_list() = default;
  ~O_Module_Security_Class_list() override { clear_data(); }

  O_Module_Security_Class* get_item(int index) const { return get_obj(index); }
  // The first settings whose module id equals the id exactly; null when
  // none.
  O_Module_Security_Class* get_by_module_id(const std::string& module_id) const;

  std::string obj_type;
  std::string user_id;
};

// The groups of a user. The list owns them: they are freed with the user.
class O_Groups : public O_List<O_Security_Class> {
 public:
  O_Groups() = default;
  ~O_Groups() override { clear_data(); }

  O_Security_Class* Get_Item(int index) const { return get_obj(index); }
  // The id trimmed and upper-cased, compared exactly with each group's id:
  // the first match; null when none.
  O_Security_Class* Get(const std::string& Grp_Id) const;
  // Appends the group unless `Get` finds its id; returns the listed group
  // (the one found, the passed one then freed). Null for a null group.
  O_Security_Class* Add(std::unique_ptr<O_Security_Class> group);
};

// A user or a group.
class O_Security_Class {
 public:
  O_Security_Class(const O_Security_Class&) = delete;
  O_Security_Class& operator=(const O_Security_Class&) = delete;
  virtual ~O_Security_Class() = default;

  const std::string& obj_Type() const { return F_Obj_Type; }
  const std::string& Id() const { return FId; }
  // Stores the text as given.
  virtual void SetId(const std::string& id) { FId = id; }
  const std::string& Comp_Id() const { return F_Comp_Id; }
  void SetComp_Id(const std::string& v) { F_Comp_Id = v; }
  O_Text& Name() { return F_Name; }
  const O_Text& Name() const { return F_Name; }
  T_User_Type Local_User_Type() const { return F_Local_User_Type; }
  void SetLocal_User_Type(T_User_Type v) { F_Local_User_Type = v; }
  O_Groups& Security_Groups() { return F_Security_Groups; }
  const O_Groups& Security_Groups() const { return F_Security_Groups; }
  const std::string& Owner() const { return F_Owner; }
  void SetOwner(const std::string& v) { F_Owner = v; }
  T_Language Language() const { return F_Lang; }
  void SetLanguage(T_Language v) { F_Lang = v; }
  T_Logic Has_Defaults() const { return F_Has_Defaults; }
  void SetHas_Defaults(T_Logic v) { F_Has_Defaults = v; }
  O_Defaults& Defaults() { return F_Defaults; }
  const O_Defaults& Defaults() const { return F_Defaults; }
  const std::string& Master_Table_Info_Name() const { return F_Master_Table_Info_Name; }
  const std::string& Module_Table_Info_Name() const { return F_Module_Table_Info_Name; }
  const std::string& User_Grp_Table_Info_Name() const { return F_User_Grp_Table_Info_Name; }
  O_Module_Security_Class_list& Modules_Security() { return F_Modules_Security; }
  const O_Module_Security_Class_list& Modules_Security() const { return F_Modules_Security; }
  const std::string& Site_Id() const { return F_Site_Id; }
  void SetSite_Id(const std::string& v) { F_Site_Id = v; }
  T_Logic Site_is_Prefix() const { return F_Site_is_Prefix; }
  void SetSite_is_Prefix(T_Logic v) { F_Site_is_Prefix = v; }
  T_Logic Held() const { return F_Held; }
  void SetHeld(T_Logic v) { F_Held = v; }
  // The default session id at creation; the row routines use it.
  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& v) { f_session_id = v; }
  const std::string& user_style() const { return f_user_style; }
  void Setuser_style(const std::string& v) { f_user_style = v; }

  // Takes a main row: USER_ID (through `SetId`), ANAME and LNAME, OWNER,
  // the USER_TYPE letter, OWNER_DEF, HELD, LANG (as a number), then the
  // display defaults.
  virtual void Fill_From_Flds(const O_Flds& flds);
  // A new main row: OBJ_TYPE, USER_ID, OWNER, ANAME, LNAME, USER_TYPE,
  // LANG, OWNER_DEF, SITE_ID, SITE_IS_PREFIX, HELD, the display defaults.
  virtual std::unique_ptr<O_Flds> Obj2Main_Flds() const;
  // A new key: OBJ_TYPE, USER_ID.
  std::unique_ptr<O_Flds> Main_Key_Flds() const;
  // The settings of the module (exact id); null when none.
  O_Module_Security_Class* get_Module_Security(const std::string& module_id) const;

  // See the header comment.
  virtual T_Logic Is_Admin() const;
  virtual T_Logic Is_Super(const std::string& module_id) const;
  virtual T_User_Type Module_User_Type(const std::string& module_id) const;

 protected:
  // Object type "U" or "G" and the two table names; everything else as a
  // new object: no name, a normal user, no groups, new defaults, not held,
  // the default session.
  O_Security_Class(const std::string& obj_type, const std::string& master_table, const std::string& module_table);

 private:
  std::string F_Obj_Type;
  std::string FId;
  std::string F_Comp_Id;
  O_Text F_Name;
  T_User_Type F_Local_User_Type = utNORMAL_USER;
  O_Groups F_Security_Groups;
  std::string F_Owner;
  T_Language F_Lang = ARABIC;
  T_Logic F_Has_Defaults = kLogicFalse;
  O_Defaults F_Defaults;
  std::string F_Master_Table_Info_Name;
  std::string F_Module_Table_Info_Name;
  std::string F_User_Grp_Table_Info_Name = "S_User_Grp_Tbl";
  O_Module_Security_Class_list F_Modules_Security;
  std::string F_Site_Id;
  T_Logic F_Site_is_Prefix = kLogicFalse;
  T_Logic F_Held = kLogicFalse;
  std::string f_session_id;
  std::string f_user_style;
};

class O_User : public O_Security_Class {
 public:
  // Type "U", tables "S_User_Tbl" and "S_Module_User_Tbl".
  O_User();

  // The plain password (memory only).
  const std::string& Password() const { return F_Password; }
  void SetPassword(const std::string& v) { F_Password = v; }
  T_DB_Data& DB_Data() { return F_DB_Data; }
  const T_DB_Data& DB_Data() const { return F_DB_Data; }
  T_Logic password_has_expire() const { return f_password_has_expire; }
  void Setpassword_has_expire(T_Logic v) { f_password_has_expire = v; }
  // The session the security screens give the user; empty (the default
  // session) at creation. Apart from the base-class `session_id`.
  const std::string& user_session_id() const { return f_user_session_id; }
  void Setuser_session_id(const std::string& v) { f_user_session_id = v; }

  // The base reading, then the password decoded from USER_WORD, the
  // parameter PASSWORD_HAS_EXPAIRE of S_PARAM, SITE_ID and SITE_IS_PREFIX.
  void Fill_From_Flds(const O_Flds& flds) override;
  // The base row, then USER_WORD (the coded password) and
  // PASSWORD_HAS_EXPAIRE in S_PARAM.
  std::unique_ptr<O_Flds> Obj2Main_Flds() const override;
  // With the user's groups counted (see the header comment).
  T_Logic Is_Admin() const override;
  T_Logic Is_Super(const std::string& module_id) const override;
  T_User_Type Module_User_Type(const std::string& module_id) const override;

 private:
  std::string F_Password;
  T_DB_Data F_DB_Data;
  T_Logic f_password_has_expire = kLogicFalse;
  std::string f_user_session_id;
};

class O_Group : public O_Security_Class {
 public:
  // Type "G", tables "S_Grp_Tbl" and "S_Grp_Module_Tbl".
  O_Group();

  // The group applies to every user (GROUPS).
  T_Logic for_all_users() const { return f_for_all_users; }
  void Setfor_all_users(T_Logic v) { f_for_all_users = v; }

  // The base reading, then GROUPS.
  void Fill_From_Flds(const O_Flds& flds) override;
  // The base row, then GROUPS.
  std::unique_ptr<O_Flds> Obj2Main_Flds() const override;

 private:
  T_Logic f_for_all_users = kLogicFalse;
};

// The logged-in user of the program: created on first use, lives until the
// program ends.
O_User& Current_User();

// Gives the user and its groups the types the rows hold for the module, as
// the effective-type routine reads them (`Load_User_Type_Rows`): each
// object of the rows (the user, then its groups, which are added to the
// user's groups when missing, with the rows' company) takes its
// `Local_User_Type` from `Obj_General_Type` and the type of its settings of
// the module (made when missing; their other values stay) from
// `Obj_Module_Type`. The user's `Module_User_Type` of the module then
// answers what the routine answers.
void Apply_User_Type_Rows(O_User& user, const User_Type_Rows& rows, const std::string& module_id);

// Declares the columns of the main and module rows of users and groups
// (S_USER_TBL, S_MODULE_USER_TBL) that these objects read and write.
void Register_Users_Schema();

}  // namespace vdo
