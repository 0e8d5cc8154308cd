// The in-memory table's cells: the conversions of a cell's text by column
// type, the cell value, and the packed rows with their list.
#include "core/data_table.h"

#include <cstring>

#include "core/date_text.h"
#include "core/number.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Cell conversions

std::string_view Default_Cell_Text(T_Data_Type Data_Type) {
  // The views point at string literals or nothing, so they stay valid for as long as a caller
  // keeps them.
  return (Data_Type == IS_NUMBER || Data_Type == IS_LOGIC) ? std::string_view("0") : std::string_view();
}

// Also decides which types take a text or a date unchanged in `cell_from_text` and
// `cell_from_date`, so adding a type here changes writing as well as reading.
bool cell_text_is_raw(T_Data_Type t) { return t == IS_TEXT || t == IS_NUMBER || t == IS_MEMO || t == IS_DATE; }

std::string cell_text(std::string_view cell, T_Data_Type t) {
  if (cell_text_is_raw(t)) return std::string(cell);
  if (t == IS_LOGIC) return std::string(1, Text2Logic(cell));
  return {};
}

// A memo falls to the default and gives 0 even when its text looks like a number.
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

// No value and an empty string differ for the callers: the first leaves the cell as it is, the
// second empties it.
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
      // A number cell gets the character as Text2Logic normalizes it, while text and logic cells
      // keep the one given.
      return std::string(1, Text2Logic(std::string(1, v)));
    case IS_DATE:
      // An empty text, not "no value": writing a logic value into a date cell clears it.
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
  // When the type refuses the value, the old text stays; the other setters follow the same
  // pattern.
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
// O_Data_Row: [count][end of cell 0]...[end of cell n-1][texts]

void O_Data_Row::write_u32(std::size_t at, std::uint32_t v) { std::memcpy(f_data.data() + at, &v, sizeof v); }

std::string_view O_Data_Row::Get_Value(int Index) const {
  // `cell` alone would answer a bad index with an empty text; `checked_index` makes it raise
  // instead.
  return cell(static_cast<int>(checked_index(Index, count())));
}

// Ends are counted from the start of the texts. Cells "ab", "", "c" have ends 2, 2, 3 and texts
// "abc"; setting cell 1 to "xy" gives ends 2, 4, 5 and texts "abxyc". Cells before the index are
// not touched.
void O_Data_Row::Set_Value(int Index, std::string_view V) {
  const std::size_t n = static_cast<std::size_t>(count());
  const std::size_t i = checked_index(Index, count());
  // `V` may be a view of a cell in this very row, which the moves below would overwrite or free.
  // The copy lives elsewhere, so the second call passes this test.
  if (V.data() >= f_data.data() && V.data() < f_data.data() + f_data.size()) {
    const std::string copy(V);
    Set_Value(Index, copy);
    return;
  }
  const std::size_t texts = 4 + 4 * n;
  // A cell begins where the one before it ends; only ends are stored, so the first cell's 0 is
  // implied.
  const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
  const std::uint32_t end = read_u32(4 + 4 * i);
  const std::size_t old_len = end - begin;
  if (old_len == V.size()) {
    // Same length: the text is overwritten where it stands.
    if (!V.empty()) std::memcpy(f_data.data() + texts + begin, V.data(), V.size());
    return;
  }
  const std::size_t new_size = f_data.size() - old_len + V.size();
  if (new_size > f_data.capacity()) {
    // Grow by a quarter rather than doubling: rows are written a few cells
    // at a time and then mostly read, so the slack would stay unused.
    std::string grown;
    // The new buffer is complete before the swap, so a failed allocation leaves the row as it was.
    grown.reserve(new_size + new_size / 4);
    grown.append(f_data, 0, texts + begin);
    grown.append(V);
    grown.append(f_data, texts + end);
    f_data.swap(grown);
  } else {
    f_data.replace(texts + begin, old_len, V.data(), V.size());
  }
  // The ends of this cell and every later one move by the same amount
  // (wrapping for a shrink); four at a time in one vector addition.
  using four_ends = std::uint32_t __attribute__((vector_size(16)));
  // Shrinking from 5 characters to 2 gives 2^32 - 3; adding that to an end of 10 wraps to 7.
  const std::uint32_t grow = static_cast<std::uint32_t>(V.size() - old_len);
  // Taken only now because the buffer may have been replaced above.
  char* at = f_data.data() + 4 + 4 * i;
  char* const stop = f_data.data() + texts;
  for (; stop - at >= 16; at += 16) {
    four_ends ends;
    std::memcpy(&ends, at, sizeof ends);
    ends += grow;
    std::memcpy(at, &ends, sizeof ends);
  }
  // Finishes the up to three ends left over: changing cell 1 of 7 moves six ends, four in one
  // vector and two here.
  for (; at < stop; at += 4) {
    std::uint32_t e;
    std::memcpy(&e, at, sizeof e);
    e += grow;
    std::memcpy(at, &e, sizeof e);
  }
}

