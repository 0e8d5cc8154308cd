// Buffers found by id from a moving place.
#include "distribution/network/id_walk.h"

#include <algorithm>

namespace vdo {
namespace {

bool before(const C_Distr_Buffer* x, std::string_view id) { return x->Distr_Id.view() < id; }

}  // namespace

O_Distr_Id_Walk::O_Distr_Id_Walk(std::vector<C_Distr_Buffer*> buffers) : f_by_id(std::move(buffers)) {
  std::sort(f_by_id.begin(), f_by_id.end(),
            [](const C_Distr_Buffer* x, const C_Distr_Buffer* y) { return x->Distr_Id.view() < y->Distr_Id.view(); });
}

std::size_t O_Distr_Id_Walk::find(std::string_view id) const {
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
