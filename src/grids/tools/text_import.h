// Text and CSV files imported into a grid through its load file
// (grids/tools/load_columns.h): every non-blank line is one record, split
// at the separator; field i goes to load column i.
//
// A field that begins with a double quote is quoted: separators inside it
// do not split and a doubled quote stands for one (as common CSV writers
// write "Cairo, Egypt"); unquoted lines split at every separator.
//
// Encoding: a file that starts with the UTF-8 byte-order mark, or whose
// bytes are valid UTF-8, is converted to code page 1256 field by field;
// any other file is read as 1256. A field with a character 1256 lacks
// fails its record.
//
// Per record: an empty first field ends the import there (that record is
// dropped, the report and the closing box say at which line); the hints
// "_LANG1"/"ARABIC" and "ENGLISH" put the field unchecked into the first-
// or second-language cell; otherwise "IS_TIME" makes it a 24-hour time
// (hours.minutes in a number column), a number column refuses a field
// that is no number, "IS_DATE" or a date column reads it as a date; the
// cell is then validated by its column. A refused field drops its record
// into the error report and the next line is read. Lines and columns in
// the report count from 0. When the grid's `Max_Entry_Lines` leaves no
// room for another row, the import stops without overwriting and the
// report says the grid is full.
//
// The grid's former rows go with `Delete_grid_data`: rows it had read from
// its table are remembered as deleted, so the next save removes their
// records. A load file naming a column the grid lacks stops the import
// before any row changes (the message-list dialog names the column). The
// grid ends with one empty row after the imported ones when it has room.
#pragma once

#include <string>

#include "core/lines.h"

namespace vdo {

class O_Custom_Grid;

// The file's lines imported with the separator ",". 0, or -1 when nothing
// was imported for the load file or a missing / empty data file.
int Import_CSV_File2Grid(const std::string& load_file, const std::string& data_file, O_Custom_Grid* grid);
// The same with the given separator.
int Import_Text_File2Grid(const std::string& load_file, const std::string& data_file, const std::string& separator,
                          O_Custom_Grid* grid);
// The import of lines already in code page 1256.
int Import_Text_Lines2Grid(const std::string& load_file, O_Custom_Grid* grid, TStringList lines,
                           const std::string& separator);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool Is_Utf8_Text(const std::string& bytes);

}  // namespace vdo
