// Grids to and from spreadsheets (header of excel_transfer.h).
#include "grids/tools/excel_transfer.h"

#include <filesystem>
#include <vector>

#include "controls/panels/progress.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"
#include "grids/columns/keyed_items.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/load_columns.h"
#include "platform/spreadsheet.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Rows read past the last filled one end the reading.
constexpr int kMax_Empty_Rows = 20;

// A number column keeps a number text only, written again by Float2Text
// unless it reads as 0.
std::string number_text(const std::string& text) {
  // Text that is no number becomes empty, which the callers treat as a blank cell. A zero is
  // returned as it was written, so "0.00" stays "0.00".
  if (Is_Num_Text(text) != kLogicTrue) return "";
  const long double value = Text2Float(text);
  return value != 0 ? Float2Text(value) : text;
}

std::string Int_Text(int n) { return std::to_string(n); }

// Pushes silent mode for its life.
class Silent_Scope {
 public:
  // Push and pop are tied to the object's life, so each way out of the block restores the mode.
  // Copying is forbidden because a copy's destructor would pop a second time.
  Silent_Scope() { Push_Silent(kLogicTrue); }
  ~Silent_Scope() { Pop_Silent(); }
  Silent_Scope(const Silent_Scope&) = delete;
  Silent_Scope& operator=(const Silent_Scope&) = delete;
};

bool is_text_type(T_Data_Type type) { return type == IS_TEXT || type == IS_MEMO; }

}  // namespace

// The texts end in a blank because callers append the workbook's path. A status without a text of
// its own, kSheet_Ok among them, gives an empty string.
std::string Sheet_Status_AText(int status) {
  switch (status) {
    case kSheet_Cannot_Open: return Utf8_To_Cp1256("لا يمكن فتح الملف ");
    case kSheet_Not_Workbook: return Utf8_To_Cp1256("الملف ليس مصنف إكسيل ");
    case kSheet_Damaged: return Utf8_To_Cp1256("مصنف إكسيل تالف ");
    case kSheet_Write_Failed: return Utf8_To_Cp1256("تعذر حفظ مصنف إكسيل ");
    default: return "";
  }
}

std::string Sheet_Status_LText(int status) {
  switch (status) {
    case kSheet_Cannot_Open: return "Cannot open the file ";
    case kSheet_Not_Workbook: return "The file is not an Excel workbook ";
    case kSheet_Damaged: return "The Excel workbook is damaged ";
    case kSheet_Write_Failed: return "The Excel workbook could not be written ";
    default: return "";
  }
}

// The load file is settled before the workbook is opened: a failed read and a load file without
// columns both end in -1, with the grid still untouched.
int Import_Excel_File2Grid(const std::string& load_file, const std::string& workbook_file, O_Custom_Grid* grid) {
  if (!grid) return -1;
  O_Load_Columns columns;
  if (Read_Load_Columns(load_file, grid, columns) != 0 || columns.count() == 0) return -1;
  return Import_Excel_Sheet2Grid(workbook_file, grid, columns, Import_Report_Name(load_file));
}

