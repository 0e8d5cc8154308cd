// The grid on screen: layout in both directions and scaling, the window
// over hidden rows, the mouse and the scroll bars, sorting whole rows, and
// the painted grid with its pixels probed in English and Arabic.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/paint/backgrounds.h"
#include "controls/paint/colors.h"
#include "core/codec.h"
#include "core/globals.h"
#include "grids/grid/table_grid.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"
#include "session/defaults.h"

namespace vdo {
namespace {

struct View_Grid : ::testing::Test {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Test_Screen screen;
  // Takes the address of screen, which therefore has to be declared before it.
  O_Grid* grid = new O_Grid(&screen);

  View_Grid() {
    Main_Data().env_type = etdesktop;
    screen.resize(520, 420);
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    // Several tests count on the width of 400: six columns of 100 must overflow it, and a scale of
    // 5/4 must make it 500.
    grid->setGeometry(10, 10, 400, 300);
    screen.add(grid);
  }
  O_Column* add(const std::string& id, int width = 64, int line = 1) {
    O_Column* column = grid->Add_column(id, IS_EDIT);
    column->SetCol_Width(width);
    column->SetLine_No(line);
    // The count is read after the column has joined the grid, so the columns get the orders 1, 2,
    // 3 as they are added, while their indexes run from 0.
    column->SetOrder(grid->columncount());
    return column;
  }
  // The fixture does not call Init_Data, so the grid starts without rows and rows(8) makes exactly
  // the rows 1 to 8.
  void rows(int n) {
    for (int i = 0; i < n; ++i) grid->Add_Empty_Row();
  }
  // The middle of a cell (p 0: the header).
  QPoint cell_point(int index, int p) const {
    // p is a position in the visible window, not a data row: with row 20 at the top, p 6 is row
    // 25.
    const Grid_Rect r = grid->Grid_Geometry().Cell_Rect(index, p);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(View_Grid, ScalingTruncatesSizesAndWidths) {
  O_Column* a = add("A", 75);
  grid->Set_Grid_Dim_Ratio(1.25);
  EXPECT_EQ(grid->Row_Height(), 21);
  EXPECT_EQ(grid->Header_Height(), 21);
  EXPECT_EQ(grid->Footer_Height(), 21);
  // 75 * 1.25 is 93.75, cut to 93 and not rounded to 94. The heights above are cut likewise: 17 *
  // 1.25 is 21.25, giving 21.
  EXPECT_EQ(a->Col_Width(), 93);
}

TEST_F(View_Grid, FixedAndScrollingColumnsFromTheReadingEdge) {
  O_Column* counter = add("CNT", 30);
  // A counter column is fixed: it stays at the reading edge, left in English and right in Arabic,
  // and the other columns follow it.
  counter->SetCounter(kLogicTrue);
  O_Column* a = add("A", 100);
  add("B", 100);
  // The widths add up to 310 in a grid of 400, so nothing has to scroll and the last column takes
  // up the spare room.
  O_Column* c = add("C", 80);
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    grid->SetLanguage(language);
    grid->Adjust_Grid();
    const QRect client = grid->Actual_Rect();
    const int lw = grid->Line_Width();
    if (language == LATIN) {
      EXPECT_EQ(counter->x(), client.left());
      EXPECT_EQ(a->x(), client.left() + 30 + lw);
      EXPECT_EQ(c->x() + c->width(), client.right());  // stretched to the far edge
      // QRect::right() is left() + width() - 1, the last pixel inside; the added 1 turns it into
      // the outer edge that x() + width() gives.
      EXPECT_EQ(grid->Vertical_Bar()->x() + grid->Vertical_Bar()->width(), grid->contentsRect().right() + 1);
    } else {
      EXPECT_EQ(counter->x() + counter->width(), client.left() + client.width());
      // Measured from the right: A's outer edge lies one grid line to the left of the counter.
      EXPECT_EQ(a->x() + a->width(), counter->x() - lw);  // the first scrolling column beside the fixed
      EXPECT_EQ(c->x(), client.left());                    // the last one reaches the left edge
      EXPECT_EQ(grid->Vertical_Bar()->x(), grid->contentsRect().left());
    }
    EXPECT_GT(c->width(), 80);
    EXPECT_EQ(grid->Grid_Scroll_Horizontal(), kLogicFalse);
  }
}

TEST_F(View_Grid, NarrowGridScrollsColumnsAndKeepsFixedOnes) {
  O_Column* counter = add("CNT", 30);
  counter->SetCounter(kLogicTrue);
  // Six columns of 100 and the counter need over 630 pixels, far more than the grid has, so
  // horizontal scrolling must turn on.
  for (const char* id : {"A", "B", "C", "D", "E", "F"}) add(id, 100);
  grid->Adjust_Grid();
  ASSERT_EQ(grid->Grid_Scroll_Horizontal(), kLogicTrue);
  // Column indexes include the fixed ones: the counter is 0, so the first column that can scroll
  // is 1 and the last is 6.
  EXPECT_EQ(grid->First_Visible_Col(), 1);
  const int last = grid->Last_Visible_Col();
  EXPECT_LT(last, 6);
  // Asking for a last column moves the first one along: the columns between them must fit beside
  // the fixed counter.
  grid->Set_Last_Visible_Col(6);
  EXPECT_EQ(grid->Last_Visible_Col(), 6);
  EXPECT_GT(grid->First_Visible_Col(), 1);
  EXPECT_EQ(counter->x(), grid->Actual_Rect().left());  // fixed columns stay
  EXPECT_EQ(grid->Col_Is_Shown(0), kLogicTrue);
  // Column 1 has been scrolled out while column 0, though before it, is still shown because it is
  // fixed.
  EXPECT_EQ(grid->Col_Is_Shown(1), kLogicFalse);
}

TEST_F(View_Grid, TwoLinesTakeThirtySixPixelsPerRowAndBandsPushHeaders) {
  add("A");
  add("B", 64, 2);
  grid->Adjust_Grid();
  EXPECT_EQ(grid->Max_Lines(), 2);
  const O_Grid_Geometry g = grid->Grid_Geometry();
  // The distance between two row tops covers both lines of a row with their grid lines, so it is
  // the full step from row to row.
  EXPECT_EQ(g.Get_Row_Top(2) - g.Get_Row_Top(1), 36);
  grid->Setshow_title(kLogicTrue);
  grid->SetHas_Panel(kLogicTrue);
  // Title and tool bar both stand above the headers. The title takes 25 of the 47 pixels, as
  // checked below, and the other 22 go to the bar's band.
  EXPECT_EQ(grid->Grid_Geometry().Get_Header_Top(1) - grid->Actual_Rect().top(), 47);
  ASSERT_NE(grid->Title_Label(), nullptr);
  EXPECT_EQ(grid->Title_Label()->height(), 25);
  // The height is cut to whole rows.
  EXPECT_EQ(grid->Actual_Rect().top() + grid->Actual_Rect().height(), grid->Grid_Geometry().Needed_Client_Height());
}

// ---------------------------------------------------------------------------
// The vertical window

TEST_F(View_Grid, HiddenRowsTakeNoPlace) {
  add("A");
  rows(8);
  // With rows 2 and 3 hidden, the shown rows 1, 4, 5, 6, 7, 8 have the positions 1 to 6. Position
  // 8 lies two past the end and counts on from row 8, giving 10. A step of 0 from hidden row 2
  // lands on the next shown row, 4, and five steps from row 7 stop at 8.
  grid->Hide_row(2);
  grid->Hide_row(3);
  // Columns: what is asked, the answer.
  struct Case {
    const char* name;
    int answer, expected;
  };
  // The answers are computed while this table is built, so both rows must be hidden before it.
  const Case cases[] = {
      {"position 2 shows row 4", grid->Data_Row_Of_Visible(2), 4},
      {"row 4 sits at position 2", grid->Visible_Row_Order(4), 2},
      {"the shown row after row 1", grid->Visible_Row_After(1, 1), 4},
      {"the shown row before row 4", grid->Visible_Row_Before(4, 1), 1},
      {"a hidden row's next", grid->Visible_Row_After(2, 0), 4},
      {"past the end: the last shown", grid->Visible_Row_After(7, 5), 8},
      {"hidden rows in 1..8", grid->Get_hidden_rows_count(1, 8), 2},
      {"none in an empty span", grid->Get_hidden_rows_count(5, 4), 0},
      {"positions past the last row count on", grid->Data_Row_Of_Visible(8), 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
}

// ---------------------------------------------------------------------------
// Mouse and scroll bars

TEST_F(View_Grid, ClicksOnAScrolledGrid) {
  add("A");
  add("B");
  grid->SetHeight_In_Rows(10);
  rows(30);
  grid->Adjust_Grid();
  screen.show();
  // The test stops here if the window does not become active, since the simulated clicks below
  // need a live, active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  grid->Go_To_Location(0, 20);
  // Makes row 20 the top of the window, so position p shows row 20 + p - 1. The clicks below rely
  // on it: position 6 is row 25 and position 2 is row 21.
  grid->SetFirst_Visible_Row(20);
  std::vector<int> clicked, row_double;
  std::vector<std::string> header_double;
  grid->Setonclick_event([&](O_Custom_Grid*, std::string, int row) { clicked.push_back(row); });
  grid->SetOn_Row_DblClick([&](int row, O_Custom_Grid*, T_Logic&) { row_double.push_back(row); });
  grid->SetOn_Header_DblClick([&](O_Column* column) { header_double.push_back(column->ID()); });
  QTest::mouseClick(grid, Qt::LeftButton, {}, cell_point(1, 6));
  ASSERT_FALSE(clicked.empty());
  EXPECT_EQ(clicked.back(), 25);
  EXPECT_EQ(grid->Current_Row(), 25);
  EXPECT_EQ(grid->Current_Col(), 1);
  // Position 0 is the header. Its double click must reach the header's handler and not be taken
  // for one on a row.
  QTest::mouseDClick(grid, Qt::LeftButton, {}, cell_point(0, 0));
  EXPECT_EQ(header_double, std::vector<std::string>{"A"});
  EXPECT_TRUE(row_double.empty());
  QTest::mouseDClick(grid, Qt::LeftButton, {}, cell_point(0, 2));
  EXPECT_EQ(row_double, std::vector<int>{21});
}

TEST_F(View_Grid, ScrollBarStepsMoveButTheThumbDoesNot) {
  add("A");
  rows(12);
  for (int row = 1; row <= 12; ++row) grid->Set_astext("A", row, "a");  // empty rows are left
  grid->Adjust_Grid();
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  grid->Go_To_Location(0, 3);
  QScrollBar* bar = grid->Vertical_Bar();
  // The bar stands for the current row, counted from its minimum: row 3 is two steps above it.
  EXPECT_EQ(bar->value(), bar->minimum() + 2);
  // Holding the slider down while its position changes is what a thumb drag looks like to Qt. The
  // cursor must stay on row 3, and on release the bar must go back to the value of that row.
  bar->setSliderDown(true);
  bar->setSliderPosition(bar->minimum() + 9);  // a thumb drag
  bar->setSliderDown(false);
  EXPECT_EQ(grid->Current_Row(), 3);
  EXPECT_EQ(bar->value(), bar->minimum() + 2);
  // A step action, unlike the drag, moves the cursor, and the bar's value follows it.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid->Current_Row(), 4);
  EXPECT_EQ(bar->value(), bar->minimum() + 3);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // How far a page goes depends on the visible rows, so the test asks just for a move beyond row
  // 4.
  EXPECT_GT(grid->Current_Row(), 4);
}

// Rows filled after a clear, as a document's lines load: every row that
// falls inside the window asks to be drawn (an X server draws only what was
// asked for; a grab would draw the whole grid and hide the fault).
TEST_F(View_Grid, RowsLoadedAfterAClearAreAllDrawn) {
  struct Paint_Recorder : QObject {
    QRegion asked;
    bool eventFilter(QObject*, QEvent* event) override {
      // Regions are added up, since the rows may be drawn in several paint events. Returning false
      // lets each event go on to the grid.
      if (event->type() == QEvent::Paint) asked += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } recorder;
  add("A");
  add("B");
  grid->SetHeight_In_Rows(6);
  grid->Adjust_Grid();
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    grid->SetLanguage(language);
    grid->Adjust_Grid();
    grid->Init_Data();
    // Delivers the paints caused by the language change and the clear before the recorder is
    // installed. Were they recorded, they could cover the cells and the test would pass without
    // the rows asking for anything.
    QCoreApplication::processEvents();
    grid->installEventFilter(&recorder);
    recorder.asked = QRegion();
    for (int row = 1; row <= 3; ++row) {
      // Row 1 may be there already after Init_Data, so a row is added just where the count falls
      // short.
      if (grid->Row_Count() < row) grid->Add_Empty_Row();
      grid->Set_astext("A", row, "a" + std::to_string(row));
      grid->Set_astext("B", row, "b" + std::to_string(row));
    }
    // Comes before processEvents, so that paints it asks for are delivered while the recorder
    // still listens.
    grid->Flush_Paint();
    QCoreApplication::processEvents();
    // Taken off in each pass, so the next language's layout and clear run unrecorded.
    grid->removeEventFilter(&recorder);
    EXPECT_EQ(grid->Last_Visible_Row(), 3);
    const O_Grid_Geometry g = grid->Grid_Geometry();
    for (int p = 1; p <= 3; ++p)
      for (int index = 0; index < 2; ++index) {
        const Grid_Rect r = g.Cell_Rect(index, p);
        EXPECT_TRUE(recorder.asked.contains(QRect(r.left, r.top, r.width(), r.height())))
            << "row " << p << ", column " << index;
      }
  }
}

// A check column whose editor is a check box.
struct Check_Column : O_Column {
  using O_Column::O_Column;
  void Init_Ctrl_Type() override { F_Control_Type = IS_CHECK_COLUMN; }
  void Create_Edit_Control() override { Set_Edit_Control(new O_CHECKBOX(Parent_Grid())); }
};

TEST_F(View_Grid, ClickOnTheCurrentCheckCellTogglesIt) {
  add("A");
  auto* ok = new Check_Column(&screen);
  // The column is made by hand and not through Add_column, so the test sets its type, name, order
  // and parent itself. A virtual call from the O_Column constructor would not reach this override.
  ok->Init_Ctrl_Type();
  ok->SetID("OK");
  ok->SetName("OK");
  ok->SetCol_Width(40);
  // Order 2 puts it after A, which makes it column index 1, the one used in the clicks below.
  ok->SetOrder(2);
  ok->SetParent(grid);
  rows(3);
  ok->Set_AsLogic(1, kLogicFalse);
  ok->Set_AsLogic(2, kLogicFalse);
  grid->Adjust_Grid();
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  // The cell has to be the current one before the click: a first click on another cell moves the
  // cursor and leaves the value alone, as the second half shows.
  grid->Go_To_Location(1, 1);
  ASSERT_EQ(grid->Current_Col(), 1);
  QTest::mouseClick(grid, Qt::LeftButton, {}, cell_point(1, 1));
  EXPECT_EQ(ok->Get_AsLogic(1), kLogicTrue);
  // Another check cell: the cursor only moves there.
  QTest::mouseClick(grid, Qt::LeftButton, {}, cell_point(1, 2));
  EXPECT_EQ(grid->Current_Row(), 2);
  EXPECT_EQ(ok->Get_AsLogic(2), kLogicFalse);
  EXPECT_EQ(ok->Get_AsLogic(1), kLogicTrue);
}

TEST_F(View_Grid, SizingEdgeWidensAColumnAndNeverBelowItsLeft) {
  O_Column* a = add("A", 80);
  add("B", 80);
  grid->Adjust_Grid();
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  const int top = grid->Grid_Geometry().Get_Header_Top(1) + 5;
  // The last pixel inside column A; a press there takes hold of its edge. The press point is 5
  // pixels below the header's top because sizing is done in the header.
  const int edge = a->x() + a->width() - 1;
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(edge, top));
  EXPECT_EQ(grid->Mouse_is_Sizing(), kLogicTrue);
  // The new width is the distance from the column's left edge to the release point, 120 here. No
  // move events are needed for it.
  QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(a->x() + 120, top));
  EXPECT_EQ(a->Col_Width(), 120);
  EXPECT_EQ(grid->Mouse_is_Sizing(), kLogicFalse);
  // Dragged left of its left edge: unchanged.
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(a->x() + a->width() - 1, top));
  // Five pixels left of the column would make a width of -5, so the release changes nothing and
  // 120 stays.
  QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(a->x() - 5, top));
  EXPECT_EQ(a->Col_Width(), 120);
}

// ---------------------------------------------------------------------------
// Sorting

TEST_F(View_Grid, SortMovesWholeRowsAndComparesNumbersAsNumbers) {
  O_Column* num = add("N");
  // The data type chooses the comparison: as numbers the order is 9, 10, 100, while as text it
  // would be 10, 100, 9.
  num->SetData_Type(IS_NUMBER);
  O_Column* text = add("T");
  text->SetSingle_Value(kLogicFalse);
  O_Column* code = add("C");
  rows(3);
  const int values[] = {100, 9, 10};
  for (int row = 1; row <= 3; ++row) {
    const std::string v = std::to_string(values[row - 1]);
    // Every part of a row carries the row's number: value, code, both texts, old value, hint and
    // row key. Any part that does not travel with its row shows up as a mismatch.
    num->Set_AsNum(row, values[row - 1]);
    code->Set_AsText(row, v);
    text->Set_AText(row, "a" + v);
    text->Set_LText(row, "l" + v);
    // Keeps the present texts as the old value. It must run before the change to "changed" below,
    // so that old and present values differ and each can be followed on its own.
    text->assign_Old_Value_Cell(row);
    text->Set_Cell_Hint(ARABIC, row, "h" + v);
    grid->Get_Row_Info(row)->SetRow_Key("K" + v);
  }
  text->Set_AText(1, "changed");  // its old value stays "a100"
  grid->Sort_Data_By_Column(num, soAsc);
  const char* order[] = {"9", "10", "100"};
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    const std::string v = order[row - 1];
    EXPECT_EQ(num->Get_AsText(row), v);
    EXPECT_EQ(code->Get_AsText(row), v);
    EXPECT_EQ(text->Get_LText(row), "l" + v);
    EXPECT_EQ(text->Get_Old_Value_Cell_Value(LATIN, row).AsText(), "l" + v);
    EXPECT_EQ(text->Get_Old_Value_Cell_Value(ARABIC, row).AsText(), "a" + v);
    EXPECT_EQ(text->Get_Cell_Hint(ARABIC, row), "h" + v);
    EXPECT_EQ(grid->Get_Row_Info(row)->Row_Key(), "K" + v);
  }
  // The row with 100 went from first to last and took its changed text along, while its old value
  // is still "a100".
  EXPECT_EQ(text->Get_AText(3), "changed");
  EXPECT_EQ(num->Sort_Order(), soAsc);
  EXPECT_EQ(code->Sort_Order(), soNone);
  // A text column sorts byte by byte; descending reverses.
  grid->Sort_Data_By_Column(code, soNone);
  // soNone as the direction still sorts, in ascending order. "10" comes before "100" because it is
  // its beginning, and "9" comes last because its first byte is the highest.
  EXPECT_EQ(code->Get_AsText(1) + "," + code->Get_AsText(2) + "," + code->Get_AsText(3), "10,100,9");
  grid->Sort_Data_By_Column(num, soDesc);
  EXPECT_EQ(num->Get_AsText(1) + "," + num->Get_AsText(3), "100,9");
  // A changed cell still finds its row.
  num->Set_AsNum(2, 7);
  EXPECT_EQ(num->Get_AsNum(2), 7);
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(View_Grid, PaintedGridInBothLanguages) {
  // QImage::save does not create folders, so the folder has to exist before the pictures are
  // written.
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  O_Column* counter = add("CNT", 34);
  counter->SetCounter(kLogicTrue);
  O_Column* code = add("CODE", 90);
  add("NAME", 160, 2);
  // Kept at 40 pixels so that the sum 123456789 cannot fit the footer, while QTY at 80 has room
  // for its 20.
  O_Column* amt = add("AMT", 40);
  O_Column* qty = add("QTY", 80);
  for (O_Column* c : {qty, amt}) {
    c->SetData_Type(IS_NUMBER);
    c->SetSummed(kLogicTrue);
    c->SetFooter_Draw(kLogicTrue);
  }
  code->Caption().Assign(Utf8_To_Cp1256("الرمز"), "Code");
  // The columns take their colours from the defaults, and the probes below compare with those,
  // such as Grid_Mark_Color.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->SetUseDefaults(true);
  grid->SetFooter_Draw(kLogicTrue);
  rows(4);
  for (int row = 1; row <= 4; ++row) {
    code->Set_AsText(row, "C" + std::to_string(row));
    grid->Set_ltext("NAME", row, "Item " + std::to_string(row));
    // The values are 2, 4, 6 and 8, which gives the footer sum of 20.
    qty->Set_AsNum(row, row * 2);
  }
  amt->Set_AsNum(1, 123456789);
  // The rows get one state each: 1 plain, 2 marked, 3 inactive, 4 an ordinary even row. Row 2 is
  // even as well, so its probe also shows that the mark wins over the even-row fill.
  grid->Mark_Row(2);
  grid->Set_Active_Row(3, kLogicFalse);
  EXPECT_EQ(grid->Footer_Text(qty), "20");
  EXPECT_EQ(grid->Footer_Text(amt).find_first_not_of('*'), std::string::npos);  // too wide: asterisks
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    grid->SetLanguage(language);
    grid->Adjust_Grid();
    // Puts the cursor on column index 1, CODE, so its header is drawn as the current one and QTY's
    // is not.
    grid->Go_To_Location(1, 1);
    const QImage image = grid->grab().toImage();
    image.save(QString(VDO_GRIDS_GRAB_DIR) + (language == LATIN ? "/grid_view_en.png" : "/grid_view_ar.png"));
    const O_Grid_Geometry g = grid->Grid_Geometry();
    const int ci = grid->Col_Index_By_Id("CODE");
    // The colour just inside a rectangle's corner, clear of its text.
    auto probe = [&](const Grid_Rect& r) { return image.pixelColor((r.left + r.right) / 2, r.top + 2).rgb(); };
    auto colour = [](T_Color c) { return To_QColor(c).rgb(); };
    const O_Defaults& d = Get_Global_Defaults();
    EXPECT_EQ(probe(g.Header_Rect(ci)), colour(0xD9D9D9));  // the current column's, inside the grid
    EXPECT_EQ(probe(g.Header_Rect(grid->Col_Index_By_Id("QTY"))), colour(kClBtnFace));
    EXPECT_EQ(probe(g.Cell_Rect(ci, 1)), colour(0xFFFFFF));        // a plain row
    EXPECT_EQ(probe(g.Cell_Rect(ci, 2)), colour(d.Grid_Mark_Color()));  // marked
    EXPECT_EQ(probe(g.Cell_Rect(ci, 3)), colour(kClBtnFace));     // inactive
    EXPECT_EQ(probe(g.Cell_Rect(ci, 4)), colour(0xCBFEFC));       // an even row of a 2-line grid
    EXPECT_EQ(probe(g.Footer_Rect(grid->Col_Index_By_Id("QTY"))), colour(kClBtnFace));
    // Mirroring: the counter and the first header at the reading edge, the
    // vertical bar on the other side.
    const QRect client = grid->Actual_Rect();
    // Used for its left and right edges alone, so top and height are arbitrary. Its right() is
    // again the last pixel inside, hence the 1 added in the Arabic check.
    const QRect code_header(g.Header_Rect(ci).left, 0, g.Header_Rect(ci).width(), 1);
    if (language == ARABIC) {
      EXPECT_EQ(counter->x() + counter->width(), client.left() + client.width());
      EXPECT_EQ(code_header.right() + 1, counter->x() - grid->Line_Width());
      EXPECT_EQ(grid->Vertical_Bar()->x(), grid->contentsRect().left());
    } else {
      EXPECT_EQ(counter->x(), client.left());
      EXPECT_EQ(code_header.left(), counter->x() + counter->width() + grid->Line_Width());
      EXPECT_GT(grid->Vertical_Bar()->x(), client.right());
    }
  }
}

