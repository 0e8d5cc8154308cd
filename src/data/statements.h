// Statement builders: the routines through which every screen, business
// object, parameter store and log writer inserts, updates and deletes rows,
// and the select builder on which the record reads stand
// (data/record_reads.h).
//
// Each routine turns a table (its catalogue name, written "&" + name, or its
// catalogue entry) and field lists into the lines of one statement in the
// neutral SQL form and runs them through a fresh `O_Query`, which resolves
// the table to the physical table of the session's company and module,
// rewrites the dialect and binds the values. Values never become SQL text:
// the field lists' values, key values and listed values travel as bound
// parameters (core/sql_text.h names them), so a value holding quotes,
// backslashes, semicolons, colons, "--", "%" or Arabic text is stored and
// matched byte for byte on every engine.
//
// Common rules of the writing routines:
//   - While the session's error number is set, every insert, update and
//     delete builder (not the value-list statements) builds and runs
//     nothing and returns that number, so that nothing more is written
//     before a failed save rolls back.
//   - An update or delete that has neither key lines nor a condition would
//     touch every row of the table: it is refused with
//     kErr_Empty_Key and nothing runs. Only `Delete_All_Table_Recs`,
//     whose purpose is to empty a table, runs without one.
//   - Inserts through the audited routines get the audit columns of
//     `Add_Std_Flds` (core/sql_text.h) and a row id `S_SERIAL`; updates
//     through the audited routines get LAST_DATE, LAST_USER and SENT. A field
//     the caller set already keeps its value. The caller's lists keep the
//     added fields.
//   - A caller's condition is neutral SQL without the word WHERE; it is put
//     between parentheses, so that an OR inside it cannot widen the key or
//     another filter. A condition whose parentheses do not balance outside
//     literals and comments would escape them: the call is refused with
//     kErr_Sql_Exec and nothing runs.
//   - Every name a builder writes into the statement text (the table's
//     catalogue name, which it writes in its "&" form, the key and
//     value-list columns) is one plain name (letters, digits and "_");
//     anything else is refused before anything runs: kErr_No_Table
//     for a table, kErr_Sql_Exec for a column. The field lists' own
//     names are written quoted as one name (core/sql_text.h).
//   - Statuses: 0 success; kErr_No_Table (-1173) for an empty table
//     name, one that is not a name, or a missing catalogue entry;
//     kErr_No_Data (-1225) when a select finds no row; the query layer's statuses otherwise
//     (data/query.h). The builders log nothing themselves and never set the
//     session's error number.
//
// Nothing here keeps state but a bounded memo of the joined lines of the
// most recent insert shapes (the statement text is the same either way);
// everything runs on the user-interface thread, inside whatever transaction
// the caller opened (data/transactions.h).
#pragma once

#include <memory>
#include <string>

#include "core/field_list.h"
#include "core/lines.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/types.h"
#include "data/query.h"

namespace vdo {

class O_DB_Info;
class O_Table_Info;

// ---- The runner

// The one runner: appends the lines to the query's SQL (a given query is not
// emptied first), gives it copies of the query fields, forces the connection
// when one is given, takes the parameters when there is at least one, and
// executes (`execute`) or opens the statement. A fresh query is used when
// none is given or the statement is executed; a query opened for the caller
// stays open on its first row. Returns the query's status.
int Run_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                  const O_Query_Params* params, bool execute, O_Query* query, O_DB_Info* db_info);
// Opens the lines as a select in the caller's query.
int Open_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                   O_Query& query);
// Opens the lines in a fresh query: the query's status when not 0;
// kErr_No_Data without a row; else 0 with the first row's columns added
// to `result` (`O_Flds::Add_Flds`: a field already there keeps its value).
// A null result only tells whether a row exists.
int Get_Sql_First_Rec(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                      O_Flds* result);
// The same on a forced connection.
int Get_Sql_First_Rec_DB(const std::string& session_id, const TStringList& lines,
                         const O_Flds* query_flds, O_Flds* result, O_DB_Info* db_info);
// Execute the lines (insert, update, delete, alter) in a fresh query.
int Exec_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds);
int Exec_Sql_Lines_DB(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                      O_DB_Info* db_info);
int Exec_Sql_Lines_Params(const std::string& session_id, const TStringList& lines,
                          const O_Flds* query_flds, const O_Query_Params* params);
int Exec_Sql_Lines_Params_DB(const std::string& session_id, const TStringList& lines,
                             const O_Flds* query_flds, const O_Query_Params* params, O_DB_Info* db_info);

// ---- Inserts

// "Insert into &" + table, then the column and value lines of the record
// (`Flds2Insert_Lines` for the session's native driver). No audit columns,
// no row id.
int Insert_Table_Flds(const std::string& session_id, const std::string& table, O_Flds& rec);
int Insert_Table_Flds_Params(const std::string& session_id, const std::string& table, O_Flds& rec,
                             const O_Query_Params* params);
