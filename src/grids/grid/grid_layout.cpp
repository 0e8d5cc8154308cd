// The grid's layout: the geometry from its fields and columns
// (grids/model/grid_geometry.h holds the rules), the order of the column
// list, the fixed columns and the horizontal window in both directions,
// the height in whole rows, the scaling, the two scroll bars and the title.
//
// `Adjust_Grid`, after every change of the layout's inputs:
//   1. Max_Lines from the visible columns; 2. the columns sorted by line
//   and order; 3. the fixed width starts as the counter column's; 4. the
//   columns scroll when line 1 is wider than the client; 5. the fixed
//   columns placed; 6. the window from the first scrolling column; 7. the
//   first tab stop current, the window's last column its least, the key
//   columns rebuilt; 8. the height cut to whole rows, the scroll ranges;
//   9. everything repainted once.
#include <cmath>

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/base/qt_text.h"
#include "controls/services/styles.h"
#include "grids/grid/custom_grid.h"
#include "session/defaults.h"

namespace vdo {

namespace {
// Background of the title band when no style is active; with a style, the style's own colours
// replace it.
constexpr T_Color kTitle_Yellow = 0x00FFFF;
}  // namespace

// The area left for the title, headers and rows: the contents without the two scroll bars. The
// vertical bar takes its width from the left when Direction() is 0 (right to left), otherwise from
// the right. Both bars count as soon as they exist, whether or not there is anything to scroll.
QRect O_Custom_Grid::Actual_Rect() const {
  QRect r = contentsRect();
  if (f_vbar != nullptr) {
    const int ext = f_vbar->width();
    if (Direction() == 0)
      r.setLeft(r.left() + ext);
    else
      r.setRight(r.right() - ext);
  }
  if (f_hbar != nullptr) r.setBottom(r.bottom() - f_hbar->height());
  return r;
}

// Takes a snapshot of the fields and columns for the geometry rules to work on. Changing the
// snapshot moves nothing on the screen; the layout methods below write it back with
// Apply_Col_Geometry. The columns go in by their order in FCols, so index i in the snapshot must
// still mean column i when it is written back: do not sort or add columns in between.
O_Grid_Geometry O_Custom_Grid::Grid_Geometry() const {
  O_Grid_Geometry g;
  const QRect client = Actual_Rect();
  g.client_left = client.left();
  g.client_top = client.top();
  g.actual_width = client.width();
  g.header_height = FHeader_Height;
  g.row_height = FRow_Height;
  g.footer_height = FFooter_Height;
  g.line_width = FLine_Width;
  g.max_lines = F_Max_Lines;
  g.height_in_rows = FHeight_In_Rows;
  g.footer_draw = FFooter_Draw == kLogicTrue;
  g.show_title = f_show_title == kLogicTrue;
  g.has_panel = F_Has_Panel == kLogicTrue;
  g.right_to_left = Direction() == 0;
  g.auto_adjust_multi_line = f_auto_adjust_multi_line == kLogicTrue;
  for (O_Column* column : FCols)
    g.cols.push_back({column->Line_No(), column->Col_Width(), column->Is_Hidden() != kLogicTrue,
                      column->Counter() == kLogicTrue, column->x(), column->width()});
  return g;
}

// Writes a snapshot's positions to the column widgets. The top comes from the column's header line
// and the height is always one row. The logical Col_Width is not touched here, only the widget's
// rectangle.
void O_Custom_Grid::Apply_Col_Geometry(const O_Grid_Geometry& g) {
  for (int i = 0; i < columncount() && i < static_cast<int>(g.cols.size()); ++i) {
    const Grid_Col_Geometry& c = g.cols[i];
    O_Column* column = get_column(i);
    const QRect r(c.left, g.Get_Header_Top(c.line_no), c.width, FRow_Height);
    if (column->geometry() != r) column->setGeometry(r);
  }
}

// Lays the columns out again without going back to the first column, unlike Adjust_Grid: the
// scroll position is kept where it is still valid.
void O_Custom_Grid::Layout_Columns() {
  Calc_Max_Lines();
  FFixed_Width = 0;
  if (Fixed_Col_Count() > 0) FFixed_Width = Layout_Fixed_Columns();
  // The window may not start inside the fixed columns or past the last one. With 2 fixed columns
  // out of 5, a first column of 0 becomes 2, and 7 also falls back to 2.
  FFirst_Visible_Col = std::max(FFirst_Visible_Col, std::max(Fixed_Col_Count(), 0));
  if (FFirst_Visible_Col >= columncount()) FFirst_Visible_Col = std::max(Fixed_Col_Count(), 0);
  FLast_Visible_Col = Layout_Columns_Forward();
}

int O_Custom_Grid::Get_data_Cell_Top(O_Column* column, int row) const {
  const O_Grid_Geometry g = Grid_Geometry();
  const int p = std::min(FHeight_In_Rows, Visible_Row_Order(row));
  return g.Get_visible_Cell_Top(column != nullptr ? column->Line_No() : 1, p);
}

// ---------------------------------------------------------------------------
// Adjust_Grid and its steps

void O_Custom_Grid::Adjust_Grid() {
  // 1, 2.
  Calc_Max_Lines();
  // Must come before the layout steps, because their snapshots and all the column indexes kept
  // below follow the order of FCols.
  Sort_Columns();
  // 3.
  FFixed_Width = 0;
  // Hidden counter columns take no room. A counter 30 wide with a line of 1 gives a fixed width of
  // 31, which stands only when there are no fixed columns; otherwise step 5 replaces it.
  for (O_Column* column : FCols)
    if (column->Counter() == kLogicTrue && column->Is_Hidden() != kLogicTrue)
      FFixed_Width = column->Col_Width() + FLine_Width;
  // 4, 5.
  Check_Scroll_Horizontal();
  if (Fixed_Col_Count() > 0) FFixed_Width = Layout_Fixed_Columns();
  // 6.
  FFirst_Visible_Col = First_Scroll_Col();
  FLast_Visible_Col = Layout_Columns_Forward();
  // 7.
  FCurrent_Col = std::max(First_Tab_Col(), 0);
  FMin_Last_Visible_Col = FLast_Visible_Col;
  Rebuild_Key_Cols();
  FOld_Col = FCurrent_Col;
  // 8.
  Adjust_Height();
  // Comes after the height is settled and the first and last visible columns are known.
  Set_Scroll_Ranges();
  // 9.
  FPaint_Grid_Flag = kLogicTrue;
  Align_Line_Columns();
  Flush_Paint();
  update();
}

void O_Custom_Grid::Calc_Max_Lines() { F_Max_Lines = Grid_Geometry().Calc_Max_Lines(); }

int O_Custom_Grid::Fixed_Col_Count() const { return Grid_Geometry().Fixed_Col_Count(FFixed); }

void O_Custom_Grid::Check_Scroll_Horizontal() {
  F_Grid_Scroll_Horizontal = Actual_Width() < Grid_Geometry().Line_Width_Of(1) ? kLogicTrue : kLogicFalse;
}

int O_Custom_Grid::Layout_Fixed_Columns() {
  O_Grid_Geometry g = Grid_Geometry();
  const int width = g.Layout_Fixed_Columns(g.Fixed_Col_Count(FFixed));
  Apply_Col_Geometry(g);
  return width;
}

// Fills the window from FFirst_Visible_Col onwards, starting after the fixed width, and returns
// the last column reached. FFixed_Width must be up to date before the call, and the caller stores
// the result in FLast_Visible_Col.
int O_Custom_Grid::Layout_Columns_Forward() {
  O_Grid_Geometry g = Grid_Geometry();
  const int last = g.Layout_Columns_Forward(FFirst_Visible_Col, FFixed_Width);
  Apply_Col_Geometry(g);
  return last;
}

// The mirror of the forward layout: FLast_Visible_Col stays put and the first column is worked out
// from it. The result is returned and not stored in FFirst_Visible_Col.
int O_Custom_Grid::Layout_Columns_Backward() {
  O_Grid_Geometry g = Grid_Geometry();
  const int first = g.Layout_Columns_Backward(FLast_Visible_Col, FFixed_Width);
  Apply_Col_Geometry(g);
  return first;
}

void O_Custom_Grid::Align_Line_Columns() {
  O_Grid_Geometry g = Grid_Geometry();
  g.Align_Line_Columns();
  Apply_Col_Geometry(g);
  // The adjusted widths become the columns' own widths only for a grid of several lines with
  // automatic adjustment on; otherwise just the rectangles change and Col_Width keeps its value.
  if (g.auto_adjust_multi_line && g.max_lines > 1)
    for (int i = 0; i < columncount(); ++i)
      if (get_column(i)->Col_Width() != g.cols[i].col_width) get_column(i)->SetCol_Width(g.cols[i].col_width);
}

// ---------------------------------------------------------------------------
// Height and scaling

void O_Custom_Grid::Adjust_Height() {
  const QRect client = Actual_Rect();
  // What lies under the client area, such as the horizontal bar and the frame. With a height of
  // 200, a client top of 2 and a client height of 180, it is 18; if the rows then need 171, the
  // grid becomes 189 high.
  const int below = height() - (client.top() + client.height());
  const int wanted = Grid_Geometry().Needed_Client_Height() + below;
  if (wanted != height()) resize(width(), wanted);
}

// Takes the asked height as a wish: inside a parent it is turned into a number of rows, and the
// grid gets the height those rows need. Without a parent the bounds are used as given and the row
// count stays.
void O_Custom_Grid::SetBounds(int left, int top, int width, int height) {
  if (parentWidget() == nullptr) {
    setGeometry(left, top, width, height);
    return;
  }
  const QRect client = Actual_Rect();
  const int below = this->height() - (client.top() + client.height());
  O_Grid_Geometry g = Grid_Geometry();
  FHeight_In_Rows = g.Rows_For_Height(height - below);
  // The snapshot was taken with the old row count, so it needs the new one too before the height
  // is computed.
  g.height_in_rows = FHeight_In_Rows;
  setGeometry(left, top, width, g.Needed_Client_Height() + below);
}

void O_Custom_Grid::set_grid_height_in_rows_by_height(int h) { FHeight_In_Rows = Grid_Geometry().Rows_For_Height(h); }

// Each size is cut to a whole number, not rounded: a row of 25 at a ratio of 1.25 becomes 31, not
// 31.25. Scaling up and back down can therefore lose pixels.
void O_Custom_Grid::Set_Grid_Dim_Ratio(double r) {
  FHeader_Height = static_cast<int>(FHeader_Height * r);
  FRow_Height = static_cast<int>(FRow_Height * r);
  FFooter_Height = static_cast<int>(FFooter_Height * r);
  for (O_Column* column : FCols) {
    // Read before SetCol_Width, so that the ratio applies to the widget's old width whatever that
    // call does to it.
    const int width = static_cast<int>(column->width() * r);
    column->SetCol_Width(static_cast<int>(column->Col_Width() * r));
    column->resize(width, column->height());
  }
}

// ---------------------------------------------------------------------------
// Scroll bars and the title

void O_Custom_Grid::Make_Scroll_Bars() {
  // The two bars are made together, once, so a test of f_vbar alone also answers for f_hbar.
  if (f_vbar != nullptr) return;
  f_vbar = new QScrollBar(Qt::Vertical, this);
  f_hbar = new QScrollBar(Qt::Horizontal, this);
  const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f_vbar);
  f_vbar->resize(ext, f_vbar->height());
  f_hbar->resize(f_hbar->width(), ext);
  f_hbar->setLayoutDirection(Qt::LeftToRight);
  connect(f_vbar, &QAbstractSlider::sliderReleased, this, [this] { Adjust_ScrollIng(); });
  for (QScrollBar* bar : {f_vbar, f_hbar}) {
    // Without this, a click on a bar could take the focus from the grid and set off its exit.
    bar->setFocusPolicy(Qt::NoFocus);
    const bool vertical = bar == f_vbar;
    // This signal comes from the user's actions on the bar and not from setValue, so setting a
    // bar's value in code does not come back through here.
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, vertical](int action) { Scroll_Bar_Action(vertical, action); });
  }
  Place_Scroll_Bars();
}

