// Collections of definition items: the ordered, owned items a definition
// component carries (dictionary items, messages, captions, linked modules,
// concurrency entries). A collection knows the component that owns it.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

namespace vdo {

// `Item` is default-constructible and has `Assign(const Item&)`.
template <typename Item, typename Owner>
class O_Collection {
 public:
  explicit O_Collection(Owner* owner = nullptr) : F_Owner(owner) {}
  O_Collection(const O_Collection&) = delete;
  O_Collection& operator=(const O_Collection&) = delete;

  Owner* GetOwner() const { return F_Owner; }
  int Count() const { return static_cast<int>(f_items.size()); }
  // Appends a new item with its defaults.
  Item* Add() {
    f_items.push_back(std::make_unique<Item>());
    return f_items.back().get();
  }
  // The item at 0..Count-1; std::out_of_range otherwise.
  Item* GetItem(int index) const { return f_items.at(index).get(); }
  // The item at the index takes the values of `item`.
  void SetItem(int index, const Item& item) { f_items.at(index)->Assign(item); }
  // Replaces the items by copies of the other collection's.
  void Assign(const O_Collection& other) {
    if (&other == this) return;
    f_items.clear();
    for (const auto& item : other.f_items) Add()->Assign(*item);
  }
  void Clear() { f_items.clear(); }

 private:
  Owner* F_Owner;
  std::vector<std::unique_ptr<Item>> f_items;
};

}  // namespace vdo
