// Ini files: parsing, lookups, typed reads and writes, writing the file.
#include "session/ini_file.h"

#include <algorithm>

#include "core/number.h"
#include "core/text.h"
#include "session/files.h"

namespace vdo {

namespace {

// Parses ini text into sections of name=value lines, answers typed lookups and turns the sections
// back into text. O_Ini_File owns its section list and a section owns its lines, so the pointers
// handed out are borrowed and must not be kept past a deletion. Names are stored in upper case and
// the wanted name is upper-cased for a lookup; values stay text, converted at each typed read or
// write. The write methods change memory only, and write_Ini_File puts the result on disk. This
// quote test serves both parse_value_line and written_value, which have to agree on it.
bool is_quote_mark(char c) { return c == '"' || c == '\''; }

// Rules 4 and 5 for a text holding "=" at `equals`.
std::unique_ptr<O_Ini_Line> parse_value_line(const std::string& text, std::size_t equals) {
  // The callers pass the first "=", so "A=b=c" gives the value "b=c". The trimmed copy serves the
  // quote test; an unquoted value keeps its leading blanks.
  std::string value = Remove_Non_Printable(std::string_view(text).substr(equals + 1));
  const std::string trimmed = Trim_Text(value);
  // The two marks need not be the same kind, and one pair is removed: ""x"" becomes "x". A lone
  // mark is both front and back, hence the size check, and gives an empty value.
  if (!trimmed.empty() && is_quote_mark(trimmed.front()) && is_quote_mark(trimmed.back()))
    value = trimmed.size() < 2 ? std::string() : trimmed.substr(1, trimmed.size() - 2);
  return std::make_unique<O_Ini_Line>(Remove_Non_Printable(std::string_view(text).substr(0, equals)), value);
}

// The value as the writer puts it: in one more pair of double quotes when
// the plain form would read back otherwise (rule 5 would strip its quote
// marks; rule 1 its trailing blanks).
std::string written_value(const std::string& value) {
  // The value "x" with its marks is written as ""x"", and parse_value_line takes the outer pair
  // off again. Leading blanks need no quotes, since parsing keeps them after the "=".
  const std::string trimmed = Trim_Text(value);
  const bool quoted = !trimmed.empty() && is_quote_mark(trimmed.front()) && is_quote_mark(trimmed.back());
  const bool trailing_blank = !value.empty() && Trim_Right(value).size() != value.size();
  return quoted || trailing_blank ? "\"" + value + "\"" : value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines

O_Ini_Line::O_Ini_Line(const std::string& name, const std::string& value)
    : Line_Value(value), F_Line_name(Trim_Upper(name)) {}

// Names must go through here or the constructor: line_index compares the stored name as it is with
// an upper-case one.
void O_Ini_Line::SetLine_name(const std::string& name) { F_Line_name = Trim_Upper(name); }

// The plain value without the quoting of written_value; sort_by_line_name uses this text as its
// key.
std::string O_Ini_Line::line_astext() const { return F_Line_name + "=" + Line_Value; }

// ---------------------------------------------------------------------------
// Sections

void O_Ini_Section::add_line(std::unique_ptr<O_Ini_Line> ini_line) { Section_Lines.add(std::move(ini_line)); }

O_Ini_Line* O_Ini_Section::add_line_from_text(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return nullptr;
  std::unique_ptr<O_Ini_Line> line = parse_value_line(text, equals);
  // Taken before the move empties `line`. The section owns the object from then on, and the caller
  // gets a borrowed pointer.
  O_Ini_Line* added = line.get();
  add_line(std::move(line));
  return added;
}

// The first match wins. Lines of the same name can coexist, because add_line does not look for an
// existing one, but reads and writes by name reach just the first.
int O_Ini_Section::line_index(const std::string& Line_name) const {
  const std::string wanted = Upper_Text(Line_name);
  for (int i = 0; i < count(); ++i)
    if (const O_Ini_Line* line = Get_Item(i); line != nullptr && line->Line_name() == wanted) return i;
  return -1;
}

O_Ini_Line* O_Ini_Section::Get_Line_By_Name(const std::string& Line_name) const {
  const int i = line_index(Line_name);
  return i < 0 ? nullptr : Get_Item(i);
}

T_Logic O_Ini_Section::is_line_exist(const std::string& Line_name) const {
  return Bool2Logic(line_index(Line_name) >= 0);
}

// The default stands for a missing line only; a line with an empty value answers "".
std::string O_Ini_Section::ReadString(const std::string& Line_name, const std::string& Def_Value) const {
  const O_Ini_Line* line = Get_Line_By_Name(Line_name);
  return line != nullptr ? line->Line_Value : Def_Value;
}

int O_Ini_Section::ReadInteger(const std::string& Line_name, int Def_Value) const {
  const O_Ini_Line* line = Get_Line_By_Name(Line_name);
  // A text that is not a number is treated like a missing line, so "abc" gives the default instead
  // of a conversion result.
  if (line == nullptr || Is_Num_Text(line->Line_Value) != kLogicTrue) return Def_Value;
  return Text2Int(line->Line_Value);
}

long double O_Ini_Section::ReadNumber(const std::string& Line_name, long double Def_Value) const {
  const O_Ini_Line* line = Get_Line_By_Name(Line_name);
  if (line == nullptr || Is_Num_Text(line->Line_Value) != kLogicTrue) return Def_Value;
  return Text2Num(line->Line_Value);
}

// Unlike the number reads, this does not check the text: once the line exists, Text2Bool decides
// and the default plays no part. ReadLogic works the same way.
bool O_Ini_Section::Readboolean(const std::string& Line_name, bool Def_Value) const {
  const O_Ini_Line* line = Get_Line_By_Name(Line_name);
  return line != nullptr ? Text2Bool(line->Line_Value) : Def_Value;
}

T_Logic O_Ini_Section::ReadLogic(const std::string& Line_name, T_Logic Def_Value) const {
  const O_Ini_Line* line = Get_Line_By_Name(Line_name);
  return line != nullptr ? Text2Logic(line->Line_Value) : Def_Value;
}

// Changes the first line of that name in place, or appends a new one at the end. The typed writers
// of the section end here. The status is always 0, as no file is involved.
int O_Ini_Section::WriteString(const std::string& Line_name, const std::string& Value) {
  if (O_Ini_Line* line = Get_Line_By_Name(Line_name)) line->Line_Value = Value;
  else add_line(std::make_unique<O_Ini_Line>(Line_name, Value));
  return 0;
}

int O_Ini_Section::WriteNumber(const std::string& Line_name, long double Value) {
  return WriteString(Line_name, Num2Text(Value));
}

// Goes through WriteNumber so that integers and numbers get their text from the same Num2Text; a
// long double holds every int exactly.
int O_Ini_Section::WriteInteger(const std::string& Line_name, int Value) { return WriteNumber(Line_name, Value); }

int O_Ini_Section::WriteLogic(const std::string& Line_name, T_Logic Value) {
  // T_Logic is a single character, so the stored value is a text of length one such as "1".
  return WriteString(Line_name, std::string(1, Value));
}

int O_Ini_Section::Writeboolean(const std::string& Line_name, bool Value) {
  return WriteString(Line_name, Bool2Text(Value));
}

// The tag may stand anywhere in the name: "ITEM" picks ITEM1 as well as MYITEM2. The values come
// in section order, without their names.
TStringList O_Ini_Section::ReadStringList(const std::string& STR_TAG) const {
  TStringList values;
  for (int i = 0; i < count(); ++i)
    if (const O_Ini_Line* line = Get_Item(i); line != nullptr && Pos_Text(STR_TAG, line->Line_name()) > 0)
      values.push_back(line->Line_Value);
  return values;
}

// Each item brings its own name as "name=value"; blank items and items without "=" add nothing.
// Lines are appended even when the name exists already, unlike WriteString.
int O_Ini_Section::writeStringList(const std::string&, const TStringList& string_list) {
  for (const std::string& item : string_list) {
    const std::string trimmed = Trim_Text(item);
    if (!trimmed.empty()) add_line_from_text(trimmed);
  }
  return 0;
}

void O_Ini_Section::sort_by_line_name() {
  // clear hands the lines over to this vector, and the loop below gives them back. Only the owning
  // pointers move, so a borrowed O_Ini_Line pointer still points at its line after the sort.
  std::vector<std::unique_ptr<O_Ini_Line>> lines = Section_Lines.clear();
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    // Compares the whole "NAME=value" text, so lines of one name are ordered by value. That can
    // change which one a lookup finds: after sorting A=2, A=1 a read of A gives 1.
    return compare_no_case(a->line_astext(), b->line_astext()) < 0;
  });
  for (std::unique_ptr<O_Ini_Line>& line : lines) Section_Lines.add(std::move(line));
}

// ---------------------------------------------------------------------------
// Section list

int O_Ini_Section_List::get_section_index(const std::string& sec_name) const {
  const std::string wanted = Upper_Text(sec_name);
  for (int i = 0; i < count(); ++i)
    if (const O_Ini_Section* section = Get_Item(i); section != nullptr && section->Name == wanted) return i;
  return -1;
}

O_Ini_Section* O_Ini_Section_List::get_section(const std::string& sec_name) const {
  const int i = get_section_index(sec_name);
  return i < 0 ? nullptr : Get_Item(i);
}

// Removes the first section of that name. If the name occurs again, the next one is what lookups
// find from then on.
void O_Ini_Section_List::delete_section(const std::string& sec_name) {
  if (const int i = get_section_index(sec_name); i >= 0) delete_free(i);
}

// ---------------------------------------------------------------------------
// The file

O_Ini_File::O_Ini_File(const std::string& ini_File_Name) : File_Name(ini_File_Name) {
  // With an empty name the object starts without sections and can be filled from a string list or
  // by the write methods.
  if (Not_Empty_Text(File_Name)) Load_Ini_File();
}

void O_Ini_File::Load_Ini_File() {
  if (Is_Empty_Text(File_Name)) return;
  TStringList lines = Load_Text_File(Find_Path_No_Case(File_Name));
  fill_Ini_File_form_string_list(lines);
}

// Changes the caller's list by trimming it, and appends to the sections already held, so filling
// twice keeps the earlier ones in front.
void O_Ini_File::fill_Ini_File_form_string_list(TStringList& string_list) {
  // Has to run before the loop, which calls line.front() and so relies on no empty line being
  // left.
  Trim_Lines(&string_list);
  O_Ini_Section* current = nullptr;
  for (const std::string& line : string_list) {
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without "]" or with a blank name is skipped and `current` stays, so the lines
      // after it join the section before it.
      if (close == std::string::npos) continue;
      // For "[Main]" the bracket is at 5 and the 4 characters from 1 on are the name, stored as
      // MAIN. Text after the "]" is ignored.
      const std::string name = Trim_Upper(std::string_view(line).substr(1, close - 1));
      if (name.empty()) continue;
      // A repeated header opens a second section of the same name; lookups by name reach the
      // first.
      current = add_section(name);
      continue;
    }
    const std::size_t equals = line.find('=');
    // Lines before the first header and lines without "=" are dropped, so a later write does not
    // bring them back. A line such as ";x=1" does hold "=" and is kept under the name ";X".
    if (current == nullptr || equals == std::string::npos) continue;
    current->add_line(parse_value_line(line, equals));
  }
}

