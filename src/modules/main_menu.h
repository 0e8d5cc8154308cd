// Run-time main menus: the menus the user works with, as a plain tree that a
// view (the Qt menu bar of the controls library) shows and keeps in step.
//
// An `o_main_menu` holds top-level `O_Menu_Item`s; an item owns its sons. Each
// item carries what a request needs (menu id, screen id and parameter,
// dictionary, access type, the user's permission set, module id, outside
// program), a caption in each language shown with a numbered hot key
// ("&1 ", ..., "&9 ", "&A ", ...), and its visibility. Ids are stored trimmed
// and upper-cased and compared upper-cased inside a tree.
//
// Items are made only through `o_main_menu::Create_Menu_Item`, so a subclass
// of the menu gets items of its own class. Items that `Add_Menu` could not
// place (their father is not in the menu) stay owned by the menu, unplaced,
// until it is freed.
//
// Choosing an item runs its `OnClick`, bound at creation to the item's
// `Menu_Click` hook; `Menu_Click`, `Run_Program` and `Fire_Form` do nothing
// here: the shell's item class gives them their work.
//
// Views: an observer attached to a menu hears `Menu_Changed` after every
// change of the tree or of what an item shows (caption, visibility,
// enabled, checked, shortcut) and of the menu's direction.
//
// Index errors (`Get_Item`, `insert`, `delete`) throw std::out_of_range
// "Argument out of range", as the core's lists do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"
#include "core/value.h"
#include "session/defaults.h"
#include "session/perms.h"

namespace vdo {

class O_Dict;
class O_OrvaneMenuItem;
class O_OrvaneMenu_basic;
class o_main_menu;

enum T_Menu_Status : std::uint8_t { msInUse = 1, msMenuCopy = 2 };
enum T_BiDi_Mode : std::uint8_t { bdLeftToRight, bdRightToLeft };

// Hears the changes of a main menu (see the header comment).
class o_menu_observer {
 public:
  virtual ~o_menu_observer() = default;
  virtual void Menu_Changed(o_main_menu& menu) = 0;
  // The menu is being freed; the observer must forget it.
  virtual void Menu_Freed(o_main_menu& menu) = 0;
};

class O_Menu_Item {
 public:
  using T_Click_Event = std::function<void(O_Menu_Item* Sender)>;

  // An item of the menu (null: an item with no main menu, which shows its
  // Latin caption). Order -1, enabled, visible, NO_ACCESS with its normal
  // permission set, `OnClick` bound to `Menu_Click`.
  explicit O_Menu_Item(o_main_menu* menu);
  O_Menu_Item(const O_Menu_Item&) = delete;
  O_Menu_Item& operator=(const O_Menu_Item&) = delete;
  virtual ~O_Menu_Item();

  // ---- Hooks (do nothing here)
  virtual void Menu_Click(O_Menu_Item* Sender);
  virtual void Run_Program();
  virtual int Fire_Form();
  // Runs `OnClick` with the item as sender (what the view calls).
  void Click();
  const T_Click_Event& OnClick() const { return f_on_click; }
  void SetOnClick(T_Click_Event event) { f_on_click = std::move(event); }

