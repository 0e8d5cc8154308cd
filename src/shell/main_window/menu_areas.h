// The menu areas ("menu as buttons"): every leaf item of every top-level
// menu of a main menu, except the system tools menu "_TOOLS_DEF", as a
// framed button on a parent widget, one block of rows per top-level menu.
//
// Sizes. Three program-wide values shared by all areas objects, 0 at
// start, kept between loads: the row height H, the gap between menus G and
// the buttons per row C. Each load sets them from the number of buttons N
// (bounds inclusive):
//   N 0..59: H 50, G 20, C 6;   60..85: G 10, C 7;   86..100: G 10, C 8;
//   101 and more: H 40, G 10, C 8
// (H unchanged where none is named). With N above 20 the row height follows
// the parent: rows = the sum over the top-level menus of ceil(count / C),
// H = (parent's client height - menus x G - 80) div rows, and never less
// than kMin_Area_Row_Height, so that a crowded parent still gets buttons
// that can be seen.
//
// Counting. A top-level menu counts from the first button of it or of a
// later menu: the count list is padded with zeros up to each menu that
// adds a button, so an empty menu between two others keeps its gap.
// Only visible items whose Arabic caption is not "-" count; an item with
// sons is never a button itself, its sons are (at any depth).
//
// Layout, with W = parent's client width div C: the base y is 30 - H - G
// (on a screen with a tool bar: the bar's bottom - H - G + 3); each new
// menu moves y down by H + G and restarts the row, a full row moves y down
// by H. A button is at (x + 6, y + 5), W - 12 wide, H - 10 high; its frame
// 4 pixels further out each way. Positions are computed left to right
// (every button in LATIN) and then take the language of the screen that
// holds the parent, which mirrors them once in a right-to-left language.
#pragma once

#include <QPointer>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"

class QFrame;
class QWidget;

namespace vdo {

class O_Menu_Item;
class o_button;
class o_main_menu;

inline constexpr int kMin_Area_Row_Height = 20;

// The shared layout values.
struct Menu_Area_Sizes {
  int H = 0;  // row height
  int G = 0;  // gap between top-level menus
  int C = 0;  // buttons per row
};
Menu_Area_Sizes& Menus_Areas_Sizes();

// One button of the areas; owns its button and frame.
class O_Menu_Item_Area {
 public:
  O_Menu_Item_Area() = default;
  O_Menu_Item_Area(const O_Menu_Item_Area&) = delete;
  O_Menu_Item_Area& operator=(const O_Menu_Item_Area&) = delete;
  ~O_Menu_Item_Area();

  int F_Main_Order = 0;     // index of the top-level menu
  std::string F_Order;      // "ii_nnnn": menu index, running number in it
  O_Menu_Item* F_Menu_Item = nullptr;
  QPointer<o_button> F_Btn;
  QPointer<QFrame> f_frame;
};

class O_Menus_Areas {
 public:
  // Empty, `use_style` off, the session's second language.
  O_Menus_Areas();
  O_Menus_Areas(const O_Menus_Areas&) = delete;
  O_Menus_Areas& operator=(const O_Menus_Areas&) = delete;
  ~O_Menus_Areas();

  // Where buttons and frames are placed; set before loading.
  QWidget* parent_ctrl() const { return f_parent; }
  void Setparent_ctrl(QWidget* parent) { f_parent = parent; }

  // Rebuilds the areas from the menu (null: none), sets the sizes, hides
  // them and lays them out.
  void Load_From_Menu(o_main_menu* Main_Menu);
  // Frees every area and empties the count list.
  void Clear();
  // Places the buttons and frames (nothing while C is 0 or without parent).
  void Layout();

  int count() const { return static_cast<int>(f_list.size()); }
  O_Menu_Item_Area* Get_Item(int Index) const { return f_list.at(static_cast<std::size_t>(Index)).get(); }
  int indexof(const O_Menu_Item_Area* area) const;
  int In_Order() const { return F_In_Order; }
  // Buttons per top-level menu index.
  const std::vector<int>& Order_Count_List() const { return F_Order_Count_List; }
  // The rectangle the buttons cover (left-to-right coordinates).
  const QRect& Area() const { return F_Area; }

  T_Language language() const { return f_language; }
  // Every button takes the language; the frames are placed again.
  void Setlanguage(T_Language language);
  bool Visible() const { return F_Visible; }
  // Buttons and frames take the value; a hidden button loses its click.
  void SetVisible(bool visible);
  bool use_style() const { return f_use_style; }
  void Setuse_style(bool on);

 private:
  void collect(O_Menu_Item* item, int index);
  void add_area(O_Menu_Item* item, int index);
  void place_frames();
  void bind_click(O_Menu_Item_Area& area, bool on);

  std::vector<std::unique_ptr<O_Menu_Item_Area>> f_list;
  int F_In_Order = 0;
  bool F_Visible = false;
  QRect F_Area;
  T_Language f_language;
  std::vector<int> F_Order_Count_List;
  bool f_use_style = false;
  QPointer<QWidget> f_parent;
};

}  // namespace vdo
