// The query object: the one statement object of the system. Callers write
// SQL in the neutral form and never name a physical table, a company, an
// owner or a dialect; before every run the query turns that text into the
// text its connection's engine runs, binds the values, runs it, and reads the
// rows it returns.
//
// The neutral form: a list of lines in which a table is "&" + the table
// info's name, followed by an alias; literals in double quotes; "||" for
// concatenation; "***" as the LIKE wild card; SUBSTRING(, VARCHAR, NUMERIC;
// "~" + a field name for the text of a query field pasted into the SQL
// (a piece of SQL, not a value); "##" + a field name for the value of a
// query field; ":" + a name for a parameter; "^JOIN_TABLES" where the FROM
// lines of the join model belong. Callers may use the T-SQL forms
// SELECT TOP n, UPDATE TOP(n), UPDATE ... FROM, ISNULL and LEN; the dialect
// rules of data/sql_rewrite.h turn them into each engine's form.
//
// Values never become SQL text: "##" tokens, the company and account
// filters, the site and access filters and LIKE patterns given by "##"
// tokens are bound as parameters. The parameters of the statement take their
// values from those first, then from the query field of their name, then
// from `Params`.
//
// States: created (no result) -> Open_Query -> active with rows, or inactive
// (the statement was refused: it reads as empty and the status says so) ->
// navigation and reading -> Close, or the next Open_Query (which closes
// first). Exec_Query runs a statement without a result. With
// `set_read_on_demand`, Open_Query reads the first row only and the rest as
// the cursor moves (see "Reading on demand" below). Preparation works on
// the working lines, filled from `SQL` at the start of a run and emptied at
// its end; aliases, the bound connection and the dialect stay with the
// object from run to run. The connection is not owned and stays open.
//
// The header shows the interface only; the working parts (the lines being
// prepared, the steps of preparation, the statement, the result and the
// cursor) live behind a private implementation in query.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/column.h"
#include "core/data_table.h"
#include "core/field.h"
#include "core/field_list.h"
#include "core/join.h"
#include "core/lines.h"
#include "core/row_state.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/types.h"
#include "data/db/result.h"
#include "data/db/statement.h"

namespace vdo {

class O_DB_Info;
struct query_impl;

// The alias of a table seen in a table macro.
class O_Table_Alias {
 public:
  std::string Alias;
  std::string Dict_Id;          // the table info's dictionary id
  std::string Table_Info_Name;  // upper-cased
  T_Logic is_left_join = kLogicFalse;  // the macro's line holds "left" and "outer"
};

// Parameter values by name (names compared ignoring case).
class O_Query_Params {
 public:
  void Set_Text(const std::string& name, const std::string& text);
  void Set_Blob(const std::string& name, const std::string& bytes);
  void Set_Null(const std::string& name);
  void Set(const std::string& name, Param_Value value);
  // Sets each of the values in order, as Set does (a null one, an image's
  // bytes as a blob, every other value as text), taking their names and
  // bytes.
  void Set_All(Sql_Params&& values);
  // The value of that name; null when none.
  const Param_Value* Find(const std::string& name) const;
  // The same, looking first at the value at index `hint` and setting `hint`
  // to the index after the value found: names asked in the order the
  // values were set are found at once.
  const Param_Value* find_hinted(const std::string& name, int& hint) const;
  int Count() const { return static_cast<int>(f_items.size()); }
  // The values in the order they were set, with their names.
  const std::vector<std::pair<std::string, Param_Value>>& Items() const { return f_items; }
  void Clear() {
    f_items.clear();
    f_keys.clear();
    f_by_key.clear();
  }

 private:
  // The index of the value of that name, whose case-blind hash is `key`;
  // -1 when none.
  int index_of(const std::string& name, std::uint64_t key) const;
  // Appends a value whose name is not there yet.
  void append(std::string name, Param_Value value, std::uint64_t key);

