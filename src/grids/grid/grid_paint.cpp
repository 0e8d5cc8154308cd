// The grid paints itself: headers, the cells of the rows in the window and
// the footers, through the shared cell painter (controls/paint/painting.h).
//
// Repaint requests are rectangles: a cell, a row band or the data area are
// marked with `update` (Qt merges them), and the two flags batch the rest
// of a user action into one flush, `Flush_Paint`: the grid flag repaints
// everything, the data flag the area below the headers. Painting walks
// only the window (the scrolling columns shown, then the fixed ones on
// top, and the visible positions), so its cost does not grow with the
// rows.
//
// A cell, in six steps: the colour (the column's, or the active visual
// style's), the kind (a row past the last is a plain empty cell), the text
// as shown (display event, thousands, decimals, date form, empty text), an
// in-place check drawn as a grey frame, then the drawing. A footer number
// wider than its cell turns into asterisks.
//
// Over a screen with a background picture the grid looks transparent: the
// client area shows the part of the picture behind it, and plain rows and
// headers are not filled. Fonts come from the display defaults when the
// defaults rule the grids or the column uses them.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "controls/paint/colors.h"
#include "controls/paint/backgrounds.h"
#include "controls/paint/fonts.h"
#include "controls/paint/image_convert.h"
#include "controls/paint/painting.h"
#include "controls/services/screen.h"
#include "controls/services/styles.h"
#include "core/date_text.h"
#include "core/number.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/image_column.h"
#include "grids/grid/custom_grid.h"
#include "session/defaults.h"

