// The screen tools on both engines: the developer view of the fixture
// base-data screen (a password control, a grid) and its listing file, the
// background-picture chooser over a temporary background folder, the
// menu-item attribute editor's row of S_Menu_Tbl, and the record audit
// dialog; pictures of the view and the dialog in both languages.
#include <gtest/gtest.h>

#include <QScrollArea>

#include <QDir>
#include <QFile>
#include <QImage>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/image.h"
#include "controls/paint/image_files.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "forms/definitions/form_classes.h"
#include "forms/item_db_fixture.h"
#include "forms/item_screen.h"
#include "forms/tools/background_form.h"
#include "forms/tools/ctrl_view.h"
#include "forms/tools/menu_attribute.h"
#include "forms/tools/rec_data_form.h"
#include "forms/tools/tool_screens.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "kit/temp_dir.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {
namespace {

// File dialogs answering scripted names.
struct Scripted_Files : O_File_Dialogs {
  // Takes the place of the registered dialogs for as long as the object lives; the destructor puts
  // the former ones back. Declared as a local, it also does so when an assertion ends the test
  // early.
  Scripted_Files() : previous(Register_File_Dialogs(this)) {}
  ~Scripted_Files() override { Register_File_Dialogs(previous); }
  // Both dialogs ignore their arguments and answer the name held at that moment, so a test can
  // change it between two clicks.
  std::string Save_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return name; }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return name; }
  std::string name;
  // Borrowed from the registry and not deleted here.
  O_File_Dialogs* previous;
};

// A 1 x 1 GIF picture (Qt reads GIF but does not write it).
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                              0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00,
                              0x3b};

class Screen_Tools_Test : public Item_Db_Test {
 protected:
  // Schemas and column kinds are registered before the base set-up, the tables are made after it.
  // The rest prepares a known user, "ME", with a row in the user table and a hand-built S_USER
  // dictionary through which names can be looked up.
  void SetUp() override {
    Register_Users_Schema();
    Register_Menu_Store_Schema();
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Item_Db_Test::SetUp();
    // A fatal failure or a skip in the base returns from the base's function alone, so it has to
    // be asked for here before the session and the connection are used.
    if (HasFatalFailure() || IsSkipped()) return;
    item_class_ = std::make_unique<Item_Form_Class>();
    Register_Screen_Tools();
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    menus_ = sys_table("S_MENU_TBL", "MENU_ID");
    users_ = sys_table("S_USER_TBL", "USER_ID");
    comp_ = Get_Session_Comp_Id(id_);
    // The user type and the user id outlive a single test, so the former values are kept for
    // TearDown before either is changed.
    type_before_ = Current_User().Local_User_Type();
    user_before_ = Get_Session_User_Id(id_);
    Set_Session_User_Id(id_, prefix_ + "ME");
    // Filled by hand and marked as loaded, so that the tests need no dictionary rows in the
    // database.
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("S_USER");
    dict->session_id = id_;
    dict->Comp_Id = comp_;
    dict->SetFld_Names_Arab("USER_ID");
    dict->SetMaster_Table_Info(Find_Table_Info_By_Name("S_USER_TBL"));
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 50);
    dict->loaded = kLogicTrue;
    ASSERT_NE(Add_Comp_Dict(id_, comp_, dict), nullptr);
    // The table name is joined into the text because SQL parameters can stand for values but not
    // for identifiers. The values themselves are bound.
    Sql_Statement insert("INSERT INTO " + users_ +
                         " (S_SERIAL, OBJ_TYPE, USER_ID, ANAME, LNAME, USER_TYPE) VALUES (:S, 'U', :U, :A, :L, 'N')");
    insert.bind_text("S", prefix_ + "S1");
    insert.bind_text("U", prefix_ + "ME");
    insert.bind_text("A", "Arabic name of me");
    insert.bind_text("L", "Name of me");
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // Runs even when SetUp stopped early, which is why the session is tested for null and the user
  // type has a default to fall back on. The item class goes before the base clears up.
  void TearDown() override {
    Current_User().SetLocal_User_Type(type_before_);
    if (session_ != nullptr) Set_Session_User_Id(id_, user_before_);
    item_class_.reset();
    Item_Db_Test::TearDown();
  }

