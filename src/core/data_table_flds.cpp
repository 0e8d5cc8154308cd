// The in-memory table and field lists: rows to and from field lists, copies
// of structure and rows between tables, and a column's texts as a list.
//
// Copies by cell move the stored texts unchanged, without conversion, even
// between columns of different types; copies through field lists convert
// through the fields' values.
#include <unordered_set>

#include "core/data_table.h"
#include "core/data_table_impl.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Rows and field lists

void O_Data_Table::fill_Row_Flds(int Row_No, T_Logic mode, O_Flds& flds) const {
  const data_table_impl& d = data_table_impl::of(*this);
  // The list is emptied before the mode is checked, so a mode that is neither true nor false gives
  // an empty list, not the caller's old fields.
  flds.clear_data();
  if (mode != kLogicFalse && mode != kLogicTrue) return;
  // A row number outside the table is not refused: the fields are still made with their names and
  // types, but get no values.
  const bool valid = d.valid_row(Row_No);
  for (int c = 0; c < d.col_count(); ++c) {
    const O_Data_Column* col = d.columns.Get_Item(c);
    // True keeps only the columns whose saved() is true, while false takes every column. With
    // columns skipped, a field's position in the list no longer equals its column's index.
    if (mode == kLogicTrue && col->saved() != kLogicTrue) continue;
    const T_Data_Type t = col->Data_Type();
    auto fld = O_Fld::Create(col->Id(), t);
    if (valid) {
      const std::string_view cell = d.raw_cell(Row_No, c);
      switch (t) {
        case IS_TEXT:
        case IS_MEMO:
          fld->SetAsText(cell_text(cell, t));
          break;
        case IS_NUMBER:
          fld->SetAsNum(cell_num(cell, t));
          break;
        case IS_DATE:
          fld->SetAsDate(cell_date(cell, t));
          break;
        case IS_LOGIC:
          fld->SetAsLogic(cell_logic(cell, t));
          break;
        default:
          break;
      }
    }
    flds.Add_Force(std::move(fld));
  }
}

std::unique_ptr<O_Flds> O_Data_Table::new_Row_Flds(int Row_No, T_Logic mode) const {
  auto flds = std::make_unique<O_Flds>();
  fill_Row_Flds(Row_No, mode, *flds);
  return flds;
}

// Reads from the current row. An unknown column gives null, so callers must check the result; a
// known column with no valid current row gives a field with no value set.
std::unique_ptr<O_Fld> O_Data_Table::Get_Fld(std::string_view Fld_Name) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Fld_Name);
  if (c < 0) return nullptr;
  const T_Data_Type t = d.col_type(c);
  // The field carries the name as the caller passed it, not the column's own Id.
  auto fld = O_Fld::Create(std::string(Fld_Name), t);
  if (d.valid_row(d.current_row)) fld->SetAsText(cell_text(d.raw_cell(d.current_row, c), t));
  return fld;
}

std::unique_ptr<O_Flds> O_Data_Table::columns_as_flds() const {
  const data_table_impl& d = data_table_impl::of(*this);
  auto flds = std::make_unique<O_Flds>();
  for (int c = 0; c < d.col_count(); ++c) {
    const O_Data_Column* col = d.columns.Get_Item(c);
    flds->Add_Force(O_Fld::Create(col->Id(), col->Data_Type()));
  }
  return flds;
}

void O_Data_Table::Create_Struct_From_Flds(const O_Flds& Flds) {
  // The field's name serves both as the column's id and as its field name.
  for (int i = 0; i < Flds.count(); ++i)
    if (const O_Fld* f = Flds.Get(i)) Add_Column(f->Name(), f->Data_Type(), f->Name());
}

int O_Data_Table::Add_Row_From_Flds(const O_Flds& Rec_Flds) {
  // Add_Empty_Row's result is one more than the new row's index: a result of 3 means row 2.
  const int row = Add_Empty_Row() - 1;
  Update_Row_With_Flds(row, Rec_Flds);
  return row;
}

void O_Data_Table::Update_Row_With_Flds(int Row_No, const O_Flds& Rec_Flds) {
  data_table_impl& d = data_table_impl::of(*this);
  if (!d.valid_row(Row_No)) return;
  for (int i = 0; i < Rec_Flds.count(); ++i) {
    const O_Fld* f = Rec_Flds.Get(i);
    // A field without a value leaves its cell untouched, so in a row just added by
    // Add_Row_From_Flds the cell keeps what Add_Empty_Row put there.
    if (f != nullptr && f->Value() != nullptr) Set_Cell_Value(f->Name(), Row_No, *f->Value());
  }
}