  std::vector<std::pair<std::string, Param_Value>> f_items;
  std::vector<std::uint64_t> f_keys;  // per item: the case-blind hash of its name
  // The items by hash, once there are many (a statement writing many rows):
  // a scan per name would make setting them quadratic.
  std::unordered_multimap<std::uint64_t, int> f_by_key;
};

// What the query needs of the data dictionary: access filters and the
// tables of dictionaries named in report filters. The dictionary layer
// registers its implementation; the default knows no dictionary, so no
// access filter applies and a report filter line naming a dictionary adds
// nothing.
class O_Query_Dict_Services {
 public:
  O_Query_Dict_Services() = default;
  O_Query_Dict_Services(const O_Query_Dict_Services&) = delete;
  O_Query_Dict_Services& operator=(const O_Query_Dict_Services&) = delete;
  virtual ~O_Query_Dict_Services() = default;

  // The access-filter condition of the dictionary for rows of the alias
  // (empty lines when none), its values as parameters beside it.
  virtual Sql_Lines Dict_Filter(const std::string& session_id, const std::string& dict_id,
                                const std::string& alias);

  // The dictionary of that id for the session's company: its table's
  // catalogue name and table id, and its code column. False when there is
  // no such dictionary.
  struct Dict_Table {
    std::string table_name;
    std::string table_id;
    std::string code_fld;
  };
  virtual bool Comp_Dict_Table(const std::string& session_id, const std::string& dict_id, Dict_Table& table);

  // The column of table `table_name` that holds codes of the dictionary.
  virtual std::string Dict_Link_Fld(const std::string& session_id, const std::string& dict_id,
                                    const std::string& table_name);
};

// The registered dictionary services; the default when none is. Never null.
O_Query_Dict_Services& Query_Dict_Services();
// Registers `services` (not owned) and returns the one registered before
// (null for the default). Null goes back to the default.
O_Query_Dict_Services* Register_Query_Dict_Services(O_Query_Dict_Services* services);

class O_Query {
 public:
  // For the default session; no connection; not in the in-memory mode.
  O_Query();
  ~O_Query();
  O_Query(const O_Query&) = delete;
  O_Query& operator=(const O_Query&) = delete;

  // ---- Properties
  const std::string& session_id() const;
  TStringList& SQL();
  void SetSQL(const TStringList& lines);
  const std::string& Id() const;
  void SetId(const std::string& id);
  // Values of the "~" and "##" tokens and of the ":" parameters. The writer
  // empties the list and adds copies of the given fields.
  O_Flds& Query_Flds();
  void SetQuery_Flds(const O_Flds& flds);
  // Caller conditions joined with AND; not owned; null by default.
  TStringList* Extra_Where() const;
  void SetExtra_Where(TStringList* lines);
  // Report filter condition lines; not owned; null by default.
  TStringList* Extra_Rep_Filter() const;
  void SetExtra_Rep_Filter(TStringList* lines);
  // Report filter lines that may name dictionaries (see Add_Obj_Where_Filters).
  TStringList& Obj_Where();
  O_2Joined_Tables_List& Joined_Tables();
  void SetJoined_Tables(const O_2Joined_Tables_List& list);
  // The query's connection; null until `set_db_info` or the first table
  // macro sets it. Not owned.
  O_DB_Info* DB_Info() const;
  // Forces the connection used for every table of the query.
  void set_db_info(O_DB_Info* db_info);
  const std::string& Site_Alias() const;
  void SetSite_Alias(const std::string& alias);
  O_Query_Params& Params();
  void SetParams(const O_Query_Params& params);
  void SetParams(O_Query_Params&& params);
  bool Constrained() const;
  void SetConstrained(bool v);
  // "1": the query works on its in-memory table instead of a database
  // result. Writing "1" creates an empty table, "0" frees it.
  T_Logic use_data_table() const;
  void Setuse_data_table(T_Logic v);
  // The in-memory table; null outside the in-memory mode.
  O_Data_Table* Data_Table() const;
  // The aliases recorded from table macros, first alias of each table.
  const std::vector<O_Table_Alias>& Tables_Alias() const;