  // Returns null when the class cannot be made or is not a T, so callers assert on the result. A
  // load error is reported with its text but does not end the test.
  template <class T>
  std::unique_ptr<T> make(const char* class_name) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
    std::unique_ptr<T> screen(dynamic_cast<T*>(made.release()));
    if (screen) {
      EXPECT_EQ(screen->Load_Status(), 0) << screen->Load_Error();
    }
    return screen;
  }

  // The item screen with a password control and a grid of one row.
  std::unique_ptr<O_DEForm> target() {
    std::unique_ptr<O_DEForm> form = Item_Form_Class::Make(id_);
    if (!form) return form;
    form->setObjectName("TGT_SCREEN");
    auto* pass = new O_EDIT(form.get());
    pass->SetName("PASS");
    pass->Caption().Assign("Password A", "Password");
    // The orders 50 and 99 put the password control before the grid, both behind the item screen's
    // own controls if those have lower orders.
    form->Register_Control(pass, 50);
    auto* grid = new O_Grid(form.get());
    grid->SetName("LINES");
    grid->setGeometry(16, 150, 420, 40);
    grid->Caption().Assign("Lines A", "Lines");
    grid->Add_column("QTY", IS_NUM_EDIT)->Caption().Assign("Qty A", "Qty");
    // Called once the column has been added and before the grid is registered with the form.
    grid->Loaded();
    form->Register_Control(grid, 99);
    // Activated before any values are set, so that the activation cannot clear them.
    form->Activate_Form();
    pass->SetCtrl_Mode(CONTROL_IS_PASSWORD);
    pass->SetAsText("secret");
    dynamic_cast<O_Control*>(form->Get_Control("CODE"))->SetAsText("A1");
    // Takes a new row if the grid already has rows and adds an empty one otherwise, so the 5 has a
    // row to go to however the activation left the grid.
    grid->Set_asnum("QTY", grid->Row_Count() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row(), 5);
    return form;
  }
  std::unique_ptr<Tfrm_Ctrl> view_of(O_DEForm& form, T_Language language = LATIN) {
    auto view = make<Tfrm_Ctrl>("TFRM_CTRL");
    if (!view) return view;
    // Must be set before Load_Ctrls, which lists the controls of this form. The view gets a bare
    // pointer, so callers declare the form first and let it outlive the view.
    view->Frm = &form;
    view->Title().Assign("TGT_SCREEN", "TGT_SCREEN");
    view->Load_Ctrls();
    view->Set_Lang(language);
    return view;
  }
  // Rows count from 1, which leaves 0 free to mean that the name is not listed. Callers that need
  // the row assert that it is above 0.
  static int row_of(O_Grid* grid, const std::string& name) {
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (grid->Get_astext("CTRL_NAME", row) == name) return row;
    return 0;
  }

  std::unique_ptr<Item_Form_Class> item_class_;
  std::string menus_, users_, comp_, user_before_;
  // The value TearDown restores if SetUp ended before the real one was read.
  T_User_Type type_before_ = utNORMAL_USER;
};

