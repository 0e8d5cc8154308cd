// The two-list chooser: its parts, layout, placing and the five buttons.
#include "controls/panels/order_list.h"

#include <QResizeEvent>
#include <algorithm>
#include <memory>
#include <utility>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/edits/list_box.h"
#include "controls/edits/list_box_items.h"
#include "controls/panels/buttons.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "modules/module_config.h"
#include "session/defaults.h"

namespace vdo {
namespace {

// Builds a panel with two list boxes side by side and buttons that copy entries from the order
// list to the select list, delete them there or move them up and down. Property setters store
// their values and pass the order list's contents on to it, and activating the form applies the
// stored contents again. Button clicks run between a before handler, which can refuse the action,
// and an after handler. Placement has two steps: Compute_Layout works out sizes into fields, then
// Place_Parts applies them, so a size change must run both in that order.
constexpr int kSelect_Btn_Size = 30;
constexpr int kMove_Btn_Width = 30;
constexpr int kMove_Btn_Height = 40;

// Gives each list a generated object name, because the constructor names the permitted drag
// sources by object name.
O_ListBox* make_list(o_panel_order_list* panel) {
  auto* list = new O_ListBox(panel);
  list->SetName("A" + Unique_Time_Id());
  return list;
}

}  // namespace

// Creates the lists first, then the buttons, and sets the size last, since SetBounds places all
// seven parts and Place_Parts tests only the list pointers for null.
o_panel_order_list::o_panel_order_list(QWidget* parent) : O_caption_Panel(parent) {
  f_order_list = make_list(this);
  f_order_list->SetTransparent(true);
  f_order_list->Init_Data();
  f_order_list->Setdrag_begin_accept(kLogicTrue);

  f_select_list = make_list(this);
  f_select_list->SetTransparent(false);
  f_select_list->Setdrag_begin_accept(kLogicTrue);
  f_select_list->Setdrag_over_accept(kLogicTrue);
  // The select list takes drags from the order list and from itself. Both names must already be
  // set when this runs.
  f_select_list->Setdrag_from_ctrls(
      TStringList{From_QString(f_order_list->objectName()), From_QString(f_select_list->objectName())});

  // Pairs the address of each button field with its click method, so one loop can create the
  // button, store it and connect it.
  const std::pair<o_button**, void (o_panel_order_list::*)(QObject*)> buttons[] = {
      {&f_select_all_btn, &o_panel_order_list::All_Btn_Click},
      {&f_select_one_btn, &o_panel_order_list::one_Btn_Click},
      {&f_delete_btn, &o_panel_order_list::del_btn_click},
      {&f_up_btn, &o_panel_order_list::Up_Btn_Click},
      {&f_down_btn, &o_panel_order_list::Down_Btn_Click}};
  // The click method is copied into the lambda under its own name because C++17 does not let a
  // lambda capture a structured binding directly.
  for (auto [slot, click] : buttons) {
    *slot = new o_button(this);
    (*slot)->SetOnClick([this, click = click](QObject* sender) { (this->*click)(sender); });
  }
  SetBounds(x(), y(), 355, 150);
}

// Nothing is deleted here: the lists and buttons were created with the panel as parent, and Qt
// deletes child widgets with it.
o_panel_order_list::~o_panel_order_list() = default;

const O_Published& o_panel_order_list::Class_Published() {
  // The table is built once, on the first call, and shared by every panel of this class.
  static const O_Published table = [] {
    using C = o_panel_order_list;
    O_Published t(&O_PreControl::Class_Published());
    t.Logic("show_up_down_btns", &C::Setshow_up_down_btns);
    t.Boolean("hide_movment_btn", &C::Sethide_movment_btn);
    t.Integer("max_selection", &C::Setmax_selection);
    t.Text("unselected_id", &C::Setunselected_id);
    t.Integer("order_list_Items_Count", &C::Setorder_list_Items_Count);
    // Registers a property that holds several lines: they are read from the definition under the
    // key into a fresh list, then handed to the setter. The setter pointer is captured by value
    // because the handler outlives this helper's call; the table reference is used only while
    // building.
    auto list = [&t](const char* name, void (C::*set)(const TStringList&)) {
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList lines;
        o.text_list(key, lines);
        (static_cast<C&>(c).*set)(lines);
      });
    };
    list("order_list_Items_Arabic", &C::Setorder_list_Items_Arabic);
    list("order_list_Items_Latin", &C::Setorder_list_Items_Latin);
    list("order_list_Items_Buffer_Arabic", &C::Setorder_list_Items_Buffer_Arabic);
    list("order_list_Items_Buffer_Latin", &C::Setorder_list_Items_Buffer_Latin);
    return t;
  }();
  return table;
}

