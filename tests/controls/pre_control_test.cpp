// The control with bilingual texts: mirroring and captions on a language
// switch, forced captions, the caption table, display defaults inside and
// outside a grid, free parameters, the defaults-changed event, and a
// grabbed caption control in both languages.
#include "controls/base/pre_control.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "session/captions.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A control that shows its caption on a label: at its left in a
// left-to-right language, at its right (and reading from the right) in a
// right-to-left one.
class Caption_Control : public O_PreControl {
 public:
  explicit Caption_Control(QWidget* parent = nullptr) : O_PreControl(parent), label_(this) {
    label_.setAutoFillBackground(false);
  }
  void Show_Caption(const std::string& text) override {
    label_.setText(To_QString(text));
    ++shown;
  }
  void Arrange() override {
    Refresh_Caption();
    label_.setGeometry(2, 2, std::min(60, width() - 4), height() - 4);
    if (Direction() == 0) label_.move(width() - label_.width() - 2, 2);
    label_.setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    ++arranged;
  }
  void On_Defaults_Changed() override { ++defaults_changed; }
  QString label_text() const { return label_.text(); }
  Qt::LayoutDirection label_direction() const { return label_.layoutDirection(); }
  QRect label_rect() const { return label_.geometry(); }

  int shown = 0;
  int arranged = 0;
  int defaults_changed = 0;

 private:
  QLabel label_;
};

// The system parameters of a test: the first language ARABIC (right to
// left), the second LATIN (left to right unless a test says otherwise).
class Pre_Control_Test : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = Set_Main_Sys_Params(&params_); }
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

