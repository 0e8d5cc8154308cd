// The tree control: painting, keys, mouse, pop-up menu, printing and the
// language switch (rules in tree_view.h).
#include "controls/trees/tree_view.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>
#include <cmath>

#include "controls/base/event_guard.h"
#include "controls/base/popup_menu_view.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/key_table.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "core/text.h"
#include "modules/popup_menu.h"
#include "session/message_service.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Turns the node model into scrollable rows and feeds input back into it. Changes of font, shape,
// language or expansion end in Update_Extent and Update_Scroll_Ranges, which set the column width
// and the two bars; Cell_Rect then derives row positions from the bar values, and Paint_Row draws
// from the rectangle it gets, so the same code serves screen and print. Keys and clicks first move
// the grid row, then select the focused node. Row heights must be known before widths are
// measured, because the indentation depends on them. The picture width below is shared by all
// trees, so loading a wider picture in one shifts the geometry of the others.
int g_picture_width = 9;

// a * b / c rounded, as the platform's MulDiv.
int Mul_Div(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b * 2 + c) / (2LL * c)); }

// A resource that cannot be loaded comes back as a null image, which Paint_Row leaves undrawn.
QImage Load_Tree_Picture(const std::string& name) {
  QImage image(QString::fromStdString(":/bitmaps/" + name + ".png"));
  if (image.isNull()) return image;
  // The loop reads whole 32-bit pixels, so the format is fixed first. Only exact white becomes
  // transparent; a near-white such as 0xFEFEFE keeps its colour.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
  }
  return image;
}

}  // namespace

int Tree_Picture_Width() { return g_picture_width; }

// ---------------------------------------------------------------------------
// Creation

O_CustomTree::O_CustomTree(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // A virtual call made in a constructor reaches this class's own version, so an override of
  // Create_popup_Menu or Setimage_shape in a derived class does not run here.
  Create_popup_Menu();
  Set_Language_Field(LANG_NONE);
  Set_Direction_Field(1);
  resize(121, 97);
  Compute_Row_Height();
  // Loading the pictures may widen the shared picture width, so it comes before the extent is
  // measured below.
  Setimage_shape(isFolder);
  Reset();
  Update_Extent();
}

// The view was given a raw pointer to the menu, and FPopupMenu is destroyed as soon as this body
// ends. Deleting the view here keeps it from outliving the menu it points to.
O_CustomTree::~O_CustomTree() {
  delete f_popup_view;
  f_popup_view = nullptr;
}

// The menu actions capture this, which is sound because the tree owns the menu. The view is made
// last since it needs the finished menu.
void O_CustomTree::Create_popup_Menu() {
  FPopupMenu = std::make_unique<O_PopupMenu>();
  FBoldOnSelect = kLogicTrue;
  FPopupMenu->Add_Menu("_TREE_EXPAND_ALL", Utf8_To_Cp1256("توسيع كلي"), "Expand All",
                       [this](void*) { FullExpand(); });
  FPopupMenu->Add_Menu("_TREE_COLLAPS_ALL", Utf8_To_Cp1256("طي كلي"), "Collapse All",
                       [this](void*) { FullCollapse(); });
  f_popup_view = new O_Popup_Menu_View(FPopupMenu.get(), this);
}

// Points become pixels at 72 points to the inch, then get a fifth more plus 12. With 8 points at
// 96 pixels per inch the text height is 11 (10.67 rounded) and the row height 13 + 12 = 25. A font
// without a positive point size, such as one set in pixels, counts as 8 points.
void O_CustomTree::Compute_Row_Height() {
  const int points = F_Font.pointSize() > 0 ? F_Font.pointSize() : 8;
  f_row_height = Mul_Div(points, Screen_PPI_Y(), 72);
  FItemHeight = Mul_Div(f_row_height, 120, 100) + 12;
  Update_Scroll_Ranges();
}

void O_CustomTree::Setimage_shape(t_node_image_shape shape) {
  f_image_shape = shape;
  if (shape == isFolder) {
    Set_Bitmap(tbtClose, "TREE_CLOSED_FOLDER");
    Set_Bitmap(tbtOpen, "TREE_OPEN_FOLDER");
    Set_Bitmap(tbtLeaf, "TREE_LEAF");
  } else {
    Set_Bitmap(tbtOpen, "TREE_OPEN_MENU");
    Set_Bitmap(tbtClose, "TREE_CLOSED_MENU");
    // In the menu shape a leaf shares the open picture.
    Set_Bitmap(tbtLeaf, "TREE_OPEN_MENU");
  }
  viewport()->update();
}

