// The stored codes against the sponsor links, on each engine: a seeded
// random network of three thousand distributors (a root with 1,500 sons
// across service centres, some of which write the same code characters, a
// chain 150 deep, and distributors hung under random sponsors) is entered
// as the distributor screen does (the lowest free order, then the son's
// code) and stored; then for every distributor the `ICODE Like` downline equals
// the closure a WITH RECURSIVE query computes over SPONSOR_ID on the same
// engine, the downline count is its size less one, the up-line by the
// code's prefixes is the closure's ancestors level by level, and the sponsor
// index's depths are the recursion's. No code is stored twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "distribution/network/icode.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/sponsor_index.h"
#include "network_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;

class Network_Oracle_Test : public Network_Db_Test {
 protected:
  struct Member {
    std::string sponsor;
    std::string code;
    int level = 0;
  };

  // Enters a distributor under the sponsor ("" for a root) at the centre.
  void enter(const std::string& id, const std::string& sponsor, const std::string& centre) {
    const int order = First_Free_Distr_Order(kSession, sponsor, centre);
    std::string code;
    ASSERT_EQ(New_Son_ICode(kSession, sponsor, order, centre, code), 0) << id;
    const int level = sponsor.empty() ? 1 : members_.at(sponsor).level + 1;
    add_distr(id, sponsor, centre, level, order, code);
    members_[id] = {sponsor, code, level};
    ids_.push_back(id);
  }

  std::map<std::string, Member> members_;
  std::vector<std::string> ids_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Network_Oracle_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Network_Oracle_Test, StoredCodesAgreeWithTheRecursiveClosure) {
  ASSERT_TRUE(make_network("611"));
  std::mt19937 random(20261212);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Centres 36 and 1296 both write "10", 1 and 01 "01", x and "" "00".
  const std::vector<std::string> centres = {"1", "2", "3", "36", "1296", "x", "", "01", "4", "5", "6", "7"};
  char id[16];
  int next = 0;
  const auto new_id = [&] {
    std::snprintf(id, sizeof id, "D%06d", ++next);
    return std::string(id);
  };

  // One transaction for the whole entry: a commit per row costs a sync.
  ASSERT_EQ(db_->Start_Transaction(), 0);
  const std::string wide = new_id();
  ASSERT_NO_FATAL_FAILURE(enter(wide, "", "1"));
  const std::string deep = new_id();
  ASSERT_NO_FATAL_FAILURE(enter(deep, "", "2"));
  for (int i = 0; i < 1500; ++i) ASSERT_NO_FATAL_FAILURE(enter(new_id(), wide, centres[pick(centres.size())]));
  std::string below = deep;
  for (int i = 0; i < 150; ++i) {
    const std::string son = new_id();
    ASSERT_NO_FATAL_FAILURE(enter(son, below, centres[pick(centres.size())]));
    below = son;
  }
  for (int i = 0; i < 1350; ++i) {
    const std::string sponsor = ids_[pick(ids_.size())];
    ASSERT_NO_FATAL_FAILURE(enter(new_id(), sponsor, centres[pick(centres.size())]));
  }
  ASSERT_EQ(db_->Commit_DB(), 0);

  const std::string table = physical("DS_DISTR_TBL");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM (SELECT ICODE FROM " + table + " GROUP BY ICODE HAVING COUNT(*) > 1) T"), 0)
      << "no code is stored twice";

  // The closure over the links: every (ancestor, descendant) pair, each
  // distributor its own pair at distance 0.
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
  ASSERT_EQ(downline.size(), ids_.size());

  std::vector<std::pair<std::string, std::string>> links;
  ASSERT_EQ(Load_Sponsor_Links(kSession, links), 0);
  O_Sponsor_Index index;
  index.Build(links);
  ASSERT_EQ(index.Count(), static_cast<int>(ids_.size()));
  EXPECT_EQ(index.Roots().size(), 2u);
  EXPECT_TRUE(index.Cycles().empty());
  EXPECT_EQ(index.Depth(index.Find(below)), 151);

  int checked_levels = 0;
  for (const std::string& distr : ids_) {
    const Member& m = members_.at(distr);
    const std::set<std::string>& expected = downline.at(distr);
    std::vector<std::string> got;
    ASSERT_EQ(Select_Downline(kSession, m.code, true, got), 0);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), expected) << distr << " " << m.code;
    EXPECT_EQ(got.size(), expected.size()) << distr;
    EXPECT_EQ(Count_Downline(kSession, m.code), static_cast<int>(expected.size()) - 1) << distr;

    // Ancestors from the root down: at distance depth - L above is level L.
    const std::map<int, std::string>& up = ancestors.at(distr);
    const int depth = static_cast<int>(up.size());
    EXPECT_EQ(index.Depth(index.Find(distr)), depth) << distr;
    EXPECT_EQ(m.level, depth) << distr;
    std::vector<std::string> root_down;
    for (int level = 1; level < depth; ++level) root_down.push_back(up.at(depth - level));
    ASSERT_EQ(Select_Upline(kSession, m.code, got), 0);
    EXPECT_EQ(got, root_down) << distr;
    // A sample of single-level lookups.
    if (pick(20) == 0) {
      const int level = 1 + static_cast<int>(pick(static_cast<std::size_t>(depth)));
      EXPECT_EQ(Get_Level_Ancestor(kSession, m.code, level), up.at(depth - level)) << distr << " at " << level;
      ++checked_levels;
    }
  }
  EXPECT_GT(checked_levels, 50);
}

}  // namespace
}  // namespace vdo
