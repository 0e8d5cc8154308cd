// A connection to one database through one engine: the embedded SQLite file
// ("SQLITE") or a MariaDB server ("MYSQL"); every other driver name gets a
// null connection that refuses every call with "no connection".
//
// Nothing is thrown. Every call says whether it succeeded; a failing call
// leaves its reason in last_error() (kind, engine code, message) and a
// succeeding one clears it. Messages never contain the password.
//
// Texts are cp1256 on this side. SQLite files hold UTF-8: statement texts
// and bound texts are converted on the way in, text values and names on the
// way out; blobs pass untouched. MariaDB sessions use the cp1256 character
// set, so nothing is converted. Every MariaDB session runs with sql_mode
// PIPES_AS_CONCAT, NO_BACKSLASH_ESCAPES, STRICT_ALL_TABLES, InnoDB as the
// default engine, READ UNCOMMITTED isolation (dirty reads), and counts the
// rows an update matched (as SQLite does), not only the rows it changed.
//
// States: closed -> open() -> open -> begin() -> in a transaction ->
// commit() / rollback() -> open; close() from any state -> closed (an open
// transaction is rolled back by the engine); a connection the server
// closed (a lost one) counts as closed after the call that found it lost.
// open() on an open connection succeeds at once; a closed connection can be
// opened again with the same parameters.
//
// A select can also be opened lazily (select_lazy): its rows are read from
// the open statement as the result's cursor needs them. Every open lazy
// result of a connection reads its remaining rows before the connection
// runs a statement (execute) and before a transaction begins, commits or
// rolls back, so what it holds never changes under its reader: the rows are
// those of the moment it opened. SQLite steps the statement on demand;
// MariaDB reads through a server-side read-only cursor that hands out rows
// in batches, leaving the connection free for other statements meanwhile.
// Closing the connection (or losing it) ends its lazy results' reading:
// their rows not read yet are then reported as a failed read.
//
// A test can make a chosen prepare, step, row read or commit fail, or drop
// the connection there, through the fault plan of data/db/faults.h, and
// read the statements it ran through the statement trace there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/db/cursor.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "data/db/statement.h"

namespace vdo {

// Where and as whom to connect, as separate values (never one pasted text).
struct Connect_Params {
  std::string driver;    // "SQLITE" or "MYSQL" exactly; any other name: null connection
  std::string host;      // MYSQL: server host name or address
  unsigned port = 0;     // MYSQL: TCP port; 0 for the default port
  std::string database;  // MYSQL: database name; SQLITE: path of the file (created when missing)
  std::string user;      // MYSQL: login user
  std::string password;  // MYSQL: login password
};

enum class Db_Error_Kind {
  none,        // the last call succeeded
  refused,     // the database refused the statement (syntax, constraint, missing table, lock)
  connection,  // cannot connect, the connection is closed or was lost
  no_driver,   // the driver name has no engine: "no connection"
  other,       // the call itself was wrong: unbound parameter, NUL byte in the
               // statement text, no transaction, ...
};

struct Db_Error {
  Db_Error_Kind kind = Db_Error_Kind::none;
  int native_code = 0;   // the engine's own code; 0 when the engine gave none
  std::string message;   // cp1256

  bool ok() const { return kind == Db_Error_Kind::none; }
  bool refused() const { return kind == Db_Error_Kind::refused; }
};

class Db_Connection : public Db_Cursor_Owner {
 public:
  explicit Db_Connection(Connect_Params params) : params_(std::move(params)) {}
  virtual ~Db_Connection() = default;
  Db_Connection(const Db_Connection&) = delete;
  Db_Connection& operator=(const Db_Connection&) = delete;

  const Connect_Params& params() const { return params_; }
  const Db_Error& last_error() const { return error_; }

  // Connects with the parameters given at creation. True when connected.
  bool open();
  // Disconnects; an open transaction is rolled back. Always succeeds.
  void close();
  // Disconnects and connects again. True when connected. An engine with no
  // server session to renew (SQLite) keeps its handle and its prepared
  // statements: what a reader sees is the same as after close() and open(),
  // the open cursors closed and an open transaction rolled back.
  bool reconnect();
  virtual bool is_open() const = 0;

