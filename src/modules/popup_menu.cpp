// Pop-up menus: items, their captions and states, and the menu.
#include "modules/popup_menu.h"

#include <algorithm>
#include <functional>

#include "core/text.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {

namespace {

// Builds a tree of menu items under string ids and keeps the caption, order number, mode and flags
// of each in step for the views that show it. Add_son_Menu does the work for the whole Add family:
// it finds or makes the item, sets its texts and handler, renumbers the menu and only then builds
// the caption. Changes to an item go up through its owner to O_PopupMenu::Changed, which calls the
// observers one by one. The language sits in the menu, so an item reads it from there when its
// caption is built.
bool is_always(T_Control_Mode m) {
  return m == CONTROL_IS_ALWAYS_EDITED || m == CONTROL_IS_ALWAYS_DISPLAYED || m == CONTROL_IS_ALWAYS_HIDDEN;
}

bool hides(T_Control_Mode m) { return m == CONTROL_IS_HIDDEN || m == CONTROL_IS_ALWAYS_HIDDEN; }

// The hot-key character of an order: digits to 9, then letters (10 is A).
// An order below 0 gives the codes before "0".
char hot_key(int order) { return order >= 10 ? static_cast<char>('A' + (order - 10)) : static_cast<char>('0' + order); }

// Hands out 1, 2, 3 without gaps: hidden items and separators are skipped and use up no number.
// For visible, separator, hidden, visible, the first item gets 1 and the fourth gets 2.
void number_sons(O_List<o_popup_menu_item>& items, const std::function<void(o_popup_menu_item&, int)>& set) {
  int counter = 1;
  for (int i = 0; i < items.count(); ++i) {
    o_popup_menu_item* item = items.get_obj(i);
    if (!item->Visible() || item->is_separator() == '1') continue;
    set(*item, counter++);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Items

o_popup_menu_item::o_popup_menu_item(O_PopupMenu* owner) : f_owner(owner), f_caption(this) {
  // With an owner set, this already reaches the observers through Setmode, before the item is in
  // the menu's tree.
  Setorg_mode(CONTROL_IS_EDITED);
}

void o_popup_menu_item::changed() {
  if (f_owner) f_owner->Changed();
}

void o_popup_menu_item::Setacaption(const std::string& v) {
  f_caption.set_language_text(ARABIC, v);
  Rebuild_Caption();
}

void o_popup_menu_item::Setlcaption(const std::string& v) {
  f_caption.set_language_text(LATIN, v);
  Rebuild_Caption();
}

void o_popup_menu_item::Rebuild_Caption() {
  const T_Language language = f_owner ? f_owner->Language() : LANG_NONE;
  const std::string text = f_caption.get_language_text(language);
  if (f_is_separator == '1') {
    f_shown = text;
  } else {
    // Order 2 with the text "Copy" gives "&2 Copy"; order 12 gives "&C Copy", as 'A' + 2 is 'C'.
    f_shown = std::string("&") + hot_key(f_order) + " " + text;
  }
  changed();
}

void o_popup_menu_item::Setmode(T_Control_Mode v) {
  // The test is on the mode held now, not on the new one, so an ALWAYS mode can be set once and
  // then blocks later calls, without telling the observers.
  if (is_always(f_mode)) return;
  f_mode = v;
  f_visible = !hides(v);
  f_enabled = v != CONTROL_IS_DISPLAYED_NON_STOP;
  changed();
}

void o_popup_menu_item::Setorg_mode(T_Control_Mode v) {
  // Stored before Setmode and whatever it decides: on an item locked by an ALWAYS mode, the
  // entitled mode changes while the mode and the flags stay.
  f_org_mode = v;
  Setmode(v);
}

bool o_popup_menu_item::menu_visible() const { return !hides(f_mode); }

// Differs from Enabled() on a hidden item: f_enabled is false for CONTROL_IS_DISPLAYED_NON_STOP
// alone, while this is false for the hidden modes too.
bool o_popup_menu_item::menu_enable() const {
  switch (f_mode) {
    case CONTROL_IS_UNKNOWN:
    case CONTROL_IS_EDITED:
    case CONTROL_IS_ALWAYS_EDITED:
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      return true;
    default:
      return false;
  }
}

// Reads the entitled mode, so hiding or disabling the item through Setmode does not alter the
// answer.
T_Logic o_popup_menu_item::is_allowed() const {
  return f_org_mode == CONTROL_IS_UNKNOWN || f_org_mode == CONTROL_IS_EDITED ||
                 f_org_mode == CONTROL_IS_ALWAYS_EDITED
             ? '1'
             : '0';
}

void o_popup_menu_item::Click() {
  // A copy: the handler may free the item it was chosen from.
  const T_Normal_Event event = f_on_click;
  // An item without a handler ignores the click. Nothing of the item may be used after this call.
  if (event) event(this);
}

// ---------------------------------------------------------------------------
// The menu

O_PopupMenu::~O_PopupMenu() {
  // The list is copied and emptied first, so an observer that calls Remove_Observer from
  // Popup_Freed does not disturb the loop. The items still exist here, as members are destroyed
  // after this body.
  const std::vector<o_popup_observer*> observers = f_observers;
  f_observers.clear();
  for (o_popup_observer* observer : observers) observer->Popup_Freed(*this);
}

void O_PopupMenu::SetLanguage(T_Language v) {
  if (v == F_Lang) return;
  F_Lang = v;
  f_bidi_mode = Get_Language_Direction(v) == 0 ? bdRightToLeft : bdLeftToRight;
  // F_Lang must be set by now, because Rebuild_Caption asks the menu for its language. Each
  // rebuilt item tells the observers as well; the call of Changed at the end also covers a menu
  // without items.
  for (int i = 0; i < f_items.count(); ++i) rebuild_all(*f_items.get_obj(i));
  Changed();
}

void O_PopupMenu::rebuild_all(o_popup_menu_item& item) {
  item.Rebuild_Caption();
  for (int i = 0; i < item.Count(); ++i) rebuild_all(*item.get_item(i));
}

o_popup_menu_item* O_PopupMenu::Get_Menu_By_Name(const std::string& Menu_Name) const {
  const std::string wanted = Upper_Text(Menu_Name);
  // Pre-order over the whole tree.
  std::function<o_popup_menu_item*(const o_popup_menu_item&)> below = [&](const o_popup_menu_item& item) {
    for (int i = 0; i < item.Count(); ++i) {
      o_popup_menu_item* son = item.get_item(i);
      if (Upper_Text(son->Name()) == wanted) return son;
      if (o_popup_menu_item* found = below(*son)) return found;
    }
    return static_cast<o_popup_menu_item*>(nullptr);
  };
  for (int i = 0; i < f_items.count(); ++i) {
    o_popup_menu_item* item = f_items.get_obj(i);
    if (Upper_Text(item->Name()) == wanted) return item;
    if (o_popup_menu_item* found = below(*item)) return found;
  }
  return nullptr;
}

o_popup_menu_item* O_PopupMenu::Add_son_Menu(o_popup_menu_item* father, const std::string& Menu_ID,
                                             const std::string& ACap, const std::string& LCap,
                                             T_Normal_Event Click_Event) {
  o_popup_menu_item* item = Get_Menu_By_Name(Menu_ID);
  // The search covers the whole tree, so an id is shared by all levels: a known id under another
  // father gives back the old item, and the father is not used.
  if (!item) {
    auto made = std::make_unique<o_popup_menu_item>(this);
    made->f_name = Menu_ID;
    made->f_parent = father;
    // The raw pointer is taken before the move, since made is empty afterwards and the list owns
    // the item.
    item = made.get();
    (father ? father->f_items : f_items).add(std::move(made));
  }
  item->f_caption.set_language_text(ARABIC, ACap);
  item->f_caption.set_language_text(LATIN, LCap);
  item->f_on_click = std::move(Click_Event);
  // Marked before the numbering below, or a new separator would take a number and push the later
  // items up by one.
  if (ACap == "-") item->f_is_separator = '1';
  // Must come before Rebuild_Caption, which puts the order into the text: a new item still has
  // order -1 until this call.
  set_menus_order();
  item->Rebuild_Caption();
  return item;
}

o_popup_menu_item* O_PopupMenu::Add_Menu(const std::string& Menu_ID, const std::string& ACap, const std::string& LCap,
                                         T_Normal_Event Click_Event) {
  return Add_son_Menu(nullptr, Menu_ID, ACap, LCap, std::move(Click_Event));
}

o_popup_menu_item* O_PopupMenu::Add_Separator(const std::string& Sep_ID) {
  o_popup_menu_item* item = Add_Menu(Sep_ID, "-", "-", nullptr);
  item->f_is_separator = '1';
  return item;
}

o_popup_menu_item* O_PopupMenu::Add_son_Menu_for_admin(o_popup_menu_item* father, const std::string& Menu_ID,
                                                       const std::string& ACap, const std::string& LCap,
                                                       T_Normal_Event Click_Event) {
  o_popup_menu_item* item = Add_son_Menu(father, Menu_ID, ACap, LCap, std::move(Click_Event));
  // The user's rights are read once, at the time of adding. A change of user shows only when the
  // item is added again or its mode is set anew.
  item->Setorg_mode(Current_User().Is_Admin() == '1' ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP);
  return item;
}

o_popup_menu_item* O_PopupMenu::Add_Menu_for_admin(const std::string& Menu_ID, const std::string& ACap,
                                                   const std::string& LCap, T_Normal_Event Click_Event) {
  return Add_son_Menu_for_admin(nullptr, Menu_ID, ACap, LCap, std::move(Click_Event));
}

o_popup_menu_item* O_PopupMenu::Add_son_Menu_Secured(o_popup_menu_item* father, const std::string& Menu_ID,
                                                     const std::string& ACap, const std::string& LCap,
                                                     T_Normal_Event Click_Event) {
  o_popup_menu_item* item = Add_son_Menu(father, Menu_ID, ACap, LCap, std::move(Click_Event));
  item->Tag = kSecured_Menu_Tag;
  return item;
}

o_popup_menu_item* O_PopupMenu::Add_Menu_Secured(const std::string& Menu_ID, const std::string& ACap,
                                                 const std::string& LCap, T_Normal_Event Click_Event) {
  return Add_son_Menu_Secured(nullptr, Menu_ID, ACap, LCap, std::move(Click_Event));
}

void O_PopupMenu::Clear_Menus() {
  // Item pointers handed out earlier by the Add methods or Get_Menu_By_Name are invalid from here
  // on; the observers are told when the tree is already empty.
  f_items.clear_data();
  Changed();
}

void O_PopupMenu::set_menus_order() {
  // Sons are numbered from inside the callback, so those under a hidden or separator top item are
  // not reached and keep their order.
  number_sons(f_items, [](o_popup_menu_item& top, int number) {
    top.f_order = number;
    number_sons(top.f_items, [](o_popup_menu_item& son, int n) { son.f_order = n; });
  });
}

void O_PopupMenu::Add_Observer(o_popup_observer* observer) {
  // Refusing duplicates means an observer gets one call per change however often it is added. The
  // list does not own the observers.
  if (observer && std::find(f_observers.begin(), f_observers.end(), observer) == f_observers.end())
    f_observers.push_back(observer);
}

void O_PopupMenu::Remove_Observer(o_popup_observer* observer) {
  f_observers.erase(std::remove(f_observers.begin(), f_observers.end(), observer), f_observers.end());
}

void O_PopupMenu::Changed() {
  // Looping over a copy lets an observer add or remove observers while it is being told; one added
  // meanwhile hears the next change.
  const std::vector<o_popup_observer*> observers = f_observers;
  for (o_popup_observer* observer : observers) observer->Popup_Changed(*this);
}

}  // namespace vdo