  // ---- Reading on demand
  // Off by default: Open_Query reads every row before it answers. On (for
  // grids that show a window over a large table, search screens), it reads
  // the first row only, and the others as Next, Locate and bookmarks need
  // them; rows read are kept, so Prior and bookmarks work as usual. Last
  // and RecordCount read the rest: the record count of a query read on
  // demand costs a full read. The rows are those of the moment the query
  // opened: before its connection runs a write or begins or ends a
  // transaction, the query reads its remaining rows. Open_Query_Rows and
  // the in-memory mode never read on demand.
  bool read_on_demand() const;
  void set_read_on_demand(bool on);
  // Read on demand, a statement in a fixed order with no LIMIT of its own
  // may ask for a first page of `rows` rows: an engine that reads a whole
  // select before its first row (MariaDB) then reads that many first, and
  // the others only when the cursor goes past them
  // (Sql_Statement::set_first_page). 0 (the default): no page.
  void set_first_page_rows(int rows);
  // 0, or kErr_Sql_Exec once a read on demand failed since the query
  // opened (a lost connection, a busy database): the call that hit it
  // answered kErr_Sql_Exec when it returns a status (false from Locate,
  // the rows read from RecordCount), and the reason went to the error log;
  // the cursor stayed where it was, and a failed read never sets Eof. Every
  // later call that needs a row not read yet fails the same way; the rows
  // read stay readable.
  int Read_Status() const;

  // ---- Preparation (each step works on the working lines)
  // Copies `SQL` into the working lines when they are empty; a line that
  // holds ":" and no quote is upper-cased whole.
  void Load_Process_Sql();
  // All steps in order (see query.cpp); the statement is then ready with
  // its text and bound values. Returns 0, or the status of the first
  // failing step (kErr_No_Table, kErr_No_Connection, kErr_Sql_Exec,
  // also for a caller's condition list whose parentheses do not balance
  // outside literals and comments).
  int Prepare_Sql(bool select);
  // The working lines, and the statement the last preparation made.
  const TStringList& Process_Sql() const;
  const Sql_Statement& Statement() const;

  // ---- Running
  // In the in-memory mode nothing runs: Open_Query goes to the table's
  // first row and returns 0.
  // Prepares and runs a select and goes to its first row. Returns 0; the
  // preparation's status (logged "Error in prepare query" with the lines as
  // far as they were prepared); kErr_Sql_Exec when the database or the
  // dialect rules refused the select; kErr_Cannot_Open when there is no
  // connection to run it on or the call itself was wrong (an unbound
  // parameter). Every failure is logged with its reason and the SQL, and
  // leaves the query inactive: it reads as empty.
  int Open_Query(const std::string& session_id);
  int Open_fast_query(const std::string& session_id) { return Open_Query(session_id); }
  // Prepares and runs a select as Open_Query does (same statuses, same
  // log entries), handing its rows to `sink` as they are read instead of
  // keeping them: the query is left inactive. On failure the sink may have
  // received part of the rows. kErr_Cannot_Open in the in-memory mode.
  int Open_Query_Rows(const std::string& session_id, Db_Row_Sink& sink);
  // Prepares and runs a statement without a result. Returns 0 (also when
  // the installation is read-only: S_READ_ONLY "1" skips every statement);
  // the preparation's status (logged only when the dialect rules refused
  // the statement); kErr_Sql_Exec when the database refused it,
  // kErr_Db_Write when there was no connection to run it on (both
  // logged with the reason and the SQL). In the in-memory mode nothing runs.
  // A failure inside a session transaction marks the session failed (see
  // `mark_session_write_failed`), so that transaction ends in a rollback.
  int Exec_Query(const std::string& session_id);
  // Rows the last Exec_Query inserted, updated (matched) or deleted.
  long long Rows_Affected() const;
  // Closes the result (in-memory mode: empties the table). 0.
  int Close();
  void Close_Query() { Close(); }
  void Force_Close_Query() { Close(); }
  // Nothing: the SQL is prepared at every run.
  void Copy_Sql() {}
  static bool is_ado();
  static bool is_bde();
  static bool is_fdac();
  static bool is_express();
  static bool is_sqlite();

