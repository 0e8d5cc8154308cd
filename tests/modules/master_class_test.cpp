// Masters on both engines, a second connection as the oracle: a header with
// two lines saved in one session transaction and visible whole after its
// end, saved again as updates, reloaded in counter order; a table of
// failure points (handler vetoes and statements the database refuses)
// after each of which nothing of the save stays; a forced connection that
// carries the save in its own transaction and leaves the session after;
// loads; and vouchers' module and operations.
#include "modules/master_class.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/session_info.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "core/data_table_list.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/session_connections.h"
#include "data/session_trans.h"
#include "doc_db_fixture.h"
#include "modules/dict_trans.h"
#include "modules/voucher_class.h"
#include "session/trans_log.h"

namespace vdo {
namespace {

using test_engines::Engine;

constexpr const char* kInvoice_Definition = R"({
  "ID_Prop": "Doc_Id", "Date_prop": "Doc_Date",
  "Before_Save": "Before_Save_Doc", "After_Save": "After_Save_Doc",
  "Descr_AProp": "Doc_Name", "Voucher_Type_Prop": "Doc_Type",
  "Components": [
    {"Class": "O_Property", "Name": "Doc_Type", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "DOC_TYPE", "Key_order": 1},
    {"Class": "O_Property", "Name": "Doc_Id", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "DOC_ID", "Key_order": 2},
    {"Class": "O_Property", "Name": "Doc_Date", "Prop_Type": "PROPERTY_DATE", "Fld_Name": "DOC_DATE"},
    {"Class": "O_Property", "Name": "Doc_Name", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "DOC_NAME"},
    {"Class": "O_Detailed_Attributes", "Name": "Lines", "Counter_Col": "Row_No",
     "KeyProperties": [{"prop_Name": "Doc_Type"}, {"prop_Name": "Doc_Id"}],
     "ExtraProperties": [{"prop_Name": "Doc_Date"}], "On_Save_Row": "Line_Saved"},
    {"Class": "O_Detail_Property", "Name": "Row_No", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "ROW_NO",
     "Detailed_Attributes": "Lines"},
    {"Class": "O_Detail_Property", "Name": "Item", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "ITEM_ID",
     "Dict_Id": "ITEM", "Detailed_Attributes": "Lines"},
    {"Class": "O_Detail_Property", "Name": "Qty", "Prop_Type": "PROPERTY_NUM", "Fld_Name": "QTY",
     "Detailed_Attributes": "Lines"}
  ]
})";

// An invoice: a voucher whose handlers veto on request, arm a refused
// statement at a chosen point, or run a check while the save is on.
class TC_Invoice : public TVoucher_Class {
 public:
  const char* Class_Name() const override { return "TC_Invoice"; }
  T_Definition_Source Stored_Definition() const override { return {"invoice.json", kInvoice_Definition}; }
  const O_Class_Handlers& Handlers() const override {
    static const O_Class_Handlers table = [] {
      O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
      t.Add("Before_Save_Doc", &TC_Invoice::Before_Save_Doc);
      t.Add("After_Save_Doc", &TC_Invoice::After_Save_Doc);
      t.Add("Line_Saved", &TC_Invoice::Line_Saved);
      return t;
    }();
    return table;
  }

  void Before_Save_Doc(T_Logic& ok) {
    if (veto == "before") ok = kLogicFalse;
    if (veto == "before-op-error") op_error = -7;
    // A column the header table lacks: the database refuses the insert.
    if (veto == "header-column") Saved_Flds.Add_Text_Fld("NO_SUCH_COLUMN", "x");
  }
  void After_Save_Doc(T_Logic& ok) {
    if (veto == "after") ok = kLogicFalse;
    if (veto == "after-op-error") op_error = -7;
    if (during_save) during_save();
    arm("after");
  }
  void Line_Saved(O_Row_Info& info, O_Flds& /*flds*/) { arm("row" + std::to_string(info.row_no())); }

