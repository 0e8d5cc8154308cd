// Attribute components: the descriptions of detail objects, their reading
// from a business class's definition and the binding of the names they hold.
#include "modules/attributes.h"

#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "modules/detail_class.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_Abs_Class_Attributes

O_Table_Info* O_Abs_Class_Attributes::Table_Info() const {
  if (F_Table_Info != nullptr) return F_Table_Info;
  if (Not_Empty_Text(Table_Info_name))
    if (O_Table_Info* table = Get_Table_Info(session_id(), Trim_Text(Table_Info_name))) return table;
  if (Dict_Id.empty()) return nullptr;
  const O_Dict* dict = Get_Dict_By_Id(session_id(), Dict_Id);
  return dict != nullptr ? dict->Master_Table_Info() : nullptr;
}

void O_Abs_Class_Attributes::SetTable_Info(O_Table_Info* v) {
  F_Table_Info = v;
  if (v != nullptr) Table_Info_name = v->Name();
}

// ---------------------------------------------------------------------------
// O_Detailed_Attributes

std::unique_ptr<O_Detailed_Attributes> O_Detailed_Attributes::Create(O_Abs_Class* AOwner, std::string& error) {
  if (AOwner == nullptr) {
    error = kAttributes_Owner_Error;
    return nullptr;
  }
  return std::unique_ptr<O_Detailed_Attributes>(new O_Detailed_Attributes(AOwner));
}

namespace {

// Adds each item's display name upper-cased, once, to an empty target.
void fill_names(const O_PropertyNames& items, TStringList& target) {
  if (!target.empty()) return;
  for (int i = 0; i < items.Count(); ++i) {
    const std::string name = Upper_Text(items.GetItem(i)->DisplayName());
    bool listed = false;
    for (const std::string& known : target) listed = listed || compare_no_case(known, name) == 0;
    if (!listed) target.push_back(name);
  }
}

}  // namespace

void O_Detailed_Attributes::Loaded() {
  fill_names(KeyProperties, Key_Properties);
  fill_names(ExtraProperties, Saved_Properties);
}

int O_Detailed_Attributes::Rows_Count() const { return F_Detail_Class ? F_Detail_Class->Rows_Count() : 0; }

int O_Detailed_Attributes::Add_Empty_Row() { return F_Detail_Class ? F_Detail_Class->Add_Empty_Row() : 0; }

int O_Detailed_Attributes::Del_From_Disk() { return F_Detail_Class ? F_Detail_Class->Del_From_Disk() : 0; }

void O_Detailed_Attributes::Init_Data() {
  if (F_Detail_Class) F_Detail_Class->Init_Data();
}

void O_Detailed_Attributes::Init_Rows_Info() {
  if (F_Detail_Class) F_Detail_Class->Init_Rows_Info();
}

void O_Detailed_Attributes::Append_Detail(const O_Detailed_Attributes& D) {
  if (F_Detail_Class && D.F_Detail_Class) F_Detail_Class->Append_Detail(*D.F_Detail_Class);
}

T_Logic O_Detailed_Attributes::Empty_Row(int Row_No) const {
  return F_Detail_Class ? F_Detail_Class->Empty_Row(Row_No) : kLogicTrue;
}

// ---------------------------------------------------------------------------
// Reading and binding

