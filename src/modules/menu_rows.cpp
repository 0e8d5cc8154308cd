// Menu rows, copies and merges of run-time menus, and the main-menu
// registry with its services.
#include "modules/menu_rows.h"

#include <algorithm>
#include <cmath>

#include "core/obj_list.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {

namespace {

// One list for the whole process, made at the first call. `Add_Hidden_Menu_Id` keeps its entries
// trimmed, in upper case and without duplicates.
TStringList& hidden_ids() {
  static TStringList ids;
  return ids;
}

// The text of the field, trimmed; "" when the row has no such field.
std::string row_text(const O_Flds& flds, std::string_view name) { return Trim_Text(flds.get_text(name)); }

}  // namespace

// ---------------------------------------------------------------------------
// Rows of an item

void O_Menu_Item::Fill_From_Flds(const O_Flds& Flds, T_Logic Exist) {
  SetId(Flds.get_text("MENU_ID"));
  // Truncation is toward zero: 2.9 becomes 2 and -2.9 becomes -2.
  F_Order = static_cast<int>(std::trunc(Flds.get_num("MENU_ORDER")));
  // Empty columns leave an existing item's values.
  const auto take = [&](std::string_view name, std::string& into) {
    const std::string text = Flds.get_text(name);
    if (Not_Empty_Text(text)) into = text;
  };
  take("ACAPTION", FACaption);
  take("LCAPTION", FLCaption);
  take("FORM_ID", f_form_id);
  take("DICT_ID", FDict_Id);
  take("FORM_PARAM", F_Form_Param);
  take("FATHER_ID", FFather_Id);
  take("GROUP_ID", FGroup_Id);
  // Unlike the columns read through `take`, these three are assigned without an emptiness test, so
  // an empty EXE_NAME clears the name an existing item had.
  F_Exe_Name = Trim_Upper(Flds.get_text("EXE_NAME"));
  F_In_Bar = Flds.get_logic("IN_BAR");
  F_Has_Icon = Flds.get_logic("HAS_ICON");
  const std::string access = row_text(Flds, "ACCESSTYPE");
  // The access type of the row counts just for a new item (`Exist` '0'). An existing item keeps
  // the one it has.
  if (Exist == '0' && !access.empty()) SetAccess_Type(Text2Access_Type(access));
  const std::string activate = row_text(Flds, "ACTIVATE");
  // An empty column leaves the state alone, and any other text than "1" disables the item.
  if (!activate.empty()) SetEnabled(activate == "1");
  if (Flds.Fld_Is_Exist("VISIBLE")) {
    const std::string visible = row_text(Flds, "VISIBLE");
    if (!visible.empty()) SetVisible(visible == "1");
  }
  // Raising negatives to zero comes before the cast, because converting a negative floating value
  // to an unsigned type is undefined in C++. So 12.7 gives 12 and -3.5 gives 0.
  HelpContext = static_cast<std::uint32_t>(std::max(0.0L, std::trunc(Flds.get_num("HELP_ID"))));
  const std::string caption_id = Flds.get_text("CAPTION_ID");
  // The caption id of the row is ignored unless the session works with caption texts.
  if (GetUse_Caption_Text(session_id()) == '1' && Not_Empty_Text(caption_id)) FCaption_Id = caption_id;
  // Called last, when the dictionary id and the other fields are settled.
  Set_Dict_Prop();
}

// The column names are those `Fill_From_Flds` reads, so a row written here can be read back. What
// returns still depends on that method's conditions, such as `Exist` for the access type and the
// session setting for the caption id.
int O_Menu_Item::Menu2Flds(O_Flds& f) {
  f.Add_Text_Fld("MENU_ID", FId);
  f.Add_Num_Fld("MENU_ORDER", F_Order);
  f.Add_Text_Fld("FATHER_ID", FFather_Id);
  f.Add_Logic_Fld("IN_BAR", F_In_Bar);
  f.Add_Logic_Fld("HAS_ICON", F_Has_Icon);
  f.Add_Text_Fld("ACCESSTYPE", Access_Type2Text(FAccess_Type));
  f.Add_Text_Fld("ACAPTION", FACaption);
  f.Add_Text_Fld("LCAPTION", FLCaption);
  f.Add_Text_Fld("GROUP_ID", FGroup_Id);
  f.Add_Text_Fld("FORM_ID", Form_id());
  f.Add_Text_Fld("FORM_PARAM", F_Form_Param);
  f.Add_Text_Fld("EXE_NAME", F_Exe_Name);
  f.Add_Text_Fld("DICT_ID", FDict_Id);
  f.Add_Text_Fld("CAPTION_ID", FCaption_Id);
  f.Add_Num_Fld("HELP_ID", HelpContext);
  f.Add_Logic_Fld("ACTIVATE", FEnabled ? '1' : '0');
  f.Add_Logic_Fld("VISIBLE", FVisible ? '1' : '0');
  return 0;
}

