// Parameter list: name=value lines with typed access.
#include "core/param_list.h"

#include "core/date_text.h"
#include "core/number.h"
#include "core/obj_list.h"
#include "core/text.h"

namespace vdo {

namespace {

// The line's name and value split at its first "="; no "=" leaves `found`
// false.
struct line_parts {
  // Both views point into the text that was split, so they hold only while that text lives
  // unchanged.
  std::string_view name;
  std::string_view value;
  bool found = false;
};

line_parts split_line(std::string_view line) {
  std::size_t eq = line.find('=');
  // Without "=" the whole line stands as both name and value; callers that need a real parameter
  // must test `found`.
  if (eq == std::string_view::npos) return {line, line, false};
  // Splitting at the first "=" lets a value hold more of them: "A=B=C" gives name "A" and value
  // "B=C".
  return {line.substr(0, eq), line.substr(eq + 1), true};
}

bool same_no_case(std::string_view a, std::string_view b) { return compare_no_case(a, b) == 0; }

// An empty id is refused because it would be a prefix of every line. The size test keeps a line
// shorter than the id from matching.
bool begins_with_no_case(std::string_view line, std::string_view id) {
  return !id.empty() && line.size() >= id.size() && same_no_case(line.substr(0, id.size()), id);
}

}  // namespace

// Only the name is upper-cased; the value goes in as given, so "size" with "a=b" becomes
// "SIZE=a=b". The name must hold no "=", since reading splits at the first one.
std::string Param_Line(std::string_view name, std::string_view value) {
  std::string line = Upper_Text(name);
  line += '=';
  line += value;
  return line;
}

// The name comes back trimmed. An empty result means either a line without "=" or one with nothing
// but blanks before it.
std::string Param_Line_Name(std::string_view line) {
  line_parts p = split_line(line);
  return p.found ? Trim_Text(p.name) : std::string();
}

// Unlike the name, the value keeps its blanks.
std::string Param_Line_Value(std::string_view line) {
  line_parts p = split_line(line);
  return p.found ? std::string(p.value) : std::string();
}

// ---------------------------------------------------------------------------
// The lines as a list

std::size_t o_param_list::checked(int index) const {
  return checked_index(index, Count(), index_error::list_index_out_of_bounds);
}

const std::string& o_param_list::Strings(int index) const { return f_lines[checked(index)]; }

int o_param_list::Add(std::string line) {
  f_lines.push_back(std::move(line));
  return Count() - 1;
}

// Every line, the last one too, ends with CR LF; an empty list gives an empty text.
std::string o_param_list::Text() const {
  std::string text;
  for (const std::string& line : f_lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void o_param_list::set_Text(std::string_view text) { f_lines = Lines_From_Text(text); }

// ---------------------------------------------------------------------------
// Lookups

int o_param_list::index_of_param(std::string_view id) const {
  // Blanks are trimmed from both the id and each line's name, so "size" finds " Size =1".
  std::string wanted = Trim_Text(id);
  for (std::size_t i = 0; i < f_lines.size(); ++i) {
    // A line without "=" holds no parameter, so an empty id never finds it
    // (setting an empty id must not overwrite such a line).
    if (f_lines[i].find('=') == std::string::npos) continue;
    if (same_no_case(Param_Line_Name(f_lines[i]), wanted)) return static_cast<int>(i);
  }
  return -1;
}

// The name must equal the upper-cased id byte for byte, untrimmed, while the value is compared
// ignoring case: "size" with "ON" finds "SIZE=on" but not "Size=on".
int o_param_list::index_of_pair(std::string_view id, std::string_view value) const {
  std::string name = Upper_Text(id);
  for (std::size_t i = 0; i < f_lines.size(); ++i) {
    line_parts p = split_line(f_lines[i]);
    if (p.name == name && same_no_case(p.value, value)) return static_cast<int>(i);
  }
  return -1;
}

bool o_param_list::is_exist(std::string_view id) const { return index_of_param(id) >= 0; }

bool o_param_list::is_all_exist(std::string_view id, std::string_view value) const {
  return index_of_pair(id, value) >= 0;
}

// The id only has to begin the line, and the first such line decides: "SI" reads the value of
// "SIZE=5". Use `get_param_exact_text` when the whole name must match.
std::string o_param_list::get_param_text(std::string_view id) const {
  for (const std::string& line : f_lines)
    if (begins_with_no_case(line, id)) return Param_Line_Value(line);
  return {};
}

// Compares the whole name ignoring case but without trimming, so "SIZE" does not find "SIZE =5".
std::string o_param_list::get_param_exact_text(std::string_view id) const {
  for (const std::string& line : f_lines) {
    line_parts p = split_line(line);
    if (same_no_case(p.name, id)) return std::string(p.value);
  }
  return {};
}

std::string o_param_list::get_name(int index) const { return std::string(split_line(f_lines[checked(index)]).name); }

std::string o_param_list::get_value(int index) const {
  return std::string(split_line(f_lines[checked(index)]).value);
}

// ---------------------------------------------------------------------------
// Writing

int o_param_list::add_param(std::string_view id, std::string_view default_value) {
  std::string name = Upper_Text(id);
  // With duplicates accepted, only an equal name and value pair counts as present, so "A=1" and
  // "A=2" can stand side by side. Otherwise the name alone decides, and an existing line keeps its
  // value.
  int index = f_accept_duplication ? index_of_pair(name, default_value) : index_of_param(name);
  if (index >= 0) return index;
  return Add(Param_Line(name, default_value));
}

// `add_param` returns the index of an existing line or of the one it appends, so the index is
// valid here. The line is then rewritten because `add_param` leaves an existing value alone.
void o_param_list::set_param(std::string_view id, std::string_view value) {
  int index = add_param(id, value);
  f_lines[index] = Param_Line(id, value);
}

void o_param_list::add_param_text(std::string_view id, std::string_view text) { set_param(id, text); }

void o_param_list::add_param_num(std::string_view id, long double value) {
  add_param_text(id, Float2Text(value));
}

void o_param_list::add_param_int(std::string_view id, int value) { add_param_text(id, Float2Text(value)); }

// The date is kept in its stored form, which `get_param_date` turns back with `Stored_Text2Date`.
void o_param_list::add_param_date(std::string_view id, std::string_view date) {
  add_param_text(id, Date2Stored_Text(std::string(date)));
}

void o_param_list::add_param_logic(std::string_view id, T_Logic value) { add_param_text(id, Logic2Text(value)); }

void o_param_list::add_param_boolean(std::string_view id, bool value) { add_param_text(id, Bool2Text(value)); }

// Takes out the first line of that name only; further ones, possible when duplicates are accepted,
// stay. An absent id changes nothing.
void o_param_list::remove(std::string_view id) {
  int index = index_of_param(id);
  if (index >= 0) f_lines.erase(f_lines.begin() + index);
}

void o_param_list::set_value(int index, std::string_view value) {
  std::size_t i = checked(index);
  // The name is reused as it stands, not upper-cased as `Param_Line` would do. A line without "="
  // is its own name, so "ABC" set to "5" becomes "ABC=5".
  std::string line = get_name(index);
  line += '=';
  line += value;
  f_lines[i] = std::move(line);
}

// ---------------------------------------------------------------------------
// Typed reading

long double o_param_list::get_param_num(std::string_view id) const {
  std::string text = get_param_text(id);
  // An absent or empty parameter reads as -1, which a caller cannot tell from a stored -1.
  return Is_Empty_Text(text) ? -1 : Text2Float(text);
}

int o_param_list::get_param_int(std::string_view id) const {
  std::string text = get_param_text(id);
  return Is_Empty_Text(text) ? -1 : Text2Int(text);
}

// The default stands in only for an absent parameter; one that is present with an empty value
// still goes through `get_param_num` and its -1.
long double o_param_list::assign_asnum(std::string_view id, long double default_value) const {
  return is_exist(id) ? get_param_num(id) : default_value;
}

int o_param_list::assign_asint(std::string_view id, int default_value) const {
  return is_exist(id) ? get_param_int(id) : default_value;
}

std::string o_param_list::get_param_date(std::string_view id) const {
  return Stored_Text2Date(get_param_text(id));
}

T_Logic o_param_list::get_param_logic(std::string_view id) const { return Text2Logic(get_param_text(id)); }

bool o_param_list::get_param_boolean(std::string_view id) const { return Text2Bool(get_param_text(id)); }

// ---------------------------------------------------------------------------
// Comparing and exchange forms

bool o_param_list::is_match(std::string_view ids, std::string_view values) const {
  // Ids and values pair up by position: "A;B" with "1;2" asks for "1" under A and "2" under B.
  TStringList id_items = Split_By_Semicolon(ids);
  TStringList value_items = Split_By_Semicolon(values);
  // Unequal counts never match, which also keeps `value_items[i]` in range below.
  if (id_items.size() != value_items.size()) return false;
  // Values must agree in case as well. An absent parameter reads as empty and so matches an empty
  // wanted value.
  for (std::size_t i = 0; i < id_items.size(); ++i)
    if (get_param_text(id_items[i]) != value_items[i]) return false;
  return true;
}

std::string o_param_list::param2text() const { return Join_By_Semicolon(f_lines); }

// Replaces all present lines instead of adding to them, as does `ini2param`.
void o_param_list::text2param(std::string_view text) { f_lines = Split_By_Semicolon(text); }

TStringList o_param_list::param2ini() const { return f_lines; }

void o_param_list::ini2param(const TStringList& lines) { f_lines = lines; }

// Only the lines are taken over; this list keeps its own `f_accept_duplication`. The text is built
// in full before the lines are replaced, so assigning a list from itself works.
void o_param_list::assign_from(const o_param_list& other) { set_Text(other.Text()); }

}  // namespace vdo
