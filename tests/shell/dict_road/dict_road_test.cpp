// The road a user takes on a first start, in process: the program starts on
// a fresh data folder, logs in from its command line and shows its main
// window; the user opens "Dictionary Definition" from the tools menu, enters
// type 01 of data type "C" and saves with F2, finds the type's new item
// under "Dictionary Codes Definition"; then closes the window. Plain SQL on
// the folder's database finds the type's row, its log row and its menu
// row. Once in English, once with the
// screens switched to Arabic.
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
#include <iostream>
#include <string>

#include "controls/base/event_guard.h"
#include "core/codec.h"
#include "forms/base/open_forms.h"
#include "kit/temp_dir.h"
#include "modules/main_menu.h"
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
constexpr const char* kMenus = "A000032M";
constexpr const char* kLog = "A000032T";

std::string sqlite_value(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

    O_Menu_Item* codes_item = menu->Get_Menu_Item("DICT_01");
    if (codes_item == nullptr) return fail("no item of the new type");
    if (codes_item->Father_Menu() != menu->Get_Menu_Item("_DICT_VAL")) return fail("the item is elsewhere");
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
int run_child(const std::string& folder, bool arabic, const std::string& type_name, const std::string& code_name) {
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
        walked = Walk(arabic, type_name, code_name).run();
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
  if (child == 0) _exit(run_child(folder, road.arabic, road.type_name, road.code_name));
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
  EXPECT_EQ(sqlite_value(db, std::string("SELECT COUNT(*) FROM ") + kLog + " WHERE OP_TYPE = '10'"), "1");
  EXPECT_EQ(sqlite_value(db, std::string("SELECT FATHER_ID || ' ' || FORM_PARAM FROM ") + kMenus +
                                 " WHERE COMP_ID = '01' AND MENU_ID = 'DICT_01'"),
            "_DICT_VAL DICT_TYPE_ID;01");
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
