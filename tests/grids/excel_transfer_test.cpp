// Grids to and from spreadsheets: openpyxl and xlwt write the workbooks the
// imports read, and openpyxl reads back what the export writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controls/dialogs/error_dlg.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/pinned_clock.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/load_columns.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "kit/test_screen.h"
#include "platform/spreadsheet.h"
#include "platform/xlsx_parts.h"
#include "session/files.h"

namespace vdo {
namespace {

// The literals are UTF-8 while the grid keeps its texts in code page 1256, so expected Arabic
// texts are converted before they are compared.
std::string A(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// The edit kinds registered for a test, the makers before put back.
struct Edit_Kinds {
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  // Registering nullptr hands back the present maker, which is kept with its kind before the edit
  // columns register their own.
  Edit_Kinds() {
    for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT})
      before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
    Register_Edit_Columns();
  }
  ~Edit_Kinds() {
    for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
  }
};

// The file-dialog service answering from a script.
struct Scripted_Dialogs : O_File_Dialogs {
  std::string answer;
  std::string asked_default;
  // Registers itself while it is being built and keeps the service it replaces, which the
  // destructor puts back. The registry holds a plain pointer to this object, so it must not
  // outlive the scope.
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Scripted_Dialogs() override { Register_File_Dialogs(previous); }
  std::string Save_File_Name(QWidget*, T_Language, const std::string& default_name, const std::string&) override {
    // Keeps the suggested name, so that a test can check what the export proposed.
    asked_default = default_name;
    return answer;
  }
};

// A grid of code, name, quantity (2 decimals) and date columns, and its
// load file naming them in that order.
struct Excel_Grid : ::testing::Test {
  // The order of the members matters: the screen is built before the grid that takes it as parent,
  // and the folder before the load file's path inside it.
  Core_Test_Scope scope;
  Message_Recorder messages;
  Edit_Kinds kinds;
  Temp_Dir dir{"vdo_excel"};
  Test_Screen screen;
  O_Custom_Grid* grid = new O_Custom_Grid(&screen);
  std::string load_file = dir.file("LINES.ini");

  Excel_Grid() {
    // The export proposes its file name from this one: LINES.xlsx.
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    screen.add(grid);
    grid->Add_column("CODE", IS_TEXT_EDIT);
    grid->Add_column("NAME", IS_TEXT_EDIT);
    // Two decimals, so an imported 2.125 arrives as "2.13".
    grid->Add_column("QTY", IS_NUM_EDIT)->SetDecimals(2);
    grid->Add_column("DAY", IS_DATE_EDIT);
    grid->Add_Empty_Row();
    // One name per line; the line's place is the sheet column it reads, so QTY takes column C.
    Write_File_Bytes(load_file, "CODE\nNAME\nQTY\nDAY\n");
  }
  // Runs the Python script with the workbook paths as arguments.
  void python(const std::string& script, const std::string& args) {
    std::string out;
    // A failed ASSERT leaves this helper, not the test that called it. The script's output is
    // printed with it, so a Python error can be read in the test log. Callers put the quotes
    // around each path themselves.
    ASSERT_TRUE(Run_Python(dir.path().string(), "make.py", script, args, out)) << out;
  }
  std::vector<std::string> row(int r) {
    return {grid->Get_astext("CODE", r), grid->Get_astext("NAME", r), grid->Get_astext("QTY", r),
            grid->Get_astext("DAY", r)};
  }
  std::vector<std::vector<std::string>> all_rows() {
    std::vector<std::vector<std::string>> rows;
    // Grid rows count from 1 up to and including Row_Count.
    for (int r = 1; r <= grid->Row_Count(); ++r) rows.push_back(row(r));
    return rows;
  }
  std::string report() { return Read_File_Bytes(dir.file("LINES.ERR")); }
};

using Rows = std::vector<std::vector<std::string>>;

// openpyxl's rows: blocks of data around runs of empty rows.
const char* kBlocks_Script = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
def put(r, values):
    for c, v in enumerate(values, 1):
        ws.cell(row=r, column=c, value=v)
put(1, ["A1", "أحمد «الأول»", 5, datetime.date(2024, 3, 5)])
put(2, ["A2", "Bob", "twelve", 45356])
put(3, ["A3", "中文", 1, None])
# rows 4..23: 20 empty rows
put(24, ["B1", "Cy", 2.125, "2024-03-06"])
# rows 25..45: 21 empty rows end the reading
put(46, ["C1", "never", 1, None])
wb.save(sys.argv[1])
)PY";

