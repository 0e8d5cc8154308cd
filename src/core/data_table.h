// The in-memory table: named, typed columns, rows of text cells and a
// current row. Query results are loaded into it, the query object can run
// over one, and screens, business objects and reports keep detail rows,
// look-up lists, totals and work tables in it.
//
// Cells. A cell holds one 8-bit text and nothing else; its column's
// `T_Data_Type` decides how a value is written into the text and read back
// (`O_Data_Value` gives the conversions). A new cell holds "0" in number
// and logic columns and "" in all others.
//
// Columns are found by a text, ignoring case, through their id or their
// field name: the first column, in column order, whose id or field name
// equals the text upper-cased (not trimmed). Ids and field names are stored
// trimmed and upper-cased when a column is added. Lookups go through a map
// kept by the table, rebuilt whenever a column is added, deleted or renamed.
//
// Rows and columns are numbered from 0. Operations that take a row or column
// by index without checking it throw std::out_of_range "Argument out of
// range" for an index outside the table (a programming error) and change
// nothing; operations that take a column by id never throw for a missing
// column or an invalid row: readers give "", 0, "0" or false and writers do
// nothing, unless their comment says they add the column.
//
// Storage. Each row keeps its cells packed in one buffer (the cell ends,
// then the texts), so a table of 200,000 rows by 40 short columns takes
// about a tenth of a gigabyte. A view of a cell's text stays valid until the
// row is written, moved or deleted; a reference to a cell (`O_Data_Cell`)
// names it by position and never reaches freed memory. Every row holds
// exactly one cell per column: the table's rows and columns are changed only
// through the table's own operations (`Rows()` and `Columns()` are read-only
// views).
//
// Navigation, sorting, searching and indexes: the second group of operations
// below, and core/data_table_index.h for the index objects themselves. Field
// lists, copies and the table list: the third group, and
// core/data_table_list.h.
//
// The table's working parts (indexes, column lookup, properties and their
// routines) sit behind a private implementation that only the table's own
// sources see (core/data_table_impl.h); the columns, rows and current row,
// which the interface shows anyway, are reached inline by the readers.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_table_buffer.h"
#include "core/enums.h"
#include "core/field.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Data_Table;
class O_Data_Row;
class o_data_index;
class o_data_index_list;
struct data_table_impl;

// ---------------------------------------------------------------------------
// Cells

// A cell's text for a column type, outside any table. Every cell access of
// the table converts as these accessors do:
//   reading      Get_AsText        Get_AsNum            Get_AsDate  Get_AsLogic
//   IS_TEXT      the text          Text2Num             the text    Text2Logic
//   IS_NUMBER    the text          Text2Float           the text    Text2Logic
//   IS_MEMO      the text          0                    the text    "0"
//   IS_DATE      the text          its serial day       the text    "0"
//   IS_LOGIC     Text2Logic        Text2Num             ""          Text2Logic
//   other types  ""                0                    ""          "0"
//   writing      Set_AsText        Set_AsNum            Set_AsDate  Set_AsLogic
//   IS_TEXT      V                 Num2Text             V           V (one char)
//   IS_NUMBER    V, unchecked      Float2Text           V           Text2Logic
//   IS_MEMO      V                 unchanged            V           unchanged
//   IS_DATE      V                 date of serial day V V           ""
//   IS_LOGIC     Text2Logic of V   Num2Text             "0"         V (one char)
//   other types  unchanged         unchanged            unchanged   unchanged
class O_Data_Value {
 public:
  O_Data_Value() = default;
  explicit O_Data_Value(std::string text) : Value(std::move(text)) {}

  // The whole content of the cell.
  std::string Value;

  // A cell holding the default text of the type.
  static std::unique_ptr<O_Data_Value> Create_Value_With_Type(T_Data_Type Data_Type);
  // Back to the default text of the type.
  void init(T_Data_Type Col_Data_Type);
  // Takes the other cell's text unchanged.
  void Assign(const O_Data_Value& Data_Value) { Value = Data_Value.Value; }

  std::string Get_AsText(T_Data_Type Col_Data_Type) const;
  long double Get_AsNum(T_Data_Type Col_Data_Type) const;
  std::string Get_AsDate(T_Data_Type Col_Data_Type) const;
  T_Logic Get_AsLogic(T_Data_Type Col_Data_Type) const;
  std::string Get_Asmemo(T_Data_Type Col_Data_Type) const { return Get_AsText(Col_Data_Type); }
  // Num2Int of Get_AsNum.
  int Get_Asint(T_Data_Type Col_Data_Type) const;
  bool Get_Asboolean(T_Data_Type Col_Data_Type) const;

