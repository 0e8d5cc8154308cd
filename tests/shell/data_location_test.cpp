// Settling the data location at start-up: the command line, the stored
// locations, the chooser and the location password, as one table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/db_info.h"
#include "session/basic_session.h"
#include "session/scramble.h"
#include "session/session_db.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "forms/definitions/form_classes.h"
#include "shell/login/data_location.h"
#include "shell/login/loc_password_change.h"
#include "shell_db_fixture.h"

namespace vdo {
namespace {

// Gives each test a table of stored locations and two paths to choose between, the session's own
// and a second folder. The tests queue a step for the dialog they expect, then call
// Init_Data_Location, which runs that dialog modally.
class Data_Location_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    // Comes ahead of the base SetUp, so the locations' schema is already registered when that
    // set-up runs.
    Register_Data_Location_Schema();
    Shell_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The locations' table lives in the local database, which on the
    // MariaDB server every test would share.
    if (GetParam() == testing_session::Engine::mariadb) GTEST_SKIP() << "a local database is an SQLite file";
    locations_ = sys_table("S_LOC_TBL", "PATH_CODE");
    current_ = session_->path();
    // Ends in a slash because the resulting session path is compared with it as plain text.
    other_ = (temp_.path() / "other").string() + "/";
    std::filesystem::create_directories(other_);
    // An empty file is enough: with it the cases expect this folder to be accepted, while the
    // current path is refused for lacking its files.
    std::ofstream(other_ + "a0000000.dbf") << "";
  }

  // Each location's connection is the test's database file.
  struct Row {
    std::string id;
    std::string path;
    std::string password;  // plain; "" for none
  };
  // Replaces the whole table, so each call fully defines the stored locations. A password is
  // stored in its coded form, but an empty one is written as empty text, which marks the location
  // as unprotected.
  void rows(const std::vector<Row>& rows) {
    run("DELETE FROM " + locations_ + " WHERE 1 = 1", {});
    int n = 0;
    for (const Row& r : rows)
      run("INSERT INTO " + locations_ +
              " (PATH_CODE, PATH_ID, PATH, PATH_PASS, PATH_ANAME, PATH_LNAME, DATA_DB, DATA_DRVR)"
              " VALUES (:C, :I, :P, :W, :A, :L, :D, 'SQLITE')",
          {{"C", prefix_ + std::to_string(++n)},
           {"I", r.id},
           {"P", r.path},
           {"W", r.password.empty() ? "" : Code_Data_Text(r.password)},
           {"A", "site " + r.id},
           {"L", "Site " + r.id},
           {"D", record_.Sql_DB_Name}});
  }
  // With false a default-constructed record is assigned, which is how the tests express that there
  // is no local database.
  void local_database(bool defined) {
    T_DB_Data data;
    if (defined) data = record_;
    Get_Loc_DB_Info()->assign_from_db_data(data);
  }

  std::string locations_;
  std::string current_;
  std::string other_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Data_Location_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

using Step = std::function<void(QDialog&)>;

// Types the id and password into the location password dialog, `times` times.
Step loc_password(const std::string& id, const std::string& password, int times = 1) {
  // Captures by value, because the step runs later, when the dialog opens, and the arguments of
  // this call are gone by then.
  return [=](QDialog& host) {
    // The form sits somewhere below the host dialog, so the children are searched for one of the
    // right class. Finding none fails the test, since another dialog has opened.
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TLoc_Password_Form*>(w)) {
        form->Set_Field_Text("SYS_CUST_ID", id);
        form->Set_Field_Text("PASSWORD", password);
        // Each click submits the same id and password again, so times = 3 makes three attempts
        // within one dialog.
        for (int i = 0; i < times; ++i) form->Click("OK_BTN");
        return;
      }
    ADD_FAILURE() << "no location password dialog";
  };
}

// Chooses the entry of the chooser (after an invalid one, the next one).
Step choose(int entry, int attempts = 1) {
  return [=](QDialog& host) {
    for (QWidget* w : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TChoose_Location_Form*>(w)) {
        for (int i = 0; i < attempts; ++i) {
          // The same index is selected before each click. In choose(0, 2) the first click on
          // Current Site is refused, and entry 0 then has to stand for the next location, which
          // the second click takes.
          if (auto* list = dynamic_cast<O_ListBox*>(form->Field("Loc_List"))) list->SetSelected_Item(entry);
          form->Click("OK_Btn");
        }
        return;
      }
    ADD_FAILURE() << "no chooser";
  };
}

