// The network rebuilt from its sponsor links, on each engine: a table of
// small networks (roots sharing a centre, sons without centre, orders kept
// and renumbered, cycles, an absent sponsor) with the codes, levels, orders
// and error-log lines expected; a partial rebuild that leaves the rest of
// the network byte for byte; and all or nothing when a write or the commit
// fails, when the removal's rebuild fails, and when the process is killed
// in its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "distribution/network/icode.h"
#include "distribution/network/icode_rebuild.h"
#include "kit/message_recorder.h"
#include "network_run_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class ICode_Rebuild_Test : public Network_Run_Test {
 protected:
  void TearDown() override {
    Free_Session_Periods(kSession);
    Network_Run_Test::TearDown();
  }
  // Every line the error log received, entries one after the other.
  std::vector<std::string> log_lines() const {
    std::vector<std::string> lines;
    for (const auto& entry : log_.entries) lines.insert(lines.end(), entry.begin(), entry.end());
    return lines;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, ICode_Rebuild_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(ICode_Rebuild_Test, SmallNetworksGetUniqueCodesFromTheirLinks) {
  ASSERT_TRUE(make_network("N51"));
  struct Expected {
    std::string id, code;
    int level, order;
  };
  struct Case {
    const char* name;
    std::vector<Distr> rows;  // id, sponsor, centre, level, order, code as stored
    std::vector<Expected> expected;
    std::vector<std::string> listed;  // the error list's distributors, in id order
  };
  const std::vector<Case> cases = {
      {"two roots at one centre, a lone root at another",
       {{"R1", "", "1", 1, 1, "01001"}, {"R2", "0", "1", 1, 1, "01001"}, {"R3", "", "2", 1, 1, "02001"},
        {"S1", "R2", "1", 2, 1, "0100101001"}},
       {{"R1", "01001", 1, 1}, {"R2", "01002", 1, 2}, {"R3", "02001", 1, 1}, {"S1", "0100201001", 2, 1}},
       {}},
      {"a son without centre writes 00",
       {{"R", "", "3", 1, 1, "03001"}, {"S", "R", "", 0, 0, ""}},
       {{"R", "03001", 1, 1}, {"S", "0300100001", 2, 1}},
       {}},
      {"sons holding 1, 2 and 5 keep them; a new son takes 3",
       {{"R", "", "1", 1, 1, "01001"}, {"A", "R", "1", 2, 1, "0100101001"}, {"B", "R", "1", 2, 2, "0100101002"},
        {"C", "R", "1", 2, 5, "0100101005"}, {"N", "R", "1", 0, 0, ""}},
       {{"R", "01001", 1, 1}, {"A", "0100101001", 2, 1}, {"B", "0100101002", 2, 2}, {"C", "0100101005", 2, 5},
        {"N", "0100101003", 2, 3}},
       {}},
      {"two sons holding 3 at one centre: the later by id takes the lowest free",
       {{"R", "", "1", 1, 1, "01001"}, {"P", "R", "1", 2, 3, "x"}, {"Q", "R", "1", 2, 3, "x"},
        {"W", "R", "2", 2, 3, "x"}},
       {{"R", "01001", 1, 1}, {"P", "0100101003", 2, 3}, {"Q", "0100101001", 2, 1}, {"W", "0100102003", 2, 3}},
       {}},
      {"an order of 46656 is renumbered",
       {{"R", "", "1", 1, 1, "01001"}, {"E", "R", "1", 2, 46656, "01001011000"}, {"F", "R", "1", 2, 1, "0100101001"}},
       {{"R", "01001", 1, 1}, {"E", "0100101002", 2, 2}, {"F", "0100101001", 2, 1}},
       {}},
      {"a self-sponsor is cut and numbered as a root",
       {{"X", "X", "4", 7, 9, "zz"}},
       {{"X", "04009", 1, 9}},
       {"X"}},
      {"a two-cycle with a tail is cut at its first member",
       {{"T", "Y2", "1", 3, 1, ""}, {"Y1", "Y2", "1", 1, 1, ""}, {"Y2", "Y1", "1", 2, 1, ""}},
       {{"T", "010010100101001", 3, 1}, {"Y1", "01001", 1, 1}, {"Y2", "0100101001", 2, 1}},
       {"T", "Y1", "Y2"}},
      {"an absent sponsor: numbered as a root beside another",
       {{"M", "", "5", 1, 1, "05001"}, {"O", "GONE", "5", 4, 0, "0500101001"}, {"O1", "O", "5", 5, 1, ""}},
       {{"M", "05001", 1, 1}, {"O", "05002", 1, 2}, {"O1", "0500205001", 2, 1}},
       {"O"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(write_network(c.rows));
    log_.entries.clear();
    long long changed = 0;
    for (const Expected& e : c.expected) {
      const auto row = std::find_if(c.rows.begin(), c.rows.end(), [&](const Distr& d) { return d.id == e.id; });
      changed += row->code != e.code || row->level != e.level || row->order != e.order ? 1 : 0;
    }

    T_Network_Run run;
    ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0) << run.distr_id;
    EXPECT_EQ(session_.depth, 0);
    const auto got = places();
    for (const Expected& e : c.expected) {
      const Distr& stored = *std::find_if(c.rows.begin(), c.rows.end(), [&](const Distr& d) { return d.id == e.id; });
      EXPECT_EQ(got.at(e.id), (Place{stored.sponsor, e.code, e.level, e.order})) << e.id;
    }
    EXPECT_EQ(run.written, changed);
    EXPECT_EQ(run.loaded, static_cast<long long>(c.rows.size()));
    EXPECT_EQ(run.unreachable, c.listed);
    // The error list: its header and rule, then one line per listed row.
    const std::vector<std::string> lines = log_lines();
    const auto header = std::find(lines.begin(), lines.end(), " Serial   Distr id   D. Level Sponsor Id  ");
    ASSERT_NE(header, lines.end());
    ASSERT_EQ(lines.end() - header, static_cast<long>(2 + c.listed.size()));
    EXPECT_EQ(*(header + 1), std::string(42, '-'));
    for (std::size_t i = 0; i < c.listed.size(); ++i)
      EXPECT_EQ((header + 2 + static_cast<long>(i))->substr(10, 12).substr(0, c.listed[i].size()), c.listed[i]);

    // A sound network: the second rebuild writes nothing.
    T_Network_Run again;
    ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &again), 0);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(places(), got);
  }
  // The error list's columns, and the cycle's own line.
  const std::vector<std::string> expected = {
      "recursion circuler error  - distr list  Y1,Y2",
      " Serial   Distr id   D. Level Sponsor Id  ",
      std::string(42, '-'),
      "0         T           3         Y2          ",
      "1         Y1          1         Y2          ",
      "2         Y2          2         Y1          ",
  };
  ASSERT_NO_FATAL_FAILURE(write_network(cases[6].rows));
  log_.entries.clear();
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0), 0);
  EXPECT_EQ(log_lines(), expected);
  EXPECT_EQ(progress_.shown.back(), "end");
  for (const char* title : {"1:Build Distr ICode -----  Phase 1 .. Loading ",
                            "1:Build Distr ICode -----  Phase 2 .. Building ICode ",
                            "1:Build Distr ICode -----  Phase 3 .. Saving ICode "})
    EXPECT_NE(std::find(progress_.shown.begin(), progress_.shown.end(), title), progress_.shown.end()) << title;

  // The closing box counts the rows written, not the rows loaded.
  Message_Recorder boxes;
  T_Network_Run run;
  run.loaded = 3;
  run.written = 2;
  Show_Rebuild_Box(T_Language::LATIN, run);
  run.status = -1;
  Show_Rebuild_Box(T_Language::LATIN, run);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "save Successuflly -- Number of recoed saved = 2");
  EXPECT_EQ(boxes.boxes[1].text, "Error in saving data");
}

