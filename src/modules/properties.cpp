// Typed properties: the property types and their data types, the three
// values and their cycle, dictionary binding, detail columns and their rows,
// and the reading of a property from its definition.
#include "modules/properties.h"

#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"

namespace vdo {

// Holds the behaviour of typed properties: a current, a swap and an initial value of one data
// type, with format and column attributes around them. Init_Data lets the init event fill the
// initial value and copies it to the current one; Init_Swap_Value then keeps a snapshot against
// which changes are detected and with which Swap exchanges. A detail property repeats the swap
// cycle for each row's cell, while its own single value serves as the pattern for new rows.
// Read_Property fills a property from a definition and depends on reading the type first. Name_Key
// gives the hash by which properties are found by name.
std::uint64_t Name_Key(std::string_view name) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t first = 0;
  std::size_t last = name.size();
  while (last > 0 && blank(name[last - 1])) --last;
  while (first < last && blank(name[first])) ++first;
  // FNV-1a over the upper-cased bytes.
  std::uint64_t key = 14695981039346656037ULL;
  // Case is folded byte by byte during the hash, so " name " and "NAME" give the same key without
  // a new text. This must fold and trim as O_Prop_List does, or its lookups would miss.
  for (std::size_t i = first; i < last; ++i) {
    const char c = name[i];
    // The cast keeps bytes above 127 from being sign-extended into the high bits of the key. The
    // product wraps modulo 2^64, as unsigned arithmetic does.
    key = (key ^ static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c)) * 1099511628211ULL;
  }
  return key;
}

T_Data_Type Prop_Type2Data_Type(T_Property_Type type) {
  switch (type) {
    case PROPERTY_NUM: return IS_NUMBER;
    case PROPERTY_LOGIC: return IS_LOGIC;
    case PROPERTY_DATE: return IS_DATE;
    case PROPERTY_MEMO: return IS_MEMO;
    // Every type not listed above is held as text.
    default: return IS_TEXT;
  }
}

// ---------------------------------------------------------------------------
// O_Abs_Property

O_Abs_Property::O_Abs_Property()
    : F_Format(O_Format::Create()),
      F_Value(O_Value::Create(IS_TEXT)),
      F_Swap_Value(O_Value::Create(IS_TEXT)),
      F_Init_Value(O_Value::Create(IS_TEXT)) {
  Class_Type = PROPERTY_CLASS;
  Class_Struct = PROPERTY_STRUCT;
}

O_Abs_Property::~O_Abs_Property() = default;

void O_Abs_Property::SetName(const std::string& v) {
  O_Component::SetName(v);
  f_upper_name = Upper_Text(v);
  // Set together with the upper-cased name: O_Prop_List::Get compares the key first, so an
  // outdated key would hide the property from it.
  f_upper_name_key = Name_Key(f_upper_name);
}

void O_Abs_Property::SetProp_Type(T_Property_Type v) {
  // The type goes first because SetLang_Mode reads it. A language mode chosen earlier is lost
  // here, for text properties too.
  F_Prop_Type = v;
  SetLang_Mode(BILENGUAL);
  SetData_Type(Prop_Type2Data_Type(v));
}

void O_Abs_Property::SetLang_Mode(T_Language_Mode v) {
  // Only text and memo properties can have another language mode; a number given any mode stays
  // BILENGUAL.
  F_Lang_Mode = (F_Prop_Type == PROPERTY_TEXT || F_Prop_Type == PROPERTY_MEMO) ? v : BILENGUAL;
}

// O_Prop_List::Get_By_Fld_Name upper-cases only the name it is asked for and compares it with this
// one as stored, so the column name has to be kept in this form.
void O_Abs_Property::SetFld_Name(const std::string& v) { F_Fld_Name = Trim_Upper(v); }

// Once bound, the dictionary entry's format is used instead of the property's own copy. The entry
// is held by plain pointer and must outlive the property.
O_Format& O_Abs_Property::Format() { return Dictionary != nullptr ? Dictionary->Format() : *F_Format; }

// All three values change type together, as they are copied to and compared with each other.
void O_Abs_Property::SetData_Type(T_Data_Type t) {
  F_Value->SetData_Type(t);
  F_Swap_Value->SetData_Type(t);
  F_Init_Value->SetData_Type(t);
}

void O_Abs_Property::Load_From_Dict(O_Dict* Dict) {
  if (Dict != nullptr) {
    // The type is set before Init_Data below, so that the init event gets a value of the entry's
    // type. A null entry skips the binding, keeps an earlier one and only initialises the data.
    SetData_Type(Dict->Data_Type());
    F_Format->Assign(Dict->Format());
    Size = F_Format->Length();
    Ctrl_Mode = Dict->Ctrl_Mode();
    Master_Class_Id = Dict->Class_id;
    Dictionary = Dict;
  }
  Init_Data();
}