// A null image has width 0, so a failed load leaves the shared width as it was.
void O_CustomTree::Set_Bitmap(T_Tree_Bmp_Type type, const std::string& resource_name) {
  QImage image = Load_Tree_Picture(resource_name);
  g_picture_width = std::max(g_picture_width, image.width());
  switch (type) {
    case tbtOpen: F_OpenBmp = image; break;
    case tbtClose: F_ClosedBmp = image; break;
    case tbtLeaf: F_Leaf = image; break;
  }
}

const QImage& O_CustomTree::Picture(T_Tree_Bmp_Type type) const {
  return type == tbtOpen ? F_OpenBmp : type == tbtClose ? F_ClosedBmp : F_Leaf;
}

// ---------------------------------------------------------------------------
// Properties

void O_CustomTree::SetDottedLine(bool dotted) {
  if (dotted == FDottedLine) return;
  FDottedLine = dotted;
  viewport()->update();
}

void O_CustomTree::SetColor(T_Color color) {
  F_Color = color;
  viewport()->update();
}

void O_CustomTree::SetTransparent(bool transparent) {
  F_Transparent = transparent;
  viewport()->setAttribute(Qt::WA_NoSystemBackground, transparent);
  viewport()->update();
}

void O_CustomTree::SetScrollBars(T_ScrollStyle style) {
  F_ScrollBars = style;
  const bool horizontal = style == ssHorizontal || style == ssBoth;
  const bool vertical = style == ssVertical || style == ssBoth;
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Update_Extent returns at once for styles without a horizontal bar, so the column is set to the
  // viewport's width here.
  if (!horizontal) F_ColWidth = viewport()->width();
  Update_Extent();
}

void O_CustomTree::Setfont(const t_font& font) {
  F_Font = font;
  // The row height goes first because the indentation in Row_Width is built from it. Text widths
  // kept for the former font need no clearing: Node_Text_Width notices the new font and asks under
  // another key.
  Compute_Row_Height();
  Update_Extent();
  viewport()->update();
}

void O_CustomTree::Setrow_height(int height) {
  f_row_height = height;
  viewport()->update();
}

void O_CustomTree::SetItemHeight(int height) {
  FItemHeight = height;
  Compute_Row_Height();
}

// ---------------------------------------------------------------------------
// Rows and scrolling

int O_CustomTree::TopRow() const { return verticalScrollBar()->value(); }

// In right to left the offset is counted from the bar's maximum. With a column of 300 in a
// viewport of 200 the maximum is 100: value 30 puts the left edge at -30 in left to right but at
// -70 in right to left, and value 100 puts it at 0. Rows above the top row get a negative top.
TRect O_CustomTree::Cell_Rect(int row) const {
  const QScrollBar* bar = horizontalScrollBar();
  const int left = Direction() == 0 ? -(bar->maximum() - bar->value()) : -bar->value();
  const int top = (row - TopRow()) * FItemHeight;
  return TRect{left, top, left + std::max(F_ColWidth, viewport()->width()), top + FItemHeight};
}

// A page is the number of whole rows that fit, at least one. For 20 rows of 25 pixels in a
// viewport 210 high a page is 8 and the maximum 12, so the last page ends on the last row. A
// column no wider than the viewport gives the range 0 to 0, which hides an as-needed bar.
void O_CustomTree::Update_Scroll_Ranges() {
  if (FItemHeight <= 0) return;
  const int per_page = std::max(1, viewport()->height() / FItemHeight);
  verticalScrollBar()->setPageStep(per_page);
  verticalScrollBar()->setRange(0, std::max(0, RowCount() - per_page));
  const int width = viewport()->width();
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setRange(0, std::max(0, F_ColWidth - width));
}

