// Saved field values in S_VALUES_TBL.
#include "distribution/core/saved_values.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/enums.h"
#include "core/field.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/statements.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// Keeps small records of named fields as rows of one table, one row per field, and builds them
// back into rows of a data table. Writing runs from Save_Values_Table, which clears the old
// records and numbers the new ones, through Save_Value_Rec to one insert per field. Reading runs
// from Load_Values_Table through Select_Values, then regroups the rows by key and sorts them by
// counter. Deleting and selecting share owner_condition, so both pick the same rows for the same
// owner and key.
constexpr const char* kValues_Table = "S_VALUES_TBL";

bool values_table_exists(const std::string& session_id) { return Table_Info_Exist(session_id, kValues_Table) == 0; }

// The lines and parameters selecting the owner's rows of the company, and
// with a key text the records of that stored table ("key;" + anything).
void owner_condition(const std::string& session_id, const std::string& owner_id, const std::string& key_text,
                     TStringList& lines, O_Query_Params& params) {
  lines.push_back("where COMP_NO=:V_COMP");
  lines.push_back("and DICT_ID=:V_OWNER");
  params.Set_Text("V_COMP", Get_Session_Comp_Id(session_id));
  params.Set_Text("V_OWNER", owner_id);
  // With an empty key the condition covers the owner's whole set of rows. Select_Values relies on
  // that, while Delete_Values_Like has to refuse an empty key before it comes here.
  if (key_text.empty()) return;
  lines.push_back("and DICT_VAL like :V_KEY ESCAPE \"!\"");
  params.Set_Text("V_KEY", Values_Like_Pattern(key_text));
}

// The record counter at the end of a key ("K;12" -> 12); -1 without one.
long counter_of(const std::string& key) {
  const std::size_t at = key.rfind(';');
  // A key without ";" is taken whole, so "12" also gives 12, while "K;" and "K;1a" give -1.
  const std::string tail = at == std::string::npos ? key : key.substr(at + 1);
  if (tail.empty() || tail.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::strtol(tail.c_str(), nullptr, 10);
}

// Records in counter order: by the key before the counter, then the counter
// as a number, then the key text.
bool record_before(const std::string& a, const std::string& b) {
  // The head is what stands before the last ";", or empty when there is none. "K;2" and "K;10"
  // share the head "K" and are then compared as 2 and 10, where plain text order would put "K;10"
  // first.
  const std::string head_a = a.substr(0, a.rfind(';') == std::string::npos ? 0 : a.rfind(';'));
  const std::string head_b = b.substr(0, b.rfind(';') == std::string::npos ? 0 : b.rfind(';'));
  if (head_a != head_b) return head_a < head_b;
  const long ca = counter_of(a), cb = counter_of(b);
  if (ca != cb) return ca < cb;
  return a < b;
}

}  // namespace

std::string Values_Key_Text(const std::string& session_id, const O_Flds* key_flds) {
  std::string text;
  if (key_flds != nullptr)
    for (int i = 0; i < key_flds->count(); ++i) text += (i ? ";" : "") + key_flds->Get(i)->AsText();
  // Two fields "A" and "B" give "A;B". Two empty fields still give ";", which counts as a key, so
  // among lists only one without fields or with a single empty field gets the unique id.
  return text.empty() ? Get_Session_Unique_Id(session_id) : text;
}

int Save_Values_Table(const std::string& session_id, const std::string& owner_id, O_Flds& key_flds,
                      const O_Data_Table& table, T_Logic no_std_flds) {
  // The delete must come before COUNTER joins the key fields: the key is still "K" here and its
  // pattern reaches "K;1", "K;2" and so on. With the counter added, the pattern would look for
  // keys below "K;0" and leave the old records in place.
  if (const int rc = Delete_Values_Like(session_id, owner_id, Values_Key_Text(session_id, &key_flds)); rc != 0)
    return rc;
  O_Fld* counter = key_flds.Add_Num_Fld("COUNTER", 0);
  int status = 0;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    // The counter is changed in place inside key_flds, so Save_Value_Rec builds "K;1", "K;2", ...
    // from the same list.
    counter->SetAsText(std::to_string(row + 1));
    std::unique_ptr<O_Flds> values = table.Row_As_Flds(row);
    status = Save_Value_Rec(session_id, "", owner_id, &key_flds, *values, no_std_flds);
  }
  return status;
}

int Save_Value_Rec(const std::string& session_id, const std::string& module_id, const std::string& owner_id,
                   const O_Flds* key_flds, O_Flds& value_flds, T_Logic no_std_flds) {
  if (owner_id.empty()) return 0;
  const std::string key_text = Values_Key_Text(session_id, key_flds);
  // These fields are added to the caller's own list and stay there after the call. The S_SERIAL
  // added here is stored as a value, in a row whose FLD_NAME is S_SERIAL; it is separate from the
  // S_SERIAL column that orders the rows.
  if (no_std_flds == kLogicFalse) {
    Add_Std_Flds(session_id, module_id, value_flds);
    value_flds.Add_Text_Fld("S_SERIAL", Get_Session_Unique_Id(session_id));
  }
  // The record's rows share an id; the field's position keeps their order.
  const std::string record_id = Get_Session_Unique_Id(session_id);
  for (int i = 0; i < value_flds.count(); ++i) {
    const O_Fld* field = value_flds.Get(i);
    if (field == nullptr) continue;
    if (!values_table_exists(session_id)) return 0;
    O_Flds row;
    row.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
    row.Add_Text_Fld("DICT_ID", owner_id);
    row.Add_Text_Fld("DICT_VAL", key_text);
    row.Add_Text_Fld("FLD_NAME", field->Name());
    row.Add_Text_Fld("FLD_VAL", field->AsText());
    row.Add_Text_Fld("MODULE_ID", Data_Type2Letter(field->Data_Type()));
    // Zero padding makes text order equal field order: "0002" sorts before "0010", where "10"
    // would sort before "2". This holds up to position 9999.
    char position[16];
    std::snprintf(position, sizeof position, "%04d", i);
    row.Add_Text_Fld("S_SERIAL", record_id + "." + position);
    // The rows inserted before a failure are not removed here, so undoing a half-written record is
    // up to the caller's transaction.
    if (const int rc = Insert_Table_Flds(session_id, kValues_Table, row); rc != 0) return rc;
  }
  return 0;
}

