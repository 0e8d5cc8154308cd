// Run-time main menus: tree editing, captions and hot keys, visibility,
// language, permissions and building from a design-time menu.
#include "modules/main_menu.h"

#include <algorithm>

#include "core/obj_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "modules/menus.h"
#include "session/captions.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Both sides are folded here, so an id passed in by a caller in lower case still meets the stored
// upper-cased one.
bool same_id(const std::string& a, const std::string& b) { return Upper_Text(a) == Upper_Text(b); }

// The hot-key prefix of a number: "&1 " .. "&9 ", then "&A ", "&B ", ...
std::string hot_key_prefix(int list_order) {
  // An item that has no number yet (`FList_order` starts at 0), or whose number is 0 after
  // renumbering, shows its caption without a prefix.
  if (list_order <= 0) return "";
  // Letters carry on where the digits end: 9 gives '9', 10 gives 'A' + 0 = 'A', 12 gives 'C'.
  const char c = list_order <= 9 ? static_cast<char>('0' + list_order) : static_cast<char>('A' + list_order - 10);
  return std::string("&") + c + " ";
}

// The first item, pre-order, that matches; null when none.
O_Menu_Item* search(const std::vector<std::unique_ptr<O_Menu_Item>>& items,
                    const std::function<bool(O_Menu_Item&)>& match);

// Tests the item before its sons, so a father wins over an item below it that matches as well.
O_Menu_Item* search_item(O_Menu_Item& item, const std::function<bool(O_Menu_Item&)>& match) {
  if (match(item)) return &item;
  for (int i = 0; i < item.Count(); ++i)
    if (O_Menu_Item* found = search_item(*item.Get_Item(i), match)) return found;
  return nullptr;
}

// Finishes the whole subtree of one top-level item before looking at the next, so a deep match
// under the first item beats a shallow one under the second.
O_Menu_Item* search(const std::vector<std::unique_ptr<O_Menu_Item>>& items,
                    const std::function<bool(O_Menu_Item&)>& match) {
  for (const auto& item : items)
    if (O_Menu_Item* found = search_item(*item, match)) return found;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Menu_Item

O_Menu_Item::O_Menu_Item(o_main_menu* menu)
    : FPerm(O_Perms::CreateNormal(NO_ACCESS)),
      f_main_menu(menu),
      f_on_click([this](O_Menu_Item* sender) { Menu_Click(sender); }) {}

// Frees the whole subtree through `f_items`. The father, the main menu and the dictionary are
// plain pointers and are not freed.
O_Menu_Item::~O_Menu_Item() = default;

void O_Menu_Item::Menu_Click(O_Menu_Item* /*Sender*/) {}
void O_Menu_Item::Run_Program() {}
int O_Menu_Item::Fire_Form() { return 0; }

void O_Menu_Item::Click() {
  // A copy: the handler may free the item it was chosen from.
  const T_Click_Event event = f_on_click;
  // An empty `std::function` would throw when called, hence the test. Nothing may touch the item
  // after the call, because the handler may have freed it.
  if (event) event(this);
}

void O_Menu_Item::SetId(const std::string& v) { FId = Trim_Upper(v); }

// Dropping empty lines means the text does not bring back the same list: the lines "a", "", "b"
// give "a,b", which reads back as two lines.
std::string O_Menu_Item::Captions_astext() const {
  std::string text;
  for (const auto& line : f_captions) {
    if (line.empty()) continue;
    if (!text.empty()) text += ",";
    text += line;
  }
  return text;
}

// Replaces the whole list and keeps empty pieces: "a,,b" gives three lines with an empty one in
// the middle, and an empty text gives one empty line.
void O_Menu_Item::SetCaptions_astext(const std::string& v) {
  f_captions.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = v.find(',', start);
    f_captions.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

std::string O_Menu_Item::Module_Id() const {
  if (!FRunning_Module_Id.empty()) return FRunning_Module_Id;
  return f_main_menu ? f_main_menu->Module_Id() : std::string();
}

// The old permission set is freed, not altered. Permissions assigned earlier are lost and a
// reference taken from `Perm()` before the call is no longer valid, so set the access type before
// assigning permissions.
void O_Menu_Item::SetAccess_Type(T_Access_Type Value) {
  FAccess_Type = Value;
  FPerm = O_Perms::CreateNormal(Value);
}

std::string O_Menu_Item::Form_id() {
  // The dictionary's answer is kept once it is not empty, so a later change of module or
  // dictionary does not alter the screen id. An empty answer is asked for again on the next call.
  if (f_form_id.empty() && !FDict_Id.empty() && f_dict) f_form_id = f_dict->Module_Form_Id(Module_Id());
  return f_form_id;
}

std::string O_Menu_Item::session_id() const {
  return f_main_menu ? f_main_menu->session_id() : Default_Session_Id();
}

T_Language O_Menu_Item::Language() const { return f_main_menu ? f_main_menu->Language() : LANG_NONE; }

// Notices go through the main menu, so an item without one changes silently.
void O_Menu_Item::changed() {
  if (f_main_menu) f_main_menu->Changed();
}

// The comparison keeps views from being told of a caption that stays the same, which matters
// because renumbering re-assigns the captions of whole subtrees. The setters below follow the same
// pattern.
void O_Menu_Item::SetCaption(const std::string& v) {
  if (FCaption == v) return;
  FCaption = v;
  changed();
}

void O_Menu_Item::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  changed();
}

void O_Menu_Item::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  changed();
}

