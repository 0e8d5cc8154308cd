// A new .xlsx workbook of one sheet, written with libxlsxwriter. The cell
// formats (alignment, text number format) are made once per combination.
#include <xlsxwriter.h>

#include "platform/spreadsheet.h"

namespace vdo {

// The open workbook, if there is one. A non-null book means open. The sheet and the formats belong
// to the workbook and are released with it, so State frees nothing itself.
struct Xlsx_Writer::State {
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* formats[3][2] = {};  // [align][text format]

  // Needs an open book. The alignment's numeric value indexes the table and must therefore stay
  // within 0 to 2.
  lxw_format* format(Sheet_Align align, bool text_format) {
    const int a = static_cast<int>(align);
    const int t = text_format ? 1 : 0;
    // Null stands for the library's default format.
    if (a == 0 && t == 0) return nullptr;
    // A reference into the table, so a format made below is kept for the next cell with the same
    // combination.
    lxw_format*& f = formats[a][t];
    if (!f) {
      f = workbook_add_format(book);
      if (align == Sheet_Align::left) format_set_align(f, LXW_ALIGN_LEFT);
      if (align == Sheet_Align::right) format_set_align(f, LXW_ALIGN_RIGHT);
      if (text_format) format_set_num_format(f, "@");
    }
    return f;
  }
};

Xlsx_Writer::Xlsx_Writer() : state_(std::make_unique<State>()) {}

// workbook_close is what writes the file, so a book still open is closed here. A destructor cannot
// report the error, so it is dropped.
Xlsx_Writer::~Xlsx_Writer() {
  std::string ignored;
  if (state_->book) Close(ignored);
}

int Xlsx_Writer::Open(const std::string& path, std::string& message) {
  message.clear();
  if (state_->book) Close(message);
  // A fresh State also empties the format table, whose pointers belonged to the workbook just
  // closed.
  state_ = std::make_unique<State>();
  state_->book = workbook_new(path.c_str());
  if (state_->book) state_->sheet = workbook_add_worksheet(state_->book, nullptr);
  // The sheet stays null if either step fails, so one test covers both.
  if (!state_->sheet) {
    message = "cannot create " + path;
    return kSheet_Write_Failed;
  }
  return kSheet_Ok;
}

void Xlsx_Writer::Set_Right_To_Left(bool on) {
  if (state_->sheet && on) worksheet_right_to_left(state_->sheet);
}

void Xlsx_Writer::Set_Text(int row, int col, const std::string& utf8, Sheet_Align align, bool text_format) {
  // Callers count from 1 and the library from 0, so row 1, column 1 is written as 0, 0. Positions
  // outside the limits are ignored silently.
  if (!state_->sheet || row < 1 || row > kSheet_Max_Rows || col < 1 || col > kSheet_Max_Cols) return;
  lxw_format* f = state_->format(align, text_format);
  // An empty text still writes a blank cell, which keeps its alignment; without a format the
  // library leaves such a cell out.
  if (utf8.empty())
    worksheet_write_blank(state_->sheet, row - 1, static_cast<lxw_col_t>(col - 1), f);
  else
    worksheet_write_string(state_->sheet, row - 1, static_cast<lxw_col_t>(col - 1), utf8.c_str(), f);
}

void Xlsx_Writer::Set_Number(int row, int col, double value, Sheet_Align align, bool text_format) {
  if (!state_->sheet || row < 1 || row > kSheet_Max_Rows || col < 1 || col > kSheet_Max_Cols) return;
  // The text format changes only the display: the cell still holds a number.
  worksheet_write_number(state_->sheet, row - 1, static_cast<lxw_col_t>(col - 1), value,
                         state_->format(align, text_format));
}

int Xlsx_Writer::Close(std::string& message) {
  message.clear();
  if (!state_->book) {
    message = "no workbook is open";
    return kSheet_Write_Failed;
  }
  const lxw_error err = workbook_close(state_->book);
  // workbook_close releases the workbook even when it fails, so the pointers are reset before the
  // error is examined. Otherwise the destructor would close it a second time.
  state_->book = nullptr;
  state_->sheet = nullptr;
  if (err != LXW_NO_ERROR) {
    message = std::string("cannot write the workbook: ") + lxw_strerror(err);
    return kSheet_Write_Failed;
  }
  return kSheet_Ok;
}

}  // namespace vdo