// Each sheet row is taken in two passes: the first collects and converts its texts and finds out
// whether the row is blank, the second writes them into a new grid row. Refused rows do not stop
// the import; their errors are gathered and written to the report at the end. The answer is then
// still kSheet_Ok, so a caller cannot tell from it that rows were dropped.
int Import_Excel_Sheet2Grid(const std::string& workbook_file, O_Custom_Grid* grid, O_Load_Columns& columns,
                            const std::string& report_name) {
  if (!grid) return -1;
  const T_Language language = grid->GetLanguage();
  // Kept because the loop moves the grid to its last row after each imported row; this position is
  // set again afterwards.
  const int current_row = grid->Current_Row();
  // The whole sheet is read before the grid is touched, so a workbook that
  // cannot be read leaves the grid as it was.
  Sheet_Cells cells;
  std::string message;
  if (const int status = Read_First_Sheet(workbook_file, cells, message); status != kSheet_Ok) {
    Show_Message(language, Sheet_Status_AText(status) + workbook_file, Sheet_Status_LText(status) + workbook_file);
    return status;
  }
  TStringList errors;
  std::string stop_atext, stop_ltext;
  {
    // The enclosing block ends silent mode before the report message further down is shown.
    Silent_Scope silent;
    std::error_code ignored;
    // Removes the report of an earlier run, so that a run without errors leaves no old one behind.
    // A report that does not exist is no error here.
    std::filesystem::remove(report_name, ignored);
    Set_Process_Language(language);
    Show_Process_Caption(Utf8_To_Cp1256("تحميل من ملف إكسيل"), "Loading From Excel");

    grid->Delete_grid_data();
    const int count = columns.count();
    std::vector<std::string> texts(count);
    std::vector<char> lossless(count);
    int empty_rows = 0;
    const T_Language first = Get_First_Language();
    for (int r = 1; r <= cells.Max_Row(); ++r) {
      bool all_empty = true;
      for (int j = 0; j < count; ++j) {
        O_Column* column = columns.Get_Item(j)->Column;
        bool ok = true;
        // The position in the load list decides the sheet column: item 0 reads sheet column 1,
        // item 1 column 2, and so on.
        texts[j] = Import_Text_Cp1256(cells.Cell(r, j + 1), ok);
        lossless[j] = ok;
        // Done before the blank test, so a row whose only content is words in number columns
        // counts as empty and is passed over without an error.
        if (column && column->Data_Type() == IS_NUMBER) texts[j] = number_text(texts[j]);
        if (!Trim_Text(texts[j]).empty()) all_empty = false;
      }
      if (all_empty) {
        // Twenty blank rows in a row are passed over; the next one raises the counter to 21 and
        // ends the loop. A filled row sets it back to 0.
        if (++empty_rows > kMax_Empty_Rows) break;
        continue;
      }
      empty_rows = 0;
      const int row = grid->Get_New_Row();
      // The row handed out must be a real one and still empty, otherwise the cells below would
      // overwrite a row that is already filled.
      if (row < 1 || grid->Empty_Row(row) != kLogicTrue) {
        // Max_Entry_Lines leaves no room: the rows already imported stay.
        errors.push_back("The grid is full (" + Int_Text(grid->Row_Count()) + " rows): reading stopped at excel Row " +
                         Int_Text(r));
        stop_atext = Utf8_To_Cp1256("الجدول ممتلئ: توقفت القراءة عند صف إكسيل ") + Int_Text(r);
        stop_ltext = "The grid is full: reading stopped at excel Row " + Int_Text(r);
        break;
      }
      Show_Process_Caption(Utf8_To_Cp1256("تحميل من ملف إكسيل ") + Int_Text(row), "Loading From Excel " + Int_Text(row));
      bool dropped = false;
      // The first refused cell ends the row, so a sheet row adds at most one line to the report.
      for (int j = 0; j < count && !dropped; ++j) {
        const O_Load_Column* load = columns.Get_Item(j);
        O_Column* column = load->Column;
        // A load column without a grid column still uses up its sheet column, and its text has
        // already counted in the blank test.
        if (!column) continue;
        std::string text = texts[j];
        const std::string& hints = load->Buffer1;
        const std::string where = " in excel Row " + Int_Text(r) + " in Col No " + Int_Text(j + 1);
        if (!lossless[j]) {
          errors.push_back(column->Ctrl_Name() + "- Col. Value=" + text + "- has characters outside code page 1256" +
                           where);
          dropped = true;
        } else if (Hint_First_Language(hints)) {
          // The ARABIC hint names the language outright; without it the text goes to the system's
          // first language.
          column->Get_Cell_Value(hints.find("ARABIC") != std::string::npos ? ARABIC : first, row)
              .SetAsText(text);
        } else if (Hint_Second_Language(hints)) {
          column->Get_LCell_Val(row).SetAsText(text);
        } else {
          const bool is_number = column->Data_Type() == IS_NUMBER;
          if (Hint_Is_Time(hints)) {
            // The text is first brought to 24-hour form with ":" and only then turned into a
            // number for a number column.
            text = Time_Text24(text, ":");
            if (is_number) text = Num2Text(Time_Text2Num(text));
          } else if (column->Data_Type() == IS_DATE || (Hint_Is_Date(hints) && !is_number)) {
            text = Import_Date_Text(text);
          }
          O_Value& value = column->Get_Cell_Val(row);
          // A number cell that held no number is left empty.
          if (!is_number || !text.empty()) value.SetAsText(text);
          // The text is set first because AsNum reads it back from the cell. Rounding comes before
          // the validation, so the column judges the value that will be kept: with 2 decimals,
          // 3.14159 is checked as 3.14.
          if (is_number && !text.empty()) value.SetAsNum(Round_Num(value.AsNum(), column->GetDecimals()));
          // This also runs for a number cell left empty, so the column can refuse a missing value.
          if (column->Validate_Cell(row) != kLogicTrue) {
            errors.push_back(column->Ctrl_Name() + "- Col. Value=" + text + "- is Not Valid" + where);
            dropped = true;
          }
        }
      }
      // Cells written before the refused one go with the row, so no half-filled row remains. A row
      // can also end up empty without an error, for example when its only texts stood in load
      // columns without a grid column.
      if (dropped || grid->Empty_Row(row) == kLogicTrue) grid->Force_Delete_Row(row);
      grid->Go_To_Location(grid->Current_Col(), grid->Row_Count());
    }
    grid->Go_To_Location(grid->Current_Col(), current_row);
    End_Process();
  }
  if (!errors.empty()) {
    Write_Import_Report(report_name, errors);
    grid->Adjust_Grid();
    Show_Import_Errors_Message(language, report_name, stop_atext, stop_ltext);
  }
  return kSheet_Ok;
}

