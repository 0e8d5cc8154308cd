// The code widths and checks of the code-format screen, without a window:
// level widths with and without a separator, segment rows with the empty
// row the grid keeps, the empty level in the middle, the edit mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/numbering/code_width.h"

namespace vdo {
namespace {

TEST(Numbering_Width, LevelsAddUpToTheFirstEmptyLevelWithOnePlacePerSeparator) {
  struct Case {
    const char* what;
    std::vector<int> levels;
    bool separator;
    int width;
    int check;
  };
  const Case cases[] = {
      {"2, 3, 0 with a separator", {2, 3, 0, 0, 0, 0, 0, 0, 0}, true, 6, 0},
      {"2, 3, 0 without", {2, 3, 0, 0, 0, 0, 0, 0, 0}, false, 5, 0},
      {"one level", {7, 0, 0, 0, 0, 0, 0, 0, 0}, true, 7, 0},
      {"nine levels", {1, 1, 1, 1, 1, 1, 1, 1, 1}, true, 17, 0},
      {"2, 0, 3: an empty level in the middle", {2, 0, 3, 0, 0, 0, 0, 0, 0}, true, 2, kErr_Empty_Middle_Level},
      {"only the last level", {0, 0, 0, 0, 0, 0, 0, 0, 4}, false, 0, kErr_Empty_Middle_Level},
      {"nothing", {0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The width is the sum of the levels before the first empty one, plus one place between
    // neighbours when a separator is used: 2 + 3 + 1 = 6, or 5 without it. Nine levels of 1 give 9
    // + 8 separators = 17. For 2, 0, 3 the sum stops at the gap and stays 2.
    EXPECT_EQ(Levels_Code_Width(c.levels, c.separator), c.width);
    // A level counts as an empty middle only if a filled level follows it, so nine zeros pass
    // while a lone last level is refused.
    EXPECT_EQ(Check_Levels(c.levels), c.check);
  }
}

TEST(Numbering_Width, SegmentsSumTheirRowsWithSeparatorsBetweenNamedRows) {
  struct Case {
    const char* what;
    std::vector<T_Segment_Width> rows;
    bool separator;
    int width;
  };
  const Case cases[] = {
      {"2, 3, 4 and the empty row, \"/\"", {{2, true}, {3, true}, {4, true}, {0, false}}, true, 11},
      {"2, 3, 4 and the empty row, no separator", {{2, true}, {3, true}, {4, true}, {0, false}}, false, 9},
      {"2, 3, 4 all named, \"/\"", {{2, true}, {3, true}, {4, true}}, true, 11},
      {"fractions round", {{2.4L, true}, {2.4L, true}}, false, 5},
      {"no rows", {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only named rows earn a separator: 2 + 3 + 4 with two separators is 11, with or without the
    // unnamed row. Rounding comes after the sum, as 2.4 + 2.4 = 4.8 gives 5, where rounding each
    // row first would give 4.
    EXPECT_EQ(Segments_Code_Width(c.rows, c.separator), c.width);
  }
}

TEST(Numbering_Width, AMaskLongerThanTheWidthIsRefused) {
  // The dash takes a place like any digit, so this mask is exactly six long and a mask equal to
  // the width passes.
  EXPECT_EQ(Check_Edit_Mask("999-99", 6), 0);
  EXPECT_EQ(Check_Edit_Mask("  999-99  ", 6), 0) << "blanks around the mask do not count";
  EXPECT_EQ(Check_Edit_Mask("999-999", 6), kErr_Mask_Above_Width);
  EXPECT_EQ(Check_Edit_Mask("", 0), 0);
}

}  // namespace
}  // namespace vdo
