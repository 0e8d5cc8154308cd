// Speed buttons: the short cut in both forms, the veto of Before_Click,
// and a click that leaves the focus where it was.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "controls/base/speed_button.h"

namespace vdo {
namespace {

TEST(Speed_Button, Short_Cut_Both_Ways) {
  O_CustomSpeedBtn button;
  button.SetShortCut(0x6046);
  EXPECT_EQ(button.Key(), 0x46);
  EXPECT_EQ(button.Shift(), kShiftCtrl | kShiftShift);
  EXPECT_EQ(button.GetShortCut(), 0x6046);
  EXPECT_EQ(button.Short_Cut_Sequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  button.SetShortCut(0x8000 | 112);  // Alt+F1
  EXPECT_EQ(button.Shift(), kShiftAlt);
  EXPECT_EQ(button.Short_Cut_Sequence(), QKeySequence(Qt::ALT | Qt::Key_F1));
  O_CustomSpeedBtn copy;
  copy.Assign(button);
  EXPECT_EQ(copy.GetShortCut(), 0x8000 | 112);
}

TEST(Speed_Button, Before_Click_Can_Veto) {
  struct Case {
    const char* name;
    T_Logic before_sets;
    const char* expected;  // the events that ran, in order
  };
  const Case cases[] = {{"allowed", kLogicTrue, "before click after "}, {"vetoed", kLogicFalse, "before "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_CustomSpeedBtn button;
    std::string log;
    button.SetBefore_Click([&](T_Logic& ok) { log += "before ", ok = c.before_sets; });
    button.SetOnClick([&](void*) { log += "click "; });
    button.SetAfter_Click([&](T_Logic&) { log += "after "; });
    button.Click_Button();
    EXPECT_EQ(log, c.expected);
  }
  // Without logical events the click is the plain one.
  O_CustomSpeedBtn plain;
  int clicks = 0;
  plain.SetOnClick([&](void* sender) { clicks += sender == &plain; });
  plain.Click_Button();
  EXPECT_EQ(clicks, 1);
}

TEST(Speed_Button, A_Mouse_Click_Takes_No_Focus) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* button = new O_CustomSpeedBtn(&window);
  button->setGeometry(100, 0, 24, 24);
  int clicks = 0;
  button->SetOnClick([&](void*) { ++clicks; });
  window.show();
  window.activateWindow();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace vdo
