// Record reads, increments and column upgrades: how the system reads one
// record, one column value, an opened result or a row count, usually keyed
// by a field list or by ";"-separated key names and values; how it changes
// one column in place; and how a newer program adds the columns an older
// database lacks.
//
// Everything stands on the select builder and the runner of
// data/statements.h and follows its rules: values are bound, never pasted;
// a caller's condition is neutral SQL without WHERE, put between
// parentheses; statuses are 0, kErr_No_Table (-1173),
// kErr_No_Data (-1225) or the query layer's.
//
// Key names and values: two ";"-texts; the i-th name takes the i-th value as
// text (`Values_Text2Flds`). An empty names text gives no key.
//
// Column definition texts (for the column upgrades): name ";" data-type
// letter ";" size, further items as `Get_Create_Table_Col_Lines` reads them.
#pragma once

#include <memory>
#include <string>

#include "core/field.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/sql_text.h"
#include "core/types.h"
#include "data/query.h"
#include "data/statements.h"

namespace vdo {

class O_DB_Info;
class O_Table_Info;

// ---- First row into a field list
// Each returns 0 when a row was found (its columns added to `result`, where
// a field already there keeps its value), kErr_No_Data when none
// matches, kErr_No_Table for an empty name or a null entry, or the
// query layer's status. A null result only tells whether a row exists.

// `Open_Table_Select` with the condition lines in a fresh query, first row
// only.
int Get_Table_Rec_By_Lines(const std::string& session_id, const std::string& table,
                           const std::string& columns, const std::string& order, T_Logic descending,
                           const Sql_Lines* cond_lines, O_Flds* result);
// The key lines of the key fields, then "and" (when there are key lines) and
// the condition when it is not blank.
int Get_Table_Rec_Ordered(const std::string& session_id, const std::string& table,
                          const std::string& columns, const std::string& order, T_Logic descending,
                          const O_Flds* keys, const std::string& condition, O_Flds* result);
int Get_Table_Rec(const std::string& session_id, const std::string& table, const O_Flds* keys,
                  O_Flds* result, const std::string& condition);
int Get_Table_Rec_Cols(const std::string& session_id, const std::string& table, const O_Flds* keys,
                       O_Flds* result, const std::string& condition, const std::string& columns);
int Get_Table_Info_Rec(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                       O_Flds* result, const std::string& condition);
// Key S_SERIAL = serial.
int Get_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry, const std::string& serial,
                      O_Flds* result);
int Get_Table_Rec_By_Values(const std::string& session_id, const std::string& table,
                            const std::string& key_names, const std::string& key_values, O_Flds* result,
                            const std::string& condition);
int Get_Table_Info_Rec_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                 const std::string& key_names, const std::string& key_values,
                                 O_Flds* result, const std::string& condition);
int Get_Table_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                 const std::string& key_names, const std::string& key_values,
                                 O_Flds* result, const std::string& condition, const std::string& columns);
int Get_Table_Info_Rec_Cols_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      O_Flds* result, const std::string& condition,
                                      const std::string& columns);
// The first row in ascending order / in descending order (the last row by
// the order). An empty order gives no ORDER BY: the database's first row.
int Get_First_Table_Rec(const std::string& session_id, const std::string& table, const std::string& columns,
                        const O_Flds* keys, O_Flds* result, const std::string& order,
                        const std::string& condition);
int Get_Last_Table_Rec(const std::string& session_id, const std::string& table, const std::string& columns,
                       const O_Flds* keys, O_Flds* result, const std::string& order,
                       const std::string& condition);
int Get_First_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                 const std::string& columns, const std::string& key_names,
                                 const std::string& key_values, O_Flds* result, const std::string& order,
                                 const std::string& condition);
int Get_Last_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                const std::string& columns, const std::string& key_names,
                                const std::string& key_values, O_Flds* result, const std::string& order,
                                const std::string& condition);
int Get_First_Rec_By_Values(const std::string& session_id, const std::string& table,
                            const std::string& key_names, const std::string& key_values, O_Flds* result,
                            const std::string& order, const std::string& condition);
int Get_Last_Rec_By_Values(const std::string& session_id, const std::string& table,
                           const std::string& key_names, const std::string& key_values, O_Flds* result,
                           const std::string& order, const std::string& condition);
int Get_Table_Info_Last_Rec_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      O_Flds* result, const std::string& order,
                                      const std::string& condition);
// The first row, in ascending order of the key fields, whose last key field
// compares by `compare_op` (">" for the next record) with its value and whose
// other key fields are equal. The last argument is not used.
int Get_Rec_By_Key_Compare(const std::string& session_id, const O_Table_Info* entry, const O_Flds& keys,
                           O_Flds* result, const std::string& compare_op, const std::string& condition,
                           const std::string& unused);

