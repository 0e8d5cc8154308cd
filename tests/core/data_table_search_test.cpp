// In-memory table: navigation, sorts, scans, index searches, filtered
// copies and duplicate removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/data_table_index.h"
#include "core/text.h"

namespace vdo {
namespace {

// Covers how the in-memory table finds, orders, filters and removes rows. Match_Text is checked
// first, as its compare modes reappear in the column searches and filtered copies. Most later
// tests get a table from make_table, run one operation and read a column back through
// column_texts, so the surviving rows and their order are compared together. Sorts, index searches
// and duplicate removal are also run on generated rows against a simpler reference, with fixed
// seeds so that a failure can be repeated. Searches by scan may move the current row, which
// several tests set or check.
TEST(Data_Table_Search, MatchText) {
  struct Row {
    const char* name;
    std::string cell, searched;
    t_search_compare_type mode;
    bool match;
  };
  // In exact mode the searched text "0" stands for a null value, so it finds both an empty cell
  // and "0000-00-00". The "any" mode works in both directions: "ab" lies inside "xabc" whichever
  // of the two is the cell.
  const std::vector<Row> rows = {
      {"exact: zero finds an empty date", "0000-00-00", "0", sctExact, true},
      {"exact: zero finds an empty cell", "", "0", sctExact, true},
      {"exact ignores case", "Abc", "aBC", sctExact, true},
      {"exact needs the whole text", "abcd", "abc", sctExact, false},
      {"first: at the start", "abcd", "AB", sctMatchFirst, true},
      {"first: not at the start", "xabc", "ab", sctMatchFirst, false},
      {"near: anywhere", "xabc", "BC", sctMatchNear, true},
      {"near: absent", "xabc", "bd", sctMatchNear, false},
      {"near: empty searched text finds nothing", "abc", "", sctMatchNear, false},
      {"any: searched inside cell", "xabc", "ab", sctMatchAny, true},
      {"any: cell inside searched", "ab", "xabc", sctMatchAny, true},
      {"any: neither", "ab", "cd", sctMatchAny, false},
      {"arabic", "\xC7\xE1\xE3", "\xE1", sctMatchNear, true},
  };
  for (const Row& r : rows) EXPECT_EQ(Match_Text(r.cell, r.searched, r.mode), r.match) << r.name;
  // A mode outside the enumeration matches nothing, not even two identical texts.
  EXPECT_FALSE(Match_Text("a", "a", static_cast<t_search_compare_type>(99)));
}

// A table with the given columns (id:type letter, "N" number, anything else
// text) and rows of raw texts.
std::unique_ptr<O_Data_Table> make_table(const std::vector<std::pair<std::string, T_Data_Type>>& cols,
                                         const std::vector<std::vector<std::string>>& rows) {
  // The table is built behind a pointer, so the reference used for filling stays valid and only
  // ownership moves to the caller.
  auto owner = std::make_unique<O_Data_Table>();
  O_Data_Table& t = *owner;
  for (const auto& [id, type] : cols) t.Add_Column(id, type, id);
  for (const auto& row : rows) {
    const int r = t.Add_Empty_Row() - 1;
    // Cells are set by position and as raw text, so a row must not have more texts than there are
    // columns.
    for (std::size_t c = 0; c < row.size(); ++c)
      t.Set_Data_value_by_index(static_cast<int>(c), r, O_Data_Value(row[c]));
  }
  return owner;
}

std::vector<std::string> column_texts(const O_Data_Table& t, const std::string& col) {
  return t.col_data_as_text_list(col);
}

TEST(DataTableSearch, Navigation) {
  // With no rows the two ends differ: First gives -1 and Last gives 0, while Eof and Bof both
  // hold.
  O_Data_Table empty;
  empty.First();
  EXPECT_EQ(empty.Current_Row(), -1);
  EXPECT_EQ(empty.Eof(), '1');
  EXPECT_EQ(empty.Bof(), '1');
  EXPECT_EQ(empty.isEmpty(), '1');
  empty.Last();
  EXPECT_EQ(empty.Current_Row(), 0);

  auto t_owner = make_table({{"A", IS_TEXT}}, {{"1"}, {"2"}, {"3"}});
  O_Data_Table& t = *t_owner;
  struct row {
    const char* name;
    int start;
    // Holding the move as a function lets a single call and a sequence such as Last then Next
    // share one loop.
    std::function<void(O_Data_Table&)> move;
    int expected;
  };
  // Moves are clamped, not refused: Next(5) from 0 stops at 3, the position after the last row,
  // and Prior(2) from 1 stops at 0.
  const std::vector<row> rows = {
      {"Last then Next", 0,
       [](O_Data_Table& x) {
         x.Last();
         x.Next();
       },
       3},
      {"Next past the end stays at Rows_Count", 3, [](O_Data_Table& x) { x.Next(); }, 3},
      {"Next(5) from 0", 0, [](O_Data_Table& x) { x.Next(5); }, 3},
      {"Prior(2) from 1", 1, [](O_Data_Table& x) { x.Prior(2); }, 0},
      {"Prior from 2", 2, [](O_Data_Table& x) { x.Prior(); }, 1},
      {"First", 2, [](O_Data_Table& x) { x.First(); }, 0},
  };
  for (const row& r : rows) {
    // Going back to the first row and stepping forward puts the table at the start position
    // without depending on the previous case.
    t.First();
    t.Next(r.start);
    r.move(t);
    EXPECT_EQ(t.Current_Row(), r.expected) << r.name;
  }
  t.Last();
  t.Next();
  EXPECT_EQ(t.Eof(), '1');
  EXPECT_EQ(t.Bof(), '0');
  // The usual walk visits every row once.
  std::vector<std::string> seen;
  // Eof turns '1' only after the last row has been passed, so the loop body still reads row "3"
  // before stopping.
  for (t.First(); t.Eof() == '0'; t.Next()) seen.push_back(t.Get_AsText("A"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(DataTableSearch, NumericAndTextOrder) {
  struct row {
    const char* name;
    T_Data_Type type;
    std::vector<std::string> cells;
    bool asc;
    // Selects Sort_By_Columns, which takes no direction, so asc has no effect in those rows.
    bool by_columns;
    std::vector<std::string> sorted;
  };
  // The same cells sort differently by type: as numbers 9, 10, 100, but as text "10", "100", "9",
  // because "1" comes before "9". Sort_By_Column tells "A" from "a" by byte, while Sort_By_Columns
  // treats them as one key and keeps their former order.
  const std::vector<row> rows = {
      {"number column", IS_NUMBER, {"10", "9", "100"}, true, false, {"9", "10", "100"}},
      {"text column", IS_TEXT, {"10", "9", "100"}, true, false, {"10", "100", "9"}},
      {"number column descending", IS_NUMBER, {"10", "9", "100"}, false, false, {"100", "10", "9"}},
      {"text descending is byte order", IS_TEXT, {"b", "A", "a"}, false, false, {"b", "a", "A"}},
      {"by columns: upper-cased, equal keys keep order", IS_TEXT, {"b", "A", "a"}, true, true, {"A", "a", "b"}},
      {"by columns: numbers", IS_NUMBER, {"10", "9", "100", "0.5"}, true, true, {"0.5", "9", "10", "100"}},
      {"by columns: negative numbers in numeric order",
       IS_NUMBER,
       {"-3", "2", "-5", "-0.25", "0"},
       true,
       true,
       {"-5", "-3", "-0.25", "0", "2"}},
      {"Arabic bytes after Latin", IS_TEXT, {"\xC7", "z", "A"}, true, false, {"A", "z", "\xC7"}},
  };
  for (const row& r : rows) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& c : r.cells) cells.push_back({c});
    auto t_owner = make_table({{"V", r.type}}, cells);
    O_Data_Table& t = *t_owner;
    if (r.by_columns)
      t.Sort_By_Columns("v");
    else
      t.Sort_By_Column("v", r.asc);
    EXPECT_EQ(column_texts(t, "V"), r.sorted) << r.name;
  }
}

TEST(DataTableSearch, SortsAreStable) {
  // Rows numbered in their original order; the key column has many ties.
  std::vector<std::vector<std::string>> cells;
  // 200 rows share seven values of K, so each value occurs at least 28 times; SEQ records the
  // original position.
  for (int i = 0; i < 200; ++i) cells.push_back({std::to_string(i % 7), std::to_string(i), i % 2 ? "x" : "X"});
  auto t_owner = make_table({{"K", IS_NUMBER}, {"SEQ", IS_NUMBER}, {"T", IS_TEXT}}, cells);
  O_Data_Table& t = *t_owner;
  // Neighbouring rows with equal keys must still have rising SEQ values; rows with different keys
  // are not compared here.
  auto check = [&](const char* name, auto key) {
    for (int r = 1; r < t.Rows_Count(); ++r) {
      if (key(r - 1) == key(r)) {
        EXPECT_LT(t.Get_Cell_AsNum("SEQ", r - 1), t.Get_Cell_AsNum("SEQ", r)) << name << r;
      }
    }
  };
  t.Sort_By_Column("K", true);
  check("ascending", [&](int r) { return t.Get_Cell_AsNum("K", r); });
  // Stability is judged against the original order, so SEQ order is restored before each further
  // sort.
  t.Sort_By_Column("SEQ", true);
  // Descending order must not be made by reversing an ascending result, since that would also
  // reverse the ties.
  t.Sort_By_Column("K", false);
  check("descending", [&](int r) { return t.Get_Cell_AsNum("K", r); });
  t.Sort_By_Column("SEQ", true);
  t.Sort_By_Columns("T;K");  // "x" and "X" are one key once upper-cased
  check("by columns", [&](int r) { return Upper_Text(t.Get_Cell_AsText("T", r)) + t.Get_Cell_AsText("K", r); });
}

// Text order checked against a plain byte-wise std::sort of the same data.
TEST(DataTableSearch, TextSortMatchesByteOrder) {
  std::mt19937 rng(11);
  std::vector<std::string> texts;
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 0 to 5 and the Latin letters only from a to d, which makes empty texts,
    // shared beginnings and duplicates frequent.
    std::string s(rng() % 6, ' ');
    for (char& c : s) c = static_cast<char>(rng() % 2 ? 'a' + rng() % 4 : 0x80 + rng() % 128);
    texts.push_back(s);
  }
  std::vector<std::vector<std::string>> cells;
  for (const auto& s : texts) cells.push_back({s});
  auto t_owner = make_table({{"S", IS_TEXT}}, cells);
  O_Data_Table& t = *t_owner;
  t.Sort_By_Column("S", true);
  std::vector<std::string> expected = texts;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      // Where plain char is signed, bytes from 0x80 up would be negative and sort before the
      // letters; unsigned char puts them after.
      const unsigned char x = a[i], y = b[i];
      if (x != y) return x < y;
    }
    // When one text is the beginning of the other, the shorter one comes first.
    return a.size() < b.size();
  });
  EXPECT_EQ(column_texts(t, "S"), expected);
}

