// Detail rows in the database, on both engines with a second connection as
// the oracle: saves that insert and then update by row key, the counter
// order kept across a reload, rows marked deleted, an update whose row is
// gone, the first failure stopping the save (a handler's veto or a refused
// statement), the retrieve condition, and deleting every row of a master.
#include "modules/detail_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "doc_db_fixture.h"

namespace vdo {
namespace {

// "0001" ... as the counter column holds them.
std::string Format_Counter(int n) {
  std::string text = std::to_string(n);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

using test_engines::Engine;
using testing_modules::Add_Line;
using testing_modules::New_Test_Doc;

class Detail_Save_Test : public testing_modules::Doc_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Detail_Save_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Detail_Save_Test, RowsAreInsertedThenUpdatedByKeyAndReloadInCounterOrder) {
  O_Abs_Detail_Class& lines = doc_->Lines();
  Add_Line(lines, "A", 1);
  Add_Line(lines, "B", 2);
  ASSERT_EQ(save_in_transaction(), 0);
  EXPECT_EQ(stored(), (std::vector<std::string>{"0001:A:1", "0002:B:2"}));
  EXPECT_EQ(stored_serials(), (std::vector<std::string>{lines.Get_Row_Info(0)->Row_Key(),
                                                        lines.Get_Row_Info(1)->Row_Key()}));
  Sql_Statement header_fields("SELECT COUNT(*) FROM " + physical_ +
                              " WHERE DOC_ID = :D AND DOC_TYPE = 'INV' AND DOC_DATE = '2024-03-15'");
  header_fields.bind_text("D", prefix_);
  Db_Result counted;
  ASSERT_TRUE(setup_->select(header_fields, counted));
  EXPECT_EQ(counted.value(0).text, "2") << "key and extra fields in every row";

  // A second save updates the same rows; swapping two rows renumbers them.
  const std::vector<std::string> serials = stored_serials();
  lines.Get_Col("Qty")->Set_AsNum(0, 5);
  lines.Swap_Rows(0, 1);
  ASSERT_EQ(save_in_transaction(), 0);
  EXPECT_EQ(doc_->saved_rows, (std::vector<std::string>{"A+", "B+", "B=", "A="}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"0001:B:2", "0002:A:5"}));
  EXPECT_EQ(stored_serials(), (std::vector<std::string>{serials[1], serials[0]}));

