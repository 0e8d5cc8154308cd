// Result rows packed straight into table rows.
#include "data/result_table_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/date_text.h"
#include "core/field.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {
namespace {

// The text the field made from the value gives, made the long way: the
// field itself, trimmed when it is a text field. Used for the kinds that
// are rare in bulk (memo, time, blob), coded texts and null values.
std::string field_text_of(const Column_Info& info, const Column_Value& value) {
  const std::unique_ptr<O_Fld> fld = Field2Fld(info, value);
  if (fld->Data_Type() == IS_TEXT) fld->SetAsText(fld->AsText_trim());
  return fld->AsText();
}

// The text of a number field given the number: it keeps "" for zero and
// Float2Text otherwise, and reads back as Num2Text of the number it holds.
std::string number_field_text(long double x) {
  O_Value value(IS_NUMBER);
  value.SetAsNum(x);
  return value.AsText();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal text that a number field gives back unchanged: "0", or an
// optional "-", an integer part without leading zeros ("0" when below one),
// and optionally "." with a fraction not ending in "0"; at most 15
// significant digits, and no more than three zeros after the point before
// the first digit of a number below one. Numbers read from the database
// mostly come in this form, and then the text needs no conversion.
bool is_plain_number(std::string_view t) {
  if (t == "0") return true;
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t int_start = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  const std::size_t int_len = i - int_start;
  if (int_len == 0 || (int_len > 1 && t[int_start] == '0')) return false;
  const bool below_one = t[int_start] == '0';
  std::size_t significant = below_one ? 0 : int_len;
  if (i == t.size()) return !below_one && significant <= 15;  // "-0" is not plain
  if (t[i] != '.') return false;
  ++i;
  const std::size_t frac_start = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  if (i != t.size() || i == frac_start || t.back() == '0') return false;
  if (below_one) {
    std::size_t zeros = 0;
    while (t[frac_start + zeros] == '0') ++zeros;
    if (zeros > 3) return false;
    significant = i - frac_start - zeros;
  } else {
    significant += i - frac_start;
  }
  return significant <= 15;
}

// Eight bytes at a time: (x - 0x20..) & ~x & 0x80.. is not zero exactly
// when some byte of x is below 0x20.
bool has_control_byte(std::string_view t) {
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= t.size(); i += 8) {
    std::memcpy(&word, t.data() + i, sizeof word);
    if (((word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull) != 0) return true;
  }
  for (; i < t.size(); ++i)
    if (static_cast<unsigned char>(t[i]) < 32) return true;
  return false;
}

}  // namespace

void Result_Table_Rows::start(std::vector<Column_Info> columns) {
  f_rows.clear();
  f_defs.clear_data();
  f_plan.clear();
  f_coded = GetCoded_Data("") == kLogicTrue;
  f_keep_controls = Main_Data().Use_Non_Printable_Char == kLogicTrue;

  // The columns a field list keeps (the first of equal names), then the
  // table's answer to each name, found as a cell writer by name finds it.
  std::vector<bool> kept;
  for (const Column_Info& info : columns) {
    const int before = f_defs.count();
    f_defs.Add_empty_Fld(info.name, Field_Type2Data_Type(info));
    kept.push_back(f_defs.count() > before);
  }
  O_Data_Table shape;
  add_columns(shape);
  f_defaults.clear();
  for (int c = 0; c < shape.Columns_Count(); ++c)
    f_defaults.push_back(Default_Cell_Text(shape.Get_Column_Item(c)->Data_Type()));

  for (std::size_t i = 0; i < columns.size(); ++i) {
    column_plan plan;
    plan.info = std::move(columns[i]);
    plan.target = kept[i] ? shape.Get_Col_Index(plan.info.name) : -1;
    if (plan.target >= 0) plan.cell_type = shape.Get_Column_Item(plan.target)->Data_Type();
    plan.null_text = field_text_of(plan.info, Column_Value{});
    f_plan.push_back(std::move(plan));
  }
  f_cells.assign(f_defaults.size(), std::string_view());
  f_scratch.assign(f_plan.size(), std::string());
  f_logic.assign(f_plan.size(), std::string());
}

void Result_Table_Rows::add_columns(O_Data_Table& table) const {
  for (int i = 0; i < f_defs.count(); ++i)
    if (const O_Fld* fld = f_defs.Get(i)) table.Add_Column(fld->Name(), fld->Data_Type(), fld->Name());
}

std::string_view Result_Table_Rows::field_text(const column_plan& plan, const Column_Value& value,
                                               std::string& scratch) const {
  const std::string_view text = value.text;
  switch (plan.info.kind) {
    case Column_Kind::text:
    case Column_Kind::unknown:
      if (f_coded) break;
      if (f_keep_controls || !has_control_byte(text)) return trim_name_view(text);
      scratch = Trim_Text(Printable_Text(text));
      return scratch;
    case Column_Kind::integer:
    case Column_Kind::floating:
      if (is_plain_number(text)) return text;
      scratch = number_field_text(Text2Num(text));
      return scratch;
    case Column_Kind::boolean:
      return Num2Logic(Text2Num(text)) == kLogicTrue ? std::string_view("1") : std::string_view("0");
    case Column_Kind::date:
      return text.substr(0, 10);
    case Column_Kind::datetime:
      scratch = number_field_text(Date_Text2Serial(std::string(text.substr(0, 10))));
      return scratch;
    default:
      break;
  }
  scratch = field_text_of(plan.info, value);
  return scratch;
}

void Result_Table_Rows::row(Row& values) {
  f_cells.assign(f_defaults.begin(), f_defaults.end());
  const std::size_t n = std::min(values.size(), f_plan.size());
  for (std::size_t i = 0; i < n; ++i) {
    const column_plan& plan = f_plan[i];
    if (plan.target < 0) continue;
    const Column_Value& value = values[i];
    const std::string_view text = value.is_null ? std::string_view(plan.null_text)
                                                : field_text(plan, value, f_scratch[i]);
    // Written through the table column's type, as a cell writer writes it.
    if (cell_text_is_raw(plan.cell_type)) {
      f_cells[plan.target] = text;
    } else if (plan.cell_type == IS_LOGIC) {
      f_logic[i].assign(1, Text2Logic(text));
      f_cells[plan.target] = f_logic[i];
    }
  }
  f_rows.emplace_back().assign_cells(f_cells);
}

void Result_Table_Rows::move_into(O_Data_Table& table) {
  table.Clear();
  add_columns(table);
  table.Append_Rows(std::move(f_rows));
  f_rows.clear();
  table.First();
}

}  // namespace vdo