// Two-column keys that agree on their first sixteen bytes and more (long
// shared stems, a text that is the start of another, letters of both cases,
// Arabic bytes, empty texts, equal keys) come out as a plain stable sort on
// the upper-cased text, then the number, puts them.
TEST(DataTableSearch, TwoColumnSortMatchesAPlainSortBeyondTheKeysHead) {
  std::mt19937 rng(17);
  // "DISTRIBUTOR_NAME_" has 17 bytes, so texts with this stem differ only after the sixteenth
  // byte, if at all; the stem of 15 bytes ends just before it.
  const std::vector<std::string> stems = {"", "DISTRIBUTOR_NAME_", "distributor_name_", "DISTRIBUTOR_NAM",
                                          "\xC7\xE1\xE3\xD5\xD1\xED\xC9_\xC7\xE1\xC3\xE6\xE1"};
  const std::vector<std::string> tails = {"", "A", "a", "AB", "\xC7", "Z"};
  // "0" and "-0" are equal as numbers, so rows that differ only in this spelling must keep their
  // original order.
  const std::vector<std::string> numbers = {"0", "-0", "1", "1.5", "-2", "10", "9", "123456789.25", "-0.001"};
  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < 600; ++i)
    cells.push_back({stems[rng() % stems.size()] + tails[rng() % tails.size()], numbers[rng() % numbers.size()],
                     std::to_string(i)});
  auto t_owner = make_table({{"T", IS_TEXT}, {"N", IS_NUMBER}, {"SEQ", IS_NUMBER}}, cells);
  O_Data_Table& t = *t_owner;
  t.Sort_By_Columns("T;N");

  // The reference sorts row numbers instead of rows. Compared with the SEQ column, which is not a
  // sort key, it shows the exact place of each row, ties included.
  std::vector<int> expected(cells.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  auto bytes_less = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
    const std::string ta = Upper_Text(cells[a][0]), tb = Upper_Text(cells[b][0]);
    // The number decides only when the upper-cased texts are identical, matching the column order
    // "T;N".
    if (ta != tb) return bytes_less(ta, tb);
    return std::stold(cells[a][1]) < std::stold(cells[b][1]);
  });
  std::vector<std::string> expected_seq;
  for (int i : expected) expected_seq.push_back(std::to_string(i));
  EXPECT_EQ(column_texts(t, "SEQ"), expected_seq);
}

