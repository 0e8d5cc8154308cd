// Detail objects in memory: attachment to a description, columns, key and
// saved fields, row operations, in-memory tables and distribution columns.
#include "modules/detail_class.h"

#include <algorithm>

#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/table_info.h"
#include "modules/module_config.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Structure and attachment

O_Abs_Detail_Class::O_Abs_Detail_Class(O_Abs_Class* master) : Master_Owner(master) { CreateNew(); }

// Links both ways: the detail keeps the address of `Attr`, and `Attr` gets a pointer back to the
// detail. The caller owns the returned object, so `Attr` must stay in place while the detail uses
// it.
std::unique_ptr<O_Abs_Detail_Class> O_Abs_Detail_Class::Attach_New(O_Abs_Class& master,
                                                                   O_Detailed_Attributes& Attr) {
  auto detail = std::make_unique<O_Abs_Detail_Class>(&master);
  detail->Detail_Attr = &Attr;
  detail->Attach_Attributes(Attr);
  return detail;
}

// A detail works in its master's session; its own id counts only when it stands alone.
const std::string& O_Abs_Detail_Class::session_id() const {
  return Master_Owner != nullptr ? Master_Owner->session_id() : O_Abs_Class::session_id();
}

// An empty answer from the master does not end the search: the base class is asked next, as it is
// for a detail without a master.
std::string O_Abs_Detail_Class::Owner_Module_Id() const {
  if (Master_Owner != nullptr) {
    std::string id = Master_Owner->Owner_Module_Id();
    if (!id.empty()) return id;
  }
  return O_Abs_Class::Owner_Module_Id();
}

// Copies the description's settings and events into this object, then gathers the columns and the
// names of key and extra properties. The back link is set first because columns created further
// down reach this object through the description.
void O_Abs_Detail_Class::Attach_Attributes(O_Detailed_Attributes& Attr) {
  Attr.SetDetail_Class(this);
  Detail_Attr = &Attr;
  Class_Id = Attr.Name();
  Dict_Id = Attr.Dict_Id;
  table_Info_name = Attr.Table_Info_name;
  // A description without a table info leaves the current one as it is.
  if (O_Table_Info* table = Attr.Table_Info()) SetTable_Info(table);
  Grid_Id = Attr.Grid_Id;
  On_Delete_Row = Attr.On_Delete_Row;
  On_Save_Row = Attr.On_Save_Row;
  Before_Save = Attr.Before_Save;
  After_Save = Attr.After_Save;
  Before_Delete = Attr.Before_Delete;
  After_Delete = Attr.After_Delete;
  Use_Distr = Attr.Use_Distr;
  KeyFldsEvent = Attr.KeyFldsEvent;
  Saved_Flds_Event = Attr.Saved_Flds_Event;
  if (Use_Distr == kLogicTrue) {
    // A schema change: the master is created outside transactions.
    Add_Distr_Columns(session_id(), Table_Info());
    // Needs the back link set above: each new column is added here by `SetDetailed_Attributes`,
    // which asks the description for its detail object.
    Add_Distr_Cols();
  }
  // Distribution columns created just above are owned by the master too, so this pass meets them
  // again; `Add_Prop` drops the repeats by name.
  Load_Master_Detail_Props();
  // Blank key names are skipped, so a description holding only blank entries adds nothing to
  // `Keys_Prop` and `Key_Flds` can still fall through to the master's key.
  for (int i = 0; i < Attr.KeyProperties.Count(); ++i)
    if (!Attr.KeyProperties.GetItem(i)->prop_Name.empty())
      Keys_Prop.push_back(Attr.KeyProperties.GetItem(i)->prop_Name);
  for (int i = 0; i < Attr.ExtraProperties.Count(); ++i)
    Extra_Prop.push_back(Attr.ExtraProperties.GetItem(i)->prop_Name);
}

// Picks up the columns this object owns itself; `Load_Master_Detail_Props` does the same for those
// owned by the master. A master can own the columns of several details, so the link to the
// description decides which belong here.
void O_Abs_Detail_Class::Load_Props() {
  if (Detail_Attr == nullptr) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* column = dynamic_cast<O_Detail_Property*>(Components(i));
    if (column != nullptr && column->Detailed_Attributes() == Detail_Attr) Add_Prop(*column);
  }
}

