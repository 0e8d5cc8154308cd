// The report image: its writers, the column widths, the cell rectangles and
// the drawing of the sample table.
#include "controls/edits/report_image.h"

#include <QPainter>
#include <algorithm>
#include <charconv>

#include "controls/base/published.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Draws a sample report table on top of a picture, entirely from values stored by the property
// writers. Writers that touch the table width, the column count or the width lines call
// Calc_Width_Cols, and Cell_Rect places cells from the widths it leaves behind, so the widths must
// be current before a paint. Paint_Table runs after the picture has painted itself: header band
// and titles first, then each row through Row_Position, Row_Kind and Draw_Cell. The published
// table at the end connects property names in a screen definition to those same writers.
constexpr T_Color kBlack = 0x000000;
constexpr T_Color kHeader_Band = 0x808080;
constexpr T_Color kHeader_Cell = 0xC0C0C0;
constexpr const char* kPlaceholder = "mmmmm";

// The trimmed text as a whole integer; `fallback` when it is none (a screen
// definition may hold any text there).
int integer_or(const std::string& text, int fallback) {
  // The text must be used up to its end, so "12px" and a number too large for int both give the
  // fallback. from_chars takes no leading plus sign, which is why one is stepped over first.
  const std::string trimmed = Trim_Text(text);
  int value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  if (!trimmed.empty() && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last ? value : fallback;
}

// Returns a reference, so the empty text has to be static to outlive the call; otherwise the
// result lives only as long as the list does.
const std::string& line_or_empty(const TStringList& lines, int index) {
  static const std::string empty;
  return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)] : empty;
}

void set_header_font(t_font& font) {
  font.Setname("Arabic Transparent");
  font.setBold(true);
  font.setPointSize(9);
  font.Setcolor(kBlack);
}

}  // namespace

O_Custom_Report_Image::O_Custom_Report_Image(QWidget* parent)
    : O_Image(parent),
      F_Table_Header_Font(std::make_unique<t_font>()),
      F_Rows_Data_Font(std::make_unique<t_font>()),
      F_Rows_Group_Font(std::make_unique<t_font>()) {
  set_header_font(*F_Table_Header_Font);
}

O_Custom_Report_Image::~O_Custom_Report_Image() = default;

// ---- Writers ---------------------------------------------------------------------

void O_Custom_Report_Image::SetTable_Top(int v) {
  if (v == F_Table_Top) return;
  F_Table_Top = v;
  update();
}

void O_Custom_Report_Image::SetTable_Width(int v) {
  if (v == F_Table_Width) return;
  F_Table_Width = v;
  // Must come before the repaint, because drawing reads the computed widths and not the table
  // width alone.
  Calc_Width_Cols();
  update();
}

void O_Custom_Report_Image::SetColumn_Count(int v) {
  if (v == F_Column_Count) return;
  F_Column_Count = v;
  Calc_Width_Cols();
  update();
}

void O_Custom_Report_Image::SetTable_Header_Height(int v) {
  if (v == F_Table_Header_Height) return;
  F_Table_Header_Height = v;
  update();
}

void O_Custom_Report_Image::SetRows_Count(int v) {
  if (v == F_Rows_Count) return;
  F_Rows_Count = v;
  update();
}

void O_Custom_Report_Image::SetRow_Height(int v) {
  if (v == F_Row_Height) return;
  F_Row_Height = v;
  update();
}

void O_Custom_Report_Image::SetHor_Lines(T_Logic v) {
  if (v == F_Hor_Lines) return;
  F_Hor_Lines = v;
  update();
}

void O_Custom_Report_Image::SetVer_Lines(T_Logic v) {
  if (v == F_Ver_Lines) return;
  F_Ver_Lines = v;
  update();
}

void O_Custom_Report_Image::SetCurrent_Rows_Order(int v) {
  // The upper bound is the present number of order lines: with two lines -1, 0 and 1 are taken,
  // with none only -1. The order lines therefore have to be set first.
  if (v < -1 || v >= static_cast<int>(F_Rows_Order.size())) return;
  F_Current_Rows_Order = v;
  update();
}

void O_Custom_Report_Image::SetCols_AText(const TStringList& v) {
  F_Cols_AText = v;
  if (GetLanguage() == Get_First_Language()) update();
}