TEST(DataTableSearch, SortOnTwoColumnsAndMissingColumns) {
  auto t_owner = make_table({{"N", IS_NUMBER}, {"T", IS_TEXT}},
                            {{"3.5", "a"}, {"3", "b"}, {"-1", "c"}, {"3", "a"}, {"12.25", "d"}});
  O_Data_Table& t = *t_owner;
  const std::vector<std::string> before = column_texts(t, "T");
  // One unknown column cancels the whole sort: the rows are not even ordered by N.
  t.Sort_By_Columns("N;MISSING");
  EXPECT_EQ(column_texts(t, "T"), before);
  t.Sort_By_Column("MISSING", true);
  EXPECT_EQ(column_texts(t, "T"), before);
  // 3 sorts before 3.5 also when another column follows.
  t.Sort_By_Columns("N;T");
  EXPECT_EQ(column_texts(t, "N"), (std::vector<std::string>{"-1", "3", "3", "3.5", "12.25"}));
  // The two rows with 3 were entered as "b" then "a", so their order here comes from the second
  // key.
  EXPECT_EQ(column_texts(t, "T"), (std::vector<std::string>{"c", "a", "b", "a", "d"}));
  // The whole part 12 is padded with zeros to twenty digits, so that comparing keys as text
  // follows numeric size; unpadded, "9" would come after "12".
  EXPECT_EQ(Num_Sort_Key(12.5).substr(0, 23), "1" + std::string(18, '0') + "12" + "05");
}

