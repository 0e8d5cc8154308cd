// Companies and modules: their records, the global lists, loading and
// saving the company rows, and the close-date checks.
#include "session/companies.h"

#include <cmath>

#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"
#include "session/basic_session.h"
#include "session/periods.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {
namespace {

// Keeps the company and module records of each session and moves company data between objects and
// two tables: a master row per company and a row per module and company. Get_Company searches the
// loaded companies, then the missed ones, and otherwise loads through New_Company and
// Load_Company. The master row is read first and the module row over it, so the order of the two
// reads matters. Reading also changes shared state, such as the currency names, the session's
// read-only flag and the customer names. The close-date checks go through Get_Company and may
// therefore trigger a load.
constexpr const char* kMaster_Comp_Tbl = "S_MASTER_COMP_TBL";
constexpr const char* kModule_Comp_Tbl = "S_MODULE_COMP_TBL";

// The enumeration value of a stored number (whole part); `fallback` outside
// the enumeration.
template <class E>
E enum_of_number(long double number, E last, E fallback) {
  // The fraction is cut before the range test, so 1.9 counts as 1 and -0.5 as 0, while -1 gives
  // the fallback. The test assumes an enumeration that runs without gaps from 0 to last.
  const long double whole = std::trunc(number);
  if (whole < 0 || whole > static_cast<long double>(last)) return fallback;
  return static_cast<E>(static_cast<int>(whole));
}

bool table_exists(const std::string& session_id, const char* table) {
  // Every result other than 0 counts as no table, including a check that failed, and the callers
  // then skip the step or report that no company exists.
  return Check_Table_Exist(session_id, table) == 0;
}

// The two fields are the key columns declared for this table in Register_Companies_Schema; the key
// here and the one there have to be changed together.
std::unique_ptr<O_Flds> module_row_key(const O_Company& company) {
  auto key = std::make_unique<O_Flds>();
  key->Add_Text_Fld("MODULE_ID", company.Module_Id());
  key->Add_Text_Fld("COMP_ID", company.Comp_Id());
  return key;
}

std::unique_ptr<O_Flds> master_row_key(const O_Company& company) {
  auto key = std::make_unique<O_Flds>();
  key->Add_Text_Fld("COMP_ID", company.Comp_Id());
  return key;
}

// Companies whose master row was missing, kept for the run so that they
// are not read again.
O_Company_List& missed_companies() {
  static O_Company_List list;
  return list;
}

}  // namespace

// ---------------------------------------------------------------------------
// Companies

O_Company::O_Company(const std::string& s_id, const std::string& Company_Id)
    : f_session_id(s_id), F_Comp_Id(Company_Id), F_OLanguage(BILENGUAL, Get_First_Language()) {}

// The customer name is shared by all companies and is set when the main module's properties are
// read. The space is added even when one of the two names is empty.
std::string O_Company::Complete_AName() const { return Get_Cust_AName() + " " + F_Logical_Name.AText(); }

std::string O_Company::Complete_LName() const { return Get_Cust_LName() + " " + F_Logical_Name.LText(); }

