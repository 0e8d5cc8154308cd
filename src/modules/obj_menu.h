// The menu model: the non-visual form of a menu, used where code creates or
// stores menu entries without any view (a screen registering a new
// document type writes one entry as one S_MENU_TBL row).
//
// An `o_obj_Menu_Item` keeps its attributes in named text fields of its own
// field list (MENU_ID, ORDER, FORM_ID, MODULE_ID, SUB_MODULE_ID,
// ACCESS_TYPE, FATHER_ID, HIDDEN, ENABLED, CAPTION_ID, FORM_PARAM, DICT_ID),
// so an item is filled from, and written to, a menu row field by field. A
// field that is missing is added, empty, when it is first read or written;
// integer and logic attributes go through the field's own conversions.
//
// An `o_obj_main_Menu` is one menu tree (one per module and session). A
// father owns its sons; the tree owns its top-level items and the items
// `Add_Menu` could not place, until it is freed or `clear_menu` runs.
// Items are made through `Create_Menu_Item`, so a subclass of the tree gets
// items of its own class wherever the tree makes them.
//
// Ids: MENU_ID, form id and DICT_ID are compared upper-cased inside a tree;
// the ids of the menu list (`o_obj_main_menu_list`) are compared exactly.
//
// Deletion reaches two levels only: the tree's `Delete_Menu` deletes a
// top-level item or a direct son of one, never an item further down.
//
// Lookups answer null, `Add_Menu` and `Delete_Menu` answer "0"; index
// errors throw std::out_of_range "Argument out of range", as the core's
// lists do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/language_texts.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "session/perms.h"

namespace vdo {

class O_Dict;
class O_module_Dict_List;
class o_security;
class o_obj_main_Menu;
class o_obj_Menu_Item;

// The sons of an item (owned), in display order.
class o_obj_Menu_Item_list : public O_List<o_obj_Menu_Item> {
 public:
  o_obj_Menu_Item* Get_Item(int Index) const { return get_obj(Index); }
  // The index of the first entry whose upper-cased MENU_ID is the
  // upper-cased id; -1 when none.
  int index_of_id(const std::string& Menu_Id) const;
};

class o_obj_Menu_Item {
 public:
  // A new item of the tree m (null: an item of its creator, with no tree):
  // no sons, empty captions, NO_ACCESS with no permission, then `init`.
  explicit o_obj_Menu_Item(o_obj_main_Menu* m = nullptr);
  o_obj_Menu_Item(const o_obj_Menu_Item&) = delete;
  o_obj_Menu_Item& operator=(const o_obj_Menu_Item&) = delete;
  // Frees the sons and their subtrees.
  virtual ~o_obj_Menu_Item();

  // ---- Hooks
  virtual int Menu_Action() { return 0; }
  virtual int Fire_menu_Item() { return 0; }
  // Run `on_click` with the item as sender when one is set.
  virtual void doclick();
  virtual void click_menu(void* Sender);
  virtual void click_menu_event(void* Sender);
  // Copies the permission set, every field, the captions, the click event,
  // the linked dictionary and the attached data; then appends a copy of
  // each son of `item` (made through this item's tree, a plain item when
  // it has none). Sons the item already has stay.
  virtual void assign_from(const o_obj_Menu_Item& item);

  // Writes the defaults: MENU_ID "", ORDER 0, FORM_ID "", MODULE_ID "",
  // ACCESS_TYPE "", FATHER_ID "", HIDDEN "0", ENABLED "1", CAPTION_ID "",
  // FORM_PARAM "", DICT_ID "".
  void init();