// Adds without looking for the name; section_for_write is the variant that reuses an existing
// section.
O_Ini_Section* O_Ini_File::add_section(const std::string& sec_name) {
  auto section = std::make_unique<O_Ini_Section>(Upper_Text(sec_name));
  O_Ini_Section* added = section.get();
  Sections.add(std::move(section));
  return added;
}

O_Ini_Section* O_Ini_File::Section_By_Name(const std::string& Sec_Name) const { return Sections.get_section(Sec_Name); }

void O_Ini_File::delete_section(const std::string& sec_name) { Sections.delete_section(sec_name); }

// Replaces what the caller's list held. A name that occurs twice is listed twice, in the order of
// the sections.
void O_Ini_File::ReadSections(TStringList& Str_Sections) const {
  Str_Sections.clear();
  for (int i = 0; i < Sections.count(); ++i)
    if (const O_Ini_Section* section = Sections.Get_Item(i)) Str_Sections.push_back(section->Name);
}

std::string O_Ini_File::ReadString(const std::string& Sec_Name, const std::string& Line_name,
                                   const std::string& Def_Value) const {
  // A missing section and a missing line give the same default, here and in the other typed reads
  // of the file.
  const O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section->ReadString(Line_name, Def_Value) : Def_Value;
}

int O_Ini_File::ReadInteger(const std::string& Sec_Name, const std::string& Line_name, int Def_Value) const {
  const O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section->ReadInteger(Line_name, Def_Value) : Def_Value;
}