// Writes the item before its sons, depth first: A with sons A1 and A2, where A1 has a son A11,
// gives the rows A, A1, A11, A2. A father's row thus precedes those of its sons.
void O_Menu_Item::Menus2Flds_list(O_Flds_list& flds_list) {
  auto row = std::make_unique<O_Flds>();
  Menu2Flds(*row);
  flds_list.Add(std::move(row));
  for (auto& son : f_items) son->Menus2Flds_list(flds_list);
}

// ---------------------------------------------------------------------------
// Copies of an item

void O_Menu_Item::Assign_From_menu(const O_Menu_Item& Menu_Item) {
  // Copies the item itself but not its sons. Callers follow with `Copy_Sons_From_menu_Item` to
  // bring over the branch below it.
  FId = Menu_Item.FId;
  FFather_Id = Menu_Item.FFather_Id;
  F_Order = Menu_Item.F_Order;
  Break = Menu_Item.Break;
  SetEnabled(Menu_Item.FEnabled);
  F_In_Bar = Menu_Item.F_In_Bar;
  F_Has_Icon = Menu_Item.F_Has_Icon;
  FACaption = Menu_Item.FACaption;
  FLCaption = Menu_Item.FLCaption;
  FCaption_Id = Menu_Item.FCaption_Id;
  FGroup_Id = Menu_Item.FGroup_Id;
  f_form_id = Menu_Item.f_form_id;
  F_Form_Param = Menu_Item.F_Form_Param;
  F_Exe_Name = Menu_Item.F_Exe_Name;
  FDict_Id = Menu_Item.FDict_Id;
  f_dict = Menu_Item.f_dict;
  HelpContext = Menu_Item.HelpContext;
  Assign_Caption();
  SetVisible(Menu_Item.FVisible);
  SetAccess_Type(Menu_Item.FAccess_Type);
  // The contents are copied into this item's own permission object, so both items must have one.
  FPerm->Assign(*Menu_Item.FPerm);
  Assign_Caption();
}

void O_Menu_Item::Copy_Sons_From_menu_Item(const O_Menu_Item& Menu_Item) {
  for (const auto& source : Menu_Item.f_items) {
    // Within a main menu the id is looked up in that menu, not just among the sons here. A source
    // item already found elsewhere in it is not inserted again, and its sons are merged at that
    // place.
    O_Menu_Item* item = f_main_menu ? f_main_menu->Get_Menu_Item(source->FId) : Get_Menu_Son(source->FId);
    if (!item) {
      std::unique_ptr<O_Menu_Item> made =
          f_main_menu ? f_main_menu->Create_Menu_Item() : o_main_menu::Create_popup_Menu_Item();
      made->Assign_From_menu(*source);
      // `Insert_Menu` takes ownership, so the work goes on with the pointer it returns.
      item = Insert_Menu(std::move(made));
    }
    // Done for found and new items alike: a found item keeps its own values and just gains the
    // sons it lacks.
    item->Copy_Sons_From_menu_Item(*source);
  }
}

// ---------------------------------------------------------------------------
// Rows and copies of a main menu

std::unique_ptr<O_Flds_list> o_main_menu::main_Menu2Flds_list() const {
  auto list = std::make_unique<O_Flds_list>();
  for (const auto& item : f_items) item->Menus2Flds_list(*list);
  return list;
}

// Adds to the items already in the menu, which is not cleared first.
void o_main_menu::Flds_list2main_menu(const O_Flds_list& flds_list) {
  for (int i = 0; i < flds_list.count(); ++i) {
    const O_Flds* row = flds_list.Get(i);
    if (!row) continue;
    std::unique_ptr<O_Menu_Item> item = Create_Menu_Item();
    // '0' marks the item as new, so the access type of the row is taken too.
    item->Fill_From_Flds(*row, '0');
    Add_Menu(std::move(item));
  }
}