TEST_F(Excel_Grid, Import_Reads_Blocks_Until_21_Empty_Rows) {
  const std::string book = dir.file("blocks.xlsx");
  python(kBlocks_Script, "'" + book + "'");
  // An import starts at row 1 and writes over what is there, so OLD must be gone afterwards.
  grid->Set_astext("CODE", 1, "OLD");
  // Read before the import, so the expected rows need not assume how the grid writes an empty
  // number.
  const std::string no_number = grid->Get_astext("QTY", 1);  // an empty number cell's text
  // Cells that could not be taken do not fail the import: it still returns 0 and leaves the
  // details to the report.
  ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0);
  EXPECT_EQ(grid->Empty_Cell("QTY", 2), kLogicTrue);
  // Sheet rows 4 to 23 are 20 empty rows, which do not end the reading, so B1 in row 24 follows.
  // Rows 25 to 45 are 21, so C1 in row 46 is never reached. "twelve" leaves its number cell empty
  // but keeps the row, and the number 45356 becomes a date in the date column.
  EXPECT_EQ(all_rows(), (Rows{{"A1", A("أحمد «الأول»"), "5", "2024-03-05"},
                              {"A2", "Bob", no_number, "2024-03-05"},
                              {"B1", "Cy", "2.13", "2024-03-06"}}));
  // The row with a character code page 1256 lacks went to the report.
  const std::string text = report();
  // The literal is split between the question marks because ?, ? and - in a row form a trigraph
  // that older C++ standards read as ~. Rows and columns in the message count from 1.
  EXPECT_NE(text.find("NAME- Col. Value=?" "?- has characters outside code page 1256 in excel Row 3 in Col No 2"),
            std::string::npos)
      << text;
  ASSERT_FALSE(messages.boxes.empty());
  EXPECT_EQ(messages.boxes.back().text, "There is(are) errors, check file " + dir.file("LINES.ERR"));
}

TEST_F(Excel_Grid, First_Sheet_By_Relations_Rich_And_Inline_Texts_Arrive_In_1256) {
  const std::string book = dir.file("parts.xlsx");
  // The workbook is put together from its XML parts, so one sheet can hold shared texts, picked by
  // index, beside inline ones. Texts made of several runs must arrive joined, without their
  // formatting.
  ASSERT_TRUE(test::Write_Xlsx_Parts(
      book, test::Base_Parts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>X2</t></is></c>"
                             "<c r=\"B2\" t=\"inlineStr\"><is><r><t>نص </t></r><r><t>مضمن</t></r></is></c>"
                             "<c r=\"C2\"><v>45356</v></c><c r=\"D2\"><v>45356</v></c></row>",
                             "<si><t>X1</t></si><si><r><rPr><b/></rPr><t>غامق</t></r><r><t> عادي</t></r></si>")));
  ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0);
  // A serial in a number column stays a number; in a date column it is a date.
  const std::string no_number = grid->Get_astext("QTY", 1);
  EXPECT_EQ(grid->Empty_Cell("QTY", 1), kLogicTrue);
  EXPECT_EQ(all_rows(), (Rows{{"X1", A("غامق عادي"), no_number, ""}, {"X2", A("نص مضمن"), "45356", "2024-03-05"}}));
}

TEST_F(Excel_Grid, Hints_Put_Texts_Into_Either_Language_Unchecked) {
  const std::string book = dir.file("hints.xlsx");
  python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active.append(["C1", "عربي", "Latin", "5/3/2024"])
wb.save(sys.argv[1])
)PY", "'" + book + "'");
  // A plain text column, so it is the load file's hint and not the column's kind that turns the
  // cell into a date.
  grid->Add_column("DUE", IS_TEXT_EDIT);
  // Lets the column keep a text per language; with a single value, the second text would replace
  // the first.
  grid->get_column_by_id("NAME")->SetSingle_Value(kLogicFalse);
  for (const char* hint : {"_lang1", "ARABIC"}) {
    // NAME is listed twice, so sheet column 2 fills its Arabic text and column 3 its Latin one.
    // Blanks around the semicolon and the case of the hint make no difference.
    Write_File_Bytes(load_file, std::string("CODE\nNAME;") + hint + "\nNAME ; english\nDUE;is_date\n");
    ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0) << hint;
    EXPECT_EQ(grid->get_column_by_id("NAME")->Get_AText(1), A("عربي")) << hint;
    EXPECT_EQ(grid->get_column_by_id("NAME")->Get_LText(1), "Latin") << hint;
    // The text is read month first: 5/3/2024 is the third of May.
    EXPECT_EQ(grid->Get_astext("DUE", 1), "2024-05-03") << hint;
  }
}

