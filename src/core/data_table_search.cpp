// Moving over and finding rows of the in-memory table: navigation, the two
// sorts, scans and index searches, filtered copies, duplicate removal, and
// the named indexes.
//
// The sorts are stable merge sorts over keys computed once per row; a
// search through an index is a binary search; duplicate removal hashes each
// row's key and compares only rows whose hashes meet.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <unordered_map>

#include "core/data_table.h"
#include "core/data_table_impl.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// Appends a key part so that keys compare part by part: every zero byte
// becomes 0x00 0xFF and the part ends with 0x00 0x01, below any byte a
// longer part could hold there.
void append_key_part(std::string& key, std::string_view part) {
  if (part.find('\0') == std::string_view::npos) {
    key.append(part);
  } else {
    for (char c : part) {
      key += c;
      if (c == '\0') key += '\xFF';
    }
  }
  // The end mark keeps neighbouring parts apart: "A","BC" gives 41 00 01 42 43 00 01 and "AB","C"
  // gives 41 42 00 01 43 00 01, where plain joining would make both "ABC". "A" also sorts before
  // "AB", since 00 is below 42.
  key += '\0';
  key += '\x01';
}

// The condition's column index and type, looked up once per scan.
struct scan_condition {
  int col;
  T_Data_Type type;
  // Points into the search list, which must outlive the conditions and stay unchanged while they
  // are used.
  const o_data_table_search* search;
};

// Resolves each column before the row loop, which then needs no lookup by name. The indexes hold
// only as long as the table's columns stay as they are.
std::vector<scan_condition> scan_conditions(const o_data_table_search_list& list) {
  std::vector<scan_condition> out;
  for (int i = 0; i < list.count(); ++i) {
    const o_data_table_search* s = list.get_item(i);
    out.push_back({s->search_col->col_index(), s->search_col->Data_Type(), s});
  }
  return out;
}

// Tests in list order and stops at the first condition that fails. With no condition at all, every
// row passes.
bool conditions_hold(const data_table_impl& table, const std::vector<scan_condition>& conds, int row) {
  for (const scan_condition& c : conds)
    if (!Match_Text(cell_text(table.raw_cell(row, c.col), c.type), c.search->search_value, c.search->compare_type))
      return false;
  return true;
}

// Appends a number as 16 hexadecimal digits that compare byte by byte in
// numeric order. Being of one width, the digits order a key joined with
// further columns exactly as `Num_Sort_Key` would, at a fraction of the cost
// of writing the number's text.
void append_number_key(std::string& key, long double x) {
  // Two long doubles that differ only beyond a double's precision get the same key and count as
  // equal.
  double d = static_cast<double>(x);
  if (d == 0) d = 0;  // -0 sorts as 0
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  // A negative number has all its bits turned over, so the larger magnitude sorts lower; the
  // others get the top bit set and sort above. -2 gives 3FFFFFFFFFFFFFFF, -1 gives
  // 400FFFFFFFFFFFFF, 0 gives 8000000000000000 and 1 gives BFF0000000000000.
  bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The highest four bits come first. In ASCII the digits stand below A to F, and capitals keep
  // the key unchanged when `Sort_By_Columns` upper-cases its buffer.
  for (int shift = 60; shift >= 0; shift -= 4) key += kHex[(bits >> shift) & 0xF];
}

// A row's sort key with its first sixteen bytes held as two big-endian
// words: words compare as the keys' first bytes do (a shorter key's missing
// bytes read as 0 and so sort first, or tie and fall to the whole keys), and
// only keys with the same head are compared in full. Sixteen bytes reach
// past a short name into the number that follows it in a two-column key.
struct sort_entry {
  std::uint64_t head[2];
  // Points into the caller's key buffer, which must neither move nor change while entries are
  // compared.
  const char* data;
  std::uint32_t size;
  std::uint32_t row;

  static sort_entry of(std::string_view key, int row) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), sizeof bytes));
    sort_entry e{{0, 0}, key.data(), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(row)};
    // Shifting byte by byte puts the first byte highest whatever the machine's byte order: "AB"
    // gives a first word of 4142000000000000 and a second of 0.
    for (int i = 0; i < 16; ++i) e.head[i / 8] = (e.head[i / 8] << 8) | bytes[i];
    return e;
  }
  static bool less(const sort_entry& a, const sort_entry& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    // Equal heads do not prove equal keys: "A" and "A" followed by a zero byte have the same
    // words, and the full comparison puts the shorter first.
    return std::string_view(a.data, a.size) < std::string_view(b.data, b.size);
  }
};

