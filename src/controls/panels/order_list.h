// `o_panel_order_list`: a two-list chooser on a caption panel. The order
// list holds everything that can be chosen, the selection list what the
// user chose, in the chosen order. Five buttons act on them:
//   ">>" "ALL"  the selection becomes every order item (repeated keys once),
//               cut to `max_selection` items when that is above 0;
//   ">"  "ONE"  the highlighted order item (the first when none) is copied
//               unless the selection is full; the highlight then moves on;
//   "X"  "DEL"  the highlighted selection item (the first when none) goes;
//               the one before it is highlighted;
//   "^"  "UP"   the highlighted selection item moves up one place;
//   "v"  "DOWN" it moves down one place.
// Each button acts only when its condition holds (ALL: a selection list
// exists; ONE: order items and room; DEL: selection items; UP: a highlight
// below the first; DOWN: a highlight above the last). It then asks the
// before-event with its action text (a non-zero result cancels), acts,
// removes the `unselected_id` item from the selection, and tells the
// after-event. Items also travel by dragging (controls/edits/list_box.h).
//
// Layout, on every change of bounds (offsets 5; the top offset 20 when the
// caption has a text in either language; select buttons 30 x 30, move
// buttons 30 x 40, or no room with `hide_movment_btn`):
//   list width  = (width - move width - select width - 5 * 5) div 2
//   list height = height - top offset - 5
//   order list left 5; selection list left = width - list width - move
//   width - 10; select buttons left = list width + 10; move buttons left =
//   width - move width - 5.
// Placing: every part is switched to the second language (left to right),
// put at its left-to-right place, then switched to the panel's language, so
// a right-to-left panel mirrors each part exactly once (and its arrow
// captions show mirrored). A language switch of the panel places again.
#pragma once

#include <functional>
#include <string>

#include "controls/edits/list_box.h"
#include "controls/panels/panels.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

class O_ListBox;
class O_Published;
class o_button;

// Asked before and told after a button acts: the sender, the action text
// ("ALL", "ONE", "DEL", "UP", "DOWN") and a result that arrives as 0; a
// non-zero result from the before-event cancels the action.
using t_object_mark_error_event = std::function<void(QObject* Sender, const std::string& action, int& result)>;

class o_panel_order_list : public O_caption_Panel {
 public:
  // 355 x 150; the two lists and the five buttons made on the panel.
  explicit o_panel_order_list(QWidget* parent = nullptr);
  ~o_panel_order_list() override;

  // "show_up_down_btns", "hide_movment_btn", "max_selection",
  // "unselected_id", "order_list_Items_Count" and the four design lists
  // after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Parts
  O_ListBox* order_list() const { return f_order_list; }
  O_ListBox* obj_list() const { return f_order_list; }
  O_ListBox* select_list() const { return f_select_list; }
  o_button* select_all_btn() const { return f_select_all_btn; }
  o_button* select_one_btn() const { return f_select_one_btn; }
  o_button* delete_btn() const { return f_delete_btn; }
  o_button* up_btn() const { return f_up_btn; }
  o_button* down_btn() const { return f_down_btn; }

  // ---- Properties
  T_Logic show_up_down_btns() const { return f_show_up_down_btns; }
  // Shows or hides the up and down buttons (placed again).
  void Setshow_up_down_btns(T_Logic value);
  bool hide_movment_btn() const { return f_hide_movment_btn; }
  // Gives the up and down buttons room or none (laid out again).
  void Sethide_movment_btn(bool value);
  int max_selection() const { return f_max_selection; }
  void Setmax_selection(int value) { f_max_selection = value; }
  const std::string& unselected_id() const { return f_unselected_id; }
  void Setunselected_id(const std::string& id) { f_unselected_id = id; }
  void Setbtn_click_before_event(t_object_mark_error_event handler) { f_btn_click_before_event = std::move(handler); }
  void Setbtn_click_after(t_object_mark_error_event handler) { f_btn_click_after = std::move(handler); }

  // ---- Design-time items: kept, and handed on to the order list
  int order_list_Items_Count() const { return f_order_list_Items_Count; }
  void Setorder_list_Items_Count(int count);
  const TStringList& order_list_Items_Arabic() const { return f_order_list_Items_Arabic; }
  void Setorder_list_Items_Arabic(const TStringList& items);
  const TStringList& order_list_Items_Latin() const { return f_order_list_Items_Latin; }
  void Setorder_list_Items_Latin(const TStringList& items);
  const TStringList& order_list_Items_Buffer_Arabic() const { return f_order_list_Items_Buffer_Arabic; }
  void Setorder_list_Items_Buffer_Arabic(const TStringList& items);
  const TStringList& order_list_Items_Buffer_Latin() const { return f_order_list_Items_Buffer_Latin; }
  void Setorder_list_Items_Buffer_Latin(const TStringList& items);

