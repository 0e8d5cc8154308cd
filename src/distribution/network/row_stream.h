// The rows of a select handed to the caller one at a time, as the engine
// reads them, with the typed reads of the query object by column name: a
// large load copies each row into its own buffers and keeps no table of
// every row beside them.
//
// The column names are looked up once, when the result's columns arrive;
// a read of a column the result does not have gives "", 0 as the query's
// reads do.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/column.h"
#include "data/db/result.h"

namespace vdo {

class O_Query;

// One row being read.
class O_Stream_Row {
 public:
  std::string Stored_Text(const std::string& name) const;
  std::string AsText(const std::string& name) const;
  long double AsNum(const std::string& name) const;
  int AsInt(const std::string& name) const;
  std::string AsDate(const std::string& name) const;
  // Whether the column is null in this row (a column the result does not
  // have reads as null).
  bool Is_Null(const std::string& name) const;

 private:
  friend class Stream_Row_Sink;
  int index_of(const std::string& name) const;
  const std::vector<Column_Info>* f_columns = nullptr;
  const std::vector<Column_Value>* f_values = nullptr;
  std::vector<std::pair<std::string, int>> f_names;  // upper-cased name, column
};

// Opens the select of the query for the session, handing every row to
// `row`. The query's status (as `O_Query::Open_Query_Rows`).
int Stream_Query_Rows(O_Query& query, const std::string& session_id,
                      const std::function<void(const O_Stream_Row&)>& row);

}  // namespace vdo
