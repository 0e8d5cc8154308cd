// The dictionary types screen on both engines, used as a person would
// (keys, Tab, F2, F3) and read back with plain SQL: a code type's row, its
// dictionary and its menu row written together and the running tools menu
// following; a refused menu-row write undoing all three; a change of data
// type, a second save, a number type's width; the delete of a type with and
// without codes of its own; and the width rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/faults.h"
#include "data/dict.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "shell/dict_db_fixture.h"
#include "shell/dictionaries/type_dict.h"

namespace vdo {
namespace {

class Dict_Types_Test : public Dict_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Types_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// DATA_TYPE items: C ID, S Text, N Number, D Date, M Memo, L Logic.
constexpr int kCode = 0;
constexpr int kText = 1;
constexpr int kNumber = 2;

TEST_P(Dict_Types_Test, ACodeTypeWritesItsRowDictionaryAndMenuRowAndTheToolsMenuShowsIt) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Load_Status(), 0) << form->Load_Error();
  EXPECT_EQ(control(*form, "DATA_SIZE")->GetAsNum(), 20);
  save_type(*form, "1", "Colours", kCode);
  EXPECT_EQ(text(*form, "DICT_TYPE_ID"), "") << "the screen cleared after the save";

  EXPECT_EQ(type_row("01"), "C Colours") << "the key is zero padded";
  EXPECT_EQ(dict_num("DICT_01", "LEVEL1"), 3);
  EXPECT_EQ(dict_cell("DICT_01", "PAD_ZERO"), "1");
  EXPECT_EQ(dict_cell("DICT_01", "FORM_ID"), "O_DICT_VAL_FORM");
  EXPECT_EQ(dict_cell("DICT_01", "MODULE_ID"), "00");
  EXPECT_EQ(menu_row("DICT_01"), "_DICT_VAL DICT_01 DICT_TYPE_ID;01 00");
  EXPECT_EQ(logs("10"), 1);

  const O_Menu_Item* item = menu_.Get_Menu_Item("DICT_01");
  ASSERT_NE(item, nullptr) << "the running tools menu shows the type at once";
  EXPECT_EQ(item->Father_Menu(), menu_.Get_Menu_Item("_DICT_VAL"));
  EXPECT_EQ(item->Form_Param(), "DICT_TYPE_ID;01");
  EXPECT_EQ(item->GetLCaption(), "Colours");
  O_Dict* dict = Get_Dict_By_Id(id_, "DICT_01");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->Format().Length(), 3);
  EXPECT_EQ(dict->Fld_Names_Arab(), "DICT_TYPE_ID;DICT_VAL_ID");
}

TEST_P(Dict_Types_Test, ARefusedMenuRowWriteLeavesNoRowNoDictionaryNoItemAndKeepsTheScreen) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  // A first type warms what the save reads once; the second is counted
  // statement by statement; the third fails at the same statement.
  save_type(*form, "07", "Warm", kCode);
  ASSERT_EQ(type_row("07"), "C Warm");
  int menu_write = 0;
  {
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    save_type(*form, "08", "Counted", kCode);
    ASSERT_EQ(type_row("08"), "C Counted");
    ASSERT_EQ(static_cast<int>(trace.statements().size()), counter.seen());
    for (std::size_t i = 0; i < trace.statements().size() && menu_write == 0; ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      if (sql.find(Upper_Text(menus_)) != std::string::npos &&
          (sql.find("INSERT") != std::string::npos || sql.find("UPDATE") != std::string::npos))
        menu_write = static_cast<int>(i) + 1;
    }
  }
  ASSERT_GT(menu_write, 0) << "the save writes a menu row";
  messages_.clear();
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, menu_write);
    save_type(*form, "09", "Refused", kCode);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(type_row("09"), "<none>");
  EXPECT_EQ(dict_cell("DICT_09", "DICT_ID"), "<none>");
  EXPECT_EQ(menu_row("DICT_09"), "<none>");
  EXPECT_EQ(menu_.Get_Menu_Item("DICT_09"), nullptr);
  EXPECT_EQ(text(*form, "DICT_TYPE_ID"), "09") << "the screen keeps what was typed";
  EXPECT_EQ(text(*form, "DICT_NAME"), "Refused");
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  // The same save, unrefused, goes through.
  key(*form, Qt::Key_F2);
  EXPECT_EQ(type_row("09"), "C Refused");
  EXPECT_NE(menu_.Get_Menu_Item("DICT_09"), nullptr);
}

