// The memo control: no tab or line break typed, two texts kept across the
// language switch, lines added to one language, modes, and grabs.
#include "controls/edits/memo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "core/codec.h"
#include "kit/test_screen.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A memo on a shown test screen, focused.
struct Memo_Screen {
  Memo_Screen() : memo(new O_MEMO(&screen)) {
    screen.resize(260, 80);
    memo->setGeometry(5, 5, 250, 70);
    memo->SetLanguage(LATIN);
    screen.show();
    // Focus waits for the window to become active. If that fails, no focus is set, which the first
    // test checks before it types.
    if (QTest::qWaitForWindowActive(&screen)) memo->Memo()->setFocus();
  }
  // Declared before memo because members are built in the order of their declaration, and the memo
  // is constructed on the screen.
  Test_Screen screen;
  O_MEMO* memo;
};

TEST(Memo, EnterAndTabInsertNothing) {
  Memo_Screen s;
  ASSERT_TRUE(s.memo->Memo()->hasFocus());
  QTest::keyClicks(s.memo->Memo(), "ab");
  QTest::keyClick(s.memo->Memo(), Qt::Key_Return);
  QTest::keyClick(s.memo->Memo(), Qt::Key_Enter);
  QTest::keyClicks(s.memo->Memo(), "c");
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "abc");
  // memo_astext closes the line with a carriage return and line feed that the box itself does not
  // show. A break let in by Return or Enter would split "ab" from "c" here.
  EXPECT_EQ(s.memo->memo_astext(), "abc\r\n");
  QTest::keyClick(s.memo->Memo(), Qt::Key_Tab);
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "abc");
}

TEST(Memo, TheLanguageSwitchKeepsBothTexts) {
  Memo_Screen s;
  QTest::keyClicks(s.memo->Memo(), "latin");
  s.memo->SetLanguage(ARABIC);
  // The switch puts the other language's text in the box, and that one is still empty. The typing
  // that follows goes into it, not into the Latin text.
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "");
  EXPECT_EQ(s.memo->Memo()->layoutDirection(), Qt::RightToLeft);
  QTest::keyClicks(s.memo->Memo(), "arabic");
  s.memo->SetLanguage(LATIN);
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "latin");
  s.memo->SetLanguage(ARABIC);
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "arabic");
  // Arabic is in the box at this point, so the Latin text is read while it is not the one
  // displayed.
  EXPECT_EQ(s.memo->GetLValue()->AsText(), "latin\r\n");
}

TEST(Memo, LinesGoToOneLanguage) {
  // add_atext writes the first language's text. The test needs that to be Arabic, because the memo
  // starts in Latin and must not show the added lines.
  ASSERT_EQ(Get_First_Language(), ARABIC);
  Memo_Screen s;
  s.memo->add_atext("one");
  s.memo->add_atext("two");
  EXPECT_EQ(s.memo->GetLValue()->AsText(), "") << "the second text is untouched";
  EXPECT_EQ(s.memo->Memo()->toPlainText(), "") << "nothing shown in the other language";
  s.memo->add_ltext("three");
  EXPECT_EQ(s.memo->memo_astext(), "three\r\n");
  s.memo->SetLanguage(ARABIC);
  TStringList lines;
  // The list is filled from the language in the box, so the two lines added above come out only
  // after the switch.
  s.memo->fill2stringlist(lines);
  EXPECT_EQ(lines, (TStringList{"one", "two"}));
  // Filling replaces the text: "one" and "two" are gone from the result below.
  s.memo->fill_from_stringlist({"x", "y"});
  EXPECT_EQ(s.memo->GetAValue()->AsText(), "x\r\ny\r\n");
}

TEST(Memo, ModesAndTheAlwaysModesLeaveTheBox) {
  // Columns: mode set after a displayed one, read-only, hidden, control
  // enabled.
  struct Case {
    T_Control_Mode mode;
    bool read_only;
    bool hidden;
    bool enabled;
  };
  const Case cases[] = {{CONTROL_IS_EDITED, false, false, true},
                        {CONTROL_IS_ALWAYS_EDITED, true, false, true},
                        {CONTROL_IS_DISPLAYED_NON_STOP, true, false, false},
                        {CONTROL_IS_HIDDEN, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Ctrl_Mode2Text(c.mode));
    O_MEMO memo;
    // The displayed mode makes the box read-only first. A row expecting false proves that its mode
    // clears the flag, while CONTROL_IS_ALWAYS_EDITED expects true because it leaves the flag as
    // it was.
    memo.SetCtrl_Mode(CONTROL_IS_DISPLAYED);
    EXPECT_TRUE(memo.Memo()->isReadOnly());
    memo.SetCtrl_Mode(c.mode);
    EXPECT_EQ(memo.Memo()->isReadOnly(), c.read_only);
    // isHidden reads the box's own flag, so it can tell the rows apart although the memo is never
    // shown; isVisible would be false for them all.
    EXPECT_EQ(memo.Memo()->isHidden(), c.hidden);
    EXPECT_EQ(memo.isEnabled(), c.enabled);
  }
}

TEST(Memo, GrabsInBothLanguages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  struct Case {
    T_Language language;
    const char* file;
    bool rtl;
  };
  const Case cases[] = {{LATIN, "memo_en.png", false}, {ARABIC, "memo_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(260, 70);
    auto* memo = new O_MEMO(&screen);
    memo->setGeometry(5, 5, 250, 60);
    memo->Caption().Assign(Utf8_To_Cp1256("ملاحظات"), "Notes");
    memo->SetCaption_Width(70);
    // The memo takes code page 1256 with "\r\n" between lines; the box gives the same text back as
    // Unicode with "\n", as compared below.
    memo->GetAValue()->SetAsText(Utf8_To_Cp1256("سطر أول\r\nسطر ثان"));
    memo->GetLValue()->SetAsText("First line\r\nSecond line");
    memo->SetLanguage(c.language);
    memo->on_activate_form();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const QImage image = memo->grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    EXPECT_EQ(memo->Memo()->toPlainText(),
              c.rtl ? QString::fromUtf8("سطر أول\nسطر ثان") : QString("First line\nSecond line"));
    const int label = memo->Label()->geometry().center().x();
    const int box = memo->Memo()->geometry().center().x();
    EXPECT_EQ(label > box, c.rtl) << "the caption at the reading start";
    const QScrollBar* bar = memo->Memo()->verticalScrollBar();
    // The scroll bar sits in a container inside the box, so its own x is not measured from the
    // box. It is mapped before being compared with half the box's width.
    const int bar_x = bar->mapTo(memo->Memo(), QPoint(0, 0)).x();
    EXPECT_EQ(bar_x < memo->Memo()->width() / 2, c.rtl) << "the scroll bar on the left right to left";
  }
}

}  // namespace
}  // namespace vdo