TEST_F(View_Grid, BackgroundPictureShowsThroughPlainRowsAndHeaders) {
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  // A picture as large as the screen, each pixel telling where it lies, so
  // a probe proves the part drawn is the one behind the grid.
  QImage picture(screen.size(), QImage::Format_RGB32);
  // Red gives the column and green the row, each repeating after 256 pixels, so a part drawn with
  // a wrong offset has other colours than expected.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
  screen.background = picture;
  add("A", 90);
  O_Column* b = add("B", 90);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->SetUseDefaults(false);
  rows(3);
  grid->Set_Active_Row(2, kLogicFalse);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  // The grid is activated after every change of picture in this test, before Usable_Background or
  // a grab is asked for the result.
  grid->Activate_Grid();
  // Compares addresses: the grid uses the screen's own image and not a copy of it.
  ASSERT_EQ(grid->Usable_Background(), &screen.background);
  const QImage image = grid->grab().toImage();
  image.save(QString(VDO_GRIDS_GRAB_DIR) + "/grid_background.png");
  const O_Grid_Geometry g = grid->Grid_Geometry();
  const int bi = b->Col_Order();
  // Turns a grid pixel into a screen pixel. For a grid placed at 10,10 its pixel 50,20 must show
  // the picture's pixel 60,30.
  const QPoint at_grid = grid->mapTo(&screen, QPoint(0, 0));
  auto inside = [](const Grid_Rect& r) { return QPoint((r.left + r.right) / 2, r.top + 3); };
  auto behind = [&](QPoint p) { return picture.pixel(p + at_grid); };
  for (const QPoint p : {inside(g.Cell_Rect(bi, 1)), inside(g.Header_Rect(bi)), inside(g.Cell_Rect(bi, 3))})
    EXPECT_EQ(image.pixel(p), behind(p)) << p.x() << "," << p.y();
  // An inactive row keeps its fill.
  EXPECT_EQ(image.pixel(inside(g.Cell_Rect(bi, 2))), To_QColor(b->Get_Paint_Color(2)).rgb());

  // Without a picture of the screen the program's grid picture serves.
  screen.background = QImage();
  Background_Bitmap(bgGrid) = QImage(8, 8, QImage::Format_RGB32);
  // One plain colour, so the probe holds however the small 8 by 8 picture is laid over the grid.
  Background_Bitmap(bgGrid).fill(qRgb(10, 200, 30));
  grid->Activate_Grid();
  const QImage shared = grid->grab().toImage();
  EXPECT_EQ(shared.pixel(inside(g.Cell_Rect(bi, 1))), qRgb(10, 200, 30));
  // The bitmaps belong to the whole program, so they are cleared for later tests too. With neither
  // picture left, the grid has no background.
  Clear_Background_Bitmaps();
  grid->Activate_Grid();
  EXPECT_EQ(grid->Usable_Background(), nullptr);
}

