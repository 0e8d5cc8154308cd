// Layout files and the master table on each engine: a new saved control
// adds its column once, never inside an open transaction, and a field name
// that is not a plain identifier adds nothing.
#include "forms/layout/form_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/lines.h"
#include "core/text.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "forms/engine/data_form.h"
#include "forms/item_db_fixture.h"
#include "session/files.h"

namespace vdo {
namespace {

// The screen's master table is the items table of the database fixture, so loading a layout can
// change that table. Each test writes a layout file, loads it into a screen, and judges the
// outcome by probing for the column and reading the session's error log.
class FormLayoutDbTest : public Item_Db_Test {
 protected:
  std::unique_ptr<O_Form> screen() {
    auto form = Create_Form<O_Form>(nullptr);
    form->SetName("LAYOUT_DB");
    form->form_data().Setlanguage(LATIN);
    form->SetMaster_Table_Info(items_);
    return form;
  }
  void write_layout(const std::string& text) {
    const std::string folder = session_->path() + "INI";
    std::filesystem::create_directories(folder);
    // The file name carries the screen's name, LAYOUT_DB, and the session's company. The temporary
    // stream closes at the end of the statement, so the text is written out before the layout is
    // loaded.
    std::ofstream(folder + "/LAYOUT_DB_" + Get_Session_Comp_Id(id_) + ".FRM") << text;
  }
  // The items table has the column (a select naming it runs).
  bool has_column(const std::string& column) {
    // WHERE 1 = 0 returns no rows, so success depends on whether the names exist and not on the
    // data. The column is pasted into the text and must be a plain name.
    Db_Result result;
    return setup_->select(Sql_Statement("SELECT " + column + " FROM " + table_ + " WHERE 1 = 0"), result);
  }
  std::string error_log() { return Join_List_Text(Load_Text_File(session_->path() + "ERRLog.Log"), "\n"); }
};

TEST_P(FormLayoutDbTest, ASavedNumberControlAddsItsColumnOnceAndNothingIsPasted) {
  write_layout(
      "[QTY_X]\nCTRL_TYPE=NUM\nSAVED=1\nFLD_NAME=QTY_X\n"
      "[BAD]\nCTRL_TYPE=TEXT\nSAVED=1\nFLD_NAME=X;DROP\n"
      "[SHOWN]\nCTRL_TYPE=TEXT\nFLD_NAME=NOT_SAVED\n");
  auto form = screen();
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_TRUE(has_column("QTY_X"));
  EXPECT_FALSE(has_column("X"));
  EXPECT_FALSE(has_column("NOT_SAVED"));
  EXPECT_NE(error_log().find("field \"X;DROP\" is not a plain column name"), std::string::npos) << error_log();
  const std::string log_before = error_log();
  // A second ALTER for an existing column would be refused and logged, so the count of ALTER in
  // the log must not grow.
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_TRUE(has_column("QTY_X"));
  EXPECT_EQ(Count_Occurrences(error_log(), "ALTER"), Count_Occurrences(log_before, "ALTER")) << "nothing refused the second time";
}

TEST_P(FormLayoutDbTest, InsideAnOpenTransactionNoColumnIsAddedAndTheTransactionStaysWhole) {
  write_layout("[LATE_COL]\nCTRL_TYPE=NUM\nSAVED=1\nFLD_NAME=LATE_COL\n");
  auto form = screen();
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  O_Flds row;
  row.Add_Text_Fld("CODE", "T1");
  row.Add_Text_Fld("ANAME", "in the transaction");
  ASSERT_EQ(Add_Table_Info_Rec_No_Std(id_, items_, row), 0);
  EXPECT_EQ(Load_Form_Layout(*form), 0);
  // The error number makes End_Session_Trans roll back. T1 vanishing shows that loading the layout
  // did not commit the open transaction, as an ALTER TABLE would do on MariaDB.
  Set_Session_Error_No(id_, -1054);
  End_Session_Trans(id_);
  EXPECT_EQ(name_of("T1"), "<none>") << "the transaction rolled back whole";
  EXPECT_FALSE(has_column("LATE_COL"));
  EXPECT_NE(error_log().find("LATE_COL not added inside a transaction"), std::string::npos) << error_log();

  // The next activation outside a transaction adds it.
  EXPECT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_TRUE(has_column("LATE_COL"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FormLayoutDbTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