TEST_F(Excel_Grid, Refused_Cells_Drop_Their_Rows_Into_The_Report) {
  // Fixes the date and time written in the report's header, so the whole report can be compared as
  // one text.
  Pinned_Clock clock({2024, 3, 5, 10, 20, 30, 0});
  grid->get_column_by_id("CODE")->SetOn_Valid(
      [](O_Column* col, int row, T_Logic& ok) { ok = col->Get_AsText(row) == "BAD" ? kLogicFalse : kLogicTrue; });
  const std::string book = dir.file("bad.xlsx");
  python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
for r in [["G1", "a", 1], ["BAD", "b", 2], ["G3", "c", 3]]:
    wb.active.append(r)
wb.save(sys.argv[1])
)PY", "'" + book + "'");
  Write_File_Bytes(dir.file("LINES.ERR"), "old report\n");
  ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0);
  // The refused row leaves no gap: G3 comes from sheet row 3 but lands in grid row 2.
  EXPECT_EQ(grid->Row_Count(), 2);
  EXPECT_EQ(grid->Get_astext("CODE", 2), "G3");
  const std::string rule(200, '=');
  // The old report went; the new one has the header and the line.
  EXPECT_EQ(report(), rule + "\r\nDate 2024-03-05   Time 10:20:30\r\n" + rule +
                          "\r\nCODE- Col. Value=BAD- is Not Valid in excel Row 2 in Col No 1\r\n");
}

TEST_F(Excel_Grid, Max_Entry_Lines_Stops_Without_Overwriting) {
  grid->SetMax_Entry_Lines(3);
  const std::string book = dir.file("five.xlsx");
  python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
for i in range(1, 6):
    wb.active.append(["R%d" % i, "n", i])
wb.save(sys.argv[1])
)PY", "'" + book + "'");
  ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0);
  // Five rows are offered and three fit. R4 finds no free row, so the reading stops at sheet row
  // 4, and R3 stays in the last row and is not replaced.
  EXPECT_EQ(grid->Row_Count(), 3);
  EXPECT_EQ(grid->Get_astext("CODE", 3), "R3");
  EXPECT_NE(report().find("The grid is full (3 rows): reading stopped at excel Row 4"), std::string::npos);
}

