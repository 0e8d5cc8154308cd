// The buffers of a run found by id for rows that arrive grouped by id, as
// the run's grouped queries give them: the buffers are sorted by id once,
// and each id is looked for from where the one before was found (a step
// that doubles until it passes the id), or from the start when it lies
// before that place. Rows in id order then cost a step or two each; any
// other order is still found, by a search.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "distribution/core/distr_records.h"

namespace vdo {

class O_Distr_Id_Walk {
 public:
  explicit O_Distr_Id_Walk(std::vector<C_Distr_Buffer*> buffers);

  // Calls `apply` with every buffer of the id (none when there is none).
  template <class Apply>
  void Each(std::string_view id, Apply&& apply) {
    std::size_t at = find(id);
    for (; at < f_by_id.size() && f_by_id[at]->Distr_Id.view() == id; ++at) apply(*f_by_id[at]);
    f_cursor = at;
  }
  // The next id is looked for from the start.
  void Restart() { f_cursor = 0; }

 private:
  // The place of the first buffer whose id is not below `id`.
  std::size_t find(std::string_view id) const;
  std::vector<C_Distr_Buffer*> f_by_id;
  std::size_t f_cursor = 0;
};

}  // namespace vdo
