// The in-memory table at the size of the monthly bonus run: builds a table
// of 200,000 rows by 30 columns, sorts it on two columns, reads every cell
// back, indexes one column and runs 200,000 searches through the index, and
// measures each step against the same work done with plain standard-library
// containers on the same data in the same run. Prints times, their ratios and the heap each
// side holds. Run a Release build without sanitizers.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/data_table.h"

using namespace vdo;

namespace {

constexpr int kRows = 200000;
constexpr int kCols = 30;
constexpr int kSearches = 200000;

using plain_rows = std::vector<std::vector<std::string>>;

// steady_clock never goes backwards, so a clock adjustment during a run cannot distort a span.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// uordblks counts bytes in blocks still allocated, so the difference of two readings leaves out
// temporaries freed in between.
std::size_t heap_in_use() { return mallinfo2().uordblks; }

// Folds only a to z, whatever the locale. The plain side uses it for its sort keys, index keys and
// probes, so all three must keep folding alike.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Column 0 CODE: unique codes; 1 NAME: names with many repeats; 2 AMOUNT:
// amounts; 3 DAY: dates; the rest short texts and small numbers.
std::vector<std::string> column_ids() {
  std::vector<std::string> ids = {"CODE", "NAME", "AMOUNT", "DAY"};
  for (int c = 4; c < kCols; ++c) ids.push_back(std::string("COL").append(std::to_string(c)));
  return ids;
}

// True for columns 2, 6, 9, 12 and so on up to 27; column 3 holds the dates. Both make_data and
// the column types in main follow this test, so number columns receive only digits.
bool is_number_column(int c) { return c == 2 || (c >= 4 && c % 3 == 0); }

// The order of the rng draws fixes the data: adding or moving one changes every later value,
// including the probes main draws from the same generator.
plain_rows make_data(std::mt19937& rng) {
  std::vector<int> codes(kRows);
  // Codes run from 100000 to 299999 before the shuffle, so each is unique and has six digits.
  std::iota(codes.begin(), codes.end(), 100000);
  std::shuffle(codes.begin(), codes.end(), rng);
  plain_rows rows(kRows);
  for (int r = 0; r < kRows; ++r) {
    std::vector<std::string>& row = rows[r];
    row.reserve(kCols);
    row.push_back(std::string("D").append(std::to_string(codes[r])));
    // Two random letters give 676 names, about 296 rows each, so the second sort key is really
    // exercised.
    std::string name = "name";
    name += static_cast<char>('a' + rng() % 26);
    name += static_cast<char>('a' + rng() % 26);
    row.push_back(name);
    // The fraction is not padded: a draw of 5 gives "123.5", which reads as 123.5 and not 123.05.
    row.push_back(std::to_string(rng() % 100000) + "." + std::to_string(rng() % 100));
    char day[16];
    // Days stop at 28 so that every month gets a valid date. The text takes 10 characters and its
    // terminator.
    std::snprintf(day, sizeof day, "2024-%02u-%02u", static_cast<unsigned>(1 + rng() % 12),
                  static_cast<unsigned>(1 + rng() % 28));
    row.push_back(day);
    for (int c = 4; c < kCols; ++c) {
      if (is_number_column(c)) {
        row.push_back(std::to_string(rng() % 1000));
      } else {
        std::string s(3 + rng() % 8, ' ');
        for (char& ch : s) ch = static_cast<char>('A' + rng() % 26);
        row.push_back(s);
      }
    }
  }
  return rows;
}

// A ratio above 1 means the table was slower: 0.300 s against 0.100 s prints 3.00.
void report(const char* what, double ours, double plain) {
  std::printf("%-34s table %8.3f s   plain %8.3f s   ratio %5.2f\n", what, ours, plain, ours / plain);
}

}  // namespace