  void Set_AsText(T_Data_Type Col_Data_Type, std::string_view V);
  void Set_AsNum(T_Data_Type Col_Data_Type, long double V);
  void Set_AsDate(T_Data_Type Col_Data_Type, std::string_view V);
  void Set_AsLogic(T_Data_Type Col_Data_Type, T_Logic V);
  void Set_Asmemo(T_Data_Type Col_Data_Type, std::string_view V) { Set_AsText(Col_Data_Type, V); }
  void Set_Asint(T_Data_Type Col_Data_Type, int V) { Set_AsNum(Col_Data_Type, V); }
  void Set_Asboolean(T_Data_Type Col_Data_Type, bool V);
};

// The default text of a new cell: "0" for number and logic columns, ""
// otherwise.
std::string_view Default_Cell_Text(T_Data_Type Data_Type);

// The same conversions on a bare cell text. The readers give the cell's
// value by the column type; the writers give the new cell text, or nothing
// when the type leaves the cell unchanged.
std::string cell_text(std::string_view cell, T_Data_Type t);
long double cell_num(std::string_view cell, T_Data_Type t);
std::string cell_date(std::string_view cell, T_Data_Type t);
T_Logic cell_logic(std::string_view cell, T_Data_Type t);
// True when `cell_text` gives the cell's text unchanged for the type.
bool cell_text_is_raw(T_Data_Type t);
std::optional<std::string> cell_from_text(T_Data_Type t, std::string_view v);
std::optional<std::string> cell_from_num(T_Data_Type t, long double v);
std::optional<std::string> cell_from_date(T_Data_Type t, std::string_view v);
std::optional<std::string> cell_from_logic(T_Data_Type t, T_Logic v);

// A reference to one cell of a table: the table, a row number and a column
// number, looked up again at each access. Rows or columns added, inserted,
// deleted or sorted afterwards never make it reach freed memory: it names
// the cell that stands at its position at the time of the access, and when
// the position is no longer inside the table it is "no cell" (false), reads
// "" and writes nothing. A default-made reference is no cell. It must not
// outlive its table.
class O_Data_Cell {
 public:
  O_Data_Cell() = default;
  O_Data_Cell(O_Data_Table* table, int row, int col) : f_table(table), f_row(row), f_col(col) {}

  // True while the position is a cell of the table.
  explicit operator bool() const;
  // The cell's text; "" for no cell.
  std::string Value() const;
  // Stores the text unchanged; nothing for no cell.
  void Set_Value(std::string_view v);
  // Takes the other cell's text unchanged.
  void Assign(const O_Data_Value& Data_Value) { Set_Value(Data_Value.Value); }

 private:
  O_Data_Table* f_table = nullptr;
  int f_row = -1;
  int f_col = -1;
};

// The cells of one row, in column order, packed in one buffer.
class O_Data_Row {
 public:
  O_Data_Row() = default;

  // Number of cells.
  int count() const { return f_data.empty() ? 0 : static_cast<int>(read_u32(0)); }
  // The text of the cell at Index (0 to count - 1); the view lasts until the
  // row is next written.
  std::string_view Get_Value(int Index) const;
  // Stores the text of the cell at Index unchanged.
  void Set_Value(int Index, std::string_view V);

  // The object a user attached to the row; null at creation. The row never
  // frees it (see `O_Data_Table`'s `free_row_buffer`).
  void* row_buffer() const { return f_row_buffer.get(); }
  o_buffer_ref& row_buffer_ref() { return f_row_buffer; }

  // Appends a cell holding the text.
  void append_cell(std::string_view text);
  // Makes the row hold exactly these cells, in order, packed in one buffer
  // sized to fit them.
  void assign_cells(std::span<const std::string_view> cells);
  // Removes the cell at index (0 to count - 1).
  void remove_cell(int index);
  // The cell's text without raising: an index outside 0 to count - 1 reads
  // as the empty text.
  // Inline (forced): every cell read of the table comes through here.
  [[gnu::always_inline]] std::string_view cell(int index) const {
    const int n = count();
    if (index < 0 || index >= n) return {};
    const std::size_t i = static_cast<std::size_t>(index);
    const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
    const std::uint32_t end = read_u32(4 + 4 * i);
    return std::string_view(f_data.data() + 4 + 4 * static_cast<std::size_t>(n) + begin, end - begin);
  }

 private:
  friend class O_Data_Table;
  // Layout: cell count n, then the end offset of each cell's text (both as
  // 32-bit integers), then the texts one after the other. Empty for n = 0.
  std::string f_data;
  o_buffer_ref f_row_buffer;

  std::uint32_t read_u32(std::size_t at) const {
    std::uint32_t v;
    std::memcpy(&v, f_data.data() + at, sizeof v);
    return v;
  }
  void write_u32(std::size_t at, std::uint32_t v);
  std::size_t text_start() const { return 4 + 4 * static_cast<std::size_t>(count()); }
};

