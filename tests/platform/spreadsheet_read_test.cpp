// Reading the first sheet of .xlsx and .xls workbooks: values as openpyxl
// and xlwt write them, the parts found through the relations, and damaged
// workbooks answered with a status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "platform/spreadsheet.h"
#include "platform/xlsx_parts.h"

namespace vdo {
namespace {

struct Expect_Cell {
  const char* ref;  // for the failure message
  int row, col;
  const char* text;
};

// Uses EXPECT, so one wrong cell does not hide the others; the label names the cell in each
// failure.
void Expect_Cells(const Sheet_Cells& cells, const std::vector<Expect_Cell>& want) {
  for (const Expect_Cell& c : want) EXPECT_EQ(cells.Cell(c.row, c.col), c.text) << c.ref;
}

// Covers how stored values turn into text. The same 45356 reads as a date under a dd/mm/yyyy
// format and as 12.5 would, a plain number, under none; 45356.75 with the format 0.00 stays a
// number. The text "0012" keeps its zeros. The script makes the second sheet the active one, so
// the reader has to go by sheet order and not by the active tab.
TEST(Spreadsheet_Read, Values_As_Openpyxl_Writes_Them) {
  Temp_Dir dir("vdo_sheet");
  const std::string path = dir.file("values.xlsx");
  std::string out;
  ASSERT_TRUE(Run_Python(dir.path().string(), "make.py", R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
ws["A1"] = "نص عربي"
ws["B1"] = 12.5
ws["C1"] = 12
ws["D1"] = 0.125
ws["E1"] = 1e20
ws["F1"] = True
ws["G1"] = False
ws["H1"] = -0.00001
ws["A2"] = datetime.date(2024, 3, 5)
ws["B2"] = 45356
ws["B2"].number_format = "dd/mm/yyyy"
ws["C2"] = 45356.75
ws["C2"].number_format = "0.00"
ws["D2"] = "#DIV/0!"
ws["E2"] = "0012"
ws["A5"] = "after a gap"
ws["XFD3"] = "last column"
second = wb.create_sheet("Second")
second["A1"] = "the second sheet"
wb.active = 1
wb.save(sys.argv[1])
)PY", "'" + path + "'", out)) << out;

  Sheet_Cells cells;
  std::string message;
  ASSERT_EQ(Read_First_Sheet(path, cells, message), kSheet_Ok) << message;
  Expect_Cells(cells, {{"A1", 1, 1, "نص عربي"},
                       {"B1", 1, 2, "12.5"},
                       {"C1", 1, 3, "12"},
                       {"D1", 1, 4, "0.125"},
                       {"E1", 1, 5, "1E20"},
                       {"F1", 1, 6, "True"},
                       {"G1", 1, 7, "False"},
                       {"H1", 1, 8, "-1E-05"},
                       {"A2", 2, 1, "2024-03-05"},
                       {"B2", 2, 2, "2024-03-05"},
                       {"C2", 2, 3, "45356.75"},
                       {"D2", 2, 4, "#DIV/0!"},
                       {"E2", 2, 5, "0012"},
                       {"A4", 4, 1, ""},
                       {"A5", 5, 1, "after a gap"},
                       {"XFD3", 3, kSheet_Max_Cols, "last column"}});
  // Row 4 has no cells, yet the extent runs to the last used row, here that of A5.
  EXPECT_EQ(cells.Max_Row(), 5);
}

// Builds the parts by hand to reach shared strings with runs, number formats and cells without
// references. The file is named parts.bin, so the extension cannot be what makes it a workbook.
TEST(Spreadsheet_Read, First_Sheet_By_Relations_Strings_And_Dates) {
  Temp_Dir dir("vdo_sheet");
  const std::string path = dir.file("parts.bin");
  // The second string has two runs that are joined into "Bold and plain", keeping the blank that
  // starts the second; the phonetic text must be left out. In the third, _x000D_ stands for a
  // carriage return.
  const std::string strings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> and plain</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
      "<si><t>عربي &amp; line_x000D_end</t></si>";
  // A cell's s attribute is a position in cellXfs, which leads to the format: s="1" gives format
  // 164, a date. Formats 165 and 166 contain a "d" only inside [Red] or quotes, so cells using
  // them must stay numbers.
  const std::string styles =
      "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"d-mmm-yy\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[Red]0.00;&quot;day&quot;0\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"&quot;d&quot;0\"/></numFmts>"
      "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
      "</cellXfs>";
  // The row without a number follows row 2 and becomes row 3. Its first two cells are A3 and B3,
  // the explicit E3 jumps ahead, and the four cells after it count on from there as F3 to I3.
  const std::string data =
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"C2\" t=\"s\"><v>2</v></c>"
      "<c r=\"D2\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
      "<c r=\"E2\" t=\"str\"><f>A2</f><v>formula text</v></c></row>"
      // Cells without references follow each other; a row without a number
      // follows the last.
      "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>7</v></c><c r=\"E3\" s=\"1\"><v>0</v></c>"
      "<c s=\"2\"><v>3.5</v></c><c s=\"3\"><v>4</v></c><c><v>0.30000000000000004</v></c><c><v>1.0E+20</v></c>"
      "</row>";
  // With date1904 set, day 0 is 1904-01-01, which is what E3 must show.
  ASSERT_TRUE(test::Write_Xlsx_Parts(path, test::Base_Parts(data, strings, styles, "<workbookPr date1904=\"1\"/>")));

  Sheet_Cells cells;
  std::string message;
  ASSERT_EQ(Read_First_Sheet(path, cells, message), kSheet_Ok) << message;
  // A1 checks that a row absent from the sheet reads as empty text. H3 needs all 17 digits to
  // stand for its double, and I3 shows "1.0E+20" put into the reader's own form, "1E20".
  Expect_Cells(cells, {{"A1", 1, 1, ""},
                       {"A2", 2, 1, "plain"},
                       {"B2", 2, 2, "Bold and plain"},
                       {"C2", 2, 3, "عربي & line\rend"},
                       {"D2", 2, 4, "inline"},
                       {"E2", 2, 5, "formula text"},
                       {"A3", 3, 1, "a"},
                       {"B3", 3, 2, "7"},
                       {"E3 (1904 day 0)", 3, 5, "1904-01-01"},
                       {"F3 (colour section)", 3, 6, "3.5"},
                       {"G3 (quoted d)", 3, 7, "4"},
                       {"H3", 3, 8, "0.30000000000000004"},
                       {"I3", 3, 9, "1E20"}});
}

// Serial 60 is 1900-02-29, a day the real calendar lacks but the 1900 system counts, so 59 and 61
// lie on either side of it. A time of day is dropped, not rounded: 45356.99 is still 2024-03-05. A
// negative serial gives no text. The two systems are 1462 days apart, so 45356 and 43894 name the
// same day.
TEST(Spreadsheet_Read, Serial_Dates_And_Number_Texts) {
  struct Case {
    double serial;
    bool date1904;
    const char* text;
  } cases[] = {{1, false, "1900-01-01"},   {59, false, "1900-02-28"}, {60, false, "1900-02-29"},
               {61, false, "1900-03-01"},  {45356, false, "2024-03-05"}, {45356.99, false, "2024-03-05"},
               {2958465, false, "9999-12-31"}, {-1, false, ""},        {0, true, "1904-01-01"},
               {43894, true, "2024-03-05"}};
  for (const Case& c : cases) EXPECT_EQ(Sheet_Serial_Date(c.serial, c.date1904), c.text) << c.serial;
  EXPECT_EQ(Sheet_Number_Text(100), "100");
  EXPECT_EQ(Sheet_Number_Text(1e-7), "1E-07");
  // Doubles of this size are 16 apart, so the literal is stored as 123456789012345680; it is
  // written out in full, without an exponent.
  EXPECT_EQ(Sheet_Number_Text(123456789012345678.0), "123456789012345680");
}

// A damaged workbook gives its status, a message and no cells.
TEST(Spreadsheet_Read, Damaged_Workbooks_Answer_A_Status) {
  Temp_Dir dir("vdo_sheet");
  const std::string good_data = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
  const std::string one_string = "<si><t>x</t></si>";
  struct Case {
    const char* name;
    test::Xlsx_Parts parts;
    int status;
  };
  std::vector<Case> cases;
  // The list holds one string, so index 0 is the only valid one; 1 is the first past the end.
  cases.push_back({"string index past the list", test::Base_Parts(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", one_string), kSheet_Damaged});
  cases.push_back({"negative string index", test::Base_Parts(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>", one_string), kSheet_Damaged});
  // XFE is column 16385, one past XFD, the last column of the format.
  cases.push_back({"column past XFD", test::Base_Parts(
      "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", one_string), kSheet_Damaged});
  // The last row is 1048576, so this is the first one out of range.
  cases.push_back({"row past the last", test::Base_Parts(
      "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>", one_string), kSheet_Damaged});
  // The row element is valid; only the cell's own reference is wrong, so that has to be checked
  // too.
  cases.push_back({"row 0", test::Base_Parts("<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>", one_string),
                   kSheet_Damaged});
  // A parser that stops at the first bad character would read 1 here; the whole text must be a
  // number.
  cases.push_back({"number that is no number", test::Base_Parts(
      "<row r=\"1\"><c r=\"A1\"><v>1x</v></c></row>", one_string), kSheet_Damaged});
  cases.push_back({"broken XML", test::Base_Parts("<row r=\"1\"><c r=\"A1\"><v>1</c></row>", one_string),
                   kSheet_Damaged});
  {
    test::Xlsx_Parts parts = test::Base_Parts(good_data, one_string);
    parts.erase("xl/_rels/workbook.xml.rels");
    cases.push_back({"no workbook relations", parts, kSheet_Damaged});
  }
  {
    test::Xlsx_Parts parts = test::Base_Parts(good_data, one_string);
    // The new id has the same length, so the XML stays well formed and only the link to the sheet
    // breaks. If the base part no longer held rId7, `at` would be npos and replace would throw,
    // failing the test instead of passing it for the wrong reason.
    const size_t at = parts["xl/workbook.xml"].find("rId7");
    parts["xl/workbook.xml"].replace(at, 4, "rId5");
    cases.push_back({"first sheet without a relation", parts, kSheet_Damaged});
  }
  {
    test::Xlsx_Parts parts = test::Base_Parts(good_data, one_string);
    parts.erase("xl/worksheets/sheet3.xml");
    cases.push_back({"sheet part missing", parts, kSheet_Damaged});
  }
  {
    test::Xlsx_Parts parts = test::Base_Parts(good_data, one_string);
    parts.erase("xl/workbook.xml");
    cases.push_back({"workbook part missing", parts, kSheet_Damaged});
  }
  // All cases reuse one path, each overwriting the file before it, while the cells and the message
  // are new for each, so nothing carries over from an earlier case.
  for (const Case& c : cases) {
    const std::string path = dir.file("damaged.xlsx");
    ASSERT_TRUE(test::Write_Xlsx_Parts(path, c.parts)) << c.name;
    Sheet_Cells cells;
    std::string message;
    EXPECT_EQ(Read_First_Sheet(path, cells, message), c.status) << c.name;
    EXPECT_FALSE(message.empty()) << c.name;
    EXPECT_EQ(cells.Max_Row(), 0) << c.name;
  }

  // The whole archive cut short, a text file, and no file at all.
  const std::string whole = dir.file("whole.xlsx");
  ASSERT_TRUE(test::Write_Xlsx_Parts(whole, test::Base_Parts(good_data, one_string)));
  const std::string bytes = Read_File_Bytes(whole);
  // A ZIP archive keeps its directory at the end, so half a file still starts like an archive but
  // cannot be listed. That is why it counts as damaged, while the text file below is no workbook
  // at all.
  Write_File_Bytes(dir.file("cut.xlsx"), bytes.substr(0, bytes.size() / 2));
  Write_File_Bytes(dir.file("text.xlsx"), "name,amount\nx,1\n");
  struct File_Case {
    const char* name;
    int status;
  } files[] = {{"cut.xlsx", kSheet_Damaged}, {"text.xlsx", kSheet_Not_Workbook}, {"none.xlsx", kSheet_Cannot_Open}};
  for (const File_Case& f : files) {
    Sheet_Cells cells;
    std::string message;
    EXPECT_EQ(Read_First_Sheet(dir.file(f.name), cells, message), f.status) << f.name;
    EXPECT_FALSE(message.empty()) << f.name;
  }
}

// The old binary format written by xlwt reads as the same sheet written as
// .xlsx by openpyxl, whatever the file's name.
TEST(Spreadsheet_Read, Xls_Reads_As_The_Same_Sheet_In_Xlsx) {
  Temp_Dir dir("vdo_sheet");
  const std::string xls = dir.file("book.xls"), xlsx = dir.file("book.xlsx"), dat = dir.file("book.dat");
  std::string out;
  // The script takes three paths in order: the .xls, the .xlsx and a .dat that is a byte copy of
  // the .xls. The empty value in the last row is skipped in the .xls, so that cell does not exist
  // there.
  ASSERT_TRUE(Run_Python(dir.path().string(), "make.py", R"PY(
import sys, shutil, datetime, xlwt, openpyxl
rows = [["الاسم", "Amount", "Date"],
        ["محمد علي", 12.5, datetime.date(2024, 3, 5)],
        ["Ann", 7, datetime.date(1999, 12, 31)],
        ["0012", -0.25, None]]
book = xlwt.Workbook()
sheet = book.add_sheet("First")
date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            sheet.write(r, c, v, date_style)
        else:
            sheet.write(r, c, v)
book.add_sheet("Second").write(0, 0, "the second sheet")
book.save(sys.argv[1])
shutil.copy(sys.argv[1], sys.argv[3])
wb = openpyxl.Workbook()
for row in rows:
    wb.active.append(row)
wb.save(sys.argv[2])
)PY", "'" + xls + "' '" + xlsx + "' '" + dat + "'", out)) << out;

  Sheet_Cells from_xlsx, from_xls, from_dat;
  std::string message;
  ASSERT_EQ(Read_First_Sheet(xlsx, from_xlsx, message), kSheet_Ok) << message;
  ASSERT_EQ(Read_First_Sheet(xls, from_xls, message), kSheet_Ok) << message;
  ASSERT_EQ(Read_First_Sheet(dat, from_dat, message), kSheet_Ok) << message;
  EXPECT_EQ(from_xls.Max_Row(), 4);
  EXPECT_EQ(from_xls.Max_Col(), 3);
  // Goes one row and one column past the 4 by 3 data, so cells outside the used range must agree
  // as well.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(from_xls.Cell(r, c), from_xlsx.Cell(r, c)) << r << "," << c;
      EXPECT_EQ(from_dat.Cell(r, c), from_xlsx.Cell(r, c)) << r << "," << c;
    }
  EXPECT_EQ(from_xls.Cell(2, 1), "محمد علي");
  EXPECT_EQ(from_xls.Cell(2, 3), "2024-03-05");

  // Cut short, the binary workbook is damaged; a text file named .xls is no
  // workbook.
  const std::string bytes = Read_File_Bytes(xls);
  // Keeps the 512-byte header and one 512-byte sector: enough to be recognised as the binary
  // format, too little to hold the workbook.
  Write_File_Bytes(dir.file("cut.xls"), bytes.substr(0, 1024));
  Write_File_Bytes(dir.file("text.xls"), "name\tamount\n");
  // A directory entry's name length past its 64 bytes, and a record
  // running past the end of the workbook stream, are refused before the
  // library reads them.
  std::string long_name = bytes;
  // "Root Entry" in UTF-16, with the length given because the text contains NUL bytes. It is the
  // name at the start of the root directory entry, so `entry` is where that entry begins.
  const std::string root = std::string("R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0", 20);
  const size_t entry = long_name.find(root);
  ASSERT_NE(entry, std::string::npos);
  // Bytes 64 and 65 of an entry hold the name's length, low byte first. Changing the high byte
  // turns 22 into 0xC716, or 50966.
  long_name[entry + 65] = '\xC7';
  Write_File_Bytes(dir.file("long_name.xls"), long_name);
  std::string long_record = bytes;
  const size_t record = long_record.find(std::string("\x2A\0\x02\0", 4));  // PRINTHEADERS, 2 bytes
  ASSERT_NE(record, std::string::npos);
  // A record starts with a 2-byte type and a 2-byte length, low byte first, so offset 3 is the
  // length's high byte: 2 becomes 0x4002, or 16386.
  long_record[record + 3] = '\x40';
  Write_File_Bytes(dir.file("long_record.xls"), long_record);
  Sheet_Cells cells;
  for (const char* name : {"long_name.xls", "long_record.xls"}) {
    EXPECT_EQ(Read_First_Sheet(dir.file(name), cells, message), kSheet_Damaged) << name;
    EXPECT_FALSE(message.empty()) << name;
  }
  EXPECT_EQ(Read_First_Sheet(dir.file("cut.xls"), cells, message), kSheet_Damaged);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(Read_First_Sheet(dir.file("text.xls"), cells, message), kSheet_Not_Workbook);
}

}  // namespace
}  // namespace vdo
