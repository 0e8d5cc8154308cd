// The in-memory table's structure and cells: cell conversions by column
// type, packed rows, columns, column lookup, and every cell accessor.
#include "core/data_table.h"

#include <cstring>

#include "core/date_text.h"
#include "core/number.h"
#include "core/param_list.h"
#include "core/predicates.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Cell conversions

std::string_view Default_Cell_Text(T_Data_Type Data_Type) {
  return (Data_Type == IS_NUMBER || Data_Type == IS_LOGIC) ? std::string_view("0") : std::string_view();
}

bool cell_text_is_raw(T_Data_Type t) { return t == IS_TEXT || t == IS_NUMBER || t == IS_MEMO || t == IS_DATE; }

std::string cell_text(std::string_view cell, T_Data_Type t) {
  if (cell_text_is_raw(t)) return std::string(cell);
  if (t == IS_LOGIC) return std::string(1, Text2Logic(cell));
  return {};
}

long double cell_num(std::string_view cell, T_Data_Type t) {
  switch (t) {
    case IS_TEXT:
    case IS_LOGIC:
      return Text2Num(cell);
    case IS_NUMBER:
      return Text2Float(cell);
    case IS_DATE:
      return Date_Text2Serial(std::string(cell));
    default:
      return 0;
  }
}

std::string cell_date(std::string_view cell, T_Data_Type t) {
  return cell_text_is_raw(t) ? std::string(cell) : std::string();
}

T_Logic cell_logic(std::string_view cell, T_Data_Type t) {
  if (t == IS_TEXT || t == IS_NUMBER || t == IS_LOGIC) return Text2Logic(cell);
  return kLogicFalse;
}

std::optional<std::string> cell_from_text(T_Data_Type t, std::string_view v) {
  if (cell_text_is_raw(t)) return std::string(v);
  if (t == IS_LOGIC) return std::string(1, Text2Logic(v));
  return std::nullopt;
}

std::optional<std::string> cell_from_num(T_Data_Type t, long double v) {
  switch (t) {
    case IS_TEXT:
    case IS_LOGIC:
      return Num2Text(v);
    case IS_NUMBER:
      return Float2Text(v);
    case IS_DATE:
      return Serial2Greg_Text(v);
    default:
      return std::nullopt;
  }
}

// A memo cell takes the date text as it takes any text, so that what
// Set_AsDate writes is what Get_AsDate reads back.
std::optional<std::string> cell_from_date(T_Data_Type t, std::string_view v) {
  if (cell_text_is_raw(t)) return std::string(v);
  if (t == IS_LOGIC) return std::string("0");
  return std::nullopt;
}