// The rows of a table, in order; owns them.
class O_Data_Row_List {
 public:
  int count() const { return static_cast<int>(f_rows.size()); }
  // The row at Index (0 to count - 1); the pointer lasts until rows are
  // added, removed or sorted.
  O_Data_Row* Get_Item(int Index);
  const O_Data_Row* Get_Item(int Index) const;
  // Puts the row at Index in place of the row there. A row whose cell count
  // differs from that of the row it replaces would break one cell per
  // column: it is refused like an index outside the list (std::out_of_range
  // "Argument out of range"), and the list stays unchanged.
  void Set_Item(int Index, O_Data_Row Row);
  // Appends a default cell of the type to every row.
  void Add_Col_Data(T_Data_Type Data_Type);
  // Removes the cell at Index from every row that has it; -1 when there are
  // no rows or the index is outside the first row's cells, else 0.
  int Remove_Col_Data(int Index);
  // Frees every row (their buffer objects are not freed).
  void Clear() { f_rows.clear(); }
  // Frees every row's buffer object and forgets it.
  void Free_Row_Buffers();

  std::vector<O_Data_Row>& rows() { return f_rows; }
  const std::vector<O_Data_Row>& rows() const { return f_rows; }

 private:
  std::vector<O_Data_Row> f_rows;
};

// ---------------------------------------------------------------------------
// Columns

class O_Data_Column {
 public:
  O_Data_Column() = default;
  O_Data_Column(const O_Data_Column&) = delete;
  O_Data_Column& operator=(const O_Data_Column&) = delete;

  T_Data_Type Data_Type() const { return F_Data_Type; }
  void SetData_Type(T_Data_Type t);
  const std::string& Id() const { return F_Id; }
  // Stored as given (the table's column operations trim and upper-case).
  void SetId(std::string_view v);
  const std::string& dict_id() const { return f_dict_id; }
  void Setdict_id(std::string_view v) { f_dict_id = v; }
  O_Text& Caption() { return F_Caption; }
  const O_Text& Caption() const { return F_Caption; }
  const std::string& Fld_Name() const { return F_Fld_Name; }
  void SetFld_Name(std::string_view v);
  // "1" for a column of the saved record, "0" for a work column.
  T_Logic saved() const { return f_saved; }
  void Setsaved(T_Logic v) { f_saved = v; }
  const std::string& text_buffer() const { return f_text_buffer; }
  void Settext_buffer(std::string_view v) { f_text_buffer = v; }
  // The object kept for the caller; never freed by the column (see the
  // table's `free_col_buffer`).
  void* col_buffer() const { return f_col_buffer.get(); }
  template <attachable_buffer T>
  void Setcol_buffer(T* v) {
    f_col_buffer = o_buffer_ref::of(v);
  }
  o_buffer_ref& col_buffer_ref() { return f_col_buffer; }

  // The table the column belongs to; null for a column outside a table.
  O_Data_Table* data_table() const { return f_data_table; }
  // The column's index in its table; -1 when it is not there.
  int col_index() const;

  // "1" unless some row holds a real value (`Not_Null_Value`) here.
  T_Logic empty_col_data() const;

  // The column's cell in a row; no cell for an invalid row.
  O_Data_Cell Row_Value(int Row_No) const;
  // Accessors by row: with no cell, readers give "" or 0 (and "0" / false)
  // and writers do nothing. Text and number go through the cell conversions
  // of the column's type; date and logic through the text: `Get_asDate` is
  // `Get_asText`, `Set_asDate` stores the date text through `Set_asText`,
  // `Get_asLogic` is Text2Logic of `Get_asText`, `Set_asLogic` stores the
  // one-character text, and the Boolean pair goes through "1" and "0".
  std::string Get_asText(int Row_No) const;
  void Set_asText(int Row_No, std::string_view V);
  long double Get_asNum(int Row_No) const;
  void Set_asNum(int Row_No, long double V);
  int Get_asInt(int Row_No) const;
  void Set_asInt(int Row_No, int V);
  std::string Get_asDate(int Row_No) const;
  void Set_asDate(int Row_No, std::string_view V);
  T_Logic Get_asLogic(int Row_No) const;
  void Set_asLogic(int Row_No, T_Logic V);
  bool Get_asboolean(int Row_No) const;
  void Set_asboolean(int Row_No, bool V);

 private:
  friend class O_Data_Table;
  T_Data_Type F_Data_Type = IS_TEXT;
  std::string F_Id;
  std::string f_dict_id;
  O_Text F_Caption;
  std::string F_Fld_Name;
  T_Logic f_saved = kLogicTrue;
  std::string f_text_buffer;
  o_buffer_ref f_col_buffer;
  O_Data_Table* f_data_table = nullptr;
};

// The columns of a table, in order.
class O_Data_Column_List : public O_List<O_Data_Column> {
 public:
  O_Data_Column* Get_Item(int Index) const { return get_obj(Index); }
  // Puts the column at Index and hands back the one that was there.
  std::unique_ptr<O_Data_Column> Set_Item(int Index, std::unique_ptr<O_Data_Column> Column) {
    return set_obj(Index, std::move(Column));
  }
  // Frees every column (their buffer objects are not freed).
  void Clear() { clear_data(); }
  // Frees every column's buffer object and forgets it.
  void Free_Col_Buffers();
};

