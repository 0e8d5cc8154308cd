// Rows of one table inserted many to a statement: the bonus run writes a
// few rows per distributor, and a round trip per row is what a saving of
// hundreds of thousands of rows on a database server spends its time on.
//
// Each record gets the audit columns and row id an insert through the
// statement builders gives it (`Insert_Table_Rec`); records of one batch
// must have the same fields in the same order. The statement names the
// table in its neutral form and binds every value, so the query object
// resolves, rewrites and binds it as it does any insert; the statement of a
// batch size is prepared once and kept (data/prepared_writes.h), later
// batches of that size binding their values by position. It runs in the
// caller's transaction. While the session's error number is set nothing
// more is written, as with the builders. On SQLite, in the process, each
// row goes alone through the builders' kept insert, unless the writer is
// made to batch there too: a writer of a narrow table whose rows come one
// after another (the tax by group's detail and temp rows) spends less that
// way, the kept statement being found once per batch instead of per row.
// A batching writer may ask for its short batches (the rows a flush finds
// waiting before the batch is full) to run in few shapes: on an engine in
// the process row by row through the kept one-row statement of the same
// shape, on a server as statements of 64, 32, ... 2, 1 rows (the largest
// that fit first). A writer of many batches of varying ends then keeps a
// few statements instead of one per size, each holding its compiled
// program and parameter buffers (a run of thousands of payment rows would
// keep a hundred), for a few more round trips per short batch.
// A writer of many rows may also ask for the audit columns to be made once
// per batch: the first record of each batch gets them as above, and the
// batch's later records get only their row id, the statement binding the
// first record's audit values for every row of the batch (one reading of
// the clock per batch instead of ten fields built and freed per row).
#pragma once

#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/lines.h"
#include "core/sql_text.h"

namespace vdo {

class O_Batch_Insert {
 public:
  O_Batch_Insert(std::string session_id, std::string module_id, std::string table, int rows_per_statement = 50,
                 bool batch_in_process = false);
  O_Batch_Insert(const O_Batch_Insert&) = delete;
  O_Batch_Insert& operator=(const O_Batch_Insert&) = delete;

  // Adds the record (its audit columns and row id added to it); runs the
  // statement when the batch is full. 0, or the status of the statement
  // that failed (every row of its batch is then unwritten).
  int Add(O_Flds& rec);
  // Runs what is waiting. 0 or the statement's status.
  int Flush();
  // Short batches in few shapes (see above).
  void Short_Batches_In_Few_Shapes() { f_short_split = f_per > 1; }
  // The audit columns made once per batch (see above); the records after a
  // batch's first then hold their row id (S_SERIAL) but no audit fields.
  void Audit_Columns_Per_Batch() { f_audit_per_batch = true; }
  // Rows written so far; rows waiting for the next statement.
  long long Written() const { return f_written; }
  int Waiting() const { return f_rows; }

 private:
  std::string f_session_id;
  std::string f_module_id;
  std::string f_table;
  std::string f_driver;
  int f_per = 50;
  bool f_short_split = false;
  bool f_audit_per_batch = false;
  int f_rows = 0;
  long long f_written = 0;
  TStringList f_row_lines;           // one row's insert lines, as the builders write them
  std::vector<std::string> f_names;  // one row's parameter names, in order
  std::string f_shape;               // what decides the statement's text, but the rows' count
  Sql_Params f_params;               // the waiting rows' values, row after row
  Sql_Params f_values;               // one row's values
  Sql_Params f_audit;                // the batch's audit values, once made (per-batch audit only)
};

}  // namespace vdo
