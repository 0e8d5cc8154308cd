// The shipping-fee discount ladder: the ratio of a BP from the last matching
// step, and the ladder read back from its saved values on each engine.
#include "distribution/core/ship_lookups.h"

#include <gtest/gtest.h>

#include "distribution/core/saved_values.h"
#include "distr_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;

// Both ends belong to the step. The cases below use steps that overlap and one whose ends are
// reversed.
struct Step {
  long double from, to, ratio;
};

// Adds the three columns before the rows, so it expects a table that has no columns yet.
void ladder_of(O_Data_Table& table, std::initializer_list<Step> steps) {
  for (const char* column : {"FROM_BP", "TO_BP", "DISC_RATIO"}) table.Add_Column(column, IS_NUMBER, column);
  for (const Step& s : steps) {
    O_Flds row;
    row.Add_Num_Fld("FROM_BP", s.from);
    row.Add_Num_Fld("TO_BP", s.to);
    row.Add_Num_Fld("DISC_RATIO", s.ratio);
    table.Add_Row_From_Flds(row);
  }
}

TEST(Ship_Fees_Disc_Ratio, TheLastMatchingStepGivesTheRatio) {
  O_Data_Table ladder;
  // The first two steps overlap from 50 to 100, so 80 and 100 take 10 from the later one, while 30
  // lies in the first alone and gives 5. The third runs backwards, so 260 matches nothing and
  // gives 0. 200.004 still counts as within the step ending at 200, but 201 does not.
  ladder_of(ladder, {{0, 100, 5}, {50, 200, 10}, {300, 250, 20}});
  // BP -> ratio
  const struct {
    long double bp;
    long double ratio;
  } cases[] = {{80, 10}, {30, 5}, {100, 10}, {150, 10}, {200, 10}, {200.004L, 10}, {201, 0}, {260, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Ship_Fees_Disc_Ratio(c.bp, ladder), c.ratio) << static_cast<double>(c.bp);
  EXPECT_EQ(Ship_Fees_Disc_Ratio(80, O_Data_Table()), 0);
}

class Ship_Lookups_Test : public Distr_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Lookups_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Lookups_Test, TheLadderReadsBackFromItsSavedValues) {
  use_company("809");
  const Table_Schema* schema = Find_Table_Schema("S_VALUES_TBL");
  ASSERT_NE(schema, nullptr);
  const std::string values = physical("S_VALUES_TBL");
  ASSERT_EQ(Apply_Table_Schema(*setup_, values, Table_Schema_Columns(*schema), schema->key), 0)
      << setup_->last_error().message;
  // Rows left for this company by an earlier run would otherwise mix with the ladder saved below.
  run_setup("DELETE FROM " + values + " WHERE COMP_NO = '809'");
  // The table was made through the setup connection, so what the session side holds about its
  // existence is reset before the save.
  Find_Table_Info_By_Name("S_VALUES_TBL")->SetTable_Is_Exist(ltNon);
  db_->force_Read_Db_Tables();

  O_Flds key;
  key.Add_Text_Fld(kShip_Fees_Disc_Id, kShip_Fees_Disc_Id);
  O_Data_Table ladder;
  ladder_of(ladder, {{0, 100, 5}, {101, 250, 7.5L}});
  ASSERT_EQ(Save_Values_Table(kSession, kShip_Fees_Disc_Id, key, ladder, kLogicTrue), 0);
  O_Data_Table read;
  ASSERT_EQ(Load_Ship_Fees_Disc(kSession, read), 0);
  ASSERT_EQ(read.Rows_Count(), 2);
  // Rows count from 0, so row 1 is the step from 101 to 250, which also covers the 180 looked up
  // below.
  EXPECT_EQ(read.Get_Cell_AsNum("TO_BP", 1), 250);
  EXPECT_EQ(read.Get_Cell_AsNum("DISC_RATIO", 1), 7.5L);
  EXPECT_EQ(Ship_Fees_Disc_Ratio(180, read), 7.5L);
  run_setup("DELETE FROM " + values + " WHERE COMP_NO = '809'");
}

}  // namespace
}  // namespace vdo
