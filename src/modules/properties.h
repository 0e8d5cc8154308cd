// Typed properties: how a business object keeps its data, one property per
// field.
//
// A property holds three values of one data type: the current value
// (`Value`), the value as last loaded (`Swap_Value`, which tells what the
// user changed) and the value an empty record starts with (`Init_Value`).
// The property type fixes the data type (PROPERTY_NUM numbers, PROPERTY_DATE
// dates, ...); a dictionary the property is bound to may give it another
// one. Header fields are single-valued `O_Property`s; the columns of a
// detail object are `O_Detail_Property`s with one cell per row.
//
// Properties are components: declared in a business class's definition
// (modules/abs_class.h) with their published settings, or made at run
// time. The component name is the property's id; its upper-cased form is
// kept with the property, so the lookups by id of `O_Prop_List` never
// upper-case a stored name.
//
// A property's `init_event` is named in a definition and bound by the
// owning class to one of its handlers when the class is created.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/code_format.h"
#include "core/enums.h"
#include "core/grid_cell.h"
#include "core/lines.h"
#include "core/persistent.h"
#include "core/stream.h"
#include "core/types.h"
#include "core/value.h"
#include "modules/definition.h"

namespace vdo {

class O_Detailed_Attributes;
class O_Dict;

// A hash of a name as Trim_Upper would give it (blanks around it left out,
// a to z upper-cased), made without building the upper-cased text.
std::uint64_t Name_Key(std::string_view name);

// A handler handed a value it may change.
using T_Value_Event = std::function<void(O_Value& value)>;

// The data type of a property type: PROPERTY_NUM numbers, PROPERTY_LOGIC
// logic values, PROPERTY_DATE dates, PROPERTY_MEMO memos, every other type
// texts.
T_Data_Type Prop_Type2Data_Type(T_Property_Type type);

class O_Abs_Property : public O_Component, public O_Object {
 public:
  // PROPERTY_CLASS and PROPERTY_STRUCT; PROPERTY_ID; BILENGUAL; three empty
  // text values; a new own format; saved; not written with dictionary
  // transactions.
  O_Abs_Property();
  ~O_Abs_Property() override;

  // A property named P_Id, its type and column set through their writers,
  // key position Order, bound to no dictionary yet but naming Dict.
  template <typename Property>
  static std::unique_ptr<Property> Create_New(const std::string& P_Id, T_Property_Type P_Type,
                                              const std::string& Fld_Name, const std::string& Dict, int Order) {
    auto p = std::make_unique<Property>();
    p->SetName(P_Id);
    p->SetProp_Type(P_Type);
    p->SetFld_Name(Fld_Name);
    p->Key_order = Order;
    p->Is_Signature = kLogicFalse;
    p->SetDict_Id(Dict);
    return p;
  }

  const char* Class_Name() const override { return "O_Abs_Property"; }
  // Keeps the upper-cased name beside the name.
  void SetName(const std::string& v) override;
  // The component name upper-cased (blanks kept), and a hash of it
  // (`Name_Key`) that lookups compare first.
  const std::string& Upper_Name() const { return f_upper_name; }
  std::uint64_t Upper_Name_Key() const { return f_upper_name_key; }

  // ---- Settings with writers
  T_Property_Type Prop_Type() const { return F_Prop_Type; }
  // Stores the type, puts the language mode back to BILENGUAL and gives the
  // three values the type's data type (a value whose type changes loses its
  // content).
  void SetProp_Type(T_Property_Type v);
  T_Language_Mode Lang_Mode() const { return F_Lang_Mode; }
  // Text and memo properties take the mode; every other type stays
  // BILENGUAL.
  void SetLang_Mode(T_Language_Mode v);
  const std::string& Fld_Name() const { return F_Fld_Name; }
  // Stored trimmed and upper-cased.
  void SetFld_Name(const std::string& v);
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& v) { F_Dict_Id = v; }
  // The bound dictionary's format when there is one, else the own format.
  O_Format& Format();
  O_Format& Own_Format() { return *F_Format; }
  T_Data_Type Data_Type() const { return F_Value->Data_Type(); }
  // Sets the type of the three values (each whose type changes is reset).
  virtual void SetData_Type(T_Data_Type t);

  // ---- Values
  O_Value& Value() const { return *F_Value; }
  O_Value& Swap_Value() const { return *F_Swap_Value; }
  O_Value& Init_Value() const { return *F_Init_Value; }

