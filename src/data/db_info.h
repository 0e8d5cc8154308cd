// Database connections: `O_DB_Info`, one logical connection of a session to
// one database (the system database of a session, the local database, the
// database of a module and company, or a table's own database), the pool of
// driver connections they share, their transactions, and the framed entries
// they write to the session's error log.
//
// A connection object holds a connection record (`T_DB_Data`) and takes its
// driver connection from a process-wide pool. Objects of one session whose
// records name the same driver, server (letter case aside), database, user
// and password (all three exactly) share one driver connection; for an
// "SQLITE" file only the file counts (its canonical path: however the path
// is spelled, and whatever user, password or server the record names, which
// SQLite ignores), so that one session never holds two connections that
// would lock each other out of the file. Two sessions never share one, so
// one session's transaction never holds another's statements. The pool entry's `Tag` counts the objects using it: each object
// counts once however often it opens, the last `Close_DB` closes it, and
// `Force_Close_DB` closes it for every user at once. Entries stay in the pool
// for the next equal record until the program ends.
//
// Connection values reach the engine as separate parameters (never one
// pasted text); `Server_Name` may carry a port as "host:port". Passwords
// never reach the log.
//
// States of an object: closed (no driver connection held) -> `Open_DB` ->
// open (a use counted on the shared driver connection) -> `Start_Transaction`
// -> in a transaction -> `Commit_DB` / `Rollback_DB` (which close and reopen
// the driver connection: `refresh_DB`) -> open; `Close_DB` -> closed. A
// failed open keeps the driver connection (not connected, `Tag` 1) so that
// the next `Open_DB` tries again.
//
// Everything runs on the one user-interface thread; nothing is locked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/predicates.h"
#include "core/types.h"
#include "core/value.h"
#include "data/db/connection.h"

namespace vdo {

// One driver connection of the pool.
struct T_Pooled_Connection {
  std::string session_id;            // the session whose objects share it
  std::unique_ptr<Db_Connection> db;  // its parameters are the pool key
  std::string file_key;               // "SQLITE": the canonical path of the file
  int Tag = 0;                        // the objects using it
  unsigned generation = 0;            // raised each time it connects from closed
  // A transaction was begun here (`Start_Transaction`) that no commit,
  // rollback or close here has ended yet. When the engine no longer reports
  // it open, the engine ended it by itself (a deadlock rolled it back, a
  // schema statement committed it, the connection was lost).
  bool trans_begun = false;
};

// The number of driver connections created so far in the process.
int Pooled_Connection_Count();

// ---- Error log
// One entry in the session's error log: the text line, then the detail line
// when the detail is not empty. Returns -1057, which callers here ignore.
int Log_DB_Error(const std::string& session_id, const std::string& text, const std::string& detail);
// The same with every SQL line in place of the detail line. Every
// occurrence of a secret value (the values bound to the statement under a
// secret name, see `Is_Secret_Name`) in the text and the lines is written
// "***", longer secrets first, so no password reaches the log through an
// engine's message or a value pasted into the SQL.
int Log_Sql_Error(const std::string& session_id, const std::string& text, const TStringList& sql_lines,
                  const std::vector<std::string>& secrets = {});
// True for the names whose values the error log never shows: USER_WORD,
// DATA_PASS, PASSWORD, PARAM_VAL and S_PARAM, ignoring case, alone or as the
// column of a generated parameter name ("I_USER_WORD", "K_PARAM_VAL_2").
bool Is_Secret_Name(std::string_view name);

// ---- Table names
// The text after the last "." of a qualified name; the name itself without
// one.
std::string Table_Name_Part(const std::string& name);
// The owner prefix that qualified table names need, from the database's
// table list: "dbo." for an "MSSQL" database that lists no table; the
// next-to-last part of the first listed name followed by "." when it has
// several parts ("shop.t1" gives "shop."); `current` otherwise.
std::string Detect_Owner_Prefix(const TStringList& tables, const std::string& driver,
                                const std::string& current);

class O_DB_Info {
 public:
  // Belongs to the default session; closed; no table read.
  O_DB_Info();
  // Counts this object's use of its driver connection off (`Close_DB`).
  virtual ~O_DB_Info();
  O_DB_Info(const O_DB_Info&) = delete;
  O_DB_Info& operator=(const O_DB_Info&) = delete;

