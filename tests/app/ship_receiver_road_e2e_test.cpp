// The road a user takes to a new shipment receiver, with the program run in
// a child of this process inside a real X server (Xvfb, started by
// main_window_e2e.py --in-xvfb): a first start on a fresh data folder with
// the log-in from the command line and one general-ledger account in its
// chart; in the shown main window "Shipment Receiver" is chosen from the
// distribution menu with the keys, receiver 01 is typed with its name and
// its account, F2 saves, the window is closed. Plain SQL on the folder's
// database then finds the receiver's row and its log row "10". Once in
// English, once with the screen switched to Arabic.
//
// Everything runs in one call on the event loop once the window is shown,
// and key events are delivered at once: nothing waits on time.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>
#include <iostream>
#include <string>

#include "controls/base/custom_control.h"
#include "controls/base/event_guard.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/program_child.h"
#include "kit/temp_dir.h"
#include "menu_bar_keys.h"
#include "program_hooks.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"
#include "distribution/core/ds_system.h"

namespace vdo {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("ship_receiver_road_e2e_test"), nullptr};

constexpr int kMost_Turns = 50;

// The first column of the first row, read with the SQLite API; "<none>"
// without a row, "<error>" when the statement fails.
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
  Walk(bool arabic, std::string name) : arabic_(arabic), name_(std::move(name)) {}

  // Every step; false after the first that could not be taken (said).
  bool run(QWidget* window, const std::string& session, const std::string& names_file) {
    if (QScreen* screen = QApplication::primaryScreen())
      QCursor::setPos(screen->geometry().center().x(), screen->geometry().bottom() - 4);
    // The chart holds one detailed account.
    O_Flds account;
    account.Add_Text_Fld("GL_AC_ID", "1101");
    account.Add_Text_Fld("ANAME", "Cash");
    account.Add_Text_Fld("LNAME", "Cash");
    account.Add_Text_Fld("DETAILED", "1");
    account.Add_Text_Fld("LNK2WHL_NO", "0");
    account.Add_Text_Fld("HAS_SUB", "0");
    account.Add_Text_Fld("HELD", "0");
    if (const int rc = Insert_Table_Rec(session, "SA", "ACC_TABLE", account); rc != 0)
      return fail("the account was not stored: " + std::to_string(rc));

    auto* bar = window->findChild<QMenuBar*>();
    QAction* item = bar != nullptr ? bar->findChild<QAction*>("DS_SHIPMENT_RECEIVER") : nullptr;
    if (item == nullptr) return fail("the menu bar holds no DS_SHIPMENT_RECEIVER item");
    // The item names the dictionary in the menu's language, after its
    // number.
    if (!item->text().contains("Shipment Receiver") && !item->text().contains(QString::fromUtf8("مستلم الشحن")))
      return fail("the item reads " + item->text().toStdString());
    std::string failure;
    if (!testing_app::choose_from_menu_bar(*bar, item, failure)) return fail(failure);
    O_DEForm* form = nullptr;
    for (int turn = 0; form == nullptr && turn < kMost_Turns; ++turn) {
      QApplication::processEvents();
      auto* open = dynamic_cast<O_DEForm*>(Find_Open_Form("B_DS_SHIPMENT_RECEIVER"));
      if (open != nullptr && open->isVisible()) form = open;
    }
    if (form == nullptr) return fail("the receivers' screen did not show");
    form->Set_Lang(arabic_ ? ARABIC : LATIN);
    QWidget* screen_window = form->window();
    screen_window->activateWindow();
    if (!QTest::qWaitForWindowActive(screen_window)) return fail("the screen's window is not active");

    if (!type_into(*form, "RECEIVER", "01")) return false;
    if (!type_into(*form, "NAME", name_)) return false;
    if (!type_into(*form, "GL_AC_ID", "1101")) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // A saved screen stands on a new record: its key empty (an empty code
    // shows its zeros).
    auto* key = dynamic_cast<O_CustomControl*>(form->Get_Control("RECEIVER"));
    if (key == nullptr || key->Empty_Data() != kLogicTrue)
      return fail("after F2 the key shows \"" + line(*form, "RECEIVER")->text().toStdString() + "\"");

    std::ofstream names(names_file);
    names << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name("DS_SHIPMENT_RECEIVER_TBL")) << "\n"
          << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name("S_TRANS_LOG_TBL")) << "\n";
    return true;
  }

 private:
  static QLineEdit* line(O_DEForm& form, const char* id) {
    QWidget* control = form.Get_Control(id);
    return control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
  }
  // The text typed into the control's edit (Arabic letters as the input
  // method commits them), then Tab.
  static bool type_into(O_DEForm& form, const char* id, const std::string& value) {
    QLineEdit* edit = line(form, id);
    if (edit == nullptr) return fail(std::string("no edit ") + id);
    edit->setFocus();
    edit->selectAll();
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
    return true;
  }
  static bool fail(const std::string& what) {
    std::cerr << "road: " << what << std::endl;
    return false;
  }

  bool arabic_;
  std::string name_;
};

// The program's run in this (child) process with the walk on its main
// window; the exit status of the child.
int run_child(const std::string& folder, bool arabic, const std::string& name) {
  // A dialog run modally is rejected as it opens: none is expected.
  Modal_Driver modal;
  const testing_distr::Program_Run run = testing_distr::Run_Program_Walk(
      {"", "Road-123", "road", g_argc, g_argv, nullptr, false}, folder, [&](QWidget* shown, const std::string& session) {
        return Walk(arabic, name).run(shown, session, folder + ".names");
      });
  if (modal.runs != 0) std::cerr << "road: a dialog ran modally" << std::endl;
  return run.status == 0 && run.walked && run.boxes.empty() && modal.runs == 0 ? 0 : 1;
}

struct Road {
  const char* language;
  bool arabic;
  const char* name;
};

class Ship_Receiver_Road_Test : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Languages, Ship_Receiver_Road_Test,
                         ::testing::Values(Road{"English", false, "O'Neil"}, Road{"Arabic", true, "سائق الشمال"}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.language); });

TEST_P(Ship_Receiver_Road_Test, FromTheDistributionMenuToASavedReceiver) {
  const Road road = GetParam();
  Temp_Dir temp("ship_receiver_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(run_child(folder, road.arabic, road.name));
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";

  std::ifstream names(folder + ".names");
  std::string receivers, log;
  ASSERT_TRUE(std::getline(names, receivers) && std::getline(names, log));
  // Names are stored in UTF-8 on SQLite; the screen's language chose the
  // name column.
  const std::string db = folder + "/vdo.db";
  const std::string name_column = road.arabic ? "ANAME" : "LNAME";
  EXPECT_EQ(sqlite_value(db, "SELECT " + name_column + " || '|' || GL_AC_ID || '|' || ID_LEVEL FROM " + receivers +
                                 " WHERE RECEIVER = '010000'"),
            std::string(road.name) + "|1101|1");
  EXPECT_EQ(sqlite_value(db, "SELECT COUNT(*) FROM " + log +
                                 " WHERE OP_TYPE = '10' AND DICT_ID = 'DS_SHIPMENT_RECEIVER' AND DICT_VAL = '010000'"),
            "1");
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