// Scrolls by the least amount that shows the current row. With 8 rows to a page and the top row 0,
// row 10 sets the bar to 3, showing rows 3 to 10.
void O_CustomTree::Ensure_Row_Visible() {
  if (FItemHeight <= 0 || RowCount() == 0) return;
  const int per_page = std::max(1, viewport()->height() / FItemHeight);
  QScrollBar* bar = verticalScrollBar();
  if (Row() < bar->value())
    bar->setValue(Row());
  else if (Row() >= bar->value() + per_page)
    bar->setValue(Row() - per_page + 1);
}

void O_CustomTree::Tree_Repaint() { viewport()->update(); }

// The root and hidden nodes have no row, so they are ruled out before Row_Of is asked. The strip
// spans the viewport, not the cell, whose left edge may be scrolled away.
void O_CustomTree::Repaint_Node(O_TreeNode* node) {
  if (In_Bulk() || node == Root() || !node->IsVisible()) return;
  const TRect r = Cell_Rect(Row_Of(node));
  viewport()->update(QRect(0, r.Top, viewport()->width(), r.Height()));
}

void O_CustomTree::Rows_Resized() {
  // New ranges can show or hide a bar, which resizes the viewport and calls resizeEvent while this
  // method is still working; the flag makes that call return early. The ranges come before
  // Ensure_Row_Visible because a bar clamps a new value to its current range.
  FSettingHeight = true;
  Update_Scroll_Ranges();
  Ensure_Row_Visible();
  FSettingHeight = false;
  viewport()->update();
}

// The widest shown row, for the horizontal extent. A row never measured
// counts by its characters' advances (shaping every row of a large level
// costs more than reading it); the row that counts widest is then measured
// exactly, so joined scripts, narrower or wider than their letters, still
// fit.
int O_CustomTree::Widest_Display_Width() {
  // The shown language looked up once for the walk, not for every row.
  const bool second = Shows_Second_Language();
  O_TreeNode* widest_node = Root();
  int widest_level = 0;
  int widest = Row_Width(Root(), 0, second, true);
  // The shown nodes (the root's children and the children of every shown
  // expanded node) with their levels, walked once: no row search each.
  std::vector<std::pair<O_TreeNode*, int>> shown;
  for (int i = 0; i < Root()->Count(); ++i) shown.emplace_back(Root()->sons().get_item(i), 1);
  while (!shown.empty()) {
    // Copied, not bound by reference: pop_back destroys the element and emplace_back may move the
    // storage. Taking nodes from the back changes their order, which does not matter for a
    // maximum.
    const auto [node, level] = shown.back();
    shown.pop_back();
    if (const int width = Row_Width(node, level, second, true); width > widest) {
      widest = width;
      widest_node = node;
      widest_level = level;
    }
    if (node->Expanded())
      for (int i = 0; i < node->Count(); ++i) shown.emplace_back(node->sons().get_item(i), level + 1);
  }
  // The larger of estimate and exact width wins, so the result is never below the exact width of
  // the row that was picked.
  return std::max(widest, Row_Width(widest_node, widest_level, second, false));
}

// Cheaper than Update_Extent after one node changes: it measures only the shown rows below that
// node and can only widen the column. Narrowing it again takes a full Update_Extent.
void O_CustomTree::Update_Extent_Below(O_TreeNode* node) {
  if ((F_ScrollBars != ssHorizontal && F_ScrollBars != ssBoth) || In_Bulk() || FIgnoreScrollResize) return;
  if (node == nullptr || node == Root()) {
    Update_Extent();
    return;
  }
  // Nothing below a hidden or collapsed node is shown.
  if (!node->Expanded()) return;
  // Counts the steps up to the root, so a top-level node gets 1. A hidden ancestor, or a chain
  // that ends without meeting the root, means that nothing below the node is on show.
  int level = 0;
  for (O_TreeNode* up = node; up != Root(); up = up->Parent()) {
    if (up == nullptr || !up->IsVisible()) return;
    ++level;
  }
  const bool second = Shows_Second_Language();
  O_TreeNode* widest_node = nullptr;
  int widest_level = 0;
  int widest = 0;
  std::vector<std::pair<O_TreeNode*, int>> shown;
  for (int i = 0; i < node->Count(); ++i) shown.emplace_back(node->sons().get_item(i), level + 1);
  while (!shown.empty()) {
    const auto [son, son_level] = shown.back();
    shown.pop_back();
    if (const int width = Row_Width(son, son_level, second, true); width > widest) {
      widest = width;
      widest_node = son;
      widest_level = son_level;
    }
    if (son->Expanded())
      for (int i = 0; i < son->Count(); ++i) shown.emplace_back(son->sons().get_item(i), son_level + 1);
  }
  if (widest_node == nullptr) return;
  const int width = std::max(widest, Row_Width(widest_node, widest_level, second, false));
  if (width <= F_ColWidth) return;
  // A horizontal bar that appears now resizes the viewport; the flag keeps resizeEvent from
  // measuring again in the middle of the change.
  FSettingWidth = true;
  F_ColWidth = width;
  Update_Scroll_Ranges();
  FSettingWidth = false;
  viewport()->update();
}

