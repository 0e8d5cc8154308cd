// The first sheet of an old binary .xls workbook, read with libfreexl.
// The library converts the workbook's texts from its code page to UTF-8 and
// tells dates from numbers by their cell formats.
#include <freexl.h>

#include "platform/spreadsheet.h"

namespace vdo {

namespace {

struct Handle {
  const void* xls = nullptr;
  ~Handle() {
    if (xls) freexl_close(xls);
  }
};

std::string freexl_message(int code) { return "freexl error " + std::to_string(code); }

}  // namespace

int Read_Xls_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message) {
  cells.Clear();
  message.clear();
  Handle h;
  int rc = freexl_open(path.c_str(), &h.xls);
  if (rc != FREEXL_OK) {
    if (rc == FREEXL_FILE_NOT_FOUND) {
      message = "cannot open " + path;
      return kSheet_Cannot_Open;
    }
    message = "damaged workbook: " + freexl_message(rc);
    return kSheet_Damaged;
  }
  unsigned int sheets = 0;
  if (freexl_get_info(h.xls, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    message = "damaged workbook: no sheet";
    return kSheet_Damaged;
  }
  rc = freexl_select_active_worksheet(h.xls, 0);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(h.xls, &rows, &cols);
  if (rc != FREEXL_OK) {
    message = "damaged workbook: " + freexl_message(rc);
    return kSheet_Damaged;
  }
  if (rows > static_cast<unsigned>(kSheet_Max_Rows)) rows = kSheet_Max_Rows;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols && c < kSheet_Max_Cols; ++c) {
      FreeXL_CellValue value;
      rc = freexl_get_cell_value(h.xls, r, c, &value);
      if (rc != FREEXL_OK) {
        message = "damaged workbook: " + freexl_message(rc);
        cells.Clear();
        return kSheet_Damaged;
      }
      std::string text;
      switch (value.type) {
        case FREEXL_CELL_INT:
          text = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          text = Sheet_Number_Text(value.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
          if (value.value.text_value) text = value.value.text_value;
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
          if (value.value.text_value) text = std::string(value.value.text_value).substr(0, 10);
          break;
        default:
          break;
      }
      if (!text.empty()) cells.Set(static_cast<int>(r) + 1, c + 1, std::move(text));
    }
  }
  return kSheet_Ok;
}

}  // namespace vdo