// Fills the company from its master row and also writes to global and session state, so reading a
// row is not free of effects on other companies. Load_Company calls it before the module row is
// read.
void O_Company::Read_Master_Company_Property(const O_Flds& Flds) {
  F_OLanguage.SetMode(enum_of_number(Flds.get_num("LANG_MODE"), BILENGUAL, BILENGUAL));
  F_OLanguage.SetLang(enum_of_number(Flds.get_num("LANGUAGE"), LANG_NONE, ARABIC));
  F_Logical_Name.Assign(Flds.get_text("ANAME"), Flds.get_text("LNAME"));
  F_Address.Assign(Flds.get_text("COMP_AADDR"), Flds.get_text("COMP_LADDR"));
  F_Phone = Flds.get_text("COMP_PHONE");
  // The currency names live in the global data, not in the company: the last master row read sets
  // them for every company, and Save_Company takes them from there.
  Main_Data().Curr_AName = Flds.get_text("CURR_ANAME");
  Main_Data().Curr_LName = Flds.get_text("CURR_LNAME");
  F_Not_Password = Flds.get_logic("TON_SSAP");
  F_Main_Comp_Defaults.Load_From_Flds(Flds);
  // The row can only switch the session to read-only. A false value leaves the flag as it was, so
  // loading another company does not lift it.
  if (Flds.get_logic("READ_ONLY") == kLogicTrue) Get_Session_Main_Params(f_session_id).SetRead_Only(kLogicTrue);
  Set_Session_Comp_Names(f_session_id, F_Logical_Name.AText(), F_Logical_Name.LText());
  // Zero means Hijri and any other number Gregorian, so a stored 2 is also read as Gregorian.
  F_Date_Type = Flds.get_num("DATE_TYPE") != 0 ? GREGORIAN : HEJRY;
  F_Config_Loaded = kLogicTrue;
}

// Runs after the master row in a load, so the language and the TON_SSAP flag found here replace
// the master's. The language mode, names and calendar are not touched and stay as the master row
// set them.
void O_Company::Read_Company_Property(const O_Flds& Flds) {
  F_OLanguage.SetLang(enum_of_number(Flds.get_num("LANGUAGE"), LANG_NONE, ARABIC));
  f_consolid_Comp_Id = Flds.get_text("CNSLD_COMP");
  F_Not_Password = Flds.get_logic("TON_SSAP");
  F_System_Prefix = Flds.get_text("SYS_PREFIX");
  F_Comp_Close_date = Flds.get_date("CLOSE_DATE");
  F_Comp_Defaults.Load_From_Flds(Flds);
  F_Config_Loaded = kLogicTrue;
}

// MODULE_ID is not among the fields: Add_Module_Company adds it to the row, and Save_Company
// passes it in the key.
std::unique_ptr<O_Flds> O_Company::Company_Property2Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("COMP_ID", F_Comp_Id);
  flds->Add_Text_Fld("CNSLD_COMP", f_consolid_Comp_Id);
  flds->Add_Text_Fld("SYS_PREFIX", F_System_Prefix);
  flds->Add_Date_Fld("CLOSE_DATE", F_Comp_Close_date);
  flds->Add_Num_Fld("LANGUAGE", static_cast<int>(F_OLanguage.Lang()));
  flds->Add_Logic_Fld("TON_SSAP", F_Not_Password);
  F_Comp_Defaults.Convert2Flds(*flds);
  return flds;
}

std::unique_ptr<O_Flds> O_Company::Main_Company_Property2Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("COMP_ID", F_Comp_Id);
  flds->Add_Text_Fld("CNSLD_COMP", f_consolid_Comp_Id);
  flds->Add_Num_Fld("LANG_MODE", static_cast<int>(F_OLanguage.Mode()));
  flds->Add_Num_Fld("LANGUAGE", static_cast<int>(F_OLanguage.Lang()));
  flds->Add_Text_Fld("ANAME", F_Logical_Name.AText());
  flds->Add_Text_Fld("LNAME", F_Logical_Name.LText());
  flds->Add_Text_Fld("COMP_AADDR", F_Address.AText());
  flds->Add_Text_Fld("COMP_LADDR", F_Address.LText());
  flds->Add_Text_Fld("COMP_PHONE", F_Phone);
  flds->Add_Logic_Fld("TON_SSAP", F_Not_Password);
  flds->Add_Text_Fld("CURR_ANAME", Main_Data().Curr_AName);
  flds->Add_Text_Fld("CURR_LNAME", Main_Data().Curr_LName);
  // The defaults written are those of the session, not the ones this company read from its own
  // master row. Without session defaults their fields are left out.
  if (const O_Defaults* defaults = Get_Session_Defaults(f_session_id)) defaults->Convert2Flds(*flds);
  flds->Add_Num_Fld("DATE_TYPE", static_cast<int>(F_Date_Type));
  return flds;
}