// Replaces each digit by its complement to 9.
std::string complement_digits(std::string s) {
  // Turns the order round for negative numbers: 12 and 03 become 87 and 96, so -12 sorts before
  // -3. Other characters stay as they are.
  for (char& c : s)
    if (c >= '0' && c <= '9') c = static_cast<char>('9' - (c - '0'));
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Search marks and scan conditions

t_search_col_id Parse_Search_Col_Id(std::string_view col_entry) {
  t_search_col_id r{std::string(col_entry), sctExact};
  // Only the first mark is looked at: in "A%B%" it is neither first nor last, so the whole entry
  // stays an exact id.
  const std::size_t p = col_entry.find('%');
  if (p == 0) {
    r.compare_type = sctMatchNear;
    r.col_id = std::string(col_entry.substr(1));
  } else if (p != std::string_view::npos && p == col_entry.size() - 1) {
    r.compare_type = sctMatchFirst;
    r.col_id = std::string(col_entry.substr(0, col_entry.size() - 1));
  }
  // Tested last because "%%NAME" has already passed as a single leading mark with the id "%NAME";
  // both results are replaced here.
  if (col_entry.substr(0, 2) == "%%") {
    r.compare_type = sctMatchAny;
    r.col_id = std::string(col_entry.substr(2));
  }
  return r;
}

bool Match_Text(std::string_view a, std::string_view b, t_search_compare_type mode) {
  const std::string cell = Norm_Value_Text(a);
  const std::string searched = Norm_Value_Text(b);
  switch (mode) {
    case sctExact:
      return cell == searched;
    case sctMatchFirst:
      // `Pos_Text` counts from 1, so 1 means the cell begins with the text and 0 that the text
      // does not occur.
      return Pos_Text(searched, cell) == 1;
    case sctMatchNear:
      return Pos_Text(searched, cell) > 0;
    case sctMatchAny:
      // The second test catches a cell shorter than the sought text: the cell "AB" is found by
      // "XABY".
      return Pos_Text(searched, cell) > 0 || Pos_Text(cell, searched) > 0;
  }
  return false;
}

void o_data_table_search_list::fill_data(const O_Data_Table& table, std::string_view cols_id, std::string_view values) {
  clear_data();
  const TStringList cols = Split_By_Semicolon(cols_id);
  const TStringList vals = Split_By_Semicolon(values);
  if (cols.empty() || cols.size() != vals.size()) return;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    t_search_col_id parsed = Parse_Search_Col_Id(cols[i]);
    O_Data_Column* col = table.Column(parsed.col_id);
    if (col == nullptr) {
      // One unknown column voids the whole search; dropping just its condition would let through
      // rows the request rules out.
      clear_data();
      return;
    }
    auto s = std::make_unique<o_data_table_search>();
    s->col_id = cols[i];
    s->search_col = col;
    // Moved only now, since the column lookup above still needed the id.
    s->actual_col_id = std::move(parsed.col_id);
    s->search_value = Upper_Text(Norm_Value_Text(vals[i]));
    s->compare_type = parsed.compare_type;
    add(std::move(s));
  }
}

bool o_data_table_search_list::row_matches(const O_Data_Table& table, int row_no) const {
  // Resolves the columns anew on each call; the table's own scans resolve them once and then call
  // `conditions_hold` for each row.
  return conditions_hold(data_table_impl::of(table), scan_conditions(*this), row_no);
}

// ---------------------------------------------------------------------------
// Navigation

void O_Data_Table::First() { f_impl->current_row = Rows_Count() > 0 ? 0 : -1; }

// An empty table gets 0 here but -1 from `First`. `Eof` and `Bof` test the row count too, so both
// are true for it either way.
void O_Data_Table::Last() { f_impl->current_row = Rows_Count() > 0 ? Rows_Count() - 1 : 0; }

// Stops one past the last row, where `Eof` is true: with 5 rows, `Next(4)` from row 3 reaches 7
// and is set back to 5. From -1, `Next(1)` reaches row 0.
void O_Data_Table::Next(int count) {
  data_table_impl& d = data_table_impl::of(*this);
  if (d.current_row < d.row_count()) d.current_row += count;
  if (d.current_row > d.row_count() - 1) d.current_row = d.row_count();
}