// ---------------------------------------------------------------------------
// The table

// The part of a table's working parts that its inline readers reach: the
// columns, the rows and the current row. The rest extends it in the table's
// own sources (core/data_table_impl.h).
struct data_table_store {
  O_Data_Column_List columns;
  O_Data_Row_List rows;
  int current_row = 0;
};

class O_Data_Table {
 public:
  O_Data_Table();
  O_Data_Table(const O_Data_Table&) = delete;
  O_Data_Table& operator=(const O_Data_Table&) = delete;
  // Frees the indexes; the row buffers when `free_row_buffer`; the column
  // buffers when `free_col_buffer`; then the rows and the columns.
  ~O_Data_Table();

  // ---- Properties
  const std::string& Id() const;
  void SetId(std::string_view v);
  const std::string& comp_Id() const;
  void Setcomp_Id(std::string_view v);
  bool free_row_buffer() const;
  void Setfree_row_buffer(bool v);
  bool free_col_buffer() const;
  void Setfree_col_buffer(bool v);

  // The current row: 0 at creation. Only a valid row number (0 to
  // Rows_Count - 1) is accepted; any other is ignored. No row or column
  // operation moves it, so after deletions it may name a row that is gone.
  int Current_Row() const { return f_impl->current_row; }
  void SetCurrent_Row(int v);

  int Rows_Count() const { return f_impl->rows.count(); }
  int Columns_Count() const { return f_impl->columns.count(); }
  // Read-only views of the columns and rows: rows and columns are added,
  // removed and reordered through the table's operations only, which keep
  // one cell per column in every row.
  const O_Data_Column_List& Columns() const { return f_impl->columns; }
  const O_Data_Row_List& Rows() const { return f_impl->rows; }
  // Whether the number is a row / a column of the table.
  bool valid_row(int Row_No) const { return Row_No >= 0 && Row_No < Rows_Count(); }
  bool valid_col(int Col_No) const { return Col_No >= 0 && Col_No < Columns_Count(); }
  // The cell's stored text, unconverted; Row_No must be a valid row (a
  // column the row lacks reads as the empty text). The view lasts until the
  // row is next written.
  std::string_view raw_cell(int Row_No, int Col_No) const { return f_impl->rows.rows()[Row_No].cell(Col_No); }

  // ---- Column lookup
  // Index of the first column whose id or field name equals Col_Id
  // upper-cased (not trimmed); -1 when none (with_message hands a
  // diagnostic to `Debug_Message`).
  int Get_Col_Index(std::string_view Col_Id, bool with_message = false) const;
  // The column found by `Get_Col_Index`; null when none.
  O_Data_Column* Column(std::string_view Col_Id) const;
  // The column at an index (raises outside the table).
  O_Data_Column* Get_Column_Item(int Index) const { return f_impl->columns.Get_Item(Index); }

  // ---- Columns
  // A column that `Get_Col_Index` finds for Col_Id is returned untouched.
  // Otherwise a new column with the trimmed, upper-cased id and field name,
  // the type and `saved` "1" is appended, and every row gets a default cell.
  O_Data_Column* Add_Column(std::string_view Col_Id, T_Data_Type Col_Data_Type, std::string_view Fld_Name);
  // `Add_Column`, then both caption texts (also on an existing column).
  O_Data_Column* Add_Column(std::string_view Col_Id, std::string_view acaption, std::string_view lcaption,
                            T_Data_Type Col_Data_Type, std::string_view Fld_Name);
  // `Add_Column`, then `saved` "0" (also on an existing column).
  O_Data_Column* Add_Column_not_saved(std::string_view Col_Id, T_Data_Type Col_Data_Type, std::string_view Fld_Name);
  // `Add_Column` of the type with Col_Id as the field name.
  O_Data_Column* Add_text_Column(std::string_view Col_Id);
  O_Data_Column* Add_text_Column(std::string_view Col_Id, std::string_view acaption, std::string_view lcaption);
  O_Data_Column* Add_num_Column(std::string_view Col_Id);
  O_Data_Column* Add_date_Column(std::string_view Col_Id);
  O_Data_Column* Add_logic_Column(std::string_view Col_Id);
  // Writes v into every row of the column (added as a text / number column
  // when missing) through the cell writer of the column's type.
  void fill_text_column_with_value(std::string_view col_id, std::string_view v);
  void fill_num_column_with_value(std::string_view col_id, long double v);
  // `Add_text_Column` / `Add_num_Column`, then the fill (a number through
  // `fill_text_column_with_value` with Float2Text of v).
  O_Data_Column* Add_text_Column_with_value(std::string_view Col_Id, std::string_view v);
  O_Data_Column* Add_num_Column_with_value(std::string_view Col_Id, long double v);
  // An existing column only: every cell written with Set_AsText / reset to
  // its default text.
  void init_column_data(std::string_view col_name, std::string_view init_val);
  void Clear_column_data(std::string_view col_name);
  // Removes the column and its cells (a valid index; otherwise nothing).
  // Always 0.
  int Delete_Column_by_index(int Col_no);
  int Delete_Column(std::string_view Col_Id);
  // -1 when no column answers to old_name. Otherwise the field name becomes
  // new_name when it equals old_name exactly, the id becomes new_name
  // (stored as given), and 0.
  int rename_column(std::string_view old_name, std::string_view new_name);
  // -1 for an invalid index; otherwise the field name becomes new_name when
  // it equals the id exactly, the id becomes new_name; 0.
  int rename_column_by_index(int col_index, std::string_view new_name);
  // "1" when the column is missing or holds no real value.
  T_Logic Empty_col(std::string_view col_name) const;
  T_Logic Empty_col_value(int col_no) const;
  // Sum of the column's numbers over all rows; 0 for a missing column.
  long double Column_Sum(std::string_view Col_Id) const;

