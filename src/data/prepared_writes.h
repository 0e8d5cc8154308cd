// Writes of a known shape run again without preparing them again.
//
// The builders insert and update rows of one table with the same columns
// over and over (every row a save, a posting or a monthly run writes). The
// first statement of a shape runs through the query object, which resolves
// the table, applies the dialect and binds the values by name; what it
// prepared is kept: the statement text, its connection, the physical name
// it wrote, and for each of its parameters the position of the builder's
// value that fills it. A later statement of that shape (the same session,
// table and shape key: everything that decides the text) takes its values
// by position into a copy of the kept statement and runs it on the
// connection, without making its lines at all.
//
// Before a kept statement runs, the table is resolved again as the query
// would resolve it (its catalogue entry, its existence, its connection, its
// physical name); anything that differs (another company, module or
// connection, a table no longer there, a closed connection, a read-only
// installation) sends the statement through the query object, which
// prepares it afresh. Statements the query adds its own values to (the
// account and company filters of updates) are never kept.
#pragma once

#include <string>

#include "core/sql_text.h"

namespace vdo {

// One insert or update a builder is about to run.
class Table_Write {
 public:
  virtual ~Table_Write() = default;
  // The statement's values, appended in the order its lines name them.
  virtual void values(Sql_Params& out) = 0;
  // The statement's lines and values.
  virtual Sql_Lines statement() = 0;
};

// Runs an insert or update of `table` (its catalogue name, as written after
// "&" in the lines) with no parameters of the caller's; `shape` holds
// everything that decides the statement's text and the names of its values
// besides the session and the table. The same status, rows and logging as
// a query executing `write.statement()`.
int run_table_write(const std::string& session_id, const std::string& table, const std::string& shape,
                    Table_Write& write, long long* rows_affected);

}  // namespace vdo