// Ids are compared in upper case, so "File" and "FILE" give one entry. Entries the caller put in
// beforehand need to be in upper case to be recognised.
void o_main_menu::add_menu2List(TStringList& menus_list) const {
  for_each([&](O_Menu_Item& item) {
    const std::string id = Upper_Text(item.Id());
    if (std::find(menus_list.begin(), menus_list.end(), id) == menus_list.end()) menus_list.push_back(id);
  });
}

// A merge, not a replacement: the menu takes the source's ids, but an item whose id it already has
// keeps its values and just has its sons merged.
void o_main_menu::Assign_From_Menu(const o_main_menu& Main_Menu) {
  FId = Main_Menu.FId;
  FModule_Id = Main_Menu.FModule_Id;
  F_Comp_Id = Main_Menu.F_Comp_Id;
  for (const auto& source : Main_Menu.f_items) {
    O_Menu_Item* item = Get_Menu_Item(source->Id());
    if (!item) {
      std::unique_ptr<O_Menu_Item> made = Create_Menu_Item();
      made->Assign_From_menu(*source);
      item = Insert_Menu(std::move(made));
    }
    item->Copy_Sons_From_menu_Item(*source);
  }
  // Once is enough, after the last insertion.
  Adjust_Order_List();
}

std::unique_ptr<o_main_menu> o_main_menu::Copy_Menu() const {
  auto copy = std::make_unique<o_main_menu>();
  copy->Assign_From_Menu(*this);
  // The flag is added to the state bits, leaving the others as they are.
  copy->F_Menu_State |= msMenuCopy;
  return copy;
}

// The top items are inserted without looking for their ids first, unlike in `Assign_From_Menu`.
// Deeper levels go through the merge that does look.
void o_main_menu::Assign2Menu_Item(O_Menu_Item& Menu_Item) {
  for (const auto& source : f_items) {
    std::unique_ptr<O_Menu_Item> made = Create_Menu_Item();
    made->Assign_From_menu(*source);
    O_Menu_Item* item = Menu_Item.Insert_Menu(std::move(made));
    item->Copy_Sons_From_menu_Item(*source);
  }
}

int o_main_menu::Assign_From_Listed_Menu() {
  O_Main_Menu_List& list = Main_Menus();
  for (int i = 0; i < list.Count(); ++i) {
    o_main_menu* menu = list.Get_Item(i);
    // A listed menu does not merge itself into itself.
    if (menu == this) continue;
    // Empty menu ids do not count as equal: without that test, two unnamed menus of modules M1 and
    // M2 would match. The sub-menu id must agree as well, and the first match in list order is
    // used.
    const bool same = menu->FModule_Id == FModule_Id || (!FId.empty() && menu->FId == FId);
    if (same && menu->F_sub_menu_id == F_sub_menu_id) {
      Assign_From_Menu(*menu);
      return 0;
    }
  }
  return -1;
}

void o_main_menu::Refresh_Menu() {
  for (auto& item : f_items) item->Refresh_Menu_Item();
  // Comes after the refresh so that the list of hidden ids has the last word.
  Hide_Listed_Menus(*this);
}

// ---------------------------------------------------------------------------
// Registry

o_main_menu* O_Main_Menu_List::Get_Item(int Index) const {
  return checked_at(f_list, Index).get();
}

o_main_menu* O_Main_Menu_List::Add(std::unique_ptr<o_main_menu> Main_Menu) {
  // Refusing null here lets the lookups below use each listed pointer without a test.
  if (!Main_Menu) return nullptr;
  // Giving up the caller's ownership is essential for a menu already listed. Otherwise the
  // parameter would delete it on return and the list would hold a dead pointer.
  for (const auto& menu : f_list)
    if (menu.get() == Main_Menu.get()) return Main_Menu.release();  // already owned here
  f_list.push_back(std::move(Main_Menu));
  return f_list.back().get();
}

// Either id may match, with case respected, and list order decides. A menu whose module id is "GL"
// is returned before a later one whose own id is "GL".
o_main_menu* O_Main_Menu_List::Get(const std::string& Main_Menu_Id) const {
  for (const auto& menu : f_list)
    if (menu->Id() == Main_Menu_Id || menu->Module_Id() == Main_Menu_Id) return menu.get();
  return nullptr;
}