// Each TEST_P below runs once for each engine, under a test name that engine_name supplies.
INSTANTIATE_TEST_SUITE_P(Engines, Screen_Tools_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Screen_Tools_Test, TheDeveloperViewListsControlsAndGridsWithoutPasswords) {
  auto form = target();
  ASSERT_TRUE(form);
  auto view = view_of(*form);
  ASSERT_TRUE(view);
  O_Grid* grid = view->Ctrls_Grid();
  struct Expect {
    const char* name;
    const char* lcaption;
    const char* class_name;
    const char* mode;
    const char* data;
  };
  // An empty class name or mode means that the column is not checked for that row. The data are
  // compared in each case, so the empty text of PASS demands that its "secret" is not shown.
  const Expect rows[] = {
      {"CODE", "Code", "EDIT", "CONTROL_IS_EDITED", "A1"},
      {"PASS", "Password", "EDIT", "CONTROL_IS_PASSWORD", ""},
      {"LINES", "[Grid] Lines", "Grid", "", ""},
      {"QTY", "[COL] Qty", "Num_Column", "", "5"},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.name);
    const int row = row_of(grid, e.name);
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid->Get_ltext("CTRL_CAPTION", row), e.lcaption);
    if (*e.class_name != '\0') {
      EXPECT_EQ(grid->Get_astext("CLASS_NAME", row), e.class_name);
    }
    if (*e.mode != '\0') {
      EXPECT_EQ(grid->Get_astext("Ctrl_Mode_Col", row), e.mode);
    }
    // Trimmed so that padding around a number does not matter: the QTY row has to read "5".
    EXPECT_EQ(Trim_Text(grid->Get_astext("Ctrl_Data", row)), e.data);
  }
  EXPECT_EQ(grid->Get_astext("Ctrl_FLD_NAME", row_of(grid, "CODE")), "CODE");
  for (const char* column : {"Ctrl_Data_Type", "Query_Col", "Table_Query_Btn", "Ctrl_Data", "Ctrl_Mode_Col",
                             "Ctrl_FLD_NAME"})
    EXPECT_NE(grid->get_column_by_id(column), nullptr) << column;
  EXPECT_EQ(grid->Get_astext("DICT_ID_COL", row_of(grid, "CODE")), "BITEM");
  EXPECT_LT(row_of(grid, "PASS"), row_of(grid, "LINES")) << "grids after the other controls";
  EXPECT_EQ(row_of(grid, "LINES") + 1, row_of(grid, "QTY")) << "a grid's columns under it";
  // The title was set to the bare screen name before loading. The view adds the dictionary's name
  // and table id, each after two spaces.
  EXPECT_EQ(view->Title().LText(), "TGT_SCREEN  " + items_->Name() + "  " + items_->Table_Id());
  EXPECT_EQ(grid->get_column_by_id("ORDER")->GetCtrl_Mode(), CONTROL_IS_HIDDEN);

  // Shift+S writes the listing to the chosen file.
  Temp_Dir dir("vdo_ctrl_view");
  ASSERT_TRUE(dir.ok());
  Scripted_Files files;
  files.name = dir.folder() + "listing.txt";
  // 83 is the character code of a capital S.
  T_Virtual_Key key{83, kShiftShift};
  // The key goes straight to the handler, without window focus. The handler asks for a file name,
  // which the scripted dialogs answer, so the name must be set first.
  view->KeysHandling(view.get(), key);
  std::ifstream in(files.name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Asserted, not just expected, because the checks below index the lines directly.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "form = " + view->Title().LText());
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Name,Field Name,Mode,Data Type,Dict ID,Caption,Data,");
  EXPECT_EQ(lines[3], "");
  // The line follows the header's order: name, field name, mode. What comes after the mode is left
  // open.
  EXPECT_EQ(lines[4].rfind("CODE,CODE,CONTROL_IS_EDITED,", 0), 0u) << lines[4];
  const auto pass = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("PASS,", 0) == 0; });
  ASSERT_NE(pass, lines.end());
  // The password must stay out of the written file as well as out of the grid.
  EXPECT_EQ(pass->find("secret"), std::string::npos);
  const auto grid_line =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("LINES,", 0) == 0; });
  ASSERT_NE(grid_line, lines.end());
  // Stepping back one line is possible because the title line heads the file, so the grid's line
  // cannot be the first.
  EXPECT_EQ(*(grid_line - 1), "") << "an empty line before a grid";
}

