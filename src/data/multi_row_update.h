// Rows of one table updated by key, many to a statement: a saving that
// updates hundreds of thousands of rows one statement each spends its time
// on the round trips (a server) or the per-statement work (SQLite).
//
// Each row gets what `Update_Table_Flds_Std` writes for its key and fields:
// the fields' values, with the audit columns LAST_DATE, LAST_USER and SENT
// added to the fields. Every row of one writer names the same key fields
// and the same set fields in the same order.
//
// The rows wait and run `rows_per_statement` at a time as one UPDATE of
// the table joined to the rows' values (every value bound): on MariaDB
// UPDATE ... JOIN a union of selects, on SQLite UPDATE ... FROM a VALUES
// list (one statement for hundreds of rows costs SQLite less than a
// statement per row through the builders). A key met again while its
// earlier row waits runs the waiting rows first, so the later row wins as
// it would one statement at a time. A set field that does not simply
// replace its column (a number added in place, a deliberate parameter)
// cannot travel in the joined rows: such a writer runs every row alone.
//
// The rows run in the caller's transaction; while the session's error
// number is set nothing more is written.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "core/field_list.h"
#include "core/lines.h"
#include "core/sql_text.h"

namespace vdo {

class O_Multi_Row_Update {
 public:
  O_Multi_Row_Update(std::string session_id, std::string table, int rows_per_statement = 100);
  O_Multi_Row_Update(const O_Multi_Row_Update&) = delete;
  O_Multi_Row_Update& operator=(const O_Multi_Row_Update&) = delete;

  // Updates the rows whose key columns equal the key fields with the set
  // fields (the audit columns added to `set`); runs the waiting rows when
  // the statement is full. 0, or the status of the statement that failed
  // (every row it held is then unwritten); kErr_Sql_Exec for a row whose
  // fields are not the writer's.
  int Add(const O_Flds& keys, O_Flds& set);
  // Runs the waiting rows. 0 or the statement's status.
  int Flush();
  // Rows run so far; rows waiting for the next statement.
  long long Written() const { return f_written; }
  int Waiting() const { return f_rows; }

 private:
  // The statement's columns and value names, from the first row; false
  // when its set fields cannot travel in the joined rows.
  bool take_shape(const O_Flds& keys, O_Flds& set);
  int run_alone(const O_Flds& keys, O_Flds& set);

  std::string f_session_id;
  std::string f_table;
  std::string f_driver;
  int f_per = 100;
  bool f_shaped = false;
  bool f_alone = false;        // every row runs alone
  bool f_values_form = false;  // UPDATE ... FROM a VALUES list (SQLite), else UPDATE ... JOIN
  std::vector<std::string> f_key_columns;  // "T.`COL`"
  std::vector<std::string> f_set_columns;  // "`COL`"
  TStringList f_lines;                     // the joined rows so far
  Sql_Params f_params;                     // their values
  std::unordered_set<std::string> f_keys;  // the waiting rows' keys
  int f_rows = 0;
  long long f_written = 0;
};

}  // namespace vdo