  // ---- Typed access to the current value
  std::string AsText() const { return F_Value->AsText(); }
  void SetAsText(const std::string& v) { F_Value->SetAsText(v); }
  long double AsNum() const { return F_Value->AsNum(); }
  void SetAsNum(long double v) { F_Value->SetAsNum(v); }
  int AsInt() const { return F_Value->AsInt(); }
  void SetAsInt(int v) { F_Value->SetAsInt(v); }
  T_Logic AsLogic() const { return F_Value->AsLogic(); }
  void SetAsLogic(T_Logic v) { F_Value->SetAsLogic(v); }
  bool Asboolean() const { return F_Value->Asboolean(); }
  void SetAsboolean(bool v) { F_Value->SetAsboolean(v); }
  std::string AsDate() const { return F_Value->AsDate(); }
  void SetAsDate(const std::string& v) { F_Value->SetAsDate(v); }

  // ---- Dictionary and initialisation
  // With a dictionary: its data type (a different one resets the three
  // values), a copy of its format, the format's length as Size, its control
  // mode and class id, and the dictionary itself (not owned). Then, with or
  // without one, `Init_Data`.
  void Load_From_Dict(O_Dict* Dict);
  // After the definition set the published settings: a text property whose
  // value reads "0" starts empty, and the value becomes the initial value.
  virtual void Loaded();
  // `init_event` with the initial value, then Value := `Get_Init_Value`.
  // The swap value stays.
  virtual void Init_Data();
  // Value := `Get_Init_Value`.
  virtual void Init_Data_Value();
  // The initial value itself; an empty text one is first replaced by its
  // text adjusted to `Format`.
  O_Value& Get_Init_Value();
  // "1" for a null value ("", "0", "-", ...) and for a value equal to
  // `Get_Init_Value`; "0" otherwise.
  T_Logic Empty_Data();

  // ---- Copy and swap
  // Takes P's name as Class_Id, its type and saved flag as they stand (no
  // writer runs), copies of its value and swap value, its current value as
  // the initial value, its column, dictionary id, key position, language
  // mode and signature flag.
  virtual void Assign_Data(const O_Abs_Property& P);
  // Exchanges value and swap value.
  virtual void Swap();
  // Swap value := value.
  virtual void Init_Swap_Value();
  // "1" when value and swap value differ (the value comparison).
  T_Logic Data_Changed_From_Swap() const;

  // ---- Published settings without writers
  std::string Prop_Id;
  std::string Control_Id;
  T_Logic Saved = kLogicTrue;
  int Key_order = 0;
  T_Logic Is_Signature = kLogicFalse;
  T_Logic Save2Dict_Trans = kLogicFalse;
  T_Value_Event init_event;
  // The handler name a definition gave `init_event`, for the owning class
  // to bind.
  std::string init_event_name;

  // ---- Settings for code
  int Size = 0;
  int Dec = 0;
  O_Dict* Dictionary = nullptr;  // not owned
  std::string Master_Class_Id;
  T_Logic Shown = kLogicFalse;
  T_Control_Mode Ctrl_Mode = CONTROL_IS_UNKNOWN;
  std::string Form_Id;
  std::string Search_Id;

 protected:
  // Value := init value (type and content).
  void set_value_to_init();

 private:
  std::string f_upper_name;
  std::uint64_t f_upper_name_key = Name_Key("");
  T_Property_Type F_Prop_Type = PROPERTY_ID;
  T_Language_Mode F_Lang_Mode = BILENGUAL;
  std::string F_Fld_Name;
  std::string F_Dict_Id;
  std::unique_ptr<O_Format> F_Format;
  std::unique_ptr<O_Value> F_Value;
  std::unique_ptr<O_Value> F_Swap_Value;
  std::unique_ptr<O_Value> F_Init_Value;
};

// A single-valued header property.
class O_Property : public O_Abs_Property {
 public:
  const char* Class_Name() const override { return "O_Property"; }
  const O_Persistent::T_Notify_Event& OnChange() const { return F_OnChange; }
  // Stores the handler and installs it on the value.
  void SetOnChange(O_Persistent::T_Notify_Event handler);
  // The handler name a definition gave `OnChange` ("OnChange"), for the
  // owning class to bind; the handler takes the changed value as sender.
  std::string OnChange_name;

 private:
  O_Persistent::T_Notify_Event F_OnChange;
};

// A detail column: one cell per row, numbered from 0. A cell's first
// buffer (`Buffer_Arab`) holds the row's current value and its second
// (`Buffer_Latin`) the row's swap value; cells are made bilingual so that
// the two buffers are two values. `Value` is the column's default, which a
// new row starts with.
class O_Detail_Property : public O_Abs_Property {
 public:
  O_Detail_Property() = default;

