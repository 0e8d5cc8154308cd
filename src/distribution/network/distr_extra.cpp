// A distributor's extra data (see distr_extra.h).
#include "distribution/network/distr_extra.h"

#include <map>
#include <memory>

#include "core/field_list.h"
#include "core/status.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// By session and physical table: whether the table exists.
std::map<std::string, bool>& known_tables() {
  static std::map<std::string, bool> known;
  return known;
}

// The newline closes the session part, so the prefix of session "12" does not match the keys of
// session "123". The physical table name keeps companies apart within one session; when the
// catalogue has no entry for the table, that part stays empty.
std::string table_key(const std::string& session_id) {
  const O_Table_Info* info = Find_Table_Info_By_Name(kDistr_Extra_Table);
  return session_id + "\n" + (info != nullptr ? Build_Absolute_Table_Name(session_id, info) : std::string());
}

// The key fields selecting the distributor's row; its id is bound.
std::unique_ptr<O_Flds> distr_key(const std::string& distr_id) {
  auto keys = std::make_unique<O_Flds>();
  keys->Add_Text_Fld("DISTR_ID", distr_id);
  return keys;
}

bool has_field(const O_Flds* fields, const char* name) {
  return fields != nullptr && fields->Fld_Is_Exist(name) != nullptr;
}

}  // namespace

bool Distr_Extra_Table_Exists(const std::string& session_id) {
  const std::string key = table_key(session_id);
  auto found = known_tables().find(key);
  if (found != known_tables().end()) return found->second;
  const int rc = Table_Info_Exist(session_id, kDistr_Extra_Table);
  // A connection that could not be opened is no answer: ask again later.
  if (rc == kErr_Cannot_Open_Db) return false;
  // Both answers are kept, "no" as well as "yes": a table created later in the session is seen
  // only after `Forget_Distr_Extra_Table`.
  known_tables()[key] = rc == 0;
  return rc == 0;
}

void Forget_Distr_Extra_Table(const std::string& session_id) {
  const std::string prefix = session_id + "\n";
  auto& known = known_tables();
  // The map is sorted by key, so one session's entries lie side by side: `lower_bound` lands on
  // the first and the loop ends at the first key with another prefix. `erase` returns the next
  // entry, which keeps the iterator valid.
  for (auto it = known.lower_bound(prefix); it != known.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    it = known.erase(it);
  // The catalogue keeps the database's answer too.
  if (const O_Table_Info* info = Find_Table_Info_By_Name(kDistr_Extra_Table)) info->SetTable_Is_Exist(ltNon);
}

int Get_Distr_Extra_Flds(const std::string& session_id, const std::string& distr_id, O_Flds* fields) {
  if (!Distr_Extra_Table_Exists(session_id)) return 0;
  const auto keys = distr_key(distr_id);
  return Get_Table_Rec(session_id, kDistr_Extra_Table, keys.get(), fields, "");
}

int Save_Distr_Extra_Flds(const std::string& session_id, const std::string& distr_id, const O_Flds* fields) {
  if (!Distr_Extra_Table_Exists(session_id)) return 0;
  const auto keys = distr_key(distr_id);
  O_Flds row;
  const int read = Get_Table_Rec(session_id, kDistr_Extra_Table, keys.get(), &row, "");
  // A missing row is a normal result here and leads to the insert; any other failed read ends the
  // call before something is written.
  if (read != 0 && read != kErr_No_Data) return read;
  if (read == kErr_No_Data) {
    O_Flds rec;
    if (fields != nullptr) rec.Add_Flds(*fields);
    // Put after the given fields, so the id passed in wins over a DISTR_ID they may carry.
    rec.put_text("DISTR_ID", distr_id);
    if (!has_field(fields, "DISTR_EXTRA_STATUS")) rec.Add_Text_Fld("DISTR_EXTRA_STATUS", kDistr_Extra_New);
    if (!has_field(fields, "TAX_STATUS")) rec.Add_Text_Fld("TAX_STATUS", "");
    return Add_Table_Rec(session_id, "SA", kDistr_Extra_Table, rec);
  }
  // Tested only once a row is known to exist: without fields a missing row is still inserted with
  // its defaults, while an existing one is left alone.
  if (fields == nullptr || fields->count() == 0) return 0;
  O_Flds set;
  set.Add_Flds(*fields);
  // A DISTR_ID among the fields is overwritten with the key's own id, so the update cannot hand
  // the row to another distributor.
  if (set.Fld_Is_Exist("DISTR_ID") != nullptr) set.put_text("DISTR_ID", distr_id);
  return Update_Table_Recs(session_id, kDistr_Extra_Table, keys.get(), set, "");
}

int Set_Distr_Extra_Active(const std::string& session_id, const std::string& distr_id) {
  // With the status as the only field, an update leaves the tax and bank data untouched. On an
  // insert `has_field` finds the status, so the row starts as "ACTIVE" instead of "REG", with an
  // empty TAX_STATUS.
  O_Flds fields;
  fields.Add_Text_Fld("DISTR_EXTRA_STATUS", kDistr_Extra_Active);
  return Save_Distr_Extra_Flds(session_id, distr_id, &fields);
}

int Delete_Distr_Extra(const std::string& session_id, const std::string& distr_id) {
  if (!Distr_Extra_Table_Exists(session_id)) return 0;
  const auto keys = distr_key(distr_id);
  return Delete_Table_Recs(session_id, kDistr_Extra_Table, keys.get(), "");
}

}  // namespace vdo