TEST_F(Pre_Control_Test, LanguageSwitchMirrorsOnceAndReadsCaptionsAlways) {
  // Both system languages read right to left here; LANG_02, neither of
  // them, reads left to right.
  params_.SetLang2_Direction(0);
  ASSERT_EQ(Add_Caption_Text("PRE_T_MIRROR", "first", "second"), 0);
  // Each control stands at left 10, width 100, on a parent 500 wide, and
  // speaks `start` (set directly, so nothing has moved yet).
  struct Case {
    const char* name;
    T_Language_Mode mode;
    T_Language start;
    T_Language requested;
    int left;
    T_Language language;
    Qt::LayoutDirection layout;
    int language_events;
  };
  const Case cases[] = {
      {"left to right to right to left", BILENGUAL, LANG_02, ARABIC, 390, ARABIC, Qt::RightToLeft, 1},
      {"right to left to another right to left", BILENGUAL, ARABIC, LATIN, 10, LATIN, Qt::RightToLeft, 1},
      {"right to left back to left to right", BILENGUAL, ARABIC, LANG_02, 390, LANG_02, Qt::LeftToRight, 1},
      {"not bilingual: stays", Arab, ARABIC, LANG_02, 10, ARABIC, Qt::LeftToRight, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.resize(500, 300);
    Caption_Control control(&parent);
    control.setGeometry(10, 20, 100, 24);
    control.Lang()->SetMode(c.mode);
    control.Lang()->SetLang(c.start);
    control.SetCaption_Id("pre_t_mirror");
    int events = 0;
    control.SetOnChange_Language([&](O_PreControl* sender) {
      EXPECT_EQ(sender, &control);
      ++events;
    });
    control.SetLanguage(c.requested);
    EXPECT_EQ(control.x(), c.left);
    EXPECT_EQ(control.GetLanguage(), c.language);
    EXPECT_EQ(control.layoutDirection(), c.layout);
    EXPECT_EQ(events, c.language_events);
    // Captions re-read and the control arranged in every case.
    EXPECT_EQ(control.Caption().AText(), "first");
    EXPECT_EQ(control.Caption().LText(), "second");
    EXPECT_GE(control.arranged, 1);
  }
}

TEST_F(Pre_Control_Test, ForcedCaptionWinsWhereItIsNotEmpty) {
  Caption_Control control;
  control.Caption().Assign("cap first", "cap second");
  control.Forced_Caption().SetLText("forced second");
  EXPECT_EQ(control.Ctrl_Caption(ARABIC), "cap first");
  EXPECT_EQ(control.Ctrl_Caption(LATIN), "forced second");
  // Any language but the first takes the second side.
  EXPECT_EQ(control.Ctrl_Caption(LANG_02), "forced second");
  control.Lang()->SetLang(LATIN);
  control.Refresh_Caption();
  EXPECT_EQ(control.label_text(), "forced second");
}

TEST_F(Pre_Control_Test, CaptionTableReplacesOnlyWhatItHolds) {
  ASSERT_EQ(Add_Caption_Text("PRE_T_BOTH", "table first", "table second"), 0);
  ASSERT_EQ(Add_Caption_Text("PRE_T_ONE", "table first", ""), 0);
  struct Services : Core_Test_Services {
    std::string use = "1";
    std::string Get_Main_Param_Text(const std::string&, const std::string& id) override {
      return id == "S_USE_CAPTION_TEXT" ? use : "";
    }
  } services;
  Register_Core_Test_Services(&services);
  struct Case {
    const char* name;
    const char* use;
    const char* caption_id;
    const char* first;
    const char* second;
    const char* forced_first;
  };
  const Case cases[] = {
      {"both texts", "1", "PRE_T_BOTH", "table first", "table second", ""},
      {"second text empty in the table", "1", "pre_t_one", "table first", "def second", ""},
      {"S_USE_CAPTION_TEXT 0", "0", "PRE_T_BOTH", "def first", "def second", "forced"},
      {"no caption id", "1", "", "def first", "def second", "forced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.use = c.use;
    Caption_Control control;
    control.Caption().Assign("def first", "def second");
    control.Forced_Caption().SetAText("forced");
    control.SetCaption_Id(c.caption_id);
    control.SetLanguage(ARABIC);
    EXPECT_EQ(control.Caption().AText(), c.first);
    EXPECT_EQ(control.Caption().LText(), c.second);
    EXPECT_EQ(control.Forced_Caption().AText(), c.forced_first);
  }
}

TEST_F(Pre_Control_Test, HintFollowsTheLanguage) {
  Caption_Control control;
  control.Hint().Assign("hint first", "hint second");
  control.Lang()->SetLang(ARABIC);
  control.Refresh_Hint();
  EXPECT_EQ(control.toolTip(), "hint first");
  control.SetLanguage(LATIN);
  EXPECT_EQ(control.toolTip(), "hint second");
}

TEST_F(Pre_Control_Test, DefaultsGiveTheParentsColourAndAFlatLookInAGrid) {
  // A grid stands for the control's parent through its control type.
  class Grid : public O_PreControl {
   public:
    Grid() { F_Control_Type = IS_GRID; }
    void Init_Ctrl_Type() override { F_Control_Type = IS_GRID; }
  };
  Grid grid;
  grid.SetColor(0x00FFEEDD);
  O_PreControl in_grid(&grid);
  in_grid.SetCtl3D(true);
  in_grid.on_activate_form();
  EXPECT_FALSE(in_grid.Ctl3D());
  EXPECT_EQ(in_grid.GetColor(), 0x00FFEEDD);

  QWidget plain;
  O_PreControl outside(&plain);
  outside.SetCtl3D(false);
  O_PreControl own(&plain);
  own.SetUseDefaults(false);
  own.SetColor(0x00123456);
  own.SetCtl3D(true);
  outside.on_activate_form();
  own.on_activate_form();
  // The defaults' 3-D switch is off; without UseDefaults nothing changes
  // but the flat look a grid would give.
  EXPECT_FALSE(outside.Ctl3D());
  EXPECT_EQ(outside.GetColor(), static_cast<T_Color>(plain.palette().color(plain.backgroundRole()).red() |
                                                     plain.palette().color(plain.backgroundRole()).green() << 8 |
                                                     plain.palette().color(plain.backgroundRole()).blue() << 16));
  EXPECT_TRUE(own.Ctl3D());
  EXPECT_EQ(own.GetColor(), 0x00123456);
}

TEST_F(Pre_Control_Test, EditFontOfTheDefaultsWinsOverTheCaptionFont) {
  O_Defaults& defaults = Get_Global_Defaults();
  const std::string caption_font = defaults.Caption_Font_astext();
  const std::string edit_font = defaults.Edit_Font_astext();
  defaults.SetCaption_Font_astext("Courier New,255,14,1100");
  defaults.SetEdit_Font_astext("Arial,,,0000");
  O_PreControl control;
  control.on_activate_form();
  // The edit font sets what it names (face and styles); the caption font
  // gives the rest.
  EXPECT_EQ(control.Font().Getname(), "Arial");
  EXPECT_EQ(control.Font().Getcolor(), 255);
  EXPECT_FALSE(control.Font().bold());
  EXPECT_EQ(control.font().family(), control.Font().family());
  // Applying again gives the same font: nothing accumulates.
  const int size = control.Font().pointSize();
  control.Apply_Defaults();
  EXPECT_EQ(control.Font().pointSize(), size);
  defaults.SetCaption_Font_astext(caption_font);
  defaults.SetEdit_Font_astext(edit_font);
}

TEST_F(Pre_Control_Test, ParametersAnswerWithoutAList) {
  O_PreControl control;
  EXPECT_EQ(control.get_param_num("N"), -1);
  EXPECT_EQ(control.get_param_text("N"), "");
  EXPECT_EQ(control.get_param_logic("N"), kLogicFalse);
  EXPECT_FALSE(control.is_param_exist("N"));
  control.set_param_num("OTHER", 2.5L);
  control.set_param_logic("FLAG", kLogicTrue);
  EXPECT_EQ(control.get_param_num("N"), 0);
  EXPECT_EQ(control.get_param_num("OTHER"), 2.5L);
  EXPECT_EQ(control.get_param_int("OTHER"), 2);
  EXPECT_EQ(control.get_param_logic("FLAG"), kLogicTrue);
  control.Add_Control_State(csload);
  control.Add_Control_State(static_cast<t_control_state>(9));
  EXPECT_TRUE(control.control_state_is_exist(csload));
  EXPECT_FALSE(control.control_state_is_exist(static_cast<t_control_state>(9)));
}

TEST_F(Pre_Control_Test, DefaultsChangedReachesEveryControlOnce) {
  QWidget screen;
  Caption_Control first(&screen);
  QWidget panel(&screen);
  Caption_Control nested(&panel);
  Send_Defaults_Changed(&screen);
  EXPECT_EQ(first.defaults_changed, 1);
  EXPECT_EQ(nested.defaults_changed, 1);
}

// The fill colour of the control, sampled along the middle row.
int first_x_of(const QImage& image, QColor color, int y) {
  for (int x = 0; x < image.width(); ++x)
    if (image.pixelColor(x, y) == color) return x;
  return -1;
}
int last_x_of(const QImage& image, QColor color, int y) {
  for (int x = image.width() - 1; x >= 0; --x)
    if (image.pixelColor(x, y) == color) return x;
  return -1;
}

TEST_F(Pre_Control_Test, GrabbedCaptionControlMirrorsWithItsCaption) {
  QWidget parent;
  parent.setAutoFillBackground(true);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, Qt::white);
  parent.setPalette(palette);
  parent.resize(500, 40);
  Caption_Control control(&parent);
  control.setGeometry(10, 8, 100, 24);
  control.SetUseDefaults(false);
  control.SetColor(0x00A0D0F0);  // blue A0, green D0, red F0
  control.Caption().Assign(Utf8_To_Cp1256("الاسم"), "Name");
  control.Lang()->SetLang(LATIN);
  control.Arrange();
  control.Refresh_Caption();
  parent.show();

  const QColor fill(0xF0, 0xD0, 0xA0);
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  const QImage english = parent.grab().toImage();
  EXPECT_TRUE(english.save(QString(VDO_CONTROLS_GRAB_DIR "/") + "pre_control_english.png"));
  EXPECT_EQ(first_x_of(english, fill, 30), 10);
  EXPECT_EQ(last_x_of(english, fill, 30), 109);
  EXPECT_EQ(control.label_text(), "Name");
  EXPECT_LT(control.label_rect().center().x(), 50);

  control.SetLanguage(ARABIC);
  const QImage arabic = parent.grab().toImage();
  EXPECT_TRUE(arabic.save(QString(VDO_CONTROLS_GRAB_DIR "/") + "pre_control_arabic.png"));
  EXPECT_EQ(first_x_of(arabic, fill, 30), 390);
  EXPECT_EQ(last_x_of(arabic, fill, 30), 489);
  EXPECT_EQ(control.label_text(), QString::fromUtf8("الاسم"));
  // The caption stands at the right and reads from the right.
  EXPECT_GT(control.label_rect().center().x(), 50);
  EXPECT_EQ(control.label_direction(), Qt::RightToLeft);
}

}  // namespace
}  // namespace vdo