  // ---- The computed layout (see the header)
  int list_width() const { return f_list_width; }
  int list_height() const { return f_list_height; }
  int order_list_left() const { return f_order_list_left; }
  int select_list_left() const { return f_select_list_left; }
  int select_btn_left() const { return f_select_btn_left; }
  int move_btn_left() const { return f_move_btn_left; }
  int top_offset() const { return f_top_offset; }

  // ---- Filling the order list
  // An item keyed by the dictionary id in both languages with its object
  // names as texts, when the session has the dictionary.
  void add_order_dict(const std::string& dict_id);
  // The same with the second-language key the dictionary's code field
  // (alias + "." + field with an alias).
  void add_order_dict_fld_name(const std::string& dict_id, const std::string& alias);
  void add_order_item(const std::string& buffer_id, const std::string& acaption, const std::string& lcaption);
  void add_order_empty(const std::string& acaption, const std::string& lcaption);
  // The dictionaries distributed into the panel's owner module.
  void add_distr_dict();
  // Appended to the order list without refreshing; the list's answer.
  int Add_raw_element(const std::string& ABText, const std::string& LBText, const std::string& AText,
                      const std::string& LText, T_Item_Object obj = {});
  // The same, then the lists refreshed.
  int Add_element(const std::string& ABText, const std::string& LBText, const std::string& AText,
                  const std::string& LText, T_Item_Object obj = {});
  void clear_order_list();
  void clear_obj_list() { clear_order_list(); }
  void clear_select_list();

  // ---- Choosing
  // The order item at the index, copied into the selection unless its key
  // is there; then `Remove_Unselected`.
  void copy_index_item(int index);
  // The order item whose first-language key is the id (case ignored).
  void copy_selected_item(const std::string& id);
  // The `unselected_id` item out of the selection: 1 without such an id,
  // else whether one was deleted (1 or 0).
  int Remove_Unselected();
  // The selection's line limit becomes `max_selection`; both lists refresh.
  void Refresh_Lists();
  void set_btn_status(bool on_off);

  // ---- The buttons' clicks
  void All_Btn_Click(QObject* sender);
  void one_Btn_Click(QObject* sender);
  void del_btn_click(QObject* sender);
  void Up_Btn_Click(QObject* sender);
  void Down_Btn_Click(QObject* sender);

  // ---- Bounds, language, activation
  // Moves and sizes the panel, then lays out and places its parts.
  void SetBounds(int left, int top, int width, int height);
  void SetLanguage(T_Language language) override;
  // The inherited activation, the design-time items handed on again, then
  // `Refresh_Lists`.
  void after_activate_form() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The layout's numbers from the panel's size.
  void Compute_Layout();
  // The parts at their places (see the header).
  void Place_Parts();
  // Asks the before-event; true when the action may go on.
  bool Before(QObject* sender, const char* action);
  void After(QObject* sender, const char* action);

  O_ListBox* f_order_list = nullptr;
  O_ListBox* f_select_list = nullptr;
  o_button* f_select_all_btn = nullptr;
  o_button* f_select_one_btn = nullptr;
  o_button* f_delete_btn = nullptr;
  o_button* f_up_btn = nullptr;
  o_button* f_down_btn = nullptr;
  T_Logic f_show_up_down_btns = kLogicTrue;
  int f_order_list_Items_Count = 0;
  TStringList f_order_list_Items_Arabic;
  TStringList f_order_list_Items_Latin;
  TStringList f_order_list_Items_Buffer_Arabic;
  TStringList f_order_list_Items_Buffer_Latin;
  int f_list_width = 0;
  int f_list_height = 0;
  int f_order_list_left = 0;
  int f_select_list_left = 0;
  int f_select_btn_left = 0;
  int f_select_btn_height = 0;
  int f_select_btn_width = 0;
  int f_move_btn_left = 0;
  int f_move_btn_height = 0;
  int f_move_btn_width = 0;
  int f_top_offset = 5;
  int f_bottom_offset = 5;
  int f_left_offset = 5;
  bool f_hide_movment_btn = false;
  int f_max_selection = 0;
  std::string f_unselected_id;
  t_object_mark_error_event f_btn_click_before_event;
  t_object_mark_error_event f_btn_click_after;
  bool f_placing = false;
};

}  // namespace vdo
