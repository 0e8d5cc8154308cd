// An exception escaping an event handler: caught where the application
// dispatches the event, one line in the error log, one message, and the
// program goes on with the next event.
#include "controls/base/event_guard.h"

#include "controls/base/control_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "core/obj_list.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

// A control whose key handler throws on F9, as a list does on a bad index.
class Throwing_Control : public O_abs_Control {
 public:
  int pressed = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++pressed;
    if (event->key() == Qt::Key_F9) throw std::out_of_range("list index 7 out of range");
    O_abs_Control::keyPressEvent(event);
  }
};

struct Log_Recorder : Core_Test_Services {
  std::vector<TStringList> entries;
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    entries.push_back(lines);
    return 0;
  }
};

TEST(Event_Guard, EscapingExceptionIsLoggedShownAndTheProgramGoesOn) {
  Core_Test_Scope scope;
  Log_Recorder log;
  Register_Core_Test_Services(&log);
  Main_Data().env_type = etdesktop;
  Message_Recorder messages;

  Throwing_Control widget;
  widget.SetName("Thrower");
  QTest::keyClick(&widget, Qt::Key_F9);
  QTest::keyClick(&widget, Qt::Key_A);
  EXPECT_EQ(widget.pressed, 2);

  ASSERT_EQ(log.entries.size(), 1u);
  ASSERT_EQ(log.entries[0].size(), 1u);
  EXPECT_NE(log.entries[0][0].find("THROWER"), std::string::npos) << log.entries[0][0];
  EXPECT_NE(log.entries[0][0].find("list index 7 out of range"), std::string::npos) << log.entries[0][0];
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(messages.boxes[0].text.find("list index 7 out of range"), std::string::npos);
}

TEST(Event_Guard, TheTestProgramRunsOnTheSystemsApplication) {
  // Widgets other than the system's controls are guarded by it.
  EXPECT_NE(dynamic_cast<O_Application*>(QCoreApplication::instance()), nullptr);
}

TEST(Event_Guard, GuardedCallReportsAndSaysSo) {
  Core_Test_Scope scope;
  Log_Recorder log;
  Register_Core_Test_Services(&log);
  Message_Recorder messages;
  EXPECT_TRUE(Run_Guarded("fine", [] {}));
  EXPECT_FALSE(Run_Guarded("a handler", [] { throw 42; }));
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0][0], "Unhandled exception in a handler: an exception of an unknown kind");
}

}  // namespace
}  // namespace vdo
