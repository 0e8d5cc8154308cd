// The tree columns' reader on each engine: levels and orders read as the
// query's AsInt reads them, for whole numbers, fractions, numbers beyond an
// int, nulls and (on SQLite, which keeps what was written) texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/query.h"
#include "distribution/network/tree_rows.h"
#include "network_run_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Run_Test;

class Tree_Rows_Test : public Network_Run_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Tree_Rows_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Tree_Rows_Test, LevelsAndOrdersReadAsTheQueryReadsThem) {
  ASSERT_TRUE(make_network("N71"));
  // id, level and order as SQL literals.
  struct Case {
    const char* id;
    const char* level;
    const char* order;
  };
  std::vector<Case> cases = {
      {"W1", "3", "-4"},            {"W2", "0", "46655"},           {"N1", "NULL", "NULL"},
      {"F1", "2.7", "-2.7"},        {"F2", "2.9999999999999999", "0.5"},
      {"B1", "1e12", "-1e12"},      {"B2", "2147483648", "-2147483649"},
  };
  if (!mariadb()) {
    const std::vector<Case> texts = {{"T1", "' 12 '", "'12abc'"}, {"T2", "'abc'", "''"}, {"T3", "'1e3'", "'0x10'"}};
    cases.insert(cases.end(), texts.begin(), texts.end());
  }
  for (const Case& c : cases)
    run_setup("INSERT INTO " + physical("DS_DISTR_TBL") + " (DISTR_ID, SPONSOR_ID, DISTR_LEVEL, DISTR_ORDER) VALUES ('" +
              c.id + "', 'S', " + c.level + ", " + c.order + ")");

  std::map<std::string, std::pair<int, int>> read;
  ASSERT_EQ(Read_Tree_Rows(kSession, {}, {},
                           [&](const T_Tree_Row& row) { read[std::string(row.id)] = {row.level, row.order}; }),
            0);
  ASSERT_EQ(read.size(), cases.size());
  for (const Case& c : cases) {
    O_Query query;
    query.SQL() = {"Select A.DISTR_LEVEL, A.DISTR_ORDER From &DS_DISTR_TBL A Where A.DISTR_ID = :DISTR_ID"};
    query.Params().Set_Text("DISTR_ID", c.id);
    ASSERT_EQ(query.Open_Query(kSession), 0) << c.id;
    ASSERT_FALSE(query.Eof()) << c.id;
    EXPECT_EQ(read[c.id].first, query.AsInt("DISTR_LEVEL")) << c.id << " level " << c.level;
    EXPECT_EQ(read[c.id].second, query.AsInt("DISTR_ORDER")) << c.id << " order " << c.order;
  }
}

}  // namespace
}  // namespace vdo