  // ---- Values
  const std::string& Id() const { return FId; }
  // Stored trimmed and upper-cased.
  void SetId(const std::string& v);
  const std::string& ACaption() const { return FACaption; }
  void SetACaption(const std::string& v) { FACaption = v; }
  const std::string& LCaption() const { return FLCaption; }
  void SetLCaption(const std::string& v) { FLCaption = v; }
  const std::string& Caption_Id() const { return FCaption_Id; }
  void SetCaption_Id(const std::string& v) { FCaption_Id = v; }
  TStringList& Captions() { return f_captions; }
  // The non-empty lines joined with ","; the writer splits at ",".
  std::string Captions_astext() const;
  void SetCaptions_astext(const std::string& v);
  int Order() const { return F_Order; }
  void SetOrder(int v) { F_Order = v; }
  const std::string& Group_Id() const { return FGroup_Id; }
  void SetGroup_Id(const std::string& v) { FGroup_Id = v; }
  const std::string& Dict_Id() const { return FDict_Id; }
  void SetDict_Id(const std::string& v) { FDict_Id = v; }
  O_Dict* Dict() const { return f_dict; }
  void SetDict(O_Dict* v) { f_dict = v; }
  O_Perms& Perm() { return *FPerm; }
  const O_Perms& Perm() const { return *FPerm; }
  const std::string& Running_Module_Id() const { return FRunning_Module_Id; }
  void SetRunning_Module_Id(const std::string& v) { FRunning_Module_Id = v; }
  // `Running_Module_Id` when not empty, else the main menu's module id.
  std::string Module_Id() const;
  T_Access_Type Access_Type() const { return FAccess_Type; }
  // Stores the access type and gives the item a fresh normal permission set
  // of it.
  void SetAccess_Type(T_Access_Type Value);
  const std::string& Father_Id() const { return FFather_Id; }
  void SetFather_Id(const std::string& v) { FFather_Id = v; }
  O_Menu_Item* Father_Menu() const { return FFather_Menu; }
  const std::string& Exe_Name() const { return F_Exe_Name; }
  void SetExe_Name(const std::string& v) { F_Exe_Name = v; }
  T_Logic In_Bar() const { return F_In_Bar; }
  void SetIn_Bar(T_Logic v) { F_In_Bar = v; }
  T_Logic Has_Icon() const { return F_Has_Icon; }
  void SetHas_Icon(T_Logic v) { F_Has_Icon = v; }
  const std::string& Form_Param() const { return F_Form_Param; }
  void SetForm_Param(const std::string& v) { F_Form_Param = v; }
  T_Logic new_from() const { return f_new_from; }
  void Setnew_from(T_Logic v) { f_new_from = v; }
  // The stored screen id; when it is empty and the item has a dictionary id
  // and a dictionary, the dictionary's screen for the item's module, which
  // is then stored.
  std::string Form_id();
  const std::string& Stored_Form_id() const { return f_form_id; }
  void SetForm_id(const std::string& v) { f_form_id = v; }
  int List_order() const { return FList_order; }
  void SetList_order(int v) { FList_order = v; }
  o_main_menu* main_menu() const { return f_main_menu; }
  // The main menu's session id; the default session's for an item without
  // one.
  std::string session_id() const;
  // The main menu's language; LANG_NONE without one.
  T_Language Language() const;

