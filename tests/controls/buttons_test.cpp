// Buttons: short cuts as text, the guarded click (veto, validation,
// disabled, global event), security, mirrored arrows, the inner button's
// type, lookups by id, and pictures of a shape button in both languages.
#include <QDir>
#include <gtest/gtest.h>

#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/events.h"
#include "kit/core_test_scope.h"
#include "kit/test_screen.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Drives O_UserBtn without a running event loop: settings are made directly, then the button's own
// getters, recorded callbacks and counters are compared with what is expected. The fixture puts
// its own parameters in place as the program's main ones for the length of each test and hands the
// earlier ones back afterwards. The click test joins a button, a screen that counts calls and the
// global event list, so that one list of steps shows how far a click got. The last test compares
// no pixels: it leaves pictures to look at and fails only when one can't be saved.
class Buttons_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_ = Set_Main_Sys_Params(&params_);
  }
  // The main parameters point at a member of this fixture, which dies with it; without the restore
  // they would point at a destroyed object.
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

// A screen whose current control validates as told, counting the asks.
class Validating_Screen : public Test_Screen {
 public:
  // Counting the calls, besides choosing the answer, lets a test tell a click stopped before
  // validation from one stopped by it.
  T_Logic Valid_current_Control() override {
    ++validations;
    return valid;
  }
  void Click() override { ++clicks; }
  int validations = 0;
  int clicks = 0;
  T_Logic valid = kLogicTrue;
};

TEST_F(Buttons_Test, Short_Key_Texts) {
  struct Case {
    const char* text;
    TShortCut value;
    // The text made back from the value, in one fixed form: Ctrl before Alt, a plus between the
    // parts, set capitals.
    const char* back;
  };
  // The value is the key's code plus a bit for each modifier: 0x4000 Ctrl, 0x8000 Alt, 0x2000
  // Shift. "Alt+Ctrl+F5" gives 0x8000 + 0x4000 + 0x74 = 0xC074. Case and a minus in place of the
  // plus make no difference.
  const Case cases[] = {
      {"F3", 0x72, "F3"},
      {"Ctrl+F7", 0x4076, "Ctrl+F7"},
      {"Alt+Ctrl+F5", 0xC074, "Ctrl+Alt+F5"},
      {"ALT+C", 0x8043, "Alt+C"},
      {"Alt-F2", 0x8071, "Alt+F2"},
      {"shift+del", 0x202E, "Shift+Del"},
      {"Ctrl+", 0, ""},
      {"F25", 0, ""},
  };
  O_UserBtn button;
  // One button serves all cases, so the last two also show that a text that can't be read sets the
  // short cut to 0 and does not leave the one before, here 0x202E.
  for (const Case& c : cases) {
    button.SetShort_Key(c.text);
    EXPECT_EQ(button.ShortCut(), c.value) << c.text;
    EXPECT_EQ(ShortCut_To_Text(button.ShortCut()), c.back) << c.text;
  }
  button.SetShortCut(0xC074);
  EXPECT_EQ(button.Key(), 0x74);
  EXPECT_EQ(button.Shift(), kShiftAlt | kShiftCtrl);
  EXPECT_EQ(button.ShortCut(), 0xC074);
}

TEST_F(Buttons_Test, Guarded_Click) {
  Validating_Screen screen;
  auto* button = new O_UserBtn(&screen);
  button->SetName("OK_Btn");
  std::vector<std::string> steps;
  T_Logic answer = kLogicTrue;
  // The step is noted before the answer is given, so a veto still leaves "before" in the list.
  button->SetBefore_Click([&](T_Logic& ok) {
    steps.push_back("before");
    ok = answer;
  });
  button->SetOnClick([&](QObject* sender) {
    EXPECT_EQ(sender, button);
    steps.push_back("click");
  });
  button->SetAfter_Click([&](T_Logic&) { steps.push_back("after"); });
  // The event is registered in capitals while the button is named "OK_Btn": the lookup goes by the
  // capitalised name.
  Global_Event_List().add_event("OK_BTN", [&](void* sender) {
    EXPECT_EQ(sender, button);
    steps.push_back("global OK_BTN");
  });

  struct Case {
    const char* name;
    T_Logic before;
    T_Logic valid;
    bool enabled;
    std::vector<std::string> steps;
    int validations;
    // Calls of the screen's own Click, counted apart from the button's OnClick.
    int screen_clicks;
  };
  // The cases fix the order of the guards: Before_Click, then the screen's validation, then the
  // enabled state. That is why the disabled button still shows one "before" and one validation,
  // but no click.
  const Case cases[] = {
      {"a full click asks Before_Click once", kLogicTrue, kLogicTrue, true,
       {"before", "click", "after", "global OK_BTN"}, 1, 1},
      {"a veto ends it before the screen validates", kLogicFalse, kLogicTrue, true, {"before"}, 0, 0},
      {"a control that does not validate ends it", kLogicTrue, kLogicFalse, true, {"before"}, 1, 0},
      {"a disabled button ignores it", kLogicTrue, kLogicTrue, false, {"before"}, 1, 0},
  };
  for (const Case& c : cases) {
    steps.clear();
    screen.validations = 0;
    screen.clicks = 0;
    answer = c.before;
    screen.valid = c.valid;
    button->SetEnabled(c.enabled);
    button->Click_Button();
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(screen.validations, c.validations) << c.name;
    EXPECT_EQ(screen.clicks, c.screen_clicks) << c.name;
  }
  // A mouse click reaches the inner button: OnClick alone.
  steps.clear();
  // The last case left the button disabled, and Qt's click() does nothing on a disabled button.
  button->SetEnabled(true);
  button->speed_btn()->click();
  EXPECT_EQ(steps, std::vector<std::string>{"click"});
  // An ID names the global event instead of the name.
  button->SetID("other");
  EXPECT_EQ(button->btn_name(), "OTHER");
  // The handler holds references to this test's locals, so it must not stay in the global list
  // after they are gone.
  Global_Event_List().remove_event("OK_BTN");
}

