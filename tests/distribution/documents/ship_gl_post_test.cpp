// Posting shipment documents to the general ledger, on both engines: the
// vouchers of worked examples, the checks, a failure in the last kind
// rolling back the first two, each document posted once over re-runs and
// overlapping ranges, removal by posting record, the timers resumed on
// every way out, and the link parameters read once.
#include "distribution/documents/ship_gl_post.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <iostream>

#include "core/err_log.h"
#include "core/session_info.h"
#include "data/statements.h"
#include "core/timers.h"
#include "data/db/faults.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "ship_post_fixture.h"

namespace vdo {
namespace {

using testing_gl::kFrom;
using testing_gl::kTo;
using testing_distr::Engine;

// What the layers write to the error log, shown when a test fails.
struct Post_Err_Log : O_Err_Log_Writer {
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) text += line + "\n";
    return 0;
  }
  std::string text;
};

class Ship_GL_Post_Test : public testing_gl::Ship_Post_Test {
 public:
  void SetUp() override {
    Ship_Post_Test::SetUp();
    previous_log_ = Register_Err_Log_Writer(&log_);
  }
  void TearDown() override {
    Register_Err_Log_Writer(previous_log_);
    if (HasFailure()) std::cerr << "error log:\n" << log_.text;
    Ship_Post_Test::TearDown();
  }
  Post_Err_Log log_;
  O_Err_Log_Writer* previous_log_ = nullptr;

