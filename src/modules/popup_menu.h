// Pop-up menus: the bilingual context menus that screens, grids, trees and
// report panes build in code, as a plain tree that a view (the Qt pop-up of
// the controls library) shows and keeps in step.
//
// Items are added under a string id, their name, and found again by it in
// any letter case (`Get_Menu_By_Name`), so a caller can show, hide, enable
// or disable them later. Adding an id that exists updates that item in
// place: it keeps its position, whatever father is given.
//
// Each item keeps one caption per language and a hot-key number; the shown
// caption is "&" + one character + " " + the text in the menu's language
// (the Latin text when the menu has no language): "0".."9" for orders 0 to
// 9, "A", "B", ... from 10, and the character before "0" for an item never
// numbered. A separator shows its text alone. Renumbering (`set_menus_order`)
// does not rebuild captions: an item takes its number when its caption is
// next built (when it is added or updated, or on a language change).
//
// State: an item's control mode decides whether it is visible and enabled:
//   CONTROL_IS_HIDDEN, CONTROL_IS_ALWAYS_HIDDEN   hidden
//   CONTROL_IS_DISPLAYED_NON_STOP                shown, not usable
//   any other mode                               shown and usable
// A mode of the ALWAYS kind, once set, is final. The entitled mode
// (`org_mode`) records what the user may do: administrator-only items are
// entitled CONTROL_IS_DISPLAYED_NON_STOP for everyone but an administrator.
// Tag 10 marks a secured item (per-user control security hides or greys it).
//
// Views attach as `o_popup_observer`: they hear `Popup_Changed` after every
// change of the tree, a caption, a state or the language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/globals.h"
#include "core/language_texts.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "modules/main_menu.h"

namespace vdo {

class O_PopupMenu;

// The tag of a secured item.
constexpr int kSecured_Menu_Tag = 10;

// Hears the changes of a pop-up menu.
class o_popup_observer {
 public:
  virtual ~o_popup_observer() = default;
  virtual void Popup_Changed(O_PopupMenu& menu) = 0;
  // The menu is being freed; the observer must forget it.
  virtual void Popup_Freed(O_PopupMenu& menu) = 0;
};

class o_popup_menu_item {
 public:
  // An item of the menu (not null): empty captions, not a separator,
  // order -1, entitled mode CONTROL_IS_EDITED (which sets the mode too).
  explicit o_popup_menu_item(O_PopupMenu* owner);
  o_popup_menu_item(const o_popup_menu_item&) = delete;
  o_popup_menu_item& operator=(const o_popup_menu_item&) = delete;
  virtual ~o_popup_menu_item() = default;

  // The id it was added under.
  const std::string& Name() const { return f_name; }
  int Tag = 0;
  O_PopupMenu* owner() const { return f_owner; }
  o_popup_menu_item* parent() const { return f_parent; }

  // ---- Captions
  std::string acaption() const { return f_caption.get_language_text(ARABIC); }
  std::string lcaption() const { return f_caption.get_language_text(LATIN); }
  // Set the text of that language and rebuild the shown caption.
  void Setacaption(const std::string& v);
  void Setlcaption(const std::string& v);
  T_Logic is_separator() const { return f_is_separator; }
  int order() const { return f_order; }
  // What a view shows (with the "&" of the hot key).
  const std::string& Caption() const { return f_shown; }
  // Builds the shown caption from the order and the menu's language.
  void Rebuild_Caption();

  // ---- State
  T_Control_Mode mode() const { return f_mode; }
  // Nothing when the mode is of the ALWAYS kind; else the mode and, from
  // it, the visible and enabled flags.
  void Setmode(T_Control_Mode v);
  T_Control_Mode org_mode() const { return f_org_mode; }
  // The entitled mode, then `Setmode` with it.
  void Setorg_mode(T_Control_Mode v);
  bool Visible() const { return f_visible; }
  bool Enabled() const { return f_enabled; }
  // Not hidden by the mode. Writing: CONTROL_IS_EDITED / CONTROL_IS_HIDDEN.
  bool menu_visible() const;
  void Setmenu_visible(bool v) { Setmode(v ? CONTROL_IS_EDITED : CONTROL_IS_HIDDEN); }
  // The mode lets the item be used. Writing: CONTROL_IS_EDITED /
  // CONTROL_IS_DISPLAYED_NON_STOP.
  bool menu_enable() const;
  void Setmenu_enable(bool v) { Setmode(v ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP); }
  // "1" when the entitled mode lets the user both see and use the item.
  T_Logic is_allowed() const;

