// The tree control: the node model of tree_model.h shown as the rows of a
// one-column grid on a scroll area, each row drawn with its connector
// lines, its folder or menu picture and its texts, mirrored in a
// right-to-left language; its keys and mouse, its pop-up menu, printing and
// the language switch. The tree stands outside the framework's control
// chain; it catches what its own event handlers throw, as the controls do.
//
// Geometry. h2 = `row_height` div 2 and step = h2 + W div 2 + 2, with W the
// widest tree picture any tree has loaded (9 at start, never lowered). A
// node of level L has its vertical line at x(L) = h2 + (L - 1) * step from
// the cell's left edge, or from its right edge in right to left; its
// picture follows h2 further on and its texts 4 pixels after the picture.
// A row is `DefaultRowHeight` = `row_height` * 120 / 100 + 12 pixels high,
// `row_height` being the font's height in pixels.
//
// Scrolling. The vertical bar counts rows; the horizontal one pixels of the
// single column (as wide as the widest shown node, at least the client
// width). In right to left the bar's maximum shows the cell's left end,
// where the deep levels are: expanding a node scrolls there, and a language
// switch mirrors the position.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "controls/paint/fonts.h"
#include "controls/paint/painting.h"
#include "controls/trees/tree_model.h"
#include "core/globals.h"

class QPaintDevice;

namespace vdo {

class O_PopupMenu;
class O_Popup_Menu_View;

inline constexpr T_Color kTree_Window_Color = static_cast<T_Color>(0x80000005u);  // clWindow

enum T_ScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The widest tree picture loaded so far, shared by all trees.
int Tree_Picture_Width();

class O_CustomTree : public QAbstractScrollArea, public O_Tree_Model {
 public:
  // Width 121, height 97, the window colour, the folder pictures, the
  // pop-up menu, no rows.
  explicit O_CustomTree(QWidget* parent = nullptr);
  ~O_CustomTree() override;

  // ---- Appearance
  bool DottedLine() const { return FDottedLine; }
  void SetDottedLine(bool dotted);
  T_Logic BoldOnSelect() const { return FBoldOnSelect; }
  void SetBoldOnSelect(T_Logic bold) { FBoldOnSelect = bold; }
  T_Color Selected_Node_Color() const { return FSelected_Node_Color; }
  void SetSelected_Node_Color(T_Color color) { FSelected_Node_Color = color; }
  bool IgnoreScrollResize() const { return FIgnoreScrollResize; }
  void SetIgnoreScrollResize(bool ignore) { FIgnoreScrollResize = ignore; }
  QImage& background_bitmap() { return f_background_bitmap; }
  T_Color Color() const { return F_Color; }
  void SetColor(T_Color color);
  bool Transparent() const { return F_Transparent; }
  void SetTransparent(bool transparent);
  T_ScrollStyle ScrollBars() const { return F_ScrollBars; }
  void SetScrollBars(T_ScrollStyle style);
  const t_font& font() const { return F_Font; }
  // Takes the font, recomputes the row height and the horizontal extent.
  void Setfont(const t_font& font);
  int row_height() const { return f_row_height; }
  void Setrow_height(int height);
  // The grid's row height; writing it recomputes it from the font.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  int DefaultRowHeight() const { return FItemHeight; }
  // The single column's width.
  int ColWidth() const { return F_ColWidth; }
  t_node_image_shape image_shape() const { return f_image_shape; }
  virtual void Setimage_shape(t_node_image_shape shape);
  // Loads the picture resource into the open, closed or leaf picture, white
  // transparent; W grows when it is wider.
  void Set_Bitmap(T_Tree_Bmp_Type type, const std::string& resource_name);
  const QImage& Picture(T_Tree_Bmp_Type type) const;
  O_PopupMenu* PopupMenu() const { return FPopupMenu.get(); }

  // ---- Language
  void SetLanguage(T_Language language);

  // ---- Input and output
  // The key-down handling of the virtual key, as if it were pressed.
  virtual void Process_Key(int key, T_Shift_State shift);
  // The node under the point of the viewport (the root outside the rows;
  // none for an empty tree).
  O_TreeNode* GetItem(int x, int y);
  int GetNodeDisplayWidth(O_TreeNode* node) override;
  // The same for a node at `level` (the root 0, top-level nodes 1).
  int Node_Display_Width(O_TreeNode* node, int level);
  // The whole tree, fully expanded, as one picture (no current-row fill);
  // null for an empty tree.
  QImage Tree_Picture();
  // Prints `Tree_Picture` through the print-job service.
  void Print_Tree();
  // The grid row at the top of the viewport.
  int TopRow() const;
  // The cell rectangle of a row in viewport pixels.
  TRect Cell_Rect(int row) const;

  T_Normal_Event OnClick;
  T_Normal_Event OnDblClick;

  // ---- Hooks of the model
  void Tree_Repaint() override;
  void Repaint_Node(O_TreeNode* node) override;
  void Rows_Resized() override;
  void Update_Extent() override;
  void Update_Extent_Below(O_TreeNode* node) override;
  void Scroll_To_Far_End() override;

 protected:
  virtual void Create_popup_Menu();
  virtual void Click();
  virtual void DblClick();
  // Paints one row into the painter (printing: no current-row fill).
  void Paint_Row(QPainter& canvas, const TRect& rect, int row, bool printing);

  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Compute_Row_Height();
  void Update_Scroll_Ranges();
  void Ensure_Row_Visible();
  bool Grid_Key(int key, T_Shift_State shift);
  void Key_Press_Char(char c);
  int Widest_Display_Width();
  // The width of a node's texts: exact (shaped, kept on the node) or, for
  // the extent, the sum of its characters' advances when it was never
  // measured (each character measured once per font).
  // `second`: the tree shows the second language's texts (looked up once
  // for a walk over many rows).
  int Node_Text_Width(O_TreeNode* node, bool second, bool estimate);
  // A row's width at `level`: its indentation, picture and texts.
  int Row_Width(O_TreeNode* node, int level, bool second, bool estimate);

  bool FDottedLine = false;
  bool FIgnoreScrollResize = false;
  bool FSettingWidth = false;
  bool FSettingHeight = false;
  bool F_Transparent = false;
  bool f_printing = false;
  int F_Old_Direction = 1;
  int FItemHeight = 0;
  int F_ColWidth = 0;
  int f_row_height = 0;
  T_Logic FBoldOnSelect = kLogicTrue;
  T_Color FSelected_Node_Color = kTree_Silver;
  T_Color F_Color = kTree_Window_Color;
  T_ScrollStyle F_ScrollBars = ssBoth;
  QImage F_ClosedBmp, F_OpenBmp, F_Leaf;
  QImage f_background_bitmap;
  t_node_image_shape f_image_shape = isFolder;
  t_font F_Font;
  // The font the nodes' cached text widths were measured with, and its key.
  QFont f_measured_font;
  std::size_t f_font_key = 0;
  // Each cp1256 byte's advance in the measured font; -1 not measured yet.
  std::array<int, 256> f_advances{};
  std::unique_ptr<O_PopupMenu> FPopupMenu;
  O_Popup_Menu_View* f_popup_view = nullptr;
};

// The tree as screens place it.
class O_Tree : public O_CustomTree {
 public:
  using O_CustomTree::O_CustomTree;
};

}  // namespace vdo