// ---- Properties -------------------------------------------------------------

void o_panel_order_list::Setshow_up_down_btns(T_Logic value) {
  // Visibility does not affect the computed sizes, so placing alone is enough. The column of the
  // move buttons keeps its width even when they are not shown.
  f_show_up_down_btns = value;
  Place_Parts();
}

void o_panel_order_list::Sethide_movment_btn(bool value) {
  // Hiding this way sets the move buttons' width and height to zero and gives the space to the
  // lists, so the layout must be computed again before placing.
  f_hide_movment_btn = value;
  Compute_Layout();
  Place_Parts();
}

void o_panel_order_list::Setorder_list_Items_Count(int count) {
  // The count is kept as well as passed on, so after_activate_form can apply it again.
  f_order_list_Items_Count = count;
  f_order_list->SetItems_Count(count);
}

void o_panel_order_list::Setorder_list_Items_Arabic(const TStringList& items) {
  f_order_list_Items_Arabic = items;
  // The list box gets a local copy, so whatever it does to its argument leaves the stored lines
  // unchanged. The three setters below work the same way.
  TStringList copy = items;
  f_order_list->SetItems_Arabic(copy);
}

void o_panel_order_list::Setorder_list_Items_Latin(const TStringList& items) {
  f_order_list_Items_Latin = items;
  TStringList copy = items;
  f_order_list->SetItems_Latin(copy);
}

void o_panel_order_list::Setorder_list_Items_Buffer_Arabic(const TStringList& items) {
  f_order_list_Items_Buffer_Arabic = items;
  TStringList copy = items;
  f_order_list->SetItems_Buffer_Arabic(copy);
}

void o_panel_order_list::Setorder_list_Items_Buffer_Latin(const TStringList& items) {
  f_order_list_Items_Buffer_Latin = items;
  TStringList copy = items;
  f_order_list->SetItems_Buffer_Latin(copy);
}

// ---- Filling the order list ---------------------------------------------------

void o_panel_order_list::add_order_dict(const std::string& dict_id) {
  O_Dict* dict = Get_Dict_By_Id(session_id(), dict_id);
  // An unknown dictionary id adds nothing and reports nothing.
  if (dict == nullptr) return;
  f_order_list->Add_element(dict_id, dict_id, dict->Obj_Name().AText(), dict->Obj_Name().LText());
}

void o_panel_order_list::add_order_dict_fld_name(const std::string& dict_id, const std::string& alias) {
  O_Dict* dict = Get_Dict_By_Id(session_id(), dict_id);
  if (dict == nullptr) return;
  // With alias "a" and field "name" the entry carries "a.name"; with an empty alias it carries
  // just "name". The dictionary id goes in as the first buffer text and this field as the second.
  const std::string field = alias.empty() ? dict->AFld_Name() : alias + "." + dict->AFld_Name();
  f_order_list->Add_element(dict_id, field, dict->Obj_Name().AText(), dict->Obj_Name().LText());
}

void o_panel_order_list::add_order_item(const std::string& buffer_id, const std::string& acaption,
                                        const std::string& lcaption) {
  f_order_list->Add_element(buffer_id, buffer_id, acaption, lcaption);
}

void o_panel_order_list::add_order_empty(const std::string& acaption, const std::string& lcaption) {
  add_order_item("", acaption, lcaption);
}

void o_panel_order_list::add_distr_dict() {
  // The module's dictionaries are loaded before the list is filled from them.
  Load_Module_Distr_Dicts(session_id(), Owner_Module_Id());
  Fill_ListBox_Dicts_Distr_Flds(f_order_list);
}

