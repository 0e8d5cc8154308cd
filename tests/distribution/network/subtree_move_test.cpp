// The subtree move on each engine: a table of moves over one small network
// with the rows expected to change (every other row byte for byte as
// before), and the refusals that change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "distribution/network/subtree_move.h"
#include "network_run_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class Subtree_Move_Test : public Network_Run_Test {
 protected:
  // R at centre 1 sponsors P (old sponsor), N (sons at orders 1, 2, 5) and K
  // (sons at centre 1 order 1, at centre 3 order 7); P sponsors M (to move:
  // sons M1 at order 1 and M2 at centre 2 order 3) and Q; L is a leaf of R.
  // The stored codes are sound, except M2's, which is stale.
  void write_base() {
    ASSERT_NO_FATAL_FAILURE(write_network({
        {"R", "", "1", 1, 1, "01001"},
        {"P", "R", "1", 2, 1, "0100101001"},
        {"M", "P", "1", 3, 1, "010010100101001"},
        {"M1", "M", "1", 4, 1, "01001010010100101001"},
        {"M2", "M", "2", 4, 3, "0100101001010010XXXX"},
        {"Q", "P", "1", 3, 2, "010010100101002"},
        {"N", "R", "1", 2, 2, "0100101002"},
        {"N1", "N", "1", 3, 1, "010010100201001"},
        {"N2", "N", "1", 3, 2, "010010100201002"},
        {"N5", "N", "1", 3, 5, "010010100201005"},
        {"K", "R", "1", 2, 4, "0100101004"},
        {"K1", "K", "1", 3, 1, "010010100401001"},
        {"K7", "K", "3", 3, 7, "010010100403007"},
        {"L", "R", "1", 2, 3, "0100101003"},
    }));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Subtree_Move_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Subtree_Move_Test, MovesRewriteTheSubtreeAndNothingElse) {
  ASSERT_TRUE(make_network("N57"));
  struct Case {
    const char* name;
    std::string distr, sponsor;
    std::map<std::string, Place> changed;  // every row expected to change
  };
  const std::vector<Case> cases = {
      {"a leaf: one row, after the highest order of P's sons",
       "L",
       "P",
       {{"L", {"P", "010010100101003", 3, 3}}}},
      {"under sons at 1, 2 and 5: order 6; the subtree's orders kept, the stale code rebuilt",
       "M",
       "N",
       {{"M", {"N", "010010100201006", 3, 6}},
        {"M1", {"M", "01001010020100601001", 4, 1}},
        {"M2", {"M", "01001010020100602003", 4, 3}}}},
      {"sons at another centre count for the highest order",
       "M1",
       "K",
       {{"M1", {"K", "010010100401008", 3, 8}}}},
      {"up to the root, Q keeps its order and P its gap",
       "M",
       "R",
       {{"M", {"R", "0100101005", 2, 5}},
        {"M1", {"M", "010010100501001", 3, 1}},
        {"M2", {"M", "010010100502003", 3, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(write_base());
    const auto before = snapshot();
    const auto places_before = places();
    T_Network_Run run;
    ASSERT_EQ(Move_Distr_SubTree(kSession, c.distr, c.sponsor, &run), 0) << run.distr_id;
    EXPECT_EQ(session_.depth, 0);
    EXPECT_EQ(run.written, static_cast<long long>(c.changed.size()));
    const auto after = snapshot();
    const auto got = places();
    for (const auto& [id, row] : after) {
      const auto expected = c.changed.find(id);
      if (expected == c.changed.end())
        EXPECT_EQ(row, before.at(id)) << id << " is left as it was";
      else
        EXPECT_EQ(got.at(id), expected->second) << id;
    }
  }
}

// Rows below the moved distributor that change different columns (M1 and
// M2 code and level, M3 its order too: it repeats M1's centre and order)
// each get exactly their new values.
TEST_P(Subtree_Move_Test, RowsChangingDifferentColumnsEachGetTheirOwn) {
  ASSERT_TRUE(make_network("N5A"));
  ASSERT_NO_FATAL_FAILURE(write_network({
      {"R", "", "1", 1, 1, "01001"},
      {"P", "R", "1", 2, 1, "0100101001"},
      {"M", "P", "1", 3, 1, "010010100101001"},
      {"M1", "M", "1", 4, 1, "01001010010100101001"},
      {"M2", "M", "2", 4, 3, "01001010010100102003"},
      {"M3", "M", "1", 4, 1, "01001010010100101001"},
      {"L", "R", "1", 2, 4, "0100101004"},
  }));
  const auto before = snapshot();
  T_Network_Run run;
  ASSERT_EQ(Move_Distr_SubTree(kSession, "M", "R", &run), 0) << run.distr_id;
  EXPECT_EQ(run.written, 4);
  const std::map<std::string, Place> expected = {
      {"M", {"R", "0100101005", 2, 5}},
      {"M1", {"M", "010010100501001", 3, 1}},
      {"M2", {"M", "010010100502003", 3, 3}},
      {"M3", {"M", "010010100501002", 3, 2}},
  };
  const auto after = snapshot();
  const auto got = places();
  for (const auto& [id, row] : after) {
    if (const auto it = expected.find(id); it != expected.end())
      EXPECT_EQ(got.at(id), it->second) << id;
    else
      EXPECT_EQ(row, before.at(id)) << id << " is left as it was";
  }
}

TEST_P(Subtree_Move_Test, RefusedMovesChangeNothing) {
  ASSERT_TRUE(make_network("N58"));
  ASSERT_NO_FATAL_FAILURE(write_base());
  const auto before = snapshot();
  struct Case {
    const char* name;
    std::string distr, sponsor;
    int status;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"under itself", "M", "M", kDS_Sponsor_In_Same_Tree, "M"},
      {"under its own son", "M", "M1", kDS_Sponsor_In_Same_Tree, "M1"},
      {"under its grandson", "P", "M2", kDS_Sponsor_In_Same_Tree, "M2"},
      {"an unknown distributor", "NOPE", "N", kErr_Code_Not_In_Master, "NOPE"},
      {"an unknown sponsor", "M", "NOPE", kErr_Code_Not_In_Master, "NOPE"},
      {"an empty distributor", "", "N", kErr_Code_Not_In_Master, ""},
      {"a pattern as id", "%", "N", kErr_Code_Not_In_Master, "%"},
      {"a pattern as sponsor", "M", "_", kErr_Code_Not_In_Master, "_"},
      {"quotes", "M' OR '1'='1", "N", kErr_Code_Not_In_Master, "M' OR '1'='1"},
      {"Arabic", Utf8_To_Cp1256("عضو"), "N", kErr_Code_Not_In_Master, Utf8_To_Cp1256("عضو")},
  };
  for (const Case& c : cases) {
    T_Network_Run run;
    EXPECT_EQ(Move_Distr_SubTree(kSession, c.distr, c.sponsor, &run), c.status) << c.name;
    EXPECT_EQ(run.distr_id, c.named) << c.name;
    EXPECT_EQ(run.written, 0) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
  }
  // The last write refused after it ran: nothing of the move stays. The
  // statements of a move are counted in one the test rolls back.
  int statements = 0;
  {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    Db_Statement_Trace trace;
    ASSERT_EQ(Move_Distr_SubTree(kSession, "M", "N"), 0);
    statements = static_cast<int>(trace.statements().size());
    Set_Session_Error_No(kSession, -1);
    End_Session_Trans(kSession);
  }
  ASSERT_EQ(snapshot(), before);
  {
    Db_Fault_Plan plan(Db_Fault_Point::step, statements);
    T_Network_Run run;
    EXPECT_NE(Move_Distr_SubTree(kSession, "M", "N", &run), 0);
    EXPECT_TRUE(plan.hit());
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_EQ(session_.depth, 0);
}

}  // namespace
}  // namespace vdo
