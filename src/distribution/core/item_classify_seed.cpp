// The item classification seeding (see item_classify_seed.h).
#include "distribution/core/item_classify_seed.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/transactions.h"

namespace vdo::embedded {
extern const std::string_view k_item_classify_lists_json;
}

namespace vdo {
namespace {

constexpr const char* kTable = "DS_ITEM_CLASSIFY_TBL";

}  // namespace

// The list is parsed afresh on each call. A text that does not parse, a missing "lists" key and an
// unknown type all end as an empty list, which Seed_Item_Classify_List then skips with 0.
std::vector<T_Item_Classify_Entry> Item_Classify_List(const std::string& type) {
  std::vector<T_Item_Classify_Entry> entries;
  // The false argument turns exceptions off: a text that is not JSON gives a discarded value,
  // which is_object() rejects on the next line.
  const nlohmann::json doc = nlohmann::json::parse(embedded::k_item_classify_lists_json, nullptr, false);
  if (!doc.is_object() || !doc.contains("lists") || !doc["lists"].contains(type)) return entries;
  for (const nlohmann::json& item : doc["lists"][type])
    entries.push_back({Utf8_To_Cp1256(item.value("code", "")), Utf8_To_Cp1256(item.value("aname", "")),
                       Utf8_To_Cp1256(item.value("lname", ""))});
  return entries;
}

// Each type runs in its own transaction, so when type "3" fails, what was stored for "1" and "2"
// stays and "4" is not tried.
int Seed_Item_Classifications(const std::string& session_id) {
  for (const char* type : {"1", "2", "3", "4"})
    if (const int rc = Seed_Item_Classify_List(session_id, type, Item_Classify_List(type)); rc != 0) return rc;
  return 0;
}

int Seed_Item_Classify_List(const std::string& session_id, const std::string& type,
                            const std::vector<T_Item_Classify_Entry>& entries) {
  // A level holding any row is left as it is.
  const int found = Get_Table_Rec_By_Values(session_id, kTable, "ITEM_CLASSIFY_TYPE", type, nullptr, "");
  // 0 means a row was found. Apart from kErr_No_Data, any other status is a failed read and goes
  // back before a transaction is started, since the level cannot be taken as empty.
  if (found == 0) return 0;
  if (found != kErr_No_Data) return found;
  if (entries.empty()) return 0;

  int rc = Start_Session_Trans(session_id);
  if (rc != 0) {
    // The transaction is ended even when its start failed, so that each start has its matching
    // end.
    End_Session_Trans(session_id);
    return rc;
  }
  for (const T_Item_Classify_Entry& entry : entries) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_CLASSIFY_TYPE", type);
    rec.Add_Text_Fld("DS_ITEM_CLASSIFY", Trim_Text(entry.code));
    rec.Add_Text_Fld("ANAME", Trim_Text(entry.aname));
    rec.Add_Text_Fld("LNAME", Trim_Text(entry.lname));
    rec.Add_Text_Fld("ID_LEVEL", "1");
    rec.Add_Text_Fld("DETAILED", "1");
    rec.Add_Text_Fld("HELD", "0");
    rc = Add_Table_Rec(session_id, "SA", kTable, rec);
    // Leaves the loop rather than the function, because End_Session_Trans below must still run.
    if (rc != 0) break;
  }
  // A failed insert rolls the whole list back.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  // An insert's status goes before that of the end. The end's own status is returned only when
  // every insert worked, which is how a failed commit reaches the caller.
  return rc != 0 ? rc : ended;
}

}  // namespace vdo
