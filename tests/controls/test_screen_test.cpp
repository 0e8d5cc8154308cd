// The kit's test screen routes keys as the forms engine will: the focused
// control and its parents first, then the screen, where Tab and Enter move
// on over the framework controls that take the focus.
#include "kit/test_screen.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

namespace vdo {
namespace {

// A data control around a line edit; it handles F8 itself.
class Edit_Control : public O_CustomControl {
 public:
  explicit Edit_Control(QWidget* parent) : O_CustomControl(parent), edit(new QLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    setFocusProxy(edit);
  }
  QLineEdit* edit;
  int f8 = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F8) {
      ++f8;
      return;
    }
    O_CustomControl::keyPressEvent(event);
  }
};

TEST(Test_Screen, KeysReachTheControlFirstAndTabAndEnterMoveOn) {
  Test_Screen screen;
  auto* layout = new QHBoxLayout(&screen);
  auto* first = screen.add(new Edit_Control(&screen));
  auto* skipped = screen.add(new Edit_Control(&screen));
  auto* last = screen.add(new Edit_Control(&screen));
  for (Edit_Control* c : {first, skipped, last}) layout->addWidget(c);
  skipped->Disable_Ctrl();
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  first->edit->setFocus();
  ASSERT_TRUE(first->edit->hasFocus());

  QTest::keyClick(first->edit, Qt::Key_Tab);
  EXPECT_TRUE(last->edit->hasFocus());
  EXPECT_TRUE(screen.Last_Focus_Forward());
  QTest::keyClick(last->edit, Qt::Key_Return);
  EXPECT_TRUE(first->edit->hasFocus());
  QTest::keyClick(first->edit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(last->edit->hasFocus());
  EXPECT_FALSE(screen.Last_Focus_Forward());
  EXPECT_EQ(screen.Active_Framework_Control(), last);
  EXPECT_EQ(last->Is_Active_Control(), kLogicTrue);

  // F8 stops at the control; F5 goes on to the screen.
  screen.keys.clear();
  QTest::keyClick(last->edit, Qt::Key_F8);
  QTest::keyClick(last->edit, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(last->f8, 1);
  // The screen also sees the Ctrl key pressed before F5.
  const std::vector<T_Virtual_Key> want = {{key::kControl, kShiftCtrl}, {key::kF5, kShiftCtrl}};
  EXPECT_EQ(screen.keys, want);
}

}  // namespace
}  // namespace vdo
