// Attribute components of business-object definitions: the descriptions a
// master's definition holds of its detail objects.
//
// An `O_Detailed_Attributes` describes one detail object of the master: its
// table and dictionary, its counter column, the master properties that form
// the detail's key (`KeyProperties`) and those repeated in every saved row
// (`ExtraProperties`), the grid that shows the rows, a condition that
// replaces the key condition of row loads, and the handlers of the detail's
// saves, deletes and rows. The master makes one detail object per
// description and attaches it (modules/detail_class.h); from then on the
// description hands its row operations to that object.
//
// In a definition a description is a component of the business class:
//   {"Class": "O_Detailed_Attributes", "Name": "ITEMS",
//    "Table_Info": "ST_ITEMS_TBL", "Dict_Id": ..., "Grid_Id": ...,
//    "Counter_Col": "ROW_NO", "Use_Distr": "0", "Sql_Retrieve_Filter": ...,
//    "KeyProperties": [{"prop_Name": "DOC_ID"}],
//    "ExtraProperties": [{"prop_Name": "DOC_DATE"}],
//    "Before_Save": "handler", "After_Save": ..., "Before_Delete": ...,
//    "After_Delete": ..., "On_Save_Row": ..., "On_Delete_Row": ...,
//    "KeyFldsEvent": ..., "Saved_Flds_Event": ...}
// and each of its column properties (O_Detail_Property) names it under
// "Detailed_Attributes". Names of handlers, of the counter column and of the
// description a column names are resolved when the class is created; one
// that does not resolve fails the creation with the file and key.
//
// A description exists only inside a business-object definition: read
// elsewhere (or made without such an owner) it is refused with the text
// "Either Parent Is NIL Or Not A TDataModule".
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/stream.h"
#include "core/types.h"
#include "modules/abs_class.h"
#include "modules/class_events.h"
#include "modules/collection.h"
#include "modules/definition.h"
#include "modules/properties.h"

namespace vdo {

class O_Abs_Detail_Class;
class O_Detailed_Attributes;
class O_Table_Info;

// The text of the refusal of an attribute component without a
// business-object owner.
inline constexpr const char* kAttributes_Owner_Error = "Either Parent Is NIL Or Not A TDataModule";

// ---------------------------------------------------------------------------
// Property-name lists

class O_PropertyNameItem {
 public:
  // Nothing when Source is this item; otherwise Source's name.
  void Assign(const O_PropertyNameItem& Source) {
    if (&Source != this) prop_Name = Source.prop_Name;
  }
  // `prop_Name`, or the class name when it is empty.
  std::string DisplayName() const { return prop_Name.empty() ? std::string("O_PropertyNameItem") : prop_Name; }

  std::string prop_Name;
};

class O_PropertyNames : public O_Collection<O_PropertyNameItem, O_Component_Owner> {
 public:
  explicit O_PropertyNames(O_Component_Owner* AOwner = nullptr) : O_Collection(AOwner) {}
  // Appends an item named by the default display name and the new count
  // ("O_PropertyNameItem1" for the first).
  O_PropertyNameItem* Add() {
    O_PropertyNameItem* item = O_Collection::Add();
    item->prop_Name = "O_PropertyNameItem" + std::to_string(Count());
    return item;
  }
};

// ---------------------------------------------------------------------------
// Design-time list of a description's column properties

class O_PropertyItem {
 public:
  void Assign(const O_PropertyItem& Source) { F_Aproperty = Source.F_Aproperty; }
  O_Detail_Property* Aproperty() const { return F_Aproperty; }
  void SetAproperty(O_Detail_Property* v) { F_Aproperty = v; }
  // The property's name when it has one, else the class name.
  std::string DisplayName() const {
    return F_Aproperty != nullptr && !F_Aproperty->Name().empty() ? F_Aproperty->Name()
                                                                  : std::string("O_PropertyItem");
  }

 private:
  O_Detail_Property* F_Aproperty = nullptr;  // not owned
};

class O_Properties : public O_Collection<O_PropertyItem, O_Detailed_Attributes> {
 public:
  explicit O_Properties(O_Detailed_Attributes* AOwner) : O_Collection(AOwner) {}
  O_Detailed_Attributes* Detail_Class() const { return GetOwner(); }
  // The list is filled from definitions only: adds nothing, answers null.
  O_PropertyItem* Add(O_Detail_Property* /*Prop*/) { return nullptr; }
};

// ---------------------------------------------------------------------------
// Attribute components

class O_Custom_Attributes : public O_Component {
 public:
  const char* Class_Name() const override { return "O_Custom_Attributes"; }
  // The business object that owns the component.
  O_Abs_Class* Owner() const { return F_Owner; }