void O_Menu_Item::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  changed();
}

void O_Menu_Item::SetShortCut(std::uint16_t v) {
  if (FShortCut == v) return;
  FShortCut = v;
  changed();
}

// ---- Sons

O_Menu_Item* O_Menu_Item::Get_Item(int Index) const {
  return checked_at(f_items, Index).get();
}

int O_Menu_Item::index_of(const O_Menu_Item* son) const {
  for (int i = 0; i < Count(); ++i)
    if (f_items[static_cast<std::size_t>(i)].get() == son) return i;
  return -1;
}

int O_Menu_Item::menu_level() const { return FFather_Menu ? FFather_Menu->menu_level() + 1 : 1; }

// Goes down the whole subtree, because each item reaches the session, the language, the module id
// and the observers through its own pointer, and a subtree may have been built under another menu
// or none.
void O_Menu_Item::set_main_menu(o_main_menu* menu) {
  f_main_menu = menu;
  for (auto& son : f_items) son->set_main_menu(menu);
}

O_Menu_Item* O_Menu_Item::place(int index, std::unique_ptr<O_Menu_Item> Menu) {
  // Checked before anything is linked, so a bad index throws with the tree unchanged. The rejected
  // item is then freed, since this method already owns it.
  const std::size_t at = checked_insert_index(index, Count());
  Menu->FFather_Menu = this;
  Menu->set_main_menu(f_main_menu);
  // Taken before the move, which leaves `Menu` empty.
  O_Menu_Item* son = Menu.get();
  f_items.insert(f_items.begin() + at, std::move(Menu));
  changed();
  return son;
}

// Does not check the index; callers pass one they have just found. The emptied slot is erased and
// ownership goes to the caller, so ignoring the result frees the item with its subtree.
std::unique_ptr<O_Menu_Item> O_Menu_Item::take_out(int index) {
  std::unique_ptr<O_Menu_Item> son = std::move(f_items[static_cast<std::size_t>(index)]);
  f_items.erase(f_items.begin() + index);
  son->FFather_Menu = nullptr;
  changed();
  return son;
}

O_Menu_Item* O_Menu_Item::add(std::unique_ptr<O_Menu_Item> Menu) {
  O_Menu_Item* son = place(Count(), std::move(Menu));
  // The count already includes the new son, so the third son gets 3 and the prefix "&3 ". Hidden
  // sons and separators count too, until `Adjust_Order_List` renumbers.
  son->FList_order = Count();
  son->Assign_Caption();
  return son;
}

O_Menu_Item* O_Menu_Item::insert(int Index, std::unique_ptr<O_Menu_Item> Menu) {
  return place(Index, std::move(Menu));
}

O_Menu_Item* O_Menu_Item::Insert_Menu(std::unique_ptr<O_Menu_Item> Menu) {
  int existing = -1;
  for (int i = 0; i < Count() && existing < 0; ++i)
    if (same_id(f_items[static_cast<std::size_t>(i)]->FId, Menu->FId)) existing = i;
  if (existing < 0) return add(std::move(Menu));
  take_out(existing);  // the old son and its subtree are freed here
  // A replacement without a positive order is appended at the end and does not go back to the
  // place of the old son.
  if (Menu->F_Order > 0) {
    // The new son goes before the first one of strictly greater order, so it follows those of
    // equal order. With orders 10 and 30 left and a new 20, `at` is 1; with none greater it stays
    // at the end.
    int at = Count();
    for (int i = 0; i < Count(); ++i)
      if (f_items[static_cast<std::size_t>(i)]->F_Order > Menu->F_Order) {
        at = i;
        break;
      }
    O_Menu_Item* son = place(at, std::move(Menu));
    son->FList_order = Count();
    son->Assign_Caption();
    // Renumbers all the sons, since a son put in the middle shifts those after it. This replaces
    // the number given just above.
    Adjust_Order_List();
    return son;
  }
  return add(std::move(Menu));
}