  // The nth statement after the handler named `refuse_at` is refused.
  void arm(const std::string& at) {
    if (at == refuse_at)
      plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, refuse_nth,
                                             drop ? Db_Fault_Effect::drop : Db_Fault_Effect::fail);
  }

  O_Abs_Detail_Class& Lines() const { return *Detail_List.at(0); }

  std::string veto;
  std::string refuse_at;
  int refuse_nth = 1;
  bool drop = false;  // the connection is lost there instead
  std::unique_ptr<Db_Fault_Plan> plan;
  std::function<void()> during_save;
};

class Master_Class_Test : public testing_modules::Doc_Db_Test {
 protected:
  void register_schemas() override {
    Register_Trans_Log_Schema();
    Register_Dict_Trans_Schema();
  }

  void SetUp() override {
    Doc_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Forget_Trans_Log_Session(id_);
    sys_table("S_TRANS_LOG_TBL", "DICT_VAL");
    trans_ = sys_table(kDict_Trans_Tbl, "TRANS_DICT_VAL");
    header_ = Create_Table_Info("DH" + prefix_);
    header_->SetModule_Id("DS");
    header_->SetTable_Id("DH" + prefix_);
    header_->SetDB_Type(DATA_DB_TYPE);
    header_physical_ = Build_Absolute_Table_Name(id_, header_);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + header_physical_));
    const Table_Schema schema{header_->Name(),
                              {Text_Col("DOC_TYPE", 10), Text_Col("DOC_ID", 20), Date_Col("DOC_DATE"),
                               Text_Col("DOC_NAME", 40), Text_Col("REC_OWNER", 1)},
                              {"DOC_ID"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, header_physical_, Table_Schema_Columns(schema), schema.key), 0);
    kept_.Save_Dict_Trans = kLogicTrue;
    invoice_ = new_invoice("DS");
    ASSERT_NE(invoice_, nullptr);
  }

  void TearDown() override {
    invoice_.reset();
    if (setup_ && setup_->is_open() && !header_physical_.empty())
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + header_physical_));
    if (header_ != nullptr) Free_Table_Info(header_);
    Forget_Trans_Log_Session(id_);
    Doc_Db_Test::TearDown();
  }

  // An invoice of the test's key, its header and lines in the test's tables,
  // its items' dictionary keeping dictionary transactions.
  std::unique_ptr<TC_Invoice> new_invoice(const std::string& module) {
    auto invoice = std::make_unique<TC_Invoice>();
    std::string error;
    if (invoice->create_session_class(module, id_, error) != 0) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    invoice->SetTable_Info(header_);
    invoice->Lines().SetTable_Info(entry_);
    invoice->Lines().Get_Col("Item")->Dictionary = &kept_;
    invoice->set_prop_astext("Doc_Type", "INV");
    invoice->set_prop_astext("Doc_Id", prefix_);
    invoice->Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
    return invoice;
  }
  int add_line(const std::string& item, long double qty) {
    return testing_modules::Add_Line(invoice_->Lines(), item, qty);
  }

  int save() {
    EXPECT_EQ(Start_Session_Trans(id_), 0);
    const int rc = invoice_->Save2Disk();
    EXPECT_EQ(Get_Session_Error_No(id_), rc) << "the save's outcome is the session's error number";
    EXPECT_EQ(End_Session_Trans(id_), rc);
    return rc;
  }

  int count(const std::string& table, const char* column) {
    Sql_Statement sql("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = :D");
    sql.bind_text("D", prefix_);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    return std::atoi(result.value(0).text.c_str());
  }
  int headers() { return count(header_physical_, "DOC_ID"); }
  // What an earlier case may have left.
  void clear_rows() {
    for (const auto& [table, column] : {std::pair{header_physical_, "DOC_ID"}, std::pair{physical_, "DOC_ID"},
                                        std::pair{trans_, "TRANS_DICT_VAL"}}) {
      Sql_Statement del("DELETE FROM " + table + " WHERE " + column + " = :D");
      del.bind_text("D", prefix_);
      setup_->execute(del);
    }
  }
  int dict_rows() { return count(trans_, "TRANS_DICT_VAL"); }
  // The server rolls a dropped connection's transaction back a moment after
  // the drop; until then its rows stand for dirty readers (the sessions read
  // uncommitted) and a save started at once may take them for its own.
  // Waits, reading dirty rows, until the rollback has removed them.
  void wait_for_dropped_rollback() {
    EXPECT_TRUE(setup_->execute(Sql_Statement("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")));
    for (int i = 0; i < 2000 && (headers() != 0 || !stored().empty()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(setup_->execute(Sql_Statement("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED")));
  }
  // A document holds an item once.
  void unique_items() {
    const std::string sql = "CREATE UNIQUE INDEX " + physical_ + "_ITEM ON " + physical_ + " (DOC_ID, ITEM_ID)";
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << setup_->last_error().message;
  }

  O_Table_Info* header_ = nullptr;
  std::string header_physical_;
  std::string trans_;
  O_Dict kept_;
  std::unique_ptr<TC_Invoice> invoice_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Master_Class_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Master_Class_Test, AHeaderWithItsLinesIsSavedWholeThenUpdatedAndReloadsInCounterOrder) {
  add_line("A", 1);
  add_line("B", 2);
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"0001:A:1", "0002:B:2"}));
  EXPECT_EQ(dict_rows(), 2);
  const std::vector<std::string> serials = stored_serials();

  invoice_->Lines().Swap_Rows(0, 1);
  invoice_->set_prop_astext("Doc_Name", "second");
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"0001:B:2", "0002:A:1"}));
  EXPECT_EQ(stored_serials(), (std::vector<std::string>{serials[1], serials[0]})) << "row keys kept";

  auto again = new_invoice("DS");
  ASSERT_NE(again, nullptr);
  again->set_prop_astext("Doc_Name", "");
  EXPECT_EQ(again->Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(again->get_prop_astext("Doc_Name"), "second");
  EXPECT_EQ(items(again->Lines()), (std::vector<std::string>{"0001:B", "0002:A"}));

  // A missing header answers "0" and leaves the lines as they were.
  again->set_prop_astext("Doc_Id", "Z" + prefix_);
  EXPECT_EQ(again->Disk2Class_By_Key(), kLogicFalse);
  EXPECT_EQ(again->Lines().Rows_Count(), 2);
}

