// The master records of the bonus plan and the lists the bonus run keeps
// them in.
//
// Five kinds of master record, each a business object of the master chain
// (modules/master_class.h) defined as data (a JSON definition compiled in)
// and loaded by its key from its table and, where it has rows, its detail
// table:
//   TC_DS_Distr_Type   DS_DISTR_TYPE_TBL, key DISTR_TYPE_ID: a title a
//                      distributor can reach (rank DISTR_LEVEL, the
//                      qualification group Qual_Grp_Id, the title-bonus
//                      percents), rows "Detailed1" of month-history
//                      conditions in DS_DISTR_TYPE_DETAIL_TBL (For_Monthes,
//                      FROM_MONTHES, Level_Count);
//   TC_DS_QUAL_UNIT    DS_QUAL_UNIT_TBL, key QUAL_UNIT_ID: one measurable
//                      condition (QUAL_CAT, Amount, Min_BP, MAX_BP, GRP_COUNT);
//   TC_DS_QUAL_GRP     DS_QUAL_GRP_TBL, key QUAL_GRP_ID: QUAL_CAT and rows
//                      "Detailed" of QUAL_Unit_Id in DS_QUAL_GRP_UNITS_TBL,
//                      in their stored order;
//   TC_DS_BONUS_UNIT   DS_BONUS_UNIT_TBL, key BONUS_UNIT_ID;
//   TC_DS_BONUS_GRP    DS_BONUS_GRP_TBL, key BONUS_GRP_ID, rows "Detailed"
//                      of Bonus_Unit_Id in DS_BONUS_GRP_UNITS_TBL.
// A sixth object, TC_DS_CATALOGS_DISCOUNT, has no key: its rows "Detailed"
// are every row of DS_CATALOG_DISCOUNT_TBL (Bonus_Ratio, FROM_AMOUNT,
// TO_AMOUNT, CATALOG_PRICE, CATALOG_COUNT, TOTAL_DISCOUNT).
// Properties are read by name (`get_prop_astext`, `Get_Prop`, the detail's
// `Get_Col`), as the definitions name them.
//
// The lists (`C_DS_Distr_Types`, `C_DS_QUAL_UNITS`, `C_DS_Qual_Groups`,
// `C_DS_BONUS_UNITS`, `C_DS_BONUS_Groups`) own their objects, keep the
// session id they were made with and read in that session. `Load` empties
// the list, reads the ids of the records that are not held (HELD "0" or
// null) and loads one object per id:
//   - units and groups by `Load_…`(id): an object of that id already listed
//     is returned (an id the query returns twice gives one object); else a
//     new object is loaded by key: a record that does not load gives none
//     and lists nothing; a held one (HELD "1") gives none and is freed; any
//     other is appended and returned;
//   - distributor types in ascending DISTR_LEVEL: one object per id, its
//     load's answer not examined.
// Rows of other records sharing a physical table (the merchandise groups
// share the units' table) carry no id; an empty id is no record and is
// skipped.
//
// Everything runs inside whatever transaction the caller holds.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/obj_list.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

// ---------------------------------------------------------------------------
// The master records

// What the plan's records share: the key property's text.
class TC_DS_Plan_Record : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_Plan_Record"; }
  // The key property's text; "" for a record without one.
  std::string Key_Id() const;
  // HELD is "1".
  bool Is_Held() const;
};

