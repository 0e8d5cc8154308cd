// The dictionary types and codes screens as people see them: grabbed in
// both languages into the tests' grabs folder; in Arabic the key control,
// its caption and the save button stand on the mirrored side and the data
// types read from the right.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <cmath>
#include <string>
#include <vector>

#include "controls/paint/screen_metrics.h"
#include "controls/panels/buttons.h"
#include "forms/definitions/definition_check.h"
#include "shell/dict_db_fixture.h"

namespace vdo {
namespace {

// Lays out the dictionary type and codes screens in Latin and in Arabic, on sqlite, and compares
// or bounds the geometry it reads back. The fixture fixes the stored screen PPI at 96 before the
// base fixture starts and puts the earlier values back after the base has finished. A screen gets
// its language first, is then activated, and is measured only once its window is exposed. The
// Latin rectangles, reflected by mirrored(), are the expected values for the Arabic ones, so both
// passes must give forms of the same width. A last test checks the names the screens refer to
// without showing them.
class Dict_Look_Test : public Dict_Db_Test {
 protected:
  void SetUp() override {
    // The ratio is turned back into a whole PPI and must be read before the 96 below replaces it.
    // Rounding keeps a product just under a whole number from being cut to one less.
    ppi_x_ = static_cast<int>(std::lround(Screen_Ratio_X() * kDesign_Pixels_Per_Inch));
    ppi_y_ = static_cast<int>(std::lround(Screen_Ratio_Y() * kDesign_Pixels_Per_Inch));
    Set_Stored_Screen_PPI(96, 96);
    Dict_Db_Test::SetUp();
  }
  void TearDown() override {
    Dict_Db_Test::TearDown();
    // Put back last, so the base teardown still runs at 96 and later tests in the process get the
    // earlier values.
    Set_Stored_Screen_PPI(ppi_x_, ppi_y_);
  }
  static QRect mirrored(const QRect& r, int width) {
    // The reflected left edge is width - x - r.width(): in a form 500 wide, a control at x 20 and
    // 100 wide lands at 380. The height given to the bounding rectangle merely makes it reach down
    // to r; it has no effect on x.
    return QStyle::visualRect(Qt::RightToLeft, QRect(0, 0, width, r.bottom() + 1), r);
  }
  static void grab(QWidget& form, const std::string& name, T_Language language) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_SHELL_GRAB_DIR) + "/" + name +
                                                      (language == LATIN ? "_en.png" : "_ar.png")));
  }
  int ppi_x_ = 96;
  int ppi_y_ = 96;
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Look_Test, ::testing::Values(testing_session::Engine::sqlite),
                         test_engines::engine_name);

TEST_P(Dict_Look_Test, TheTypeScreenIsMirroredInArabic) {
  struct Look {
    QRect key, key_caption, key_edit, save, types;
    int width = 0;
    std::string type_text;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QRect types_caption;
  };
  // Values are copied out because the form of a pass is gone when the comparisons run. Index 0 is
  // Latin, 1 is Arabic.
  Look looks[2];
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = type_screen();
    ASSERT_NE(form, nullptr);
    form->Set_Lang(language);
    form->Activate_Form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Look& look = looks[language == LATIN ? 0 : 1];
    O_CustomControl* key = form->Get_Control("DICT_TYPE_ID");
    O_CustomControl* types = form->Get_Control("DATA_TYPE");
    look.width = form->width();
    look.key = key->geometry();
    // A child's geometry is relative to its parent control, not to the form. That is why captions
    // and edits are later compared with each other inside the control instead of through
    // mirrored().
    look.key_caption = key->findChild<QLabel*>()->geometry();
    look.key_edit = key->findChild<QLineEdit*>()->geometry();
    look.save = form->Panel()->Button("SYS_BTN_SAVE")->geometry();
    look.types = types->geometry();
    look.types_caption = types->findChild<QLabel*>()->geometry();
    QComboBox* combo = types->findChild<QComboBox*>();
    look.type_text = combo->currentText().toStdString();
    look.direction = combo->layoutDirection();
    grab(*form, "dict_type_form", language);
    if (language == ARABIC) EXPECT_EQ(key->findChild<QLabel*>()->text().toStdString(), "رقم نوع العنصر");
  }
  const Look& en = looks[0];
  const Look& ar = looks[1];
  // The reflection uses one width for both forms, so unequal widths would make the comparisons
  // below meaningless.
  ASSERT_EQ(en.width, ar.width);
  EXPECT_EQ(ar.key, mirrored(en.key, en.width)) << "the key control";
  EXPECT_EQ(ar.save, mirrored(en.save, en.width)) << "the save button";
  EXPECT_EQ(ar.types, mirrored(en.types, en.width)) << "the data type";
  EXPECT_LT(en.key_caption.x(), en.key_edit.x());
  EXPECT_GT(ar.key_caption.x(), ar.key_edit.x()) << "the caption reads first, from the right";
  EXPECT_EQ(en.type_text, "ID");
  EXPECT_EQ(ar.type_text, "كود");
  EXPECT_EQ(ar.direction, Qt::RightToLeft) << "the data types read from the right";
  // The caption starts in the right half of its own control.
  EXPECT_GT(ar.types_caption.x(), ar.types.width() / 2);
  EXPECT_GE(ar.key.x(), 0) << "nothing cut on the left";
  EXPECT_LE(ar.key.x() + ar.key.width(), ar.width) << "nothing cut on the right";
}

TEST_P(Dict_Look_Test, TheCodesScreenIsGrabbedInBothLanguages) {
  auto types = type_screen();
  ASSERT_NE(types, nullptr);
  // The codes screens below are opened on type "01", so the type is stored first.
  save_type(*types, "01", "Colours", 0);
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = codes_screen("01");
    ASSERT_NE(form, nullptr);
    form->Set_Lang(language);
    form->Activate_Form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    O_CustomControl* key = form->Get_Control("DICT_VAL_ID");
    // Both edges are tested, since a wrong reflection could push the control out on either side.
    EXPECT_GE(key->x(), 0);
    EXPECT_LE(key->x() + key->width(), form->width());
    grab(*form, "dict_val_form", language);
  }
}

TEST_P(Dict_Look_Test, BothScreensNameOnlyWhatExists) {
  // As defined: the codes screen names the base dictionary of codes until
  // it starts on a type.
  auto types = type_screen();
  std::unique_ptr<U_Abs_form> codes = Create_Registered_Form("TO_DICT_Val_Form", nullptr, id_);
  ASSERT_NE(types, nullptr);
  ASSERT_NE(codes, nullptr);
  // An empty list means no unknown name; comparing whole lists prints the offending names when the
  // check fails.
  EXPECT_EQ(Check_Screen_Names(*types), std::vector<std::string>{});
  EXPECT_EQ(Check_Screen_Names(*codes), std::vector<std::string>{});
}

}  // namespace
}  // namespace vdo
