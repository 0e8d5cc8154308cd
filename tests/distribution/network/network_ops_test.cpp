// The network-operations benchmark's parts at a small size, on each engine:
// the seeded damage does what it says and the correction mends it, and the
// recursive-SQL baselines leave levels and down-lines that follow the links.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bonus_network.h"
#include "distribution/network/icode_correct.h"
#include "distribution/network/icode_rebuild.h"
#include "network_ops.h"
#include "network_run_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class Network_Ops_Test : public Network_Run_Test {
 protected:
  // The stored rows against the links: levels that differ, rows the links
  // do not reach, down-lines (of 300 seeded distributors) that differ.
  struct Check {
    long levels = -1, unreached = -1, downlines = -1;
  };
  Check check() {
    std::unordered_map<std::string, int> depths;
    std::vector<network_ops::T_Row> rows;
    std::string error, first;
    Check c;
    EXPECT_TRUE(network_ops::Closure_Depths(*setup_, physical("DS_DISTR_TBL"), depths, &error)) << error;
    EXPECT_TRUE(network_ops::Read_Rows(*setup_, physical("DS_DISTR_TBL"), rows, &error)) << error;
    c.levels = network_ops::Level_Mismatches(rows, depths, &c.unreached, &first);
    c.downlines = network_ops::Downline_Mismatches(rows, depths, 300, 3, &first);
    if (c.levels != 0 || c.downlines != 0) ADD_FAILURE() << first;
    return c;
  }
  network_ops::T_Dialect dialect() const {
    network_ops::T_Dialect d;
    d.sqlite = GetParam() == Engine::sqlite;
    return d;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Network_Ops_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Network_Ops_Test, DamageIsMendedAndBaselinesFollowTheLinks) {
  ASSERT_TRUE(make_network("N67"));
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 2000, 5, nullptr, &error)) << error;
  const std::string table = physical("DS_DISTR_TBL");
  T_Network_Run run;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0) << run.distr_id;
  const Check sound = check();
  EXPECT_EQ(sound.unreached, 0);

  // About 1 %: five of each kind, one cycle cutting off about a hundred,
  // one orphan; the links then reach everyone but the cycle's subtree.
  network_ops::T_Damage damage;
  ASSERT_TRUE(network_ops::Damage_Network(*setup_, table, 9, &damage, &error)) << error;
  EXPECT_EQ(damage.swapped, 10);
  EXPECT_EQ(damage.levels, 5);
  EXPECT_EQ(damage.copied_codes, 5);
  EXPECT_GE(damage.cut_off, 50);
  EXPECT_LE(damage.cut_off, 200);
  EXPECT_FALSE(damage.orphan.empty());
  EXPECT_EQ(distr_value(damage.orphan, "SPONSOR_ID"), "NO-SUCH-SPONSOR");
  {
    std::unordered_map<std::string, int> depths;
    std::vector<network_ops::T_Row> rows;
    ASSERT_TRUE(network_ops::Closure_Depths(*setup_, table, depths, &error)) << error;
    ASSERT_TRUE(network_ops::Read_Rows(*setup_, table, rows, &error)) << error;
    long unreached = 0;
    EXPECT_GE(network_ops::Level_Mismatches(rows, depths, &unreached, nullptr), damage.levels);
    EXPECT_EQ(unreached, damage.cut_off);
    EXPECT_GT(network_ops::Downline_Mismatches(rows, depths, 2000, 3, nullptr), 0) << "copied codes show";
  }

  // The correction mends it: what the links reach is sound, and a rebuild
  // finds nothing left to write.
  C_node_list list(true);
  ASSERT_EQ(Correct_Network_ICodes(kSession, list, &run), 0) << run.distr_id;
  list.free_data();
  const Check mended = check();
  EXPECT_EQ(mended.unreached, damage.cut_off);
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0);
  EXPECT_EQ(run.written, 0);

  // The baselines: a damage corrected, a whole rebuild after blanking, and
  // a subtree moved under a son of the root outside it.
  ASSERT_TRUE(network_ops::Damage_Network(*setup_, table, 10, nullptr, &error)) << error;
  ASSERT_TRUE(network_ops::Recursive_Correct(*setup_, dialect(), table, "NOT_N67", &error)) << error;
  EXPECT_EQ(distr_value("B0000000", "DISTR_LEVEL"), "1");
  run_setup("UPDATE " + table + " SET ICODE = NULL, DISTR_LEVEL = NULL, DISTR_ORDER = NULL");
  double closure = 0;
  ASSERT_TRUE(network_ops::Recursive_Rebuild(*setup_, dialect(), table, "NOT_N67", &closure, &error)) << error;
  const Check rebuilt = check();
  EXPECT_GT(rebuilt.unreached, 0) << "the cycles stay out of reach";
  // A son of the root the links still reach (a cycle's members are not:
  // their closure never ends) moved under the first son.
  std::unordered_map<std::string, int> depths;
  ASSERT_TRUE(network_ops::Closure_Depths(*setup_, table, depths, &error)) << error;
  std::string mover;
  for (int i = 2; i < 100 && mover.empty(); ++i)
    if (const auto it = depths.find(bonus_network::distr_id(i)); it != depths.end() && it->second == 2)
      mover = it->first;
  ASSERT_FALSE(mover.empty());
  ASSERT_TRUE(network_ops::Recursive_Move(*setup_, dialect(), table, "NOT_N67", mover, "B0000001", &error)) << error;
  EXPECT_EQ(distr_value(mover, "SPONSOR_ID"), "B0000001");
  EXPECT_EQ(distr_value(mover, "DISTR_LEVEL"), "3");
  check();
}

}  // namespace
}  // namespace vdo