  // ---- What the view shows
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // "1" when hidden; writing "1" hides, anything else shows.
  T_Logic Hidden() const { return FVisible ? '0' : '1'; }
  void SetHidden(T_Logic v) { SetVisible(v != '1'); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  // The key code with the shift (0x2000), control (0x4000) and alt (0x8000)
  // flags, as stored by design-time menus; 0 for none.
  std::uint16_t ShortCut() const { return FShortCut; }
  void SetShortCut(std::uint16_t v);
  bool Default = false;
  std::uint8_t GroupIndex = 0;
  bool RadioItem = false;
  std::string Hint;
  std::uint32_t HelpContext = 0;
  int Break = 0;

  // ---- Sons
  int Count() const { return static_cast<int>(f_items.size()); }
  O_Menu_Item* Get_Item(int Index) const;
  // 1 without a father item, else the father's level plus 1.
  int menu_level() const;
  // Appends a son: it takes this item's main menu, `List_order` becomes the
  // new son count and its caption is assigned.
  O_Menu_Item* add(std::unique_ptr<O_Menu_Item> Menu);
  // Puts a son at the position (main menu set, nothing else).
  O_Menu_Item* insert(int Index, std::unique_ptr<O_Menu_Item> Menu);
  // Places a son: a son with the same id is freed and the new one placed by
  // order; a son whose id is new is appended whatever its order.
  O_Menu_Item* Insert_Menu(std::unique_ptr<O_Menu_Item> Menu);
  // Takes the direct son with that id out and hands it back; null when none.
  std::unique_ptr<O_Menu_Item> Remove_menu_from_list(const std::string& Menu_Id);
  // Takes the direct son out, renumbers the sons and frees it. False when
  // no direct son has that id.
  bool Delete_Menu(const std::string& Menu_Id);
  // Frees every son.
  void Delete_Menu_sons();

  // ---- Searches of the subtree below the item (pre-order)
  O_Menu_Item* Get_Menu_Son(const std::string& Menu_Id) const;

  // ---- Captions
  // The separator test: "-" in either caption (as read with their
  // fallbacks), or both captions blank.
  bool Is_Separator() const;
  // The stored caption; when blank, the dictionary's entity name; then,
  // when caption texts are in use and a caption id is set, the caption text
  // of that id (the text so far as its default).
  std::string GetACaption() const;
  std::string GetLCaption() const;
  std::string Get_ACaption_From_Caption_Id(const std::string& Old_Caption) const;
  std::string Get_LCaption_From_Caption_Id(const std::string& Old_Caption) const;
  // The shown caption: the hot-key prefix of `List_order`, then the caption
  // of the main menu's language; "-" for a separator.
  void Assign_Caption();
  // Numbers the visible, non-separator sons 1, 2, 3 (the others repeat the
  // previous number), each son numbering its own sons; re-assigns captions.
  void Adjust_Order_List();
  // Re-assigns the caption of the item and of every item below it.
  void Switch_Sons(T_Language L);

  // ---- Visibility
  // Hides the direct son of that id with its subtree, else this item when
  // the id is its own; then the hidden item's father renumbers its sons.
  void Hide_Menu(const std::string& Menu_Id);
  void Hide_this_Menu();
  // Hides the item; it, its father and every son below renumber.
  void Hide_Menu_with_sons();
  // Shows the direct son of that id, else this item when the id is its own,
  // with every father above it.
  void Show_Menu(const std::string& Menu_Id);
  void show_this_Menu();
  void Show_Menu_with_sons();
  void Show_Menu_father();

  // ---- Permissions and dictionary
  // The default set of the user type and access type, replaced by the
  // stored set when one is given; a permitted item gives its fathers the
  // access permission.
  void Set_Menu_Perm(T_User_Type utype, const O_Perms* Menu_Perm);
  // `Set_Menu_Perm` with the stored set of the item's id, then every son.
  int Assign_Perm(T_User_Type Utype, const O_main_Menu_Perm* Menu_Perm);
  // Hides an item whose dictionary is hidden by its control mode.
  void Set_Dict_Prop();
  // `Set_Dict_Prop` on the item and every item below it.
  void Refresh_Menu_Item();
  // `Set_Dict_Prop` on the items of the subtree whose dictionary id is D.
  void Update_Menu_By_Dict(const std::string& D);

  // ---- Building
  // Fills the item from a design-time item (nothing for a null or hidden
  // one): values, hot-key number `order`, its visible sons made anew. The
  // counter goes up by one when the item takes a number.
  virtual void Assign_From_OrvaneMenu(const O_OrvaneMenuItem* Menu_Item, int& order);

  // ---- Rows and copies (menu_rows.cpp)
  // Fills the item from a menu row; `Exist` "1" when the item was already
  // in its menu (it keeps its access type and permissions).
  void Fill_From_Flds(const O_Flds& Flds, T_Logic Exist);
  // Appends the item's row.
  int Menu2Flds(O_Flds& f);
  // Appends a row for the item and every item below it, pre-order.
  void Menus2Flds_list(O_Flds_list& flds_list);
  // Takes another item's values (not its sons, click binding or running
  // module).
  virtual void Assign_From_menu(const O_Menu_Item& Menu_Item);
  // Merges the sons of another item into this one: a son whose id is
  // nowhere in this menu is copied under this item; found or made, it then
  // merges the other son's sons.
  void Copy_Sons_From_menu_Item(const O_Menu_Item& Menu_Item);

 private:
  friend class o_main_menu;
  void changed();
  void set_main_menu(o_main_menu* menu);
  O_Menu_Item* place(int index, std::unique_ptr<O_Menu_Item> Menu);
  std::unique_ptr<O_Menu_Item> take_out(int index);
  int index_of(const O_Menu_Item* son) const;
  O_Menu_Item* son_or_self(const std::string& Menu_Id);

  std::string FId;
  TStringList f_captions;
  std::string FACaption;
  std::string FLCaption;
  std::string FCaption_Id;
  int F_Order = -1;
  std::string FGroup_Id;
  std::string FDict_Id;
  std::unique_ptr<O_Perms> FPerm;
  std::string FRunning_Module_Id;
  T_Access_Type FAccess_Type = NO_ACCESS;
  std::string FFather_Id;
  O_Menu_Item* FFather_Menu = nullptr;
  std::string F_Exe_Name;
  T_Logic F_In_Bar = '0';
  T_Logic F_Has_Icon = '0';
  std::string F_Form_Param;
  o_main_menu* f_main_menu = nullptr;
  O_Dict* f_dict = nullptr;
  T_Logic f_new_from = '0';
  std::string f_form_id;
  int FList_order = 0;

  std::string FCaption;
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
  std::uint16_t FShortCut = 0;
  T_Click_Event f_on_click;
  std::vector<std::unique_ptr<O_Menu_Item>> f_items;
};

class o_main_menu {
 public:
  // Language mode BILENGUAL, language LANG_NONE, direction 1 (left to
  // right), the default session.
  o_main_menu();
  o_main_menu(const o_main_menu&) = delete;
  o_main_menu& operator=(const o_main_menu&) = delete;
  // Frees the items; a menu that is the active main menu stops being it.
  virtual ~o_main_menu();

