// The table-bound grid's tools: the pop-up menu's items and their enabling
// by rows, mode and the user's security, the collapse item's 30-pixel rule,
// the activation's security hook, the load file's name on and off a
// framework screen, the import dispatched by the picked file's extension,
// and the pop-up grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "controls/base/popup_menu_view.h"
#include "controls/services/file_dialogs.h"
#include "controls/services/process.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_tool_bar.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/message_recorder.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "kit/test_screen.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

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

// A session of user U7 whose data folder is the test's own.
struct Session : Core_Test_Services {
  std::string path;
  std::string Get_Session_Path(const std::string&) override { return path; }
  std::string Get_Session_User_Id(const std::string&) override { return "U7"; }
};

// The file dialog answers from a script and counts the questions.
struct Scripted_Dialogs : O_File_Dialogs {
  std::string answer;
  int asked = 0;
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Scripted_Dialogs() override { Register_File_Dialogs(previous); }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override {
    ++asked;
    return answer;
  }
};

// Records what the grid asks of the services above it.
struct Recorded_Services : O_Process_Services {
  std::vector<std::string> calls;
  O_Process_Services* previous = Register_Process_Services(this);
  ~Recorded_Services() override { Register_Process_Services(previous); }
  void Show_Search_In_Grid(QWidget*, int column) override { calls.push_back("search " + std::to_string(column)); }
};

// A data-entry screen named F whose data-entry grid file may be given.
struct Entry_Screen : Test_Screen {
  std::string de_grid_file;
  std::string Get_DE_Grid_Ini_File_Name() override { return de_grid_file; }
};

struct Grid_Tools : ::testing::Test {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Edit_Kinds kinds;
  Temp_Dir dir{"vdo_grid_tools"};
  Session session;
  Saved_Core_Services saved = (session.path = dir.folder(), Register_Core_Test_Services(&session));
  Entry_Screen screen;
  O_Grid* grid = nullptr;

  Grid_Tools() {
    screen.setObjectName("F");
    grid = new O_Grid(&screen);
    grid->setObjectName("ITEMS_GRID");
    screen.add(grid);
    grid->Add_column("CODE", IS_TEXT_EDIT);
    grid->Add_column("QTY", IS_NUM_EDIT);
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->Init_Data();
  }
  ~Grid_Tools() override { Restore_Core_Test_Services(saved); }

  o_popup_menu_item* item(const char* id) { return grid->APopUpMenu()->Get_Menu_By_Name(id); }
  bool enabled(const char* id) { return item(id)->Enabled(); }
  // The load file of the screen's grid, with the ini folder made.
  std::string ini(const std::string& name, const std::string& text) {
    QDir().mkpath(QString::fromStdString(dir.folder() + "ini"));
    const std::string path = dir.folder() + "ini/" + name;
    Write_File_Bytes(path, text);
    return path;
  }
};

TEST_F(Grid_Tools, The_Menu_Holds_Its_Items_In_Order_Secured) {
  const std::vector<std::string> ids = {"SEPARATOR1",          "CLEAR_GRID",         "_GRID_DELETE_ROW",
                                        "_GRID_INSERT_ROW",    "_GERID_SEARCH",      "GRID_SECURITY",
                                        "_GERID_EXCEL_EXPORT", "_GRID_IMPORT_EXPORT", "_GRID_CREATE_LOAD_INI"};
  O_PopupMenu& menu = *grid->APopUpMenu();
  ASSERT_EQ(menu.Count(), static_cast<int>(ids.size()));
  for (int i = 0; i < menu.Count(); ++i) {
    EXPECT_EQ(menu.get_item(i)->Name(), ids[i]);
    const bool secured = ids[i] != "SEPARATOR1" && ids[i] != "GRID_SECURITY";
    EXPECT_EQ(menu.get_item(i)->Tag == kSecured_Menu_Tag, secured) << ids[i];
  }
  // No_PopupMenu empties it; back to "0" builds it again.
  grid->SetNo_PopupMenu(kLogicTrue);
  EXPECT_EQ(grid->APopUpMenu()->Count(), 0);
  grid->SetNo_PopupMenu(kLogicFalse);
  EXPECT_EQ(grid->APopUpMenu()->Count(), static_cast<int>(ids.size()));
}

