// One description per database driver: what each product's SQL and
// connections need, asked by capability. Every test of a driver name lives
// here; callers take the description of a driver and read its fields.
//
// Driver names are the upper-case product words "MSSQL", "ORACLE", "MYSQL",
// "MSACCESS", "INTRBASE", "SQLITE" and the file kinds "DBASE", "PARADOX",
// "CLIPPER", "FOXBASE", "BTRIEVE". A name read from a setting may come in
// another case, padded, or as the short "ORA": `Norm_Driver_Text` is the one
// normalisation. Two lookups:
//   - `Dialect_Of` normalises first: the driver as the user may have typed
//     it;
//   - `Dialect_Named` takes the name as written, so "mssql" is no MSSQL: the
//     rules that the system applies to the exact product word only.
// Any other name gets a description of a generic SQL server with none of
// the product rules (and no engine behind it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vdo {

// The native driver an unknown session reports.
inline constexpr const char* kUnknown_Session_Driver = "MSSQL";

// The driver of the embedded database: the engine of a new data folder's
// database file, and the process engine that goes with it.
inline constexpr const char* kEmbedded_Driver = "SQLITE";

// The password the INTRBASE administrator "SYSDBA" gets when a connection
// setting names no user.
inline constexpr const char* kIntrbase_Default_Password = "masterkey";

// The products with a description.
enum class Db_Product : std::uint8_t {
  other, mssql, oracle, mysql, sqlite, msaccess, intrbase, dbase, paradox, clipper, foxbase, btrieve
};

// The engine behind a driver in this system.
enum class Db_Backend : std::uint8_t { none, sqlite, mariadb };

// How a statement limits the rows it reads or changes.
enum class Row_Limit_Form : std::uint8_t {
  none,    // no limit can be written
  top,     // "Select Top n" / "Update top(n)"; the engine rewrite turns it into LIMIT
  rownum,  // "ROWNUM <= n" in the condition
};

struct Sql_Dialect {
  std::string_view name;  // the product word; "" for a driver without description
  Db_Product product = Db_Product::other;

  // ---- Connection
  Db_Backend backend = Db_Backend::none;
  bool is_sql = true;                // false for the file kinds (no SQL server)
  bool file_database = false;        // one file, no server, no user (SQLITE)
  bool file_in_data_folder = false;  // a relative database name is a file of the data folder
  const char* default_user = nullptr;      // the user when the setting names none
  const char* default_password = nullptr;  // the password that goes with it

  // ---- Names
  bool backquote_names = false;     // column and table names written in backquotes
  bool owner_is_user = false;       // a table is qualified by the connection's user ("USER.TABLE")
  bool database_qualified = false;  // with an owner, a table is qualified by the database name too
  const char* default_owner = "";   // the owner prefix when the database lists no table
  bool nolock_hint = false;         // selects read without shared locks (WITH (NOLOCK))

  // ---- Texts
  bool plus_concat = false;            // "||" is written "+"
  char like_wildcard = '%';            // the any-text wild card of LIKE
  bool double_quoted_literals = false;  // reads "..." as a literal; else they become '...'
  bool empty_text_as_blank = false;    // an empty text is bound as one blank

  // ---- Statements
  Row_Limit_Form row_limit = Row_Limit_Form::none;
  bool product_line_rules = false;   // each SQL line goes through the product's rewriting rules
  bool substr_function = false;      // SUBSTRING( is written SUBSTR(
  bool oracle_words = false;         // "=*" is written "(+)=", NUMERIC NUMBER, VARCHAR VARCHAR2
  bool plus_outer_join = false;      // an outer join is a "(+)" condition in WHERE, not "Left Outer Join"
  bool engine_rewrite = false;       // statements are rewritten for the engine behind it
  bool update_limit_clause = false;  // UPDATE ... LIMIT n and UPDATE a, b SET ... are native
  const char* length_function = "LEN";  // the name LEN( is written with
  bool padded_max_by_length = false;    // MAX of zero-padded codes also asks LEN(code) = length

  // ---- Schema
  bool ddl_commits = false;               // a schema statement commits the open transaction
  bool add_column_per_statement = false;  // ALTER TABLE adds one column per statement
  bool add_column_if_missing = false;     // ALTER TABLE ... ADD COLUMN IF NOT EXISTS
  bool column_null_defaults = false;      // column definitions say NULL and a Default

  // Column type words by kind of value.
  const char* text_type = "NVARCHAR2";
  const char* number_type = "FLOAT";
  const char* memo_type = "BINARY";
  const char* image_type = "BINARY";
  const char* other_type = "NVARCHAR";

  // ---- What the engine offers writers
  bool rows_one_by_one = false;  // an engine in the process: a statement per row costs no round trip
  bool named_locks = false;      // the server holds named locks for a session (released when it ends)
  // The most values one statement may bind: a longer list of values is split
  // over several statements (SQLite's limit of the build, MariaDB's
  // prepared-statement limit; 999, the oldest common limit, elsewhere).
  int max_bound_values = 999;
};

// The driver trimmed and upper-cased; "ORA" becomes "ORACLE".
std::string Norm_Driver_Text(std::string_view driver);

// The description of the driver after `Norm_Driver_Text`.
const Sql_Dialect& Dialect_Of(std::string_view driver);
// The description of the driver name exactly as written.
const Sql_Dialect& Dialect_Named(std::string_view driver);

}  // namespace vdo
