// The report image: column widths, cell rectangles in both directions, row
// positions from the order lines, and the drawn table probed by pixels in
// English and Arabic (grabs saved for people).
#include "controls/edits/report_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "core/codec.h"

namespace vdo {
namespace {

// A control 300 wide with a table 200 wide (L = 50, R = 250).
void setup(O_Custom_Report_Image& image, const TStringList& widths, int columns, int table_width = 200) {
  image.resize(300, 200);
  image.SetTable_Width(table_width);
  image.SetColumn_Count(columns);
  image.SetCols_Width(widths);
}

TEST(Report_Image, ColumnWidthsShareWhatTheFixedOnesLeave) {
  // Columns: width lines, column count, table width, computed widths.
  struct Case {
    const char* name;
    TStringList lines;
    int columns, table;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"50, 0, 40: the middle takes 200 - 94 - 2", {"50", "0", "40"}, 3, 200, {50, 104, 40}},
      {"a width that is no integer reads 0", {"50", "x", "40"}, 3, 200, {50, 104, 40}},
      {"missing lines share; the last takes the rest", {}, 3, 200, {64, 64, 66}},
      {"the last column is recomputed", {"-5", "60"}, 2, 100, {36, 60}},
      {"all fixed and wider than the table stay", {"100", "100", "100"}, 3, 200, {100, 100, 100}},
      {"fixed columns filling the table leave 0", {"150", "0", "60"}, 3, 200, {150, 0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Report_Image image;
    setup(image, c.lines, c.columns, c.table);
    EXPECT_EQ(image.Width_Cols(), c.widths);
  }
}

TEST(Report_Image, CellsRunFromTheReadingEdge) {
  // Columns: width lines, language, (left, right) of each column's cell.
  struct Case {
    const char* name;
    TStringList lines;
    T_Language language;
    std::vector<std::pair<int, int>> cells;
  };
  const Case cases[] = {
      {"left to right", {"50", "0", "40"}, LATIN, {{52, 101}, {104, 207}, {210, 249}}},
      {"right to left", {"50", "0", "40"}, ARABIC, {{198, 248}, {92, 196}, {52, 90}}},
      {"too wide, left to right: cut at R, collapsed to L", {"100", "100", "100"}, LATIN,
       {{52, 151}, {154, 250}, {50, 50}}},
      {"too wide, right to left: cut at L + S, collapsed there", {"100", "100", "100"}, ARABIC,
       {{148, 248}, {52, 146}, {52, 52}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Report_Image image;
    image.SetLanguage(c.language);
    setup(image, c.lines, 3);
    for (int col = 0; col < 3; ++col) {
      const TRect cell = image.Cell_Rect(col, 10, 20);
      EXPECT_EQ(std::make_pair(cell.Left, cell.Right), c.cells[col]) << "column " << col;
      EXPECT_EQ(cell.Top, 10);
      EXPECT_EQ(cell.Bottom, 29);
    }
  }
}

TEST(Report_Image, OrderLinesPlaceTheRows) {
  // Columns: order lines, the line chosen, the line kept, positions of rows
  // 0..2.
  struct Case {
    const char* name;
    TStringList order;
    int chosen, kept;
    std::vector<int> positions;
  };
  const Case cases[] = {
      {"no line chosen", {"2;1"}, -1, -1, {1, 2, 3}},
      {"2;1 swaps the first two rows", {"3;3", "2;1"}, 1, 1, {2, 1, 3}},
      {"5 with two lines is ignored", {"2;1", "3;2;1"}, 5, -1, {1, 2, 3}},
      {"an entry that is no integer keeps the row's own place", {"x;0; 7 "}, 0, 0, {1, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Report_Image image;
    image.SetRows_Order(c.order);
    image.SetCurrent_Rows_Order(c.chosen);
    EXPECT_EQ(image.Current_Rows_Order(), c.kept);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(image.Row_Position(r), c.positions[r]) << "row " << r;
  }
}

// ---- Drawing, probed by pixels

constexpr int kTop = 10;  // Table_Top; the header band is 25 high, rows 20

QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// A pixel of text in that colour: its channel strong, the others weak
// (text edges are blended with the background).
bool has_colour(const QImage& image, QRect area, const QColor& colour) {
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QColor c = at(image, x, y);
      const int strong = colour == QColor(Qt::red) ? c.red() : c.blue();
      const int weak = std::max(c.green(), colour == QColor(Qt::red) ? c.blue() : c.red());
      if (strong > 150 && weak < 120) return true;
    }
  return false;
}

// Ink that is neither the background nor a line: text.
bool has_text(const QImage& image, QRect area, const QColor& background) {
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QColor c = at(image, x, y);
      if (c != background && c != QColor(Qt::black)) return true;
    }
  return false;
}

// Rows: 0 GROUP with a long caption, 1 DATA with empty cells, 2 TOTAL with
// empty cells; 3 columns 50, 104, 40; data text blue, group text red.
void sample(O_Report_Image& image, T_Language language, T_Logic hor, T_Logic ver) {
  image.resize(300, 200);
  image.SetColor(0xFFFFFF);
  image.SetLanguage(language);
  image.SetTable_Top(kTop);
  image.SetTable_Width(200);
  image.SetColumn_Count(3);
  image.SetCols_Width({"50", "0", "40"});
  image.SetCols_AText({Utf8_To_Cp1256("الرمز"), Utf8_To_Cp1256("الاسم"), Utf8_To_Cp1256("المبلغ")});
  image.SetCols_LText({"Code", "Name", "Amount"});
  const std::string group = "HHHHHHHHHHHHHHHHHH;x;y";
  image.SetRows_AText({group, ";;", ";;"});
  image.SetRows_LText({group, ";;", ";;"});
  image.SetRows_Types({" group ", "data", "TOTAL"});
  image.SetRows_Count(3);
  t_font data;
  data.Setcolor(0xFF0000);  // blue
  image.SetRows_Data_Font(data);
  t_font group_font;
  group_font.Setcolor(0x0000FF);  // red
  image.SetRows_Group_Font(group_font);
  image.SetHor_Lines(hor);
  image.SetVer_Lines(ver);
}

TEST(Report_Image, TheTableIsDrawnMirroredForArabic) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  const QColor white(Qt::white), black(Qt::black), blue(Qt::blue), red(Qt::red);
  const int header_bottom = kTop + 25;
  const int row_top[] = {header_bottom, header_bottom + 20, header_bottom + 40};
  // Columns: language, grab, (left, right) of the three columns.
  struct Case {
    T_Language language;
    const char* file;
    std::pair<int, int> cols[3];
  };
  const Case cases[] = {{LATIN, "report_image_en.png", {{52, 101}, {104, 207}, {210, 249}}},
                        {ARABIC, "report_image_ar.png", {{198, 248}, {92, 196}, {52, 90}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    O_Report_Image image;
    sample(image, c.language, kLogicFalse, kLogicTrue);
    const QImage grab = image.grab().toImage();
    ASSERT_TRUE(grab.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    const bool latin = c.language == LATIN;

    // Header band: dark grey between the cells, light grey cells with titles.
    EXPECT_EQ(at(grab, 50, kTop), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(at(grab, 249, header_bottom - 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(at(grab, c.cols[1].first + 1, kTop + 2), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(has_text(grab, QRect(c.cols[1].first, kTop + 2, c.cols[1].second - c.cols[1].first, 20),
                         QColor(0xC0, 0xC0, 0xC0)));
    EXPECT_EQ(at(grab, 49, kTop + 5), white) << "nothing left of the table";
    EXPECT_EQ(at(grab, 251, kTop + 5), white) << "nothing right of the table";

    // The group row: red text beyond its first column towards the far edge,
    // nothing in blue.
    const QRect group_row(51, row_top[0] + 1, 198, 18);
    const QRect beyond = latin ? QRect(c.cols[0].second + 2, row_top[0], 40, 19)
                               : QRect(c.cols[0].first - 42, row_top[0], 40, 19);
    EXPECT_TRUE(has_colour(grab, beyond, red)) << "stretched to the far edge";
    EXPECT_FALSE(has_colour(grab, group_row, blue)) << "only the first cell";

    // The data row: "mmmmm" in blue in each column; a separator after the
    // first column on its reading end.
    for (const auto& [left, right] : c.cols)
      EXPECT_TRUE(has_colour(grab, QRect(left, row_top[1], right - left + 1, 19), blue)) << left;
    const int separator = latin ? c.cols[0].second : c.cols[0].first;
    EXPECT_EQ(at(grab, separator, row_top[1] + 10), black);

    // The total row: empty cells draw nothing inside; lines at both table
    // edges and, without horizontal lines, under it.
    EXPECT_FALSE(has_text(grab, QRect(51, row_top[2] + 1, 198, 18), white));
    EXPECT_EQ(at(grab, separator, row_top[2] + 10), white) << "no separator for an empty total cell";
    EXPECT_EQ(at(grab, 50, row_top[2] + 10), black);
    EXPECT_EQ(at(grab, 250, row_top[2] + 10), black);
    EXPECT_EQ(at(grab, 150, row_top[2] + 20), black);
    EXPECT_EQ(at(grab, 150, row_top[1] + 20), white) << "no line under a data row";
  }
}

TEST(Report_Image, HorizontalLinesUnderEveryRowAndBadTextsPaint) {
  O_Report_Image image;
  sample(image, LATIN, kLogicTrue, kLogicFalse);
  image.SetCols_Width({"x", "50", "?"});
  image.SetRows_Order({"x;2;3"});
  image.SetCurrent_Rows_Order(0);
  const QImage grab = image.grab().toImage();
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(at(grab, 150, kTop + 25 + row * 20), QColor(Qt::black)) << row;
  EXPECT_EQ(at(grab, 50, kTop + 25 + 30), QColor(Qt::white)) << "no vertical lines";
}

}  // namespace
}  // namespace vdo
