// Text and CSV files into a grid through its load file: the records kept
// and the report for each kind of refused or ending line, quoted fields
// split as Python's csv module splits them, UTF-8 (with or without a
// byte-order mark) read as the same texts as code page 1256, the grid's
// entry-line limit, and the report's layout with a pinned clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controls/dialogs/error_dlg.h"
#include "core/codec.h"
#include "core/lines.h"
#include "core/pinned_clock.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/text_import.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

std::string A(const char* utf8) { return Utf8_To_Cp1256(utf8); }

using Rows = std::vector<std::vector<std::string>>;

// The edit kinds registered for a test, the makers before put back.
struct Edit_Kinds {
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  Edit_Kinds() {
    for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT})
      before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
    Register_Edit_Columns();
  }
  ~Edit_Kinds() {
    for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
  }
};

// A grid of code, name, quantity (2 decimals) and date columns; its load
// file takes the fields in the order code, quantity, name, date.
struct Text_Import : ::testing::Test {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Modal_Driver modal;
  Edit_Kinds kinds;
  Temp_Dir dir{"vdo_text_import"};
  Test_Screen screen;
  O_Custom_Grid* grid = new O_Custom_Grid(&screen);
  std::string load_file = dir.file("LINES.ini");

  Text_Import() {
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    screen.add(grid);
    grid->Add_column("CODE", IS_TEXT_EDIT);
    grid->Add_column("NAME", IS_TEXT_EDIT);
    grid->Add_column("QTY", IS_NUM_EDIT)->SetDecimals(2);
    grid->Add_column("DAY", IS_DATE_EDIT);
    grid->Add_Empty_Row();
    Write_File_Bytes(load_file, "CODE\nQTY\nNAME\nDAY\n");
  }
  // Code, name, quantity and date of each row that is not empty.
  Rows rows() {
    Rows all;
    for (int r = 1; r <= grid->Row_Count(); ++r)
      if (grid->Empty_Row(r) != kLogicTrue)
        all.push_back({grid->Get_astext("CODE", r), grid->Get_astext("NAME", r), grid->Get_astext("QTY", r),
                       grid->Get_astext("DAY", r)});
    return all;
  }
  std::string report() { return Read_File_Bytes(dir.file("LINES.ERR")); }
  // The report's error lines (after its three header lines).
  TStringList report_lines() {
    TStringList lines = Lines_From_Text(report());
    return lines.size() > 3 ? TStringList(lines.begin() + 3, lines.end()) : TStringList{};
  }
  int import(const std::string& bytes, const char* name = "data.csv") {
    const std::string file = dir.file(name);
    Write_File_Bytes(file, bytes);
    return Import_CSV_File2Grid(load_file, file, grid);
  }
};