TEST(DataTableSearch, SearchMarksAndNullValues) {
  auto t_owner = make_table({{"NAME", IS_TEXT}, {"D", IS_DATE}},
                            {{"xabc", "2020-01-01"}, {"AbCd", "0000-00-00"}, {"ab", ""}, {"zz", "2021-01-01"}});
  O_Data_Table& t = *t_owner;
  struct row {
    const char* col;
    const char* value;
    int found;
  };
  // Percent signs around the column name choose the compare mode. For "ab", the exact search
  // passes over "AbCd" and stops at row 2, while "name%" already accepts row 1.
  const std::vector<row> rows = {
      {"NAME", "ab", 2},        // exact, ignoring case
      {"name%", "ab", 1},       // begins with
      {"%NAME", "bc", 0},       // contains
      {"%%NAME", "xabcde", 0},  // contained in the value
      {"%NAME%", "ab", -1},     // the column "NAME%" does not exist
      {"MISSING", "ab", -1},
      {"D", "0", 1},  // "0" finds the null date
      {"D", "", 1},
      {"NAME", "", -1},
  };
  for (const row& r : rows) {
    // Starting from row 3, which no search here finds, shows both effects: a hit moves the current
    // row to the match, and a miss leaves it at 3.
    t.SetCurrent_Row(3);
    EXPECT_EQ(t.Search_Single(r.col, r.value), r.found) << r.col << " " << r.value;
    EXPECT_EQ(t.Current_Row(), r.found >= 0 ? r.found : 3) << r.col;
  }
  // Values pair with columns by position; row 2 fits because its name is "ab" and its empty date
  // counts as null for "0".
  EXPECT_EQ(t.Search("NAME;D", "ab;0"), 2);
  EXPECT_EQ(t.Search("NAME%;D", "ab;2020-01-01"), -1);
  EXPECT_EQ(t.Search("NAME;D", "ab"), -1);  // two columns, one value
  EXPECT_EQ(t.Search("NAME;MISSING", "ab;x"), -1);
}

