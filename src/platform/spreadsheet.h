// Spreadsheets: the first sheet of a workbook read into memory, and a new
// workbook of one sheet written cell by cell.
//
// Texts cross this layer as UTF-8; the callers convert them to their own
// code page. Rows and columns count from 1, as in a sheet.
//
// Reading (`Read_First_Sheet`) takes the first sheet in tab order:
//   - .xlsx (a zip archive, whatever the file's name): the sheet is found
//     through the workbook part and its relations, not by a part name;
//     shared strings (rich-text runs joined), inline strings, formula
//     strings; numbers in their shortest round-trip form ("12.5", "1E20",
//     never a "+" in the exponent); booleans "True" / "False"; error cells
//     as their text ("#DIV/0!"); numbers whose number format is a date as
//     "YYYY-MM-DD" (1900 and 1904 date systems).
//   - .xls (an OLE2 compound file, whatever its name): texts from the
//     workbook's code page; numbers as above; date and date-time cells as
//     "YYYY-MM-DD", time cells as "hh:mm:ss".
//   - any other file is no workbook.
// A damaged workbook (a cut or corrupt archive, a missing part or relation,
// a shared string index past the list, a cell reference outside the sheet's
// limits) answers a status and a message; nothing is read outside a buffer.
//
// Writing (`Xlsx_Writer`) creates an .xlsx file: cells holding a text or a
// number, each with a horizontal alignment and optionally the text number
// format "@"; the sheet may run right to left. The file is written by
// `Close`.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vdo {

// Statuses of the spreadsheet layer.
constexpr int kSheet_Ok = 0;
constexpr int kSheet_Cannot_Open = -1;   // missing or unreadable file
constexpr int kSheet_Not_Workbook = -2;  // neither an .xlsx nor an .xls workbook
constexpr int kSheet_Damaged = -3;       // a workbook, but damaged
constexpr int kSheet_Write_Failed = -4;  // the workbook could not be written

// The largest sheet: 1,048,576 rows of 16,384 columns.
constexpr int kSheet_Max_Rows = 1048576;
constexpr int kSheet_Max_Cols = 16384;

enum class Sheet_Format { unknown, xlsx, xls };

// The kind of workbook by the file's first bytes; unknown when the file
// cannot be read or is neither.
Sheet_Format Workbook_Format(const std::string& path);

// The cells of one sheet: texts by row and column; absent cells are "".
class Sheet_Cells {
 public:
  const std::string& Cell(int row, int col) const;
  // The last row holding a cell (0 for an empty sheet) and the widest row.
  int Max_Row() const { return rows_.empty() ? 0 : rows_.rbegin()->first; }
  int Max_Col() const { return max_col_; }
  int Cell_Count() const { return cell_count_; }
  // Stores a cell; row and col within the sheet's limits.
  void Set(int row, int col, std::string text);
  void Clear();

 private:
  std::map<int, std::vector<std::string>> rows_;
  int max_col_ = 0;
  int cell_count_ = 0;
};

// Reads the first sheet of the workbook at path (UTF-8 file name) into
// cells (emptied first). 0 or a status above; message says what failed
// (English, for the error report and the log).
int Read_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message);
// The same for each format on its own (the caller knows the format).
int Read_Xlsx_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message);
int Read_Xls_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message);

// The shortest text that reads back as the same double: "." as decimal
// point, no grouping, an exponent as "E" without "+" ("1E20", "1E-07");
// "" for infinity and NaN.
std::string Sheet_Number_Text(double value);
// "YYYY-MM-DD" of a date serial in the 1900 system (day 60 is the
// system's own 1900-02-29) or the 1904 system; "" outside years 1 .. 9999.
std::string Sheet_Serial_Date(double serial, bool date1904);
// Whether a number format code shows a date (a year or a day outside
// quoted texts, escapes and [..] sections).
bool Sheet_Format_Is_Date(const std::string& code);

enum class Sheet_Align { general, left, right };

class Xlsx_Writer {
 public:
  Xlsx_Writer();
  ~Xlsx_Writer();
  Xlsx_Writer(const Xlsx_Writer&) = delete;
  Xlsx_Writer& operator=(const Xlsx_Writer&) = delete;

  // Starts a workbook of one sheet at path (UTF-8); kSheet_Write_Failed
  // when it cannot be created. The file is written by Close.
  int Open(const std::string& path, std::string& message);
  void Set_Right_To_Left(bool on);
  // Rows and columns from 1, within the sheet's limits (others are ignored).
  void Set_Text(int row, int col, const std::string& utf8, Sheet_Align align, bool text_format);
  void Set_Number(int row, int col, double value, Sheet_Align align, bool text_format);
  // Writes the file; 0 or kSheet_Write_Failed with a message. Nothing
  // further is written after it.
  int Close(std::string& message);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vdo
