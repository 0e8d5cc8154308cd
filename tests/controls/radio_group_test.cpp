// The radio group: values stored for the chosen radio, the radio a buffer
// chooses, the count and the columns, the language switch, and grabs in
// English and Arabic.
#include "controls/edits/radio_group.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <string>

#include "core/codec.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

TEST(Radio_Group, ChoosingStoresTheValueOrTheIndex) {
  // Columns: values, radio clicked, value stored in both buffers.
  struct Case {
    const char* name;
    TStringList values;
    int clicked;
    const char* stored;
  };
  const Case cases[] = {
      {"empty values store the index", {"", ""}, 1, "1"},
      {"blank values too", {" ", " "}, 0, "0"},
      {"a value is stored as it is", {"CASH", "CREDIT"}, 1, "CREDIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o_radiogroupbox box;
    box.add_radio("", "a", "A");
    box.add_radio("", "b", "B");
    box.SetRadioValues(c.values);
    box.show();
    int changes = 0;
    box.SetOnChangeValue([&](O_PreControl*) { ++changes; });
    // On the circle: the radio's cell is wider than its text.
    QRadioButton* radio = box.Get_Rad(c.clicked);
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
    EXPECT_EQ(box.GetRadioChecked(), c.clicked);
    EXPECT_EQ(box.GetLValue()->AsText(), c.stored);
    EXPECT_EQ(box.GetAValue()->AsText(), c.stored);
    EXPECT_EQ(changes, 1);
  }
}

TEST(Radio_Group, TheBufferChoosesByValueElseByIndex) {
  // Columns: buffer text, radio chosen (the first is chosen before).
  struct Case {
    const char* buffer;
    int chosen;
  };
  const Case cases[] = {{"b", 1}, {"A", 0}, {"1", 1}, {"2", 2}, {"7", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    o_radiogroupbox box;
    box.add_radio("A", "a", "a");
    box.add_radio("B", "b", "b");
    box.add_radio("C", "c", "c");
    box.SetRadioChecked(0);
    box.GetLValue()->SetAsText(c.buffer);
    EXPECT_EQ(box.GetRadioChecked(), c.chosen);
  }
}

TEST(Radio_Group, NumberColumnsAndCaptionIds) {
  o_radiogroupbox box;
  box.SetNumber(3);
  EXPECT_EQ(box.GetRadioChecked(), 0) << "a count with no choice chooses radio 0";
  EXPECT_EQ(box.RadioValues().size(), 3u);
  EXPECT_EQ(box.Radio_Group()->Items_Count(), 3);
  TStringList ids{"C1", "C2", "C3", "C4", "C5"};
  box.SetNumber(2);
  box.SetRadioCaptions_Id(ids);
  EXPECT_EQ(ids, (TStringList{"C1", "C2"}));
  EXPECT_EQ(box.RadioCaptions_Id().size(), 2u);
  box.SetColumns_Count(0);
  EXPECT_EQ(box.Columns_Count(), 1);
  box.SetColumns_Count(2);
  EXPECT_EQ(box.Columns_Count(), 2);
  box.SetNumber(0);
  EXPECT_EQ(box.GetRadioChecked(), -1);
  EXPECT_EQ(box.Get_id_value(0), "");
  box.SetRadioChecked(4);
  EXPECT_EQ(box.GetRadioChecked(), -1);
}

TEST(Radio_Group, TheLanguageShowsItsCaptions) {
  o_radiogroupbox box;
  box.Caption().Assign(Utf8_To_Cp1256("الدفع"), "Payment");
  box.add_radio("C", Utf8_To_Cp1256("نقدا"), "Cash");
  box.add_radio("R", Utf8_To_Cp1256("آجل"), "Credit");
  box.SetRadioChecked(1);
  box.SetLanguage(LATIN);
  box.Set_Ctrl_Caption();
  EXPECT_EQ(box.Get_Rad(0)->text(), "Cash");
  EXPECT_EQ(box.Radio_Group()->title(), "Payment");
  EXPECT_EQ(box.selected_caption_astext(), "Credit");
  box.SetLanguage(ARABIC);
  EXPECT_EQ(box.Get_Rad(0)->text(), QString::fromUtf8("نقدا"));
  EXPECT_EQ(box.Radio_Group()->title(), QString::fromUtf8("الدفع"));
  EXPECT_EQ(box.GetRadioChecked(), 1) << "the choice survives the switch";
}

// Radios made again on a group already shown (a language switch on an open
// screen) are shown too.
TEST(Radio_Group, RadiosMadeOnAShownGroupShow) {
  o_radiogroupbox box;
  box.resize(240, 60);
  box.add_radio("0", Utf8_To_Cp1256("مخزني"), "Stock");
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.add_radio("1", Utf8_To_Cp1256("غير مخزني"), "Non Stock");
  box.SetLanguage(ARABIC);
  for (int i = 0; i < box.Number(); ++i) EXPECT_TRUE(box.Get_Rad(i)->isVisible()) << i;
}

TEST(Radio_Group, GrabsPutTheCirclesOnTheReadingSide) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab name, whether the circles stand at the right.
  struct Case {
    T_Language language;
    const char* file;
    bool right;
  };
  const Case cases[] = {{LATIN, "radio_group_en.png", false}, {ARABIC, "radio_group_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(220, 120);
    o_radiogroupbox box(&screen);
    box.setGeometry(10, 10, 185, 105);
    box.Caption().Assign(Utf8_To_Cp1256("الدفع"), "Payment");
    box.add_radio("C", Utf8_To_Cp1256("نقدا"), "Cash");
    box.add_radio("R", Utf8_To_Cp1256("آجل"), "Credit");
    box.SetLanguage(c.language);
    box.on_activate_form();
    box.SetRadioChecked(0);
    screen.show();
    const QImage image = box.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The circle sits at the reading start of the radio's cell, the text
    // after it, so the ink hugs that end of the cell.
    QRadioButton* radio = box.Get_Rad(0);
    const QRect rect(radio->mapTo(&box, QPoint(0, 0)), radio->size());
    int first_ink = -1;
    int last_ink = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        if (qGray(image.pixel(x, y)) < 160) {
          if (first_ink < 0) first_ink = x;
          last_ink = x;
        }
    ASSERT_GE(first_ink, 0) << "the radio is drawn";
    const int gap_left = first_ink - rect.left();
    const int gap_right = rect.right() - last_ink;
    if (c.right) {
      EXPECT_LT(gap_right, gap_left);
    } else {
      EXPECT_LT(gap_left, gap_right);
    }
  }
}

}  // namespace
}  // namespace vdo
