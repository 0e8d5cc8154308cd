// The in-memory table's own operations on its working parts: lifetime,
// column lookup, columns, rows and every cell accessor, with the cell
// references and columns that reach into a table.
#include "core/data_table_impl.h"

#include "core/number.h"
#include "core/param_list.h"
#include "core/predicates.h"
#include "core/text.h"
#include "core/status.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_Data_Cell

O_Data_Cell::operator bool() const {
  // A cell reference is a table pointer with a row and a column number, so it is checked against
  // the table's present size at each use. A reference to row 5 turns false once the table has
  // shrunk to five rows, but after an earlier row is deleted it simply names whichever row now
  // sits at that position. The pointer itself cannot be checked, so the reference must not outlive
  // the table.
  if (f_table == nullptr) return false;
  const data_table_impl& d = data_table_impl::of(*f_table);
  return d.valid_row(f_row) && d.valid_col(f_col);
}

// Returns a copy of the stored form, without the conversion by column type that `cell_text` does.
// A reference that names no cell gives an empty string.
std::string O_Data_Cell::Value() const {
  return *this ? std::string(data_table_impl::of(*f_table).raw_cell(f_row, f_col)) : std::string();
}

// Takes text already in stored form: callers holding a display text or a number convert it first
// with the `cell_from_...` functions. A write through an invalid reference is dropped silently.
void O_Data_Cell::Set_Value(std::string_view v) {
  if (*this) data_table_impl::of(*f_table).write_cell(f_row, f_col, v);
}

// ---------------------------------------------------------------------------
// O_Data_Column

void O_Data_Column::SetData_Type(T_Data_Type t) {
  // Cells already stored are not converted here; later reads interpret the same text by the new
  // type. The owning table is told because its lookup entries and its prepared empty row both
  // depend on column types.
  F_Data_Type = t;
  if (f_data_table != nullptr) data_table_impl::of(*f_data_table).column_changed();
}

// The id is kept exactly as given, unlike in `Add_Column`, which trims and uppercases it.
// `rebuild_col_map` allows for such ids when it decides which may be matched by the shortcut.
void O_Data_Column::SetId(std::string_view v) {
  F_Id = v;
  if (f_data_table != nullptr) data_table_impl::of(*f_data_table).column_changed();
}

void O_Data_Column::SetFld_Name(std::string_view v) {
  F_Fld_Name = v;
  if (f_data_table != nullptr) data_table_impl::of(*f_data_table).column_changed();
}

// The position is asked of the list on each call rather than stored, so it stays right when
// earlier columns are deleted. A column that belongs to no table answers -1.
int O_Data_Column::col_index() const { return f_data_table != nullptr ? f_data_table->Columns().indexof(this) : -1; }

// A column outside a table, or in a table with no rows, counts as empty. The scan stops at the
// first cell whose converted text is not null.
T_Logic O_Data_Column::empty_col_data() const {
  const int c = col_index();
  if (c < 0) return kLogicTrue;
  const data_table_impl& d = data_table_impl::of(*f_data_table);
  for (int r = 0; r < d.row_count(); ++r)
    if (Not_Null_Value(cell_text(d.raw_cell(r, c), F_Data_Type))) return kLogicFalse;
  return kLogicTrue;
}

// The default cell returned for a bad row or a detached column tests false, and the accessors
// below rely on that test instead of checking the range themselves.
O_Data_Cell O_Data_Column::Row_Value(int Row_No) const {
  const int c = col_index();
  if (c < 0 || !data_table_impl::of(*f_data_table).valid_row(Row_No)) return {};
  return O_Data_Cell(f_data_table, Row_No, c);
}

std::string O_Data_Column::Get_asText(int Row_No) const {
  O_Data_Cell cell = Row_Value(Row_No);
  return cell ? cell_text(cell.Value(), F_Data_Type) : std::string();
}

