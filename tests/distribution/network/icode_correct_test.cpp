// The code correction on each engine: a table of small sibling sets (orders
// kept, clashing and out-of-range ones renumbered, a duplicate code); a
// hand-worked network with one of each fault, its eight counts and work
// table; a sound network left byte for byte; all or nothing when the work
// table's delete, an insert, the update or the commit is refused, and when
// the process is killed while saving; cycles in the error log, a
// 10,000-long cycle and a chain 200 deep.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bonus_network.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/network/icode.h"
#include "distribution/network/icode_correct.h"
#include "distribution/network/icode_rebuild.h"
#include "distribution/network/network_queries.h"
#include "network_run_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class ICode_Correct_Test : public Network_Run_Test {
 protected:
  // The work table's rows: code, level and order by id.
  std::map<std::string, std::string> temp_rows() {
    std::map<std::string, std::string> out;
    Db_Result r = select("SELECT DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER FROM " + physical("DS_DISTR_TEMP_TBL"));
    for (r.first(); !r.eof(); r.next())
      out[r.value(0).text] = r.value(1).text + "/" + std::to_string(std::atoi(r.value(2).text.c_str())) + "/" +
                             std::to_string(std::atoi(r.value(3).text.c_str()));
    return out;
  }
  std::vector<std::string> log_lines() const {
    std::vector<std::string> lines;
    for (const auto& entry : log_.entries) lines.insert(lines.end(), entry.begin(), entry.end());
    return lines;
  }
  // Analysis and saving; the counters after it.
  int correct(T_Network_Run* run = nullptr) {
    C_node_list list(true);
    return Correct_Network_ICodes(kSession, list, run);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, ICode_Correct_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Sons of one root (centre 1, order 1, "01001"), stored with the codes of
// their stored orders unless given.
TEST_P(ICode_Correct_Test, SiblingSetsKeepValidOrdersAndRenumberTheRest) {
  ASSERT_TRUE(make_network("N61"));
  struct Son {
    std::string id, centre;
    int order;
    std::string code = "";  // empty: the code of the stored order
    std::string sponsor = "R";
  };
  struct Case {
    const char* name;
    std::vector<Son> sons;
    std::map<std::string, int> orders;  // expected orders of the sons named
    std::set<std::string> saved;
    long long duplicates = 0;  // a clashing son stored with its brother's code is one too
  };
  const std::vector<Case> cases = {
      {"only equal centre and order clash", {{"A", "1", 1}, {"B", "2", 1}, {"C", "1", 3}}, {{"A", 1}, {"B", 1}, {"C", 3}}, {}},
      {"a fourth (1, 1) takes the lowest order free among all four",
       {{"A", "1", 1}, {"B", "2", 1}, {"C", "1", 3}, {"D", "1", 1}},
       {{"A", 1}, {"B", 1}, {"C", 3}, {"D", 2}},
       {"D"},
       1},
      {"1, 2, 3 and a clashing 2", {{"A", "1", 1}, {"B", "1", 2}, {"C", "1", 3}, {"D", "1", 2}}, {{"D", 4}}, {"D"}, 1},
      {"centres 1 and 01 write one code", {{"A", "1", 1}, {"B", "01", 1}}, {{"A", 1}, {"B", 2}}, {"B"}, 1},
      {"46651 is a valid order", {{"A", "1", 46651}}, {{"A", 46651}}, {}},
      {"46656 and 0 take the lowest free orders", {{"A", "1", 1}, {"B", "1", 46656}, {"C", "1", 0, "x"}},
       {{"A", 1}, {"C", 2}, {"B", 3}},
       {"B", "C"}},
      {"one code in two places: the later id is rebuilt",
       {{"A", "1", 1}, {"B", "1", 2}, {"X", "1", 1, "0100101002", "A"}},
       {{"X", 1}},
       {"X"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
    for (const Son& s : c.sons) {
      const int level = s.sponsor == "R" ? 2 : 3;
      const std::string sponsor_code = s.sponsor == "R" ? "01001" : Make_ICode("01001", 1, "1");
      rows.push_back({s.id, s.sponsor, s.centre, level, s.order,
                      s.code.empty() ? Make_ICode(sponsor_code, s.order, s.centre) : s.code});
    }
    ASSERT_NO_FATAL_FAILURE(write_network(rows));
    T_Network_Run run;
    ASSERT_EQ(correct(&run), 0) << run.distr_id;
    const auto after = places();
    for (const auto& [id, order] : c.orders) EXPECT_EQ(after.at(id).order, order) << id;
    std::set<std::string> saved;
    for (const auto& [id, row] : temp_rows()) saved.insert(id);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(ICode_Correct_Counters().saved, static_cast<long long>(c.saved.size()));
    EXPECT_EQ(ICode_Correct_Counters().wrong_duplicate, c.duplicates);
    std::set<std::string> codes;
    for (const auto& [id, place] : after) EXPECT_TRUE(codes.insert(place.code).second) << id << " " << place.code;
    T_Network_Run rebuilt;
    ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &rebuilt), 0);
    EXPECT_EQ(rebuilt.written, 0) << "the correction left what the rebuild gives";
  }
}

// One of each fault, worked by hand.
TEST_P(ICode_Correct_Test, EachFaultIsCountedAndOnlyChangedRowsAreSaved) {
  ASSERT_TRUE(make_network("N62"));
  const std::vector<Distr> rows = {
      // Tops: two sound roots, an orphan whose (centre, order) R1 holds, a
      // two-member cycle cut at Y1.
      {"R1", "", "1", 1, 1, "01001"},
      {"R2", "", "2", 1, 1, "02001"},
      {"Z1", "GONE", "1", 3, 1, "09009"},
      {"Y1", "Y2", "3", 4, 7, "AAAAA"},
      {"Y2", "Y1", "3", 5, 1, "BBBBB"},
      // Under R1: sound A and B, C clashing with A.
      {"A", "R1", "1", 2, 1, "0100101001"},
      {"B", "R1", "1", 2, 2, "0100101002"},
      {"C", "R1", "1", 2, 1, "0100101009"},
      // A1: a wrong level only. A2: sound.
      {"A1", "A", "1", 5, 1, "010010100101001"},
      {"A2", "A", "1", 3, 2, "010010100101002"},
      // Under B: B1 outside its sponsor's code, B2 holding A1's code, B3 an
      // order no block takes, with a son below it.
      {"B1", "B", "1", 3, 1, "020010100101001"},
      {"B2", "B", "1", 3, 2, "010010100101001"},
      {"B3", "B", "1", 3, 46656, "0100101002011000"},
      {"B31", "B3", "1", 4, 1, "010010100201100001001"},
      // Sound sons of R2.
      {"D1", "R2", "2", 2, 1, "0200102001"},
      {"D2", "R2", "2", 2, 2, "0200102002"},
      {"D3", "R2", "3", 2, 1, "0200103001"},
  };
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  T_Network_Run run;
  ASSERT_EQ(correct(&run), 0) << run.distr_id;

  const std::map<std::string, std::string> expected_temp = {
      {"Z1", "01002/1/2"},           // renumbered as a top: order, level and code
      {"Y1", "03007/1/7"},           // cut: a top keeping its order 7
      {"Y2", "0300703001/2/1"},      // below Y1
      {"C", "0100101003/2/3"},       // the clash: next free among 1, 2
      {"A1", "010010100101001/3/1"},  // level only
      {"B1", "010010100201001/3/1"},  // code outside B's
      {"B2", "010010100201002/3/2"},  // duplicate of A1's code
      {"B3", "010010100201003/3/3"},  // 46656: the lowest free order
      {"B31", "01001010020100301001/4/1"},  // follows B3
  };
  EXPECT_EQ(temp_rows(), expected_temp);
  const T_ICode_Correct_Counters& n = ICode_Correct_Counters();
  EXPECT_EQ(n.running, 17);
  EXPECT_EQ(n.saved, 9);
  EXPECT_EQ(n.wrong_order, 3) << "Z1, C, B3";
  EXPECT_EQ(n.wrong_level, 4) << "Z1, Y1, Y2, A1";
  EXPECT_EQ(n.wrong_icode, 8) << "Z1, Y1, Y2, C, B1, B2, B3, B31; not A1";
  EXPECT_EQ(n.wrong_father_icode, 3) << "Y2, B1, B31";
  EXPECT_EQ(n.wrong_duplicate, 1) << "B2";
  EXPECT_EQ(n.wrong, 9);
  EXPECT_EQ(run.unreachable, (std::vector<std::string>{"Y1", "Y2", "Z1"}));
  const auto after = places();
  for (const auto& [id, row] : expected_temp) {
    const Place& p = after.at(id);
    EXPECT_EQ(p.code + "/" + std::to_string(p.level) + "/" + std::to_string(p.order), row) << id;
  }
  T_Network_Run rebuilt;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &rebuilt), 0);
  EXPECT_EQ(rebuilt.written, 0);
}