  // ---- Attributes (fields of `flds`)
  O_Flds& flds() { return f_flds; }
  const O_Flds& flds() const { return f_flds; }
  std::string menu_Id() const;
  void Setmenu_Id(const std::string& v);
  int Order() const;
  void SetOrder(int v);
  // The stored screen; when empty and a dictionary is linked, the
  // dictionary's screen for the item's module.
  std::string Form_id() const;
  void SetForm_id(const std::string& v);
  // The stored module; when empty, the tree's module.
  std::string Module_Id() const;
  void SetModule_Id(const std::string& v);
  // The stored sub-module; when empty, the tree's sub-menu id.
  std::string sub_Module_Id() const;
  void Setsub_Module_Id(const std::string& v);
  // An access name such as "READWRITE".
  std::string Access_Type() const;
  void SetAccess_Type(const std::string& v);
  std::string Father_Id() const;
  void SetFather_Id(const std::string& v);
  T_Logic Hidden() const;
  void SetHidden(T_Logic v);
  T_Logic enabled() const;
  void Setenabled(T_Logic v);
  std::string Caption_Id() const;
  void SetCaption_Id(const std::string& v);
  std::string Form_Param() const;
  void SetForm_Param(const std::string& v);
  std::string Dict_Id() const;
  void SetDict_Id(const std::string& v);

  // ---- Other values
  o_obj_main_Menu* main_menu() const { return f_main_menu; }
  O_Dict* Dict() const { return f_dict; }
  void SetDict(O_Dict* v) { f_dict = v; }
  o_language_text_list& lang_Captions() { return f_lang_captions; }
  const o_language_text_list& lang_Captions() const { return f_lang_captions; }
  const T_Normal_Event& on_click() const { return f_on_click; }
  void Seton_click(T_Normal_Event v) { f_on_click = std::move(v); }
  // A caller's object (not owned).
  void* data() const { return f_data; }
  void Setdata(void* v) { f_data = v; }
  O_Perms& perm() { return f_perm; }
  const O_Perms& perm() const { return f_perm; }
  // Copies the set into the item's own.
  void Setperm(const O_Perms& v) { f_perm.Assign(v); }
  // The tree's session id; "" without a tree.
  std::string session_Id() const;
  // The tree's language; LATIN without a tree.
  T_Language language() const;
  std::string acaption() const { return get_caption(ARABIC); }
  std::string lcaption() const { return get_caption(LATIN); }
  void Setacaption(const std::string& v) { f_lang_captions.set_language_text(ARABIC, v); }
  void Setlcaption(const std::string& v) { f_lang_captions.set_language_text(LATIN, v); }
  // The caption of the language; when it is empty and a dictionary is
  // linked, the dictionary's entity name in that language.
  std::string get_caption(T_Language l) const;

  // ---- Sons
  int Count() const { return f_items.count(); }
  o_obj_Menu_Item* Get_Item(int Index) const { return f_items.Get_Item(Index); }
  // Frees the direct son of the new item's id (with its subtree), makes
  // this item the new one's father, then puts it before the first son of
  // greater order when its order is above 0, else last. Returns it.
  o_obj_Menu_Item* Insert_Menu(std::unique_ptr<o_obj_Menu_Item> Menu);
  // Frees the last direct son of that id with its subtree: "1", or "0"
  // when no direct son has it.
  T_Logic Delete_Menu(const std::string& Menu_Id);
  // Frees every son, from the last to the first, with its subtree.
  void Delete_Menu_sons();

  // ---- Searches of the subtree below the item (pre-order, first hit)
  o_obj_Menu_Item* Get_Menu_Son(const std::string& Menu_Id) const;
  // A son whose form id is the argument; a son of an item whose linked
  // dictionary's own screen is the argument; else the son's subtree.
  o_obj_Menu_Item* Get_Menu_by_form_id(const std::string& pform_Id) const;
  o_obj_Menu_Item* Get_Menu_by_dict_id(const std::string& pdict_Id) const;
  o_obj_Menu_Item* Get_Menu_Son_by_data(const void* data) const;