int o_panel_order_list::Add_raw_element(const std::string& ABText, const std::string& LBText,
                                        const std::string& AText, const std::string& LText, T_Item_Object obj) {
  return f_order_list->Add_raw_element(ABText, LBText, AText, LText, std::move(obj));
}

int o_panel_order_list::Add_element(const std::string& ABText, const std::string& LBText, const std::string& AText,
                                    const std::string& LText, T_Item_Object obj) {
  // Add_raw_element leaves refreshing to the caller, while this method refreshes after each entry.
  // For many entries, add them raw and call Refresh_Lists once.
  const int result = Add_raw_element(ABText, LBText, AText, LText, std::move(obj));
  f_order_list->Refresh_Lists();
  f_order_list->update();
  f_select_list->update();
  update();
  return result;
}

// Empties only the list box. The stored count and lines stay, and after_activate_form would apply
// them again.
void o_panel_order_list::clear_order_list() { f_order_list->SetItems_Count(0); }

void o_panel_order_list::clear_select_list() { f_select_list->SetItems_Count(0); }

// ---- Choosing -------------------------------------------------------------------

void o_panel_order_list::copy_index_item(int index) {
  // An index outside the list, including -1 for no selection, is ignored.
  if (index < 0 || index >= f_order_list->Items_Count()) return;
  Copy_ListBox_Item(index, f_order_list, f_select_list);
  Remove_Unselected();
}

void o_panel_order_list::copy_selected_item(const std::string& id) {
  // Ids are compared without regard to case, and only the first match is copied.
  for (int i = 0; i < f_order_list->Items_Count(); ++i)
    if (compare_no_case(f_order_list->Get_Buffer_Item(i), id) == 0) {
      copy_index_item(i);
      return;
    }
}

int o_panel_order_list::Remove_Unselected() {
  // Returns 1 when no such id is set or its entry was deleted, and 0 when the id is set but the
  // select list has no entry with it.
  if (f_unselected_id.empty()) return 1;
  return f_select_list->Delete_Item_by_id(f_unselected_id) ? 1 : 0;
}

void o_panel_order_list::Refresh_Lists() {
  // The limit is handed to the select list here, before it refreshes; the order list gets none.
  f_select_list->Setmax_lines(f_max_selection);
  f_order_list->Refresh_Lists();
  f_select_list->Refresh_Lists();
  f_order_list->update();
  f_select_list->update();
  update();
}

void o_panel_order_list::set_btn_status(bool on_off) {
  for (o_button* button : {f_select_all_btn, f_select_one_btn, f_delete_btn, f_up_btn, f_down_btn})
    button->SetEnabled(on_off);
}

// ---- Buttons ----------------------------------------------------------------------

bool o_panel_order_list::Before(QObject* sender, const char* action) {
  // A handler refuses the action by setting result to anything but 0. Without a handler the action
  // goes ahead.
  int result = 0;
  if (f_btn_click_before_event) f_btn_click_before_event(sender, action, result);
  return result == 0;
}

void o_panel_order_list::After(QObject* sender, const char* action) {
  // The handler's result is ignored, since the action is already done.
  int result = 0;
  if (f_btn_click_after) f_btn_click_after(sender, action, result);
}

void o_panel_order_list::All_Btn_Click(QObject* sender) {
  if (!Before(sender, "ALL")) return;
  if (f_select_list == nullptr) return;
  Copy_ListBox_Items(f_order_list, f_select_list);
  // The unselected entry goes before the limit is applied, so it takes no place. With a limit of 3
  // and 5 entries including it, 4 remain and are then cut to 3. A limit of 0 or less means no
  // limit.
  Remove_Unselected();
  if (f_max_selection > 0 && f_select_list->Items_Count() > f_max_selection)
    f_select_list->SetItems_Count(f_max_selection);
  After(sender, "ALL");
}