int O_Data_Table::fill_row_from_flds(const O_Flds& flds, int row_no) {
  for (int i = 0; i < flds.count(); ++i) {
    const O_Fld* f = flds.Get(i);
    if (f == nullptr) continue;
    O_Data_Column* col = Column(f->Name());
    // Unlike Update_Row_With_Flds, a field with no matching column gets one here, with the field's
    // own type. The value then goes in as text, whatever that type is.
    if (col == nullptr) col = Add_Column(f->Name(), f->Data_Type(), f->Name());
    col->Set_asText(row_no, f->AsText());
  }
  return 0;
}

void O_Data_Table::fill_data_table2flds_list(std::string_view fld_id_prefix, O_Flds_list& v) const {
  const data_table_impl& d = data_table_impl::of(*this);
  for (int r = 0; r < d.row_count(); ++r) {
    auto flds = Row_As_Flds(r);
    // Rows that give no fields are left out, so a position in v need not equal the row number. The
    // id built below follows the row, counted from 1: row 0 gets the number 1.
    if (flds->count() < 1) continue;
    if (!fld_id_prefix.empty()) flds->Setid(std::string(fld_id_prefix) + "_" + Float2Text(r + 1));
    // The list takes ownership of the fields. v is not cleared first, so rows are added after what
    // it already holds.
    v.Add(std::move(flds));
  }
}

std::unique_ptr<O_Flds_list> O_Data_Table::data_table2flds_list() const {
  auto list = std::make_unique<O_Flds_list>();
  fill_data_table2flds_list("", *list);
  return list;
}

void O_Data_Table::flds_list2data_table(const O_Flds_list& flds_list) {
  if (flds_list.count() == 0) return;
  // Only the first field list shapes the columns; the later ones just supply rows.
  if (const O_Flds* first = flds_list.Get(0)) Create_Struct_From_Flds(*first);
  for (int i = 0; i < flds_list.count(); ++i)
    if (const O_Flds* flds = flds_list.Get(i)) Add_Row_From_Flds(*flds);
}

// ---------------------------------------------------------------------------
// Copies between tables

int O_Data_Table::create_structure_from_table(const O_Data_Table& data_table) {
  for (int c = 0; c < data_table.Columns_Count(); ++c) {
    const O_Data_Column* col = data_table.Get_Column_Item(c);
    // Id, type and field name are all that is handed over; other column settings, such as saved(),
    // are not.
    Add_Column(col->Id(), col->Data_Type(), col->Fld_Name());
  }
  return 0;
}

int O_Data_Table::copy_structure_from_table(const O_Data_Table& data_table) {
  // This test must come before Clear(), which would otherwise wipe the very table being copied.
  if (&data_table == this) return 0;
  Clear();
  return create_structure_from_table(data_table);
}

