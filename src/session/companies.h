// Companies and modules: the company as the program sees it in one session
// and module, the module's identity in one session, the global lists the
// rest of the system finds them in, and the close-date checks.
//
// A company is described by two rows: its master row in S_MASTER_COMP_TBL
// (key COMP_ID: names, address, phone, currency names, language mode and
// language, date type, read-only flag) and its module row in
// S_MODULE_COMP_TBL (key MODULE_ID, COMP_ID: consolidation company, system
// prefix, close date, language, display defaults).
//
// Life of a company made by `Get_Company` / `New_Company`:
//   created -> Load_Company -> 0: listed in the global company list
//                           -> -1072 (no master row): kept as a known miss,
//                              so later `Get_Company` calls give the same
//                              object back without reading again.
// Either way the object lives until the program ends. Modules are listed by
// the code that registers them (`O_Modules_List::Add`).
//
// Ids are bound in every statement. User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "core/data_table.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/status.h"
#include "core/types.h"
#include "core/value.h"
#include "session/defaults.h"
#include "session/user_type.h"

namespace vdo {

class O_Company {
 public:
  // Session and company; language mode BILENGUAL with the system's first
  // language, Gregorian dates, nothing loaded, not active.
  O_Company(const std::string& s_id, const std::string& Company_Id);
  O_Company(const O_Company&) = delete;
  O_Company& operator=(const O_Company&) = delete;
  virtual ~O_Company() = default;

  const std::string& session_id() const { return f_session_id; }
  T_Logic active_comp() const { return f_active_comp; }
  void Setactive_comp(T_Logic v) { f_active_comp = v; }
  const std::string& Comp_Id() const { return F_Comp_Id; }
  const std::string& GetComp_Id() const { return F_Comp_Id; }
  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& v) { F_Module_Id = v; }
  const std::string& sub_Module_Id() const { return F_sub_Module_Id; }
  void Setsub_Module_Id(const std::string& v) { F_sub_Module_Id = v; }
  O_Text& Comp_name() { return F_Logical_Name; }
  const O_Text& Comp_name() const { return F_Logical_Name; }
  O_Text& Address() { return F_Address; }
  const O_Text& Address() const { return F_Address; }
  const std::string& Phone() const { return F_Phone; }
  void SetPhone(const std::string& v) { F_Phone = v; }
  T_Logic Not_Password() const { return F_Not_Password; }
  void SetNot_Password(T_Logic v) { F_Not_Password = v; }
  O_Language& OLanguage() { return F_OLanguage; }
  const O_Language& OLanguage() const { return F_OLanguage; }
  T_Date_Type Date_Type() const { return F_Date_Type; }
  void SetDate_Type(T_Date_Type v) { F_Date_Type = v; }
  T_Logic Config_Loaded() const { return F_Config_Loaded; }
  const std::string& System_Prefix() const { return F_System_Prefix; }
  const std::string& GetSystem_Prefix() const { return F_System_Prefix; }
  void SetSystem_Prefix(const std::string& v) { F_System_Prefix = v; }
  const std::string& Comp_Close_date() const { return F_Comp_Close_date; }
  const std::string& Close_date() const { return F_Comp_Close_date; }
  void SetComp_Close_date(const std::string& v) { F_Comp_Close_date = v; }
  O_Defaults& Comp_Defaults() { return F_Comp_Defaults; }
  const O_Defaults& Comp_Defaults() const { return F_Comp_Defaults; }
  const std::string& Consolid_Comp_Id() const { return f_consolid_Comp_Id; }
  const std::string& GetConsolid_Comp_Id() const { return f_consolid_Comp_Id; }
  void SetConsolid_Comp_Id(const std::string& v) { f_consolid_Comp_Id = v; }
  O_Defaults& Main_Comp_Defaults() { return F_Main_Comp_Defaults; }
  const O_Defaults& Main_Comp_Defaults() const { return F_Main_Comp_Defaults; }
  // The outcome of the load `New_Company` ran: 0, or -1072 when the master
  // row was missing; 0 for a company no load has run for.
  int Load_Result() const { return f_load_result; }
  void SetLoad_Result(int v) { f_load_result = v; }

  // The basic session's customer name, a blank and the company's name, in
  // the first / second language.
  std::string Complete_AName() const;
  std::string Complete_LName() const;