TEST_F(Text_Import, Records_Kept_And_Reported_Line_By_Line) {
  // file content -> the rows kept, the report's lines
  const struct {
    const char* name;
    std::string bytes;
    int max_entry_lines;
    Rows kept;
    TStringList reported;
  } cases[] = {
      {"plain lines, blank lines skipped, a date read",
       "A1,1.5,n1,5/3/2024\r\n\r\n  \nA2,2,n2,\n",
       0,
       {{"A1", "n1", "1.5", "2024-05-03"}, {"A2", "n2", "2", ""}},
       {}},
      {"an empty first field on the third line ends the import",
       "A1,1,n1,\nA2,2,n2,\n,3,n3,\nA4,4,n4,\n",
       0,
       {{"A1", "n1", "1", ""}, {"A2", "n2", "2", ""}},
       {"The first field is empty: reading stopped at line 2"}},
      {"a letter in the number at position 2 of line 4",
       "B1,1,x,\nB2,2,x,\nB3,3,x,\nB4,1a,x,\nB5,5,x,\n",
       0,
       {{"B1", "x", "1", ""},
        {"B2", "x", "2", ""},
        {"B3", "x", "3", ""},
        {"B5", "x", "5", ""}},
       {"QTY Col. Value is Not Number in Row 3 in Col No 1"}},
      {"a missing number field is no number", "C1\nC2,2\n", 0, {{"C2", "", "2", ""}},
       {"QTY Col. Value is Not Number in Row 0 in Col No 1"}},
      {"quoted fields keep their commas and quotes",
       "Q1,7,\"Cairo, Egypt\",\nQ2,8,\"say \"\"hi\"\"\",\n\"Q,3\",9,plain,\n",
       0,
       {{"Q1", "Cairo, Egypt", "7", ""},
        {"Q2", "say \"hi\"", "8", ""},
        {"Q,3", "plain", "9", ""}},
       {}},
      {"the entry-line limit stops without overwriting",
       "M1,1,a,\nM2,2,b,\nM3,3,c,\nM4,4,d,\nM5,5,e,\n",
       3,
       {{"M1", "a", "1", ""}, {"M2", "b", "2", ""}, {"M3", "c", "3", ""}},
       {"The grid is full (3 rows): reading stopped at line 3"}},
      {"UTF-8 with a character code page 1256 lacks",
       "U1,1,\xE4\xB8\xAD,\nU2,2,\xD9\x85,\n",
       0,
       {{"U2", A("م"), "2", ""}},
       {"NAME- Col. Value=?- has characters outside code page 1256 in Row 0 in Col No 2"}},
  };
  for (const auto& c : cases) {
    grid->Init_Data();
    grid->SetMax_Entry_Lines(c.max_entry_lines);
    messages.clear();
    EXPECT_EQ(import(c.bytes), 0) << c.name;
    EXPECT_EQ(rows(), c.kept) << c.name;
    EXPECT_EQ(report_lines(), c.reported) << c.name;
    // A closing box only with errors; a stop is told in it too.
    ASSERT_EQ(messages.boxes.size(), c.reported.empty() ? 0u : 1u) << c.name;
    if (!c.reported.empty() && c.reported[0].find("stopped at line") != std::string::npos) {
      EXPECT_NE(messages.boxes[0].text.find("stopped at line"), std::string::npos) << messages.boxes[0].text;
    }
    // The grid ends with one empty row when it has room.
    if (c.max_entry_lines == 0) {
      EXPECT_EQ(grid->Empty_Row(grid->Row_Count()), kLogicTrue) << c.name;
    }
  }
}

// Quoted and unquoted lines split into the fields Python's csv module
// reads from them.
TEST_F(Text_Import, Fields_Split_As_Pythons_Csv_Module_Splits_Them) {
  const TStringList lines = {
      "a,b,c",         "\"Cairo, Egypt\",x", "\"he said \"\"no\"\"\",y", "\"\",e,",       ",,",
      "a \"b\" c,d",   "\"ab\"cd,e",         "x, \"y\"",                "\"a,b\",\"c,d\"",
  };
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  Write_File_Bytes(dir.file("lines.txt"), input);
  std::string out;
  ASSERT_TRUE(Run_Python(dir.path().string(), "split.py", R"PY(
import sys, csv, json
with open(sys.argv[1], newline="") as f:
    print(json.dumps([row for row in csv.reader(f)]))
)PY", "'" + dir.file("lines.txt") + "'", out)) << out;
  const auto expected = nlohmann::json::parse(out);
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    TStringList fields;
    Split_Text_Into(lines[i], ",", fields);
    EXPECT_EQ(fields, expected[i].get<TStringList>()) << lines[i];
  }
}