TEST_F(Buttons_Test, Security_Mirroring_And_Lookups) {
  QWidget screen;
  screen.resize(300, 100);
  auto* secured = new O_UserBtn(&screen);
  secured->SetName("Save_Btn");
  secured->SetCtrl_Security(csSecured);
  auto* open = new O_UserBtn(&screen);
  open->SetName("Close_Btn");
  // Save_Btn is secured and missing from the list, which is enough to switch it off; a grant has
  // to be listed.
  Apply_Buttons_Security(&screen, {{"CLOSE_BTN", saOn}});
  EXPECT_FALSE(secured->Enabled());
  EXPECT_EQ(secured->Security_Action(), saOff);
  EXPECT_TRUE(open->Enabled());

  // Arrows point the reading way.
  auto* arrow = new O_UserBtn(&screen);
  arrow->Caption().Assign("<", "<");
  EXPECT_EQ(arrow->btn_caption(), "<");
  arrow->SetLanguage(ARABIC);
  EXPECT_EQ(arrow->btn_caption(), ">");
  // Assigned while the language is already Arabic: the arrow turns without another SetLanguage,
  // and the word after it stays as it is.
  arrow->Caption().Assign("< Back", "< Back");
  EXPECT_EQ(arrow->btn_caption(), "> Back");
  arrow->SetLanguage(LATIN);
  EXPECT_EQ(arrow->btn_caption(), "< Back");

  // Lookups by id: the name, any case, nested panels too.
  auto* panel = new QWidget(&screen);
  auto* nested = new O_UserBtn(panel);
  nested->SetName("Inner_Btn");
  EXPECT_EQ(Find_Form_Button(&screen, "inner_btn"), nested);
  EXPECT_EQ(Find_Form_Button(&screen, "save_btn"), secured);
  EXPECT_EQ(Find_Form_Button(&screen, "none"), nullptr);

  // The inner button's type; the speed button's shape settings are inert.
  o_speedbutton* speed = open->speed_btn();
  speed->Setshape_type(stStar);
  speed->Setborder_width(3);
  EXPECT_EQ(speed->shadow_depth(), 0);
  EXPECT_EQ(speed->border_width(), 0);
  EXPECT_EQ(speed->shape_type(), stRectangle);
  EXPECT_EQ(speed->shadow_style(), hssNone);
  // Disabled before the type changes, to show that the new inner button does not bring the enabled
  // state back.
  open->SetEnabled(false);
  open->Setbutton_type(btshape);
  EXPECT_EQ(open->speed_btn(), nullptr);
  ASSERT_NE(open->shape_btn(), nullptr);
  EXPECT_FALSE(open->Enabled());
  // The inner button's id keeps the name's spelling, unlike btn_name(), which is in capitals.
  EXPECT_EQ(open->shape_btn()->btn_id(), "Close_Btn");

  // A glyph from the resources; a name without one leaves it.
  open->SetResID("SEARCH");
  EXPECT_EQ(open->Glyph().size(), QSize(16, 16));
  open->SetResID("NO_SUCH_GLYPH");
  EXPECT_EQ(open->Glyph().size(), QSize(16, 16));
  // Setting a picture directly, even an empty one, also clears the resource name.
  open->SetGlyph(QImage());
  EXPECT_EQ(open->ResID(), "");
}

TEST_F(Buttons_Test, Pictures_Of_Shape_Buttons) {
  // Saving a picture does not create its folder, so the folder has to exist first.
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    QWidget host;
    host.resize(440, 60);
    host.setAutoFillBackground(true);
    const struct {
      T_Shape_Type shape;
      T_Shadow_Style shadow;
      const char* ar;
      const char* en;
      const char* glyph;
    } shapes[] = {
        {stRoundRect, hssSolid, "حفظ", "Save", ""},
        {stEllipse, hssNone, "بحث", "Search", "SEARCH"},
        {stDiamond, hssTracing, "<", "<", ""},
        {stStar, hssSolid, "", "", ""},
        {stHexagon, hssNone, "التالي", "Next", "NEXT_BUTTON"},
    };
    int left = 5;
    for (const auto& s : shapes) {
      auto* button = new O_UserBtn(&host);
      // The type is set first because the shape settings below go through shape_btn().
      button->Setbutton_type(btshape);
      button->setGeometry(left, 8, 80, 40);
      button->shape_btn()->Setshape_type(s.shape);
      button->shape_btn()->Setshadow_style(s.shadow);
      button->shape_btn()->Setshadow_depth(3);
      button->shape_btn()->Setborder_width(2);
      button->SetResID(s.glyph);
      // Arabic captions are handed over in code page 1256, so the UTF-8 literal is converted; the
      // English ones are plain ASCII and need nothing.
      button->Caption().Assign(Utf8_To_Cp1256(s.ar), s.en);
      button->SetLanguage(language);
      // 80 wide plus a gap of 6: the five buttons start at 5, 91, 177, 263 and 349, and the last
      // ends at 429, inside the host's 440.
      left += 86;
    }
    const QString file = QString(VDO_CONTROLS_GRAB_DIR "/shape_buttons_") + (language == ARABIC ? "ar" : "en") + ".png";
    EXPECT_TRUE(host.grab().save(file));
  }
}

}  // namespace
}  // namespace vdo
