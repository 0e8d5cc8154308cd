// The readers of this library's component classes, registered by name with
// the definition reader on its first use.
#include <memory>

#include "modules/attributes.h"
#include "modules/definition.h"
#include "modules/dict_items.h"
#include "modules/field_map_component.h"
#include "modules/linked.h"
#include "modules/menus.h"
#include "modules/properties.h"

namespace vdo {

namespace {

// Reads every object of the array under `key` into a new item of the
// collection with `read_item`, then checks the item's keys.
template <typename Collection, typename Read_Item>
void read_items(Def_Object& object, std::string_view key, Collection& collection, Read_Item read_item) {
  // An absent key gives an empty list, so the collection stays empty and no error is raised.
  for (Def_Object& item_object : object.objects(key)) {
    // The item joins the collection before it is read. A failed read throws out of the whole
    // reader, and the half-filled item goes with the component that owns it.
    read_item(item_object, *collection.Add());
    // The parent's own check sees only the parent's keys, so a misspelt key inside an item would
    // pass unnoticed without this call.
    item_object.finish();
  }
}

std::unique_ptr<O_Component> read_dict_collection(Def_Object& object) {
  auto component = std::make_unique<O_Dict_Collection>();
  read_items(object, "Dict_List", component->Dict_List,
             [](Def_Object& o, O_Dict_Item& item) { item.Read(o); });
  return component;
}

// A dictionary placed on the data module: the keys of a dictionary item,
// then the entry's own settings that an item does not carry.
std::unique_ptr<O_Component> read_dict(Def_Object& object) {
  auto component = std::make_unique<O_Dict_Component>();
  O_Dict_Item item;
  // The item and the settings below read from the same object, so their keys share one record of
  // what was taken. The unknown-key check runs in `Read_Components` after this reader returns.
  item.Read(object);
  O_Dict& dict = *component->Dict;
  item.Copy2Dict(dict);
  dict.Ctrl_Type = item.Ctrl_Type;
  // The type sits behind a getter and a setter, so it goes through a local. Without the key the
  // setter is not called and the dictionary keeps the type it has after `Copy2Dict`.
  if (object.has("Data_Type")) {
    T_Data_Type type = dict.Data_Type();
    object.enumeration("Data_Type", type);
    dict.SetData_Type(type);
  }
  object.enumeration("user_prefix", dict.user_prefix);
  object.logic("Use_System_Prefix", dict.Use_System_Prefix);
  object.logic("prefix_for_auto_num", dict.prefix_for_auto_num);
  object.text("Date_Fld_Name", dict.Date_Fld_Name);
  object.text("Extra_Filter", dict.Extra_Filter);
  return component;
}

std::unique_ptr<O_Component> read_flds_trans(Def_Object& object) {
  auto component = std::make_unique<O_Flds_Trans>();
  read_items(object, "Trans", component->Trans, [](Def_Object& o, O_Fld_Item& item) {
    o.text("ID", item.ID);
    o.text("Dict_Id", item.Dict_Id);
    o.text("Master_Table_Info", item.Master_Table_Info);
    // The setter runs even when the key is absent, and then receives an empty text.
    std::string name;
    o.text("master_table_Info_name", name);
    item.Setmaster_table_Info_name(name);
    o.text("Fld_Name", item.Fld_Name);
    o.text("Fld_Ctrl", item.Fld_Ctrl);
  });
  return component;
}

std::unique_ptr<O_Component> read_strings(Def_Object& object) {
  auto component = std::make_unique<O_Strings>();
  object.integer("Offset", component->Offset);
  read_items(object, "Strings", component->Strings, [](Def_Object& o, O_StringItem& item) {
    // Starting from the item's present number means that an entry without "ID" gets its own
    // default written back.
    int id = item.ID();
    o.integer("ID", id);
    item.SetID(id);
    o.text("AText", item.AText);
    o.text("LText", item.LText);
  });
  return component;
}

std::unique_ptr<O_Component> read_captions(Def_Object& object) {
  auto component = std::make_unique<O_Captions>();
  object.text("module_id", component->module_id);
  read_items(object, "Captions", component->Captions, [](Def_Object& o, O_Caption_Item& item) {
    o.text("ID", item.ID);
    o.text("AText", item.AText);
    o.text("LText", item.LText);
  });
  return component;
}

template <typename Linked>
std::unique_ptr<O_Component> read_linked(Def_Object& object) {
  // One reader serves both classes registered with it, as both offer `Linked_Modules()` with the
  // same kind of item.
  auto component = std::make_unique<Linked>();
  read_items(object, "Linked_Modules", component->Linked_Modules(), [](Def_Object& o, O_Linked_Module_Item& item) {
    std::string id;
    o.text("Module_Id", id);
    item.SetModule_Id(id);
  });
  return component;
}

std::unique_ptr<O_Component> read_concurency(Def_Object& object) {
  auto component = std::make_unique<O_Concurency>();
  read_items(object, "Concurencies", component->Concurencies(), [](Def_Object& o, O_Concurency_Item& item) {
    std::string id, form, ctrl;
    o.text("ID", id);
    o.text("Form_Id", form);
    o.text("Ctrl_Id", ctrl);
    item.SetID(id);
    item.SetForm_Id(form);
    item.SetCtrl_Id(ctrl);
  });
  return component;
}

std::unique_ptr<O_Component> read_map_flds(Def_Object& object) {
  auto component = std::make_unique<O_Map_Fld_Component>();
  for (Def_Object& o : object.objects("Map_Fld_List")) {
    O_Map_fld_Item* item = component->Collection.Map_Fld_List().Add();
    std::string text;
    o.text("Dict_Id", text);
    item->SetDict_Id(text);
    // `text` leaves its output alone when the key is absent. Without clearing, an entry with a
    // "Dict_Id" but no "Table_Info" would take the dictionary id as its table name.
    text.clear();
    o.text("Table_Info", text);
    item->SetTable_Info_Name(text);
    text.clear();
    o.text("Fld_Name", text);
    item->SetFld_Name(text);
    o.finish();
  }
  return component;
}

// A property with its published settings, then its own loading step.
template <typename Property>
std::unique_ptr<O_Component> read_property(Def_Object& object) {
  auto property = std::make_unique<Property>();
  // The settings must be in place before `Loaded` runs, since that step may work from them.
  // Unknown keys are reported only afterwards, by `Read_Components`.
  Read_Property(object, *property);
  property->Loaded();
  return property;
}

}  // namespace

// Runs once, from the first use of the registry. The names are the exact, case-sensitive texts of
// a definition's "Class" key and need not match the C++ type: "O_Dict" makes an
// `O_Dict_Component`. Renaming one here makes definitions that use the old name fail to load.
void Register_Own_Component_Classes() {
  Register_Component_Class("O_Dict_Collection", read_dict_collection);
  Register_Component_Class("O_Dict", read_dict);
  Register_Component_Class("O_Flds_Trans", read_flds_trans);
  Register_Component_Class("O_Strings", read_strings);
  Register_Component_Class("O_Captions", read_captions);
  Register_Component_Class("O_Linked_Modules", read_linked<O_Linked_Modules>);
  Register_Component_Class("O_Running_Modules", read_linked<O_Running_Modules>);
  Register_Component_Class("O_Concurency", read_concurency);
  Register_Component_Class("O_OrvaneMenu", Read_Menu_Component);
  Register_Component_Class("O_Map_Fld_Collection", read_map_flds);
  Register_Component_Class("O_Property", read_property<O_Property>);
  Register_Component_Class("O_Detail_Property", read_property<O_Detail_Property>);
  Register_Component_Class("O_Detailed_Attributes", Read_Detailed_Attributes);
}

}  // namespace vdo