// The bonus bench's network: sound after a rebuild, so the correction finds
// nothing and writes nothing; then faults injected at random, and the
// corrected codes checked against the links.
TEST_P(ICode_Correct_Test, SeededNetworksAreMendedToTheirLinks) {
  ASSERT_TRUE(make_network("N63"));
  bonus_network::T_Made made;
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 3000, 17, &made, &error)) << error;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0), 0);
  const std::string table = physical("DS_DISTR_TBL");
  run_setup("UPDATE " + table + " SET LAST_DATE = '2000-01-01', LAST_USER = 'OLD', SENT = '1'");

  const auto sound = snapshot();
  T_Network_Run run;
  ASSERT_EQ(correct(&run), 0);
  EXPECT_EQ(snapshot(), sound) << "audit columns included";
  EXPECT_TRUE(temp_rows().empty());
  T_ICode_Correct_Counters zero;
  zero.running = ICode_Correct_Counters().running;
  EXPECT_EQ(ICode_Correct_Counters(), zero);

  // Faults: swapped orders, wrong levels, copied codes, two cycles, an orphan.
  std::map<std::string, Place> before = places();
  std::vector<std::string> ids;
  std::map<std::string, std::vector<std::string>> sons;
  for (const auto& [id, place] : before) {
    ids.push_back(id);
    sons[place.sponsor].push_back(id);
  }
  std::mt19937 random(20261214);
  const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const auto alter = [&](const std::string& id, const std::string& assignments) {
    Sql_Statement statement("UPDATE " + table + " SET " + assignments + " WHERE DISTR_ID = :V");
    statement.bind_text("V", id);
    ASSERT_TRUE(setup_->execute(statement)) << setup_->last_error().message;
  };
  int swapped = 0;
  for (const auto& [sponsor, list] : sons) {
    if (list.size() < 2 || swapped == 40) continue;
    const std::string a = list[0], b = list[1];
    ASSERT_NO_FATAL_FAILURE(alter(a, "DISTR_ORDER = " + std::to_string(before.at(b).order)));
    ASSERT_NO_FATAL_FAILURE(alter(b, "DISTR_ORDER = " + std::to_string(before.at(a).order)));
    ++swapped;
  }
  for (int i = 0; i < 40; ++i) ASSERT_NO_FATAL_FAILURE(alter(pick(ids), "DISTR_LEVEL = DISTR_LEVEL + 3"));
  for (int i = 0; i < 40; ++i) ASSERT_NO_FATAL_FAILURE(alter(pick(ids), "ICODE = '" + before.at(pick(ids)).code + "'"));
  // Cycles: a distributor with sons made the son of its first son; a
  // self-sponsor. An orphan.
  std::vector<std::string> cut;
  for (int made_cycles = 0; made_cycles < 2;) {
    const std::string top = pick(ids);
    if (before.at(top).level < 3 || sons[top].empty()) continue;
    const std::string son = sons[top].front();
    ASSERT_NO_FATAL_FAILURE(alter(top, "SPONSOR_ID = '" + (made_cycles == 0 ? son : top) + "'"));
    cut.push_back(top < son || made_cycles == 1 ? top : son);
    ++made_cycles;
  }
  ASSERT_NO_FATAL_FAILURE(alter(pick(ids), "SPONSOR_ID = 'NOBODY'"));

  ASSERT_EQ(correct(&run), 0) << run.distr_id;
  EXPECT_GT(ICode_Correct_Counters().saved, 0);
  EXPECT_FALSE(run.unreachable.empty());

  // The closure over the links, each cycle cut where the runs cut it.
  std::string not_cut = "''";
  for (const std::string& c : cut) not_cut += ",'" + c + "'";
  std::map<std::string, std::set<std::string>> downline;
  std::map<std::string, std::map<int, std::string>> ancestors;
  Db_Result closure = select(
      "WITH RECURSIVE CLOSURE_ROWS(ANC, DES, DIST) AS ("
      " SELECT DISTR_ID, DISTR_ID, 0 FROM " + table +
      " UNION ALL SELECT C.ANC, T.DISTR_ID, C.DIST + 1 FROM CLOSURE_ROWS C JOIN " + table +
      " T ON T.SPONSOR_ID = C.DES AND T.DISTR_ID NOT IN (" + not_cut + ") WHERE C.DIST < 300)"
      " SELECT ANC, DES, DIST FROM CLOSURE_ROWS");
  for (closure.first(); !closure.eof(); closure.next()) {
    const std::string anc = closure.value("ANC").text, des = closure.value("DES").text;
    downline[anc].insert(des);
    ancestors[des][std::atoi(closure.value("DIST").text.c_str())] = anc;
  }
  const auto mended = places();
  ASSERT_EQ(downline.size(), mended.size());
  std::set<std::string> codes;
  for (const auto& [distr, place] : mended) {
    EXPECT_TRUE(codes.insert(place.code).second) << "code of " << distr << " stored twice: " << place.code;
    const std::map<int, std::string>& up = ancestors.at(distr);
    const int depth = static_cast<int>(up.size());
    EXPECT_EQ(place.level, depth) << distr;
    EXPECT_EQ(place.code.size(), static_cast<std::size_t>(5 * depth)) << distr;
    for (const auto& [distance, ancestor] : up)
      EXPECT_EQ(ICode_Of_Level(place.code, depth - distance), mended.at(ancestor).code) << distr << " " << ancestor;
    std::vector<std::string> got;
    ASSERT_EQ(Select_Downline(kSession, place.code, true, got), 0);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), downline.at(distr)) << distr;
  }
  // Changed rows carry the audit values an update through the builders
  // gives (seen on a row the correction left); the rest keep theirs.
  const auto saved_rows = temp_rows();
  std::string untouched;
  for (const auto& [id, place] : mended)
    if (saved_rows.count(id) == 0) untouched = id;
  const auto audit_of = [](const std::string& row) {
    std::size_t at = row.size() - 1;
    for (int bars = 0; bars < 3; ++bars) at = row.rfind('|', at - 1);
    return row.substr(at + 1);
  };
  const auto after = snapshot();
  EXPECT_EQ(audit_of(after.at(untouched)), "2000-01-01|OLD|1|");
  for (const auto& [id, row] : saved_rows) EXPECT_NE(audit_of(after.at(id)), "2000-01-01|OLD|1|") << id;
  O_Flds keys, set;
  keys.Add_Text_Fld("DISTR_ID", untouched);
  set.Add_Text_Fld("ICODE", mended.at(untouched).code);
  ASSERT_EQ(Update_Table_Flds_Std(kSession, "DS_DISTR_TBL", &keys, "", set, nullptr, 0), 0);
  const std::string builder_audit = audit_of(snapshot().at(untouched));
  for (const auto& [id, row] : saved_rows) EXPECT_EQ(audit_of(after.at(id)), builder_audit) << id;
  T_Network_Run rebuilt;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &rebuilt), 0);
  EXPECT_EQ(rebuilt.written, 0) << "the correction left what the rebuild gives";
}