// Leaves the numbers and captions of the remaining sons as they were; `Delete_Menu` is the one
// that closes the gap.
std::unique_ptr<O_Menu_Item> O_Menu_Item::Remove_menu_from_list(const std::string& Menu_Id) {
  for (int i = 0; i < Count(); ++i)
    if (same_id(f_items[static_cast<std::size_t>(i)]->FId, Menu_Id)) return take_out(i);
  return nullptr;
}

bool O_Menu_Item::Delete_Menu(const std::string& Menu_Id) {
  // Holding the item here keeps it alive until the method returns, so a `Menu_Id` that refers to
  // the item's own id stays valid throughout.
  std::unique_ptr<O_Menu_Item> son = Remove_menu_from_list(Menu_Id);
  if (!son) return false;
  Adjust_Order_List();
  return true;
}

void O_Menu_Item::Delete_Menu_sons() {
  // With no sons there is nothing to tell the views, so no notice goes out.
  if (f_items.empty()) return;
  f_items.clear();
  changed();
}

O_Menu_Item* O_Menu_Item::Get_Menu_Son(const std::string& Menu_Id) const {
  const std::string id = Upper_Text(Menu_Id);
  for (const auto& son : f_items) {
    if (Upper_Text(son->FId) == id) return son.get();
    if (O_Menu_Item* found = son->Get_Menu_Son(Menu_Id)) return found;
  }
  return nullptr;
}

// ---- Captions

std::string O_Menu_Item::Get_ACaption_From_Caption_Id(const std::string& Old_Caption) const {
  if (GetUse_Caption_Text(session_id()) == '0' || FCaption_Id.empty()) return Old_Caption;
  // A captions go with the first language and L captions with the second, the same pairing
  // `Assign_Caption` uses to choose between them.
  return Get_Caption_Lang_Text(Get_First_Language(), FCaption_Id, Old_Caption);
}

std::string O_Menu_Item::Get_LCaption_From_Caption_Id(const std::string& Old_Caption) const {
  if (GetUse_Caption_Text(session_id()) == '0' || FCaption_Id.empty()) return Old_Caption;
  return Get_Caption_Lang_Text(Get_Second_Language(), FCaption_Id, Old_Caption);
}

std::string O_Menu_Item::GetACaption() const {
  std::string text = FACaption;
  if (Is_Empty_Text(text) && !FDict_Id.empty() && f_dict) text = f_dict->Obj_Name().AText();
  return Get_ACaption_From_Caption_Id(text);
}

std::string O_Menu_Item::GetLCaption() const {
  std::string text = FLCaption;
  if (Is_Empty_Text(text) && !FDict_Id.empty() && f_dict) text = f_dict->Obj_Name().LText();
  return Get_LCaption_From_Caption_Id(text);
}

// Works on the captions after their fallbacks, so a blank item named by its dictionary is no
// separator. One blank caption is not enough: both must be blank, or either must be "-" once
// trimmed.
bool O_Menu_Item::Is_Separator() const {
  const std::string a = Trim_Text(GetACaption());
  const std::string l = Trim_Text(GetLCaption());
  return a == "-" || l == "-" || (a.empty() && l.empty());
}

void O_Menu_Item::Assign_Caption() {
  // Returns before the prefix is added, so a separator shows a bare "-" whatever its
  // `FList_order`.
  if (Is_Separator()) {
    SetCaption("-");
    return;
  }
  // Any language other than the first, and an item with no main menu, gets the L caption.
  const bool first = f_main_menu && f_main_menu->Language() == Get_First_Language();
  SetCaption(hot_key_prefix(FList_order) + (first ? GetACaption() : GetLCaption()));
}

void O_Menu_Item::Adjust_Order_List() {
  // Uses the item's own `FList_order`, which the caller must already have set; the loop below does
  // so for each son before going into it.
  Assign_Caption();
  int counter = 0;
  for (auto& son : f_items) {
    // Visible, hidden, separator, visible gives 1, 1, 1, 2. A hidden son in first place gets 0 and
    // so has no prefix.
    if (!son->Is_Separator() && son->FVisible) ++counter;
    son->FList_order = counter;
    son->Adjust_Order_List();
  }
}

// The captions follow the main menu's current language, so the menu must hold the new language
// before this is called.
void O_Menu_Item::Switch_Sons(T_Language L) {
  Assign_Caption();
  for (auto& son : f_items) son->Switch_Sons(L);
}

// ---- Visibility

void O_Menu_Item::Hide_this_Menu() {
  SetVisible(false);
  // The sons are hidden one by one, so showing the item again later does not bring them back;
  // `Show_Menu_with_sons` does.
  for (auto& son : f_items) son->Hide_this_Menu();
}