// Unlike Update_Extent_Below this may also narrow the column, though not below the viewport's
// width. With a viewport of 200 and a widest row of 320 the column becomes 320 and the bar runs
// from 0 to 120. When the width is unchanged the ranges are not touched.
void O_CustomTree::Update_Extent() {
  if ((F_ScrollBars != ssHorizontal && F_ScrollBars != ssBoth) || In_Bulk() || FIgnoreScrollResize) return;
  const int width = std::max(viewport()->width(), Widest_Display_Width());
  if (width == F_ColWidth) return;
  FSettingWidth = true;
  F_ColWidth = width;
  Update_Scroll_Ranges();
  FSettingWidth = false;
  viewport()->update();
}

void O_CustomTree::Scroll_To_Far_End() {
  QScrollBar* bar = horizontalScrollBar();
  if (bar->maximum() > bar->minimum()) bar->setValue(bar->maximum());
}

// The deltas are ignored: the vertical one counts rows, so it could not serve as a pixel shift,
// and Cell_Rect reads both bars afresh at the next paint.
void O_CustomTree::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void O_CustomTree::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Set while this class itself changes the ranges; the resize is then a by-product of that
  // change.
  if (FSettingWidth || FSettingHeight) return;
  if (F_ScrollBars == ssNone || F_ScrollBars == ssVertical)
    F_ColWidth = viewport()->width();
  else
    Update_Extent();
  // Needed even after Update_Extent, which returns early when the width is the same, although a
  // new height alters the rows per page.
  Update_Scroll_Ranges();
}

int O_CustomTree::GetNodeDisplayWidth(O_TreeNode* node) { return Node_Display_Width(node, node->Level()); }

int O_CustomTree::Node_Text_Width(O_TreeNode* node, bool second, bool estimate) {
  // Only the shown language's texts are measured, and again only when they,
  // the language or the font changed.
  if (f_font_key == 0 || !(f_measured_font == F_Font)) {
    f_measured_font = F_Font;
    // The lowest bit is forced on so that the key cannot be 0, the value that stands for no font
    // measured yet. That also guarantees that the advances, which start as zeros, are filled with
    // -1 before their first use.
    f_font_key = std::hash<std::string>{}(From_QString(F_Font.toString())) | 1;
    f_advances.fill(-1);
  }
  const TStringList& texts = second ? node->LTexts() : node->ATexts();
  // The key mixes font, language, the texts in order and their number, so a change in one of them
  // leads to a new measurement without the node being told. A negative answer from the node means
  // that no width is kept under this key; an exact width, once kept, also answers calls that ask
  // for an estimate.
  std::size_t key = f_font_key ^ static_cast<std::size_t>(Language());
  for (const std::string& text : texts) key = key * 1099511628211ULL ^ std::hash<std::string>{}(text);
  key = key * 1099511628211ULL ^ texts.size();
  int text_width = node->Cached_Text_Width(key);
  if (text_width >= 0) return text_width;
  const QFontMetrics metrics(F_Font);
  text_width = 0;
  if (estimate) {
    // The texts are cp1256, one byte a character: each byte's advance is
    // measured once per font, and a row is summed without converting it.
    for (const std::string& text : texts) {
      for (const char c : text) {
        // Without the cast, bytes from 0x80 up would give a negative index where char is signed.
        int& advance = f_advances[static_cast<unsigned char>(c)];
        if (advance < 0) advance = metrics.horizontalAdvance(To_QString(std::string(1, c)));
        text_width += advance;
      }
      // Three pixels follow each text, the last included: texts of 20 and 31 pixels make 57.
      text_width += 3;
    }
    // Returned without being cached. Under the same key, a stored estimate would be handed back
    // when the exact width is asked for.
    return text_width;
  }
  for (const std::string& text : texts) text_width += metrics.horizontalAdvance(To_QString(text)) + 3;
  node->Cache_Text_Width(key, text_width);
  return text_width;
}