// An empty sub-menu id matches just menus whose sub-menu id is empty too.
o_main_menu* O_Main_Menu_List::Get_Module_Menu(const std::string& Module_Id, const std::string& sub_menu_id) const {
  for (const auto& menu : f_list)
    if (menu->Module_Id() == Module_Id && menu->sub_menu_id() == sub_menu_id) return menu.get();
  return nullptr;
}

o_main_menu* O_Main_Menu_List::Get_Module_Comp_Menu(const std::string& Module_Id, const std::string& Comp_Id,
                                                    const std::string& sub_menu_id) const {
  // Here an empty sub-menu id means no restriction, so the first menu of the module and component
  // is returned.
  const bool any_sub = Is_Empty_Text(sub_menu_id);
  for (const auto& menu : f_list)
    if (menu->Comp_Id() == Comp_Id && menu->Module_Id() == Module_Id &&
        (any_sub || menu->sub_menu_id() == sub_menu_id))
      return menu.get();
  return nullptr;
}

O_Menu_Item* O_Main_Menu_List::Get_Menu_Item(const std::string& Module_Id, const std::string& Comp_Id,
                                             const std::string& sub_menu_id,
                                             const std::string& Menu_Item_Id) const {
  o_main_menu* menu = Get_Module_Comp_Menu(Module_Id, Comp_Id, sub_menu_id);
  return menu ? menu->Get_Menu_Item(Menu_Item_Id) : nullptr;
}

// Matches the menu's own id but not its module id, unlike `Get`. Ownership passes to the caller,
// and the menus are destroyed with the returned vector if nobody takes them out.
std::vector<std::unique_ptr<o_main_menu>> O_Main_Menu_List::Delete(const std::string& Main_Menu_Id) {
  std::vector<std::unique_ptr<o_main_menu>> taken;
  for (auto& menu : f_list)
    if (menu->Id() == Main_Menu_Id) taken.push_back(std::move(menu));
  // Moving a menu out leaves a null in its place. The nulls go in one pass after the loop, since
  // erasing inside it would invalidate the iteration.
  f_list.erase(std::remove(f_list.begin(), f_list.end(), nullptr), f_list.end());
  return taken;
}

void O_Main_Menu_List::clear() {
  while (!f_list.empty()) f_list.pop_back();
}

O_Main_Menu_List& Main_Menus() {
  // The registry is made at the first call and shared by the whole process.
  static O_Main_Menu_List list;
  return list;
}


// ---------------------------------------------------------------------------
// Services

const TStringList& Hidden_Menu_Ids() { return hidden_ids(); }

void Add_Hidden_Menu_Id(const std::string& menu_id) {
  // Normalised before the test and the search, so " file " and "FILE" are stored once and a blank
  // id is not stored.
  const std::string id = Trim_Upper(menu_id);
  if (id.empty()) return;
  TStringList& ids = hidden_ids();
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Just forgets the ids. Items already hidden are not shown again by this.
void Clear_Hidden_Menu_Ids() { hidden_ids().clear(); }

// The result is not null. When there is no active menu, or it lacks the item, the status is
// dropped and the permissions stay at `ALL_ACCESS`.
std::unique_ptr<O_Perms> Get_Menu_Id_Perms(const std::string& menu_id) {
  auto perms = O_Perms::CreateNormal(ALL_ACCESS);
  Assign_Menu_Id_Perms(menu_id, *perms);
  return perms;
}

int Assign_Menu_Id_Perms(const std::string& menu_id, O_Perms& perms) {
  O_Menu_Item* item = Active_Main_Menu() ? Active_Main_Menu()->Get_Menu_Item(menu_id) : nullptr;
  // On -1 the caller's permissions are left as they were.
  if (!item) return -1;
  perms.Assign(item->Perm());
  return 0;
}

void Hide_Listed_Menus(o_main_menu& menu) {
  for (const std::string& id : hidden_ids()) menu.Hide_Menu(id);
}

// For module "GL" the id hidden is "_RW_GL".
void Hide_RW_Menu(o_main_menu& menu) { menu.Hide_Menu("_RW_" + menu.Module_Id()); }

}  // namespace vdo