O_Company* O_Company_List::Get(const std::string& session_id, const std::string& Module_id,
                               const std::string& Comp_Id) const {
  for (int i = 0; i < count(); ++i) {
    O_Company* company = get_obj(i);
    // Module ids are compared without regard to case, but company and session ids must match
    // exactly: GL and gl are one module, C1 and c1 two companies.
    if (company != nullptr && compare_no_case(company->Module_Id(), Module_id) == 0 &&
        company->Comp_Id() == Comp_Id && company->session_id() == session_id)
      return company;
  }
  return nullptr;
}

O_Company_List& Company_List() {
  static O_Company_List list;
  return list;
}

// Both lists own their companies, so pointers obtained from Get_Company must not be used after
// this call. Clearing the missed list also lets a company that failed to load be read again.
void Free_Companies() {
  Company_List().clear_data();
  missed_companies().clear_data();
}

// ---------------------------------------------------------------------------
// Modules

O_Module::O_Module(const std::string& s_id, const std::string& Main_Module_ID)
    : F_Module_Id(Upper_Text(Main_Module_ID)), F_Module_Sig(Table_Module_Id(F_Module_Id)), f_session_id(s_id) {
  // The empty session id matches a module of any session, so a record made for a new session takes
  // over the names already known for that module. The first record of a module starts without
  // names.
  if (const O_Module* first = Modules_List().Get("", F_Module_Id)) {
    F_Module_Name.Assign(first->Module_Name().AText(), first->Module_Name().LText());
  }
}

// Gives an empty text when the module segment is switched off. Module_Properties2Flds goes through
// this method, so the row then carries an empty MODULE_SIG as well.
std::string O_Module::Module_Sig() const {
  return F_Use_Module_Seg_in_DB_Name == kLogicFalse ? std::string() : F_Module_Sig;
}

void O_Module::Read_Module_Property(const O_Flds& Flds) {
  f_exe_name = Flds.get_text("EXE_NAME");
  F_Module_Name.Assign(Flds.get_text("MODU_ANAME"), Flds.get_text("MODU_LNAME"));
  F_Installed = Flds.get_logic("INSTALLED");
  F_cust_Name.Assign(Flds.get_text("CUST_ANAME"), Flds.get_text("CUST_LNAME"));
  f_is_loaded_from_disk = true;
  // Only the main module publishes its customer names globally, where O_Company's complete names
  // pick them up. Other modules keep theirs to themselves.
  if (F_Is_Main_Module == kLogicTrue) {
    Set_Cust_AName(F_cust_Name.AText());
    Set_Cust_LName(F_cust_Name.LText());
  }
}

std::unique_ptr<O_Flds> O_Module::Module_Properties2Flds() const {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("MODULE_ID", F_Module_Id);
  flds->Add_Text_Fld("MODULE_SIG", Module_Sig());
  flds->Add_Text_Fld("MODU_ANAME", F_Module_Name.AText());
  flds->Add_Text_Fld("MODU_LNAME", F_Module_Name.LText());
  flds->Add_Text_Fld("EXE_NAME", f_exe_name);
  return flds;
}

O_Module* O_Modules_List::Add(std::unique_ptr<O_Module> module) {
  if (!module) return nullptr;
  // When the module is already listed, the one passed in is destroyed on return. Callers must go
  // on with the returned pointer and not one they kept from before the call. A module with a blank
  // session id counts as listed if any session has the same module id.
  if (O_Module* listed = Get(module->session_id(), module->Module_Id())) return listed;
  O_Module* added = module.get();
  add(std::move(module));
  return added;
}

int O_Modules_List::Get_Index(const std::string& session_id, const std::string& Id) const {
  // A blank session id means any session, and the first match in list order wins. With GL listed
  // for session A at 0 and for session B at 1, a blank session gives 0, B gives 1 and an unlisted
  // session gives -1.
  const bool any_session = Trim_Text(session_id).empty();
  for (int i = 0; i < count(); ++i) {
    const O_Module* module = get_obj(i);
    if (module != nullptr && compare_no_case(module->Module_Id(), Id) == 0 &&
        (any_session || module->session_id() == session_id))
      return i;
  }
  return -1;
}