  // ---- Rows
  // Appends a row of default cells; returns the new Rows_Count.
  int Add_Empty_Row();
  // Inserts a row of default cells before Before_Row (0 to Rows_Count;
  // raises outside). The result carries no information.
  int Insert_Empty_Row(int Before_Row);
  // A row of default cells, not added to the table.
  O_Data_Row New_Empty_Row() const;
  // Appends the rows, taking them, with their cells stored as they are (no
  // conversion by column type). Every row must hold one cell per column:
  // otherwise std::out_of_range "Argument out of range" and no row is
  // appended.
  void Append_Rows(std::vector<O_Data_Row>&& rows);
  // Removes a valid row (an invalid number changes nothing).
  void Delete_Record(int Row_No);
  void Delete_Current_Record() { Delete_Record(Current_Row()); }
  // Exchanges two rows (raises for an invalid index).
  void Swap_Rows(int Index1, int Index2);
  // Frees all rows; the columns stay.
  void Clear_Rows();
  // Frees all rows, then all columns; the indexes stay.
  void Clear();
  // "1" unless some cell of the row holds a real value; "1" for a table
  // without columns (raises for an invalid row otherwise).
  T_Logic Empty_Row(int row_no) const;
  // The row's buffer object; null for an invalid row.
  void* Get_Row_buffer(int row_no) const;
  // Attaches v to a valid row; an object attached before is not freed. v is
  // a pointer to its own class (see core/data_table_buffer.h).
  template <attachable_buffer T>
  void set_Row_buffer(int row_no, T* v) {
    attach_row_buffer(row_no, o_buffer_ref::of(v));
  }

  // ---- Cells by row and column index (raise for invalid indexes)
  O_Data_Cell Cell_Value(int Row_No, int Col_No);
  std::string Get_Value_astext(int Row_No, int Col_No) const;
  long double Get_Value_asnum(int Row_No, int Col_No) const;
  T_Logic Get_Value_aslogic(int Row_No, int Col_No) const;
  void Set_Value_astext(int Row_No, int Col_No, std::string_view V);
  void Set_Value_asnum(int Row_No, int Col_No, long double V);
  void Set_Value_aslogic(int Row_No, int Col_No, T_Logic V);

  // ---- Cells by column id and row (never add a column, never raise)
  std::string Get_Cell_AsText(std::string_view Col_Id, int Row_No) const;
  long double Get_Cell_AsNum(std::string_view Col_Id, int Row_No) const;
  int Get_Cell_AsInt(std::string_view Col_Id, int Row_No) const;
  std::string Get_Cell_AsDate(std::string_view Col_Id, int Row_No) const;
  T_Logic Get_Cell_AsLogic(std::string_view Col_Id, int Row_No) const;
  bool Get_Cell_Asboolean(std::string_view Col_Id, int Row_No) const;
  void Set_Cell_AsText(std::string_view Col_Id, int Row_No, std::string_view V);
  void Set_Cell_AsNum(std::string_view Col_Id, int Row_No, long double V);
  void Set_Cell_AsInt(std::string_view Col_Id, int Row_No, int V);
  void Set_Cell_AsDate(std::string_view Col_Id, int Row_No, std::string_view V);
  void Set_Cell_AsLogic(std::string_view Col_Id, int Row_No, T_Logic V);
  void Set_Cell_Asboolean(std::string_view Col_Id, int Row_No, bool V);

