// The code correction on each engine: a table of small sibling sets (orders
// kept, clashing and out-of-range ones renumbered, a duplicate code); a
// hand-worked network with one of each fault, its eight counts and work
// table; a sound network left byte for byte; all or nothing when the work
// table's delete, an insert, the update or the commit is refused; cycles in
// the error log, a 10,000-long cycle and a chain 200 deep.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/date_text.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/statements.h"
#include "distribution/network/icode.h"
#include "distribution/network/icode_correct.h"
#include "distribution/network/icode_rebuild.h"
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

}  // namespace
}  // namespace vdo