  // ---- Company, module, session
  const std::string& comp_id() const { return f_comp_id; }
  // A company other than the current one (exact comparison) is stored and
  // `Clear_DB_Data` runs; the same company does nothing.
  void Setcomp_id(const std::string& comp_id);
  const std::string& module_id() const { return f_module_id; }
  void Setmodule_id(const std::string& module_id) { f_module_id = module_id; }
  // The stored session id; the default session id when it is empty or the
  // process runs in single-session mode.
  std::string Getsession_id() const;
  void Setsession_id(const std::string& session_id) { f_session_id = session_id; }
  // `Force_Close_DB`, then the owner prefix, the table list and every text
  // of the record emptied (`DB_Type` kept).
  void Clear_DB_Data();

  // ---- The connection record
  void assign_to_db_data(T_DB_Data& data) const { data = f_db_data; }
  void assign_from_db_data(const T_DB_Data& data) { f_db_data = data; }
  void Assign_DB_Data(const O_DB_Info& other) { f_db_data = other.f_db_data; }
  // Copies in only the texts that are not empty.
  void Assign_Not_Empty_DB_Data(const T_DB_Data& data);
  // Empties the record's texts.
  void init_db_data();
  // The other's company (`Setcomp_id`: a different one closes this
  // connection), record, module, logical name and owner prefix.
  virtual void Assign(const O_DB_Info& other);
  // The record from the SYS_* fields of the list, then `Adjust_Db_Info`.
  virtual void Load_from_Flds(const O_Flds& flds);
  // The record as a new SYS_* field list.
  virtual std::unique_ptr<O_Flds> Convert2Flds() const;
  // A database name that begins with ".\" (or "./") is relative to the
  // session's data folder: "SQLITE" and "MSACCESS" get the folder + the rest
  // of the name as `SQL_DB_Name`; a file database other than "INTRBASE" gets
  // that text as `DB_Path`; other drivers keep their record.
  void Adjust_Db_Info();

  // Stored and read trimmed.
  std::string SQL_DB_Name() const;
  void SetSQL_DB_Name(const std::string& name) { f_db_data.Sql_DB_Name = name; }
  const std::string& Server_Name() const { return f_db_data.Server_Name; }
  void SetServer_Name(const std::string& v) { f_db_data.Server_Name = v; }
  const std::string& Driver_Name() const { return f_db_data.Driver_Name; }
  void SetDriver_Name(const std::string& v) { f_db_data.Driver_Name = v; }
  const std::string& User_Name() const { return f_db_data.User_Name; }
  void SetUser_Name(const std::string& v) { f_db_data.User_Name = v; }
  const std::string& Password() const { return f_db_data.Password; }
  void SetPassword(const std::string& v) { f_db_data.Password = v; }
  // Empty for SQL servers.
  std::string DB_Path() const;
  void SetDB_Path(const std::string& v) { f_db_data.DB_Path = v; }
  // The native driver; `Driver_Name` when that is empty.
  std::string Native_Driver_Name() const;
  void SetNative_Driver_Name(const std::string& v) { f_db_data.Native_Driver_Name = v; }
  T_DB_TYPE DB_Type() const { return f_db_data.DB_Type; }
  void SetDB_Type(T_DB_TYPE type) { f_db_data.DB_Type = type; }

  // "1" for SQL servers, "0" for the file databases (`Is_Sql_Driver`).
  T_Logic Is_Sql() const;
  // `SQL_DB_Name` for SQL servers, else `GetDB_Alias`.
  std::string DB_Name() const;
  // `DB_Path` followed by `SQL_DB_Name`.
  virtual std::string GetDB_Alias() const;
  // `SQL_DB_Name` for SQL servers, else `DB_Path`.
  std::string Actual_Name() const;
  // `DB_Name` while a driver connection is held, else empty.
  std::string DataBaseName() const;
  // The table-name prefix of the upper-cased module (`Table_Module_Id`).
  std::string Module_Sig() const;