// Stops at row 0, not before it: `Prior(5)` from row 2 reaches -3 and is set to 0. From one past
// the end, `Prior(1)` lands on the last row.
void O_Data_Table::Prior(int count) {
  data_table_impl& d = data_table_impl::of(*this);
  if (d.current_row >= 0) d.current_row -= count;
  if (d.current_row < 0) d.current_row = 0;
}

T_Logic O_Data_Table::Eof() const {
  const data_table_impl& d = data_table_impl::of(*this);
  return Bool2Logic(d.row_count() == 0 || d.current_row >= d.row_count());
}

T_Logic O_Data_Table::Bof() const { return Bool2Logic(Rows_Count() == 0 || f_impl->current_row < 0); }

T_Logic O_Data_Table::isEmpty() const { return Bool2Logic(Rows_Count() == 0); }

// ---------------------------------------------------------------------------
// Sorting

// Puts row order[i] at position i, in place, cycle by cycle.
void data_table_impl::apply_row_order(const std::vector<int>& order) {
  // The order must name each row exactly once. For {2, 0, 1}, row 0 is held, row 2 moves to
  // position 0, row 1 to position 2, and the held row fills position 1.
  std::vector<O_Data_Row>& rows = this->rows.rows();
  std::vector<bool> placed(rows.size(), false);
  for (std::size_t start = 0; start < rows.size(); ++start) {
    if (placed[start]) continue;
    O_Data_Row held = std::move(rows[start]);
    std::size_t at = start;
    while (static_cast<std::size_t>(order[at]) != start) {
      rows[at] = std::move(rows[order[at]]);
      placed[at] = true;
      at = order[at];
    }
    // The cycle ends at the position that wants its starting row. That row's old slot has been
    // overwritten by now, so it comes from `held`.
    rows[at] = std::move(held);
    placed[at] = true;
  }
}

// Sorts row numbers first and moves the rows once at the end. An unknown column or an empty table
// changes nothing. The current row keeps its number, so it may stand on another row afterwards.
void O_Data_Table::Sort_By_Column(std::string_view Col_Id, bool Asc) {
  data_table_impl& d = data_table_impl::of(*this);
  if (d.col_count() == 0 || d.row_count() == 0) return;
  const int c = d.col_index(Col_Id);
  if (c < 0) return;
  const T_Data_Type t = d.col_type(c);
  const int n = d.row_count();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Descending order swaps the operands instead of reversing the ascending result, so equal rows
  // keep their order: keys 5, 7, 5 give the rows 1, 0, 2.
  auto sort_by = [&](const auto& keys) {
    if (Asc)
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
  };
  if (t == IS_NUMBER) {
    std::vector<long double> keys(n);
    for (int r = 0; r < n; ++r) keys[r] = cell_num(d.raw_cell(r, c), t);
    sort_by(keys);
  } else if (cell_text_is_raw(t)) {
    // The views point into the rows' own text and stay good because no row moves until the sort is
    // done.
    std::vector<std::string_view> keys(n);  // byte order: string_view compares as unsigned bytes
    for (int r = 0; r < n; ++r) keys[r] = d.raw_cell(r, c);
    sort_by(keys);
  } else {
    std::vector<std::string> keys(n);
    for (int r = 0; r < n; ++r) keys[r] = cell_text(d.raw_cell(r, c), t);
    sort_by(keys);
  }
  d.apply_row_order(order);
}