int O_Data_Table::copy_data_from_table(const O_Data_Table& data_table) {
  data_table_impl& d = data_table_impl::of(*this);
  const int from_cols = data_table.Columns_Count();
  // Cells are matched by position, not by Id or type, so this table needs at least as many columns
  // as the other. With 3 columns there and 5 here, columns 3 and 4 get default cells; with 2 here
  // it throws before any row is added.
  if (d.col_count() < from_cols) throw_argument_out_of_range();
  const data_table_impl& from = data_table_impl::of(data_table);
  const int n = from.row_count();
  // The new rows are built aside and appended in one go, so the source rows are not read while
  // this table's vector grows, even when both tables are the same.
  std::vector<O_Data_Row> copies;
  copies.reserve(n);
  for (int r = 0; r < n; ++r) {
    O_Data_Row row;
    row.f_data = from.rows.rows()[r].f_data;
    // Columns this table has beyond the other's get default cells, so every
    // row keeps one cell per column.
    for (int c = from_cols; c < d.col_count(); ++c)
      row.append_cell(Default_Cell_Text(d.col_type(c)));
    copies.push_back(std::move(row));
  }
  std::vector<O_Data_Row>& rows = d.rows.rows();
  rows.insert(rows.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
  return 0;
}

int O_Data_Table::copy_from_table(const O_Data_Table& data_table) {
  if (&data_table == this) return 0;
  // Structure goes first: it gives this table the columns that copy_data_from_table demands.
  copy_structure_from_table(data_table);
  return copy_data_from_table(data_table);
}

void O_Data_Table::update_structure_from_table(const O_Data_Table& from_Data_Table) {
  data_table_impl& d = data_table_impl::of(*this);
  for (int c = 0; c < from_Data_Table.Columns_Count(); ++c) {
    const O_Data_Column* col = from_Data_Table.Get_Column_Item(c);
    // A column whose Id already exists here is kept as it is, even if its type differs from the
    // other table's.
    if (d.col_index(col->Id()) < 0) Add_Column(col->Id(), col->Data_Type(), col->Fld_Name());
  }
}

// A row outside the other table has no cells to copy: nothing is added.
int O_Data_Table::Append_row_from_Data_Table(const O_Data_Table& from_Data_Table, int from_row) {
  data_table_impl& d = data_table_impl::of(*this);
  const data_table_impl& from = data_table_impl::of(from_Data_Table);
  if (!from.valid_row(from_row)) return -1;
  const int row = Add_Empty_Row() - 1;
  for (int c = 0; c < d.col_count(); ++c) {
    const int from_col = from.col_index(d.columns.Get_Item(c)->Id());
    // Columns are matched by Id. With A, B, C here and C, A there, A is read from column 1, C from
    // column 0, and B keeps the empty row's cell.
    if (from_col >= 0) d.write_cell(row, c, from.raw_cell(from_row, from_col));
  }
  return row;
}

void O_Data_Table::Append_from_Table(const O_Data_Table& Data_Table) {
  data_table_impl& d = data_table_impl::of(*this);
  create_structure_from_table(Data_Table);
  // The pairs are worked out once, after the columns have been created, so the row loop needs no
  // lookups by Id.
  std::vector<std::pair<int, int>> pairs;  // (other column, this column)
  for (int c = 0; c < Data_Table.Columns_Count(); ++c) {
    const int here = d.col_index(Data_Table.Get_Column_Item(c)->Id());
    if (here >= 0) pairs.emplace_back(c, here);
  }
  const data_table_impl& from = data_table_impl::of(Data_Table);
  const int n = from.row_count();
  for (int r = 0; r < n; ++r) {
    const int row = Add_Empty_Row() - 1;
    for (const auto& [from_col, here] : pairs) d.write_cell(row, here, from.raw_cell(r, from_col));
  }
}

void O_Data_Table::Assign2table(O_Data_Table& Data_Table) const {
  // Clearing the target would destroy the source if both were the same table.
  if (&Data_Table == this) return;
  Data_Table.Clear();
  Data_Table.Append_from_Table(*this);
}

void O_Data_Table::Append_Data_Table(O_Data_Table& Data_Table) {
  data_table_impl& d = data_table_impl::of(*this);
  if (&Data_Table == this) {
    // Walking the table while appending to it would never reach its end:
    // append a copy of the rows as they stand.
    O_Data_Table copy;
    copy.copy_from_table(*this);
    // This recurses only once, since copy is a different object.
    Append_Data_Table(copy);
    // The cursor ends one past the last row: 4 rows become 8, and current_row is set to 8.
    d.current_row = d.row_count();
    return;
  }
  // No columns are added here, unlike Append_from_Table: a column of the other table without a
  // match by Id is dropped.
  std::vector<std::pair<int, int>> pairs;  // (other column, this column)
  for (int c = 0; c < Data_Table.Columns_Count(); ++c) {
    const int here = d.col_index(Data_Table.Get_Column_Item(c)->Id());
    if (here >= 0) pairs.emplace_back(c, here);
  }
  // The walk uses the other table's own cursor and leaves it at the end, which is why that table
  // is not const.
  for (Data_Table.First(); Data_Table.Eof() == kLogicFalse; Data_Table.Next()) {
    const int row = Add_Empty_Row() - 1;
    for (const auto& [from_col, here] : pairs)
      d.write_cell(row, here, data_table_impl::of(Data_Table).raw_cell(Data_Table.Current_Row(), from_col));
  }
}

// ---------------------------------------------------------------------------
// A column's texts as a list

int O_Data_Table::col_data2text_list(std::string_view Col_Id, TStringList& list) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  // An unknown column returns before the list is cleared, so the caller's old entries stay. The
  // result is 0 either way and does not tell the cases apart.
  if (c < 0) return 0;
  const T_Data_Type t = d.col_type(c);
  list.clear();
  list.reserve(d.row_count());
  // Each row adds one entry, so an entry's index is its row number.
  for (int r = 0; r < d.row_count(); ++r) list.push_back(cell_text(d.raw_cell(r, c), t));
  return 0;
}

TStringList O_Data_Table::col_data_as_text_list(std::string_view Col_Id) const {
  // Starting from a fresh list means an unknown column gives an empty result.
  TStringList list;
  col_data2text_list(Col_Id, list);
  return list;
}

int O_Data_Table::col_data2unique_text_list(std::string_view Col_Id, TStringList& list) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0) return 0;
  const T_Data_Type t = d.col_type(c);
  list.clear();
  std::unordered_set<std::string> seen;  // upper-cased texts already listed
  for (int r = 0; r < d.row_count(); ++r) {
    std::string text = cell_text(d.raw_cell(r, c), t);
    // Texts that differ only in case count as one, and the first spelling met is kept in row
    // order: "Abc", "ABC", "x" gives "Abc", "x". The upper-cased key is made before text is moved
    // away.
    if (seen.insert(Upper_Text(text)).second) list.push_back(std::move(text));
  }
  return 0;
}

TStringList O_Data_Table::col_data_as_unique_text_list(std::string_view Col_Id) const {
  TStringList list;
  col_data2unique_text_list(Col_Id, list);
  return list;
}

}  // namespace vdo