// An .xls workbook imports the same rows as the same sheet saved as .xlsx,
// whatever its name; a text file and a damaged .xls are refused with their
// own messages and leave the grid as it was.
TEST_F(Excel_Grid, Xls_And_Xlsx_Import_The_Same_Rows_Refusals_Leave_The_Grid) {
  const std::string xls = dir.file("book.xls"), xlsx = dir.file("book.xlsx"), dat = dir.file("book.dat");
  // The script takes the .xls, .xlsx and .dat paths in this order. The third is a byte copy of the
  // first, so its import shows that the content and not the extension decides how a workbook is
  // read.
  python(R"PY(
import sys, shutil, datetime, xlwt, openpyxl
rows = [["C1", "محمد", 12.5, datetime.date(2024, 3, 5)], ["C2", "Ann", 7, 45357]]
book = xlwt.Workbook()
sheet = book.add_sheet("First")
style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        sheet.write(r, c, v, style) if isinstance(v, datetime.date) else sheet.write(r, c, v)
book.save(sys.argv[1])
shutil.copy(sys.argv[1], sys.argv[3])
wb = openpyxl.Workbook()
for row in rows:
    wb.active.append(row)
wb.save(sys.argv[2])
)PY", "'" + xls + "' '" + xlsx + "' '" + dat + "'");
  // The second row's date is written as the bare serial 45357, one day after the first row's, and
  // must come out as a date from all three files.
  const Rows expected = {{"C1", A("محمد"), "12.5", "2024-03-05"}, {"C2", "Ann", "7", "2024-03-06"}};
  for (const std::string& book : {xlsx, xls, dat}) {
    ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0) << book;
    EXPECT_EQ(all_rows(), expected) << book;
  }

  const std::string bytes = Read_File_Bytes(xls);
  // The first 1024 bytes still begin like an .xls file, so the cut workbook is recognised as one
  // and reported as damaged, not as some other kind of file.
  Write_File_Bytes(dir.file("cut.xls"), bytes.substr(0, 1024));
  Write_File_Bytes(dir.file("text.xlsx"), "C1,name,1\n");
  struct Case {
    const char* file;
    int status;
    const char* message;
  } cases[] = {{"text.xlsx", kSheet_Not_Workbook, "The file is not an Excel workbook "},
               {"cut.xls", kSheet_Damaged, "The Excel workbook is damaged "},
               {"none.xlsx", kSheet_Cannot_Open, "Cannot open the file "}};
  for (const Case& c : cases) {
    // Emptied for each file, so exactly one box has to come from this import.
    messages.clear();
    EXPECT_EQ(Import_Excel_File2Grid(load_file, dir.file(c.file), grid), c.status) << c.file;
    ASSERT_EQ(messages.boxes.size(), 1u) << c.file;
    EXPECT_EQ(messages.boxes[0].text, c.message + dir.file(c.file));
    // Checked after every refusal: the rows of the last good import are still there.
    EXPECT_EQ(all_rows(), expected) << c.file;
  }
}

TEST_F(Excel_Grid, A_Load_File_Naming_An_Unknown_Column_Stops_Before_Any_Row) {
  Write_File_Bytes(load_file, "CODE\nNOPE;IS_DATE\n");
  grid->Set_astext("CODE", 1, "KEPT");
  // The error list is a modal dialog, so the driver reads its lines while the import waits and
  // lets the call return.
  Modal_Driver dialogs;
  TStringList shown;
  dialogs.then([&](QDialog& dialog) { shown = dynamic_cast<TERROR_DLG&>(dialog).Lines(); });
  // The workbook named here is not written by this test. The one thing reported is the unknown
  // column, so the load file is checked before the workbook matters.
  EXPECT_EQ(Import_Excel_File2Grid(load_file, dir.file("never.xlsx"), grid), -1);
  EXPECT_EQ(grid->Get_astext("CODE", 1), "KEPT");
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_EQ(shown, TStringList{"Col. not Exit  in grid - NOPE"});
  // No load file at all: nothing happens.
  EXPECT_EQ(Import_Excel_File2Grid(dir.file("missing.ini"), dir.file("never.xlsx"), grid), -1);
  EXPECT_EQ(grid->Get_astext("CODE", 1), "KEPT");
}

TEST(Excel_Table, Load_Counts_Empty_Rows_Over_The_Whole_Sheet) {
  Core_Test_Scope scope;
  Temp_Dir dir("vdo_excel");
  const std::string book = dir.file("table.xlsx");
  std::string out;
  ASSERT_TRUE(Run_Python(dir.path().string(), "make.py", R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = "I1"; ws["B1"] = 3
# rows 2..11 empty (10), row 12 filled, rows 13..23 empty (11): the 21st is row 23
ws["A12"] = "I12"; ws["B12"] = "many"
ws["A13"] = "   "
ws["A24"] = "I24"; ws["B24"] = 1
wb.save(sys.argv[1])
)PY", "'" + book + "'", out)) << out;
  O_Data_Table table;
  table.Add_text_Column("ITEM");
  table.Add_num_Column("QTY");
  ASSERT_EQ(Load_Excel2Data_Table(book, &table), 0);
  // Empty rows add up here and are not counted afresh after a filled one, unlike in the grid
  // import: 10 before row 12 and 11 after it make 21 at row 23, so I24 is never read. Row 13 holds
  // nothing but blanks and counts as empty.
  ASSERT_EQ(table.Rows_Count(), 2);
  EXPECT_EQ(table.Get_Cell_AsText("ITEM", 0), "I1");
  EXPECT_EQ(table.Get_Cell_AsNum("QTY", 0), 3);
  EXPECT_EQ(table.Get_Cell_AsText("ITEM", 1), "I12");
  // A text in a number column becomes 0 and the row is kept.
  EXPECT_EQ(table.Get_Cell_AsNum("QTY", 1), 0);
  // A table without columns reads nothing; a file that is no workbook says so.
  O_Data_Table empty;
  EXPECT_EQ(Load_Excel2Data_Table(book, &empty), 0);
  Write_File_Bytes(dir.file("text.xlsx"), "x");
  EXPECT_EQ(Load_Excel2Data_Table(dir.file("text.xlsx"), &table), kSheet_Not_Workbook);
  // A refused file leaves the rows loaded before; table rows, unlike grid rows, count from 0.
  EXPECT_EQ(table.Rows_Count(), 2);
}

// ---------------------------------------------------------------------------
// Export, read back by openpyxl

const char* kDump_Script = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and c.number_format == "General" and c.alignment.horizontal is None:
            continue
        cells[c.coordinate] = [c.value, c.data_type, c.alignment.horizontal, c.number_format]
print(json.dumps({"rtl": bool(ws.sheet_view.rightToLeft), "cells": cells}, ensure_ascii=False))
)PY";

