// Text and CSV files into a grid (header of text_import.h).
#include "grids/tools/text_import.h"

#include <filesystem>

#include "controls/panels/progress.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/load_columns.h"
#include "session/files.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

const std::string kUtf8_Bom = "\xEF\xBB\xBF";

std::string Int_Text(size_t n) { return std::to_string(n); }

// Pushes silent mode for its life.
class Silent_Scope {
 public:
  // Push and pop are tied to the object's life, so leaving the block by any way, an exception
  // included, restores the former mode. Copying is deleted because a copy would pop a second time.
  Silent_Scope() { Push_Silent(kLogicTrue); }
  ~Silent_Scope() { Pop_Silent(); }
  Silent_Scope(const Silent_Scope&) = delete;
  Silent_Scope& operator=(const Silent_Scope&) = delete;
};

// The import itself; `utf8` tells that the lines are UTF-8, converted to
// 1256 field by field.
int import_lines(const std::string& load_file, O_Custom_Grid* grid, TStringList lines, const std::string& separator,
                 bool utf8) {
  if (!grid) return -1;
  Trim_Lines(&lines);
  if (lines.empty()) return -1;
  const T_Language language = grid->GetLanguage();
  // The load file is read before silent mode, so the message list naming
  // an unknown column is shown.
  O_Load_Columns columns;
  // Last check before anything changes: up to here a failure leaves the grid's rows and an earlier
  // error report as they were.
  if (Read_Load_Columns(load_file, grid, columns) != 0 || columns.count() == 0) return -1;
  const std::string report_name = Import_Report_Name(load_file);
  const T_Language first = Get_First_Language();
  TStringList errors;
  std::string stop_atext, stop_ltext;
  {
    Silent_Scope silent;
    std::error_code ignored;
    // Write_Import_Report appends, so the report of an earlier run is removed first. The error
    // code is ignored because having no old report is the usual case.
    std::filesystem::remove(report_name, ignored);
    Set_Process_Language(language);
    grid->Delete_grid_data();
    const size_t count = static_cast<size_t>(columns.count());
    TStringList fields;
    for (size_t n = 0; n < lines.size(); ++n) {
      Split_Text_Into(lines[n], separator, fields);
      const int row = grid->Get_New_Row();
      // A row that is not empty means the grid handed back one already in use, and writing to it
      // would overwrite an imported record. That is treated like no row at all.
      if (row < 1 || grid->Empty_Row(row) != kLogicTrue) {
        // Max_Entry_Lines leaves no room: the rows already imported stay.
        errors.push_back("The grid is full (" + Int_Text(grid->Row_Count()) + " rows): reading stopped at line " +
                         Int_Text(n));
        stop_atext = Utf8_To_Cp1256("الجدول ممتلئ: توقفت القراءة عند السطر ") + Int_Text(n);
        stop_ltext = "The grid is full: reading stopped at line " + Int_Text(n);
        break;
      }
      Show_Process_Caption(Int_Text(row), Int_Text(row));
      bool dropped = false, stopped = false;
      for (size_t i = 0; i < count && !dropped; ++i) {
        const O_Load_Column* load = columns.Get_Item(static_cast<int>(i));
        O_Column* column = load->Column;
        // A line with fewer fields than load columns gives empty texts for the rest; fields beyond
        // the last load column are ignored.
        std::string text = i < fields.size() ? fields[i] : std::string();
        // Tested before any conversion or hint. With both flags set, the row just obtained is
        // deleted below and the line loop ends, whereas `dropped` alone goes on with the next
        // line.
        if (i == 0 && text.empty()) {
          errors.push_back("The first field is empty: reading stopped at line " + Int_Text(n));
          stop_atext = Utf8_To_Cp1256("الحقل الأول فارغ: توقفت القراءة عند السطر ") + Int_Text(n);
          stop_ltext = "The first field is empty: reading stopped at line " + Int_Text(n);
          dropped = stopped = true;
          break;
        }
        if (!column) continue;
        const std::string where = " in Row " + Int_Text(n) + " in Col No " + Int_Text(i);
        if (utf8) {
          bool lossless = true;
          // Converted after the split, so a character without a place in the code page costs one
          // record and not the whole file. The error quotes the converted text, with "?" where the
          // character was.
          text = Import_Text_Cp1256(text, lossless);
          if (!lossless) {
            errors.push_back(column->Ctrl_Name() + "- Col. Value=" + text + "- has characters outside code page 1256" +
                             where);
            dropped = true;
            break;
          }
        }
        const std::string& hints = load->Buffer1;
        if (Hint_First_Language(hints)) {
          // "ARABIC" names its language outright, while "_LANG1" means whatever Get_First_Language
          // answered. With both hints "ARABIC" wins. The `continue` skips the number, date and
          // validation steps below.
          column->Get_Cell_Value(hints.find("ARABIC") != std::string::npos ? ARABIC : first, row).SetAsText(text);
          continue;
        }
        if (Hint_Second_Language(hints)) {
          column->Get_LCell_Val(row).SetAsText(text);
          continue;
        }
        const bool is_number = column->Data_Type() == IS_NUMBER;
        // Comes before the number test because a time such as "08:30" is no number. In a number
        // column the normalised time is then turned into its numeric text.
        if (Hint_Is_Time(hints)) {
          text = Time_Text24(text, ":");
          if (is_number) text = Num2Text(Time_Text2Num(text));
        } else if (is_number && Is_Num_Text(text) != kLogicTrue) {
          errors.push_back(column->Ctrl_Name() + " Col. Value is Not Number" + where);
          dropped = true;
          break;
        } else if (Hint_Is_Date(hints) || column->Data_Type() == IS_DATE) {
          text = Import_Date_Text(text);
        }
        // Validate_Cell works on the row, so the value has to be in the cell first. A refused
        // value does not stay, since the row is deleted after the loop.
        column->Get_Cell_Val(row).SetAsText(text);
        if (column->Validate_Cell(row) != kLogicTrue) {
          errors.push_back(column->Ctrl_Name() + " Col. Value is Not Valid" + where);
          dropped = true;
        }
      }
      // Removes the whole row, with the fields already stored from this line. As the field loop
      // ends at the first refusal, a record adds at most one error.
      if (dropped) grid->Force_Delete_Row(row);
      if (stopped) break;
    }
    // The imported rows are followed by an empty row when there is room.
    if (grid->Empty_Row(grid->Row_Count()) != kLogicTrue) grid->Add_Empty_Row();
    End_Process();
  }
  if (!errors.empty()) {
    Write_Import_Report(report_name, errors);
    grid->Adjust_Grid();
    Show_Import_Errors_Message(language, report_name, stop_atext, stop_ltext);
  }
  // Refused records do not change the answer: 0 means that the import ran, even if no row was
  // kept.
  return 0;
}

}  // namespace

