// The calculator: key sequences typed on the dialog, Done and Cancel read
// back through a number edit, the side button's modes, and grabs in
// English and Arabic.
#include "controls/dialogs/calculator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "controls/base/speed_button.h"
#include "controls/edits/number_edit.h"
#include "core/number.h"
#include "kit/modal_driver.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

TEST(Calculator, KeySequencesShowTheNumber) {
  // Columns: keys typed ("\b" Backspace, "_" the sign), display, pending
  // operator.
  struct Case {
    const char* keys;
    const char* shown;
    const char* pending;
  };
  const std::vector<Case> cases = {
      {"7/0=", "0", ""},          // a division by zero gives 0
      {"50%200=", "25", ""},      // (50 / 200) * 100
      {"9%0=", "0", ""},          // "%" divides too
      {".", "0.", ""},            // a point first
      {"05", "5", ""},            // leading zeros dropped
      {"7\b", "0", ""},           // the last digit removed
      {"_", "0", ""},             // no sign on 0
      {"12_", "-12", ""},         // the sign toggled
      {"12__", "12", ""},         // and back
      {"2+3+", "5", "+"},         // the intermediate result at once
      {"2+3*4=", "20", ""},       // left to right
      {"1.5+.", "1.5", "+"},      // the point ignored after the operator
      {"1.5+.2", "2", "+"},       // so the next digit starts a plain number
      {"2+.5=", "2.5", ""},       // a point after an operator starts "0."
      {"8-10=", "-2", ""},        // negative results
      {"123C", "0", ""},          // clear
      {"4*2", "2", "*"},          // the new number shown
      {"3x", "3", ""},            // other characters do nothing
  };
  for (const Case& c : cases) {
    TCalculator_Form form;
    QTest::keyClicks(&form, c.keys);
    EXPECT_EQ(form.Entry().Number(), c.shown) << c.keys;
    EXPECT_EQ(form.LCD->text().toStdString(), std::string(" ") + c.shown + " ") << c.keys;
    EXPECT_EQ(form.Operator_lcd->text().toStdString(), c.pending) << c.keys;
  }
}

TEST(Calculator, ButtonsFeedTheSameEntry) {
  TCalculator_Form form;
  for (QToolButton* key : {form.Btn_1, form.Btn_2, form.BtnPlus, form.Btn_3, form.BtnPeriod, form.Btn_5,
                           form.BtnSign, form.BtnEql})
    key->click();
  EXPECT_EQ(form.Entry().Number(), "8.5");
  form.BtnBack->click();
  EXPECT_EQ(form.Entry().Number(), "8.");
  form.BtnC->click();
  EXPECT_EQ(form.Entry().Number(), "0");
}

// A number edit of two decimals on a screen; the calculator's keys are
// typed by the modal driver.
struct Number_Edit_Fixture {
  Number_Edit_Fixture() : edit(screen.add(new O_Num_EDIT(&screen))) {
    edit->SetID("AMOUNT");
    edit->SetDecimals(2);
    edit->SetSizeInChar(12);
    edit->Set_Format();
    edit->SetAsNum(4);
  }
  Test_Screen screen;
  O_Num_EDIT* edit;
};

TEST(Number_Edit, DoneGivesTheRoundedResultAndCancelNothing) {
  // Columns: keys typed on the calculator, AsNum after it closes.
  struct Case {
    const char* keys;
    const char* num;
  };
  const std::vector<Case> cases = {
      {"10/3\r", "3.33"},  // Enter works out and rounds to 2 decimals
      {"2/3=\r", "0.67"},  // half away from zero
      {"1+1", "4"},        // left open: nothing changes
      {"1+1\x1b", "4"},    // Escape
  };
  for (const Case& c : cases) {
    Number_Edit_Fixture fixture;
    Modal_Driver driver;
    driver.then([&](QDialog& dialog) { QTest::keyClicks(&dialog, c.keys); });
    fixture.edit->Button()->Click_Button();
    EXPECT_EQ(driver.runs, 1) << c.keys;
    EXPECT_EQ(Num2Text(fixture.edit->AsNum()), c.num) << c.keys;
  }
}

