// Buffers found by id from a moving place.
#include "distribution/network/id_walk.h"

#include <algorithm>

namespace vdo {

O_Distr_Id_Walk::O_Distr_Id_Walk(std::size_t count, const std::function<C_Distr_Buffer*(std::size_t)>& buffer_of) {
  f_by_id.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    C_Distr_Buffer* buffer = buffer_of(i);
    f_by_id.push_back({Id_Prefix(buffer->Distr_Id.view()), buffer});
  }
  std::sort(f_by_id.begin(), f_by_id.end(), [](const T_Place& x, const T_Place& y) {
    return x.prefix != y.prefix ? x.prefix < y.prefix : x.buffer->Distr_Id.view() < y.buffer->Distr_Id.view();
  });
}

std::size_t O_Distr_Id_Walk::find(std::string_view id, std::uint64_t prefix) const {
  const auto before = [prefix](const T_Place& x, std::string_view id) {
    return x.prefix != prefix ? x.prefix < prefix : x.buffer->Distr_Id.view() < id;
  };
  const auto begin = f_by_id.begin();
  const auto end = f_by_id.end();
  const auto at = begin + static_cast<std::ptrdiff_t>(std::min(f_cursor, f_by_id.size()));
  // At or before the place: the place itself when the buffer before it is
  // below the id, else a search of what lies before.
  if (at == end || !before(*at, id)) {
    if (at == begin || before(*(at - 1), id)) return static_cast<std::size_t>(at - begin);
    return static_cast<std::size_t>(std::lower_bound(begin, at, id, before) - begin);
  }
  // After it: double the step until it passes the id, then search that step.
  auto low = at;
  std::size_t step = 1;
  while (static_cast<std::size_t>(end - low) > step && before(*(low + static_cast<std::ptrdiff_t>(step)), id)) {
    low += static_cast<std::ptrdiff_t>(step);
    step *= 2;
  }
  const auto high = static_cast<std::size_t>(end - low) > step ? low + static_cast<std::ptrdiff_t>(step) + 1 : end;
  return static_cast<std::size_t>(std::lower_bound(low, high, id, before) - begin);
}

}  // namespace vdo
