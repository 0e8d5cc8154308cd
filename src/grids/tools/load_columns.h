// What the grid's file imports share: the load file read into load columns,
// the error report beside it, and the list of load-file errors shown to
// the user.
//
// A load file holds one column id per line, optionally followed by hints
// after ";" ("ITEM_NAME;_lang1"). The hints are kept upper-cased and
// joined by ";". The first-language hint is spelled "_LANG1" or "ARABIC",
// the second-language one "ENGLISH"; "IS_TIME" and "IS_DATE" mark times
// and dates.
//
// The error report is the load file's name with its extension replaced by
// ".ERR". An import that finds errors appends a line of 200 "=", "Date " +
// today + "   Time " + the time, another line of 200 "=", then one line per
// error.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "grids/columns/column_list.h"

namespace vdo {

class O_Custom_Grid;

// Reads the load file into columns (emptied first): 0, or -1 when the file
// has no lines or names a column the grid lacks ("Col. not Exit  in grid -
// " + the id is collected for each and shown in the message-list dialog
// in the grid's language, and a load column without a grid column is
// added).
int Read_Load_Columns(const std::string& load_file, O_Custom_Grid* grid, O_Load_Columns& columns);

// The hints of a load column.
bool Hint_First_Language(const std::string& hints);   // "_LANG1" or "ARABIC"
bool Hint_Second_Language(const std::string& hints);  // "ENGLISH"
bool Hint_Is_Time(const std::string& hints);
bool Hint_Is_Date(const std::string& hints);

// The report's name for a load file.
std::string Import_Report_Name(const std::string& load_file);
// Appends the header and the error lines (nothing for no lines).
void Write_Import_Report(const std::string& report_name, const TStringList& errors);
// The closing box of an import that found errors, in the language; the
// texts of a stop, when given, follow on a line of their own.
void Show_Import_Errors_Message(T_Language language, const std::string& report_name,
                                const std::string& stop_atext = "", const std::string& stop_ltext = "");
// A UTF-8 text of an imported file in code page 1256; lossless is false
// when a character has no place in the code page (it became "?").
std::string Import_Text_Cp1256(const std::string& utf8, bool& lossless);

}  // namespace vdo
