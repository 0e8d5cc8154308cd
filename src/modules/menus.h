// Design-time menus: the menu trees a module's data module carries, pure
// data (captions in both languages, the screen each entry opens, its
// parameter, dictionary, access type and flags). The shell builds its
// run-time menus from them.
//
// An item owns its sons; the menu owns its root item, whose sons are the
// top-level entries. The tree operations throw std::logic_error with the
// texts "Index Error", "Error ReInserted" and "Menu ITem Not Found": they
// mark programming errors in code that builds trees.
//
// Definition keys:
//   O_OrvaneMenu   Id, AutoMerge, module_id, sub_menu_id, "Items": [item]
//   item           Name, Break, ACaption, LCaption, Caption_id, Checked,
//                  Default, Enabled, GroupIndex, HelpContext, Hint,
//                  RadioItem, ShortCut, Visible, Id, Form_id, Access_Type,
//                  Form_Param, Dict_Id, Group_Id, InBar, HasIcon,
//                  "Items": [item] (its sons, in order)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "modules/definition.h"

namespace vdo {

enum TMenuBreak : std::uint8_t { mbNone, mbBreak, mbBarBreak };
template <>
struct enum_info<TMenuBreak> {
  static constexpr std::string_view joined_names = "mbNone, mbBreak, mbBarBreak";
};

class O_OrvaneMenu;

class O_OrvaneMenuItem {
 public:
  O_OrvaneMenuItem() = default;
  O_OrvaneMenuItem(const O_OrvaneMenuItem&) = delete;
  O_OrvaneMenuItem& operator=(const O_OrvaneMenuItem&) = delete;
  ~O_OrvaneMenuItem();

  std::string Name;
  TMenuBreak Break = mbNone;
  std::string ACaption;
  std::string LCaption;
  std::string Caption_id;
  bool Default = false;
  bool Enabled = true;
  std::uint32_t HelpContext = 0;
  std::string Hint;
  std::uint16_t ShortCut = 0;
  bool Visible = true;
  std::string Id;
  std::string Form_id;
  T_Access_Type Access_Type = ALL_ACCESS;
  std::string Form_Param;
  std::string Dict_Id;
  std::string Group_Id;
  // No value until set (every stored entry sets them).
  T_Logic InBar = '\0';
  T_Logic HasIcon = '\0';

  // Setting Checked on a radio entry, or making a checked entry a radio
  // entry, unchecks the other radio entries of the same father and group.
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool v);
  std::uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(std::uint8_t v);

  O_OrvaneMenuItem* Parent() const { return FParent; }
  // Set on a menu's root item only.
  O_OrvaneMenu* Menu() const { return FMenu; }
  int Count() const { return static_cast<int>(FItems.size()); }

  // The son at the index; "Index Error" when there is none there.
  O_OrvaneMenuItem* GetItem(int Index) const;
  // The son's position; -1 when it is not a son.
  int IndexOf(const O_OrvaneMenuItem* Item) const;
  // Makes the item a son at the index; "Error ReInserted" when it has a
  // father already, "Index Error" for an index outside 0..Count.
  void Insert(int Index, std::unique_ptr<O_OrvaneMenuItem> Item);
  O_OrvaneMenuItem* Add(std::unique_ptr<O_OrvaneMenuItem> Item);
  // Takes the son out and hands it back (father cleared); "Index Error".
  std::unique_ptr<O_OrvaneMenuItem> Delete(int Index);
  // "Menu ITem Not Found" when the item is not a son.
  std::unique_ptr<O_OrvaneMenuItem> Remove(const O_OrvaneMenuItem* Item);
  // Exchanges two sons: false, nothing changed, when the indexes are equal,
  // there are no sons, or either is outside 0..Count-1 or above 255.
  bool Swap(int Index1, int Index2);

 private:
  friend class O_OrvaneMenu;
  // Unchecks the other checked radio entries of the father's group.
  void turn_siblings_off();

  bool FChecked = false;
  bool FRadioItem = false;
  std::uint8_t FGroupIndex = 0;
  O_OrvaneMenuItem* FParent = nullptr;
  O_OrvaneMenu* FMenu = nullptr;
  std::vector<std::unique_ptr<O_OrvaneMenuItem>> FItems;
};

class O_OrvaneMenu_basic : public O_Component {
 public:
  std::string Id = "1";
  bool AutoMerge = false;
  std::string module_id;
  std::string sub_menu_id;
};

class O_OrvaneMenu : public O_OrvaneMenu_basic {
 public:
  O_OrvaneMenu();
  const char* Class_Name() const override { return "O_OrvaneMenu"; }

  // The root; its sons are the top-level entries.
  O_OrvaneMenuItem& Items() { return *FItems; }
  const O_OrvaneMenuItem& Items() const { return *FItems; }

 private:
  std::unique_ptr<O_OrvaneMenuItem> FItems;
};

// Reads a menu component (registered as "O_OrvaneMenu").
std::unique_ptr<O_Component> Read_Menu_Component(Def_Object& object);

}  // namespace vdo