int main() {
  std::mt19937 rng(2024);
  const std::vector<std::string> ids = column_ids();
  const plain_rows data = make_data(rng);
  std::vector<std::string> probes;
  for (int i = 0; i < kSearches; ++i) {
    const int r = rng() % kRows;
    // Codes start with D, so an X in front can match none: 20,000 probes miss and 180,000 hit.
    probes.push_back(i % 10 == 0 ? std::string("X").append(data[r][0]) : data[r][0]);  // one in ten misses
  }

  // ---- Build
  const std::size_t heap0 = heap_in_use();
  // The data and probes already exist here, so neither the clock nor the heap difference includes
  // them.
  auto t0 = std::chrono::steady_clock::now();
  O_Data_Table table;
  for (int c = 0; c < kCols; ++c)
    table.Add_Column(ids[c], is_number_column(c) ? IS_NUMBER : c == 3 ? IS_DATE : IS_TEXT, ids[c]);
  for (int r = 0; r < kRows; ++r) {
    // Rows are addressed from 0, hence the one taken off the returned value.
    const int row = table.Add_Empty_Row() - 1;
    for (int c = 0; c < kCols; ++c) table.Set_Cell_AsText(ids[c], row, data[r][c]);
  }
  const double build_ours = seconds_since(t0);
  const std::size_t heap_table = heap_in_use() - heap0;

  t0 = std::chrono::steady_clock::now();
  plain_rows plain;
  plain.reserve(kRows);
  for (int r = 0; r < kRows; ++r) {
    std::vector<std::string> row;
    row.reserve(kCols);
    for (int c = 0; c < kCols; ++c) row.push_back(data[r][c]);
    plain.push_back(std::move(row));
  }
  const double build_plain = seconds_since(t0);
  // Both containers are alive here, so the table's share is taken off to leave the plain one. This
  // holds only while the table stays unchanged since its own reading.
  const std::size_t heap_plain = heap_in_use() - heap0 - heap_table;

  // ---- Sort on NAME, then AMOUNT (text, then number), stable
  t0 = std::chrono::steady_clock::now();
  table.Sort_By_Columns("NAME;AMOUNT");
  const double sort_ours = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  {
    // Keys are prepared once per row, inside the timed span, so that comparisons neither fold case
    // nor parse numbers.
    std::vector<std::string> names(kRows);
    std::vector<long double> amounts(kRows);
    for (int r = 0; r < kRows; ++r) {
      names[r] = upper(plain[r][1]);
      amounts[r] = std::strtold(plain[r][2].c_str(), nullptr);
    }
    std::vector<int> order(kRows);
    std::iota(order.begin(), order.end(), 0);
    // Sorts row numbers instead of rows. Rows equal in both keys keep their build order, which the
    // order check below relies on.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      if (names[a] != names[b]) return names[a] < names[b];
      return amounts[a] < amounts[b];
    });
    plain_rows sorted;
    sorted.reserve(kRows);
    // Each row number occurs once in order, so no row is moved from twice; plain holds emptied
    // rows until the swap.
    for (int i : order) sorted.push_back(std::move(plain[i]));
    plain.swap(sorted);
  }
  const double sort_plain = seconds_since(t0);
  bool same_order = true;
  // Codes are unique, so equal codes at every position prove that both sides reached the same
  // order. The loop stops at the first difference.
  for (int r = 0; r < kRows && same_order; ++r) same_order = table.Get_Value_astext(r, 0) == plain[r][0];

  // ---- Every cell read back: by column id at the current row, and by index
  t0 = std::chrono::steady_clock::now();
  // Summing the lengths gives the reads a used result, and the totals are compared at the end.
  std::size_t read_by_id = 0;
  for (table.First(); table.Eof() == kLogicFalse; table.Next())
    for (int c = 0; c < kCols; ++c) read_by_id += table.Get_AsText(ids[c]).size();
  const double read_id_ours = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  std::size_t read_by_index = 0;
  for (int r = 0; r < table.Rows_Count(); ++r)
    for (int c = 0; c < table.Columns_Count(); ++c) read_by_index += table.Get_Value_astext(r, c).size();
  const double read_index_ours = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  // The plain side makes a copy of each cell instead of only asking for its length.
  std::size_t read_plain = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) read_plain += std::string(plain[r][c]).size();
  const double read_plain_time = seconds_since(t0);

  // ---- Index on CODE
  t0 = std::chrono::steady_clock::now();
  table.create_index("BY_CODE", "CODE");
  const double index_ours = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  // Holds the folded code and its row in the sorted data. As codes are unique, the row number
  // never decides the order.
  std::vector<std::pair<std::string, int>> plain_index;
  plain_index.reserve(kRows);
  for (int r = 0; r < kRows; ++r) plain_index.emplace_back(upper(plain[r][0]), r);
  std::sort(plain_index.begin(), plain_index.end());
  const double index_plain = seconds_since(t0);

  // ---- Searches through the index
  t0 = std::chrono::steady_clock::now();
  long long found_ours = 0;
  // A result of 0 or more counts as a hit, since row 0 is a valid match.
  for (const std::string& p : probes) found_ours += table.Search_Single("CODE", p) >= 0;
  const double search_ours = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  long long found_plain = 0;
  for (const std::string& p : probes) {
    const std::string key = upper(p);
    // lower_bound gives the first entry not less than the key, which may be the end or another
    // code, so both are checked. "XD100000" sorts after every D code and lands on the end.
    auto it = std::lower_bound(plain_index.begin(), plain_index.end(), key,
                               [](const std::pair<std::string, int>& e, const std::string& k) { return e.first < k; });
    found_plain += it != plain_index.end() && it->first == key;
  }
  const double search_plain = seconds_since(t0);

  // ---- Memory of 200,000 rows by 40 columns
  const std::size_t heap40_0 = heap_in_use();
  std::size_t heap40 = 0;
  {
    O_Data_Table wide;
    for (int c = 0; c < 40; ++c) wide.Add_Column(std::string("W").append(std::to_string(c)), IS_TEXT, "");
    for (int r = 0; r < kRows; ++r) {
      const int row = wide.Add_Empty_Row() - 1;
      // Columns 30 to 39 repeat data columns 0 to 9, all stored as text here.
      for (int c = 0; c < 40; ++c) wide.Set_Value_astext(row, c, data[r][c % kCols]);
    }
    // Read before the scope closes, while the wide table still holds its memory.
    heap40 = heap_in_use() - heap40_0;
  }

  std::printf("data_table_bench: %d rows x %d columns, %d indexed searches\n", kRows, kCols, kSearches);
  report("build (Set_Cell_AsText by id)", build_ours, build_plain);
  report("sort on NAME;AMOUNT (stable)", sort_ours, sort_plain);
  report("read every cell by id (Get_AsText)", read_id_ours, read_plain_time);
  report("read every cell by index", read_index_ours, read_plain_time);
  report("create index on CODE", index_ours, index_plain);
  report("200,000 indexed searches", search_ours, search_plain);
  std::printf("same order after sort: %s; found %lld / %lld; bytes read %zu / %zu / %zu\n", same_order ? "yes" : "NO",
              found_ours, found_plain, read_by_id, read_by_index, read_plain);
  std::printf("heap: table %.1f MB, plain vector<vector<string>> %.1f MB (ratio %.2f)\n", heap_table / 1e6,
              heap_plain / 1e6, static_cast<double>(heap_table) / static_cast<double>(heap_plain));
  std::printf("heap of 200,000 rows x 40 columns: %.1f MB\n", heap40 / 1e6);
  const bool same_reads = read_by_id == read_plain && read_by_index == read_plain;
  // The exit code reflects matching results only; no time or ratio can fail the run.
  return same_order && found_ours == found_plain && same_reads ? 0 : 1;
}
