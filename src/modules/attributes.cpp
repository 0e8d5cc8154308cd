// Attribute components: the descriptions of detail objects, their reading
// from a business class's definition and the binding of the names they hold.
#include "modules/attributes.h"

#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_Abs_Class_Attributes

O_Table_Info* O_Abs_Class_Attributes::Table_Info() const {
  if (F_Table_Info != nullptr) return F_Table_Info;
  // A name that Get_Table_Info cannot resolve does not end the search; control falls through to
  // Dict_Id. What is found is not kept in F_Table_Info, so a later change of either text counts at
  // the next call.
  if (Not_Empty_Text(Table_Info_name))
    if (O_Table_Info* table = Get_Table_Info(session_id(), Trim_Text(Table_Info_name))) return table;
  if (Dict_Id.empty()) return nullptr;
  const O_Dict* dict = Get_Dict_By_Id(session_id(), Dict_Id);
  return dict != nullptr ? dict->Master_Table_Info() : nullptr;
}

// Passing null drops the stored pointer but keeps Table_Info_name, so Table_Info() goes back to
// resolving by that name.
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
  // The constructor is private, so std::make_unique cannot reach it; the raw pointer goes straight
  // into its owner.
  return std::unique_ptr<O_Detailed_Attributes>(new O_Detailed_Attributes(AOwner));
}

namespace {

// Adds each item's display name upper-cased, once, to an empty target.
void fill_names(const O_PropertyNames& items, TStringList& target) {
  if (!target.empty()) return;
  for (int i = 0; i < items.Count(); ++i) {
    // DisplayName() stands in for an empty prop_Name, so an unnamed item is listed as the
    // upper-cased class name, not as an empty text.
    const std::string name = Upper_Text(items.GetItem(i)->DisplayName());
    bool listed = false;
    // Items "doc_id" and "DOC_ID" give one entry, DOC_ID, at the place of the first.
    for (const std::string& known : target) listed = listed || compare_no_case(known, name) == 0;
    if (!listed) target.push_back(name);
  }
}

}  // namespace

void O_Detailed_Attributes::Loaded() {
  fill_names(KeyProperties, Key_Properties);
  fill_names(ExtraProperties, Saved_Properties);
}

// ---------------------------------------------------------------------------
// Reading and binding

namespace {

void read_names(Def_Object& object, std::string_view key, O_PropertyNames& names) {
  for (Def_Object& item_object : object.objects(key)) {
    O_PropertyNameItem* item = names.Add();
    // Add() has just given the item a numbered default name; clearing it keeps that name from
    // standing for an entry that gives no prop_Name.
    item->prop_Name.clear();
    item_object.text("prop_Name", item->prop_Name);
    item_object.finish();
  }
}

// The component of the object named `name` (ignoring case) of class T;
// null when none.
template <typename T>
T* component_named(const O_Component_Owner& owner, const std::string& name) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    auto* found = dynamic_cast<T*>(owner.Components(i));
    // The class is tested before the name, so a component of another class with the same name is
    // passed over. The first match in component order wins.
    if (found != nullptr && compare_no_case(found->Name(), Trim_Text(name)) == 0) return found;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<O_Component> Read_Detailed_Attributes(Def_Object& object) {
  std::string error;
  std::unique_ptr<O_Detailed_Attributes> attr =
      O_Detailed_Attributes::Create(dynamic_cast<O_Abs_Class*>(object.owner()), error);
  // The cast above gives null both for a missing owner and for one that is not a business object.
  // The lines below use attr without another test, so control must not pass this point without
  // one.
  if (!attr) object.fail("", error);
  object.text("Dict_Id", attr->Dict_Id);
  object.text("Table_Info", attr->Table_Info_name);
  object.text("Grid_Id", attr->Grid_Id);
  object.logic("Use_Distr", attr->Use_Distr);
  object.text("Sql_Retrieve_Filter", attr->Sql_Retrieve_Filter);
  read_names(object, "KeyProperties", attr->KeyProperties);
  read_names(object, "ExtraProperties", attr->ExtraProperties);
  // Reading only stores these texts. Bind_Names turns them into handlers and component pointers,
  // for which it needs the owner's handler table and component list.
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
  // Must follow both read_names calls, since it copies the names out of the two collections.
  attr->Loaded();
  return attr;
}

void O_Detailed_Attributes::Bind_Names(O_Component_Owner& owner, Def_Object& top, const std::string& at) {
  // The handler table belongs to O_Abs_Class; with an owner of another kind nothing is bound and
  // nothing is reported.
  auto* object = dynamic_cast<O_Abs_Class*>(&owner);
  if (object == nullptr) return;
  const O_Class_Handlers& handlers = object->Handlers();
  // Binds one handler name; an empty name binds nothing.
  auto bind = [&](const std::string& key, const std::string& name, auto& event, auto finder) {
    if (name.empty()) return;
    event = finder(name);
    if (!event) top.fail(at + key, "no handler \"" + name + "\" in class " + object->Class_Name());
  };
  // The template arguments must match the event being filled: save and delete events pass a
  // verdict, row events a row with its fields, field events the fields alone.
  auto logic = [&](const std::string& name) { return handlers.Find<T_Logic&>(*object, name); };
  auto row = [&](const std::string& name) { return handlers.Find<O_Row_Info&, O_Flds&>(*object, name); };
  auto flds = [&](const std::string& name) { return handlers.Find<O_Flds&>(*object, name); };
  bind("Before_Save", names.Before_Save, Before_Save, logic);
  bind("After_Save", names.After_Save, After_Save, logic);
  bind("Before_Delete", names.Before_Delete, Before_Delete, logic);
  bind("After_Delete", names.After_Delete, After_Delete, logic);
  bind("On_Save_Row", names.On_Save_Row, On_Save_Row, row);
  bind("On_Delete_Row", names.On_Delete_Row, On_Delete_Row, row);
  bind("KeyFldsEvent", names.KeyFldsEvent, KeyFldsEvent, flds);
  bind("Saved_Flds_Event", names.Saved_Flds_Event, Saved_Flds_Event, flds);
  if (!names.Counter_Col.empty()) {
    // The counter must be a detail column, while the date below may be any O_Property.
    Counter_Col = component_named<O_Detail_Property>(owner, names.Counter_Col);
    if (Counter_Col == nullptr) top.fail(at + "Counter_Col", "no column property \"" + names.Counter_Col + "\"");
  }
  if (!names.Date_Prop.empty()) {
    Date_Prop = component_named<O_Property>(owner, names.Date_Prop);
    if (Date_Prop == nullptr) top.fail(at + "Date_Prop", "no property \"" + names.Date_Prop + "\"");
  }
  // The columns naming this description; the first description of a name
  // takes them. A column naming none is refused by the owning class.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    auto* column = dynamic_cast<O_Detail_Property*>(owner.Components(i));
    // The test for an empty name matters when this description has no name itself: two empty names
    // compare equal, and it would take the columns that name no description. A column already
    // linked keeps its link.
    if (column != nullptr && column->Detailed_Attributes() == nullptr && !column->Detailed_Attributes_name.empty() &&
        compare_no_case(Name(), Trim_Text(column->Detailed_Attributes_name)) == 0)
      column->Link_Detailed_Attributes(this);
  }
}

}  // namespace vdo
