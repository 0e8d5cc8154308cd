// The small configuration screens on both engines, offscreen: the running
// database view (the system connection first, company entries with empty
// names when they have no data connection, entries without a module or
// company id left out, the registry emptied only while it is on), the about
// box (the version label in both languages, the inner panel 10 pixels
// inside the outer one after a resize) and the saved-report search (rows
// with their four columns); the SMS gateway definition's file (written and
// read back, orders, sections, the byte-exact text, an unwritable folder)
// and its editor; grabs in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "controls/panels/labels.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "session/session_db.h"
#include "session/sys_params.h"
#include "session/version.h"
#include "shell/config/config_screens.h"
#include "shell/config/sms_config_form.h"
#include "shell/config/sms_definition.h"
#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "shell/shell_db_fixture.h"
#include "shell/startup/system_dict.h"

namespace vdo {
namespace {

using test_engines::Engine;

// Fixture for all the tests below, instantiated once per engine. Whatever it adds to process-wide
// state (company entries, the concurrency flag) is undone in TearDown, so a test that touches such
// state must leave TearDown enough to reverse it.
class Config_Screens_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    Shell_Db_Test::SetUp();
    // A fatal assertion or a skip inside the base SetUp returns only from that function. Without
    // this check the lines below would run without a prepared session.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    // The returned names are concatenated into the SQL texts of the tests, because a table name
    // cannot be passed as a bound parameter.
    reports_ = sys_table("S_SAVED_REPORTS", "REPORT_ID");
    in_use_ = sys_table("S_CONCURENCY_TBL", "DICT_VALUE");
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Config_Screens();
  }
  void TearDown() override {
    // The forms are destroyed first, while the company entries and the session they were opened on
    // still exist.
    forms_.clear();
    for (O_Company* company : companies_) Company_List().Remove(company);
    // The registry test switches this on. It has to be off again for the next engine's run, whose
    // first click expects the rows to be kept.
    Main_Sys_Params().Setuse_concurency(kLogicFalse);
    Forget_Disk_Dict_Ids();
    Shell_Db_Test::TearDown();
  }
  // Creates the form by its registered class name, starts it and then sets its language. The
  // reference stays valid until TearDown clears forms_; a second call may grow the vector, but
  // that moves only the owning pointers, not the forms.
  template <class Form>
  Form& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, id_);
    // The typed pointer is taken before the move below, which leaves `made` empty. The form itself
    // does not move, so the pointer remains usable.
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    forms_.push_back(std::move(made));
    form->SetOwner_Module_Id("00");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // Puts one entry into the process-wide company list. An empty argument gives an entry lacking
  // that id, which the running database view has to leave out.
  void add_company(const std::string& module, const std::string& comp) {
    auto company = std::make_unique<O_Company>(id_, comp);
    company->SetModule_Id(module);
    // Noted before ownership passes to the list, so that TearDown can find exactly the entries
    // this test added.
    companies_.push_back(company.get());
    Company_List().Add(std::move(company));
  }
  // Saves a picture as name.png in the grab directory, creating the directory when needed. The
  // outcome is not asserted, so a picture never decides whether a test passes.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_SHELL_GRAB_DIR) + "/" + name + ".png"));
  }

  std::string reports_, in_use_;
  // Not owning: the entries belong to the company list, and these pointers serve only for removing
  // them.
  std::vector<O_Company*> companies_;
  // Owns each form made by open(), including those of earlier language passes, until TearDown.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
};