TEST_P(Dict_Types_Test, ChangesOfAnExistingTypeKeepItsCodesAndItsFormat) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  save_type(*form, "01", "Colours", kCode);
  add_code("01", "001");

  // A second save of the code type keeps the format length of its codes.
  type(*form, "DICT_TYPE_ID", "01");
  ASSERT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_EQ(text(*form, "DICT_NAME"), "Colours");
  type(*form, "DICT_NAME", "Colors");
  key(*form, Qt::Key_F2);
  EXPECT_EQ(type_row("01"), "C Colors");
  EXPECT_EQ(dict_num("DICT_01", "LEVEL1"), 3);
  EXPECT_EQ(logs("11"), 1);

  // From code to text: the menu item and row go at once, the codes stay.
  type(*form, "DICT_TYPE_ID", "01");
  pick(*form, "DATA_TYPE", kText);
  EXPECT_EQ(control(*form, "DATA_SIZE")->GetAsNum(), 60);
  EXPECT_EQ(form->Get_Control("DATA_SIZE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  key(*form, Qt::Key_F2);
  EXPECT_EQ(type_row("01"), "S Colors");
  EXPECT_EQ(menu_.Get_Menu_Item("DICT_01"), nullptr);
  EXPECT_EQ(menu_row("DICT_01"), "<none>");
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + codes_ + " WHERE COMP_ID = :C AND DICT_TYPE_ID = :T",
                 {{"C", prefix_}, {"T", "01"}}),
            "1");
  EXPECT_EQ(dict_cell("DICT_01", "FORM_ID"), "");

  // A new number type of width 12.3: twelve digits, three decimals.
  type(*form, "DICT_TYPE_ID", "02");
  type(*form, "DICT_NAME", "Weight");
  pick(*form, "DATA_TYPE", kNumber);
  EXPECT_EQ(control(*form, "DATA_SIZE")->GetAsNum(), 10.2L);
  type(*form, "DATA_SIZE", "12.3");
  key(*form, Qt::Key_F2);
  EXPECT_EQ(type_row("02"), "N Weight");
  EXPECT_EQ(dict_num("DICT_02", "LEVEL1"), 12);
  EXPECT_EQ(dict_num("DICT_02", "DECIMALS"), 3);
  EXPECT_EQ(menu_.Get_Menu_Item("DICT_02"), nullptr) << "only code types have an item";
}

// Keys as a keyboard sends them, to the focused widget, on a screen that is
// a window of an owner as the main window's screens are: Tab and Enter leave
// the key field for the name; Shift+Tab goes back. The screen's own focus is
// followed: the offscreen platform leaves an owned window inactive, so no
// focus events run the checks (the real-window walk of tests/e2e sees the
// type load).
TEST_P(Dict_Types_Test, TabAndEnterLeaveTheKeyFieldOfAnOwnedScreen) {
  o_Abs_form owner;
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  form->Set_Owner_Window(&owner);
  form->show();
  // Columns: the key that leaves the key field.
  for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
    SCOPED_TRACE(leave == Qt::Key_Tab ? "Tab" : "Enter");
    line(*form, "DICT_TYPE_ID")->setFocus();
    line(*form, "DICT_TYPE_ID")->selectAll();
    QTest::keyClicks(form->focusWidget(), "3");
    QTest::keyClick(form->focusWidget(), leave);
    EXPECT_EQ(form->focusWidget(), line(*form, "DICT_NAME"));
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form->focusWidget(), line(*form, "DICT_TYPE_ID"));
  }
}

