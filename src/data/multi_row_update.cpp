// Rows of one table updated by key, many to a statement.
#include "data/multi_row_update.h"

#include <utility>

#include "core/date_text.h"
#include "core/dialect.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"

namespace vdo {
namespace {

// The audit columns an update through the builders writes.
void add_audit(const std::string& session_id, O_Flds& set) {
  set.Add_Text_Fld("LAST_DATE", Today_Gregorian_Text());
  set.Add_Text_Fld("LAST_USER", Get_Session_User_Id(session_id));
  set.Add_Logic_Fld("SENT", kLogicFalse);
}

// The columns of "column = :param" lines (after an optional joining word),
// when every value part is the plain parameter of its line.
bool plain_columns(const Sql_Lines& lines, const char* joiner, std::vector<std::string>& columns) {
  if (lines.lines.size() != lines.params.size()) return false;
  columns.clear();
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    std::string_view line = lines.lines[i];
    if (line.rfind(joiner, 0) == 0) line.remove_prefix(std::string_view(joiner).size());
    const std::size_t eq = line.find(" = ");
    if (eq == std::string_view::npos || line.substr(eq + 3) != ":" + lines.params[i].name) return false;
    columns.emplace_back(line.substr(0, eq));
  }
  return !columns.empty();
}

}  // namespace

O_Multi_Row_Update::O_Multi_Row_Update(std::string session_id, std::string table, int rows_per_statement)
    : f_session_id(std::move(session_id)),
      f_table(Trim_Text(table)),
      f_driver(Norm_Driver_Text(Get_Session_Native_Driver(f_session_id))),
      f_per(rows_per_statement < 1 ? 1 : rows_per_statement) {
  if (f_per == 1) f_alone = true;
  // SQLite joins a VALUES list (no limit of compound terms) in UPDATE ... FROM.
  f_values_form = Dialect_Of(f_driver).product == Db_Product::sqlite;
}

bool O_Multi_Row_Update::take_shape(const O_Flds& keys, O_Flds& set) {
  // The caller's fields as they are (their update operations count), then
  // the audit columns that each row gets after them.
  O_Flds audit;
  add_audit(f_session_id, audit);
  std::vector<std::string> audit_columns;
  if (!plain_columns(Flds2Where_Lines("T", keys, 0), " And ", f_key_columns) ||
      !plain_columns(Flds2Update_Set_Lines(f_driver, set), " , ", f_set_columns) ||
      !plain_columns(Flds2Update_Set_Lines(f_driver, audit), " , ", audit_columns))
    return false;
  f_set_columns.insert(f_set_columns.end(), audit_columns.begin(), audit_columns.end());
  return true;
}

int O_Multi_Row_Update::run_alone(const O_Flds& keys, O_Flds& set) {
  const int rc = Update_Table_Flds_Std(f_session_id, f_table, &keys, "", set, nullptr, 0);
  if (rc == 0) ++f_written;
  return rc;
}

int O_Multi_Row_Update::Add(const O_Flds& keys, O_Flds& set) {
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  if (!f_alone && !f_shaped) {
    f_alone = !take_shape(keys, set);
    f_shaped = true;
  }
  if (f_alone) return run_alone(keys, set);

  Sql_Params values;
  Flds2Where_Values(keys, values);
  if (values.size() != f_key_columns.size()) return kErr_Sql_Exec;
  // The same key twice in one statement would leave which row wins to the
  // server: the rows before it run first.
  std::string key;
  for (const Sql_Param& p : values) key += (p.is_null ? std::string("\x01") : p.value) + '\x1f';
  if (f_keys.count(key) != 0)
    if (const int rc = Flush(); rc != 0) return rc;
  add_audit(f_session_id, set);
  Flds2Update_Set_Values(f_driver, set, values);
  if (values.size() != f_key_columns.size() + f_set_columns.size()) return kErr_Sql_Exec;
  // A statement binds no more values than the engine takes.
  if (f_rows > 0 && f_params.size() + values.size() > static_cast<std::size_t>(Dialect_Of(f_driver).max_bound_values))
    if (const int rc = Flush(); rc != 0) return rc;

  // One row of the joined values: its parameters named by the row number.
  const std::string prefix = ":R" + std::to_string(f_rows) + "_";
  std::string line = f_values_form ? (f_rows == 0 ? " (" : " , (") : (f_rows == 0 ? " Select " : " Union All Select ");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string name = (i < f_key_columns.size() ? "K" : "V") +
                             std::to_string(i < f_key_columns.size() ? i : i - f_key_columns.size());
    line += (i == 0 ? "" : ", ") + prefix + name;
    if (!f_values_form) line += " As " + name;
    values[i].name = prefix.substr(1) + name;
    f_params.push_back(std::move(values[i]));
  }
  if (f_values_form) line += ")";
  f_lines.push_back(std::move(line));
  f_keys.insert(std::move(key));
  return ++f_rows >= f_per ? Flush() : 0;
}

int O_Multi_Row_Update::Flush() {
  if (f_rows == 0) return 0;
  O_Query query;
  TStringList& sql = query.SQL();
  if (f_values_form) {
    // The VALUES columns are column1, column2, ...: the keys, then the set fields.
    const std::size_t keys = f_key_columns.size();
    std::string set = "Update &" + f_table + " As T Set ";
    for (std::size_t i = 0; i < f_set_columns.size(); ++i)
      set += (i == 0 ? "" : ", ") + f_set_columns[i] + " = V.column" + std::to_string(keys + i + 1);
    sql.push_back(set);
    sql.push_back(" From ( Values");
    for (std::string& line : f_lines) sql.push_back(std::move(line));
    std::string where = " ) As V Where ";
    for (std::size_t i = 0; i < keys; ++i)
      where += (i == 0 ? "" : " And ") + f_key_columns[i] + " = V.column" + std::to_string(i + 1);
    sql.push_back(where);
  } else {
    sql.push_back("Update &" + f_table + " T Join (");
    for (std::string& line : f_lines) sql.push_back(std::move(line));
    std::string on = " ) V On ";
    for (std::size_t i = 0; i < f_key_columns.size(); ++i)
      on += (i == 0 ? "" : " And ") + f_key_columns[i] + " = V.K" + std::to_string(i);
    sql.push_back(on);
    std::string set = " Set ";
    for (std::size_t i = 0; i < f_set_columns.size(); ++i)
      set += (i == 0 ? "T." : ", T.") + f_set_columns[i] + " = V.V" + std::to_string(i);
    sql.push_back(set);
  }
  query.Params().Set_All(std::move(f_params));
  const int rows = f_rows;
  f_lines.clear();
  f_params.clear();
  f_keys.clear();
  f_rows = 0;
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  const int rc = query.Exec_Query(f_session_id);
  if (rc == 0) f_written += rows;
  return rc;
}

}  // namespace vdo
