// Display boxes: the modes they take, where the value stands in the box in
// both directions, the calendar of a date box, what a new value repaints,
// and pictures in both languages.
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/base/pre_control.h"
#include "controls/edits/display_box.h"
#include "controls/paint/colors.h"
#include "core/codec.h"
#include "core/globals.h"
#include "kit/core_test_scope.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// ARABIC, the first language, reads right to left; LATIN left to right.
class Display_Box_Test : public ::testing::Test {
 protected:
  // Runs before each test's own body, so boxes built there already see these two directions. The
  // values are the fixture's whole convention: 0 is set for the language that reads right to left
  // and 1 for the one that reads left to right.
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_ = Set_Main_Sys_Params(&params_);
  }
  // params_ dies with the fixture, so the pointer installed in SetUp has to be replaced by the
  // earlier one before that happens.
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  // Declared first, so it is constructed before params_ and destroyed after it.
  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

// Only children are asked for, not the window background, so whatever the widget leaves unpainted
// keeps the white of the fill. Without the fill a new QImage holds undefined pixels.
QImage Picture_Of(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The first and last column inside the rectangle holding a pixel that is
// not the colour of the rectangle's first pixel.
std::pair<int, int> Ink_Columns(const QImage& image, const TRect& r) {
  // The top left pixel decides what counts as background, so the caller must pass a rectangle
  // whose corner touches neither frame nor text. Right and Bottom are exclusive.
  const QRgb fill = image.pixel(r.Left, r.Top);
  // With no ink at all the result stays {r.Right, -1}, so last is below first and the caller can
  // tell an empty box from a painted one.
  int first = r.Right;
  int last = -1;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (image.pixel(x, y) != fill) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST_F(Display_Box_Test, TakesOnlyTheDisplayedAndHiddenModes) {
  QWidget parent;
  // Columns: mode asked, mode after, visible after (the box shown first).
  struct Case {
    T_Control_Mode asked;
    T_Control_Mode after;
    bool visible;
  };
  const Case cases[] = {
      {CONTROL_IS_EDITED, CONTROL_IS_DISPLAYED_NON_STOP, true},
      {CONTROL_IS_DISPLAYED, CONTROL_IS_DISPLAYED_NON_STOP, true},
      {CONTROL_IS_ALWAYS_EDITED, CONTROL_IS_DISPLAYED_NON_STOP, true},
      {CONTROL_IS_HIDDEN, CONTROL_IS_HIDDEN, false},
      {CONTROL_IS_ALWAYS_HIDDEN, CONTROL_IS_ALWAYS_HIDDEN, false},
  };
  for (const Case& c : cases) {
    // A fresh box for each row, so no mode carries over from the row before.
    O_Display_Edit box(&parent);
    box.show();
    EXPECT_EQ(box.GetCtrl_Mode(), CONTROL_IS_DISPLAYED_NON_STOP);
    EXPECT_EQ(box.Ctrl_Org_Mode(), CONTROL_IS_DISPLAYED_NON_STOP);
    box.SetCtrl_Mode(c.asked);
    EXPECT_EQ(box.GetCtrl_Mode(), c.after) << enum_name(c.asked);
    // The parent is never shown, so isVisible() would be false in every row; isHidden() reports
    // only whether the box itself was hidden.
    EXPECT_EQ(!box.isHidden(), c.visible) << enum_name(c.asked);
  }
}

TEST_F(Display_Box_Test, NumberStandsRightInBothDirectionsTextAtTheReadingStart) {
  QWidget parent;
  parent.resize(300, 40);
  // Columns: language, number box; where the ink must stand.
  for (T_Language language : {LATIN, ARABIC}) {
    for (bool number : {true, false}) {
      std::unique_ptr<O_Custom_Display_Edit> box;
      if (number) {
        box = std::make_unique<O_Display_Num_Edit>(&parent);
        box->SetDecimals(2);
      } else {
        box = std::make_unique<O_Display_Edit>(&parent);
      }
      box->setGeometry(20, 5, 240, 22);
      box->SetEdit_Width(140);
      box->SetLanguage(language);
      if (number) {
        // With two decimals set, 1234.5 is padded to "1234.50"; the text is checked before the
        // picture so that a formatting error is not mistaken for a placing error.
        box->SetAsNum(1234.5L);
        EXPECT_EQ(box->Display_Text(), "1234.50");
      } else {
        box->SetAsText("ABC");
      }
      const QImage image = Picture_Of(*box);
      const TRect b = box->Box_Rect();
      // Two pixels are cut from each side to keep the frame out of the ink search and to let the
      // first pixel be plain fill.
      const TRect inside{b.Left + 2, b.Top + 2, b.Right - 2, b.Bottom - 2};
      const auto [first, last] = Ink_Columns(image, inside);
      const std::string name = enum_name(language) + (number ? " number" : " text");
      ASSERT_GE(last, first) << name;
      // Of the four combinations only Latin text is expected at the left; a number stays at the
      // right in Latin too.
      const bool at_right = number || language == ARABIC;
      if (at_right) {
        // The ink must end within 6 pixels of one edge and also keep more than 40 pixels from the
        // other, so centred text or ink across the whole box fails.
        EXPECT_GE(last, inside.Right - 6) << name;
        EXPECT_GT(first, inside.Left + 40) << name;
      } else {
        EXPECT_LE(first, inside.Left + 6) << name;
        EXPECT_LT(last, inside.Right - 40) << name;
      }
    }
  }
}

TEST_F(Display_Box_Test, BoxLiesOnTheSideAwayFromTheCaption) {
  QWidget parent;
  parent.resize(300, 40);
  O_Display_Edit box(&parent);
  box.setGeometry(0, 0, 200, 20);
  box.SetEdit_Width(120);
  box.SetLanguage(LATIN);
  // The control is 200 wide and the box 120, so the box starts at 200 - 120 = 80, after the
  // caption, and its right side is one short of the control's width.
  EXPECT_EQ(box.Box_Rect().Left, 80);
  EXPECT_EQ(box.Box_Rect().Right, 199);
  box.SetLanguage(ARABIC);
  // Mirrored, the box starts at the shadow depth rather than at 0, and its right side equals the
  // edit width.
  EXPECT_EQ(box.Box_Rect().Left, Get_Global_Defaults().Shadow_Depth());
  EXPECT_EQ(box.Box_Rect().Right, 120);
}

TEST_F(Display_Box_Test, DateBoxTakesTheApplicationsCalendar) {
  for (T_Date_Type type : {HEJRY, GREGORIAN}) {
    // Set before the box is constructed, because the first expectation reads the calendar without
    // any call on the box.
    Main_Data().Date_Type = type;
    O_Display_Date_Edit box;
    EXPECT_EQ(box.Date_Type(), type);
    EXPECT_EQ(box.Date_Format(), DD_MM_YY);
    // The opposite calendar is put in first, so finding `type` again can only be the work of
    // SetDate_Type_Original.
    box.SetDate_Type(type == HEJRY ? GREGORIAN : HEJRY);
    box.SetDate_Type_Original(kLogicTrue);
    EXPECT_EQ(box.Date_Type(), type) << "the definition's flag again";
  }
  Main_Data().Date_Type = GREGORIAN;
  O_Display_Date_Edit box;
  box.SetLanguage(LATIN);
  box.SetAsDate("2026-03-07");
  // The value goes in as year-month-day and comes out day first, with all four digits of the year.
  EXPECT_EQ(box.Display_Text(), "07-03-2026");
}

// Records the regions it is asked to paint.
class Recording_Box : public O_Display_Edit {
 public:
  using O_Display_Edit::O_Display_Edit;
  std::vector<QRect> painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // rect() is the bounding rectangle of the region to paint, in the box's own coordinates, the
    // same ones Box_Rect() is compared in below.
    painted.push_back(event->rect());
    O_Display_Edit::paintEvent(event);
  }
};

TEST_F(Display_Box_Test, NewValueRepaintsOnlyTheBox) {
  QWidget parent;
  parent.resize(300, 40);
  Recording_Box box(&parent);
  box.setGeometry(10, 10, 200, 20);
  box.SetEdit_Width(120);
  box.SetLanguage(LATIN);
  parent.show();
  // Paint events reach only an exposed window. The paints of this first showing are then processed
  // and cleared, so that what is recorded later comes from the new value.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QCoreApplication::processEvents();
  box.painted.clear();

  box.SetAsText("new value");
  QCoreApplication::processEvents();
  ASSERT_FALSE(box.painted.empty());
  const TRect b = box.Box_Rect();
  // One pixel in from each side: neither the frame nor the caption area left of the box may be
  // repainted.
  const QRect inside(b.Left + 1, b.Top + 1, b.Width() - 2, b.Height() - 2);
  for (const QRect& r : box.painted) EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width();

  box.painted.clear();
  // The list is cleared before hiding, so neither the hiding nor the value set afterwards may
  // cause a paint.
  box.SetCtrl_Mode(CONTROL_IS_HIDDEN);
  box.SetAsText("hidden");
  QCoreApplication::processEvents();
  EXPECT_TRUE(box.painted.empty());
}

TEST_F(Display_Box_Test, DefaultsMessageTakesTheDisplayedEditColour) {
  O_Display_Edit box;
  box.SetColor(kClWhite);
  // The box was never told to use the defaults, so this also shows that it does so from
  // construction. With the flag off, the same message leaves white in place.
  Send_Defaults_Changed(&box);
  EXPECT_EQ(box.GetColor(), Get_Global_Defaults().Disable_Edit_Color());
  box.SetUseDefaults(false);
  box.SetColor(kClWhite);
  Send_Defaults_Changed(&box);
  EXPECT_EQ(box.GetColor(), kClWhite);
}

TEST_F(Display_Box_Test, GrabsInBothLanguages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    QWidget parent;
    parent.resize(300, 90);
    auto* name = new O_Display_Text_Edit(&parent);
    auto* amount = new O_Display_Num_Edit(&parent);
    auto* date = new O_Display_Date_Edit(&parent);
    // The source literals are UTF-8 while the controls hold cp1256, so each Arabic text is
    // converted on the way in.
    name->Caption().SetAText(Utf8_To_Cp1256("الاسم"));
    name->Caption().SetLText("Name");
    amount->Caption().SetAText(Utf8_To_Cp1256("المبلغ"));
    amount->Caption().SetLText("Amount");
    date->Caption().SetAText(Utf8_To_Cp1256("التاريخ"));
    date->Caption().SetLText("Date");
    int top = 5;
    for (O_Custom_Display_Edit* box : {static_cast<O_Custom_Display_Edit*>(name), static_cast<O_Custom_Display_Edit*>(amount),
                                       static_cast<O_Custom_Display_Edit*>(date)}) {
      box->setGeometry(10, top, 280, 22);
      box->SetEdit_Width(180);
      // All boxes start in Latin and get the language under test only after their values are in,
      // so the Arabic picture also covers a change of direction on filled boxes.
      box->SetLanguage(LATIN);
      top += 28;
    }
    name->SetAText(Utf8_To_Cp1256("محمد علي"));
    name->SetLText("Mohamed Ali");
    amount->SetDecimals(2);
    amount->SetAsNum(1234.5L);
    date->SetAsDate("2026-03-07");
    for (O_Custom_Display_Edit* box : {static_cast<O_Custom_Display_Edit*>(name), static_cast<O_Custom_Display_Edit*>(amount),
                                       static_cast<O_Custom_Display_Edit*>(date)})
      box->SetLanguage(language);
    parent.show();
    parent.grab().toImage().save(QString(VDO_CONTROLS_GRAB_DIR "/display_boxes_") + (language == ARABIC ? "ar" : "en") +
                                 ".png");
  }
}

}  // namespace
}  // namespace vdo