// ---- One column of the first matching row

// A new field holding a copy of the column's value, size and decimals; an
// unnamed empty text field when the column name is blank or no row matches.
std::unique_ptr<O_Fld> Get_Table_Fld_Value(const std::string& session_id, const std::string& table,
                                           const std::string& key_names, const std::string& key_values,
                                           const std::string& column, const std::string& condition);
// The column read through `Get_Table_Fld_Value`; a missing row reads as the
// neutral value of the type ("", 0, "0"), like an empty column.
std::string Get_Table_Fld_AsText(const std::string& session_id, const std::string& table,
                                 const std::string& key_names, const std::string& key_values,
                                 const std::string& column);
std::string Get_Table_Info_Fld_AsText(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      const std::string& column);
long double Get_Table_Info_Fld_AsNum(const std::string& session_id, const O_Table_Info* entry,
                                     const std::string& key_names, const std::string& key_values,
                                     const std::string& column);
std::string Get_Table_Info_Fld_AsDate(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      const std::string& column);
T_Logic Get_Table_Fld_AsLogic(const std::string& session_id, const std::string& table,
                              const std::string& key_names, const std::string& key_values,
                              const std::string& column);

// ---- Opened results (the caller owns the query)

// `Open_Table_Select` (no condition lines, ascending, every row) into the
// caller's query.
int Open_Table_Select_Cols(const std::string& session_id, const std::string& table,
                           const std::string& columns, const std::string& condition,
                           const std::string& order, O_Query& query);
int Open_Table_Info_Select(const std::string& session_id, const O_Table_Info* entry,
                           const std::string& columns, const std::string& condition,
                           const std::string& order, O_Query& query);
// A new query opened on every column of the table, whatever the outcome (a
// failed open leaves it inactive: it reads as empty).
std::unique_ptr<O_Query> Open_Table_Query(const std::string& session_id, const std::string& table,
                                          const std::string& condition, const std::string& order);
std::unique_ptr<O_Query> Open_Table_Info_Query(const std::string& session_id, const O_Table_Info* entry,
                                               const std::string& condition, const std::string& order);
// The catalogue entry of the name, then `Open_Table_Info_Query`; a name
// without entry gives a query that was not opened (it reads as empty).
std::unique_ptr<O_Query> Open_Named_Table_Info_Query(const std::string& session_id,
                                                     const std::string& table,
                                                     const std::string& condition,
                                                     const std::string& order);
// Every column; the condition lines, then the condition; the order lines
// joined with a blank. With a null query a temporary one only tells whether
// a row matches (0 or kErr_No_Data); a given query is left open on the
// result.
int Open_Table_Select_Ordered(const std::string& session_id, const std::string& table,
                              const Sql_Lines* cond_lines, const TStringList* order_lines,
                              T_Logic descending, const std::string& condition, O_Query* query);
int Open_Table_Info_Select_Ordered(const std::string& session_id, const O_Table_Info* entry,
                                   const Sql_Lines* cond_lines, const TStringList* order_lines,
                                   T_Logic descending, const std::string& condition, O_Query* query);
// The key lines of the key fields and the order fields' upper-cased names
// (`Flds2Col_Lines`), then `Open_Table_Select_Ordered`.
int Open_Table_Select_By_Key_Flds(const std::string& session_id, const std::string& table,
                                  const O_Flds* keys, const O_Flds* order_flds, T_Logic descending,
                                  const std::string& condition, O_Query* query);
int Open_Select_By_Key_Flds(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                            const O_Flds* order_flds, T_Logic descending, const std::string& condition,
                            O_Query* query);
// As above with the last key line comparing by `compare_op` instead of "=".
int Open_Select_By_Key_Compare(const std::string& session_id, const O_Table_Info* entry,
                               const O_Flds& keys, const O_Flds* order_flds, T_Logic descending,
                               const std::string& compare_op, const std::string& condition,
                               O_Query* query);
// Lines of an order or column list from fields: the upper-cased name of
// each named field, every line after the first beginning with ",".
TStringList Flds2Col_Lines(const O_Flds& flds);

// Appends the column's text of every matching row, ordered by the column, to
// the list (which is not emptied). 0 when at least one row was read, else -1.
int Load_Column_Values(const std::string& session_id, const std::string& table, const std::string& column,
                       const std::string& condition, TStringList& list);
// 0 when the table exists; -1060 without catalogue entry; -1173 missing.
int Check_Table_Exist(const std::string& session_id, const std::string& table);
// The rows of the table that match the condition (and the table's access
// filter); 0 when the table is missing or the count fails.
int Count_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry,
                          const std::string& condition);