// The work table's delete, an insert in the middle, the update and the
// commit refused in turn; then the work table gone.
TEST_P(ICode_Correct_Test, AFailedSaveKeepsNothing) {
  ASSERT_TRUE(make_network("N64"));
  std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
  for (int i = 0; i < 500; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "S%03d", i);
    rows.push_back({id, "R", std::to_string(i % 3), 2, 0, ""});
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  // A work table left by an earlier run stays until a save succeeds.
  run_setup("INSERT INTO " + physical("DS_DISTR_TEMP_TBL") + " (S_SERIAL, DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER)"
            " VALUES ('X1', 'OLD', 'ZZZZZ', 1, 1)");
  const auto before = snapshot();
  const auto temp_before = temp_rows();

  // Where the statements stand, seen in a run the test rolls back.
  std::vector<std::string> ran;
  {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    Db_Statement_Trace trace;
    ASSERT_EQ(correct(), 0);
    ran = trace.statements();
    Set_Session_Error_No(kSession, -1);
    End_Session_Trans(kSession);
  }
  ASSERT_EQ(snapshot(), before);
  const auto position = [&](const std::string& head, bool last) {
    int found = 0;
    for (std::size_t i = 0; i < ran.size(); ++i)
      if (Upper_Text(ran[i]).find(head) != std::string::npos && (found == 0 || last)) found = static_cast<int>(i) + 1;
    return found;
  };
  const int del = position("DELETE", false), first_insert = position("INSERT", false),
            last_insert = position("INSERT", true), update = position("UPDATE", false);
  ASSERT_GT(del, 0);
  ASSERT_GT(last_insert, first_insert + 1) << "three insert statements at least";
  ASSERT_GT(update, last_insert);

  struct Fault {
    const char* name;
    Db_Fault_Point point;
    int nth;
  };
  const std::vector<Fault> faults = {
      {"delete", Db_Fault_Point::prepare, del},
      {"an insert in the middle", Db_Fault_Point::prepare, (first_insert + last_insert) / 2},
      {"the update", Db_Fault_Point::prepare, update},
      {"the update, after it ran", Db_Fault_Point::step, update},
      {"commit", Db_Fault_Point::commit, 1},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    T_Network_Run run;
    int rc = 0;
    {
      Db_Fault_Plan plan(f.point, f.nth);
      rc = correct(&run);
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_NE(rc, 0);
    EXPECT_EQ(run.status, rc);
    EXPECT_EQ(run.written, 0);
    EXPECT_EQ(session_.depth, 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(temp_rows(), temp_before);
  }
  // Inside a caller's transaction: the failure marks it, the caller's save
  // rolls back.
  {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    Db_Fault_Plan plan(Db_Fault_Point::prepare, update);
    EXPECT_NE(correct(), 0);
    EXPECT_NE(Get_Session_Error_No(kSession), 0);
    End_Session_Trans(kSession);
    EXPECT_EQ(snapshot(), before);
  }
  // The work table gone: the database layer's status, nothing changed.
  run_setup("DROP TABLE " + physical("DS_DISTR_TEMP_TBL"));
  EXPECT_NE(correct(), 0);
  EXPECT_EQ(snapshot(), before);
  ASSERT_EQ(make_schema(), 0);
  T_Network_Run run;
  ASSERT_EQ(correct(&run), 0);
  EXPECT_EQ(run.written, 500);
  EXPECT_EQ(temp_rows().size(), 500u);
}

// Every cycle member named once in the error log; a 10,000-long cycle ends
// the run (its chain cannot be coded) with nothing written; a chain of 200
// levels, all the code column holds, is coded.
TEST_P(ICode_Correct_Test, CyclesAreLoggedAndLongChainsEnd) {
  ASSERT_TRUE(make_network("N65"));
  std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
  char id[16], sponsor[16];
  for (int i = 1; i < 200; ++i) {
    std::snprintf(id, sizeof id, "H%03d", i);
    std::snprintf(sponsor, sizeof sponsor, "H%03d", i - 1);
    rows.push_back({id, i == 1 ? "R" : sponsor, "1", 0, 0, ""});
  }
  // A cycle of three with one below it.
  rows.push_back({"K1", "K3", "2", 0, 0, ""});
  rows.push_back({"K2", "K1", "2", 0, 0, ""});
  rows.push_back({"K3", "K2", "2", 0, 0, ""});
  rows.push_back({"K4", "K2", "2", 0, 0, ""});
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  T_Network_Run run;
  ASSERT_EQ(correct(&run), 0) << run.distr_id;
  const auto chain = places();
  EXPECT_EQ(chain.at("H199").level, 200);
  EXPECT_EQ(chain.at("H199").code.size(), 1000u);
  EXPECT_EQ(chain.at("K1").level, 1);
  EXPECT_EQ(chain.at("K3").code, chain.at("K2").code + "02001");
  EXPECT_EQ(chain.at("K4").code, chain.at("K2").code + "02002");
  std::vector<std::string> cycle_lines;
  for (const std::string& line : log_lines())
    if (line.find("recursion circuler error") != std::string::npos) cycle_lines.push_back(line);
  EXPECT_EQ(cycle_lines, (std::vector<std::string>{"recursion circuler error  - distr list  K1,K3,K2"}));
  EXPECT_EQ(run.unreachable, (std::vector<std::string>{"K1", "K2", "K3", "K4"}));

  // A cycle of 10,000.
  log_.entries.clear();
  rows.resize(1);
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(id, sizeof id, "C%05d", i);
    std::snprintf(sponsor, sizeof sponsor, "C%05d", (i + 1) % 10000);
    rows.push_back({id, sponsor, "3", 0, 0, ""});
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  const auto before = snapshot();
  EXPECT_EQ(correct(&run), kErr_ICode_Too_Long);
  EXPECT_EQ(snapshot(), before);
  std::set<std::string> named;
  int named_lines = 0;
  for (const std::string& line : log_lines()) {
    const std::string head = "recursion circuler error  - distr list  ";
    if (line.rfind(head, 0) != 0) continue;
    ++named_lines;
    std::size_t from = head.size();
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      EXPECT_TRUE(named.insert(line.substr(from, comma - from)).second);
    EXPECT_TRUE(named.insert(line.substr(from)).second);
  }
  EXPECT_EQ(named_lines, 1);
  EXPECT_EQ(named.size(), 10000u);
}

// A correction process killed in its save, the work table's rows half
// written: the old codes and the old work table stand.
TEST_P(ICode_Correct_Test, AKilledCorrectionLeavesTheOldCodes) {
  ASSERT_TRUE(make_network("N66"));
  std::vector<Distr> rows = {{"R", "", "1", 1, 1, "01001"}};
  for (int i = 0; i < 300; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "S%03d", i);
    rows.push_back({id, "R", "1", 2, 0, ""});
  }
  ASSERT_NO_FATAL_FAILURE(write_network(rows));
  run_setup("INSERT INTO " + physical("DS_DISTR_TEMP_TBL") + " (S_SERIAL, DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER)"
            " VALUES ('X1', 'OLD', 'ZZZZZ', 1, 1)");
  const auto before = snapshot();
  const auto temp_before = temp_rows();

  // Past 200 rows given to the work table the process stops until it is
  // killed.
  ASSERT_NO_FATAL_FAILURE(kill_run_in_save(
      [](const std::string& caption, const std::string& count) {
        return caption == "Saving Data" && std::atoi(count.c_str()) >= 200;
      },
      [] {
        C_node_list list(true);
        Correct_Network_ICodes(kSession, list);
      }));
  if (mariadb())  // the server rolls the killed run back once it sees the connection go: wait on its row lock
    run_setup("UPDATE " + physical("DS_DISTR_TEMP_TBL") + " SET ICODE = ICODE WHERE DISTR_ID = 'OLD'");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(temp_rows(), temp_before);
  T_Network_Run run;
  ASSERT_EQ(correct(&run), 0);
  EXPECT_EQ(run.written, 300);
}

}  // namespace
}  // namespace vdo
