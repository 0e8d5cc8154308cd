// The keyboard's layout group: which group a language asks for among the
// user's layouts, as a table; a mask edit switching its language on a
// private X display whose keyboard holds the layouts setxkbmap gave it; with
// one layout, and without a display, nothing changes.
#include "platform/keyboard_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <memory>

#include "controls/edits/mask_edit.h"
#include "controls/services/key_table.h"
#include "kit/xvfb_display.h"
#include "session/platform.h"

namespace vdo {
namespace {

// An application object on Qt's offscreen platform for the tests that make
// widgets or key events; none when one exists already.
std::unique_ptr<QApplication> Offscreen_Application() {
  if (QApplication::instance() != nullptr) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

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

TEST(Keyboard_Layout, AMaskEditSwitchingLanguageLocksThatLanguagesGroup) {
  // The edit is a widget: an application object on Qt's offscreen platform
  // carries it; the keyboard is the private X server's.
  const std::unique_ptr<QApplication> app = Offscreen_Application();
  testing_x::Xvfb_Display x;
  if (!x.ok()) GTEST_SKIP() << "no Xvfb here";
  // What the program installs on X, aimed at this display.
  Set_Keyboard_Layout_Handler([&x](const std::string& layout_name) { Lock_Keyboard_Layout(x.name(), layout_name); });
  struct Case {
    const char* layouts;
    int arabic_group;  // the locked group once the edit reads Arabic
    int latin_group;   // and once it reads English again
  };
  // One server for all: each case starts on the first group, the one the
  // case before left locked.
  const Case cases[] = {
      {"us", 0, 0},     // one layout: the keyboard stays as it is
      {"us,de", 0, 0},  // no Arabic layout among them: likewise
      {"us,ara", 1, 0},
      {"ara,us", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layouts);
    ASSERT_TRUE(x.set_layouts(c.layouts)) << "setxkbmap failed";
    ASSERT_EQ(Keyboard_Group(x.name()), 0);
    O_CustomMaskEdit edit;
    edit.SetLanguage(LATIN);
    edit.SetLanguage(ARABIC);
    EXPECT_EQ(Keyboard_Group(x.name()), c.arabic_group);
    edit.SetLanguage(LATIN);
    EXPECT_EQ(Keyboard_Group(x.name()), c.latin_group);
  }
  Set_Keyboard_Layout_Handler(nullptr);
}

TEST(Keyboard_Layout, AHotKeyReadsAsTheLatinLetterOfItsKeyInAnyGroup) {
  testing_x::Xvfb_Display x;
  if (!x.ok()) GTEST_SKIP() << "no Xvfb here";
  // The X keycodes of the keys marked L, A and 1 (evdev, as setxkbmap sets).
  constexpr unsigned kKey_L = 46, kKey_A = 38, kKey_1 = 10, kKey_Space = 65;
  for (const char* layouts : {"us,ara", "ara,us", "us"}) {
    SCOPED_TRACE(layouts);
    ASSERT_TRUE(x.set_layouts(layouts)) << "setxkbmap failed";
    EXPECT_EQ(Latin_Key_Of(x.name(), kKey_L), 'L');
    EXPECT_EQ(Latin_Key_Of(x.name(), kKey_A), 'A');
    EXPECT_EQ(Latin_Key_Of(x.name(), kKey_1), '1');
    EXPECT_EQ(Latin_Key_Of(x.name(), kKey_Space), 0);
  }
  EXPECT_EQ(Latin_Key_Of(":65000", kKey_L), 0);

  // With the Arabic group locked the window system reports Alt+L as Alt and
  // the letter meem (U+0645) on the key's scan code: it reads as Alt+L, as
  // the screens' language toggle expects. Without a scan code (an event the
  // program made) or without Alt or Ctrl the key stays as it came.
  const std::unique_ptr<QApplication> app = Offscreen_Application();
  ASSERT_TRUE(x.set_layouts("us,ara"));
  ASSERT_EQ(Lock_Keyboard_Layout(x.name(), kArabic_Layout_Name), Keyboard_Lock::locked);
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", x.name().c_str(), 1);
  struct Case {
    Qt::KeyboardModifiers modifiers;
    unsigned scan_code;
    int key;
  };
  const Case cases[] = {
      {Qt::AltModifier, kKey_L, 'L'},
      {Qt::ControlModifier, kKey_L, 'L'},
      {Qt::AltModifier, 0, 0},
      {Qt::NoModifier, kKey_L, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modifiers.toInt() << " scan code " << c.scan_code);
    const QKeyEvent event(QEvent::KeyPress, 0x0645, c.modifiers, c.scan_code, 0x5e5, 0, QString(QChar(0x0645)));
    EXPECT_EQ(Virtual_Key_Of(event).key, c.key);
  }
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace vdo