void O_Custom_Grid::Place_Scroll_Bars() {
  if (f_vbar == nullptr) return;
  const QRect r = contentsRect();
  const int ext = f_vbar->width();
  const int h_ext = f_hbar->height();
  const bool rtl = Direction() == 0;
  // QRect's right and bottom are the last pixels inside, hence the + 1: with contents from 0 to
  // 299 and a bar of 16, it starts at 284 and ends at 299. The corner where the bars would meet is
  // left free.
  f_vbar->setGeometry(rtl ? r.left() : r.right() - ext + 1, r.top(), ext, std::max(0, r.height() - h_ext));
  f_hbar->setGeometry(rtl ? r.left() + ext : r.left(), r.bottom() - h_ext + 1, std::max(0, r.width() - ext), h_ext);
  f_vbar->show();
  f_hbar->show();
}

void O_Custom_Grid::Apply_Scroll_Bar_Side() {
  // The horizontal bar keeps its left-to-right positions in both
  // directions (its value mirrors the column instead).
  if (f_hbar != nullptr) f_hbar->setLayoutDirection(Qt::LeftToRight);
  Place_Scroll_Bars();
  Place_Title();
}

void O_Custom_Grid::Setshow_title(T_Logic v) {
  f_show_title = v;
  if (v == kLogicTrue && f_title_label == nullptr) {
    f_title_label = new QLabel(this);
    f_title_label->setAlignment(Qt::AlignCenter);
    // A label does not paint its palette's window colour by itself, so the title would have no
    // background without this.
    f_title_label->setAutoFillBackground(true);
    QFont font = f_title_label->font();
    font.setBold(true);
    f_title_label->setFont(font);
    QPalette palette = f_title_label->palette();
    // With a style active this colour lasts only until Apply_Title_Defaults, called below, sets
    // the button colour; without one the yellow stays.
    palette.setColor(QPalette::Window, To_QColor(Style_Is_Active() ? Style_Button_Focused_Color() : kTitle_Yellow));
    f_title_label->setPalette(palette);
    Apply_Title_Defaults();
  } else if (v != kLogicTrue && f_title_label != nullptr) {
    delete f_title_label;
    f_title_label = nullptr;
  }
  Place_Title();
  Refit();
}