TEST_F(Grid_Tools, Items_Enable_By_Rows_Mode_Append_And_Editable) {
  // rows (codes), mode, Append, Editable -> delete, clear, insert enabled
  const struct {
    std::vector<std::string> codes;
    T_Control_Mode mode;
    T_Logic append, editable;
    bool del, clear, insert;
  } cases[] = {
      {{}, CONTROL_IS_EDITED, '1', '1', false, false, false},
      {{"A"}, CONTROL_IS_EDITED, '1', '1', true, true, true},
      {{"A", "B"}, CONTROL_IS_EDITED, '0', '1', false, true, true},
      {{"A", "B"}, CONTROL_IS_EDITED, '1', '0', false, true, true},
      {{"A"}, CONTROL_IS_DISPLAYED, '1', '1', false, false, false},
      {{"A"}, CONTROL_IS_DISPLAYED_NON_STOP, '1', '1', false, false, false},
  };
  for (const auto& c : cases) {
    grid->SetCtrl_Mode(c.mode);
    grid->Init_Data();
    for (size_t i = 0; i < c.codes.size(); ++i) {
      const int row = grid->Get_New_Row();
      grid->Set_astext("CODE", row, c.codes[i]);
    }
    grid->SetAppend(c.append);
    grid->SetEditable(c.editable);
    grid->Popup_Enable_Items();
    const std::string name = std::to_string(c.codes.size()) + " rows, mode " + std::to_string(c.mode);
    EXPECT_EQ(enabled("_GRID_DELETE_ROW"), c.del) << name;
    EXPECT_EQ(enabled("CLEAR_GRID"), c.clear) << name;
    EXPECT_EQ(enabled("_GRID_INSERT_ROW"), c.insert) << name;
  }
}

TEST_F(Grid_Tools, A_User_Denied_Delete_Row_Never_Gets_It) {
  grid->Set_astext("CODE", 1, "A");
  grid->Get_New_Row();
  grid->Set_astext("CODE", 2, "B");
  // What the user's control security does to a denied secured item.
  item("_GRID_DELETE_ROW")->Setorg_mode(CONTROL_IS_DISPLAYED_NON_STOP);
  grid->SetAppend(kLogicTrue);
  EXPECT_FALSE(enabled("_GRID_DELETE_ROW"));
  grid->SetEditable(kLogicTrue);
  grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  grid->Popup_Enable_Items();
  EXPECT_FALSE(enabled("_GRID_DELETE_ROW"));
  grid->Set_Delete_Row(kLogicTrue);
  EXPECT_FALSE(enabled("_GRID_DELETE_ROW"));
  // Showing a denied item does not work either; hiding does.
  grid->Set_Popmenu_Grid_show("_GRID_DELETE_ROW", kLogicFalse);
  EXPECT_FALSE(item("_GRID_DELETE_ROW")->Visible());
  grid->Set_Popmenu_Grid_show("_GRID_DELETE_ROW", kLogicTrue);
  EXPECT_FALSE(item("_GRID_DELETE_ROW")->Visible());
  // Ctrl+Y and Delete_Row delete nothing; an allowed item is enabled in the
  // same state.
  grid->Delete_Current_Row_By_Key();
  grid->Delete_Row(1);
  EXPECT_EQ(grid->Get_astext("CODE", 1), "A");
  item("CLEAR_GRID")->Setorg_mode(CONTROL_IS_EDITED);
  grid->Popup_Enable_Items();
  EXPECT_TRUE(enabled("CLEAR_GRID"));
}

TEST_F(Grid_Tools, Collapse_Enables_Only_Past_30_Pixels_Of_Overflow) {
  grid->SetBounds(0, 0, 300, 150);
  grid->Set_Collaps_Grid();  // no such item: nothing happens
  grid->APopUpMenu()->Add_Menu("COLLAPS_GRID", "c", "Collapse", nullptr);
  for (const int overflow : {-50, 0, 30, 31, 200}) {
    // Two columns and one line between them fill the width + overflow.
    grid->get_column_by_id("QTY")->SetCol_Width(64);
    grid->get_column_by_id("CODE")->SetCol_Width(grid->Actual_Width() + overflow - 1 - 64);
    grid->Set_Collaps_Grid();
    EXPECT_EQ(enabled("COLLAPS_GRID"), overflow > 30) << overflow;
  }
}

TEST_F(Grid_Tools, Search_Opens_The_Find_Dialog) {
  Recorded_Services services;
  grid->Activate_Grid();
  grid->SetCurrent_Col(1);
  grid->Search_In_Grid();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"search 1"}));
  // The tool bar comes and goes with Has_Panel.
  grid->SetHas_Panel(kLogicTrue);
  ASSERT_NE(grid->Bar_Panel(), nullptr);
  EXPECT_EQ(grid->Bar_Panel()->parentWidget(), grid);
  grid->SetHas_Panel(kLogicFalse);
  EXPECT_EQ(grid->Bar_Panel(), nullptr);
}