void O_Custom_Report_Image::SetCols_LText(const TStringList& v) {
  F_Cols_LText = v;
  if (GetLanguage() == Get_Second_Language()) update();
}

void O_Custom_Report_Image::SetCols_Width(const TStringList& v) {
  F_Cols_Width = v;
  Calc_Width_Cols();
  update();
}

void O_Custom_Report_Image::SetRows_AText(const TStringList& v) {
  F_Rows_AText = v;
  // These texts are drawn only when the control's language is the first one, so in another
  // language the picture would not change.
  if (GetLanguage() == Get_First_Language()) update();
}

void O_Custom_Report_Image::SetRows_LText(const TStringList& v) {
  F_Rows_LText = v;
  if (GetLanguage() == Get_Second_Language()) update();
}

void O_Custom_Report_Image::SetRows_Types(const TStringList& v) {
  F_Rows_Types = v;
  update();
}

void O_Custom_Report_Image::SetTable_Header_Font(const t_font& font) {
  t_font fixed = font;
  // Face, bold, size and colour of the given font are overwritten on a copy; its italic, underline
  // and strike-out survive.
  set_header_font(fixed);
  *F_Table_Header_Font = fixed;
}

void O_Custom_Report_Image::SetRows_Data_Font(const t_font& font) {
  *F_Rows_Data_Font = font;
  update();
}

void O_Custom_Report_Image::SetRows_Group_Font(const t_font& font) {
  *F_Rows_Group_Font = font;
  update();
}

void O_Custom_Report_Image::Loaded() {
  O_Image::Loaded();
  Calc_Width_Cols();
}

// ---- Geometry --------------------------------------------------------------------

int O_Custom_Report_Image::Table_Left() const { return (width() - F_Table_Width) / 2; }

// Chooses the title lines, the text alignment, the separator's edge and the side a GROUP cell
// stretches to. Mirroring the cell positions depends on right2left() instead, in Cell_Rect.
bool O_Custom_Report_Image::Latin() const { return GetLanguage() == LATIN; }

int O_Custom_Report_Image::Width_Of(int column) const {
  return column >= 0 && column < static_cast<int>(F_Width_Cols.size()) ? F_Width_Cols[static_cast<std::size_t>(column)]
                                                                        : 0;
}

// Example: table width 301 and width lines "100", "", "" give fixed = 102 and shared = 2, so share
// = (301 - 102 - 4) / 2 = 97. The first two columns with their gaps take 201, and the last gets
// 301 - 201 - 2 = 98.
void O_Custom_Report_Image::Calc_Width_Cols() {
  // A negative count is treated as none; cast to an unsigned size it would ask for an enormous
  // vector.
  const int n = std::max(0, F_Column_Count);
  const int s = kCol_Separator;
  F_Width_Cols.assign(static_cast<std::size_t>(n), 0);
  int fixed = 0;
  int shared = 0;
  for (int i = 0; i < n; ++i) {
    const int w = integer_or(line_or_empty(F_Cols_Width, i), 0);
    F_Width_Cols[static_cast<std::size_t>(i)] = w;
    if (w > 0)
      fixed += w + s;
    else
      ++shared;
  }
  // Also prevents a division by zero below and, as no columns means none shared, a call of back()
  // on an empty vector. Columns without a positive width keep the value just read.
  if (shared == 0 || fixed >= F_Table_Width) return;
  const int share = (F_Table_Width - fixed - shared * s) / shared;
  for (int& w : F_Width_Cols)
    if (w <= 0) w = share;
  int before_last = 0;
  for (int i = 0; i < n - 1; ++i) before_last += F_Width_Cols[static_cast<std::size_t>(i)] + s;
  // The last column absorbs the remainder of the division even when its own width is fixed.
  F_Width_Cols.back() = F_Table_Width - before_last - s;
}

