// Which connection serves a session, a module, a company and a kind of
// database: the session list's lookups, the module connection data read
// from the company tables, and the local connection's file.
#include "session/session_db.h"

#include <memory>
#include <mutex>

#include "core/db_data.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/statements.h"
#include "session/basic_session.h"
#include "session/config_files.h"
#include "session/files.h"
#include "session/session.h"

namespace vdo {

namespace {

constexpr const char* kMaster_Comp_Tbl = "S_MASTER_COMP_TBL";
constexpr const char* kModule_Comp_Tbl = "S_MODULE_COMP_TBL";

// Turns the three-way style logic value into a plain bool, so that an answer other than
// kLogicFalse counts as not whole and leads to a read.
bool record_is_whole(const T_DB_Data& data) { return Is_Empty_DB_Data(data) == kLogicFalse; }

// The test works on the plain record, so the connection's values are copied out first; the
// connection itself is not changed.
bool record_is_whole(const O_DB_Info& info) {
  T_DB_Data data;
  info.assign_to_db_data(data);
  return record_is_whole(data);
}

// The record's data path; "" without a record.
std::string data_path_of(const o_session& session) {
  const o_basic_session* record = session.basic_session();
  return record != nullptr ? record->Path() : std::string();
}

// The session's system connection for a SYS_DB_TYPE request: read again
// from the data path's configuration file unless its record is whole and
// was read from that path; the session's native driver follows it.
O_DB_Info* current_sys_db_info(o_session& session) {
  O_DB_Info* sys = session.sys_db_info();
  const std::string path = data_path_of(session);
  T_DB_Data data;
  sys->assign_to_db_data(data);
  // A whole record still counts as stale when it came from another folder: one read from "C:\A\"
  // is read again once the session's path is "C:\B\". When the read fails, the connection keeps
  // the record it had.
  if ((!record_is_whole(data) || data.DB_Path != path) && Read_Sys_Connection_File(path, data))
    sys->assign_from_db_data(data);
  // Runs whether or not a file was read, so the session's driver is brought in line on each pass.
  // The text is written just when it differs.
  if (o_basic_session* record = session.basic_session()) {
    std::string driver = sys->Native_Driver_Name();
    if (record->session_native_driver != driver) record->session_native_driver = std::move(driver);
  }
  return sys;
}

// The site key of module connection data: the site account, or the data
// path upper-cased when the account is blank.
std::string site_key_of(const o_basic_session& record) {
  // Upper-casing makes "C:\Data\" and "c:\data\" one key, so sessions without an account on the
  // same folder share their kept module data.
  return Is_Empty_Text(record.site_account_id) ? Upper_Text(record.Path()) : record.site_account_id;
}

// Reads the company row of the table under the keys into the record. False
// when a read failed; a missing table or row is no failure.
bool read_company_row(const std::string& session_id, const char* table, const O_Flds& keys,
                      o_module_db_data& data) {
  // A missing table ends the step as a success with the record untouched, so the values of the
  // earlier layers stand.
  if (Check_Table_Exist(session_id, table) != 0) return true;
  O_Flds row;
  // Three outcomes: a row is laid over the record, no row leaves it as it is, and another error
  // gives false, which makes the caller drop the half-built record.
  const int rc = Get_Table_Rec(session_id, table, &keys, &row, "");
  if (rc == 0) Assign_Module_DB_Data(data, row);
  return rc == 0 || rc == kErr_No_Data;
}

}  // namespace

// ---------------------------------------------------------------------------
// The session list's lookups

O_DB_Info* o_session_list::get_db_info(const std::string& session_id, const std::string& module_id,
                                       const std::string& comp_id, T_DB_TYPE db_type) {
  // Held until the connection is chosen. The module branch below calls get_module_db_data, which
  // takes the list's lock again on the same thread, so the mutex has to be recursive.
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  o_session* session = get_session(session_id);
  if (session == nullptr) return nullptr;
  // Tested before the kind is looked at, so a forced connection also answers local and
  // configuration requests.
  if (O_DB_Info* forced = session->force_db_info()) return forced;
  switch (db_type) {
    // A failed read still returns the local connection object, just not filled; the file is tried
    // again on the next request, because the record is still not whole.
    case LOC_DB_TYPE: {
      T_DB_Data data;
      if (!record_is_whole(f_loc_db_info) && Read_Loc_DB_Data(data)) f_loc_db_info.assign_from_db_data(data);
      return &f_loc_db_info;
    }
    // Unlike SYS_DB_TYPE, a whole record is kept here even if the data path has changed since, and
    // the session's native driver is left alone.
    case CONFIG_DB_TYPE: {
      O_DB_Info* sys = session->sys_db_info();
      T_DB_Data data;
      sys->assign_to_db_data(data);
      if (!record_is_whole(data) && Read_Sys_Connection_File(data_path_of(*session), data))
        sys->assign_from_db_data(data);
      return sys;
    }
    case SYS_DB_TYPE:
      return current_sys_db_info(*session);
    // Without module data, such as after a company row that could not be read, the answer is null
    // and not the system connection.
    default: {
      const o_module_db_data* data = get_module_db_data(session_id, module_id, comp_id);
      return data != nullptr ? session->db_info_for(data->db_data) : nullptr;
    }
  }
}

// Skips the module lookup because the caller brings the record, but keeps the same precedence: a
// forced connection wins over the record passed in.
O_DB_Info* o_session_list::get_db_info_by_db_data(const std::string& session_id, const T_DB_Data& data) {
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  o_session* session = get_session(session_id);
  if (session == nullptr) return nullptr;
  if (O_DB_Info* forced = session->force_db_info()) return forced;
  return session->db_info_for(data);
}

// ---------------------------------------------------------------------------
// Free routines

O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                               const std::string& comp_id, T_DB_TYPE db_type) {
  o_session_list* list = Session_List();
  return list != nullptr ? list->get_db_info(session_id, module_id, comp_id, db_type) : nullptr;
}

