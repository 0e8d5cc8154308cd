// The services the controls use: the key table both ways, the modal runner
// with the test driver, the process-wide defaults, and how a control finds
// its screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "controls/base/custom_control.h"
#include "controls/services/key_table.h"
#include "controls/services/modal_runner.h"
#include "controls/services/process.h"
#include "controls/services/screen.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/modal_driver.h"
#include "core/predicates.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// The tests go from plain conversions to objects that need a surrounding set-up. Keys are
// converted from Qt to a virtual key, passed to the core for an action, and converted back.
// Dialogs are run by Run_Modal while a driver, scripted beforehand, plays the user. The process
// services are first asked with their defaults in place, then with a partial replacement that is
// registered and removed again. Last, a control is looked up from outside any screen and from
// inside a nested panel.
TEST(Key_Table, QtKeysAndVirtualKeysBothWays) {
  // Columns: Qt key and modifiers; virtual key and shift state; the action
  // the core gives it.
  struct Case {
    const char* name;
    int qt;
    Qt::KeyboardModifiers modifiers;
    T_Virtual_Key vk;
    T_Key_Action action;
  };
  // A modifier changes the action: F5 alone fires the search, but with Ctrl or Alt it is an
  // ordinary key. The keypad modifier changes the code itself: keypad * is 106, while * typed with
  // Shift is the 8 key, and keypad 7 is 103 and not '7'.
  const Case cases[] = {
      {"F5", Qt::Key_F5, Qt::NoModifier, {116, kShiftNone}, kaFireSearch},
      {"Ctrl+F5", Qt::Key_F5, Qt::ControlModifier, {116, kShiftCtrl}, kaOtherKey},
      {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, {32, kShiftShift}, kaOtherKey},
      {"Alt+F5", Qt::Key_F5, Qt::AltModifier, {116, kShiftAlt}, kaOtherKey},
      {"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, {'Q', kShiftCtrl | kShiftShift}, kaOtherKey},
      {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, {106, kShiftNone}, kaOtherKey},
      {"keypad 7", Qt::Key_7, Qt::KeypadModifier, {103, kShiftNone}, kaOtherKey},
      {"F8", Qt::Key_F8, Qt::NoModifier, {119, kShiftNone}, kaFireForm},
      {"Enter", Qt::Key_Return, Qt::NoModifier, {13, kShiftNone}, kaNEXT},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, {13, kShiftShift}, kaPREV},
      {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, {'N', kShiftCtrl}, kaInsertRow},
      {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, {34, kShiftCtrl}, kaBottom},
      {"Alt+Insert", Qt::Key_Insert, Qt::AltModifier, {45, kShiftAlt}, kaChangeCaption},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, {46, kShiftNone}, kaOtherKey},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, {27, kShiftNone}, kaOtherKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const T_Virtual_Key vk = Virtual_Key_Of(c.qt, c.modifiers);
    EXPECT_EQ(vk.key, c.vk.key);
    EXPECT_EQ(vk.shift, c.vk.shift);
    // The lookup gets its own copy of the code, so vk stays as converted for the way back.
    int key = vk.key;
    EXPECT_EQ(Key2Key_Action(key, vk.shift), c.action);
    const T_Qt_Key back = Qt_Key_Of(vk);
    EXPECT_EQ(back.key, c.qt == Qt::Key_Return ? int(Qt::Key_Return) : c.qt);
    EXPECT_EQ(back.modifiers, c.modifiers);
    // A key event of the same key gives the same code.
    QKeyEvent event(QEvent::KeyPress, c.qt, c.modifiers);
    EXPECT_EQ(Virtual_Key_Of(event), vk);
  }
}

TEST(Key_Table, SymbolsTypedWithShiftAreTheirKeyWithShift) {
  EXPECT_EQ(Virtual_Key_Of(Qt::Key_Asterisk, Qt::ShiftModifier), (T_Virtual_Key{'8', kShiftShift}));
  // The symbol itself implies Shift: the result carries kShiftShift although no modifier was
  // passed in.
  EXPECT_EQ(Virtual_Key_Of(Qt::Key_Underscore, Qt::NoModifier), (T_Virtual_Key{189, kShiftShift}));
  EXPECT_EQ(Virtual_Key_Of(Qt::Key_Backtab, Qt::ShiftModifier), (T_Virtual_Key{key::kTab, kShiftShift}));
  EXPECT_EQ(Virtual_Key_Of(0x0628, Qt::NoModifier).key, 0);  // an Arabic letter has no code
  // The way back yields the key and not the symbol, so * typed with Shift returns as Key_8 and
  // does not round-trip.
  EXPECT_EQ(Qt_Key_Of({'8', kShiftShift}).key, Qt::Key_8);
}

// A dialog with a line edit and OK / Cancel.
class Ask_Dialog : public QDialog {
 public:
  Ask_Dialog() {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // The button box only emits signals; without these two connections OK and Cancel would not
    // close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ok = buttons->button(QDialogButtonBox::Ok);
  }
  // Both pointers refer to widgets owned by the dialog through their Qt parents, so they are valid
  // only as long as it lives.
  QLineEdit* edit;
  QPushButton* ok;
};