// Decodes each sequence and checks its value, not just the bit patterns. Plain ASCII and an empty
// text answer true.
bool Is_Utf8_Text(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    unsigned int code;
    unsigned int min;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, which also keeps the loop below
    // from reading past the last byte.
    if (i + extra >= size) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // Each following byte adds its low six bits. For D9 85 the lead byte leaves 0x19, and (0x19
      // << 6) | 0x05 gives 0x645.
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    // `min` is the smallest value that needs this length, so E0 80 AF, which decodes to 0x2F, is
    // refused as below 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

int Import_Text_File2Grid(const std::string& load_file, const std::string& data_file, const std::string& separator,
                          O_Custom_Grid* grid) {
  std::string bytes = Load_File_Bytes(data_file);
  bool utf8 = false;
  // The mark settles the encoding without a look at the other bytes. It is cut off so that it does
  // not become part of the first field.
  if (bytes.compare(0, kUtf8_Bom.size(), kUtf8_Bom) == 0) {
    bytes.erase(0, kUtf8_Bom.size());
    utf8 = true;
  } else {
    utf8 = Is_Utf8_Text(bytes);
  }
  TStringList lines = Lines_From_Text(bytes);
  if (lines.empty()) return -1;
  return import_lines(load_file, grid, std::move(lines), separator, utf8);
}

int Import_CSV_File2Grid(const std::string& load_file, const std::string& data_file, O_Custom_Grid* grid) {
  return Import_Text_File2Grid(load_file, data_file, ",", grid);
}

int Import_Text_Lines2Grid(const std::string& load_file, O_Custom_Grid* grid, TStringList lines,
                           const std::string& separator) {
  // The lines are in code page 1256 already; passing true would convert them a second time.
  return import_lines(load_file, grid, std::move(lines), separator, false);
}

}  // namespace vdo
