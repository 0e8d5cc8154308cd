// The grid's find dialog: forward and backward from the current row without
// wrapping, exact and nearest matches, a current cell that fails its
// validation holding the grid, the column's dictionary and search button
// handed to the search edit, the tool-bar button opening the dialog through
// the process services, Escape closing it where the grid stands, and the
// dialog grabbed in both languages.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/panels/buttons.h"
#include "forms/definitions/form_classes.h"
#include "forms/grid_dialogs/search_in_grid.h"
#include "forms/grid_dialogs_kit.h"
#include "grids/tools/grid_tool_bar.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

class Search_In_Grid_Test : public Grid_Dialogs_Test {
 protected:
  void SetUp() override {
    make_screen();
    column("CODE", IS_EDIT, CONTROL_IS_EDITED, true, "", "Code");
    column("QTY", IS_NUM_EDIT, CONTROL_IS_EDITED, true, "", "Qty");
    finish_screen();
    const std::vector<std::string> codes = {"AB-1", "XY", "ab-100", "AB-1", "zz"};
    O_Column* code = grid->get_column_by_id("CODE");
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int row = static_cast<int>(i) < grid->Row_Count() ? static_cast<int>(i) + 1 : grid->Add_Empty_Row();
      code->Set_AsText(row, codes[i]);
      grid->get_column_by_id("QTY")->Set_AsNum(row, static_cast<long double>(i + 1));
    }
  }

  std::unique_ptr<TSearch_in_Grid> dialog(const char* column_id = "CODE") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TSearch_in_Grid", nullptr, Dict_Session::kSession);
    std::unique_ptr<TSearch_in_Grid> d(dynamic_cast<TSearch_in_Grid*>(made.release()));
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return nullptr;
    d->SetGrid(grid);
    d->SetColumn(grid->get_column_by_id(column_id));
    d->Set_Lang(LATIN);
    return d;
  }
  static void search_text(TSearch_in_Grid& d, const std::string& text, bool nearest) {
    d.Search_Ctrl()->SetAsText(text);
    d.NEARST_MATCH()->SetChecked(nearest);
  }
};

TEST_F(Search_In_Grid_Test, FindsTheNearestRowOnEachSideWithoutWrapping) {
  // Rows: 1 "AB-1", 2 "XY", 3 "ab-100", 4 "AB-1", 5 "zz".
  // Columns: current row, text, nearest match, forward; found, row after.
  struct Case {
    int from;
    const char* text;
    bool nearest;
    bool forward;
    T_Logic found;
    int row;
  };
  const Case cases[] = {
      {1, "AB-1", false, true, kLogicTrue, 4},    // exact, the next one on
      {4, "AB-1", false, true, kLogicFalse, 4},   // none after it
      {5, "zz", false, true, kLogicFalse, 5},     // on the last row
      {1, "AB-1", false, false, kLogicFalse, 1},  // backward from the first
      {5, "XY", false, false, kLogicTrue, 2},     // backward
      {5, "AB-1", false, false, kLogicTrue, 4},   // backward: the nearest first
      {1, "ab-1", false, true, kLogicFalse, 1},   // exact keeps letter case
      {1, "  ab  ", true, true, kLogicTrue, 3},   // nearest: trimmed, any case
      {5, "b-1", true, false, kLogicTrue, 4},     // nearest backward
      {1, "q", true, true, kLogicFalse, 1},
  };
  auto d = dialog();
  ASSERT_NE(d, nullptr);
  const int qty = grid->get_column_by_id("QTY")->Col_Order();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.forward ? " forward from " : " backward from ") + std::to_string(c.from));
    grid->Go_To_Location(qty, c.from);
    ASSERT_EQ(grid->Current_Row(), c.from);
    search_text(*d, c.text, c.nearest);
    EXPECT_EQ(c.forward ? d->Search_Forward() : d->Search_Backward(), c.found);
    EXPECT_EQ(grid->Current_Row(), c.row);
    if (c.found == kLogicTrue) {
      EXPECT_EQ(grid->Current_Col(), grid->get_column_by_id("CODE")->Col_Order());
    }
  }
}