// The son of that id, else this item when it has the id, else null.
O_Menu_Item* O_Menu_Item::son_or_self(const std::string& Menu_Id) {
  for (auto& son : f_items)
    if (same_id(son->FId, Menu_Id)) return son.get();
  // `FId` is stored trimmed and upper-cased, so the argument is brought to the same form before
  // the comparison.
  return FId == Trim_Upper(Menu_Id) ? this : nullptr;
}

void O_Menu_Item::Hide_Menu(const std::string& Menu_Id) {
  O_Menu_Item* target = son_or_self(Menu_Id);
  if (!target) return;
  target->Hide_this_Menu();
  // Closes the gap in the hot keys of the remaining sons. A top-level item has no father item, so
  // the top level keeps its numbers.
  if (target->FFather_Menu) target->FFather_Menu->Adjust_Order_List();
}

void O_Menu_Item::Hide_Menu_with_sons() {
  // Hidden before any renumbering, because the father's count passes over invisible sons.
  SetVisible(false);
  Adjust_Order_List();
  if (FFather_Menu) FFather_Menu->Adjust_Order_List();
  for (auto& son : f_items) son->Hide_Menu_with_sons();
}

void O_Menu_Item::show_this_Menu() { SetVisible(true); }

void O_Menu_Item::Show_Menu_with_sons() {
  SetVisible(true);
  for (auto& son : f_items) son->Show_Menu_with_sons();
}

void O_Menu_Item::Show_Menu_father() {
  // Every ancestor has to be visible for the item to be reached; the other sons of those ancestors
  // are left as they are.
  for (O_Menu_Item* father = FFather_Menu; father; father = father->FFather_Menu) father->SetVisible(true);
}

// Changes visibility only. Numbers are not adjusted here; `o_main_menu::Show_Menu` does that for
// the whole menu afterwards.
void O_Menu_Item::Show_Menu(const std::string& Menu_Id) {
  O_Menu_Item* target = son_or_self(Menu_Id);
  if (!target) return;
  target->show_this_Menu();
  target->Show_Menu_father();
}

// ---- Permissions and dictionary

void O_Menu_Item::Set_Menu_Perm(T_User_Type utype, const O_Perms* Menu_Perm) {
  std::unique_ptr<O_Perms> set;
  switch (utype) {
    case utDATA_ENTRY_USER:
      // The input set is given only with read-write access; with any other access type a data
      // entry user gets the normal set. Query users below are treated the same way with report
      // access.
      set = FAccess_Type == READ_WRITE_ACCESS ? O_Perms::CreateInput() : O_Perms::CreateNormal(FAccess_Type);
      break;
    case utQUERY_REPORT_USER:
      set = FAccess_Type == REPORT_ACCESS ? O_Perms::CreateOutput() : O_Perms::CreateNormal(FAccess_Type);
      break;
    case utMODULE_COMPANY_SUPER_USER:
    case utMODULE_SUPER_USER:
    case utCOMPANY_SUPER_USER:
    case utADMIN_USER:
      set = O_Perms::CreateSuper(FAccess_Type);
      break;
    default:
      set = O_Perms::CreateNormal(FAccess_Type);
      break;
  }
  if (Menu_Perm) set->Assign(*Menu_Perm);
  // Copied into the existing set, so references from `Perm()` stay valid, unlike after
  // `SetAccess_Type`.
  FPerm->Assign(*set);
  if (FPerm->Has_One_True() != '1') return;
  // Opens the way to a permitted item: its ancestors get the access permission even when their own
  // set grants nothing.
  for (O_Menu_Item* father = FFather_Menu; father; father = father->FFather_Menu)
    father->FPerm->Put(ptACCESS_PERM, '1');
}

int O_Menu_Item::Assign_Perm(T_User_Type Utype, const O_main_Menu_Perm* Menu_Perm) {
  const O_Menu_Item_Perm* stored = Menu_Perm ? Menu_Perm->Get(FId) : nullptr;
  Set_Menu_Perm(Utype, stored ? &stored->Perm() : nullptr);
  // The item comes before its sons, because a permitted son raises the access permission on its
  // fathers. Done the other way round, the father's own assignment would overwrite it.
  for (auto& son : f_items) son->Assign_Perm(Utype, Menu_Perm);
  return 0;
}

void O_Menu_Item::Set_Dict_Prop() {
  // Works one way: it hides, but does not show an item again when its dictionary is no longer
  // hidden.
  if (!FDict_Id.empty() && f_dict && Is_Ctrl_Mode_Hidden(f_dict->Ctrl_Mode()) == '1') SetVisible(false);
}

void O_Menu_Item::Refresh_Menu_Item() {
  Set_Dict_Prop();
  for (auto& son : f_items) son->Refresh_Menu_Item();
}

