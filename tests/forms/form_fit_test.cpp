// Fitting a screen to the display: the fixture screen made 900 pixels high
// shrinks on a 768-high display with its controls' tops and heights scaled,
// a screen that fits is left alone, showing a screen fits it to the
// display in use; the fitted screen grabbed in both languages; the order
// of edge-aligned controls after a panel is put before them.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/paint/screen_metrics.h"
#include "forms/base/form_fit.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/fixture_screen.h"
#include "forms/forms_test_kit.h"

namespace vdo {
namespace {

class FormFitTest : public ::testing::Test {
 protected:
  FormFitTest() { Register_Fixture_Screens(); }

  // The fixture screen, `height` high, its two pages moved down so that
  // the second ends 30 pixels above the bottom.
  std::unique_ptr<U_Abs_form> fixture(int width, int height) {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TFIXTURE", nullptr, Default_Session_Id());
    form->resize(width, height);
    for (const char* page : {"PAGE1", "PAGE2"}) {
      auto* p = form->findChild<QWidget*>(page);
      p->setGeometry(p->x(), height - 200, p->width(), 170);
    }
    return form;
  }

  Forms_Session session;
};

TEST_F(FormFitTest, TallOrWideScreensShrinkToTheDisplay) {
  struct Case {
    const char* name;
    int width, height;      // the screen
    int sw, sh;             // the display
    int fit_w, fit_h;       // expected size
    QRect page2;            // expected bounds of PAGE2 (designed at 316, H - 200, 296 x 170)
  };
  const Case cases[] = {
      // vr = -(900 - 768 + 50) / 900: top 700 - 141, height 170 - 34
      {"900 high on 768", 620, 900, 1024, 768, 620, 718, QRect(316, 559, 296, 136)},
      // fits: left alone
      {"330 high on 768", 620, 330, 1024, 768, 620, 330, QRect(316, 130, 296, 170)},
      // hr = -(1100 - 1024 + 50) / 1100: left 316 - 36, width 296 - 33
      {"1100 wide on 1024", 1100, 600, 1024, 768, 974, 600, QRect(280, 400, 263, 170)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = fixture(c.width, c.height);
    Fit_Form_To_Display(form.get(), c.sw, c.sh);
    EXPECT_EQ(form->size(), QSize(c.fit_w, c.fit_h));
    EXPECT_EQ(form->findChild<QWidget*>("PAGE2")->geometry(), c.page2);
    // Controls on a page keep their place inside it: the page is scaled,
    // its controls scale with it in its own coordinates.
    for (O_CustomControl* control : form->Get_Controls()) {
      const QRect in_form(control->mapTo(form.get(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(form->rect().contains(in_form)) << control->Ctrl_Name();
    }
  }
}

TEST_F(FormFitTest, ShowingFitsToTheDisplayInUse) {
  auto form = fixture(620, Screen_Height() + 100);
  form->Show_Form(kLogicFalse, kLogicFalse);
  EXPECT_EQ(form->height(), Screen_Height() - 50);
  form->hide();
}

TEST_F(FormFitTest, FittedScreenGrabbedInBothLanguages) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (const T_Language language : {ARABIC, LATIN}) {
    auto form = fixture(620, 900);
    Fit_Form_To_Display(form.get(), 1024, 768);
    form->Set_Lang(language);
    auto* last = form->findChild<QWidget*>("P2_CODE");
    const QRect in_form(last->mapTo(form.get(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(form->rect().contains(in_form));
    EXPECT_EQ(form->height(), 718);
    const std::string file = std::string(VDO_FORMS_GRAB_DIR) + "/fitted_screen_" +
                             (language == ARABIC ? "ar" : "en") + ".png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(file)));
  }
}

TEST_F(FormFitTest, InsertedPanelComesFirstAmongItsAlignment) {
  QWidget container;
  auto* top = new QWidget(&container);
  auto* bottom1 = new QWidget(&container);
  auto* free = new QWidget(&container);
  auto* bottom2 = new QWidget(&container);
  Set_Align(top, alTop);
  Set_Align(bottom1, alBottom);
  Set_Align(bottom2, alBottom);
  QWidget footer;
  Insert_Aligned_Before(&container, &footer, alBottom);
  std::vector<QWidget*> bottoms;
  for (QObject* child : container.children())
    if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && Get_Align(w) == alBottom) bottoms.push_back(w);
  EXPECT_EQ(bottoms, (std::vector<QWidget*>{&footer, bottom1, bottom2}));
  EXPECT_EQ(footer.parentWidget(), &container);
  EXPECT_EQ(Get_Align(free), alNone);
  footer.setParent(nullptr);
}

}  // namespace
}  // namespace vdo