void O_Data_Column::Set_asText(int Row_No, std::string_view V) {
  O_Data_Cell cell = Row_Value(Row_No);
  if (!cell) return;
  // When the text has no stored form for this type the conversion yields nothing, and the cell
  // keeps its old content.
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

// The integer, date, logic and boolean forms are thin layers over the text and number accessors,
// so they share their handling of missing rows: reads start from an empty text or 0, and writes do
// nothing.
int O_Data_Column::Get_asInt(int Row_No) const { return Num2Int(Get_asNum(Row_No)); }
void O_Data_Column::Set_asInt(int Row_No, int V) { Set_asNum(Row_No, V); }
std::string O_Data_Column::Get_asDate(int Row_No) const { return Get_asText(Row_No); }
void O_Data_Column::Set_asDate(int Row_No, std::string_view V) { Set_asText(Row_No, V); }
T_Logic O_Data_Column::Get_asLogic(int Row_No) const { return Text2Logic(Get_asText(Row_No)); }
// A `T_Logic` is a single character, so it travels as a text of length one and is then converted
// by the column's type.
void O_Data_Column::Set_asLogic(int Row_No, T_Logic V) { Set_asText(Row_No, std::string(1, V)); }
bool O_Data_Column::Get_asboolean(int Row_No) const { return Get_asText(Row_No) == "1"; }
void O_Data_Column::Set_asboolean(int Row_No, bool V) { Set_asText(Row_No, V ? "1" : "0"); }

void O_Data_Column_List::Free_Col_Buffers() {
  for (int i = 0; i < count(); ++i)
    if (O_Data_Column* c = get_obj(i)) c->col_buffer_ref().free_object();
}

// ---------------------------------------------------------------------------
// O_Data_Table: lifetime, checks, lookup

O_Data_Table::O_Data_Table() : f_impl(new data_table_impl) {}

// The table holds its parts through the base type `data_table_store`. The cast back to the type
// the constructor created must stay in step with that constructor, or the wrong destructor would
// run.
void O_Data_Table::impl_deleter::operator()(data_table_store* store) const {
  delete static_cast<data_table_impl*>(store);
}

O_Data_Table::~O_Data_Table() {
  data_table_impl& d = data_table_impl::of(*this);
  // The order matters: buffers are reached through the rows and columns that refer to them, so
  // they have to be freed before those lists are cleared. The two flags decide whether the table
  // frees attached buffers at all or leaves them to whoever supplied them.
  d.index_list.clear_data();
  if (d.free_row_buffer) d.rows.Free_Row_Buffers();
  if (d.free_col_buffer) d.columns.Free_Col_Buffers();
  d.rows.Clear();
  d.columns.Clear();
}

const std::string& O_Data_Table::Id() const { return data_table_impl::of(*this).id; }
void O_Data_Table::SetId(std::string_view v) { data_table_impl::of(*this).id = v; }
const std::string& O_Data_Table::comp_Id() const { return data_table_impl::of(*this).comp_id; }
void O_Data_Table::Setcomp_Id(std::string_view v) { data_table_impl::of(*this).comp_id = v; }
bool O_Data_Table::free_row_buffer() const { return data_table_impl::of(*this).free_row_buffer; }
void O_Data_Table::Setfree_row_buffer(bool v) { data_table_impl::of(*this).free_row_buffer = v; }
bool O_Data_Table::free_col_buffer() const { return data_table_impl::of(*this).free_col_buffer; }
void O_Data_Table::Setfree_col_buffer(bool v) { data_table_impl::of(*this).free_col_buffer = v; }

void O_Data_Table::SetCurrent_Row(int v) {
  data_table_impl& d = data_table_impl::of(*this);
  // An invalid row number is ignored and the previous current row stays.
  if (d.valid_row(v)) d.current_row = v;
}

// Callers often read the columns of a row in table order, so the column after the last one found
// is tried before the map. With columns A, B, C, finding A sets the hint to 1 and the lookup of B
// then matches at once. After C the hint is 3, the size test fails, and the map answers.
int data_table_impl::col_index_by_map(std::string_view col_id) const {
  if (!col_map_valid) rebuild_col_map();
  const int hint = col_hint;
  // The shortcut must give the same answer as the map, hence the `id_answers` test: an entry whose
  // id leads to another column in the map is not accepted here.
  if (static_cast<std::size_t>(hint) < col_entries.size() && col_entries[hint].id_answers &&
      same_id(col_entries[hint].id, col_id)) {
    col_hint = hint + 1;
    return hint;
  }
  auto it = col_map.find(col_id);
  // A miss leaves the hint where it was, so one unknown id does not upset a run of lookups in
  // column order.
  if (it == col_map.end()) return -1;
  col_hint = it->second + 1;
  return it->second;
}

// Ids and field names share one map, and `try_emplace` keeps the first owner of a key, so the
// lowest column wins. If column 0 has id A and field name B, and column 1 has id B, then looking
// up B gives 0.
void data_table_impl::rebuild_col_map() const {
  col_map.clear();
  for (int i = 0; i < columns.count(); ++i) {
    const O_Data_Column* c = columns.Get_Item(i);
    col_map.try_emplace(Upper_Text(c->Id()), i);
    col_map.try_emplace(Upper_Text(c->Fld_Name()), i);
  }
  col_entries.clear();
  col_entries.reserve(static_cast<std::size_t>(columns.count()));
  for (int i = 0; i < columns.count(); ++i) {
    const O_Data_Column* c = columns.Get_Item(i);
    const std::string& id = c->Id();
    const auto it = col_map.find(id);
    // `id_answers` is true when the id is already in upper case and the map leads from it back to
    // this very column. In the case of column 0 with field name B and column 1 with id B, the
    // entry for column 1 gets false, because the map gives 0 for B.
    col_entries.push_back({id, c->Data_Type(), id == Upper_Text(id) && it != col_map.end() && it->second == i});
  }
  // An old hint could point at a different column after the change, so the search starts again
  // from the first.
  col_hint = 0;
  col_map_valid = true;
}

// A text the type keeps as it is goes into the cell without a copy of its
// own first.
void data_table_impl::write_text(int r, int c, std::string_view v) {
  const T_Data_Type t = col_type(c);
  if (cell_text_is_raw(t))
    write_cell(r, c, v);
  else if (auto s = cell_from_text(t, v))
    write_cell(r, c, *s);
}

// The message is shown for a miss when the caller asks for it; the result is -1 either way.
int O_Data_Table::Get_Col_Index(std::string_view Col_Id, bool with_message) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c >= 0) return c;
  if (with_message) Debug_Message("COL ID  " + std::string(Col_Id) + " is not exist in Datatable");
  return -1;
}