void O_Menu_Item::Update_Menu_By_Dict(const std::string& D) {
  if (D.empty()) return;
  // Compared as stored, without folding case, unlike the search in `Get_Menu_By_Dict_ID`.
  if (FDict_Id == D) Set_Dict_Prop();
  for (auto& son : f_items) son->Update_Menu_By_Dict(D);
}

// ---- Building

void O_Menu_Item::Assign_From_OrvaneMenu(const O_OrvaneMenuItem* Menu_Item, int& order) {
  // Leaves `order` unchanged, so a hidden design-time item uses up no number.
  if (!Menu_Item || !Menu_Item->Visible) return;
  SetId(Menu_Item->Id);
  // The root item of a design-time menu is no father: its sons are top-level.
  const O_OrvaneMenuItem* parent = Menu_Item->Parent();
  if (parent && !parent->Menu()) {
    FFather_Id = Trim_Upper(parent->Id);
  } else {
    FFather_Id.clear();
    // Clears any earlier position; for top-level items `o_main_menu::Assign_From_OrvaneMenu` sets
    // the order after this call.
    F_Order = -1;
  }
  SetEnabled(Menu_Item->Enabled);
  F_In_Bar = Menu_Item->InBar;
  F_Has_Icon = Menu_Item->HasIcon;
  FACaption = Menu_Item->ACaption;
  FLCaption = Menu_Item->LCaption;
  FCaption_Id = Menu_Item->Caption_id;
  FGroup_Id = Menu_Item->Group_Id;
  f_form_id = Menu_Item->Form_id;
  F_Form_Param = Menu_Item->Form_Param;
  FDict_Id = Menu_Item->Dict_Id;
  HelpContext = Menu_Item->HelpContext;
  SetAccess_Type(Menu_Item->Access_Type);
  SetChecked(Menu_Item->Checked());
  Default = Menu_Item->Default;
  GroupIndex = Menu_Item->GroupIndex();
  Hint = Menu_Item->Hint;
  RadioItem = Menu_Item->RadioItem();
  SetShortCut(Menu_Item->ShortCut);
  SetVisible(Menu_Item->Visible);
  FList_order = order;
  // Must follow `SetVisible`, which would otherwise show an item that its dictionary hides, and
  // must come before the counter test below, which reads the result.
  Set_Dict_Prop();
  Delete_Menu_sons();
  // A separator or a hidden item carries the current number but does not use it up: for item,
  // separator, item starting at 1 the numbers are 1, 2, 2 and the counter ends at 3.
  if (!Is_Separator() && FVisible) ++order;
  int counter = 1;
  for (int i = 0; i < Menu_Item->Count(); ++i) {
    const O_OrvaneMenuItem* son = Menu_Item->GetItem(i);
    if (!son->Visible) continue;
    std::unique_ptr<O_Menu_Item> item =
        f_main_menu ? f_main_menu->Create_Menu_Item() : o_main_menu::Create_popup_Menu_Item();
    // Filled before it is placed, because `Insert_Menu` looks for its id among the sons already
    // there and replaces a son that has the same one.
    item->Assign_From_OrvaneMenu(son, counter);
    Insert_Menu(std::move(item));
  }
}

// ---------------------------------------------------------------------------
// o_main_menu

o_main_menu::o_main_menu() : f_session_id(Default_Session_Id()) {}

o_main_menu::~o_main_menu() {
  // Done first, so an observer that asks for the active menu while being told no longer gets this
  // one.
  if (Active_Main_Menu() == this) Set_Active_Main_Menu(nullptr);
  const std::vector<o_menu_observer*> observers = f_observers;
  // Emptied before the calls, so an observer may call `Remove_Observer` from `Menu_Freed` without
  // disturbing the loop. The items still exist at this point, as members are freed after the
  // destructor's body.
  f_observers.clear();
  for (o_menu_observer* observer : observers) observer->Menu_Freed(*this);
}

void o_main_menu::Add_Observer(o_menu_observer* observer) {
  // Null and repeated observers are ignored, so each one is told once per change and a single
  // `Remove_Observer` is enough.
  if (observer && std::find(f_observers.begin(), f_observers.end(), observer) == f_observers.end())
    f_observers.push_back(observer);
}

void o_main_menu::Remove_Observer(o_menu_observer* observer) {
  f_observers.erase(std::remove(f_observers.begin(), f_observers.end(), observer), f_observers.end());
}

void o_main_menu::Changed() {
  // A copy: an observer may detach itself while it is told.
  const std::vector<o_menu_observer*> observers = f_observers;
  for (o_menu_observer* observer : observers) observer->Menu_Changed(*this);
}

// ---- Language