  // ---- Engine and state
  bool is_ado() const;
  bool is_bde() const;
  bool is_fdac() const;
  bool is_express() const;
  bool is_sqlite() const;
  // The engine has connections (`DBE_Has_Connections`) and a driver
  // connection is held.
  bool Has_Connection() const;
  // `Has_Connection`, this object's use is counted on it, and it is open.
  bool Connected() const;
  // `Has_Connection` and the driver connection is in a transaction.
  bool In_Transaction() const;
  // A transaction begun on the held driver connection that the engine
  // ended by itself: begun by `Start_Transaction`, not ended by a commit,
  // rollback or close here, and no longer reported open by the engine.
  bool Transaction_Lost() const;
  // The use count of the held driver connection; 0 when none is held.
  // Writing is ignored when none is held.
  int tag() const;
  void Settag(int tag);
  // The held pool entry; null while closed.
  T_Pooled_Connection* DB_FDAC() const { return f_FDAC_DB; }

  // ---- Opening and closing
  // -1055 unless the engine has connections (`DBE_Has_Connections`), else
  // `Connect_DB`. Inside a session
  // transaction (depth above 0) the open connection joins it at once
  // (`Start_Transaction`), whose failure is then the status.
  int Open_DB();
  // Takes the pooled driver connection of this session and record (created
  // when none matches) and counts this object's use; connects it when it is
  // closed and reads the table list and owner prefix. Returns 0; -1055 for a
  // blank driver name (nothing created) or a driver without engine; -1051
  // when the database refuses the connection (logged "Can Not Open Db ...").
  int Connect_DB();
  // `Open_DB`, then the held driver connection; null when none is held.
  Db_Connection* connection();
  // Counts this object's use off and lets the driver connection go; the
  // last user closes it (`Close_Abs_DB`). Returns 0 or that status.
  virtual int Close_DB();
  // Closes the held driver connection for every object that uses it (`Tag`
  // 0) and lets it go; the others' next `Open_DB` reopens it.
  int Force_Close_DB();
  // Closes the held driver connection, use count untouched. 0; -1053 when
  // closing fails (logged).
  virtual int Close_Abs_DB();

  // ---- Tables of the database
  // `force_Read_Db_Tables` when the list has not been read since the last
  // open.
  int Read_Db_Tables();
  // Reads the table list again; an empty list writes an error-log entry.
  // 0, or -1055 when the driver connection cannot list its tables; the list
  // then counts as not read, so that the next `Read_Db_Tables` tries again.
  int force_Read_Db_Tables();
  // The driver's table and view names; 0, or -1055 when not open or refused.
  int Get_Table_Names(TStringList& list) const;
  // 0 when the table list read at open holds the name (compared upper-cased
  // with the part after each entry's last "."); for a file database, when a
  // file of that name exists. -1173 when absent; the status of `Open_DB`
  // (-1051) when the connection cannot be opened, -1055 when its table list
  // cannot be read (no answer: a list that was never read says nothing
  // about the table).
  int Table_Exist(const std::string& table_name);

  // ---- Transactions (one driver transaction per connection; the session
  // counts the nesting, see data/transactions.h)
  // Starts a driver transaction unless one is active (file databases: 0);
  // opens the connection first when needed. Returns 0, or -1055 (no driver
  // connection), the failed open's status or -1050 (not connected), -1052
  // (the database refused to begin); each logged. A failure inside a session
  // transaction sets the session's error number (when not yet set), so that
  // the session's save rolls back. When a transaction begun here earlier was
  // ended by the engine (`Transaction_Lost`), a new one is begun, so that
  // later statements stay undoable, and the loss is a failure: logged, -1052.
  int Start_Transaction();
  // Commits the active transaction, then `refresh_DB`, whose status is the
  // result; -1052 when the commit fails (the engine rolled it back) or no
  // transaction is active (logged as lost when one begun here was ended by
  // the engine), or for a file database; -1050 when not connected; -1055
  // when no driver connection is held. Logged as the case says.
  int Commit_DB();
  // The same for a rollback, with -1054 in place of -1052.
  int Rollback_DB();
  // 0 when no transaction is active and none was lost; else `Rollback_DB`
  // when the session's error number is set, `Commit_DB` when it is 0, so a
  // lost transaction fails (-1052 or -1054, logged). A failure inside a
  // session transaction also sets the session's error number when none is
  // set, so that the connections ended after this one roll back.
  int end_Transaction();
  // Closes the held driver connection and connects it again, use count
  // untouched: every object sharing it sees it reopened (an SQLite file's
  // handle is renewed in place: data/db/connection.h `reconnect`). -1055 when none is
  // held; -1051 when reconnecting fails (logged).
  int refresh_DB();