// The column remains owned by the table's list, so the pointer is good until that column is
// deleted or the table is cleared. An unknown id gives null.
O_Data_Column* O_Data_Table::Column(std::string_view Col_Id) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  return c < 0 ? nullptr : d.columns.Get_Item(c);
}

// ---------------------------------------------------------------------------
// Columns

O_Data_Column* O_Data_Table::Add_Column(std::string_view Col_Id, T_Data_Type Col_Data_Type, std::string_view Fld_Name) {
  data_table_impl& d = data_table_impl::of(*this);
  // An existing column is returned as it is, and the type and field name asked for are ignored.
  // The lookup also covers field names, so an id equal to another column's field name returns that
  // column. The `Get_` and `Set_` methods that add missing columns depend on this to call it
  // freely.
  if (O_Data_Column* found = Column(Col_Id)) return found;
  auto column = std::make_unique<O_Data_Column>();
  column->F_Id = Trim_Upper(Col_Id);
  column->F_Data_Type = Col_Data_Type;
  column->F_Fld_Name = Trim_Upper(Fld_Name);
  column->f_saved = kLogicTrue;
  column->f_data_table = this;
  // The plain pointer is taken before the move, which leaves `column` empty.
  O_Data_Column* added = column.get();
  d.columns.add(std::move(column));
  // Existing rows get a cell for the new column too. Each row must have as many cells as there are
  // columns, since cells are found by position.
  d.rows.Add_Col_Data(Col_Data_Type);
  const int index = d.columns.count() - 1;
  // The map stays valid: earlier columns keep their keys.
  const bool id_answers = d.col_map.try_emplace(added->F_Id, index).second;
  // Neither insertion replaces a key that an earlier column holds, the same first-owner rule as in
  // `rebuild_col_map`.
  d.col_map.try_emplace(added->F_Fld_Name, index);
  // Entries are extended only while the map is valid; otherwise the next rebuild makes them all
  // from the column list, and one added now would be discarded.
  if (d.col_map_valid) d.col_entries.push_back({added->F_Id, Col_Data_Type, id_answers});
  // The prepared empty row lacks a cell for the new column and has to be built again before its
  // next use.
  d.empty_row_valid = false;
  return added;
}

O_Data_Column* O_Data_Table::Add_Column(std::string_view Col_Id, std::string_view acaption, std::string_view lcaption,
                                        T_Data_Type Col_Data_Type, std::string_view Fld_Name) {
  O_Data_Column* c = Add_Column(Col_Id, Col_Data_Type, Fld_Name);
  // The captions are set even when the column already existed, so a repeated call replaces them.
  c->Caption().SetAText(std::string(acaption));
  c->Caption().SetLText(std::string(lcaption));
  return c;
}

