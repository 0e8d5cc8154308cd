// Rows of one table inserted many to a statement.
#include "distribution/network/batch_insert.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/insert_rows.h"
#include "data/prepared_writes.h"
#include "data/statements.h"

namespace vdo {

O_Batch_Insert::O_Batch_Insert(std::string session_id, std::string module_id, std::string table,
                               int rows_per_statement, bool batch_in_process)
    : f_session_id(std::move(session_id)),
      f_module_id(std::move(module_id)),
      f_table(std::move(table)),
      f_driver(Norm_Driver_Text(Get_Session_Native_Driver(f_session_id))),
      f_per(rows_per_statement < 1 ? 1 : rows_per_statement) {
  // An engine in the process spends no round trip on a statement: there the
  // builders' kept insert of one row is the cheapest, unless the caller
  // asks for batches.
  if (Dialect_Of(f_driver).rows_one_by_one && !batch_in_process) f_per = 1;
}

int O_Batch_Insert::Add(O_Flds& rec) {
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) return error_no;
  if (f_per == 1) {
    const int rc = Insert_Table_Rec(f_session_id, f_module_id, f_table, rec);
    if (rc == 0) ++f_written;
    return rc;
  }
  if (f_audit_per_batch && !f_audit.empty()) {
    // A later record of the batch: its row id and own values, then the
    // audit values the batch's first record was given.
    rec.Insert_text_Fld(0, "S_SERIAL", Get_Session_Unique_Id(f_session_id));
    f_values.clear();
    Flds2Insert_Values(f_driver, rec, f_values);
    if (f_values.size() + f_audit.size() != f_names.size()) return kErr_Sql_Exec;  // not the batch's shape
    for (Sql_Param& p : f_values) f_params.push_back(std::move(p));
    f_params.insert(f_params.end(), f_audit.begin(), f_audit.end());
    return ++f_rows >= f_per ? Flush() : 0;
  }
  // The record's own values, counted when its audit values are to be kept.
  std::size_t own = 0;
  const bool keep_audit = f_audit_per_batch && rec.Fld_Is_Exist("S_SERIAL") == nullptr;
  if (keep_audit) {
    f_values.clear();
    Flds2Insert_Values(f_driver, rec, f_values);
    own = f_values.size();
  }
  Give_Std_Flds_And_Row_Id(f_session_id, f_module_id, rec);
  if (f_names.empty()) {
    // The statement's lines, names and shape are the same for every batch
    // of the shape: made once, from the first record.
    Sql_Lines one = Flds2Insert_Lines(f_driver, rec);
    f_row_lines = std::move(one.lines);
    for (const Sql_Param& p : one.params) f_names.push_back(p.name);
    f_shape = "B";
    Append_Shape_Part(f_shape, f_driver);
    Append_Insert_Shape(f_shape, rec);
  }
  f_values.clear();
  Flds2Insert_Values(f_driver, rec, f_values);
  if (f_values.size() != f_names.size()) return kErr_Sql_Exec;  // not the batch's shape
  // The row id comes first and the audit values after the record's own.
  if (keep_audit && own + 1 < f_values.size())
    f_audit.assign(f_values.begin() + static_cast<std::ptrdiff_t>(own + 1), f_values.end());
  for (Sql_Param& p : f_values) f_params.push_back(std::move(p));
  return ++f_rows >= f_per ? Flush() : 0;
}

namespace {

// A batch of rows as a kept write: the statement of that many rows is
// prepared once and later batches of the same size bind their values by
// position, without making or reading its lines again.
struct Batch_Write final : Table_Write {
  Batch_Write(const std::string& table, const TStringList& row_lines, const std::vector<std::string>& names,
              Sql_Params& params, int rows)
      : f_table(table), f_row_lines(row_lines), f_names(names), f_params(params), f_rows(rows) {}
  void values(Sql_Params& out) override {
    for (Sql_Param& p : f_params) out.push_back(std::move(p));
  }
  Sql_Lines statement() override {
    Sql_Lines stmt;
    stmt.lines = Insert_Rows_Lines(f_table, f_row_lines, f_rows);
    stmt.params = std::move(f_params);
    for (std::size_t i = 0; i < stmt.params.size(); ++i)
      stmt.params[i].name = Insert_Row_Param_Name(static_cast<int>(i / f_names.size()), f_names[i % f_names.size()]);
    return stmt;
  }
  const std::string& f_table;
  const TStringList& f_row_lines;
  const std::vector<std::string>& f_names;
  Sql_Params& f_params;
  int f_rows;
};

}  // namespace

int O_Batch_Insert::Flush() {
  if (f_rows == 0) return 0;
  const int rows = f_rows;
  f_rows = 0;
  f_audit.clear();  // the next batch's first record makes its own
  if (const int error_no = Get_Session_Error_No(f_session_id); error_no != 0) {
    f_params.clear();
    return error_no;
  }
  // A full batch, or any batch unless asked otherwise: one statement.
  if (rows == f_per || !f_short_split) {
    Batch_Write write(f_table, f_row_lines, f_names, f_params, rows);
    std::string shape = f_shape;
    Append_Shape_Part(shape, std::to_string(rows));
    const int rc = run_table_write(f_session_id, f_table, shape, write, nullptr);
    f_params.clear();
    if (rc == 0) f_written += rows;
    return rc;
  }
  // A short batch in pieces: a row each in the process, else the largest
  // power of two that fits, so that few sizes of statement are kept.
  const bool by_row = Dialect_Of(f_driver).rows_one_by_one;
  const std::size_t per_row = f_names.size();
  Sql_Params piece_params;
  int rc = 0;
  for (int at = 0; rc == 0 && at < rows;) {
    int piece = 1;
    while (!by_row && piece * 2 <= rows - at) piece *= 2;
    piece_params.clear();
    const auto from = f_params.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(at) * per_row);
    std::move(from, from + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(piece) * per_row),
              std::back_inserter(piece_params));
    std::string shape = f_shape;
    Append_Shape_Part(shape, std::to_string(piece));
    Batch_Write write(f_table, f_row_lines, f_names, piece_params, piece);
    rc = run_table_write(f_session_id, f_table, shape, write, nullptr);
    if (rc == 0) f_written += piece;
    at += piece;
  }
  f_params.clear();
  return rc;
}

}  // namespace vdo
