// An index of numbered items by their ids without a copy of the ids: an
// open-addressing table of item numbers, the ids read through the caller's
// `id_of(number)` (a std::string_view into the caller's own storage), so a
// lookup costs 4 to 8 bytes per item instead of a hash node with a copied
// string. The table holds the first number of each id; it never grows by
// itself: `Reset` sizes it for the count the caller will insert.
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
    for (std::size_t at = first_slot(id);; at = next_slot(at)) {
      const std::uint32_t slot = f_slots[at];
      if (slot == 0) return kNone;
      if (id_of(static_cast<int>(slot - 1)) == id) return static_cast<int>(slot - 1);
    }
  }
  // Adds the number under its id unless the id is there; whether it was
  // added. The table must have room (`Used() < Capacity()`).
  template <class Id_Of>
  bool Insert(int number, const Id_Of& id_of) {
    const std::string_view id = id_of(number);
    for (std::size_t at = first_slot(id);; at = next_slot(at)) {
      const std::uint32_t slot = f_slots[at];
      if (slot == 0) {
        f_slots[at] = static_cast<std::uint32_t>(number) + 1;
        ++f_used;
        return true;
      }
      if (id_of(static_cast<int>(slot - 1)) == id) return false;
    }
  }

 private:
  // The hash scaled to the table's size (any size, not only powers of two).
  std::size_t first_slot(std::string_view id) const {
    const auto hash = static_cast<unsigned __int128>(std::hash<std::string_view>{}(id) * 0x9E3779B97F4A7C15ULL);
    return static_cast<std::size_t>((hash * f_slots.size()) >> 64);
  }
  std::size_t next_slot(std::size_t at) const { return at + 1 == f_slots.size() ? 0 : at + 1; }

  std::vector<std::uint32_t> f_slots;  // number + 1; 0 is free
  std::size_t f_used = 0;
};

}  // namespace vdo
