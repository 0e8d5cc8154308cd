// The table-bound grid's pop-up menu and its enabling, the tool bar, the
// activation with the user's control security, and the find dialog.
#include <QContextMenuEvent>

#include "controls/base/popup_menu_view.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/grid_security.h"
#include "grids/tools/grid_tool_bar.h"
#include "modules/popup_menu.h"

namespace vdo {

namespace {

// Both display modes count, the stopping and the non-stop one; the callers use this to withhold
// row changes from a grid that is only shown.
bool displayed(T_Control_Mode mode) {
  return mode == CONTROL_IS_DISPLAYED || mode == CONTROL_IS_DISPLAYED_NON_STOP;
}

}  // namespace

// Builds the menu afresh unless F_No_PopupMenu forbids it. Each action captures the grid itself,
// which owns the menu.
void O_Grid::Build_Popup_Menu() {
  if (F_No_PopupMenu == kLogicTrue) return;
  // The view follows the old menu: it goes with it.
  delete f_popup_view;
  // Assigning the new menu destroys the former one with its items, so an item pointer taken
  // earlier must not be kept across a rebuild.
  FPopUpMenu = std::make_unique<O_PopupMenu>();
  FPopUpMenu->Setsession_id(session_id());
  FPopUpMenu->SetLanguage(GetLanguage());
  O_PopupMenu& menu = *FPopUpMenu;
  menu.Add_Separator("SEPARATOR1");
  // The id is the key by which Set_Popmenu_Grid finds the item later. An id changed here but not
  // there raises no error: the lookup fails and the item is no longer enabled or disabled. The
  // Arabic caption is converted from the source's UTF-8 to code page 1256.
  menu.Add_Menu_Secured("CLEAR_GRID", Utf8_To_Cp1256("مسح بيانات الجدول"), "Clear Grid",
                        [this](void*) { Clear_grid_data(nullptr); });
  menu.Add_Menu_Secured("_GRID_DELETE_ROW", Utf8_To_Cp1256("حذف صف"), "Delete Row",
                        [this](void*) { Delete_Current_Row(nullptr); });
  menu.Add_Menu_Secured("_GRID_INSERT_ROW", Utf8_To_Cp1256("إضافة صف"), "Insert Row",
                        [this](void*) { Insert_Current_Row(nullptr); });
  menu.Add_Menu_Secured("_GERID_SEARCH", Utf8_To_Cp1256("بحث"), "Search", [this](void*) { Search_In_Grid(); });
  Add_Grid_Security_Menu();
  menu.Add_Menu_Secured("_GERID_EXCEL_EXPORT", Utf8_To_Cp1256("تصدير إلى إكسيل"), "Export to excel",
                        [this](void*) { Export_Grid2Excel(this); });
  menu.Add_Menu_Secured("_GRID_IMPORT_EXPORT", Utf8_To_Cp1256("تحميل من ملف (إكسيل- نصي)ـ"),
                        "Import From File (Excel-Text-csv)", [this](void*) { Load_From_File(); });
  menu.Add_Menu_Secured("_GRID_CREATE_LOAD_INI", Utf8_To_Cp1256("عمل ملف تعريف التحميل"), "Create Load Ini File",
                        [this](void*) { Process_Services().Show_Load_Columns_Form(this); });
}

// The flag is stored before the rebuild because Build_Popup_Menu returns at once while it is true.
// Switching the menu off empties it but keeps the object, and Show_Popup refuses a menu with a
// count of 0.
void O_Grid::SetNo_PopupMenu(T_Logic v) {
  if (v == F_No_PopupMenu) return;
  F_No_PopupMenu = v;
  if (v == kLogicTrue) {
    if (FPopUpMenu) FPopUpMenu->Clear_Menus();
  } else {
    Build_Popup_Menu();
  }
}

// Recomputed on each Show_Popup from the grid's present state, so it overrides what the setters
// left on these three items.
void O_Grid::Popup_Enable_Items() {
  const bool shown_only = displayed(GetCtrl_Mode());
  const int count = Row_Count();
  // A lone empty row counts as no data: with one blank row both delete and insert are disabled,
  // while with three rows in an editable, appendable grid both are requested.
  const bool one_empty_row = count == 1 && Empty_Row(1) == kLogicTrue;
  const bool holds_rows = count > 0 && !one_empty_row;
  Set_Popmenu_Grid("_GRID_DELETE_ROW", Bool2Logic(holds_rows && !shown_only && FAppend == kLogicTrue &&
                                                  FEditable == kLogicTrue));
  Set_Popmenu_Grid("CLEAR_GRID", Bool2Logic(Empty_Data() != kLogicTrue && !shown_only));
  Set_Popmenu_Grid("_GRID_INSERT_ROW", Bool2Logic(!one_empty_row && !shown_only));
}

// The caller's wish is combined with the item's own permission, so enabling never overrides a
// denied item. A missing menu or an unknown id is ignored.
void O_Grid::Set_Popmenu_Grid(const std::string& menu_id, T_Logic enabled) {
  if (!FPopUpMenu) return;
  o_popup_menu_item* item = FPopUpMenu->Get_Menu_By_Name(menu_id);
  if (!item) return;
  item->Setmenu_enable(enabled == kLogicTrue && item->is_allowed() == kLogicTrue);
}

// Hiding works on any item, but showing needs permission: a request to show a denied item leaves
// its visibility as it was.
void O_Grid::Set_Popmenu_Grid_show(const std::string& menu_id, T_Logic shown) {
  if (!FPopUpMenu) return;
  o_popup_menu_item* item = FPopUpMenu->Get_Menu_By_Name(menu_id);
  if (!item) return;
  if (shown != kLogicTrue)
    item->Setmenu_visible(false);
  else if (item->is_allowed() == kLogicTrue)
    item->Setmenu_visible(true);
}

void O_Grid::hide_Popmenu_Grid() {
  if (!FPopUpMenu) return;
  for (int i = 0; i < FPopUpMenu->Count(); ++i) FPopUpMenu->get_item(i)->Setmenu_visible(false);
}

// Hidden items are passed over. For delete, clear and insert the effect lasts until the next
// Show_Popup, which works out their state again.
void O_Grid::disable_Popmenu_Grid() {
  if (!FPopUpMenu) return;
  for (int i = 0; i < FPopUpMenu->Count(); ++i) {
    o_popup_menu_item* item = FPopUpMenu->get_item(i);
    if (item->Visible()) item->Setmenu_enable(false);
  }
}

// The item is enabled only when the columns are over 30 pixels wider than the grid: 830 against
// 800 gives 30 and disables it, 831 enables it.
void O_Grid::Set_Collaps_Grid() {
  const int overflow = Grid_Geometry().Total_Columns_Width() - Actual_Width();
  Set_Popmenu_Grid("COLLAPS_GRID", Bool2Logic(overflow > 30));
}

// The items are enabled before Sync, so that the view is brought up to date with their final
// state. The view is created at the first showing and reused; it gets a bare pointer to the menu,
// which is why a rebuild deletes the view first.
void O_Grid::Show_Popup(const QPoint& global) {
  if (!FPopUpMenu || FPopUpMenu->Count() == 0) return;
  Popup_Enable_Items();
  if (f_popup_view == nullptr) f_popup_view = new O_Popup_Menu_View(FPopUpMenu.get(), this);
  f_popup_view->Sync();
  f_popup_view->popup(global);
}

O_Popup_Menu_View* O_Grid::Popup_View() const { return f_popup_view; }

void O_Grid::contextMenuEvent(QContextMenuEvent* event) {
  Show_Popup(event->globalPos());
  // Accepted even when no menu was shown, which keeps Qt from passing the event on to the parent
  // widget.
  event->accept();
}

// ---------------------------------------------------------------------------
// Properties that enable items

void O_Grid::SetAppend(T_Logic v) {
  O_Custom_Grid::SetAppend(v);
  Set_Insert_Row(v);
  Set_Delete_Row(v);
}

void O_Grid::SetEditable(T_Logic v) {
  O_Custom_Grid::SetEditable(v);
  Set_Delete_Row(v);
}

void O_Grid::SetCtrl_Mode(T_Control_Mode mode) {
  O_Custom_Grid::SetCtrl_Mode(mode);
  // The mode is read back after the base class has handled it, so the items follow the mode the
  // grid reports, not the argument.
  const T_Logic usable = Bool2Logic(!displayed(GetCtrl_Mode()));
  Set_Insert_Row(usable);
  Set_Delete_Row(usable);
}

void O_Grid::SetLanguage(T_Language language) {
  O_Custom_Grid::SetLanguage(language);
  if (FPopUpMenu) FPopUpMenu->SetLanguage(language);
  if (F_Bar_Panel) F_Bar_Panel->SetLanguage(language);
}

// ---------------------------------------------------------------------------
// Tool bar

void O_Grid::SetHas_Panel(T_Logic v) {
  if (v == F_Has_Panel) return;
  // The base class runs before the bar is created or deleted; an unchanged value has already
  // returned above.
  O_Custom_Grid::SetHas_Panel(v);
  if (v == kLogicTrue && F_Bar_Panel == nullptr) {
    F_Bar_Panel = new O_Grid_ToolBar(this);
    F_Bar_Panel->SetParent_Grid(this);
    const QRect client = Actual_Rect();
    F_Bar_Panel->SetBounds(client.left(), client.top(), client.width(), O_Grid_Geometry::kPanel_Band);
    F_Bar_Panel->SetLanguage(GetLanguage());
    // Qt leaves a child hidden when it is added to a parent already on screen, so the bar must be
    // shown explicitly.
    F_Bar_Panel->show();
  } else if (v != kLogicTrue && F_Bar_Panel != nullptr) {
    delete F_Bar_Panel;
    F_Bar_Panel = nullptr;
  }
}

void O_Grid::set_button_status(const std::string& button_id, T_Logic on_off) {
  if (F_Has_Panel == kLogicTrue && F_Bar_Panel) F_Bar_Panel->Status_Btn(button_id, on_off);
}

void O_Grid::set_button_visible(const std::string& button_id, T_Logic visible) {
  if (F_Has_Panel != kLogicTrue || !F_Bar_Panel) return;
  if (visible == kLogicTrue)
    F_Bar_Panel->Show_Button(button_id);
  else
    F_Bar_Panel->Hide_Button(button_id);
}

// ---------------------------------------------------------------------------
// Activation and search

void O_Grid::Activate_Grid() {
  O_Custom_Grid::Activate_Grid();
  // Applied after the base activation, with the user looked up from this grid's own session.
  Set_Grid_Ctrl_Security(Get_Session_User_Id(session_id()), this);
}

void O_Grid::Search_In_Grid() {
  Process_Services().Show_Search_In_Grid(this, FCurrent_Col);
  // Returns the keyboard focus to the grid once the search call comes back.
  setFocus();
}

}  // namespace vdo