O_DB_Info* Get_DB_Info(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                       T_DB_TYPE db_type) {
  return Get_Session_DB_Info(session_id, module_id, comp_id, db_type);
}

O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data) {
  o_session_list* list = Session_List();
  return list != nullptr ? list->get_db_info_by_db_data(session_id, data) : nullptr;
}

// The system branch does not look at module or company; "00" and "000" just fill the parameters.
O_DB_Info* Get_Sys_DB_Info(const std::string& session_id) {
  return Get_Session_DB_Info(session_id, "00", "000", SYS_DB_TYPE);
}

O_DB_Info* Get_Session_Sys_DB_Info(const std::string& session_id) { return Get_Sys_DB_Info(session_id); }

// Goes through the ordinary lookup, so it gives null when no session is found, and a forced
// connection of that session comes before the local one.
O_DB_Info* Get_Loc_DB_Info() { return Get_Session_DB_Info("", "00", "000", LOC_DB_TYPE); }

// Looks at the database name alone, a weaker test than a whole record: a name without a driver
// already counts as defined.
T_Logic Loc_DB_Is_Defined() {
  o_session_list* list = Session_List();
  return list != nullptr && Not_Empty_Text(list->loc_db_info().SQL_DB_Name()) ? kLogicTrue : kLogicFalse;
}

std::string Loc_Cfg_File_Name() { return Local_Connection_File_Name(Get_Main_Path()); }

bool Read_Loc_DB_Data(T_DB_Data& data) { return Read_Connection_File(Loc_Cfg_File_Name(), data) == 0; }

