// Rows of one table inserted many to a statement.
#include "distribution/network/batch_insert.h"

#include <utility>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"

namespace vdo {

O_Batch_Insert::O_Batch_Insert(std::string session_id, std::string module_id, std::string table,
                               int rows_per_statement)
    : f_session_id(std::move(session_id)),
      f_module_id(std::move(module_id)),
      f_table(std::move(table)),
      f_driver(Norm_Driver_Text(Get_Session_Native_Driver(f_session_id))),
      f_per(rows_per_statement < 1 ? 1 : rows_per_statement) {}

int O_Batch_Insert::Add(O_Flds& rec) {
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  {
    // The audit columns and the row id come from one reading of the clock.
    const Clock_Reading_Hold clock;
    Add_Std_Flds(f_session_id, f_module_id, rec);
    if (O_Fld* serial = rec.Fld_Is_Exist("S_SERIAL")) {
      if (Is_Empty_Text(serial->AsText())) serial->SetAsText(New_Unique_Id());
    } else {
      rec.Insert_text_Fld(0, "S_SERIAL", Get_Session_Unique_Id(f_session_id));
    }
  }
  Sql_Lines one = Flds2Insert_Lines(f_driver, rec);
  std::size_t values = 0;
  while (values < one.lines.size() && one.lines[values] != " Values ") ++values;
  if (f_rows == 0) {
    f_lines.assign(one.lines.begin(), one.lines.begin() + static_cast<std::ptrdiff_t>(values));
    f_lines.insert(f_lines.begin(), "Insert into &" + f_table);
    f_lines.push_back(" Values ");
  } else {
    f_lines.push_back(",");
  }
  // This row's parameters get names of their own: the row number first.
  const std::string prefix = ":R" + std::to_string(f_rows) + "_";
  for (std::size_t i = values + 1; i < one.lines.size(); ++i) {
    const std::string& line = one.lines[i];
    f_lines.push_back(line.size() > 1 && line[0] == ':' ? prefix + line.substr(1) : line);
  }
  for (Sql_Param& p : one.params) {
    std::string name = prefix.substr(1) + p.name;
    if (p.is_null)
      f_nulls.push_back(std::move(name));
    else if (p.data_type == IS_IMAGE)
      f_blobs.emplace_back(std::move(name), std::move(p.value));
    else
      f_texts.emplace_back(std::move(name), std::move(p.value));
  }
  return ++f_rows >= f_per ? Flush() : 0;
}

int O_Batch_Insert::Flush() {
  if (f_rows == 0) return 0;
  O_Query query;
  query.SQL() = std::move(f_lines);
  for (auto& [name, value] : f_texts) query.Params().Set_Text(name, value);
  for (auto& [name, value] : f_blobs) query.Params().Set_Blob(name, value);
  for (const std::string& name : f_nulls) query.Params().Set_Null(name);
  const int rows = f_rows;
  f_lines.clear();
  f_texts.clear();
  f_blobs.clear();
  f_nulls.clear();
  f_rows = 0;
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  const int rc = query.Exec_Query(f_session_id);
  if (rc == 0) f_written += rows;
  return rc;
}

}  // namespace vdo