TEST_P(Screen_Tools_Test, TheBackgroundChooserStoresReplacesAndDeletes) {
  Temp_Dir dir("vdo_background");
  ASSERT_TRUE(dir.ok());
  const std::string before = Main_Sys_Params().background_Images_Path();
  // Set before the two target names are asked for further down, so that they are formed under the
  // temporary folder.
  Main_Sys_Params().Setbackground_Images_Path(dir.folder() + "bg/");
  // Puts the path back when the test body is left, also through a failed assertion, which returns
  // early and would skip a plain statement at the end.
  struct Restore {
    std::string path;
    ~Restore() { Main_Sys_Params().Setbackground_Images_Path(path); }
  } restore{before};
  const std::string jpeg = dir.folder() + "pic.jpg";
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(jpeg), "JPG"));
  const std::string gif = dir.folder() + "pic.gif";
  // The stream is a temporary that closes at the end of this statement, so the picture is
  // completely on disk before the chooser opens it.
  std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(kGif), sizeof kGif);
  const std::string user_file = User_Background_File(id_, "SCR");
  const std::string company_file = Company_Background_File(id_, "SCR");
  const auto exists = [](const std::string& f) { return QFile::exists(QString::fromStdString(f)); };
  // Reads in binary mode, so no line-end translation can blur the comparison. A file that cannot
  // be opened gives an empty text, which is why existence is checked first.
  const auto bytes = [](const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The user type is shared by the tests; TearDown restores it.
  Current_User().SetLocal_User_Type(utADMIN_USER);
  Scripted_Files files;
  Modal_Driver driver;
  // Runs the chooser once. The dialog is modal and blocks, so the steps are handed to the driver
  // first and carried out while Show_Background_Chooser waits. An empty file name skips the
  // loading and presses OK directly.
  const auto run = [&](const std::string& file, bool for_all) {
    driver.then([&, file, for_all](QDialog& dialog) {
      auto* chooser = dialog.findChild<TO_background_Image_Form*>();
      ASSERT_NE(chooser, nullptr);
      if (!file.empty()) {
        // Has to be set before the click below, which is what asks for the file name.
        files.name = file;
        EXPECT_NE(chooser->findChild<QScrollArea*>("ScrollBox2"), nullptr);
        Find_Form_Button(chooser, "Load_Btn")->Click_Button();
        EXPECT_EQ(chooser->FORM_IMAGE()->GetPicture().empty(), kLogicFalse) << "the picture shows";
      }
      // Chooses the target: true stands for the company's file, false for the user's own.
      chooser->FOR_ALL()->SetAsLogic(for_all ? kLogicTrue : kLogicFalse);
      Find_Form_Button(chooser, "OK_BTN")->Click_Button();
    });
    return Show_Background_Chooser(id_, "SCR", LATIN);
  };

  EXPECT_EQ(run(jpeg, false), 0);
  EXPECT_TRUE(exists(user_file));
  EXPECT_EQ(bytes(user_file), bytes(jpeg)) << "a JPEG file is copied as it is";
  // Storing for one user leaves the company's file alone.
  EXPECT_FALSE(exists(company_file));

  EXPECT_EQ(run(gif, true), 0);
  ASSERT_TRUE(exists(company_file));
  QImage stored;
  // The format is named, so the load succeeds only for real JPEG data; a GIF copied under the new
  // name would fail. The size of 1 x 1 shows that it is the same picture.
  EXPECT_TRUE(stored.load(QString::fromStdString(company_file), "JPG")) << "a GIF is stored as a JPEG";
  EXPECT_EQ(stored.size(), QSize(1, 1));

  // OK without a file deletes the target and answers -1.
  EXPECT_EQ(run("", false), -1);
  EXPECT_FALSE(exists(user_file));
  // Each target is deleted by itself: removing the user's file keeps the company's, which goes in
  // the next step.
  EXPECT_TRUE(exists(company_file));
  EXPECT_EQ(run("", true), -1);
  EXPECT_FALSE(exists(company_file));
}