TEST_F(Search_In_Grid_Test, ACurrentCellThatFailsValidationHoldsTheGrid) {
  O_Column* code = grid->get_column_by_id("CODE");
  int asked = 0;
  code->SetOn_Valid([&](O_Column*, int row, T_Logic& ok) {
    ++asked;
    EXPECT_EQ(row, 1) << "the cell being left is the one checked";
    ok = kLogicFalse;
  });
  auto d = dialog();
  ASSERT_NE(d, nullptr);
  grid->Go_To_Location(code->Col_Order(), 1);
  search_text(*d, "AB-1", false);
  EXPECT_EQ(d->Search_Forward(), kLogicFalse);
  EXPECT_EQ(grid->Current_Row(), 1);
  EXPECT_GE(asked, 1);
  // Without grid or column nothing is searched.
  d->SetGrid(nullptr);
  EXPECT_EQ(d->Search_Forward(), kLogicFalse);
}

TEST_F(Search_In_Grid_Test, TheColumnGivesTheEditItsDictionaryAndSearchButton) {
  Dict_Spec spec;
  spec.id = "DITEM";
  session.Add(spec);
  auto* code = dynamic_cast<O_PreEdit_Column*>(grid->get_column_by_id("CODE"));
  ASSERT_NE(code, nullptr);
  code->SetDict_ID("DITEM");
  // Columns: column, its own button, several dictionaries; the edit's
  // dictionary and button.
  struct Case {
    const char* column;
    bool button;
    T_Logic multi;
    const char* dict;
    bool shown;
  };
  const Case cases[] = {
      {"CODE", true, kLogicFalse, "DITEM", true},
      {"CODE", false, kLogicFalse, "DITEM", false},
      {"CODE", true, kLogicTrue, "", true},
      {"QTY", true, kLogicFalse, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + (c.button ? " with button" : "") + (c.multi == kLogicTrue ? " multi" : ""));
    auto* column = dynamic_cast<O_PreEdit_Column*>(grid->get_column_by_id(c.column));
    column->SetButton_Visible(c.button);
    column->SetMulti_Dict(c.multi);
    auto d = dialog(c.column);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Column(), column);
    EXPECT_EQ(d->Search_Ctrl()->GetDict_ID(), c.dict);
    EXPECT_EQ(d->Search_Ctrl()->Button_Visible(), c.shown);
  }
}

TEST_F(Search_In_Grid_Test, TheSearchButtonOpensItAndEscapeClosesWithoutMoving) {
  grid->SetHas_Panel(kLogicTrue);
  O_UserBtn* search = grid->Bar_Panel()->Button("SYS_BTN_SEARCH");
  if (search == nullptr) search = grid->Bar_Panel()->Add_Search_Grid_Btn();
  ASSERT_NE(search, nullptr);
  O_Column* code = grid->get_column_by_id("CODE");
  grid->Go_To_Location(code->Col_Order(), 2);
  Modal_Driver driver;
  bool closed = false;
  driver.then([&](QDialog& host) {
    auto* d = host.findChild<TSearch_in_Grid*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Grid(), grid);
    EXPECT_EQ(d->Column(), code);
    EXPECT_EQ(d->windowTitle(), "Search");
    d->Search_Ctrl()->SetAsText("AB-1");
    QTest::keyClick(d->Search_Ctrl()->EDIT(), Qt::Key_Escape);
    closed = !host.isVisible();
  });
  search->Click_Button();
  EXPECT_EQ(driver.runs, 1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(grid->Current_Row(), 2);
}

TEST_F(Search_In_Grid_Test, GrabbedInBothLanguages) {
  auto d = dialog();
  ASSERT_NE(d, nullptr);
  search_text(*d, "AB-1", true);
  for (T_Language language : {LATIN, ARABIC}) {
    d->Set_Lang(language);
    d->show();
    EXPECT_EQ(d->windowTitle().toStdString(), language == LATIN ? "Search" : "\xD8\xA8\xD8\xAD\xD8\xAB");
    const std::string file = grab_path(std::string("search_in_grid_") + (language == ARABIC ? "arabic" : "latin") + ".png");
    EXPECT_TRUE(d->grab().save(QString::fromStdString(file)));
  }
  d->hide();
}

}  // namespace
}  // namespace vdo