  // ---- Rows
  // MENU_ID (trimmed, upper-cased), MENU_ORDER (fraction cut off),
  // FATHER_ID, FORM_ID, FORM_PARAM, DICT_ID, ACCESSTYPE, the captions from
  // ACAPTION and LCAPTION, CAPTION_ID, HIDDEN as the negation of VISIBLE,
  // ENABLED.
  void Fill_From_Flds(const O_Flds& flds);
  // A menu-table row: `Fill_From_Flds`, then ENABLED from ACTIVATE.
  void Fill_From_menu_Flds(const O_Flds& flds);
  // Appends MENU_ID, FATHER_ID, ACAPTION, LCAPTION, FORM_ID (with its
  // fallback), FORM_PARAM, DICT_ID, CAPTION_ID, ACCESSTYPE, ACTIVATE
  // (ENABLED), VISIBLE (not HIDDEN), MENU_ORDER. Returns 0.
  int Menu2Flds(O_Flds& f) const;

  // ---- Dictionary and permissions
  // Hides the item when it has a DICT_ID and its linked dictionary's
  // control mode hides it.
  void Set_Dict_Prop();
  // The set the user holds on the item's module and menu id; the item is
  // hidden exactly when that set holds no permission; then every son.
  void assign_permission(const o_security& sec);
  // A leaf: whether its set holds a permission; an item with sons: whether
  // one son answers true.
  bool has_one_perm() const;

 private:
  friend class o_obj_main_Menu;
  O_Fld& attr(const char* name) const;
  std::string text_attr(const char* name) const;
  void set_text_attr(const char* name, const std::string& v);

  mutable O_Flds f_flds;
  o_obj_Menu_Item_list f_items;
  o_obj_main_Menu* f_main_menu = nullptr;
  O_Dict* f_dict = nullptr;
  o_language_text_list f_lang_captions;
  T_Normal_Event f_on_click;
  void* f_data = nullptr;
  O_Perms f_perm;
};

class o_obj_main_Menu {
 public:
  // Empty ids, no items, ARABIC.
  o_obj_main_Menu() = default;
  o_obj_main_Menu(const o_obj_main_Menu&) = delete;
  o_obj_main_Menu& operator=(const o_obj_main_Menu&) = delete;
  virtual ~o_obj_main_Menu();

  std::string main_menu_Id;
  std::string sub_menu_Id;
  std::string Module_Id;
  std::string session_Id;
  T_Language language = ARABIC;

  // A new item of this tree; subclasses give items of their own class.
  virtual std::unique_ptr<o_obj_Menu_Item> Create_Menu_Item();

  // ---- Items
  int Count() const { return f_items.count(); }
  o_obj_Menu_Item* Get_Son(int Index) const { return f_items.Get_Item(Index); }
  o_obj_Menu_Item* Get_Item(int Index) const { return f_items.Get_Item(Index); }
  // With a FATHER_ID: placed by the father's `Insert_Menu` when the father
  // is anywhere in the tree ("1"); otherwise "0" and the item is kept by
  // the tree, unplaced. Without one: appended to the top level whatever its
  // order ("1"). `placed` receives the item either way.
  T_Logic Add_Menu(std::unique_ptr<o_obj_Menu_Item> Menu_Item, o_obj_Menu_Item** placed = nullptr);
  // Puts a top-level item before the first one of greater order when its
  // order is above 0, else last. Returns it.
  o_obj_Menu_Item* Insert_Menu(std::unique_ptr<o_obj_Menu_Item> Menu);
  // From the last top-level item to the first: a top-level item of that id
  // is freed with its subtree, else the item frees a direct son of that id;
  // stops at the first success. "0" when nothing was deleted.
  T_Logic Delete_Menu(const std::string& Menu_Id);
  // Frees every item, placed or not.
  void clear_menu();
  // Items `Add_Menu` kept because their father was missing.
  int Unplaced_Count() const { return f_unplaced.count(); }
  // A new item with MENU_ID, FATHER_ID, the Arabic and Latin captions,
  // FORM_ID and ACCESS_TYPE "READWRITE", passed to `Add_Menu`; returned
  // also when it could not be placed. The group and help ids are not kept.
  virtual o_obj_Menu_Item* Add_Menu_Item(const std::string& pMenu_Id, const std::string& pFather_Id,
                                         const std::string& ACap, const std::string& LCap,
                                         const std::string& pForm_Id, const std::string& Grp_Id, int Help_Id);

