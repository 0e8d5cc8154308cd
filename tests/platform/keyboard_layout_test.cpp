// The keyboard's layout group: which group a language asks for among the
// user's layouts, as a table; on a private X display whose keyboard has one
// layout, and without a display, nothing changes.
#include "platform/keyboard_layout.h"

#include <gtest/gtest.h>

#include "kit/xvfb_display.h"

namespace vdo {
namespace {

TEST(Keyboard_Layout, TheGroupOfTheLanguageAmongTheLayouts) {
  struct Case {
    std::vector<std::string> layouts;
    const char* asked;
    int group;
  };
  const Case cases[] = {
      {{"us", "ara"}, kArabic_Layout_Name, 1},
      {{"us", "ara"}, kLatin_Layout_Name, 0},
      {{"ara", "us"}, kLatin_Layout_Name, 1},
      {{"ara", "us"}, kArabic_Layout_Name, 0},
      {{"fr", "de", "ara"}, kArabic_Layout_Name, 2},
      {{"fr", "de", "ara"}, kLatin_Layout_Name, 0},
      {{"us"}, kArabic_Layout_Name, -1},
      {{"ara"}, kLatin_Layout_Name, -1},
      {{}, kLatin_Layout_Name, -1},
      {{"us", "ara"}, "00000407", -1},
      // XKB holds four groups: a fifth layout is out of reach.
      {{"us", "fr", "de", "it", "ara"}, kArabic_Layout_Name, -1},
  };
  for (const Case& c : cases) {
    std::string layouts;
    for (const std::string& l : c.layouts) layouts += l + ",";
    SCOPED_TRACE(layouts + " " + c.asked);
    EXPECT_EQ(Keyboard_Group_For(c.layouts, c.asked), c.group);
  }
}

TEST(Keyboard_Layout, OneLayoutOrNoDisplayChangesNothing) {
  EXPECT_EQ(Lock_Keyboard_Layout(":65000", kArabic_Layout_Name), Keyboard_Lock::no_display);
  EXPECT_EQ(Keyboard_Group(":65000"), -1);
  testing_x::Xvfb_Display x;
  if (!x.ok()) GTEST_SKIP() << "no Xvfb here";
  // The server's own keyboard has the one layout "us".
  EXPECT_EQ(Lock_Keyboard_Layout(x.name(), kArabic_Layout_Name), Keyboard_Lock::unchanged);
  EXPECT_EQ(Keyboard_Group(x.name()), 0);
}

}  // namespace
}  // namespace vdo
