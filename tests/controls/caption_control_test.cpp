// The caption control: the layout of label and edit for each caption
// alignment in both directions, the required marker, and grabs of the
// control in English and Arabic (written to VDO_CONTROLS_GRAB_DIR).
#include "controls/base/caption_control.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/base/published.h"
#include "core/codec.h"
#include "kit/caption_edit.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

TEST(Caption_Control, LayoutByAlignmentAndDirection) {
  // Columns: alignment, direction, then the label's and the edit's bounds
  // (x, y, width, height) in the control and the control's height. The
  // control is 300 x 25 with a caption width of 100, so the edit is 200.
  struct Case {
    const char* name;
    t_caption_align align;
    bool right_to_left;
    QRect label;
    QRect edit;
    int height;
  };
  const Case cases[] = {
      {"beside, left to right", caside, false, {0, 0, 100, 25}, {100, 0, 200, 25}, 25},
      {"beside, right to left", caside, true, {200, 0, 100, 25}, {0, 0, 200, 25}, 25},
      {"on top, left to right: 25 high becomes 40", caTop, false, {0, 0, 300, 17}, {0, 17, 200, 23}, 40},
      {"on top, right to left", caTop, true, {0, 0, 300, 17}, {100, 17, 200, 23}, 40},
      {"below, left to right", cabottom, false, {0, 8, 300, 17}, {0, 0, 200, 8}, 25},
      {"below, right to left", cabottom, true, {0, 8, 300, 17}, {0, 0, 200, 8}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.resize(400, 100);
    Caption_Edit control(&parent);
    control.setGeometry(10, 10, 300, 25);
    control.SetEdit_Width(200);
    ASSERT_EQ(control.Caption_Width(), 100);
    if (c.right_to_left) control.SetLanguage(ARABIC);
    ASSERT_EQ(control.Direction() == 0, c.right_to_left);
    control.Setcaption_align(c.align);
    control.Arrange();
    EXPECT_EQ(control.Label()->geometry(), c.label);
    EXPECT_EQ(control.edit->geometry(), c.edit);
    EXPECT_EQ(control.height(), c.height);
  }
}

TEST(Caption_Control, RequiredMarkerOnlyOnAFrameworkScreen) {
  Test_Screen screen;
  Caption_Edit on_screen(&screen);
  QWidget plain;
  Caption_Edit on_plain(&plain);
  for (Caption_Edit* control : {&on_screen, &on_plain}) {
    control->SetLanguage(LATIN);
    control->Caption().Assign("", "Code");
    control->SetSave_Empty(false);
  }
  EXPECT_EQ(on_screen.Label()->text(), "Code *");
  EXPECT_EQ(on_plain.Label()->text(), "Code");
  on_screen.SetSave_Empty(true);
  EXPECT_EQ(on_screen.Label()->text(), "Code");
}

class Validating_Screen : public Test_Screen {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("CODEValidate", &Validating_Screen::CODEValidate);
      return t;
    }();
    return table;
  }
  void CODEValidate(O_PreControl* sender, T_Logic& ok) {
    validated.push_back(sender->ID());
    ok = kLogicFalse;
  }
  std::vector<std::string> validated;
};

TEST(Caption_Control, ReadFromADefinitionWithItsValidationHandler) {
  Validating_Screen screen;
  auto* control = new Caption_Edit(&screen);
  std::string error;
  ASSERT_EQ(Load_Control_Definition(*control, "code.json", R"({
    "ID": "code", "Width": 300, "Height": 25, "Edit_Width": 200,
    "caption_align": "caTop", "Saved2Table": "1", "OnValidate": "CODEValidate",
    "Ctrl_Mode": "CONTROL_IS_DISPLAYED_NON_STOP"
  })",
                                    &screen, error),
            0)
      << error;
  EXPECT_EQ(control->caption_align(), caTop);
  EXPECT_EQ(control->height(), 40);
  EXPECT_EQ(control->Saved2Table(), kLogicTrue);
  EXPECT_FALSE(control->isEnabled()) << "the loaded mode is shown";
  EXPECT_EQ(control->DoValidate(), kLogicFalse);
  EXPECT_EQ(screen.validated, std::vector<std::string>{"CODE"});
}

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 110; }

// The columns of the image, outside `skip`, that hold dark pixels.
std::vector<int> ink_columns(const QImage& image, const QRect& skip) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    if (x >= skip.left() && x <= skip.right()) continue;
    for (int y = 0; y < image.height(); ++y)
      if (dark(image, x, y)) {
        columns.push_back(x);
        break;
      }
  }
  return columns;
}

// The lowest dark pixel over the glyphs at one end of the ink: the columns
// from that end up to the first gap of three empty columns (a blank).
int lowest_at_end(const QImage& image, const std::vector<int>& ink, bool from_left) {
  int lowest = -1;
  int previous = -1;
  for (std::size_t i = 0; i < ink.size(); ++i) {
    const int x = from_left ? ink[i] : ink[ink.size() - 1 - i];
    if (previous >= 0 && std::abs(x - previous) > 3) break;
    for (int y = 0; y < image.height(); ++y)
      if (dark(image, x, y)) lowest = std::max(lowest, y);
    previous = x;
  }
  return lowest;
}

TEST(Caption_Control, GrabsInBothLanguagesPutTheCaptionAtTheReadingStart) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab name, whether the label stands right of the
  // edit.
  struct Case {
    const char* name;
    T_Language language;
    const char* file;
    bool label_right;
  };
  const Case cases[] = {
      {"English", LATIN, "caption_edit_en.png", false},
      {"Arabic", ARABIC, "caption_edit_ar.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Test_Screen screen;
    screen.resize(320, 40);
    Caption_Edit control(&screen);
    control.setGeometry(10, 8, 300, 25);
    control.SetEdit_Width(200);
    control.Caption().Assign(Utf8_To_Cp1256("الرمز"), "Code");
    control.SetSave_Empty(false);
    control.SetLanguage(c.language);
    control.on_activate_form();
    control.SetAsText("A-100");
    const QImage image = control.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));

    const QRect edit = control.edit->geometry();
    const std::vector<int> ink = ink_columns(image, edit);
    ASSERT_FALSE(ink.empty()) << "the caption is drawn";
    for (int x : ink) {
      if (c.label_right) {
        EXPECT_GT(x, edit.right());
      } else {
        EXPECT_LT(x, edit.left());
      }
    }
    // The reading end of the caption holds the marker (its right end in
    // English, its left end in Arabic): an asterisk stays high, where the
    // word at the reading start reaches down to its base line.
    const int marker_low = lowest_at_end(image, ink, c.label_right);
    const int word_low = lowest_at_end(image, ink, !c.label_right);
    EXPECT_LT(marker_low + 2, word_low)
        << "the reading start is a letter";
  }
}

}  // namespace
}  // namespace vdo
