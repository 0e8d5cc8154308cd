// The schema of the system's tables: each table is declared once in code,
// with its columns and key, and is created or upgraded on the database at
// start-up, on SQLite files and on MariaDB servers alike.
//
// A declaration names the table by its catalogue name (the neutral name of
// its `O_Table_Info`); the physical table follows from the catalogue entry,
// the session's company and the naming rules (data/table_names.h). Several
// names that share one physical table (users and groups) get one table with
// the columns of all their declarations.
//
// Every table carries, besides its declared columns, `S_SERIAL` (the row's
// unique id) first and the audit columns that the statement builders add
// (MODULE_ID, COMP_ID, LAST_DATE, USER_ID, LAST_USER, SENT, ADD_TIME,
// ADD_DATE, SITE_ID, S_ACC_ID); a declaration may declare one of these
// itself to give it another size.
//
// Column types, per engine (the engine reads each back as the same kind):
//   declared type      SQLite          MariaDB
//   IS_TEXT, size n    VARCHAR(n)      VARCHAR(n)
//   IS_NUMBER          REAL            DOUBLE
//   IS_DATE            VARCHAR(10)     VARCHAR(10)
//   IS_LOGIC           VARCHAR(1)      VARCHAR(1)
//   IS_MEMO            TEXT            LONGTEXT
//   IS_IMAGE           BLOB            LONGBLOB
// Dates are texts "YYYY-MM-DD" in either calendar ("0000-00-00" when
// empty), so they are kept as 10-character texts: a server DATE column would
// refuse Hijri days such as 1445-02-30. On SQLite, VARCHAR(n) is a column of
// TEXT affinity; plain TEXT is kept for memos, which the database layer
// reads back as memos. MariaDB tables are InnoDB with the cp1256 character
// set and its collation cp1256_nopad_bin (table default and every text
// column): texts compare byte for byte with trailing blanks counting, as on
// SQLite, so keyed reads, duplicate checks and MAX(code) answer alike on both
// engines. SQLite number columns accept only numbers and NULL (a CHECK on
// the stored type), as MariaDB's DOUBLE does: a text that reads as no number
// ('' included) is refused on both. A required column is NOT NULL with the
// empty value of its type as default ('' or 0), so that it can also be added
// to a table holding rows.
// The key columns get one index, named after the physical table with "_K"
// appended, made together with the table; it is unique when the declaration
// says so (`unique_key`). A table with S_SERIAL also gets an index on it,
// named with "_S" appended, since saved rows are updated and deleted by it.
// A table made earlier keeps the key and row-id indexes it has.
//
// A declaration may also name secondary indexes (columns, unique or not),
// which the lookups of later subsystems need. Each is named after the table
// and its columns (`Schema_Index_Name`), made together with the table, and
// added to a table made earlier that lacks it (the table's index names are
// read first, so a table that has them all runs no statement). A unique
// index on a table that holds rows it would refuse is not made: the
// statement fails and the call answers kErr_Db_Write after trying the rest.
//
// Names sharing one physical table: a unique key or unique index stays
// unique only when every declaration on that table declares all of its
// columns. A row of another declaration leaves those columns empty, so a
// second such row would be refused.
//
// Upgrading adds the declared columns a table lacks, one ALTER TABLE per
// column (SQLite adds one column per statement). It never drops or changes
// a column. Several stations may start together on one server: making a
// table, its index or a column that another station made a moment earlier
// counts as success (IF NOT EXISTS where the engine has it, else the
// table's columns are looked at again after a refused ADD). Schema statements run outside transactions: a MariaDB DDL
// statement would commit an open transaction implicitly, so a connection
// inside a transaction is refused.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "core/status.h"