void o_main_menu::SetLanguage(T_Language v) {
  // Runs even when the language stays the same, so a direction set by `SetDirection` is replaced
  // by that of the current language.
  F_Direction = Get_Language_Direction(FLanguage.Lang());
  if (v == FLanguage.Lang()) return;
  const T_Language old = FLanguage.Lang();
  FLanguage.SetLang(v);
  F_Direction = Get_Language_Direction(FLanguage.Lang());
  // Compared with the language actually held, not with `v`, because the language mode may keep
  // another one. Captions are redone only on a real change.
  if (FLanguage.Lang() != old) Switch_Language();
}

void o_main_menu::SetLang_Mode(T_Language_Mode v) {
  const T_Language old = FLanguage.Lang();
  FLanguage.SetMode(v);
  // A new mode matters to the captions and the direction only when it changes the language in
  // effect.
  if (FLanguage.Lang() == old) return;
  F_Direction = Get_Language_Direction(FLanguage.Lang());
  Switch_Language();
}

void o_main_menu::Switch_Language() {
  for (auto& item : f_items) item->Switch_Sons(FLanguage.Lang());
  // Reads `F_Direction`, so the callers set it first. 1 means left to right and every other value
  // right to left.
  F_BiDiMode = F_Direction == 1 ? bdLeftToRight : bdRightToLeft;
  // Sent even when no caption changed, so that views pick up the reading order.
  Changed();
}

// ---- Items

std::unique_ptr<O_Menu_Item> o_main_menu::Create_Menu_Item() { return std::make_unique<O_Menu_Item>(this); }

std::unique_ptr<O_Menu_Item> o_main_menu::Create_popup_Menu_Item() { return std::make_unique<O_Menu_Item>(nullptr); }

O_Menu_Item* o_main_menu::Get_item(int Index) const {
  return checked_at(f_items, Index).get();
}

int o_main_menu::index_of(const O_Menu_Item* item) const {
  for (int i = 0; i < Count(); ++i)
    if (f_items[static_cast<std::size_t>(i)].get() == item) return i;
  return -1;
}

// The top-level counterpart of `O_Menu_Item::place`: the item has no father item here, and its
// number and caption stay as they were.
O_Menu_Item* o_main_menu::Insert(int Index, std::unique_ptr<O_Menu_Item> Menu) {
  const std::size_t at = checked_insert_index(Index, Count());
  Menu->FFather_Menu = nullptr;
  Menu->set_main_menu(this);
  O_Menu_Item* item = Menu.get();
  f_items.insert(f_items.begin() + at, std::move(Menu));
  Changed();
  return item;
}

O_Menu_Item* o_main_menu::add(std::unique_ptr<O_Menu_Item> Menu) {
  O_Menu_Item* item = Insert(Count(), std::move(Menu));
  item->FList_order = Count();
  item->Assign_Caption();
  return item;
}

// The index is checked before anything is moved. The remaining items keep their numbers until the
// caller renumbers.
std::unique_ptr<O_Menu_Item> o_main_menu::delete_(int Index) {
  std::unique_ptr<O_Menu_Item> item = std::move(checked_at(f_items, Index));
  f_items.erase(f_items.begin() + Index);
  Changed();
  return item;
}

O_Menu_Item* o_main_menu::Insert_Menu(std::unique_ptr<O_Menu_Item> Menu) {
  // With orders 10 and 30, a new 20 goes in at index 1 and keeps the number and caption it came
  // with, while an appended item gets new ones. Unlike among sons, no item with the same id is
  // looked for or replaced.
  if (Menu->F_Order > 0) {
    for (int i = 0; i < Count(); ++i)
      if (f_items[static_cast<std::size_t>(i)]->F_Order > Menu->F_Order) return Insert(i, std::move(Menu));
  }
  return add(std::move(Menu));
}

T_Logic o_main_menu::Add_Menu(std::unique_ptr<O_Menu_Item> Menu_Item, O_Menu_Item** placed) {
  // Must come before the caption, which depends on the menu's language and session.
  Menu_Item->set_main_menu(this);
  Menu_Item->Assign_Caption();
  O_Menu_Item* item = Menu_Item.get();
  // Taken while `Menu_Item` still owns the item; each branch below moves it away.
  if (placed) *placed = item;
  if (Menu_Item->FFather_Id.empty()) {
    Insert_Menu(std::move(Menu_Item));
    return '1';
  }
  // Looks only among placed items, so fathers have to be added before their sons: a father that is
  // itself unplaced is not found.
  O_Menu_Item* father = Get_Menu_Item(Menu_Item->FFather_Id);
  if (!father) {
    // Keeping ownership here keeps the pointer in `placed` valid until the menu is cleared or
    // freed.
    f_unplaced.push_back(std::move(Menu_Item));
    return '0';
  }
  father->Insert_Menu(std::move(Menu_Item));
  return '1';
}

