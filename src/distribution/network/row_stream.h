// The rows of a select handed to the caller one at a time, as the engine
// reads them, with the typed reads of the query object by column name: a
// large load copies each row into its own buffers and keeps no table of
// every row beside them.
//
// The column names are looked up once, when the result's columns arrive;
// a read of a column the result does not have gives "", 0 as the query's
// reads do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/column.h"
#include "data/db/result.h"

namespace vdo {

class O_Query;

// A column read in every row of a large load: its place in the result is
// looked up at its first read, not at every read by name.
class O_Stream_Column {
 public:
  explicit O_Stream_Column(std::string name) : f_name(std::move(name)) {}

 private:
  friend class O_Stream_Row;
  std::string f_name;
  mutable std::uint64_t f_result = 0;  // the result whose place is known
  mutable int f_index = -1;
};

// One row being read.
class O_Stream_Row {
 public:
  std::string Stored_Text(const std::string& name) const { return Stored_Text(index_of(name)); }
  std::string AsText(const std::string& name) const { return AsText(index_of(name)); }
  long double AsNum(const std::string& name) const { return AsNum(index_of(name)); }
  int AsInt(const std::string& name) const { return AsInt(index_of(name)); }
  std::string AsDate(const std::string& name) const { return AsDate(index_of(name)); }
  // Whether the column is null in this row (a column the result does not
  // have reads as null).
  bool Is_Null(const std::string& name) const { return Is_Null(index_of(name)); }

  std::string Stored_Text(const O_Stream_Column& column) const { return Stored_Text(index_of(column)); }
  // The stored text without a copy; valid while the row is.
  std::string_view Stored_View(const O_Stream_Column& column) const;
  std::string AsText(const O_Stream_Column& column) const { return AsText(index_of(column)); }
  long double AsNum(const O_Stream_Column& column) const { return AsNum(index_of(column)); }
  int AsInt(const O_Stream_Column& column) const { return AsInt(index_of(column)); }
  std::string AsDate(const O_Stream_Column& column) const { return AsDate(index_of(column)); }
  bool Is_Null(const O_Stream_Column& column) const { return Is_Null(index_of(column)); }

 private:
  friend class Stream_Row_Sink;
  int index_of(const std::string& name) const;
  int index_of(const O_Stream_Column& column) const;
  std::string Stored_Text(int i) const;
  std::string AsText(int i) const;
  long double AsNum(int i) const;
  int AsInt(int i) const;
  std::string AsDate(int i) const;
  bool Is_Null(int i) const;
  const std::vector<Column_Info>* f_columns = nullptr;
  const std::vector<Column_Value>* f_values = nullptr;
  std::vector<std::pair<std::string, int>> f_names;  // upper-cased name, column
  std::uint64_t f_result = 0;                        // which result the columns are of
  bool f_coded = false;                              // whether stored texts are coded
};

// Opens the select of the query for the session, handing every row to
// `row`. The query's status (as `O_Query::Open_Query_Rows`).
int Stream_Query_Rows(O_Query& query, const std::string& session_id,
                      const std::function<void(const O_Stream_Row&)>& row);

}  // namespace vdo