  // ---- Navigation
  // Each returns 0, or kErr_Sql_Exec when it had to read a row on demand
  // and could not (see Read_Status).
  int First();
  int Last();
  int Next();
  int Next(int count);
  int Prior();
  int Prior(int count);
  bool Eof() const;
  bool not_eof() const { return !Eof(); }
  bool Bof() const;
  bool Active() const;
  // Read on demand: reads the rest first (see Read_Status on failure).
  int RecordCount() const;
  bool IsEmpty() const;
  // "1" when Eof and Bof are both true.
  T_Logic Empty_Query() const;
  // The first row whose ";"-separated key columns hold the ";"-separated
  // values (case counts; partial "1": values that begin with the given
  // ones) becomes current; false, cursor unchanged, when none.
  bool Locate(const std::string& key_fields, const std::string& key_values, T_Logic partial);
  bool search_fld(const std::string& field, const std::string& value, T_Logic partial);
  // The cursor moves both ways, also when read on demand: "0".
  T_Logic Getunidirection() const { return kLogicFalse; }

  // ---- The current row
  // A new field from the column of that name (found ignoring case); null
  // when the result has no such column.
  std::unique_ptr<O_Fld> Fld_is_Exist(const std::string& name) const;
  std::unique_ptr<O_Fld> Fld_Get(const std::string& name) const { return Fld_is_Exist(name); }
  std::unique_ptr<O_Fld> Get_Fld(const std::string& name) const { return Fld_is_Exist(name); }
  // Typed reads; a missing column reads as "", 0, "0".
  std::string AsText(const std::string& name) const;
  std::string Fld_Get_AsText(const std::string& name) const { return AsText(name); }
  std::string AsText_trim(const std::string& name) const;
  // The stored text of the column byte for byte: not trimmed, no byte
  // removed, a memo not broken into lines (so a long text written to a memo
  // column reads back exactly). "" for a missing or null column. In the
  // in-memory mode, the cell's text.
  std::string Stored_Text(const std::string& name) const;
  // The text, or "" when it is a null value ("0", "0000-00-00", ...).
  std::string AbsText(const std::string& name) const;
  long double AsNum(const std::string& name) const;
  long double Fld_Get_AsNum(const std::string& name) const { return AsNum(name); }
  int AsInt(const std::string& name) const;
  int Fld_Get_AsInt(const std::string& name) const { return AsInt(name); }
  // The date text; "" when the column is missing.
  std::string AsDate(const std::string& name) const;
  std::string Fld_Get_AsDate(const std::string& name) const { return AsDate(name); }
  T_Logic AsLogic(const std::string& name) const;
  T_Logic Fld_Get_AsLogic(const std::string& name) const { return AsLogic(name); }
  bool AsBoolean(const std::string& name) const { return AsLogic(name) == kLogicTrue; }

  // A new field list of the current row named after the query (`Id`).
  std::unique_ptr<O_Flds> GetFlds() const;
  std::unique_ptr<O_Flds> Flds() const { return GetFlds(); }
  // The same without the name.
  std::unique_ptr<O_Flds> Get_Current_Flds() const;
  // Empties the list, fills it with the current row, names it. 0.
  int fill_Flds(O_Flds& flds) const;
  // Appends one field per column in column order; texts of IS_TEXT fields
  // trimmed.
  void Fill_Current_Flds(O_Flds& flds) const;
  // The columns of the result (none in the in-memory mode).
  const std::vector<Column_Info>& FieldDefs() const;
  // A new field list with one empty field per column: its name and type.
  std::unique_ptr<O_Flds> FieldDefs2flds() const;

