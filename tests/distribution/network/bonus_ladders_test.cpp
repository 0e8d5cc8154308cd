// The PD and retail-gift ladders: steps found by BP (the ends, the gap
// between two steps, overlaps, below and above the ladder), by ratio, the
// separated level; and, on each engine, the loads in LEVEL_ID order with
// every column, the top ratio and the ratio of a BP.
#include "distribution/network/bonus_ladders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/statements.h"
#include "network_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;

// Both ends belong to the step. Whole-number ends leave open stretches, as between 999 and 1000,
// where a fractional BP can fall.
struct Step {
  long double from, to, ratio;
};

// A ladder of the steps in memory, numbered as a load numbers them.
std::unique_ptr<C_DS_PD_Bonuses> ladder_of(const std::vector<Step>& steps) {
  auto ladder = std::make_unique<C_DS_PD_Bonuses>("");
  for (const Step& s : steps) {
    auto step = std::make_unique<C_DS_PD_Bonus>();
    step->From_BP = s.from;
    step->To_BP = s.to;
    step->Bonus_Ratio = s.ratio;
    // Count() is read before the add, so the first step gets 1 and a step's number is its list
    // index plus one.
    step->Level_No = ladder->Count() + 1;
    ladder->List.add(std::move(step));
  }
  // These steps do not pass through Load, so the separated level is set here: the number of the
  // last step, or 0 for an empty ladder.
  ladder->F_Separated_Level = ladder->Count();
  return ladder;
}

// The level of the step found; 0 for none.
int level_of(const C_DS_PD_Bonus* step) { return step != nullptr ? step->Level_No : 0; }