long double O_Ini_File::Readnumber(const std::string& Sec_Name, const std::string& Line_name,
                                   long double Def_Value) const {
  const O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section->ReadNumber(Line_name, Def_Value) : Def_Value;
}

T_Logic O_Ini_File::ReadLogic(const std::string& Sec_Name, const std::string& Line_name, T_Logic Def_Value) const {
  const O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section->ReadLogic(Line_name, Def_Value) : Def_Value;
}

bool O_Ini_File::Readboolean(const std::string& Sec_Name, const std::string& Line_name, bool Def_Value) const {
  const O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section->Readboolean(Line_name, Def_Value) : Def_Value;
}

// Never answers null, which is why the writers below use the result unchecked. The first write to
// an unknown section creates it at the end.
O_Ini_Section* O_Ini_File::section_for_write(const std::string& Sec_Name) {
  O_Ini_Section* section = Section_By_Name(Sec_Name);
  return section != nullptr ? section : add_section(Sec_Name);
}

int O_Ini_File::WriteString(const std::string& Sec_Name, const std::string& Line_name, const std::string& Value) {
  return section_for_write(Sec_Name)->WriteString(Line_name, Value);
}

int O_Ini_File::WriteInteger(const std::string& Sec_Name, const std::string& Line_name, int Value) {
  return section_for_write(Sec_Name)->WriteInteger(Line_name, Value);
}

