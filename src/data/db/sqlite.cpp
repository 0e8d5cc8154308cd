// The embedded engine: one SQLite file, reached through the SQLite C API.
//
// The file holds UTF-8; this side speaks cp1256. Statement texts and bound
// texts are converted on the way in; text values, column names and engine
// messages on the way out. Blobs are bytes and pass untouched. Whether a
// stored value is text or blob is the engine's own storage class, so a value
// reads back as it was bound whatever the column's declared type.
//
// The file is opened in write-ahead-log mode: a reader on another connection
// sees the last committed state and never blocks a writer, so several
// connections of one program to one file can hold transactions side by side.
// A transaction takes the write lock when it begins (BEGIN IMMEDIATE): one
// that took only a read snapshot first could not write later while another
// connection had written meanwhile, and SQLite refuses such a write at once,
// without waiting. So writers take turns at their begin, and a connection
// waits up to five seconds for a lock another connection or process holds
// (the busy timeout). Reads outside a transaction take no write lock.
//
// Prepared statements are kept per connection, keyed by their text, and run
// again after a reset with new values: the text of a statement that runs
// again is not parsed again. The cache holds the most recently used selects,
// inserts, updates and deletes (kStatement_Cache_Size at most); it is emptied
// when the connection closes and when any other statement (a schema change)
// runs. A schema change made elsewhere is caught by SQLite itself, which
// prepares a kept statement again before it runs.
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec.h"
#include "core/number.h"
#include "core/obj_list.h"
#include "core/text.h"
#include "data/db/cursor.h"
#include "data/db/engines.h"
#include "data/db/faults.h"
#include "data/db/recent_cache.h"

namespace vdo {
namespace {

constexpr int kBusyTimeoutMs = 5000;

struct Stmt_Closer {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt_Ptr = std::unique_ptr<sqlite3_stmt, Stmt_Closer>;

// Whether the cache keeps a statement: a select, insert, update or delete.
bool is_cacheable(const std::string& sql) {
  const std::string_view word = statement_word(sql);
  for (const char* kept : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"})
    if (compare_no_case(word, kept) == 0) return true;
  return false;
}

// How many prepared statements one connection keeps at most.
constexpr std::size_t kStatement_Cache_Size = 64;
using Stmt_Cache = Recent_Cache<Stmt_Ptr>;

// The length in "VARCHAR(30)"; 0 when the declared type has none.
int declared_size(const std::string& declared) {
  const std::size_t open = declared.find('(');
  if (open == std::string::npos) return 0;
  int size = 0;
  for (std::size_t i = open + 1; i < declared.size() && declared[i] >= '0' && declared[i] <= '9'; ++i)
    size = size * 10 + (declared[i] - '0');
  return size;
}

// The kind of a column from its declared type, by the same rules SQLite
// uses for affinity (a type naming "INT" is an integer type, and so on),
// refined for the kinds SQLite does not tell apart. "TEXT" with a length,
// as the schema declares sized text columns ("TEXT(40)"), is text; TEXT
// without one is memo.
Column_Kind kind_of_declared(const std::string& declared) {
  const std::string t = Upper_Text(declared);
  auto has = [&t](const char* part) { return t.find(part) != std::string::npos; };
  if (has("BOOL") || has("BIT")) return Column_Kind::boolean;
  if (has("DATETIME") || has("TIMESTAMP")) return Column_Kind::datetime;
  if (has("DATE")) return Column_Kind::date;
  if (has("TIME")) return Column_Kind::time;
  if (has("INT")) return Column_Kind::integer;
  if (has("CHAR")) return Column_Kind::text;
  if (Trim_Text(t.substr(0, t.find('('))) == "TEXT" && declared_size(t) > 0) return Column_Kind::text;
  if (has("CLOB") || has("TEXT") || has("MEMO")) return Column_Kind::memo;
  if (has("BLOB") || has("BINARY") || has("IMAGE")) return Column_Kind::blob;
  if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC") || has("MONEY"))
    return Column_Kind::floating;
  return Column_Kind::unknown;
}

// The kind of a computed column (no declared type) from its first value.
Column_Kind kind_of_storage(int storage_class) {
  switch (storage_class) {
    case SQLITE_INTEGER: return Column_Kind::integer;
    case SQLITE_FLOAT: return Column_Kind::floating;
    case SQLITE_TEXT: return Column_Kind::text;
    case SQLITE_BLOB: return Column_Kind::blob;
    default: return Column_Kind::unknown;
  }
}

bool is_ascii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string utf8_text(const char* text) { return text ? Utf8_To_Cp1256(text) : std::string(); }

// The text of column `c` of the statement's current row, stored as
// `type`, into `out` (cleared first, its room kept): an integer's digits
// written here rather than by the engine's own conversion.
void value_text(sqlite3_stmt* st, int c, int type, std::string& out) {
  out.clear();
  if (type == SQLITE_INTEGER) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(st, c)).ptr;
    out.assign(digits, static_cast<std::size_t>(end - digits));
  } else if (type == SQLITE_FLOAT) {
    out = Num2Text(sqlite3_column_double(st, c));
  } else if (type == SQLITE_BLOB) {
    const void* bytes = sqlite3_column_blob(st, c);
    const int size = sqlite3_column_bytes(st, c);
    if (bytes) out.assign(static_cast<const char*>(bytes), size);
  } else if (type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    const int size = sqlite3_column_bytes(st, c);
    if (text) Utf8_To_Cp1256_Into(std::string_view(text, size), out);
  }
}

// The values of the statement's current row into `row` (`count` columns),
// written over the values it held, so that texts keep their room.
void read_row(sqlite3_stmt* st, int count, Db_Row_Sink::Row& row) {
  row.resize(count);
  for (int c = 0; c < count; ++c) {
    const int type = sqlite3_column_type(st, c);
    row[c].is_null = type == SQLITE_NULL;
    value_text(st, c, type, row[c].text);
  }
}

// The statement's current row read in place (data/db/result.h): a text
// converted into the column's own buffer, which keeps its room from row
// to row.
class Sqlite_Fields final : public Db_Row_Fields {
 public:
  Sqlite_Fields(sqlite3_stmt* st, int count) : st_(st), texts_(static_cast<std::size_t>(count)) {}
  bool is_null(int c) override { return !has(c) || sqlite3_column_type(st_, c) == SQLITE_NULL; }
  std::string_view text(int c) override {
    if (!has(c)) return {};
    std::string& out = texts_[static_cast<std::size_t>(c)];
    value_text(st_, c, sqlite3_column_type(st_, c), out);
    return out;
  }
  bool whole(int c, long long& value) override {
    if (!has(c)) return false;
    const int type = sqlite3_column_type(st_, c);
    if (type == SQLITE_INTEGER) {
      value = sqlite3_column_int64(st_, c);
      return true;
    }
    if (type != SQLITE_FLOAT) return false;
    const double x = sqlite3_column_double(st_, c);
    if (!(std::fabs(x) <= 9007199254740992.0) || x != std::trunc(x)) return false;
    value = static_cast<long long>(x);
    return true;
  }