// With a row height of 11 and W = 9, h2 is 5 and a step is 5 + 4 + 2 = 11. A level 3 row with 57
// pixels of text is then 22 + 10 + 9 + 57 = 98 wide. The root at level 0 has one step subtracted,
// hence the floor of 0.
int O_CustomTree::Row_Width(O_TreeNode* node, int level, bool second, bool estimate) {
  const int h2 = f_row_height / 2;
  const int W = g_picture_width;
  return std::max(0, (level - 1) * (h2 + W / 2 + 2) + 2 * h2 + W + Node_Text_Width(node, second, estimate));
}

int O_CustomTree::Node_Display_Width(O_TreeNode* node, int level) {
  return Row_Width(node, level, Shows_Second_Language(), false);
}

// The whole row counts as its node, so x plays no part. A negative y is tested by itself because
// integer division truncates toward zero: -3 / 25 is 0 and would hit the top row.
O_TreeNode* O_CustomTree::GetItem(int /*x*/, int y) {
  if (!Has_Nodes()) return nullptr;
  const int row = y < 0 || FItemHeight <= 0 ? -1 : TopRow() + y / FItemHeight;
  if (row < 0 || row >= RowCount()) return Root();
  return GetVisibleNode(row);
}

// ---------------------------------------------------------------------------
// Painting

void O_CustomTree::paintEvent(QPaintEvent* /*event*/) {
  QPainter canvas(viewport());
  const QRect client = viewport()->rect();
  if (!F_Transparent) canvas.fillRect(client, To_QColor(F_Color));
  if (!f_background_bitmap.isNull()) canvas.drawImage(client, f_background_bitmap);
  if (FItemHeight <= 0) return;
  // The extra row covers one cut off by the lower edge. An empty tree gives -1, so the loop does
  // not run.
  const int last = std::min(RowCount() - 1, TopRow() + client.height() / FItemHeight + 1);
  for (int row = TopRow(); row <= last; ++row) Paint_Row(canvas, Cell_Rect(row), row, false);
}

