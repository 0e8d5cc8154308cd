// Query results into in-memory tables, and the control-attribute loader.
#include "data/query_tables.h"

#include <memory>

#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/result_table_rows.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"

namespace vdo {

// Turns select results into in-memory tables in two ways. An open query is walked with its cursor,
// columns first and then row by row, while the loaders that take SQL lines have a private query
// hand its rows to a collector, which is moved into the caller's table once the select has
// succeeded. The loaders that build a select from table, columns, condition and order all end in
// that second path. The control-attribute loader uses it too, then prunes the loaded rows; that
// step also writes, because it deletes duplicate records from the database.
void Query2Data_Table(O_Query& query, O_Data_Table& table) {
  if (!query.Active()) return;
  table.Clear();
  query.First();
  // The columns must exist before the first row, because the cells below are addressed by column
  // name.
  const std::unique_ptr<O_Flds> columns = query.FieldDefs2flds();
  for (int i = 0; i < columns->count(); ++i)
    if (const O_Fld* column = columns->Get(i))
      table.Add_Column(column->Name(), column->Data_Type(), column->Name());
  while (!query.Eof()) {
    const std::unique_ptr<O_Flds> row = query.GetFlds();
    table.Add_Empty_Row();
    const int row_no = table.Rows_Count() - 1;
    for (int i = 0; i < row->count(); ++i)
      if (const O_Fld* fld = row->Get(i)) table.Set_Cell_AsText(fld->Name(), row_no, fld->AsText());
    query.Next();
  }
  // The copy leaves the query past its last row, so both cursors are put back for the caller.
  query.First();
  table.First();
}

int Load_Sql2Data_Table_DB(const std::string& session_id, const TStringList& lines, O_DB_Info* db_info,
                           const O_Flds* query_flds, O_Data_Table& table) {
  O_Query query;
  query.SQL() = lines;
  if (query_flds != nullptr) query.SetQuery_Flds(*query_flds);
  // Without a given connection the query takes the one of the first table macro in the lines.
  if (db_info != nullptr) query.set_db_info(db_info);
  // On failure the sink may already hold part of the rows, so they are collected here and dropped
  // with it; the caller's table is touched after a status of 0.
  Result_Table_Rows rows;
  const int rc = query.Open_Query_Rows(session_id, rows);
  if (rc == 0) rows.move_into(table);
  return rc;
}

int Load_Sql2Data_Table_Flds(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                             O_Data_Table& table) {
  return Load_Sql2Data_Table_DB(session_id, lines, nullptr, query_flds, table);
}

int Load_Sql2Data_Table(const std::string& session_id, const TStringList& lines, O_Data_Table& table) {
  return Load_Sql2Data_Table_DB(session_id, lines, nullptr, nullptr, table);
}

int Load_Select2Data_Table(const std::string& session_id, const std::string& alias, const std::string& table_name,
                           const std::string& columns, const std::string& order, const std::string& condition,
                           O_Data_Table& table) {
  // Alias "A" with no columns gives "select A.*"; an empty alias adds no dot.
  const std::string dotted = alias.empty() ? alias : alias + ".";
  TStringList lines;
  lines.push_back("select " + dotted + (columns.empty() ? std::string("*") : columns));
  lines.push_back("from &" + table_name + " " + alias);
  if (!Is_Empty_Text(condition)) lines.push_back("where " + condition);
  if (!Is_Empty_Text(order)) lines.push_back("order by " + order);
  return Load_Sql2Data_Table(session_id, lines, table);
}

int Load_Table_Cols2Data_Table(const std::string& session_id, const std::string& table_name,
                               const std::string& columns, const std::string& order,
                               const std::string& condition, O_Data_Table& table) {
  return Load_Select2Data_Table(session_id, "", table_name, columns, order, condition, table);
}

int Load_Table2Data_Table(const std::string& session_id, const std::string& table_name, const std::string& order,
                          const std::string& condition, O_Data_Table& table) {
  return Load_Select2Data_Table(session_id, "", table_name, "*", order, condition, table);
}

namespace {

constexpr const char* kCtrl_Attr_Table = "S_CTRL_ATTR_TBL";

}  // namespace

int Load_Ctrl_Attrs(const std::string& session_id, const std::string& form_name, const std::string& user_id,
                    O_Data_Table& table) {
  if (Check_Table_Exist(session_id, kCtrl_Attr_Table) != 0) return 0;
  // The company, screen and user travel as query fields, bound by the query.
  O_Flds values;
  // These names must match the "##" tokens in the lines below, which the query replaces with bound
  // values.
  values.Add_Text_Fld("CA_COMP_ID", Get_Session_Comp_Id(session_id));
  values.Add_Text_Fld("CA_FORM_NAME", Upper_Text(form_name));
  values.Add_Text_Fld("CA_USER_ID", user_id);
  const TStringList lines = {"Select A.* ",
                             std::string("From &") + kCtrl_Attr_Table + " A",
                             "Where COMP_ID = ##CA_COMP_ID",
                             "And FORM_NAME = ##CA_FORM_NAME",
                             "And CHANGED = \"1\"",
                             "And (USER_ID = ##CA_USER_ID OR USER_ID = \"NO\")",
                             "ORDER BY USER_ID Desc"};
  const int rc = Load_Sql2Data_Table_Flds(session_id, lines, &values, table);
  if (rc == 0) Prune_Ctrl_Attrs(session_id, table);
  return rc;
}

void Prune_Ctrl_Attrs(const std::string& session_id, O_Data_Table& table) {
  if (table.Get_Col_Index("CTRL_NAME") < 0 || table.Get_Col_Index("USER_ID") < 0) return;
  // Sorting puts rows of the same control and user next to each other; the loop below compares
  // neighbours and relies on it.
  table.Sort_By_Columns("CTRL_NAME;USER_ID");
  const O_Table_Info* entry = Find_Table_Info_By_Name(kCtrl_Attr_Table);
  auto ctrl = [&table](int row) { return table.Get_Cell_AsText("CTRL_NAME", row); };
  auto user = [&table](int row) { return table.Get_Cell_AsText("USER_ID", row); };

  // Runs from the end so that a deletion does not shift rows still to be visited. With rows 1, 2
  // and 3 alike, 3 and then 2 are deleted and 1 stays.
  for (int row = table.Rows_Count() - 1; row >= 1; --row) {
    if (ctrl(row) != ctrl(row - 1) || user(row) != user(row - 1)) continue;
    // The serial is read from the row, so the database delete has to come before the row leaves
    // the table.
    Delete_Rec_By_Serial(session_id, entry, table.Get_Cell_AsText("S_SERIAL", row));
    table.Delete_Record(row);
  }

  TStringList all_users;
  TStringList one_user;
  for (int row = table.Rows_Count() - 1; row >= 0; --row) {
    TStringList& names = user(row) == "NO" ? all_users : one_user;
    const std::string name = ctrl(row);
    bool listed = false;
    for (const std::string& n : names) listed = listed || n == name;
    if (!listed) names.push_back(name);
  }
  for (const std::string& name : one_user) {
    bool shadowed = false;
    for (const std::string& n : all_users) shadowed = shadowed || n == name;
    if (!shadowed) continue;
    for (int row = 0; row < table.Rows_Count(); ++row)
      if (ctrl(row) == name && user(row) == "NO") {
        // One "NO" row per control is left after the first pass, so the search can stop here; the
        // database record stays for the other users.
        table.Delete_Record(row);
        break;
      }
  }
  table.First();
}

}  // namespace vdo
