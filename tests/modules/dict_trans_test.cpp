// Dictionary transactions of a document on both engines: one row per real
// code and document, the later row of a code winning, header codes without
// a counter, the names of the marked columns, and a second write updating
// instead of adding.
#include "modules/dict_trans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dict.h"
#include "doc_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;
using testing_modules::Add_Line;

// Fixture that marks header properties and line columns for the dictionary transactions, writes
// them inside a session transaction and reads the result back through the test's second
// connection.
class Dict_Trans_Test : public testing_modules::Doc_Db_Test {
 protected:
  void register_schemas() override { Register_Dict_Trans_Schema(); }

  void SetUp() override {
    Doc_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so doc_ may
    // still be null here and must not be touched.
    if (HasFatalFailure() || IsSkipped()) return;
    trans_ = sys_table(kDict_Trans_Tbl, "TRANS_DICT_VAL");
    kept_.Save_Dict_Trans = kLogicTrue;
    doc_->Get_Prop("Doc_Id")->SetDict_Id("DOC");
    O_Abs_Property* type = doc_->Get_Prop("Doc_Type");
    type->SetDict_Id("DTYPE");
    // The document keeps a plain pointer to kept_; the base TearDown resets doc_ before the
    // fixture's members are destroyed, so kept_ outlives its users.
    type->Dictionary = &kept_;
    type->Save2Dict_Trans = kLogicTrue;
    O_Detail_Property* item = doc_->Lines().Get_Col("Item");
    item->SetDict_Id("ITEM");
    item->Dictionary = &kept_;
    doc_->Lines().Get_Col("Qty")->Save2Dict_Trans = kLogicTrue;
  }

  int write() {
    EXPECT_EQ(Start_Session_Trans(id_), 0);
    const int rc = Save_Dicts_Trans(*doc_, doc_->Get_Prop("Doc_Id"), doc_->Get_Prop("Doc_Date"), {&doc_->Lines()});
    // The transaction must end with the save's own status, and it has to end before rows() reads,
    // since that connection sees committed rows only.
    EXPECT_EQ(End_Session_Trans(id_), rc);
    return rc;
  }

  // "DICT_ID:DICT_VAL:TRANS_COUNTER:TRANS_ANAME:TRANS_DICT_DATE" of the
  // document's rows.
  std::vector<std::string> rows() {
    Sql_Statement sql("SELECT DICT_ID, DICT_VAL, TRANS_COUNTER, TRANS_ANAME, TRANS_LNAME, TRANS_DICT_DATE FROM " +
                      trans_ + " WHERE TRANS_DICT_ID = 'DOC' AND TRANS_DICT_VAL = :D ORDER BY DICT_ID, DICT_VAL");
    sql.bind_text("D", prefix_);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next()) {
      // Both name columns must hold the same text here, so the returned string carries just
      // TRANS_ANAME.
      EXPECT_EQ(result.value(3).text, result.value(4).text);
      out.push_back(result.value(0).text + ":" + result.value(1).text + ":" + result.value(2).text + ":" +
                    result.value(3).text + ":" + result.value(5).text);
    }
    return out;
  }

  O_Dict kept_;
  std::string trans_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Trans_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Dict_Trans_Test, RealCodesWriteOneRowEachTheLaterRowWinning) {
  O_Abs_Detail_Class& lines = doc_->Lines();
  Add_Line(lines, "A", 1);
  Add_Line(lines, "0", 2);
  Add_Line(lines, "  ", 3);
  Add_Line(lines, "B", 4);
  Add_Line(lines, "A", 5);
  // The lines "0" and blank give no row. A comes twice, and its fifth line wins with counter 0004
  // and quantity 5 in the name, followed by Doc_Type's INV; the header code DTYPE has an empty
  // counter.
  const std::vector<std::string> expected = {
      "DTYPE:INV::INV - :2024-03-15",
      "ITEM:A:0004:5 - INV - :2024-03-15",
      "ITEM:B:0003:4 - INV - :2024-03-15",
  };
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(rows(), expected);
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(rows(), expected) << "a second write updates";
}

}  // namespace
}  // namespace vdo