  // ---- Searches of the whole tree (pre-order, first hit)
  o_obj_Menu_Item* Get_Menu_Item(const std::string& Menu_Id) const;
  o_obj_Menu_Item* Get_Menu_By_Form_ID(const std::string& pForm_Id) const;
  o_obj_Menu_Item* Get_Menu_By_dict_ID(const std::string& pdict_Id) const;
  // A top-level item matches by its data or by being the argument itself.
  o_obj_Menu_Item* get_menu_item_by_data(const void* data) const;
  // Attach the object / set the click event of the item of that id;
  // the item, null when absent.
  o_obj_Menu_Item* assign_menu_data(const std::string& menu_id, void* data);
  o_obj_Menu_Item* assign_menu_click_event(const std::string& menu_id, T_Normal_Event event);
  // The item of that id gets HIDDEN = not On_Off.
  void Set_Menu_Visible(const std::string& Menu_Id, T_Logic On_Off);

  // ---- Rows, dictionaries, permissions, copies
  // For each row in order: a new item, `Fill_From_menu_Flds`, `Add_Menu`.
  void Flds_list2main_menu(const O_Flds_list& flds_list);
  // The distinct upper-cased non-empty DICT_IDs of the tree, pre-order.
  std::unique_ptr<TStringList> get_menus_dict_list() const;
  // Links every item with a DICT_ID to the list's entry of that id; items
  // whose id the list lacks keep their link.
  void assign_dict2menu_items(const O_module_Dict_List& dict_list);
  // `assign_permission` on every top-level item.
  void assign_permission(const o_security& sec);
  // Copies the three ids (not the session or language), then appends a
  // copy of each top-level item of m. Items the tree has stay.
  virtual void assign_from(const o_obj_main_Menu& m);

 private:
  o_obj_Menu_Item_list f_items;
  o_obj_Menu_Item_list f_unplaced;
};

// The menu trees of the program. The list owns its trees and frees them,
// from the last to the first, with itself; whoever makes a tree lists it.
class o_obj_main_menu_list : public O_List<o_obj_main_Menu> {
 public:
  o_obj_main_menu_list() = default;
  ~o_obj_main_menu_list() override { clear_data(); }

  o_obj_main_Menu* Get_Item(int Index) const { return get_obj(Index); }
  // Lists the tree (a tree already listed is not listed twice); returns it.
  o_obj_main_Menu* Add(std::unique_ptr<o_obj_main_Menu> Main_Menu);
  // The first tree of that main menu id and sub-menu id.
  o_obj_main_Menu* Get(const std::string& Main_Menu_Id, const std::string& sub_menu_id) const;
  // Null for a blank session id; else the first tree of that session.
  o_obj_main_Menu* Get_by_session(const std::string& session_id) const;
  o_obj_main_Menu* Get_Module_Menu(const std::string& Module_Id) const;
  // With a main menu id above "00000000000000000000": by main menu id and
  // sub-menu id; otherwise by module id. The company takes no part.
  o_obj_main_Menu* Get_Module_Comp_Menu(const std::string& Module_Id, const std::string& Comp_Id,
                                        const std::string& Main_Menu_Id, const std::string& sub_Menu_Id) const;
  // The item of that id in the module's tree; null when either is missing.
  o_obj_Menu_Item* Get_Menu_Item(const std::string& Module_Id, const std::string& Comp_Id,
                                 const std::string& Menu_Item_Id) const;
  // Takes every tree of that main menu id and sub-menu id out of the list
  // and hands them back.
  std::vector<std::unique_ptr<o_obj_main_Menu>> Delete_menu_by_id(const std::string& Main_Menu_Id,
                                                                  const std::string& sub_menu_id);
};

// Every menu tree of the program, freed at exit.
o_obj_main_menu_list& Obj_Main_Menus();

}  // namespace vdo