// Called for the company's row and then for the module's on the same record, so later values win.
// With DATA_SRVR "SRV1" and DATA_DB "MAIN" in the first row and just DATA_DB "GL" in the second,
// the result is server "SRV1", database "GL".
void Assign_Module_DB_Data(o_module_db_data& data, const O_Flds& row) {
  T_DB_Data& d = data.db_data;
  if (const std::string v = Trim_Text(row.get_text("DATA_SRVR")); !v.empty()) d.Server_Name = v;
  // Both driver names come from the one column and change together; a blank column leaves the
  // earlier pair intact.
  if (const std::string v = row.get_text("DATA_DRVR"); Not_Empty_Text(v)) {
    d.Driver_Name = Get_Driver_Name(v);
    d.Native_Driver_Name = Get_Native_Driver_Name(v);
  }
  if (const std::string v = Trim_Text(row.get_text("DATA_DB")); !v.empty()) d.Sql_DB_Name = v;
  if (const std::string v = Trim_Text(row.get_text("DATA_USER")); !v.empty()) d.User_Name = v;
  // A password keeps its blanks.
  if (const std::string v = row.get_text("DATA_PASS"); Not_Empty_Text(v)) d.Password = v;
}

o_module_db_data* get_module_db_data(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id) {
  o_session_list* list = Session_List();
  if (list == nullptr) return nullptr;
  // Covers the search and the load that may follow, so two threads asking for the same key cannot
  // both build and list a record.
  std::lock_guard<std::recursive_mutex> guard(list->lock());
  const o_basic_session* record = Get_Basic_Session(session_id);
  if (record == nullptr) return nullptr;
  if (o_module_db_data* kept = list->module_db_data_list().get_item_by_site(site_key_of(*record), module_id, comp_id))
    return kept;
  return load_module_db_data(session_id, module_id, comp_id);
}

o_module_db_data* load_module_db_data(const std::string& session_id, const std::string& module_id,
                                      const std::string& comp_id) {
  o_session_list* list = Session_List();
  if (list == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(list->lock());
  // Both are needed: the session supplies the system connection to start from, the basic record
  // supplies the site key.
  o_session* session = list->get_session(session_id);
  const o_basic_session* record = Get_Basic_Session(session_id);
  if (session == nullptr || record == nullptr) return nullptr;

  auto data = std::make_unique<o_module_db_data>();
  // The base layer must be in place before the company rows are laid over it. This call may itself
  // read the configuration file when the data path has changed.
  current_sys_db_info(*session)->assign_to_db_data(data->db_data);
  data->site_account_id = site_key_of(*record);
  data->Setmodule_id(module_id);
  data->comp_id = comp_id;

  O_Flds comp_keys;
  comp_keys.Add_Text_Fld("COMP_ID", comp_id);
  O_Flds module_keys;
  module_keys.Add_Text_Fld("MODULE_ID", module_id);
  module_keys.Add_Text_Fld("COMP_ID", comp_id);
  // The order sets the precedence: company row first, module row over it. A failure of the first
  // read skips the second, and the early return frees the unlisted record.
  if (!read_company_row(session_id, kMaster_Comp_Tbl, comp_keys, *data) ||
      !read_company_row(session_id, kModule_Comp_Tbl, module_keys, *data))
    return nullptr;

  // Taken before the move, since the unique pointer is empty afterwards; the list then owns the
  // record and callers borrow it.
  o_module_db_data* kept = data.get();
  list->module_db_data_list().add(std::move(data));
  return kept;
}

// One column list serves both tables because Assign_Module_DB_Data reads the same names from
// either row. The key lists match the key fields built in load_module_db_data.
void Register_Session_DB_Schema() {
  const std::vector<Schema_Column> columns = {Text_Col("DATA_SRVR", 100), Text_Col("DATA_DRVR", 50),
                                              Text_Col("DATA_DB", 250), Text_Col("DATA_USER", 50),
                                              Text_Col("DATA_PASS", 100)};
  Add_Table_Schema_Columns(kMaster_Comp_Tbl, columns, {"COMP_ID"});
  Add_Table_Schema_Columns(kModule_Comp_Tbl, columns, {"MODULE_ID", "COMP_ID"});
}

}  // namespace vdo
