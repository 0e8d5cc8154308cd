// The control base: mirroring on a language switch, scaling with halves to
// even, reading-order positions, the screen's ids and clicks.
#include "controls/base/control_base.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "controls/base/form_base.h"
#include "core/session_info.h"

namespace vdo {
namespace {

// Switching language moves a control to the mirrored place in its parent and updates its
// direction, where 1 reads left to right and 0 right to left. The cases also cover what must stay
// put: no parent, an unchanged language, and a mode that allows only one language.
TEST(Control_Base, LanguageSwitchMirrorsOnceInsideTheParent) {
  // Every control stands at Left 10, Width 100 and speaks `start` (set on
  // its language object directly, so nothing has moved yet) before
  // SetLanguage(`requested`). The parent is 500 wide.
  struct Case {
    const char* name;
    bool with_parent;
    T_Language_Mode mode;
    T_Language start;
    T_Language requested;
    int left;
    int direction;
    int old_direction;
    T_Logic changed;
    Qt::LayoutDirection layout;
  };
  // The mirrored Left is parent width - Left - Width: 500 - 10 - 100 = 390, the same sum in both
  // directions. When the language does not change, Direction becomes 0 while the Left and the Qt
  // layout direction keep their values.
  const Case cases[] = {
      {"right to left to left to right", true, BILENGUAL, ARABIC, LATIN, 390, 1, 0, '1', Qt::LeftToRight},
      {"left to right to right to left", true, BILENGUAL, LATIN, ARABIC, 390, 0, 1, '1', Qt::RightToLeft},
      {"no parent: nothing moves", false, BILENGUAL, ARABIC, LATIN, 10, 0, 0, '0', Qt::RightToLeft},
      {"same language: direction refreshed only", true, BILENGUAL, ARABIC, ARABIC, 10, 0, 1, '1', Qt::LeftToRight},
      {"mode Arab ignores the switch", true, Arab, ARABIC, LATIN, 10, 0, 1, '1', Qt::LeftToRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.resize(500, 300);
    O_abs_Control control(c.with_parent ? &parent : nullptr);
    control.setGeometry(10, 20, 100, 24);
    control.Lang()->SetMode(c.mode);
    // Setting the language object directly records the start language without moving the control,
    // so the one SetLanguage call below accounts for any movement.
    control.Lang()->SetLang(c.start);
    control.SetLanguage(c.requested);
    EXPECT_EQ(control.x(), c.left);
    EXPECT_EQ(control.y(), 20);
    EXPECT_EQ(control.Direction(), c.direction);
    EXPECT_EQ(control.Old_Direction(), c.old_direction);
    EXPECT_EQ(control.Direction_Changed(), c.changed);
    EXPECT_EQ(control.layoutDirection(), c.layout);
    // With mode Arab the requested language is not taken over. Without a parent it is, although
    // nothing moves.
    EXPECT_EQ(control.GetLanguage(), c.mode == Arab ? ARABIC : c.requested);
  }
}

TEST(Control_Base, NoMirroringWhileLoading) {
  QWidget parent;
  parent.resize(500, 300);
  O_abs_Control control(&parent);
  control.setGeometry(10, 20, 100, 24);
  // While loading, a direction change is ignored altogether: the control would otherwise go to
  // 390, and Direction() would become 0 instead of staying 1.
  control.Set_Loading(true);
  control.Change_Direction(0);
  EXPECT_EQ(control.x(), 10);
  EXPECT_EQ(control.Direction(), 1);
}

TEST(Control_Base, ScalingRoundsHalvesToEven) {
  // Expected bounds are Python's round() of each value times the ratio.
  struct Case {
    QRect bounds;
    int m;
    int d;
    QRect scaled;
  };
  // Each edge and size is rounded by itself. With 3/2, 5 gives 7.5 and goes up to 8, 3 gives 4.5
  // and goes down to 4, 75 gives 112.5 and becomes 112, and 21 gives 31.5 and becomes 32. Halving
  // 1 gives 0.5, which rounds to 0, so a size can vanish.
  const Case cases[] = {
      {{5, 3, 75, 21}, 3, 2, {8, 4, 112, 32}},
      {{10, 6, 50, 2}, 5, 4, {12, 8, 62, 2}},
      {{10, 6, 75, 2}, 120, 96, {12, 8, 94, 2}},
      {{1, 1, 1, 1}, 1, 2, {0, 0, 0, 0}},
  };
  QWidget parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m * 1000 + c.d);
    O_abs_Control by_ratio(&parent);
    by_ratio.setGeometry(c.bounds);
    // The cast comes before the division, since 3 / 2 in integers would be 1 and scale nothing.
    by_ratio.ScaleToRatio(static_cast<double>(c.m) / c.d);
    EXPECT_EQ(by_ratio.geometry(), c.scaled);

    // A second control is needed because the first is already scaled; both ways of scaling must
    // end in the same bounds.
    O_abs_Control by_scale(&parent);
    by_scale.setGeometry(c.bounds);
    by_scale.ChangeScale(c.m, c.d);
    EXPECT_EQ(by_scale.geometry(), c.scaled);
  }
}

TEST(Control_Base, ChangeScaleScalesTheFontAndSkipsEqualFactors) {
  // Font sizes: Python's round(size * m / d).
  const struct {
    // Size 10 times 5/4 is 12.5 and goes down to 12, while 9 times 3/2 is 13.5 and goes up to 14.
    // Equal factors such as 96/96 leave both the font and the bounds as they are.
    int size, m, d, scaled;
  } cases[] = {{10, 5, 4, 12}, {9, 3, 2, 14}, {8, 3, 2, 12}, {11, 96, 96, 11}};
  QWidget parent;
  for (const auto& c : cases) {
    O_abs_Control control(&parent);
    control.setGeometry(4, 4, 40, 20);
    QFont font = control.font();
    font.setPointSize(c.size);
    control.setFont(font);
    control.ChangeScale(c.m, c.d);
    EXPECT_EQ(control.font().pointSize(), c.scaled) << c.size << " " << c.m << "/" << c.d;
    if (c.m == c.d) {
      EXPECT_EQ(control.geometry(), QRect(4, 4, 40, 20));
    }
  }
}

TEST(Control_Base, ReadingOrderPositionsSumTheParents) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  form->resize(600, 400);
  auto* tabs = new QTabWidget(form.get());
  tabs->setGeometry(5, 40, 400, 300);
  // The pages are made without a parent; addTab hands them to the tab widget, which then owns
  // them.
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs->addTab(first, QStringLiteral("1"));
  tabs->addTab(second, QStringLiteral("2"));
  auto* panel = new QWidget(form.get());
  panel->setGeometry(20, 30, 200, 100);

