// Control-load rules on each engine: control rules from the found record or
// from a query over the screen's values, what an empty and a failing query
// do, grid rules, malformed rules, and a sub-form using its parent's file.
#include "forms/layout/load_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/edits/code_edit.h"
#include "forms/engine/data_form.h"
#include "forms/grid_dialogs_kit.h"
#include "forms/item_db_fixture.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// Runs load rules from end to end: a test writes a rule file, builds a small screen in code, lets
// the screen read the file, then applies the rules of the control CUST and checks the targets. The
// file has to be written before Read_Load_Rules(), which finds it by the screen's name and the
// company id. The found record is handed in by the test, except where foreign-key validation looks
// it up itself. The queries in the rules read the items A1 Apple and B2 Banana, which SetUp()
// stores.
class LoadRulesTest : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    // A fatal failure or skip in the base SetUp() returns from that function alone, so this one
    // has to stop by itself before it adds items to a database that may not be there.
    if (HasFatalFailure() || IsSkipped()) return;
    add_item("A1", "Apple");
    add_item("B2", "Banana");
  }

  // The screen LOAD_FIX: CUST (the trigger), NAME and NOTE, and the grid
  // LINES with the columns ITEM and INAME.
  std::unique_ptr<O_Form> screen(const std::string& name = "LOAD_FIX") {
    auto form = Create_Form<O_Form>(nullptr);
    form->SetName(name);
    form->form_data().Setlanguage(LATIN);
    for (const char* control : {"CUST", "NAME", "NOTE"}) {
      auto* edit = new O_EDIT(form.get());
      edit->SetName(control);
      form->Register_Control(edit, static_cast<int>(form->Get_Controls().size()) + 1);
    }
    auto* grid = new O_Grid(form.get());
    grid->SetName("LINES");
    grid->Add_column("ITEM", IS_EDIT);
    grid->Add_column("INAME", IS_TEXT_EDIT);
    form->Register_Control(grid, static_cast<int>(form->Get_Controls().size()) + 1);
    return form;
  }
  void write_rules(const std::string& form_name, const std::string& text) {
    const std::string folder = session_->path() + "INI";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before a screen reads it. Opening it truncates, so a case replaces the rules of the one
    // before.
    std::ofstream(folder + "/" + form_name + "_LOAD_" + Get_Session_Comp_Id(id_) + ".LOD") << text;
  }
  static O_Control* control(O_Form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }
  static O_Custom_Grid* lines(O_Form& form) { return dynamic_cast<O_Custom_Grid*>(form.Get_Control("LINES")); }
  // The found record of a trigger.
  static std::unique_ptr<O_Flds> record(const std::string& code, const std::string& name) {
    auto rec = std::make_unique<O_Flds>();
    rec->Add_Text_Fld("CODE", code);
    rec->Add_Text_Fld("ANAME", name);
    return rec;
  }
  std::string items_macro() const { return "&" + items_->Name(); }

  Grid_Dialog_Edit_Kinds edit_kinds_;
};

// The record handed in is Apple in each case, so Banana can come from the query alone: with B2 in
// CUST, ##CUST stands for B2 and SQL_CTRL1 supplies ANAME to the rule CTRL1.
TEST_P(LoadRulesTest, ControlRulesTakeTheRecordOrTheirQuery) {
  const std::string from = " FROM " + items_macro() + " WHERE CODE = ##CUST";
  struct Case {
    const char* what;
    std::string rules;
    const char* cust;      // the trigger's text
    const char* expected;  // NAME afterwards ("old" before)
  } const cases[] = {
      {"no query: the found record", "CTRL1=name ; aname\nCTRL2=NOTE;CODE", "A1", "Apple"},
      {"a query over the screen's values", "CTRL1=NAME;ANAME\nSQL_CTRL1=SELECT ANAME" + from, "B2", "Banana"},
      {"a query without a row empties", "CTRL1=NAME;ANAME\nSQL_CTRL1=SELECT ANAME" + from, "ZZ", ""},
      {"a failing query leaves the targets", "CTRL1=NAME;ANAME\nSQL_CTRL1=SELECT NO_SUCH_COL" + from, "A1", "old"},
      {"a three-part rule is ignored", "CTRL1=NAME;ANAME;X", "A1", "old"},
      {"a field the record lacks empties", "CTRL1=NAME;MISSING", "A1", ""},
  };
  for (const Case& c : cases) {
    // The section is written in lower case although the control is CUST, so the match has to
    // ignore case. A new screen per case keeps earlier rules out.
    write_rules("LOAD_FIX", "[cust]\n" + c.rules + "\n");
    auto form = screen();
    form->Read_Load_Rules();
    control(*form, "CUST")->SetAsText(c.cust);
    // The marker tells a target that was emptied ("") from one the rules left alone ("old").
    control(*form, "NAME")->SetAsText("old");
    EXPECT_EQ(form->Apply_Ctrl_Load_Rules(control(*form, "CUST"), *record("A1", "Apple")), 0) << c.what;
    EXPECT_EQ(control(*form, "NAME")->GetAsText(), c.expected) << c.what;
  }
  EXPECT_TRUE(messages_.boxes.empty()) << "the targets validate silently";
}

