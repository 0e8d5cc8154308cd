// The road a user takes on a first start, in process: the program starts on
// a fresh data folder, logs in from its command line and shows its main
// window; the user opens "Dictionary Definition" from the tools menu, enters
// type 01 of data type "C" and saves with F2, opens the type's new item
// under "Dictionary Codes Definition" with the types screen still open,
// enters code 001 and saves with F2 (the codes screen, which took the
// keyboard, is the one saved); then closes the screens and the window. Plain SQL on the folder's database finds the
// type's row, the code's row, their log rows and the type's menu row. Once
// in English, once with the screens switched to Arabic.
//
// A second start on the same folder releases the records that ended
// instances left in use and keeps those of a live one.
//
// Each run is a child process of its own (the program's start sets up
// process-wide state once); it says what went wrong on standard error and
// ends with status 0 when every step was taken.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "controls/base/event_guard.h"
#include "core/codec.h"
#include "forms/base/open_forms.h"
#include "kit/temp_dir.h"
#include "modules/main_menu.h"
#include "session/instance_marker.h"
#include "shell/dictionaries/dict_type_form.h"
#include "shell/dictionaries/dict_val_form.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("shell_dict_road_tests"), nullptr};

// The physical names of the system tables read here (system prefix "00",
// company "000", database type 3, then the table id).
constexpr const char* kTypes = "A000032D2";
constexpr const char* kCodes = "A000032D3";
constexpr const char* kRecs_In_Use = "A000030C";
constexpr const char* kMenus = "A000032M";
constexpr const char* kLog = "A000032T";

// The first column of the statement's first row; "<none>" without a row.
std::string sqlite_value(const std::string& file, const std::string& sql, bool read_only = true) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (step == SQLITE_DONE) {
        value = "<none>";
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// The user's hands in the child process.
class Walk {
 public:
  Walk(bool arabic, std::string type_name, std::string code_name)
      : arabic_(arabic), type_name_(std::move(type_name)), code_name_(std::move(code_name)) {}

  // Every step; false after the first that could not be taken (said).
  bool run() {
    o_main_menu* menu = Active_Main_Menu();
    if (menu == nullptr) return fail("no main menu");
    O_Menu_Item* types_item = menu->Get_Menu_Item("_DICT_TYPE");
    if (types_item == nullptr) return fail("no \"Dictionary Definition\" item");
    if (types_item->GetLCaption() != "Dictionary Definition") return fail("caption " + types_item->GetLCaption());
    types_item->Menu_Click(types_item);
    auto* types = dynamic_cast<TO_DICT_TYPE_FORM*>(Find_Open_Form("O_DICT_TYPE_FORM"));
    if (types == nullptr) return fail("the types screen did not open");
    if (!enter(*types, "DICT_TYPE_ID", "01", "DICT_NAME", type_name_)) return false;
    QComboBox* combo = types->Get_Control("DATA_TYPE")->findChild<QComboBox*>();
    combo->setFocus();
    combo->setCurrentIndex(0);
    press(Qt::Key_F2);
    if (!line(*types, "DICT_TYPE_ID")->text().isEmpty())
      return fail("the type was not saved: key " + line(*types, "DICT_TYPE_ID")->text().toStdString() +
                  (types->Panel()->btn_enable("SYS_BTN_SAVE") ? ", save enabled" : ", save disabled") +
                  (QApplication::focusWidget() ? "" : ", no focus"));

    // The types screen stays open while the codes screen opens.
    O_Menu_Item* codes_item = menu->Get_Menu_Item("DICT_01");
    if (codes_item == nullptr) return fail("no item of the new type");
    if (codes_item->Father_Menu() != menu->Get_Menu_Item("_DICT_VAL")) return fail("the item is elsewhere");
    codes_item->Menu_Click(codes_item);
    auto* codes = dynamic_cast<TO_DICT_Val_Form*>(Find_Open_Form("T_DICT_01"));
    if (codes == nullptr) {
      auto* other = dynamic_cast<TO_DICT_Val_Form*>(Find_Open_Form("O_DICT_VAL_FORM"));
      return fail(other == nullptr ? "the codes screen did not open" : "the codes screen is " + other->Form_Name());
    }
    if (line(*codes, "DICT_TYPE_ID")->text() != "01") return fail("the codes screen shows another type");
    // The screen just opened takes the keyboard; the one left open keeps
    // its own focused control for when the user comes back to it.
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == codes->window(); }))
      return fail("the codes screen's window is not active");
    if (!focus_in(*codes)) return false;
    QWidget* kept = types->window()->focusWidget();
    if (kept == nullptr || kept == types || !types->isAncestorOf(kept))
      return fail("the types screen lost its focused control");
    // The key pads what is typed with zeros: 1 is code 001.
    if (!enter(*codes, "DICT_VAL_ID", "1", "ID_NAME", code_name_)) return false;
    if (!focus_in(*codes)) return false;
    press(Qt::Key_F2);
    // The saved screen stands on a new record, its key empty; the saved
    // rows are read by the test.
    if (!line(*codes, "DICT_VAL_ID")->text().isEmpty())
      return fail("after the save the codes key shows \"" + line(*codes, "DICT_VAL_ID")->text().toStdString() + "\"");
    return true;
  }

 private:
  static QLineEdit* line(O_DEForm& form, const char* id) { return form.Get_Control(id)->findChild<QLineEdit*>(); }
  static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  static void type_into(QLineEdit* edit, const std::string& value) {
    edit->setFocus();
    edit->selectAll();
    // Characters outside ASCII (Arabic) arrive as the input method commits
    // them.
    for (const QChar c : QString::fromStdString(value)) {
      if (c.unicode() < 128) {
        QTest::keyClicks(edit, QString(c));
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
      }
    }
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  bool enter(O_DEForm& form, const char* key_id, const std::string& key, const char* name_id,
             const std::string& name) {
    QLineEdit* key_edit = line(form, key_id);
    if (key_edit == nullptr) return fail(std::string("no ") + key_id);
    QWidget* window = form.window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return fail("the screen's window is not active");
    key_edit->setFocus();
    form.Set_Lang(arabic_ ? ARABIC : LATIN);
    type_into(key_edit, key);
    type_into(line(form, name_id), name);
    return true;
  }
  // The keyboard focus is on a control of the screen (not on the screen
  // itself); else said.
  static bool focus_in(O_DEForm& form) {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused != &form && form.isAncestorOf(focused)) return true;
    return fail("the focus is not on the screen " + form.Form_Name() + " but on " +
                (focused == nullptr ? std::string("nothing")
                                    : focused->window()->windowTitle().toStdString() + " " +
                                          focused->metaObject()->className()));
  }
  static bool fail(const std::string& what) {
    std::cerr << "road: " << what << std::endl;
    return false;
  }

  bool arabic_;
  std::string type_name_;
  std::string code_name_;
};