  // A transaction never nests: begin() in a transaction fails (other), and so
  // do commit() and rollback() outside one. A failed commit rolls the
  // transaction back and keeps the commit's error.
  // A transaction is begun to write: SQLite takes the file's write lock at
  // begin() (waiting, up to its busy timeout, while another connection
  // writes), so a transaction that reads before it writes is never refused
  // its first write. Statements outside a transaction take the write lock
  // only while a statement that writes runs; reads never take it.
  bool begin();
  bool commit();
  bool rollback();
  // Whether the engine reports an open transaction (a MariaDB DDL statement
  // commits it implicitly).
  virtual bool in_transaction() const = 0;
  // Whether a transaction holds the database's write lock from its begin()
  // to its end, so that no other connection writes while it runs (SQLite).
  // A writer that would otherwise lock rows before it reads them again may
  // skip that step. False unless the engine says so.
  virtual bool transaction_holds_write_lock() const { return false; }

  // Names of the tables and views of the database, sorted, as the engine
  // spells them (MariaDB with lower_case_table_names=1 gives lower case).
  // The engine's own internal tables are left out.
  bool table_names(std::vector<std::string>& names);

  // Runs a statement that returns rows and loads them all into `result`. On
  // failure the result is cleared (inactive). A statement that returns no
  // result set is not run at all and reported as an error (other).
  bool select(const Sql_Statement& statement, Db_Result& result);
  // The same, handing each row to `sink` as it is read instead of keeping
  // the rows. On failure the sink may have received part of the rows: the
  // caller drops what it built from them.
  bool select_rows(const Sql_Statement& statement, Db_Row_Sink& sink);
  // The same, loading `result` lazily: the statement stays open and the
  // result reads its rows as its cursor needs them (data/db/result.h); only
  // the first row is read now. On failure the result is cleared. Once the
  // connection closes, the result's rows not read yet fail to read.
  bool select_lazy(const Sql_Statement& statement, Db_Result& result);
  // Runs a statement; rows_affected() then gives the rows it inserted,
  // updated (matched) or deleted, 0 for other statements.
  bool execute(const Sql_Statement& statement);
  long long rows_affected() const { return rows_affected_; }

 protected:
  // The engine's side. Each is called only when the checks above passed;
  // each sets error_ through fail() when it fails, and returns false.
  virtual bool do_open() = 0;
  virtual void do_close() = 0;
  // Renews an open connection in place (see reconnect()); false when the
  // engine cannot, and reconnect() then closes and opens. By default false.
  virtual bool do_renew() { return false; }
  virtual bool do_begin() = 0;
  virtual bool do_commit() = 0;
  virtual bool do_rollback() = 0;
  virtual bool do_table_names(std::vector<std::string>& names) = 0;
  // Runs the statement; with `sink` hands it its rows, without it discards
  // them and sets rows_affected_.
  virtual bool do_run(const Sql_Statement& statement, Db_Row_Sink* sink) = 0;
  // Runs a select and leaves it open as a cursor, its columns in `columns`;
  // null, with the error recorded, when it cannot. By default: not supported.
  virtual std::unique_ptr<Db_Cursor> do_open_cursor(const Sql_Statement& statement,
                                                    std::vector<Column_Info>& columns);
  // Every engine calls it first thing in do_close(): the open cursors free
  // their statements and stop reading.
  void close_cursors();

  // Records an error, with the password blotted out of the message; false.
  bool fail(Db_Error_Kind kind, int native_code, std::string message);
  // Records why a call needing an open connection cannot run; false.
  virtual bool fail_not_open();

  long long rows_affected_ = 0;

 private:
  void enrol_cursor(Db_Cursor* cursor) override { cursors_.push_back(cursor); }
  void leave_cursor(Db_Cursor* cursor) override;
  bool planned_read_fault(std::string& why) override;

  bool check_ready(const Sql_Statement& statement);
  // The open lazy results read their remaining rows (see above).
  void read_cursors_rest();
  // Whether a test's fault plan hits this call (data/db/faults.h); when it
  // does, the error is recorded and a dropped connection closed.
  bool planned_fault(Db_Fault_Point point);

  Connect_Params params_;
  Db_Error error_;
  std::vector<Db_Cursor*> cursors_;  // open, not owned: each one leaves as it goes
};

// Whether the connection's last call was refused because it would have
// stored the values of a unique key a second time.
bool Is_Duplicate_Key_Refusal(const Db_Connection& db);
// Whether the connection's last call was refused because another
// connection holds what it needed: a deadlock the engine broke or a lock
// wait it gave up (MariaDB), a busy or locked database (SQLite).
bool Is_Lock_Refusal(const Db_Connection& db);

// A connection for the parameters' driver: SQLITE, MYSQL, or the null one.
// Not yet open.
std::unique_ptr<Db_Connection> make_db_connection(const Connect_Params& params);

}  // namespace vdo
