// Painting helpers, checked pixel by pixel on images. Pictures of the
// samples are written to VDO_CONTROLS_GRAB_DIR.
#include "controls/paint/painting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "session/defaults.h"

namespace vdo {
namespace {

// The images are Format_RGB32, whose pixels read back with alpha FF, so constants compared with
// them need the leading FF too.
constexpr QRgb kWhiteRgb = 0xFFFFFFFF;
constexpr QRgb kGreyRgb = 0xFF808080;
// A T_Color holds red in its lowest byte, the reverse of QRgb, so 0x0000FF is red here and
// 0xFF0000 is blue.
constexpr T_Color kRed = 0x0000FF;
constexpr T_Color kBlue = 0xFF0000;
constexpr T_Color kYellow = 0x00FFFF;

// An image of the size filled with the colour, painted on by `paint`.
QImage painted(int width, int height, QRgb background, const std::function<void(QPainter&)>& paint) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  paint(painter);
  // Ended by hand so that the painter has let go of the image before it is returned.
  painter.end();
  return image;
}

// Brings a T_Color into the form that QImage::pixel returns; comparing the raw numbers would swap
// red and blue.
QRgb rgb(T_Color color) { return To_QColor(color).rgb(); }

// Pixels that differ from the background, and their bounding box.
struct Ink {
  // Stays 0, with an empty box, when nothing was painted.
  int count = 0;
  QRect box;
};

Ink ink(const QImage& image, QRgb background) {
  Ink found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == background) continue;
      ++found.count;
      // Uniting with the empty starting box gives the other rectangle, so the first pixel found
      // sets the box and later ones widen it.
      found.box = found.box.united(QRect(x, y, 1, 1));
    }
  }
  return found;
}

void save(const QImage& image, const std::string& name) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // A picture that can't be written fails the test, but the files are only for looking at: the
  // checks use the images in memory.
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(VDO_CONTROLS_GRAB_DIR "/") + name + ".png")));
}

TEST(Painting, ColourNumbersHoldRedInTheLowestByte) {
  EXPECT_EQ(Color_To_RGB(0x0000FF), (T_RGB{255, 0, 0}));
  EXPECT_EQ(Color_To_RGB(0x00FF00), (T_RGB{0, 255, 0}));
  // Three different bytes show the order: 0x56, the lowest, is red, 0x34 green and 0x12 blue.
  EXPECT_EQ(Color_To_RGB(0x123456), (T_RGB{0x56, 0x34, 0x12}));
  // The button face is a system colour without a fixed value, so the expected one is read from the
  // palette of the running application.
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(Color_To_RGB(kClBtnFace), (T_RGB{static_cast<std::uint8_t>(face.red()),
                                             static_cast<std::uint8_t>(face.green()),
                                             static_cast<std::uint8_t>(face.blue())}));
  EXPECT_EQ(To_QColor(kNoColor).alpha(), 0);
}