// The program's run in this (child) process with the walk on its main
// window; the exit status of the child.
int run_child(const std::string& folder, const std::function<bool()>& walk) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("VDO_FIRST_ADMIN_PASSWORD", "Road-123", 1);
  setenv("VDO_LOGIN_PASSWORD", "Road-123", 1);
  O_Application application(g_argc, g_argv);
  bool walked = false;
  T_Program_Hooks hooks;
  hooks.prepare = [&](O_Main&) {
    auto previous = std::make_shared<T_Main_Window_Factory>();
    *previous = Set_Main_Window_Factory([&, previous](O_Main& app) {
      std::unique_ptr<QWidget> window = (*previous) ? (*previous)(app) : Create_Plain_Main_Window(app);
      QWidget* shown = window.get();
      QTimer::singleShot(0, shown, [&, shown] {
        walked = walk();
        // The screens go first: the window asks before it ends a run with
        // open screens, and no one is here to answer.
        if (Close_All_Open_Forms() != 0) {
          std::cerr << "road: a screen stayed open" << std::endl;
          walked = false;
        }
        shown->close();
      });
      return window;
    });
  };
  const int status = Run_Program("SA", {folder, "01", "001"}, hooks);
  if (status != 0) std::cerr << "road: the program ended with " << status << std::endl;
  return status == 0 && walked ? 0 : 1;
}

struct Road {
  const char* language;
  bool arabic;
  const char* type_name;
  const char* code_name;
};

class Dict_Road_Test : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Languages, Dict_Road_Test,
                         ::testing::Values(Road{"English", false, "Colours", "Red"},
                                           Road{"Arabic", true, "ألوان", "أحمر"}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.language); });

TEST_P(Dict_Road_Test, FromTheToolsMenuToASavedTypeAndCode) {
  const Road road = GetParam();
  Temp_Dir temp("dict_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(run_child(folder, [&] { return Walk(road.arabic, road.type_name, road.code_name).run(); }));
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";

  // Names are stored in the code page of the database's texts (UTF-8 on
  // SQLite); which name column took them follows the screen's language.
  const std::string db = folder + "/vdo.db";
  const std::string names = road.arabic ? "ANAME" : "LNAME";
  EXPECT_EQ(sqlite_value(db, std::string("SELECT DATA_TYPE || ' ' || ") + names + " FROM " + kTypes +
                                 " WHERE COMP_ID = '01' AND DICT_TYPE_ID = '01'"),
            std::string("C ") + road.type_name);
  EXPECT_EQ(sqlite_value(db, std::string("SELECT DICT_TYPE_ID || ' ' || DICT_VAL_ID || ' ' || ") + names + " FROM " +
                                 kCodes + " WHERE COMP_ID = '01'"),
            std::string("01 001 ") + road.code_name);
  EXPECT_EQ(sqlite_value(db, std::string("SELECT COUNT(*) FROM ") + kLog + " WHERE OP_TYPE = '10'"), "2");
  EXPECT_EQ(sqlite_value(db, std::string("SELECT FATHER_ID || ' ' || FORM_PARAM FROM ") + kMenus +
                                 " WHERE COMP_ID = '01' AND MENU_ID = 'DICT_01'"),
            "_DICT_VAL DICT_TYPE_ID;01");
}

// The program run in a child process on the folder, closed as soon as its
// main window shows; its exit status.
int start_and_close(const std::string& folder) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(run_child(folder, [] { return true; }));
  int raw = 0;
  if (waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
  return WEXITSTATUS(raw);
}

TEST(Start_Road_Test, AStartReleasesTheRecordsOfEndedInstances) {
  Temp_Dir temp("start_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  ASSERT_EQ(start_and_close(folder), 0);

  // Records of two instances that ended (the first start's and one never
  // seen) and one of a live instance, whose marker this process holds.
  O_Instance_Marker live;
  ASSERT_EQ(live.Take(folder + "/T$SA05"), 0);
  const std::string db = folder + "/vdo.db";
  for (const char* instance : {"T$SA00", "T$SA05", "T$SA07"})
    ASSERT_EQ(sqlite_value(db, std::string("INSERT INTO ") + kRecs_In_Use +
                                   " (COMP_ID, DICT_ID, FORM_ID, DICT_VALUE, INSTANCEID) VALUES ('01', 'DICT_01', "
                                   "'T_DICT_01', '" + instance + "', '" + instance + "')",
                           false),
              "<none>");
  ASSERT_EQ(start_and_close(folder), 0);
  EXPECT_EQ(sqlite_value(db, std::string("SELECT group_concat(INSTANCEID, ' ') FROM ") + kRecs_In_Use), "T$SA05");
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
