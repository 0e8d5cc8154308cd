// The field map and the screen-attribute registries.
#include "data/field_map.h"

#include <algorithm>

#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"
#include "data/table_info.h"

namespace vdo {

// ---------------------------------------------------------------------------
// The field map

void O_Map_fld_Item::SetTable_Info(O_Table_Info* v) {
  if (v == nullptr) return;
  F_Table_Info = v;
  // The name is a copy taken now, so a later `SetTable_Info_Name` can replace it while the pointer
  // stays.
  F_Table_Info_Name = v->Name();
}

std::string O_Map_fld_Item::GetDisplayName() const { return F_Dict_Id + " " + F_Fld_Name; }

std::unique_ptr<O_Map_fld_Item> O_Map_fld_Item::Copy_Class() const {
  auto copy = std::make_unique<O_Map_fld_Item>();
  copy->SetDict_Id(F_Dict_Id);
  copy->SetFld_Name(F_Fld_Name);
  copy->SetTable_Info(F_Table_Info);
  // Must follow `SetTable_Info`, which overwrites the name with the entry's own; in the other
  // order a name set separately on the source item would be lost.
  copy->SetTable_Info_Name(F_Table_Info_Name);
  return copy;
}

O_Map_fld_Item* O_Map_Flds::Add() {
  auto item = std::make_unique<O_Map_fld_Item>();
  // The raw pointer is taken before the move empties `item`; the list owns the object, so the
  // caller must not delete it.
  O_Map_fld_Item* made = item.get();
  add(std::move(item));
  return made;
}

namespace {

// The registered copies; freed with their items at program end.
class Map_Fld_Item_List : public O_List<O_Map_fld_Item> {
 public:
  ~Map_Fld_Item_List() override { clear_data(); }
};

}  // namespace

O_List<O_Map_fld_Item>& Map_Fld_Items() {
  static Map_Fld_Item_List items;
  return items;
}

void Register_Map_Fld_Collection(const O_Map_Fld_Collection& collection) {
  const O_Map_Flds& items = collection.Map_Fld_List();
  // The list gets copies of its own, so the collection may be destroyed afterwards; the table-info
  // pointer inside each copy is still shared.
  for (int i = 0; i < items.count(); ++i)
    if (const O_Map_fld_Item* item = items.get_obj(i)) Map_Fld_Items().add(item->Copy_Class());
}

std::string Get_Map_Fld_Name(const std::string& Dict_Id, const std::string& Table_Info_Name,
                             const std::string& Default_Fld_Name) {
  // The arguments are upper-cased once before the loop, while registered items keep their declared
  // case and are converted at each comparison.
  const std::string dict_id = Upper_Text(Dict_Id);
  const std::string table = Upper_Text(Table_Info_Name);
  const O_List<O_Map_fld_Item>& items = Map_Fld_Items();
  for (int i = 0; i < items.count(); ++i) {
    const O_Map_fld_Item* item = items.get_obj(i);
    // Both parts must match: with CB_DOCTYPE mapped to DOC_TYPE in CB_TRANS_TBL, asking for
    // cb_doctype in another table passes this item by.
    if (item != nullptr && Upper_Text(item->Dict_Id()) == dict_id && Upper_Text(item->Table_Info_Name()) == table)
      return Upper_Text(item->Fld_Name());
  }
  return Upper_Text(Default_Fld_Name);
}

// ---------------------------------------------------------------------------
// Screen-attribute registries

TStringList& Ctrl_Attr_Forms() {
  static TStringList list;
  return list;
}

TStringList& Form_Attr_Forms() {
  static TStringList list;
  return list;
}

TStringList& Ctrl_Security_Forms() {
  static TStringList list;
  return list;
}

TStringList& Extra_Data_Objs() {
  static TStringList list;
  return list;
}

o_param_list& Close_Level_Dicts() {
  static o_param_list list;
  return list;
}

namespace {

void add_name(TStringList& list, const std::string& name) {
  // The search ignores case, so adding "Main" and then "MAIN" leaves the single entry MAIN.
  if (Index_Of_No_Case(name, list) < 0) list.push_back(Upper_Text(name));
}

T_Logic has_name(const TStringList& list, const std::string& name) {
  // Position 0 is a hit too, hence the comparison with >= 0.
  return Bool2Logic(Index_Of_No_Case(name, list) >= 0);
}

}  // namespace

void Add_Ctrl_Attr_Form(const std::string& name) { add_name(Ctrl_Attr_Forms(), name); }
void Add_Form_Attr_Form(const std::string& name) { add_name(Form_Attr_Forms(), name); }
void Add_Ctrl_Security_Form(const std::string& name) { add_name(Ctrl_Security_Forms(), name); }
void Add_Extra_Data_Obj(const std::string& name) { add_name(Extra_Data_Objs(), name); }
T_Logic Is_Ctrl_Attr_Form(const std::string& name) { return has_name(Ctrl_Attr_Forms(), name); }
T_Logic Is_Form_Attr_Form(const std::string& name) { return has_name(Form_Attr_Forms(), name); }
T_Logic Is_Ctrl_Security_Form(const std::string& name) { return has_name(Ctrl_Security_Forms(), name); }
T_Logic Has_Extra_Data(const std::string& name) { return has_name(Extra_Data_Objs(), name); }

void Add_Close_Level_Dict(const std::string& Dict_Id, int Level) {
  // The id is upper-cased here and in both lookups, which keeps the three in step whatever case
  // the callers use.
  Close_Level_Dicts().add_param(Upper_Text(Dict_Id), Float2Text(Level));
}

T_Logic Is_Close_Level_Dict(const std::string& Dict_Id) {
  return Bool2Logic(Close_Level_Dicts().is_exist(Upper_Text(Dict_Id)));
}

int Get_Close_Level(const std::string& Dict_Id) {
  const o_param_list& levels = Close_Level_Dicts();
  if (!levels.is_exist(Upper_Text(Dict_Id))) return 0;
  // A recorded level of -2 reads back as 0, although `Is_Close_Level_Dict` still answers "1" for
  // that id.
  return std::max(0, Text2Int(levels.get_param_exact_text(Upper_Text(Dict_Id))));
}

}  // namespace vdo