TEST_F(Text_Import, Utf8_With_Or_Without_Mark_Reads_As_Code_Page_1256) {
  const std::string utf8 = "K1,1,محمد «الأول»,\nK2,2,Ann,\n";
  const Rows expected = {{"K1", A("محمد «الأول»"), "1", ""}, {"K2", "Ann", "2", ""}};
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"with mark", "\xEF\xBB\xBF" + utf8}, {"without mark", utf8}, {"code page 1256", A(utf8.c_str())}};
  for (const auto& f : files) {
    grid->Init_Data();
    EXPECT_EQ(import(f.bytes, "data.txt"), 0) << f.name;
    EXPECT_EQ(rows(), expected) << f.name;
  }
  EXPECT_TRUE(Is_Utf8_Text("plain \xD9\x85 \xF0\x9F\x98\x80"));
  for (const std::string& bad : {std::string("\xC3"), std::string("\xC0\x80"), std::string("\xED\xA0\x80"),
                                 std::string("\xF4\x90\x80\x80"), A("م")})
    EXPECT_FALSE(Is_Utf8_Text(bad)) << bad;
}

TEST_F(Text_Import, Hints_Fill_Either_Language_And_Read_Times_And_Dates) {
  grid->get_column_by_id("NAME")->SetSingle_Value(kLogicFalse);
  grid->Add_column("AT", IS_TEXT_EDIT);
  grid->Init_Data();
  for (const char* hint : {"_lang1", "ARABIC"}) {
    Write_File_Bytes(load_file, std::string("CODE\nNAME;") + hint + "\nNAME ; english\nAT;is_time\nQTY;IS_TIME\n");
    EXPECT_EQ(import(A("H1,عربي,Latin,1:05 pm,13:30\n")), 0) << hint;
    EXPECT_EQ(grid->get_column_by_id("NAME")->Get_AText(1), A("عربي")) << hint;
    EXPECT_EQ(grid->get_column_by_id("NAME")->Get_LText(1), "Latin") << hint;
    EXPECT_EQ(grid->Get_astext("AT", 1), "13:05:0") << hint;
    EXPECT_EQ(grid->Get_astext("QTY", 1), "13.3") << hint;
  }
}

TEST_F(Text_Import, Report_Layout_With_A_Pinned_Clock_Replaces_The_Old_One) {
  Pinned_Clock clock({2024, 3, 5, 10, 20, 30, 0});
  Write_File_Bytes(dir.file("LINES.ERR"), "old report\n");
  grid->get_column_by_id("CODE")->SetOn_Valid(
      [](O_Column* col, int row, T_Logic& ok) { ok = col->Get_AsText(row) == "BAD" ? kLogicFalse : kLogicTrue; });
  EXPECT_EQ(import("G1,1,a,\nBAD,2,b,\nG3,x,c,\n"), 0);
  const std::string rule(200, '=');
  EXPECT_EQ(report(), rule + "\r\nDate 2024-03-05   Time 10:20:30\r\n" + rule +
                          "\r\nCODE Col. Value is Not Valid in Row 1 in Col No 0\r\n"
                          "QTY Col. Value is Not Number in Row 2 in Col No 1\r\n");
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "There is(are) errors, check file " + dir.file("LINES.ERR"));
  // A clean import removes the old report.
  EXPECT_EQ(import("G1,1,a,\n"), 0);
  EXPECT_EQ(report(), "");
}

TEST_F(Text_Import, An_Unknown_Column_Stops_Before_Any_Row_Changes) {
  Write_File_Bytes(load_file, "CODE\nNOPE;IS_DATE\n");
  grid->Set_astext("CODE", 1, "KEPT");
  TStringList shown;
  modal.then([&](QDialog& dialog) { shown = dynamic_cast<TERROR_DLG&>(dialog).Lines(); });
  EXPECT_EQ(import("N1,1\n"), -1);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(shown, TStringList{"Col. not Exit  in grid - NOPE"});
  EXPECT_EQ(grid->Get_astext("CODE", 1), "KEPT");
  // A missing or empty data file imports nothing either.
  Write_File_Bytes(load_file, "CODE\n");
  EXPECT_EQ(Import_CSV_File2Grid(load_file, dir.file("none.csv"), grid), -1);
  EXPECT_EQ(import(" \n\n"), -1);
  EXPECT_EQ(grid->Get_astext("CODE", 1), "KEPT");
}

}  // namespace
}  // namespace vdo
