/*
 * Turns a main menu into a grid of framed buttons on a parent widget, one block of rows per
 * top-level menu. A load walks the menu down to its leaves, makes an area for each, picks the
 * sizes from the number found, then hides the areas and lays them out. The sizes live in one
 * static record that the layout reads, so the parent has to be set and a load done before anything
 * is placed. Frames copy the geometry of their buttons and therefore come last.
 */
#include "shell/main_window/menu_areas.h"

#include <QFrame>
#include <QWidget>
#include <algorithm>

#include "controls/panels/buttons.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "forms/base/pre_form.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/main_menu.h"
#include "session/sys_params.h"
#include "shell/main_window/menu_pictures.h"

namespace vdo {
namespace {

// The screen that holds the widget (the widget itself included); null.
o_Abs_form* holding_screen(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (auto* form = dynamic_cast<o_Abs_form*>(w)) return form;
  return nullptr;
}

// The sizes of the table for N buttons; above 3000 the last row holds.
void choose_sizes(Menu_Area_Sizes& s, int n) {
  // The two middle branches keep the H of an earlier load. That H lasts only without a parent,
  // since with one the load computes a row height for more than 20 buttons.
  if (n <= 59) {
    s = {50, 20, 6};
  } else if (n <= 85) {
    s.G = 10, s.C = 7;
  } else if (n <= 100) {
    s.G = 10, s.C = 8;
  } else {
    s = {40, 10, 8};
  }
}

}  // namespace

Menu_Area_Sizes& Menus_Areas_Sizes() {
  static Menu_Area_Sizes sizes;
  return sizes;
}

// Both widgets are also children of the parent widget. If that goes first, Qt deletes them and the
// guarded pointers read null, so these deletes do nothing.
O_Menu_Item_Area::~O_Menu_Item_Area() {
  delete F_Btn.data();
  delete f_frame.data();
}

O_Menus_Areas::O_Menus_Areas() : f_language(Get_Second_Language()) {}

O_Menus_Areas::~O_Menus_Areas() { Clear(); }

void O_Menus_Areas::Clear() {
  F_Order_Count_List.clear();
  f_list.clear();
}

int O_Menus_Areas::indexof(const O_Menu_Item_Area* area) const {
  for (std::size_t i = 0; i < f_list.size(); ++i)
    if (f_list[i].get() == area) return static_cast<int>(i);
  return -1;
}

void O_Menus_Areas::Load_From_Menu(o_main_menu* Main_Menu) {
  Clear();
  if (Main_Menu != nullptr)
    for (int i = 0; i < Main_Menu->Count(); ++i) {
      O_Menu_Item* top = Main_Menu->Get_Item(i);
      // `i` still counts the skipped menu, so F_Main_Order stays the position in the main menu.
      if (top->Id() == "_TOOLS_DEF") continue;
      F_In_Order = 0;
      for (int s = 0; s < top->Count(); ++s) collect(top->Get_Item(s), i);
    }
  Menu_Area_Sizes& sizes = Menus_Areas_Sizes();
  const int n = count();
  choose_sizes(sizes, n);
  if (n > 20 && f_parent != nullptr) {
    int rows = 0;
    // Rounded up per menu, as each menu starts a new row. Counts 10, 7 and 13 with C 6 give 2 + 2
    // + 3 = 7 rows; a client height of 700 and G 20 then give H = (700 - 60 - 80) / 7 = 80.
    for (const int c : F_Order_Count_List) rows += (c + sizes.C - 1) / sizes.C;
    const int entries = static_cast<int>(F_Order_Count_List.size());
    if (rows > 0)
      sizes.H = std::max(kMin_Area_Row_Height, (f_parent->contentsRect().height() - entries * sizes.G - 80) / rows);
  }
  SetVisible(false);
  Layout();
}

void O_Menus_Areas::collect(O_Menu_Item* item, int index) {
  // A hidden item takes its whole branch with it, because this returns before the sons are
  // visited.
  if (!item->Visible() || item->GetACaption() == "-") return;
  if (item->Count() > 0) {
    for (int s = 0; s < item->Count(); ++s) collect(item->Get_Item(s), index);
    return;
  }
  ++F_In_Order;
  add_area(item, index);
  if (static_cast<int>(F_Order_Count_List.size()) <= index) F_Order_Count_List.resize(index + 1, 0);
  ++F_Order_Count_List[index];
}

void O_Menus_Areas::add_area(O_Menu_Item* item, int index) {
  auto area = std::make_unique<O_Menu_Item_Area>();
  area->F_Menu_Item = item;
  area->F_Main_Order = index;
  // Button 15 of menu 2 gets "02_0015".
  area->F_Order = Pad_Left(std::to_string(index), '0', 2) + "_" + Pad_Left(std::to_string(F_In_Order), '0', 4);
  if (f_parent != nullptr) {
    auto* frame = new QFrame(f_parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->lower();
    area->f_frame = frame;
    auto* button = new o_button(f_parent);
    button->Setwordwrap(true);
    button->Caption().Assign(item->GetACaption(), item->GetLCaption());
    button->SetID(item->Id());
    button->SetBtn_Id(item->Id());
    button->SetGlyph(Menu_Item_Picture_Or_Default(*item));
    const bool tabs = Text2Logic(Get_Main_Param_Text(item->session_id(), "_ASSIGN_FORM2TAB")) == kLogicTrue;
    button->SetFlat(!tabs && !f_use_style);
    area->F_Btn = button;
  }
  f_list.push_back(std::move(area));
  bind_click(*f_list.back(), true);
}

void O_Menus_Areas::bind_click(O_Menu_Item_Area& area, bool on) {
  if (area.F_Btn == nullptr) return;
  // The click holds the bare item pointer, so the menu item has to live as long as the click is
  // bound.
  O_Menu_Item* item = area.F_Menu_Item;
  if (on)
    area.F_Btn->SetOnClick([item](QObject*) { item->Click(); });
  else
    area.F_Btn->SetOnClick(nullptr);
}

void O_Menus_Areas::Layout() {
  const Menu_Area_Sizes& s = Menus_Areas_Sizes();
  // C is 0 until the first load, and the button width below divides by it.
  if (s.C == 0 || f_parent == nullptr) return;
  const QRect client = f_parent->contentsRect();
  const int w = client.width() / s.C;
  // One block step is taken off in advance because the first button adds H + G again: the first
  // row then starts at y 30, or 3 below the screen's bar.
  int y = 30 - s.H - s.G;
  if (auto* screen = dynamic_cast<o_preForm*>(f_parent.data()); screen != nullptr && screen->Panel() != nullptr)
    y = screen->Panel()->y() + screen->Panel()->height() - s.H - s.G + 3;
  F_Area.setLeft(0);
  F_Area.setRight(client.width());
  for (auto& area : f_list)
    if (area->F_Btn != nullptr) area->F_Btn->SetLanguage(LATIN);
  o_Abs_form* screen = holding_screen(f_parent);
  const T_Language shown = screen != nullptr ? screen->GetLanguage() : f_language;
  int x = 0;
  int n = 0;
  int previous = -1;
  for (std::size_t i = 0; i < f_list.size(); ++i) {
    O_Menu_Item_Area& area = *f_list[i];
    // With a client width of 600 and C 6, w is 100: the third button of the first row has x 200
    // and, with H 50, lies at (206, 35), 88 by 40.
    if (i == 0 || area.F_Main_Order != previous) {
      y += s.H + s.G;
      x = 0;
      n = 0;
    } else if (n >= s.C) {
      y += s.H;
      x = 0;
      n = 0;
    } else {
      x += w;
    }
    previous = area.F_Main_Order;
    if (area.F_Btn != nullptr) {
      area.F_Btn->setGeometry(x + 6, y + 5, w - 12, s.H - 10);
      area.F_Btn->SetLanguage(shown);
    }
    ++n;
    if (i == 0) F_Area.setTop(y);
    if (i + 1 == f_list.size()) F_Area.setBottom(y + s.H);
  }
  for (auto& area : f_list)
    if (area->F_Btn != nullptr) area->F_Btn->SetLanguage(f_language);
  place_frames();
}

void O_Menus_Areas::place_frames() {
  // A button at (206, 35) of 88 by 40 gets a frame at (202, 31) of 94 by 46.
  for (auto& area : f_list)
    if (area->F_Btn != nullptr && area->f_frame != nullptr)
      area->f_frame->setGeometry(area->F_Btn->geometry().adjusted(-4, -4, 2, 2));
}

void O_Menus_Areas::Setlanguage(T_Language language) {
  f_language = language;
  for (auto& area : f_list)
    if (area->F_Btn != nullptr) area->F_Btn->SetLanguage(language);
  place_frames();
}

void O_Menus_Areas::SetVisible(bool visible) {
  F_Visible = visible;
  for (auto& area : f_list) {
    if (area->F_Btn != nullptr) area->F_Btn->setVisible(visible);
    if (area->f_frame != nullptr) area->f_frame->setVisible(visible);
    bind_click(*area, visible);
  }
}

void O_Menus_Areas::Setuse_style(bool on) {
  if (on == f_use_style) return;
  f_use_style = on;
  for (auto& area : f_list)
    if (area->F_Btn != nullptr) area->F_Btn->SetFlat(!on);
  if (f_parent != nullptr) f_parent->update();
}

}  // namespace vdo