// B's down-line below C (level 3) is rebuilt; C keeps its stored place, and
// every row outside the down-line, wrong as it is, is left byte for byte.
TEST_P(ICode_Rebuild_Test, APartialRebuildTouchesOnlyTheDownLine) {
  ASSERT_TRUE(make_network("N52"));
  const std::string c = "C'%_";
  ASSERT_NO_FATAL_FAILURE(write_network({
      {"A", "", "1", 1, 1, "01001"},
      {"B", "A", "1", 2, 1, "0100101001"},
      {c, "B", "2", 3, 4, "010010100102004"},
      {"D", c, "1", 9, 0, "stale"},
      {"E", c, "", 9, 0, ""},
      {"F", "D", "3", 9, 7, "0100101001"},  // the code of B: the stale kind that merges down-lines
      {"G", "B", "1", 5, 0, "BAD"},         // outside: not read as work, not written
      {"H", "", "1", 1, 0, ""},
      {"Z", "Z", "1", 1, 0, ""},  // a cycle elsewhere is not ours
  }));
  const auto before = snapshot();
  T_Network_Run run;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, c, 3, &run), 0) << run.distr_id;
  EXPECT_EQ(run.loaded, 4);
  EXPECT_EQ(run.written, 3);
  EXPECT_TRUE(run.unreachable.empty());
  const auto got = places();
  EXPECT_EQ(got.at(c), (Place{"B", "010010100102004", 3, 4}));
  EXPECT_EQ(got.at("D"), (Place{c, "01001010010200401001", 4, 1}));
  EXPECT_EQ(got.at("E"), (Place{c, "01001010010200400002", 4, 2}));
  EXPECT_EQ(got.at("F"), (Place{"D", "0100101001020040100103007", 5, 7}));
  const auto after = snapshot();
  for (const std::string& outside : {"A", "B", "G", "H", "Z", c.c_str()})
    EXPECT_EQ(after.at(outside), before.at(outside)) << outside;
  EXPECT_EQ(log_.entries.size(), 1u) << "the error list alone, empty";

  // Unknown or hostile start ids are refused and change nothing.
  for (const std::string& bad : {std::string("NOPE"), std::string("%"), std::string("_"), std::string("A' OR '1'='1"),
                                 Utf8_To_Cp1256("عضو")}) {
    T_Network_Run refused;
    EXPECT_EQ(Rebuild_Network_ICode(kSession, bad, 3, &refused), kErr_Code_Not_In_Master) << bad;
    EXPECT_EQ(refused.distr_id, bad);
    EXPECT_EQ(snapshot(), after) << bad;
  }
}