  // ---- Other properties
  const TStringList& Existing_Tables() const { return F_Existing_Tables; }
  O_Text& Logical_Name() { return F_Logic_Name; }
  const O_Text& Logical_Name() const { return F_Logic_Name; }
  const std::string& DB_Owner() const { return F_DB_Owner; }
  void SetDB_Owner(const std::string& owner) { F_DB_Owner = owner; }
  int Dirty_Write_Bit() const { return F_Dirty_Write_Bit; }
  void SetDirty_Write_Bit(int bit) { F_Dirty_Write_Bit = bit; }
  std::string DB_version() const { return f_DB_version; }

 private:
  // The record's values as engine parameters.
  Connect_Params connect_params() const;
  // Whether this object's use is counted on the held driver connection.
  bool holds_use() const;
  // Reads the table list when not yet read, then the owner prefix.
  void Detect_DB_Owner();
  // driver + ">  Server =<" + server + "> Db Name =<" + DB_Name + "> User
  // Name = <" + user + ">": the end of every connection log line.
  std::string connection_text() const;
  // Sets the session's error number to rc inside a session transaction when
  // none is set yet; returns rc.
  int note_session_failure(int rc);
  // Logs that the engine ended a transaction begun here; `what` names the
  // operation that found it ("start trans.", "commit", "rollback").
  void log_lost_transaction(const std::string& what);
  // Lets go of the held driver connection and its state of this object.
  void let_go();

  std::string f_comp_id;
  std::string f_module_id;
  TStringList F_Existing_Tables;
  T_Pooled_Connection* f_FDAC_DB = nullptr;
  Connect_Params f_held_params;   // the values f_FDAC_DB was taken for
  unsigned f_use_generation = 0;  // the generation this object's use counts on
  O_Text F_Logic_Name;
  std::string F_DB_Owner;
  int F_Dirty_Write_Bit = 0;
  std::string f_DB_version;
  bool f_tables_is_read = false;
  std::string f_session_id;
  T_DB_Data f_db_data;
};

// The local database; nothing more.
class O_loc_DB_Info : public O_DB_Info {};

// A session's system database: module "00", company "000", `SYS_DB_TYPE`.
class O_Sys_DB_Info : public O_DB_Info {
 public:
  O_Sys_DB_Info();
};

// A list of connection objects that refers to them without owning them.
class o_db_info_list {
 public:
  int count() const { return static_cast<int>(f_items.size()); }
  // Appends the object (a null entry too).
  void add(O_DB_Info* info) { f_items.push_back(info); }
  // The entry at index; null outside the list.
  O_DB_Info* get_item(int index) const;
  // Takes every entry of the object out.
  void Remove(const O_DB_Info* info);
  // Removes the null entries, from the last index down.
  void shrink();
  // After `shrink`, the first object whose `Server_Name` and `SQL_DB_Name`
  // equal the given ones exactly; null when none. The DB type is not looked
  // at.
  O_DB_Info* get_db_info_by_server(const std::string& server, const std::string& database,
                                   T_DB_TYPE db_type);
  // The same with server and database compared ignoring case and the
  // session id exactly.
  O_DB_Info* get_db_info_by_session_server(const std::string& session_id, const std::string& server,
                                           const std::string& database, T_DB_TYPE db_type);

 private:
  std::vector<O_DB_Info*> f_items;
};

}  // namespace vdo