  auto again = open_doc();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Lines().Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(items(again->Lines()), (std::vector<std::string>{"0001:B", "0002:A"}));
  EXPECT_EQ(again->Lines().Get_Row_Info(0)->Row_Key(), serials[1]);
  EXPECT_EQ(again->Lines().Get_Row_Info(0)->Exist(), kLogicTrue);
  EXPECT_EQ(again->Lines().Row_Data_Changed_From_Swap_Data(1), kLogicFalse);
}

TEST_P(Detail_Save_Test, OnlyRowsWithAKeyAreDeleted) {
  O_Abs_Detail_Class& lines = doc_->Lines();
  Add_Line(lines, "A", 1);
  Add_Line(lines, "B", 2);
  Add_Line(lines, "C", 3);
  ASSERT_EQ(save_in_transaction(), 0);

  // A new line before B, dropped before it was ever saved: it takes B's old
  // counter, and must not take B's row with it.
  O_Flds fresh;
  fresh.Add_Text_Fld("ITEM_ID", "N");
  lines.Insert_Detail_Values(1, fresh);
  lines.Mark_Delete(1);
  lines.Mark_Delete(3);  // C, saved: deleted
  ASSERT_EQ(save_in_transaction(), 0);
  EXPECT_EQ(stored(), (std::vector<std::string>{"0001:A:1", "0003:B:2"}));
  EXPECT_EQ(doc_->deleted_rows, (std::vector<std::string>{"N", "C"}));
  EXPECT_EQ(lines.Rows_Count(), 4) << "rows marked deleted stay in memory";
}

TEST_P(Detail_Save_Test, AnUpdateWhoseRowIsGoneFailsTheSave) {
  Add_Line(doc_->Lines(), "A", 1);
  ASSERT_EQ(save_in_transaction(), 0);
  setup_->execute(Sql_Statement("DELETE FROM " + physical_));
  int ended = 0;
  EXPECT_EQ(save_in_transaction(&ended), kErr_Rec_Changed);
  EXPECT_NE(ended, 0);
}

TEST_P(Detail_Save_Test, ARefusedStatementStopsTheSaveAndRollsItBack) {
  // Each case saves, after one saved row marked for deletion, two new rows;
  // the nth statement of the save is refused.
  struct Case {
    const char* name;
    int nth;
    std::vector<std::string> written;  // items the row handler saw
  };
  const std::vector<Case> cases = {
      {"the marked row's delete", 1, {}},
      {"the second new row's insert", 3, {"A+", "B+"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup_->execute(Sql_Statement("DELETE FROM " + physical_));
    doc_ = open_doc();
    ASSERT_NE(doc_, nullptr);
    O_Abs_Detail_Class& lines = doc_->Lines();
    Add_Line(lines, "OLD", 9);
    ASSERT_EQ(save_in_transaction(), 0);
    doc_->saved_rows.clear();

    ASSERT_EQ(Start_Session_Trans(id_), 0);
    // A read first, so that the connection has joined the transaction
    // before the statements are counted.
    EXPECT_EQ(lines.Disk2Class_By_Key(), kLogicTrue);
    lines.Mark_Delete(0);
    Add_Line(lines, "A", 1);
    Add_Line(lines, "B", 2);
    int rc = 0;
    {
      Db_Fault_Plan plan(Db_Fault_Point::prepare, c.nth);
      rc = lines.Save2Disk();
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_NE(rc, 0);
    EXPECT_NE(End_Session_Trans(id_), 0);
    EXPECT_EQ(doc_->saved_rows, c.written) << "rows after the failure are not written";
    EXPECT_EQ(stored(), std::vector<std::string>{"0001:OLD:9"});
  }
}

TEST_P(Detail_Save_Test, ManyNewRowsAreWrittenInBatchesAmongDeletesAndUpdates) {
  // Without a row handler a save of many new rows writes them many to an
  // insert: the rows, keys and order must be those of a row-by-row save, and
  // a refused statement anywhere (a full batch, a row of a batch's tail, one
  // after rows were written) must roll the whole save back and leave the new
  // rows without keys, so that saving again writes each of them once.
  O_Abs_Detail_Class& lines = doc_->Lines();
  lines.On_Save_Row = nullptr;
  Add_Line(lines, "OLD1", 1);
  Add_Line(lines, "OLD2", 2);
  ASSERT_EQ(save_in_transaction(), 0);
  lines.Mark_Delete(0);
  lines.Get_Col("Qty")->Set_AsNum(1, 7);
  // 60 new rows before OLD2 and 60 after it: two full batches, two tails.
  for (int i = 0; i < 60; ++i) {
    O_Flds fresh;
    fresh.Add_Text_Fld("ITEM_ID", "N" + std::to_string(i));
    fresh.Add_Num_Fld("QTY", i);
    lines.Insert_Detail_Values(1 + i, fresh);
  }
  for (int i = 60; i < 120; ++i) Add_Line(lines, "N" + std::to_string(i), i);
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) expected.push_back(Format_Counter(i + 2) + ":N" + std::to_string(i) + ":" + std::to_string(i));
  expected.push_back("0062:OLD2:7");
  for (int i = 60; i < 120; ++i) expected.push_back(Format_Counter(i + 3) + ":N" + std::to_string(i) + ":" + std::to_string(i));

  // The statements of the save: 1 the delete, 2 the first batch, 3-12 its
  // tail row by row, 13 the update, 14 the second batch, 15-24 its tail.
  for (const int nth : {2, 8, 14, 24}) {
    SCOPED_TRACE("statement " + std::to_string(nth) + " refused");
    ASSERT_EQ(Start_Session_Trans(id_), 0);
    int rc = 0;
    {
      Db_Fault_Plan plan(Db_Fault_Point::prepare, nth);
      rc = lines.Save2Disk();
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_NE(rc, 0);
    EXPECT_NE(End_Session_Trans(id_), 0);
    EXPECT_EQ(stored(), (std::vector<std::string>{"0001:OLD1:1", "0002:OLD2:2"}));
    for (int row = 0; row < lines.Rows_Count(); ++row)
      if (row != 0 && row != 61) EXPECT_TRUE(lines.Get_Row_Info(row)->Row_Key().empty()) << row;
  }

  ASSERT_EQ(Start_Session_Trans(id_), 0);
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(lines.Save2Disk(), 0);
    EXPECT_EQ(trace.statements().size(), 24U) << "two batches of 50 rows, not a statement per row";
  }
  ASSERT_EQ(End_Session_Trans(id_), 0);
  EXPECT_EQ(stored(), expected);
  std::vector<std::string> keys;
  for (int row = 1; row < lines.Rows_Count(); ++row) keys.push_back(lines.Get_Row_Info(row)->Row_Key());
  EXPECT_EQ(stored_serials(), keys);
}

TEST_P(Detail_Save_Test, AVetoAnswersRollbackAfterTheCounterIsRenumbered) {
  O_Abs_Detail_Class& lines = doc_->Lines();
  Add_Line(lines, "A", 1);
  doc_->veto_before = true;
  EXPECT_EQ(save_in_transaction(), kErr_Rollback);
  EXPECT_EQ(lines.Get_Col("Row_No")->Get_AsText(0), "0001");
  EXPECT_TRUE(doc_->saved_rows.empty());
  EXPECT_TRUE(stored().empty());
  doc_->veto_before = false;
  doc_->veto_after = true;
  EXPECT_EQ(save_in_transaction(), kErr_Rollback);
  EXPECT_EQ(doc_->saved_rows, std::vector<std::string>{"A+"}) << "the veto comes after the rows";
}

TEST_P(Detail_Save_Test, ARetrieveConditionReplacesTheKeyAndDeleteTakesEveryRowOfTheKey) {
  Add_Line(doc_->Lines(), "A", 1);
  Add_Line(doc_->Lines(), "B", 2);
  ASSERT_EQ(save_in_transaction(), 0);

  auto other = open_doc();
  ASSERT_NE(other, nullptr);
  other->set_key("INV", "X" + prefix_);
  other->Lines().Detail_Attr->Sql_Retrieve_Filter = "ITEM_ID = 'B' AND DOC_ID = '" + prefix_ + "'";
  EXPECT_EQ(other->Lines().Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(items(other->Lines()), std::vector<std::string>{"0002:B"});

  other->Lines().Detail_Attr->Sql_Retrieve_Filter.clear();
  EXPECT_EQ(other->Lines().Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(other->Lines().Rows_Count(), 0) << "another key's rows";

  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(doc_->Lines().Del_From_Disk(), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(doc_->deleted_rows, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace vdo
