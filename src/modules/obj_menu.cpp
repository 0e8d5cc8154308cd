// The menu model: items keeping their attributes in field lists, menu trees
// and the list of every tree.
#include "modules/obj_menu.h"

#include <algorithm>
#include <cmath>

#include "core/field.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "session/security.h"

namespace vdo {

namespace {

// Folds both sides, so ids may be stored in any case. Two empty ids count as equal, so a blank id
// matches the first item that has none.
bool same_id(const std::string& a, const std::string& b) { return Upper_Text(a) == Upper_Text(b); }

// The position before the first item of greater order when `order` is
// above 0; the end otherwise.
int place_by_order(const o_obj_Menu_Item_list& items, int order) {
  // Only a strictly greater order stops the scan, so items of equal order keep their order of
  // arrival: with 10, 20, 20, 30 in the list, a new 20 goes to index 3, before the 30. Order 0 or
  // below means last.
  if (order > 0)
    for (int i = 0; i < items.count(); ++i)
      if (items.Get_Item(i)->Order() > order) return i;
  return items.count();
}

// The order is read through the raw pointer because the evaluation order of arguments is
// unspecified: `item` may already have been moved from when the position is worked out.
o_obj_Menu_Item* put(o_obj_Menu_Item_list& items, std::unique_ptr<o_obj_Menu_Item> item) {
  o_obj_Menu_Item* placed = item.get();
  items.insert(place_by_order(items, placed->Order()), std::move(item));
  return placed;
}

}  // namespace

int o_obj_Menu_Item_list::index_of_id(const std::string& Menu_Id) const {
  for (int i = 0; i < count(); ++i)
    if (same_id(Get_Item(i)->menu_Id(), Menu_Id)) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Items

o_obj_Menu_Item::o_obj_Menu_Item(o_obj_main_Menu* m) : f_main_menu(m), f_lang_captions(this) { init(); }

o_obj_Menu_Item::~o_obj_Menu_Item() { Delete_Menu_sons(); }

void o_obj_Menu_Item::doclick() {
  if (f_on_click) f_on_click(this);
}

// The sender passed in is dropped; handlers receive the item itself. Going through the virtual
// `doclick` lets one override there change all three click entries.
void o_obj_Menu_Item::click_menu(void* /*Sender*/) { doclick(); }

void o_obj_Menu_Item::click_menu_event(void* /*Sender*/) { doclick(); }

void o_obj_Menu_Item::assign_from(const o_obj_Menu_Item& item) {
  // Without this check a self-copy would append a second copy of each son.
  if (&item == this) return;
  f_perm.Assign(item.f_perm);
  f_flds.Assign(item.f_flds);
  f_lang_captions.assign_from(item.f_lang_captions);
  f_on_click = item.f_on_click;
  // The dictionary and the data are shared as bare pointers, so both items refer to the same
  // objects. The tree pointer is not copied: a blank MODULE_ID in the copy resolves to this item's
  // tree, not to the source's.
  f_dict = item.f_dict;
  f_data = item.f_data;
  // Counted first: copying into itself's own subtree must not loop.
  const int sons = item.Count();
  for (int i = 0; i < sons; ++i) {
    std::unique_ptr<o_obj_Menu_Item> copy =
        f_main_menu ? f_main_menu->Create_Menu_Item() : std::make_unique<o_obj_Menu_Item>(nullptr);
    o_obj_Menu_Item* son = copy.get();
    // Appended with `add` and not `Insert_Menu`, which keeps the source's sequence whatever the
    // orders say and does not free an existing son that has the same id.
    f_items.add(std::move(copy));
    son->assign_from(*item.Get_Item(i));
  }
}

// Resets fields only; captions, sons, dictionary, data and permissions stay as they are.
// SUB_MODULE_ID is not written here, so it comes into being through `attr` on first use.
void o_obj_Menu_Item::init() {
  Setmenu_Id("");
  SetOrder(0);
  SetForm_id("");
  SetModule_Id("");
  SetAccess_Type("");
  SetFather_Id("");
  SetHidden('0');
  Setenabled('1');
  SetCaption_Id("");
  SetForm_Param("");
  SetDict_Id("");
}

// ---- Attributes

O_Fld& o_obj_Menu_Item::attr(const char* name) const {
  // The field list is mutable because even a const getter can add a field here. Reading an
  // attribute may therefore lengthen the list that `flds` exposes.
  if (O_Fld* fld = f_flds.Fld_Is_Exist(name)) return *fld;
  return *f_flds.Add_Text_Fld(name, "");
}

std::string o_obj_Menu_Item::text_attr(const char* name) const { return attr(name).AsText(); }

void o_obj_Menu_Item::set_text_attr(const char* name, const std::string& v) { attr(name).SetAsText(v); }

std::string o_obj_Menu_Item::menu_Id() const { return text_attr("MENU_ID"); }
void o_obj_Menu_Item::Setmenu_Id(const std::string& v) { set_text_attr("MENU_ID", v); }
int o_obj_Menu_Item::Order() const { return attr("ORDER").AsInt(); }
void o_obj_Menu_Item::SetOrder(int v) { attr("ORDER").SetAsInt(v); }

std::string o_obj_Menu_Item::Form_id() const {
  std::string id = text_attr("FORM_ID");
  // The fallback is worked out on each call and not written back, so linking another dictionary
  // changes the answer. `Module_Id` has a fallback of its own, so an item with no module of its
  // own asks for the screen of its tree's module.
  if (id.empty() && f_dict) id = f_dict->Module_Form_Id(Module_Id());
  return id;
}
void o_obj_Menu_Item::SetForm_id(const std::string& v) { set_text_attr("FORM_ID", v); }

std::string o_obj_Menu_Item::Module_Id() const {
  std::string id = text_attr("MODULE_ID");
  if (id.empty() && f_main_menu) id = f_main_menu->Module_Id;
  return id;
}
void o_obj_Menu_Item::SetModule_Id(const std::string& v) { set_text_attr("MODULE_ID", v); }

std::string o_obj_Menu_Item::sub_Module_Id() const {
  std::string id = text_attr("SUB_MODULE_ID");
  if (id.empty() && f_main_menu) id = f_main_menu->sub_menu_Id;
  return id;
}
void o_obj_Menu_Item::Setsub_Module_Id(const std::string& v) { set_text_attr("SUB_MODULE_ID", v); }

std::string o_obj_Menu_Item::Access_Type() const { return text_attr("ACCESS_TYPE"); }
void o_obj_Menu_Item::SetAccess_Type(const std::string& v) { set_text_attr("ACCESS_TYPE", v); }
std::string o_obj_Menu_Item::Father_Id() const { return text_attr("FATHER_ID"); }
void o_obj_Menu_Item::SetFather_Id(const std::string& v) { set_text_attr("FATHER_ID", v); }
T_Logic o_obj_Menu_Item::Hidden() const { return attr("HIDDEN").AsLogic(); }
void o_obj_Menu_Item::SetHidden(T_Logic v) { attr("HIDDEN").SetAsLogic(v); }
T_Logic o_obj_Menu_Item::enabled() const { return attr("ENABLED").AsLogic(); }
void o_obj_Menu_Item::Setenabled(T_Logic v) { attr("ENABLED").SetAsLogic(v); }
std::string o_obj_Menu_Item::Caption_Id() const { return text_attr("CAPTION_ID"); }
void o_obj_Menu_Item::SetCaption_Id(const std::string& v) { set_text_attr("CAPTION_ID", v); }
std::string o_obj_Menu_Item::Form_Param() const { return text_attr("FORM_PARAM"); }
void o_obj_Menu_Item::SetForm_Param(const std::string& v) { set_text_attr("FORM_PARAM", v); }
std::string o_obj_Menu_Item::Dict_Id() const { return text_attr("DICT_ID"); }
void o_obj_Menu_Item::SetDict_Id(const std::string& v) { set_text_attr("DICT_ID", v); }

// ---- Other values

std::string o_obj_Menu_Item::session_Id() const { return f_main_menu ? f_main_menu->session_Id : std::string(); }

// A tree that was given no language answers ARABIC, but an item without a tree answers LATIN.
T_Language o_obj_Menu_Item::language() const { return f_main_menu ? f_main_menu->language : LATIN; }

std::string o_obj_Menu_Item::get_caption(T_Language l) const {
  std::string text = f_lang_captions.get_language_text(l);
  if (text.empty() && f_dict) text = f_dict->lang_obj_names().get_language_text(l);
  return text;
}

// ---- Sons

o_obj_Menu_Item* o_obj_Menu_Item::Insert_Menu(std::unique_ptr<o_obj_Menu_Item> Menu) {
  if (!Menu) return nullptr;
  // Frees a direct son with the same id first, so this call leaves no second one behind; pointers
  // to the old son or its subtree are dead afterwards. Items of that id deeper down are not
  // touched.
  Delete_Menu(Menu->menu_Id());
  // Overwrites whatever father the item named, so that the stored FATHER_ID agrees with its real
  // place when the item is written to a row.
  Menu->SetFather_Id(menu_Id());
  return put(f_items, std::move(Menu));
}

T_Logic o_obj_Menu_Item::Delete_Menu(const std::string& Menu_Id) {
  // Scans from the end, so when copying has left two sons with one id, the later one goes and the
  // earlier one stays.
  for (int i = f_items.count() - 1; i >= 0; --i) {
    if (!same_id(f_items.Get_Item(i)->menu_Id(), Menu_Id)) continue;
    f_items.delete_free(i);  // the son's destructor frees its subtree
    return '1';
  }
  return '0';
}

void o_obj_Menu_Item::Delete_Menu_sons() { f_items.clear_data(); }

// ---- Searches

o_obj_Menu_Item* o_obj_Menu_Item::Get_Menu_Son(const std::string& Menu_Id) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* son = Get_Item(i);
    if (same_id(son->menu_Id(), Menu_Id)) return son;
    if (o_obj_Menu_Item* found = son->Get_Menu_Son(Menu_Id)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_Menu_Item::Get_Menu_by_form_id(const std::string& pform_Id) const {
  const std::string wanted = Upper_Text(pform_Id);
  // Tested on this item's dictionary, not on the sons': when it matches, the first son is returned
  // without its own form id deciding, and an item with no sons still finds nothing.
  const bool own_screen = f_dict && Upper_Text(f_dict->Form_id) == wanted;
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* son = Get_Item(i);
    if (Upper_Text(son->Form_id()) == wanted || own_screen) return son;
    if (o_obj_Menu_Item* found = son->Get_Menu_by_form_id(wanted)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_Menu_Item::Get_Menu_by_dict_id(const std::string& pdict_Id) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* son = Get_Item(i);
    if (same_id(son->Dict_Id(), pdict_Id)) return son;
    if (o_obj_Menu_Item* found = son->Get_Menu_by_dict_id(pdict_Id)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_Menu_Item::Get_Menu_Son_by_data(const void* data) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* son = Get_Item(i);
    // Compares addresses, not contents. A null argument matches the first item that has nothing
    // attached.
    if (son->f_data == data) return son;
    if (o_obj_Menu_Item* found = son->Get_Menu_Son_by_data(data)) return found;
  }
  return nullptr;
}

// ---- Rows

void o_obj_Menu_Item::Fill_From_Flds(const O_Flds& flds) {
  Setmenu_Id(Trim_Upper(flds.get_text("MENU_ID")));
  // Cuts towards zero: 12.9 becomes 12, and 0.9 becomes 0, which `place_by_order` treats as no
  // order, putting the item last.
  SetOrder(static_cast<int>(std::trunc(flds.get_num("MENU_ORDER"))));
  SetFather_Id(flds.get_text("FATHER_ID"));
  SetForm_id(flds.get_text("FORM_ID"));
  SetForm_Param(flds.get_text("FORM_PARAM"));
  SetDict_Id(flds.get_text("DICT_ID"));
  SetAccess_Type(flds.get_text("ACCESSTYPE"));
  Setacaption(flds.get_text("ACAPTION"));
  Setlcaption(flds.get_text("LCAPTION"));
  SetCaption_Id(flds.get_text("CAPTION_ID"));
  // The row stores visibility and the item stores the opposite; only '1' shows the item.
  SetHidden(flds.get_logic("VISIBLE") == '1' ? '0' : '1');
  Setenabled(flds.get_logic("ENABLED"));
}

void o_obj_Menu_Item::Fill_From_menu_Flds(const O_Flds& flds) {
  Fill_From_Flds(flds);
  // Must follow `Fill_From_Flds`, which has just set the same attribute from the ENABLED column.
  Setenabled(flds.get_logic("ACTIVATE"));
}

// Writes this item alone, without its sons or its module, so a caller that needs those in the row
// must add them.
int o_obj_Menu_Item::Menu2Flds(O_Flds& f) const {
  f.Add_Text_Fld("MENU_ID", menu_Id());
  f.Add_Text_Fld("FATHER_ID", Father_Id());
  // Captions are read straight from the item's own list, without the dictionary fallback of
  // `get_caption`, so a borrowed entity name is not stored as the item's caption. FORM_ID below
  // does go through its fallback.
  f.Add_Text_Fld("ACAPTION", f_lang_captions.get_language_text(ARABIC));
  f.Add_Text_Fld("LCAPTION", f_lang_captions.get_language_text(LATIN));
  f.Add_Text_Fld("FORM_ID", Form_id());
  f.Add_Text_Fld("FORM_PARAM", Form_Param());
  f.Add_Text_Fld("DICT_ID", Dict_Id());
  f.Add_Text_Fld("CAPTION_ID", Caption_Id());
  f.Add_Text_Fld("ACCESSTYPE", Access_Type());
  f.Add_Logic_Fld("ACTIVATE", enabled());
  f.Add_Logic_Fld("VISIBLE", Hidden() == '1' ? '0' : '1');
  f.Add_Num_Fld("MENU_ORDER", Order());
  return 0;
}

// ---- Dictionary and permissions

void o_obj_Menu_Item::Set_Dict_Prop() {
  if (Dict_Id().empty() || !f_dict) return;
  const T_Control_Mode mode = f_dict->Ctrl_Mode();
  // Only ever hides: another mode leaves HIDDEN as it was, and the sons are not visited.
  if (mode == CONTROL_IS_HIDDEN || mode == CONTROL_IS_ALWAYS_HIDDEN) SetHidden('1');
}

void o_obj_Menu_Item::assign_permission(const o_security& sec) {
  f_perm.Setastext(sec.get_menu_security_astext(Module_Id(), menu_Id()));
  // Replaces any earlier HIDDEN value, including one set by `Set_Dict_Prop` or read from a row, so
  // hiding that has to last must be applied after this call. A father is judged by its own set,
  // not by what its sons may show.
  SetHidden(f_perm.Has_One_True() == '1' ? '0' : '1');
  for (int i = 0; i < Count(); ++i) Get_Item(i)->assign_permission(sec);
}

bool o_obj_Menu_Item::has_one_perm() const {
  // The item's own set counts only while it has no sons. A father holding a permission whose sons
  // hold none answers false.
  if (Count() == 0) return f_perm.Has_One_True() == '1';
  for (int i = 0; i < Count(); ++i)
    if (Get_Item(i)->has_one_perm()) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Menu trees

o_obj_main_Menu::~o_obj_main_Menu() { clear_menu(); }

std::unique_ptr<o_obj_Menu_Item> o_obj_main_Menu::Create_Menu_Item() {
  // The item keeps a bare pointer to this tree for its module, session and language, so it must
  // not be used after the tree is gone.
  return std::make_unique<o_obj_Menu_Item>(this);
}

T_Logic o_obj_main_Menu::Add_Menu(std::unique_ptr<o_obj_Menu_Item> Menu_Item, o_obj_Menu_Item** placed) {
  // Set before ownership moves, so the caller gets the address wherever the item ends up; for a
  // null item it receives null.
  if (placed) *placed = Menu_Item.get();
  if (!Menu_Item) return '0';
  const std::string father_id = Menu_Item->Father_Id();
  if (father_id.empty()) {
    f_items.add(std::move(Menu_Item));
    return '1';
  }
  // Searches placed items only, so a father has to be added before its sons. If "A1" with father
  // "A" comes first, it stays unplaced even after "A" arrives, because this class does not try
  // again.
  if (o_obj_Menu_Item* father = Get_Menu_Item(father_id)) {
    father->Insert_Menu(std::move(Menu_Item));
    return '1';
  }
  f_unplaced.add(std::move(Menu_Item));
  return '0';
}

o_obj_Menu_Item* o_obj_main_Menu::Insert_Menu(std::unique_ptr<o_obj_Menu_Item> Menu) {
  if (!Menu) return nullptr;
  // Unlike the item's `Insert_Menu`, this neither frees an item of the same id nor changes
  // FATHER_ID.
  return put(f_items, std::move(Menu));
}

T_Logic o_obj_main_Menu::Delete_Menu(const std::string& Menu_Id) {
  // Works from the end while `Get_Menu_Item` searches from the start, so with duplicate ids the
  // two can pick different items.
  for (int i = f_items.count() - 1; i >= 0; --i) {
    o_obj_Menu_Item* top = f_items.Get_Item(i);
    if (same_id(top->menu_Id(), Menu_Id)) {
      f_items.delete_free(i);
      return '1';
    }
    if (top->Delete_Menu(Menu_Id) == '1') return '1';
  }
  return '0';
}

// Pointers obtained from `Add_Menu`, the searches or `Add_Menu_Item` are dead after this.
void o_obj_main_Menu::clear_menu() {
  f_items.clear_data();
  f_unplaced.clear_data();
}

o_obj_Menu_Item* o_obj_main_Menu::Add_Menu_Item(const std::string& pMenu_Id, const std::string& pFather_Id,
                                                const std::string& ACap, const std::string& LCap,
                                                const std::string& pForm_Id, const std::string& /*Grp_Id*/,
                                                int /*Help_Id*/) {
  std::unique_ptr<o_obj_Menu_Item> item = Create_Menu_Item();
  item->Setmenu_Id(pMenu_Id);
  item->SetFather_Id(pFather_Id);
  item->Setacaption(ACap);
  item->Setlcaption(LCap);
  item->SetForm_id(pForm_Id);
  item->SetAccess_Type("READWRITE");
  o_obj_Menu_Item* made = nullptr;
  // The answer is dropped, so a caller learns of a missing father only through `Unplaced_Count`.
  // The order is still 0 from `init`, so under a father the item goes last.
  Add_Menu(std::move(item), &made);
  return made;
}

// ---- Searches

o_obj_Menu_Item* o_obj_main_Menu::Get_Menu_Item(const std::string& Menu_Id) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* top = Get_Item(i);
    if (same_id(top->menu_Id(), Menu_Id)) return top;
    if (o_obj_Menu_Item* found = top->Get_Menu_Son(Menu_Id)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_main_Menu::Get_Menu_By_Form_ID(const std::string& pForm_Id) const {
  const std::string wanted = Upper_Text(pForm_Id);
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* top = Get_Item(i);
    const std::string form_id = top->Form_id();
    // Top-level headings often open no screen; skipping empty form ids keeps a blank request from
    // stopping at one of them.
    if (!form_id.empty() && Upper_Text(form_id) == wanted) return top;
    if (o_obj_Menu_Item* found = top->Get_Menu_by_form_id(wanted)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_main_Menu::Get_Menu_By_dict_ID(const std::string& pdict_Id) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* top = Get_Item(i);
    const std::string dict_id = top->Dict_Id();
    if (!dict_id.empty() && same_id(dict_id, pdict_Id)) return top;
    if (o_obj_Menu_Item* found = top->Get_Menu_by_dict_id(pdict_Id)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_main_Menu::get_menu_item_by_data(const void* data) const {
  for (int i = 0; i < Count(); ++i) {
    o_obj_Menu_Item* top = Get_Item(i);
    // The test against the item's own address is made for top-level items only; below them just
    // the attached data is compared.
    if (top->data() == data || top == data) return top;
    if (o_obj_Menu_Item* found = top->Get_Menu_Son_by_data(data)) return found;
  }
  return nullptr;
}

o_obj_Menu_Item* o_obj_main_Menu::assign_menu_data(const std::string& menu_id, void* data) {
  o_obj_Menu_Item* item = Get_Menu_Item(menu_id);
  // Only the pointer is kept, so the object must live as long as the item may hand it out, and
  // copies made by `assign_from` carry the same pointer.
  if (item) item->Setdata(data);
  return item;
}

o_obj_Menu_Item* o_obj_main_Menu::assign_menu_click_event(const std::string& menu_id, T_Normal_Event event) {
  o_obj_Menu_Item* item = Get_Menu_Item(menu_id);
  if (item) item->Seton_click(std::move(event));
  return item;
}

void o_obj_main_Menu::Set_Menu_Visible(const std::string& Menu_Id, T_Logic On_Off) {
  // Changes the item alone; its sons keep their own HIDDEN values, and an unknown id is ignored.
  if (o_obj_Menu_Item* item = Get_Menu_Item(Menu_Id)) item->SetHidden(On_Off == '1' ? '0' : '1');
}

// ---- Rows, dictionaries, permissions, copies

void o_obj_main_Menu::Flds_list2main_menu(const O_Flds_list& flds_list) {
  for (int i = 0; i < flds_list.count(); ++i) {
    const O_Flds* row = flds_list.Get(i);
    if (!row) continue;
    std::unique_ptr<o_obj_Menu_Item> item = Create_Menu_Item();
    item->Fill_From_menu_Flds(*row);
    // The answer is not looked at, so the rows must come with fathers ahead of sons; a son read
    // too early ends up among the unplaced items.
    Add_Menu(std::move(item));
  }
}

namespace {

void collect_dict_ids(const o_obj_Menu_Item& item, TStringList& ids) {
  const std::string id = Upper_Text(item.Dict_Id());
  // Keeps first-seen order: items with "cust", "CUST" and "item" give CUST, ITEM.
  if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  for (int i = 0; i < item.Count(); ++i) collect_dict_ids(*item.Get_Item(i), ids);
}

void link_dicts(o_obj_Menu_Item& item, const O_module_Dict_List& dict_list) {
  const std::string id = item.Dict_Id();
  if (!id.empty())
    if (O_Dict* dict = dict_list.Get_By_Id(Upper_Text(id))) item.SetDict(dict);
  for (int i = 0; i < item.Count(); ++i) link_dicts(*item.Get_Item(i), dict_list);
}

}  // namespace

std::unique_ptr<TStringList> o_obj_main_Menu::get_menus_dict_list() const {
  auto ids = std::make_unique<TStringList>();
  for (int i = 0; i < Count(); ++i) collect_dict_ids(*Get_Item(i), *ids);
  return ids;
}

void o_obj_main_Menu::assign_dict2menu_items(const O_module_Dict_List& dict_list) {
  for (int i = 0; i < Count(); ++i) link_dicts(*Get_Item(i), dict_list);
}

void o_obj_main_Menu::assign_permission(const o_security& sec) {
  // Unplaced items are not reached, here or in the searches.
  for (int i = 0; i < Count(); ++i) Get_Item(i)->assign_permission(sec);
}

void o_obj_main_Menu::assign_from(const o_obj_main_Menu& m) {
  if (&m == this) return;
  main_menu_Id = m.main_menu_Id;
  sub_menu_Id = m.sub_menu_Id;
  Module_Id = m.Module_Id;
  // Copies are made by this tree's `Create_Menu_Item`, so they belong to its class and use its
  // session and language. Unplaced items of m are left out, and a second call appends everything
  // again.
  for (int i = 0; i < m.Count(); ++i) {
    std::unique_ptr<o_obj_Menu_Item> copy = Create_Menu_Item();
    copy->assign_from(*m.Get_Item(i));
    f_items.add(std::move(copy));
  }
}

// ---------------------------------------------------------------------------
// The list of trees

o_obj_main_Menu* o_obj_main_menu_list::Add(std::unique_ptr<o_obj_main_Menu> Main_Menu) {
  o_obj_main_Menu* menu = Main_Menu.get();
  add(std::move(Main_Menu));
  return menu;
}

o_obj_main_Menu* o_obj_main_menu_list::Get(const std::string& Main_Menu_Id, const std::string& sub_menu_id) const {
  for (int i = 0; i < count(); ++i) {
    o_obj_main_Menu* menu = Get_Item(i);
    if (menu && menu->main_menu_Id == Main_Menu_Id && menu->sub_menu_Id == sub_menu_id) return menu;
  }
  return nullptr;
}

o_obj_main_Menu* o_obj_main_menu_list::Get_by_session(const std::string& session_id) const {
  // Without this check an empty id would match a tree that was never given a session.
  if (Is_Empty_Text(session_id)) return nullptr;
  for (int i = 0; i < count(); ++i) {
    o_obj_main_Menu* menu = Get_Item(i);
    if (menu && menu->session_Id == session_id) return menu;
  }
  return nullptr;
}

o_obj_main_Menu* o_obj_main_menu_list::Get_Module_Menu(const std::string& Module_Id) const {
  for (int i = 0; i < count(); ++i) {
    o_obj_main_Menu* menu = Get_Item(i);
    // Neither session nor company is compared: of several trees for one module, the one listed
    // first is returned.
    if (menu && menu->Module_Id == Module_Id) return menu;
  }
  return nullptr;
}

o_obj_main_Menu* o_obj_main_menu_list::Get_Module_Comp_Menu(const std::string& Module_Id,
                                                            const std::string& /*Comp_Id*/,
                                                            const std::string& Main_Menu_Id,
                                                            const std::string& sub_Menu_Id) const {
  // A text comparison, not a numeric one: "7" is above the zeros because of its first character,
  // while "" and "000" are prefixes, hence lower, and lead to the search by module.
  if (Main_Menu_Id > std::string("00000000000000000000")) return Get(Main_Menu_Id, sub_Menu_Id);
  return Get_Module_Menu(Module_Id);
}

o_obj_Menu_Item* o_obj_main_menu_list::Get_Menu_Item(const std::string& Module_Id, const std::string& Comp_Id,
                                                     const std::string& Menu_Item_Id) const {
  // The empty main menu id makes the lookup go by module.
  const o_obj_main_Menu* menu = Get_Module_Comp_Menu(Module_Id, Comp_Id, "", "");
  return menu ? menu->Get_Menu_Item(Menu_Item_Id) : nullptr;
}

std::vector<std::unique_ptr<o_obj_main_Menu>> o_obj_main_menu_list::Delete_menu_by_id(const std::string& Main_Menu_Id,
                                                                                      const std::string& sub_menu_id) {
  std::vector<std::unique_ptr<o_obj_main_Menu>> taken;
  // Going backwards keeps the indexes still to be visited valid during removal. Trees come back
  // last first: matches at 1 and 4 are returned as 4, then 1. A caller that drops the result frees
  // them.
  for (int i = count() - 1; i >= 0; --i) {
    const o_obj_main_Menu* menu = Get_Item(i);
    if (menu && menu->main_menu_Id == Main_Menu_Id && menu->sub_menu_Id == sub_menu_id)
      taken.push_back(Delete(i));
  }
  pack();
  return taken;
}

o_obj_main_menu_list& Obj_Main_Menus() {
  // Built on the first call, so it can be used even while other global objects are still being
  // initialised.
  static o_obj_main_menu_list menus;
  return menus;
}

}  // namespace vdo