  // A trigger that refuses every voucher header whose second-language
  // description starts with `lname_start`.
  void refuse_vouchers(const std::string& lname_start) {
    const std::string table = physical("JVR_HEADER_TBL");
    const std::string name = "T" + prefix_.substr(1) + "_REFUSE";
    if (GetParam() == Engine::sqlite)
      run("CREATE TRIGGER " + name + " BEFORE INSERT ON " + table + " WHEN NEW.LNAME LIKE '" + lname_start +
          "%' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
      run("CREATE TRIGGER " + name + " BEFORE INSERT ON " + table + " FOR EACH ROW BEGIN IF NEW.LNAME LIKE '" +
          lname_start + "%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
  }
  // One document of each kind of driver R1 in March.
  void three_kinds() {
    driver("R1");
    shipment("S1", "100");
    shipment("S2", "250");
    shipment("S3", "40");
    document("DLV", "DLV1", "R1", "2024-03-05", {{"S1", ""}, {"S2", ""}});
    document("RET_DLV", "RET1", "R1", "2024-03-10", {{"S3", ""}});
    document("DS_SHIPMENT_PAYMENT", "PAY1", "R1", "2024-03-12", {{"S1", "100"}});
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_GL_Post_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// One voucher as it is stored: its description's start and its lines.
struct Voucher {
  std::string lname_start;
  std::vector<std::string> lines;  // account|number|debit|credit|doc type|doc no, in cents, sorted
};

struct Worked_Case {
  const char* name;
  std::function<void(Ship_GL_Post_Test&)> seed;
  int status;
  std::vector<Voucher> vouchers;  // in number order
};

TEST_P(Ship_GL_Post_Test, WorkedExamples) {
  const std::vector<Worked_Case> cases = {
      {"one delivery of 100 + 250",
       [](Ship_GL_Post_Test& t) {
         t.driver("R1");
         t.shipment("S1", "100");
         t.shipment("S2", "250");
         t.document("DLV", "DLV1", "R1", "2024-03-05", {{"S1", ""}, {"S2", ""}});
       },
       0,
       {{"JV -Drivers Dlv.-  from 2024-03-01- to 2024-03-31",
         {"1102|K1|0|35000||", "2104|IR1|35000|0|DLV|DLV1"}}}},
      {"two deliveries and one return",
       [](Ship_GL_Post_Test& t) {
         t.driver("R1");
         t.driver("R2");
         t.shipment("S1", "100");
         t.shipment("S2", "250.5");
         t.shipment("S3", "40");
         t.document("DLV", "DLV1", "R1", "2024-03-05", {{"S1", ""}});
         t.document("DLV", "DLV2", "R2", "2024-03-06", {{"S2", ""}});
         t.document("RET_DLV", "RET1", "R1", "2024-03-07", {{"S3", ""}});
       },
       0,
       {{"JV -Drivers Dlv.", {"1102|K1|0|35050||", "2104|IR1|10000|0|DLV|DLV1", "2104|IR2|25050|0|DLV|DLV2"}},
        {"JV -Shipment Return", {"1102|K1|4000|0||", "2104|IR1|0|4000|RET_DLV|RET1"}}}},
      {"a collection with a receipt of 310 for 100 + 200",
       [](Ship_GL_Post_Test& t) {
         t.driver("R1");
         t.shipment("S1", "100");
         t.shipment("S2", "200");
         t.document("DS_SHIPMENT_PAYMENT", "PAY1", "R1", "2024-03-05", {{"S1", "100"}, {"S2", "200"}});
         t.receipt("PAY1", "310");
       },
       0,
       {{"JV -Shipment Payment",
         {"1101|C1|30000|0||", "1102|X1|1000|0||", "2102||0|1000||", "2104|IR1|0|30000|DS_SHIPMENT_PAYMENT|PAY1"}}}},
      {"the same without the extra revenue account",
       [](Ship_GL_Post_Test& t) {
         t.set_param("DS_SHIP_REVENUE_EXTRA_GL_AC", "");
         t.driver("R1");
         t.shipment("S1", "100");
         t.shipment("S2", "200");
         t.document("DS_SHIPMENT_PAYMENT", "PAY1", "R1", "2024-03-05", {{"S1", "100"}, {"S2", "200"}});
         t.receipt("PAY1", "310");
       },
       0,
       {{"JV -Shipment Payment", {"1101|C1|30000|0||", "2104|IR1|0|30000|DS_SHIPMENT_PAYMENT|PAY1"}}}},
      {"a driver whose account is 0",
       [](Ship_GL_Post_Test& t) {
         t.driver("R1");
         t.driver("R9", "0");
         t.shipment("S1", "100");
         t.shipment("S2", "200");
         t.document("DLV", "DLV1", "R1", "2024-03-05", {{"S1", ""}});
         t.document("DLV", "DLV2", "R9", "2024-03-05", {{"S2", ""}});
       },
       kGL_Msg_Empty_Account,
       {}},
  };
  for (const Worked_Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"DS_SHIPMENT_TBL", "DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL",
                              "DS_SHIPMENT_RECEIVER_TBL", "AR_INV_TBL", "DS_SHIPMENT_POST_TBL", "JVR_HEADER_TBL",
                              "TRANSACTION_TBL"})
      run("DELETE FROM " + physical(table));
    set_params();
    c.seed(*this);
    T_DS_Ship_Post_Run post_run;
    ASSERT_EQ(post(post_run), c.status);
    const std::vector<std::string> stored = vouchers();
    ASSERT_EQ(stored.size(), c.vouchers.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const std::string no = stored[i].substr(0, stored[i].find('|'));
      EXPECT_NE(stored[i].find("|2024-03-31|" + c.vouchers[i].lname_start), std::string::npos)
          << stored[i] << ": dated To, described by kind and range";
      EXPECT_EQ(lines(no), c.vouchers[i].lines) << no;
    }
    if (c.status == 0) {
      EXPECT_EQ(post_run.f_jv_no, stored.back().substr(0, stored.back().find('|')));
      expect_invariants();
    } else {
      EXPECT_EQ(post_run.Empty_Driver, "R9") << "the box names the driver";
      EXPECT_EQ(written(), "0/0/0/0");
    }
  }
  // The driver line of a delivery carries the driver's names and the document.
  run("DELETE FROM " + physical("DS_SHIPMENT_RECEIVER_TBL"));
  driver("R1");
  document("DLV", "DLV7", "R1", "2024-03-05", {{"S1", ""}});
  ASSERT_EQ(post(), 0);
  EXPECT_EQ(rows("SELECT LDESCR FROM " + physical("TRANSACTION_TBL") + " WHERE DOC_NO = 'DLV7'"),
            std::vector<std::string>{"L-R1 JV For Doc - Drivers Dlv. - DLV7"});
}

// The parameter checks: each refuses with its message and writes nothing.
TEST_P(Ship_GL_Post_Test, ChecksRefuseWithTheirMessageAndWriteNothing) {
  struct Check {
    const char* param;
    int status;
  };
  const Check checks[] = {
      {"DS_SHIP_JVR_TYPE", kGL_Msg_Empty_JVR_Type},      {"DS_SHIP_CASHBOX_GL_AC", kGL_Msg_Empty_Account},
      {"DS_SHIP_CUSTODY_GL_AC", kGL_Msg_Empty_Account},  {"DS_SHIP_CASHBOX_GL_ID", kGL_Msg_Empty_Analytical},
      {"DS_SHIP_CUSTODY_GL_ID", kGL_Msg_Empty_Analytical},
  };
  three_kinds();
  driver("R2", "2104", "-");
  for (const Check& check : checks) {
    SCOPED_TRACE(check.param);
    set_params();
    set_param(check.param, " ");
    EXPECT_EQ(post(), check.status);
    EXPECT_EQ(written(), "0/0/0/0");
  }
  // A driver without an analytical number.
  set_params();
  document("DLV", "DLV2", "R2", "2024-03-05", {{"S2", ""}});
  T_DS_Ship_Post_Run refused;
  EXPECT_EQ(post(refused), kGL_Msg_Empty_Analytical);
  EXPECT_EQ(refused.Empty_Driver, "R2");
  EXPECT_EQ(written(), "0/0/0/0");
  // An empty range succeeds with nothing written.
  EXPECT_EQ(post("2023-01-01", "2023-01-31"), 0);
  EXPECT_EQ(written(), "0/0/0/0");
}

TEST_P(Ship_GL_Post_Test, AFailureInTheLastKindRollsBackTheFirstTwo) {
  three_kinds();
  refuse_vouchers("JV -Shipment Payment");
  EXPECT_NE(post(), 0);
  EXPECT_EQ(written(), "0/0/0/0");
  EXPECT_EQ(session_.error_no, 0) << "the run's transaction is over";
}

TEST_P(Ship_GL_Post_Test, EachDocumentIsPostedOnceAndRemovalGoesByPostingRecord) {
  three_kinds();
  driver("R2");
  shipment("S4", "60");
  document("DLV", "DLV2", "R2", "2024-03-20", {{"S4", ""}});
  receipt("PAY1", "100");

  // Overlapping ranges: each document once.
  ASSERT_EQ(post(kFrom, "2024-03-08"), 0);
  EXPECT_EQ(written(), "1/2/1/1");
  expect_invariants();
  ASSERT_EQ(post("2024-03-05", kTo), 0);
  EXPECT_EQ(written(), "4/8/4/4");
  expect_invariants();
  // Re-running writes nothing.
  T_DS_Ship_Post_Run again;
  ASSERT_EQ(post(again), 0);
  EXPECT_EQ(written(), "4/8/4/4");
  EXPECT_EQ(again.Posted_Documents, 0);
  // A mark cleared by hand does not post the document again: its record stays.
  run("UPDATE " + physical("DS_SHIPMENT_TRANS_TBL") + " SET IS_TEMPLATE = NULL WHERE DS_SHIPMENT_TRANS = 'DLV1'");
  ASSERT_EQ(post(), 0);
  EXPECT_EQ(rows_of("DS_SHIPMENT_POST_TBL"), 4);
  run("UPDATE " + physical("DS_SHIPMENT_TRANS_TBL") + " SET IS_TEMPLATE = 'X' WHERE DS_SHIPMENT_TRANS = 'DLV1'");
  const std::vector<std::string> totals = driver_totals();

  // A posted voucher in the range refuses the removal, naming it; nothing goes.
  const std::string first = vouchers().front().substr(0, vouchers().front().find('|'));
  run("UPDATE " + physical("JVR_HEADER_TBL") + " SET POSTED = '1' WHERE TRANS_NO = :N", {{"N", first}});
  T_DS_Ship_Post_Run refused;
  EXPECT_EQ(post(refused, kFrom, kTo, true), kErr_Record_Posted);
  EXPECT_EQ(refused.Posted_Voucher, "01 - " + first);
  EXPECT_EQ(written(), "4/8/4/4");
  run("UPDATE " + physical("JVR_HEADER_TBL") + " SET POSTED = '0'");

  // A range holding only the second run's date removes that run alone.
  T_DS_Ship_Post_Run partial;
  ASSERT_EQ(post(partial, "2024-03-31", "2024-03-31", true), 0);
  EXPECT_EQ(partial.Removed_Documents, 3);
  EXPECT_EQ(written(), "1/2/1/1");
  expect_invariants();

  // Remove everything and post again: the same per-driver totals.
  T_DS_Ship_Post_Run repost;
  ASSERT_EQ(post(repost, kFrom, kTo, true), 0);
  EXPECT_EQ(repost.Removed_Documents, 1);
  EXPECT_EQ(repost.Posted_Documents, 4);
  EXPECT_EQ(written(), "3/7/4/4");
  EXPECT_EQ(driver_totals(), totals);
  expect_invariants();
}

// A run during which another station claims a document between the load
// and the claim (written here through the run's own session, so that it
// takes part in the run's transaction on either engine).
class Racing_Run : public T_DS_Ship_Post_Run {
 protected:
  void After_Load(const T_Ship_Post_Kind& kind) override {
    if (std::string(kind.kind) != "RET_DLV") return;
    O_Flds set;
    set.Add_Text_Fld("IS_TEMPLATE", "X");
    EXPECT_EQ(Update_Table_Where(Default_Session_Id(), "DS_SHIPMENT_TRANS_TBL", set, "DS_SHIPMENT_TRANS = 'RET1'"), 0);
  }
};

TEST_P(Ship_GL_Post_Test, ADocumentClaimedMeanwhileRefusesTheRun) {
  three_kinds();
  Racing_Run racing;
  EXPECT_EQ(post(racing), kErr_Rec_Changed);
  EXPECT_EQ(written(), "0/0/0/0") << "the deliveries posted before it are rolled back";
  ASSERT_EQ(post(), 0);
  EXPECT_EQ(written(), "3/6/3/3");
  expect_invariants();
}

// Two stations (station/ship_post_station.cpp, separate processes) post
// the same range at the same moment on MariaDB, each after both have
// loaded: every document is posted once, by one of them; the other's run
// is refused with -1176 and leaves nothing. A re-run then finds nothing.
TEST_P(Ship_GL_Post_Test, TwoStationsPostingOneRangePostEachDocumentOnce) {
  if (GetParam() != Engine::mariadb) GTEST_SKIP() << "two stations at once: the MariaDB server";
  for (int d = 1; d <= 5; ++d) driver("R" + std::to_string(d));
  for (int n = 1; n <= 20; ++n) {
    const std::string no = (n < 10 ? "0" : "") + std::to_string(n);
    shipment("S" + no, std::to_string(10 * n));
    document("DLV", "DLV" + no, "R" + std::to_string(1 + n % 5), "2024-03-05", {{"S" + no, ""}});
  }
  Temp_Dir folders("vdo_ship_post");
  ASSERT_TRUE(folders.ok());
  const std::string barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_SHIP_POST_STATION, {folders.file("station" + n), record_.Driver_Name,
                                                          record_.Sql_DB_Name, session_.comp, n, barrier, kFrom, kTo}));
  }
  std::vector<int> answers;
  int posted = 0;
  for (Station_Process& station : stations) {
    std::string output;
    EXPECT_EQ(station.finish(output), 0) << output;
    std::istringstream words(output);
    std::string word;
    int rc = 0, count = 0;
    while (words >> word)
      if (word == "rc" && words >> rc >> word >> count) {
        answers.push_back(rc);
        posted += count;
      }
  }
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<int>{kErr_Rec_Changed, 0}));
  EXPECT_EQ(posted, 20) << "the loser's records were rolled back";
  EXPECT_EQ(written(), "1/21/20/20");
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT DS_SHIPMENT_TRANS) FROM " + physical("DS_SHIPMENT_POST_TBL")), 20);
  expect_invariants();
  T_DS_Ship_Post_Run again;
  ASSERT_EQ(post(again), 0);
  EXPECT_EQ(again.Posted_Documents, 0);
  EXPECT_EQ(written(), "1/21/20/20");
}