// Each TEST_P therefore runs twice. Tests that need no database, or that should write their
// pictures once, skip themselves for the engine they do not want.
INSTANTIATE_TEST_SUITE_P(Engines, Config_Screens_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Config_Screens_Test, RunningDatabaseListsTheConnectionsAndEmptiesTheRegistry) {
  // One complete entry, one without a module and one without a company id. Only the first may
  // appear in the grid.
  add_company("SA", prefix_ + "1");
  add_company("", prefix_ + "2");
  add_company("SA", "");
  auto& view = open<TView_Run_DB_Form>("TView_Run_DB_Form", LATIN);
  O_Grid& grid = *view.Grid();
  O_DB_Info* sys = Get_Session_Sys_DB_Info(id_);
  ASSERT_NE(sys, nullptr);
  // Row 1 is the system connection, shown under the fixed ids 00 and 000; company entries are
  // looked for from row 2 on.
  EXPECT_EQ(grid.Get_astext("MODULE_ID_COL", 1), "00");
  EXPECT_EQ(grid.Get_astext("COMP_ID_COL", 1), "000");
  EXPECT_EQ(grid.Get_astext("DB_NAME_COL", 1), sys->SQL_DB_Name());
  EXPECT_EQ(grid.Get_astext("DRIVER_NAME_COL", 1), sys->Native_Driver_Name());
  EXPECT_EQ(grid.Get_astext("USER_NAME_COL", 1), sys->User_Name());
  // Only the entry with both ids, with the connection the session gives it.
  O_DB_Info* data = Get_Session_DB_Info(id_, "SA", prefix_ + "1", DATA_DB_TYPE);
  int listed = 0;
  for (int row = 2; row <= grid.Row_Count(); ++row) {
    // Rows whose company id lacks the test's prefix are passed over, so entries from elsewhere in
    // the process-wide list do not disturb the count.
    if (grid.Get_astext("COMP_ID_COL", row).find(prefix_) == std::string::npos) continue;
    ++listed;
    EXPECT_EQ(grid.Get_astext("MODULE_ID_COL", row), "SA");
    EXPECT_EQ(grid.Get_astext("COMP_ID_COL", row), prefix_ + "1");
    // The session may have no data connection for this company. The row is still expected then,
    // with an empty database name.
    EXPECT_EQ(grid.Get_astext("DB_NAME_COL", row), data != nullptr ? data->SQL_DB_Name() : "");
  }
  // Had the entry without a module been listed, its company id, prefix plus 2, would also match
  // the filter and the count would be 2.
  EXPECT_EQ(listed, 1);
  auto* engine = view.findChild<O_Label*>("Label1");
  ASSERT_NE(engine, nullptr);
  // The kinds are asked in the order ADO, BDE, FDAC, SQLite: the data layer
  // stands in for FDAC on both engines.
  EXPECT_EQ(engine->Caption().LText(), std::string("DB Engine is ") + (sys->is_fdac() ? " FDAC" : " SQLite"));
  auto* path = view.findChild<O_Label*>("Label2");
  ASSERT_NE(path, nullptr);
  // rfind with position 0 tests for a prefix: it returns 0 only when the caption starts with this
  // text. The executable name that follows differs between builds and is left unchecked.
  EXPECT_EQ(path->Caption().LText().rfind("Path : " + Get_Session_Path(id_) + "         Exe Name :", 0), 0u);

  // The registry: rows of two instances; kept while it is off, gone when on.
  for (const char* instance : {"I1", "I2"})
    run("INSERT INTO " + in_use_ + " (S_SERIAL, COMP_ID, DICT_ID, FORM_ID, DICT_VALUE, INSTANCEID) VALUES (:S, :C, 'D', 'F', :V, :I)",
        {{"S", prefix_ + instance}, {"C", prefix_}, {"V", prefix_ + instance}, {"I", instance}});
  const std::string count = "SELECT COUNT(*) FROM " + in_use_ + " WHERE DICT_VALUE LIKE :P";
  o_button* clear = Find_Form_Button(&view, "Concurency_btn");
  ASSERT_NE(clear, nullptr);
  // The same button is clicked twice with only the flag changed in between. The count stays at 2
  // after the first click and falls to 0 after the second, so the flag alone decides.
  clear->Click_Button();
  EXPECT_EQ(cell(count, {{"P", prefix_ + "%"}}), "2");
  Main_Sys_Params().Setuse_concurency(kLogicTrue);
  clear->Click_Button();
  EXPECT_EQ(cell(count, {{"P", prefix_ + "%"}}), "0");
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Config_Screens_Test, AboutBoxShowsTheVersionAndKeepsItsInnerPanelInside) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "no database";
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& about = open<TABOUT_FORM>("TABOUT_FORM", language);
    // Both texts of the caption are compared in each pass, whichever language is shown. The Arabic
    // one is held in code page 1256, so the UTF-8 literal is converted before the version is
    // appended.
    EXPECT_EQ(about.Ver_Label()->Caption().LText(), "Release  : " + Get_Version_Text());
    EXPECT_EQ(about.Ver_Label()->Caption().AText(), Utf8_To_Cp1256("نسخة رقم : ") + Get_Version_Text());
    about.show();
    about.resize(520, 340);
    // Pending events are handled before any geometry is read, so that the panels have followed the
    // resize.
    QApplication::processEvents();
    const QRect outer = about.Outer_Panel()->geometry();
    EXPECT_EQ(outer, about.rect());
    // The expected size is derived from the outer panel, not from the requested size. At 520 by
    // 340 the inner panel is 500 by 320, placed at 10, 10.
    EXPECT_EQ(about.Inner_Panel()->geometry(), QRect(10, 10, outer.width() - 20, outer.height() - 20));
    grab(about, std::string("about_form") + (language == ARABIC ? "_ar" : "_en"));
  }
}