// Extends the import grid, whose constructor has already made the four columns and the first row.
// It adds the cases an export must tell apart: a hidden column in the middle, a combo whose cells
// hold keys, an image column and a second row with few values.
struct Export_Grid : Excel_Grid {
  Export_Grid() {
    grid->Add_column("HIDDEN", IS_TEXT_EDIT)->SetCtrl_Mode(CONTROL_IS_HIDDEN);
    // A real combo column: the export writes its item texts.
    auto* kind = new O_Combo_Column(&screen);
    kind->SetName("KIND");
    kind->SetID("KIND");
    kind->SetParent(grid);
    kind->Add_raw_Item("K1", "K1", A("نوع أول"), "Kind one");
    kind->Add_raw_Item("K2", "K2", A("نوع ثان"), "Kind two");
    O_Column* picture = grid->Add_column("PIC", IS_TEXT_EDIT);
    picture->SetData_Type(IS_IMAGE);
    for (O_Column* column : grid->Cols()) {
      column->Header_Caption().Assign(A("عنوان ") + column->Ctrl_Name(), "Title " + column->Ctrl_Name());
      // The hidden column is passed over, since setting the mode on it would make it visible and
      // the export would include it.
      if (column->Ctrl_Name() != "HIDDEN") column->SetCtrl_Mode(CONTROL_IS_EDITED);
    }
    grid->Add_Empty_Row();
    for (int r : {1, 2}) {
      grid->Set_astext("HIDDEN", r, "secret");
      grid->Set_astext("PIC", r, "picture bytes");
    }
    // The text columns keep a text per language.
    for (const char* id : {"CODE", "NAME"}) grid->get_column_by_id(id)->SetSingle_Value(kLogicFalse);
    // The leading zeros show whether a code stays a text in the workbook; as a number it would
    // come back as 12.
    grid->Set_atext("CODE", 1, "0012");
    grid->Set_ltext("CODE", 1, "0012");
    grid->Set_atext("NAME", 1, A("اسم عربي"));
    grid->Set_ltext("NAME", 1, A("اسم عربي"));
    grid->Set_astext("QTY", 1, "12.5");
    grid->Set_astext("DAY", 1, "2024-03-05");
    grid->Set_atext("KIND", 1, "K2");  // a combo cell holds its key in both languages
    grid->Set_ltext("KIND", 1, "K2");
    grid->Set_atext("CODE", 2, "7");
    grid->Set_ltext("CODE", 2, "7");
    // K9 belongs to no item of the combo.
    grid->Set_atext("KIND", 2, "K9");
    grid->Set_ltext("KIND", 2, "K9");
  }
  nlohmann::json dump(const std::string& book) {
    std::string out;
    // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. If the
    // script failed, its output is printed here before the parse.
    EXPECT_TRUE(Run_Python(dir.path().string(), "dump.py", kDump_Script, "'" + book + "'", out)) << out;
    return nlohmann::json::parse(out);
  }
};