void O_Abs_Detail_Class::Load_Master_Detail_Props() {
  if (Master_Owner == nullptr || Detail_Attr == nullptr) return;
  for (int i = 0; i < Master_Owner->ComponentCount(); ++i) {
    auto* column = dynamic_cast<O_Detail_Property*>(Master_Owner->Components(i));
    if (column != nullptr && column->Detailed_Attributes() == Detail_Attr) Add_Prop(*column);
  }
}

// Column names are unique within a detail, ignoring case. This makes it harmless to offer the same
// column twice, as happens when it is linked and later found among the master's components.
void O_Abs_Detail_Class::Add_Prop(O_Detail_Property& Prop) {
  if (Get_Col(Prop.Name()) == nullptr) Add(Prop);
}

O_Detail_Property* O_Abs_Detail_Class::Get_Col(std::string_view Col_Id) const {
  for (int i = 0; i < Prop_Count(); ++i)
    if (compare_no_case(Col(i)->Name(), Col_Id) == 0) return Col(i);
  return nullptr;
}

// Searches by database field name where `Get_Col` searches by component name. When several columns
// share a field, the first one is returned.
O_Detail_Property* O_Abs_Detail_Class::Col_By_Fld_Name(std::string_view Fld_name) const {
  for (int i = 0; i < Prop_Count(); ++i)
    if (compare_no_case(Col(i)->Fld_Name(), Fld_name) == 0) return Col(i);
  return nullptr;
}

// Null means an unknown column; the row number is passed on unchecked.
O_Value* O_Abs_Detail_Class::Get_Cell(std::string_view Col_Id, int Row_No) const {
  const O_Detail_Property* column = Get_Col(Col_Id);
  return column != nullptr ? column->Get_Value(Row_No) : nullptr;
}

// The names are property names of the master, but the fields added carry the properties' field
// names. Names the master does not know are skipped. `Master_Owner` must not be null; both callers
// check it first.
void O_Abs_Detail_Class::add_master_props(const TStringList& names, O_Flds& Flds) const {
  for (const std::string& name : names)
    if (const O_Abs_Property* prop = Master_Owner->Get_Prop(name)) Flds.Add_Fld(prop->Fld_Name(), &prop->Value());
}

// The first source that applies wins and sources are not merged: the event, the description's
// `Key_Properties`, the names in `Keys_Prop`, then the master's own key. A list counts as soon as
// it has a name, so one whose names are all unknown to the master gives an empty set, not the next
// source. Null is returned without an event and a master.
std::unique_ptr<O_Flds> O_Abs_Detail_Class::Key_Flds() const {
  if (KeyFldsEvent) {
    auto flds = std::make_unique<O_Flds>();
    KeyFldsEvent(*flds);
    return flds;
  }
  if (Master_Owner == nullptr) return nullptr;
  if (Detail_Attr != nullptr && !Detail_Attr->Key_Properties.empty()) {
    auto flds = std::make_unique<O_Flds>();
    add_master_props(Detail_Attr->Key_Properties, *flds);
    return flds;
  }
  if (!Keys_Prop.empty()) {
    auto flds = std::make_unique<O_Flds>();
    add_master_props(Keys_Prop, *flds);
    return flds;
  }
  return Master_Owner->Key_Flds();
}

// Adds to what the base class saves the master properties named as extra, then those the
// description lists as saved. Without a master only the base class's fields are added.
void O_Abs_Detail_Class::Add_Extra_Saved_Flds(O_Flds& Flds) {
  O_Abs_Class::Add_Extra_Saved_Flds(Flds);
  if (Master_Owner == nullptr) return;
  add_master_props(Extra_Prop, Flds);
  if (Detail_Attr != nullptr) add_master_props(Detail_Attr->Saved_Properties, Flds);
}

// ---------------------------------------------------------------------------
// Rows in memory

O_Row_Info* O_Abs_Detail_Class::Get_Row_Info(int Row_No) const {
  // Nothing here renumbers the infos when rows are inserted, deleted or swapped, so the number is
  // stamped afresh on each access. The row must exist.
  O_Row_Info* info = Rows_Info.Get_Row_Info(Row_No);
  info->Setrow_no(Row_No);
  return info;
}

// Adds one cell to each column and one row info together, so that a row number means the same row
// in both. Returns the new row count, so the new row is at the result minus one: with two rows
// already held it returns 3 and the row is at 2. 0 means there are no columns and nothing was
// added.
int O_Abs_Detail_Class::Add_Empty_Row() {
  if (Prop_Count() == 0) return 0;
  for (int i = 0; i < Prop_Count(); ++i) Col(i)->Add_Empty_Cell();
  Rows_Info.add(std::make_unique<O_Row_Info>());
  return Rows_Count();
}