  // Every control stands at (7, 11), 50 wide.
  struct Case {
    const char* name;
    QWidget* parent;
    int top;
    int left;
  };
  // A control on a tab page adds 40 for each page up to its own, so that controls on later pages
  // sort after those on earlier ones, and then the tab widget's Top of 40. That gives 11 + 40 + 40
  // = 91 on the first page and 131 on the second.
  const Case cases[] = {
      {"on the screen", form.get(), 11, 7},
      {"in a panel", panel, 11 + 30, 7 + 20},
      {"on the first page", first, 11 + 1 * 40 + 40, 7 + 5},
      {"on the second page", second, 11 + 2 * 40 + 40, 7 + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Qt parent owns the control and deletes it, so the test must not.
    auto* control = new O_abs_Control(c.parent);
    control->setGeometry(7, 11, 50, 20);
    EXPECT_EQ(control->GetClientTop(), c.top);
    EXPECT_EQ(control->GetClientLeft(), c.left);
    control->Lang()->SetLang(LATIN);
    control->SetLanguage(ARABIC);  // mirrored; the right edge counts now
    // In Arabic the position is the control's right edge. In the panel, 200 wide, the mirrored
    // Left is 200 - 7 - 50 = 143, the right edge is 193, and the panel's Left of 20 makes 213.
    EXPECT_EQ(control->GetClientLeft(), c.left - 7 + (c.parent->width() - 7 - 50) + 50);
  }
  O_abs_Control alone;
  alone.setGeometry(7, 11, 50, 20);
  EXPECT_EQ(alone.GetClientTop(), 11);
  EXPECT_EQ(alone.GetClientLeft(), 7);
}

TEST(Control_Base, NamesIdsAndTheScreensIds) {
  // The default session id outlives this test, so it is saved here and put back at the end.
  const std::string saved = Default_Session_Id();
  Set_Default_Session_Id("S_CONTROL_BASE_TEST");
  auto form = Create_Form<o_Abs_form>(nullptr);
  form->Setsession_id("S_SCREEN");
  form->SetModule_Id("DS");
  form->SetOwner_Module_Id("SA");
  auto* control = new O_abs_Control(form.get());
  control->SetID("code_edit");
  EXPECT_EQ(control->ID(), "CODE_EDIT");
  // Until a name is set the control's name is its id; both are kept in upper case.
  EXPECT_EQ(control->Ctrl_Name(), "CODE_EDIT");
  control->SetName("Edit_1");
  EXPECT_EQ(control->Ctrl_Name(), "EDIT_1");
  EXPECT_EQ(control->Ctrl_Type(), IS_EDIT);

  EXPECT_EQ(control->Module_Id(), "DS");
  EXPECT_EQ(control->Owner_Module_Id(), "SA");
  EXPECT_EQ(control->Getform_data(), &form->form_data());
  // An external id of blanks counts as none, so the screen's session id applies. A filled one
  // takes precedence over the screen's.
  control->Setsession_id_external("  ");
  EXPECT_EQ(control->session_id(), "S_SCREEN");
  control->Setsession_id_external("S_OTHER");
  EXPECT_EQ(control->session_id(), "S_OTHER");

  // A control without a screen has empty module ids and no form data, and falls back to the
  // default session id.
  O_abs_Control stray;
  EXPECT_EQ(stray.Module_Id(), "");
  EXPECT_EQ(stray.Owner_Module_Id(), "");
  EXPECT_EQ(stray.Getform_data(), nullptr);
  EXPECT_EQ(stray.session_id(), "S_CONTROL_BASE_TEST");
  Set_Default_Session_Id(saved);
}

TEST(Control_Base, TransparencyTurnsTheBackgroundOff) {
  O_abs_Control control;
  EXPECT_FALSE(control.GetTransparent());
  EXPECT_TRUE(control.autoFillBackground());
  control.SetTransparent(true);
  EXPECT_TRUE(control.GetTransparent());
  EXPECT_FALSE(control.autoFillBackground());
}

// Counts the clicks that controls pass on to their screen by overriding the screen's virtual
// Click().
class Click_Counting_Form : public o_Abs_form {
 public:
  int clicks = 0;
  void Click() override { ++clicks; }
};

TEST(Control_Base, AClickReachesTheScreen) {
  auto form = Create_Form<Click_Counting_Form>(nullptr);
  form->resize(300, 200);
  auto* control = new O_abs_Control(form.get());
  control->setGeometry(10, 10, 100, 30);
  form->show();
  QTest::mouseClick(control, Qt::LeftButton);
  // The right button must not count, so the total stays at the 1 from the left click.
  QTest::mouseClick(control, Qt::RightButton);
  EXPECT_EQ(form->clicks, 1);
}

}  // namespace
}  // namespace vdo