 private:
  bool has(int c) const { return c >= 0 && static_cast<std::size_t>(c) < texts_.size(); }
  sqlite3_stmt* st_;
  std::vector<std::string> texts_;
};

// The busy handler: waits up to kBusyTimeoutMs in all (a test may shorten
// it, data/db/faults.h) for a lock another connection holds, in sleeps of
// 1, 2, 5 and then 10 ms; 0 then gives up and
// the statement fails with SQLITE_BUSY. The sleeps stay short (SQLite's own
// timeout grows them to 100 ms): writers that take the lock again right
// after their commit would otherwise keep a sleeping one waiting for most
// of the timeout. A test's lock-wait watch (data/db/faults.h) hears when a
// wait begins (`count` 0).
int busy_wait(void* /*unused*/, int count) {
  static constexpr int kDelays[] = {1, 2, 5, 10};
  static constexpr int kTotals[] = {0, 1, 3, 8};
  constexpr int kSteps = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
  if (count == 0) Db_Lock_Wait_Watch::note_wait();
  int delay = kDelays[kSteps - 1];
  long long prior = kTotals[kSteps - 1] + static_cast<long long>(delay) * (count - (kSteps - 1));
  if (count < kSteps) {
    delay = kDelays[count];
    prior = kTotals[count];
  }
  const int limit = Db_Lock_Wait_Limit::ms_or(kBusyTimeoutMs);
  if (prior + delay > limit) {
    delay = static_cast<int>(limit - prior);
    if (delay <= 0) return 0;
  }
  sqlite3_sleep(delay);
  return 1;
}

class Sqlite_Connection final : public Db_Connection {
 public:
  using Db_Connection::Db_Connection;
  ~Sqlite_Connection() override { do_close(); }

