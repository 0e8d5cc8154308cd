// The codes screen of a dictionary type on both engines: two types' screens
// open side by side, each saving its own codes into the shared codes table;
// names hostile to SQL round-trip; a parent code cannot be held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "shell/dict_db_fixture.h"

namespace vdo {
namespace {

class Dict_Codes_Test : public Dict_Db_Test {
 protected:
  void SetUp() override {
    Dict_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    auto types = type_screen();
    ASSERT_NE(types, nullptr);
    save_type(*types, "01", "Colours", 0);
    save_type(*types, "02", "Sizes", 0);
    ASSERT_EQ(type_row("02"), "C Sizes");
  }

  std::string code_row(const std::string& type_id, const std::string& code, const std::string& name = "LNAME") {
    return cell("SELECT " + name + " || '|' || (ID_LEVEL = 1) || '|' || DETAILED FROM " + codes_ +
                    " WHERE COMP_ID = :C AND DICT_TYPE_ID = :T AND DICT_VAL_ID = :V",
                {{"C", prefix_}, {"T", type_id}, {"V", code}});
  }
  static QCheckBox* box(O_DEForm& form, const char* id) { return form.Get_Control(id)->findChild<QCheckBox*>(); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Codes_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Dict_Codes_Test, TwoTypesScreensOpenTogetherEachSavingItsOwnCodes) {
  auto colours = codes_screen("01");
  auto sizes = codes_screen("02");
  ASSERT_NE(colours, nullptr);
  ASSERT_NE(sizes, nullptr);
  ASSERT_EQ(colours->Load_Status(), 0) << colours->Load_Error();
  EXPECT_EQ(colours->Form_Name(), "T_DICT_01");
  EXPECT_EQ(sizes->Form_Name(), "T_DICT_02");
  EXPECT_EQ(colours->Dict_ID(), "DICT_01");
  EXPECT_EQ(colours->Get_Control("DICT_VAL_ID")->GetDict_ID(), "DICT_01");
  EXPECT_EQ(text(*colours, "DICT_TYPE_ID"), "01");
  EXPECT_EQ(text(*colours, "DICT_TYPE_NAME"), "Colours");
  EXPECT_EQ(control(*colours, "DETAILED")->GetAsLogic(), kLogicTrue) << "a type of one level";
  EXPECT_FALSE(colours->Get_Control("DETAILED")->isEnabled());

  type(*colours, "DICT_VAL_ID", "1");
  EXPECT_EQ(text(*colours, "DICT_VAL_ID"), "001");
  EXPECT_EQ(colours->RecExist(), kLogicFalse);
  type(*colours, "ID_NAME", "Red");
  // Saved from the key, which keeps the focus through the clearing: the
  // screen stands on a new record, its key empty (not "000").
  line(*colours, "DICT_VAL_ID")->setFocus();
  key(*colours, Qt::Key_F2);
  EXPECT_EQ(code_row("01", "001"), "Red|1|1");
  EXPECT_EQ(code_row("02", "001"), "<none>");
  EXPECT_EQ(QApplication::focusWidget(), line(*colours, "DICT_VAL_ID"));
  EXPECT_EQ(text(*colours, "DICT_VAL_ID"), "");
  EXPECT_EQ(colours->RecExist(), kLogicFalse);

  // The same code under the other type is a new record of that type.
  type(*sizes, "DICT_VAL_ID", "001");
  EXPECT_EQ(sizes->RecExist(), kLogicFalse);
  type(*sizes, "ID_NAME", "Small");
  key(*sizes, Qt::Key_F2);
  EXPECT_EQ(code_row("02", "001"), "Small|1|1");
  EXPECT_EQ(code_row("01", "001"), "Red|1|1");
  EXPECT_EQ(logs("10"), 4) << "two types and two codes";

  // Entered again, the code loads its own type's record.
  type(*colours, "DICT_VAL_ID", "001");
  EXPECT_EQ(colours->RecExist(), kLogicTrue);
  EXPECT_EQ(text(*colours, "ID_NAME"), "Red");
}

TEST_P(Dict_Codes_Test, NamesHostileToSqlRoundTrip) {
  // The codes of a new type are three zero-padded digits; their names
  // carry what SQL text would trip on.
  auto form = codes_screen("01");
  ASSERT_NE(form, nullptr);
  // Typed on the screen in Arabic: the names go to the first-language
  // column.
  form->Set_Lang(ARABIC);
  struct Case {
    std::string code, name;
  };
  const std::vector<Case> cases = {
      {"101", "O'Neil"}, {"102", "a\"b; --"}, {"103", "50%_off"}, {"104", "أحمر \\ :P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(*form, "DICT_VAL_ID", c.code);
    type(*form, "ID_NAME", c.name);
    key(*form, Qt::Key_F2);
    EXPECT_EQ(code_row("01", c.code, "ANAME"), Utf8_To_Cp1256(c.name) + "|1|1");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(*form, "DICT_VAL_ID", c.code);
    EXPECT_EQ(form->RecExist(), kLogicTrue);
    EXPECT_EQ(text(*form, "ID_NAME"), c.name);
  }
}

TEST_P(Dict_Codes_Test, AParentCodeCannotBeHeld) {
  // The type's codes in two levels (as the ID-code screen would set them).
  O_Dict* dict = Get_Dict_By_Id(id_, "DICT_02");
  ASSERT_NE(dict, nullptr);
  dict->Format().Levels().SetCount(2);
  dict->Format().Levels().Put(1, 1);
  dict->Format().Levels().Put(2, 2);
  auto form = codes_screen("02");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(control(*form, "DETAILED")->GetAsLogic(), kLogicFalse) << "codes of two levels start as parents";
  QCheckBox* detailed = box(*form, "DETAILED");
  QCheckBox* held = box(*form, "HOLDED");
  ASSERT_NE(detailed, nullptr);
  ASSERT_NE(held, nullptr);
  detailed->click();
  EXPECT_EQ(control(*form, "DETAILED")->GetAsLogic(), kLogicTrue);
  EXPECT_TRUE(form->Get_Control("HOLDED")->isEnabled());
  held->click();
  EXPECT_EQ(control(*form, "HOLDED")->GetAsLogic(), kLogicTrue);
  detailed->click();
  EXPECT_EQ(control(*form, "HOLDED")->GetAsLogic(), kLogicFalse) << "a parent is never held";
  EXPECT_FALSE(form->Get_Control("HOLDED")->isEnabled());
}

}  // namespace
}  // namespace vdo