// Inserts a row before `Row_No`, shifting later rows down. Each column must get a cell, even one
// without a matching field, or its later cells would slip out of line with the other columns.
void O_Abs_Detail_Class::Insert_Detail_Values(int Row_No, const O_Flds& Flds) {
  if (Prop_Count() == 0) return;
  for (int i = 0; i < Prop_Count(); ++i) {
    O_Detail_Property* column = Col(i);
    column->Values().SetData_Type(column->Data_Type());
    const O_Fld* fld = column->Fld_Name().empty() ? nullptr : Flds.Fld_Is_Exist(column->Fld_Name());
    std::unique_ptr<O_Cell_Data> cell = column->New_Cell();
    if (fld != nullptr) {
      cell->Buffer_Arab().Assign_Value(fld->Value());
      cell->Buffer_Latin().Assign_Value(fld->Value());
    } else {
      // With no field to take from, the new cell starts with the column's own current value.
      cell->Buffer_Arab().Assign(&column->Value());
      cell->Buffer_Latin().Assign(&column->Value());
    }
    column->Values().insert(Row_No, std::move(cell));
  }
  Rows_Info.insert(Row_No, std::make_unique<O_Row_Info>());
}

// A field that no column carries is ignored. The row must already exist, since the cell is used
// without a check.
void O_Abs_Detail_Class::Update_Detail_Value(int Row_No, const O_Fld& Fld) {
  if (O_Detail_Property* column = Col_By_Fld_Name(Fld.Name())) column->Get_Value(Row_No)->Assign_Value(Fld.Value());
}

void O_Abs_Detail_Class::Update_Detail_Values(int Row_No, const O_Flds& Flds) {
  for (int i = 0; i < Flds.count(); ++i) Update_Detail_Value(Row_No, *Flds.Get(i));
}

// Fields missing from `Flds` leave their cells unchanged. S_SERIAL becomes the row key even when
// no column carries that field.
void O_Abs_Detail_Class::fill_row_from_flds(int row_no, const O_Flds& Flds) {
  if (const O_Fld* serial = Flds.Fld_Is_Exist("S_SERIAL")) Get_Row_Info(row_no)->SetRow_Key(serial->AsText());
  for (int i = 0; i < Prop_Count(); ++i) {
    O_Detail_Property* column = Col(i);
    if (column->Fld_Name().empty()) continue;
    if (const O_Fld* fld = Flds.Fld_Is_Exist(column->Fld_Name())) column->Get_Value(row_no)->Assign_Value(fld->Value());
  }
}

// The key is first taken from `Row_Info`, but a S_SERIAL in `Flds` replaces it, because the fields
// are filled in last.
void O_Abs_Detail_Class::Append_Row(const O_Flds& Flds, const O_Row_Info& Row_Info) {
  if (Add_Empty_Row() == 0) return;
  O_Row_Info* info = Rows_Info.last();
  info->Assign(Row_Info);
  info->SetRow_Key(Row_Info.Row_Key());
  fill_row_from_flds(Rows_Count() - 1, Flds);
}

// The range is checked for each column and for the row infos separately, so a column with fewer
// cells is left alone and an invalid row number does nothing.
void O_Abs_Detail_Class::Delete_Detail(int Row_No) {
  for (int i = 0; i < Prop_Count(); ++i)
    if (Row_No >= 0 && Row_No < Col(i)->Cells_Count()) Col(i)->Values().delete_free(Row_No);
  if (Row_No >= 0 && Row_No < Rows_Count()) Rows_Info.delete_free(Row_No);
}

// Row infos change places as objects, while cells stay where they are and exchange contents. Both
// row numbers must exist.
void O_Abs_Detail_Class::Swap_Rows(int Row1, int Row2) {
  if (Row1 == Row2) return;
  // `Set_Row_Info` hands back the info it displaces. For rows 1 and 3: info 1 is taken out leaving
  // null, put at 3 in exchange for info 3, and that one fills the gap at 1.
  std::unique_ptr<O_Row_Info> first = Rows_Info.Set_Row_Info(Row1, nullptr);
  std::unique_ptr<O_Row_Info> second = Rows_Info.Set_Row_Info(Row2, std::move(first));
  Rows_Info.Set_Row_Info(Row1, std::move(second));
  for (int i = 0; i < Prop_Count(); ++i) {
    O_Value& a = *Col(i)->Get_Value(Row1);
    O_Value& b = *Col(i)->Get_Value(Row2);
    O_Value temp(a.Data_Type());
    temp.Assign(&a);
    a.Assign(&b);
    b.Assign(&temp);
  }
}