TEST(Painting, BevelPaintsNRingsAndKeepsThePen) {
  // Rect (2, 2, 15, 15): ring i runs from i to 15 - i; the left and top
  // edges red, the right and bottom edges blue, the top-right corner blue,
  // the bottom-left corner red.
  struct Case {
    int n;
    int painted;  // pixels: 4 * (13 - 2i) per ring
    std::vector<std::pair<QPoint, T_Color>> pixels;
  };
  // The rect's edges are inclusive, so the outer ring is 14 pixels a side: 4 * 14, less 4 corners
  // counted twice, is 52. The next rings have sides of 12 and 10, giving 44 and 36.
  const Case cases[] = {
      {0, 0, {}},
      {1, 52, {{{2, 2}, kRed}, {{15, 2}, kBlue}, {{2, 15}, kRed}, {{15, 15}, kBlue}, {{8, 2}, kRed}, {{8, 15}, kBlue}}},
      {3, 52 + 44 + 36, {{{4, 4}, kRed}, {{13, 4}, kBlue}, {{4, 13}, kRed}, {{13, 13}, kBlue}, {{3, 9}, kRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Filled inside the lambda, because painted() ends the painter before it returns.
    QColor pen_after;
    const QImage image = painted(20, 20, kWhiteRgb, [&](QPainter& p) {
      // A green that is neither bevel colour, so a pen left changed by the bevel would be noticed.
      p.setPen(QColor(0, 200, 0));
      Canvas_Draw_Bevel(p, kRed, kBlue, {2, 2, 15, 15}, c.n);
      pen_after = p.pen().color();
    });
    EXPECT_EQ(pen_after, QColor(0, 200, 0));
    // Both bevel colours differ from white, so the total catches a pixel too many or too few
    // anywhere, not just at the listed points.
    EXPECT_EQ(ink(image, kWhiteRgb).count, c.painted);
    for (const auto& [point, color] : c.pixels) EXPECT_EQ(image.pixel(point), rgb(color)) << point.x() << "," << point.y();
    if (c.n > 0) {
      // The first pixel inside the innermost ring, (3, 3) for one ring and (5, 5) for three, must
      // stay unpainted.
      EXPECT_EQ(image.pixel(2 + c.n, 2 + c.n), kWhiteRgb);
    }
  }
}

TEST(Painting, CellLinesLandOnRightAndBottom) {
  // The rect (2, 3, 10, 12) is filled blue, then lined red.
  struct Case {
    int width;
    bool on_left;
    QRect vertical;  // the strip, inclusive pixels
  };
  const Case cases[] = {{1, false, QRect(QPoint(10, 3), QPoint(10, 12))},
                        {2, false, QRect(QPoint(9, 3), QPoint(10, 12))},
                        {2, true, QRect(QPoint(2, 3), QPoint(3, 12))}};
  for (const Case& c : cases) {
    // Puts both fields in one number for the failure message: 21 is width 2 with the line on the
    // left.
    SCOPED_TRACE(c.width * 10 + c.on_left);
    const TRect rect{2, 3, 10, 12};
    const QImage image = painted(14, 15, kWhiteRgb, [&](QPainter& p) {
      // The fill stops before Right and Bottom, at column 9 and row 11, while the lines take in
      // column 10 and row 12.
      Canvas_Fill_Rect(p, rect, kBlue);
      Canvas_Draw_Cell_Lines(p, rect, kRed, c.width, c.on_left);
    });
    // The bottom strip grows upwards from row 12: width 1 is row 12 alone, width 2 is rows 11 and
    // 12. It spans columns 2 to 10 wherever the vertical strip lies.
    const QRect horizontal(QPoint(2, 12 - c.width + 1), QPoint(10, 12));
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QPoint at(x, y);
        // The strips are tested before the fill because they are painted over it: at width 2,
        // column 9 belongs to both and must be red. With the line on the left, column 10 above the
        // bottom strip stays white.
        const QRgb expected = c.vertical.contains(at) || horizontal.contains(at) ? rgb(kRed)
                              : x >= 2 && x < 10 && y >= 3 && y < 12            ? rgb(kBlue)
                                                                                 : kWhiteRgb;
        // An ASSERT, so a wrong image stops at its first bad pixel and does not report up to 14 *
        // 15 = 210 of them.
        ASSERT_EQ(image.pixel(at), expected) << x << "," << y;
      }
    }
  }
}

TEST(Painting, RaisedCellAndBoxText) {
  // A raised cell (0, 0, 30, 15): black on Right and Bottom, white along
  // the top and left short of them, the rest yellow.
  const QImage cell = painted(32, 17, kGreyRgb, [](QPainter& p) { Canvas_Draw_Cell_Text(p, "", {0, 0, 30, 15}, kYellow, nullptr); });
  // Right and Bottom are inclusive here. The corners (30, 0) and (0, 15) go to the black edges, so
  // white ends at column 29 and row 14, and (31, 16) shows that nothing is painted outside the
  // rect.
  const std::pair<QPoint, QRgb> pixels[] = {{{30, 0}, 0xFF000000},  {{30, 15}, 0xFF000000}, {{0, 15}, 0xFF000000},
                                            {{0, 0}, 0xFFFFFFFF},   {{29, 0}, 0xFFFFFFFF},  {{0, 14}, 0xFFFFFFFF},
                                            {{1, 1}, rgb(kYellow)}, {{29, 14}, rgb(kYellow)}, {{31, 16}, kGreyRgb}};
  for (const auto& [point, color] : pixels) EXPECT_EQ(cell.pixel(point), color) << point.x() << "," << point.y();

  // Box text: a flat box, and its text reads left to right whatever the
  // system's first language.
  const auto font = Text_To_New_Font("DejaVu Sans,0,9,0000");
  // The rect ends on the last column and row of the image, so the outline runs along the image's
  // border.
  const QImage box = painted(80, 20, kGreyRgb, [&](QPainter& p) {
    Canvas_Draw_Box_Text(p, "Total", {0, 0, 79, 19}, kClWhite, font.get(), kAlign_Left);
  });
  EXPECT_EQ(box.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(box.pixel(79, 19), 0xFF000000u);
  // The copy cuts off the one-pixel outline, which leaves the letters as the only ink. Its columns
  // count from the cut, and a left edge below 6 means that the text starts at the left.
  EXPECT_LT(ink(box.copy(1, 1, 78, 18), kWhiteRgb).box.left(), 6);
}

TEST(Painting, EditBoxSunkenInBothDirections) {
  const TRect rect{2, 2, 20, 14};
  auto box = [&](bool three_d, bool right_to_left) {
    return painted(24, 18, kGreyRgb, [&](QPainter& p) { Canvas_Draw_Edit_Box(p, rect, three_d, right_to_left, kYellow); });
  };
  const QImage ltr = box(true, false);
  const QImage rtl = box(true, true);
  const QImage flat = box(false, false);
  // Enlarged ten times for viewing only; the pixel checks below use the unscaled images.
  save(ltr.scaled(240, 180), "edit_box_ltr");
  save(rtl.scaled(240, 180), "edit_box_rtl");

  // Left to right: grey and white outside, black and silver one pixel in.
  const std::pair<QPoint, QRgb> ltr_pixels[] = {
      {{2, 2}, 0xFF808080},   {{19, 2}, 0xFF808080},  {{2, 13}, 0xFF808080}, {{2, 14}, 0xFFFFFFFF},
      {{20, 2}, 0xFFFFFFFF},  {{20, 14}, 0xFFFFFFFF}, {{3, 3}, 0xFF000000},  {{3, 12}, 0xFF000000},
      {{18, 3}, 0xFF000000},  {{19, 13}, 0xFFC0C0C0}, {{19, 3}, 0xFFC0C0C0}, {{10, 8}, rgb(kYellow)},
      {{21, 8}, kGreyRgb}};
  for (const auto& [point, color] : ltr_pixels) EXPECT_EQ(ltr.pixel(point), color) << point.x() << "," << point.y();

  // Right to left is its mirror image over the box, grey in place of silver.
  for (int y = rect.Top; y <= rect.Bottom; ++y) {
    // Only the box itself is mirrored, edges included: column x is compared with 2 + 20 - x, so 2
    // pairs with 20 and 11 with itself.
    for (int x = rect.Left; x <= rect.Right; ++x) {
      QRgb mirrored = ltr.pixel(rect.Left + rect.Right - x, y);
      // The mirrored box has no silver of its own, so that colour is exchanged before comparing;
      // every other colour must match exactly.
      if (mirrored == 0xFFC0C0C0) mirrored = 0xFF808080;
      ASSERT_EQ(rtl.pixel(x, y), mirrored) << x << "," << y;
    }
  }

  // Flat: a black outline through the four corners, inclusive.
  for (const QPoint point : {QPoint(2, 2), QPoint(20, 2), QPoint(2, 14), QPoint(20, 14), QPoint(11, 2), QPoint(20, 7)})
    EXPECT_EQ(flat.pixel(point), 0xFF000000) << point.x() << "," << point.y();
  // The sunken box is black at this point; the flat one has a single outline, so its fill starts
  // here.
  EXPECT_EQ(flat.pixel(3, 3), rgb(kYellow));
}

TEST(Painting, FramesOfLineShapesOrNoFramePaintNothing) {
  const TRect rect{1, 1, 18, 18};
  for (const T_Frame_Shape shape : {bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine}) {
    for (const T_Frame_Style style : {bsNoFrame, bsLowered, bsRaised}) {
      SCOPED_TRACE(enum_name(shape) + " " + enum_name(style));
      const QImage image =
          painted(20, 20, kWhiteRgb, [&](QPainter& p) { Canvas_Draw_Frame(p, shape, style, kRed, rect, 1); });
      // Of the 6 * 3 = 18 combinations only four paint: bsBox and bsFrame, each lowered or raised.
      const bool paints = style != bsNoFrame && (shape == bsBox || shape == bsFrame);
      EXPECT_EQ(ink(image, kWhiteRgb).count > 0, paints);
      if (paints && shape == bsBox) {
        // Raised puts the highlight at the top left and the shadow at the bottom right; lowered
        // swaps them. These corners take the button colours although kRed is passed in.
        const T_Color top_left = style == bsRaised ? kClBtnHighlight : kClBtnShadow;
        const T_Color bottom_right = style == bsRaised ? kClBtnShadow : kClBtnHighlight;
        EXPECT_EQ(image.pixel(1, 1), rgb(top_left));
        EXPECT_EQ(image.pixel(18, 18), rgb(bottom_right));
      }
    }
  }
}

TEST(Painting, CheckCellCentresA13PixelBox) {
  struct Case {
    int width, height;
    QPoint box;
  };
  // The offset is the spare room halved and rounded down: (20 - 13) / 2 = 3 and (17 - 13) / 2 = 2,
  // while a cell of exactly 13 leaves 0.
  const Case cases[] = {{20, 17, {3, 2}}, {30, 30, {8, 8}}, {13, 13, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 100 + c.height);
    const QImage image = painted(c.width, c.height, kWhiteRgb, [&](QPainter& p) {
      Canvas_Draw_Grid_Cell(p, {0, 0, c.width, c.height}, kClWhite, '0', '0', '1', '1', '0', '0', nullptr, 0,
                            IS_CHECK, LATIN, "");
    });
    // The cell is filled white on a white image, so only the check box counts as ink.
    const Ink found = ink(image, kWhiteRgb);
    // The box of all ink must match exactly, which also rules out stray marks elsewhere in the
    // cell.
    EXPECT_EQ(found.box, QRect(c.box, QSize(13, 13)));
  }
}

TEST(Painting, EmptyButtonCellShowsThreeDots) {
  const auto font = Text_To_New_Font("Tahoma,0,9,0000");
  auto cell = [&](const std::string& text) {
    return painted(60, 22, kWhiteRgb, [&](QPainter& p) {
      Canvas_Draw_Grid_Cell(p, {0, 0, 60, 22}, kClWhite, '0', '0', '0', '1', '0', '0', font.get(), 0, IS_BUTTON,
                            LATIN, text);
    });
  };
  const QImage empty = cell("");
  save(empty.scaled(240, 88), "button_cell_empty");
  EXPECT_EQ(empty, cell("..."));
  // Without this check, a cell that painted no text at all would pass the comparison above.
  EXPECT_NE(empty, cell("x"));
}

TEST(Painting, TextShowsAmpersandsAndAlignsByLanguage) {
  auto font = Text_To_New_Font("DejaVu Sans,0,10,0000");
  // Without antialiasing a pixel is either letter or background, so pixel counts can be compared
  // exactly.
  font->setStyleStrategy(QFont::NoAntialias);
  auto text = [&](const std::string& shown, int alignment, T_Language language, const t_font* f) {
    return painted(200, 24, kWhiteRgb,
                   [&](QPainter& p) { Canvas_Draw_Text(p, {0, 0, 200, 24}, shown, f, alignment, language, '0'); });
  };
  // "&&" shown as two ampersands, not as one escaped one.
  const int one = ink(text("&", kAlign_Left, LATIN, font.get()), kWhiteRgb).count;
  const int two = ink(text("&&", kAlign_Left, LATIN, font.get()), kWhiteRgb).count;
  // Keeps the next check from passing on 0 == 2 * 0 when nothing is painted.
  EXPECT_GT(one, 0);
  // Holds only if the same glyph is painted twice without overlap; an escaped ampersand would give
  // the count of one.
  EXPECT_EQ(two, 2 * one);

  // Left stays left and right stays right in both languages.
  struct Case {
    int alignment;
    T_Language language;
    bool near_left;
    bool near_right;
  };
  // Centred text must come near neither edge, so both flags are false for it.
  const Case cases[] = {{kAlign_Left, LATIN, true, false},   {kAlign_Left, ARABIC, true, false},
                        {kAlign_Right, LATIN, false, true},  {kAlign_Right, ARABIC, false, true},
                        {kAlign_Center, ARABIC, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment * 10 + c.language);
    const QRect box = ink(text("abc", c.alignment, c.language, font.get()), kWhiteRgb).box;
    EXPECT_EQ(box.left() < 10, c.near_left);
    // The image is 200 wide, so this asks for ink in the last ten columns, 190 to 199, as the left
    // check does for columns 0 to 9.
    EXPECT_EQ(box.right() > 189, c.near_right);
  }

  // Right-aligned italic text of a right-to-left language keeps two blanks
  // of room at the right edge.
  auto italic = Text_To_New_Font("DejaVu Sans,0,10,0100");
  italic->setStyleStrategy(QFont::NoAntialias);
  const int latin_right = ink(text("abc", kAlign_Right, LATIN, italic.get()), kWhiteRgb).box.right();
  const int arabic_right = ink(text("abc", kAlign_Right, ARABIC, italic.get()), kWhiteRgb).box.right();
  // Both images hold the same italic letters, so the difference between their right edges is the
  // added room alone. One pixel is allowed for rounding.
  EXPECT_GE(latin_right - arabic_right, QFontMetrics(*italic).horizontalAdvance(QStringLiteral("  ")) - 1);
}

TEST(Painting, GridCellsInBothLanguages) {
  // A row of cells per language: text, check, radio, button; the text cell
  // right-aligned in Arabic and left-aligned in English.
  const auto font = Text_To_New_Font("Tahoma,0,10,0000");
  const std::string arabic = "\xC7\xE1\xDA\xE3\xED\xE1";  // cp1256 letters
  struct Row {
    T_Language language;
    int alignment;
    std::string text;
  };
  const Row rows[] = {{ARABIC, kAlign_Right, arabic}, {LATIN, kAlign_Left, "Customer"}};
  // Two rows of 24 pixels; each text cell spans top to top + 23, so the second row starts clear of
  // the first.
  QImage sheet(260, 2 * 24, QImage::Format_RGB32);
  sheet.fill(kWhiteRgb);
  QPainter p(&sheet);
  int top = 0;
  for (const Row& row : rows) {
    Canvas_Draw_Grid_Cell(p, {0, top, 120, top + 23}, kClWhite, '1', '0', '0', '1', '0', '0', font.get(),
                          row.alignment, IS_TEXT_COLUMN, row.language, row.text);
    Canvas_Draw_Grid_Cell(p, {121, top, 161, top + 23}, kClWhite, '1', '0', '1', '1', '0', '0', nullptr, 0, IS_CHECK,
                          row.language, "");
    Canvas_Draw_Grid_Cell(p, {162, top + 4, 178, top + 20}, kClWhite, '0', '0', '1', '1', '0', '0', nullptr, 0,
                          IS_RADIO, row.language, "");
    Canvas_Draw_Grid_Cell(p, {180, top, 258, top + 23}, kClWhite, '0', '1', '0', '1', '0', '0', font.get(), 0,
                          IS_BUTTON, row.language, "");
    top += 24;
  }
  // The painter is ended before the sheet is saved and measured.
  p.end();
  save(sheet.scaled(780, 144), "grid_cells");
  // The text of each row sits on its language's side of the cell.
  const Ink arabic_ink = ink(sheet.copy(2, 2, 116, 19), kWhiteRgb);
  // The second row starts at 24, so 26 is two pixels into its cell. The copy also stops short of
  // the right and bottom edges, which keeps ink along the cell's borders out of the measurement.
  const Ink latin_ink = ink(sheet.copy(2, 26, 116, 19), kWhiteRgb);
  EXPECT_GT(arabic_ink.box.right(), 100);
  // Together with the check above, this shows that the text ends near the right edge and does not
  // simply fill the 116 pixels; the Latin pair does the same for the left.
  EXPECT_GT(arabic_ink.box.left(), 40);
  EXPECT_LT(latin_ink.box.left(), 8);
  EXPECT_LT(latin_ink.box.right(), 80);
}

TEST(Painting, EffectTextShadows) {
  // Grey background; letters black, shadow white unless a case says else.
  auto effect = [](TShadowDirection direction, TShadowStyle style, T_Color shadow, TGraduationFace gradient) {
    O_Text_Attributes attributes;
    attributes.Font_astext = "DejaVu Sans,0,16,1000";
    attributes.ShadowDirection = direction;
    attributes.ShadowStyle = style;
    attributes.ShadowColor = shadow;
    attributes.ShadowDistance = 3;
    attributes.GraduationFace = gradient;
    attributes.GraduationFrom = kRed;
    return painted(120, 40, kGreyRgb, [&](QPainter& p) {
      // The rect leaves 10 pixels at the sides and 5 above and below, more than the shadow
      // distance of 3.
      Canvas_Draw_Effect_Text(p, "Text", {10, 5, 110, 35}, haCenter, vaCenter, &attributes);
    });
  };
  // The shadow has the grey of the background, so it can't be seen and only the letters count as
  // ink.
  const QImage plain = effect(edNone, eoNormal, 0x808080, goNone);
  EXPECT_GT(ink(plain, kGreyRgb).count, 0);
  // Without a direction the shadow lies exactly under the letters.
  EXPECT_EQ(effect(edNone, eoNormal, kClWhite, goNone), plain);
  EXPECT_EQ(effect(edNone, eoExtrude, kClWhite, goNone), plain);

  const QImage down_right = effect(edDownRight, eoNormal, kClWhite, goNone);
  const QImage real = effect(edDownRight, eoReal, kClWhite, goNone);
  const QImage extruded = effect(edDownRight, eoExtrude, kClWhite, goNone);
  const QImage vertical = effect(edDownRight, eoGraduated, kClWhite, goVertical);
  const QImage horizontal = effect(edUpLeft, eoNormal, kClWhite, goHorizontal);
  int white = 0, half = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Nothing but the shadow is white in this image, so each such pixel is shadow left uncovered
      // by the letters.
      white += down_right.pixel(x, y) == kWhiteRgb;
      // The background grey is 128, and half of it is 64: the real shadow darkens what lies
      // beneath it even though white was given as its colour.
      half += real.pixel(x, y) == qRgb(64, 64, 64);
    }
  }
  EXPECT_GT(white, 0);  // the shadow shows beside the letters
  EXPECT_GT(half, 0);   // a real shadow halves the grey under it
  // Extruding has to cover more pixels than one copy of the letters at the same distance.
  EXPECT_GT(ink(extruded, kGreyRgb).count, ink(down_right, kGreyRgb).count);

  // A vertical gradient runs from red at the top of the letters to black.
  const QRect letters = ink(effect(edNone, eoNormal, 0x808080, goVertical), kGreyRgb).box;
  const QImage graded = effect(edNone, eoNormal, 0x808080, goVertical);
  int top_red = 0, bottom_red = 0;
  for (int x = letters.left(); x <= letters.right(); ++x) {
    // Takes the largest red in the row, because many columns there hold no letter. Those show the
    // grey background, whose red is 128, so the top row must exceed that as well.
    top_red = std::max(top_red, qRed(graded.pixel(x, letters.top())));
    bottom_red = std::max(bottom_red, qRed(graded.pixel(x, letters.bottom())));
  }
  EXPECT_GT(top_red, bottom_red);

  // Seven strips of 40, one for each image in the list below; another image needs a taller sheet.
  // The strips cover the sheet completely, so it isn't filled first.
  QImage sheet(120, 40 * 7, QImage::Format_RGB32);
  QPainter p(&sheet);
  int row = 0;
  for (const QImage* image : {&plain, &down_right, &real, &extruded, &vertical, &horizontal, &graded})
    p.drawImage(0, 40 * row++, *image);
  p.end();
  save(sheet.scaled(360, 840), "effect_text");
}

TEST(Painting, EffectTextWithoutTextOrRoomPaintsNothing) {
  // The first rect has room but gets no text; the other two get text but have a width or a height
  // of 0.
  for (const TRect& rect : {TRect{0, 0, 50, 20}, TRect{5, 5, 5, 20}, TRect{5, 5, 40, 5}}) {
    const bool has_room = rect.Width() > 0 && rect.Height() > 0;
    const QImage image = painted(60, 30, kGreyRgb, [&](QPainter& p) {
      // Each case thus has a single reason to paint nothing. The null attributes are part of the
      // test too.
      Canvas_Draw_Effect_Text(p, has_room ? "" : "Text", rect, haLeft, vaTop, nullptr);
    });
    EXPECT_EQ(ink(image, kGreyRgb).count, 0);
  }
}

}  // namespace
}  // namespace vdo
