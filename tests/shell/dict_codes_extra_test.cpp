// The additional data of a dictionary type's codes screen on both engines:
// the extra fields configured for the type stand below the screen's own
// controls (the screen has no page for them), each code's name beside it on
// the reading side, and the button that would show them elsewhere is
// hidden.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <string>

#include "data/field_map.h"
#include "forms/additional/additional_data.h"
#include "shell/dict_db_fixture.h"

namespace vdo {
namespace {

class Dict_Codes_Extra_Test : public Dict_Db_Test {
 protected:
  void SetUp() override {
    Dict_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    auto types = type_screen();
    ASSERT_NE(types, nullptr);
    save_type(*types, "01", "Colours", 0);
    save_type(*types, "02", "Sizes", 0);
    config_ = sys_table("S_EXTRA_DATA_CONFIG_TBL", "COMP_ID");
    // A colour carries its size.
    run("INSERT INTO " + config_ +
            " (S_SERIAL, MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, SHOW_TYPE, OBJ_ADD, OBJ_SEGMENT, COUNTER)"
            " VALUES (:S, '00', :C, 'DICT_01', 'DICT_02', '', '1', '0', 1)",
        {{"S", prefix_ + "X1"}, {"C", prefix_}});
    Add_Extra_Data_Obj("DICT_01");
  }
  // The lowest bottom of the screen's own data controls (not its bars).
  static int own_bottom(O_DEForm& form) {
    int bottom = 0;
    const std::vector<O_Control*> extra = form.Additional_Data_Form()->Extra_Controls();
    for (QWidget* child : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (auto* c = dynamic_cast<O_Control*>(child);
          c != nullptr && c->isVisibleTo(&form) && std::find(extra.begin(), extra.end(), c) == extra.end())
        bottom = std::max(bottom, c->y() + c->height());
    return bottom;
  }

  std::string config_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Codes_Extra_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Dict_Codes_Extra_Test, ATypesExtraFieldsStandBelowItsCodesScreensControls) {
  auto colours = codes_screen("01");
  ASSERT_NE(colours, nullptr);
  O_Control* size = control(*colours, "DA_DICT_02");
  ASSERT_NE(size, nullptr);
  O_Control* name = control(*colours, "DA_DICT_02_NAME");
  ASSERT_NE(name, nullptr) << "a code of a type has names";
  EXPECT_EQ(size->parentWidget(), colours.get());
  EXPECT_EQ(name->parentWidget(), colours.get());
  EXPECT_FALSE(colours->Panel()->Button("SYS_BTN_EXTRA_DATA")->Visible());
  EXPECT_EQ(colours->Additional_Data_Form()->Additional_tab(), nullptr);

  const bool rtl = colours->GetLanguage() == ARABIC;
  EXPECT_EQ(size->y(), own_bottom(*colours) + 10);
  EXPECT_EQ(name->y(), size->y());
  EXPECT_GE(colours->height(), size->y() + 25 + 20) << "the screen grows to hold them";
  if (rtl) {
    EXPECT_EQ(size->x() + size->width(), colours->width() - 10);
    EXPECT_EQ(name->x() + name->width(), size->x() - 5);
  } else {
    EXPECT_EQ(size->x(), 10);
    EXPECT_EQ(name->x(), size->x() + size->width() + 5);
  }
  if (GetParam() == testing_session::Engine::sqlite) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    colours->grab().toImage().save(QString(VDO_SHELL_GRAB_DIR) + "/codes_screen_extra_data.png");
  }

  // A type without extra fields keeps its screen as designed.
  auto sizes = codes_screen("02");
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->Additional_Data_Form()->Extra_ControlCount(), 0);
  EXPECT_FALSE(sizes->Panel()->Button("SYS_BTN_EXTRA_DATA")->Visible());
}

}  // namespace
}  // namespace vdo