TEST_F(View_Grid, FontsFollowTheDisplayDefaultsWhereTheyRule) {
  O_Defaults& d = Get_Global_Defaults();
  // The defaults are shared by the whole program; the rule and the footer font are kept here and
  // put back at the end.
  const T_Logic kept_rule = d.Grid_User_Defined();
  const std::string kept_footer = d.Grid_Footer_Font_astext();
  d.SetGrid_Footer_Font_astext("Tahoma,0,24,0000");
  // At 44 pixels the sum 12345 fits in the column's own font but not at size 24, so asterisks in
  // the footer reveal which font was used.
  O_Column* amt = add("AMT", 44);
  amt->SetData_Type(IS_NUMBER);
  amt->SetSummed(kLogicTrue);
  amt->SetFooter_Draw(kLogicTrue);
  rows(1);
  amt->Set_AsNum(1, 12345);
  // Columns: the defaults rule the grids, the column uses the defaults,
  // the footer turns into asterisks (the large font no longer fits).
  struct Case {
    T_Logic rule;
    bool column_defaults;
    bool asterisks;
  };
  // Either flag alone brings in the defaults' font; with both off the column's own font is used
  // and the number is readable.
  for (const Case& c : {Case{kLogicTrue, false, true}, Case{kLogicFalse, true, true}, Case{kLogicFalse, false, false}}) {
    d.SetGrid_User_Defined(c.rule);
    amt->SetUseDefaults(c.column_defaults);
    const std::string text = grid->Footer_Text(amt);
    EXPECT_EQ(text.find_first_not_of('*') == std::string::npos, c.asterisks) << text;
  }
  // The title takes the defaults' title font, or the grid's own.
  d.SetTitle_Font_astext("Tahoma,0,15,1000");
  grid->Setshow_title(kLogicTrue);
  // The loop ended with the general rule off, so the grid's own flag decides here. Apply_Defaults
  // has to follow each change of the flag to give the title its font.
  grid->SetUseDefaults(true);
  grid->Apply_Defaults();
  EXPECT_EQ(grid->Title_Label()->font().pointSize(), 15);
  grid->SetUseDefaults(false);
  grid->Apply_Defaults();
  EXPECT_EQ(grid->Title_Label()->font().pointSize(), grid->Font().pointSize());
  d.SetGrid_User_Defined(kept_rule);
  d.SetGrid_Footer_Font_astext(kept_footer);
}

TEST_F(View_Grid, ChangeScaleScalesBoundsHeightsAndWidths) {
  O_Column* a = add("A", 75);
  // A ratio of 4/4 must change nothing. The next call scales by 5/4: the width goes from 400 to
  // 500, and the column from 75 to 93.75, cut to 93.
  grid->ChangeScale(4, 4);
  EXPECT_EQ(grid->width(), 400);
  grid->ChangeScale(5, 4);
  EXPECT_EQ(grid->width(), 500);
  EXPECT_EQ(grid->Row_Height(), 21);
  EXPECT_EQ(a->Col_Width(), 93);
}

}  // namespace
}  // namespace vdo
