// The rows of one select and a cursor over them: fetched whole at open, or
// read from the open statement as the cursor needs them (lazy).
//
// A result is active after a select loaded it and inactive when empty-handed
// (never opened, cleared, or the select failed); an inactive result reads as
// an empty one: at its end and at its beginning, no rows, no columns.
//
// A lazy result reads rows from its source as next() and locate() need them
// (a bookmark is always of a row read) and keeps every row read, so prior() and bookmarks work as on a
// whole result and every call below answers as it would there. last() and
// record_count() read the rest: the record count of a lazy result costs a
// full read. When a read fails (a lost connection, a busy database) the
// call that needed the row leaves the cursor where it was, does not take
// the failure for the end of the rows, and counts it in read_failures();
// the source is then dead, and every later call that needs an unread row
// fails the same way. Rows read before stay readable.
//
// Cursor states and the calls that move between them:
//   - after load() or first(): on row 0, at the beginning (bof); at the end
//     (eof) too when there are no rows;
//   - next(n) moves forward, leaving bof; trying to move past the last row
//     stays on it and sets eof; next() while at eof does nothing;
//   - prior(n) moves back, leaving eof; trying to move before row 0 stays on
//     it and sets bof; prior() while at bof does nothing;
//   - last() goes to the last row and sets eof;
//   - locate() and go_to() make a row current and clear both flags.
// Rows and columns are numbered from 0.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/column.h"

namespace vdo {

// A row location that stays meaningful only for the load it was taken from.
struct Db_Bookmark {
  std::uint64_t load_id = 0;  // 0: no row
  int row = -1;
};

// The current row of a select where the engine holds it, read by column
// position (from 0): a sink that copies each value into buffers of its own
// reads it here once, instead of the engine writing the row's texts first
// and the sink copying them again. What it reads stays valid until the
// next row.
class Db_Row_Fields {
 public:
  // Whether the column is null in this row; a column the row does not have
  // reads as null.
  virtual bool is_null(int column) = 0;
  // The column's text, as the row's value would hold it (column.h); empty
  // when null.
  virtual std::string_view text(int column) = 0;
  // Whether the engine holds a whole number there, with it in `value`: an
  // integer, or a floating value without fraction within +-2^53. False for
  // a null, a text or a fraction: the caller then reads the text.
  virtual bool whole(int column, long long& value) = 0;

 protected:
  ~Db_Row_Fields() = default;
};

// The fields of a row of values: what a sink that reads fields makes of a
// row an engine handed it whole.
class Db_Value_Fields final : public Db_Row_Fields {
 public:
  explicit Db_Value_Fields(const std::vector<Column_Value>& values) : f_values(values) {}
  bool is_null(int column) override;
  std::string_view text(int column) override;
  // Always false: a text does not say how the engine held its value.
  bool whole(int column, long long& value) override;

 private:
  const std::vector<Column_Value>& f_values;
};

// Receives the rows of a select one at a time, as the engine steps through
// them, so that a caller can copy them where it wants them without a whole
// result being kept first.
class Db_Row_Sink {
 public:
  using Row = std::vector<Column_Value>;
  virtual ~Db_Row_Sink() = default;
  // The result's columns, before its first row (or alone when there are no
  // rows). A run that has to start over (a statement prepared again) calls
  // it again: the rows received before it are to be forgotten.
  virtual void start(std::vector<Column_Info> columns) = 0;
  // One row, one value per column. The values belong to the engine, which
  // writes the next row over them; the sink may take them (move them out).
  virtual void row(Row& values) = 0;
  // A sink that answers true takes its rows where the engine holds them:
  // each engine then calls `fields` for every row instead of `row`.
  virtual bool reads_fields() const { return false; }
  virtual void fields(Db_Row_Fields& row) {
    (void)row;
  }
};

// Where a lazy result reads its rows: an open statement of a connection.
class Db_Row_Source {
 public:
  using Row = std::vector<Column_Value>;
  virtual ~Db_Row_Source() = default;
  // Reads the next row into `row` (one value per column): 1; 0 at the end of
  // the rows; -1 when the read failed, with the reason in `error` (cp1256).
  // After 0 or -1 every later call answers the same.
  virtual int fetch(Row& row, std::string& error) = 0;
};

class Db_Result {
 public:
  using Row = std::vector<Column_Value>;