std::optional<std::string> cell_from_logic(T_Data_Type t, T_Logic v) {
  switch (t) {
    case IS_TEXT:
    case IS_LOGIC:
      return std::string(1, v);
    case IS_NUMBER:
      return std::string(1, Text2Logic(std::string(1, v)));
    case IS_DATE:
      return std::string();
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------------------
// O_Data_Value

std::unique_ptr<O_Data_Value> O_Data_Value::Create_Value_With_Type(T_Data_Type Data_Type) {
  return std::make_unique<O_Data_Value>(std::string(Default_Cell_Text(Data_Type)));
}

void O_Data_Value::init(T_Data_Type Col_Data_Type) { Value = Default_Cell_Text(Col_Data_Type); }

std::string O_Data_Value::Get_AsText(T_Data_Type t) const { return cell_text(Value, t); }
long double O_Data_Value::Get_AsNum(T_Data_Type t) const { return cell_num(Value, t); }
std::string O_Data_Value::Get_AsDate(T_Data_Type t) const { return cell_date(Value, t); }
T_Logic O_Data_Value::Get_AsLogic(T_Data_Type t) const { return cell_logic(Value, t); }
int O_Data_Value::Get_Asint(T_Data_Type t) const { return Num2Int(Get_AsNum(t)); }
bool O_Data_Value::Get_Asboolean(T_Data_Type t) const { return Get_AsLogic(t) == kLogicTrue; }

void O_Data_Value::Set_AsText(T_Data_Type t, std::string_view V) {
  if (auto s = cell_from_text(t, V)) Value = std::move(*s);
}
void O_Data_Value::Set_AsNum(T_Data_Type t, long double V) {
  if (auto s = cell_from_num(t, V)) Value = std::move(*s);
}
void O_Data_Value::Set_AsDate(T_Data_Type t, std::string_view V) {
  if (auto s = cell_from_date(t, V)) Value = std::move(*s);
}
void O_Data_Value::Set_AsLogic(T_Data_Type t, T_Logic V) {
  if (auto s = cell_from_logic(t, V)) Value = std::move(*s);
}
void O_Data_Value::Set_Asboolean(T_Data_Type t, bool V) { Set_AsLogic(t, V ? kLogicTrue : kLogicFalse); }

// ---------------------------------------------------------------------------
// O_Data_Cell

O_Data_Cell::operator bool() const {
  return f_table != nullptr && f_table->valid_row(f_row) && f_table->valid_col(f_col);
}

std::string O_Data_Cell::Value() const {
  return *this ? std::string(f_table->raw_cell(f_row, f_col)) : std::string();
}

void O_Data_Cell::Set_Value(std::string_view v) {
  if (*this) f_table->write_cell(f_row, f_col, v);
}

// ---------------------------------------------------------------------------
// O_Data_Row: [count][end of cell 0]...[end of cell n-1][texts]

std::uint32_t O_Data_Row::read_u32(std::size_t at) const {
  std::uint32_t v;
  std::memcpy(&v, f_data.data() + at, sizeof v);
  return v;
}

void O_Data_Row::write_u32(std::size_t at, std::uint32_t v) { std::memcpy(f_data.data() + at, &v, sizeof v); }

int O_Data_Row::count() const { return f_data.empty() ? 0 : static_cast<int>(read_u32(0)); }

std::string_view O_Data_Row::cell(int index) const {
  if (index < 0 || index >= count()) return {};
  const std::size_t i = static_cast<std::size_t>(index);
  const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
  const std::uint32_t end = read_u32(4 + 4 * i);
  return std::string_view(f_data.data() + text_start() + begin, end - begin);
}

std::string_view O_Data_Row::Get_Value(int Index) const {
  if (Index < 0 || Index >= count()) throw_argument_out_of_range();
  return cell(Index);
}

void O_Data_Row::Set_Value(int Index, std::string_view V) {
  if (Index < 0 || Index >= count()) throw_argument_out_of_range();
  if (!f_data.empty() && V.data() >= f_data.data() && V.data() < f_data.data() + f_data.size()) {
    const std::string copy(V);
    Set_Value(Index, copy);
    return;
  }
  const std::size_t i = static_cast<std::size_t>(Index);
  const std::size_t n = static_cast<std::size_t>(count());
  const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
  const std::uint32_t end = read_u32(4 + 4 * i);
  const std::size_t old_len = end - begin;
  if (old_len == V.size() && std::memcmp(f_data.data() + text_start() + begin, V.data(), V.size()) == 0) return;
  const std::size_t new_size = f_data.size() - old_len + V.size();
  if (new_size > f_data.capacity()) {
    // Grow by a quarter rather than doubling: rows are written a few cells
    // at a time and then mostly read, so the slack would stay unused.
    std::string grown;
    grown.reserve(new_size + new_size / 4);
    grown.append(f_data, 0, text_start() + begin);
    grown.append(V);
    grown.append(f_data, text_start() + end);
    f_data.swap(grown);
  } else {
    f_data.replace(text_start() + begin, old_len, V.data(), V.size());
  }
  const std::uint32_t grow = static_cast<std::uint32_t>(V.size() - old_len);  // wraps for a shrink
  for (std::size_t j = i; j < n; ++j) write_u32(4 + 4 * j, read_u32(4 + 4 * j) + grow);
}

void O_Data_Row::append_cell(std::string_view text) {
  if (!f_data.empty() && text.data() >= f_data.data() && text.data() < f_data.data() + f_data.size()) {
    const std::string copy(text);
    append_cell(copy);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(count());
  if (n == 0) {
    f_data.assign(8, '\0');
    write_u32(0, 1);
    write_u32(4, static_cast<std::uint32_t>(text.size()));
    f_data.append(text);
    return;
  }
  const std::uint32_t last_end = read_u32(4 + 4 * (n - 1));
  f_data.insert(4 + 4 * n, 4, '\0');
  write_u32(4 + 4 * n, last_end + static_cast<std::uint32_t>(text.size()));
  write_u32(0, static_cast<std::uint32_t>(n + 1));
  f_data.append(text);
}

void O_Data_Row::remove_cell(int index) {
  if (index < 0 || index >= count()) throw_argument_out_of_range();
  const std::size_t i = static_cast<std::size_t>(index);
  const std::size_t n = static_cast<std::size_t>(count());
  if (n == 1) {
    f_data.clear();
    return;
  }
  const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
  const std::uint32_t end = read_u32(4 + 4 * i);
  const std::uint32_t len = end - begin;
  f_data.erase(text_start() + begin, len);
  for (std::size_t j = i + 1; j < n; ++j) write_u32(4 + 4 * j, read_u32(4 + 4 * j) - len);
  f_data.erase(4 + 4 * i, 4);
  write_u32(0, static_cast<std::uint32_t>(n - 1));
}

// ---------------------------------------------------------------------------
// O_Data_Row_List

O_Data_Row* O_Data_Row_List::Get_Item(int Index) {
  if (Index < 0 || Index >= count()) throw_argument_out_of_range();
  return &f_rows[Index];
}

const O_Data_Row* O_Data_Row_List::Get_Item(int Index) const {
  if (Index < 0 || Index >= count()) throw_argument_out_of_range();
  return &f_rows[Index];
}

void O_Data_Row_List::Set_Item(int Index, O_Data_Row Row) {
  O_Data_Row* replaced = Get_Item(Index);
  if (Row.count() != replaced->count()) throw_argument_out_of_range();
  *replaced = std::move(Row);
}

void O_Data_Row_List::Add_Col_Data(T_Data_Type Data_Type) {
  const std::string_view text = Default_Cell_Text(Data_Type);
  for (O_Data_Row& row : f_rows) row.append_cell(text);
}

int O_Data_Row_List::Remove_Col_Data(int Index) {
  if (f_rows.empty() || Index < 0 || Index >= f_rows.front().count()) return -1;
  for (O_Data_Row& row : f_rows)
    if (Index < row.count()) row.remove_cell(Index);
  return 0;
}

void O_Data_Row_List::Free_Row_Buffers() {
  for (O_Data_Row& row : f_rows) row.row_buffer_ref().free_object();
}

// ---------------------------------------------------------------------------
// O_Data_Column

void O_Data_Column::SetData_Type(T_Data_Type t) {
  F_Data_Type = t;
  if (f_data_table != nullptr) f_data_table->column_changed();
}

void O_Data_Column::SetId(std::string_view v) {
  F_Id = v;
  if (f_data_table != nullptr) f_data_table->column_changed();
}

void O_Data_Column::SetFld_Name(std::string_view v) {
  F_Fld_Name = v;
  if (f_data_table != nullptr) f_data_table->column_changed();
}

int O_Data_Column::col_index() const { return f_data_table != nullptr ? f_data_table->Columns().indexof(this) : -1; }

T_Logic O_Data_Column::empty_col_data() const {
  const int c = col_index();
  if (c < 0) return kLogicTrue;
  for (int r = 0; r < f_data_table->Rows_Count(); ++r)
    if (Not_Null_Value(cell_text(f_data_table->raw_cell(r, c), F_Data_Type))) return kLogicFalse;
  return kLogicTrue;
}

O_Data_Cell O_Data_Column::Row_Value(int Row_No) const {
  const int c = col_index();
  if (c < 0 || !f_data_table->valid_row(Row_No)) return {};
  return O_Data_Cell(f_data_table, Row_No, c);
}

std::string O_Data_Column::Get_asText(int Row_No) const {
  O_Data_Cell cell = Row_Value(Row_No);
  return cell ? cell_text(cell.Value(), F_Data_Type) : std::string();
}

void O_Data_Column::Set_asText(int Row_No, std::string_view V) {
  O_Data_Cell cell = Row_Value(Row_No);
  if (!cell) return;
  if (auto s = cell_from_text(F_Data_Type, V)) cell.Set_Value(*s);
}

long double O_Data_Column::Get_asNum(int Row_No) const {
  O_Data_Cell cell = Row_Value(Row_No);
  return cell ? cell_num(cell.Value(), F_Data_Type) : 0;
}

void O_Data_Column::Set_asNum(int Row_No, long double V) {
  O_Data_Cell cell = Row_Value(Row_No);
  if (!cell) return;
  if (auto s = cell_from_num(F_Data_Type, V)) cell.Set_Value(*s);
}

int O_Data_Column::Get_asInt(int Row_No) const { return Num2Int(Get_asNum(Row_No)); }
void O_Data_Column::Set_asInt(int Row_No, int V) { Set_asNum(Row_No, V); }
std::string O_Data_Column::Get_asDate(int Row_No) const { return Get_asText(Row_No); }
void O_Data_Column::Set_asDate(int Row_No, std::string_view V) { Set_asText(Row_No, V); }
T_Logic O_Data_Column::Get_asLogic(int Row_No) const { return Text2Logic(Get_asText(Row_No)); }
void O_Data_Column::Set_asLogic(int Row_No, T_Logic V) { Set_asText(Row_No, std::string(1, V)); }
bool O_Data_Column::Get_asboolean(int Row_No) const { return Get_asText(Row_No) == "1"; }
void O_Data_Column::Set_asboolean(int Row_No, bool V) { Set_asText(Row_No, V ? "1" : "0"); }

void O_Data_Column_List::Free_Col_Buffers() {
  for (int i = 0; i < count(); ++i)
    if (O_Data_Column* c = get_obj(i)) c->col_buffer_ref().free_object();
}

// ---------------------------------------------------------------------------
// O_Data_Table: lifetime, checks, lookup

O_Data_Table::~O_Data_Table() {
  f_index_list.clear_data();
  if (f_free_row_buffer) F_Rows.Free_Row_Buffers();
  if (f_free_col_buffer) F_Columns.Free_Col_Buffers();
  F_Rows.Clear();
  F_Columns.Clear();
}

void O_Data_Table::SetCurrent_Row(int v) {
  if (valid_row(v)) F_Current_Row = v;
}

void O_Data_Table::check_row(int Row_No) const {
  if (!valid_row(Row_No)) throw_argument_out_of_range();
}

void O_Data_Table::check_col(int Col_No) const {
  if (!valid_col(Col_No)) throw_argument_out_of_range();
}

void O_Data_Table::write_cell(int Row_No, int Col_No, std::string_view text) {
  F_Rows.rows()[Row_No].Set_Value(Col_No, text);
}

void O_Data_Table::column_changed() {
  f_col_map_valid = false;
  f_empty_row_valid = false;
}

void O_Data_Table::rebuild_col_map() const {
  f_col_map.clear();
  for (int i = 0; i < F_Columns.count(); ++i) {
    const O_Data_Column* c = F_Columns.Get_Item(i);
    f_col_map.try_emplace(Upper_Text(c->Id()), i);
    f_col_map.try_emplace(Upper_Text(c->Fld_Name()), i);
  }
  f_col_map_valid = true;
}

int O_Data_Table::Get_Col_Index(std::string_view Col_Id, bool with_message) const {
  if (!f_col_map_valid) rebuild_col_map();
  auto it = f_col_map.find(Col_Id);
  if (it != f_col_map.end()) return it->second;
  if (with_message) Debug_Message("COL ID  " + std::string(Col_Id) + " is not exist in Datatable");
  return -1;
}

O_Data_Column* O_Data_Table::Column(std::string_view Col_Id) const {
  const int c = Get_Col_Index(Col_Id);
  return c < 0 ? nullptr : F_Columns.Get_Item(c);
}

// ---------------------------------------------------------------------------
// Columns

O_Data_Column* O_Data_Table::Add_Column(std::string_view Col_Id, T_Data_Type Col_Data_Type, std::string_view Fld_Name) {
  if (O_Data_Column* found = Column(Col_Id)) return found;
  auto column = std::make_unique<O_Data_Column>();
  column->F_Id = Trim_Upper(Col_Id);
  column->F_Data_Type = Col_Data_Type;
  column->F_Fld_Name = Trim_Upper(Fld_Name);
  column->f_saved = kLogicTrue;
  column->f_data_table = this;
  O_Data_Column* added = column.get();
  F_Columns.add(std::move(column));
  F_Rows.Add_Col_Data(Col_Data_Type);
  const int index = F_Columns.count() - 1;
  f_col_map.try_emplace(added->F_Id, index);  // the map stays valid: earlier columns keep their keys
  f_col_map.try_emplace(added->F_Fld_Name, index);
  f_empty_row_valid = false;
  return added;
}

O_Data_Column* O_Data_Table::Add_Column(std::string_view Col_Id, std::string_view acaption, std::string_view lcaption,
                                        T_Data_Type Col_Data_Type, std::string_view Fld_Name) {
  O_Data_Column* c = Add_Column(Col_Id, Col_Data_Type, Fld_Name);
  c->Caption().SetAText(std::string(acaption));
  c->Caption().SetLText(std::string(lcaption));
  return c;
}

O_Data_Column* O_Data_Table::Add_Column_not_saved(std::string_view Col_Id, T_Data_Type Col_Data_Type,
                                                  std::string_view Fld_Name) {
  O_Data_Column* c = Add_Column(Col_Id, Col_Data_Type, Fld_Name);
  c->Setsaved(kLogicFalse);
  return c;
}

O_Data_Column* O_Data_Table::Add_text_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_TEXT, Col_Id); }

O_Data_Column* O_Data_Table::Add_text_Column(std::string_view Col_Id, std::string_view acaption,
                                             std::string_view lcaption) {
  return Add_Column(Col_Id, acaption, lcaption, IS_TEXT, Col_Id);
}

O_Data_Column* O_Data_Table::Add_num_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_NUMBER, Col_Id); }
O_Data_Column* O_Data_Table::Add_date_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_DATE, Col_Id); }
O_Data_Column* O_Data_Table::Add_logic_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_LOGIC, Col_Id); }