void O_Abs_Property::Loaded() {
  // A definition cannot tell an empty text from one never set, so a stored
  // "0" stands for empty.
  if (Data_Type() == IS_TEXT && F_Value->AsText() == "0") F_Value->SetAsText("");
  // The value read from the definition becomes the initial value, to which later initialisations
  // return.
  F_Init_Value->Assign(F_Value.get());
  if (F_Init_Value->Data_Type() == IS_TEXT && F_Init_Value->AsText() == "0") F_Init_Value->SetAsText("");
}

void O_Abs_Property::set_value_to_init() { F_Value->Assign(&Get_Init_Value()); }

void O_Abs_Property::Init_Data() {
  // The event writes to the initial value, not the current one; the copy that follows brings its
  // result into the current value.
  if (init_event) init_event(*F_Init_Value);
  set_value_to_init();
}

void O_Abs_Property::Init_Data_Value() { set_value_to_init(); }

O_Value& O_Abs_Property::Get_Init_Value() {
  // An empty initial text is put into the format's form on request rather than at construction, so
  // a dictionary bound in between is taken into account.
  if (F_Init_Value->value_is_empty() && Data_Type() == IS_TEXT)
    F_Init_Value->SetAsText(Format().Adjust_Format_Text(F_Init_Value->AsText()));
  return *F_Init_Value;
}

T_Logic O_Abs_Property::Empty_Data() {
  if (Is_Null_Value(F_Value->AsText())) return kLogicTrue;
  // A value equal to its initial value counts as empty: a number that starts at 5 and still holds
  // 5 is empty data.
  return F_Value->Is_Equal(Get_Init_Value());
}

void O_Abs_Property::Assign_Data(const O_Abs_Property& P) {
  Class_Id = P.Name();
  // Written directly, since SetProp_Type would also reset the data type and the language mode. It
  // has to precede SetLang_Mode below, which checks it.
  F_Prop_Type = P.F_Prop_Type;
  Saved = P.Saved;
  F_Value->Assign(P.F_Value.get());
  F_Swap_Value->Assign(P.F_Swap_Value.get());
  // The source's current value, not its initial value: the copy starts
  // from what the source holds now.
  F_Init_Value->Assign(P.F_Value.get());
  SetFld_Name(P.F_Fld_Name);
  SetDict_Id(P.F_Dict_Id);
  Key_order = P.Key_order;
  SetLang_Mode(P.F_Lang_Mode);
  Is_Signature = P.Is_Signature;
}

void O_Abs_Property::Swap() {
  O_Value temp(Data_Type());
  temp.Assign_Value(F_Value.get());
  F_Value->Assign_Value(F_Swap_Value.get());
  F_Swap_Value->Assign_Value(&temp);
}

void O_Abs_Property::Init_Swap_Value() { F_Swap_Value->Assign(F_Value.get()); }

T_Logic O_Abs_Property::Data_Changed_From_Swap() const {
  // Compares with the snapshot of the last Init_Swap_Value or Swap; any answer other than
  // kLogicTrue counts as a change.
  return F_Value->Is_Equal(*F_Swap_Value) == kLogicTrue ? kLogicFalse : kLogicTrue;
}

// ---------------------------------------------------------------------------
// O_Property

void O_Property::SetOnChange(O_Persistent::T_Notify_Event handler) {
  F_OnChange = std::move(handler);
  // Copied from the member because handler has been moved from. The current value itself carries
  // the handler.
  Value().OnChange = F_OnChange;
}

// ---------------------------------------------------------------------------
// O_Detail_Property

std::unique_ptr<O_Cell_Data> O_Detail_Property::New_Cell() const {
  return O_Cell_Data::Create(Data_Type(), kLogicFalse);
}

void O_Detail_Property::Add_Empty_Cell() {
  F_Values.SetData_Type(Data_Type());
  std::unique_ptr<O_Cell_Data> cell = New_Cell();
  // Both language buffers start from the column's single value, so after Init_Data a new row holds
  // the initial value.
  cell->Buffer_Arab().Assign(&Value());
  cell->Buffer_Latin().Assign(&Value());
  F_Values.Add(std::move(cell));
}

O_Value* O_Detail_Property::Get_Value(int Row_No) const {
  // A row outside 0 .. Cells_Count() - 1 gives null, so callers must test the result.
  if (Row_No < 0 || Row_No >= Cells_Count()) return nullptr;
  return &current(Row_No);
}

O_Value* O_Detail_Property::Get_Swap_Value(int Row_No) const {
  if (Row_No < 0 || Row_No >= Cells_Count()) return nullptr;
  return &swapped(Row_No);
}