O_Module* O_Modules_List::Get(const std::string& session_id, const std::string& Id) const {
  const int index = Get_Index(session_id, Id);
  return index >= 0 ? get_obj(index) : nullptr;
}

O_Modules_List& Modules_List() {
  static O_Modules_List list;
  return list;
}

O_Module* Get_Module(const std::string& session_id, const std::string& module_id) {
  return Modules_List().Get(session_id, module_id);
}

std::string Get_Sub_Module_Id(const std::string& session_id, const std::string& module_id) {
  const O_Module* module = Get_Module(session_id, module_id);
  return module != nullptr ? module->sub_Module_Id() : std::string();
}

std::string Get_Module_Name(T_Language language, const std::string& module_id) {
  // Asks for any session, so the name comes from the first record listed for the module.
  const O_Module* module = Get_Module("", module_id);
  return module != nullptr ? module->Module_Name().Get(language) : std::string();
}

std::string Get_Module_AName(const std::string& module_id) { return Get_Module_Name(ARABIC, module_id); }

std::string Get_Module_LName(const std::string& module_id) { return Get_Module_Name(LATIN, module_id); }

// ---------------------------------------------------------------------------
// Finding, loading and saving companies

O_Company* Get_Active_Company(const std::string& session_id) {
  const O_Company_List& list = Company_List();
  // Looks only through the main list, so a company kept in the missed list is not found here even
  // if it is marked active. The first match in list order is taken, and the result is null when
  // the session has none.
  for (int i = 0; i < list.count(); ++i) {
    O_Company* company = list.Get_Item(i);
    if (company != nullptr && company->session_id() == session_id && company->active_comp() == kLogicTrue)
      return company;
  }
  return nullptr;
}

// Does not return null: a company whose load failed comes back as an object carrying its load
// result. Callers that need real data have to look at that result.
O_Company* Get_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id) {
  if (O_Company* listed = Company_List().Get(session_id, module_id, comp_id)) return listed;
  if (O_Company* missed = missed_companies().Get(session_id, module_id, comp_id)) return missed;
  return New_Company(session_id, module_id, comp_id);
}

O_Company* New_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id) {
  auto company = std::make_unique<O_Company>(session_id, comp_id);
  company->SetModule_Id(module_id);
  const int rc = Load_Company(*company);
  company->SetLoad_Result(rc);
  // Taken before the move, since the unique_ptr is empty afterwards. The object itself stays at
  // the same address in whichever list receives it.
  O_Company* made = company.get();
  // Any load error puts the company in the missed list, not just a missing row, and Get_Company
  // then returns it without a new attempt. A second object made for a key already listed goes
  // there too, which keeps it alive for the caller while Get_Company goes on returning the first.
  if (rc == 0 && Company_List().Get(session_id, module_id, comp_id) == nullptr)
    Company_List().Add(std::move(company));
  else
    missed_companies().Add(std::move(company));
  return made;
}

int Load_Company(O_Company& company) {
  const std::string& session_id = company.session_id();
  // Without the master table the company keeps its constructor values and the load goes on. With
  // the table, a missing row ends the load with kErr_Company_Not_Exist before the module row or
  // dictionaries are touched.
  if (table_exists(session_id, kMaster_Comp_Tbl)) {
    O_Flds row;
    std::unique_ptr<O_Flds> key = master_row_key(company);
    const int rc = Get_Table_Rec(session_id, kMaster_Comp_Tbl, key.get(), &row, "");
    if (rc == kErr_No_Data) return kErr_Company_Not_Exist;
    if (rc != 0) return rc;
    company.Read_Master_Company_Property(row);
  }
  // A missing module row is made with the defaults; the load stands either way.
  Load_Module_Comp_Row(company);
  const O_User& user = Current_User();
  // Has to follow the module row, whose SYS_PREFIX would otherwise overwrite the user's site id.
  if (user.Site_is_Prefix() == kLogicTrue) company.SetSystem_Prefix(user.Site_Id());
  // The company's own dictionary rows; a failed read leaves the module's
  // definitions in force and does not undo the load.
  Load_Module_Comp_Dicts(session_id, company.Module_Id(), company.Comp_Id());
  return 0;
}