// Sorts ascending and without regard to letter case, while `Sort_By_Column` compares texts without
// upper-casing them.
void O_Data_Table::Sort_By_Columns(std::string_view Columns_Id) {
  data_table_impl& d = data_table_impl::of(*this);
  if (d.col_count() == 0 || d.row_count() == 0) return;
  std::vector<int> cols;
  for (const std::string& entry : Split_By_Semicolon(Columns_Id)) {
    const int c = d.col_index(entry);
    // Leaves before anything has moved, so one unknown column means no sort at all rather than a
    // sort by the others.
    if (c < 0) return;
    cols.push_back(c);
  }
  // All keys in one buffer, upper-cased at once.
  const int n = d.row_count();
  std::string arena;
  // Room for 16 digits and a separator per column, plus one: 35 bytes a row for two columns.
  // Longer texts make the buffer grow.
  arena.reserve(static_cast<std::size_t>(n) * (17 * cols.size() + 1));
  std::vector<std::size_t> ends(n);
  for (int r = 0; r < n; ++r) {
    for (std::size_t j = 0; j < cols.size(); ++j) {
      if (j > 0) arena += ';';
      const T_Data_Type t = d.col_type(cols[j]);
      if (t == IS_NUMBER)
        append_number_key(arena, cell_num(d.raw_cell(r, cols[j]), t));
      else if (cell_text_is_raw(t))
        arena += d.raw_cell(r, cols[j]);
      else
        arena += cell_text(d.raw_cell(r, cols[j]), t);
    }
    // A row's key runs from the previous row's end to its own: ends of 5 and 9 give row 1 the
    // bytes 5 to 8.
    ends[r] = arena.size();
  }
  // Must come before the entries are made, since they point into this buffer. The ends recorded
  // above still fit only if `Upper_Text` keeps the byte count.
  arena = Upper_Text(arena);
  // Each entry carries its key's first eight bytes, so that most comparisons
  // are decided without reaching into the arena.
  std::vector<sort_entry> entries(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    const std::size_t begin = r == 0 ? 0 : ends[r - 1];
    entries[r] = sort_entry::of(std::string_view(arena).substr(begin, ends[r] - begin), r);
  }
  // Stable, so rows with equal keys stay in their former order.
  std::stable_sort(entries.begin(), entries.end(), sort_entry::less);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = static_cast<int>(entries[i].row);
  d.apply_row_order(order);
}

// Builds a text that sorts as the number does: a sign digit, '0' for negative, then the whole part
// and the fraction as digits. Negative numbers have their digits complemented: the whole part of
// -3 ends in 6 and that of -2 in 7, so -3 comes first.
std::string Num_Sort_Key(long double x) {
  const bool negative = x < 0;
  const long double magnitude = std::fabs(x);
  const long double whole = std::floor(magnitude);
  std::string digits = Num2Text_Zero_Pad(whole, 20);
  digits += Pad_Right(Remove_Char(Num2Text(magnitude - whole), '.'), '0', 20);
  std::string key(1, negative ? '0' : '1');
  key += negative ? complement_digits(std::move(digits)) : digits;
  return key;
}

// ---------------------------------------------------------------------------
// Searching

std::optional<int> data_table_impl::search_by_index(std::string_view columns_id, std::string_view values,
                                                    bool single) const {
  // Marked entries ask for other comparisons than the index's equality.
  if (columns_id.find('%') != std::string_view::npos) return std::nullopt;
  const o_data_index* index = index_list.get_index_by_flds(columns_id);
  // No value tells the caller to scan, while -1 is a final answer that nothing was found.
  if (index == nullptr) return std::nullopt;
  // A missing column finds nothing, as in a scan.
  if (single) {
    // The index keys a missing column as an empty text, so without this test, and the loop below
    // for several columns, a search for an empty value could report a row.
    if (col_index(columns_id) < 0) return -1;
    return index->search_value(values);
  }
  for (const std::string& col : index->columns())
    if (col_index(col) < 0) return -1;
  return index->search_values(Split_By_Semicolon(values));
}

int data_table_impl::search_col_scan(std::string_view col_id, std::string_view value) {
  const t_search_col_id parsed = Parse_Search_Col_Id(col_id);
  const int c = col_index(parsed.col_id);
  if (c < 0) return -1;
  const T_Data_Type t = col_type(c);
  for (int r = 0; r < row_count(); ++r) {
    if (Match_Text(cell_text(raw_cell(r, c), t), value, parsed.compare_type)) {
      // Set only on a hit; a failed scan leaves the current row where it was.
      current_row = r;
      return r;
    }
  }
  return -1;
}

int O_Data_Table::Search_Single(std::string_view Col_Id, std::string_view Value) {
  data_table_impl& d = data_table_impl::of(*this);
  // The value goes in whole, so a semicolon is part of the text. An answer from an index comes
  // back without moving the current row, which the scan sets.
  if (auto found = d.search_by_index(Col_Id, Value, true)) return *found;
  return d.search_col_scan(Col_Id, Value);
}

