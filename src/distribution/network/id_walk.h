// The buffers of a run found by id for rows that arrive grouped by id, as
// the run's grouped queries give them: the buffers are sorted by id once,
// and each id is looked for from where the one before was found (a step
// that doubles until it passes the id), or from the start when it lies
// before that place. Rows in id order then cost a step or two each; any
// other order is still found, by a search.
//
// Each place holds the first eight bytes of its buffer's id beside the
// buffer, so that sorting and searching compare those and read the buffer
// only where two ids share them: a network's buffers lie far apart in
// memory, and reading one per comparison costs more than the comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "distribution/core/distr_records.h"

namespace vdo {

// The first eight bytes of an id as a number that orders as the bytes do
// (unsigned, shorter first): equal numbers leave the rest to compare.
inline std::uint64_t Id_Prefix(std::string_view id) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < id.size() ? static_cast<unsigned char>(id[i]) : 0U);
  return prefix;
}

class O_Distr_Id_Walk {
 public:
  // The buffers 0 to count - 1 as `buffer_of` gives them.
  O_Distr_Id_Walk(std::size_t count, const std::function<C_Distr_Buffer*(std::size_t)>& buffer_of);

  // Calls `apply` with every buffer of the id (none when there is none).
  template <class Apply>
  void Each(std::string_view id, Apply&& apply) {
    const std::uint64_t prefix = Id_Prefix(id);
    std::size_t at = find(id, prefix);
    for (; at < f_by_id.size() && f_by_id[at].prefix == prefix && f_by_id[at].buffer->Distr_Id.view() == id; ++at)
      apply(*f_by_id[at].buffer);
    f_cursor = at;
  }
  // The next id is looked for from the start.
  void Restart() { f_cursor = 0; }

 private:
  struct T_Place {
    std::uint64_t prefix;
    C_Distr_Buffer* buffer;
  };
  // The place of the first buffer whose id is not below `id`.
  std::size_t find(std::string_view id, std::uint64_t prefix) const;
  std::vector<T_Place> f_by_id;
  std::size_t f_cursor = 0;
};

}  // namespace vdo