  // ---- Click
  const T_Normal_Event& OnClick() const { return f_on_click; }
  // Runs the click event with the item as sender (what a view calls).
  void Click();

  // ---- Sons
  int Count() const { return f_items.count(); }
  o_popup_menu_item* get_item(int index) const { return f_items.get_obj(index); }

 private:
  friend class O_PopupMenu;
  void changed();

  O_PopupMenu* f_owner;
  o_popup_menu_item* f_parent = nullptr;
  std::string f_name;
  o_language_text_list f_caption;
  T_Logic f_is_separator = '0';
  int f_order = -1;
  T_Control_Mode f_mode = CONTROL_IS_EDITED;
  T_Control_Mode f_org_mode = CONTROL_IS_EDITED;
  bool f_visible = true;
  bool f_enabled = true;
  std::string f_shown;
  T_Normal_Event f_on_click;
  O_List<o_popup_menu_item> f_items;
};

class O_PopupMenu {
 public:
  // No language (LANG_NONE), left to right.
  O_PopupMenu() = default;
  O_PopupMenu(const O_PopupMenu&) = delete;
  O_PopupMenu& operator=(const O_PopupMenu&) = delete;
  // Tells the views, then frees the items.
  virtual ~O_PopupMenu();

  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& v) { f_session_id = v; }

  // ---- Language
  T_Language Language() const { return F_Lang; }
  // Nothing for the current language. Otherwise the language changes,
  // every caption is rebuilt, and the menu reads right to left when the
  // language's direction is 0.
  virtual void SetLanguage(T_Language v);
  T_BiDi_Mode BiDiMode() const { return f_bidi_mode; }

  // ---- Items
  int Count() const { return f_items.count(); }
  o_popup_menu_item* get_item(int index) const { return f_items.get_obj(index); }
  // The first item, pre-order over the whole tree, whose name is the
  // argument in any letter case; null when none.
  o_popup_menu_item* Get_Menu_By_Name(const std::string& Menu_Name) const;
  // Adds an item under the father (the top level for null), or updates
  // the item of that name where it is: both captions and the click event
  // (also an empty one) are set, "-" as Arabic caption makes it a
  // separator; then the hot keys are renumbered and its caption rebuilt.
  o_popup_menu_item* Add_son_Menu(o_popup_menu_item* father, const std::string& Menu_ID, const std::string& ACap,
                                  const std::string& LCap, T_Normal_Event Click_Event);
  o_popup_menu_item* Add_Menu(const std::string& Menu_ID, const std::string& ACap, const std::string& LCap,
                              T_Normal_Event Click_Event);
  // A top-level separator of that id.
  o_popup_menu_item* Add_Separator(const std::string& Sep_ID);
  // Items an administrator may use and everyone else sees greyed.
  o_popup_menu_item* Add_son_Menu_for_admin(o_popup_menu_item* father, const std::string& Menu_ID,
                                            const std::string& ACap, const std::string& LCap,
                                            T_Normal_Event Click_Event);
  o_popup_menu_item* Add_Menu_for_admin(const std::string& Menu_ID, const std::string& ACap, const std::string& LCap,
                                        T_Normal_Event Click_Event);
  // Items tagged for per-user control security.
  o_popup_menu_item* Add_son_Menu_Secured(o_popup_menu_item* father, const std::string& Menu_ID,
                                          const std::string& ACap, const std::string& LCap,
                                          T_Normal_Event Click_Event);
  o_popup_menu_item* Add_Menu_Secured(const std::string& Menu_ID, const std::string& ACap, const std::string& LCap,
                                      T_Normal_Event Click_Event);
  // Frees every top-level item, from the last to the first, with its sons.
  void Clear_Menus();
  // Numbers the visible, non-separator top-level items 1, 2, 3 and, under
  // each of them, its visible, non-separator direct sons 1, 2, 3; the
  // others keep their order. Captions are left as they are.
  void set_menus_order();

  // ---- Views
  void Add_Observer(o_popup_observer* observer);
  void Remove_Observer(o_popup_observer* observer);
  // Tells the observers that something shown changed.
  void Changed();

 private:
  void rebuild_all(o_popup_menu_item& item);

  T_Language F_Lang = LANG_NONE;
  T_BiDi_Mode f_bidi_mode = bdLeftToRight;
  std::string f_session_id;
  O_List<o_popup_menu_item> f_items;
  std::vector<o_popup_observer*> f_observers;
};

}  // namespace vdo
