// New rows of one table written many to a statement.
#include "data/insert_rows.h"

#include <algorithm>
#include <utility>

#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/prepared_writes.h"
#include "data/statements.h"

namespace vdo {

namespace {

// A full batch as a kept write: the statement of the shape is prepared once,
// later batches bind their values by position without making its lines.
// Each row's parameters get names of their own: the row number first.
struct Rows_Write final : Table_Write {
  // Only references are kept, so table, driver and rows must outlive this object; `run_batch` uses
  // it as a local and clears the rows after the write.
  Rows_Write(const std::string& table, const std::string& driver, std::vector<std::unique_ptr<O_Flds>>& rows)
      : f_table(table), f_driver(driver), f_rows(rows) {}
  // Appends the values row by row in queue order, the same order in which `statement` lists its
  // parameters, because binding goes by position.
  void values(Sql_Params& out) override {
    for (const std::unique_ptr<O_Flds>& rec : f_rows) Flds2Insert_Values(f_driver, *rec, out);
  }
  Sql_Lines statement() override {
    const Sql_Lines one = Flds2Insert_Lines(f_driver, *f_rows.front());
    // Needs at least one row, since the first one supplies the column lines and parameter names
    // for the whole batch.
    Sql_Lines stmt;
    stmt.lines = Insert_Rows_Lines(f_table, one.lines, static_cast<int>(f_rows.size()));
    for (std::size_t r = 0; r < f_rows.size(); ++r) {
      // The values by position, named as the first row's lines name them.
      Sql_Params row;
      Flds2Insert_Values(f_driver, *f_rows[r], row);
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i < one.params.size()) row[i].name = Insert_Row_Param_Name(static_cast<int>(r), one.params[i].name);
        stmt.params.push_back(std::move(row[i]));
      }
    }
    return stmt;
  }
  const std::string& f_table;
  const std::string& f_driver;
  std::vector<std::unique_ptr<O_Flds>>& f_rows;
};

}  // namespace

TStringList Insert_Rows_Lines(const std::string& table, const TStringList& one_row, int rows) {
  // The match is exact, blanks included. Without such a line the whole of `one_row` is copied as
  // the head and no value lines follow.
  std::size_t values_at = 0;
  while (values_at < one_row.size() && one_row[values_at] != " Values ") ++values_at;
  TStringList lines;
  lines.push_back("Insert into &" + table);
  lines.insert(lines.end(), one_row.begin(),
               one_row.begin() + static_cast<std::ptrdiff_t>(std::min(values_at + 1, one_row.size())));
  for (int r = 0; r < rows; ++r) {
    if (r > 0) lines.push_back(",");
    for (std::size_t i = values_at + 1; i < one_row.size(); ++i) {
      const std::string& line = one_row[i];
      // Only a line starting with a colon is a parameter: ":CODE" becomes ":R2_CODE" in row 2,
      // while other lines repeat unchanged.
      lines.push_back(line.size() > 1 && line[0] == ':' ? ":" + Insert_Row_Param_Name(r, line.substr(1)) : line);
    }
  }
  return lines;
}

std::string Insert_Row_Param_Name(int row, const std::string& name) { return "R" + std::to_string(row) + "_" + name; }

// The driver is read through the member `f_session_id`, as the argument has been moved from by
// then; this relies on that member being declared before `f_driver`.
O_Insert_Rows::O_Insert_Rows(std::string session_id, std::string module_id, std::string table,
                             int rows_per_statement)
    : f_session_id(std::move(session_id)),
      f_module_id(std::move(module_id)),
      f_table(Trim_Text(table)),
      f_driver(statement_driver(f_session_id)),
      f_per(rows_per_statement < 1 ? 1 : rows_per_statement) {}

int O_Insert_Rows::Add(std::unique_ptr<O_Flds> rec, std::string* row_id) {
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  // Runs before the shape is taken, so that the fields added here count in it.
  Give_Std_Flds_And_Row_Id(f_session_id, f_module_id, *rec);
  if (row_id != nullptr) *row_id = rec->AsText("S_SERIAL");
  std::string shape = "M";
  Append_Shape_Part(shape, f_driver);
  Append_Insert_Shape(shape, *rec);
  // If this flush fails, the new record is not queued and is freed on return.
  if (!f_rows.empty() && shape != f_shape) {
    // A row of another shape: the waiting ones are written first, in order.
    if (const int rc = Flush(); rc != 0) return rc;
  }
  f_shape = std::move(shape);
  f_rows.push_back(std::move(rec));
  return Waiting() >= f_per ? run_batch() : 0;
}

int O_Insert_Rows::Flush() {
  if (f_rows.empty()) return 0;
  // `Add` runs a batch as soon as it is full, so of 120 rows of one shape at 50 per statement the
  // last 20 are left to go singly.
  return Waiting() >= f_per ? run_batch() : run_one_by_one();
}

int O_Insert_Rows::run_batch() {
  const int rows = Waiting();
  int rc = Get_Session_Error_No(f_session_id);
  if (rc == 0) {
    Rows_Write write(f_table, f_driver, f_rows);
    std::string shape = f_shape;
    // The statement text depends on the number of rows, so the count is part of the key under
    // which it is kept.
    Append_Shape_Part(shape, std::to_string(rows));
    long long affected = 0;
    rc = run_table_write(f_session_id, f_table, shape, write, &affected);
    // A statement that succeeds but reports another row count is turned into an error, and none of
    // its rows are counted as written.
    if (rc == 0 && affected != rows) rc = kErr_Sql_Exec;
  }
  // The queue is emptied on failure as well, so a later `Flush` does not retry these rows.
  f_rows.clear();
  if (rc == 0) f_written += rows;
  return rc;
}

int O_Insert_Rows::run_one_by_one() {
  int rc = 0;
  // Stops at the first failure: if the third of five rows fails, two are counted and the remaining
  // ones are dropped.
  for (std::size_t i = 0; i < f_rows.size() && rc == 0; ++i) {
    rc = Insert_Table_Flds(f_session_id, f_table, *f_rows[i]);
    if (rc == 0) ++f_written;
  }
  f_rows.clear();
  return rc;
}

}  // namespace vdo