TEST_P(Screen_Tools_Test, TheMenuAttributeEditorInsertsThenUpdatesTheItemsRow) {
  o_main_menu menu;
  menu.SetModule_Id("DS");
  O_Menu_Item* item = menu.add(menu.Create_Menu_Item());
  // The prefix sets this test's row apart from others in the table.
  item->SetId(prefix_ + "ITEM");
  item->SetACaption("Old A");
  item->SetLCaption("Old L");
  // The first pass finds no row and inserts one, the second finds it and updates it. A new editor
  // is made for each pass, so nothing is carried over inside the screen.
  for (const char* caption : {"New caption", "Newer caption"}) {
    auto editor = make<TO_Menu_Attribute>("TO_MENU_ATTRIBUTE");
    ASSERT_TRUE(editor);
    // The item and the main menu's id are set before Start_Form, so they are known when the editor
    // fills its controls.
    editor->SetMenu(item);
    editor->Main_menu_Id = "MAIN1";
    editor->Set_Lang(LATIN);
    editor->Start_Form(editor.get());
    EXPECT_EQ(editor->Saved, kLogicFalse);
    auto* edit = dynamic_cast<O_Control*>(editor->Get_Control("Menu_Caption"));
    EXPECT_NE(Find_Form_Button(editor.get(), "Save_btn"), nullptr);
    // The second pass must start from the caption that the first one saved, which shows that
    // saving also changed the menu item in memory.
    EXPECT_EQ(edit->GetLText(), std::string(caption) == "New caption" ? "Old L" : "New caption");
    edit->SetAText(caption);
    edit->SetLText(caption);
    dynamic_cast<O_Control*>(editor->Get_Control("INBAR"))->SetAsLogic(kLogicTrue);
    ASSERT_EQ(editor->Save_btnClick(), 0);
    EXPECT_EQ(editor->Saved, kLogicTrue);
  }
  EXPECT_EQ(item->LCaption(), "Newer caption");
  EXPECT_EQ(item->In_Bar(), kLogicTrue);
  Sql_Statement select("SELECT MODULE_ID, COMP_ID, MAIN_MENU, LCAPTION, IN_BAR FROM " + menus_ +
                       " WHERE MENU_ID = :P");
  // The item's id is stored in upper case, so the key is converted the same way before the search.
  select.bind_text("P", Upper_Text(prefix_ + "ITEM"));
  Db_Result result;
  ASSERT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
  std::vector<std::string> rows;
  for (result.first(); !result.is_empty() && !result.eof(); result.next())
    rows.push_back(result.value(0).text + "|" + result.value(1).text + "|" + result.value(2).text + "|" +
                   result.value(3).text + "|" + result.value(4).text);
  // Exactly one row after two saves: the second changed the existing row instead of adding
  // another. The last value, 1, is the bar flag set in the editor.
  EXPECT_EQ(rows, (std::vector<std::string>{"DS|" + comp_ + "|MAIN1|Newer caption|1"}));
}