void O_Custom_Grid::Apply_Defaults() {
  O_Control::Apply_Defaults();
  Apply_Title_Defaults();
}

// Uses the session's title font, read over a bold start, when the grid follows the defaults, and
// otherwise the grid's own font. An active style overrides the font's colour and the background
// but not the font.
void O_Custom_Grid::Apply_Title_Defaults() {
  if (f_title_label == nullptr) return;
  t_font font = Font();
  if (UseDefaults()) {
    font = t_font();
    font.setBold(true);
    Text_To_Font(font, Get_Global_Defaults().Title_Font_astext());
  }
  f_title_label->setFont(font);
  QPalette palette = f_title_label->palette();
  palette.setColor(QPalette::WindowText, To_QColor(font.Getcolor()));
  if (Style_Is_Active()) {
    palette.setColor(QPalette::WindowText, To_QColor(Style_Grid_Text_Color()));
    palette.setColor(QPalette::Window, To_QColor(Style_Button_Color()));
  }
  f_title_label->setPalette(palette);
}

void O_Custom_Grid::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  // Kept from before the base class runs, to tell afterwards whether it has already scaled the
  // bounds.
  const QRect before = geometry();
  O_Control::ChangeScale(m, d);
  Set_Grid_Dim_Ratio(static_cast<double>(m) / d);
  // An unchanged width means the bounds still have to be scaled here. These are rounded, unlike
  // the sizes above: with m 120 and d 96, a left of 10 gives 12.5 and becomes 13.
  if (width() == before.width()) {
    auto scaled = [&](int v) { return static_cast<int>(std::lround(static_cast<double>(v) * m / d)); };
    setGeometry(scaled(before.x()), scaled(before.y()), scaled(before.width()), scaled(before.height()));
    if (FHeight_In_Rows > 0) FRow_Height = height() / FHeight_In_Rows;
  }
}