void O_Data_Table::fill_text_column_with_value(std::string_view col_id, std::string_view v) {
  int c = Get_Col_Index(col_id);
  if (c < 0) {
    Add_text_Column(col_id);
    c = Columns_Count() - 1;
  }
  const auto text = cell_from_text(F_Columns.Get_Item(c)->Data_Type(), v);
  if (!text) return;
  for (O_Data_Row& row : F_Rows.rows()) row.Set_Value(c, *text);
}

void O_Data_Table::fill_num_column_with_value(std::string_view col_id, long double v) {
  int c = Get_Col_Index(col_id);
  if (c < 0) {
    Add_num_Column(col_id);
    c = Columns_Count() - 1;
  }
  const auto text = cell_from_num(F_Columns.Get_Item(c)->Data_Type(), v);
  if (!text) return;
  for (O_Data_Row& row : F_Rows.rows()) row.Set_Value(c, *text);
}

O_Data_Column* O_Data_Table::Add_text_Column_with_value(std::string_view Col_Id, std::string_view v) {
  O_Data_Column* c = Add_text_Column(Col_Id);
  fill_text_column_with_value(Col_Id, v);
  return c;
}

O_Data_Column* O_Data_Table::Add_num_Column_with_value(std::string_view Col_Id, long double v) {
  O_Data_Column* c = Add_num_Column(Col_Id);
  fill_text_column_with_value(Col_Id, Float2Text(v));
  return c;
}

