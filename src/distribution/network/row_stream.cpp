// Rows handed over as they are read, with typed reads by column name.
#include "distribution/network/row_stream.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/field.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"

namespace vdo {

// Hands each row to the caller through the view.
class Stream_Row_Sink : public Db_Row_Sink {
 public:
  Stream_Row_Sink(const std::function<void(const O_Stream_Row&)>& row, O_Stream_Row& view)
      : f_row(row), f_view(view) {}
  void start(std::vector<Column_Info> columns) override {
    f_columns = std::move(columns);
    f_view.f_columns = &f_columns;
    // Every result has a number of its own in the process, so that a
    // column's known place is never taken for another result's.
    static std::atomic<std::uint64_t> results{0};
    f_view.f_result = ++results;
    f_view.f_names.clear();
    f_view.f_coded = GetCoded_Data("") == kLogicTrue;
    for (std::size_t i = 0; i < f_columns.size(); ++i)
      f_view.f_names.emplace_back(Upper_Text(f_columns[i].name), static_cast<int>(i));
  }
  void row(Row& values) override {
    f_view.f_values = &values;
    f_row(f_view);
    f_view.f_values = nullptr;
  }

 private:
  const std::function<void(const O_Stream_Row&)>& f_row;
  O_Stream_Row& f_view;
  std::vector<Column_Info> f_columns;
};

int O_Stream_Row::index_of(const std::string& name) const {
  // The names are held upper-cased; the name asked is compared as if it
  // were, without making an upper-cased copy per read.
  for (const auto& [column, index] : f_names)
    if (column.size() == name.size() &&
        std::equal(column.begin(), column.end(), name.begin(), [](char upper, char c) {
          return upper == (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        }))
      return index;
  return -1;
}

int O_Stream_Row::index_of(const O_Stream_Column& column) const {
  if (column.f_result != f_result) {
    column.f_index = index_of(column.f_name);
    column.f_result = f_result;
  }
  return column.f_index;
}

std::string_view O_Stream_Row::Stored_View(const O_Stream_Column& column) const {
  const int i = index_of(column);
  return i < 0 || f_values == nullptr ? std::string_view() : std::string_view((*f_values)[static_cast<std::size_t>(i)].text);
}

std::string O_Stream_Row::Stored_Text(int i) const {
  return i < 0 || f_values == nullptr ? std::string() : (*f_values)[static_cast<std::size_t>(i)].text;
}

std::string O_Stream_Row::AsText(int i) const {
  if (i < 0 || f_values == nullptr) return {};
  const Column_Info& column = (*f_columns)[static_cast<std::size_t>(i)];
  const Column_Value& value = (*f_values)[static_cast<std::size_t>(i)];
  // A text field's text without making the field.
  if (Field_Type2Data_Type(column) == IS_TEXT) return Field_Text(value, f_coded);
  return vdo::AsText(Field2Fld(column, value).get());
}

long double O_Stream_Row::AsNum(int i) const {
  if (i < 0 || f_values == nullptr) return 0;
  const Column_Info& column = (*f_columns)[static_cast<std::size_t>(i)];
  const Column_Value& value = (*f_values)[static_cast<std::size_t>(i)];
  // A number column as its field would give it (its text form read back),
  // without making the field.
  if (column.kind == Column_Kind::integer || column.kind == Column_Kind::floating) {
    // A whole number of up to 15 digits reads as itself both ways.
    if (const std::string& t = value.text; !value.is_null && !t.empty() && t.size() <= 16) {
      const std::size_t from = t[0] == '-' ? 1 : 0;
      long long whole = 0;
      std::size_t i = from;
      for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) whole = whole * 10 + (t[i] - '0');
      if (i == t.size() && i > from && i - from <= 15) return from == 1 ? -static_cast<long double>(whole) + 0.0L : whole;
    }
    const long double x = value.is_null ? 0 : Text2Num(value.text);
    return x == Text2Float("") ? Text2Float("") : Text2Float(Float2Text(x));
  }
  return vdo::AsNum(Field2Fld(column, value).get());
}

int O_Stream_Row::AsInt(int i) const { return Num2Int(AsNum(i)); }

std::string O_Stream_Row::AsDate(int i) const {
  if (i < 0 || f_values == nullptr) return {};
  const Column_Info& column = (*f_columns)[static_cast<std::size_t>(i)];
  const Column_Value& value = (*f_values)[static_cast<std::size_t>(i)];
  // A date column's field keeps the date part as it is.
  if (column.kind == Column_Kind::date) return value.is_null ? std::string() : value.text.substr(0, 10);
  if (Field_Type2Data_Type(column) == IS_TEXT) return Field_Text(value, f_coded);
  const std::unique_ptr<O_Fld> fld = Field2Fld(column, value);
  return fld ? fld->AsDate() : std::string();
}

bool O_Stream_Row::Is_Null(int i) const {
  return i < 0 || f_values == nullptr || (*f_values)[static_cast<std::size_t>(i)].is_null;
}

int Stream_Query_Rows(O_Query& query, const std::string& session_id,
                      const std::function<void(const O_Stream_Row&)>& row) {
  O_Stream_Row view;
  Stream_Row_Sink sink(row, view);
  return query.Open_Query_Rows(session_id, sink);
}

}  // namespace vdo