TEST(Number_Edit, SideButtonOpensTheCalculatorOnlyWhenEdited) {
  // Columns: mode, calculators opened.
  const std::vector<std::pair<T_Control_Mode, int>> cases = {
      {CONTROL_IS_EDITED, 1}, {CONTROL_IS_ALWAYS_EDITED, 0}, {CONTROL_IS_DISPLAYED, 0}};
  for (const auto& [mode, runs] : cases) {
    Number_Edit_Fixture fixture;
    Modal_Driver driver;
    fixture.edit->SetCtrl_Mode(mode);
    fixture.edit->Button()->Click_Button();
    EXPECT_EQ(driver.runs, runs) << mode;
  }
}

TEST(Number_Edit, TypedNumbersAreRoundedAndRecalculateTheScreen) {
  Number_Edit_Fixture fixture;
  fixture.screen.calc_operands = {"AMOUNT"};
  fixture.edit->EDIT()->SetText("2.345");
  EXPECT_EQ(Num2Text(fixture.edit->AsNum()), "2.35");
  EXPECT_FALSE(fixture.screen.calculated.empty());
  fixture.screen.calculated.clear();
  EXPECT_EQ(fixture.edit->DoValidate(), kLogicTrue);
  ASSERT_EQ(fixture.screen.calculated.size(), 1u);
  EXPECT_EQ(fixture.screen.calculated[0].first, fixture.edit);

  fixture.edit->SetCalculated(kLogicTrue);
  fixture.edit->SetCalc_Exp("A*B");
  fixture.edit->Set_Parse_Exp();
  EXPECT_NE(fixture.edit->Parse_Exp(), nullptr);
  fixture.edit->SetCalculated(kLogicFalse);
  fixture.edit->Set_Parse_Exp();
  EXPECT_EQ(fixture.edit->Parse_Exp(), nullptr);
}

TEST(Calculator, LaysOutByRatioAndLanguage) {
  TCalculator_Form form;
  const int font = form.Btn_7->font().pointSize();
  form.SetLanguage(ARABIC);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("آلة حاسبة"));
  EXPECT_EQ(form.BtnDone->text(), QString::fromUtf8("&تم"));
  // Each layout scales the fonts from their current size.
  EXPECT_EQ(form.Btn_7->font().pointSize(), static_cast<int>(font * 1.5));
  form.SetLanguage(LATIN);
  EXPECT_EQ(form.BtnCancel->text(), "C&ancel");
  EXPECT_EQ(form.Btn_7->width(), 52);
  EXPECT_EQ(form.Btn_7->height(), 48);
  EXPECT_EQ(form.BtnDone->geometry().right(), form.BtnPeriod->geometry().right());
  EXPECT_EQ(form.BtnCancel->x(), form.BtnEql->x());
  EXPECT_EQ(form.width(), form.BtnSign->geometry().right() + 1 + 4);
  EXPECT_EQ(form.height(), form.BtnDone->geometry().bottom() + 1 + 1);
}

TEST(Calculator, Grabs) {
  const QString dir = QStringLiteral(VDO_CONTROLS_GRAB_DIR);
  QDir().mkpath(dir);
  for (T_Language language : {LATIN, ARABIC}) {
    TCalculator_Form form;
    form.SetLanguage(language);  // as the calculator is opened: two layouts
    form.SetControl(nullptr);
    QTest::keyClicks(&form, "12+3");
    form.show();
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(dir + (language == LATIN ? "/calculator_en.png" : "/calculator_ar.png"));
    // The display is black with the number in lime at its right end.
    const QRect lcd = form.LCD->geometry();
    EXPECT_EQ(image.pixelColor(lcd.left() + 2, lcd.top() + 2), QColor(Qt::black));
  }
}

}  // namespace
}  // namespace vdo
