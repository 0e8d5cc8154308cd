// Entries of the table catalogue, the list that holds them and the
// catalogue's store.
#include "data/table_info_entry.h"

#include "core/db_data.h"
#include "core/globals.h"
#include "core/text.h"

namespace vdo {
namespace {

// Types whose tables belong to module "00" unless they name another. LOC_DB_TYPE is included, so
// S_LOC_TBL keeps its module after its type is switched.
bool is_system_db_type(T_DB_TYPE type) {
  return type == LOC_DB_TYPE || type == CONFIG_DB_TYPE || type == SYS_DB_TYPE;
}

}  // namespace

// ---- O_Table_Field_Item, O_Table_Fields

void O_Table_Field_Item::SetData_AFld_Name(const std::string& v) {
  F_AFld_Name = v;
  // Filled just while empty: setting "Qty" and then "Count" leaves this name at "Qty".
  if (F_LFld_Name.empty()) F_LFld_Name = v;
}

std::string O_Table_Field_Item::Display_Name(const std::string& fallback) const {
  if (!F_AFld_Name.empty()) return F_AFld_Name;
  if (!F_Dict_Id.empty()) return F_Dict_Id;
  return fallback;
}

O_Table_Field_Item* O_Table_Fields::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return f_items[index].get();
}

O_Table_Field_Item* O_Table_Fields::Add() {
  // Numbers start at 1 while Item() counts from 0: with two items present, the new one gets number
  // 3 and index 2. Pointers handed out survive growth of the vector, which moves the owners and
  // not the items.
  f_items.push_back(std::make_unique<O_Table_Field_Item>(Count() + 1));
  return f_items.back().get();
}

// ---- O_Table_Info

O_Table_Info::O_Table_Info() { Clear_DB_Data(DB_Data); }

void O_Table_Info::SetName(const std::string& name) { F_Name = Upper_Text(name); }

std::string O_Table_Info::GetModule_Id() const {
  // An entry's own module id wins, then the system type, then the company source, so changing the
  // type can change the module.
  if (!Is_Empty_Text(F_Module_Id)) return F_Module_Id;
  if (is_system_db_type(F_DB_Type)) return "00";
  if (F_Comp_Info != nullptr) return F_Comp_Info->Module_Id();
  return "";
}

void O_Table_Info::SetDB_Type(T_DB_TYPE v) {
  F_DB_Type = v;
  DB_Data.DB_Type = v;
}

std::string O_Table_Info::GetTable_Id() const { return Trim_Upper_Text(F_Table_Id); }

void O_Table_Info::SetTable_Id(const std::string& v) { F_Table_Id = Upper_Text(v); }

void O_Table_Info::SetDict_Id(const std::string& v) { F_Dict_Id = Upper_Text(v); }

void O_Table_Info::SetTable_Is_Exist(T_Logic_Type v) const {
  // One entry serves all sessions, whose databases may differ, so an answer is remembered just in
  // single-session mode.
  F_Table_Is_Exist = Main_Data().single_session ? v : ltNon;
}

void O_Table_Info::Assign(const O_Table_Info* other) {
  if (other == nullptr) {
    F_Table_Id.clear();
    return;
  }
  // Takes the effective module, because F_Comp_Info is not copied: a system entry without its own
  // id passes on "00". F_Name is not copied either, so the target keeps its catalogue name.
  F_Module_Id = other->GetModule_Id();
  F_Table_Id = other->F_Table_Id;
  SetDB_Type(other->F_DB_Type);
  F_Logical_Name.Assign(other->F_Logical_Name.AText(), other->F_Logical_Name.LText());
  F_Dict_Id = other->F_Dict_Id;
  Master_Keys_Event = other->Master_Keys_Event;
  Visible = other->Visible;
  Is_Consolid = other->Is_Consolid;
  Table_Type = other->Table_Type;
  Has_Separate_DB = other->Has_Separate_DB;
  Copy_DB_Data(other->DB_Data, DB_Data);
}

std::unique_ptr<O_Flds> O_Table_Info::Get_Key_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  if (Master_Keys_Event) Master_Keys_Event(*flds);
  return flds;
}

bool O_Table_Info::is_ado() { return Main_Data().DBE() == dbeADO; }
bool O_Table_Info::is_bde() { return Main_Data().DBE() == dbeBDE; }
bool O_Table_Info::is_fdac() { return Main_Data().DBE() == dbeFDAC; }
bool O_Table_Info::is_express() { return Main_Data().DBE() == dbeExpress; }
bool O_Table_Info::is_sqlite() { return Main_Data().DBE() == dbeSqlite; }

// ---- O_Tables_Info

std::unique_ptr<O_Table_Info> O_Tables_Info::Set_table(int index, std::unique_ptr<O_Table_Info> info) {
  return set_obj(index, std::move(info));
}

O_Table_Info* O_Tables_Info::Add(std::unique_ptr<O_Table_Info> info) {
  // The new name is checked against existing names and table ids alike. An unnamed entry passes,
  // since an empty key finds nothing. A refused entry is freed on return, because the parameter
  // owns it.
  if (!info || Get_By_Name_Or_Id(info->Name()) != nullptr) return nullptr;
  info->SetName(info->Name());
  info->SetTable_Id(info->Table_Id());
  O_Table_Info* added = info.get();
  add(std::move(info));
  return added;
}

O_Table_Info* O_Tables_Info::Get_By_Name_Or_Id(const std::string& key) const {
  const std::string upper = Upper_Text(key);
  if (upper.empty()) return nullptr;
  for (int i = 0; i < count(); ++i) {
    O_Table_Info* info = get_obj(i);
    if (info != nullptr && (info->Name() == upper || info->Table_Id() == upper)) return info;
  }
  return nullptr;
}

// ---- The store

O_Tables_Info& Catalogue_Entries() {
  // Freed at program end.
  static O_Tables_Info entries;
  return entries;
}

O_Table_Info* Add_Catalogue_Entry(const std::string& name) {
  auto info = std::make_unique<O_Table_Info>();
  O_Table_Info* created = info.get();
  // Unlike O_Tables_Info::Add, this makes no duplicate test, so a repeated name is appended and
  // name lookups keep finding the earlier entry.
  Catalogue_Entries().add(std::move(info));
  created->SetName(name);
  return created;
}

}  // namespace vdo