namespace {

void read_names(Def_Object& object, std::string_view key, O_PropertyNames& names) {
  for (Def_Object& item_object : object.objects(key)) {
    O_PropertyNameItem* item = names.Add();
    item->prop_Name.clear();
    item_object.text("prop_Name", item->prop_Name);
    item_object.finish();
  }
}

// The component of the object named `name` (ignoring case) of class T;
// null when none.
template <typename T>
T* component_named(const O_Abs_Class& object, const std::string& name) {
  for (int i = 0; i < object.ComponentCount(); ++i) {
    auto* found = dynamic_cast<T*>(object.Components(i));
    if (found != nullptr && compare_no_case(found->Name(), Trim_Text(name)) == 0) return found;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<O_Component> Read_Detailed_Attributes(Def_Object& object) {
  std::string error;
  std::unique_ptr<O_Detailed_Attributes> attr =
      O_Detailed_Attributes::Create(dynamic_cast<O_Abs_Class*>(object.owner()), error);
  if (!attr) object.fail("", error);
  object.text("Dict_Id", attr->Dict_Id);
  object.text("Table_Info", attr->Table_Info_name);
  object.text("Grid_Id", attr->Grid_Id);
  object.logic("Use_Distr", attr->Use_Distr);
  object.text("Sql_Retrieve_Filter", attr->Sql_Retrieve_Filter);
  read_names(object, "KeyProperties", attr->KeyProperties);
  read_names(object, "ExtraProperties", attr->ExtraProperties);
  O_Detailed_Attributes::Names& names = attr->names;
  object.text("Counter_Col", names.Counter_Col);
  object.text("Date_Prop", names.Date_Prop);
  object.text("Before_Save", names.Before_Save);
  object.text("After_Save", names.After_Save);
  object.text("Before_Delete", names.Before_Delete);
  object.text("After_Delete", names.After_Delete);
  object.text("On_Save_Row", names.On_Save_Row);
  object.text("On_Delete_Row", names.On_Delete_Row);
  object.text("KeyFldsEvent", names.KeyFldsEvent);
  object.text("Saved_Flds_Event", names.Saved_Flds_Event);
  attr->Loaded();
  return attr;
}

void Bind_Attribute_Names(O_Abs_Class& object, Def_Object& top, int first) {
  const O_Class_Handlers& handlers = object.Handlers();
  for (int i = first; i < object.ComponentCount(); ++i) {
    const std::string at = "Components[" + std::to_string(i - first) + "].";
    // Binds one handler name; an empty name binds nothing.
    auto bind = [&](const std::string& key, const std::string& name, auto& event, auto finder) {
      if (name.empty()) return;
      event = finder(name);
      if (!event) top.fail(at + key, "no handler \"" + name + "\" in class " + object.Class_Name());
    };
    if (auto* attr = dynamic_cast<O_Detailed_Attributes*>(object.Components(i))) {
      const O_Detailed_Attributes::Names& n = attr->names;
      auto logic = [&](const std::string& name) { return handlers.Find<T_Logic&>(object, name); };
      auto row = [&](const std::string& name) { return handlers.Find<O_Row_Info&, O_Flds&>(object, name); };
      auto flds = [&](const std::string& name) { return handlers.Find<O_Flds&>(object, name); };
      bind("Before_Save", n.Before_Save, attr->Before_Save, logic);
      bind("After_Save", n.After_Save, attr->After_Save, logic);
      bind("Before_Delete", n.Before_Delete, attr->Before_Delete, logic);
      bind("After_Delete", n.After_Delete, attr->After_Delete, logic);
      bind("On_Save_Row", n.On_Save_Row, attr->On_Save_Row, row);
      bind("On_Delete_Row", n.On_Delete_Row, attr->On_Delete_Row, row);
      bind("KeyFldsEvent", n.KeyFldsEvent, attr->KeyFldsEvent, flds);
      bind("Saved_Flds_Event", n.Saved_Flds_Event, attr->Saved_Flds_Event, flds);
      if (!n.Counter_Col.empty()) {
        attr->Counter_Col = component_named<O_Detail_Property>(object, n.Counter_Col);
        if (attr->Counter_Col == nullptr)
          top.fail(at + "Counter_Col", "no column property \"" + n.Counter_Col + "\"");
      }
      if (!n.Date_Prop.empty()) {
        attr->Date_Prop = component_named<O_Property>(object, n.Date_Prop);
        if (attr->Date_Prop == nullptr) top.fail(at + "Date_Prop", "no property \"" + n.Date_Prop + "\"");
      }
    } else if (auto* column = dynamic_cast<O_Detail_Property*>(object.Components(i))) {
      if (column->Detailed_Attributes_name.empty()) continue;
      auto* described = component_named<O_Detailed_Attributes>(object, column->Detailed_Attributes_name);
      if (described == nullptr)
        top.fail(at + "Detailed_Attributes",
                 "no detail description \"" + column->Detailed_Attributes_name + "\"");
      column->Link_Detailed_Attributes(described);
    }
  }
}

}  // namespace vdo