O_Data_Column* O_Data_Table::Add_Column_not_saved(std::string_view Col_Id, T_Data_Type Col_Data_Type,
                                                  std::string_view Fld_Name) {
  O_Data_Column* c = Add_Column(Col_Id, Col_Data_Type, Fld_Name);
  // This also applies to a column that was there before: it becomes unsaved, whatever it was until
  // then.
  c->Setsaved(kLogicFalse);
  return c;
}

O_Data_Column* O_Data_Table::Add_text_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_TEXT, Col_Id); }

// The id serves as the field name as well, as in the other short forms for text, number, date and
// logic columns.
O_Data_Column* O_Data_Table::Add_text_Column(std::string_view Col_Id, std::string_view acaption,
                                             std::string_view lcaption) {
  return Add_Column(Col_Id, acaption, lcaption, IS_TEXT, Col_Id);
}

O_Data_Column* O_Data_Table::Add_num_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_NUMBER, Col_Id); }
O_Data_Column* O_Data_Table::Add_date_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_DATE, Col_Id); }
O_Data_Column* O_Data_Table::Add_logic_Column(std::string_view Col_Id) { return Add_Column(Col_Id, IS_LOGIC, Col_Id); }

void O_Data_Table::fill_text_column_with_value(std::string_view col_id, std::string_view v) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(col_id);
  if (c < 0) {
    Add_text_Column(col_id);
    // A new column is appended at the end, so its index is the last one and no second lookup is
    // needed.
    c = d.col_count() - 1;
  }
  // The value is converted once, by the column's own type, which for an existing column may not be
  // text. If it cannot be converted no row is touched, so the column is filled entirely or not at
  // all.
  const auto text = cell_from_text(d.col_type(c), v);
  if (!text) return;
  for (O_Data_Row& row : d.rows.rows()) row.Set_Value(c, *text);
}

void O_Data_Table::fill_num_column_with_value(std::string_view col_id, long double v) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(col_id);
  if (c < 0) {
    Add_num_Column(col_id);
    c = d.col_count() - 1;
  }
  // An existing column keeps its type, so the number is put into the form that type stores, for
  // example a text when the column is a text column.
  const auto text = cell_from_num(d.col_type(c), v);
  if (!text) return;
  for (O_Data_Row& row : d.rows.rows()) row.Set_Value(c, *text);
}

O_Data_Column* O_Data_Table::Add_text_Column_with_value(std::string_view Col_Id, std::string_view v) {
  O_Data_Column* c = Add_text_Column(Col_Id);
  fill_text_column_with_value(Col_Id, v);
  return c;
}

O_Data_Column* O_Data_Table::Add_num_Column_with_value(std::string_view Col_Id, long double v) {
  O_Data_Column* c = Add_num_Column(Col_Id);
  // The number goes in by way of its text form and the text conversion of the column, not through
  // `fill_num_column_with_value`. If the id already existed, the values in that column are
  // overwritten.
  fill_text_column_with_value(Col_Id, Float2Text(v));
  return c;
}

// Unlike the fill methods, this does not add a missing column; an unknown id or a value that does
// not convert changes nothing.
void O_Data_Table::init_column_data(std::string_view col_name, std::string_view init_val) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(col_name);
  if (c < 0) return;
  const auto text = cell_from_text(d.col_type(c), init_val);
  if (!text) return;
  for (O_Data_Row& row : d.rows.rows()) row.Set_Value(c, *text);
}

void O_Data_Table::Clear_column_data(std::string_view col_name) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(col_name);
  if (c < 0) return;
  // Uses the same default text per type that `New_Empty_Row` gives a fresh cell, so a cleared cell
  // matches that of a new row.
  const std::string_view text = Default_Cell_Text(d.col_type(c));
  for (O_Data_Row& row : d.rows.rows()) row.Set_Value(c, text);
}

int O_Data_Table::Delete_Column_by_index(int Col_no) {
  data_table_impl& d = data_table_impl::of(*this);
  if (!d.valid_col(Col_no)) return 0;
  // The cells and the column go under the same index, which keeps rows and column list aligned.
  // Later columns move down by one, so the table must then be told that its lookup is out of date.
  // The result is 0 even for an invalid index and says nothing about whether a column was removed.
  d.rows.Remove_Col_Data(Col_no);
  d.columns.delete_free(Col_no);
  d.column_changed();
  return 0;
}

int O_Data_Table::Delete_Column(std::string_view Col_Id) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c >= 0) Delete_Column_by_index(c);
  return 0;
}