  // ---- Cells by column id that add a missing column first (field name =
  // the id; an existing column keeps its type). Get_Text, Set_Text, Get_Num,
  // add_Num and subtract_Num address the row by index and raise for an
  // invalid row; the others answer as the by-id accessors above.
  std::string Get_Text(std::string_view Col_Id, int Row_No);               // text column
  void Set_Text(std::string_view Col_Id, int Row_No, std::string_view V);  // text column
  long double Get_Num(std::string_view Col_Id, int Row_No);                // number column
  void Set_Num(std::string_view Col_Id, int Row_No, long double V);        // number column
  int Get_Int(std::string_view Col_Id, int Row_No);                        // number column
  void Set_Int(std::string_view Col_Id, int Row_No, int V);                // number column
  std::string Get_Date(std::string_view Col_Id, int Row_No);               // date column
  void Set_Date(std::string_view Col_Id, int Row_No, std::string_view V);  // date column
  T_Logic Get_Logic(std::string_view Col_Id, int Row_No);                  // logic column
  void Set_Logic(std::string_view Col_Id, int Row_No, T_Logic V);          // logic column
  bool Get_boolean(std::string_view Col_Id, int Row_No);                   // logic column
  void Set_boolean(std::string_view Col_Id, int Row_No, bool V);           // logic column
  // Get_Num + / - val written back with Set_Cell_AsNum; the new number.
  long double add_Num(std::string_view Col_Id, int Row_No, long double val);
  long double subtract_Num(std::string_view Col_Id, int Row_No, long double val);

  // ---- Cells at the current row (the by-id accessors with Current_Row)
  std::string Get_AsText(std::string_view Col_Id) const { return Get_Cell_AsText(Col_Id, Current_Row()); }
  std::string Get_Asmemo(std::string_view Col_Id) const { return Get_Cell_AsText(Col_Id, Current_Row()); }
  long double Get_AsNum(std::string_view Col_Id) const { return Get_Cell_AsNum(Col_Id, Current_Row()); }
  int Get_AsInt(std::string_view Col_Id) const { return Get_Cell_AsInt(Col_Id, Current_Row()); }
  std::string Get_AsDate(std::string_view Col_Id) const { return Get_Cell_AsDate(Col_Id, Current_Row()); }
  T_Logic Get_AsLogic(std::string_view Col_Id) const { return Get_Cell_AsLogic(Col_Id, Current_Row()); }
  bool Get_Asboolean(std::string_view Col_Id) const { return Get_Cell_Asboolean(Col_Id, Current_Row()); }
  void Set_AsText(std::string_view Col_Id, std::string_view V) { Set_Cell_AsText(Col_Id, Current_Row(), V); }
  void Set_Asmemo(std::string_view Col_Id, std::string_view V) { Set_Cell_AsText(Col_Id, Current_Row(), V); }
  void Set_AsNum(std::string_view Col_Id, long double V) { Set_Cell_AsNum(Col_Id, Current_Row(), V); }
  void Set_AsInt(std::string_view Col_Id, int V) { Set_Cell_AsInt(Col_Id, Current_Row(), V); }
  void Set_AsDate(std::string_view Col_Id, std::string_view V) { Set_Cell_AsDate(Col_Id, Current_Row(), V); }
  void Set_AsLogic(std::string_view Col_Id, T_Logic V) { Set_Cell_AsLogic(Col_Id, Current_Row(), V); }
  void Set_Asboolean(std::string_view Col_Id, bool V) { Set_Cell_Asboolean(Col_Id, Current_Row(), V); }

  // ---- Cells as objects
  // The cell itself; no cell for a missing column or an invalid row.
  O_Data_Cell Get_Data_value(std::string_view Col_Id, int Row_No);
  O_Data_Cell Get_Data_value_by_index(int Col_Index, int Row_No);
  // The cell takes V's text unchanged when column and row exist.
  void Set_Data_value(std::string_view Col_Id, int Row_No, const O_Data_Value& V);
  void Set_Data_value_by_index(int Col_Index, int Row_No, const O_Data_Value& V);
  // A new value: an empty IS_TEXT value, or, when column and row exist, a
  // value of the column's type holding the cell (memo columns through the
  // raw text, others through `SetAsText` of the cell's `Get_AsText`).
  std::unique_ptr<O_Value> Get_Cell_Value(std::string_view Col_Id, int Row_No) const;
  // -1194 for an invalid row (nothing changes). Otherwise 0: the column is
  // found, or added with V's type and Col_Id as field name, and V is
  // written by its own type: text through Set_AsText, number Set_AsNum,
  // memo (its raw text) Set_Asmemo, date Set_AsDate, logic Set_AsLogic;
  // other types leave the cell unchanged.
  int Set_Cell_Value(std::string_view Col_Id, int Row_No, const O_Value& V);
  // As `Set_Cell_Value` at the current row, but only into an existing column
  // and a valid current row.
  void Set_Current_value(std::string_view Col_Id, const O_Value& V);