class TC_DS_Distr_Type : public TC_DS_Plan_Record {
 public:
  const char* Class_Name() const override { return "TC_DS_Distr_Type"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_QUAL_UNIT : public TC_DS_Plan_Record {
 public:
  const char* Class_Name() const override { return "TC_DS_QUAL_UNIT"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_QUAL_GRP : public TC_DS_Plan_Record {
 public:
  const char* Class_Name() const override { return "TC_DS_QUAL_GRP"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_BONUS_UNIT : public TC_DS_Plan_Record {
 public:
  const char* Class_Name() const override { return "TC_DS_BONUS_UNIT"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_BONUS_GRP : public TC_DS_Plan_Record {
 public:
  const char* Class_Name() const override { return "TC_DS_BONUS_GRP"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_CATALOGS_DISCOUNT : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_CATALOGS_DISCOUNT"; }
  T_Definition_Source Stored_Definition() const override;
  // The inherited key load (the object has no header row, so it answers
  // "0"), then every row of DS_CATALOG_DISCOUNT_TBL into "Detailed"; the
  // inherited load's answer.
  T_Logic Disk2Class_By_Key() override;
  // The first row, in load order, whose Bonus_Ratio equals the ratio
  // exactly and whose FROM_AMOUNT <= amount <= TO_AMOUNT: its CATALOG_PRICE
  // x CATALOG_COUNT; 0 when no row matches.
  long double get_catalog_discount(long double ratio, long double amount) const;
};

// Registers the six classes under their names.
void Register_Plan_Classes();

// A new, empty object of the class working in the session; null when its
// definition fails to load.
template <class T>
std::unique_ptr<T> Create_Plan_Record(const std::string& session_id);

// ---------------------------------------------------------------------------
// The lists

template <class T>
class C_DS_Plan_List {
 public:
  explicit C_DS_Plan_List(std::string session_id) : session_id(std::move(session_id)) {}
  C_DS_Plan_List(const C_DS_Plan_List&) = delete;
  C_DS_Plan_List& operator=(const C_DS_Plan_List&) = delete;
  virtual ~C_DS_Plan_List() = default;

  void Clear() { List.clear_data(); }
  int Count() const { return List.count(); }

  O_List<T> List;
  std::string session_id;

 protected:
  // The object at the index (0 to Count - 1); null outside.
  T* item(int index) const { return index >= 0 && index < Count() ? List.get_obj(index) : nullptr; }
  // The first object whose key equals the id exactly; null.
  T* item_by_id(const std::string& id) const;
  // `Clear`, then each non-empty id the query's first column gives, in
  // order, to `load_one`. 0, or the query's status.
  int load_ids(const char* id_column, const char* table, const char* order,
               T* (C_DS_Plan_List::*load_one)(const std::string& id));
  // The unit and group rule of the header comment.
  T* load_unheld(const std::string& id);
  // A new object of the id loaded by key (its answer not examined),
  // appended.
  T* load_any(const std::string& id);
};

class C_DS_Distr_Types : public C_DS_Plan_List<TC_DS_Distr_Type> {
 public:
  using C_DS_Plan_List::C_DS_Plan_List;
  TC_DS_Distr_Type* Get_Distr(int index) const { return item(index); }
  TC_DS_Distr_Type* Get_Distr_By_Id(const std::string& id) const { return item_by_id(id); }
  // The types not held, in ascending DISTR_LEVEL. 0, or the query's status.
  int Load();
};

class C_DS_QUAL_UNITS : public C_DS_Plan_List<TC_DS_QUAL_UNIT> {
 public:
  using C_DS_Plan_List::C_DS_Plan_List;
  TC_DS_QUAL_UNIT* Get_Qual(int index) const { return item(index); }
  TC_DS_QUAL_UNIT* Get_Qual_By_Id(const std::string& id) const { return item_by_id(id); }
  int Load();
  TC_DS_QUAL_UNIT* Load_Qual_Units(const std::string& id) { return load_unheld(id); }
};

class C_DS_Qual_Groups : public C_DS_Plan_List<TC_DS_QUAL_GRP> {
 public:
  using C_DS_Plan_List::C_DS_Plan_List;
  TC_DS_QUAL_GRP* Get_Qual(int index) const { return item(index); }
  TC_DS_QUAL_GRP* Get_Qual_By_Id(const std::string& id) const { return item_by_id(id); }
  int Load();
  TC_DS_QUAL_GRP* Load_Qual_Grp(const std::string& id) { return load_unheld(id); }
};

class C_DS_BONUS_UNITS : public C_DS_Plan_List<TC_DS_BONUS_UNIT> {
 public:
  using C_DS_Plan_List::C_DS_Plan_List;
  TC_DS_BONUS_UNIT* Get_Bonus(int index) const { return item(index); }
  TC_DS_BONUS_UNIT* Get_Bonus_By_Id(const std::string& id) const { return item_by_id(id); }
  int Load();
  TC_DS_BONUS_UNIT* Load_Bonus_Units(const std::string& id) { return load_unheld(id); }
};

class C_DS_BONUS_Groups : public C_DS_Plan_List<TC_DS_BONUS_GRP> {
 public:
  using C_DS_Plan_List::C_DS_Plan_List;
  TC_DS_BONUS_GRP* Get_Bonus(int index) const { return item(index); }
  TC_DS_BONUS_GRP* Get_Bonus_By_Id(const std::string& id) const { return item_by_id(id); }
  int Load();
  TC_DS_BONUS_GRP* Load_Bonus_Grp(const std::string& id) { return load_unheld(id); }
};

}  // namespace vdo
