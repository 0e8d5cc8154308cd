// The search screen on both engines, opened as a person opens it: F5 on the
// item screen's code edit finds no designed screen and gets the default one
// of the item dictionary; typing positions the window, Enter returns the
// code and fires the edit's after-search event; a grid column takes three
// marked records in rows R to R + 2; the search boxes' filter on and off,
// with values holding quotes and wild cards that match only themselves; the
// incremental search switched off by S_IGNORE_INCR_SEARCH; the column
// filter's condition text; the screen grabbed in both languages. And the
// level dialog: a code split into father, level and number, and a father
// refused at the deepest level but one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "controls/edits/number_edit.h"
#include "forms/search/default_search.h"
#include "forms/search/level_data.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/col_filter.h"
#include "forms/utilities/utility_screens.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "item_db_fixture.h"
#include "item_screen.h"
#include "kit/modal_driver.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

class Search_Form_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    Register_Form_Utilities();
    Register_Search_Forms();
    Register_Default_Search_Form();
    dict_->Name_AFld_Name = "ANAME";
    dict_->Name_LFld_Name = "LNAME";
    for (int i = 1; i <= 60; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "I%03d", i);
      add_item(code, std::string("Item ") + code);
    }
  }
  void TearDown() override {
    Main_Sys_Params().SetIgnore_Incremental_Search(kLogicFalse);
    Item_Db_Test::TearDown();
  }

  // The search screen inside the modal run's dialog.
  static O_Query_Search_Form* search_in(QDialog& host) {
    for (QWidget* widget : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<O_Query_Search_Form*>(widget)) return form;
    return nullptr;
  }
  static QLineEdit* line_of(QWidget* control) { return control->findChild<QLineEdit*>(); }
  // A free search of the items, started and shown.
  std::unique_ptr<O_Query_Search_Form> free_search(T_Language language = LATIN) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Default_Search_Form(dict_);
    if (!form) return form;
    form->Set_Lang(language);
    form->Start_Form(form.get());
    form->show();
    return form;
  }
  static std::vector<std::string> codes(O_Query_Search_Grid& grid) {
    std::vector<std::string> list;
    for (int row = 1; row <= grid.Last_Visible_Record(); ++row) list.push_back(grid.Get_astext("ID_CODE", row));
    return list;
  }

  Item_Form_Class class_;
  Modal_Driver modal_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Search_Form_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Search_Form_Test, F5OpensTheDictionarySearchTypingPositionsEnterReturnsTheCode) {
  std::unique_ptr<O_DEForm> screen = Item_Form_Class::Make(id_);
  ASSERT_NE(screen, nullptr);
  screen->Start_Form(screen.get());
  screen->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  auto* code = dynamic_cast<O_EDIT*>(screen->Get_Control("CODE"));
  ASSERT_NE(code, nullptr);
  code->SetButton_Visible(true);
  int after_search = 0;
  code->SetAfter_Select_Search([&after_search](O_PreControl*) { ++after_search; });
  std::string first_window_row;
  bool mark_enabled = true;
  modal_.then([&](QDialog& host) {
    O_Query_Search_Form* search = search_in(host);
    ASSERT_NE(search, nullptr);
    O_Query_Search_Grid* grid = search->Search_grid();
    ASSERT_NE(grid, nullptr);
    first_window_row = grid->Get_astext("ID_CODE", 1);
    mark_enabled = search->Panel()->btn_enable("SYS_BTN_MARK");
    QLineEdit* typed = line_of(search->Edit_Search());
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    typed->setFocus();
    // The items are basic data: the name column leads and is searched.
    QTest::keyClicks(typed, "Item I04");
    EXPECT_EQ(grid->Get_astext("ID_CODE", 1), "I040");
    grid->Set_Current_Row(3);
    QTest::keyClick(typed, Qt::Key_Return);
  });
  QLineEdit* edit = line_of(code);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F5);
  EXPECT_EQ(modal_.runs, 1);
  EXPECT_EQ(first_window_row, "I001");
  EXPECT_FALSE(mark_enabled);  // a control takes one value
  EXPECT_EQ(code->GetAsText(), "I042");
  EXPECT_EQ(after_search, 1);
}