  // Takes a master row: LANG_MODE and LANGUAGE, ANAME and LNAME, COMP_AADDR
  // and COMP_LADDR, COMP_PHONE, CURR_ANAME and CURR_LNAME (into the
  // application data), TON_SSAP, the master defaults; READ_ONLY "1" makes
  // the session's system parameters read-only; the company names become
  // the session's; DATE_TYPE; the company counts as loaded.
  void Read_Master_Company_Property(const O_Flds& Flds);
  // Takes a module row: LANGUAGE, CNSLD_COMP, TON_SSAP, SYS_PREFIX,
  // CLOSE_DATE, the module defaults; the company counts as loaded.
  void Read_Company_Property(const O_Flds& Flds);
  // A new module row: COMP_ID, CNSLD_COMP, SYS_PREFIX, CLOSE_DATE, LANGUAGE,
  // TON_SSAP, the module defaults.
  virtual std::unique_ptr<O_Flds> Company_Property2Flds() const;
  // A new master row: COMP_ID, CNSLD_COMP, LANG_MODE, LANGUAGE, ANAME,
  // LNAME, COMP_AADDR, COMP_LADDR, COMP_PHONE, TON_SSAP, CURR_ANAME and
  // CURR_LNAME (of the application data), the session's display defaults,
  // DATE_TYPE.
  std::unique_ptr<O_Flds> Main_Company_Property2Flds() const;

 private:
  std::string f_session_id;
  T_Logic f_active_comp = kLogicFalse;
  std::string F_Comp_Id;
  std::string F_Module_Id;
  std::string F_sub_Module_Id;
  O_Text F_Logical_Name;
  O_Text F_Address;
  std::string F_Phone;
  T_Logic F_Not_Password = kLogicFalse;
  O_Language F_OLanguage;
  T_Date_Type F_Date_Type = GREGORIAN;
  T_Logic F_Config_Loaded = kLogicFalse;
  std::string F_System_Prefix;
  std::string F_Comp_Close_date;
  O_Defaults F_Comp_Defaults;
  std::string f_consolid_Comp_Id;
  O_Defaults F_Main_Comp_Defaults;
  int f_load_result = 0;
};

class O_Module {
 public:
  // Session and module id (upper-cased); the names copied from the first
  // listed module of that id in any session (empty when none); not
  // installed, not loaded, periods screen "AbsPeriod_Form".
  O_Module(const std::string& s_id, const std::string& Main_Module_ID);
  O_Module(const O_Module&) = delete;
  O_Module& operator=(const O_Module&) = delete;
  virtual ~O_Module() = default;

  const std::string& Module_Id() const { return F_Module_Id; }
  const std::string& sub_Module_Id() const { return F_sub_Module_Id; }
  void Setsub_Module_Id(const std::string& v) { F_sub_Module_Id = v; }
  // The module its tables are named under; "" while
  // `Use_Module_Seg_in_DB_Name` is "0".
  std::string Module_Sig() const;
  O_Text& Module_Name() { return F_Module_Name; }
  const O_Text& Module_Name() const { return F_Module_Name; }
  O_Text& cust_Name() { return F_cust_Name; }
  const O_Text& cust_Name() const { return F_cust_Name; }
  const std::string& Exe_Name() const { return f_exe_name; }
  void SetExe_Name(const std::string& v) { f_exe_name = v; }
  const std::string& session_id() const { return f_session_id; }
  T_Logic Installed() const { return F_Installed; }
  void SetInstalled(T_Logic v) { F_Installed = v; }
  const std::string& Periods_Form_Name() const { return F_Periods_Form_Name; }
  void SetPeriods_Form_Name(const std::string& v) { F_Periods_Form_Name = v; }
  T_Logic Use_Module_Seg_in_DB_Name() const { return F_Use_Module_Seg_in_DB_Name; }
  void SetUse_Module_Seg_in_DB_Name(T_Logic v) { F_Use_Module_Seg_in_DB_Name = v; }
  T_Logic Consolid_Module() const { return F_Consolid_Module; }
  void SetConsolid_Module(T_Logic v) { F_Consolid_Module = v; }
  T_Logic Init_Flag() const { return F_Init_Flag; }
  void SetInit_Flag(T_Logic v) { F_Init_Flag = v; }
  bool is_loaded_from_disk() const { return f_is_loaded_from_disk; }
  T_Logic Is_Main_Module() const { return F_Is_Main_Module; }
  void SetIs_Main_Module(T_Logic v) { F_Is_Main_Module = v; }

  // Takes EXE_NAME, MODU_ANAME, MODU_LNAME, INSTALLED, CUST_ANAME and
  // CUST_LNAME; the main module's customer names become the default
  // session's.
  virtual void Read_Module_Property(const O_Flds& Flds);
  // A new list: MODULE_ID, MODULE_SIG, MODU_ANAME, MODU_LNAME, EXE_NAME.
  std::unique_ptr<O_Flds> Module_Properties2Flds() const;