int O_Data_Table::rename_column(std::string_view old_name, std::string_view new_name) {
  O_Data_Column* c = Column(old_name);
  if (c == nullptr) return -1;
  // The field name follows the id when it is exactly the old name; a separately chosen field name
  // is kept. Renaming QTY to AMT changes both if the field name is QTY, but leaves a field name of
  // Q1 alone.
  if (c->Fld_Name() == old_name) c->SetFld_Name(new_name);
  c->SetId(new_name);
  return 0;
}

int O_Data_Table::rename_column_by_index(int col_index, std::string_view new_name) {
  data_table_impl& d = data_table_impl::of(*this);
  if (!d.valid_col(col_index)) return -1;
  O_Data_Column* c = d.columns.Get_Item(col_index);
  // The comparison has to come before `SetId`, because afterwards the id would already be the new
  // name and a matching field name would no longer be recognised.
  if (c->Fld_Name() == c->Id()) c->SetFld_Name(new_name);
  c->SetId(new_name);
  return 0;
}

T_Logic O_Data_Table::Empty_col(std::string_view col_name) const {
  const O_Data_Column* c = Column(col_name);
  // A column that does not exist counts as empty, so the answer does not tell the two cases apart.
  return c == nullptr ? kLogicTrue : c->empty_col_data();
}

T_Logic O_Data_Table::Empty_col_value(int col_no) const { return Get_Column_Item(col_no)->empty_col_data(); }

long double O_Data_Table::Column_Sum(std::string_view Col_Id) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  // An unknown column sums to 0, as does a table without rows.
  if (c < 0) return 0;
  const T_Data_Type t = d.col_type(c);
  long double sum = 0;
  for (int r = 0; r < d.row_count(); ++r) sum += cell_num(d.raw_cell(r, c), t);
  return sum;
}

// ---------------------------------------------------------------------------
// Rows

O_Data_Row O_Data_Table::New_Empty_Row() const {
  const data_table_impl& d = data_table_impl::of(*this);
  // The defaults are joined into one row buffer once and copied for each later row, until a change
  // of columns makes that buffer invalid. The row returned is not part of the table until a caller
  // puts it there.
  if (!d.empty_row_valid) {
    O_Data_Row row;
    for (int i = 0; i < d.col_count(); ++i) row.append_cell(Default_Cell_Text(d.col_type(i)));
    d.empty_row = row.f_data;
    d.empty_row_valid = true;
  }
  O_Data_Row row;
  row.f_data = d.empty_row;
  return row;
}

