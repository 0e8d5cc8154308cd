// What the database tests of documents share: a started session on the
// engine under test (session/session_db_fixture.h), a lines table of the
// test's own (catalogue entry and physical table, dropped afterwards), a
// test document (doc_class.h) keyed by the test's prefix whose "Lines"
// detail lives in that table, and reads of the committed rows through the
// test's own connection.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/db/result.h"
#include "data/schema.h"
#include "data/transactions.h"
#include "doc_class.h"
#include "session/session_db_fixture.h"

namespace vdo::testing_modules {

class Doc_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    register_schemas();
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

  // Declarations the test's system tables need, before the session starts.
  virtual void register_schemas() {}

  O_Table_Info* entry_ = nullptr;
  std::string physical_;
  std::unique_ptr<TC_Test_Doc> doc_;
};

}  // namespace vdo::testing_modules
