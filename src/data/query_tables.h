// Query results into in-memory tables: the loaders that run SQL lines, or a
// select over one table, once and copy every row into an `O_Data_Table`, so
// that screens, reports, caches and start-up loaders work on the rows in
// memory without holding a query open; and the loader of the control
// attributes a screen applies per company, screen and user
// (S_CTRL_ATTR_TBL), cleaned of duplicates before use.
//
// The table receives one column per result column, in the result's order:
// column id and field name are the column's name, the data type that of the
// column; every cell is written from the row's field text, so the column
// type converts it.
//
// Statuses are those of the query (data/query.h): a select the database
// refuses comes back as its status and leaves the table as it was; a select
// without rows leaves the table with its columns and no rows, status 0.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

class O_DB_Info;
class O_Query;

// Nothing unless the query is active. Otherwise the table is cleared (rows
// and columns), gets one column per result column and one row per result
// row; the query and the table are left on their first rows.
void Query2Data_Table(O_Query& query, O_Data_Table& table);

// Runs the lines as a select in a fresh query (with copies of the query
// fields when given, on the given connection when one is given) and copies
// the result into the table. 0, or the open's status (the table untouched).
int Load_Sql2Data_Table_DB(const std::string& session_id, const TStringList& lines, O_DB_Info* db_info,
                           const O_Flds* query_flds, O_Data_Table& table);
int Load_Sql2Data_Table_Flds(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                             O_Data_Table& table);
int Load_Sql2Data_Table(const std::string& session_id, const TStringList& lines, O_Data_Table& table);

// The lines "select " + alias + columns ("*" when empty), "from &" + table
// + " " + alias, "where " + condition (when not blank), "order by " + order
// (when not blank); a non-empty alias gets a "." after it in the select
// line. The condition and order are neutral SQL of the caller. No dictionary
// filter is added here (the query adds its own filters).
int Load_Select2Data_Table(const std::string& session_id, const std::string& alias, const std::string& table_name,
                           const std::string& columns, const std::string& order, const std::string& condition,
                           O_Data_Table& table);
// `Load_Select2Data_Table` without alias.
int Load_Table_Cols2Data_Table(const std::string& session_id, const std::string& table_name,
                               const std::string& columns, const std::string& order,
                               const std::string& condition, O_Data_Table& table);
// Every column.
int Load_Table2Data_Table(const std::string& session_id, const std::string& table_name, const std::string& order,
                          const std::string& condition, O_Data_Table& table);

// The control attributes in force for the screen and the user: the rows of
// S_CTRL_ATTR_TBL of the session's company and the upper-cased screen name
// with CHANGED "1" and USER_ID the user or "NO" (all users), then
// `Prune_Ctrl_Attrs`. 0 without doing anything when the table does not
// exist; else the load's status (a failed load prunes nothing).
int Load_Ctrl_Attrs(const std::string& session_id, const std::string& form_name, const std::string& user_id,
                    O_Data_Table& table);
// Sorts the rows by CTRL_NAME;USER_ID; of rows with the same control and
// user (exact texts) one stays: the others are deleted from the table and,
// by their S_SERIAL, from the database (a row without S_SERIAL only from
// the table; the deletes follow the statement builders' rules, so nothing
// is deleted while the session's error number is set). Then the all-users
// row ("NO") of every control that also has a user's row is taken out of
// the table only: the user's attributes replace it for this load.
void Prune_Ctrl_Attrs(const std::string& session_id, O_Data_Table& table);

}  // namespace vdo
