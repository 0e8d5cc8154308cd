// Code widths of the code-format screen (see code_width.h).
#include "shell/numbering/code_width.h"

#include <cmath>

#include "core/text.h"

namespace vdo {

// Computes code widths and checks typed levels and masks, keeping no state. Levels {3, 2, 0, 4}
// with a separator give 3 + (2 + 1) = 6, as the first zero ends the count.
int Levels_Code_Width(const std::vector<int>& levels, bool has_separator) {
  int width = 0;
  for (std::size_t i = 0; i < levels.size() && levels[i] > 0; ++i) width += levels[i] + (i > 0 && has_separator ? 1 : 0);
  return width;
}

int Segments_Code_Width(const std::vector<T_Segment_Width>& rows, bool has_separator) {
  long double sum = 0;
  for (const T_Segment_Width& row : rows) sum += row.width;
  int width = static_cast<int>(std::llround(sum));
  // Rows of 3 and 4 plus the empty typing row give 7 + 2 - 1 = 8 with a separator.
  if (has_separator && !rows.empty()) {
    width += static_cast<int>(rows.size()) - 1;
    if (!rows.back().has_dict) width -= 1;
  }
  return width;
}

int Check_Levels(const std::vector<int>& levels) {
  bool seen_filled = false;
  // Read from the last level up: {3, 0, 2} is refused, {3, 2, 0} passes.
  for (std::size_t i = levels.size(); i-- > 0;) {
    if (levels[i] > 0) seen_filled = true;
    else if (seen_filled) return kErr_Empty_Middle_Level;
  }
  return 0;
}

int Check_Edit_Mask(const std::string& mask, int width) {
  return width < static_cast<int>(Trim_Text(mask).size()) ? kErr_Mask_Above_Width : 0;
}

}  // namespace vdo