// Another station holds the posting turn (the voucher type's row) and the
// run gives up waiting for it: posting or removing, the run answers -1176
// like a claim already taken, writes and removes nothing, and the error
// log holds the status beside the server's text.
TEST_P(Ship_GL_Post_Test, ALockLostToAnotherStationAnswersRecChangedAndChangesNothing) {
  if (GetParam() != Engine::mariadb) GTEST_SKIP() << "row locks of another connection: the MariaDB server";
  three_kinds();
  const auto hold_turn = [this] {
    ASSERT_TRUE(setup_->begin()) << setup_->last_error().message;
    ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("JVR_TYPE_TBL") +
                                              " SET JVR_TYPE = JVR_TYPE WHERE JVR_TYPE = '01'")))
        << setup_->last_error().message;
  };
  // Columns: whether the run removes first, what is stored before and after.
  for (const auto& [remove, stored] : {std::pair{false, "0/0/0/0"}, std::pair{true, "3/6/3/3"}}) {
    SCOPED_TRACE(remove ? "removing" : "posting");
    if (remove) ASSERT_EQ(post(), 0);
    ASSERT_EQ(written(), stored);
    log_.text.clear();
    hold_turn();
    {
      const Db_Lock_Wait_Limit limit(1000);
      EXPECT_EQ(post(kFrom, kTo, remove), kErr_Rec_Changed);
    }
    ASSERT_TRUE(setup_->rollback());
    EXPECT_EQ(written(), stored);
    EXPECT_NE(log_.text.find("-1176 (another station holds the rows): Lock wait timeout"), std::string::npos)
        << log_.text;
  }
  ASSERT_EQ(post(kFrom, kTo, true), 0);
  EXPECT_EQ(written(), "3/6/3/3");
  expect_invariants();
}