namespace vdo {

namespace {

constexpr T_Color kGrid_Back = 0xE6E6E6;
constexpr T_Color kFocused_Header = 0xD9D9D9;

TRect to_trect(const Grid_Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
QRect to_qrect(const Grid_Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

int to_align(T_Alignment a) {
  switch (a) {
    case taRightJustify: return kAlign_Right;
    case taCenter: return kAlign_Center;
    default: return kAlign_Left;
  }
}

t_font make_font(const std::string& name, int height) {
  t_font font;
  font.Setname(name);
  font.setPixelSize(std::max(1, height < 0 ? -height : height));
  return font;
}

// The font a cell, header or footer draws in: the defaults' font text read
// over the column's own when the defaults rule the grids or the column
// uses them (an empty text keeps the column's font), else the column's.
t_font defaults_font(t_font font, const O_Column& column, const std::string& text) {
  if (Get_Global_Defaults().Grid_User_Defined() == kLogicTrue || column.UseDefaults()) Text_To_Font(font, text);
  return font;
}

t_font Footer_Font(const O_Column& column) {
  return defaults_font(make_font(column.Footer_Font_Name(), column.Footer_Font_Height()), column,
                       Get_Global_Defaults().Grid_Footer_Font_astext());
}

// A number's text as a cell or footer shows it.
std::string number_text(long double value, int decimals, bool thousands) {
  if (thousands) return Format_Num_Thousands(value, decimals, false);
  return Set_Text_Decimals(Num2Text(value), decimals);
}

}  // namespace

// ---------------------------------------------------------------------------
// Repaint requests

QRect O_Custom_Grid::Data_Rect() const {
  const QRect client = Actual_Rect();
  const int top = Grid_Geometry().Get_Row_Top(1);
  return QRect(client.left(), top, client.width(), std::max(0, client.bottom() - top + 1));
}

QRect O_Custom_Grid::Row_Rect(int p) const {
  const O_Grid_Geometry g = Grid_Geometry();
  const QRect client = Actual_Rect();
  return QRect(client.left(), g.Get_Row_Top(p), client.width(), g.Row_Block_Height());
}

void O_Custom_Grid::Paint_Cell(O_Column* column, int row) {
  if (column == nullptr || row < FFirst_Visible_Row || row > FLast_Visible_Row || !isVisible()) return;
  const int index = column->Col_Order();
  if (index < 0) return;
  update(to_qrect(Grid_Geometry().Cell_Rect(index, Visible_Row_Order(row))));
}

void O_Custom_Grid::Paint_Row(int row) {
  if (columncount() == 0 || row < FFirst_Visible_Row || row > FLast_Visible_Row || !isVisible()) return;
  if (Row_Is_Hidden(row) == kLogicTrue) return;
  update(Row_Rect(Visible_Row_Order(row)));
}

void O_Custom_Grid::Paint_Col_Footer(O_Column* column) {
  if (column == nullptr || FFooter_Draw != kLogicTrue || !isVisible()) return;
  const int index = column->Col_Order();
  if (index >= 0) update(to_qrect(Grid_Geometry().Footer_Rect(index)));
}

void O_Custom_Grid::Paint_Data() { update(Data_Rect()); }

void O_Custom_Grid::Force_Paint_Data() { repaint(Data_Rect()); }

void O_Custom_Grid::Flush_Paint() {
  if (FPaint_Grid_Flag == kLogicTrue) {
    FPaint_Grid_Flag = FPaint_Data_Flag = kLogicFalse;
    repaint();
  } else if (FPaint_Data_Flag == kLogicTrue) {
    FPaint_Data_Flag = kLogicFalse;
    repaint(Data_Rect());
  }
}

void O_Custom_Grid::Set_Cell_Color(O_Column* column, int row, T_Color colour) {
  O_Cell_Info* info = column != nullptr ? column->Get_Cell_Info(row) : nullptr;
  if (info == nullptr || info->Color() == colour) return;
  info->SetColor(colour);
  Paint_Cell(column, row);
}

void O_Custom_Grid::Set_Cell_Font_Color(O_Column* column, int row, T_Color colour) {
  O_Cell_Info* info = column != nullptr ? column->Get_Cell_Info(row) : nullptr;
  if (info == nullptr || info->Font_Color() == colour) return;
  info->SetFont_Color(colour);
  Paint_Cell(column, row);
}

void O_Custom_Grid::Set_row_Color(int row, T_Color colour) {
  for (O_Column* column : FCols) Set_Cell_Color(column, row, colour);
  update();
}

int O_Custom_Grid::Row_Paint_State(int row) {
  const T_Control_Type type = Ctrl_Type();
  if (type != IS_SEARCH_GRID && type != IS_QUERY_GRID) return Get_Active_Row(row) == kLogicFalse ? 4 : 0;
  if (Is_Row_Marked(row) == -1) return row == FCurrent_Row ? 3 : 0;
  return type == IS_QUERY_GRID && row == FCurrent_Row ? 1 : 2;
}

// ---------------------------------------------------------------------------
// Background picture

void O_Custom_Grid::Take_Background_Bitmap() {
  f_background_bitmap = Get_Form_Background_Bitmap(this);
  if (f_background_bitmap == nullptr && !Background_Bitmap(bgGrid).isNull())
    f_background_bitmap = &Background_Bitmap(bgGrid);
}

const QImage* O_Custom_Grid::Usable_Background() const {
  return f_background_bitmap != nullptr && !f_background_bitmap->isNull() ? f_background_bitmap : nullptr;
}

void O_Custom_Grid::Paint_Background_Rect(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, To_QColor(kGrid_Back));
  const QImage* picture = Usable_Background();
  if (picture == nullptr) return;
  // The picture is stretched over the screen's client area; without a
  // screen around the grid, over the grid's own client area.
  QRect area = Actual_Rect();
  if (auto* screen = dynamic_cast<QWidget*>(Get_Parent_preForm(this)); screen != nullptr && screen != this) {
    const QPoint offset = mapTo(screen, QPoint(0, 0));
    area = QRect(-offset, screen->size());
  }
  const QRect source = rect.translated(-area.topLeft());
  Draw_Stretched_Background_Part({area.left(), area.top(), area.right() + 1, area.bottom() + 1},
                                 {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                                 {source.left(), source.top(), source.right() + 1, source.bottom() + 1}, painter,
                                 *picture);
}

// ---------------------------------------------------------------------------
// Painting

void O_Custom_Grid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect client = Actual_Rect();
  painter.fillRect(contentsRect(), To_QColor(kGrid_Back));
  if (Usable_Background() != nullptr) Paint_Background_Rect(painter, client);
  if (columncount() == 0) return;
  const O_Grid_Geometry g = Grid_Geometry();
  const QRect dirty = event->rect();
  painter.setClipRect(client);
  painter.setFont(font());
  // The rows at the visible positions, walked once.
  std::vector<int> rows(FHeight_In_Rows + 1, 0);
  for (int p = 1, r = FFirst_Visible_Row; p <= FHeight_In_Rows; ++r) {
    if (r > Row_Count() || Row_Is_Hidden(r) != kLogicTrue) rows[p++] = r;
  }
  std::vector<int> order;
  for (int i = std::max(FFirst_Visible_Col, 0); i <= FLast_Visible_Col && i < columncount(); ++i) order.push_back(i);
  for (int i = 0; i < Fixed_Col_Count() && i < columncount(); ++i) order.push_back(i);
  for (int index : order) {
    O_Column* column = get_column(index);
    if (column->Is_Hidden() == kLogicTrue || column->Line_No() > F_Max_Lines) continue;
    if (dirty.intersects(to_qrect(g.Header_Rect(index)))) Paint_Col_Header(painter, column, g, index);
    for (int p = 1; p <= FHeight_In_Rows; ++p)
      if (dirty.intersects(to_qrect(g.Cell_Rect(index, p)))) Paint_Cell_Data(painter, column, g, index, p, rows[p]);
    if (FFooter_Draw == kLogicTrue && dirty.intersects(to_qrect(g.Footer_Rect(index))))
      Paint_Footer(painter, column, g, index);
  }
}

void O_Custom_Grid::Paint_Cell_Data(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index, int p,
                                    int row) {
  if (row < 1 || (row <= Row_Count() && Row_Is_Hidden(row) == kLogicTrue)) return;
  const bool exists = row <= Row_Count();
  // 1. Colour.
  T_Color colour = exists ? column->Get_Paint_Color(row) : column->Cell_Color();
  if (Style_Is_Active()) colour = row == FCurrent_Row ? Style_Cell_Focused_Color() : Style_Grid_Color();
  // 2. Kind.
  T_Control_Type kind = column->Ctrl_Type();
  if (!exists || (Ctrl_Type() == IS_SEARCH_GRID && Empty_Row(row) == kLogicTrue)) kind = IS_EDIT_COLUMN;
  // 3. Text.
  std::string text;
  bool checked = false;
  if (exists) {
    O_Value value(column->Data_Type());
    value.Assign_Value(&column->Get_Cell_Value(GetLanguage(), row));
    column->Do_Display_Data(row, value);
    text = value.AsText();
    const int decimals = column->GetDecimals();
    if (column->Data_Type() == IS_NUMBER) {
      text = number_text(value.AsNum(), decimals, column->Thousand_Separator());
    } else if (column->Data_Type() == IS_DATE) {
      if (auto* date = dynamic_cast<O_Date_Column*>(column))
        text = Format_Date_Text(date->Date_Type(), text, date->Date_Format(), GetLanguage());
    }
    checked = value.AsText() == "1";
    if (column->Clear_Empty_Cell() == kLogicTrue && column->Get_Cell_format(row).empty_text(value.AsText()))
      text.clear();
  }
  // 4. The current check cell whose edit control holds the focus.
  const bool focused_check = kind == IS_CHECK_COLUMN && row == FCurrent_Row && column == get_column(FCurrent_Col) &&
                             column->Edit_Control() != nullptr && column->Edit_Control()->hasFocus();
  // 5. A plain row over a background picture is not filled.
  const bool transparent = Usable_Background() != nullptr && Row_Paint_State(row) == 0;
  // 6.
  Grid_Rect rect = g.Cell_Rect(index, p);
  t_font font = defaults_font(column->Font(), *column, Get_Global_Defaults().Edit_Font_astext());
  if (Style_Is_Active()) font.Setcolor(row == FCurrent_Row ? Style_Button_Hot_Text_Color() : Style_Grid_Cell_Text_Color());
  if (const O_Cell_Info* info = exists ? column->Get_Cell_Info(row) : nullptr;
      info != nullptr && info->Font_Color() != kNoColor)
    font.Setcolor(info->Font_Color());
  if (column->Data_Type() == IS_IMAGE) {
    Canvas_Draw_Grid_Cell(painter, to_trect(rect), colour, kLogicTrue, kLogicFalse, kLogicFalse, kLogicTrue, kLogicFalse,
                          kLogicFalse, &font, kAlign_Left, IS_EDIT_COLUMN, GetLanguage(), "");
    if (auto* image = dynamic_cast<O_Image_Column*>(column); image != nullptr && exists)
      image->Paint_Cell(painter, to_qrect(rect), row);
    return;
  }
  const bool counter = column->Counter() == kLogicTrue;
  Canvas_Draw_Grid_Cell(painter, to_trect(rect), colour, F_Cell_Has_Frame, counter ? kLogicTrue : kLogicFalse,
                        checked ? kLogicTrue : kLogicFalse, kLogicTrue, focused_check ? kLogicTrue : kLogicFalse,
                        transparent ? kLogicTrue : kLogicFalse, &font, to_align(column->Cell_Alignment()), kind,
                        GetLanguage(), text);
}

void O_Custom_Grid::Paint_Col_Header(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index) {
  if (column->Header_Draw() != kLogicTrue) return;
  T_Color back = FHeader_Color_Forced == kLogicTrue ? FHeader_Color : column->Head_Color();
  bool three_d = column->UseDefaults() ? Get_Global_Defaults().Edit_Ctrl3D() == kLogicTrue : false;
  t_font font = defaults_font(make_font(column->Head_Font_Name(), column->Head_Font_Height()), *column,
                              Get_Global_Defaults().Grid_Header_Font_astext());
  const bool focused = (index == FCurrent_Col && FIn_Grid == kLogicTrue && F_Max_Lines > 1);
  if (focused) {
    back = kFocused_Header;
    three_d = false;
    if (Style_Is_Active()) back = Style_Button_Focused_Color(), font.Setcolor(Style_Grid_Selected_Text_Color());
  } else if (Style_Is_Active()) {
    back = Style_Button_Color();
    font.Setcolor(Style_Grid_Text_Color());
  }
  Canvas_Draw_Grid_Cell(painter, to_trect(g.Header_Rect(index)), back, kLogicTrue, three_d ? kLogicTrue : kLogicFalse,
                        kLogicFalse, kLogicTrue, kLogicFalse, Usable_Background() != nullptr ? kLogicTrue : kLogicFalse,
                        &font, to_align(column->Header_Alignment()),
                        IS_EDIT_COLUMN, GetLanguage(), column->Ctrl_Caption(GetLanguage()));
}

std::string O_Custom_Grid::Footer_Text(O_Column* column) {
  if (column == nullptr || column->Footer_Draw() != kLogicTrue) return "";
  if (column->Summed() != kLogicTrue) return column->Footer_Caption().Get(GetLanguage());
  std::string text = number_text(column->Summed_Value(), column->GetDecimals(), column->Thousand_Separator());
  const QFontMetrics metrics(Footer_Font(*column));
  const int wide = metrics.horizontalAdvance(QString::fromLatin1(text.c_str()));
  if (wide > column->width() - 1) text = std::string(static_cast<std::size_t>(wide), '*');
  return text;
}

void O_Custom_Grid::Paint_Footer(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index) {
  t_font font = Footer_Font(*column);
  T_Color back = FFooter_Color_Forced == kLogicTrue ? FFooter_Color : kClBtnFace;
  if (Style_Is_Active()) back = Style_Button_Color(), font.Setcolor(Style_Grid_Text_Color());
  Canvas_Draw_Grid_Cell(painter, to_trect(g.Footer_Rect(index)), back, kLogicTrue, column->Footer_3d(), kLogicFalse,
                        kLogicTrue, kLogicFalse, kLogicFalse, &font, to_align(column->Footer_Alignment()),
                        IS_EDIT_COLUMN, LATIN, Footer_Text(column));
}

}  // namespace vdo