  bool is_open() const override { return db_ != nullptr; }
  bool in_transaction() const override { return db_ && sqlite3_get_autocommit(db_) == 0; }
  // BEGIN IMMEDIATE takes the file's write lock for the whole transaction.
  bool transaction_holds_write_lock() const override { return true; }

 protected:
  bool do_open() override;
  void do_close() override;
  bool do_renew() override;
  bool do_begin() override { return exec("BEGIN IMMEDIATE"); }
  bool do_commit() override { return exec("COMMIT"); }
  bool do_rollback() override { return exec("ROLLBACK"); }
  bool do_table_names(std::vector<std::string>& names) override;
  bool do_run(const Sql_Statement& statement, Db_Row_Sink* sink) override;
  std::unique_ptr<Db_Cursor> do_open_cursor(const Sql_Statement& statement,
                                            std::vector<Column_Info>& columns) override;

 private:
  friend class Sqlite_Cursor;

  // Records the connection's last engine error. A damaged or unreadable
  // file is a connection failure; everything else the engine refused.
  bool fail_engine(int rc);
  bool exec(const char* sql);
  // Prepares the statement's text, checking that it is one statement whose
  // parameters are all ":NAME" ones. Null, with the error recorded, when
  // it cannot.
  Stmt_Ptr prepare(const Sql_Statement& statement);
  // With `copy`, SQLite keeps copies of the values (a statement that stays
  // open past the call: the caller's values may change meanwhile).
  bool bind(sqlite3_stmt* st, const Sql_Statement& statement, bool copy = false);
  // Steps the prepared statement to its end (see do_run).
  bool run_prepared(sqlite3_stmt* st, const Sql_Statement& statement, Db_Row_Sink* sink);
  std::vector<Column_Info> describe(sqlite3_stmt* st, const std::vector<int>& first_types);