  T_Class_Type Class_Type = OBJECT_CLASS;
  T_Class_Struct Class_Struct = PROPERTY_STRUCT;
  O_Object* OOwner = nullptr;  // not owned

 protected:
  explicit O_Custom_Attributes(O_Abs_Class* owner) : F_Owner(owner) {}

 private:
  O_Abs_Class* F_Owner;
};

class O_Abs_Class_Attributes : public O_Custom_Attributes {
 public:
  const char* Class_Name() const override { return "O_Abs_Class_Attributes"; }
  // The owner's session.
  const std::string& session_id() const { return Owner()->session_id(); }
  // The stored table; else the catalogue entry named `Table_Info_name`;
  // else the master table of the dictionary `Dict_Id`. Not stored.
  O_Table_Info* Table_Info() const;
  // Stores the table and, when there is one, its name.
  void SetTable_Info(O_Table_Info* v);

  std::string Dict_Id;
  std::string Table_Info_name;

 protected:
  using O_Custom_Attributes::O_Custom_Attributes;

 private:
  O_Table_Info* F_Table_Info = nullptr;  // not owned
};

class O_Detailed_Attributes : public O_Abs_Class_Attributes {
 public:
  // A description owned by the business object; null, with
  // kAttributes_Owner_Error in `error`, without one.
  static std::unique_ptr<O_Detailed_Attributes> Create(O_Abs_Class* AOwner, std::string& error);

  const char* Class_Name() const override { return "O_Detailed_Attributes"; }
  // Binds the handlers (through the owning class's handler table), the
  // counter column and the date property the definition named, and links
  // the owner's column properties that name this description.
  void Bind_Names(O_Component_Owner& owner, Def_Object& top, const std::string& at) override;

  // After the definition set it: the upper-cased names of `KeyProperties`
  // into `Key_Properties` and of `ExtraProperties` into `Saved_Properties`,
  // each once (ignoring case); a list already filled stays as it is.
  void Loaded();

  // The attached detail object; null until the master attaches one.
  O_Abs_Detail_Class* Detail_Class() const { return F_Detail_Class; }
  void SetDetail_Class(O_Abs_Detail_Class* v) { F_Detail_Class = v; }

  // Copies of the given collection's items.
  void SetExtraProperties(const O_PropertyNames& v) { ExtraProperties.Assign(v); }
  void SetKeyProperties(const O_PropertyNames& v) { KeyProperties.Assign(v); }

  // ---- The attached detail object's operations (0 / nothing without one);
  // defined with the detail object (detail_class.cpp), which knows its type
  int Rows_Count() const;
  int Add_Empty_Row();
  int Del_From_Disk();
  void Init_Data();
  void Init_Rows_Info();
  // The detail object's `Append_Detail` with D's detail object.
  void Append_Detail(const O_Detailed_Attributes& D);
  T_Logic Empty_Row(int Row_No) const;

  t_logic_event Before_Save;
  t_logic_event After_Save;
  t_logic_event Before_Delete;
  t_logic_event After_Delete;
  O_Property* Date_Prop = nullptr;          // not owned
  O_Detail_Property* Counter_Col = nullptr;  // not owned
  std::string Grid_Id;
  T_Data_Row_Event On_Save_Row;
  T_Data_Row_Event On_Delete_Row;
  O_PropertyNames ExtraProperties;
  O_PropertyNames KeyProperties;
  TStringList Saved_Properties;
  TStringList Key_Properties;
  O_Properties Properties{this};
  t_Flds_Event KeyFldsEvent;
  t_Flds_Event Saved_Flds_Event;
  T_Logic Use_Distr = kLogicFalse;
  std::string Sql_Retrieve_Filter;

  // Names a definition gave, resolved when the owning class is created.
  struct Names {
    std::string Before_Save, After_Save, Before_Delete, After_Delete;
    std::string On_Save_Row, On_Delete_Row, KeyFldsEvent, Saved_Flds_Event;
    std::string Counter_Col, Date_Prop;
  } names;

 private:
  explicit O_Detailed_Attributes(O_Abs_Class* owner)
      : O_Abs_Class_Attributes(owner), ExtraProperties(owner), KeyProperties(owner) {}

  O_Abs_Detail_Class* F_Detail_Class = nullptr;  // not owned
};

// Reads a description (the component reader of "O_Detailed_Attributes").
std::unique_ptr<O_Component> Read_Detailed_Attributes(Def_Object& object);

}  // namespace vdo
