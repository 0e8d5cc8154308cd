// The server engine: a MariaDB database reached through MariaDB Connector/C.
//
// The session speaks cp1256, like the tables, so texts pass unconverted.
// Every statement runs as a server-side prepared statement: values travel
// apart from the text with their lengths, so any byte survives. A select's
// rows are read as the server sends them and handed on (to the whole
// result or to the caller's sink) before the connection runs the next
// statement, so no second copy of a large result is kept in the client.
// A lazy result reads through a server-side read-only
// cursor instead: the server keeps the rows of the moment it opened (it
// materialises them at the open), hands them out kCursor_Prefetch_Rows at
// a time as they are asked for, and the connection runs other statements
// between two batches (a streamed, unbuffered result would hold the
// connection until its last row is read). Since the server reads the whole
// select before the first row, a select that asks for a first page
// (Sql_Statement::set_first_page) opens with that many rows (LIMIT), which
// lets the server pick a plan that stops early; a read past them runs the
// select again whole and leaves out the rows the first page gave (rows
// equal in the order may come in another order the second time, so they
// are matched by value, not by position). The rest is opened before the
// connection's next write, as any open cursor reads its rest then.
//
// Prepared inserts, updates and deletes are kept per connection by their
// text (kStatement_Cache_Size at most) and executed again with new values,
// which saves the server a parse and the connection a round trip; the server
// prepares a kept statement again by itself when a table it names changed.
// Selects are prepared for each run (a kept select would keep the column
// names it was prepared with), the prepare sent with the run in one round
// trip (`mariadb_stmt_execute_direct`). The cache is emptied when the connection
// closes and when any other statement (a schema change) runs; a kept
// statement that fails is dropped, unless the server refused only its
// values as a duplicate key.
//
// When the server closes the session (a restart, a network drop, its idle
// timeout, a KILL), the failing call reports a lost connection and the
// connection counts as closed from then on: the transaction it held is gone
// with it, and the next open connects again, once the server has rolled
// that transaction back.
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/number.h"
#include "core/text.h"
#include "core/obj_list.h"
#include "data/db/cursor.h"
#include "data/db/engines.h"
#include "data/db/faults.h"
#include "data/db/recent_cache.h"

