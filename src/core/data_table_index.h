// Finding rows of an in-memory table: the search marks of column entries and
// the text comparisons they ask for (`Match_Text`), the conditions of a
// multi-column scan, and the named indexes a table keeps as sorted snapshots
// of its rows.
//
// One comparison serves scans and indexes. A cell and a sought value are
// equal when their texts agree after `Norm_Value_Text` (letter case ignored,
// and the null values "", "0", "0000-00-00" taken as one), so a search
// answered through an index finds exactly the row a scan of the same rows
// would find: the first row, in row order, holding the values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/obj_list.h"

namespace vdo {

class O_Data_Table;
class O_Data_Column;

// A column entry split into the column id and the comparison its "%" marks
// ask for: "NAME" exact, "NAME%" cells beginning with the value, "%NAME"
// cells containing it, "%%NAME" cells containing it or contained in it. A
// "%" elsewhere stays part of the id (so "%NAME%" names the column "NAME%").
struct t_search_col_id {
  std::string col_id;
  t_search_compare_type compare_type = sctExact;
};
t_search_col_id Parse_Search_Col_Id(std::string_view col_entry);

// Compares a searched text `b` with a cell text `a`, both through
// Norm_Value_Text (so "0" finds an empty cell or "0000-00-00"): sctExact
// a equals b; sctMatchFirst a begins with b; sctMatchNear b occurs in a;
// sctMatchAny b occurs in a or a in b. An empty text occurs nowhere, so
// only sctExact matches an empty (or null-valued) searched text. Any other
// mode gives false.
bool Match_Text(std::string_view a, std::string_view b, t_search_compare_type mode);

// One condition of a multi-column scan.
class o_data_table_search {
 public:
  std::string col_id;                   // the entry as given, marks included
  O_Data_Column* search_col = nullptr;  // not owned
  std::string actual_col_id;            // the entry without its marks
  std::string search_value;             // Norm_Value_Text of the value
  t_search_compare_type compare_type = sctExact;
};

class o_data_table_search_list : public O_List<o_data_table_search> {
 public:
  ~o_data_table_search_list() override { clear_data(); }

  o_data_table_search* get_item(int index) const { return get_obj(index); }

  // Frees the conditions, then builds one per entry of the ";"-separated
  // column and value lists. No condition is left when the lists are empty,
  // their counts differ, or an entry names no column of the table.
  void fill_data(const O_Data_Table& table, std::string_view cols_id, std::string_view values);

  // True when every condition holds for the row (conditions in order, the
  // first that fails ends the test); true for no condition.
  bool row_matches(const O_Data_Table& table, int row_no) const;
};

// A sorted snapshot of a table's rows by the texts of some columns. It holds
// the row numbers of the moment `sort` ran: adding, changing, deleting or
// sorting rows afterwards leaves it as it was until it is rebuilt.
class o_data_index {
 public:
  // Name and column list are stored upper-cased. The table is not owned.
  o_data_index(O_Data_Table* table, std::string_view index_name, std::string_view fld_names);

  const std::string& index_name() const { return f_index_name; }
  const std::string& fld_names() const { return f_fld_names; }
  O_Data_Table* data_table() const { return f_data_table; }
  // The columns of the index (the column list split at ";").
  const TStringList& columns() const { return f_columns; }

  // Number of entries.
  int rows_count() const { return static_cast<int>(f_entries.size()); }

  // Rebuilds the entries from the table's rows.
  void sort();

  // The row of the first entry, in row order, whose key equals the values:
  // for an index of one column the whole text is the value; for several,
  // the text holds one value per column separated by ";". -1 when none.
  int search(std::string_view fld_values) const;
  // The same with the values already split, one per column (a count other
  // than the column count finds nothing).
  int search_values(const TStringList& values) const;
  // The same for one value of an index of one column (-1 for another
  // index), the value taken whole.
  int search_value(std::string_view value) const;

  // The row number held by the entry at index_row (0 to rows_count - 1;
  // outside it: "List index out of bounds").
  int get_table_row(int index_row) const;

 private:
  struct entry {
    std::string key;
    int row;
  };
  // The first entry's row whose key is exactly key; -1.
  int search_key(std::string_view key) const;

  std::string f_index_name;
  std::string f_fld_names;
  TStringList f_columns;
  std::vector<entry> f_entries;
  O_Data_Table* f_data_table;
};

// The indexes of one table; owns them.
class o_data_index_list : public O_List<o_data_index> {
 public:
  ~o_data_index_list() override { clear_data(); }

  o_data_index* get_item(int index) const { return get_obj(index); }
  // The index whose stored (upper-case) name equals index_name exactly;
  // null when none.
  o_data_index* get_index_by_name(std::string_view index_name) const;
  // The index whose column list equals fld_names upper-cased; null.
  o_data_index* get_index_by_flds(std::string_view fld_names) const;
};

}  // namespace vdo