void O_Data_Table::init_column_data(std::string_view col_name, std::string_view init_val) {
  const int c = Get_Col_Index(col_name);
  if (c < 0) return;
  const auto text = cell_from_text(F_Columns.Get_Item(c)->Data_Type(), init_val);
  if (!text) return;
  for (O_Data_Row& row : F_Rows.rows()) row.Set_Value(c, *text);
}

void O_Data_Table::Clear_column_data(std::string_view col_name) {
  const int c = Get_Col_Index(col_name);
  if (c < 0) return;
  const std::string_view text = Default_Cell_Text(F_Columns.Get_Item(c)->Data_Type());
  for (O_Data_Row& row : F_Rows.rows()) row.Set_Value(c, text);
}

int O_Data_Table::Delete_Column_by_index(int Col_no) {
  if (!valid_col(Col_no)) return 0;
  F_Rows.Remove_Col_Data(Col_no);
  F_Columns.delete_free(Col_no);
  column_changed();
  return 0;
}

int O_Data_Table::Delete_Column(std::string_view Col_Id) {
  const int c = Get_Col_Index(Col_Id);
  if (c >= 0) Delete_Column_by_index(c);
  return 0;
}

int O_Data_Table::rename_column(std::string_view old_name, std::string_view new_name) {
  O_Data_Column* c = Column(old_name);
  if (c == nullptr) return -1;
  if (c->Fld_Name() == old_name) c->SetFld_Name(new_name);
  c->SetId(new_name);
  return 0;
}

