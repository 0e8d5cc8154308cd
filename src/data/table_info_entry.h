// Entries of the table catalogue: `O_Table_Info`, the description of one
// table of the system (its neutral name, id, module, kind of database,
// display names, described fields and connection record), and the list
// that holds the entries.
//
// Ownership. The catalogue's list owns its entries: an entry made inside it
// stays valid until it is taken out (`Free_Table_Info`) or program end. Data
// modules keep pointers to their entries and never free them.
//
// The list here is the catalogue's store as it stands. Everyone reads and
// adds through the catalogue (data/table_info.h), which lets the system
// tables join before its first use; the system-tables module
// (data/sys_tables.h) is the one that adds its entries here directly.
//
// Names and ids are kept upper-cased. Nothing here is locked: the catalogue
// is used on the one user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/predicates.h"
#include "core/stream.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Table_Info;

// One described field of a table (its display names and columns).
class O_Table_Field_Item {
 public:
  explicit O_Table_Field_Item(int order) : F_Order(order) {}

  T_Data_Type Data_Type() const { return F_Data_Type; }
  void SetData_Type(T_Data_Type v) { F_Data_Type = v; }
  // The item's 1-based position when it was created.
  int Order() const { return F_Order; }
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& v) { F_Dict_Id = v; }
  const std::string& Logical_AName() const { return F_Logical_AName; }
  void SetLogical_AName(const std::string& v) { F_Logical_AName = v; }
  const std::string& Logical_LName() const { return F_Logical_LName; }
  void SetLogical_LName(const std::string& v) { F_Logical_LName = v; }
  const std::string& Data_AFld_Name() const { return F_AFld_Name; }
  // Also fills the Latin column name while that is still empty.
  void SetData_AFld_Name(const std::string& v);
  const std::string& Data_LFld_Name() const { return F_LFld_Name; }
  void SetData_LFld_Name(const std::string& v) { F_LFld_Name = v; }
  // The Arabic column name, else the dictionary id, else `fallback`.
  std::string Display_Name(const std::string& fallback) const;

 private:
  T_Data_Type F_Data_Type = IS_TEXT;
  int F_Order;
  std::string F_Dict_Id;
  std::string F_Logical_AName;
  std::string F_Logical_LName;
  std::string F_AFld_Name;
  std::string F_LFld_Name;
};

// The described fields of one table; it reports its table as its owner.
class O_Table_Fields {
 public:
  explicit O_Table_Fields(O_Table_Info* owner) : f_owner(owner) {}

  O_Table_Info* Owner() const { return f_owner; }
  int Count() const { return static_cast<int>(f_items.size()); }
  // The item at a 0-based index; null outside the list.
  O_Table_Field_Item* Item(int index) const;
  // Appends a new item whose order is its 1-based position.
  O_Table_Field_Item* Add();

 private:
  O_Table_Info* f_owner;
  std::vector<std::unique_ptr<O_Table_Field_Item>> f_items;
};

// Fills a field list with a table's master key fields.
using T_Flds_Event = std::function<void(O_Flds& Flds)>;

// The catalogue entry of one table.
class O_Table_Info {
 public:
  O_Table_Info();
  O_Table_Info(const O_Table_Info&) = delete;
  O_Table_Info& operator=(const O_Table_Info&) = delete;
  virtual ~O_Table_Info() = default;

  // The neutral name, stored upper-cased.
  const std::string& Name() const { return F_Name; }
  void SetName(const std::string& name);

  // Company and module source of the data module; not owned.
  O_Comp_Info* Comp_Info() const { return F_Comp_Info; }
  void SetComp_Info(O_Comp_Info* v) { F_Comp_Info = v; }