// The workbook is read completely before the first record is added, so a failing read leaves the
// table unchanged. The records are added to those the table already holds.
int Load_Excel2Data_Table(const std::string& workbook_file, O_Data_Table* table) {
  if (!table || table->Columns_Count() == 0) return 0;
  Sheet_Cells cells;
  std::string message;
  const int status = Read_First_Sheet(workbook_file, cells, message);
  if (status != kSheet_Ok) return status;
  const int count = table->Columns_Count();
  int empty_rows = 0;
  for (int r = 1; r <= cells.Max_Row(); ++r) {
    // Add_Empty_Row's answer is taken as counting from 1, while the calls below address the record
    // from 0.
    const int row = table->Add_Empty_Row() - 1;
    bool all_empty = true;
    for (int k = 0; k < count; ++k) {
      bool lossless = true;
      std::string text = Import_Text_Cp1256(cells.Cell(r, k + 1), lossless);
      const bool is_number = table->Get_Column_Item(k)->Data_Type() == IS_NUMBER;
      if (is_number) text = number_text(text);
      if (!Trim_Text(text).empty()) all_empty = false;
      if (is_number) {
        // A blank or non-numeric text sets nothing, so the value stays as the new record came with
        // it.
        if (!text.empty()) table->Set_Value_asnum(row, k, Text2Float(text));
      } else {
        table->Set_Value_astext(row, k, text);
      }
    }
    if (all_empty) {
      // The record was added before its cells were known to be blank, so it has to be taken out
      // again, also for the blank row that ends the reading.
      table->Delete_Record(row);
      // Counted over the whole sheet: a filled row does not start it again.
      if (++empty_rows > kMax_Empty_Rows) break;
    }
  }
  return kSheet_Ok;
}

int Export_Grid2Excel(O_Custom_Grid* grid) {
  if (!grid) return -1;
  const std::string path =
      File_Dialogs().Save_File_Name(grid, grid->GetLanguage(), grid->Ctrl_Name() + ".xlsx", "Excel (*.xlsx)");
  if (path.empty()) return 1;
  // The writing function reports only through its status; the message to the user is given here.
  const int status = Export_Grid2Excel_File(grid, path);
  if (status != kSheet_Ok)
    Show_Message(grid->GetLanguage(), Sheet_Status_AText(status) + path, Sheet_Status_LText(status) + path);
  return status;
}