TEST(Modal_Runner, DrivenDialogReturnsItsResult) {
  Modal_Driver driver;
  // Steps are used up in order, one for each dialog run. They must be queued first, because
  // Run_Modal does not return until the dialog closes. The cast holds because the first dialog run
  // is an Ask_Dialog.
  driver.then([](QDialog& dialog) {
    auto& ask = static_cast<Ask_Dialog&>(dialog);
    QTest::keyClicks(ask.edit, "AB12");
    QTest::mouseClick(ask.ok, Qt::LeftButton);
  });
  // Escape makes a QDialog reject, which gives the second run its result.
  driver.then([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  Ask_Dialog first;
  EXPECT_EQ(Run_Modal(first), QDialog::Accepted);
  EXPECT_EQ(first.edit->text(), "AB12");
  Ask_Dialog second;
  EXPECT_EQ(Run_Modal(second), QDialog::Rejected);
  // No step is left for this one. The driver must still end it, as a rejection, or the test would
  // hang; the run is counted all the same, making 3.
  Ask_Dialog unscripted;
  EXPECT_EQ(Run_Modal(unscripted), QDialog::Rejected);
  EXPECT_FALSE(unscripted.isVisible());
  EXPECT_EQ(driver.runs, 3);
}

TEST(Process_Services, DefaultsAnswerAsAnUnknownSession) {
  Core_Test_Scope scope;
  struct Services : Core_Test_Services {
    std::string interval;
    std::string Get_Main_Param_Text(const std::string&, const std::string& id) override {
      return id == "SYS_BAREED_INTERVAL" ? interval : "";
    }
  } services;
  Register_Core_Test_Services(&services);
  O_Process_Services& process = Process_Services();
  // Columns: SYS_BAREED_INTERVAL, the polling interval in milliseconds.
  const std::pair<const char*, int> intervals[] = {
      {"", 180000}, {"0", 180000}, {"2", 120000}, {"0.5", 30000}, {"0.00001", 180000}};
  // Minutes times 60000: 2 gives 120000 and 0.5 gives 30000. Empty, 0 and 0.00001, which would be
  // 0.6 ms, fall back to three minutes. The parameter changes between calls on one object, so it
  // has to be read anew each time.
  for (const auto& [minutes, ms] : intervals) {
    services.interval = minutes;
    EXPECT_EQ(process.Bareed_Poll_Interval("S"), ms) << minutes;
  }
  EXPECT_EQ(process.Bareed_Unread_Count("S"), 0);
  EXPECT_FALSE(process.Begin_Print_Job());
  EXPECT_EQ(process.Create_Form_By_Id("ITEM"), nullptr);
  // A starting value that shows the failed call leaves the caller's key untouched.
  std::string key = "kept";
  EXPECT_EQ(process.Show_Drill_Down_Form("S", ARABIC, "01", "01", "01", "ITEM", "ITEM", key), kErr_No_Drill_Down_Form);
  EXPECT_EQ(key, "kept");
  EXPECT_EQ(process.Release_Dict_Locks("S", "ITEM", "TITEM"), 0);

  // Overrides a single answer; the others come from the base class, so the interval is still
  // 180000 below.
  struct Mail : O_Process_Services {
    int Bareed_Unread_Count(const std::string&) override { return 3; }
  } mail;
  O_Process_Services* previous = Register_Process_Services(&mail);
  // Asked through Process_Services() again, because the reference taken earlier still points to
  // the defaults.
  EXPECT_EQ(Process_Services().Bareed_Unread_Count("S"), 3);
  EXPECT_EQ(Process_Services().Bareed_Poll_Interval("S"), 180000);
  // mail is a local object, so it must be unregistered before the test ends or the global pointer
  // would dangle.
  Register_Process_Services(previous);
}

TEST(Screen_Lookup, AControlFindsItsScreenUpItsParents) {
  // With no parent to climb to, the lookups give null, the control is not active and its full name
  // is empty.
  O_CustomControl alone;
  EXPECT_EQ(Get_Parent_preForm(&alone), nullptr);
  EXPECT_EQ(Get_Parent_O_Form(&alone), nullptr);
  EXPECT_EQ(alone.Is_Active_Control(), kLogicFalse);
  EXPECT_EQ(alone.Full_Ctrl_Name(), "");

  Test_Screen screen;
  screen.SetName("TITEM");
  // An extra level, so the lookup has to climb past the direct parent. Declared after the screen,
  // the panel is destroyed first and leaves its parent before the screen deletes its children.
  QWidget panel(&screen);
  auto* control = new O_CustomControl(&panel);
  control->SetName("Code");
  EXPECT_EQ(Get_Parent_preForm(control), &screen);
  EXPECT_EQ(Get_Parent_O_Form(control), &screen);
  EXPECT_EQ(Get_Owner_Abs_Form(control), &screen);
  EXPECT_EQ(Get_Parent_Form(control), &screen);
  // The name was set as "Code" but comes back in upper case, joined to the screen's name.
  EXPECT_EQ(control->Full_Ctrl_Name(), Join_Full_Name("TITEM", "CODE"));
}

}  // namespace
}  // namespace vdo