TEST_P(Screen_Tools_Test, TheAuditDialogShowsTheRecordsUsersAndApproval) {
  // Field names come in both cases, "user_id" among them, and the dialog has to find them all the
  // same.
  O_Flds flds;
  flds.Add_Text_Fld("ADD_DATE", "2024-05-01");
  flds.Add_Text_Fld("LAST_DATE", "2024-06-02");
  flds.Add_Text_Fld("ADD_TIME", "10:20:30");
  flds.Add_Text_Fld("user_id", prefix_ + "ME");
  // No row exists for this user, so the dialog must show the id and leave the name empty.
  flds.Add_Text_Fld("LAST_USER", prefix_ + "GONE");
  flds.Add_Text_Fld("COMP_ID", comp_);
  flds.Add_Text_Fld("MODULE_ID", "DS");
  flds.Add_Text_Fld("S_PARAM", "A=1");
  flds.Add_Text_Fld("CLOSE_LEVEL", "2");
  // The fields hold a closing level of 2 in both cases. With a maximum of 0 the dialog shows 0 and
  // 0 and an empty approval mark; with a maximum of 3 and a rejected record it shows 2, 3 and R.
  struct Case {
    int max_level;
    t_approve_status status;
    const char* level;
    const char* max;
    const char* approved;
  };
  // Empty number controls read 0.
  const Case cases[] = {{0, asapproved, "0", "0", ""}, {3, asrejected, "2", "3", "R"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_level);
    auto dialog = make<TO_Rec_Data_Form>("TO_REC_DATA_FORM");
    ASSERT_TRUE(dialog);
    dialog->Start_Form(dialog.get());
    // The language is set before the fields are loaded, and the user's name is then expected in
    // its Latin form.
    dialog->Set_Lang(LATIN);
    dialog->load_from_flds(flds, c.max_level, c.status);
    const auto text = [&](const char* name) {
      return Trim_Text(dynamic_cast<O_Control*>(dialog->Get_Control(name))->GetAsText());
    };
    EXPECT_EQ(text("USER_ID"), prefix_ + "ME");
    // The fields carry the user's id alone; the name comes from the row that SetUp inserted.
    EXPECT_EQ(text("ADD_USER_NAME"), "Name of me");
    EXPECT_EQ(text("LAST_USER"), prefix_ + "GONE");
    EXPECT_EQ(text("LAST_USER_NAME"), "") << "a user that is gone has no name";
    EXPECT_EQ(text("COMP_NO"), comp_);
    EXPECT_EQ(text("MODULE_NO"), "DS");
    EXPECT_EQ(text("S_PARAM_CTRL"), "A=1");
    EXPECT_EQ(text("CLOSE_LEVEL"), c.level);
    EXPECT_EQ(text("MAX_CLOSE_LEVEL"), c.max);
    EXPECT_EQ(text("S_APPROVED"), c.approved);
    EXPECT_EQ(dialog->Title().LText(), "");
  }

  // Shift+Ctrl+F11 on a loaded record opens the dialog.
  add_item("K1", "Loaded");
  auto form = Item_Form_Class::Make(id_);
  ASSERT_TRUE(form);
  form->Activate_Form();
  auto* key = dynamic_cast<O_EDIT*>(form->Get_Control("CODE"));
  key->SetAsText("K1");
  // Loads the record K1 into the screen, as leaving the key control would. The dialog is about a
  // loaded record, so this comes before the key is sent.
  ASSERT_EQ(form->Valid_Form_Id(key, ""), 0);
  Modal_Driver driver;
  std::string shown_code;
  // Queued before the key is sent, because the dialog blocks until it has been dealt with.
  driver.then([&](QDialog& dialog) {
    if (auto* audit = dialog.findChild<TO_Rec_Data_Form*>())
      shown_code = dynamic_cast<O_Control*>(audit->Get_Control("MODULE_NO"))->GetAsText();
  });
  // Combining two shift flags gives a plain integer, hence the cast back to the shift-state type.
  T_Virtual_Key f11{key::kF11, static_cast<T_Shift_State>(kShiftCtrl | kShiftShift)};
  form->KeysHandling(form.get(), f11);
  // One run of the queued step shows that the key did open a dialog.
  EXPECT_EQ(driver.runs, 1);
}

TEST_P(Screen_Tools_Test, ScreenPictures) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  // One target screen serves both languages; the view and the dialog are made anew for each.
  auto form = target();
  ASSERT_TRUE(form);
  O_Flds flds;
  flds.Add_Text_Fld("ADD_DATE", "2024-05-01");
  flds.Add_Text_Fld("ADD_TIME", "10:20:30");
  flds.Add_Text_Fld("USER_ID", prefix_ + "ME");
  flds.Add_Text_Fld("COMP_ID", comp_);
  flds.Add_Text_Fld("MODULE_ID", "DS");
  flds.Add_Text_Fld("CLOSE_LEVEL", "1");
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == LATIN ? "_en.png" : "_ar.png";
    auto view = view_of(*form, language);
    ASSERT_TRUE(view);
    view->show();
    // The picture is written to be looked at. No expectation compares it, so this test fails just
    // when a screen cannot be made.
    view->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + QString::fromStdString("/developer_view" + suffix));
    auto dialog = make<TO_Rec_Data_Form>("TO_REC_DATA_FORM");
    ASSERT_TRUE(dialog);
    dialog->Start_Form(dialog.get());
    dialog->Set_Lang(language);
    // With a maximum of 2 the closing level of 1 from the fields appears in the picture instead of
    // 0.
    dialog->load_from_flds(flds, 2, asapproved);
    dialog->show();
    dialog->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + QString::fromStdString("/record_audit" + suffix));
  }
}

}  // namespace
}  // namespace vdo