TEST(PD_Ladder, StepsByBP) {
  const auto two = ladder_of({{0, 999, 6}, {1000, 2999, 9}});
  // 500 to 1000 lies in two steps and 2000 to 2500 in none, which gives one ladder both an overlap
  // and a gap.
  const auto overlapping = ladder_of({{0, 1000, 6}, {500, 2000, 9}, {2500, 3000, 12}});
  // ladder, BP, level found (0: none)
  struct Case {
    const char* name;
    // Borrowed from the unique_ptrs above, which must outlive the table.
    const C_DS_PD_Bonuses* ladder;
    long double bp;
    int level;
  };
  // A BP inside a gap takes the step below it: 2100 is past step 2's end at 2000 and short of
  // 2500, so level 2. Past the last end there is no such fallback, and 3000.5 finds none.
  const Case cases[] = {
      {"first step's start", two.get(), 0, 1},      {"first step's end", two.get(), 999, 1},
      {"between the steps", two.get(), 999.5L, 1},  {"second step's start", two.get(), 1000, 2},
      {"top", two.get(), 2999, 2},                  {"below the ladder", two.get(), -1, 0},
      {"above the ladder", two.get(), 3000, 0},     {"overlap: the later step", overlapping.get(), 700, 2},
      {"before the overlap", overlapping.get(), 499, 1}, {"gap after an overlap", overlapping.get(), 2100, 2},
      {"last step", overlapping.get(), 2500, 3},    {"above", overlapping.get(), 3000.5L, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(level_of(c.ladder->Bonus_By_BP(c.bp)), c.level) << c.name;
  // The temporary ladder lives to the end of the full expression, so level_of runs while the
  // ladder still exists.
  EXPECT_EQ(level_of(ladder_of({})->Bonus_By_BP(0)), 0) << "an empty ladder";
}

TEST(PD_Ladder, StepsByRatioAndTheSeparatedLevel) {
  const auto ladder = ladder_of({{0, 99, 6}, {100, 199, 9}, {200, 299, 9}});
  EXPECT_EQ(level_of(ladder->Bonus_By_ratio(9)), 3) << "the later of two";
  EXPECT_EQ(level_of(ladder->Bonus_By_ratio(6)), 1);
  // Ratios must match exactly. Unlike a BP in a gap, 6.5 does not fall back to the step of 6.
  EXPECT_EQ(level_of(ladder->Bonus_By_ratio(6.5L)), 0);
  EXPECT_EQ(ladder->F_Separated_Level, 3);
  EXPECT_FALSE(ladder->Is_Separated_Level(1));
  EXPECT_FALSE(ladder->Is_Separated_Level(2));
  EXPECT_TRUE(ladder->Is_Separated_Level(3));
  // The argument is a zero-based index, not a level number: three steps have indexes 0 to 2, so 3
  // is already out of range and gives null.
  EXPECT_EQ(ladder->Get_Level_Bonus(3), nullptr);
  EXPECT_EQ(ladder->Get_Level_Bonus(-1), nullptr);
  const auto empty = ladder_of({});
  EXPECT_TRUE(empty->Is_Separated_Level(0));
}

class Bonus_Ladders_Test : public Network_Db_Test {
 protected:
  // Most values are derived from the level, so a column read from the wrong row shows up: level 1
  // gives MIN_PERSONAL_BP 100, TAX_PERCENT 11 and remarks "a1" and "l1".
  void add_pd_step(int level, long double from, long double to, long double ratio, const std::string& qual) {
    O_Flds rec;
    rec.Add_Num_Fld("LEVEL_ID", level);
    rec.Add_Num_Fld("FROM_BP", from);
    rec.Add_Num_Fld("TO_BP", to);
    rec.Add_Num_Fld("BONUS_RATIO", ratio);
    rec.Add_Text_Fld("BONUS_GRP_ID", "B" + std::to_string(level));
    rec.Add_Text_Fld("QUAL_GRP_ID", qual);
    rec.Add_Num_Fld("EXP_PERCENT", 1.5L);
    rec.Add_Num_Fld("FIXED_EXP", 2);
    rec.Add_Num_Fld("MIN_PERSONAL_BP", 100 * level);
    rec.Add_Num_Fld("MIN_NEW_DISTR", level);
    rec.Add_Num_Fld("MIN_NEW_DISTR_BP", 50);
    rec.Add_Text_Fld("AREMARKS", "a" + std::to_string(level));
    rec.Add_Text_Fld("LREMARKS", "l" + std::to_string(level));
    rec.Add_Num_Fld("TAX_PERCENT", 10 + level);
    // ASSERT_EQ returns from this helper only; after a failed insert the calling test records the
    // failure and runs on.
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_BP_BONUS_TBL", rec), 0);
  }
  void add_retail_step(int level, long double from, long double to, const std::string& package) {
    O_Flds rec;
    rec.Add_Num_Fld("LEVEL_ID", level);
    rec.Add_Num_Fld("FROM_BP", from);
    rec.Add_Num_Fld("TO_BP", to);
    rec.Add_Num_Fld("BONUS_AMOUNT", 5 * level);
    rec.Add_Text_Fld("PACKAGE_UNIT_ID", package);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_RETAIL_BONUS_TBL", rec), 0);
  }
};

// Each TEST_P of the fixture runs once per engine, so both must give the same results.
INSTANTIATE_TEST_SUITE_P(Engines, Bonus_Ladders_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Bonus_Ladders_Test, LaddersLoadInLevelOrderWithEveryColumn) {
  ASSERT_TRUE(make_network("961"));
  C_DS_PD_Bonuses pd(kSession);
  ASSERT_EQ(pd.Load(), 0);
  EXPECT_EQ(pd.Count(), 0);
  EXPECT_TRUE(pd.Is_Separated_Level(0)) << "an empty ladder separates level 0";
  EXPECT_EQ(Top_PD_Bonus_Ratio(kSession), 0);
  EXPECT_EQ(PD_Ratio_For_BP(kSession, 500), 0);

  // Stored out of level order.
  add_pd_step(3, 2000, 999999, 12, "Q3");
  // Both kinds of quote must come back unchanged from the insert and the load.
  add_pd_step(1, 0, 999, 6, "it's \"q\"");
  add_pd_step(2, 1000, 1999, 9, "Q2");
  ASSERT_EQ(pd.Load(), 0);
  ASSERT_EQ(pd.Count(), 3);
  EXPECT_EQ(pd.F_Separated_Level, 3);
  // The pointer belongs to the ladder, so it is read only before the next Load replaces the steps.
  const C_DS_PD_Bonus* first = pd.Get_Level_Bonus(0);
  EXPECT_EQ(first->Level_No, 1);
  EXPECT_EQ(first->Bonus_Ratio, 6);
  EXPECT_EQ(first->Qual_Grp_Id, "it's \"q\"");
  EXPECT_EQ(first->Bonus_Grp_Id, "B1");
  EXPECT_EQ(first->To_BP, 999);
  // 1.5 has an exact binary form, so plain equality holds after the trip through the database.
  EXPECT_EQ(first->EXP_PERCENT, 1.5L);
  EXPECT_EQ(first->Fixed_EXP, 2);
  EXPECT_EQ(first->MIN_PERSONAL_BP, 100);
  EXPECT_EQ(first->MIN_NEW_DISTR, 1);
  EXPECT_EQ(first->MIN_NEW_DISTR_BP, 50);
  EXPECT_EQ(first->ARemarks, "a1");
  EXPECT_EQ(first->LRemarks, "l1");
  EXPECT_EQ(first->level_tax_percent, 11);
  EXPECT_EQ(pd.Get_Level_Bonus(2)->Level_No, 3);
  EXPECT_EQ(pd.Get_Level_Bonus(2)->From_BP, 2000);
  ASSERT_EQ(pd.Load(), 0);
  EXPECT_EQ(pd.Count(), 3) << "a second load replaces the steps";

  EXPECT_EQ(Top_PD_Bonus_Ratio(kSession), 12);
  // The step that holds the BP, not the last step reaching it.
  EXPECT_EQ(PD_Ratio_For_BP(kSession, 500), 6);
  EXPECT_EQ(PD_Ratio_For_BP(kSession, 1500), 9);
  EXPECT_EQ(PD_Ratio_For_BP(kSession, 2500), 12);
  EXPECT_EQ(PD_Ratio_For_BP(kSession, 999.5L), 6);
  // Below the ladder the ratio is 0, the same answer as for an empty table.
  EXPECT_EQ(PD_Ratio_For_BP(kSession, -1), 0);

  C_DS_Retail_Bonuses retail(kSession);
  ASSERT_EQ(retail.Load(), 0);
  // The retail lookup returns a zero-based index, so "none" has to be -1; 0 is the first step.
  EXPECT_EQ(retail.Index_By_BP(5000), -1);
  add_retail_step(2, 300, 200, "P2");  // its TO_BP below its FROM_BP
  add_retail_step(1, 100, 299, "P1");
  ASSERT_EQ(retail.Load(), 0);
  ASSERT_EQ(retail.Count(), 2);
  EXPECT_EQ(retail.Get_Retail_Bonus(0)->Package_Id, "P1");
  EXPECT_EQ(retail.Get_Retail_Bonus(1)->Bonus_Amount, 10);
  EXPECT_EQ(retail.Get_Retail_Bonus(2), nullptr);
  // BP, index
  const std::pair<long double, int> cases[] = {{99, -1}, {100, 0}, {299.5L, 0}, {300, 1}, {5000, 1}};
  // The expected indexes follow FROM_BP alone: 299.5 has reached 100 but not 300, so 0, while 5000
  // gives 1 although that step's TO_BP is 200. The last retail step is thus open upwards, unlike
  // the PD ladder's.
  for (const auto& [bp, index] : cases) EXPECT_EQ(retail.Index_By_BP(bp), index) << static_cast<double>(bp);
}

}  // namespace
}  // namespace vdo