  sqlite3* db_ = nullptr;
  Stmt_Cache cache_{kStatement_Cache_Size};
};

bool Sqlite_Connection::fail_engine(int rc) {
  const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
  const std::string message = db_ ? utf8_text(sqlite3_errmsg(db_)) : utf8_text(sqlite3_errstr(rc));
  switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
      return fail(Db_Error_Kind::connection, code, message);
    default:
      return fail(Db_Error_Kind::refused, code, message);
  }
}

bool Sqlite_Connection::do_open() {
  const std::string& file = params().database;
  if (file.empty()) return fail(Db_Error_Kind::connection, 0, "no database file is named");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(Cp1256_To_Utf8(file).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_ = db;
  if (rc != SQLITE_OK) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const std::string message = utf8_text(sqlite3_errmsg(db));
    do_close();
    return fail(Db_Error_Kind::connection, code, message + ": " + file);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &busy_wait, nullptr);
  // A setting refused closes the connection.
  const auto set = [&](const char* pragma) {
    if (exec(pragma)) return true;
    const Db_Error error = last_error();
    do_close();
    return fail(Db_Error_Kind::connection, error.native_code, error.message + ": " + file);
  };
  // The first setting reads the file: a file that is no database fails here.
  if (!set("PRAGMA journal_mode=WAL")) return false;
  // A page cache of 16 MiB in place of SQLite's 2 MiB: a network's or a
  // month's rows written in key order other than the table's touch pages
  // all over the file, and with the small cache each is read again from
  // the operating system. The pages are taken only as the file is read.
  if (!set("PRAGMA cache_size = -16384")) return false;
  // LIKE compares letters with their case, as the MariaDB columns' byte-exact
  // collation does, so a pattern selects the same rows on both engines.
  return set("PRAGMA case_sensitive_like = ON");
}

void Sqlite_Connection::do_close() {
  close_cursors();
  cache_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// A file has no server session to renew, and opening it again would parse
// its schema and prepare every kept statement anew on each commit (about
// half of a document's save). The handle stays; a reader sees what a fresh
// open gives.
bool Sqlite_Connection::do_renew() {
  close_cursors();
  if (sqlite3_get_autocommit(db_) == 0 && !exec("ROLLBACK")) return false;
  return true;
}

bool Sqlite_Connection::exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || fail_engine(rc);
}

bool Sqlite_Connection::do_table_names(std::vector<std::string>& names) {
  Db_Result::collector collected;
  const Sql_Statement list(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
      "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
  if (!do_run(list, &collected)) return false;
  Db_Result rows;
  collected.load_into(rows);
  for (rows.first(); !rows.eof(); rows.next()) names.push_back(rows.value(0).text);
  return true;
}

// Values are bound where the statement holds them (SQLITE_STATIC): the
// statement outlives the run, and a kept statement lets go of its values
// (sqlite3_clear_bindings) before do_run returns. A cursor's statement
// outlives the call: SQLite copies its values.
bool Sqlite_Connection::bind(sqlite3_stmt* st, const Sql_Statement& statement, bool copy) {
  const auto kept = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
  for (int i = 0; i < statement.placeholder_count(); ++i) {
    const Param_Value& v = statement.value_at(i);
    int rc = SQLITE_OK;
    switch (v.type) {
      case Param_Value::Type::null:
        rc = sqlite3_bind_null(st, i + 1);
        break;
      case Param_Value::Type::text: {
        // A text of ASCII bytes is the same in UTF-8: SQLite reads it where
        // it is, for as long as the statement runs.
        if (is_ascii(v.bytes)) {
          rc = sqlite3_bind_text64(st, i + 1, v.bytes.data(), v.bytes.size(), kept, SQLITE_UTF8);
        } else {
          const std::string utf8 = Cp1256_To_Utf8(v.bytes);
          rc = sqlite3_bind_text64(st, i + 1, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        break;
      }
      case Param_Value::Type::blob:
        // An empty blob needs zeroblob: a blob bound from no bytes reads as null.
        rc = v.bytes.empty() ? sqlite3_bind_zeroblob(st, i + 1, 0)
                             : sqlite3_bind_blob64(st, i + 1, v.bytes.data(), v.bytes.size(), kept);
        break;
    }
    if (rc != SQLITE_OK) return fail_engine(rc);
  }
  return true;
}

std::vector<Column_Info> Sqlite_Connection::describe(sqlite3_stmt* st,
                                                     const std::vector<int>& first_types) {
  const int count = sqlite3_column_count(st);
  std::vector<Column_Info> columns(count);
  for (int c = 0; c < count; ++c) {
    Column_Info& col = columns[c];
    col.name = utf8_text(sqlite3_column_name(st, c));
    col.declared_type = utf8_text(sqlite3_column_decltype(st, c));
    if (!col.declared_type.empty())
      col.kind = kind_of_declared(col.declared_type);
    else if (!first_types.empty())
      col.kind = kind_of_storage(first_types[c]);
    if (col.kind == Column_Kind::text) col.size = declared_size(col.declared_type);
    const char* table = sqlite3_column_table_name(st, c);
    const char* origin = sqlite3_column_origin_name(st, c);
    int not_null = 0;
    if (table && origin &&
        sqlite3_table_column_metadata(db_, sqlite3_column_database_name(st, c), table, origin,
                                      nullptr, nullptr, &not_null, nullptr, nullptr) == SQLITE_OK)
      col.required = not_null != 0;
  }
  return columns;
}

Stmt_Ptr Sqlite_Connection::prepare(const Sql_Statement& statement) {
  const std::string sql = Cp1256_To_Utf8(statement.engine_text());
  const char* const end = sql.data() + sql.size();
  const char* tail = nullptr;
  sqlite3_stmt* raw = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
      rc != SQLITE_OK) {
    fail_engine(rc);
    return nullptr;
  }
  Stmt_Ptr st(raw);
  if (!st) {
    fail(Db_Error_Kind::other, 0, "the statement text is empty");
    return nullptr;
  }
  if (tail && tail < end) {
    // Only blanks and comments may follow the statement.
    sqlite3_stmt* extra = nullptr;
    const int rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &extra, nullptr);
    const Stmt_Ptr extra_guard(extra);
    if (rc != SQLITE_OK) {
      fail_engine(rc);
      return nullptr;
    }
    if (extra) {
      fail(Db_Error_Kind::refused, SQLITE_ERROR, "more than one statement in one text");
      return nullptr;
    }
  }
  if (sqlite3_bind_parameter_count(st.get()) != statement.placeholder_count()) {
    fail(Db_Error_Kind::other, 0, "the statement holds parameters not written as :NAME");
    return nullptr;
  }
  return st;
}

bool Sqlite_Connection::do_run(const Sql_Statement& statement, Db_Row_Sink* sink) {
  const std::string& text = statement.engine_text();
  if (!is_cacheable(text)) {
    // A schema change, a pragma, a transaction statement: run once, and
    // forget every kept statement after it.
    const Stmt_Ptr st = prepare(statement);
    const bool ok = st && run_prepared(st.get(), statement, sink);
    cache_.clear();
    return ok;
  }
  Stmt_Ptr* kept = cache_.find(text);
  if (kept == nullptr) {
    Stmt_Ptr fresh = prepare(statement);
    if (!fresh) return false;
    kept = &cache_.keep(text, std::move(fresh));
  }
  sqlite3_stmt* const st = kept->get();
  const bool ok = run_prepared(st, statement, sink);
  // The kept statement goes back to its start and lets go of its values.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (!ok) cache_.drop(text);
  return ok;
}

// The values of a row are written over those of the row before, so that
// their texts keep their room from row to row.
bool Sqlite_Connection::run_prepared(sqlite3_stmt* st, const Sql_Statement& statement, Db_Row_Sink* sink) {
  if (!bind(st, statement)) return false;
  if (sink && sqlite3_column_count(st) == 0)
    return fail(Db_Error_Kind::other, 0, "the statement returns no rows; it was not run");

  const sqlite3_int64 changes_before = sqlite3_total_changes64(db_);
  Db_Row_Sink::Row row;
  std::unique_ptr<Sqlite_Fields> fields;
  std::vector<int> first_types;
  bool started = false;
  int count = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!sink) continue;
    // Counted after the first step: a kept statement that SQLite prepared
    // again for a changed schema may have other columns than before. A
    // column without a declared type takes its kind from the first row.
    if (!started) {
      count = sqlite3_column_count(st);
      for (int c = 0; c < count; ++c) first_types.push_back(sqlite3_column_type(st, c));
      sink->start(describe(st, first_types));
      started = true;
      if (sink->reads_fields()) fields = std::make_unique<Sqlite_Fields>(st, count);
    }
    if (fields) {
      sink->fields(*fields);
      continue;
    }
    read_row(st, count, row);
    sink->row(row);
  }
  if (rc != SQLITE_DONE) return fail_engine(rc);