  const std::string& Id() const { return FId; }
  void SetId(const std::string& v) { FId = v; }
  const std::string& sub_menu_id() const { return F_sub_menu_id; }
  void Setsub_menu_id(const std::string& v) { F_sub_menu_id = v; }
  O_Text& Name() { return FName; }
  std::uint8_t Menu_State() const { return F_Menu_State; }
  void SetMenu_State(std::uint8_t v) { F_Menu_State = v; }
  const std::string& Module_Id() const { return FModule_Id; }
  void SetModule_Id(const std::string& v) { FModule_Id = v; }
  const std::string& Comp_Id() const { return F_Comp_Id; }
  void SetComp_Id(const std::string& v) { F_Comp_Id = v; }
  T_Menu_Show_Mode Menu_Show_Mode() const { return F_Menu_Show_Mode; }
  void SetMenu_Show_Mode(T_Menu_Show_Mode v) { F_Menu_Show_Mode = v; }
  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& v) { f_session_id = v; }

  // ---- Language and direction
  T_Language Language() const { return FLanguage.Lang(); }
  // Sets the direction from the current language; a new language (after the
  // language mode has had its say) sets the direction again and switches
  // every caption.
  void SetLanguage(T_Language v);
  T_Language_Mode Lang_Mode() const { return FLanguage.Mode(); }
  void SetLang_Mode(T_Language_Mode v);
  // 0 right to left, 1 left to right.
  int Direction() const { return F_Direction; }
  void SetDirection(int v) { F_Direction = v; }
  T_BiDi_Mode BiDiMode() const { return F_BiDiMode; }
  // Re-assigns every caption, then takes the reading order of `Direction`.
  void Switch_Language();

  // ---- Items
  // A new item of this menu; subclasses give items of their own class.
  virtual std::unique_ptr<O_Menu_Item> Create_Menu_Item();
  // A plain item with no main menu, for another component.
  static std::unique_ptr<O_Menu_Item> Create_popup_Menu_Item();
  // The top-level items.
  int Count() const { return static_cast<int>(f_items.size()); }
  O_Menu_Item* Get_item(int Index) const;
  O_Menu_Item* Get_Item(int Index) const { return Get_item(Index); }
  // Appends a top-level item; `List_order` becomes the new count and the
  // caption is assigned.
  O_Menu_Item* add(std::unique_ptr<O_Menu_Item> Menu);
  // Takes the top-level item at the position out of the list.
  std::unique_ptr<O_Menu_Item> delete_(int Index);
  O_Menu_Item* Insert(int Index, std::unique_ptr<O_Menu_Item> Menu);
  // Places a top-level item before the first one of greater order when its
  // order is above 0, else appends it.
  O_Menu_Item* Insert_Menu(std::unique_ptr<O_Menu_Item> Menu);
  // Places the item under its father (found anywhere), or at the top level
  // without a father id. "0" when the father is not in the menu: the item is
  // then kept unplaced. `placed` receives the item either way.
  T_Logic Add_Menu(std::unique_ptr<O_Menu_Item> Menu_Item, O_Menu_Item** placed = nullptr);
  // Deletes the item of that id found anywhere; a top-level one is freed
  // and the top level renumbered. False when there is none.
  bool Delete_Menu(const std::string& Menu_Id);
  // Frees every item, placed or not.
  void clear_menu();
  // Items kept by `Add_Menu` because their father was missing.
  int Unplaced_Count() const { return static_cast<int>(f_unplaced.size()); }
  // A new item with those values, READ_WRITE_ACCESS (normal set), in the bar
  // when it opens a screen, passed to `Add_Menu`; returned also when it
  // could not be placed.
  virtual O_Menu_Item* Add_Menu_Item(const std::string& M_Id, const std::string& F_Id, const std::string& ACap,
                                     const std::string& LCap, const std::string& pForm_Id,
                                     const std::string& Grp_Id, int Help_Id);