  // ---- Row locations
  // A new location; with an active, non-empty result it holds the current
  // row's bookmark and a copy of its fields.
  std::unique_ptr<O_Rec_Location> GetBookmark() const;
  // Stores the current row's bookmark (and with fields "1" its fields).
  void assign_Bookmark(O_Rec_Location& location, T_Logic with_fields) const;
  // Moves to the stored row when the query is active; true.
  bool GoToBookMark(const O_Rec_Location& location);
  bool Bookmarkvalid(const O_Rec_Location& location) const;
  bool compareBookmarks(const O_Rec_Location& a, const O_Rec_Location& b) const;
  // When `from` is valid: `to` gets its bookmark (the current row stays)
  // and a copy of its fields.
  void copy_Bookmark(const O_Rec_Location& from, O_Rec_Location& to);
  // Forgets the bookmark and empties the location's fields.
  void freeBookmark(O_Rec_Location& location) const;

 private:
  // The working parts: the lines and steps of preparation, the bound
  // statement, the result or in-memory table and the cursor.
  std::unique_ptr<query_impl> f_impl;

  // Prepares the select and runs it into the sink, or opens it lazily into
  // the result when `sink` is null; logs a failure.
  int run_select(const std::string& session_id, Db_Row_Sink* sink);
  // After a call that may have read rows on demand: kErr_Sql_Exec, logged,
  // when the result counted a failed read since `failures`; 0 otherwise.
  int read_outcome(std::uint64_t failures) const;
};

// A write of the session failed with `error_no` (negative): inside a session
// transaction the session's error number becomes `error_no` unless it
// already holds one, so the transaction ends in a rollback and later
// writes of the save stop. Outside a transaction nothing changes.
void mark_session_write_failed(const std::string& session_id, int error_no);

// Runs a prepared write (its values bound) on the connection of `db`, the
// end every write shares: the rows it touched go to `rows_affected` and the
// connection is marked written to; an expected duplicate key answers
// kErr_Code_Exists unlogged (`Duplicate_Key_Expected`); a lock lost to
// another station answers kErr_Rec_Changed (`Lock_Loss_Expected`); any
// other refusal hands the engine's message to `log_failure` and marks the
// session's write failed. `db` must have a connection.
int Run_Prepared_Write(const std::string& session_id, O_DB_Info& db, const Sql_Statement& statement,
                       const std::function<void(const std::string& message)>& log_failure,
                       long long& rows_affected);

// While one lives (on this thread), a statement the database refuses
// because it would store the values of a unique key a second time answers
// kErr_Code_Exists, is not logged and leaves the session's error number
// alone: the caller (a save that numbered its code) takes another key and
// tries again. Every other failure is handled as always.
class Duplicate_Key_Expected {
 public:
  Duplicate_Key_Expected();
  ~Duplicate_Key_Expected();
  Duplicate_Key_Expected(const Duplicate_Key_Expected&) = delete;
  Duplicate_Key_Expected& operator=(const Duplicate_Key_Expected&) = delete;
  static bool active();
};

// While one lives (on this thread), a statement the database refuses
// because another connection holds what it needs (Is_Lock_Refusal: a
// deadlock, a lock wait given up, a busy file) answers kErr_Rec_Changed
// (-1176), the answer of a write that found its rows changed by another
// station, whatever the engine's own code: the error log gets that status
// beside the engine's text, and the session's transaction is failed with
// it, so that nothing of the caller's work stays. For the runs that take
// many rows and answer -1176 when another station won them.
class Lock_Loss_Expected {
 public:
  Lock_Loss_Expected();
  ~Lock_Loss_Expected();
  Lock_Loss_Expected(const Lock_Loss_Expected&) = delete;
  Lock_Loss_Expected& operator=(const Lock_Loss_Expected&) = delete;
  static bool active();
};

}  // namespace vdo