  const char* Class_Name() const override { return "O_Detail_Property"; }

  O_Cells_Data& Values() { return F_Values; }
  const O_Cells_Data& Values() const { return F_Values; }
  int Cells_Count() const { return F_Values.count(); }
  // A new cell of the property's data type with both buffers empty; what
  // code that inserts loaded rows directly adds.
  std::unique_ptr<O_Cell_Data> New_Cell() const;
  // Appends a row whose current and swap values are copies of the column
  // default.
  void Add_Empty_Cell();

  // The row's current / swap value; null outside 0 .. Cells_Count - 1.
  O_Value* Get_Value(int Row_No) const;
  O_Value* Get_Swap_Value(int Row_No) const;

  // The row's current value through the value's accessors; the row must
  // exist.
  std::string Get_AsText(int Row_No) const { return current(Row_No).AsText(); }
  long double Get_AsNum(int Row_No) const { return current(Row_No).AsNum(); }
  int Get_AsInt(int Row_No) const { return current(Row_No).AsInt(); }
  T_Logic Get_AsLogic(int Row_No) const { return current(Row_No).AsLogic(); }
  bool Get_Asboolean(int Row_No) const { return current(Row_No).Asboolean(); }
  std::string Get_AsDate(int Row_No) const { return current(Row_No).AsDate(); }
  void Set_AsText(int Row_No, const std::string& V) { current(Row_No).SetAsText(V); }
  void Set_AsNum(int Row_No, long double V) { current(Row_No).SetAsNum(V); }
  void Set_AsInt(int Row_No, int V) { current(Row_No).SetAsInt(V); }
  void Set_AsLogic(int Row_No, T_Logic V) { current(Row_No).SetAsLogic(V); }
  void Set_AsBoolean(int Row_No, bool V) { current(Row_No).SetAsboolean(V); }
  void Set_AsDate(int Row_No, const std::string& V) { current(Row_No).SetAsDate(V); }

  using O_Abs_Property::Empty_Data;
  // `Empty_Data` of the row's current value.
  T_Logic Empty_Data(int Row_No);
  // The first row whose current value, as text, equals V exactly (case
  // counts); -1 when none.
  int Value_Index(const std::string& V) const;
  // "1" when the row's current and swap values differ.
  T_Logic Cell_Data_Changed_From_Swap(int Row_No) const;
  // The rows' numbers added in row order, rounded to the decimals of
  // `Format` through its text form; 0 for no rows.
  long double Summed_Value();
  // A new list of every row's text in row order.
  std::unique_ptr<TStringList> asStringlist() const;
  // Clears the list, then adds every row's text in row order.
  void cells2stringlist(TStringList& strlist) const;

  // The inherited initialisation, then every row removed.
  void Init_Data() override;
  // Both values of every row emptied; the rows stay.
  void Init_Data_Value() override;
  // As the inherited copy; rows are not copied.
  void Assign_Data(const O_Abs_Property& P) override;
  // Current and swap value of every row exchanged.
  void Swap() override;
  // Every row's swap value := its current value.
  void Init_Swap_Value() override;
  // The three values' type, then the cell list's.
  virtual void Set_Cells_Data_Type(T_Data_Type t);

  // The description of the detail object the column belongs to; not owned.
  O_Detailed_Attributes* Detailed_Attributes() const { return F_Detailed_Attributes; }
  // Stores the link; when the description has a detail object attached,
  // the column also joins that detail's columns unless one of its name is
  // there (modules/detail_class.cpp).
  void SetDetailed_Attributes(O_Detailed_Attributes* v);
  // Stores the link only: what binding a definition does.
  void Link_Detailed_Attributes(O_Detailed_Attributes* v) { F_Detailed_Attributes = v; }
  // The description's name a definition gave, resolved when the owning
  // class is created.
  std::string Detailed_Attributes_name;

 private:
  // The row's buffers; a row outside the list is the list's index error.
  O_Value& current(int Row_No) const { return F_Values.get_obj(Row_No)->Buffer_Arab(); }
  O_Value& swapped(int Row_No) const { return F_Values.get_obj(Row_No)->Buffer_Latin(); }

  O_Cells_Data F_Values;
  O_Detailed_Attributes* F_Detailed_Attributes = nullptr;
};

// Reads the published settings of a property from its definition object
// (the component readers of "O_Property" and "O_Detail_Property").
void Read_Property(Def_Object& object, O_Abs_Property& property);

}  // namespace vdo