int O_Data_Table::rename_column_by_index(int col_index, std::string_view new_name) {
  if (!valid_col(col_index)) return -1;
  O_Data_Column* c = F_Columns.Get_Item(col_index);
  if (c->Fld_Name() == c->Id()) c->SetFld_Name(new_name);
  c->SetId(new_name);
  return 0;
}

T_Logic O_Data_Table::Empty_col(std::string_view col_name) const {
  const O_Data_Column* c = Column(col_name);
  return c == nullptr ? kLogicTrue : c->empty_col_data();
}

T_Logic O_Data_Table::Empty_col_value(int col_no) const { return Get_Column_Item(col_no)->empty_col_data(); }

long double O_Data_Table::Column_Sum(std::string_view Col_Id) const {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0) return 0;
  const T_Data_Type t = F_Columns.Get_Item(c)->Data_Type();
  long double sum = 0;
  for (int r = 0; r < Rows_Count(); ++r) sum += cell_num(raw_cell(r, c), t);
  return sum;
}

// ---------------------------------------------------------------------------
// Rows

O_Data_Row O_Data_Table::New_Empty_Row() const {
  if (!f_empty_row_valid) {
    O_Data_Row row;
    for (int i = 0; i < Columns_Count(); ++i) row.append_cell(Default_Cell_Text(F_Columns.Get_Item(i)->Data_Type()));
    f_empty_row = row.f_data;
    f_empty_row_valid = true;
  }
  O_Data_Row row;
  row.f_data = f_empty_row;
  return row;
}