TEST_P(Search_Form_Test, ColumnTakesThreeMarkedRecordsFromItsCurrentRowAppendingRows) {
  std::unique_ptr<O_DEForm> screen = Item_Form_Class::Make(id_);
  ASSERT_NE(screen, nullptr);
  auto* lines = new O_Grid(screen.get());
  lines->SetCtrl_Mode(CONTROL_IS_EDITED);
  O_Column* item = lines->Add_column("ITEM", IS_EDIT);
  item->SetFld_Name("CODE");
  item->SetDict_ID("BITEM");
  lines->Loaded();
  screen->Start_Form(screen.get());
  item->Load_From_Dict();
  while (lines->Row_Count() < 2) lines->Add_Empty_Row();
  lines->Set_Current_Row(2);
  ASSERT_EQ(lines->Row_Count(), 2);

  std::unique_ptr<O_Query_Search_Form> search = Create_Default_Search_Form(dict_);
  ASSERT_NE(search, nullptr);
  search->SetParent_Type(spColumn);
  search->SetParent_Control(item);
  O_Query_Search_Form* form = search.get();
  modal_.then([form](QDialog&) {
    O_Query_Search_Grid* grid = form->Search_grid();
    EXPECT_TRUE(form->Panel()->btn_enable("SYS_BTN_MARK"));
    grid->Mark_Row(4);
    grid->Mark_Row(2);
    grid->Mark_Row(7);
    form->Panel()->click_btn("SYS_BTN_CHOOSE");
  });
  search->Show_Form(kLogicTrue, kLogicTrue);
  ASSERT_EQ(lines->Row_Count(), 4);
  EXPECT_EQ(lines->Get_astext("ITEM", 1), "");
  EXPECT_EQ(lines->Get_astext("ITEM", 2), "I004");
  EXPECT_EQ(lines->Get_astext("ITEM", 3), "I002");
  EXPECT_EQ(lines->Get_astext("ITEM", 4), "I007");
}

TEST_P(Search_Form_Test, SearchBoxFilterTogglesAndTakesWildCardsLiterally) {
  add_item("O'Neil", "O'Neil");
  add_item("O'Neill", "O'Neill x");
  add_item("50%_off", "50%_off");
  add_item("500Xoff", "500Xoff");
  add_item("50abc_off", "50abc_off");
  auto form = free_search();
  ASSERT_NE(form, nullptr);
  form->Setcreate_search_ctrls(kLogicTrue);
  form->After_Activate_Form();
  ASSERT_EQ(form->Search_Ctrls().size(), 2u);
  O_Query_Search_Grid* grid = form->Search_grid();
  const struct {
    const char* typed;
    std::vector<std::string> rows;
  } cases[] = {
      {"50%_off", {"50%_off"}},
      {"O'Neil", {"O'Neil", "O'Neill"}},  // contained in both
      {"O'Neill", {"O'Neill"}},
      {"I05", {"I050", "I051", "I052", "I053", "I054", "I055", "I056", "I057", "I058", "I059"}},
  };
  for (const auto& c : cases) {
    O_Control* box = form->Search_Ctrls()[0];
    box->SetAsText(c.typed);
    form->Panel()->click_btn("SYS_BTN_FILTER_SEARCH");
    EXPECT_EQ(codes(*grid), c.rows) << c.typed;
    EXPECT_EQ(grid->Extra_Obj_SQL().size(), 1u);
    // Again: the filter goes.
    form->Panel()->click_btn("SYS_BTN_FILTER_SEARCH");
    EXPECT_TRUE(grid->Extra_Obj_SQL().empty());
    EXPECT_EQ(grid->Get_astext("ID_CODE", 1), "50%_off");
  }
}

TEST_P(Search_Form_Test, IgnoreIncrementalSearchMakesTypingMoveNothing) {
  auto form = free_search();
  ASSERT_NE(form, nullptr);
  O_Query_Search_Grid* grid = form->Search_grid();
  QLineEdit* typed = line_of(form->Edit_Search());
  Main_Sys_Params().SetIgnore_Incremental_Search(kLogicTrue);
  QTest::keyClicks(typed, "Item I03");
  EXPECT_EQ(grid->Get_astext("ID_CODE", 1), "I001");
  Main_Sys_Params().SetIgnore_Incremental_Search(kLogicFalse);
  typed->clear();
  QTest::keyClicks(typed, "Item I03");
  EXPECT_EQ(grid->Get_astext("ID_CODE", 1), "I030");
}

TEST_P(Search_Form_Test, ColumnFilterWritesItsConditionAndMatchesOnlyTheValue) {
  add_item("50%_off", "50%_off");
  add_item("500Xoff", "500Xoff");
  auto form = free_search();
  ASSERT_NE(form, nullptr);
  O_Query_Search_Grid* grid = form->Search_grid();
  std::unique_ptr<TQ_Extra_Col_Filter> dialog = Create_Col_Filter(id_);
  ASSERT_NE(dialog, nullptr);
  dialog->SetSearch_Grid(grid);
  dialog->Start_Form(dialog.get());
  EXPECT_EQ(dialog->Option(), 1);  // the items have no extra data
  ASSERT_EQ(dialog->OBJ_ID()->Items_Count(), 2);
  dialog->OBJ_ID()->SetSelected_Item(0);  // the name, which leads
  dialog->OBJ_IDChangeValue(nullptr);
  ASSERT_NE(dialog->Selected_Col(), nullptr);
  dialog->Selected_Col()->SetTable_Letter("B");
  dialog->Operator_ctrl()->SetSelected_Item(6);  // Like
  dialog->From_Obj()->SetAsText("ab");
  dialog->Add_Column_Condition();
  ASSERT_EQ(dialog->Condition_Sql(true).size(), 1u);
  EXPECT_EQ(dialog->Condition_Sql(true)[0], " ( B.ANAME Like \"%ab%\")  ");

  // On the grid's own columns the wild cards of the value match themselves.
  dialog->Clear_BtnClick();
  dialog->Selected_Col()->SetTable_Letter("");
  dialog->OBJ_ID()->SetSelected_Item(1);
  dialog->OBJ_IDChangeValue(nullptr);
  dialog->Operator_ctrl()->SetSelected_Item(6);
  dialog->From_Obj()->SetAsText("50%_off");
  dialog->Add_Column_Condition();
  grid->Extra_Obj_SQL() = dialog->Condition_Sql(true);
  grid->Load_Data();
  EXPECT_EQ(codes(*grid), std::vector<std::string>{"50%_off"});
}