  Db_Result();
  ~Db_Result();
  Db_Result(Db_Result&&);
  Db_Result& operator=(Db_Result&&);

  // Makes the result active with these columns and rows, on row 0. Every row
  // must have one value per column.
  void load(std::vector<Column_Info> columns, std::vector<Row> rows);
  // Makes the result active with these columns, its rows read from `source`
  // as the cursor needs them, and goes to row 0 (reading it). False, the
  // result inactive and the reason in read_error(), when that first read
  // fails.
  bool load_lazy(std::vector<Column_Info> columns, std::unique_ptr<Db_Row_Source> source);
  // Reads every row not read yet; false when a read failed (counted).
  bool read_all() const;
  // How many calls found a row they needed unreadable, since the result was
  // made; and the reason of the last such failure. A caller compares the
  // count before and after a call to learn whether that call failed.
  std::uint64_t read_failures() const { return failures_; }
  const std::string& read_error() const { return read_error_; }
  // The same from the rows a sink collected (see `collector`).
  class collector;
  // Inactive, no columns, no rows; bookmarks taken before become invalid. A
  // lazy result's source is closed (its statement freed).
  void clear();

  bool active() const { return load_id_ != 0; }
  const std::vector<Column_Info>& columns() const { return columns_; }
  // Index of the column of that name, letters a to z compared without case;
  // -1 when none.
  int column_index(const std::string& name) const;

  // Of a lazy result: reads the rest first (on failure, the rows read).
  int record_count() const {
    read_all();
    return static_cast<int>(rows_.size());
  }
  bool is_empty() const { return rows_.empty(); }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // The current row, -1 when there is none (inactive or no rows).
  int row() const { return rows_.empty() ? -1 : row_; }

  void first();
  // Of a lazy result: reads the rest first; the cursor stays when that fails.
  void last();
  void next(int count = 1);
  void prior(int count = 1);

  // The value of a column in the current row; a null value when there is no
  // current row or no such column.
  const Column_Value& value(int column) const;
  const Column_Value& value(const std::string& column_name) const;

  // Makes current the first row, from row 0 on, whose columns hold the given
  // texts (byte for byte; with `partial`, texts that begin with the given
  // ones). A null value matches nothing. False, and the cursor unchanged,
  // when no row matches, a column is missing, or the two lists differ in size.
  bool locate(const std::vector<std::string>& columns, const std::vector<std::string>& values,
              bool partial);

  Db_Bookmark bookmark() const;
  bool bookmark_valid(const Db_Bookmark& mark) const;
  // Makes the bookmarked row current; false, cursor unchanged, when invalid.
  bool go_to(const Db_Bookmark& mark);
  static bool same_row(const Db_Bookmark& a, const Db_Bookmark& b) {
    return a.load_id == b.load_id && a.row == b.row;
  }

 private:
  // Makes row `index` read when the result has one: true when it is there;
  // false at the end of the rows or on a failed read (counted).
  bool have_row(std::size_t index) const;
  void load_rows(std::vector<Column_Info> columns, std::deque<Row> rows);

  std::vector<Column_Info> columns_;
  // A deque: a value handed out by value() stays where it is while the
  // rows after it are read.
  mutable std::deque<Row> rows_;
  mutable std::unique_ptr<Db_Row_Source> source_;
  mutable std::uint64_t failures_ = 0;
  mutable std::string read_error_;
  std::uint64_t load_id_ = 0;
  int row_ = -1;
  bool eof_ = true;
  bool bof_ = true;
};

// Collects the rows a connection hands out into a result.
class Db_Result::collector : public Db_Row_Sink {
 public:
  void start(std::vector<Column_Info> columns) override {
    columns_ = std::move(columns);
    rows_.clear();
  }
  void row(Row& values) override { rows_.push_back(std::move(values)); }
  // Loads the result with what was collected.
  void load_into(Db_Result& result) { result.load_rows(std::move(columns_), std::move(rows_)); }

 private:
  std::vector<Column_Info> columns_;
  std::deque<Row> rows_;
};

}  // namespace vdo