TEST_F(Export_Grid, Visible_Columns_Texts_Numbers_Dates_Items_And_Alignments) {
  const std::string book = dir.file("out.xlsx");
  // The grid's language decides the captions, the item texts, the alignment of texts and the
  // direction of the sheet.
  grid->SetLanguage(LATIN);
  ASSERT_EQ(Export_Grid2Excel_File(grid, book), 0);
  const nlohmann::json got = dump(book);
  EXPECT_FALSE(got["rtl"].get<bool>());
  const nlohmann::json& c = got["cells"];
  // Row 1: the visible columns' captions, the hidden column leaving no gap.
  EXPECT_EQ(c["A1"][0], "Title CODE");
  EXPECT_EQ(c["E1"][0], "Title KIND");
  EXPECT_EQ(c["F1"][0], "Title PIC");
  // Six columns are visible, A to F. HIDDEN stands between DAY and KIND in the grid, yet KIND
  // comes right after DAY in column E.
  EXPECT_FALSE(c.contains("G1"));
  // value, type, alignment, number format
  EXPECT_EQ(c["A2"], nlohmann::json::parse(R"(["0012", "s", "left", "@"])"));
  EXPECT_EQ(c["B2"], nlohmann::json::parse(R"(["اسم عربي", "s", "left", "@"])"));
  // Numbers are written as real numbers, so they can be calculated with in the sheet. The date
  // below goes out as a text, day first: 05-03-2024.
  EXPECT_EQ(c["C2"], nlohmann::json::parse(R"([12.5, "n", "right", "General"])"));
  EXPECT_EQ(c["D2"], nlohmann::json::parse(R"(["05-03-2024", "s", "left", "@"])"));
  // The cell holds the key K2 and the sheet gets the text of that item.
  EXPECT_EQ(c["E2"], nlohmann::json::parse(R"(["Kind two", "s", "left", "@"])"));
  EXPECT_FALSE(c.contains("F2"));  // the image cell stays empty
  EXPECT_EQ(c["A3"][0], "7");
  EXPECT_EQ(c["E3"][0], "K9");  // a key of no item stays as it is
}

TEST_F(Export_Grid, An_Arabic_Grid_Reads_Right_To_Left) {
  const std::string book = dir.file("out.xlsx");
  grid->SetLanguage(ARABIC);
  ASSERT_EQ(Export_Grid2Excel_File(grid, book), 0);
  const nlohmann::json got = dump(book);
  EXPECT_TRUE(got["rtl"].get<bool>());
  const nlohmann::json& c = got["cells"];
  EXPECT_EQ(c["A1"][0], "عنوان CODE");
  // The texts that were on the left in the Latin sheet are on the right here.
  EXPECT_EQ(c["A2"][2], "right");
  EXPECT_EQ(c["D2"][2], "right");
  EXPECT_EQ(c["E2"][0], "نوع ثان");

  // The exported workbook imports back into the grid, Arabic intact.
  const std::string name = grid->Get_astext("NAME", 1);
  // The load file stops at the third column, so the date, item and picture columns are not read
  // back.
  Write_File_Bytes(load_file, "CODE\nNAME\nQTY\n");
  grid->SetLanguage(LATIN);
  ASSERT_EQ(Import_Excel_File2Grid(load_file, book, grid), 0);
  // The exported captions are an ordinary first row to the import and land in grid row 1, so the
  // first data row is found in row 2.
  EXPECT_EQ(grid->Get_astext("CODE", 2), "0012");
  EXPECT_EQ(grid->Get_astext("NAME", 2), name);
  EXPECT_EQ(grid->Get_astext("QTY", 2), "12.5");
}

TEST_F(Export_Grid, The_Workbook_Is_Named_In_The_Save_Dialog) {
  Scripted_Dialogs dialogs;
  EXPECT_EQ(Export_Grid2Excel(grid), 1);  // cancelled: nothing written
  EXPECT_EQ(dialogs.asked_default, "LINES.xlsx");
  dialogs.answer = dir.file("chosen.xlsx");
  EXPECT_EQ(Export_Grid2Excel(grid), 0);
  EXPECT_TRUE(Read_File_Bytes(dialogs.answer).size() > 0);
  // The folder does not exist, so the file cannot be created and the failure has to reach the user
  // with the path chosen.
  dialogs.answer = dir.file("no_folder/x.xlsx");
  messages.clear();
  EXPECT_EQ(Export_Grid2Excel(grid), kSheet_Write_Failed);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "The Excel workbook could not be written " + dialogs.answer);
}

}  // namespace
}  // namespace vdo
