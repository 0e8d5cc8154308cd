// What the program installs around its event loop: an exception thrown by a
// menu handler ends that handler only (one message, one error-log entry),
// and every beep goes through the core's handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/base/menu_bar.h"
#include "controls/dialogs/message_form.h"
#include "core/err_log.h"
#include "core/predicates.h"
#include "kit/message_recorder.h"
#include "modules/main_menu.h"
#include "session/message_service.h"
#include "session/platform.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

class Recording_Log : public O_Err_Log_Writer {
 public:
  Recording_Log() : previous_(Register_Err_Log_Writer(this)) {}
  ~Recording_Log() override { Register_Err_Log_Writer(previous_); }
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    entries.push_back(lines);
    return 0;
  }
  std::vector<TStringList> entries;

 private:
  O_Err_Log_Writer* previous_;
};

TEST(Program_Guard, IndexErrorOfAMenuHandlerIsOneMessageAndOneLogEntry) {
  o_main_menu menu;
  menu.Add_Menu_Item("M_FILES", "", "Files", "Files", "", "", 0);
  O_Menu_Item* item = menu.Add_Menu_Item("M_BROKEN", "M_FILES", "Broken", "Broken", "", "", 0);
  ASSERT_NE(item, nullptr);
  int ran = 0;
  item->SetOnClick([&ran](O_Menu_Item*) {
    ++ran;
    const std::vector<int> rows;
    (void)rows.at(3);
  });
  O_Menu_Bar bar(&menu);
  bar.Sync();
  QAction* action = nullptr;
  for (QAction* candidate : bar.findChildren<QAction*>())
    if (candidate->objectName() == "M_BROKEN") action = candidate;
  ASSERT_NE(action, nullptr);

  Message_Recorder messages;
  Recording_Log log;
  // A click arrives as an event of the loop, as the user's does.
  QMetaObject::invokeMethod(
      qApp, [action] { action->trigger(); }, Qt::QueuedConnection);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();

  EXPECT_EQ(ran, 1);
  ASSERT_EQ(messages.boxes.size(), 1u);
  ASSERT_EQ(log.entries.size(), 1u);
  std::string logged;
  for (const std::string& line : log.entries[0]) logged += line + "\n";
  EXPECT_NE(logged.find("Unhandled exception"), std::string::npos) << logged;
  EXPECT_NE(logged.find("vector"), std::string::npos) << "the index error's own text: " << logged;
}

TEST(Program_Guard, BeepsReachTheInstalledHandler) {
  int beeps = 0;
  const T_Beep_Handler before = Set_Beep_Handler([&beeps] { ++beeps; });
  O_Message_Service* previous = Register_Message_Form();
  Beep_Sound();
  Message_Service().Message_Beep();
  Register_Message_Service(previous);
  Set_Beep_Handler(before);
  EXPECT_EQ(beeps, 2) << "the core's beep and the message form's beep";
}

}  // namespace
}  // namespace vdo

namespace vdo {
namespace {

TEST(Program_Guard, OffscreenNoKeyboardLayoutHandlerIsInstalled) {
  // Under the tests' offscreen platform there is no keyboard group to lock:
  // the switch of a control's language reaches no handler.
  std::vector<std::string> asked;
  Set_Keyboard_Layout_Handler([&asked](const std::string& name) { asked.push_back(name); });
  const T_Keyboard_Layout_Handler previous = Install_Keyboard_Layout_Handler();
  EXPECT_TRUE(previous) << "the handler set before is handed back";
  Set_Keyboard_Language(ARABIC);
  Set_Keyboard_Language(LATIN);
  EXPECT_TRUE(asked.empty());
  Set_Keyboard_Layout_Handler(nullptr);
}

}  // namespace
}  // namespace vdo