// A write refused at the first, a middle and the last statement, the
// commit refused, and the connection dropped mid-save: a status naming a
// distributor, and every row as before.
TEST_P(ICode_Rebuild_Test, AFailedSaveKeepsNothing) {
  ASSERT_TRUE(make_network("N53"));
  // 260 sons of one root, all to renumber: three statements on the server.
  std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
  for (int i = 0; i < 260; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "S%03d", i);
    rows.push_back({id, "R", std::to_string(i % 3), 2, 0, ""});
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  const auto before = snapshot();

  // How many statements a run sends, seen in a run the test rolls back.
  int statements = 0;
  {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    Db_Statement_Trace trace;
    T_Network_Run run;
    ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0);
    EXPECT_EQ(run.written, 260);
    statements = static_cast<int>(trace.statements().size());
    Set_Session_Error_No(kSession, -1);
    End_Session_Trans(kSession);
  }
  ASSERT_EQ(snapshot(), before);
  ASSERT_GE(statements, 2) << "the load, then the writes";

  struct Fault {
    const char* name;
    Db_Fault_Point point;
    int nth;
    Db_Fault_Effect effect;
  };
  const std::vector<Fault> faults = {
      {"first write", Db_Fault_Point::prepare, 2, Db_Fault_Effect::fail},
      {"middle write", Db_Fault_Point::prepare, 1 + statements / 2, Db_Fault_Effect::fail},
      {"last write", Db_Fault_Point::prepare, statements, Db_Fault_Effect::fail},
      {"commit", Db_Fault_Point::commit, 1, Db_Fault_Effect::fail},
      {"connection dropped mid-save", Db_Fault_Point::prepare, 1 + statements / 2, Db_Fault_Effect::drop},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    T_Network_Run run;
    int rc = 0;
    {
      Db_Fault_Plan plan(f.point, f.nth, f.effect);
      rc = Rebuild_Network_ICode(kSession, "", 0, &run);
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_NE(rc, 0);
    EXPECT_EQ(run.status, rc);
    EXPECT_EQ(run.written, 0);
    if (f.point != Db_Fault_Point::commit) EXPECT_EQ(run.distr_id.substr(0, 1), "S") << run.distr_id;
    EXPECT_EQ(session_.depth, 0);
    // The server rolls a dropped run back after the client has gone; this
    // station, connecting again, waits for that before it reads anything.
    if (f.effect == Db_Fault_Effect::drop) {
      ASSERT_EQ(db_->Open_DB(), 0);
    }
    EXPECT_EQ(snapshot(), before);
  }
  // And a run that goes through afterwards.
  T_Network_Run run;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0);
  EXPECT_EQ(run.written, 260);
}