// Columns without a field name are left out, so the set can have fewer fields than the detail has
// columns.
std::unique_ptr<O_Flds> O_Abs_Detail_Class::Get_Row(int Index) const {
  auto flds = std::make_unique<O_Flds>();
  for (int i = 0; i < Prop_Count(); ++i)
    if (!Col(i)->Fld_Name().empty()) flds->Add_Fld(Col(i)->Fld_Name(), Col(i)->Get_Value(Index));
  return flds;
}

// As `Get_Row`, narrowed to the columns marked as saved.
std::unique_ptr<O_Flds> O_Abs_Detail_Class::Get_Saved_Row(int Index) const {
  auto flds = std::make_unique<O_Flds>();
  for (int i = 0; i < Prop_Count(); ++i)
    if (!Col(i)->Fld_Name().empty() && Col(i)->Saved == kLogicTrue)
      flds->Add_Fld(Col(i)->Fld_Name(), Col(i)->Get_Value(Index));
  return flds;
}

// Rows without a key are skipped, so a position in the list is not a row number.
std::unique_ptr<TStringList> O_Abs_Detail_Class::Get_Rows_Row_Key_List() const {
  auto keys = std::make_unique<TStringList>();
  for (int row = 0; row < Rows_Count(); ++row)
    if (!Rows_Info.Get_Row_Info(row)->Row_Key().empty()) keys->push_back(Rows_Info.Get_Row_Info(row)->Row_Key());
  return keys;
}