// The key text is stored as given and no S_SERIAL is set. A row stored under plain "K" is not
// found by a select or delete for "K", since their pattern asks for "K;" at the start.
int Insert_Value_Row(const std::string& session_id, const std::string& owner_id, const std::string& key_text,
                     const O_Fld& field) {
  if (!values_table_exists(session_id)) return 0;
  O_Flds row;
  row.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  row.Add_Text_Fld("DICT_ID", owner_id);
  row.Add_Text_Fld("DICT_VAL", key_text);
  row.Add_Text_Fld("FLD_NAME", field.Name());
  row.Add_Text_Fld("FLD_VAL", field.AsText());
  row.Add_Text_Fld("MODULE_ID", Data_Type2Letter(field.Data_Type()));
  return Insert_Table_Flds(session_id, kValues_Table, row);
}

int Delete_Values_Like(const std::string& session_id, const std::string& owner_id, const std::string& key_text) {
  // The empty-key test protects the owner's other records: owner_condition would leave out the key
  // line, and the delete would take every row of the owner in this company.
  if (owner_id.empty() || key_text.empty() || !values_table_exists(session_id)) return 0;
  O_Query query;
  query.SQL().push_back(std::string("delete from &") + kValues_Table);
  O_Query_Params params;
  owner_condition(session_id, owner_id, key_text, query.SQL(), params);
  query.SetParams(std::move(params));
  return query.Exec_Query(session_id);
}

std::string Values_Like_Pattern(const std::string& key_text) {
  // The flag is required by the call but not used, because owner_condition writes the ESCAPE
  // clause whether or not a character was escaped. A key "A_1" becomes "A!_1;%".
  bool escaped = false;
  return Like_Prefix_Pattern(key_text + ";", &escaped);
}

int Select_Values(const std::string& session_id, const std::string& owner_id, const std::string& key_text,
                  O_Data_Table& table) {
  if (owner_id.empty() || !values_table_exists(session_id)) return kErr_Data_Empty;
  O_Query query;
  query.SQL() = {"select *", std::string("from &") + kValues_Table};
  O_Query_Params params;
  owner_condition(session_id, owner_id, key_text, query.SQL(), params);
  // DICT_VAL sorts as text here, so "K;10" comes before "K;2"; Load_Values_Table puts the records
  // in counter order later. S_SERIAL keeps the fields of a record in written order.
  query.SQL().push_back("order by DICT_VAL, S_SERIAL");
  query.SetParams(std::move(params));
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  // The loop after this call walks the query again and numbers its rows from 0, so it depends on
  // the query standing at its first row and on the table's rows matching the query's.
  Query2Data_Table(query, table);
  // Cells as stored, byte for byte.
  for (int row = 0; !query.Eof(); query.Next(), ++row)
    table.Set_Cell_AsText("FLD_VAL", row, query.Stored_Text("FLD_VAL"));
  return 0;
}

int Load_Values_Table(const std::string& session_id, const std::string& owner_id, const O_Flds* key_flds,
                      O_Data_Table& target) {
  // Without this test an empty list would get a fresh unique id from Values_Key_Text, and the
  // select would match nothing instead of all the owner's records.
  const bool keyed = key_flds != nullptr && key_flds->count() > 0;
  O_Data_Table rows;
  if (const int rc = Select_Values(session_id, owner_id, keyed ? Values_Key_Text(session_id, key_flds) : "", rows);
      rc != 0)
    return rc;

  struct Record {
    std::string key;
    O_Flds fields;
  };
  std::vector<std::unique_ptr<Record>> records;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string key = rows.Get_Cell_AsText("DICT_VAL", row);
    auto same = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->key == key; });
    if (same == records.end()) {
      records.push_back(std::make_unique<Record>());
      records.back()->key = key;
      same = records.end() - 1;
    }
    const std::string name = rows.Get_Cell_AsText("FLD_NAME", row);
    // The first row of a name wins. If two records were saved under one key they merge here, and a
    // field they share keeps the value that comes first in S_SERIAL order.
    if ((*same)->fields.Fld_Is_Exist(name) != nullptr) continue;
    std::unique_ptr<O_Fld> field = O_Fld::Create(name, Letter2Data_Type(rows.Get_Cell_AsText("MODULE_ID", row)));
    field->SetAsText(rows.Get_Cell_AsText("FLD_VAL", row));
    (*same)->fields.Add(std::move(field));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return record_before(a->key, b->key); });
  for (const auto& record : records) {
    // Only a target with neither rows nor columns takes its structure from the first record;
    // columns the caller has already set up are kept.
    if (target.Rows_Count() == 0 && target.Columns_Count() == 0) target.Create_Struct_From_Flds(record->fields);
    target.Add_Row_From_Flds(record->fields);
  }
  return 0;
}

}  // namespace vdo
