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
#include "data/schema.h"
#include "data/transactions.h"
#include "doc_class.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;
using testing_modules::Add_Line;
using testing_modules::New_Test_Doc;
using testing_modules::TC_Test_Doc;

class Detail_Save_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    entry_ = Create_Table_Info("DL" + prefix_);
    entry_->SetModule_Id("DS");
    entry_->SetTable_Id("DL" + prefix_);
    entry_->SetDB_Type(DATA_DB_TYPE);
    physical_ = Build_Absolute_Table_Name(id_, entry_);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    const Table_Schema schema{entry_->Name(),
                              {Text_Col("DOC_TYPE", 10), Text_Col("DOC_ID", 20), Date_Col("DOC_DATE"),
                               Text_Col("ROW_NO", 4), Text_Col("ITEM_ID", 20), Num_Col("QTY")},
                              {}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical_, Table_Schema_Columns(schema), {}), 0) << physical_;
    doc_ = open_doc();
    ASSERT_NE(doc_, nullptr);
  }

  void TearDown() override {
    if (setup_ && setup_->is_open() && !physical_.empty())
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    doc_.reset();
    if (entry_ != nullptr) Free_Table_Info(entry_);
    Session_Db_Test::TearDown();
  }

  // A document of the test's key whose lines live in the test's table.
  std::unique_ptr<TC_Test_Doc> open_doc() {
    auto doc = New_Test_Doc(id_);
    if (!doc) return nullptr;
    doc->Lines().SetTable_Info(entry_);
    doc->set_key("INV", prefix_);
    doc->Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
    return doc;
  }

  // The lines' save inside a session transaction of its own: the save's
  // status; the transaction's end in `ended`.
  int save_in_transaction(int* ended = nullptr) {
    EXPECT_EQ(Start_Session_Trans(id_), 0);
    const int rc = doc_->Lines().Save2Disk();
    const int end = End_Session_Trans(id_);
    if (ended != nullptr) *ended = end;
    return rc;
  }

  // The committed rows of the test's document, "ROW_NO:ITEM_ID:QTY", in
  // counter order, as the second connection sees them.
  std::vector<std::string> stored() {
    Sql_Statement sql("SELECT ROW_NO, ITEM_ID, QTY FROM " + physical_ + " WHERE DOC_ID = :D ORDER BY ROW_NO");
    sql.bind_text("D", prefix_);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    std::vector<std::string> rows;
    for (result.first(); !result.eof(); result.next())
      rows.push_back(result.value(0).text + ":" + result.value(1).text + ":" +
                     std::to_string(static_cast<int>(std::atof(result.value(2).text.c_str()))));
    return rows;
  }
  std::vector<std::string> stored_serials() {
    Sql_Statement sql("SELECT S_SERIAL FROM " + physical_ + " WHERE DOC_ID = :D ORDER BY ROW_NO");
    sql.bind_text("D", prefix_);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    std::vector<std::string> serials;
    for (result.first(); !result.eof(); result.next()) serials.push_back(result.value(0).text);
    return serials;
  }

  std::vector<std::string> items(const O_Abs_Detail_Class& detail) {
    std::vector<std::string> texts;
    for (int row = 0; row < detail.Rows_Count(); ++row)
      texts.push_back(detail.Get_Col("Row_No")->Get_AsText(row) + ":" + detail.Get_Col("Item")->Get_AsText(row));
    return texts;
  }

  O_Table_Info* entry_ = nullptr;
  std::string physical_;
  std::unique_ptr<TC_Test_Doc> doc_;
};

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
    lines.Mark_Delete(0);
    Add_Line(lines, "A", 1);
    Add_Line(lines, "B", 2);

    ASSERT_EQ(Start_Session_Trans(id_), 0);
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