  // The stored module; when it is blank: "00" for LOC, CONFIG and SYS
  // tables, else the module of `Comp_Info` when one is set, else "".
  std::string GetModule_Id() const;
  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& v) { F_Module_Id = v; }

  T_DB_TYPE DB_Type() const { return F_DB_Type; }
  // Sets the table's kind of database and that of its own connection record.
  virtual void SetDB_Type(T_DB_TYPE v);

  // The stored id upper-cased and trimmed; stored upper-cased.
  std::string GetTable_Id() const;
  const std::string& Table_Id() const { return F_Table_Id; }
  void SetTable_Id(const std::string& v);

  // Stored upper-cased.
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& v);

  O_Text& Logical_Name() { return F_Logical_Name; }
  const O_Text& Logical_Name() const { return F_Logical_Name; }
  O_Table_Fields& Field_List() { return F_Field_List; }
  O_Flds& Flds_Struct() { return F_Flds_Struct; }

  // The existence cache: ltNon unknown, ltOff missing, ltOn exists. The
  // value is kept only in single-session mode; otherwise the cache stays
  // ltNon and every use checks again.
  T_Logic_Type Table_Is_Exist() const { return F_Table_Is_Exist; }
  void SetTable_Is_Exist(T_Logic_Type v) const;

  // Copies from `other`: module (as `GetModule_Id` gives it), table id, DB
  // type, display names, dictionary id, master-keys event, `Visible`,
  // `Is_Consolid`, `Table_Type`, `Has_Separate_DB` and the connection
  // record. Name, `Name_type`, `db_id` and `Comp_Info` stay. A null `other`
  // only clears the table id.
  virtual void Assign(const O_Table_Info* other);

  // A new field list filled by the master-keys event (empty without one).
  std::unique_ptr<O_Flds> Get_Key_Flds() const;

  // Which database engine the process runs on.
  static bool is_ado();
  static bool is_bde();
  static bool is_fdac();
  static bool is_express();
  static bool is_sqlite();

  T_Flds_Event Master_Keys_Event;
  T_Logic Visible = kLogicTrue;        // shown in table lists
  T_Logic Is_Consolid = kLogicFalse;   // belongs to the consolidated company
  T_Table_Type Table_Type = ttTable;
  T_Logic Has_Separate_DB = kLogicFalse;  // lives in the database of its own DB_Data
  std::string db_id;
  t_name_type Name_type = ntnone;      // naming rule of the physical name
  T_DB_Data DB_Data;                   // own connection record; empty by default

 private:
  std::string F_Name;
  O_Comp_Info* F_Comp_Info = nullptr;
  std::string F_Module_Id;
  T_DB_TYPE F_DB_Type = LOC_DB_TYPE;
  std::string F_Table_Id;
  std::string F_Dict_Id;
  O_Text F_Logical_Name;
  O_Table_Fields F_Field_List{this};
  mutable T_Logic_Type F_Table_Is_Exist = ltNon;  // a cache, kept on const entries too
  O_Flds F_Flds_Struct;
};

// The catalogue: the entries in the order they joined.
class O_Tables_Info : public O_List<O_Table_Info> {
 public:
  O_Table_Info* Get_table(int index) const { return get_obj(index); }
  // Puts `info` at the index and hands back the entry that was there.
  std::unique_ptr<O_Table_Info> Set_table(int index, std::unique_ptr<O_Table_Info> info);
  // Appends `info` with its name and table id upper-cased, unless an entry
  // whose name or table id equals its name exists (`Get_By_Name_Or_Id`):
  // then `info` is freed and null is returned.
  O_Table_Info* Add(std::unique_ptr<O_Table_Info> info);
  // The first entry whose name or table id equals the upper-cased key;
  // null for an empty key.
  O_Table_Info* Get_By_Name_Or_Id(const std::string& key) const;
};

// The catalogue's store: every entry, in the order it joined, the system
// tables only once they have joined.
O_Tables_Info& Catalogue_Entries();
// A new entry appended to the store (always, even when its name is taken),
// then named. Never null.
O_Table_Info* Add_Catalogue_Entry(const std::string& name);

}  // namespace vdo