TEST_P(Master_Class_Test, AfterEveryFailurePointNothingOfTheSaveStays) {
  // Columns: the point; how it fails (a veto, a column the table lacks, or
  // the nth statement after the named handler refused by the database);
  // the status.
  struct Case {
    const char* name;
    std::string veto, refuse_at;
    int nth;
    int status;  // 0: the refused statement's status, whatever it is
  };
  const std::vector<Case> cases = {
      {"before-save veto", "before", "", 0, kErr_Rollback},
      {"op_error set before the save", "before-op-error", "", 0, kErr_Rollback},
      {"header insert refused", "header-column", "", 0, 0},
      {"second row's insert refused", "", "row1", 1, 0},
      {"after-save veto", "after", "", 0, kErr_Rollback},
      {"op_error set after the rows", "after-op-error", "", 0, -7},
      {"dictionary transaction write refused", "", "after", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_rows();
    invoice_ = new_invoice("DS");
    ASSERT_NE(invoice_, nullptr);
    add_line("A", 1);
    add_line("B", 2);
    invoice_->veto = c.veto;
    invoice_->refuse_at = c.refuse_at;
    invoice_->refuse_nth = c.nth;
    const int rc = save();
    if (c.status != 0)
      EXPECT_EQ(rc, c.status);
    else
      EXPECT_NE(rc, 0);
    if (!c.refuse_at.empty()) {
      ASSERT_NE(invoice_->plan, nullptr);
      EXPECT_TRUE(invoice_->plan->hit());
    }
    invoice_->plan.reset();
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(dict_rows(), 0);
  }
}

// A document of 50 lines whose save fails part way (a unique index refuses
// line 30, or the connection is lost while line 20 is written): nothing is
// stored and the object is as before the save, so that, mended, the same
// object stores the whole document at the next save.
TEST_P(Master_Class_Test, AFailedSaveLeavesTheDocumentAsBeforeAndTheMendedOneIsStoredWhole) {
  unique_items();
  // The server rolls a dropped connection's transaction back a moment after
  // the drop: the oracle reads committed rows only, not its dirty ones.
  if (GetParam() == Engine::mariadb) {
    EXPECT_TRUE(setup_->execute(Sql_Statement("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED")));
  }
  auto item = [](int line) { return "I" + std::to_string(100 + line); };
  // Columns: the failure; the line whose write fails (from 1); lost
  // connection rather than a refusal.
  struct Case {
    const char* name;
    int line;
    bool lost;
  };
  const std::vector<Case> cases = {{"unique index refuses line 30", 30, false},
                                   {"connection lost while line 20 is written", 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_rows();
    invoice_ = new_invoice("DS");
    ASSERT_NE(invoice_, nullptr);
    for (int line = 1; line <= 50; ++line) add_line(item(line), line);
    if (c.lost) {
      invoice_->refuse_at = "row" + std::to_string(c.line - 1);
      invoice_->drop = true;
    } else {
      invoice_->Lines().Get_Col("Item")->Set_AsText(c.line - 1, item(5));
    }
    EXPECT_NE(save(), 0);
    if (c.lost) {
      EXPECT_TRUE(invoice_->plan != nullptr && invoice_->plan->hit());
      if (GetParam() == Engine::mariadb) wait_for_dropped_rollback();
    }
    invoice_->plan.reset();
    invoice_->refuse_at.clear();
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(invoice_->Rec_Exist, kLogicFalse);
    EXPECT_EQ(invoice_->Record_Key, "");
    for (int row = 0; row < 50; ++row) EXPECT_EQ(invoice_->Lines().Get_Row_Info(row)->Row_Key(), "") << row;

    invoice_->Lines().Get_Col("Item")->Set_AsText(c.line - 1, item(c.line));
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(headers(), 1);
    const std::vector<std::string> rows = stored();
    ASSERT_EQ(rows.size(), 50u);
    for (int line = 1; line <= 50; ++line) {
      char counter[8];
      std::snprintf(counter, sizeof counter, "%04d", line);
      EXPECT_EQ(rows[static_cast<std::size_t>(line - 1)], std::string(counter) + ":" + item(line) + ":" +
                                                              std::to_string(line));
    }
  }
}

// A stored document changed (a line updated, one deleted, five added) whose
// save fails at its last new line keeps its first version whole; the
// mended retry stores the second, and the rows saved the first time keep
// their keys.
TEST_P(Master_Class_Test, AFailedSecondSaveKeepsTheFirstVersionAndARetryStoresTheSecond) {
  unique_items();
  for (const char* item : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) add_line(item, 1);
  ASSERT_EQ(save(), 0);
  const std::vector<std::string> first = stored();
  const std::vector<std::string> serials = stored_serials();
  ASSERT_EQ(first.size(), 10u);

  O_Abs_Detail_Class& lines = invoice_->Lines();
  lines.Get_Col("Qty")->Set_AsNum(2, 7);
  lines.Mark_Delete(4);
  for (const char* item : {"K", "L", "M", "N"}) add_line(item, 2);
  const int last = add_line("A", 2);  // line A stands already: refused
  invoice_->set_prop_astext("Doc_Name", "second");
  EXPECT_NE(save(), 0);
  EXPECT_EQ(stored(), first);
  EXPECT_EQ(stored_serials(), serials);
  EXPECT_EQ(invoice_->Rec_Exist, kLogicTrue) << "the header row still stands";
  for (int row = 10; row < lines.Rows_Count(); ++row) EXPECT_EQ(lines.Get_Row_Info(row)->Row_Key(), "") << row;

  lines.Get_Col("Item")->Set_AsText(last, "O");
  ASSERT_EQ(save(), 0);
  const std::vector<std::string> second = stored();
  EXPECT_EQ(second, (std::vector<std::string>{"0001:A:1", "0002:B:1", "0003:C:7", "0004:D:1", "0006:F:1",
                                              "0007:G:1", "0008:H:1", "0009:I:1", "0010:J:1", "0011:K:2",
                                              "0012:L:2", "0013:M:2", "0014:N:2", "0015:O:2"}));
  const std::vector<std::string> now = stored_serials();
  EXPECT_EQ(now[0], serials[0]) << "a line saved before keeps its key";
  EXPECT_EQ(now[8], serials[9]);
}

// Another connection holds a write transaction when a save begins. Reads
// take no write lock: the session reads past it, and the other connection
// reads while the save's transaction is open. On SQLite the save's
// transaction waits for the file's write lock (the watch sees the wait and
// the other transaction then ends) and the save succeeds; MariaDB locks
// rows, and an unrelated write keeps no save waiting.
TEST_P(Master_Class_Test, ASaveWaitsForAnotherConnectionsWriteAndSucceeds) {
  const std::string other_doc = "Z" + prefix_;
  ASSERT_TRUE(setup_->begin()) << setup_->last_error().message;
  Sql_Statement insert("INSERT INTO " + header_physical_ + " (DOC_TYPE, DOC_ID) VALUES ('INV', :D)");
  insert.bind_text("D", other_doc);
  ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  bool other_open = true;
  Db_Lock_Wait_Watch watch([&] {
    if (!other_open) return;
    other_open = false;
    EXPECT_TRUE(setup_->commit()) << setup_->last_error().message;
  });

  EXPECT_EQ(invoice_->Key_Is_Exist(), kLogicFalse) << "a read outside the transaction";
  EXPECT_EQ(watch.waits(), 0);
  add_line("A", 1);
  invoice_->during_save = [&] {
    if (!other_open) {
      EXPECT_EQ(headers(), 0) << "the other connection reads the committed state";
    }
  };
  EXPECT_EQ(save(), 0);
  EXPECT_EQ(watch.waits(), GetParam() == Engine::mariadb ? 0 : 1);
  if (other_open) {
    EXPECT_TRUE(setup_->commit());
  }
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(stored(), std::vector<std::string>{"0001:A:1"});
  Sql_Statement del("DELETE FROM " + header_physical_ + " WHERE DOC_ID = :D");
  del.bind_text("D", other_doc);
  EXPECT_TRUE(setup_->execute(del));
}

// Another connection holds the lock a save needs past the lock wait
// (shortened here): on SQLite a write transaction on the file, so the
// save's transaction cannot begin; on MariaDB the document's header row
// FOR UPDATE, so its update gives up. The save fails and leaves the session
// with no transaction, whether its caller ends the failed start or not (as
// some did not) and whether it runs in the session's transaction or on a
// forced connection of its own; once the lock is gone the same document
// object is saved whole, and so is a new one.
TEST_P(Master_Class_Test, ASaveThatMetALockedDatabaseLeavesTheSessionAbleToSaveAgain) {
  O_DB_Info forced;
  forced.Setsession_id(id_);
  forced.assign_from_db_data(record_);
  forced.SetDB_Type(DATA_DB_TYPE);
  const Db_Lock_Wait_Limit limit(GetParam() == Engine::mariadb ? 1000 : 50);
  add_line("A", 1);
  ASSERT_EQ(save(), 0);
  // Columns: how the save runs; whether its caller ends a start that failed.
  struct Case {
    const char* name;
    bool forced;
    bool end_failed_start;
  };
  const Case cases[] = {{"session transaction, the failed start ended", false, true},
                        {"session transaction, the failed start not ended", false, false},
                        {"forced connection", true, false}};
  int lines = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    invoice_->set_force_db_info(c.forced ? &forced : nullptr);
    ++lines;
    const std::string doc_name = "version " + std::to_string(lines);
    invoice_->set_prop_astext("Doc_Name", doc_name);
    add_line("L" + std::to_string(lines), lines);
    ASSERT_TRUE(setup_->begin()) << setup_->last_error().message;
    if (GetParam() == Engine::mariadb) {
      Sql_Statement hold("SELECT DOC_NAME FROM " + header_physical_ + " WHERE DOC_ID = :D FOR UPDATE");
      hold.bind_text("D", prefix_);
      Db_Result held;
      ASSERT_TRUE(setup_->select(hold, held)) << setup_->last_error().message;
    }
    int rc = 0;
    if (c.forced) {
      rc = invoice_->Save2Disk();
    } else {
      rc = Start_Session_Trans(id_);
      if (GetParam() == Engine::sqlite) {
        EXPECT_EQ(rc, kErr_Cannot_Commit) << "the file's write lock is not to be had";
      }
      if (rc == 0) {
        rc = invoice_->Save2Disk();
        if (rc != 0) Set_Session_Error_No(id_, rc);
        EXPECT_EQ(End_Session_Trans(id_), rc);
      } else if (c.end_failed_start) {
        EXPECT_EQ(End_Session_Trans(id_), rc);
      }
    }
    EXPECT_NE(rc, 0);
    EXPECT_EQ(Session_In_Transaction(id_), 0);
    EXPECT_FALSE(forced.In_Transaction());
    EXPECT_TRUE(setup_->rollback()) << setup_->last_error().message;
    EXPECT_EQ(stored().size(), static_cast<std::size_t>(lines - 1)) << "nothing of the failed save";

    // The same object saved again, as its caller runs it.
    if (c.forced) {
      ASSERT_EQ(invoice_->Save2Disk(), 0);
    } else {
      ASSERT_EQ(save(), 0);
    }
    EXPECT_EQ(stored().size(), static_cast<std::size_t>(lines));
    Sql_Statement name("SELECT DOC_NAME FROM " + header_physical_ + " WHERE DOC_ID = :D");
    name.bind_text("D", prefix_);
    Db_Result named;
    ASSERT_TRUE(setup_->select(name, named)) << setup_->last_error().message;
    EXPECT_EQ(named.value(0).text, doc_name);
  }

  // A new document in the same session.
  invoice_ = new_invoice("DS");
  ASSERT_NE(invoice_, nullptr);
  const std::string other = "N" + prefix_;
  invoice_->set_prop_astext("Doc_Id", other);
  add_line("C", 3);
  ASSERT_EQ(save(), 0);
  Sql_Statement count("SELECT COUNT(*) FROM " + physical_ + " WHERE DOC_ID = :D");
  count.bind_text("D", other);
  Db_Result counted;
  ASSERT_TRUE(setup_->select(count, counted)) << setup_->last_error().message;
  EXPECT_EQ(counted.value(0).text, "1");
  for (const std::string& table : {header_physical_, physical_}) {
    Sql_Statement del("DELETE FROM " + table + " WHERE DOC_ID = :D");
    del.bind_text("D", other);
    EXPECT_TRUE(setup_->execute(del));
  }
}

TEST_P(Master_Class_Test, ADeleteTakesHeaderAndLinesOrNothing) {
  add_line("A", 1);
  add_line("B", 2);
  ASSERT_EQ(save(), 0);

  // The lines' delete refused: the header's delete before it rolls back.
  std::unique_ptr<Db_Fault_Plan> plan;
  invoice_->Lines().Before_Delete = [&](T_Logic&) {
    plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 1);
  };
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  const int refused = invoice_->Del_From_Disk();
  EXPECT_NE(refused, 0);
  EXPECT_NE(End_Session_Trans(id_), 0);
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->hit());
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(stored().size(), 2u);

  invoice_->Lines().Before_Delete = nullptr;
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(invoice_->Del_From_Disk(), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  EXPECT_EQ(headers(), 0);
  EXPECT_TRUE(stored().empty());
}