void o_panel_order_list::one_Btn_Click(QObject* sender) {
  const int count = f_order_list->Items_Count();
  if (count == 0) return;
  // A full select list ends the click before the handler is asked, so no "ONE" event is raised for
  // it.
  if (f_max_selection > 0 && f_select_list->Items_Count() >= f_max_selection) return;
  if (!Before(sender, "ONE")) return;
  if (f_order_list->GetSelected_Item() < 0) f_order_list->SetSelected_Item(0);
  copy_index_item(f_order_list->GetSelected_Item());
  After(sender, "ONE");
  // Moves the selection on after the after handler has run, so repeated clicks walk down the list.
  // With 4 entries, row 2 moves to row 3, and row 3 stays.
  const int at = f_order_list->GetSelected_Item();
  if (at + 1 < f_order_list->Items_Count()) f_order_list->SetSelected_Item(at + 1);
}

void o_panel_order_list::del_btn_click(QObject* sender) {
  if (f_select_list->Items_Count() == 0) return;
  // With nothing selected the first row is taken. This happens before the handler is asked, so it
  // can see which row is about to go.
  if (f_select_list->GetSelected_Item() < 0) f_select_list->SetSelected_Item(0);
  if (!Before(sender, "DEL")) return;
  // The row is read after the before handler, which may have changed the selection, and kept
  // because the row above it is selected once the deletion is done.
  const int at = f_select_list->GetSelected_Item();
  f_select_list->Delete_Item(at);
  After(sender, "DEL");
  if (at - 1 >= 0) f_select_list->SetSelected_Item(at - 1);
}

void o_panel_order_list::Up_Btn_Click(QObject* sender) {
  // Covers both no selection (-1) and the top row (0), which cannot move up.
  if (f_select_list->GetSelected_Item() <= 0) return;
  if (!Before(sender, "UP")) return;
  Move_ListBox_Item(f_select_list, kLogicTrue);
  After(sender, "UP");
}

void o_panel_order_list::Down_Btn_Click(QObject* sender) {
  const int at = f_select_list->GetSelected_Item();
  // The last row cannot move down: with 3 entries only rows 0 and 1 pass.
  if (f_select_list->Items_Count() == 0 || at < 0 || at >= f_select_list->Items_Count() - 1) return;
  if (!Before(sender, "DOWN")) return;
  Move_ListBox_Item(f_select_list, kLogicFalse);
  After(sender, "DOWN");
}

// ---- Layout and placing -------------------------------------------------------------

void o_panel_order_list::SetBounds(int left, int top, int width, int height) {
  // Layout runs here explicitly because Qt holds back the resize event of a hidden widget until it
  // is shown.
  setGeometry(left, top, width, height);
  Compute_Layout();
  Place_Parts();
}

void o_panel_order_list::resizeEvent(QResizeEvent* event) {
  O_caption_Panel::resizeEvent(event);
  Compute_Layout();
  Place_Parts();
}

void o_panel_order_list::Compute_Layout() {
  f_bottom_offset = 5;
  f_left_offset = 5;
  // A caption in either language reserves 20 pixels at the top; without one the margin is 5.
  f_top_offset = !Caption().AText().empty() || !Caption().LText().empty() ? 20 : 5;
  f_select_btn_width = kSelect_Btn_Size;
  f_select_btn_height = kSelect_Btn_Size;
  f_move_btn_width = f_hide_movment_btn ? 0 : kMove_Btn_Width;
  f_move_btn_height = f_hide_movment_btn ? 0 : kMove_Btn_Height;
  // Five gaps separate the columns: the two edges and the three spaces between, plus one before
  // the move buttons. At width 355 each list gets (355 - 30 - 30 - 25) / 2 = 135, giving lefts of
  // 5 for the order list, 145 for the select buttons, 180 for the select list and 320 for the move
  // buttons.
  f_list_width = (width() - f_move_btn_width - f_select_btn_width - 5 * f_left_offset) / 2;
  f_list_height = height() - f_top_offset - f_bottom_offset;
  f_order_list_left = f_left_offset;
  f_select_list_left = width() - f_list_width - f_move_btn_width - 2 * f_left_offset;
  f_select_btn_left = f_list_width + 2 * f_left_offset;
  f_move_btn_left = width() - f_move_btn_width - f_left_offset;
}