TEST(DataTableSearch, PartialAndLikeSearches) {
  auto t_owner = make_table({{"C", IS_TEXT}}, {{"zzz"}, {" abc "}});
  O_Data_Table& t = *t_owner;
  struct row {
    const char* value;
    int partially;
    int like;
  };
  // The cell " abc " is found by "AB", so its outer blanks do not count. "abcd" also finds it, as
  // the cell may be the beginning of the value. "BC" lies in the middle, which only Search_like
  // accepts.
  const std::vector<row> rows = {{"AB", 1, 1}, {"abcd", 1, 1}, {"BC", -1, 1}, {"q", -1, -1}};
  for (const row& r : rows) {
    EXPECT_EQ(t.Search_Partially("c", r.value), r.partially) << r.value;
    EXPECT_EQ(t.Search_like("c", r.value), r.like) << r.value;
  }
  EXPECT_EQ(t.Search_like("MISSING", "a"), -1);
}

TEST(DataTableSearch, IndexIsASnapshot) {
  auto t_owner = make_table({{"ID", IS_TEXT}, {"N", IS_NUMBER}}, {{"a1", "1"}, {"B2", "2"}, {"b2", "3"}});
  O_Data_Table& t = *t_owner;
  // The result is the position of the index in the table's list, which get_index takes.
  EXPECT_EQ(t.create_index("by_id", "id"), 0);
  EXPECT_EQ(t.get_index(0)->index_name(), "BY_ID");
  t.SetCurrent_Row(0);
  EXPECT_EQ(t.Search_Single("ID", "b2"), 1);  // first row of equal keys
  EXPECT_EQ(t.Current_Row(), 0);              // an index search leaves it
  const int added = t.Add_Empty_Row() - 1;
  t.Set_Cell_AsText("ID", added, "NEW");
  // The new row is missed because the search trusts the existing index and does not fall back to a
  // scan; adding or changing rows calls for a rebuild.
  EXPECT_EQ(t.Search_Single("ID", "new"), -1);
  // An index is identified by its columns: the call rebuilds the one at position 0, and the new
  // name is ignored.
  EXPECT_EQ(t.create_index("other name", "ID"), 0);  // same columns: rebuilt
  EXPECT_EQ(t.get_index(0)->index_name(), "BY_ID");
  EXPECT_EQ(t.Search_Single("ID", "new"), added);

  EXPECT_EQ(t.create_index("two", "ID;N"), 1);
  EXPECT_EQ(t.Search("id;n", "b2;3"), 2);
  EXPECT_EQ(t.get_index(1)->search("B2;3"), 2);
  // The number of values must equal the number of indexed columns, so a leading part of the key is
  // not enough.
  EXPECT_EQ(t.get_index(1)->search("B2"), -1);
  EXPECT_EQ(t.index_list().get_index_by_name("two"), nullptr);  // stored upper-cased
  EXPECT_NE(t.index_list().get_index_by_name("TWO"), nullptr);
  // This index was created after the row was added, so it covers four rows and 4 is the first
  // invalid position.
  EXPECT_EQ(t.get_index(1)->rows_count(), 4);
  EXPECT_THROW(t.get_index(1)->get_table_row(4), std::out_of_range);
  EXPECT_THROW(t.get_index(2), std::out_of_range);
  EXPECT_EQ(t.free_index_by_flds("id;n"), 0);
  // Freeing an index that does not exist also gives 0, so only index_count shows whether one was
  // removed.
  EXPECT_EQ(t.free_index_by_flds("nothing"), 0);
  EXPECT_EQ(t.index_count(), 1);
}

