// Writes of a known shape run again without preparing them again.
//
// The builders insert and update rows of one table with the same columns
// over and over (every row a save, a posting or a monthly run writes). The
// first statement of a shape runs through the query object, which resolves
// the table, applies the dialect and binds the values by name; what it
// prepared is kept: the statement text, its connection, the physical name
// it wrote, and for each of its parameters the position of the builder's
// value that fills it. A later statement of that shape (the same session,
// table and lines) takes its values by position into a copy of the kept
// statement and runs it on the connection.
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

// Runs an insert or update of `table` (its catalogue name, as written after
// "&" in the lines) built as `stmt`, with no parameters of the caller's;
// the same status, rows and logging as `run_statement` executing it.
int run_table_write(const std::string& session_id, const std::string& table, Sql_Lines&& stmt,
                    long long* rows_affected);

}  // namespace vdo