bool o_main_menu::Delete_Menu(const std::string& Menu_Id) {
  O_Menu_Item* item = Get_Menu_Item(Menu_Id);
  if (!item) return false;
  // The father does both the removal and the renumbering. The id passed belongs to the item being
  // deleted, which the father's method keeps alive until it returns.
  if (item->FFather_Menu) return item->FFather_Menu->Delete_Menu(item->FId);
  // An item found without a father is in `f_items`, so the index is valid. The result is not kept,
  // which frees the item and its subtree.
  delete_(index_of(item));
  Adjust_Order_List();
  return true;
}

void o_main_menu::clear_menu() {
  f_items.clear();
  f_unplaced.clear();
  Changed();
}

O_Menu_Item* o_main_menu::Add_Menu_Item(const std::string& M_Id, const std::string& F_Id, const std::string& ACap,
                                        const std::string& LCap, const std::string& pForm_Id,
                                        const std::string& Grp_Id, int Help_Id) {
  std::unique_ptr<O_Menu_Item> item = Create_Menu_Item();
  item->SetId(M_Id);
  item->SetFather_Id(F_Id);
  item->SetACaption(ACap);
  item->SetLCaption(LCap);
  item->SetForm_id(pForm_Id);
  item->SetGroup_Id(Grp_Id);
  item->HelpContext = static_cast<std::uint32_t>(Help_Id);
  // The new item has no dictionary, so this simply tests whether `pForm_Id` was given.
  item->SetIn_Bar(item->Form_id().empty() ? '0' : '1');
  item->SetAccess_Type(READ_WRITE_ACCESS);
  O_Menu_Item* made = nullptr;
  // The result can be ignored, because `made` is set whether or not a father was found.
  Add_Menu(std::move(item), &made);
  return made;
}

// ---- Searches

void o_main_menu::for_each(const std::function<void(O_Menu_Item&)>& f) const {
  std::function<void(O_Menu_Item&)> walk = [&](O_Menu_Item& item) {
    f(item);
    // The item is used again after `f` returns, so `f` must not free it.
    for (int i = 0; i < item.Count(); ++i) walk(*item.Get_Item(i));
  };
  for (const auto& item : f_items) walk(*item);
}

// Unplaced items are not searched. An empty id is not refused: it finds the first item whose own
// id is empty.
O_Menu_Item* o_main_menu::Get_Menu_Item(const std::string& Menu_id) const {
  const std::string id = Upper_Text(Menu_id);
  return search(f_items, [&](O_Menu_Item& m) { return Upper_Text(m.Id()) == id; });
}

O_Menu_Item* o_main_menu::Get_Menu_By_Form_ID(const std::string& pForm_Id) const {
  const std::string id = Upper_Text(pForm_Id);
  return search(f_items, [&](O_Menu_Item& m) {
    // `Form_id` may ask the dictionary and store the answer, so this search can fill in the screen
    // ids of the items it passes.
    const std::string form = m.Form_id();
    return !form.empty() && Upper_Text(form) == id;
  });
}

O_Menu_Item* o_main_menu::Get_Menu_By_Dict_ID(const std::string& pDict_Id) const {
  const std::string id = Upper_Text(pDict_Id);
  // Items without a dictionary id are skipped, so an empty `pDict_Id` finds nothing.
  return search(f_items, [&](O_Menu_Item& m) { return !m.Dict_Id().empty() && Upper_Text(m.Dict_Id()) == id; });
}

O_Menu_Item* o_main_menu::Get_Menu_By_form_Dict_ID(const std::string& pform_id, const std::string& pDict_Id) const {
  const std::string form_id = Upper_Text(pform_id);
  const std::string dict_id = Upper_Text(pDict_Id);
  // Both tests are made on each item in turn, so an early item that matches by dictionary wins
  // over a later one that matches by screen.
  return search(f_items, [&](O_Menu_Item& m) {
    const std::string form = m.Form_id();
    if (!form.empty() && Upper_Text(form) == form_id) return true;
    return !m.Dict_Id().empty() && Upper_Text(m.Dict_Id()) == dict_id;
  });
}

O_Menu_Item* o_main_menu::Get_Menu_By_Form_param(const std::string& pForm_Id, const std::string& pform_param) const {
  const std::string form_id = Upper_Text(pForm_Id);
  const std::string param = Upper_Text(pform_param);
  // Both values must be present and match; an empty `pform_param` finds nothing, even for items
  // that have no parameter.
  return search(f_items, [&](O_Menu_Item& m) {
    const std::string form = m.Form_id();
    return !form.empty() && Upper_Text(form) == form_id && !m.Form_Param().empty() &&
           Upper_Text(m.Form_Param()) == param;
  });
}

// ---- Visibility

void o_main_menu::Hide_Menu(const std::string& Menu_Id) {
  // The id is resolved once more inside the item: a direct son with the same id is taken first,
  // otherwise the item itself.
  if (O_Menu_Item* item = Get_Menu_Item(Menu_Id)) item->Hide_Menu(Menu_Id);
}