int O_Data_Table::Search(std::string_view Columns_Id, std::string_view Values) {
  data_table_impl& d = data_table_impl::of(*this);
  if (auto found = d.search_by_index(Columns_Id, Values, false)) return *found;
  if (d.row_count() == 0) return -1;
  o_data_table_search_list conditions;
  conditions.fill_data(*this, Columns_Id, Values);
  // An empty condition list would let every row pass, so it is answered here as nothing found.
  if (conditions.count() == 0) return -1;
  const std::vector<scan_condition> conds = scan_conditions(conditions);
  for (int r = 0; r < d.row_count(); ++r) {
    if (conditions_hold(d, conds, r)) {
      d.current_row = r;
      return r;
    }
  }
  return -1;
}

// Matches when either text contains the other: "SMITH LTD" finds the cell "Smith", and the
// reverse. The column id is used as given, with no marks read from it. An empty value finds
// nothing, because `Match_Text` lets an empty text occur nowhere.
int O_Data_Table::Search_like(std::string_view Col_Id, std::string_view Value) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0) return -1;
  const std::string v = Trim_Upper(Value);
  for (int r = 0; r < d.row_count(); ++r) {
    if (Match_Text(Trim_Upper(Get_Value_astext(r, c)), v, sctMatchAny)) {
      d.current_row = r;
      return r;
    }
  }
  return -1;
}

