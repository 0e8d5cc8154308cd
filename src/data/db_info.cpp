// Connection objects, the pool of driver connections they share, and the
// database entries of the error log.
#include "data/db_info.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/codec.h"
#include "core/db_data.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/err_log.h"
#include "data/session_trans.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "core/status.h"
#include "data/engine_file.h"

namespace vdo {

namespace {

using Pool = std::vector<std::unique_ptr<T_Pooled_Connection>>;

// False once the pool has been freed at program end: connection objects that
// outlive it (in other static lists) then have nothing left to let go of.
bool g_pool_alive = true;

// The destructor body runs before the members are destroyed, so the flag is already false while
// the pooled connections are being freed.
struct Pool_Holder {
  Pool connections;
  ~Pool_Holder() { g_pool_alive = false; }
};

// Every driver connection created by a connection object; freed (and so
// closed) at program end.
Pool& pool() {
  // Built on the first call, so a connection object in another file's static storage can use the
  // pool whatever the order of static initialisation.
  static Pool_Holder holder;
  return holder.connections;
}

bool is_sqlite_driver(const Connect_Params& params) { return Dialect_Of(params.driver).file_database; }

// The file an "SQLITE" database name reaches: its canonical path (links,
// "." and ".." resolved; a part that does not exist yet taken as written).
// The engine opens the UTF-8 form of the name, so the path is resolved in
// that form.
std::string sqlite_file_key(const std::string& database) {
  // Passing an error code makes a path that cannot be resolved report its failure instead of
  // throwing; the unresolved UTF-8 name then serves as the key.
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(Cp1256_To_Utf8(database), error);
  return error ? Cp1256_To_Utf8(database) : canonical.string();
}

// An exact comparison of all six values. `Connect_DB` asks it first, so an unchanged record skips
// `same_key`, which may have to resolve a file path.
bool same_params(const Connect_Params& a, const Connect_Params& b) {
  return a.driver == b.driver && a.host == b.host && a.port == b.port && a.database == b.database &&
         a.user == b.user && a.password == b.password;
}

// Whether the pooled connection serves this session and these values. An
// "SQLITE" file is one database however its path is spelled, and SQLite
// ignores user, password and server: the file alone counts. Otherwise
// driver and server are compared without regard to case, everything else
// exactly (a password in another case must log in on its own).
bool same_key(const T_Pooled_Connection& pooled, const std::string& session_id,
              const Connect_Params& params) {
  const Connect_Params& held = pooled.db->params();
  if (pooled.session_id != session_id || Norm_Driver_Text(held.driver) != Norm_Driver_Text(params.driver)) return false;
  // Identical spellings match at once; only differing ones cost a path resolution, compared with
  // the key stored when the entry was created.
  if (is_sqlite_driver(params))
    return held.database == params.database || pooled.file_key == sqlite_file_key(params.database);
  // Servers "DB1" and "db1" share an entry, while passwords "Abc" and "abc" get one each.
  return Upper_Text(held.host) == Upper_Text(params.host) && held.port == params.port &&
         held.database == params.database && held.user == params.user && held.password == params.password;
}

// The first pooled connection of that key, in use or not; a new one (not yet
// connected, `Tag` 0) appended to the pool when none matches.
T_Pooled_Connection* find_pooled_connection(const std::string& session_id, const Connect_Params& params) {
  for (const auto& pooled : pool())
    if (same_key(*pooled, session_id, params)) return pooled.get();
  auto created = std::make_unique<T_Pooled_Connection>();
  created->session_id = session_id;
  created->db = make_db_connection(params);
  if (is_sqlite_driver(params)) created->file_key = sqlite_file_key(params.database);
  // The pool owns its entries through pointers, so their addresses stay put when the vector grows.
  // Connection objects rely on this, since they keep a raw pointer to their entry.
  pool().push_back(std::move(created));
  return pool().back().get();
}

// "host:port" split into its host and port; a server without a port of
// digits after its last ":" is all host.
void split_server(const std::string& server, std::string& host, unsigned& port) {
  host = Trim_Text(server);
  port = 0;
  const std::size_t colon = host.rfind(':');
  // The colon and what follows may take six characters at most, so a port has one to five digits.
  // "db1:3306" passes with 8 - 3 = 5; "db1:123456" gives 7 and stays a host as a whole.
  if (colon == std::string::npos || colon + 1 == host.size() || host.size() - colon > 6) return;
  unsigned value = 0;
  for (std::size_t i = colon + 1; i < host.size(); ++i) {
    if (host[i] < '0' || host[i] > '9') return;
    value = value * 10 + static_cast<unsigned>(host[i] - '0');
  }
  // Port and host change only after every character proved to be a digit, so an early return
  // leaves the full text as host and port 0.
  port = value;
  host.resize(colon);
}

// A name starting with "..\" does not count, because its second character is a dot and not a
// separator.
bool starts_relative(const std::string& name) {
  return name.size() >= 2 && name[0] == '.' && (name[1] == '\\' || name[1] == '/');
}

}  // namespace

int Pooled_Connection_Count() { return static_cast<int>(pool().size()); }

// ---------------------------------------------------------------------------
// Error log

int Log_DB_Error(const std::string& session_id, const std::string& text, const std::string& detail) {
  Begin_Err_Log(session_id);
  Write_Err_Log_Line(text);
  if (!detail.empty()) Write_Err_Log_Line(detail);
  End_Err_Log();
  return kErr_Database;
}

int Log_Sql_Error(const std::string& session_id, const std::string& text, const TStringList& sql_lines,
                  const std::vector<std::string>& secrets) {
  // Empty secrets are dropped because an empty text is found at every position, and the replacing
  // loop below would never end.
  std::vector<std::string> blots;
  for (const std::string& secret : secrets)
    if (!secret.empty()) blots.push_back(secret);
  // With "abc" and "abcdef" both secret, blotting the shorter first would turn "abcdef" into
  // "***def" and show the rest of the longer one.
  std::sort(blots.begin(), blots.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  // Works on its own copy of the line. The search resumes 3 characters on, just past the inserted
  // "***", so a secret made of asterisks is not found again in its own replacement.
  auto blotted = [&blots](std::string line) {
    for (const std::string& secret : blots)
      for (std::size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 3))
        line.replace(at, secret.size(), "***");
    return line;
  };
  Begin_Err_Log(session_id);
  Write_Err_Log_Line(blotted(text));
  for (const std::string& line : sql_lines) Write_Err_Log_Line(blotted(line));
  End_Err_Log();
  return kErr_Database;
}

bool Is_Secret_Name(std::string_view name) {
  std::string upper = Upper_Text(Trim_Text(name));
  // A repeat suffix "_2", "_3" ... of a generated parameter name.
  const std::size_t last = upper.find_last_not_of("0123456789");
  // "K_PARAM_VAL_2" has its last non-digit at the "_" before the 2 and is cut there to
  // "K_PARAM_VAL". "PASSWORD2" keeps its digit, as no "_" precedes it, and so matches no column.
  if (last != std::string::npos && last + 1 < upper.size() && upper[last] == '_') upper.erase(last);
  for (const char* secret : {"USER_WORD", "DATA_PASS", "PASSWORD", "PARAM_VAL", "S_PARAM"}) {
    const std::string column = secret;
    if (upper == column) return true;
    // The column must end the name and follow a "_": "I_PASSWORD" matches, "MYPASSWORD" does not.
    if (upper.size() > column.size() && upper.compare(upper.size() - column.size(), column.size(), column) == 0 &&
        upper[upper.size() - column.size() - 1] == '_')
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Table names

std::string Table_Name_Part(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string Detect_Owner_Prefix(const TStringList& tables, const std::string& driver,
                                const std::string& current) {
  // Without a listed table the dialect's default owner decides; a dialect that has none leaves the
  // current prefix standing.
  if (tables.empty()) {
    const std::string owner = Dialect_Named(driver).default_owner;
    return owner.empty() ? current : owner;
  }
  TStringList parts;
  Split_Delimited_Into(tables.front(), '.', parts);
  if (parts.size() < 2) return current;
  // Only the first listed table is looked at: "srv.shop.t1" has three parts, and the one at index
  // 1 gives "shop.".
  return parts[parts.size() - 2] + ".";
}

// ---------------------------------------------------------------------------
// Construction, company, session

O_DB_Info::O_DB_Info() { Read_DBE_File_Once(); }

O_DB_Info::~O_DB_Info() {
  // Once the pool is freed, the held pointer refers to a destroyed entry and must not be followed.
  // Called from a destructor, `Close_DB` is this class's own version, so an override in a derived
  // class does not run here.
  if (g_pool_alive) Close_DB();
}

void O_DB_Info::Setcomp_id(const std::string& comp_id) {
  // Without this return, setting the same company again would empty the record and close the
  // driver connection for every object sharing it.
  if (comp_id == f_comp_id) return;
  f_comp_id = comp_id;
  Clear_DB_Data();
}

std::string O_DB_Info::Getsession_id() const {
  if (f_session_id.empty() || Main_Data().single_session) return Default_Session_Id();
  return f_session_id;
}

void O_DB_Info::Clear_DB_Data() {
  Force_Close_DB();
  F_DB_Owner.clear();
  // `let_go` resets this flag too, but `Force_Close_DB` reaches it only when a connection is held;
  // this line covers an object that holds none.
  f_tables_is_read = false;
  F_Existing_Tables.clear();
  // The qualifier is needed because the member function of the same name hides the free one.
  vdo::Clear_DB_Data(f_db_data);
}

// ---------------------------------------------------------------------------
// The record

void O_DB_Info::Assign_Not_Empty_DB_Data(const T_DB_Data& data) { Copy_Not_Empty_DB_Data(data, f_db_data); }

// Unlike `Clear_DB_Data`, this leaves the held connection, the owner prefix and the table list as
// they are.
void O_DB_Info::init_db_data() { vdo::Clear_DB_Data(f_db_data); }

void O_DB_Info::Assign(const O_DB_Info& other) {
  if (&other == this) return;
  // Must come first: a different company empties the record and the owner prefix, which would wipe
  // the values copied below. The session id and the held connection are not taken over; the next
  // `Connect_DB` compares the new record with the held one.
  Setcomp_id(other.f_comp_id);
  f_db_data = other.f_db_data;
  f_module_id = other.f_module_id;
  F_Logic_Name.Assign(other.F_Logic_Name.AText(), other.F_Logic_Name.LText());
  F_DB_Owner = other.F_DB_Owner;
}

void O_DB_Info::Load_from_Flds(const O_Flds& flds) {
  Sys_Flds2DB_Data(flds, f_db_data);
  Adjust_Db_Info();
}

std::unique_ptr<O_Flds> O_DB_Info::Convert2Flds() const { return DB_Data2Sys_Flds(f_db_data); }

void O_DB_Info::Adjust_Db_Info() {
  const std::string name = SQL_DB_Name();
  if (!starts_relative(name)) return;
  // Drops the two leading characters and joins the rest directly to the folder, so the session
  // path has to end with its own separator.
  const std::string full = Get_Session_Path(Getsession_id()) + name.substr(2);
  if (Dialect_Named(Driver_Name()).file_in_data_folder) {
    f_db_data.Sql_DB_Name = full;
  } else if (Is_Sql() == kLogicFalse) {
    f_db_data.DB_Path = full;
  }
}

std::string O_DB_Info::SQL_DB_Name() const { return Trim_Text(f_db_data.Sql_DB_Name); }

std::string O_DB_Info::DB_Path() const { return Is_Sql() == kLogicTrue ? "" : f_db_data.DB_Path; }

std::string O_DB_Info::Native_Driver_Name() const {
  return f_db_data.Native_Driver_Name.empty() ? f_db_data.Driver_Name : f_db_data.Native_Driver_Name;
}

T_Logic O_DB_Info::Is_Sql() const { return Is_Sql_Driver(Driver_Name()); }

std::string O_DB_Info::DB_Name() const { return Is_Sql() == kLogicTrue ? SQL_DB_Name() : GetDB_Alias(); }

std::string O_DB_Info::GetDB_Alias() const { return DB_Path() + SQL_DB_Name(); }

std::string O_DB_Info::Actual_Name() const { return Is_Sql() == kLogicTrue ? SQL_DB_Name() : DB_Path(); }

std::string O_DB_Info::DataBaseName() const { return f_FDAC_DB ? DB_Name() : ""; }

std::string O_DB_Info::Module_Sig() const { return Table_Module_Id(Upper_Text(f_module_id)); }

Connect_Params O_DB_Info::connect_params() const {
  Connect_Params params;
  params.driver = Norm_Driver_Text(Driver_Name());
  split_server(Server_Name(), params.host, params.port);
  params.database = SQL_DB_Name();
  params.user = User_Name();
  // A password of blanks only is passed as empty; any other goes through untrimmed, because its
  // outer spaces are part of it.
  if (!Trim_Text(Password()).empty()) params.password = Password();
  return params;
}

std::string O_DB_Info::connection_text() const {
  // Begins inside a bracket: the caller's text ends with "Driver =<", which the first ">" closes.
  return Driver_Name() + ">  Server =<" + Server_Name() + "> Db Name =<" + DB_Name() + "> User Name = <" +
         User_Name() + ">";
}

// ---------------------------------------------------------------------------
// Engine and state

bool O_DB_Info::is_ado() const { return DBE_Is_ADO(); }
bool O_DB_Info::is_bde() const { return DBE_Is_BDE(); }
bool O_DB_Info::is_fdac() const { return DBE_Is_FDAC(); }
bool O_DB_Info::is_express() const { return DBE_Is_Express(); }
bool O_DB_Info::is_sqlite() const { return DBE_Is_Sqlite(); }

bool O_DB_Info::Has_Connection() const { return DBE_Has_Connections() && f_FDAC_DB != nullptr; }

bool O_DB_Info::holds_use() const {
  // The generation tells a current use from one counted before a forced close. Say A and B share
  // generation 1 with `Tag` 2. B forces a close and reopens: generation 2, `Tag` 1. A still
  // remembers 1, so its `Close_DB` does not count off B's use.
  return f_FDAC_DB != nullptr && f_use_generation != 0 && f_use_generation == f_FDAC_DB->generation;
}

// After another object's forced close the generation still matches until someone reconnects, so
// the open state has to be asked as well.
bool O_DB_Info::Connected() const { return Has_Connection() && holds_use() && f_FDAC_DB->db->is_open(); }

// Asks the shared driver connection, so a transaction begun through one object shows in every
// object holding the same entry.
bool O_DB_Info::In_Transaction() const { return Has_Connection() && f_FDAC_DB->db->in_transaction(); }

bool O_DB_Info::Transaction_Lost() const {
  return Has_Connection() && f_FDAC_DB->trans_begun && !f_FDAC_DB->db->in_transaction();
}

int O_DB_Info::tag() const { return f_FDAC_DB ? f_FDAC_DB->Tag : 0; }

void O_DB_Info::Settag(int tag) {
  if (f_FDAC_DB) f_FDAC_DB->Tag = tag;
}

// ---------------------------------------------------------------------------
// Opening and closing

int O_DB_Info::Open_DB() {
  int rc = DBE_Has_Connections() ? Connect_DB() : kErr_No_Connection;
  // When another object sharing the entry has already begun the transaction, `In_Transaction` is
  // true and this object joins without a second begin.
  if (rc == 0 && Session_In_Transaction(Getsession_id()) > 0 && !In_Transaction()) rc = Start_Transaction();
  return rc;
}

int O_DB_Info::Connect_DB() {
  if (Trim_Text(Driver_Name()).empty()) return kErr_No_Connection;
  const std::string session_id = Getsession_id();
  Connect_Params params = connect_params();
  // A record changed since the last open reaches its own database.
  if (f_FDAC_DB && !same_params(params, f_held_params) && !same_key(*f_FDAC_DB, session_id, params)) Close_DB();
  if (!f_FDAC_DB) f_FDAC_DB = find_pooled_connection(session_id, params);
  // Stored even when the entry is kept, so that a respelled record which reaches the same database
  // passes the quick `same_params` test next time.
  f_held_params = std::move(params);

  T_Pooled_Connection& pooled = *f_FDAC_DB;
  if (pooled.db->is_open()) {
    // Only a use not yet counted raises `Tag`. Counting each repeated open would keep it above 0
    // after the last user's `Close_DB`, and the connection would stay open.
    if (!holds_use()) {
      ++pooled.Tag;
      f_use_generation = pooled.generation;
    }
    Detect_DB_Owner();
    return 0;
  }
  // Connecting from closed starts the count afresh, with this object as the only user. Raising the
  // generation voids the uses remembered by others, who are counted again at their next open. Both
  // happen before `open`, so a failed attempt also counts as a use that `Close_DB` can take back.
  pooled.Tag = 1;
  f_use_generation = ++pooled.generation;
  if (!pooled.db->open()) {
    const Db_Error& error = pooled.db->last_error();
    Log_DB_Error(session_id, "Can Not Open Db : Driver =<" + connection_text(), error.message);
    return error.kind == Db_Error_Kind::no_driver ? kErr_No_Connection : kErr_Cannot_Open_Db;
  }
  Detect_DB_Owner();
  F_Dirty_Write_Bit = 0;
  return 0;
}

Db_Connection* O_DB_Info::connection() {
  // The status is dropped, and a failed open keeps its entry, so a non-null result may still be a
  // connection that is not open.
  Open_DB();
  return f_FDAC_DB ? f_FDAC_DB->db.get() : nullptr;
}

// Touches this object only. Callers settle `Tag` first, since the pool entry can no longer be
// reached from here afterwards.
void O_DB_Info::let_go() {
  F_Dirty_Write_Bit = 0;
  f_tables_is_read = false;
  f_FDAC_DB = nullptr;
  f_use_generation = 0;
}

int O_DB_Info::Close_DB() {
  if (!f_FDAC_DB) return 0;
  int rc = 0;
  if (holds_use()) {
    // Another object's forced close may have set `Tag` to 0 while the generation still matches;
    // the lower bound keeps the count from going negative.
    f_FDAC_DB->Tag = std::max(0, f_FDAC_DB->Tag - 1);
    if (f_FDAC_DB->Tag == 0) rc = Close_Abs_DB();
  }
  let_go();
  return rc;
}

int O_DB_Info::Force_Close_DB() {
  if (!f_FDAC_DB) return 0;
  f_FDAC_DB->Tag = 0;
  const int rc = Close_Abs_DB();
  let_go();
  return rc;
}

int O_DB_Info::Close_Abs_DB() {
  // Closing a driver connection cannot fail here: the engine rolls back an
  // open transaction and lets the connection go. A deliberate close ends
  // what was begun on it.
  if (f_FDAC_DB) {
    f_FDAC_DB->db->close();
    // Left set, the flag would make `Transaction_Lost` report a deliberate close as a transaction
    // the engine ended by itself.
    f_FDAC_DB->trans_begun = false;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Tables

void O_DB_Info::Detect_DB_Owner() {
  // The status is not needed: a failed read leaves the list empty, and the prefix then comes from
  // the dialect's default or stays as it was.
  Read_Db_Tables();
  F_DB_Owner = Detect_Owner_Prefix(F_Existing_Tables, Driver_Name(), F_DB_Owner);
}

int O_DB_Info::Read_Db_Tables() {
  // The list is kept until the connection is let go or the record cleared, so a table created
  // meanwhile shows up only after `force_Read_Db_Tables`.
  if (f_tables_is_read) return 0;
  return force_Read_Db_Tables();
}

int O_DB_Info::force_Read_Db_Tables() {
  F_Existing_Tables.clear();
  const int rc = Get_Table_Names(F_Existing_Tables);
  // Only a list the database gave counts as read: an unread list would
  // answer every table as missing.
  f_tables_is_read = rc == 0;
  // A database that truly has no tables is logged as well, yet its list counts as read when the
  // status is 0.
  if (F_Existing_Tables.empty())
    Add_Err_Log(Getsession_id(), Server_Name() + " -- " + DataBaseName() + " -- " + User_Name() +
                                     " -- Can not read database tables ");
  return rc;
}

int O_DB_Info::Get_Table_Names(TStringList& list) const {
  list.clear();
  if (!f_FDAC_DB || !f_FDAC_DB->db->is_open()) return kErr_No_Connection;
  return f_FDAC_DB->db->table_names(list) ? 0 : kErr_No_Connection;
}

int O_DB_Info::Table_Exist(const std::string& table_name) {
  if (!Connected()) {
    const int rc = Open_DB();
    // The connection state decides, not the status: when only joining the session's transaction
    // failed, the connection is open and the table can still be looked up.
    if (!Connected()) return rc != 0 ? rc : kErr_No_Connection;
  }
  if (Is_Sql() == kLogicTrue) {
    if (Read_Db_Tables() != 0) return kErr_No_Connection;
    // The name is expected without an owner: "items" finds the entry "dbo.Items", but "dbo.items"
    // would not, as only the entry's side is cut at its last dot.
    const std::string wanted = Upper_Text(table_name);
    for (const std::string& entry : F_Existing_Tables)
      if (Upper_Text(Table_Name_Part(entry)) == wanted) return 0;
    return kErr_No_Table;
  }
  std::error_code error;
  // The name is used as a file path just as given, without `DB_Path`; a failed check counts as an
  // absent table.
  return std::filesystem::exists(table_name, error) ? 0 : kErr_No_Table;
}

// ---------------------------------------------------------------------------
// Subclasses and the list

O_Sys_DB_Info::O_Sys_DB_Info() {
  Setmodule_id("00");
  // Differs from the initial empty company, so `Clear_DB_Data` runs; no connection is held yet, so
  // nothing is closed.
  Setcomp_id("000");
  SetDB_Type(SYS_DB_TYPE);
}

O_DB_Info* o_db_info_list::get_item(int index) const {
  return index >= 0 && index < count() ? f_items[static_cast<std::size_t>(index)] : nullptr;
}

void o_db_info_list::Remove(const O_DB_Info* info) {
  // The list holds bare pointers which the lookups follow, so an object has to be removed before
  // it is destroyed. The remaining entries keep their order.
  f_items.erase(std::remove(f_items.begin(), f_items.end(), info), f_items.end());
}

void o_db_info_list::shrink() {
  // Going downwards, an erase shifts only entries already visited, so none is skipped.
  for (int i = count() - 1; i >= 0; --i)
    if (f_items[static_cast<std::size_t>(i)] == nullptr) f_items.erase(f_items.begin() + i);
}

O_DB_Info* o_db_info_list::get_db_info_by_server(const std::string& server, const std::string& database,
                                                 T_DB_TYPE) {
  // Null entries must go before the loop, which follows each pointer. Removing them moves later
  // entries down, so an index obtained before a lookup may no longer fit.
  shrink();
  for (O_DB_Info* info : f_items)
    if (info->Server_Name() == server && info->SQL_DB_Name() == database) return info;
  return nullptr;
}

O_DB_Info* o_db_info_list::get_db_info_by_session_server(const std::string& session_id,
                                                         const std::string& server,
                                                         const std::string& database, T_DB_TYPE) {
  shrink();
  for (O_DB_Info* info : f_items)
    if (info->Getsession_id() == session_id && Upper_Text(info->Server_Name()) == Upper_Text(server) &&
        Upper_Text(info->SQL_DB_Name()) == Upper_Text(database))
      return info;
  return nullptr;
}

}  // namespace vdo