void O_Data_Table::Append_Rows(std::vector<O_Data_Row>&& rows) {
  data_table_impl& d = data_table_impl::of(*this);
  // All widths are checked before anything moves, so one row with the wrong number of cells leaves
  // the table and the caller's list as they were.
  for (const O_Data_Row& row : rows)
    if (row.count() != d.col_count()) throw_argument_out_of_range();
  std::vector<O_Data_Row>& mine = d.rows.rows();
  if (mine.empty()) {
    // An empty table takes over the whole vector without moving single rows. In both branches the
    // caller's list ends up empty.
    mine.swap(rows);
  } else {
    mine.insert(mine.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  }
  rows.clear();
}

// A new row is mostly filled next, to about the size of the row before it:
// it gets that much room at once (up to a bound, so that one long row does
// not make every row after it long), and its cells are written in place.
int O_Data_Table::Add_Empty_Row() {
  constexpr std::size_t kMax_Room = 2048;
  data_table_impl& d = data_table_impl::of(*this);
  std::vector<O_Data_Row>& rows = d.rows.rows();
  const std::size_t room = rows.empty() ? 0 : rows.back().f_data.size();
  // The empty row is copied directly here, so it must be valid; otherwise `New_Empty_Row` rebuilds
  // it. With an empty row of size 20 and a last row of 300, the new row reserves 300. A last row
  // of 5000 is over the bound, and the new row gets no extra room.
  if (room <= kMax_Room && room > d.empty_row.size() && d.empty_row_valid) {
    O_Data_Row row;
    row.f_data.reserve(room);
    row.f_data.assign(d.empty_row);
    rows.push_back(std::move(row));
  } else {
    rows.push_back(New_Empty_Row());
  }
  // The result is the new row count, not an index: the first row added returns 1 and is row 0.
  return d.row_count();
}

int O_Data_Table::Insert_Empty_Row(int Before_Row) {
  data_table_impl& d = data_table_impl::of(*this);
  const std::size_t at = checked_insert_index(Before_Row, d.row_count());
  // Rows from this position on move up by one. Row numbers held elsewhere, including `current_row`
  // and cell references, are not adjusted.
  d.rows.rows().insert(d.rows.rows().begin() + at, New_Empty_Row());
  return 0;
}

void O_Data_Table::Delete_Record(int Row_No) {
  data_table_impl& d = data_table_impl::of(*this);
  // An invalid row number is ignored. Later rows move down by one, so a loop that deletes as it
  // goes should run from the last row to the first.
  if (d.valid_row(Row_No)) d.rows.rows().erase(d.rows.rows().begin() + Row_No);
}

void O_Data_Table::Swap_Rows(int Index1, int Index2) {
  data_table_impl& d = data_table_impl::of(*this);
  // Both numbers are checked before the swap. Whole row objects change places, so each takes its
  // attached buffer along.
  d.check_row(Index1);
  d.check_row(Index2);
  std::swap(d.rows.rows()[Index1], d.rows.rows()[Index2]);
}

// The columns stay, so the lookup and the prepared empty row remain correct and need no refresh.
void O_Data_Table::Clear_Rows() { f_impl->rows.Clear(); }

void O_Data_Table::Clear() {
  data_table_impl& d = data_table_impl::of(*this);
  d.rows.Clear();
  d.columns.Clear();
  // The lookup and the prepared empty row still describe the removed columns, so the table has to
  // be told here.
  d.column_changed();
}

T_Logic O_Data_Table::Empty_Row(int row_no) const {
  const data_table_impl& d = data_table_impl::of(*this);
  // Without columns the answer is given before the row number is looked at, so any number is
  // accepted in that case.
  if (d.col_count() == 0) return kLogicTrue;
  d.check_row(row_no);
  for (int c = 0; c < d.col_count(); ++c)
    if (Not_Null_Value(Get_Value_astext(row_no, c))) return kLogicFalse;
  return kLogicTrue;
}

void* O_Data_Table::Get_Row_buffer(int row_no) const {
  const data_table_impl& d = data_table_impl::of(*this);
  return d.valid_row(row_no) ? d.rows.rows()[row_no].row_buffer() : nullptr;
}

void O_Data_Table::attach_row_buffer(int row_no, o_buffer_ref buffer) {
  data_table_impl& d = data_table_impl::of(*this);
  // The reference is replaced without freeing what was attached before. The destructor frees the
  // buffer only if `free_row_buffer` is set.
  if (d.valid_row(row_no)) d.rows.rows()[row_no].row_buffer_ref() = buffer;
}

// ---------------------------------------------------------------------------
// Cells by index

O_Data_Cell O_Data_Table::Cell_Value(int Row_No, int Col_No) {
  data_table_impl& d = data_table_impl::of(*this);
  // The accessors by index put both numbers through `check_row` and `check_col` first, while those
  // by column id further down quietly return a default or skip the write.
  d.check_row(Row_No);
  d.check_col(Col_No);
  return O_Data_Cell(this, Row_No, Col_No);
}

std::string O_Data_Table::Get_Value_astext(int Row_No, int Col_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  return cell_text(d.raw_cell(Row_No, Col_No), d.col_type(Col_No));
}

long double O_Data_Table::Get_Value_asnum(int Row_No, int Col_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  return cell_num(d.raw_cell(Row_No, Col_No), d.col_type(Col_No));
}

T_Logic O_Data_Table::Get_Value_aslogic(int Row_No, int Col_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  return cell_logic(d.raw_cell(Row_No, Col_No), d.col_type(Col_No));
}

void O_Data_Table::Set_Value_astext(int Row_No, int Col_No, std::string_view V) {
  data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  d.write_text(Row_No, Col_No, V);
}

void O_Data_Table::Set_Value_asnum(int Row_No, int Col_No, long double V) {
  data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  // A number with no stored form for this column's type leaves the cell unchanged, and the caller
  // is not told.
  if (auto s = cell_from_num(d.col_type(Col_No), V)) d.write_cell(Row_No, Col_No, *s);
}

void O_Data_Table::Set_Value_aslogic(int Row_No, int Col_No, T_Logic V) {
  data_table_impl& d = data_table_impl::of(*this);
  d.check_row(Row_No);
  d.check_col(Col_No);
  if (auto s = cell_from_logic(d.col_type(Col_No), V)) d.write_cell(Row_No, Col_No, *s);
}

// ---------------------------------------------------------------------------
// Cells by column id

// The column's type comes from the lookup's entry, and a text kept as it is
// is copied once, straight from the cell.
std::string O_Data_Table::Get_Cell_AsText(std::string_view Col_Id, int Row_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return {};
  // Depends on the lookup just above having brought `col_entries` in line with the columns; the
  // entries must not be read without it.
  const T_Data_Type t = d.col_entries[static_cast<std::size_t>(c)].type;
  const std::string_view cell = d.raw_cell(Row_No, c);
  if (t == IS_TEXT || t == IS_NUMBER || t == IS_MEMO || t == IS_DATE) return std::string(cell);
  return cell_text(cell, t);
}

long double O_Data_Table::Get_Cell_AsNum(std::string_view Col_Id, int Row_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return 0;
  return cell_num(d.raw_cell(Row_No, c), d.col_type(c));
}

int O_Data_Table::Get_Cell_AsInt(std::string_view Col_Id, int Row_No) const {
  return Num2Int(Get_Cell_AsNum(Col_Id, Row_No));
}

std::string O_Data_Table::Get_Cell_AsDate(std::string_view Col_Id, int Row_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return {};
  return cell_date(d.raw_cell(Row_No, c), d.col_type(c));
}

T_Logic O_Data_Table::Get_Cell_AsLogic(std::string_view Col_Id, int Row_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  // A missing column or row reads as false, the same as a stored false.
  if (c < 0 || !d.valid_row(Row_No)) return kLogicFalse;
  return cell_logic(d.raw_cell(Row_No, c), d.col_type(c));
}

bool O_Data_Table::Get_Cell_Asboolean(std::string_view Col_Id, int Row_No) const {
  // Any logic value other than `kLogicTrue` becomes false.
  return Get_Cell_AsLogic(Col_Id, Row_No) == kLogicTrue;
}

void O_Data_Table::Set_Cell_AsText(std::string_view Col_Id, int Row_No, std::string_view V) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  // The setters by column id ignore an unknown column as well as a bad row. `Set_Text` and its
  // relatives below are the ones that add the column.
  if (c < 0 || !d.valid_row(Row_No)) return;
  d.write_text(Row_No, c, V);
}

