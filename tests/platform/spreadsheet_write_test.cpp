// Writing a workbook, read back by openpyxl (an independent reader) and by
// our own reader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "platform/spreadsheet.h"

namespace vdo {
namespace {

// Saves a small workbook with Xlsx_Writer and reads the file twice: the Python script below dumps
// its first sheet as JSON through openpyxl, and Read_First_Sheet loads it through the project's
// own code. The script leaves out cells with no value, no alignment and the General format, so the
// number of dumped cells also shows whether a stray cell was written. The second test aims the
// writer at a folder it never creates and accepts the failure from either Open or Close.
const char* kDump_Script = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and c.alignment.horizontal is None and c.number_format == "General":
            continue
        cells[c.coordinate] = {"value": c.value, "type": c.data_type,
                               "align": c.alignment.horizontal, "format": c.number_format}
print(json.dumps({"rtl": bool(ws.sheet_view.rightToLeft), "sheets": len(wb.worksheets), "cells": cells},
                 ensure_ascii=False))
)PY";

TEST(Spreadsheet_Write, Cells_Alignments_Formats_And_Direction) {
  Temp_Dir dir("vdo_sheet");
  const std::string path = dir.file("out.xlsx");
  Xlsx_Writer writer;
  std::string message;
  ASSERT_EQ(writer.Open(path, message), kSheet_Ok) << message;
  writer.Set_Right_To_Left(true);
  writer.Set_Text(1, 1, "الاسم", Sheet_Align::right, false);
  writer.Set_Text(1, 2, "Amount", Sheet_Align::general, false);
  writer.Set_Text(2, 1, "0012", Sheet_Align::left, true);
  writer.Set_Number(2, 2, 12.5, Sheet_Align::right, false);
  writer.Set_Text(2, 3, "05/03/2024", Sheet_Align::left, true);
  // An empty text must still leave a formatted cell: A3 comes back without a value but with "@",
  // which gets it past the script's filter.
  writer.Set_Text(3, 1, "", Sheet_Align::right, true);
  // Row 0 and the column after kSheet_Max_Cols lie outside the sheet. Both calls must be dropped
  // without making Close fail.
  writer.Set_Text(0, 1, "ignored", Sheet_Align::left, false);
  writer.Set_Text(1, kSheet_Max_Cols + 1, "ignored", Sheet_Align::left, false);
  ASSERT_EQ(writer.Close(message), kSheet_Ok) << message;

  std::string out;
  ASSERT_TRUE(Run_Python(dir.path().string(), "dump.py", kDump_Script, "'" + path + "'", out)) << out;
  const nlohmann::json got = nlohmann::json::parse(out);
  EXPECT_TRUE(got["rtl"].get<bool>());
  EXPECT_EQ(got["sheets"], 1);
  const nlohmann::json& cells = got["cells"];
  EXPECT_EQ(cells["A1"]["value"], "الاسم");
  EXPECT_EQ(cells["A1"]["align"], "right");
  EXPECT_EQ(cells["B1"]["align"], nullptr);
  EXPECT_EQ(cells["A2"]["value"], "0012");
  EXPECT_EQ(cells["A2"]["type"], "s");
  EXPECT_EQ(cells["A2"]["format"], "@");
  EXPECT_EQ(cells["A2"]["align"], "left");
  EXPECT_EQ(cells["B2"]["value"], 12.5);
  EXPECT_EQ(cells["B2"]["type"], "n");
  EXPECT_EQ(cells["B2"]["format"], "General");
  EXPECT_EQ(cells["C2"]["value"], "05/03/2024");
  EXPECT_EQ(cells["A3"]["value"], nullptr);
  EXPECT_EQ(cells["A3"]["format"], "@");
  // A1, B1, A2, B2, C2 and A3 make six; a seventh would mean that an out-of-range call reached the
  // sheet.
  EXPECT_EQ(cells.size(), 6u);

  Sheet_Cells back;
  ASSERT_EQ(Read_First_Sheet(path, back, message), kSheet_Ok) << message;
  EXPECT_EQ(back.Cell(1, 1), "الاسم");
  EXPECT_EQ(back.Cell(2, 1), "0012");
  EXPECT_EQ(back.Cell(2, 2), "12.5");
}

TEST(Spreadsheet_Write, A_Workbook_That_Cannot_Be_Written_Says_So) {
  Temp_Dir dir("vdo_sheet");
  Xlsx_Writer writer;
  std::string message;
  const int opened = writer.Open(dir.file("no_such_folder/out.xlsx"), message);
  // Open may succeed before anything reaches the disk, and then Close has to report the failure.
  if (opened == kSheet_Ok) {
    writer.Set_Text(1, 1, "x", Sheet_Align::left, false);
    EXPECT_EQ(writer.Close(message), kSheet_Write_Failed);
  }
  EXPECT_FALSE(message.empty());
}

}  // namespace
}  // namespace vdo