int Load_Module_Comp_Row(O_Company& company) {
  // A blank module or company id cannot form a key, so nothing is read and, above all, no row is
  // made for it.
  if (Trim_Text(company.Module_Id()).empty() || Trim_Text(company.Comp_Id()).empty()) return 0;
  if (!table_exists(company.session_id(), kModule_Comp_Tbl)) return 0;
  O_Flds row;
  std::unique_ptr<O_Flds> key = module_row_key(company);
  const int rc = Get_Table_Rec(company.session_id(), kModule_Comp_Tbl, key.get(), &row, "");
  if (rc == 0) {
    company.Read_Company_Property(row);
    return 0;
  }
  // Only a missing row leads to an insert. After any other error the row may well exist, so the
  // code is passed back and nothing is added.
  if (rc != kErr_No_Data) return rc;
  return Add_Module_Company(company.session_id(), company.Module_Id(), company.Comp_Id());
}

int Add_Module_Company(const std::string& session_id, const std::string& module_id, const std::string& comp_id) {
  if (!table_exists(session_id, kModule_Comp_Tbl)) return 0;
  // The row is built from a fresh company, so it holds the constructor's values, such as the first
  // system language, and not what the master row gave the object being loaded. That object is not
  // changed by the insert.
  O_Company company(session_id, comp_id);
  company.SetModule_Id(module_id);
  std::unique_ptr<O_Flds> row = company.Company_Property2Flds();
  row->Add_Text_Fld("MODULE_ID", module_id);
  return Add_Table_Rec(session_id, module_id, kModule_Comp_Tbl, *row);
}

int Save_Company(O_Company& company) {
  const std::string& session_id = company.session_id();
  if (!table_exists(session_id, kModule_Comp_Tbl)) return 0;
  std::unique_ptr<O_Flds> module_row = company.Company_Property2Flds();
  std::unique_ptr<O_Flds> module_key = module_row_key(company);
  // The module row is saved first, and a failure returns here with the master row not yet written.
  if (const int rc = Save_Table_Rec(session_id, company.Module_Id(), kModule_Comp_Tbl, module_key.get(), *module_row);
      rc != 0)
    return rc;
  // A smaller set than Main_Company_Property2Flds builds: the language, the TON_SSAP flag, the
  // consolidation company and the defaults are saved in the module row only.
  O_Flds master;
  master.Add_Text_Fld("ANAME", company.Comp_name().AText());
  master.Add_Text_Fld("LNAME", company.Comp_name().LText());
  master.Add_Text_Fld("COMP_AADDR", company.Address().AText());
  master.Add_Text_Fld("COMP_LADDR", company.Address().LText());
  master.Add_Text_Fld("COMP_PHONE", company.Phone());
  master.Add_Text_Fld("CURR_ANAME", Main_Data().Curr_AName);
  master.Add_Text_Fld("CURR_LNAME", Main_Data().Curr_LName);
  master.Add_Num_Fld("LANG_MODE", static_cast<int>(company.OLanguage().Mode()));
  // The calendar is read from the master row: without it there a company
  // saved Gregorian (a new company's calendar) would load back Hijri, and
  // every date typed or moved would be counted in the wrong calendar.
  master.Add_Num_Fld("DATE_TYPE", static_cast<int>(company.Date_Type()));
  std::unique_ptr<O_Flds> master_key = master_row_key(company);
  return Save_Table_Rec(session_id, company.Module_Id(), kMaster_Comp_Tbl, master_key.get(), master);
}