void O_Data_Table::Set_Cell_AsNum(std::string_view Col_Id, int Row_No, long double V) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return;
  if (auto s = cell_from_num(d.col_type(c), V)) d.write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_AsInt(std::string_view Col_Id, int Row_No, int V) { Set_Cell_AsNum(Col_Id, Row_No, V); }

void O_Data_Table::Set_Cell_AsDate(std::string_view Col_Id, int Row_No, std::string_view V) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return;
  if (auto s = cell_from_date(d.col_type(c), V)) d.write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_AsLogic(std::string_view Col_Id, int Row_No, T_Logic V) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return;
  if (auto s = cell_from_logic(d.col_type(c), V)) d.write_cell(Row_No, c, *s);
}

void O_Data_Table::Set_Cell_Asboolean(std::string_view Col_Id, int Row_No, bool V) {
  Set_Cell_AsLogic(Col_Id, Row_No, V ? kLogicTrue : kLogicFalse);
}

// ---------------------------------------------------------------------------
// Cells by column id, adding a missing column

std::string O_Data_Table::Get_Text(std::string_view Col_Id, int Row_No) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(Col_Id);
  // Reading can change the table: a missing column is added to all rows first, and the row number
  // is checked after that.
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = d.col_count() - 1;
  }
  return Get_Value_astext(Row_No, c);
}

void O_Data_Table::Set_Text(std::string_view Col_Id, int Row_No, std::string_view V) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = d.col_count() - 1;
  }
  Set_Value_astext(Row_No, c, V);
}

long double O_Data_Table::Get_Num(std::string_view Col_Id, int Row_No) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(Col_Id);
  if (c < 0) {
    Add_num_Column(Col_Id);
    c = d.col_count() - 1;
  }
  return Get_Value_asnum(Row_No, c);
}

void O_Data_Table::Set_Num(std::string_view Col_Id, int Row_No, long double V) {
  // Can be called without a test, since an existing column comes back unchanged. Unlike
  // `Set_Text`, a bad row is then skipped silently, though a missing column has been added by that
  // time.
  Add_num_Column(Col_Id);
  Set_Cell_AsNum(Col_Id, Row_No, V);
}

