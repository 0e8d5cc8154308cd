// Grids to and from spreadsheets, on the spreadsheet layer
// (platform/spreadsheet.h): the first sheet of an .xlsx or .xls workbook
// imported into a grid through its load file, or read into an in-memory
// table; a grid's visible columns exported to a new .xlsx workbook.
//
// Sheet texts arrive as UTF-8 and are converted to code page 1256 here; a
// character 1256 lacks fails its row, which goes to the error report. A
// workbook that cannot be read (missing, no workbook, damaged) is told to
// the user in the grid's language and leaves the grid untouched.
//
// The grid import reads sheet row after row, the load columns giving the
// sheet columns in order, until 21 consecutive empty rows: number columns
// keep only numbers, dates go through `Import_Date_Text`, the hints put a
// text into the first- or second-language cell unchecked; every other cell
// is validated by its column and a refused cell drops its row into the
// report. When the grid's `Max_Entry_Lines` leaves no room for another
// row, the import stops there and the report says so.
#pragma once

#include <string>

#include "grids/columns/column_list.h"

namespace vdo {

class O_Custom_Grid;
class O_Data_Table;

// The message texts of the spreadsheet statuses, in both languages (cp1256).
std::string Sheet_Status_AText(int status);
std::string Sheet_Status_LText(int status);

// Reads the load columns; with 0 and at least one, the sheet import with
// the report named after the load file. 0, -1 for the load file, or the
// sheet's status.
int Import_Excel_File2Grid(const std::string& load_file, const std::string& workbook_file, O_Custom_Grid* grid);
// The sheet import (header); 0 or the sheet's status (the grid untouched).
int Import_Excel_Sheet2Grid(const std::string& workbook_file, O_Custom_Grid* grid, O_Load_Columns& columns,
                            const std::string& report_name);
// The first sheet into the table's columns, in table order from sheet
// column 1; rows blank after trimming are dropped and counted over the
// whole sheet, the 21st ends the reading. 0 or the sheet's status; nothing
// for a table without columns.
int Load_Excel2Data_Table(const std::string& workbook_file, O_Data_Table* table);
// Asks for the workbook's name (the grid's name + ".xlsx") through the
// file-dialog service and writes the grid there; nothing when the user
// cancels (answer 1). 0 or the write's status, told to the user.
int Export_Grid2Excel(O_Custom_Grid* grid);
// Writes the grid into a new workbook at path (UTF-8): row 1 the visible
// columns' captions, then one sheet row per grid row. 0 or the status.
int Export_Grid2Excel_File(O_Custom_Grid* grid, const std::string& path);

}  // namespace vdo