  // ---- Searches of the whole tree (pre-order, first hit, ids upper-cased)
  O_Menu_Item* Get_Menu_Item(const std::string& Menu_id) const;
  O_Menu_Item* Get_Menu_By_Form_ID(const std::string& pForm_Id) const;
  O_Menu_Item* Get_Menu_By_Dict_ID(const std::string& pDict_Id) const;
  O_Menu_Item* Get_Menu_By_form_Dict_ID(const std::string& pform_id, const std::string& pDict_Id) const;
  O_Menu_Item* Get_Menu_By_Form_param(const std::string& pForm_Id, const std::string& pform_param) const;
  // Every item, pre-order.
  void for_each(const std::function<void(O_Menu_Item&)>& f) const;

  // ---- Visibility
  void Hide_Menu(const std::string& Menu_Id);
  void Hide_Menu_with_sons(const std::string& Menu_Id);
  // Shows the item with its fathers, then renumbers the whole menu.
  void Show_Menu(const std::string& Menu_Id);
  // Touches only an item holding a permission: visible exactly for "1".
  void Set_Menu_Visible(const std::string& Menu_Id, T_Logic On_Off);
  void Set_Menu_Caption_Id(const std::string& Menu_Id, const std::string& Caption_Id);
  // `Update_Menu_By_Dict` on every top-level item.
  void Update_Menu_By_Dict(const std::string& D);

  // ---- Order
  // Each top-level item takes its position from 1 as `Order` and
  // `List_order`, then numbers its subtree.
  void Adjust_Order_List();
  // The top-level items numbered as sons are, captions left as they are.
  void Adjust_menus_Order_List();

  // ---- Permissions
  // `Assign_Perm` on every top-level item; with `hide_non_active`, every
  // item with sons is hidden, then every permitted leaf shown with its
  // fathers.
  void Assign_Perm(bool hide_non_active, T_User_Type Utype, const O_main_Menu_Perm* Menu_Perm);

  // ---- Building from a design-time menu (nothing for null)
  void Assign_From_OrvaneMenu(const O_OrvaneMenu_basic* Main_Menu_basic);

  // ---- Rows, copies and services (menu_rows.cpp)
  std::unique_ptr<O_Flds_list> main_Menu2Flds_list() const;
  void Flds_list2main_menu(const O_Flds_list& flds_list);
  void add_menu2List(TStringList& menus_list) const;
  void Assign_From_Menu(const o_main_menu& Main_Menu);
  std::unique_ptr<o_main_menu> Copy_Menu() const;
  void Assign2Menu_Item(O_Menu_Item& Menu_Item);
  int Assign_From_Listed_Menu();
  // Dictionary control modes, then the ids of `Hidden_Menu_Ids` hidden.
  void Refresh_Menu();

  // ---- Views
  void Add_Observer(o_menu_observer* observer);
  void Remove_Observer(o_menu_observer* observer);
  // Tells the observers that something shown changed.
  void Changed();

 private:
  friend class O_Menu_Item;
  int index_of(const O_Menu_Item* item) const;

  std::string FId;
  std::string F_sub_menu_id;
  O_Text FName;
  std::uint8_t F_Menu_State = 0;
  std::string FModule_Id;
  std::string F_Comp_Id;
  O_Language FLanguage{BILENGUAL, LANG_NONE};
  int F_Direction = 1;
  T_BiDi_Mode F_BiDiMode = bdLeftToRight;
  T_Menu_Show_Mode F_Menu_Show_Mode = msmNormal;
  std::string f_session_id;
  std::vector<std::unique_ptr<O_Menu_Item>> f_items;
  std::vector<std::unique_ptr<O_Menu_Item>> f_unplaced;
  std::vector<o_menu_observer*> f_observers;
};

// The main menu the shell shows; null until the shell sets it. A menu that
// is freed stops being the active one.
o_main_menu* Active_Main_Menu();
void Set_Active_Main_Menu(o_main_menu* menu);

}  // namespace vdo