void O_CustomTree::Paint_Row(QPainter& canvas, const TRect& R, int row, bool printing) {
  Canvas_Fill_Rect(canvas, R, F_Color);
  if (!Has_Nodes()) return;
  O_TreeNode* node = GetVisibleNode(row);
  if (node == nullptr) return;
  const bool current = row == Row() && !printing;
  const int client_width = printing ? R.Width() : viewport()->width();
  // Starts at 0, not at R.Left, so the highlight fills the visible width however far the row is
  // scrolled sideways.
  if (current) Canvas_Fill_Rect(canvas, TRect{0, R.Top, client_width - 2, R.Bottom}, FSelected_Node_Color);

  const int W = g_picture_width;
  const int h2 = f_row_height / 2;
  const int step = h2 + W / 2 + 2;
  const bool rtl = Direction() == 0;
  // The sign of the reading direction: adding c times a distance moves from the connector line
  // toward the text in both layouts.
  const int c = rtl ? -1 : 1;
  auto x_of = [&](int level) {
    // With h2 = 5 and step = 11, level 3 lies 27 pixels in. From the right edge one more is taken
    // off, since R.Right is just outside the cell.
    const int offset = h2 + (level - 1) * step;
    return rtl ? R.Right - 1 - offset : R.Left + offset;
  };
  const QFontMetrics metrics(F_Font);
  const int text_height = metrics.height();
  const int middle = R.Top + R.Height() / 2;
  const int level = node->Level();

  // Lines.
  const QPen old_pen = canvas.pen();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is Qt's cosmetic pen, one device pixel wide. The loop below carries a vertical line
  // through this row for each ancestor under the root that still has siblings to come.
  canvas.setPen(QPen(Qt::black, 0, FDottedLine ? Qt::DotLine : Qt::SolidLine));
  for (O_TreeNode* a = node->Parent(); a != nullptr && a->Parent() != nullptr; a = a->Parent())
    if (a->GetNodeOrder() + 1 < a->Parent()->Count()) canvas.drawLine(x_of(a->Level()), R.Top, x_of(a->Level()), R.Bottom - 1);
  // Below a last child the line has nothing more to join, so it stops at the middle and forms a
  // corner.
  const bool last_child = node->GetNodeOrder() + 1 == node->Parent()->Count();
  const int x = x_of(level);
  canvas.drawLine(x, R.Top, x, last_child ? middle : R.Bottom - 1);
  canvas.drawLine(x, middle, x + c * h2, middle);
  // The margin leaves the picture the text height plus 2: a 25-pixel row with 13-pixel text gives
  // m = 5 and a box 15 high. An open node also gets a stub from its picture to the row's bottom at
  // x + c * step, where its children's line continues.
  const int m = (R.Height() - text_height - 2) / 2;
  if (node->HasChildren() && node->Expanded())
    canvas.drawLine(x + c * step, R.Bottom - m, x + c * step, R.Bottom - 1);
  canvas.setPen(old_pen);
  int pos = x + c * h2;

  // Font.
  t_font font = F_Font;
  // Bold and colour go on a local copy. F_Font must stay as it is, because Node_Text_Width
  // compares it with the font last measured.
  if (current && FBoldOnSelect == kLogicTrue) font.setBold(true);
  if (node->Color() != kTree_No_Color) font.Setcolor(node->Color());

  // Picture.
  const QImage& picture = !node->HasChildren() ? F_Leaf : node->Expanded() ? F_OpenBmp : F_ClosedBmp;
  // Both corners of a QRect built from two points lie inside it, hence the subtracted ones.
  QRect box = rtl ? QRect(QPoint(pos - W, R.Top + m), QPoint(pos - 1, R.Bottom - m - 1))
                  : QRect(QPoint(pos, R.Top + m), QPoint(pos + W - 1, R.Bottom - m - 1));
  if (!picture.isNull()) {
    // A smaller picture is not stretched: the box shrinks around its centre, so a 9 by 9 picture
    // in a 9 by 15 box stays 9 by 9. A side longer than the box is scaled down to fit. The centre
    // is read first because setSize keeps the top left corner in place.
    if (picture.width() < box.width() || picture.height() < box.height()) {
      const QPoint centre = box.center();
      box.setSize(QSize(std::min(box.width(), picture.width()), std::min(box.height(), picture.height())));
      box.moveCenter(centre);
    }
    canvas.drawImage(box, picture);
  }
  // Moves on by the shared width, not by that of the picture drawn, so texts of one level line up.
  pos += c * W;

  // Texts.
  const TStringList& texts = node->Texts();
  if (texts.empty()) return;
  std::string text;
  // Each pass also puts two blanks in front, so the lead grows with the number of texts: "A" and
  // "B" give five blanks and then "A B".
  for (const std::string& t : texts) {
    text = text + " " + t;
    text = "  " + text;
  }
  const TRect box_rect = rtl ? TRect{R.Left + 4, R.Top, pos - 6, R.Bottom} : TRect{pos + 4, R.Top, R.Right - 6, R.Bottom};
  // Top-level rows get a raised frame, deeper ones a lowered frame if their text begins with a
  // dash. The trim is needed because the loop above put blanks in front.
  if (level == 1)
    Canvas_Draw_Frame(canvas, bsBox, bsRaised, F_Color, box_rect, 2);
  else if (Trim_Text(text).rfind('-', 0) == 0)
    Canvas_Draw_Frame(canvas, bsBox, bsLowered, F_Color, box_rect, 2);
  Canvas_Draw_Text(canvas, box_rect, text, &font, rtl ? kAlign_Right : kAlign_Left, Language(), kLogicFalse);
}

// Expands the tree first and leaves it expanded, so a caller who needs the former state must
// restore it. Width and row count are read after that, since both depend on the rows shown. Rows
// are placed from 0, independent of the scroll bars.
QImage O_CustomTree::Tree_Picture() {
  if (RowCount() == 0 && !Has_Nodes()) return {};
  FullExpand();
  const int width = Widest_Display_Width();
  const int height = RowCount() * FItemHeight;
  if (width <= 0 || height <= 0) return {};
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter canvas(&picture);
  f_printing = true;
  for (int row = 0; row < RowCount(); ++row)
    Paint_Row(canvas, TRect{0, row * FItemHeight, width, (row + 1) * FItemHeight}, row, true);
  f_printing = false;
  return picture;
}