// On the same rows, an index search and a scan find the same row, whatever
// the case, null values, zero bytes, ";" and Arabic bytes in the cells.
TEST(DataTableSearch, IndexAndScanNeverDisagree) {
  std::mt19937 rng(5);
  // The explicit lengths keep the zero bytes, at which a plain literal would be cut short. "aB;c"
  // contains the separator itself, so in the two-column search it splits into more values than
  // there are columns, and both ways of searching must still agree.
  const std::vector<std::string> pool = {
      "",         "0",  "0000-00-00", "a",  "A", "ab", "aB;c", std::string("a\0b", 3), std::string("a\0", 2),
      "\xC7\xE1", "10", "9",          " a", "-"};
  auto pick = [&] { return pool[rng() % pool.size()]; };
  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < 300; ++i) cells.push_back({pick(), pick()});
  auto indexed_owner = make_table({{"A", IS_TEXT}, {"B", IS_TEXT}}, cells);
  O_Data_Table& indexed = *indexed_owner;
  // Holds the same cells but gets no index, so its searches have to scan.
  auto scanned_owner = make_table({{"A", IS_TEXT}, {"B", IS_TEXT}}, cells);
  O_Data_Table& scanned = *scanned_owner;
  // The indexes are built once the cells are in place, and nothing changes afterwards, so the
  // snapshots stay current.
  indexed.create_index("ia", "A");
  indexed.create_index("iab", "A;B");
  for (const std::string& a : pool) {
    EXPECT_EQ(indexed.Search_Single("A", a), scanned.Search_Single("A", a)) << a;
    for (const std::string& b : pool) {
      const std::string values = a + ";" + b;
      EXPECT_EQ(indexed.Search("A;B", values), scanned.Search("A;B", values)) << values;
    }
  }
}

TEST(DataTableSearch, RowTestsAndFilteredCopies) {
  auto t_owner = make_table({{"A", IS_TEXT}, {"N", IS_NUMBER}}, {{"x", "1"}, {"Xy", "20"}, {"z", "3"}, {"xy", "4"}});
  O_Data_Table& t = *t_owner;
  // '1' is also the answer when the test cannot be applied: unequal counts, no columns, or an
  // unknown column beside one that matches.
  EXPECT_EQ(t.Is_Row_Matched(0, "A;B", "1"), '1');  // counts differ
  EXPECT_EQ(t.Is_Row_Matched(0, "", "x"), '1');
  EXPECT_EQ(t.Is_Row_Matched(1, "A;MISSING", "Xy;q"), '1');
  EXPECT_EQ(t.Is_Row_Matched(1, "A", "xy"), '0');  // case-sensitive

  O_Data_Table out;
  out.Add_text_Column("OLD");
  // The mark on "A%" overrides the sctExact argument: an exact match would give only "1", but the
  // cells that begin with "x" in either case are copied. The target's own column is replaced.
  t.copy2table_by_filter("A%", "x", sctExact, out);
  EXPECT_EQ(out.Columns_Count(), 2);
  EXPECT_EQ(column_texts(out, "N"), (std::vector<std::string>{"1", "20", "4"}));
  // With two columns and one value no row is copied, but the target still takes over the structure
  // and loses its former rows.
  t.copy2table_by_filter("A;N", "x", sctExact, out);
  EXPECT_EQ(out.Columns_Count(), 2);
  EXPECT_EQ(out.Rows_Count(), 0);

  struct row {
    const char* name;
    std::function<void(O_Flds&)> fill;
    std::vector<std::string> ns;
  };
  // The field's type decides the comparison: as a number only 20 is greater than 4, while as text
  // "20" sorts before "4" and nothing is left. Several fields must all hold, so "Xy" with 20 fails
  // the limit of 4. A filter without fields copies no rows rather than all of them.
  const std::vector<row> rows = {
      {"equality by default", [](O_Flds& f) { f.Add_Text_Fld("A", "z"); }, {"3"}},
      {"numbers by value", [](O_Flds& f) { f.Add_Num_Fld_Op("N", 4, usGreater); }, {"20"}},
      {"texts byte by byte", [](O_Flds& f) { f.Add_Text_Fld_op("N", "4", usGreater); }, {}},
      {"like ignores case", [](O_Flds& f) { f.Add_Text_Fld_op("A", "XY", usLike); }, {"20", "4"}},
      {"like all", [](O_Flds& f) { f.Add_Text_Fld_op("A", "Y", usLikeAll); }, {"20", "4"}},
      {"two fields",
       [](O_Flds& f) {
         f.Add_Text_Fld_op("A", "x", usLike);
         f.Add_Num_Fld_Op("N", 4, usEqualLess);
       },
       {"1", "4"}},
      {"unknown column is passed over",
       [](O_Flds& f) {
         f.Add_Text_Fld("A", "z");
         f.Add_Text_Fld("Q", "q");
       },
       {"3"}},
      {"operator that is no comparison", [](O_Flds& f) { f.Add_Text_Fld_op("A", "x", usAnd); }, {}},
      {"empty filter", [](O_Flds&) {}, {}},
  };
  for (const row& r : rows) {
    O_Flds filter;
    r.fill(filter);
    // The target is reused without clearing, so each copy must replace what the previous case left
    // there.
    t.copy2table_by_flds_filter(filter, out);
    EXPECT_EQ(column_texts(out, "N"), r.ns) << r.name;
  }

  // The number picks the compare mode: 0 wants the whole text, 1 finds the three cells beginning
  // with "x", and 2 accepts cells contained in "xyq". The unknown mode 5 copies only the columns.
  t.get_subset_data("A", "x", 5, out);
  EXPECT_EQ(out.Columns_Count(), 2);
  EXPECT_EQ(out.Rows_Count(), 0);
  t.get_subset_data("A", "x", 0, out);
  EXPECT_EQ(column_texts(out, "N"), (std::vector<std::string>{"1"}));
  t.get_subset_data("A", "x", 1, out);
  EXPECT_EQ(column_texts(out, "N"), (std::vector<std::string>{"1", "20", "4"}));
  t.get_subset_data("A", "xyq", 2, out);
  EXPECT_EQ(column_texts(out, "N"), (std::vector<std::string>{"1", "20", "4"}));
}

