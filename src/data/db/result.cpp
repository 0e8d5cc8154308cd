// The rows of a select, fetched whole or read as needed, and the cursor over
// them.
#include "data/db/result.h"

#include <atomic>
#include <cassert>
#include <iterator>

#include "core/text.h"

namespace vdo {
namespace {

// Every load gets its own id, so a bookmark of an earlier load, or of another
// result, is never taken for a row of this one.
std::uint64_t next_load_id() {
  // Ids start at 1, since the increment comes before the return; 0 stays free to mean that nothing
  // is loaded, as clear() sets it.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// One static null value lives as long as the program, so value() can return a reference even when
// there is no row or column to point into.
const Column_Value& null_value() {
  static const Column_Value value;
  return value;
}

}  // namespace

// A column outside the values counts as null.
bool Db_Value_Fields::is_null(int column) {
  return column < 0 || static_cast<std::size_t>(column) >= f_values.size() ||
         f_values[static_cast<std::size_t>(column)].is_null;
}

// The view points into f_values, so it holds only while that text is unchanged. A column out of
// range gives an empty view; is_null() tells it from an empty text.
std::string_view Db_Value_Fields::text(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= f_values.size()) return {};
  return f_values[static_cast<std::size_t>(column)].text;
}

bool Db_Value_Fields::whole(int /*column*/, long long& /*value*/) { return false; }

Db_Result::Db_Result() = default;
Db_Result::~Db_Result() = default;
Db_Result::Db_Result(Db_Result&&) = default;
Db_Result& Db_Result::operator=(Db_Result&&) = default;

void Db_Result::load(std::vector<Column_Info> columns, std::vector<Row> rows) {
  load_rows(std::move(columns), std::deque<Row>(std::make_move_iterator(rows.begin()),
                                                std::make_move_iterator(rows.end())));
}

void Db_Result::load_rows(std::vector<Column_Info> columns, std::deque<Row> rows) {
  for ([[maybe_unused]] const Row& r : rows) assert(r.size() == columns.size());
  // A source left from an earlier lazy load would make have_row() append its rows to the new ones.
  source_.reset();
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  load_id_ = next_load_id();
  first();
}

bool Db_Result::load_lazy(std::vector<Column_Info> columns, std::unique_ptr<Db_Row_Source> source) {
  clear();
  columns_ = std::move(columns);
  source_ = std::move(source);
  const std::uint64_t failures = failures_;
  // Fetches the first row now, because first() judges by rows_ alone and would otherwise set eof_
  // on a select that has rows.
  have_row(0);
  if (failures_ != failures) {
    const std::string error = read_error_;
    clear();
    read_error_ = error;
    return false;
  }
  load_id_ = next_load_id();
  first();
  return true;
}

// Fetches until the row at that index is held. False means either the end of the rows or a failed
// read; callers tell them apart by comparing failures_ before and after.
bool Db_Result::have_row(std::size_t index) const {
  while (rows_.size() <= index) {
    if (!source_) return false;
    Row row;
    std::string error;
    const int got = source_->fetch(row, error);
    if (got > 0) {
      assert(row.size() == columns_.size());
      rows_.push_back(std::move(row));
      continue;
    }
    if (got < 0) {
      ++failures_;
      read_error_ = error;
      return false;
    }
    // At the end the source is released, so later calls answer from rows_ alone. After a failure
    // it is kept, and the next call fetches again.
    source_.reset();
    return false;
  }
  return true;
}

bool Db_Result::read_all() const {
  if (!source_) return true;
  const std::uint64_t failures = failures_;
  // The largest index is never reached, so the loop runs until the source ends or fails.
  have_row(static_cast<std::size_t>(-1));
  return failures_ == failures;
}

void Db_Result::clear() {
  source_.reset();
  columns_.clear();
  rows_.clear();
  load_id_ = 0;
  row_ = -1;
  eof_ = bof_ = true;
}

// When several columns match, the first wins. The -1 for no match is an index that value() turns
// into the null value.
int Db_Result::column_index(const std::string& name) const {
  // Called for every field read of every row: no copies.
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (Same_Upper_Text(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void Db_Result::first() {
  row_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
}

void Db_Result::last() {
  // If a read fails, the cursor and both flags stay as they were.
  if (!read_all()) return;
  row_ = static_cast<int>(rows_.size()) - 1;
  eof_ = true;
  bof_ = rows_.empty();
}

// eof_ is set only by a step beyond the last row, not by landing on it. With 5 rows and row_ 3,
// next(1) gives row 4 with eof_ false; another next(1) stays on 4 and sets eof_.
void Db_Result::next(int count) {
  if (count < 0) return prior(-count);
  if (count == 0 || eof_) return;
  // A failed read leaves the cursor where it was: it is no end of the rows.
  const std::uint64_t failures = failures_;
  have_row(static_cast<std::size_t>(row_) + static_cast<std::size_t>(count));
  if (failures_ != failures) return;
  bof_ = false;
  const int last_row = static_cast<int>(rows_.size()) - 1;
  if (row_ + count > last_row) {
    row_ = last_row;
    eof_ = true;
  } else {
    row_ += count;
  }
}

// Needs no fetch, as earlier rows are kept. From row 2, prior(2) lands on row 0 with bof_ false,
// while prior(3) stops there and sets bof_.
void Db_Result::prior(int count) {
  if (count < 0) return next(-count);
  if (count == 0 || bof_) return;
  eof_ = false;
  if (row_ - count < 0) {
    row_ = rows_.empty() ? -1 : 0;
    bof_ = true;
  } else {
    row_ -= count;
  }
}

const Column_Value& Db_Result::value(int column) const {
  if (row() < 0 || column < 0 || column >= static_cast<int>(columns_.size())) return null_value();
  return rows_[row_][column];
}

const Column_Value& Db_Result::value(const std::string& column_name) const {
  return value(column_index(column_name));
}

// Searches from the first row, wherever the cursor is, fetching as it goes. All the named columns
// must match; a null never does, and with partial set "ab" matches "abc". Without a match the
// cursor stays put, though the rows read are kept.
bool Db_Result::locate(const std::vector<std::string>& columns,
                       const std::vector<std::string>& values, bool partial) {
  if (columns.empty() || columns.size() != values.size()) return false;
  std::vector<int> index;
  for (const std::string& name : columns) {
    const int i = column_index(name);
    if (i < 0) return false;
    index.push_back(i);
  }
  for (std::size_t r = 0; have_row(r); ++r) {
    bool match = true;
    for (std::size_t k = 0; match && k < index.size(); ++k) {
      const Column_Value& v = rows_[r][index[k]];
      const std::string& want = values[k];
      match = !v.is_null &&
              (partial ? v.text.size() >= want.size() && v.text.compare(0, want.size(), want) == 0
                       : v.text == want);
    }
    if (match) {
      row_ = static_cast<int>(r);
      eof_ = bof_ = false;
      return true;
    }
  }
  return false;
}

Db_Bookmark Db_Result::bookmark() const {
  if (row() < 0) return {};
  return {load_id_, row_};
}

bool Db_Result::bookmark_valid(const Db_Bookmark& mark) const {
  // The zero test keeps a mark without a load from matching a cleared result, whose load_id_ is
  // also 0.
  return mark.load_id != 0 && mark.load_id == load_id_ && mark.row >= 0 &&
         mark.row < static_cast<int>(rows_.size());
}

bool Db_Result::go_to(const Db_Bookmark& mark) {
  if (!bookmark_valid(mark)) return false;
  row_ = mark.row;
  eof_ = bof_ = false;
  return true;
}

}  // namespace vdo