TEST_P(Search_Form_Test, ScreenGrabbedInBothLanguages) {
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = free_search(language);
    ASSERT_NE(form, nullptr);
    form->Setcreate_search_ctrls(kLogicTrue);
    form->After_Activate_Form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    O_Query_Search_Grid* grid = form->Search_grid();
    // Each search box stands over its column, its edit whole inside it (a
    // narrow column's box is not cut at its edge).
    for (O_Control* box : form->Search_Ctrls()) {
      O_Column* column = grid->get_column_by_id(box->ID());
      ASSERT_NE(column, nullptr);
      EXPECT_TRUE(box->isVisible()) << box->ID();
      EXPECT_EQ(box->width(), column->width()) << box->ID();
      EXPECT_EQ(box->x(), grid->x() + column->x());
      EXPECT_LT(box->y(), grid->y());
      const QLineEdit* edit = line_of(box);
      ASSERT_NE(edit, nullptr);
      const QRect in_box(edit->mapTo(box, QPoint(0, 0)), edit->size());
      EXPECT_TRUE(box->rect().contains(in_box)) << box->ID() << " edit " << in_box.x() << "+" << in_box.width();
    }
    // The columns fit the grid: none reaches past its client area (the
    // vertical bar's side left out).
    const QRect client = grid->Actual_Rect();
    for (int i = 0; i < grid->columncount(); ++i) {
      O_Column* column = grid->get_column(i);
      if (grid->Col_Is_Shown(i) != kLogicTrue) continue;
      EXPECT_GE(column->x(), client.left()) << column->ID();
      EXPECT_LE(column->x() + column->width(), client.left() + client.width()) << column->ID();
    }
    EXPECT_GT(grid->Last_Visible_Record(), 5);
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    const std::string file =
        std::string(VDO_FORMS_GRAB_DIR) + "/search_form_" + (language == ARABIC ? "arabic" : "latin") + ".png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(file)));
  }
}

// ---------------------------------------------------------------------------
// The level dialog

TEST_P(Search_Form_Test, LevelDialogSplitsTheCodeAndRefusesAFatherTooDeep) {
  dict_->Format().Levels().SetCount(2);
  dict_->Format().Levels().Put(1, 2);
  dict_->Format().Levels().Put(2, 4);
  dict_->Format().SetSeparator("-");
  std::unique_ptr<O_DEForm> screen = Item_Form_Class::Make(id_);
  ASSERT_NE(screen, nullptr);
  screen->Start_Form(screen.get());
  auto* code = dynamic_cast<O_EDIT*>(screen->Get_Control("CODE"));
  ASSERT_NE(code, nullptr);
  code->force_Load_From_Dict();
  code->SetAsText("12-3456");
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TLEVEL_DATA", nullptr, id_);
  auto* dialog = dynamic_cast<TLevel_Data*>(made.get());
  ASSERT_NE(dialog, nullptr);
  dialog->SetParent_Ctrl(code);
  dialog->Start_Form(dialog);
  O_EDIT* father = dialog->Father_Id();
  EXPECT_EQ(dialog->LEVEL()->GetAsNum(), 2);
  EXPECT_EQ(father->GetFormat().Get_Level(father->GetAsText()), 1);
  EXPECT_EQ(father->GetFormat().Get_Net_Text(father->GetAsText()), "12");
  EXPECT_EQ(dialog->ID_In_Level()->GetAsText(), "3456");
  EXPECT_EQ(dialog->New_Code(), "12-3456");

  // A father at the deepest level but one leaves no level for a child's
  // children: refused.
  add_item(father->GetFormat().Adjust_Format_Text("34"), "Father 34");
  messages_.boxes.clear();
  father->SetAsText("34");
  T_Logic ok = kLogicTrue;
  dialog->Valid_Ctrl_ID(father, ok);
  EXPECT_EQ(ok, kLogicFalse);
  bool shown = false;
  for (const auto& box : messages_.boxes) shown = shown || box.text.find("1108") != std::string::npos;
  EXPECT_TRUE(shown) << (messages_.boxes.empty() ? std::string("no box") : messages_.boxes[0].text);
}

}  // namespace
}  // namespace vdo
