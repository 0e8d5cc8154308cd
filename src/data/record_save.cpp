// Saving a record: update the row found by its keys, else insert it.
#include "data/record_save.h"

#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"

namespace vdo {
namespace {

// A list holding copies of the key fields, then of the data fields whose
// names are not among them.
void keys_and_data(const O_Flds* keys, const O_Flds& data, O_Flds& rec) {
  // Keys go in first, so a name held by both lists takes the key's value: keys ID=7 with data
  // ID=9, NAME=x give ID=7, NAME=x.
  if (keys != nullptr) rec.Add_Flds(*keys);
  rec.Add_Flds(data);
}

}  // namespace

int Save_Table_Rec(const std::string& session_id, const std::string& module_id, const std::string& table,
                   const O_Flds* keys, O_Flds& data) {
  const int found = Get_Table_Rec(session_id, table, keys, nullptr, "");
  if (found == 0) return update_found_row(session_id, table, keys, "", data);
  // Only kErr_No_Data proves the row absent; inserting after any other failure could duplicate a
  // row the lookup merely failed to read.
  if (found != kErr_No_Data) return found;
  // The insert works on this local list, so fields added to it on the way do not reach the
  // caller's data.
  O_Flds rec;
  keys_and_data(keys, data, rec);
  return Add_Table_Rec(session_id, module_id, table, rec);
}

int Save_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                        const O_Table_Info* entry, const O_Flds* keys, O_Flds& data) {
  // Must come before entry->Name(), which needs a real entry.
  if (entry == nullptr) return kErr_No_Table;
  return Save_Table_Rec(session_id, module_id, entry->Name(), keys, data);
}

int Store_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                         const O_Table_Info* entry, const O_Flds* keys, O_Flds& data) {
  return Save_Table_Info_Rec(session_id, module_id, entry, keys, data);
}

int Save_Table_Rec_Where(const std::string& session_id, const std::string& module_id, const std::string& table,
                         const O_Flds* keys, O_Flds& data, const std::string& condition) {
  const int found = Get_Table_Rec(session_id, table, keys, nullptr, condition);
  // The update gets the lookup's own keys and condition. The insert below ignores the condition:
  // with key ID=7 and a condition that the existing ID=7 row fails, a second ID=7 row is
  // attempted.
  if (found == 0) return update_found_row(session_id, table, keys, condition, data);
  if (found != kErr_No_Data) return found;
  O_Flds rec;
  keys_and_data(keys, data, rec);
  return Add_Table_Rec(session_id, module_id, table, rec);
}

int Save_Table_Rec_No_Std(const std::string& session_id, const std::string& /*unused*/,
                          const std::string& table, const O_Flds* keys, O_Flds& data,
                          const std::string& condition) {
  const int found = Get_Table_Rec(session_id, table, keys, nullptr, condition);
  if (found == 0) return update_found_row(session_id, table, keys, condition, data);
  if (found != kErr_No_Data) return found;
  O_Flds rec;
  keys_and_data(keys, data, rec);
  // Only this branch differs from Save_Table_Rec_Where; a found row goes through the same
  // update_found_row call.
  return Insert_Table_Rec_Serial(session_id, table, rec, nullptr);
}

}  // namespace vdo
