// Fonts and their text form, pictures and screen metrics.
#include "controls/paint/fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <string>

#include "controls/paint/pictures.h"
#include "controls/paint/screen_metrics.h"

namespace vdo {
namespace {

TEST(Fonts, TextRoundTripRestoresEveryProperty) {
  // name, colour, size, styles: written and read back unchanged.
  for (const char* text : {"Arial,255,12,1010", "Tahoma,-2147483640,8,0000", "MS Sans Serif,16777215,14,0101",
                           "DejaVu Sans,0,10,1111"}) {
    // Each text goes through two ways of reading: Text_To_New_Font makes a font from it, then
    // Text_To_Font fills an existing one from what Font_To_Text wrote.
    SCOPED_TRACE(text);
    const auto font = Text_To_New_Font(text);
    EXPECT_EQ(Font_To_Text(*font), text);
    // This font starts with default properties, so a field that Text_To_Font skipped would show up
    // as a difference in the text.
    t_font copy;
    Text_To_Font(copy, Font_To_Text(*font));
    EXPECT_EQ(Font_To_Text(copy), text);
  }
}

TEST(Fonts, MissingOrBlankFieldsKeepTheirProperty) {
  struct Case {
    const char* text;
    const char* expected;  // read over "Tahoma,255,9,0110"
  };
  // A style field that is present replaces the whole set instead of adding to it: "1" turns 0110
  // into 1000, not 1110. A blank or missing field leaves its property alone, so "Arial,,12"
  // changes name and size and keeps 255 and 0110.
  const Case cases[] = {
      {"Arial,,12", "Arial,255,12,0110"},
      {"Arial", "Arial,255,9,0110"},
      {" \t\r\n", "Tahoma,255,9,0110"},
      {"", "Tahoma,255,9,0110"},
      {",,,1", "Tahoma,255,9,1000"},  // a style of "1" is bold alone
      {"TAHOMA,0", "Tahoma,0,9,0110"},  // the same name in other letters stays as it was
      {" ,  , ,0001", "Tahoma,255,9,0001"},
      {",,0", "Tahoma,255,9,0110"},  // no font of size 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new font for each case, so that what one case changes is not the starting point of the
    // next.
    auto font = Text_To_New_Font("Tahoma,255,9,0110");
    Text_To_Font(*font, c.text);
    EXPECT_EQ(Font_To_Text(*font), c.expected);
  }
}

TEST(Fonts, MissingFacesDrawWithAnInstalledFaceAndKeepTheirName) {
  for (const char* face : {"MS Sans Serif", "Tahoma"}) {
    SCOPED_TRACE(face);
    const auto font = Text_To_New_Font(std::string(face) + ",0,10,0000");
    EXPECT_EQ(font->Getname(), face);
    // QFontInfo tells the family really used for drawing, while the font itself keeps the
    // requested name. The check needs a machine where neither face is installed.
    const QString drawn = QFontInfo(*font).family();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_NE(drawn, QString::fromLatin1(face));
    EXPECT_EQ(Font_To_Text(*font), std::string(face) + ",0,10,0000");
  }
}

TEST(Pictures, KindAndEmptiness) {
  T_Picture picture;
  EXPECT_EQ(picture.empty(), kLogicTrue);
  EXPECT_EQ(picture.Image_Type(), stAny);

  T_Picture png;
  png.SetImage_Type(stPng);
  // The pixels are not filled in; an image with a size is enough for the picture to count as not
  // empty.
  png.SetGraphic(QImage(4, 3, QImage::Format_RGB32));
  EXPECT_EQ(png.empty(), kLogicFalse);

  // Assigning a whole picture takes over its kind together with its image, so stAny becomes stPng.
  picture.Assign(png);
  EXPECT_EQ(picture.Image_Type(), stPng);
  EXPECT_EQ(picture.empty(), kLogicFalse);

  // An image alone brings no kind with it.
  T_Picture plain;
  plain.Assign(png.Graphic());
  EXPECT_EQ(plain.Image_Type(), stAny);
  EXPECT_EQ(plain.empty(), kLogicFalse);
}

TEST(Screen_Metrics, RatiosAndPixelsPerMillimetreOfTheStoredResolution) {
  struct Case {
    int ppi;
    double ratio;
    int per_mm;  // Python's round(ppi / 25.4)
  };
  // The ratio is ppi / 96, as 120 / 96 = 1.25. Per millimetre, 120 / 25.4 = 4.72 gives 5 and 190 /
  // 25.4 = 7.48 gives 7.
  const Case cases[] = {{96, 1.0, 4}, {120, 1.25, 5}, {144, 1.5, 6}, {190, 190.0 / 96, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    Set_Stored_Screen_PPI(c.ppi, c.ppi);
    EXPECT_DOUBLE_EQ(Screen_Ratio_X(), c.ratio);
    EXPECT_DOUBLE_EQ(Screen_Ratio_Y(), c.ratio);
    EXPECT_EQ(Screen_Pixels_Per_MM_X(), c.per_mm);
    EXPECT_EQ(Screen_Pixels_Per_MM_Y(), c.per_mm);
  }
  Set_Stored_Screen_PPI(Screen_PPI_X(), Screen_PPI_Y());
  EXPECT_GT(Screen_Width(), 0);
  EXPECT_GT(Screen_Height(), 0);
}

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and the sign makes no
// difference. 93.75 is no tie and simply goes to the nearest, 94.
TEST(Screen_Metrics, RoundsHalvesToEven) {
  // Python's round() of each value.
  const std::pair<long double, int> cases[] = {{0.5L, 0},  {1.5L, 2},   {2.5L, 2},   {-2.5L, -2},
                                               {3.5L, 4},  {62.5L, 62}, {93.75L, 94}, {-0.5L, 0}};
  for (const auto& [x, rounded] : cases) EXPECT_EQ(Round_Half_Even(x), rounded) << static_cast<double>(x);
}

}  // namespace
}  // namespace vdo
