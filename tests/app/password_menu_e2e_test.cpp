// The program run in this process inside a real X server (Xvfb, started by
// main_window_e2e.py --in-xvfb): a first start on a fresh data folder with
// the log-in from the command line; in the shown main window the system
// tools' "change user password" item is chosen from the menu bar with the
// keys (its menu opened, the arrow keys, Enter), the dialog is filled in
// with typed keys and accepted with a click, and the window is closed. The
// stored password and the transaction log are then read back with plain SQL.
//
// Everything runs in one call on the event loop once the window is shown,
// and key and mouse events are delivered at once: nothing waits on time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/base/event_guard.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "e2e_program_hooks.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/temp_dir.h"
#include "menu_bar_keys.h"
#include "session/scramble.h"
#include "shell/login/password_change.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

constexpr const char* kOld_Password = "Adm1n-e2e";
constexpr const char* kNew_Password = "Chng-2nd!";
// The catalogue's physical names of the user table and the transaction log.
constexpr const char* kUsers = "A0000301";
constexpr const char* kTrans_Log = "A000032T";

// The first column of the first row, read with the SQLite API; "<error>"
// when the statement fails.
std::string sqlite_value(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// What the run inside the window did; `failure` says where it stopped.
struct Drive_Outcome {
  bool chosen = false;
  bool dialog = false;
  std::string stored_before;
  std::string failure;
};

QLineEdit* edit_of(O_Shell_Dialog& form, const char* name) {
  O_CustomControl* control = form.Field(name);
  return control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
}

// Types the old, the new and the confirmed password and clicks Accept (which
// runs every check of the fields again). The focus is left where it is: a
// field's own check on leaving it would hang on the window being active.
void fill_and_accept(TCHANGE_Password_Form& form, std::string& failure) {
  const std::pair<const char*, const char*> typed[] = {
      {"Old_Password", kOld_Password}, {"PASSWORD", kNew_Password}, {"Confirm_PASSWORD", kNew_Password}};
  for (const auto& [name, text] : typed) {
    QLineEdit* edit = edit_of(form, name);
    if (edit == nullptr) {
      failure = std::string("the dialog has no edit ") + name;
      return;
    }
    QTest::keyClicks(edit, text);
  }
  O_UserBtn* accept = form.Button("OK_BTN");
  if (accept == nullptr || accept->speed_btn() == nullptr) {
    failure = "the dialog has no accept button";
    return;
  }
  QTest::mouseClick(accept->speed_btn(), Qt::LeftButton);
}

// Turns of the event loop the chosen item's screen may take to show.
constexpr int kMost_Turns = 50;

TCHANGE_Password_Form* shown_password_dialog() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TCHANGE_Password_Form*>(top); form != nullptr && form->isVisible()) return form;
  return nullptr;
}

// The window's part of the run: the stored password noted, the item chosen,
// the dialog filled in, the window closed.
void drive(QWidget* window, const std::string& database, Drive_Outcome& outcome) {
  // The pointer stays away from where the menus open, so no hover moves
  // their active item.
  if (QScreen* screen = QApplication::primaryScreen())
    QCursor::setPos(screen->geometry().center().x(), screen->geometry().bottom() - 4);
  outcome.stored_before =
      sqlite_value(database, std::string("SELECT USER_WORD FROM ") + kUsers + " WHERE USER_ID = '001'");
  auto* bar = window->findChild<QMenuBar*>();
  QAction* item = bar != nullptr ? bar->findChild<QAction*>("_USER_PASSWORD") : nullptr;
  if (item == nullptr) {
    outcome.failure = "the menu bar holds no _USER_PASSWORD item";
  } else {
    outcome.chosen = testing_app::choose_from_menu_bar(*bar, item, outcome.failure);
    // The item's screen may show only once queued events have run: the
    // event loop is turned until it shows, a bounded number of times.
    TCHANGE_Password_Form* form = outcome.chosen ? shown_password_dialog() : nullptr;
    for (int turn = 0; outcome.chosen && form == nullptr && turn < kMost_Turns; ++turn) {
      QApplication::processEvents();
      form = shown_password_dialog();
    }
    if (form != nullptr) {
      outcome.dialog = true;
      fill_and_accept(*form, outcome.failure);
    }
  }
  window->close();
}

TEST(Password_From_The_Menu, TheChangedPasswordIsStoredScrambledAndLogged) {
  Temp_Dir temp("vdo_password_e2e");
  ASSERT_TRUE(temp.ok());
  const std::string data = temp.file("data");
  const std::string database = data + "/vdo.db";
  setenv("VDO_FIRST_ADMIN_PASSWORD", kOld_Password, 1);
  setenv("VDO_LOGIN_PASSWORD", kOld_Password, 1);

  // A dialog run modally is rejected as it opens: none is expected, and
  // none may wait for a user.
  Modal_Driver modal;
  std::optional<Message_Recorder> messages;
  Drive_Outcome outcome;
  std::vector<std::string> boxes;  // a refusal or a failed check shows one
  T_Main_Window_Factory made;
  T_Program_Hooks hooks = testing_app::Distribution_Hooks();
  const auto module_prepare = hooks.prepare;
  hooks.prepare = [&](O_Main& app) {
    module_prepare(app);
    // Boxes are kept, never shown; the window's part runs once it is shown.
    messages.emplace();
    made = Set_Main_Window_Factory({});
    Set_Main_Window_Factory([&](O_Main& started) {
      std::unique_ptr<QWidget> window = made(started);
      if (window != nullptr)
        QTimer::singleShot(0, window.get(), [&, shown = window.get()] { drive(shown, database, outcome); });
      return window;
    });
  };
  const auto module_end = hooks.module_end;
  hooks.module_end = [&] {
    module_end();
    for (const Message_Recorder::Box& box : messages->boxes) boxes.push_back(Cp1256_To_Utf8(box.text));
    messages.reset();
  };

  const int status = Run_Program(testing_app::Distribution_Module_Id(), {data, "01", "001"}, hooks);
  Set_Main_Window_Factory(made);
  unsetenv("VDO_FIRST_ADMIN_PASSWORD");
  unsetenv("VDO_LOGIN_PASSWORD");

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(outcome.failure.empty()) << outcome.failure;
  EXPECT_TRUE(outcome.chosen);
  EXPECT_TRUE(outcome.dialog) << "no password dialog opened";
  EXPECT_EQ(modal.runs, 0);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  ASSERT_NE(outcome.stored_before, "<error>");
  EXPECT_EQ(Decode_Password(Utf8_To_Cp1256(outcome.stored_before)), kOld_Password) << "the first administrator's password";

  const std::string stored =
      sqlite_value(database, std::string("SELECT USER_WORD FROM ") + kUsers + " WHERE USER_ID = '001'");
  EXPECT_NE(stored, outcome.stored_before);
  EXPECT_EQ(stored.find(kNew_Password), std::string::npos) << "stored scrambled, not as typed";
  EXPECT_EQ(Decode_Password(Utf8_To_Cp1256(stored)), kNew_Password);
  const std::string log = std::string("SELECT COUNT(*) FROM ") + kTrans_Log + " WHERE USER_ID = '001' AND OP_TYPE = ";
  EXPECT_GE(std::atoi(sqlite_value(database, log + "'06'").c_str()), 1);
  EXPECT_EQ(sqlite_value(database, log + "'07'"), "0");
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  vdo::O_Application application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