void o_main_menu::Hide_Menu_with_sons(const std::string& Menu_Id) {
  if (O_Menu_Item* item = Get_Menu_Item(Menu_Id)) item->Hide_Menu_with_sons();
}

void o_main_menu::Show_Menu(const std::string& Menu_Id) {
  O_Menu_Item* item = Get_Menu_Item(Menu_Id);
  if (!item) return;
  item->Show_Menu(Menu_Id);
  Adjust_Order_List();
}

void o_main_menu::Set_Menu_Visible(const std::string& Menu_Id, T_Logic On_Off) {
  O_Menu_Item* item = Get_Menu_Item(Menu_Id);
  // An item without any permission is left as it is, so this cannot show what the user may not
  // use.
  if (!item || item->Perm().Has_One_True() != '1') return;
  item->SetVisible(On_Off == '1');
  if (item->Father_Menu()) item->Father_Menu()->Adjust_Order_List();
}

void o_main_menu::Set_Menu_Caption_Id(const std::string& /*Menu_Id*/, const std::string& /*Caption_Id*/) {}

void o_main_menu::Update_Menu_By_Dict(const std::string& D) {
  for (auto& item : f_items) item->Update_Menu_By_Dict(D);
}

// ---- Order

void o_main_menu::Adjust_Order_List() {
  int position = 0;
  for (auto& item : f_items) {
    // Every top-level item counts, hidden ones and separators too: with the second of three hidden
    // the numbers are 1, 2, 3, where `Adjust_menus_Order_List` gives 1, 1, 2. Earlier `F_Order`
    // values are overwritten.
    ++position;
    item->F_Order = position;
    item->FList_order = position;
    item->Adjust_Order_List();
  }
}

void o_main_menu::Adjust_menus_Order_List() {
  int counter = 0;
  for (auto& item : f_items) {
    if (!item->Is_Separator() && item->Visible()) ++counter;
    item->FList_order = counter;
  }
}

// ---- Permissions

void o_main_menu::Assign_Perm(bool hide_non_active, T_User_Type Utype, const O_main_Menu_Perm* Menu_Perm) {
  for (auto& item : f_items) item->Assign_Perm(Utype, Menu_Perm);
  if (!hide_non_active) return;
  for_each([](O_Menu_Item& item) {
    // Fathers start hidden and come back only through a permitted leaf below them, so one without
    // such a leaf stays hidden even if it holds a permission itself.
    if (item.Count() > 0) item.SetVisible(false);
  });
  for_each([](O_Menu_Item& item) {
    if (item.Count() > 0) return;
    const bool permitted = item.Perm().Has_One_True() == '1';
    // Also shows a permitted leaf that `Set_Dict_Prop` had hidden; `Refresh_Menu_Item` hides it
    // again.
    item.SetVisible(permitted);
    if (permitted) item.Show_Menu_father();
  });
}

// ---- Building

void o_main_menu::Assign_From_OrvaneMenu(const O_OrvaneMenu_basic* Main_Menu_basic) {
  if (!Main_Menu_basic) return;
  FId = Main_Menu_basic->Id;
  FModule_Id = Main_Menu_basic->module_id;
  F_sub_menu_id = Main_Menu_basic->sub_menu_id;
  // Any other kind of design-time menu gives a null pointer here: its ids are taken, but no items
  // are built. Items already in this menu are kept and the new ones join them.
  const auto* menu = dynamic_cast<const O_OrvaneMenu*>(Main_Menu_basic);
  if (menu) {
    int counter = 1;
    const O_OrvaneMenuItem& root = menu->Items();
    for (int p = 1; p <= root.Count(); ++p) {
      const O_OrvaneMenuItem* design = root.GetItem(p - 1);
      if (!design->Visible) continue;
      std::unique_ptr<O_Menu_Item> item = Create_Menu_Item();
      item->Assign_From_OrvaneMenu(design, counter);
      // Set after the fill, which resets the order to -1. `p` counts hidden design-time items too,
      // so with the second of three hidden the orders are 1 and 3.
      item->SetOrder(p);
      item->Assign_Caption();
      Insert_Menu(std::move(item));
    }
  }
  // Gives the numbers that leave out separators and items hidden by their dictionary.
  Adjust_menus_Order_List();
}

namespace {
// Does not own the menu; the destructor of `o_main_menu` sets it back to null when the active menu
// is freed.
o_main_menu* g_active_main_menu = nullptr;
}  // namespace

o_main_menu* Active_Main_Menu() { return g_active_main_menu; }
void Set_Active_Main_Menu(o_main_menu* menu) { g_active_main_menu = menu; }

}  // namespace vdo
