// Plain rules of the grid's rows.
#include "grids/model/row_rules.h"

#include "core/text.h"

namespace vdo {

int Next_Usable_Row(int row, int step, int count, const std::function<bool(int)>& usable) {
  int probe = row + step;
  // Without this a step of 0 would probe the same row for ever. From row 3, step 0 probes 3, 4, 5;
  // step -1 probes 2, 1 and then answers -1.
  const int stride = step == 0 ? 1 : step;
  while (probe >= 1 && probe <= count) {
    if (usable(probe)) return probe;
    probe += stride;
  }
  return -1;
}

std::vector<int> Empty_Test_Positions(const std::vector<bool>& is_counter) {
  std::vector<int> positions;
  // The limit is on positions, not on columns kept: a counter at 0 leaves 1 to 4.
  for (int i = 0; i < 5 && i < static_cast<int>(is_counter.size()); ++i)
    if (!is_counter[static_cast<std::size_t>(i)]) positions.push_back(i);
  return positions;
}

bool Key_Text_Names(const std::string& key_col_ids, const std::string& col_id) {
  if (col_id.empty()) return false;
  return Pos_Text(col_id, key_col_ids) > 0;
}

}  // namespace vdo