void o_panel_order_list::Place_Parts() {
  // f_placing makes a call that arrives during placing return at once, so a half-finished
  // placement is not started over.
  if (f_order_list == nullptr || f_select_list == nullptr || f_placing) return;
  f_placing = true;
  o_button* const buttons[] = {f_select_all_btn, f_select_one_btn, f_delete_btn, f_up_btn, f_down_btn};
  // 1. Left to right, so the places below are left-to-right places.
  f_order_list->SetLanguage(LATIN);
  f_select_list->SetLanguage(LATIN);
  for (o_button* button : buttons) button->SetLanguage(LATIN);
  // 2. The lists.
  f_order_list->setGeometry(f_order_list_left, f_top_offset, f_list_width, f_list_height);
  f_select_list->setGeometry(f_select_list_left, f_top_offset, f_list_width, f_list_height);
  for (O_ListBox* list : {f_order_list, f_select_list}) {
    // A narrow panel makes the computed width negative: at 60 it is (60 - 60 - 25) / 2 = -12, and
    // the edit width becomes 0.
    list->SetEdit_Width(std::max(f_list_width, 0));
    list->Arrange();
  }
  // 3. The buttons.
  const std::pair<o_button*, const char*> captions[] = {
      {f_select_all_btn, ">>"}, {f_select_one_btn, ">"}, {f_delete_btn, "X"}, {f_up_btn, "^"}, {f_down_btn, "v"}};
  for (auto [button, caption] : captions) {
    button->SetUseDefaults(false);
    // The font is changed on a copy and must be set back to reach the button.
    t_font font = button->Font();
    font.setBold(true);
    font.Setcolor(kClRed);
    button->SetFont(font);
    // Both languages get the same sign, so changing the language does not change it.
    button->Caption().Assign(caption, caption);
  }
  f_up_btn->setGeometry(f_move_btn_left, f_top_offset, f_move_btn_width, f_move_btn_height);
  // Aligned to the bottom edge of the lists: at height 150 without a caption, the top is 5 + 140 -
  // 40 = 105.
  f_down_btn->setGeometry(f_move_btn_left, f_top_offset + f_list_height - f_move_btn_height, f_move_btn_width,
                          f_move_btn_height);
  // Any value other than kLogicFalse shows the move buttons.
  const bool movers = f_show_up_down_btns != kLogicFalse;
  f_up_btn->setVisible(movers);
  f_down_btn->setVisible(movers);
  f_select_all_btn->setGeometry(f_select_btn_left, f_top_offset, f_select_btn_width, f_select_btn_height);
  f_select_one_btn->setGeometry(f_select_btn_left, f_top_offset + f_select_btn_height + f_bottom_offset,
                                f_select_btn_width, f_select_btn_height);
  f_delete_btn->setGeometry(f_select_btn_left, f_top_offset + f_list_height - f_select_btn_height,
                            f_select_btn_width, f_select_btn_height);
  // 4. The panel's own language: a right-to-left panel mirrors each part once.
  const T_Language language = GetLanguage() == ARABIC ? ARABIC : LATIN;
  f_order_list->SetLanguage(language);
  f_select_list->SetLanguage(language);
  for (o_button* button : buttons) button->SetLanguage(language);
  update();
  f_placing = false;
}

void o_panel_order_list::SetLanguage(T_Language language) {
  // The base class takes the new language first, because Place_Parts reads it back through
  // GetLanguage to choose the final direction.
  O_caption_Panel::SetLanguage(language);
  Place_Parts();
  f_order_list->Refresh_Lists();
  f_select_list->Refresh_Lists();
  update();
}

void o_panel_order_list::after_activate_form() {
  O_caption_Panel::after_activate_form();
  // The stored count is applied before the captions and buffer texts, and the refresh comes last
  // so that it works on the complete contents.
  f_order_list->SetItems_Count(f_order_list_Items_Count);
  // Each setter receives the field it stores to, so the store changes nothing and the call serves
  // to pass the lines to the list box again.
  Setorder_list_Items_Arabic(f_order_list_Items_Arabic);
  Setorder_list_Items_Latin(f_order_list_Items_Latin);
  Setorder_list_Items_Buffer_Arabic(f_order_list_Items_Buffer_Arabic);
  Setorder_list_Items_Buffer_Latin(f_order_list_Items_Buffer_Latin);
  Refresh_Lists();
}

}  // namespace vdo