int O_Data_Table::Add_Empty_Row() {
  F_Rows.rows().push_back(New_Empty_Row());
  return Rows_Count();
}

int O_Data_Table::Insert_Empty_Row(int Before_Row) {
  if (Before_Row < 0 || Before_Row > Rows_Count()) throw_argument_out_of_range();
  F_Rows.rows().insert(F_Rows.rows().begin() + Before_Row, New_Empty_Row());
  return 0;
}

void O_Data_Table::Delete_Record(int Row_No) {
  if (valid_row(Row_No)) F_Rows.rows().erase(F_Rows.rows().begin() + Row_No);
}

void O_Data_Table::Swap_Rows(int Index1, int Index2) {
  check_row(Index1);
  check_row(Index2);
  std::swap(F_Rows.rows()[Index1], F_Rows.rows()[Index2]);
}

void O_Data_Table::Clear_Rows() { F_Rows.Clear(); }

void O_Data_Table::Clear() {
  F_Rows.Clear();
  F_Columns.Clear();
  column_changed();
}

T_Logic O_Data_Table::Empty_Row(int row_no) const {
  if (Columns_Count() == 0) return kLogicTrue;
  check_row(row_no);
  for (int c = 0; c < Columns_Count(); ++c)
    if (Not_Null_Value(Get_Value_astext(row_no, c))) return kLogicFalse;
  return kLogicTrue;
}

void* O_Data_Table::Get_Row_buffer(int row_no) const {
  return valid_row(row_no) ? F_Rows.rows()[row_no].row_buffer() : nullptr;
}

// ---------------------------------------------------------------------------
// Cells by index

O_Data_Cell O_Data_Table::Cell_Value(int Row_No, int Col_No) {
  check_row(Row_No);
  check_col(Col_No);
  return O_Data_Cell(this, Row_No, Col_No);
}

std::string O_Data_Table::Get_Value_astext(int Row_No, int Col_No) const {
  check_row(Row_No);
  check_col(Col_No);
  return cell_text(raw_cell(Row_No, Col_No), F_Columns.Get_Item(Col_No)->Data_Type());
}

long double O_Data_Table::Get_Value_asnum(int Row_No, int Col_No) const {
  check_row(Row_No);
  check_col(Col_No);
  return cell_num(raw_cell(Row_No, Col_No), F_Columns.Get_Item(Col_No)->Data_Type());
}

T_Logic O_Data_Table::Get_Value_aslogic(int Row_No, int Col_No) const {
  check_row(Row_No);
  check_col(Col_No);
  return cell_logic(raw_cell(Row_No, Col_No), F_Columns.Get_Item(Col_No)->Data_Type());
}

void O_Data_Table::Set_Value_astext(int Row_No, int Col_No, std::string_view V) {
  check_row(Row_No);
  check_col(Col_No);
  if (auto s = cell_from_text(F_Columns.Get_Item(Col_No)->Data_Type(), V)) write_cell(Row_No, Col_No, *s);
}

void O_Data_Table::Set_Value_asnum(int Row_No, int Col_No, long double V) {
  check_row(Row_No);
  check_col(Col_No);
  if (auto s = cell_from_num(F_Columns.Get_Item(Col_No)->Data_Type(), V)) write_cell(Row_No, Col_No, *s);
}

void O_Data_Table::Set_Value_aslogic(int Row_No, int Col_No, T_Logic V) {
  check_row(Row_No);
  check_col(Col_No);
  if (auto s = cell_from_logic(F_Columns.Get_Item(Col_No)->Data_Type(), V)) write_cell(Row_No, Col_No, *s);
}

// ---------------------------------------------------------------------------
// Cells by column id

std::string O_Data_Table::Get_Cell_AsText(std::string_view Col_Id, int Row_No) const {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return {};
  return cell_text(raw_cell(Row_No, c), F_Columns.Get_Item(c)->Data_Type());
}