TEST_P(Config_Screens_Test, SavedReportSearchListsTheRuns) {
  // The report id starts with the test's prefix, which lets the loop below recognise this row
  // among any others in the table.
  run("INSERT INTO " + reports_ + " (S_SERIAL, COMP_ID, MODULE_ID, REPORT_ID, REP_ANAME, REP_LNAME, USER_ID, REP_DATE,"
                                  " REP_TIME, REP_FILE) VALUES (:S, :C, 'SA', :R, :A, 'Daily sales', 'U1', '2024-05-10',"
                                  " '10:15:00', 'DATA')",
      {{"S", prefix_ + "R1"}, {"C", prefix_}, {"R", prefix_ + "00001"}, {"A", Utf8_To_Cp1256("المبيعات اليومية")}});
  for (const T_Language language : {LATIN, ARABIC}) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(id_, "Search_Printed_Reports");
    ASSERT_NE(form, nullptr);
    form->Set_Lang(language);
    ASSERT_EQ(form->Activate_Form(), 0);
    O_Query_Search_Grid* grid = form->Search_grid();
    ASSERT_NE(grid, nullptr);
    int found = 0;
    for (int row = 1; row <= grid->Last_Visible_Record(); ++row) {
      // Other reports may be listed too, so rows are matched by id and counted; exactly one match
      // is required.
      if (grid->Get_astext("COL1", row) != prefix_ + "00001") continue;
      ++found;
      // The Latin text is asked for explicitly, so the expected name is the same in the Arabic
      // pass.
      EXPECT_EQ(grid->Get_ltext("REP_NAME", row), "Daily sales");
      EXPECT_EQ(grid->Get_astext("COL4", row), "10:15:00");
      // Only the presence of a date is checked, which leaves its display format open.
      EXPECT_NE(grid->Get_astext("REP_DATE", row), "");
    }
    EXPECT_EQ(found, 1);
    // The search is tested on both engines, but the file names do not carry the engine, so one
    // engine alone writes the pictures.
    if (GetParam() == Engine::sqlite) grab(*form, std::string("saved_reports_search") + (language == ARABIC ? "_ar" : "_en"));
  }
}

TEST_P(Config_Screens_Test, RunningDatabaseInBothLanguages) {
  // Both engines would write the same two file names.
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  for (const T_Language language : {LATIN, ARABIC})
    grab(open<TView_Run_DB_Form>("TView_Run_DB_Form", language),
         std::string("run_db_view") + (language == ARABIC ? "_ar" : "_en"));
}

// ---- The SMS gateway definition

