// The load columns, hints and error report of the grid's file imports.
#include "grids/tools/load_columns.h"

#include <filesystem>

#include "controls/dialogs/error_dlg.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/predicates.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"
#include "session/files.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// Compares whole parts and their case, so "_LANG10" does not count as "_LANG1". The lower-case
// spellings in a load file match only because Read_Load_Columns upper-cases the hints first.
bool has_hint(const std::string& hints, const char* hint) {
  for (const std::string& part : Split_By_Semicolon(hints))
    if (part == hint) return true;
  return false;
}

}  // namespace

int Read_Load_Columns(const std::string& load_file, O_Custom_Grid* grid, O_Load_Columns& columns) {
  columns.clear_data();
  int answer = 0;
  TStringList errors;
  int lines = 0;
  for (const std::string& raw : Load_Text_File(load_file)) {
    const std::string line = Trim_Text(raw);
    if (line.empty()) continue;
    // Lines naming an unknown column are counted too, so the count stays 0 only for a file that is
    // missing its text or holds nothing but blanks.
    ++lines;
    const TStringList parts = Split_By_Semicolon(line);
    const std::string id = parts.empty() ? std::string() : Trim_Text(parts[0]);
    O_Column* column = grid ? grid->get_column_by_id(id) : nullptr;
    std::string hints;
    // "Item_Name; _lang1 ;is_date" gives the id "Item_Name", its case kept, and the hints
    // "_LANG1;IS_DATE". The first hint gets no separator in front.
    for (size_t i = 1; i < parts.size(); ++i) hints += (i > 1 ? ";" : "") + Trim_Upper_Text(parts[i]);
    // Without a grid every id ends up here. The loop goes on after an error, so one dialog can
    // name all the unknown columns together.
    if (!column) {
      errors.push_back("Col. not Exit  in grid - " + id);
      answer = -1;
      hints.clear();
    }
    // The entry is added even when the column is null, so load column i stays the i-th non-blank
    // line. A caller that goes on after -1 has to test Column.
    columns.Add_Item(column, hints);
  }
  if (lines == 0) answer = -1;
  if (!errors.empty()) Show_Error_List_Lang(grid ? grid->GetLanguage() : LATIN, "", "", errors);
  return answer;
}

bool Hint_First_Language(const std::string& hints) { return has_hint(hints, "_LANG1") || has_hint(hints, "ARABIC"); }
bool Hint_Second_Language(const std::string& hints) { return has_hint(hints, "ENGLISH"); }
bool Hint_Is_Time(const std::string& hints) { return has_hint(hints, "IS_TIME"); }
bool Hint_Is_Date(const std::string& hints) { return has_hint(hints, "IS_DATE"); }

std::string Import_Report_Name(const std::string& load_file) {
  const size_t slash = load_file.rfind('/');
  const size_t dot = load_file.rfind('.');
  // A dot before the last slash belongs to a directory, not to an extension: "/data.v1/items"
  // becomes "/data.v1/items.ERR", while "/data/items.txt" becomes "/data/items.ERR".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return load_file + ".ERR";
  return load_file.substr(0, dot) + ".ERR";
}

void Write_Import_Report(const std::string& report_name, const TStringList& errors) {
  if (errors.empty()) return;
  const std::string rule(200, '=');
  TStringList lines = {rule, "Date " + Today_Text() + "   Time " + Now_Time_Text(), rule};
  lines.insert(lines.end(), errors.begin(), errors.end());
  Append_Lines_To_File(report_name, lines);
}

void Show_Import_Errors_Message(T_Language language, const std::string& report_name, const std::string& stop_atext,
                                const std::string& stop_ltext) {
  std::string first = Utf8_To_Cp1256("يوجد أخطاء في قراءة الملف .. راجع الملف ") + report_name;
  std::string second = "There is(are) errors, check file " + report_name;
  if (!stop_atext.empty()) first += "\n" + stop_atext;
  if (!stop_ltext.empty()) second += "\n" + stop_ltext;
  Show_Message(language, first, second);
}

std::string Import_Text_Cp1256(const std::string& utf8, bool& lossless) {
  std::string text = Utf8_To_Cp1256(utf8);
  // A "?" may be the substitute for a lost character or a real question mark. Only then is the
  // text converted back and compared: "Why?" returns unchanged and counts as lossless, while a
  // replaced character makes the two texts differ.
  lossless = text.find('?') == std::string::npos || Cp1256_To_Utf8(text) == utf8;
  return text;
}

}  // namespace vdo