long double O_Data_Table::Get_Cell_AsNum(std::string_view Col_Id, int Row_No) const {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return 0;
  return cell_num(raw_cell(Row_No, c), F_Columns.Get_Item(c)->Data_Type());
}

int O_Data_Table::Get_Cell_AsInt(std::string_view Col_Id, int Row_No) const {
  return Num2Int(Get_Cell_AsNum(Col_Id, Row_No));
}

std::string O_Data_Table::Get_Cell_AsDate(std::string_view Col_Id, int Row_No) const {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return {};
  return cell_date(raw_cell(Row_No, c), F_Columns.Get_Item(c)->Data_Type());
}

T_Logic O_Data_Table::Get_Cell_AsLogic(std::string_view Col_Id, int Row_No) const {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return kLogicFalse;
  return cell_logic(raw_cell(Row_No, c), F_Columns.Get_Item(c)->Data_Type());
}

bool O_Data_Table::Get_Cell_Asboolean(std::string_view Col_Id, int Row_No) const {
  return Get_Cell_AsLogic(Col_Id, Row_No) == kLogicTrue;
}

void O_Data_Table::Set_Cell_AsText(std::string_view Col_Id, int Row_No, std::string_view V) {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return;
  if (auto s = cell_from_text(F_Columns.Get_Item(c)->Data_Type(), V)) write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_AsNum(std::string_view Col_Id, int Row_No, long double V) {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return;
  if (auto s = cell_from_num(F_Columns.Get_Item(c)->Data_Type(), V)) write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_AsInt(std::string_view Col_Id, int Row_No, int V) { Set_Cell_AsNum(Col_Id, Row_No, V); }

void O_Data_Table::Set_Cell_AsDate(std::string_view Col_Id, int Row_No, std::string_view V) {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return;
  if (auto s = cell_from_date(F_Columns.Get_Item(c)->Data_Type(), V)) write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_AsLogic(std::string_view Col_Id, int Row_No, T_Logic V) {
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return;
  if (auto s = cell_from_logic(F_Columns.Get_Item(c)->Data_Type(), V)) write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_Asboolean(std::string_view Col_Id, int Row_No, bool V) {
  Set_Cell_AsLogic(Col_Id, Row_No, V ? kLogicTrue : kLogicFalse);
}

// ---------------------------------------------------------------------------
// Cells by column id, adding a missing column

std::string O_Data_Table::Get_Text(std::string_view Col_Id, int Row_No) {
  int c = Get_Col_Index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = Columns_Count() - 1;
  }
  return Get_Value_astext(Row_No, c);
}

void O_Data_Table::Set_Text(std::string_view Col_Id, int Row_No, std::string_view V) {
  int c = Get_Col_Index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = Columns_Count() - 1;
  }
  Set_Value_astext(Row_No, c, V);
}

long double O_Data_Table::Get_Num(std::string_view Col_Id, int Row_No) {
  int c = Get_Col_Index(Col_Id);
  if (c < 0) {
    Add_num_Column(Col_Id);
    c = Columns_Count() - 1;
  }
  return Get_Value_asnum(Row_No, c);
}

void O_Data_Table::Set_Num(std::string_view Col_Id, int Row_No, long double V) {
  Add_num_Column(Col_Id);
  Set_Cell_AsNum(Col_Id, Row_No, V);
}

int O_Data_Table::Get_Int(std::string_view Col_Id, int Row_No) {
  Add_num_Column(Col_Id);
  return Get_Cell_AsInt(Col_Id, Row_No);
}

void O_Data_Table::Set_Int(std::string_view Col_Id, int Row_No, int V) {
  Add_num_Column(Col_Id);
  Set_Cell_AsNum(Col_Id, Row_No, V);
}

std::string O_Data_Table::Get_Date(std::string_view Col_Id, int Row_No) {
  Add_date_Column(Col_Id);
  return Get_Cell_AsDate(Col_Id, Row_No);
}

void O_Data_Table::Set_Date(std::string_view Col_Id, int Row_No, std::string_view V) {
  Add_date_Column(Col_Id);
  Set_Cell_AsDate(Col_Id, Row_No, V);
}

T_Logic O_Data_Table::Get_Logic(std::string_view Col_Id, int Row_No) {
  Add_logic_Column(Col_Id);
  return Get_Cell_AsLogic(Col_Id, Row_No);
}

void O_Data_Table::Set_Logic(std::string_view Col_Id, int Row_No, T_Logic V) {
  Add_logic_Column(Col_Id);
  Set_Cell_AsLogic(Col_Id, Row_No, V);
}

bool O_Data_Table::Get_boolean(std::string_view Col_Id, int Row_No) {
  Add_logic_Column(Col_Id);
  return Get_Cell_Asboolean(Col_Id, Row_No);
}

void O_Data_Table::Set_boolean(std::string_view Col_Id, int Row_No, bool V) {
  Add_logic_Column(Col_Id);
  Set_Cell_Asboolean(Col_Id, Row_No, V);
}

long double O_Data_Table::add_Num(std::string_view Col_Id, int Row_No, long double val) {
  const long double v = Get_Num(Col_Id, Row_No) + val;
  Set_Cell_AsNum(Col_Id, Row_No, v);
  return v;
}

long double O_Data_Table::subtract_Num(std::string_view Col_Id, int Row_No, long double val) {
  const long double v = Get_Num(Col_Id, Row_No) - val;
  Set_Cell_AsNum(Col_Id, Row_No, v);
  return v;
}

// ---------------------------------------------------------------------------
// Cells as objects

O_Data_Cell O_Data_Table::Get_Data_value(std::string_view Col_Id, int Row_No) {
  return Get_Data_value_by_index(Get_Col_Index(Col_Id), Row_No);
}

O_Data_Cell O_Data_Table::Get_Data_value_by_index(int Col_Index, int Row_No) {
  if (!valid_col(Col_Index) || !valid_row(Row_No)) return {};
  return O_Data_Cell(this, Row_No, Col_Index);
}

void O_Data_Table::Set_Data_value(std::string_view Col_Id, int Row_No, const O_Data_Value& V) {
  Get_Data_value(Col_Id, Row_No).Assign(V);
}

void O_Data_Table::Set_Data_value_by_index(int Col_Index, int Row_No, const O_Data_Value& V) {
  Get_Data_value_by_index(Col_Index, Row_No).Assign(V);
}

std::unique_ptr<O_Value> O_Data_Table::Get_Cell_Value(std::string_view Col_Id, int Row_No) const {
  auto value = std::make_unique<O_Value>(IS_TEXT);
  const int c = Get_Col_Index(Col_Id);
  if (c < 0 || !valid_row(Row_No)) return value;
  const T_Data_Type t = F_Columns.Get_Item(c)->Data_Type();
  value->SetData_Type(t);
  if (t == IS_MEMO)
    value->SetText(std::string(raw_cell(Row_No, c)));
  else
    value->SetAsText(cell_text(raw_cell(Row_No, c), t));
  return value;
}

int O_Data_Table::Set_Cell_Value(std::string_view Col_Id, int Row_No, const O_Value& V) {
  if (!valid_row(Row_No)) return -1194;
  Add_Column(Col_Id, V.Data_Type(), Col_Id);
  switch (V.Data_Type()) {
    case IS_TEXT:
      Set_Cell_AsText(Col_Id, Row_No, V.AsText());
      break;
    case IS_NUMBER:
      Set_Cell_AsNum(Col_Id, Row_No, V.AsNum());
      break;
    case IS_MEMO:
      Set_Cell_AsText(Col_Id, Row_No, V.Text());
      break;
    case IS_DATE:
      Set_Cell_AsDate(Col_Id, Row_No, V.AsDate());
      break;
    case IS_LOGIC:
      Set_Cell_AsLogic(Col_Id, Row_No, V.AsLogic());
      break;
    default:
      break;
  }
  return 0;
}

// A memo value is written through its raw text, as `Set_Cell_Value` does.
void O_Data_Table::Set_Current_value(std::string_view Col_Id, const O_Value& V) {
  if (Get_Col_Index(Col_Id) < 0 || !valid_row(F_Current_Row)) return;
  Set_Cell_Value(Col_Id, F_Current_Row, V);
}

// ---------------------------------------------------------------------------
// Parameters inside a cell

void O_Data_Table::set_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No, std::string_view V) {
  int c = Get_Col_Index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = Columns_Count() - 1;
  }
  o_param_list params;
  params.set_Text(Get_Value_astext(Row_No, c));
  params.add_param_text(param_id, V);
  Set_Value_astext(Row_No, c, params.Text());
}

std::string O_Data_Table::get_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No) {
  int c = Get_Col_Index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = Columns_Count() - 1;
  }
  o_param_list params;
  params.set_Text(Get_Value_astext(Row_No, c));
  return params.get_param_text(param_id);
}

}  // namespace vdo
