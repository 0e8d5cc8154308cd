// The list that keeps in-memory tables by id, or by id and company: caches
// of tables that business objects and loaders share under a name.
//
// The list does not own its tables: destroying it frees none of them. Only
// `delete_free_data_table`, `delete_comp_data_table` and the two replace
// operations free a table, with `delete`, so a table handed to the list for
// that must have been made with `new` (for instance released from a
// std::unique_ptr).
//
// Table ids are compared as stored: a lookup upper-cases the id it is given
// and compares it exactly with each table's `Id`, so tables kept here carry
// upper-case ids. Company ids are compared exactly.
#pragma once

#include <string_view>
#include <vector>

#include "core/data_table.h"

namespace vdo {

class o_data_table_list {
 public:
  o_data_table_list() = default;
  o_data_table_list(const o_data_table_list&) = delete;
  o_data_table_list& operator=(const o_data_table_list&) = delete;

  int count() const { return static_cast<int>(f_tables.size()); }
  // The table at an index (0 to count - 1; raises "Argument out of range").
  O_Data_Table* Get_Item(int Index) const;

  // Index of the first table whose id equals the id upper-cased (and whose
  // company equals comp_id); -1.
  int get_data_table_index(std::string_view data_table_id) const;
  int get_comp_data_table_index(std::string_view comp_id, std::string_view data_table_id) const;
  // The table at that index; null.
  O_Data_Table* get_data_table(std::string_view data_table_id) const;
  O_Data_Table* get_comp_data_table(std::string_view comp_id, std::string_view data_table_id) const;

  // -1113 when a table with the table's id (and the company) is listed;
  // otherwise appends it (setting its company) and gives 0. The table must
  // not be null.
  int add_data_table(O_Data_Table* data_table);
  int add_comp_data_table(std::string_view comp_id, O_Data_Table* data_table);
  // Takes the table out without freeing it; 0, or -1225 when no table has
  // the id.
  int remove_data_table(std::string_view data_table_id);
  // Frees the table and takes it out; 0, or -1225 when none is listed.
  int delete_free_data_table(std::string_view data_table_id);
  int delete_comp_data_table(std::string_view comp_id, std::string_view data_table_id);
  // Frees the table listed under the given table's id (and company), then
  // adds the given one. Handing in the very table that is listed leaves it
  // listed and alive. `replace_data_table`'s result carries no information;
  // `replace_comp_data_table` gives 0.
  int replace_data_table(O_Data_Table* data_table);
  int replace_comp_data_table(std::string_view comp_id, O_Data_Table* data_table);
  // -1225 when no table has old_name; otherwise its id becomes new_name
  // upper-cased (no other table is searched for it first), and 0.
  int rename_table(std::string_view old_name, std::string_view new_name);

 private:
  std::vector<O_Data_Table*> f_tables;  // not owned
};

}  // namespace vdo