  if (sink) {
    if (!started) sink->start(describe(st, first_types));
  } else {
    // changes() keeps the count of the last data change; only trust it when
    // this statement changed something.
    rows_affected_ = sqlite3_total_changes64(db_) != changes_before ? sqlite3_changes64(db_) : 0;
  }
  return true;
}

// A select stepped on demand, on a statement of its own (never a kept one:
// the cache may hand a kept statement to the next run of the same text).
// Outside a transaction the open statement holds its read snapshot of the
// file until it ends or is freed; in write-ahead-log mode that blocks no
// writer.
class Sqlite_Cursor final : public Db_Cursor {
 public:
  // `first_rc`: the result of the first step, which the opening took.
  Sqlite_Cursor(Sqlite_Connection& db, Stmt_Ptr st, int first_rc)
      : Db_Cursor(db), db_(db), st_(std::move(st)), first_rc_(first_rc), count_(sqlite3_column_count(st_.get())) {}
  ~Sqlite_Cursor() override { release(); }

 protected:
  int step(Row& row, std::string& error) override {
    int rc = first_rc_;
    first_rc_ = -1;
    if (rc < 0) rc = sqlite3_step(st_.get());
    if (rc == SQLITE_ROW) {
      read_row(st_.get(), count_, row);
      return 1;
    }
    if (rc == SQLITE_DONE) return 0;
    db_.fail_engine(rc);
    error = db_.last_error().message;
    return -1;
  }
  void release() override { st_.reset(); }

 private:
  Sqlite_Connection& db_;
  Stmt_Ptr st_;
  int first_rc_;
  int count_;
};

std::unique_ptr<Db_Cursor> Sqlite_Connection::do_open_cursor(const Sql_Statement& statement,
                                                            std::vector<Column_Info>& columns) {
  Stmt_Ptr st = prepare(statement);
  if (!st || !bind(st.get(), statement, true)) return nullptr;
  if (sqlite3_column_count(st.get()) == 0) {
    fail(Db_Error_Kind::other, 0, "the statement returns no rows; it was not run");
    return nullptr;
  }
  // The first step runs the select; the first row gives the kinds of the
  // columns without a declared type, as in a whole read.
  const int rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    fail_engine(rc);
    return nullptr;
  }
  std::vector<int> first_types;
  if (rc == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st.get()); ++c) first_types.push_back(sqlite3_column_type(st.get(), c));
  columns = describe(st.get(), first_types);
  return std::make_unique<Sqlite_Cursor>(*this, std::move(st), rc);
}

}  // namespace

std::unique_ptr<Db_Connection> make_sqlite_connection(const Connect_Params& params) {
  return std::make_unique<Sqlite_Connection>(params);
}

}  // namespace vdo