void O_Data_Row::append_cell(std::string_view text) {
  // A text viewed from this row is copied first, as in `Set_Value`, since the insertion below
  // shifts or reallocates the buffer.
  if (!f_data.empty() && text.data() >= f_data.data() && text.data() < f_data.data() + f_data.size()) {
    const std::string copy(text);
    append_cell(copy);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(count());
  // A row without cells has no buffer at all, not even a count, so the header of 8 bytes is
  // created here.
  if (n == 0) {
    f_data.assign(8, '\0');
    write_u32(0, 1);
    write_u32(4, static_cast<std::uint32_t>(text.size()));
    f_data.append(text);
    return;
  }
  const std::uint32_t last_end = read_u32(4 + 4 * (n - 1));
  // Opens a slot between the last end and the texts. The texts move by 4 bytes, but the stored
  // ends stay right because they are relative to the start of the texts.
  f_data.insert(4 + 4 * n, 4, '\0');
  write_u32(4 + 4 * n, last_end + static_cast<std::uint32_t>(text.size()));
  write_u32(0, static_cast<std::uint32_t>(n + 1));
  f_data.append(text);
}

// The cells may be views of this same row: the new buffer is built apart and swapped in last.
void O_Data_Row::assign_cells(std::span<const std::string_view> cells) {
  const std::size_t n = cells.size();
  if (n == 0) {
    // Zero cells are stored as an empty buffer, the form `count` and `append_cell` expect.
    f_data.clear();
    return;
  }
  std::size_t texts = 0;
  for (std::string_view c : cells) texts += c.size();
  std::string data;
  data.resize(4 + 4 * n + texts);
  char* const head = data.data();
  char* text = head + 4 + 4 * n;
  const auto put_u32 = [](char* at, std::uint32_t v) { std::memcpy(at, &v, sizeof v); };
  put_u32(head, static_cast<std::uint32_t>(n));
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view c = cells[i];
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!c.empty()) std::memcpy(text, c.data(), c.size());
    text += c.size();
    end += static_cast<std::uint32_t>(c.size());
    // The end is the running total of lengths: "ab", "", "c" store 2, 2, 3.
    put_u32(head + 4 + 4 * i, end);
  }
  f_data.swap(data);
}

void O_Data_Row::remove_cell(int index) {
  const std::size_t i = checked_index(index, count());
  const std::size_t n = static_cast<std::size_t>(count());
  if (n == 1) {
    f_data.clear();
    return;
  }
  const std::uint32_t begin = i == 0 ? 0 : read_u32(4 + 4 * (i - 1));
  const std::uint32_t end = read_u32(4 + 4 * i);
  const std::uint32_t len = end - begin;
  // The text goes first, while `text_start` still matches the stored count and the layout.
  // Removing cell 1 of "ab", "xy", "c" leaves texts "abc"; the later end 5 becomes 3, then the
  // slot holding 4 is cut out and the ends are 2, 3.
  f_data.erase(text_start() + begin, len);
  for (std::size_t j = i + 1; j < n; ++j) write_u32(4 + 4 * j, read_u32(4 + 4 * j) - len);
  f_data.erase(4 + 4 * i, 4);
  // Written last: until the slot is gone, the old count describes the header.
  write_u32(0, static_cast<std::uint32_t>(n - 1));
}

// ---------------------------------------------------------------------------
// O_Data_Row_List

O_Data_Row* O_Data_Row_List::Get_Item(int Index) {
  return &checked_at(f_rows, Index);
}

const O_Data_Row* O_Data_Row_List::Get_Item(int Index) const {
  return &checked_at(f_rows, Index);
}

void O_Data_Row_List::Set_Item(int Index, O_Data_Row Row) {
  // Raises for a bad index before anything is changed.
  O_Data_Row* replaced = Get_Item(Index);
  if (Row.count() != replaced->count()) throw_argument_out_of_range();
  *replaced = std::move(Row);
}

void O_Data_Row_List::Add_Col_Data(T_Data_Type Data_Type) {
  const std::string_view text = Default_Cell_Text(Data_Type);
  // Only cells are added here; the caller must add the matching column itself to keep one cell per
  // column.
  for (O_Data_Row& row : f_rows) row.append_cell(text);
}

int O_Data_Row_List::Remove_Col_Data(int Index) {
  // The first row stands for all of them when the index is judged; the loop still checks each row,
  // so a shorter one is skipped rather than raising halfway through.
  if (f_rows.empty() || Index < 0 || Index >= f_rows.front().count()) return -1;
  for (O_Data_Row& row : f_rows)
    if (Index < row.count()) row.remove_cell(Index);
  return 0;
}

void O_Data_Row_List::Free_Row_Buffers() {
  // Has to run before `Clear` if the objects are to be freed, because `Clear` drops the rows and
  // with them the references.
  for (O_Data_Row& row : f_rows) row.row_buffer_ref().free_object();
}

}  // namespace vdo