TEST_P(Master_Class_Test, TheInMemoryFormCarriesHeaderAndLinesToAnotherObject) {
  add_line("A", 1);
  add_line("B", 2);
  invoice_->Lines().Fill_Counter_Col(*invoice_->Lines().Get_Col("Row_No"));
  O_Flds header;
  o_data_table_list tables;
  EXPECT_EQ(invoice_->class2data(header, &tables), 0);
  EXPECT_EQ(header.AsText("DOC_ID"), prefix_);
  ASSERT_EQ(tables.count(), 1);
  EXPECT_EQ(tables.Get_Item(0)->Rows_Count(), 2);

  auto copy = new_invoice("DS");
  ASSERT_NE(copy, nullptr);
  copy->set_prop_astext("Doc_Id", "");
  EXPECT_EQ(copy->data2class(header, &tables), 0);
  EXPECT_EQ(copy->get_prop_astext("Doc_Id"), prefix_);
  // Columns whose column name is their name come back (Row_No, Qty).
  EXPECT_EQ(items(copy->Lines()), (std::vector<std::string>{"0001:", "0002:"}));
  EXPECT_EQ(copy->Lines().Get_Col("Qty")->Get_AsNum(1), 2);
}

TEST_P(Master_Class_Test, AForcedConnectionCarriesTheSaveInItsOwnTransactionAndLeavesTheSession) {
  O_DB_Info forced;
  forced.Setsession_id(id_);
  forced.assign_from_db_data(record_);
  forced.SetDB_Type(DATA_DB_TYPE);
  invoice_->set_force_db_info(&forced);
  add_line("A", 1);
  bool seen = false;
  invoice_->during_save = [&] {
    seen = true;
    EXPECT_TRUE(forced.In_Transaction());
    EXPECT_EQ(Session_Connections().Get_Session_DB_Info(id_, "DS", "01", DATA_DB_TYPE), &forced);
    EXPECT_TRUE(Session_Trans_Is_Forced(id_));
  };
  // No session transaction: the save opens and ends its own.
  ASSERT_EQ(invoice_->Save2Disk(), 0);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(forced.In_Transaction());
  EXPECT_FALSE(Session_Trans_Is_Forced(id_));
  EXPECT_NE(Session_Connections().Get_Session_DB_Info(id_, "DS", "01", DATA_DB_TYPE), &forced);
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(stored(), std::vector<std::string>{"0001:A:1"});

  // A vetoed save on it rolls its own transaction back.
  invoice_->during_save = nullptr;
  invoice_->veto = "after";
  add_line("B", 2);
  EXPECT_EQ(invoice_->Save2Disk(), kErr_Rollback);
  EXPECT_EQ(Get_Session_Error_No(id_), kErr_Rollback) << "for the caller to read";
  EXPECT_EQ(stored(), std::vector<std::string>{"0001:A:1"});
  EXPECT_FALSE(forced.In_Transaction());
  Set_Session_Error_No(id_, 0);

  // A commit the engine refuses: the save's failure, nothing of it stays.
  invoice_->veto.clear();
  {
    Db_Fault_Plan plan(Db_Fault_Point::commit, 1);
    EXPECT_NE(invoice_->Save2Disk(), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(stored(), std::vector<std::string>{"0001:A:1"});
  Set_Session_Error_No(id_, 0);
  forced.Close_DB();

  // A forced connection that cannot begin: its status, nothing written.
  T_DB_Data bad = record_;
  if (GetParam() == Engine::mariadb)
    bad.Password = "Wrong-Secret-9";
  else
    bad.Sql_DB_Name = folder_ + "no_such_folder/x.db";
  O_DB_Info refused;
  refused.Setsession_id(id_);
  refused.assign_from_db_data(bad);
  refused.SetDB_Type(DATA_DB_TYPE);
  invoice_->set_force_db_info(&refused);
  invoice_->veto.clear();
  const int rc = invoice_->Save2Disk();
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, kErr_Rollback) << "the connection's own status";
  EXPECT_EQ(Get_Session_Error_No(id_), rc);
  EXPECT_FALSE(Session_Trans_Is_Forced(id_));
  EXPECT_EQ(stored(), std::vector<std::string>{"0001:A:1"});
  Set_Session_Error_No(id_, 0);
}

TEST_P(Master_Class_Test, AVoucherBelongsToItsModuleAndItsOperationsDoNothing) {
  // The header table belongs to module "DS"; the voucher is made for "GL".
  auto voucher = new_invoice("GL");
  ASSERT_NE(voucher, nullptr);
  EXPECT_EQ(voucher->Owner_Module_Id(), "GL");
  EXPECT_EQ(voucher->Class_Type, MASTER_DETAIL_CLASS);
  EXPECT_EQ(voucher->Post(), 0);
  ASSERT_NE(voucher->Descr_AProp, nullptr);
  EXPECT_EQ(voucher->Descr_AProp->Name(), "Doc_Name");
  EXPECT_EQ(voucher->Voucher_Type_Prop, voucher->Get_Prop("Doc_Type"));
  EXPECT_EQ(voucher->Descr_LProp, nullptr);
  int announced = 0;
  voucher->after_assign_session = [&](void*) { ++announced; };
  voucher->Assign_Session_Id(voucher->session_id());
  EXPECT_EQ(announced, 0);
  voucher->Assign_Session_Id("OTHER");
  EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace vdo
