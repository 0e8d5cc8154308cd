// The list of in-memory tables by id and company.
#include "core/data_table_list.h"

#include "core/text.h"
#include "core/status.h"

namespace vdo {

namespace {
}  // namespace

O_Data_Table* o_data_table_list::Get_Item(int Index) const {
  return checked_at(f_tables, Index);
}

// Upper-cases the sought id once, then walks the list in the order of adding. The company plays no
// part, so with one id under two companies the earlier entry answers.
int o_data_table_list::get_data_table_index(std::string_view data_table_id) const {
  const std::string id = Upper_Text(data_table_id);
  for (int i = 0; i < count(); ++i)
    if (f_tables[i]->Id() == id) return i;
  return -1;
}

int o_data_table_list::get_comp_data_table_index(std::string_view comp_id, std::string_view data_table_id) const {
  const std::string id = Upper_Text(data_table_id);
  for (int i = 0; i < count(); ++i)
    if (f_tables[i]->Id() == id && f_tables[i]->comp_Id() == comp_id) return i;
  return -1;
}

O_Data_Table* o_data_table_list::get_data_table(std::string_view data_table_id) const {
  const int i = get_data_table_index(data_table_id);
  return i < 0 ? nullptr : f_tables[i];
}

O_Data_Table* o_data_table_list::get_comp_data_table(std::string_view comp_id, std::string_view data_table_id) const {
  const int i = get_comp_data_table_index(comp_id, data_table_id);
  return i < 0 ? nullptr : f_tables[i];
}

// The test looks at the id alone, so a table listed under the same id for whatever company also
// blocks the adding. On a refusal the list keeps no pointer and the caller still has the table to
// look after.
int o_data_table_list::add_data_table(O_Data_Table* data_table) {
  if (get_data_table_index(data_table->Id()) >= 0) return kErr_Code_Exists;
  f_tables.push_back(data_table);
  return 0;
}

// The same id may stand once for each company. The company is set only after the test has passed,
// so a refused table keeps the one it had.
int o_data_table_list::add_comp_data_table(std::string_view comp_id, O_Data_Table* data_table) {
  if (get_comp_data_table_index(comp_id, data_table->Id()) >= 0) return kErr_Code_Exists;
  data_table->Setcomp_Id(comp_id);
  f_tables.push_back(data_table);
  return 0;
}

int o_data_table_list::remove_data_table(std::string_view data_table_id) {
  const int i = get_data_table_index(data_table_id);
  if (i < 0) return kErr_No_Data;
  f_tables.erase(f_tables.begin() + i);
  return 0;
}

int o_data_table_list::delete_free_data_table(std::string_view data_table_id) {
  const int i = get_data_table_index(data_table_id);
  if (i < 0) return kErr_No_Data;
  // Erasing takes out only the list's entry, so the pointer is kept aside for `delete`, and no
  // dead pointer stays in the list.
  O_Data_Table* table = f_tables[i];
  f_tables.erase(f_tables.begin() + i);
  delete table;
  return 0;
}

int o_data_table_list::delete_comp_data_table(std::string_view comp_id, std::string_view data_table_id) {
  const int i = get_comp_data_table_index(comp_id, data_table_id);
  if (i < 0) return kErr_No_Data;
  O_Data_Table* table = f_tables[i];
  f_tables.erase(f_tables.begin() + i);
  delete table;
  return 0;
}

int o_data_table_list::replace_data_table(O_Data_Table* data_table) {
  // The very table already listed must end here: the next step would free it and then add a
  // pointer to a freed object.
  if (get_data_table(data_table->Id()) == data_table) return 0;
  delete_free_data_table(data_table->Id());
  return add_data_table(data_table);
}

int o_data_table_list::replace_comp_data_table(std::string_view comp_id, O_Data_Table* data_table) {
  if (get_comp_data_table(comp_id, data_table->Id()) == data_table) return 0;
  delete_comp_data_table(comp_id, data_table->Id());
  add_comp_data_table(comp_id, data_table);
  return 0;
}

int o_data_table_list::rename_table(std::string_view old_name, std::string_view new_name) {
  O_Data_Table* table = get_data_table(old_name);
  if (table == nullptr) return kErr_No_Data;
  // Ids are read from the tables at each lookup, so the new one counts at once and no list entry
  // has to change.
  table->SetId(Upper_Text(new_name));
  return 0;
}

}  // namespace vdo
