// The rows of a select made into the rows of an in-memory table as the
// connection reads them, each packed once, without a field list per row or
// the whole result kept beside the table.
//
// The table comes out as the query-to-table copy (data/query_tables.h) makes
// it from an open query: one column per result column with a name not seen
// before (names compared as a field list compares them), added as the table
// adds columns; in every row each such column's cell holds the text the
// field made from the value gives (a text field trimmed), written through
// the cell writer of the table column's type. A value whose name finds no
// table column (a name with blanks around it) is left out, as the copy
// leaves it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/column.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/types.h"
#include "data/db/result.h"

namespace vdo {

class Result_Table_Rows : public Db_Row_Sink {
 public:
  void start(std::vector<Column_Info> columns) override;
  void row(Row& values) override;

  // Clears the table (rows and columns), gives it the result's columns and
  // moves the rows read into it; the table is left on its first row.
  void move_into(O_Data_Table& table);

 private:
  // How the value of one result column reaches its cell.
  struct column_plan {
    Column_Info info;
    int target = -1;                 // the table column; -1: left out
    T_Data_Type cell_type = IS_TEXT; // the table column's type
    std::string null_text;           // the field text of a null value
  };

  // The field text of a non-null value; a view of the value itself, of
  // `scratch` or of a constant.
  std::string_view field_text(const column_plan& plan, const Column_Value& value, std::string& scratch) const;
  void add_columns(O_Data_Table& table) const;

  O_Flds f_defs;  // one empty field per column of the table, as they are added
  std::vector<column_plan> f_plan;
  std::vector<std::string_view> f_defaults;  // per table column
  std::vector<std::string_view> f_cells;     // the row being packed
  std::vector<std::string> f_scratch;        // per result column
  std::vector<std::string> f_logic;          // per result column: a logic cell's text
  std::vector<O_Data_Row> f_rows;
  bool f_coded = false;
  bool f_keep_controls = false;
};

}  // namespace vdo