// The row id rule, then `Insert_Table_Flds_Params`:
//   - no field S_SERIAL: a text field S_SERIAL holding a new id of the
//     session (`Get_Session_Unique_Id`) goes first, so it is the first column;
//   - an S_SERIAL whose text is empty gets `New_Unique_Id`;
//   - a given S_SERIAL stays.
int Insert_Table_Rec_Serial(const std::string& session_id, const std::string& table, O_Flds& rec,
                            const O_Query_Params* params);
// `Add_Std_Flds` with the module and the row id rule above, from one reading
// of the clock: what `Add_Table_Rec` gives a record before writing it (the
// batched writers give it too, so their rows are the same).
void Give_Std_Flds_And_Row_Id(const std::string& session_id, const std::string& module_id, O_Flds& rec);
// `Give_Std_Flds_And_Row_Id`, then `Insert_Table_Flds_Params`. Two names.
int Add_Table_Rec(const std::string& session_id, const std::string& module_id, const std::string& table,
                  O_Flds& rec);
int Insert_Table_Rec(const std::string& session_id, const std::string& module_id,
                     const std::string& table, O_Flds& rec);
// The same for a catalogue entry; kErr_No_Table for a null entry.
int Add_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                       const O_Table_Info* entry, O_Flds& rec);
int Insert_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                          const O_Table_Info* entry, O_Flds& rec);
// The catalogue entry of the name (kErr_No_Table when none), then
// `Add_Table_Info_Rec_No_Std`.
int Add_Table_Rec_No_Std(const std::string& session_id, const std::string& table, O_Flds& rec);
// `Insert_Table_Rec_Serial` without audit columns.
int Add_Table_Info_Rec_No_Std(const std::string& session_id, const O_Table_Info* entry, O_Flds& rec);

// ---- Updates (a limit n above 0 touches at most n rows; 0: no limit)

// "Update &" + table (MSSQL, SQLITE and MYSQL with a limit: "Update top(n)
// &" + table, which the query layer turns into each engine's form), "Set ",
// the SET lines of the set fields (`Flds2Update_Set_Lines`); then, when the
// condition is not blank, " Where ", "(" + condition + ")" (ORACLE with a
// limit: " and ROWNUM <= n"; without a condition " where ROWNUM <= n");
// then the key lines after " And " or " Where ". No audit columns.
int Update_Table_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition, O_Flds& set, const O_Query_Params* params, int n);
int Update_Table_Flds_No_Std(const std::string& session_id, const std::string& table, const O_Flds* keys,
                             const std::string& condition, O_Flds& set, int n);
// LAST_DATE (today, Gregorian), LAST_USER (the session's user) and SENT
// ("0") added to the set fields where missing, then `Update_Table_Flds`.
int Update_Table_Flds_Std(const std::string& session_id, const std::string& table, const O_Flds* keys,
                          const std::string& condition, O_Flds& set, const O_Query_Params* params, int n);
int Update_Table_Recs(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      O_Flds& set, const std::string& condition);
int Update_Table_By_Key_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                             O_Flds& set);
int Update_Table_Where(const std::string& session_id, const std::string& table, O_Flds& set,
                       const std::string& condition);
int Update_Table_Where_Top(const std::string& session_id, const std::string& table, O_Flds& set,
                           const std::string& condition, int n);
// Key S_SERIAL = serial. The row is expected: when the statement matches no
// row (another user deleted it) the result is kErr_No_Data.
int Update_Table_Rec_By_Serial(const std::string& session_id, const std::string& table, O_Flds& set,
                               const std::string& serial);
int Update_Table_Rec_By_Serial_Top1(const std::string& session_id, const std::string& table, O_Flds& set,
                                    const std::string& serial);
// For catalogue entries; kErr_No_Table for a null entry.
int Update_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           O_Flds& set);
int Update_Table_Info_Where(const std::string& session_id, const O_Table_Info* entry, O_Flds& set,
                            const std::string& condition);
int Update_Table_Info_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry, O_Flds& set,
                                    const std::string& serial);

// ---- Deletes

// " Delete From &" + table; " Where" and the key lines; the condition after
// " And " (or after " Where" without key lines).
int Delete_Table_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition);
int Delete_Table_Recs(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition);
int Delete_Table_Where(const std::string& session_id, const std::string& table,
                       const std::string& condition);
// Every row of the table: the one delete that runs without a condition.
int Delete_All_Table_Recs(const std::string& session_id, const std::string& table);
// For catalogue entries; kErr_No_Table for a null entry.
int Delete_Table_Info_Flds(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           const std::string& condition);
int Delete_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           const std::string& condition);
int Delete_Table_Info_Where(const std::string& session_id, const O_Table_Info* entry,
                            const std::string& condition);