T_Logic O_Detail_Property::Empty_Data(int Row_No) {
  // Row_No is passed on without the range test of Get_Value. The cell is measured against the one
  // initial value of the column.
  const O_Value& value = current(Row_No);
  if (Is_Null_Value(value.AsText())) return kLogicTrue;
  return value.Is_Equal(Get_Init_Value());
}

// Compares the texts exactly, case and blanks included, and returns the first match: for "A", "B",
// "B" the text "B" gives 1. No match gives -1.
int O_Detail_Property::Value_Index(const std::string& V) const {
  for (int row = 0; row < Cells_Count(); ++row)
    if (current(row).AsText() == V) return row;
  return -1;
}

T_Logic O_Detail_Property::Cell_Data_Changed_From_Swap(int Row_No) const {
  return current(Row_No).Is_Equal(swapped(Row_No)) == kLogicTrue ? kLogicFalse : kLogicTrue;
}

long double O_Detail_Property::Summed_Value() {
  long double sum = 0;
  for (int row = 0; row < Cells_Count(); ++row) sum += current(row).AsNum();
  // Rounded once, on the total, so that the fractions of single rows are not lost before they add
  // up. No rows give a sum of 0.
  return Round_Num_By_Text(sum, Format().Dec());
}

std::unique_ptr<TStringList> O_Detail_Property::asStringlist() const {
  auto list = std::make_unique<TStringList>();
  cells2stringlist(*list);
  return list;
}

void O_Detail_Property::cells2stringlist(TStringList& strlist) const {
  // Emptied first, so that the index in the list equals the row number even when the caller reuses
  // a list.
  strlist.clear();
  for (int row = 0; row < Cells_Count(); ++row) strlist.push_back(current(row).AsText());
}

void O_Detail_Property::Init_Data() {
  O_Abs_Property::Init_Data();
  // Initialising drops all the rows; Init_Data_Value instead keeps them and clears both values of
  // each cell.
  F_Values.Clear();
}

void O_Detail_Property::Init_Data_Value() {
  for (int row = 0; row < Cells_Count(); ++row) {
    current(row).Clear();
    swapped(row).Clear();
  }
}

// Takes over the attributes and the single values only: the rows of P are not copied, and this
// column's rows stay as they are.
void O_Detail_Property::Assign_Data(const O_Abs_Property& P) { O_Abs_Property::Assign_Data(P); }

void O_Detail_Property::Swap() {
  for (int row = 0; row < Cells_Count(); ++row) {
    // The temporary takes the type of the row's own cell. The column's single value and its swap
    // value take no part in the exchange.
    O_Value temp(current(row).Data_Type());
    temp.Assign_Value(&current(row));
    current(row).Assign_Value(&swapped(row));
    swapped(row).Assign_Value(&temp);
  }
}

void O_Detail_Property::Init_Swap_Value() {
  for (int row = 0; row < Cells_Count(); ++row) swapped(row).Assign(&current(row));
}

void O_Detail_Property::Set_Cells_Data_Type(T_Data_Type t) {
  // Sets the type that New_Cell uses for later rows, while the next call passes it to the cell
  // list.
  SetData_Type(t);
  F_Values.SetData_Type(t);
}

// ---------------------------------------------------------------------------
// Definition

void Read_Property(Def_Object& object, O_Abs_Property& property) {
  // The type first: its writer resets the values and the language mode.
  T_Property_Type type = property.Prop_Type();
  object.enumeration("Prop_Type", type);
  property.SetProp_Type(type);
  std::string text;
  if (object.has("Value")) {
    object.text("Value", text);
    // Possible only after SetProp_Type, which has given the value its data type. Without a "Value"
    // entry the value is left alone.
    property.Value().SetAsText(text);
  }
  text = property.Fld_Name();
  object.text("Fld_Name", text);
  property.SetFld_Name(text);
  text = property.Dict_Id();
  object.text("Dict_Id", text);
  property.SetDict_Id(text);
  object.text("Control_Id", property.Control_Id);
  object.logic("Saved", property.Saved);
  object.integer("Key_order", property.Key_order);
  T_Language_Mode mode = property.Lang_Mode();
  object.enumeration("Lang_Mode", mode);
  // Goes through the setter after the type is known, so a mode given for a property that is
  // neither text nor memo ends as BILENGUAL.
  property.SetLang_Mode(mode);
  object.logic("Is_Signature", property.Is_Signature);
  object.logic("Save2Dict_Trans", property.Save2Dict_Trans);
  object.text("init_event", property.init_event_name);
  // Event names belong to the concrete kind of property, hence the casts. Only the names are read;
  // no handler is attached here.
  if (auto* single = dynamic_cast<O_Property*>(&property)) object.text("OnChange", single->OnChange_name);
  if (auto* column = dynamic_cast<O_Detail_Property*>(&property))
    object.text("Detailed_Attributes", column->Detailed_Attributes_name);
}

}  // namespace vdo
