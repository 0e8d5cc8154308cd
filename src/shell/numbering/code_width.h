// The width of a dictionary's codes as the code-format screen computes it
// from what the user typed: either up to nine level widths, or the widths of
// the segment rows. Plain functions, so that the rules are checked without a
// window.
//
//   levels     the widths from level 1 up to (not including) the first level
//              of width 0, plus one position per level after the first when
//              the code has a separator;
//   segments   the rounded sum of the rows' widths; with a separator one
//              position between every two rows, less one when the last row
//              names no dictionary (the empty row the grid keeps for typing).
#pragma once

#include <string>
#include <vector>

#include "core/status.h"

namespace vdo {

// The number of level controls of the screen.
inline constexpr int kLevel_Controls = 9;
// A maximum width below this is shown as this.
inline constexpr int kMin_Shown_Max_Width = 20;

int Levels_Code_Width(const std::vector<int>& levels, bool has_separator);

// One segment row: its width and whether it names a related dictionary.
struct T_Segment_Width {
  long double width = 0;
  bool has_dict = false;
};
int Segments_Code_Width(const std::vector<T_Segment_Width>& rows, bool has_separator);

// 0 when the filled levels have no empty level below any of them, else
// kErr_Empty_Middle_Level.
int Check_Levels(const std::vector<int>& levels);

// 0, or kErr_Mask_Above_Width when the trimmed mask is longer than the width.
int Check_Edit_Mask(const std::string& mask, int width);

}  // namespace vdo