// A son's order past the last a block holds: refused naming its sponsor,
// nothing written; the same inside a caller's transaction marks it failed.
TEST_P(ICode_Rebuild_Test, ACodeThatCannotBeStoredIsRefused) {
  ASSERT_TRUE(make_network("N54"));
  // A chain deeper than the ICODE column holds.
  std::vector<Distr> rows;
  std::string sponsor;
  for (int i = 0; i <= kICode_Width / kICode_Block_Width; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "L%03d", i);
    rows.push_back({id, sponsor, "1", 0, 0, ""});
    sponsor = id;
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  const auto before = snapshot();
  T_Network_Run run;
  EXPECT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), kErr_ICode_Too_Long);
  EXPECT_EQ(run.distr_id, rows[rows.size() - 2].id);
  EXPECT_EQ(snapshot(), before);

  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Rebuild_Network_ICode(kSession, "", 0), kErr_ICode_Too_Long);
  EXPECT_EQ(Get_Session_Error_No(kSession), kErr_ICode_Too_Long) << "the caller's save rolls back";
  End_Session_Trans(kSession);
  EXPECT_EQ(snapshot(), before);
}

// The removal and its rebuild commit together; a rebuild that fails takes
// the removal back with it.
TEST_P(ICode_Rebuild_Test, RemovalAndRebuildAreOneTransaction) {
  ASSERT_TRUE(make_network("N55"));
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  // X bought little and goes; its sons Y and Z move up to S beside W.
  ASSERT_NO_FATAL_FAILURE(write_network({
      {"S", "", "1", 1, 1, "01001"},
      {"W", "S", "1", 2, 2, "0100101002"},
      {"X", "S", "1", 2, 1, "0100101001"},
      {"Y", "X", "1", 3, 1, "010010100101001"},
      {"Z", "X", "1", 3, 2, "010010100101002"},
  }));
  add_invoice("X", "2024-03-05", 10);
  add_invoice("W", "2024-03-01", 500);
  add_invoice("Y", "2024-03-01", 500);
  add_invoice("Z", "2024-03-01", 500);
  const auto before = snapshot();
  const std::string invoices = "SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE DISTR_ID = :V";

  // The rebuild's write refused: the removal is rolled back too.
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    ASSERT_EQ(Remove_Inactive_And_Rebuild(kSession, "2024-02-01", 100), 0);
    Set_Session_Error_No(kSession, -1);
    End_Session_Trans(kSession);
    const int statements = static_cast<int>(trace.statements().size());
    ASSERT_EQ(snapshot(), before);
    // The last statement is the rebuild's last write.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, statements);
    T_Network_Run run;
    EXPECT_NE(Remove_Inactive_And_Rebuild(kSession, "2024-02-01", 100, &run), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(count_bound(invoices, "X"), 1);

  T_Network_Run run;
  ASSERT_EQ(Remove_Inactive_And_Rebuild(kSession, "2024-02-01", 100, &run), 0);
  const auto got = places();
  EXPECT_EQ(got.count("X"), 0u);
  // Y and Z keep their orders 1 and 2, W its 2 at the same centre: Z, the
  // later by its stored order and id, takes the lowest free.
  EXPECT_EQ(got.at("W"), (Place{"S", "0100101002", 2, 2}));
  EXPECT_EQ(got.at("Y"), (Place{"S", "0100101001", 2, 1}));
  EXPECT_EQ(got.at("Z"), (Place{"S", "0100101003", 2, 3}));
  EXPECT_EQ(run.written, 2);
  EXPECT_EQ(count_bound(invoices, "X"), 0);
}

// A rebuild process killed in its save: the old codes stand.
TEST_P(ICode_Rebuild_Test, AKilledRebuildLeavesTheOldCodes) {
  ASSERT_TRUE(make_network("N56"));
  std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
  for (int i = 0; i < 300; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "S%03d", i);
    rows.push_back({id, "R", "1", 2, 0, ""});
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  const auto before = snapshot();

  // Past the 150th row of the save, with rows written, the process stops
  // until it is killed.
  ASSERT_NO_FATAL_FAILURE(kill_run_in_save(
      [](const std::string&, const std::string& row) {
        return row.rfind("Distr :S", 0) == 0 && row.substr(7, 4) >= "S150";
      },
      [] { Rebuild_Network_ICode(kSession, "", 0); }));
  if (mariadb())  // the server rolls the killed run back once it sees the connection go: wait on its row lock
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ICODE = ICODE WHERE DISTR_ID = 'S000'");
  EXPECT_EQ(snapshot(), before);
  T_Network_Run run;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0);
  EXPECT_EQ(run.written, 300);
}

}  // namespace
}  // namespace vdo
