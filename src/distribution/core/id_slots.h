// An index of numbered items by their ids without a copy of the ids: an
// open-addressing table of item numbers, the ids read through the caller's
// `id_of(number)` (a std::string_view into the caller's own storage), so a
// lookup costs 4 to 8 bytes per item instead of a hash node with a copied
// string. The table holds the first number of each id; it never grows by
// itself: `Reset` sizes it for the count the caller will insert.
//
// While every number stays below 2^24 - 1, each slot keeps eight bits of
// its id's hash in its top byte: a probe passes a slot whose bits differ
// without reading its id, which lies in the caller's records, far apart in
// memory for a large network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vdo {

class O_Id_Slots {
 public:
  static constexpr int kNone = -1;

  // Empties the table and sizes it for up to `count` ids (load at most 3/4).
  void Reset(std::size_t count) {
    f_slots.assign(count + count / 3 + 16, 0);
    f_used = 0;
    f_tagged = true;
  }
  // Frees the table.
  void Clear() {
    std::vector<std::uint32_t>().swap(f_slots);
    f_used = 0;
  }
  std::size_t Capacity() const { return f_slots.size() * 3 / 4; }
  std::size_t Used() const { return f_used; }

  // The number of the id; kNone.
  template <class Id_Of>
  int Find(std::string_view id, const Id_Of& id_of) const {
    if (f_slots.empty()) return kNone;
    const std::size_t hash = hash_of(id);
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t at = first_slot(hash);; at = next_slot(at)) {
      const std::uint32_t slot = f_slots[at];
      if (slot == 0) return kNone;
      if ((slot & ~number_mask()) != tag) continue;
      const int number = static_cast<int>((slot & number_mask()) - 1);
      if (id_of(number) == id) return number;
    }
  }
  // Adds the number under its id unless the id is there; whether it was
  // added. The table must have room (`Used() < Capacity()`).
  template <class Id_Of>
  bool Insert(int number, const Id_Of& id_of) {
    if (f_tagged && static_cast<std::size_t>(number) + 1 >= kTagged_Limit) untag();
    const std::string_view id = id_of(number);
    const std::size_t hash = hash_of(id);
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t at = first_slot(hash);; at = next_slot(at)) {
      const std::uint32_t slot = f_slots[at];
      if (slot == 0) {
        f_slots[at] = tag | (static_cast<std::uint32_t>(number) + 1);
        ++f_used;
        return true;
      }
      if ((slot & ~number_mask()) == tag && id_of(static_cast<int>((slot & number_mask()) - 1)) == id) return false;
    }
  }

 private:
  static constexpr std::size_t kTagged_Limit = std::size_t{1} << 24;

  static std::size_t hash_of(std::string_view id) { return std::hash<std::string_view>{}(id) * 0x9E3779B97F4A7C15ULL; }
  // The hash scaled to the table's size (any size, not only powers of two):
  // its high bits.
  std::size_t first_slot(std::size_t hash) const {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * f_slots.size()) >> 64);
  }
  // The slot's bits above its number: eight low bits of the hash, or none.
  std::uint32_t tag_of(std::size_t hash) const { return f_tagged ? static_cast<std::uint32_t>(hash & 0xFF) << 24 : 0; }
  std::uint32_t number_mask() const { return f_tagged ? 0x00FFFFFFU : 0xFFFFFFFFU; }
  // A number too large for the tag's room: the slots keep numbers alone
  // (where a slot lies does not depend on its tag).
  void untag() {
    for (std::uint32_t& slot : f_slots) slot &= number_mask();
    f_tagged = false;
  }
  std::size_t next_slot(std::size_t at) const { return at + 1 == f_slots.size() ? 0 : at + 1; }

  std::vector<std::uint32_t> f_slots;  // the tag and number + 1; 0 is free
  std::size_t f_used = 0;
  bool f_tagged = true;
};

}  // namespace vdo
