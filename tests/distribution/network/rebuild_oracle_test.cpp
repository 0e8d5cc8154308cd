// The rebuilt network against the sponsor links, on each engine: the bonus
// benchmark's seeded network of two thousand (every order unset), a root
// with two thousand sons across service centres (some of which write the
// same code characters) and a chain 150 deep. After a whole rebuild every
// code is unique, 5 characters a level, its level-L prefix the ancestor's
// code, and the `ICODE Like` down-line of every distributor the closure a
// WITH RECURSIVE query computes over SPONSOR_ID; a second rebuild writes
// nothing. Then 50 random moves change nothing outside the moved subtrees
// (taken by the links before each move), and leave the codes a whole
// rebuild would give: it writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bonus_network.h"
#include "distribution/network/icode.h"
#include "distribution/network/icode_rebuild.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/sponsor_index.h"
#include "distribution/network/subtree_move.h"
#include "network_run_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class Rebuild_Oracle_Test : public Network_Run_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Rebuild_Oracle_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Rebuild_Oracle_Test, CodesFollowTheLinksThroughRebuildsAndMoves) {
  ASSERT_TRUE(make_network("N59"));
  bonus_network::T_Made made;
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 2000, 11, &made, &error)) << error;
  std::mt19937 random(20261214);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // 36 and 1296 both write "10", 1 and 01 "01", x and "" "00".
  const std::vector<std::string> centres = {"1", "2", "3", "36", "1296", "x", "", "01", "4"};
  ASSERT_EQ(db_->Start_Transaction(), 0);
  ASSERT_NO_FATAL_FAILURE(add_distr("W0000", "", "2", 1, 0, ""));
  char id[16];
  for (int i = 1; i <= 2000; ++i) {
    std::snprintf(id, sizeof id, "W%04d", i);
    ASSERT_NO_FATAL_FAILURE(add_distr(id, "W0000", centres[pick(centres.size())], 2, 0, ""));
  }
  ASSERT_NO_FATAL_FAILURE(add_distr("C000", "", "5", 1, 0, ""));
  for (int i = 1; i <= 150; ++i) {
    std::snprintf(id, sizeof id, "C%03d", i);
    char sponsor[16];
    std::snprintf(sponsor, sizeof sponsor, "C%03d", i - 1);
    ASSERT_NO_FATAL_FAILURE(add_distr(id, sponsor, centres[pick(centres.size())], 0, 0, ""));
  }
  ASSERT_EQ(db_->Commit_DB(), 0);

  T_Network_Run run;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &run), 0) << run.distr_id;
  EXPECT_EQ(run.loaded, 2000 + 2001 + 151);
  EXPECT_EQ(run.written, run.loaded) << "every order was unset";
  EXPECT_TRUE(run.unreachable.empty());

  // The closure over the links: every (ancestor, descendant) pair, each
  // distributor its own pair at distance 0.
  const std::string table = physical("DS_DISTR_TBL");
  std::map<std::string, std::set<std::string>> downline;
  std::map<std::string, std::map<int, std::string>> ancestors;  // by distance up
  Db_Result closure = select(
      "WITH RECURSIVE CLOSURE_ROWS(ANC, DES, DIST) AS ("
      " SELECT DISTR_ID, DISTR_ID, 0 FROM " + table +
      " UNION ALL SELECT C.ANC, T.DISTR_ID, C.DIST + 1 FROM CLOSURE_ROWS C JOIN " + table +
      " T ON T.SPONSOR_ID = C.DES)"
      " SELECT ANC, DES, DIST FROM CLOSURE_ROWS");
  for (closure.first(); !closure.eof(); closure.next()) {
    const std::string anc = closure.value("ANC").text, des = closure.value("DES").text;
    downline[anc].insert(des);
    ancestors[des][std::atoi(closure.value("DIST").text.c_str())] = anc;
  }
  const auto rebuilt = places();
  ASSERT_EQ(downline.size(), rebuilt.size());
  std::set<std::string> codes;
  for (const auto& [distr, place] : rebuilt) {
    EXPECT_TRUE(codes.insert(place.code).second) << "code of " << distr << " stored twice: " << place.code;
    const std::map<int, std::string>& up = ancestors.at(distr);
    const int depth = static_cast<int>(up.size());
    EXPECT_EQ(place.level, depth) << distr;
    EXPECT_EQ(place.code.size(), static_cast<std::size_t>(5 * depth)) << distr;
    for (const auto& [distance, ancestor] : up)
      EXPECT_EQ(ICode_Of_Level(place.code, depth - distance), rebuilt.at(ancestor).code) << distr << " " << ancestor;
    std::vector<std::string> got;
    ASSERT_EQ(Select_Downline(kSession, place.code, true, got), 0);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), downline.at(distr)) << distr << " " << place.code;
  }
  T_Network_Run again;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &again), 0);
  EXPECT_EQ(again.written, 0);

  // Random moves; the refused ones (a sponsor inside the subtree, a code
  // the column cannot hold) change nothing.
  std::vector<std::string> ids;
  for (const auto& [distr, place] : rebuilt) ids.push_back(distr);
  int moves = 0;
  auto before = rebuilt;
  while (moves < 50) {
    const std::string distr = ids[pick(ids.size())];
    const std::string sponsor = ids[pick(ids.size())];
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto& [other, place] : before) links.emplace_back(other, place.sponsor);
    O_Sponsor_Index index;
    index.Build(links);
    std::set<std::string> subtree = {distr};
    for (std::vector<int> wave = {index.Find(distr)}; !wave.empty();) {
      std::vector<int> next;
      for (const int d : wave)
        for (const int son : index.Sons(d)) {
          subtree.insert(index.Id(son));
          next.push_back(son);
        }
      wave.swap(next);
    }
    T_Network_Run moved;
    const int rc = Move_Distr_SubTree(kSession, distr, sponsor, &moved);
    const auto after = places();
    if (rc != 0) {
      EXPECT_TRUE(rc == kDS_Sponsor_In_Same_Tree ? subtree.count(sponsor) == 1 : rc == kErr_ICode_Too_Long)
          << distr << " under " << sponsor << ": " << rc;
      EXPECT_EQ(after, before);
      continue;
    }
    ++moves;
    EXPECT_EQ(after.at(distr).sponsor, sponsor);
    for (const auto& [other, place] : after)
      if (subtree.count(other) == 0) {
        EXPECT_EQ(place, before.at(other)) << other << " outside the move of " << distr;
      }
    before = after;
  }
  T_Network_Run after_moves;
  ASSERT_EQ(Rebuild_Network_ICode(kSession, "", 0, &after_moves), 0);
  EXPECT_EQ(after_moves.written, 0) << "the moves left the codes a whole rebuild gives";
}

}  // namespace
}  // namespace vdo