  // ---- Name=value parameters inside a cell (a text column is added when
  // missing; the row is addressed by index and raises when invalid)
  void set_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No, std::string_view V);
  std::string get_text_param(std::string_view Col_Id, std::string_view param_id, int Row_No);

  // =========================================================================
  // Navigation, sorting, searching and indexes

  // Current_Row becomes 0, or -1 for a table without rows.
  void First();
  // Current_Row becomes Rows_Count - 1, or 0 for a table without rows.
  void Last();
  // While Current_Row is below Rows_Count, adds count; then a value past
  // the last row becomes Rows_Count.
  void Next(int count = 1);
  // While Current_Row is 0 or more, subtracts count; then a negative value
  // becomes 0.
  void Prior(int count = 1);
  // "1" for no rows or Current_Row at Rows_Count or beyond.
  T_Logic Eof() const;
  // "1" for no rows or Current_Row below 0.
  T_Logic Bof() const;
  T_Logic isEmpty() const;

  // Sorts the rows on one column, ascending or descending: numbers by value
  // in an IS_NUMBER column, texts byte by byte otherwise. Stable: rows with
  // equal cells keep their order. Nothing for a missing column.
  void Sort_By_Column(std::string_view Col_Id, bool Asc);
  // Sorts the rows ascending on the ";"-separated columns by a key per row:
  // the columns' parts joined with ";" and upper-cased and compared byte by
  // byte, a number column's part standing for its number in numeric order
  // as `Num_Sort_Key` does. Stable. Nothing when a listed column is missing.
  void Sort_By_Columns(std::string_view Columns_Id);

  // The row whose cell in the column matches Value under the column entry's
  // marks (see `Parse_Search_Col_Id`); -1. An index on exactly that column
  // answers when there is one (Current_Row stays); otherwise a scan from
  // row 0, which makes the row it finds current.
  int Search_Single(std::string_view Col_Id, std::string_view Value);
  // The same on several columns: Columns_Id and Values each hold ";"-
  // separated entries, one value per column.
  int Search(std::string_view Columns_Id, std::string_view Values);
  // First row whose trimmed, upper-cased cell and value contain one another
  // / of which one begins the other; it becomes current. -1.
  int Search_like(std::string_view Col_Id, std::string_view Value);
  int Search_Partially(std::string_view Col_Id, std::string_view Value);

  // "1" when the row holds the values (exactly, case-sensitive) in the
  // listed columns; names that are no column are skipped; "1" for an empty
  // list or when the counts differ.
  T_Logic Is_Row_Matched(int Row_No, std::string_view Fld_Names, std::string_view Values) const;
  // The result table gets this table's structure and the rows `Search`'s
  // scan accepts for the columns and values (the compare type takes no part:
  // each column's marks decide). The result carries no information.
  int copy2table_by_filter(std::string_view cols_id, std::string_view values, t_search_compare_type compare_type,
                           O_Data_Table& result_data_table) const;
  // The result table gets this table's structure and the rows that satisfy
  // the filter fields, each compared by its `Update_Op` with the column of
  // its name. Fields that name no column are passed over; a filter with no
  // field naming a column matches no row.
  int copy2table_by_flds_filter(const O_Flds& filter_flds, O_Data_Table& result_data_table) const;
  // to_data_table gets this table's columns and the rows whose trimmed,
  // upper-cased cell equals (0), begins with (1) or overlaps (2) the value.
  void get_subset_data(std::string_view Col_Id, std::string_view Value, int intersection_type,
                       O_Data_Table& to_data_table) const;
  // Deletes every row whose values in the listed columns (table-alias
  // prefixes such as "T." dropped, missing columns ignored) equal an earlier
  // row's, as `O_Flds::Is_Equal` compares them; the first row of each group
  // stays and the rest keep their order. Current_Row is not moved.
  void Remove_Duplication(std::string_view Cols_Id);

  // Builds, or rebuilds, the index on the column list (stored upper-cased);
  // returns its position in the index list.
  int create_index(std::string_view index_name, std::string_view index_flds);
  // Frees the index on that column list when there is one; 0.
  int free_index_by_flds(std::string_view index_flds);
  // The index at a position (raises outside the list). The index classes:
  // core/data_table_index.h.
  o_data_index* get_index(int ref) const;
  int index_count() const;
  o_data_index_list& index_list();

  // =========================================================================
  // Field lists and copies

  // Frees flds's fields, then adds one field per column (mode "0": all
  // columns; "1": the saved ones; other modes: none), named by the id and of
  // the column's type, holding the cell's value when Row_No is valid.
  void fill_Row_Flds(int Row_No, T_Logic mode, O_Flds& flds) const;
  std::unique_ptr<O_Flds> new_Row_Flds(int Row_No, T_Logic mode) const;
  std::unique_ptr<O_Flds> Row_As_Flds(int Row_No) const { return new_Row_Flds(Row_No, kLogicFalse); }
  std::unique_ptr<O_Flds> Row_As_saved_Flds(int Row_No) const { return new_Row_Flds(Row_No, kLogicTrue); }
  void copy_Row2Flds(int Row_No, O_Flds& flds) const { fill_Row_Flds(Row_No, kLogicFalse, flds); }
  // The current row as a new field list.
  std::unique_ptr<O_Flds> Flds() const { return Row_As_Flds(Current_Row()); }
  // A new field named Fld_Name as given, of the column's type, holding the
  // cell at the current row; null when no column answers to the name.
  std::unique_ptr<O_Fld> Get_Fld(std::string_view Fld_Name) const;
  // One empty field per column (name = id, type = column type).
  std::unique_ptr<O_Flds> columns_as_flds() const;
  // `Add_Column` per field (name as id and field name, the field's type).
  void Create_Struct_From_Flds(const O_Flds& Flds);
  // `Add_Empty_Row` then `Update_Row_With_Flds`; the new row's number.
  int Add_Row_From_Flds(const O_Flds& Rec_Flds);
  // `Set_Cell_Value` per field (missing columns are added); nothing for an
  // invalid row.
  void Update_Row_With_Flds(int Row_No, const O_Flds& Rec_Flds);
  // Per field: its column, or a new one of its type (even for an invalid
  // row), then the column's Set_asText of the field's text. No information
  // in the result.
  int fill_row_from_flds(const O_Flds& flds, int row_no);
  // Each row with at least one field as a field list, appended to v; its
  // id is prefix + "_" + the 1-based row number when the prefix is not empty.
  void fill_data_table2flds_list(std::string_view fld_id_prefix, O_Flds_list& v) const;
  std::unique_ptr<O_Flds_list> data_table2flds_list() const;
  // Structure from the first list, then a row per list.
  void flds_list2data_table(const O_Flds_list& flds_list);

  // Adds the other table's columns (id, type, field name) not yet answered
  // to here. No information in the results.
  int Create_Struct_From_Table(const O_Data_Table& Table) { return create_structure_from_table(Table); }
  int create_structure_from_table(const O_Data_Table& data_table);
  // `Clear`, then `create_structure_from_table`.
  int copy_structure_from_table(const O_Data_Table& data_table);
  // Appends the other table's rows, cell texts unchanged by column index.
  // This table needs at least the other's number of columns (raises
  // otherwise, changing nothing); columns beyond them get default cells.
  // Returns 0.
  int copy_data_from_table(const O_Data_Table& data_table);
  // An independent copy of the other table's columns and rows.
  int copy_from_table(const O_Data_Table& data_table);
  // Adds each column of the other table whose id this table does not
  // answer to.
  void update_structure_from_table(const O_Data_Table& from_Data_Table);
  // A new row taking, for each column here whose id the other table answers
  // to, the other cell's text at from_row unchanged; the new row's number.
  // -1, adding nothing, when from_row is not a row of the other table.
  int Append_row_from_Data_Table(const O_Data_Table& from_Data_Table, int from_row);
  // `create_structure_from_table`, then each row of the other table
  // appended, cell texts unchanged by column id.
  void Append_from_Table(const O_Data_Table& Data_Table);
  // Clears the other table and makes it a copy of this one.
  void Assign2table(O_Data_Table& Data_Table) const;
  // Appends the other table's rows, copying only columns this table has;
  // walks the other table with First / Eof / Next, leaving its Current_Row
  // past its last row.
  void Append_Data_Table(O_Data_Table& Data_Table);

  // The column's texts, row by row, into list (cleared first); a missing
  // column leaves the list untouched. The unique form skips a text the list
  // already holds ignoring case. No information in the results.
  int col_data2text_list(std::string_view Col_Id, TStringList& list) const;
  TStringList col_data_as_text_list(std::string_view Col_Id) const;
  int col_data2unique_text_list(std::string_view Col_Id, TStringList& list) const;
  TStringList col_data_as_unique_text_list(std::string_view Col_Id) const;

 private:
  friend struct data_table_impl;

  // Frees the whole implementation behind its store.
  struct impl_deleter {
    void operator()(data_table_store* store) const;
  };

  // Attaches the object to a valid row (see set_Row_buffer).
  void attach_row_buffer(int row_no, o_buffer_ref buffer);

  // The working parts: a data_table_impl (core/data_table_impl.h), seen here
  // as the store it extends.
  std::unique_ptr<data_table_store, impl_deleter> f_impl;
};

// The sort key of a number for `Sort_By_Columns`: "1" for zero and positive
// numbers, "0" for negative ones, then the integer part of the magnitude
// left-padded with "0" to 20 digits, then the digits of its fraction
// (Num2Text without the ".") right-padded with "0" to 20 digits. For a
// negative number every digit after the sign is replaced by its complement
// to 9. Keys of equal length thus compare byte by byte in numeric order,
// also inside a key joined with further columns.
std::string Num_Sort_Key(long double x);

// The text after its first "." (a table-alias prefix: "T.QTY" gives "QTY");
// the text itself without ".".
std::string Strip_Alias(std::string_view text);
// `Strip_Alias` of every entry.
TStringList Strip_Alias_List(const TStringList& list);

}  // namespace vdo