int Load_Module_Companies(const std::string& session_id, const std::string& condition, O_Data_Table& table) {
  if (!table_exists(session_id, kModule_Comp_Tbl)) return kErr_Company_Not_Exist;
  // The join drops module rows that have no master row. A caller's condition can name columns
  // through the aliases A for the module row and B for the master row.
  TStringList lines = {"Select A.*,B.ANAME,B.LNAME", "From &S_MASTER_COMP_TBL B", "     ,&S_MODULE_COMP_TBL A",
                       "where A.COMP_ID = B.COMP_ID"};
  // The caller's condition is kept apart in parentheses, so an OR inside it
  // cannot undo the join.
  if (!Trim_Text(condition).empty()) lines.push_back("and (" + condition + ")");
  lines.push_back("ORDER By B.COMP_ID");
  if (const int rc = Load_Sql2Data_Table(session_id, lines, table); rc != 0) return rc;
  // An empty result is reported as an error, so 0 tells the caller that the table holds at least
  // one company.
  return table.Rows_Count() > 0 ? 0 : kErr_Company_Not_Exist;
}

// ---------------------------------------------------------------------------
// Close dates

int Check_Close_Date(const std::string& session_id, const std::string& module_id, const std::string& date) {
  // The result is used without a null test because Get_Company gives an object even when the load
  // fails. Such a company may have no close date, and the check then passes.
  const O_Company* company = Get_Company(session_id, module_id, Get_Session_Comp_Id(session_id));
  const std::string close_date = Trim_Text(company->Close_date());
  if (Is_Null_Value(close_date)) return 0;
  // The dates are compared as text, which follows the calendar only if both have the same
  // fixed-width form with the year first. The close date itself is closed: with 20300131 set,
  // 20300131 is refused and 20300201 is open. A blank date sorts before any close date and is
  // refused too.
  return close_date >= Trim_Text(date) ? kErr_Date_Closed : 0;
}

int Check_Date_Is_Open(const std::string& session_id, const std::string& module_id, const std::string& date) {
  // The period is checked first, so its code is the one returned when the date fails both checks.
  if (const int rc = Check_Period_Open(session_id, module_id, date); rc != 0) return rc;
  return Check_Close_Date(session_id, module_id, date);
}

// ---------------------------------------------------------------------------
// Schema

void Register_Companies_Schema() {
  constexpr int kName = 100;
  std::vector<Schema_Column> master = {Text_Col("COMP_ID", 10),        Text_Col("CNSLD_COMP", 10),
                                       Num_Col("LANG_MODE"),           Num_Col("LANGUAGE"),
                                       Text_Col("ANAME", kName),       Text_Col("LNAME", kName),
                                       Text_Col("COMP_AADDR", 200),    Text_Col("COMP_LADDR", 200),
                                       Text_Col("COMP_PHONE", 40),     Logic_Col("TON_SSAP"),
                                       Text_Col("CURR_ANAME", 40),     Text_Col("CURR_LNAME", 40),
                                       Logic_Col("READ_ONLY"),         Num_Col("DATE_TYPE")};
  std::vector<Schema_Column> module = {Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10),  Text_Col("CNSLD_COMP", 10),
                                       Text_Col("SYS_PREFIX", 10), Date_Col("CLOSE_DATE"), Num_Col("LANGUAGE"),
                                       Logic_Col("TON_SSAP")};
  // Both tables get the defaults columns, because the master row and the module row each load a
  // set of defaults of their own.
  for (const Schema_Column& column : Defaults_Schema_Columns()) {
    master.push_back(column);
    module.push_back(column);
  }
  // The columns have to cover every field that the property methods and Save_Company exchange with
  // these rows, so a field added there needs its column here as well.
  Add_Table_Schema_Columns(kMaster_Comp_Tbl, master, {"COMP_ID"});
  Add_Table_Schema_Columns(kModule_Comp_Tbl, module, {"MODULE_ID", "COMP_ID"});
}

}  // namespace vdo
