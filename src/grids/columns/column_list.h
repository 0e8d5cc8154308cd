// The grid's column lists: `O_Columns` (the columns in display order, found
// by id, component name, dictionary id, field name or scratch text; it does
// not own its columns, which belong to their screen) and `O_Load_Columns`
// (grid columns paired with a rule text, owning its pairs, not the columns).
// Indexes run from 0; a counter column, when the grid has one, is at 0.
#pragma once

#include <string>
#include <vector>

#include "core/obj_list.h"

namespace vdo {

class O_Column;

class O_Columns {
 public:
  O_Columns() = default;
  O_Columns(const O_Columns&) = delete;
  O_Columns& operator=(const O_Columns&) = delete;

  int Col_Count() const { return static_cast<int>(f_cols.size()); }
  int count() const { return Col_Count(); }
  // The column at index; null outside 0 .. Col_Count - 1.
  O_Column* Get_Item(int index) const;
  // Replaces the column at index; nothing outside the range.
  void Set_Item(int index, O_Column* column);
  // Appends unless the list holds it.
  void Add(O_Column* column);
  // Inserts at order; when a counter column sits at order (below Col_Count)
  // the position is order + 1, so the counter stays first.
  void Insert(int order, O_Column* column);
  // Takes the column out (not freed), then Insert.
  void ReInsert(int order, O_Column* column);
  // Takes the column out (not freed); false when absent.
  bool Remove(const O_Column* column);
  int indexof(const O_Column* column) const;
  void Clear() { f_cols.clear(); }

  // The first column whose ID, then component name, equals id, both sides
  // trimmed of blanks, tabs, CR and LF and upper-cased; null when none.
  O_Column* Get_Col(const std::string& id) const;
  // The index of the first column whose ID equals id exactly; -1.
  int Get_Index(const std::string& id) const;
  // Takes the column of Get_Index out (not freed).
  void Delete_Col(const std::string& id);
  // By dictionary id (upper-cased both sides); null.
  O_Column* Col_By_Dict_Id(const std::string& id) const;
  // By field name, failing that the second-language field name, upper-cased.
  O_Column* Col_By_Fld_Name(const std::string& name) const;
  // By the scratch text, upper-cased both sides.
  O_Column* Col_By_temp_buffer(const std::string& text) const;

  auto begin() const { return f_cols.begin(); }
  auto end() const { return f_cols.end(); }

 private:
  std::vector<O_Column*> f_cols;
};

// A grid column (none when the rule names none) and its rule text.
class O_Load_Column {
 public:
  O_Load_Column(O_Column* column, std::string buffer) : Column(column), Buffer1(std::move(buffer)) {}
  O_Column* Column;
  std::string Buffer1;
};

class O_Load_Columns : public O_List<O_Load_Column> {
 public:
  O_Load_Column* Get_Item(int index) const { return get_obj(index); }
  void Add_Item(O_Column* column, const std::string& text);
};

}  // namespace vdo
