// The check box control: a click into both buffers, always a logic value,
// displayed boxes disabled, and grabs in English and Arabic.
#include "controls/edits/check_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include "core/codec.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Drives the check box at three levels: real mouse clicks on its inner widget, direct SetChecked
// calls, and pixels read from grabs. A click reaches the buffers by itself, while a state set in
// code is carried there by DoScreen2Buffer before the tests read it back. Each case builds its own
// control, so no state passes from one to the next.
TEST(Check_Box, AClickSetsBothBuffersAndFiresOnce) {
  // Columns: single value, buffers after a click.
  for (T_Logic single : {kLogicFalse, kLogicTrue}) {
    SCOPED_TRACE(single);
    Test_Screen screen;
    auto* box = new O_CHECKBOX(&screen);
    box->SetSingle_Value(single);
    box->setGeometry(5, 5, 150, 20);
    int changes = 0;
    box->SetOnChangeValue([&](O_PreControl*) { ++changes; });
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QTest::mouseClick(box->Check(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(box->GetLValue()->AsText(), "1");
    EXPECT_EQ(box->GetAValue()->AsText(), "1");
    EXPECT_EQ(changes, 1);
    // Changes the buffer behind the ticked box: with a single value, Checked() has to follow the
    // buffer and not the earlier click.
    box->GetLValue()->SetAsText("0");
    if (single == kLogicTrue) {
      EXPECT_FALSE(box->Checked()) << "the buffer shows itself";
    }
  }
}

TEST(Check_Box, AlwaysALogicValue) {
  O_CHECKBOX box;
  box.SetData_Type(IS_TEXT);
  EXPECT_EQ(box.Data_Type(), IS_LOGIC);
  box.SetChecked(true);
  box.DoScreen2Buffer();
  EXPECT_EQ(box.AsLogic(), kLogicTrue);
  EXPECT_EQ(box.GetLValue()->AsText(), "1");
  box.SetChecked(false);
  // An unticked box must store "0", not leave the "1" of the previous pass.
  box.DoScreen2Buffer();
  EXPECT_EQ(box.GetLValue()->AsText(), "0");
}

TEST(Check_Box, ModesDisableOrHideTheBox) {
  // Columns: mode, box enabled, box hidden.
  struct Case {
    T_Control_Mode mode;
    bool enabled;
    bool hidden;
  };
  const Case cases[] = {{CONTROL_IS_EDITED, true, false},
                        {CONTROL_IS_DISPLAYED, false, false},
                        {CONTROL_IS_ALWAYS_DISPLAYED, false, false},
                        {CONTROL_IS_DISPLAYED_NON_STOP, false, false},
                        {CONTROL_IS_HIDDEN, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Ctrl_Mode2Text(c.mode));
    O_CHECKBOX box;
    box.SetCtrl_Mode(c.mode);
    EXPECT_EQ(box.Check()->isEnabled(), c.enabled);
    // isHidden reports an explicit hide; isVisible would be false for each mode, since the box is
    // never shown here.
    EXPECT_EQ(box.Check()->isHidden(), c.hidden);
  }
}

TEST(Check_Box, GrabsPutTheBoxAtTheReadingStart) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  struct Case {
    T_Language language;
    const char* file;
    bool right;
  };
  const Case cases[] = {{LATIN, "check_box_en.png", false}, {ARABIC, "check_box_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(180, 30);
    auto* box = new O_CHECKBOX(&screen);
    box->setGeometry(5, 5, 170, 20);
    // The Arabic caption goes in as code page 1256 bytes, and the check below expects it back as
    // Unicode text.
    box->Caption().Assign(Utf8_To_Cp1256("مفعل"), "Active");
    box->SetLanguage(c.language);
    box->on_activate_form();
    box->SetChecked(true);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const QImage image = box->grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    EXPECT_EQ(box->Check()->text(), c.right ? QString::fromUtf8("مفعل") : QString("Active"));
    // The ink of the box and its text hugs the reading start.
    int first = -1;
    int last = -1;
    // Columns run left to right, so the first dark one is kept and the last is overwritten up to
    // the rightmost.
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 140) {
          if (first < 0) first = x;
          last = x;
        }
    // Without ink both stay -1, and the English comparison would pass on a blank image: -1 < 170
    // for a width of 170.
    ASSERT_GE(first, 0);
    if (c.right) {
      // Compares the blank margins: ink in columns 100 to 165 of 170 leaves 4 on the right against
      // 100 on the left.
      EXPECT_LT(image.width() - 1 - last, first);
    } else {
      EXPECT_LT(first, image.width() - 1 - last);
    }
  }
}

}  // namespace
}  // namespace vdo
