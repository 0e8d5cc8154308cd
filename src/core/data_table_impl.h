// The working parts of the in-memory table (core/data_table.h): beside the
// columns, rows and current row of its store, the table's properties, its
// indexes, the column lookup and the pattern of a new row, with the routines
// the table's sources share. Private to those sources; everyone else goes
// through the table's interface.
//
// The column lookup maps each column's upper-cased id and field name to the
// lowest column index that answers to it. Adding a column extends it in
// place; deleting, renaming or retyping a column drops it (and the new-row
// pattern), and the next lookup rebuilds it.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data_table.h"
#include "core/data_table_index.h"
#include "core/field.h"
#include "core/obj_list.h"

namespace vdo {

struct data_table_impl : data_table_store {
  // The parts of a table.
  static data_table_impl& of(O_Data_Table& table) { return static_cast<data_table_impl&>(*table.f_impl); }
  static const data_table_impl& of(const O_Data_Table& table) {
    return static_cast<const data_table_impl&>(*table.f_impl);
  }

  struct col_key_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(name_key_hash(s)); }
  };
  struct col_key_equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compare_no_case(a, b) == 0; }
  };

  std::string id;
  std::string comp_id;
  bool free_row_buffer = false;
  bool free_col_buffer = false;
  o_data_index_list index_list;

  // Column lookup: upper-cased id or field name -> lowest column index.
  mutable std::unordered_map<std::string, int, col_key_hash, col_key_equal> col_map;
  mutable bool col_map_valid = false;
  // Per column, kept with the lookup: its id (a view of the column's own
  // text), its type, and whether the id is upper-cased and the lookup
  // answers it with this column, so a text equal to the id upper-cased
  // finds this column. A read by id goes no further than this entry.
  struct col_entry {
    std::string_view id;
    T_Data_Type type;
    bool id_answers;
  };
  mutable std::vector<col_entry> col_entries;
  // The column after the one the last lookup found: rows are mostly
  // written and read column after column, so it is tried before the map.
  mutable int col_hint = 0;
  // The packed cells of a new row, kept for the current columns.
  mutable std::string empty_row;
  mutable bool empty_row_valid = false;

  int row_count() const { return rows.count(); }
  int col_count() const { return columns.count(); }
  bool valid_row(int r) const { return r >= 0 && r < row_count(); }
  bool valid_col(int c) const { return c >= 0 && c < col_count(); }
  // std::out_of_range "Argument out of range" for a row / column outside
  // the table.
  void check_row(int r) const {
    if (!valid_row(r)) throw_argument_out_of_range();
  }
  void check_col(int c) const {
    if (!valid_col(c)) throw_argument_out_of_range();
  }

  // The cell's stored text; r must be a valid row.
  [[gnu::always_inline]] std::string_view raw_cell(int r, int c) const { return rows.rows()[r].cell(c); }
  // Stores the text unchanged; r and c must be valid.
  void write_cell(int r, int c, std::string_view text) { rows.rows()[r].Set_Value(c, text); }
  // Writes the text through the column type's conversion (`cell_from_text`);
  // r and c must be valid.
  void write_text(int r, int c, std::string_view v);
  // The type of a valid column.
  T_Data_Type col_type(int c) const { return columns.Get_Item(c)->Data_Type(); }

  // The index of the column answering to the text (see `Get_Col_Index`);
  // -1 when none.
  // The hint's test is inline (forced: the compiler leaves it out of line in
  // the larger sources); the map's search (`col_index_by_map`) is not.
  [[gnu::always_inline]] int col_index(std::string_view col_id) const {
    const std::size_t hint = static_cast<std::size_t>(col_hint);
    if (col_map_valid && hint < col_entries.size() && col_entries[hint].id_answers &&
        col_entries[hint].id.size() == col_id.size() &&
        std::memcmp(col_entries[hint].id.data(), col_id.data(), col_id.size()) == 0) {
      col_hint = static_cast<int>(hint) + 1;
      return static_cast<int>(hint);
    }
    return col_index_by_map(col_id);
  }
  int col_index_by_map(std::string_view col_id) const;
  void rebuild_col_map() const;
  // Whether the text upper-cased is the id, which is upper-cased: a text
  // spelled as the id is compared in one piece.
  static bool same_id(std::string_view id, std::string_view text) {
    return id.size() == text.size() && (id == text || name_key_equal(id, text));
  }
  // A column's id, field name or type changed, or a column went.
  void column_changed() {
    col_map_valid = false;
    empty_row_valid = false;
  }

  // Puts row order[i] at position i.
  void apply_row_order(const std::vector<int>& order);
  // The answer of an index on exactly the column list, when one applies.
  // With `single` the values are one value, else ";"-separated, one per
  // column.
  std::optional<int> search_by_index(std::string_view columns_id, std::string_view values, bool single) const;
  // Scans from row 0 for the first row matching the marked column entry;
  // it becomes current. -1.
  int search_col_scan(std::string_view col_id, std::string_view value);
};

}  // namespace vdo