TEST_P(Dict_Types_Test, ClosingWithATypedNameNotYetLeftAsksFirst) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  type(*form, "DICT_TYPE_ID", "4");
  QTest::keyClicks(QApplication::focusWidget(), "Unsaved");
  messages_.clear();
  EXPECT_FALSE(form->close()) << "answered No, the screen stays";
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes.front().text.find("Form Data are Changed"), std::string::npos);
  messages_.answer(kLogicTrue);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(type_row("04"), "<none>") << "nothing was saved";
}

TEST_P(Dict_Types_Test, OnlyATypesOwnCodesKeepItFromBeingDeleted) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  save_type(*form, "01", "Colours", kCode);
  save_type(*form, "02", "Sizes", kCode);
  add_code("02", "001");

  // Another type's codes do not count: 01 goes with its dictionary and
  // its menu row and item.
  type(*form, "DICT_TYPE_ID", "01");
  ASSERT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_TRUE(form->Panel()->btn_enable("SYS_BTN_DELETE"));
  messages_.answer(kLogicTrue);
  key(*form, Qt::Key_F3);
  EXPECT_EQ(type_row("01"), "<none>");
  EXPECT_EQ(dict_cell("DICT_01", "DICT_ID"), "<none>");
  EXPECT_EQ(menu_row("DICT_01"), "<none>");
  EXPECT_EQ(menu_.Get_Menu_Item("DICT_01"), nullptr);
  EXPECT_EQ(logs("15"), 1);

  // A type with codes of its own keeps its delete button disabled.
  type(*form, "DICT_TYPE_ID", "02");
  ASSERT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_FALSE(form->Panel()->btn_enable("SYS_BTN_DELETE"));
  EXPECT_EQ(type_row("02"), "C Sizes");
}

TEST_P(Dict_Types_Test, TheWidthLiesBetweenOneAnd265) {
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  O_Control* size = control(*form, "DATA_SIZE");
  struct Case {
    long double width;
    bool accepted;
  };
  const std::vector<Case> cases = {{0, false}, {1, true}, {20, true}, {265, true}, {266, false}, {-3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.width));
    messages_.clear();
    size->SetAsNum(c.width);
    T_Logic ok = kLogicTrue;
    form->DATA_SIZEValidate(size, ok);
    EXPECT_EQ(ok, c.accepted ? kLogicTrue : kLogicFalse);
    EXPECT_EQ(shown(kErr_Max_Width), !c.accepted);
    EXPECT_EQ(Check_Data_Size(c.width), c.accepted ? 0 : kErr_Max_Width);
  }
}

TEST(Dict_Type_Rules, DataTypesSetTheWidthAndItsMode) {
  struct Case {
    const char* type;
    bool changes;
    long double size;
    T_Control_Mode mode;
  };
  const std::vector<Case> cases = {
      {"C", true, 20, CONTROL_IS_DISPLAYED},  {"S", true, 60, CONTROL_IS_EDITED},
      {"N", true, 10.2L, CONTROL_IS_EDITED},  {"D", true, 10, CONTROL_IS_DISPLAYED},
      {"M", false, 0, CONTROL_IS_UNKNOWN},    {"L", false, 0, CONTROL_IS_UNKNOWN},
      {"X", false, 0, CONTROL_IS_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const T_Data_Size_Rule rule = Data_Size_Rule(c.type);
    EXPECT_EQ(rule.changes, c.changes);
    EXPECT_EQ(rule.size, c.size);
    EXPECT_EQ(rule.mode, c.mode);
  }
  EXPECT_EQ(Type_Dict_Id(" 01 "), "DICT_01");
}

}  // namespace
}  // namespace vdo