int O_Ini_File::Writenumber(const std::string& Sec_Name, const std::string& Line_name, long double Value) {
  return section_for_write(Sec_Name)->WriteNumber(Line_name, Value);
}

int O_Ini_File::WriteLogic(const std::string& Sec_Name, const std::string& Line_name, T_Logic Value) {
  return section_for_write(Sec_Name)->WriteLogic(Line_name, Value);
}

int O_Ini_File::writeboolean(const std::string& Sec_Name, const std::string& Line_name, bool Value) {
  return section_for_write(Sec_Name)->Writeboolean(Line_name, Value);
}

// A section gives its header, its lines and one blank line: MAIN with A=1 becomes "[MAIN]", "A=1"
// and an empty line, each ending in CR LF. Values pass through written_value so that loading the
// text restores them.
std::string O_Ini_File::Ini_Text() const {
  std::string text;
  for (int i = 0; i < Sections.count(); ++i) {
    const O_Ini_Section* section = Sections.Get_Item(i);
    if (section == nullptr) continue;
    text += "[" + section->Name + "]\r\n";
    for (int k = 0; k < section->count(); ++k)
      if (const O_Ini_Line* line = section->Get_Item(k))
        text += line->Line_name() + "=" + written_value(line->Line_Value) + "\r\n";
    text += "\r\n";
  }
  return text;
}

// Writes to the path given, not to File_Name, and replaces the whole file, so what parsing dropped
// is gone from it afterwards.
int O_Ini_File::write_Ini_File(const std::string& full_path_file_name) const {
  return Replace_File_Text(full_path_file_name, Ini_Text());
}

}  // namespace vdo