// Example, left to right, with the table's left edge at 50 and widths 100, 97: column 1 has d = 2
// + 102 = 104, so it runs from 154 to 250.
TRect O_Custom_Report_Image::Cell_Rect(int column, int top, int height) const {
  const int s = kCol_Separator;
  const int l = Table_Left();
  const int r = Table_Right();
  int d = s;
  for (int k = 0; k < column; ++k) d += Width_Of(k) + s;
  const int w = Width_Of(column);
  TRect rect{0, top, 0, top + height - 1};
  if (!right2left()) {
    rect.Left = l + d;
    rect.Right = rect.Left + w - 1;
    if (rect.Left > r) rect.Left = rect.Right = l;
    rect.Right = std::min(rect.Right, r);
  } else {
    const int g = r - d - w;
    rect.Left = std::max(g, l + s);
    // Taken from g and not from the limited left edge, so a cell cut at the table's left side
    // keeps its right edge in place.
    rect.Right = g + w;
    if (rect.Right < l + s) rect.Left = rect.Right = l + s;
  }
  return rect;
}

int O_Custom_Report_Image::Row_Position(int row) const {
  // The index is tested again because SetRows_Order can shorten the lines after an index was
  // accepted.
  if (F_Current_Rows_Order < 0 || F_Current_Rows_Order >= static_cast<int>(F_Rows_Order.size())) return row + 1;
  const TStringList entries = Semicolon_Split(F_Rows_Order[static_cast<std::size_t>(F_Current_Rows_Order)]);
  // With the entry line "2;1;0" row 0 is drawn second, row 1 first and row 2 is hidden; row 3 has
  // no entry and goes to position 4.
  return integer_or(line_or_empty(entries, row), row + 1);
}

std::string O_Custom_Report_Image::Row_Kind(int row) const {
  if (row < 0 || row >= static_cast<int>(F_Rows_Types.size())) return "DATA";
  // A blank or unknown kind is returned as it stands and is drawn like DATA, since the drawing
  // tests only for GROUP and TOTAL.
  return Upper_Text(Trim_Text(F_Rows_Types[static_cast<std::size_t>(row)]));
}

// ---- Drawing ---------------------------------------------------------------------

void O_Custom_Report_Image::paintEvent(QPaintEvent* event) {
  O_Image::paintEvent(event);
  // Opened after the picture's painting has returned, as Qt allows one active painter on a widget
  // at a time.
  QPainter canvas(this);
  Paint_Table(canvas);
}

void O_Custom_Report_Image::Draw_Separator(QPainter& canvas, int column, int top, int height) {
  if (column >= F_Column_Count - 1) return;
  // One pixel is taken off here and added back at the line's end, so the line covers the full
  // height: top 100 and height 20 give 100 to 119.
  const TRect cell = Cell_Rect(column, top, height - 1);
  const int x = Latin() ? cell.Right : cell.Left;
  Canvas_Fill_Rect_Inclusive(canvas, QPoint(x, cell.Top), QPoint(x, cell.Bottom + 1), kBlack);
}

void O_Custom_Report_Image::Draw_Cell(QPainter& canvas, int column, int top, const t_font& font, std::string text,
                                      const std::string& kind) {
  TRect rect = Cell_Rect(column, top, F_Row_Height - 1);
  const bool total = kind == "TOTAL";
  const bool group = kind == "GROUP";
  if (text.empty() && !total) text = kPlaceholder;
  // Only the far edge moves; the near edge stays where the first column begins.
  if (group) (Latin() ? rect.Right : rect.Left) = Latin() ? Table_Right() : Table_Left();
  Canvas_Draw_Text(canvas, rect, text, &font, Latin() ? kAlign_Left : kAlign_Right, GetLanguage(), kLogicFalse);
  if (total) {
    if (text.empty()) return;
    // With row lines on, the line under the position above already falls at this height.
    if (F_Hor_Lines == kLogicFalse)
      Canvas_Fill_Rect_Inclusive(canvas, QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Top), kBlack);
    if (F_Ver_Lines == kLogicTrue) {
      Draw_Separator(canvas, column, top, F_Row_Height);
      // An empty TOTAL cell returns before drawing its separator, so a filled cell also draws the
      // one it shares with the column before it.
      if (column > 0) Draw_Separator(canvas, column - 1, top, F_Row_Height);
    }
  } else if (F_Ver_Lines == kLogicTrue && !group) {
    Draw_Separator(canvas, column, top, F_Row_Height);
  }
}