// One filled cell is enough to make the row not empty; a detail without columns reports each row
// as empty.
T_Logic O_Abs_Detail_Class::Empty_Row(int Row_No) const {
  for (int i = 0; i < Prop_Count(); ++i)
    if (Col(i)->Empty_Data(Row_No) == kLogicFalse) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Abs_Detail_Class::Row_Data_Changed_From_Swap_Data(int Row_No) const {
  for (int i = 0; i < Prop_Count(); ++i)
    if (Col(i)->Cell_Data_Changed_From_Swap(Row_No) == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

// Matches by field name, building a field set for each row it visits. A negative start counts as
// 0, and -1 means no match; to find the next match, pass the last result plus one.
int O_Abs_Detail_Class::Search4Row(const O_Flds& Flds, int Start_Row) const {
  for (int row = std::max(Start_Row, 0); row < Rows_Count(); ++row)
    if (Get_Row(row)->Flds_Matched(Flds) == kLogicTrue) return row;
  return -1;
}

// Here the fields are named after columns, not database fields, and values are compared as exact
// texts. An empty set or an unknown column gives -1 without looking at the rows.
int O_Abs_Detail_Class::Value_Index(const O_Flds& Cols_Flds) const {
  if (Cols_Flds.count() == 0) return -1;
  // Columns are looked up once before the scan; `columns[f]` stays parallel to field `f`.
  std::vector<const O_Detail_Property*> columns;
  for (int f = 0; f < Cols_Flds.count(); ++f) {
    const O_Detail_Property* column = Get_Col(Cols_Flds.Get(f)->Name());
    if (column == nullptr) return -1;
    columns.push_back(column);
  }
  for (int row = 0; row < Rows_Count(); ++row) {
    bool all = true;
    for (int f = 0; all && f < Cols_Flds.count(); ++f)
      all = columns[f]->Get_AsText(row) == Cols_Flds.Get(f)->AsText();
    if (all) return row;
  }
  return -1;
}

// When the texts yield no fields the answer is 0, not the -1 of `Value_Index`, and this holds even
// if the detail has no rows.
int O_Abs_Detail_Class::Get_Columns_Index(const std::string& Columns, const std::string& Col_Values) const {
  const std::unique_ptr<O_Flds> flds = Values_Text2Flds(Columns, Col_Values);
  if (flds->count() == 0) return 0;
  return Value_Index(*flds);
}

// `Row` counts from 0 and the text from 1: row 0 of 12 gives "0001", and row 41 of 12000 gives
// "00042".
std::string O_Abs_Detail_Class::Counter_Text(int Row, int Rows_Count) {
  // At least four digits, and as many as the last row needs, so that the
  // counters sort as texts in row order past 9999 rows too.
  const int width = std::max<int>(4, static_cast<int>(std::to_string(Rows_Count).size()));
  return Pad_Left(std::to_string(Row + 1), '0', width);
}

void O_Abs_Detail_Class::Fill_Counter_Col(O_Detail_Property& C) {
  for (int row = 0; row < C.Cells_Count(); ++row) C.Set_AsText(row, Counter_Text(row, C.Cells_Count()));
}

// Copies the non-empty rows of `D` to the end, matching columns by name; columns missing from `D`
// keep what the target row holds.
void O_Abs_Detail_Class::Append_Detail(const O_Abs_Detail_Class& D) {
  for (int row = 0; row < D.Rows_Count(); ++row) {
    if (D.Empty_Row(row) == kLogicTrue) continue;
    int target = Rows_Count() - 1;
    // A blank last row is filled before a new one is added, so appending to a detail that ends in
    // an empty row leaves no gap.
    if (target < 0 || Empty_Row(target) == kLogicFalse) {
      if (Add_Empty_Row() == 0) return;
      target = Rows_Count() - 1;
    }
    for (int i = 0; i < Prop_Count(); ++i)
      if (const O_Detail_Property* source = D.Get_Col(Col(i)->Name()))
        Col(i)->Get_Value(target)->Assign_Value(source->Get_Value(row));
    // Distribution columns have the description's name in their own, so between two descriptions
    // the match by name above misses them; this copies them by dictionary id.
    D.Copy_Distr_Values(target, *D.Get_Row(row), *this);
  }
}

// Empties the cells and row infos together; the columns themselves stay attached.
void O_Abs_Detail_Class::Clear_Rows() {
  for (int i = 0; i < Prop_Count(); ++i) Col(i)->Values().Clear();
  Rows_Info.clear_data();
}

// Also forgets the record key, which `Clear_Rows` keeps.
void O_Abs_Detail_Class::Init_Data() {
  Clear_Rows();
  Record_Key.clear();
}

void O_Abs_Detail_Class::Init_Rows_Info() {
  for (int row = 0; row < Rows_Count(); ++row) Rows_Info.Get_Row_Info(row)->init();
}

// The table is rebuilt from nothing, so its column `i` is the detail's column `i`, and values go
// over as texts.
int O_Abs_Detail_Class::detail2data_table(O_Data_Table& data_table) const {
  data_table.Clear();
  for (int i = 0; i < Prop_Count(); ++i) data_table.Add_Column(Col(i)->Name(), Col(i)->Data_Type(), Col(i)->Name());
  for (int row = 0; row < Rows_Count(); ++row) {
    data_table.Add_Empty_Row();
    for (int i = 0; i < Prop_Count(); ++i) data_table.Get_Column_Item(i)->Set_asText(row, Col(i)->Get_AsText(row));
  }
  // Table lists find tables by their upper-cased ids.
  data_table.SetId(Upper_Text(Class_Id));
  return 0;
}

// Replaces the rows held and clears the record key. Table columns whose field name matches no
// detail column are ignored, and a detail without columns stays empty.
int O_Abs_Detail_Class::data_table2detail(const O_Data_Table& data_table) {
  Init_Data();
  for (int row = 0; row < data_table.Rows_Count(); ++row) {
    if (Add_Empty_Row() == 0) break;
    for (int c = 0; c < data_table.Columns_Count(); ++c) {
      O_Detail_Property* column = Col_By_Fld_Name(Trim_Upper(data_table.Get_Column_Item(c)->Fld_Name()));
      if (column == nullptr) continue;
      const O_Data_Column* source = data_table.Column(column->Name());
      if (source != nullptr) column->Set_AsText(Rows_Count() - 1, source->Get_asText(row));
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Distribution columns

namespace {

// For a description named "Items" and dictionary "12" this gives "ITEMS_DA_12". The prefix keeps
// the columns of several details apart under one master.
std::string distr_col_name(const O_Detailed_Attributes* attr, const std::string& dict_id) {
  return Trim_Upper((attr != nullptr ? attr->Name() : std::string()) + "_DA_" + dict_id);
}

}  // namespace

// Creates one saved column for each distribution dictionary of the module, skipping names already
// present. The module comes from the table info, or from the master when there is no table; if the
// dictionaries do not load, no columns are added.
void O_Abs_Detail_Class::Add_Distr_Cols() {
  const O_Table_Info* table = Table_Info();
  std::string module = table != nullptr ? table->GetModule_Id() : std::string();
  if (table == nullptr && Master_Owner != nullptr) module = Master_Owner->Module_Id();
  if (Load_Module_Distr_Dicts(session_id(), module) != 0) return;
  O_module_Dict_List& dicts = Distr_Dict_List();
  // The master owns the new columns when there is one, like the detail's other columns there;
  // otherwise this object does.
  O_Component_Owner& owner = Master_Owner != nullptr ? static_cast<O_Component_Owner&>(*Master_Owner) : *this;
  for (int i = 0; i < dicts.count(); ++i) {
    O_Dict* dict = dicts.Get_Item(i);
    const std::string id = Trim_Upper(dict->Id());
    const std::string name = distr_col_name(Detail_Attr, id);
    if (Get_Col(name) != nullptr) continue;
    auto column = std::make_unique<O_Detail_Property>();
    column->SetName(name);
    column->SetDict_Id(id);
    column->SetFld_Name("DA_" + id);
    column->Load_From_Dict(dict);
    column->Saved = kLogicTrue;
    auto* made = static_cast<O_Detail_Property*>(owner.Add_Component(std::move(column)));
    // Comes last because it adds the column to the detail, and `Add_Prop` needs the name already
    // set to detect repeats.
    made->SetDetailed_Attributes(Detail_Attr);
  }
}

// Rows are matched by number and none are added: the target must already have its rows, and those
// beyond its end are skipped.
void O_Abs_Detail_Class::Copy_Distr_Rows(O_Abs_Detail_Class& Target) const {
  for (int row = 0; row < Rows_Count(); ++row) Copy_Distr_Values(row, *Get_Row(row), Target);
}

// Goes through this object's dictionaries but looks up the column under the target's description
// name, so values can pass between details with different descriptions.
void O_Abs_Detail_Class::Copy_Distr_Values(int Row_No, const O_Flds& Flds, O_Abs_Detail_Class& Target) const {
  const O_module_Dict_List& dicts = Distr_Dict_List();
  for (int i = 0; i < dicts.count(); ++i) {
    const O_Dict* dict = dicts.Get_Item(i);
    const std::string id = Trim_Upper(dict->Id());
    const O_Fld* fld = Flds.Fld_Is_Exist("DA_" + id);
    // The "DA_" field is preferred; the dictionary's own field name serves field sets that do not
    // use the prefix.
    if (fld == nullptr) fld = Flds.Fld_Is_Exist(dict->AFld_Name());
    if (fld == nullptr) continue;
    O_Detail_Property* column = Target.Get_Col(distr_col_name(Target.Detail_Attr, id));
    if (column != nullptr && Row_No >= 0 && Row_No < column->Cells_Count()) column->Set_AsText(Row_No, fld->AsText());
  }
}

// ---------------------------------------------------------------------------
// What a description answers through the detail object attached to it
// (nothing, or an empty answer, before one is attached)

int O_Detailed_Attributes::Rows_Count() const { return F_Detail_Class ? F_Detail_Class->Rows_Count() : 0; }

// 0 also stands for a detail without columns, so in both cases it means that no row was added.
int O_Detailed_Attributes::Add_Empty_Row() { return F_Detail_Class ? F_Detail_Class->Add_Empty_Row() : 0; }

int O_Detailed_Attributes::Del_From_Disk() { return F_Detail_Class ? F_Detail_Class->Del_From_Disk() : 0; }

void O_Detailed_Attributes::Init_Data() {
  if (F_Detail_Class) F_Detail_Class->Init_Data();
}

void O_Detailed_Attributes::Init_Rows_Info() {
  if (F_Detail_Class) F_Detail_Class->Init_Rows_Info();
}

// Both descriptions need an attached detail; otherwise nothing is copied.
void O_Detailed_Attributes::Append_Detail(const O_Detailed_Attributes& D) {
  if (F_Detail_Class && D.F_Detail_Class) F_Detail_Class->Append_Detail(*D.F_Detail_Class);
}

T_Logic O_Detailed_Attributes::Empty_Row(int Row_No) const {
  return F_Detail_Class ? F_Detail_Class->Empty_Row(Row_No) : kLogicTrue;
}

}  // namespace vdo

// ---------------------------------------------------------------------------
// The column's link to its description

void vdo::O_Detail_Property::SetDetailed_Attributes(O_Detailed_Attributes* v) {
  // If the description has no detail object yet, only the link is kept, and `Attach_Attributes`
  // collects the column later from the master's components. The column needs its name before this
  // call, because `Add_Prop` compares names.
  F_Detailed_Attributes = v;
  if (v != nullptr && v->Detail_Class() != nullptr) v->Detail_Class()->Add_Prop(*this);
}