int Export_Grid2Excel_File(O_Custom_Grid* grid, const std::string& path) {
  if (!grid) return -1;
  Xlsx_Writer writer;
  std::string message;
  // Leaves before the progress display is started, so there is nothing to end on this path.
  if (int status = writer.Open(path, message); status != kSheet_Ok) return status;
  const T_Language language = grid->GetLanguage();
  Set_Process_Language(language);
  Show_Process_Caption(Utf8_To_Cp1256("تصدير ..."), "Expoting...");
  writer.Set_Right_To_Left(grid->right2left());

  // What depends on the column alone is worked out once here and then used for each of its cells.
  struct Export_Column {
    O_Column* column;
    bool image, text_format, date, right;
    const O_Keyed_Items* items;
    bool first_language;
  };
  std::vector<Export_Column> shown;
  const T_Language first = Get_First_Language();
  for (O_Column* column : grid->Cols()) {
    // Hidden columns take no sheet column: with grid columns 1 and 3 visible, they land in sheet
    // columns 1 and 2.
    if (Is_Ctrl_Mode_Visible(column->GetCtrl_Mode()) == kLogicFalse) continue;
    const T_Data_Type type = column->Data_Type();
    Export_Column e;
    e.column = column;
    e.image = type == IS_IMAGE || column->Ctrl_Type() == IS_IMAGE_COLUMN;
    e.date = type == IS_DATE;
    e.text_format = e.date || is_text_type(type);
    // Text and date columns align right only when the column itself runs right to left; the other
    // types, numbers among them, align right in either case.
    e.right = column->right2left() || !(is_text_type(type) || e.date);
    // Null for a column without keyed items, which then skips the lookup in the row loop.
    e.items = dynamic_cast<const O_Keyed_Items*>(column);
    e.first_language = column->GetLanguage() == first;
    shown.push_back(e);
    // The size after the push is the sheet column, counted from 1.
    const int c = static_cast<int>(shown.size());
    writer.Set_Text(1, c, Cp1256_To_Utf8(column->Header_Caption().Get(column->GetLanguage())), Sheet_Align::general,
                    false);
  }
  const int rows = grid->Row_Count();
  // Row 1 holds the captions, so grid row k is written to sheet row k + 1.
  for (int k = 1; k <= rows; ++k) {
    Show_Process_Caption2(Utf8_To_Cp1256("صف  ") + Int_Text(k + 1), "Row " + Int_Text(k + 1));
    for (size_t i = 0; i < shown.size(); ++i) {
      const Export_Column& e = shown[i];
      // An image column keeps its caption and its place, so the columns after it stay under their
      // own captions.
      if (e.image) continue;
      const int c = static_cast<int>(i) + 1;
      const Sheet_Align align = e.right ? Sheet_Align::right : Sheet_Align::left;
      std::string text = e.column->Get_AsText(k);
      if (e.date) {
        text = text.empty() || text == "0000-00-00"
                   ? std::string()
                   : Format_Date_Text(GREGORIAN, text, DD_MM_YY, e.column->GetLanguage());
      }
      if (e.items) {
        // Replaces the stored value by the item's text in the column's language. A value not found
        // among the items is written as it is.
        const int index = e.items->Get_Value_Index(e.column->GetLanguage(), text);
        if (index >= 0) text = e.items->Item_Text(e.first_language, index);
      }
      // A value put into a General cell is stored as a number when it reads
      // as one; a text-formatted cell keeps the text.
      if (!e.text_format && !text.empty() && Is_Num_Text(text) == kLogicTrue)
        writer.Set_Number(k + 1, c, static_cast<double>(Text2Num(text)), align, false);
      else
        writer.Set_Text(k + 1, c, Cp1256_To_Utf8(text), align, e.text_format);
    }
  }
  End_Process();
  // The answer is the status of closing, so a failure in finishing the workbook still reaches the
  // caller.
  return writer.Close(message);
}

}  // namespace vdo