namespace vdo {

class Db_Connection;
class O_Dict;
class O_Table_Info;

struct Schema_Column {
  std::string name;          // upper case
  T_Data_Type type = IS_TEXT;  // IS_TEXT, IS_NUMBER, IS_DATE, IS_LOGIC, IS_MEMO or IS_IMAGE
  int size = 0;              // characters of an IS_TEXT column
  bool required = false;
};

// Short ways of writing columns in declarations.
Schema_Column Text_Col(const std::string& name, int size, bool required = false);
Schema_Column Num_Col(const std::string& name, bool required = false);
Schema_Column Date_Col(const std::string& name, bool required = false);
Schema_Column Logic_Col(const std::string& name, bool required = false);
Schema_Column Memo_Col(const std::string& name);
Schema_Column Blob_Col(const std::string& name);

// A secondary index of a declared table.
struct Schema_Index {
  std::vector<std::string> columns;  // upper case, in index order
  bool unique = false;
  bool operator==(const Schema_Index&) const = default;
};

struct Table_Schema {
  std::string table;                   // catalogue name, e.g. "S_VALUES_TBL"
  std::vector<Schema_Column> columns;  // the table's own columns
  std::vector<std::string> key;        // columns that find one row (indexed)
  // The key's index is unique: the database refuses a second row with the
  // same key values. Tables whose codes are numbered automatically use it,
  // so that two stations numbering at once cannot store one code twice.
  bool unique_key = false;
  std::vector<Schema_Index> indexes = {};  // secondary indexes
};

// ---- The registry

// Every declaration in registration order: the system tables' first, then
// those that modules registered.
const std::vector<Table_Schema>& Table_Schemas();
// Adds a declaration. A second declaration of the same name (ignoring case)
// replaces the first. Modules register theirs at start-up, before
// `Create_Or_Upgrade_Schema` runs.
void Register_Table_Schema(Table_Schema schema);
// Adds the columns a subsystem uses to the table's declaration, leaving
// those it declares already (compared ignoring case) and its key; a table
// not declared yet is declared with these columns and `key`. Subsystems that
// share a table each add their columns this way, in any order.
void Add_Table_Schema_Columns(const std::string& table, const std::vector<Schema_Column>& columns,
                              const std::vector<std::string>& key);
// Adds a secondary index to the table's declaration (a table not declared
// yet is declared without columns). An index of the same columns already
// declared takes the new unique flag; the columns are compared ignoring case.
void Add_Table_Schema_Index(const std::string& table, const std::vector<std::string>& columns, bool unique);
// Declares the master table of a dictionary entry with the columns
// (`Add_Table_Schema_Columns`), the entry's key columns (`O_Dict::Key_Flds`)
// as key. An entry that numbers its codes automatically makes its key
// unique, so that two stations numbering at the same moment cannot both
// store one code. Nothing for an entry without master table name or key
// columns.
void Add_Dict_Table_Schema(const O_Dict& entry, const std::vector<Schema_Column>& columns);
// The declaration of a name (ignoring case); null when none.
const Table_Schema* Find_Table_Schema(const std::string& table);

// The columns of a declared table as they are made: S_SERIAL, the declared
// columns, then the audit columns the declaration does not declare.
std::vector<Schema_Column> Table_Schema_Columns(const Table_Schema& schema);

// ---- Physical tables

// One physical table to make: its name for the session, the catalogue
// entries declared on it, and the columns and key of their declarations
// together (columns in order of first declaration, the first declaration's
// key).
struct Physical_Table_Schema {
  std::string name;
  std::vector<const O_Table_Info*> infos;
  std::vector<Schema_Column> columns;
  std::vector<std::string> key;
  bool unique_key = false;
  std::vector<Schema_Index> indexes = {};
};

// The declarations grouped by physical table for the session, in
// declaration order; indexes are those of every declaration on the table,
// each once, unique only as the header comment says. A declaration whose
// name has no catalogue entry, or
// whose entry has no physical name, is left out and its name appended to
// `unresolved` when given.
std::vector<Physical_Table_Schema> Group_Table_Schemas(const std::string& session_id,
                                                       const std::vector<Table_Schema>& schemas,
                                                       std::vector<std::string>* unresolved = nullptr);

// Creates or upgrades every declared table, under its physical name for the
// session (company tables for the session's company), on the connection
// that serves it (`Get_Table_Info_DB_Info`); a table that no connection
// serves (no local database, say) is left alone; one whose connection
// cannot be opened is a failure (kErr_No_Connection). The connections' table
// lists are read again afterwards and the existence caches of the entries
// on each table made are cleared. Every statement run is appended to `ran`
// when given. Returns 0, or the first failure: kErr_Table_Not_Found for a
// declaration without catalogue entry, or a status of `Apply_Table_Schema`;
// the other tables are still made.
int Create_Or_Upgrade_Schema(const std::string& session_id, std::vector<std::string>* ran = nullptr);

// ---- Making the tables

// The name of a secondary index of a physical table: the table's name, "_U"
// for a unique or "_X" for a plain index, then "_" and each column; a name
// longer than 64 characters (the server's limit) keeps the table's name and
// the mark and ends in a hash of the columns instead.
std::string Schema_Index_Name(const std::string& physical_name, const Schema_Index& index);

// The column type text of a column for a driver ("SQLITE" or "MYSQL").
std::string Schema_Column_Type(const Schema_Column& column, const std::string& driver);

// Creates the physical table on the open connection when it is missing, or
// adds the columns it lacks. `columns` and `key` as `Table_Schema_Columns`
// and the declaration give them. Every statement run is appended to `ran`
// when given (a table already up to date runs none). With `unique_key` the
// key's index is unique. Missing secondary `indexes` are made (see the
// header comment). Returns 0, or
// kErr_No_Connection (not open, or not an SQLite or MariaDB connection),
// kErr_No_Table (a name of other characters than letters, digits
// and "_"), kErr_Db_In_Progress, or kErr_Db_Write (the first
// refused statement ends the call).
int Apply_Table_Schema(Db_Connection& db, const std::string& physical_name,
                       const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                       std::vector<std::string>* ran = nullptr, bool unique_key = false,
                       const std::vector<Schema_Index>& indexes = {});

// The names of the indexes of a physical table on the open connection
// (compared ignoring case); false when they cannot be read.
bool Table_Index_Names(Db_Connection& db, const std::string& physical_name, std::vector<std::string>& names);

}  // namespace vdo
