// Design-time menu trees: editing, radio rules and reading.
#include "modules/menus.h"

#include <stdexcept>
#include <utility>

namespace vdo {

namespace {

// Builds and edits trees of menu entries and fills them from a definition object. Each item owns
// its sons and points back to its father; `Insert` and `Delete` keep both sides in step, and `Add`
// and `Remove` go through them. The setters for the checked, radio and group values share one rule
// that leaves a single checked radio entry per father and group. The rule needs a father, so the
// reader adds an entry to the tree before setting these values.
[[noreturn]] void index_error() { throw std::logic_error("Index Error"); }

}  // namespace

O_OrvaneMenuItem::~O_OrvaneMenuItem() = default;

// The range is tested before the cast, because a negative index would turn into a huge unsigned
// one.
O_OrvaneMenuItem* O_OrvaneMenuItem::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) index_error();
  return FItems[static_cast<std::size_t>(Index)].get();
}

// Looks for the same object, not for an equal one, so null gives -1.
int O_OrvaneMenuItem::IndexOf(const O_OrvaneMenuItem* Item) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == Item) return i;
  return -1;
}

// The father is tested before the index. An item refused for its father is released, since
// destroying it here would leave that father with a dangling pointer; one refused for its index is
// freed with the argument. `Item` must not be null.
void O_OrvaneMenuItem::Insert(int Index, std::unique_ptr<O_OrvaneMenuItem> Item) {
  if (Item->FParent != nullptr) {
    // The item stays where it is: its father owns it.
    static_cast<void>(Item.release());
    throw std::logic_error("Error ReInserted");
  }
  if (Index < 0 || Index > Count()) index_error();
  Item->FParent = this;
  FItems.insert(FItems.begin() + Index, std::move(Item));
}

O_OrvaneMenuItem* O_OrvaneMenuItem::Add(std::unique_ptr<O_OrvaneMenuItem> Item) {
  // The raw pointer is taken first because the move empties `Item`.
  O_OrvaneMenuItem* added = Item.get();
  Insert(Count(), std::move(Item));
  return added;
}

std::unique_ptr<O_OrvaneMenuItem> O_OrvaneMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) index_error();
  std::unique_ptr<O_OrvaneMenuItem> taken = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  // With the father cleared, the item and its sons can be inserted elsewhere; otherwise `Insert`
  // would refuse it.
  taken->FParent = nullptr;
  return taken;
}

std::unique_ptr<O_OrvaneMenuItem> O_OrvaneMenuItem::Remove(const O_OrvaneMenuItem* Item) {
  const int index = IndexOf(Item);
  if (index < 0) throw std::logic_error("Menu ITem Not Found");
  return Delete(index);
}

bool O_OrvaneMenuItem::Swap(int Index1, int Index2) {
  if (Index1 == Index2 || Count() == 0) return false;
  const auto valid = [this](int i) { return i >= 0 && i < Count() && i <= 255; };
  if (!valid(Index1) || !valid(Index2)) return false;
  std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
  return true;
}

// Does nothing for an item without a father, and `Insert` does not call it, so an item checked
// beforehand leaves its new siblings as they are. Siblings are changed through the field, not the
// setter, so no further calls follow.
void O_OrvaneMenuItem::turn_siblings_off() {
  if (!FRadioItem || !FChecked || FParent == nullptr) return;
  for (const auto& sibling : FParent->FItems)
    if (sibling.get() != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
      sibling->FChecked = false;
}

void O_OrvaneMenuItem::SetChecked(bool v) {
  FChecked = v;
  turn_siblings_off();
}

void O_OrvaneMenuItem::SetRadioItem(bool v) {
  FRadioItem = v;
  turn_siblings_off();
}

// A checked radio entry moved from group 1 to group 2 unchecks the one checked in group 2.
void O_OrvaneMenuItem::SetGroupIndex(std::uint8_t v) {
  FGroupIndex = v;
  turn_siblings_off();
}

O_OrvaneMenu::O_OrvaneMenu() : FItems(std::make_unique<O_OrvaneMenuItem>()) { FItems->FMenu = this; }

// ---------------------------------------------------------------------------
// Reading

namespace {

void read_items(Def_Object& object, O_OrvaneMenuItem& father) {
  for (Def_Object& o : object.objects("Items")) {
    auto item = std::make_unique<O_OrvaneMenuItem>();
    O_OrvaneMenuItem& it = *item;
    o.text("Name", it.Name);
    o.enumeration("Break", it.Break);
    o.text("ACaption", it.ACaption);
    o.text("LCaption", it.LCaption);
    o.text("Caption_id", it.Caption_id);
    o.boolean("Default", it.Default);
    o.boolean("Enabled", it.Enabled);
    // Shared by the numeric keys, each read only when present, so an absent key leaves the
    // member's default.
    int number = 0;
    if (o.has("HelpContext")) {
      o.integer("HelpContext", number);
      it.HelpContext = static_cast<std::uint32_t>(number);
    }
    o.text("Hint", it.Hint);
    if (o.has("ShortCut")) {
      o.integer("ShortCut", number);
      // Tested before narrowing, as 65536 would otherwise become 0.
      if (number < 0 || number > 0xFFFF) o.fail("ShortCut", "0 to 65535 is required");
      it.ShortCut = static_cast<std::uint16_t>(number);
    }
    o.boolean("Visible", it.Visible);
    o.text("Id", it.Id);
    o.text("Form_id", it.Form_id);
    o.enumeration("Access_Type", it.Access_Type);
    o.text("Form_Param", it.Form_Param);
    o.text("Dict_Id", it.Dict_Id);
    o.text("Group_Id", it.Group_Id);
    o.logic("InBar", it.InBar);
    o.logic("HasIcon", it.HasIcon);
    // The item itself does not move in memory, only its ownership.
    O_OrvaneMenuItem* added = father.Add(std::move(item));
    // Radio rules apply as stored entries arrive, in order.
    if (o.has("GroupIndex")) {
      o.integer("GroupIndex", number);
      if (number < 0 || number > 255) o.fail("GroupIndex", "0 to 255 is required");
      added->SetGroupIndex(static_cast<std::uint8_t>(number));
    }
    bool flag = false;
    if (o.has("RadioItem")) {
      o.boolean("RadioItem", flag);
      added->SetRadioItem(flag);
    }
    if (o.has("Checked")) {
      o.boolean("Checked", flag);
      added->SetChecked(flag);
    }
    // The sons are read before `finish`, which closes the work on this entry.
    read_items(o, *added);
    o.finish();
  }
}

}  // namespace

std::unique_ptr<O_Component> Read_Menu_Component(Def_Object& object) {
  auto menu = std::make_unique<O_OrvaneMenu>();
  object.text("Id", menu->Id);
  object.boolean("AutoMerge", menu->AutoMerge);
  object.text("module_id", menu->module_id);
  object.text("sub_menu_id", menu->sub_menu_id);
  // The root is not read from the definition; it only holds the top-level entries as its sons.
  read_items(object, menu->Items());
  return menu;
}

}  // namespace vdo