// Runs the start-up decision once per row of the table, checking the result, the session path and
// how many dialogs were opened.
TEST_P(Data_Location_Test, EdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> command_line;
    bool local;
    std::vector<Row> rows;
    Step step;  // the dialog's, when one opens
    // 0 when a location was settled, -1 when none was.
    int expected;
    std::string path;  // the data path afterwards ("" : unchanged)
    int dialogs;
  };
  const std::string lower = current_;
  // A lone location that is "." or the current path is accepted without a dialog, but two rows
  // that both repeat the current path end in -1, also without one. On the command line
  // "/elsewhere" becomes "/elsewhere/", and the protected row is never asked about.
  const std::vector<Case> cases = {
      {"no local database: nothing asked", {}, false, {{"1", "/x/", "pw"}}, {}, 0, "", 0},
      {"one location \".\"", {}, true, {{"1", ".", ""}}, {}, 0, "", 0},
      {"one location, the current path", {}, true, {{"1", current_, ""}}, {}, 0, "", 0},
      {"rows repeating the current path leave only Current Site", {}, true,
       {{"1", current_, ""}, {"2", current_, ""}}, {}, -1, "", 0},
      {"another location chosen", {}, true, {{"1", current_, ""}, {"2", other_, ""}}, choose(1), 0, other_, 1},
      {"Current Site without its files is refused, the other taken", {}, true,
       {{"1", current_, ""}, {"2", other_, ""}}, choose(0, 2), 0, other_, 1},
      {"chooser cancelled", {}, true, {{"1", other_, ""}}, {}, -1, "", 1},
      {"protected: the right password", {}, true, {{"L1", other_, "secret"}}, loc_password("L1", "secret"), 0,
       other_, 1},
      {"protected: three wrong passwords", {}, true, {{"L1", other_, "secret"}}, loc_password("L1", "guess", 3), -1,
       "", 1},
      {"protected: unknown id", {}, true, {{"L1", other_, "secret"}}, loc_password("L9", "secret"), -1, "", 1},
      {"the command line skips everything", {"/elsewhere"}, true, {{"L1", other_, "secret"}}, {}, 0, "/elsewhere/",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may have moved the session to another path, so each one starts again from the
    // original.
    session_->Setpath(current_);
    Set_Command_Line(c.command_line);
    local_database(c.local);
    rows(c.rows);
    messages_.clear();
    // The counter runs on across cases, so only the difference tells how many dialogs this case
    // opened.
    const int runs = modal_.runs;
    // An empty step tests false and nothing is queued. The cancelled chooser is such a case: one
    // dialog opens, no choice is made and the result is -1.
    if (c.step) modal_.then(c.step);
    EXPECT_EQ(Init_Data_Location(id_), c.expected);
    EXPECT_EQ(session_->path(), c.path.empty() ? current_ : c.path);
    EXPECT_EQ(modal_.runs - runs, c.dialogs);
  }
}

TEST_P(Data_Location_Test, ProtectedLocationMarksThePathSecured) {
  local_database(true);
  rows({{"L1", other_, "secret"}});
  modal_.then(loc_password("L1", "guess"));
  EXPECT_EQ(Init_Data_Location(id_), -1);
  EXPECT_TRUE(shown(kErr_Password_Not_Correct));
  // Puts the path back, so the second attempt starts from the same state as the first.
  session_->Setpath(current_);
  modal_.then(loc_password("L1", "secret"));
  ASSERT_EQ(Init_Data_Location(id_), 0);
  // Besides the path, the session now keeps the secured mark and the id of the location that was
  // entered.
  EXPECT_EQ(Get_Session_Path_Secured(id_), kLogicTrue);
  EXPECT_EQ(Get_Session_Path_Id(id_), "L1");
}

TEST_P(Data_Location_Test, LocationPasswordChanges) {
  local_database(true);
  rows({{"L1", other_, "secret"}});
  // Each call creates and starts a new form, so it sees the session path id set just before. The
  // id decides whether OK is enabled: L9 has no row, L1 does.
  auto started = [&] {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TCHANGE_LOC_PASSWORD_FORM", nullptr, id_);
    auto* form = dynamic_cast<TCHANGE_Loc_Password_Form*>(made.release());
    EXPECT_NE(form, nullptr);
    std::unique_ptr<TCHANGE_Loc_Password_Form> owned(form);
    if (owned) owned->Start_Form(owned.get());
    return owned;
  };
  Set_Session_Path_Id(id_, "L9");
  EXPECT_FALSE(started()->Button("OK_BTN")->Enabled()) << "no such location";

  Set_Session_Path_Id(id_, "L1");
  std::unique_ptr<TCHANGE_Loc_Password_Form> form = started();
  ASSERT_TRUE(form->Button("OK_BTN")->Enabled());
  struct Case {
    const char* old_password;
    const char* password;
    const char* confirm;
    T_Logic changed;
  };
  // All three run on one form and the order matters. The wrong old password and the unequal
  // confirmation must leave "secret" in force, or the third case could not succeed with it.
  for (const Case& c : {Case{"guess", "new1", "new1", kLogicFalse}, Case{"secret", "new1", "new2", kLogicFalse},
                        Case{"secret", "new1", "new1", kLogicTrue}}) {
    form->Set_Field_Text("Old_Password", c.old_password);
    form->Set_Field_Text("PASSWORD", c.password);
    form->Set_Field_Text("Confirm_PASSWORD", c.confirm);
    form->OK_BTNClick();
    EXPECT_EQ(form->F_valid_path, c.changed) << c.old_password << " " << c.confirm;
  }
  EXPECT_EQ(cell("SELECT PATH_PASS FROM " + locations_ + " WHERE PATH_ID = 'L1'", {}), Code_Data_Text("new1"));
  // Three submissions were made, one with a wrong old password and one with an unequal
  // confirmation, yet the counter must end at 1.
  EXPECT_EQ(form->Tray_Times, 1);
  session_->Setpath(current_);
  // Proves the change from the user's side: the new password, typed into the start-up dialog,
  // opens the location.
  modal_.then(loc_password("L1", "new1"));
  EXPECT_EQ(Init_Data_Location(id_), 0);
}

}  // namespace
}  // namespace vdo