// Key S_SERIAL = serial; a blank serial runs nothing and returns 0.
int Delete_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry,
                         const std::string& serial);
// " Delete From &" + entry name, " Where" and the caller's condition lines;
// missing or blank lines run nothing and return 0.
int Delete_Table_Info_Lines(const std::string& session_id, const O_Table_Info* entry,
                            const TStringList* lines);
// The same by name: kErr_No_Table for an empty name or a name without
// catalogue entry.
int Delete_Table_Where_Lines(const std::string& session_id, const std::string& table,
                             const TStringList* lines);
// Deletes the rows whose field equals any listed value (and that match the
// condition when one is given). The list is trimmed in place (lines
// trimmed, empty lines removed); nothing runs (0) without a table name, a
// field name or values. Runs whatever the session's error number.
int Delete_By_Value_List(const std::string& session_id, const std::string& table,
                         const std::string& fld_name, TStringList* values, const std::string& condition);

// Deletes, in one statement, the rows whose field equals any listed value
// and that equal the key fields (bound like every key). Nothing runs (0)
// without values; like the other deletes, nothing while the session's
// error number is set (that number is returned).
int Delete_Table_By_Value_List(const std::string& session_id, const std::string& table, const O_Flds* keys,
                               const std::string& fld_name, const TStringList& values);

// ---- Value lists (run whatever the session's error number)

// Updates the set fields on the rows whose key field equals any listed
// value (and that match the condition). Nothing runs (0) without values.
int Update_Table_By_Value_List(const std::string& session_id, const std::string& table,
                               const std::string& key_fld, const TStringList& values, O_Flds& set,
                               const std::string& condition);
// Sets one column to a text value on the rows that match the condition and
// whose key field equals any listed value. Nothing runs (0) without values
// and without a condition.
int Set_Fld_By_Value_List(const std::string& session_id, const std::string& table,
                          const std::string& key_fld, const TStringList& values,
                          const std::string& fld_name, const std::string& value,
                          const std::string& condition);

// ---- The select builder

// Opens in the caller's query (its former SQL and parameters replaced):
//   " Select " + columns ("A.*" when empty) — " Select Top 1 " when
//   `first_row_only` is "1", the application's `query_select_top_one` is on
//   and the session's native driver takes a row limit there (MSSQL, SQLITE,
//   MYSQL);
//   " From &" + table + " A";
//   "where", the condition lines and the condition, each between
//   parentheses and joined by "and" (the query adds the access filter of
//   the table's dictionary for the alias A);
//   "ORDER By " + order; with `descending` "1" every order item not holding
//   " DESC" (any case) gets " Desc".
// Returns kErr_No_Table for an empty table name; the query's status
// when not 0; kErr_No_Data when the result has no row (the query stays
// open and empty); else 0 with the query on its first row.
int Open_Table_Select(const std::string& session_id, const std::string& table, const std::string& condition,
                      const Sql_Lines* cond_lines, const std::string& columns, const std::string& order,
                      T_Logic descending, T_Logic first_row_only, O_Query& query);

// The first condition, " And ", the second; either alone when the other is
// blank. Each side is put between parentheses when both are given. A side
// whose parentheses do not balance comes back alone, so that the builder
// given the result refuses it.
std::string Add_And_Cond(const std::string& first, const std::string& second);

// The order text with " Desc" appended to every ","-item that does not hold
// " DESC" (any case); empty items dropped.
std::string Descending_Order_Text(const std::string& order);

// ---- Parts shared by the builders, the record reads and the record save

// The session's native driver, upper-cased ("ORA" read as "ORACLE").
std::string statement_driver(const std::string& session_id);
// Whether the driver's statements take a row limit written as TOP (the
// query layer turns it into LIMIT on SQLITE and MYSQL).
bool driver_takes_top(const std::string& driver);
// The equality lines of the key fields, without alias; none for null keys.
Sql_Lines statement_key_lines(const O_Flds* keys);
// "(" + condition + ")": a caller's condition kept whole beside others.
std::string enclosed_condition(const std::string& condition);
// Runs a builder's statement: executed in a fresh query, or opened in the
// given query after its former SQL is dropped. The caller's parameters and
// the statement's own values (which win a name both hold) become the
// query's parameters. Returns the query's status; the rows an
// executed statement touched go to `rows_affected` when given.
int run_statement(const std::string& session_id, Sql_Lines&& stmt, const O_Query_Params* params,
                  bool execute, O_Query* query, long long* rows_affected = nullptr);
// `Update_Table_Flds_Std` with no limit, for the row a save found: a
// statement that matched no row (the row is gone) marks the session's
// write failed and returns kErr_No_Data.
int update_found_row(const std::string& session_id, const std::string& table, const O_Flds* keys,
                     const std::string& condition, O_Flds& set);

}  // namespace vdo