// A run that stops the timers and checks them stopped while it works.
class Watching_Run : public T_DS_Ship_Post_Run {
 public:
  explicit Watching_Run(o_timer* timer) : timer_(timer) {}
  bool ran_while_running = false;

 protected:
  void After_Load(const T_Ship_Post_Kind&) override { ran_while_running |= timer_->is_timer_running(); }

 private:
  o_timer* timer_;
};

TEST_P(Ship_GL_Post_Test, TheTimersRunAgainAfterEveryRun) {
  Free_Global_Timers();
  Create_Global_Timers();
  o_timer* timer = Add_Global_Timer("POSTING_T", 1000);
  timer->run_timer();
  int fired = 0;
  timer->add_event_stoped("COUNT", etany, [&](void*) { ++fired; }, 1000);
  three_kinds();

  struct Way {
    const char* name;
    std::function<void()> prepare;
    bool ok;
  };
  const Way ways[] = {
      {"refused at its first check", [&] { set_param("DS_SHIP_JVR_TYPE", ""); }, false},
      {"failing in its third kind",
       [&] {
         set_params();
         refuse_vouchers("JV -Shipment Payment");
       },
       false},
      {"succeeding", [&] { run("DROP TRIGGER T" + prefix_.substr(1) + "_REFUSE"); }, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.prepare();
    Watching_Run watching(timer);
    EXPECT_EQ(post(watching) == 0, way.ok);
    EXPECT_FALSE(watching.ran_while_running);
    EXPECT_TRUE(timer->is_timer_running());
    const int before = fired;
    timer->tick_source().tick();
    EXPECT_EQ(fired, before + 1) << "the manual tick fires the timer";
  }
  Free_Global_Timers();
}

TEST_P(Ship_GL_Post_Test, TheLinkParametersAreReadOncePerProgramRun) {
  Free_DS_Ship_Params();
  run("INSERT INTO " + params_ +
      " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, MODULE_ID) VALUES ('P1', :C, 'NO', 'DS_SHIP_JVR_TYPE', '07', 'SA')",
      {{"C", prefix_}});
  const int loads = DS_Ship_Params_Loads();
  TC_DS_Ship_Params* params = Get_DS_Ship_Params(kSession);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->Param_Text("DS_SHIP_JVR_TYPE"), "07");
  run("UPDATE " + params_ + " SET PARAM_VAL = '08'");
  EXPECT_EQ(Get_DS_Ship_Params(kSession), params);
  EXPECT_EQ(params->Param_Text("DS_SHIP_JVR_TYPE"), "07") << "saved later: in force at the next start";
  EXPECT_EQ(DS_Ship_Params_Loads(), loads + 1);
}

}  // namespace
}  // namespace vdo