TEST(DataTableSearch, RemoveDuplication) {
  auto t_owner = make_table({{"A", IS_NUMBER}, {"B", IS_TEXT}}, {{"1", "x"}, {"2", "y"}, {"1", "z"}});
  O_Data_Table& t = *t_owner;
  t.SetCurrent_Row(2);
  // The part before the dot is not needed to find column A. Rows 0 and 2 share the value 1, and
  // the earlier one stays.
  t.Remove_Duplication("T.A");
  EXPECT_EQ(column_texts(t, "B"), (std::vector<std::string>{"x", "y"}));
  // Only two rows are left, so the kept position 2 is now past the last row.
  EXPECT_EQ(t.Current_Row(), 2);  // not moved
  t.Remove_Duplication("MISSING");
  EXPECT_EQ(t.Rows_Count(), 2);
}

// Against the plain pairwise removal with O_Flds::Is_Equal on random rows
// whose values differ only in case, trailing blanks or number spelling.
TEST(DataTableSearch, RemoveDuplicationMatchesPairwiseRemoval) {
  std::mt19937 rng(3);
  const std::vector<std::string> texts = {"a", "A", "a ", " a", "b", "", "  "};
  const std::vector<std::string> numbers = {"1", "1.0", "01", "2", "0", "", "-0"};
  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < 300; ++i)
    cells.push_back({texts[rng() % texts.size()], numbers[rng() % numbers.size()], std::to_string(i)});
  const std::vector<std::pair<std::string, T_Data_Type>> cols = {{"T", IS_TEXT}, {"N", IS_NUMBER}, {"SEQ", IS_TEXT}};
  auto t_owner = make_table(cols, cells);
  O_Data_Table& t = *t_owner;
  auto naive_owner = make_table(cols, cells);
  O_Data_Table& naive = *naive_owner;
  // Builds a field list from just the two compared columns; SEQ stays out, as its values are all
  // different and no rows would ever be equal.
  auto key = [&](int r) {
    auto f = std::make_unique<O_Flds>();
    for (const char* c : {"T", "N"}) {
      auto fld = O_Fld::Create(c, IS_TEXT);
      fld->SetValue(naive.Get_Cell_Value(c, r));
      f->Add_Force(std::move(fld));
    }
    return f;
  };
  // The inner loop runs from the end, so a deletion shifts only rows already compared with row i,
  // and the first of equal rows is the one kept.
  for (int i = 0; i < naive.Rows_Count(); ++i)
    for (int j = naive.Rows_Count() - 1; j > i; --j)
      if (key(i)->Is_Equal(*key(j)) == '1') naive.Delete_Record(j);
  t.Remove_Duplication("T;x.N");
  // Makes sure that enough different rows survive for the comparison below to mean something.
  EXPECT_GT(naive.Rows_Count(), 5);
  // SEQ is unique for each row, so equal columns prove that the same rows survived in the same
  // order, not merely rows with equal keys.
  EXPECT_EQ(column_texts(t, "SEQ"), column_texts(naive, "SEQ"));
}

}  // namespace
}  // namespace vdo
