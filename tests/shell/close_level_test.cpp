// The user close-level sub-form on both engines: a dictionary chosen twice
// is refused, and the rows are kept per module of the embedding screen (read
// back with plain SQL).
#include <gtest/gtest.h>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "security_db_fixture.h"
#include "shell/security/close_level.h"

namespace vdo {
namespace {

// The fixture plays the embedding screen: it owns the user and module controls, and a test
// switches modules by changing the text of module_ctrl_.
class Close_Level_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Register_Combo_Column_Kind();
    Security_Db_Test::SetUp();
    // A fatal failure in the base's SetUp does not stop this function, so it has to be asked for.
    if (HasFatalFailure() || IsSkipped()) return;
    levels_ = sys_table("S_CLOSE_USER_DICT_TBL", "OWNER_COMP_ID");
    O_PForm& owner = host("USER_SCREEN");
    user_ctrl_ = new O_EDIT(&owner);
    module_ctrl_ = new O_EDIT(&owner);
    user_ctrl_->SetAsText(prefix_ + "ANN");
    module_ctrl_->SetAsText("MA");
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TUser_Close_Level", nullptr, id_);
    // Ownership leaves the unique_ptr here and goes to forms_ below; form_ is kept for direct
    // access to the screen's own methods.
    form_ = dynamic_cast<TUser_Close_Level*>(made.release());
    ASSERT_NE(form_, nullptr);
    forms_.emplace_back(form_);
    form_->Start_Form(form_);
    // The sub-form is given the controls and not their values, so a later change of the module's
    // text is seen by the next Load_Levels or Save_Levels.
    form_->Owner_User_Id_Ctrl = user_ctrl_;
    form_->Owner_Module_Id_Ctrl = module_ctrl_;
    // The embedding screen gives the dictionary column its items.
    auto* dicts = dynamic_cast<O_Combo_Column*>(form_->Grid()->get_column_by_id("DICT_ID_COL"));
    ASSERT_NE(dicts, nullptr);
    for (const char* dict : {"D_A", "D_B", "D_C"}) dicts->Add_Item(dict, dict, dict, dict);
  }
  // Fills the grid as if typed but calls no validator, which lets a test put in a duplicate and
  // then ask about a single row.
  void levels(const std::vector<std::pair<std::string, std::string>>& rows) {
    O_Grid& grid = *form_->Grid();
    grid.Delete_grid_data();
    for (const auto& [dict, level] : rows) {
      // After the deletion the grid may still show one empty row. It is filled first, so the first
      // pair always lands in row 1 and the row numbers used in the tests hold.
      const bool reuse = grid.Row_Count() == 1 && grid.Get_astext("DICT_ID_COL", 1).empty();
      const int row = reuse ? 1 : grid.Add_Empty_Row();
      // Both language texts get the same value, so it does not matter which of them the form
      // reads.
      grid.Set_atext("DICT_ID_COL", row, dict);
      grid.Set_ltext("DICT_ID_COL", row, dict);
      grid.Set_atext("CLOSE_LEVEL", row, level);
      grid.Set_ltext("CLOSE_LEVEL", row, level);
    }
  }

  std::string levels_;
  O_EDIT* user_ctrl_ = nullptr;
  O_EDIT* module_ctrl_ = nullptr;
  TUser_Close_Level* form_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Close_Level_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Close_Level_Test, TheSameDictionaryTwiceIsRefused) {
  levels({{"D_A", "1"}, {"D_B", "2"}, {"D_A", "3"}});
  T_Logic ok = kLogicTrue;
  // Row 2 holds D_B, which occurs once. Row 3 repeats the D_A of row 1, and ok is still true from
  // the first call when row 3 is asked about.
  form_->DICT_ID_COL_Valid(nullptr, 2, ok);
  EXPECT_EQ(ok, kLogicTrue);
  form_->DICT_ID_COL_Valid(nullptr, 3, ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_TRUE(shown(-1130));
}

TEST_P(Close_Level_Test, RowsAreKeptPerModuleOfTheEmbeddingScreen) {
  // The second row has no level, yet it is to be kept: the count and the reload below both include
  // D_B.
  levels({{"D_A", "2"}, {"D_B", ""}});
  ASSERT_EQ(form_->Save_Levels(), 0);
  // As the embedding screen does: the module changes, its rows are read.
  module_ctrl_->SetAsText("MB");
  // Replaces the rows of MA in the grid before those of MB are typed, so the second save starts
  // from what MB has stored.
  ASSERT_EQ(form_->Load_Levels(), 0);
  levels({{"D_C", "9"}});
  ASSERT_EQ(form_->Save_Levels(), 0);
  // Two rows of MA and one of MB make three. A save that replaced the user's rows without regard
  // to the module would leave one.
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + levels_ + " WHERE OWNER_COMP_ID = :C AND OWNER_USER_ID = :U",
                  {{"C", prefix_}, {"U", prefix_ + "ANN"}}),
            "3");
  // Compared as a number, so an engine that returns the level with decimals passes as well.
  EXPECT_EQ(std::atoi(value("SELECT CLOSE_LEVEL FROM " + levels_ +
                                " WHERE OWNER_COMP_ID = :C AND OWNER_MODULE_ID = 'MA' AND DICT_ID = 'D_A'",
                            {{"C", prefix_}})
                          .c_str()),
            2);

  // The embedding screen switches its module: another set for the same user.
  module_ctrl_->SetAsText("MA");
  // Nothing is saved between the switches, so what the grid shows now can come only from the
  // table.
  ASSERT_EQ(form_->Load_Levels(), 0);
  std::vector<std::string> shown_dicts;
  // Rows count from 1, and an empty row the grid may keep for typing is left out of the
  // comparison.
  for (int row = 1; row <= form_->Grid()->Row_Count(); ++row)
    if (!form_->Grid()->Get_atext("DICT_ID_COL", row).empty())
      shown_dicts.push_back(form_->Grid()->Get_atext("DICT_ID_COL", row));
  EXPECT_EQ(shown_dicts, (std::vector<std::string>{"D_A", "D_B"}));
  module_ctrl_->SetAsText("MB");
  ASSERT_EQ(form_->Load_Levels(), 0);
  EXPECT_EQ(form_->Grid()->Get_atext("DICT_ID_COL", 1), "D_C");
}

}  // namespace
}  // namespace vdo
