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
// A connection waits up to five seconds for a lock another process holds.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "data/db/engines.h"

namespace vdo {
namespace {

constexpr int kBusyTimeoutMs = 5000;

struct Stmt_Closer {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt_Ptr = std::unique_ptr<sqlite3_stmt, Stmt_Closer>;

// The kind of a column from its declared type, by the same rules SQLite
// uses for affinity (a type naming "INT" is an integer type, and so on),
// refined for the kinds SQLite does not tell apart.
Column_Kind kind_of_declared(const std::string& declared) {
  const std::string t = Upper_Text(declared);
  auto has = [&t](const char* part) { return t.find(part) != std::string::npos; };
  if (has("BOOL") || has("BIT")) return Column_Kind::boolean;
  if (has("DATETIME") || has("TIMESTAMP")) return Column_Kind::datetime;
  if (has("DATE")) return Column_Kind::date;
  if (has("TIME")) return Column_Kind::time;
  if (has("INT")) return Column_Kind::integer;
  if (has("CHAR")) return Column_Kind::text;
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

// The length in "VARCHAR(30)"; 0 when the declared type has none.
int declared_size(const std::string& declared) {
  const std::size_t open = declared.find('(');
  if (open == std::string::npos) return 0;
  int size = 0;
  for (std::size_t i = open + 1; i < declared.size() && declared[i] >= '0' && declared[i] <= '9'; ++i)
    size = size * 10 + (declared[i] - '0');
  return size;
}

std::string utf8_text(const char* text) { return text ? Utf8_To_Cp1256(text) : std::string(); }

class Sqlite_Connection final : public Db_Connection {
 public:
  using Db_Connection::Db_Connection;
  ~Sqlite_Connection() override { do_close(); }

  bool is_open() const override { return db_ != nullptr; }
  bool in_transaction() const override { return db_ && sqlite3_get_autocommit(db_) == 0; }

 protected:
  bool do_open() override;
  void do_close() override;
  bool do_begin() override { return exec("BEGIN"); }
  bool do_commit() override { return exec("COMMIT"); }
  bool do_rollback() override { return exec("ROLLBACK"); }
  bool do_table_names(std::vector<std::string>& names) override;
  bool do_run(const Sql_Statement& statement, Db_Result* result) override;

 private:
  // Records the connection's last engine error. A damaged or unreadable
  // file is a connection failure; everything else the engine refused.
  bool fail_engine(int rc);
  bool exec(const char* sql);
  bool bind(sqlite3_stmt* st, const Sql_Statement& statement);
  std::vector<Column_Info> describe(sqlite3_stmt* st, const std::vector<int>& first_types);

  sqlite3* db_ = nullptr;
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
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The first statement reads the file: a file that is no database fails here.
  if (!exec("PRAGMA journal_mode=WAL")) {
    const Db_Error error = last_error();
    do_close();
    return fail(Db_Error_Kind::connection, error.native_code, error.message + ": " + file);
  }
  return true;
}

void Sqlite_Connection::do_close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Sqlite_Connection::exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || fail_engine(rc);
}

bool Sqlite_Connection::do_table_names(std::vector<std::string>& names) {
  Db_Result rows;
  const Sql_Statement list(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
      "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
  if (!do_run(list, &rows)) return false;
  for (rows.first(); !rows.eof(); rows.next()) names.push_back(rows.value(0).text);
  return true;
}

bool Sqlite_Connection::bind(sqlite3_stmt* st, const Sql_Statement& statement) {
  for (int i = 0; i < statement.placeholder_count(); ++i) {
    const Param_Value& v = statement.value_at(i);
    int rc = SQLITE_OK;
    switch (v.type) {
      case Param_Value::Type::null:
        rc = sqlite3_bind_null(st, i + 1);
        break;
      case Param_Value::Type::text: {
        const std::string utf8 = Cp1256_To_Utf8(v.bytes);
        rc = sqlite3_bind_text64(st, i + 1, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case Param_Value::Type::blob:
        // An empty blob needs zeroblob: a blob bound from no bytes reads as null.
        rc = v.bytes.empty() ? sqlite3_bind_zeroblob(st, i + 1, 0)
                             : sqlite3_bind_blob64(st, i + 1, v.bytes.data(), v.bytes.size(),
                                                   SQLITE_TRANSIENT);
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

bool Sqlite_Connection::do_run(const Sql_Statement& statement, Db_Result* result) {
  const std::string sql = Cp1256_To_Utf8(statement.engine_text());
  const char* const end = sql.data() + sql.size();
  const char* tail = nullptr;
  sqlite3_stmt* raw = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
      rc != SQLITE_OK)
    return fail_engine(rc);
  const Stmt_Ptr st(raw);
  if (!st) return fail(Db_Error_Kind::other, 0, "the statement text is empty");
  if (tail && tail < end) {
    // Only blanks and comments may follow the statement.
    sqlite3_stmt* extra = nullptr;
    const int rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &extra, nullptr);
    const Stmt_Ptr extra_guard(extra);
    if (rc != SQLITE_OK) return fail_engine(rc);
    if (extra) return fail(Db_Error_Kind::refused, SQLITE_ERROR, "more than one statement in one text");
  }
  if (sqlite3_bind_parameter_count(st.get()) != statement.placeholder_count())
    return fail(Db_Error_Kind::other, 0, "the statement holds parameters not written as :NAME");
  if (!bind(st.get(), statement)) return false;

  const int count = sqlite3_column_count(st.get());
  if (result && count == 0)
    return fail(Db_Error_Kind::other, 0, "the statement returns no rows; it was not run");

  const sqlite3_int64 changes_before = sqlite3_total_changes64(db_);
  std::vector<Db_Result::Row> rows;
  std::vector<int> first_types;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (!result) continue;
    Db_Result::Row row(count);
    for (int c = 0; c < count; ++c) {
      const int type = sqlite3_column_type(st.get(), c);
      if (rows.empty()) first_types.push_back(type);
      Column_Value& v = row[c];
      v.is_null = type == SQLITE_NULL;
      if (type == SQLITE_FLOAT) {
        v.text = Num2Text(sqlite3_column_double(st.get(), c));
      } else if (type == SQLITE_BLOB) {
        const void* bytes = sqlite3_column_blob(st.get(), c);
        const int size = sqlite3_column_bytes(st.get(), c);
        if (bytes) v.text.assign(static_cast<const char*>(bytes), size);
      } else if (type != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
        const int size = sqlite3_column_bytes(st.get(), c);
        if (text) v.text = type == SQLITE_TEXT ? Utf8_To_Cp1256(std::string(text, size))
                                               : std::string(text, size);
      }
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return fail_engine(rc);

  if (result) {
    result->load(describe(st.get(), first_types), std::move(rows));
  } else {
    // changes() keeps the count of the last data change; only trust it when
    // this statement changed something.
    rows_affected_ = sqlite3_total_changes64(db_) != changes_before ? sqlite3_changes64(db_) : 0;
  }
  return true;
}

}  // namespace

std::unique_ptr<Db_Connection> make_sqlite_connection(const Connect_Params& params) {
  return std::make_unique<Sqlite_Connection>(params);
}

}  // namespace vdo