// No record is handed in here: validating B2 against the dictionary BITEM finds it, and the rules
// have to run as part of that validation.
TEST_P(LoadRulesTest, AValidatedTriggerFillsItsTargetsFromTheRecordItFound) {
  write_rules("LOAD_FIX", "[CUST]\nCTRL1=NAME;ANAME\n");
  auto form = screen();
  form->Read_Load_Rules();
  O_Control* cust = control(*form, "CUST");
  cust->SetDict_ID("BITEM");
  cust->Load_From_Dict();
  cust->SetAsText("B2");
  EXPECT_EQ(form->Valid_Foreign_Key_Id(cust, kLogicTrue, "", nullptr, kLogicFalse, kLogicFalse), 0);
  EXPECT_EQ(control(*form, "NAME")->GetAsText(), "Banana");
}

TEST_P(LoadRulesTest, GridRulesAddOneRowPerQueryRowAfterTheKeptRows) {
  // SQL_GRID1 and SQL_GRID2 are pieces of one statement, joined in number order. COL3 names a
  // column the grid lacks and must not disturb the other two.
  write_rules("LOAD_FIX",
              "[CUST]\nCOL1=ITEM;CODE\nCOL2=INAME;ANAME\nCOL3=NO_COLUMN;CODE\n"
              "SQL_GRID1=SELECT CODE, ANAME FROM " + items_macro() + "\nSQL_GRID2=ORDER BY CODE\n");
  auto form = screen();
  form->Read_Load_Rules();
  O_Custom_Grid* grid = lines(*form);
  grid->Add_Empty_Row();
  grid->Set_astext("ITEM", 1, "KEEP");
  grid->Add_Empty_Row();
  ASSERT_EQ(grid->Row_Count(), 2);
  form->Apply_Ctrl_Load_Rules(control(*form, "CUST"), *record("A1", "Apple"));
  // Two rows before and two query rows make three, not four: A1 lands in the empty row 2 and B2 in
  // a new row 3.
  ASSERT_EQ(grid->Row_Count(), 3) << "the empty last row took the first query row";
  EXPECT_EQ(grid->Get_astext("ITEM", 1), "KEEP");
  EXPECT_EQ(grid->Get_astext("ITEM", 2), "A1");
  EXPECT_EQ(grid->Get_astext("INAME", 2), "Apple");
  EXPECT_EQ(grid->Get_astext("ITEM", 3), "B2");
  EXPECT_EQ(grid->Get_astext("INAME", 3), "Banana");
}

TEST_P(LoadRulesTest, SectionsOfMissingControlsAreDroppedAndASubFormUsesItsParentsRules) {
  write_rules("LOAD_FIX", "[GHOST]\nCTRL1=NAME;ANAME\n[ITEM]\nCTRL1=NOTE;ANAME\n[CUST]\nCTRL1=NAME;ANAME\n");
  auto parent = screen();
  parent->Read_Load_Rules();
  ASSERT_NE(parent->ctrl_load_list(), nullptr);
  ASSERT_EQ(parent->ctrl_load_list()->count(), 2) << "a grid column counts as a control";
  EXPECT_EQ(parent->ctrl_load_list()->get_item(0)->f_ctrl_name, "ITEM");
  EXPECT_EQ(parent->ctrl_load_list()->get_ctrl_load("cust")->f_ctrl_load_data_list.count(), 1);

  auto child = screen("LOAD_SUB");
  child->SetForm_Parent(parent.get());
  child->Read_Load_Rules();
  EXPECT_EQ(child->ctrl_load_list(), nullptr) << "no file of its own";
  // Both screens have a control NAME; the rule, applied through the child, is expected to fill the
  // parent's.
  child->Apply_Ctrl_Load_Rules(control(*child, "CUST"), *record("B2", "Banana"));
  EXPECT_EQ(control(*parent, "NAME")->GetAsText(), "Banana");

  // A later start without the file keeps the rules read before.
  std::filesystem::remove(session_->path() + "INI/LOAD_FIX_LOAD_" + Get_Session_Comp_Id(id_) + ".LOD");
  parent->Read_Load_Rules();
  ASSERT_NE(parent->ctrl_load_list(), nullptr);
  EXPECT_EQ(parent->ctrl_load_list()->count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadRulesTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
