// The bonus plan's master records and their lists (see plan_records.h).
#include "distribution/network/plan_records.h"

#include <string_view>

#include "core/text.h"
#include "data/query.h"
#include "modules/detail_class.h"

namespace vdo::embedded {
// The extern is needed: a const at namespace scope is otherwise local to its file and would have
// to be given its value here.
extern const std::string_view k_ds_distr_type_json;
extern const std::string_view k_ds_qual_unit_json;
extern const std::string_view k_ds_qual_grp_json;
extern const std::string_view k_ds_bonus_unit_json;
extern const std::string_view k_ds_bonus_grp_json;
extern const std::string_view k_ds_catalogs_discount_json;
}  // namespace vdo::embedded

namespace vdo {

// ---------------------------------------------------------------------------
// The master records

std::string TC_DS_Plan_Record::Key_Id() const { return ID_Prop != nullptr ? ID_Prop->AsText() : std::string(); }

// Only the exact text "1" counts as held; an empty or any other value does not. The list query is
// stricter and takes just "0" or null.
bool TC_DS_Plan_Record::Is_Held() const { return get_prop_astext("HELD") == "1"; }

// Each override pairs a definition's file name with the embedded text of the same record. The two
// must be changed together, or a class would be given another record's definition.
T_Definition_Source TC_DS_Distr_Type::Stored_Definition() const {
  return {"ds_distr_type.json", embedded::k_ds_distr_type_json};
}
T_Definition_Source TC_DS_QUAL_UNIT::Stored_Definition() const {
  return {"ds_qual_unit.json", embedded::k_ds_qual_unit_json};
}
T_Definition_Source TC_DS_QUAL_GRP::Stored_Definition() const {
  return {"ds_qual_grp.json", embedded::k_ds_qual_grp_json};
}
T_Definition_Source TC_DS_BONUS_UNIT::Stored_Definition() const {
  return {"ds_bonus_unit.json", embedded::k_ds_bonus_unit_json};
}
T_Definition_Source TC_DS_BONUS_GRP::Stored_Definition() const {
  return {"ds_bonus_grp.json", embedded::k_ds_bonus_grp_json};
}
T_Definition_Source TC_DS_CATALOGS_DISCOUNT::Stored_Definition() const {
  return {"ds_catalogs_discount.json", embedded::k_ds_catalogs_discount_json};
}

T_Logic TC_DS_CATALOGS_DISCOUNT::Disk2Class_By_Key() {
  const T_Logic found = TMaster_Class::Disk2Class_By_Key();
  // The detail rows are read whether or not the master record was found, and their result is
  // dropped; the answer is the master's alone.
  if (O_Abs_Detail_Class* rows = Detail_By_Id("Detailed")) rows->Disk2Class_By_Flds(nullptr);
  return found;
}

// The first row with an equal ratio whose amount range, both ends included, holds the amount
// decides. A row of ratio 10 from 100 to 500 with price 20 and count 3 gives 60 for an amount of
// 500 and does not match 501. Without a match the discount is 0.
long double TC_DS_CATALOGS_DISCOUNT::get_catalog_discount(long double ratio, long double amount) const {
  const O_Abs_Detail_Class* rows = Detail_By_Id("Detailed");
  if (rows == nullptr) return 0;
  for (int row = 0; row < rows->Rows_Count(); ++row) {
    // Each column is looked up by name and used at once, so the detail definition must keep the
    // five names read here.
    const auto num = [&](const char* column) { return rows->Get_Col(column)->Get_AsNum(row); };
    if (num("Bonus_Ratio") == ratio && num("FROM_AMOUNT") <= amount && amount <= num("TO_AMOUNT"))
      return num("CATALOG_PRICE") * num("CATALOG_COUNT");
  }
  return 0;
}

// Each class is entered under its name with a maker that builds a new object on every call. It has
// to run before anything asks for these classes by name.
void Register_Plan_Classes() {
  Register_Class("TC_DS_Distr_Type", [] { return std::make_unique<TC_DS_Distr_Type>(); });
  Register_Class("TC_DS_QUAL_UNIT", [] { return std::make_unique<TC_DS_QUAL_UNIT>(); });
  Register_Class("TC_DS_QUAL_GRP", [] { return std::make_unique<TC_DS_QUAL_GRP>(); });
  Register_Class("TC_DS_BONUS_UNIT", [] { return std::make_unique<TC_DS_BONUS_UNIT>(); });
  Register_Class("TC_DS_BONUS_GRP", [] { return std::make_unique<TC_DS_BONUS_GRP>(); });
  Register_Class("TC_DS_CATALOGS_DISCOUNT", [] { return std::make_unique<TC_DS_CATALOGS_DISCOUNT>(); });
}

// A failed creation gives null and its error text is dropped, so callers must test the result. The
// caller owns the record, which has its session but no stored values yet.
template <class T>
std::unique_ptr<T> Create_Plan_Record(const std::string& session_id) {
  auto record = std::make_unique<T>();
  std::string error;
  if (record->create_session_class(session_id, error) != 0) return nullptr;
  // The creation leaves a basic object in the default session.
  record->Setsession_id(session_id);
  return record;
}

// The template's body is in this file, so each record type used from other files needs a line
// here; a new type without one would fail to link.
template std::unique_ptr<TC_DS_Distr_Type> Create_Plan_Record(const std::string&);
template std::unique_ptr<TC_DS_QUAL_UNIT> Create_Plan_Record(const std::string&);
template std::unique_ptr<TC_DS_QUAL_GRP> Create_Plan_Record(const std::string&);
template std::unique_ptr<TC_DS_BONUS_UNIT> Create_Plan_Record(const std::string&);
template std::unique_ptr<TC_DS_BONUS_GRP> Create_Plan_Record(const std::string&);
template std::unique_ptr<TC_DS_CATALOGS_DISCOUNT> Create_Plan_Record(const std::string&);

// ---------------------------------------------------------------------------
// The lists

template <class T>
T* C_DS_Plan_List<T>::item_by_id(const std::string& id) const {
  // The ids are compared as exact texts from the front, so the first of several equal ones is
  // found.
  for (int i = 0; i < Count(); ++i)
    if (T* record = List.get_obj(i); record->Key_Id() == id) return record;
  return nullptr;
}

template <class T>
int C_DS_Plan_List<T>::load_ids(const char* id_column, const char* table, const char* order,
                                T* (C_DS_Plan_List::*load_one)(const std::string& id)) {
  // The old records are destroyed before the query runs, so pointers taken from the list earlier
  // end here, and a failed query leaves the list empty.
  Clear();
  // The ids first: each load below runs queries of its own.
  std::vector<std::string> ids;
  O_Query query;
  // The column, table and order are joined into the SQL text, not bound, so they must be fixed
  // names, as the Load methods pass. The column name also serves to read the ids back.
  query.SQL() = {std::string("Select A.") + id_column + " ", std::string("From &") + table + " A",
                 "Where (A.HELD = \"0\" OR A.HELD IS NULL)", std::string("Order By ") + order};
  const int rc = query.Open_Query(session_id);
  for (; rc == 0 && !query.Eof(); query.Next()) ids.push_back(query.Stored_Text(id_column));
  query.Close();
  for (const std::string& id : ids)
    if (!Is_Empty_Text(id)) (this->*load_one)(id);
  return rc;
}

template <class T>
T* C_DS_Plan_List<T>::load_unheld(const std::string& id) {
  // A listed id gives back the record already there, which keeps the list free of duplicates and
  // saves a second read.
  if (T* listed = item_by_id(id)) return listed;
  if (Is_Empty_Text(id)) return nullptr;
  std::unique_ptr<T> record = Create_Plan_Record<T>(session_id);
  if (!record) return nullptr;
  record->ID_Prop->SetAsText(id);
  // The hold is tested again on the loaded record, because an id given directly has not been
  // through the list query's filter.
  if (record->Disk2Class_By_Key() != kLogicTrue || record->Is_Held()) return nullptr;
  // The plain pointer is taken before the move empties the owner. The list owns the record from
  // then on, and the pointer is good only while the record stays in it.
  T* kept = record.get();
  List.add(std::move(record));
  return kept;
}

// Unlike load_unheld, this neither looks for a listed record nor tests the hold or the result of
// the read. The record is added even when no stored row was found, and calling it twice with one
// id adds two entries.
template <class T>
T* C_DS_Plan_List<T>::load_any(const std::string& id) {
  std::unique_ptr<T> record = Create_Plan_Record<T>(session_id);
  if (!record) return nullptr;
  record->ID_Prop->SetAsText(id);
  record->Disk2Class_By_Key();
  T* kept = record.get();
  List.add(std::move(record));
  return kept;
}

// These are the record types that have a list; TC_DS_CATALOGS_DISCOUNT is created singly and has
// none here.
template class C_DS_Plan_List<TC_DS_Distr_Type>;
template class C_DS_Plan_List<TC_DS_QUAL_UNIT>;
template class C_DS_Plan_List<TC_DS_QUAL_GRP>;
template class C_DS_Plan_List<TC_DS_BONUS_UNIT>;
template class C_DS_Plan_List<TC_DS_BONUS_GRP>;

int C_DS_Distr_Types::Load() {
  // Types of one rank keep their id order on every engine.
  return load_ids("DISTR_TYPE_ID", "DS_DISTR_TYPE_TBL", "A.DISTR_LEVEL, A.DISTR_TYPE_ID", &C_DS_Distr_Types::load_any);
}

int C_DS_QUAL_UNITS::Load() {
  // Here each record must also be found and unheld when it is read, so one that was held or
  // deleted after the id query is left out. The other three lists below work alike.
  return load_ids("QUAL_UNIT_ID", "DS_QUAL_UNIT_TBL", "A.QUAL_UNIT_ID", &C_DS_QUAL_UNITS::load_unheld);
}

int C_DS_Qual_Groups::Load() {
  return load_ids("QUAL_GRP_ID", "DS_QUAL_GRP_TBL", "A.QUAL_GRP_ID", &C_DS_Qual_Groups::load_unheld);
}

int C_DS_BONUS_UNITS::Load() {
  return load_ids("BONUS_UNIT_ID", "DS_BONUS_UNIT_TBL", "A.BONUS_UNIT_ID", &C_DS_BONUS_UNITS::load_unheld);
}

int C_DS_BONUS_Groups::Load() {
  return load_ids("BONUS_GRP_ID", "DS_BONUS_GRP_TBL", "A.BONUS_GRP_ID", &C_DS_BONUS_Groups::load_unheld);
}

}  // namespace vdo