// ---- Increments and single-column updates
// The operation is usAdd, usSubtract, usMultiply, usDivid (a null column
// counts as 0) or usReplace; any other operation runs nothing and returns
// kErr_Empty_Key. The field carries the column's name and the value,
// which is bound. The rules of the update builders apply: the session's
// error number stops them, and without key lines and condition nothing
// runs (kErr_Empty_Key). The rows the update touched go to
// `rows_affected` when given (0 when nothing ran).

int Update_Table_Fld_Op(const std::string& session_id, T_Update_State op, const std::string& table,
                        const O_Flds* keys, const std::string& condition, const O_Fld& fld,
                        long long* rows_affected = nullptr);
int Update_Fld_Op(const std::string& session_id, T_Update_State op, const std::string& table,
                  const O_Flds* keys, const O_Fld& fld, long long* rows_affected = nullptr);
int Update_Table_Info_Fld_Op(const std::string& session_id, T_Update_State op, const O_Table_Info* entry,
                             const O_Flds* keys, const O_Fld& fld, long long* rows_affected = nullptr);
int Update_Fld_Op_By_Values(const std::string& session_id, T_Update_State op, const std::string& table,
                            const std::string& key_names, const std::string& key_values,
                            const std::string& column, long double value);
int Update_Table_Info_Fld_Op_By_Values(const std::string& session_id, T_Update_State op,
                                       const O_Table_Info* entry, const std::string& key_names,
                                       const std::string& key_values, const std::string& column,
                                       long double value);
// usReplace with a text field.
int Set_Table_Fld_Value(const std::string& session_id, const std::string& table,
                        const std::string& key_names, const std::string& key_values,
                        const std::string& column, const std::string& text);
int Set_Table_Info_Fld_Value(const std::string& session_id, const O_Table_Info* entry,
                             const std::string& key_names, const std::string& key_values,
                             const std::string& column, const std::string& text);

// ---- Columns and values of system tables

// The column list of the physical table on the connection: one O_Disp_Fld
// per column, in the database's order, with name, required flag, data type
// and size. "1" after reading it, "0" when the probe fails.
T_Logic Get_Table_Def_Flds(const std::string& physical_name, O_DB_Info* db_info, O_Flds* result);
// The same for an entry (the result emptied first); "0" when the table is
// missing or its connection is not an SQL server.
T_Logic Get_Table_Info_Def_Flds(const std::string& session_id, const O_Table_Info* entry, O_Flds* result);
// Removes from the list every name (ignoring case) the table has; "1" when
// none is left. A missing table or connection gives "1" and changes nothing;
// a failed probe gives "0" and leaves the list as it was.
T_Logic All_Columns_Exist(const std::string& session_id, const O_Table_Info* entry, TStringList& names);
// Adds the columns of the definitions that the table lacks, in one ALTER
// TABLE. 0 without anything to add, and while the installation replicates
// ("_REPLICATION" "1"); kErr_No_Table for a null entry, no
// definitions or a missing table; kErr_Db_In_Progress (nothing runs, an
// error-log line) while the session is inside a transaction, or on a
// database whose schema statements commit implicitly (MYSQL, ORACLE) while
// the connection is. A definition whose name is not a plain identifier is
// left out with an error-log line. A refused statement whose columns exist
// when looked at again (another station added them) counts as success.
int Alter_Table_Add_Columns(const std::string& session_id, const O_Table_Info* entry,
                            const TStringList* col_defs);
// `Alter_Table_Add_Columns` once with every definition, or one definition
// at a time on the drivers that add one column per statement (MSACCESS,
// ORACLE, MYSQL, SQLITE); then the first failure's status, else 0.
int Add_Missing_Columns(const std::string& session_id, const O_Table_Info* entry,
                        const TStringList* col_defs);
// The same by name (kErr_No_Table without catalogue entry).
int Add_Missing_Columns_Named(const std::string& session_id, const std::string& table,
                              const TStringList* col_defs);
// One column: name ";" data-type letter ";" size.
int Add_Table_Column(const std::string& session_id, const O_Table_Info* entry, const std::string& column,
                     T_Data_Type data_type, int size);
// Adds the later columns of the system tables; always 0.
int Upgrade_System_Tables(const std::string& session_id);
// The "POSTED" value of S_VALUES_TBL for the company, dictionary and record
// code: -1 (result untouched) unless the installation replicates and the
// table exists; otherwise the read's status, and on 0 the value.
int Get_Dict_Value_Posted(const std::string& session_id, const std::string& dict_id,
                          const std::string& rec_code, T_Logic& result);

}  // namespace vdo
