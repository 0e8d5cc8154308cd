// The report's own query on both engines: one page per record, and a query
// that fails ends the run with its status noted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/status.h"
#include "data/db_info.h"
#include "data/query.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"
#include "reports/engine/model/report.h"

namespace vdo {
namespace {

// Runs a report over a real table of three rows, once for each database engine. The fixture
// creates the table, then registers a session that answers this id with the engine's driver and
// connection. The test gives the report a query on that table and fires it. A good query and a
// failing one both end the run normally, so the notes tell them apart.
constexpr const char* kSession = "RRQ1";

class Query_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    // Other ids go to the base class, so the session changes the answer for the test's own id
    // alone.
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
};

class Report_Query_Test : public Engine_Fixture {
 protected:
  Report_Query_Test() : Engine_Fixture("R", "report_query.db", "vdo_report_query") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    // A fatal failure or a skip in the base SetUp returns to here and not out of the test, so it
    // has to be asked for. Leaving now keeps scope_ null, which TearDown relies on.
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    // Driver and connection are filled in before the session is registered, so no lookup can meet
    // it half ready.
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    saved_ = Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);
    table_ = prefix_ + "ROWS";
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ + " (CODE VARCHAR(10))");
    for (const char* code : {"A", "B", "C"}) {
      Sql_Statement insert("INSERT INTO " + table_ + " (CODE) VALUES (:C)");
      insert.bind_text("C", code);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when saved_ was not filled; scope_ tells the two
    // apart. The services are put back while session_, a member of this fixture, still exists.
    if (scope_) Restore_Test_Services(saved_);
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Query_Session session_;
  Saved_Services saved_;
  std::string table_;
};

TEST_P(Report_Query_Test, A_Page_Per_Record_And_A_Failed_Query_Noted) {
  struct Case {
    const char* sql;
    int pages;
    int note;
  };
  // %T stands for the table, whose name is known only at run time. The second query asks for a
  // column the table lacks, so it fails when executed.
  const Case cases[] = {{"SELECT CODE FROM %T ORDER BY CODE", 3, 0}, {"SELECT NO_SUCH FROM %T", 0, kErr_Sql_Exec}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    std::string sql = c.sql;
    sql.replace(sql.find("%T"), 2, table_);
    O_Query query;
    query.set_db_info(db_.get());
    query.SetSQL({sql});
    O_Report report;
    report.SetReportWidth(600);
    // The report is given a plain pointer; the query is declared first and so outlives it.
    report.Query = &query;
    report.FireReport(pdScreen);
    EXPECT_EQ(report.PageCount(), c.pages);
    // A failed query also ends as Processed, so the status alone does not show the failure.
    EXPECT_EQ(report.Process_Status, Processed);
    if (c.note == 0) {
      EXPECT_TRUE(report.Notes().empty());
    } else {
      ASSERT_EQ(report.Notes().size(), 1u);
      EXPECT_EQ(report.Notes()[0].code, c.note);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Report_Query_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