namespace vdo {
namespace {

constexpr unsigned kConnectTimeoutSeconds = 10;
// Rows a cursor asks the server for at a time: a screen's page needs a few
// dozen, a read to the end pays one round trip per batch.
constexpr unsigned long kCursor_Prefetch_Rows = 1000;

// Session settings every connection runs right after it connects.
constexpr const char* kSessionSetup[] = {
    "SET SESSION sql_mode = 'PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES,"
    "NO_ENGINE_SUBSTITUTION', SESSION default_storage_engine = InnoDB",
    "SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
    // Texts written in the statement compare byte for byte, as the columns do.
    "SET SESSION collation_connection = 'cp1256_nopad_bin'",
};

struct Stmt_Closer {
  void operator()(MYSQL_STMT* st) const { mysql_stmt_close(st); }
};
struct Res_Closer {
  void operator()(MYSQL_RES* res) const { mysql_free_result(res); }
};

using Stmt_Ptr = std::unique_ptr<MYSQL_STMT, Stmt_Closer>;
// How many prepared statements one connection keeps at most.
constexpr std::size_t kStatement_Cache_Size = 64;
using Stmt_Cache = Recent_Cache<Stmt_Ptr>;

// The statements a connection keeps: inserts, updates and deletes.
bool is_cacheable(const std::string& sql) {
  const std::string_view word = statement_word(sql);
  for (const char* kept : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
    if (compare_no_case(word, kept) == 0) return true;
  return false;
}

// Whether a statement is a select, which leaves the schema as it is.
bool is_select(const std::string& sql) {
  const std::string_view word = statement_word(sql);
  return compare_no_case(word, "SELECT") == 0 || compare_no_case(word, "WITH") == 0;
}

// The server's error when it closed an idle session (newer servers).
constexpr unsigned kClient_Interaction_Timeout = 4031;

// Whether an error means the server closed the session: gone, lost during
// a statement, killed, or timed out for idleness. Nothing of the session
// survives it, the open transaction included.
bool is_lost(unsigned code) {
  switch (code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case ER_CONNECTION_KILLED:
    case kClient_Interaction_Timeout:
      return true;
    default:
      return false;
  }
}

bool is_blob_type(enum_field_types type) {
  return type == MYSQL_TYPE_TINY_BLOB || type == MYSQL_TYPE_BLOB ||
         type == MYSQL_TYPE_MEDIUM_BLOB || type == MYSQL_TYPE_LONG_BLOB;
}

// How a column's values are fetched: a DOUBLE as a double that Num2Text
// writes; every other type as text into a buffer bound to the column. The
// client library's text of a number, date or time always fits
// kShortTextSize; a text, decimal or blob gets a buffer of its column's
// width up to kTextBufferMax, and a value longer than that is fetched again
// at its reported length (so most rows come whole in one fetch, and no
// value is ever cut).
enum class Fetch { number, text };
constexpr unsigned long kShortTextSize = 128;
constexpr unsigned long kTextBufferMin = 16;
constexpr unsigned long kTextBufferMax = 256;

Fetch fetch_of(enum_field_types type) { return type == MYSQL_TYPE_DOUBLE ? Fetch::number : Fetch::text; }

// The buffer a text column's values are fetched into.
unsigned long text_buffer_size(const MYSQL_FIELD& field) {
  const enum_field_types type = field.type;
  const bool may_be_long = is_blob_type(type) || type == MYSQL_TYPE_STRING || type == MYSQL_TYPE_VAR_STRING ||
                           type == MYSQL_TYPE_VARCHAR || type == MYSQL_TYPE_NEWDECIMAL ||
                           type == MYSQL_TYPE_DECIMAL || type == MYSQL_TYPE_BIT || type == MYSQL_TYPE_GEOMETRY ||
                           type == MYSQL_TYPE_JSON || type == MYSQL_TYPE_ENUM || type == MYSQL_TYPE_SET;
  if (!may_be_long) return kShortTextSize;
  return std::clamp<unsigned long>(field.length, kTextBufferMin, kTextBufferMax);
}

constexpr unsigned kBinaryCharset = 63;

Column_Info describe(const MYSQL_FIELD& f) {
  Column_Info col;
  col.name.assign(f.name, f.name_length);
  col.required = (f.flags & NOT_NULL_FLAG) != 0;
  switch (f.type) {
    case MYSQL_TYPE_TINY:
      col.kind = f.length == 1 ? Column_Kind::boolean : Column_Kind::integer;
      col.declared_type = f.length == 1 ? "BOOLEAN" : "TINYINT";
      break;
    case MYSQL_TYPE_SHORT: col.kind = Column_Kind::integer; col.declared_type = "SMALLINT"; break;
    case MYSQL_TYPE_INT24: col.kind = Column_Kind::integer; col.declared_type = "MEDIUMINT"; break;
    case MYSQL_TYPE_LONG: col.kind = Column_Kind::integer; col.declared_type = "INT"; break;
    case MYSQL_TYPE_LONGLONG: col.kind = Column_Kind::integer; col.declared_type = "BIGINT"; break;
    case MYSQL_TYPE_YEAR: col.kind = Column_Kind::integer; col.declared_type = "YEAR"; break;
    case MYSQL_TYPE_FLOAT: col.kind = Column_Kind::floating; col.declared_type = "FLOAT"; break;
    case MYSQL_TYPE_DOUBLE: col.kind = Column_Kind::floating; col.declared_type = "DOUBLE"; break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: col.kind = Column_Kind::floating; col.declared_type = "DECIMAL"; break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: col.kind = Column_Kind::date; col.declared_type = "DATE"; break;
    case MYSQL_TYPE_DATETIME: col.kind = Column_Kind::datetime; col.declared_type = "DATETIME"; break;
    case MYSQL_TYPE_TIMESTAMP: col.kind = Column_Kind::datetime; col.declared_type = "TIMESTAMP"; break;
    case MYSQL_TYPE_TIME: col.kind = Column_Kind::time; col.declared_type = "TIME"; break;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR: {
      // The server gives the length in bytes of the result character set.
      const MARIADB_CHARSET_INFO* cs = mariadb_get_charset_by_nr(f.charsetnr);
      const unsigned per_char = cs && cs->char_maxlen > 0 ? cs->char_maxlen : 1;
      col.kind = Column_Kind::text;
      col.size = static_cast<int>(f.length / per_char);
      col.declared_type = std::string(f.type == MYSQL_TYPE_STRING ? "CHAR(" : "VARCHAR(") +
                          std::to_string(col.size) + ")";
      break;
    }
    default:
      if (is_blob_type(f.type)) {
        const bool binary = f.charsetnr == kBinaryCharset;
        col.kind = binary ? Column_Kind::blob : Column_Kind::memo;
        col.declared_type = binary ? "BLOB" : "TEXT";
      }
      break;
  }
  return col;
}

class Mariadb_Connection final : public Db_Connection {
 public:
  using Db_Connection::Db_Connection;
  ~Mariadb_Connection() override { do_close(); }

  bool is_open() const override { return db_ != nullptr; }
  // The server's status of the last reply; after a failed statement the
  // answer asked of the server then (a deadlock or a lost connection ends the
  // transaction although the last OK reply said otherwise).
  bool in_transaction() const override {
    if (!db_) return false;
    if (trans_after_error_ >= 0) return trans_after_error_ == 1;
    return status_in_transaction();
  }

 protected:
  bool do_open() override;
  void do_close() override;
  bool do_begin() override {
    trans_after_error_ = -1;
    if (!apply_lock_wait_limit()) return settle(false);
    return settle(query("START TRANSACTION"));
  }
  bool do_commit() override {
    trans_after_error_ = -1;
    return settle(mysql_commit(db_) == 0 || fail_engine());
  }
  bool do_rollback() override {
    trans_after_error_ = -1;
    return settle(mysql_rollback(db_) == 0 || fail_engine());
  }
  bool do_table_names(std::vector<std::string>& names) override;
  bool do_run(const Sql_Statement& statement, Db_Row_Sink* sink) override;
  std::unique_ptr<Db_Cursor> do_open_cursor(const Sql_Statement& statement,
                                            std::vector<Column_Info>& columns) override;

 private:
  friend class Mariadb_Cursor;

  // Records an engine error. Server errors are refusals; the client's own
  // errors are connection failures when the server is unreachable or gone,
  // and misuse otherwise.
  bool fail_code(unsigned code, const char* message);
  bool fail_engine() { return fail_code(mysql_errno(db_), mysql_error(db_)); }
  bool fail_stmt(MYSQL_STMT* st) { return fail_code(mysql_stmt_errno(st), mysql_stmt_error(st)); }
  bool query(const char* sql) { return mysql_query(db_, sql) == 0 || fail_engine(); }
  bool read_rows(MYSQL_STMT* st, MYSQL_RES* meta, Db_Row_Sink& sink);
  // Prepares the statement's text and checks its parameters are all
  // ":NAME" ones. Null, with the error recorded, when it cannot.
  Stmt_Ptr prepare(const Sql_Statement& statement) { return prepare(statement, statement.engine_text()); }
  // The same with the engine text `sql` (the statement's own with a clause
  // added), its placeholders those of the statement.
  Stmt_Ptr prepare(const Sql_Statement& statement, const std::string& sql);
  // Prepares (or takes the kept statement) and runs it once.
  bool run_once(const Sql_Statement& statement, Db_Row_Sink* sink);
  // Binds the values and executes the prepared statement; given `direct`,
  // the statement is not prepared yet and `direct` is prepared and executed
  // in one round trip.
  bool bind_and_execute(MYSQL_STMT* st, const Sql_Statement& statement, const std::string* direct = nullptr);
  // A select that is not kept, prepared and run in one round trip.
  bool run_direct(const Sql_Statement& statement, Db_Row_Sink* sink);
  // False, with the error recorded, when the prepared statement holds other
  // parameters than the statement's :NAME placeholders.
  bool params_match(MYSQL_STMT* st, const Sql_Statement& statement);
  // Prepares the select, opens its cursor and binds its row buffers.
  std::unique_ptr<Db_Cursor> open_cursor_once(const Sql_Statement& statement, std::vector<Column_Info>& columns);
  // Prepares the select's text `sql`, opens it as a read-only cursor and
  // gives its statement and columns; false with the error recorded.
  bool execute_cursor(const Sql_Statement& statement, const std::string& sql, Stmt_Ptr& st,
                      std::unique_ptr<MYSQL_RES, Res_Closer>& meta);
  // Binds the values and runs the prepared statement (see do_run).
  bool run_prepared(MYSQL_STMT* st, const Sql_Statement& statement, Db_Row_Sink* sink);
  // The executed statement's outcome: its rows to `sink`, or its count of
  // affected rows.
  bool read_outcome(MYSQL_STMT* st, Db_Row_Sink* sink);

  // A call's outcome, after which a connection the server closed is closed
  // on this side too (is_open() then says false, and the next open
  // connects again); its statements are freed by then.
  bool settle(bool ok) {
    if (lost_) do_close();
    return ok;
  }

  bool status_in_transaction() const {
    unsigned int status = 0;
    if (!db_ || mariadb_get_infov(db_, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0) return false;
    return (status & SERVER_STATUS_IN_TRANS) != 0;
  }
  // After a failed statement: whether the server still holds a transaction
  // (1), not (0); -1 while the last reply's status holds.
  void check_transaction_after_error(Db_Error_Kind kind);

  // Sets the session's row-lock wait to a test's limit (data/db/faults.h),
  // or back to the server's own once the limit is gone.
  bool apply_lock_wait_limit() {
    const int ms = Db_Lock_Wait_Limit::ms_or(-1);
    if (ms == lock_wait_ms_) return true;
    const std::string sql = ms < 0 ? std::string("SET SESSION innodb_lock_wait_timeout = DEFAULT")
                                   : "SET SESSION innodb_lock_wait_timeout = " + std::to_string((ms + 999) / 1000);
    if (!query(sql.c_str())) return false;
    lock_wait_ms_ = ms;
    return true;
  }

  // Ends the server session `id` this connection closed with a transaction
  // open, and waits until the server has rolled it back (see do_open).
  void end_closed_session(unsigned long id);

  MYSQL* db_ = nullptr;
  unsigned long closed_in_trans_ = 0;  // server id of a session closed inside a transaction
  Stmt_Cache cache_{kStatement_Cache_Size};
  int lock_wait_ms_ = -1;  // the limit the session runs with; -1 the server's
  int trans_after_error_ = -1;
  bool lost_ = false;  // the server closed the session; closed after the call
};

bool Mariadb_Connection::fail_code(unsigned code, const char* message) {
  Db_Error_Kind kind = Db_Error_Kind::refused;
  if (is_lost(code)) {
    kind = Db_Error_Kind::connection;
    lost_ = true;
  } else if (code >= CR_MIN_ERROR && code <= CR_MAX_ERROR) {
    switch (code) {
      case CR_CONNECTION_ERROR:
      case CR_CONN_HOST_ERROR:
      case CR_UNKNOWN_HOST:
        kind = Db_Error_Kind::connection;
        break;
      default:
        kind = Db_Error_Kind::other;
    }
  }
  // The message may live in the connection, which the check below reuses.
  const std::string text = message ? message : "";
  // A duplicate key refuses the statement alone; the transaction goes on, as
  // the last reply's status says (a save that numbers again asks at once).
  if (code != ER_DUP_ENTRY && code != ER_DUP_ENTRY_WITH_KEY_NAME) check_transaction_after_error(kind);
  return fail(kind, static_cast<int>(code), text);
}

void Mariadb_Connection::check_transaction_after_error(Db_Error_Kind kind) {
  if (!db_) return;
  if (kind == Db_Error_Kind::connection) {
    trans_after_error_ = 0;
    return;
  }
  if (trans_after_error_ >= 0 || !status_in_transaction()) return;
  trans_after_error_ = 0;  // unless the server says it still holds one
  if (mysql_query(db_, "SELECT @@in_transaction") != 0) return;
  MYSQL_RES* res = mysql_store_result(db_);
  if (res == nullptr) return;
  if (MYSQL_ROW row = mysql_fetch_row(res); row != nullptr && row[0] != nullptr)
    trans_after_error_ = std::string(row[0]) == "1" ? 1 : 0;
  mysql_free_result(res);
}

bool Mariadb_Connection::do_open() {
  MYSQL* db = mysql_init(nullptr);
  if (!db) return fail(Db_Error_Kind::connection, 0, "out of memory");
  mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "cp1256");
  mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectTimeoutSeconds);
  const Connect_Params& p = params();
  auto or_null = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  if (!mysql_real_connect(db, or_null(p.host), p.user.c_str(), p.password.c_str(),
                          or_null(p.database), p.port, nullptr, CLIENT_FOUND_ROWS)) {
    fail(Db_Error_Kind::connection, static_cast<int>(mysql_errno(db)), mysql_error(db));
    mysql_close(db);
    return false;
  }
  db_ = db;
  for (const char* sql : kSessionSetup) {
    if (!query(sql)) {
      const Db_Error error = last_error();
      do_close();
      return fail(Db_Error_Kind::connection, error.native_code, error.message);
    }
  }
  // A select with an order and a small LIMIT (a search's first page) may
  // then start from an index in that order and stop after the page; left
  // alone, the optimizer plans for the whole join and sorts all of it
  // first. A server older than the setting (before 10.11.10) goes without.
  mysql_query(db_, "SET SESSION optimizer_join_limit_pref_ratio = 100");
  if (closed_in_trans_ != 0) end_closed_session(std::exchange(closed_in_trans_, 0));
  return true;
}

// The server rolls a closed session's transaction back on its own time.
// Until it has, this station, reading uncommitted, would take the dead
// transaction's rows for stored ones (a rebuild run again at once would
// find them done and skip them, and the rollback would then undo them).
// So the old session is ended now (after a network drop the server may not
// see it go for hours, holding its locks) and the new one waits, a while at
// most, until the server lists it no more: it leaves the list only after
// its rollback.
void Mariadb_Connection::end_closed_session(unsigned long id) {
  constexpr auto kPoll = std::chrono::milliseconds(10);
  constexpr int kMost_Polls = 3000;  // 30 s
  const std::string kill = "KILL CONNECTION " + std::to_string(id);
  mysql_query(db_, kill.c_str());  // refused when it has gone already
  const std::string listed = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(id);
  for (int poll = 0; poll < kMost_Polls; ++poll) {
    if (mysql_query(db_, listed.c_str()) != 0) return;
    MYSQL_RES* res = mysql_store_result(db_);
    if (res == nullptr) return;
    const MYSQL_ROW row = mysql_fetch_row(res);
    const bool gone = row == nullptr || row[0] == nullptr || std::string_view(row[0]) == "0";
    mysql_free_result(res);
    if (gone) return;
    std::this_thread::sleep_for(kPoll);
  }
}

void Mariadb_Connection::do_close() {
  close_cursors();
  cache_.clear();
  if (db_ && (lost_ || status_in_transaction())) closed_in_trans_ = mysql_thread_id(db_);
  if (db_) mysql_close(db_);
  db_ = nullptr;
  trans_after_error_ = -1;
  lock_wait_ms_ = -1;
  lost_ = false;
}

bool Mariadb_Connection::do_table_names(std::vector<std::string>& names) {
  Db_Result::collector collected;
  const Sql_Statement list(
      "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
  if (!do_run(list, &collected)) return false;
  Db_Result rows;
  collected.load_into(rows);
  for (rows.first(); !rows.eof(); rows.next()) names.push_back(rows.value(0).text);
  return true;
}

Stmt_Ptr Mariadb_Connection::prepare(const Sql_Statement& statement, const std::string& sql) {
  Stmt_Ptr st(mysql_stmt_init(db_));
  if (!st) {
    fail_engine();
    return nullptr;
  }
  if (mysql_stmt_prepare(st.get(), sql.data(), sql.size()) != 0) {
    fail_stmt(st.get());
    return nullptr;
  }
  if (!params_match(st.get(), statement)) return nullptr;
  return st;
}

bool Mariadb_Connection::params_match(MYSQL_STMT* st, const Sql_Statement& statement) {
  return mysql_stmt_param_count(st) == static_cast<unsigned long>(statement.placeholder_count()) ||
         fail(Db_Error_Kind::other, 0, "the statement holds parameters not written as :NAME");
}

bool Mariadb_Connection::do_run(const Sql_Statement& statement, Db_Row_Sink* sink) {
  // When another connection changed a table the statement names between its
  // prepare and its run, the server answers ER_NEED_REPREPARE and runs
  // nothing, or a select's rows come with other columns than the prepared
  // ones (CR_NEW_STMT_METADATA): the statement is prepared and run again, a
  // few times, since several stations may upgrade one table in a row.
  constexpr int kReprepare_Attempts = 3;
  for (int attempt = 0;; ++attempt) {
    trans_after_error_ = -1;
    const bool ok = run_once(statement, sink);
    const int code = last_error().native_code;
    if (ok || attempt >= kReprepare_Attempts || (code != ER_NEED_REPREPARE && code != CR_NEW_STMT_METADATA))
      return settle(ok);
  }
}

bool Mariadb_Connection::run_once(const Sql_Statement& statement, Db_Row_Sink* sink) {
  const std::string& text = statement.engine_text();
  if (is_select(text)) return run_direct(statement, sink);
  if (!is_cacheable(text)) {
    const Stmt_Ptr st = prepare(statement);
    const bool ok = st && run_prepared(st.get(), statement, sink);
    // Not a select (those went above): it may have changed the schema the
    // kept statements were prepared on.
    cache_.clear();
    return ok;
  }
  Stmt_Ptr* kept = cache_.find(text);
  if (kept == nullptr) {
    Stmt_Ptr fresh = prepare(statement);
    if (!fresh) return false;
    kept = &cache_.keep(text, std::move(fresh));
  }
  MYSQL_STMT* const st = kept->get();
  const bool ok = run_prepared(st, statement, sink);
  // A key stored twice is the values' fault, not the statement's: the next
  // try with other values runs it again at once (no new prepare).
  if (!ok && !Is_Duplicate_Key_Refusal(*this)) cache_.drop(text);
  return ok;
}

bool Mariadb_Connection::bind_and_execute(MYSQL_STMT* st, const Sql_Statement& statement,
                                          const std::string* direct) {
  const int count = statement.placeholder_count();
  if (direct != nullptr && count > 0) {
    // Values bound before the prepare: the count must be told first.
    unsigned int told = static_cast<unsigned int>(count);
    if (mysql_stmt_attr_set(st, STMT_ATTR_PREBIND_PARAMS, &told) != 0) return fail_stmt(st);
  }
  std::vector<MYSQL_BIND> params(count);
  std::vector<unsigned long> lengths(count);
  for (int i = 0; i < count; ++i) {
    const Param_Value& v = statement.value_at(i);
    MYSQL_BIND& b = params[i];
    b = MYSQL_BIND{};
    if (v.type == Param_Value::Type::null) {
      b.buffer_type = MYSQL_TYPE_NULL;
      continue;
    }
    b.buffer_type = v.type == Param_Value::Type::blob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
    b.buffer = const_cast<char*>(v.bytes.data());
    b.buffer_length = lengths[i] = v.bytes.size();
    b.length = &lengths[i];
  }
  if (count > 0 && mysql_stmt_bind_param(st, params.data()) != 0) return fail_stmt(st);
  if (direct != nullptr) return mariadb_stmt_execute_direct(st, direct->data(), direct->size()) == 0 || fail_stmt(st);
  return mysql_stmt_execute(st) == 0 || fail_stmt(st);
}

bool Mariadb_Connection::run_direct(const Sql_Statement& statement, Db_Row_Sink* sink) {
  const Stmt_Ptr st(mysql_stmt_init(db_));
  if (!st) return fail_engine();
  if (!bind_and_execute(st.get(), statement, &statement.engine_text())) return false;
  return params_match(st.get(), statement) && read_outcome(st.get(), sink);
}

bool Mariadb_Connection::run_prepared(MYSQL_STMT* st, const Sql_Statement& statement, Db_Row_Sink* sink) {
  const bool returns_rows = mysql_stmt_field_count(st) > 0;
  if (sink && !returns_rows)
    return fail(Db_Error_Kind::other, 0, "the statement returns no rows; it was not run");
  if (!bind_and_execute(st, statement)) return false;
  return read_outcome(st, sink);
}

bool Mariadb_Connection::read_outcome(MYSQL_STMT* st, Db_Row_Sink* sink) {
  const bool returns_rows = mysql_stmt_field_count(st) > 0;
  if (sink && !returns_rows) return fail(Db_Error_Kind::other, 0, "the statement returns no rows");
  // The columns are described after the run: when another connection
  // changed the table since the prepare, the server sends the new ones.
  const std::unique_ptr<MYSQL_RES, Res_Closer> meta(returns_rows ? mysql_stmt_result_metadata(st) : nullptr);
  if (returns_rows && !meta) return fail_stmt(st);
  if (!meta) {
    const my_ulonglong affected = mysql_stmt_affected_rows(st);
    rows_affected_ = affected == static_cast<my_ulonglong>(-1) ? 0 : static_cast<long long>(affected);
    return true;
  }
  // The rows are read as the server sends them, not stored whole in the
  // client first: a large select then needs no second copy of its rows.
  // The connection runs nothing else until they are read; the result is
  // freed (its unread rows dropped) however the reading ends.
  struct Free_Result {
    MYSQL_STMT* st;
    ~Free_Result() { mysql_stmt_free_result(st); }
  } free_result{st};
  return sink ? read_rows(st, meta.get(), *sink) : true;
}

// The result buffers of an executed select and the reading of its rows one
// at a time. A long text is fetched with no room at first; the length the
// fetch reports then sizes the one fetch of that column. Binds point into
// the reader: it stays where it is once bound.
class Row_Reader {
 public:
  Row_Reader() = default;
  Row_Reader(const Row_Reader&) = delete;
  Row_Reader& operator=(const Row_Reader&) = delete;

  // Describes the columns into `columns` and binds the buffers; false when
  // the engine refuses them (the statement's error).
  bool bind(MYSQL_STMT* st, MYSQL_RES* meta, std::vector<Column_Info>& columns) {
    const unsigned count = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    columns.clear();
    for (unsigned c = 0; c < count; ++c) columns.push_back(describe(fields[c]));
    integer_.resize(count);
    for (unsigned c = 0; c < count; ++c) integer_[c] = columns[c].kind == Column_Kind::integer;
    how_.resize(count);
    binds_.resize(count);
    lengths_.resize(count);
    nulls_.resize(count);
    errors_.resize(count);
    numbers_.resize(count);
    texts_.resize(count);
    sizes_.assign(count, 0);
    for (unsigned c = 0; c < count; ++c) {
      how_[c] = fetch_of(fields[c].type);
      MYSQL_BIND& b = binds_[c];
      b = MYSQL_BIND{};
      if (how_[c] == Fetch::number) {
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &numbers_[c];
        b.buffer_length = sizeof(double);
      } else {
        sizes_[c] = text_buffer_size(fields[c]);
        texts_[c].resize(sizes_[c]);
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = texts_[c].data();
        b.buffer_length = sizes_[c];
      }
      b.length = &lengths_[c];
      b.is_null = &nulls_[c];
      b.error = &errors_[c];
    }
    return count == 0 || mysql_stmt_bind_result(st, binds_.data()) == 0;
  }

  // Fetches the next row into the buffers: 1; 0 at the end; -1 when the
  // fetch failed (the statement's error).
  int fetch(MYSQL_STMT* st) {
    const int rc = mysql_stmt_fetch(st);
    if (rc == MYSQL_NO_DATA) return 0;
    return rc != 0 && rc != MYSQL_DATA_TRUNCATED ? -1 : 1;
  }

  // The next row into `row`, written over the values it held: 1; 0 at the
  // end; -1 when the fetch failed (the statement's error).
  int read(MYSQL_STMT* st, Db_Row_Sink::Row& row) {
    if (const int got = fetch(st); got <= 0) return got;
    const std::size_t count = how_.size();
    row.resize(count);
    for (std::size_t c = 0; c < count; ++c) {
      Column_Value& v = row[c];
      v.is_null = nulls_[c] != 0;
      if (!value_text(st, c, v.text)) return -1;
    }
    return 1;
  }

  // The fetched row's column `c` as a text into `out` (cleared first);
  // false when fetching a long text failed.
  bool value_text(MYSQL_STMT* st, std::size_t c, std::string& out) {
    out.clear();
    if (nulls_[c] != 0) return true;
    if (how_[c] == Fetch::number) {
      out = Num2Text(numbers_[c]);
    } else if (lengths_[c] <= sizes_[c]) {
      out.assign(texts_[c].data(), lengths_[c]);
    } else {
      // Longer than its buffer: fetched again whole.
      out.resize(lengths_[c]);
      unsigned long got = 0;
      MYSQL_BIND b{};
      b.buffer_type = MYSQL_TYPE_STRING;
      b.buffer = out.data();
      b.buffer_length = lengths_[c];
      b.length = &got;
      if (mysql_stmt_fetch_column(st, &b, static_cast<unsigned>(c), 0) != 0) return false;
      out.resize(std::min(got, lengths_[c]));
    }
    return true;
  }

  std::size_t count() const { return how_.size(); }
  bool is_null(std::size_t c) const { return nulls_[c] != 0; }
  // Whether the fetched column is a number without fraction within
  // +-2^53, with it in `value`.
  bool whole(std::size_t c, long long& value) const {
    if (nulls_[c] != 0) return false;
    if (integer_[c] && how_[c] == Fetch::text) {
      const char* text = texts_[c].data();
      const char* end = text + std::min(lengths_[c], sizes_[c]);
      const auto [at, error] = std::from_chars(text, end, value);
      return error == std::errc() && at == end && at != text;
    }
    if (how_[c] != Fetch::number) return false;
    const double x = numbers_[c];
    if (!(std::fabs(x) <= 9007199254740992.0) || x != std::trunc(x)) return false;
    value = static_cast<long long>(x);
    return true;
  }

 private:
  std::vector<Fetch> how_;
  std::vector<bool> integer_;  // an integer column, fetched as its text
  std::vector<MYSQL_BIND> binds_;
  std::vector<unsigned long> lengths_;
  std::vector<my_bool> nulls_, errors_;
  std::vector<double> numbers_;
  std::vector<std::string> texts_;     // a text column's bound buffer
  std::vector<unsigned long> sizes_;   // its size
};

// The fetched row read in place (data/db/result.h): a column's text made
// in its own buffer, which keeps its room from row to row. A long text
// that cannot be fetched reads as empty and fails the read (`failed`).
class Mariadb_Fields final : public Db_Row_Fields {
 public:
  Mariadb_Fields(MYSQL_STMT* st, Row_Reader& reader) : st_(st), reader_(reader), texts_(reader.count()) {}
  bool is_null(int c) override { return !has(c) || reader_.is_null(static_cast<std::size_t>(c)); }
  std::string_view text(int c) override {
    if (!has(c)) return {};
    std::string& out = texts_[static_cast<std::size_t>(c)];
    if (!reader_.value_text(st_, static_cast<std::size_t>(c), out)) {
      failed_ = true;
      out.clear();
    }
    return out;
  }
  bool whole(int c, long long& value) override { return has(c) && reader_.whole(static_cast<std::size_t>(c), value); }
  bool failed() const { return failed_; }

 private:
  bool has(int c) const { return c >= 0 && static_cast<std::size_t>(c) < texts_.size(); }
  MYSQL_STMT* st_;
  Row_Reader& reader_;
  std::vector<std::string> texts_;
  bool failed_ = false;
};

bool Mariadb_Connection::read_rows(MYSQL_STMT* st, MYSQL_RES* meta, Db_Row_Sink& sink) {
  Row_Reader reader;
  std::vector<Column_Info> columns;
  if (!reader.bind(st, meta, columns)) return fail_stmt(st);
  sink.start(std::move(columns));
  if (sink.reads_fields()) {
    Mariadb_Fields fields(st, reader);
    for (;;) {
      const int got = reader.fetch(st);
      if (got == 0) break;
      if (got < 0) return fail_stmt(st);
      sink.fields(fields);
      if (fields.failed()) return fail_stmt(st);
    }
    return true;
  }
  Db_Row_Sink::Row row;
  for (;;) {
    const int got = reader.read(st, row);
    if (got == 0) break;
    if (got < 0) return fail_stmt(st);
    sink.row(row);
  }
  return true;
}

// A select read through a server-side read-only cursor (see the top of the
// file), on a statement of its own.
class Mariadb_Cursor final : public Db_Cursor {
 public:
  Mariadb_Cursor(Mariadb_Connection& db, Stmt_Ptr st, std::unique_ptr<MYSQL_RES, Res_Closer> meta)
      : Db_Cursor(db), db_(db), st_(std::move(st)), meta_(std::move(meta)) {}
  ~Mariadb_Cursor() override { release(); }

  Row_Reader& reader() { return reader_; }

  // The cursor reads the first page of `statement` (opened with a LIMIT of
  // `rows`); past it, the whole select without the page's rows.
  void page_through(const Sql_Statement& statement, int rows) {
    whole_ = statement;
    page_rows_ = rows;
  }

 protected:
  int step(Row& row, std::string& error) override {
    for (;;) {
      const int got = reader_.read(st_.get(), row);
      if (got < 0) return fail(error);
      if (page_rows_ == 0) return got;
      if (got == 1) {
        if (!in_rest_) {
          ++page_read_;
          ++page_rows_seen_[row_key(row)];
          return 1;
        }
        const auto seen = page_rows_seen_.find(row_key(row));
        if (seen == page_rows_seen_.end()) return 1;
        if (--seen->second == 0) page_rows_seen_.erase(seen);
        continue;
      }
      if (in_rest_ || page_read_ < page_rows_) return 0;
      // The page was full: the rest comes from the whole select.
      st_.reset();
      meta_.reset();
      if (!open_whole()) {
        error = db_.last_error().message;
        db_.settle(false);
        return -1;
      }
      in_rest_ = true;
    }
  }
  void release() override {
    meta_.reset();
    st_.reset();
  }

 private:
  int fail(std::string& error) {
    db_.fail_stmt(st_.get());
    error = db_.last_error().message;
    // A lost connection closes now, which frees this statement.
    db_.settle(false);
    return -1;
  }

  // Opens the whole select in place of the first page, prepared again when
  // a table changed meanwhile (as do_open_cursor does).
  bool open_whole() {
    constexpr int kReprepare_Attempts = 3;
    for (int attempt = 0;; ++attempt) {
      if (db_.execute_cursor(whole_, whole_.engine_text(), st_, meta_)) {
        std::vector<Column_Info> columns;
        if (reader_.bind(st_.get(), meta_.get(), columns)) return true;
        db_.fail_stmt(st_.get());
        return false;
      }
      const int code = db_.last_error().native_code;
      if (attempt >= kReprepare_Attempts || (code != ER_NEED_REPREPARE && code != CR_NEW_STMT_METADATA))
        return false;
    }
  }

  // A row's values as one text: equal rows, equal keys.
  static std::string row_key(const Row& row) {
    std::string key;
    for (const Column_Value& v : row) {
      if (v.is_null) {
        key += '-';
        continue;
      }
      key += std::to_string(v.text.size());
      key += ':';
      key += v.text;
    }
    return key;
  }

  Mariadb_Connection& db_;
  Stmt_Ptr st_;
  std::unique_ptr<MYSQL_RES, Res_Closer> meta_;
  Row_Reader reader_;
  // Paging: the select, the first page's size, the rows it gave (each
  // row's count, taken off as the whole select meets it again).
  Sql_Statement whole_;
  int page_rows_ = 0;
  int page_read_ = 0;
  bool in_rest_ = false;
  std::unordered_map<std::string, int> page_rows_seen_;
};

// The rows of the first page of a lazy read: the statement's own, when it
// asks for one and holds no LIMIT already; else 0.
int first_page_rows(const Sql_Statement& statement) {
  if (statement.first_page() <= 0) return 0;
  const std::string text = Upper_Text(statement.engine_text());
  const auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = text.find("LIMIT"); at != std::string::npos; at = text.find("LIMIT", at + 1)) {
    const bool starts = at == 0 || !word_char(text[at - 1]);
    const bool ends = at + 5 >= text.size() || !word_char(text[at + 5]);
    if (starts && ends) return 0;
  }
  return statement.first_page();
}

std::unique_ptr<Db_Cursor> Mariadb_Connection::do_open_cursor(const Sql_Statement& statement,
                                                              std::vector<Column_Info>& columns) {
  // Prepared again when a table changed meanwhile, as do_run does.
  constexpr int kReprepare_Attempts = 3;
  for (int attempt = 0;; ++attempt) {
    trans_after_error_ = -1;
    std::unique_ptr<Db_Cursor> cursor = open_cursor_once(statement, columns);
    const int code = last_error().native_code;
    if (cursor || attempt >= kReprepare_Attempts || (code != ER_NEED_REPREPARE && code != CR_NEW_STMT_METADATA)) {
      settle(cursor != nullptr);
      return cursor;
    }
  }
}

bool Mariadb_Connection::execute_cursor(const Sql_Statement& statement, const std::string& sql, Stmt_Ptr& st,
                                        std::unique_ptr<MYSQL_RES, Res_Closer>& meta) {
  st = prepare(statement, sql);
  if (!st) return false;
  if (mysql_stmt_field_count(st.get()) == 0)
    return fail(Db_Error_Kind::other, 0, "the statement returns no rows; it was not run");
  const unsigned long type = CURSOR_TYPE_READ_ONLY;
  const unsigned long prefetch = kCursor_Prefetch_Rows;
  if (mysql_stmt_attr_set(st.get(), STMT_ATTR_CURSOR_TYPE, &type) != 0 ||
      mysql_stmt_attr_set(st.get(), STMT_ATTR_PREFETCH_ROWS, &prefetch) != 0)
    return fail_stmt(st.get());
  if (!bind_and_execute(st.get(), statement)) return false;
  meta.reset(mysql_stmt_result_metadata(st.get()));
  return meta != nullptr || fail_stmt(st.get());
}

std::unique_ptr<Db_Cursor> Mariadb_Connection::open_cursor_once(const Sql_Statement& statement,
                                                                std::vector<Column_Info>& columns) {
  const int page = first_page_rows(statement);
  Stmt_Ptr st;
  std::unique_ptr<MYSQL_RES, Res_Closer> meta;
  const std::string sql =
      page > 0 ? statement.engine_text() + " LIMIT " + std::to_string(page) : statement.engine_text();
  if (!execute_cursor(statement, sql, st, meta)) return nullptr;
  MYSQL_STMT* const raw = st.get();
  MYSQL_RES* const raw_meta = meta.get();
  auto cursor = std::make_unique<Mariadb_Cursor>(*this, std::move(st), std::move(meta));
  if (!cursor->reader().bind(raw, raw_meta, columns)) {
    fail_stmt(raw);
    return nullptr;
  }
  if (page > 0) cursor->page_through(statement, page);
  return cursor;
}

}  // namespace

std::unique_ptr<Db_Connection> make_mariadb_connection(const Connect_Params& params) {
  return std::make_unique<Mariadb_Connection>(params);
}

}  // namespace vdo