void O_Custom_Report_Image::Paint_Table(QPainter& canvas) {
  const int l = Table_Left();
  const int r = Table_Right();
  const bool ver = F_Ver_Lines == kLogicTrue;
  // The header band, then each title on its light cell.
  Canvas_Fill_Rect(canvas, TRect{l, F_Table_Top, r, F_Table_Top + F_Table_Header_Height}, kHeader_Band);
  for (int c = 0; c < F_Column_Count; ++c) {
    TRect cell = Cell_Rect(c, F_Table_Top + 1, F_Table_Header_Height - 2);
    if (ver) Draw_Separator(canvas, c, F_Table_Top + 1, F_Table_Header_Height - 2);
    const std::string& title = line_or_empty(Latin() ? F_Cols_LText : F_Cols_AText, c);
    cell.Top += 1;
    Canvas_Fill_Rect(canvas, cell, kHeader_Cell);
    Canvas_Draw_Text(canvas, cell, title, F_Table_Header_Font.get(), kAlign_Center, GetLanguage(), kLogicTrue);
  }
  const bool first_language = GetLanguage() == Get_First_Language();
  for (int row = 0; row < F_Rows_Count; ++row) {
    const int p = Row_Position(row);
    if (p == 0) continue;
    const std::string kind = Row_Kind(row);
    // Positions count from 1: top 10, header 25, row height 20 and p = 2 give 55. Since y depends
    // on p alone, two rows given the same position are drawn over each other.
    const int y = F_Table_Top + F_Table_Header_Height + (p - 1) * F_Row_Height;
    const t_font& font = kind == "GROUP" ? *F_Rows_Group_Font : *F_Rows_Data_Font;
    const TStringList cells = Semicolon_Split(line_or_empty(first_language ? F_Rows_AText : F_Rows_LText, row));
    for (int c = 0; c < F_Column_Count; ++c) {
      Draw_Cell(canvas, c, y, font, line_or_empty(cells, c), kind);
      if (kind == "GROUP") break;
    }
    if (ver) {
      Canvas_Fill_Rect_Inclusive(canvas, QPoint(l, y), QPoint(l, y + F_Row_Height), kBlack);
      Canvas_Fill_Rect_Inclusive(canvas, QPoint(r, y), QPoint(r, y + F_Row_Height), kBlack);
    }
    // A TOTAL row is closed at the bottom when vertical lines are on, even with row lines off.
    if (F_Hor_Lines == kLogicTrue || (ver && kind == "TOTAL"))
      Canvas_Fill_Rect_Inclusive(canvas, QPoint(l, y + F_Row_Height), QPoint(r, y + F_Row_Height), kBlack);
  }
}

// ---- Published -------------------------------------------------------------------

const O_Published& O_Report_Image::Class_Published() {
  static const O_Published table = [] {
    using C = O_Custom_Report_Image;
    O_Published t(&O_Image::Class_Published());
    t.Integer("Table_Top", &C::SetTable_Top);
    t.Integer("Table_Width", &C::SetTable_Width);
    t.Integer("Column_Count", &C::SetColumn_Count);
    t.Integer("Table_Header_Height", &C::SetTable_Header_Height);
    t.Integer("Table_Header_Color", &C::SetTable_Header_Color);
    t.Integer("Rows_Count", &C::SetRows_Count);
    t.Integer("Row_Height", &C::SetRow_Height);
    auto lines = [&t](const char* name, void (C::*set)(const TStringList&)) {
      // The writer is captured by value because this function is called long after the building
      // lambda has ended. The cast below relies on the control being a report image.
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList read;
        o.text_list(key, read);
        (static_cast<C&>(c).*set)(read);
      });
    };
    lines("Cols_AText", &C::SetCols_AText);
    lines("Cols_LText", &C::SetCols_LText);
    lines("Cols_Width", &C::SetCols_Width);
    lines("Rows_AText", &C::SetRows_AText);
    lines("Rows_LText", &C::SetRows_LText);
    lines("Rows_Types", &C::SetRows_Types);
    lines("Rows_Order", &C::SetRows_Order);
    // After the order lines, which bound it.
    t.Integer("Current_Rows_Order", &C::SetCurrent_Rows_Order);
    t.Logic("Hor_Lines", &C::SetHor_Lines);
    t.Logic("Ver_Lines", &C::SetVer_Lines);
    t.Boolean("Visible", &QWidget::setVisible);
    return t;
  }();
  return table;
}

}  // namespace vdo