 private:
  std::string F_Module_Id;
  std::string F_sub_Module_Id;
  std::string F_Module_Sig;
  O_Text F_Module_Name;
  O_Text F_cust_Name;
  std::string f_exe_name;
  std::string f_session_id;
  T_Logic F_Installed = kLogicFalse;
  std::string F_Periods_Form_Name = "AbsPeriod_Form";
  T_Logic F_Use_Module_Seg_in_DB_Name = kLogicTrue;
  T_Logic F_Consolid_Module = kLogicFalse;
  T_Logic F_Init_Flag = kLogicFalse;
  bool f_is_loaded_from_disk = false;
  T_Logic F_Is_Main_Module = kLogicFalse;
};

// The modules in use, at most one per session and module id; owns them.
class O_Modules_List : public O_List<O_Module> {
 public:
  O_Modules_List() = default;
  ~O_Modules_List() override { clear_data(); }

  // Appends the module unless `Get` finds one of its session and id;
  // returns the listed module (the found one: the passed one is then
  // freed). Null for a null module.
  O_Module* Add(std::unique_ptr<O_Module> module);
  // The first module whose id equals the id ignoring case and whose session
  // equals the session exactly, of any session when the session is blank;
  // null / -1 when none.
  O_Module* Get(const std::string& session_id, const std::string& Id) const;
  int Get_Index(const std::string& session_id, const std::string& Id) const;
};

// Loaded companies; owns them.
class O_Company_List : public O_List<O_Company> {
 public:
  O_Company_List() = default;
  ~O_Company_List() override { clear_data(); }

  void Add(std::unique_ptr<O_Company> company) { add(std::move(company)); }
  O_Company* Get_Item(int index) const { return get_obj(index); }
  // The first company whose module id equals the module id ignoring case
  // and whose company and session equal the arguments exactly; null when
  // none.
  O_Company* Get(const std::string& session_id, const std::string& Module_id, const std::string& Comp_Id) const;
};

// The global lists.
O_Modules_List& Modules_List();
O_Company_List& Company_List();
// Frees every listed company and every remembered miss (tests and
// shutdown); the modules stay.
void Free_Companies();

// `Get` of the global module list.
O_Module* Get_Module(const std::string& session_id, const std::string& module_id);
// The module's sub-module id; "" when there is no such module.
std::string Get_Sub_Module_Id(const std::string& session_id, const std::string& module_id);
// The name of the first module of the id in any session; "" when none.
std::string Get_Module_Name(T_Language language, const std::string& module_id);
std::string Get_Module_AName(const std::string& module_id);
std::string Get_Module_LName(const std::string& module_id);

// The first listed company of the session whose `active_comp` is "1"; null
// when none.
O_Company* Get_Active_Company(const std::string& session_id);
// The listed company, or the remembered miss of that key, or `New_Company`.
// Never null.
O_Company* Get_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id);
// A new company of the module, loaded (`Load_Company`), its result kept in
// `Load_Result`; listed when the load gave 0 (unless one of that key is
// listed already), else remembered as a miss. Never null; the company lives
// until `Free_Companies`.
O_Company* New_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id);
// Loads the company from its rows: the master row (0 without the table,
// -1072 when the row is missing, and then nothing more is read); the module
// row (`Load_Module_Comp_Row`); the logged-in user's site as system prefix
// when the user's site is a prefix; the module's company dictionaries.
// Returns 0 or -1072, or the status of a read that failed. Listing is
// `New_Company`'s.
int Load_Company(O_Company& company);
// The module row on its own: 0 when the module or company id is empty, the
// table is missing or the row was found and taken; else the result of
// `Add_Module_Company`.
int Load_Module_Comp_Row(O_Company& company);
// Inserts a module row of a new company's values (with the audit columns)
// when S_MODULE_COMP_TBL exists; the insert's result, 0 without the table.
int Add_Module_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id);
// Writes the module row (update or insert) when S_MODULE_COMP_TBL exists,
// then the master row's names, address, phone, currency names and language
// mode. The master save's result; a failed module save is returned and the
// master row is not written; 0 without the module table.
int Save_Company(O_Company& company);
// Loads the module rows joined with their companies' names (ordered by
// company id) into the table; the condition, neutral SQL over the aliases A
// (module row) and B (master row), narrows them. 0 when rows came back,
// else -1072 (also without the table) or the status of the read.
int Load_Module_Companies(const std::string& session_id, const std::string& condition, O_Data_Table& table);
// kErr_Date_Closed when the session's company for the module has a close
// date on or after the date; 0 otherwise (an empty or zero close date
// closes nothing).
int Check_Close_Date(const std::string& session_id, const std::string& module_id, const std::string& date);
// The open-period check of the module's periods (-1152 outside them), then
// `Check_Close_Date`.
int Check_Date_Is_Open(const std::string& session_id, const std::string& module_id, const std::string& date);

// Declares the columns of the company tables these records read and write.
void Register_Companies_Schema();

}  // namespace vdo
