// The starting set of item classifications: four lists compiled in
// (item_classify_lists.json), one per level of DS_ITEM_CLASSIFY_TBL (the
// column ITEM_CLASSIFY_TYPE "1" to "4"), given to a company that has no
// classification of that level. The system parameters screen's button
// "Add Items Classifications" starts it.
//
// Each list goes in one session transaction, all of it or none: a list that
// fails part-way leaves no row behind, so a later run seeds it whole. A
// level that holds any row is never added to or changed, so a second run
// inserts nothing. Codes and names are stored trimmed; every value bound.
#pragma once

#include <string>
#include <vector>

namespace vdo {

// One entry of a list; names in code page 1256.
struct T_Item_Classify_Entry {
  std::string code;
  std::string aname;
  std::string lname;
};

// The compiled-in list of the type ("1" to "4") in list order; empty for
// any other type.
std::vector<T_Item_Classify_Entry> Item_Classify_List(const std::string& type);

// Seeds the four types in order with their compiled-in lists and stops at
// the first that fails: 0 when every list was seeded or skipped, else that
// list's status.
int Seed_Item_Classifications(const std::string& session_id);

// Seeds one type with the entries: 0 and nothing written when the type has
// a row already; else every entry inserted (module "SA", audit columns and
// a new S_SERIAL; ID_LEVEL "1", DETAILED "1", HELD "0") in one session
// transaction. The first failing status (the read's, an insert's or the
// commit's), with nothing of the list left stored.
int Seed_Item_Classify_List(const std::string& session_id, const std::string& type,
                            const std::vector<T_Item_Classify_Entry>& entries);

}  // namespace vdo