int O_Data_Table::Search_Partially(std::string_view Col_Id, std::string_view Value) {
  data_table_impl& d = data_table_impl::of(*this);
  const int c = d.col_index(Col_Id);
  if (c < 0) return -1;
  const std::string v = Trim_Upper(Value);
  for (int r = 0; r < d.row_count(); ++r) {
    const std::string cell = Trim_Upper(Get_Value_astext(r, c));
    // The second call swaps the texts to ask whether the value begins with the cell: "ABC" finds
    // the cell "AB" that way, while the cell "XABC" passes neither test.
    if (Match_Text(cell, v, sctMatchFirst) || Match_Text(v, cell, sctMatchFirst)) {
      d.current_row = r;
      return r;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Row tests and filtered copies

T_Logic O_Data_Table::Is_Row_Matched(int Row_No, std::string_view Fld_Names, std::string_view Values) const {
  const data_table_impl& d = data_table_impl::of(*this);
  // The row fails only where a known column's text differs: no field names, lists of unequal
  // length and unknown columns all let it pass.
  if (Fld_Names.empty()) return kLogicTrue;
  const TStringList names = Split_By_Semicolon(Fld_Names);
  const TStringList values = Split_By_Semicolon(Values);
  if (names.size() != values.size()) return kLogicTrue;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (d.col_index(names[i]) < 0) continue;
    // Compared byte for byte: letter case counts, and "0" is not the same as an empty text, unlike
    // in the searches.
    if (Get_Cell_AsText(names[i], Row_No) != values[i]) return kLogicFalse;
  }
  return kLogicTrue;
}

// Each condition takes its comparison from the marks in `cols_id`. Without a usable condition no
// row is appended, and the result is still 0.
int O_Data_Table::copy2table_by_filter(std::string_view cols_id, std::string_view values,
                                       [[maybe_unused]] t_search_compare_type compare_type,
                                       O_Data_Table& result_data_table) const {
  const data_table_impl& d = data_table_impl::of(*this);
  // Must come before the structure copy, which writes to the target and would otherwise change the
  // table being read.
  if (&result_data_table == this) return 0;
  result_data_table.copy_structure_from_table(*this);
  o_data_table_search_list conditions;
  conditions.fill_data(*this, cols_id, values);
  if (conditions.count() == 0) return 0;
  const std::vector<scan_condition> conds = scan_conditions(conditions);
  for (int r = 0; r < d.row_count(); ++r)
    if (conditions_hold(data_table_impl::of(*this), conds, r)) result_data_table.Append_row_from_Data_Table(*this, r);
  return 0;
}

namespace {

// Whether the row satisfies the filter fields (see copy2table_by_flds_filter).
bool row_matches_filter(const O_Data_Table& table, int row, const O_Flds& filter) {
  // Stays false until a filter field names a column, so a filter that names none matches no row.
  bool tested = false;
  for (int i = 0; i < filter.count(); ++i) {
    const O_Fld* f = filter.Get(i);
    if (f == nullptr) continue;
    const O_Data_Column* col = table.Column(f->Name());
    if (col == nullptr) continue;
    tested = true;
    const T_Update_State op = f->Update_Op();
    // `usLikeAll` accepts the text anywhere in the cell, `usLike` only at its start. Both are
    // settled as texts, before the field's type is looked at.
    if (op == usLikeAll) {
      if (Pos_Text(f->AsText(), col->Get_asText(row)) == 0) return false;
      continue;
    }
    if (op == usLike) {
      if (Pos_Text(f->AsText(), col->Get_asText(row)) != 1) return false;
      continue;
    }
    int cmp;
    // The filter field's type, not the column's, picks the comparison: as numbers 10 is above 9,
    // as texts "10" is below "9".
    if (f->Data_Type() == IS_NUMBER) {
      const long double a = col->Get_asNum(row);
      const long double b = f->AsNum();
      cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else {
      cmp = std::string_view(col->Get_asText(row)).compare(f->AsText());
    }
    bool ok;
    // `usNone` and `usReplace` count as equality; an operation with no case here rejects the row.
    switch (op) {
      case usNone:
      case usReplace:
      case usEqual:
        ok = cmp == 0;
        break;
      case usEqualNot:
        ok = cmp != 0;
        break;
      case usLess:
        ok = cmp < 0;
        break;
      case usEqualLess:
        ok = cmp <= 0;
        break;
      case usGreater:
        ok = cmp > 0;
        break;
      case usEqualGreater:
        ok = cmp >= 0;
        break;
      default:
        ok = false;
        break;
    }
    if (!ok) return false;
  }
  return tested;
}

}  // namespace

int O_Data_Table::copy2table_by_flds_filter(const O_Flds& filter_flds, O_Data_Table& result_data_table) const {
  const data_table_impl& d = data_table_impl::of(*this);
  if (&result_data_table == this) return 0;
  result_data_table.copy_structure_from_table(*this);
  for (int r = 0; r < d.row_count(); ++r)
    if (row_matches_filter(*this, r, filter_flds)) result_data_table.Append_row_from_Data_Table(*this, r);
  return 0;
}

void O_Data_Table::get_subset_data(std::string_view Col_Id, std::string_view Value, int intersection_type,
                                   O_Data_Table& to_data_table) const {
  const data_table_impl& d = data_table_impl::of(*this);
  if (&to_data_table == this) return;
  to_data_table.Clear();
  to_data_table.Create_Struct_From_Table(*this);
  const std::string v = Upper_Text(Value);
  for (int r = 0; r < d.row_count(); ++r) {
    const std::string cell = Trim_Upper(Get_Cell_AsText(Col_Id, r));
    bool take;
    // 0 asks for equality, 1 for a cell beginning with the value, 2 for either text inside the
    // other; another number copies no row. For 0, the values "" and "0" find the same cells.
    switch (intersection_type) {
      case 0:
        take = Match_Text(cell, v, sctExact);
        break;
      case 1:
        take = Match_Text(cell, v, sctMatchFirst);
        break;
      case 2:
        take = Match_Text(cell, v, sctMatchAny);
        break;
      default:
        take = false;
        break;
    }
    if (take) to_data_table.Append_row_from_Data_Table(*this, r);
  }
}

// ---------------------------------------------------------------------------
// Duplicate removal

std::string Strip_Alias(std::string_view text) {
  // Cuts after the first dot only: "T.NAME" gives "NAME", "A.B.C" gives "B.C", and a text without
  // a dot stays whole.
  const std::size_t dot = text.find('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

TStringList Strip_Alias_List(const TStringList& list) {
  TStringList out;
  out.reserve(list.size());
  for (const std::string& s : list) out.push_back(Strip_Alias(s));
  return out;
}

// Keeps the first row of each set with equal keys, and the kept rows stay in order. Unknown
// columns drop out of the key; when none is left, no row is removed.
void O_Data_Table::Remove_Duplication(std::string_view Cols_Id) {
  data_table_impl& d = data_table_impl::of(*this);
  TStringList entries = Strip_Alias_List(Split_By_Semicolon(Cols_Id));
  // Runs from the back, so an erase does not shift the entries still to be tested. The test comes
  // before the decrement, which ends the loop at 0 although the counter is unsigned.
  for (std::size_t i = entries.size(); i-- > 0;)
    if (d.col_index(entries[i]) < 0) entries.erase(entries.begin() + i);
  if (entries.empty()) return;

  // The key of a row as the values `Get_Cell_Value` gives.
  auto key_values = [&](int row) {
    std::vector<std::unique_ptr<O_Value>> values;
    for (const std::string& e : entries) values.push_back(Get_Cell_Value(e, row));
    return values;
  };
  // Uses up the values: each one is moved into its field, so a caller must hash them first.
  auto key_flds = [&](std::vector<std::unique_ptr<O_Value>> values) {
    auto flds = std::make_unique<O_Flds>();
    for (std::size_t j = 0; j < entries.size(); ++j) {
      auto fld = O_Fld::Create(entries[j], values[j]->Data_Type());
      fld->SetValue(std::move(values[j]));
      flds->Add_Force(std::move(fld));
    }
    return flds;
  };
  // A hash that agrees for every two keys `O_Flds::Is_Equal` finds equal:
  // each value by the accessor its type is compared through, texts trimmed
  // and upper-cased.
  auto key_hash = [](const std::vector<std::unique_ptr<O_Value>>& values) {
    std::size_t h = 0;
    for (const auto& v : values) {
      std::size_t part;
      switch (v->Data_Type()) {
        case IS_NUMBER: {
          const long double x = v->AsNum();
          part = std::hash<long double>{}(x == 0 ? 0.0L : x);
          break;
        }
        case IS_LOGIC:
          part = std::hash<char>{}(v->AsLogic());
          break;
        case IS_DATE:
          part = std::hash<std::string>{}(v->AsDate());
          break;
        case IS_MEMO:
          part = std::hash<std::string>{}(v->AsText());
          break;
        default:
          part = std::hash<std::string>{}(Trim_Upper(v->AsText()));
          break;
      }
      // Mixing in the hash so far makes the order of the columns count.
      h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
  };

  const int n = d.row_count();
  std::unordered_map<std::size_t, std::vector<int>> kept;  // hash -> rows kept so far
  // Fields of kept rows by row number, built only when a later row meets their hash; a row whose
  // hash stays unique never needs them.
  std::unordered_map<int, std::unique_ptr<O_Flds>> kept_flds;
  std::vector<char> drop(n, 0);
  for (int r = 0; r < n; ++r) {
    auto values = key_values(r);
    std::vector<int>& bucket = kept[key_hash(values)];
    if (!bucket.empty()) {
      const auto flds = key_flds(std::move(values));
      for (int k : bucket) {
        auto& earlier = kept_flds[k];
        if (!earlier) earlier = key_flds(key_values(k));
        // Equal hashes only make two rows candidates; this comparison decides.
        if (earlier->Is_Equal(*flds) == kLogicTrue) {
          drop[r] = 1;
          break;
        }
      }
    }
    if (!drop[r]) bucket.push_back(r);
  }
  // Rows move only now, since the loop above reads earlier rows again by number. With the keys A,
  // B, A, C, row 2 is dropped, row 3 moves to place 2 and three rows remain.
  std::vector<O_Data_Row>& rows = d.rows.rows();
  std::size_t out = 0;
  for (int r = 0; r < n; ++r)
    if (!drop[r]) {
      if (out != static_cast<std::size_t>(r)) rows[out] = std::move(rows[r]);
      ++out;
    }
  rows.resize(out);
}

// ---------------------------------------------------------------------------
// Indexes

o_data_index::o_data_index(O_Data_Table* table, std::string_view index_name, std::string_view fld_names)
    : f_index_name(Upper_Text(index_name)),
      f_fld_names(Upper_Text(fld_names)),
      f_columns(Split_By_Semicolon(f_fld_names)),
      f_data_table(table) {}

void o_data_index::sort() {
  f_entries.clear();
  // Without a table the index is left empty, and its searches give -1.
  if (f_data_table == nullptr) return;
  const data_table_impl& table = data_table_impl::of(*f_data_table);
  std::vector<int> cols;
  for (const std::string& c : f_columns) cols.push_back(table.col_index(c));
  const int n = table.row_count();
  f_entries.reserve(n);
  for (int r = 0; r < n; ++r) {
    std::string key;
    for (int c : cols) {
      // An unknown column still gives an empty part, so each key has one part per index column, as
      // `search_values` expects.
      const std::string text =
          c < 0 ? std::string() : cell_text(table.raw_cell(r, c), table.col_type(c));
      append_key_part(key, Norm_Value_Text(text));
    }
    f_entries.push_back({std::move(key), r});
  }
  // Keys are upper-cased once here, so byte order is the order ignoring
  // case; equal keys stay in row order.
  std::sort(f_entries.begin(), f_entries.end(), [](const entry& a, const entry& b) {
    const int c = a.key.compare(b.key);
    // `std::sort` promises no order among equal entries, so the row number settles ties and the
    // first of several equal keys is the lowest row.
    return c != 0 ? c < 0 : a.row < b.row;
  });
}

int o_data_index::search_values(const TStringList& values) const {
  if (f_columns.empty() || values.size() != f_columns.size()) return -1;
  std::string key;
  // Must build the key just as `sort` does, part by part in column order, or equal values would
  // not meet.
  for (const std::string& v : values) append_key_part(key, Norm_Value_Text(v));
  return search_key(key);
}

int o_data_index::search_value(std::string_view value) const {
  if (f_columns.size() != 1) return -1;
  std::string key = Norm_Value_Text(value);
  // The key has to match the bytes `sort` stored. A text with a zero byte is escaped through
  // `append_key_part`; any other just gets the end mark in place.
  if (key.find('\0') != std::string::npos) {
    const std::string part = std::move(key);
    // A string that has been moved from has no promised content, so it is cleared before the key
    // is built in it.
    key.clear();
    append_key_part(key, part);
  } else {
    key += '\0';
    key += '\x01';
  }
  return search_key(key);
}

int o_data_index::search_key(std::string_view key) const {
  auto it = std::lower_bound(f_entries.begin(), f_entries.end(), key,
                             [](const entry& e, std::string_view k) { return std::string_view(e.key) < k; });
  // `std::lower_bound` gives the first entry not below the key, which may be a greater one or the
  // end, so both are tested.
  return (it != f_entries.end() && it->key == key) ? it->row : -1;
}

int o_data_index::search(std::string_view fld_values) const {
  if (f_columns.size() == 1) return search_value(fld_values);
  return search_values(Split_By_Semicolon(fld_values));
}

int o_data_index::get_table_row(int index_row) const {
  return f_entries[checked_index(index_row, rows_count(), index_error::list_index_out_of_bounds)].row;
}

o_data_index* o_data_index_list::get_index_by_name(std::string_view index_name) const {
  for (int i = 0; i < count(); ++i)
    if (get_item(i)->index_name() == index_name) return get_item(i);
  return nullptr;
}

// The order of the columns counts: "A;B" and "B;A" are different lists, as their keys are joined
// in different orders.
o_data_index* o_data_index_list::get_index_by_flds(std::string_view fld_names) const {
  for (int i = 0; i < count(); ++i)
    if (Same_Upper_Text(get_item(i)->fld_names(), fld_names)) return get_item(i);
  return nullptr;
}

int O_Data_Table::create_index(std::string_view index_name, std::string_view index_flds) {
  data_table_impl& d = data_table_impl::of(*this);
  // An index is recognised by its columns, not its name: one already on these columns keeps its
  // own name and is only sorted again.
  o_data_index* index = d.index_list.get_index_by_flds(index_flds);
  if (index == nullptr) {
    d.index_list.add(std::make_unique<o_data_index>(this, index_name, index_flds));
    index = d.index_list.last();
  }
  index->sort();
  // The position in the list, which is the number `get_index` takes.
  return d.index_list.indexof(index);
}

o_data_index* O_Data_Table::get_index(int ref) const { return data_table_impl::of(*this).index_list.get_item(ref); }
int O_Data_Table::index_count() const { return data_table_impl::of(*this).index_list.count(); }
o_data_index_list& O_Data_Table::index_list() { return data_table_impl::of(*this).index_list; }

// Gives 0 whether or not an index was there. Once no index has these columns, searches on them go
// back to scanning the rows.
int O_Data_Table::free_index_by_flds(std::string_view index_flds) {
  data_table_impl& d = data_table_impl::of(*this);
  if (o_data_index* index = d.index_list.get_index_by_flds(index_flds))
    d.index_list.delete_free(d.index_list.indexof(index));
  return 0;
}

}  // namespace vdo
