// The field map and the screen-attribute registries: small lookups held in
// memory for the whole run.
//
// The field map says under which column a dictionary's codes are stored in
// a particular table when that column is not the dictionary's own code
// column (CB_DOCTYPE lives in DOC_TYPE of CB_TRANS_TBL). Each module
// declares its pairs on its system data module as one `O_Map_Fld_Collection`;
// registering the data module appends copies of the declared items to the
// one global list `Map_Fld_Items`, which the dictionary layer asks before it
// falls back on a dictionary's code column.
//
// The screen-attribute registries say which screens have rows in the
// control-attribute, screen-attribute and control-security tables, which
// dictionaries and screens have extra data, and the close level of each
// dictionary. The application's start-up loaders fill them per company;
// screens and the dictionary layer consult them. Names are stored
// upper-cased; the lists keep their order and are searched ignoring case.
//
// Nothing here is locked: everything runs on the user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "core/obj_list.h"
#include "core/param_list.h"
#include "core/types.h"

namespace vdo {

class O_Table_Info;
class O_Map_Fld_Collection;

// ---------------------------------------------------------------------------
// The field map

// One pair: a dictionary and the column that holds its codes in a table.
class O_Map_fld_Item {
 public:
  // No table info, every text empty.
  O_Map_fld_Item() = default;
  O_Map_fld_Item(const O_Map_fld_Item&) = delete;
  O_Map_fld_Item& operator=(const O_Map_fld_Item&) = delete;

  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& v) { F_Dict_Id = v; }
  // The table's catalogue entry; not owned. Writing null changes nothing;
  // writing an entry stores it and takes its name as `Table_Info_Name`.
  O_Table_Info* Table_Info() const { return F_Table_Info; }
  void SetTable_Info(O_Table_Info* v);
  const std::string& Table_Info_Name() const { return F_Table_Info_Name; }
  void SetTable_Info_Name(const std::string& v) { F_Table_Info_Name = v; }
  const std::string& Fld_Name() const { return F_Fld_Name; }
  void SetFld_Name(const std::string& v) { F_Fld_Name = v; }

  // The dictionary id, a blank and the column name.
  std::string GetDisplayName() const;
  // A new item belonging to no collection, with the dictionary id, the
  // column name, the table info and the table-info name copied.
  std::unique_ptr<O_Map_fld_Item> Copy_Class() const;

 private:
  std::string F_Dict_Id;
  O_Table_Info* F_Table_Info = nullptr;
  std::string F_Table_Info_Name;
  std::string F_Fld_Name;
};

// The items declared by one collection; it owns them and reports the
// collection as its owner.
class O_Map_Flds : public O_List<O_Map_fld_Item> {
 public:
  explicit O_Map_Flds(O_Map_Fld_Collection* owner) : F_Owner(owner) {}
  ~O_Map_Flds() override { clear_data(); }

  O_Map_Fld_Collection* GetOwner() const { return F_Owner; }
  // Appends a new empty item and returns it.
  O_Map_fld_Item* Add();

 private:
  O_Map_Fld_Collection* F_Owner;
};

// The component a module's system data module declares its pairs on.
class O_Map_Fld_Collection {
 public:
  O_Map_Fld_Collection() : F_Map_Flds(this) {}
  O_Map_Fld_Collection(const O_Map_Fld_Collection&) = delete;
  O_Map_Fld_Collection& operator=(const O_Map_Fld_Collection&) = delete;

  O_Map_Flds& Map_Fld_List() { return F_Map_Flds; }
  const O_Map_Flds& Map_Fld_List() const { return F_Map_Flds; }

 private:
  O_Map_Flds F_Map_Flds;
};

// The global list of registered copies (created on first use, freed at
// program end).
O_List<O_Map_fld_Item>& Map_Fld_Items();
// What registering a system data module does with its collection: appends a
// `Copy_Class` of every item to `Map_Fld_Items`, without looking for
// duplicates (a data module registered twice gives every pair twice; the
// lookup still answers the first).
void Register_Map_Fld_Collection(const O_Map_Fld_Collection& collection);

// The upper-cased column of the first registered item whose dictionary id
// and table-info name equal the given ones (ignoring case); the upper-cased
// default when none does.
std::string Get_Map_Fld_Name(const std::string& Dict_Id, const std::string& Table_Info_Name,
                             const std::string& Default_Fld_Name);

// ---------------------------------------------------------------------------
// Screen-attribute registries

// Screens with rows in S_CTRL_ATTR_TBL, S_FORM_ATTR_TBL and
// S_FORM_CTRL_SECURITY_TBL; dictionary ids and screen names with extra data.
// Each adds the upper-cased name unless the list has it (ignoring case).
void Add_Ctrl_Attr_Form(const std::string& name);
void Add_Form_Attr_Form(const std::string& name);
void Add_Ctrl_Security_Form(const std::string& name);
void Add_Extra_Data_Obj(const std::string& name);
// "1" when the list has the name (ignoring case), else "0".
T_Logic Is_Ctrl_Attr_Form(const std::string& name);
T_Logic Is_Form_Attr_Form(const std::string& name);
T_Logic Is_Ctrl_Security_Form(const std::string& name);
T_Logic Has_Extra_Data(const std::string& name);

// Records the level (its number text) under the upper-cased dictionary id
// unless a level is recorded for the id already: the first level stays.
void Add_Close_Level_Dict(const std::string& Dict_Id, int Level);
// "1" when a level is recorded for the id.
T_Logic Is_Close_Level_Dict(const std::string& Dict_Id);
// The recorded level; 0 when none, never below 0.
int Get_Close_Level(const std::string& Dict_Id);

// The registries themselves (created empty on first use).
TStringList& Ctrl_Attr_Forms();
TStringList& Form_Attr_Forms();
TStringList& Ctrl_Security_Forms();
TStringList& Extra_Data_Objs();
o_param_list& Close_Level_Dicts();

}  // namespace vdo