void O_CustomTree::Print_Tree() {
  if (RowCount() == 0) return;
  // Built before the job begins, so a tree without a picture starts no print job.
  const QImage picture = Tree_Picture();
  if (picture.isNull()) return;
  O_Process_Services& services = Process_Services();
  if (!services.Begin_Print_Job()) return;
  if (QPaintDevice* page = services.Print_Page()) {
    QPainter canvas(page);
    // Scaled from screen to page resolution to keep the physical size: 960 pixels at 96 per inch
    // are 10 inches, or 6000 dots on a 600 dpi page.
    const int width = static_cast<int>(std::lround(picture.width() * double(page->logicalDpiX()) / Screen_PPI_X()));
    const int height = static_cast<int>(std::lround(picture.height() * double(page->logicalDpiY()) / Screen_PPI_Y()));
    canvas.drawImage(QRect(0, 0, width, height), picture);
  }
  // Reached also when there is no page. The painter's scope has closed by then, so painting on the
  // page has ended before the job does.
  services.End_Print_Job();
}

// ---------------------------------------------------------------------------
// Language

void O_CustomTree::SetLanguage(T_Language language) {
  const int direction = Get_Language_Direction(language);
  Set_Direction_Field(direction);
  if (language == Language()) return;
  Set_Language_Field(language);
  // When the direction flips, the tree moves to the mirrored place in its parent: at x = 10 and
  // 121 wide in a parent 800 wide it goes to 669. Switching between languages of one direction
  // leaves it in place.
  if (parentWidget() != nullptr && direction != F_Old_Direction)
    move(parentWidget()->contentsRect().width() - x() - width(), y());
  F_Old_Direction = direction;
  setLayoutDirection(direction == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  // The other language's texts have other widths, so the range is renewed before the position is
  // mirrored within it: value 30 in a range of 0 to 120 becomes 90.
  Update_Extent();
  QScrollBar* bar = horizontalScrollBar();
  if (bar->maximum() > bar->minimum()) bar->setValue(bar->minimum() + bar->maximum() - bar->value());
  FPopupMenu->SetLanguage(language);
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Keys and mouse

bool O_CustomTree::Grid_Key(int key, T_Shift_State shift) {
  // With Ctrl held the arrows go to siblings in Process_Key, which must still find the row where
  // it was.
  if ((shift & kShiftCtrl) != 0) return false;
  const int per_page = FItemHeight > 0 ? std::max(1, viewport()->height() / FItemHeight) : 1;
  int row = Row();
  switch (key) {
    case key::kUp: --row; break;
    case key::kDown: ++row; break;
    case key::kPageUp: row -= per_page; break;
    case key::kPageDown: row += per_page; break;
    default: return false;
  }
  // The inner maximum keeps the upper bound at 0 for an empty tree; std::clamp requires that it
  // not lie below the lower one.
  SetRow(std::clamp(row, 0, std::max(0, RowCount() - 1)));
  return true;
}

void O_CustomTree::Process_Key(int key, T_Shift_State shift) {
  // Runs first so that, after a plain arrow or page key, the focused node is already the new
  // row's. The closing else then selects it, as it does for keys without a branch of their own.
  Grid_Key(key, shift);
  if (!Has_Nodes()) return;
  O_TreeNode* node = Get_Focused_Node();
  if (node == nullptr) return;
  const bool ctrl = (shift & kShiftCtrl) != 0;
  auto beep = [] { Message_Service().Message_Beep(); };
  if (key == key::kEnd) {
    // Follows the last child only through expanded nodes, so End stops at the last shown row and
    // does not enter a collapsed branch.
    O_TreeNode* last = Root()->GetNode(Root()->Count() - 1);
    while (last->Expanded() && last->Count() > 0) last = last->GetNode(last->Count() - 1);
    SetSelectedItem(last->Index());
  } else if (key == key::kHome) {
    SetSelectedItem(Root()->GetNode(0)->Index());
  } else if (key == key::kLeft) {
    if (node->Parent() == Root())
      beep();
    else
      SetSelectedItem(node->Parent()->Index());
  } else if (key == key::kRight) {
    // Relies on a node's first child having the index right after its own. A collapsed node beeps
    // and is not opened.
    if (node->HasChildren() && node->Expanded() && node->Count() > 0)
      SetSelectedItem(SelectedItem() + 1);
    else
      beep();
  } else if (ctrl && key == key::kUp) {
    // Steps over whatever is shown below the previous sibling; the first of the siblings beeps.
    if (node->GetNodeOrder() == 0)
      beep();
    else
      SetSelectedItem(node->Parent()->GetNode(node->GetNodeOrder() - 1)->Index());
  } else if (ctrl && key == key::kDown) {
    if (node->GetNodeOrder() + 1 >= node->Parent()->Count())
      beep();
    else
      SetSelectedItem(node->Parent()->GetNode(node->GetNodeOrder() + 1)->Index());
  } else if (ctrl && key == key::kMultiply) {
    FullExpand();
  } else {
    SetSelectedItem(node->Index());
  }
  Ensure_Row_Visible();
  viewport()->update();
}

void O_CustomTree::Key_Press_Char(char c) {
  if (Current_Node() == Root()) return;
  if (c == '*')
    FullExpand();
  else if (c == '+')
    Expand_Node(Current_Node());
  else if (c == '-')
    Collapse_Node(Current_Node());
}

void O_CustomTree::keyPressEvent(QKeyEvent* event) {
  const T_Virtual_Key key = Virtual_Key_Of(*event);
  Process_Key(key.key, key.shift);
  const QString text = event->text();
  // Ctrl is left out because Process_Key already handles Ctrl with the multiply key, and the tree
  // would be expanded twice.
  if ((key.shift & kShiftCtrl) == 0 && text.size() == 1 && (text == "*" || text == "+" || text == "-"))
    Key_Press_Char(text.at(0).toLatin1());
  event->accept();
}

void O_CustomTree::mousePressEvent(QMouseEvent* event) {
  if (FItemHeight > 0 && event->button() == Qt::LeftButton) {
    // The press only moves the grid row; selecting the node and calling OnClick wait for the
    // release.
    const int row = TopRow() + event->position().toPoint().y() / FItemHeight;
    if (row >= 0 && row < RowCount()) SetRow(row);
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void O_CustomTree::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) Click();
}

// Qt sends press, release, double click and release, so Click runs both before and after DblClick.
void O_CustomTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) DblClick();
}

