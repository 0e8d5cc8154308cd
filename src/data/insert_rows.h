// New rows of one table written many to a statement: a save of a detail of
// thousands of new rows spends most of its write on finding, binding and
// running one kept insert per row.
//
// Each record is given the audit columns and row id `Add_Table_Rec` gives
// it, at `Add`, so its S_SERIAL is known before it is written. Records wait
// until a full batch of one shape (the same fields, as `Append_Insert_Shape`
// tells) is there; the batch then runs as one multi-row insert, prepared
// once per table and shape and kept (data/prepared_writes.h), its row count
// checked. A batch that is not full when it is flushed (the tail of a save,
// or rows before a row of another shape) goes row by row through the
// builders' kept insert, as `Add_Table_Rec` writes it: so small saves run
// exactly the statements they always did, and the kept statements are one
// per table and shape, not one per tail size. It runs in the caller's
// transaction; a failed statement leaves every row of its batch unwritten
// and its status is returned. While the session's error number is set
// nothing is written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/sql_text.h"

namespace vdo {

// The text of one insert of many rows, as both batched writers run it:
// "Insert into &" + table, the column lines of one row's insert lines
// (`Flds2Insert_Lines`) through " Values ", then its value lines once per
// row, the rows apart by ",", each row's parameters named
// `Insert_Row_Param_Name`.
TStringList Insert_Rows_Lines(const std::string& table, const TStringList& one_row, int rows);
// A row's name for a parameter of one row's insert: the row (from 0) first.
std::string Insert_Row_Param_Name(int row, const std::string& name);

class O_Insert_Rows {
 public:
  O_Insert_Rows(std::string session_id, std::string module_id, std::string table, int rows_per_statement = 50);
  O_Insert_Rows(const O_Insert_Rows&) = delete;
  O_Insert_Rows& operator=(const O_Insert_Rows&) = delete;

  // Gives the record its audit columns and row id (into `row_id` when
  // given) and queues it (the list is taken); runs the batch when it is
  // full. 0 or the failed statement's status.
  int Add(std::unique_ptr<O_Flds> rec, std::string* row_id = nullptr);
  // Writes what is waiting. 0 or the failed statement's status.
  int Flush();
  // Rows queued and not yet written.
  int Waiting() const { return static_cast<int>(f_rows.size()); }
  // Rows written so far.
  long long Written() const { return f_written; }

 private:
  int run_batch();
  int run_one_by_one();

  std::string f_session_id;
  std::string f_module_id;
  std::string f_table;
  std::string f_driver;
  int f_per = 50;
  long long f_written = 0;
  std::string f_shape;                         // the waiting rows' shape
  std::vector<std::unique_ptr<O_Flds>> f_rows;  // waiting, in order
};

}  // namespace vdo