int O_Data_Table::Get_Int(std::string_view Col_Id, int Row_No) {
  // For a bad row the number read is 0, whereas `Get_Num` passes the row through `check_row`.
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
  // `Get_Num` adds the column if needed and checks the row, so the write below finds both. With 10
  // in the cell and 2.5 to add, 12.5 is stored and returned. The result is the computed sum, not
  // the cell read back, so it can differ from what the column's type keeps.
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
  data_table_impl& d = data_table_impl::of(*this);
  // An unknown id arrives as -1, which the range test there turns into an empty cell reference.
  return Get_Data_value_by_index(d.col_index(Col_Id), Row_No);
}

O_Data_Cell O_Data_Table::Get_Data_value_by_index(int Col_Index, int Row_No) {
  data_table_impl& d = data_table_impl::of(*this);
  if (!d.valid_col(Col_Index) || !d.valid_row(Row_No)) return {};
  // The method takes the column first, but the cell's constructor takes the row first; swapped
  // arguments would still compile.
  return O_Data_Cell(this, Row_No, Col_Index);
}

void O_Data_Table::Set_Data_value(std::string_view Col_Id, int Row_No, const O_Data_Value& V) {
  Get_Data_value(Col_Id, Row_No).Assign(V);
}

void O_Data_Table::Set_Data_value_by_index(int Col_Index, int Row_No, const O_Data_Value& V) {
  Get_Data_value_by_index(Col_Index, Row_No).Assign(V);
}

std::unique_ptr<O_Value> O_Data_Table::Get_Cell_Value(std::string_view Col_Id, int Row_No) const {
  const data_table_impl& d = data_table_impl::of(*this);
  // The caller gets an object of its own in every case, never null. For a missing column or row it
  // is a text value with nothing set.
  auto value = std::make_unique<O_Value>(IS_TEXT);
  const int c = d.col_index(Col_Id);
  if (c < 0 || !d.valid_row(Row_No)) return value;
  const T_Data_Type t = d.col_type(c);
  value->SetData_Type(t);
  // Memo text is passed on raw through `SetText`, while the other types go through `cell_text` and
  // `SetAsText`. `Set_Cell_Value` makes the same split on the way back.
  if (t == IS_MEMO)
    value->SetText(std::string(d.raw_cell(Row_No, c)));
  else
    value->SetAsText(cell_text(d.raw_cell(Row_No, c), t));
  return value;
}

int O_Data_Table::Set_Cell_Value(std::string_view Col_Id, int Row_No, const O_Value& V) {
  data_table_impl& d = data_table_impl::of(*this);
  // The row is tested before the column is added, so an invalid row leaves the table's columns
  // unchanged.
  if (!d.valid_row(Row_No)) return kErr_Invalid_Row;
  Add_Column(Col_Id, V.Data_Type(), Col_Id);
  // The value's type selects the accessor, and that accessor converts to the column's type, which
  // may differ for an existing column. A number for a text column therefore goes in through
  // `Set_Cell_AsNum`.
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
    // Other types write nothing, yet the column has been added and the result is still 0.
    default:
      break;
  }
  return 0;
}

// A memo value is written through its raw text, as `Set_Cell_Value` does.
void O_Data_Table::Set_Current_value(std::string_view Col_Id, const O_Value& V) {
  data_table_impl& d = data_table_impl::of(*this);
  // The column must exist already; without this test `Set_Cell_Value` would add it.
  if (d.col_index(Col_Id) < 0 || !d.valid_row(d.current_row)) return;
  Set_Cell_Value(Col_Id, d.current_row, V);
}

// ---------------------------------------------------------------------------
// Parameters inside a cell

void O_Data_Table::set_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No, std::string_view V) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = d.col_count() - 1;
  }
  o_param_list params;
  // The whole cell text is loaded into a parameter list, changed there and written back in one
  // piece. The table's cell is untouched until the final call.
  params.set_Text(Get_Value_astext(Row_No, c));
  params.add_param_text(param_id, V);
  Set_Value_astext(Row_No, c, params.Text());
}

std::string O_Data_Table::get_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No) {
  data_table_impl& d = data_table_impl::of(*this);
  int c = d.col_index(Col_Id);
  if (c < 0) {
    Add_text_Column(Col_Id);
    c = d.col_count() - 1;
  }
  o_param_list params;
  // The parameter is looked up in a temporary copy of the cell text, so the cell itself is not
  // changed, although a missing column has been added by now.
  params.set_Text(Get_Value_astext(Row_No, c));
  return params.get_param_text(param_id);
}

}  // namespace vdo