TEST_F(Grid_Tools, Load_File_Name_On_And_Off_A_Framework_Screen) {
  EXPECT_EQ(grid->Get_Load_Ini_File_Name(), dir.folder() + "ini/F_ITEMS_GRID.ini");
  QWidget plain;
  auto* alone = new O_Grid(&plain);
  alone->setObjectName("ITEMS_GRID");
  EXPECT_EQ(alone->Get_Load_Ini_File_Name(), dir.folder() + "ini/ITEMS_GRID.ini");
  alone->SetLoad_Ini_File_Name("/elsewhere/mine.ini");
  EXPECT_EQ(alone->Get_Load_Ini_File_Name(), "/elsewhere/mine.ini");
}

TEST_F(Grid_Tools, Load_From_File_Dispatches_By_Extension) {
  ini("f_items_grid.INI", "CODE\nQTY\n");
  Write_File_Bytes(dir.file("rows.txt"), "T1,1\nT2,2\n");
  Write_File_Bytes(dir.file("rows.csv"), "C1,1\n");
  Write_File_Bytes(dir.file("rows.dat"), "D1,1\n");
  Scripted_Dialogs files;
  int after = 0;
  bool in_state = false;
  grid->Setafter_load_from_file([&](T_Logic&) {
    ++after;
    in_state = grid->control_state_is_load_from_file();
  });
  // picked file -> the first code of the grid, a box told
  const struct {
    std::string file;
    const char* code;
    bool box;
  } cases[] = {
      {dir.file("rows.txt"), "T1", false},
      {dir.file("rows.csv"), "C1", false},
      {dir.file("rows.dat"), "C1", false},          // no import
      {dir.file("none.XLSX"), "C1", true},          // the workbook import tells it cannot open it
      {"", "C1", false},                            // cancelled
  };
  for (const auto& c : cases) {
    messages.clear();
    files.answer = c.file;
    const int before = after;
    grid->Load_From_File();
    EXPECT_EQ(after, before + 1) << c.file;
    EXPECT_TRUE(in_state) << c.file;
    EXPECT_FALSE(grid->control_state_is_load_from_file()) << c.file;
    EXPECT_EQ(grid->Get_astext("CODE", 1), c.code) << c.file;
    EXPECT_EQ(messages.boxes.size(), c.box ? 1u : 0u) << c.file;
  }
  // A veto stops before the question.
  grid->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
  const int asked = files.asked;
  grid->Load_From_File();
  EXPECT_EQ(files.asked, asked);
}

TEST_F(Grid_Tools, A_Missing_Load_File_Is_Told_Or_The_Screens_Grid_File_Serves) {
  Scripted_Dialogs files;
  int after = 0;
  grid->Setafter_load_from_file([&](T_Logic&) { ++after; });
  grid->Load_From_File();
  EXPECT_EQ(files.asked, 0);
  EXPECT_EQ(after, 0);
  ASSERT_EQ(messages.boxes.size(), 1u);
  // The Latin box of a Latin grid; it names the missing load file.
  EXPECT_EQ(messages.boxes[0].text, "The load file is missing " + dir.folder() + "ini/F_ITEMS_GRID.ini");
  screen.de_grid_file = ini("F_DE_GRID.ini", "CODE\n");
  Write_File_Bytes(dir.file("rows.csv"), "E1\n");
  files.answer = dir.file("rows.csv");
  grid->Load_From_File();
  EXPECT_EQ(files.asked, 1);
  EXPECT_EQ(grid->Get_astext("CODE", 1), "E1");
}

TEST_F(Grid_Tools, Pop_Up_Grabbed_In_Both_Languages) {
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    grid->SetLanguage(language);
    grid->Set_astext("CODE", 1, "A");
    grid->Show_Popup(QPoint(100, 100));
    O_Popup_Menu_View* view = grid->Popup_View();
    ASSERT_NE(view, nullptr);
    view->adjustSize();
    EXPECT_EQ(view->layoutDirection(), language == ARABIC ? Qt::RightToLeft : Qt::LeftToRight);
    const QImage image = view->grab().toImage();
    image.save(QString(VDO_GRIDS_GRAB_DIR) + (language == LATIN ? "/grid_popup_en.png" : "/grid_popup_ar.png"));
    view->hide();
  }
}

}  // namespace
}  // namespace vdo