std::string read_file(const std::string& path) {
  // Binary mode keeps the carriage returns that the byte-exact comparisons depend on. A file that
  // cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file, creating its folder first. The temporary stream closes at the end of
// the statement, so a read that follows sees the full text.
void write_file(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST_P(Config_Screens_Test, SmsDefinitionFileWrittenAndReadBack) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "files only";
  const std::string file = O_SMS::File_Name(id_);
  O_SMS sms;
  sms.F_URL = "https://gw.example/send";
  sms.F_Message_Param_Name = "msg";
  sms.F_Message_Encoded = kLogicTrue;
  sms.F_To_Param_Name = "to";
  for (const std::string& p : {std::string("user=a"), std::string("pass=b"), "sender=" + Utf8_To_Cp1256("شركة")})
    sms.Add(p);
  ASSERT_EQ(sms.Save2Ini(id_), 0);
  // Lines end in CR LF and an empty line closes each section. Sections are numbered from 1 while
  // ORDER counts from 0, so the third parameter is PARAM_3 with ORDER=2. In DATA=user=a only the
  // first equals sign separates key from value.
  EXPECT_EQ(read_file(file), "[MAIN]\r\nURL=https://gw.example/send\r\nMSG_PARAM_NAME=msg\r\nMSG_ENCODED=1\r\n"
                             "TO_PARAM_NAME=to\r\n\r\n[PARAM_1]\r\nDATA=user=a\r\nORDER=0\r\n\r\n[PARAM_2]\r\n"
                             "DATA=pass=b\r\nORDER=1\r\n\r\n[PARAM_3]\r\nDATA=sender=" +
                                 Utf8_To_Cp1256("شركة") + "\r\nORDER=2\r\n\r\n");
  O_SMS back;
  ASSERT_EQ(back.Load_From_Ini(id_), 0);
  EXPECT_EQ(back.F_URL, sms.F_URL);
  EXPECT_EQ(back.F_Message_Param_Name, "msg");
  EXPECT_EQ(back.F_Message_Encoded, kLogicTrue);
  EXPECT_EQ(back.F_To_Param_Name, "to");
  // Compares the order of the parameters as well as their texts, including the bytes of the Arabic
  // sender.
  EXPECT_EQ(back.Params, sms.Params);

  // Hand-written files as a table of cases.
  struct Case {
    const char* what;
    const char* text;
    // The parameters expected after loading, in their sorted order.
    std::vector<std::string> params;
    const char* url;
  };
  // These texts use bare LF, which the reader must accept as well. In the text-order case "1000"
  // sorts before "200" because 1 precedes 2 as a character. Sections are taken when their name
  // contains PARAM_, a missing DATA drops the parameter, and [main] counts as the same section as
  // [MAIN].
  const Case cases[] = {
      {"orders", "[PARAM_B]\nDATA=b\nORDER=2\n[PARAM_A]\nDATA=a\nORDER=1\n", {"a", "b"}, ""},
      {"equal orders keep file order", "[PARAM_2]\nDATA=second\nORDER=1\n[PARAM_1]\nDATA=first\nORDER=1\n",
       {"second", "first"}, ""},
      {"a name holding PARAM_", "[X_PARAM_1]\nDATA=x\n", {"x"}, ""},
      {"orders as text", "[PARAM_1]\nDATA=two hundred\nORDER=200\n[PARAM_2]\nDATA=thousand\nORDER=1000\n",
       {"thousand", "two hundred"}, ""},
      {"no DATA", "[PARAM_1]\nORDER=1\n[PARAM_2]\nDATA=kept\n", {"kept"}, ""},
      {"a later MAIN wins", "[MAIN]\nURL=first\n[main]\nURL=second\n", {}, "second"},
  };
  for (const Case& c : cases) {
    write_file(file, c.text);
    // A new object for each case, so nothing loaded by an earlier one can satisfy the comparison.
    O_SMS read;
    ASSERT_EQ(read.Load_From_Ini(id_), 0) << c.what;
    EXPECT_EQ(read.Params, c.params) << c.what;
    EXPECT_EQ(read.F_URL, c.url) << c.what;
  }
  // No parameters: MAIN and its empty line only.
  O_SMS empty;
  // Overwrites the file left by the last case. The MAIN keys are written even when they have no
  // value, and the flag becomes 0.
  ASSERT_EQ(empty.Save2Ini(id_), 0);
  EXPECT_EQ(read_file(file), "[MAIN]\r\nURL=\r\nMSG_PARAM_NAME=\r\nMSG_ENCODED=0\r\nTO_PARAM_NAME=\r\n\r\n");
  // A folder that cannot be written keeps the old definition and says so.
  if (geteuid() != 0) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // Taking write permission from the folder stops files being created or renamed in it. Root is
    // not bound by this, hence the condition around the block.
    chmod(folder.c_str(), 0555);
    EXPECT_NE(sms.Save2Ini(id_), 0);
    // Restored before the check, so that later writes and the removal of the folder are not
    // blocked.
    chmod(folder.c_str(), 0755);
    // `sms` holds three parameters and a URL, so any part of it reaching the disk would differ
    // from this empty definition.
    EXPECT_EQ(read_file(file), "[MAIN]\r\nURL=\r\nMSG_PARAM_NAME=\r\nMSG_ENCODED=0\r\nTO_PARAM_NAME=\r\n\r\n");
  }
}

TEST_P(Config_Screens_Test, SmsEditorShowsAndSavesTheDefinition) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "files only";
  write_file(O_SMS::File_Name(id_),
             "[MAIN]\nURL=https://gw.example/send\nMSG_PARAM_NAME=msg\nMSG_ENCODED=1\nTO_PARAM_NAME=to\n"
             "[PARAM_1]\nDATA=user=a\nORDER=0\n[PARAM_2]\nDATA=pass=b\nORDER=1\n");
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TO_SMS_Config_Form>("TO_SMS_Config_Form", language);
    EXPECT_EQ(dynamic_cast<O_Control*>(form.Get_Control("URL"))->GetAsText(), "https://gw.example/send");
    EXPECT_TRUE(dynamic_cast<O_CHECKBOX*>(form.Get_Control("MSG_ENCODED"))->Checked());
    EXPECT_EQ(form.Grid()->Get_astext("PARAMS", 1), "user=a");
    EXPECT_EQ(form.Grid()->Get_astext("PARAMS", 2), "pass=b");
    // The row after the last parameter has to be blank, showing that nothing beyond the two
    // sections was loaded.
    EXPECT_EQ(form.Grid()->Get_astext("PARAMS", 3), "");
    grab(form, std::string("sms_config") + (language == ARABIC ? "_ar" : "_en"));
  }
  // The first parameter emptied: gone from the file.
  auto& form = open<TO_SMS_Config_Form>("TO_SMS_Config_Form", LATIN);
  // Clearing the text is how a parameter is deleted here: the blank row must not become a section
  // when saved.
  form.Grid()->Set_astext("PARAMS", 1, "");
  ASSERT_EQ(form.SAVE_BTBClick(), 0);
  // Read from the disk into a separate object, so the check does not rely on what the form holds.
  // The unchanged receiver name shows that the other fields survive the save.
  O_SMS back;
  back.Load_From_Ini(id_);
  EXPECT_EQ(back.Params, (TStringList{"pass=b"}));
  EXPECT_EQ(back.F_To_Param_Name, "to");
}

}  // namespace
}  // namespace vdo