void O_CustomTree::Click() {
  if (Has_Nodes()) {
    if (O_TreeNode* node = Get_Focused_Node()) SetSelectedItem(node->Index());
  }
  viewport()->update();
  // Called last, so the handler finds the selection already updated.
  if (OnClick) OnClick(this);
}

void O_CustomTree::DblClick() {
  // The handler runs before the node is read, so if it changes the current node, the new one is
  // opened or closed.
  if (OnDblClick) OnDblClick(this);
  O_TreeNode* node = Current_Node();
  if (node == Root()) return;
  if (node->Expanded())
    Collapse_Node(node);
  else
    Expand_Node(node);
}

void O_CustomTree::contextMenuEvent(QContextMenuEvent* event) {
  // SetLanguage changes the menu object and not this view, so the view is synchronised just before
  // it is shown.
  f_popup_view->Sync();
  f_popup_view->popup(event->globalPos());
}

// Exceptions must not travel through Qt's event dispatch, so they are reported here and the event
// counts as not handled. Keys arrive this way; painting and mouse events of the viewport come
// through viewportEvent, which needs its own guard.
bool O_CustomTree::event(QEvent* event) {
  try {
    return QAbstractScrollArea::event(event);
  } catch (...) {
    Report_Escaped_Exception("tree " + From_QString(objectName()) + " (event " +
                                 std::to_string(static_cast<int>(event->type())) + ")",
                             Current_Exception_Text());
    return false;
  }
}

bool O_CustomTree::viewportEvent(QEvent* event) {
  try {
    return QAbstractScrollArea::viewportEvent(event);
  } catch (...) {
    Report_Escaped_Exception("tree " + From_QString(objectName()) + " (viewport event " +
                                 std::to_string(static_cast<int>(event->type())) + ")",
                             Current_Exception_Text());
    return false;
  }
}

}  // namespace vdo