// Besides placing the label it reads the caption again for the current language, so a changed
// caption or language shows after the next call.
void O_Custom_Grid::Place_Title() {
  if (f_title_label == nullptr) return;
  const QRect client = Actual_Rect();
  f_title_label->setGeometry(client.left(), client.top(), client.width(), O_Grid_Geometry::kTitle_Band);
  const std::string& text = GetLanguage() == ARABIC ? Caption().AText() : Caption().LText();
  f_title_label->setText(To_QString(text));
  f_title_label->show();
}

}  // namespace vdo

namespace vdo {

void O_Custom_Grid::resizeEvent(QResizeEvent* event) {
  O_Control::resizeEvent(event);
  Place_Scroll_Bars();
  Place_Title();
  // A change of height alone moves no column, which also keeps the resize made by Adjust_Height
  // from laying them out again. A new width keeps the first visible column and finds a new last
  // one.
  if (event->oldSize().width() == width() || columncount() == 0) return;
  // The columns follow the new width.
  Check_Scroll_Horizontal();
  if (Fixed_Col_Count() > 0) FFixed_Width = Layout_Fixed_Columns();
  FLast_Visible_Col = Layout_Columns_Forward();
}

void O_Custom_Grid::changeEvent(QEvent* event) {
  O_Control::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) Apply_Scroll_Bar_Side();
}

}  // namespace vdo
