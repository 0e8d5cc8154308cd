// The sponsor index over small forests held in one table of links: roots of
// every null-like sponsor text, an unknown sponsor, a self-sponsor, a
// two-cycle and a three-cycle with a tail below it, and a repeated id; and
// a long chain with a wide root, walked without recursion.
#include "distribution/network/sponsor_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vdo {
namespace {

struct Row {
  const char* id;
  const char* sponsor;
  int depth;  // 0: no top reaches it
};

// id, sponsor, expected depth
const Row kForest[] = {
    {"R0", "", 1},    {"R1", "   ", 1}, {"R2", "0", 1},  {"R3", "-", 1},  {"R4", ".", 1},
    {"R5", "/", 1},   {"R6", "\\", 1},  {"R7", " 00 ", 1},  // made only of null characters
    {"A1", "R0", 2},  {"A2", "A1", 3},  {"A3", "A1", 3},  {"A4", "A3", 4},
    {"O1", "GONE", 1}, {"O2", "O1", 2}, {"O3", "GONE", 1}, {"O4", "LOST", 1},  // sponsors absent from the rows
    {"S", "S", 0},                                                             // self-sponsor
    {"T1", "T2", 0},  {"T2", "T1", 0},                                         // two-cycle
    {"C1", "C3", 0},  {"C2", "C1", 0},  {"C3", "C2", 0},                       // three-cycle
    {"D1", "C2", 0},  {"D2", "D1", 0},  {"D3", "C3", 0},                       // hanging below it
    {"A2", "R1", 2},  // a repeated id: left out, the first one answers
};

std::vector<std::string> ids_of(const O_Sponsor_Index& index, const std::vector<int>& numbers) {
  std::vector<std::string> out;
  for (const int n : numbers) out.push_back(index.Id(n));
  return out;
}

TEST(Sponsor_Index, SmallForestsInOnePass) {
  std::vector<std::pair<std::string, std::string>> links;
  for (const Row& r : kForest) links.emplace_back(r.id, r.sponsor);
  O_Sponsor_Index index;
  index.Build(links);

  ASSERT_EQ(index.Count(), static_cast<int>(std::size(kForest)));
  for (int d = 0; d + 1 < index.Count(); ++d) EXPECT_EQ(index.Depth(d), kForest[d].depth) << kForest[d].id;
  EXPECT_EQ(ids_of(index, index.Roots()), (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
  EXPECT_EQ(ids_of(index, index.Orphans()), (std::vector<std::string>{"O1", "O3", "O4"}));
  EXPECT_EQ(index.Absent_Sponsors(), (std::vector<std::string>{"GONE", "LOST"}));
  EXPECT_EQ(ids_of(index, index.Duplicates()), std::vector<std::string>{"A2"});
  EXPECT_EQ(index.Find("A2"), 9);
  EXPECT_EQ(index.Find("GONE"), O_Sponsor_Index::kNone);
  EXPECT_EQ(ids_of(index, {index.Sons(index.Find("A1")).begin(), index.Sons(index.Find("A1")).end()}),
            (std::vector<std::string>{"A2", "A3"}));
  EXPECT_EQ(index.Sponsor(index.Find("A4")), index.Find("A3"));
  EXPECT_EQ(index.Sponsor(index.Find("O1")), O_Sponsor_Index::kNone);

  ASSERT_EQ(index.Cycles().size(), 3u);
  EXPECT_EQ(ids_of(index, index.Cycles()[0].members), std::vector<std::string>{"S"});
  EXPECT_EQ(ids_of(index, index.Cycles()[1].members), (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(ids_of(index, index.Cycles()[2].members), (std::vector<std::string>{"C1", "C3", "C2"}));
  std::vector<std::string> below = ids_of(index, index.Cycles()[2].below);
  EXPECT_EQ(below, (std::vector<std::string>{"D3", "D1", "D2"}));
  EXPECT_TRUE(index.Cycles()[0].below.empty());

  // Post-order: every distributor a top reaches, each after its sons.
  const std::vector<int>& post = index.Post_Order();
  EXPECT_EQ(post.size(), 16u) << "eight roots, four below R0, three orphans and one below them";
  std::vector<int> position(index.Count(), -1);
  for (std::size_t i = 0; i < post.size(); ++i) position[post[i]] = static_cast<int>(i);
  for (const int d : post) {
    if (index.Sponsor(d) != O_Sponsor_Index::kNone) {
      EXPECT_LT(position[d], position[index.Sponsor(d)]) << index.Id(d);
    }
  }
}

TEST(Sponsor_Index, ADeepChainAndAWideRoot) {
  constexpr int kChain = 100000;
  constexpr int kWide = 50000;
  std::vector<std::pair<std::string, std::string>> links;
  links.emplace_back("W", "");
  for (int i = 0; i < kWide; ++i) links.emplace_back("W" + std::to_string(i), "W");
  links.emplace_back("C0", "W0");
  for (int i = 1; i < kChain; ++i) links.emplace_back("C" + std::to_string(i), "C" + std::to_string(i - 1));
  O_Sponsor_Index index;
  index.Build(links);
  EXPECT_EQ(index.Depth(index.Find("C" + std::to_string(kChain - 1))), kChain + 2);
  EXPECT_EQ(index.Sons(index.Find("W")).size(), static_cast<std::size_t>(kWide));
  EXPECT_EQ(index.Post_Order().size(), links.size());
  EXPECT_EQ(index.Post_Order().back(), index.Find("W"));
  EXPECT_TRUE(index.Cycles().empty());
}

}  // namespace
}  // namespace vdo
