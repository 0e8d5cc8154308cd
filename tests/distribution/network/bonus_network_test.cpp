// The monthly run on a generated network of 2,000 distributors, on each
// engine: the generator's network as the benchmark makes it (the same rows
// from the same seed on both engines), the run saved in its own
// transaction, and every distributor's saved total and group points equal
// to the recursive SQL's. Correctness only; nothing here is timed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "bonus_network.h"
#include "distribution/network/month_bonus.h"
#include "kit/temp_dir.h"
#include "month_bonus_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Month_Bonus_Db_Test;
using testing_distr::One_Connection_Trans;

class Bonus_Network_Test : public Month_Bonus_Db_Test {
 protected:
  void SetUp() override {
    Month_Bonus_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    if (registered_trans_) Register_Session_Trans_State(previous_trans_);
    Month_Bonus_Db_Test::TearDown();
  }

  // A digest of the rows the generator wrote, read back in id order.
  std::uint64_t digest(const std::string& sql) {
    Db_Result rows = select(sql);
    std::uint64_t h = 1469598103934665603ULL;
    for (rows.first(); !rows.eof(); rows.next())
      for (int c = 0; c < static_cast<int>(rows.columns().size()); ++c) {
        // Numbers as whole units: the engines write decimals differently.
        const std::string text = rows.value(c).text;
        const std::string cell = text.find('.') != std::string::npos ? std::to_string(std::stoll(text)) : text;
        for (const char ch : cell + "|") h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
      }
    return h;
  }

  Temp_Dir folder_{"vdo_bonus_network"};
  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Bonus_Network_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Bonus_Network_Test, TheRunsTotalsEqualTheRecursiveSql) {
  make_month_company("801");
  bonus_network::T_Made made;
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 2000, 1, &made, &error)) << error;
  EXPECT_GE(made.root_sons, 100) << "a brand root with a twentieth of the network as direct sons";
  EXPECT_EQ(made.max_depth, 40) << "chains reach the deepest level and go no deeper";
  EXPECT_GT(made.returns, 50);
  EXPECT_GT(made.activations, 500);

  // The same network on both engines (the digests of the rows read back).
  EXPECT_EQ(digest("SELECT DISTR_ID, SPONSOR_ID, DISTR_LEVEL, ICODE, JOIN_DATE FROM " + physical("DS_DISTR_TBL") +
                   " ORDER BY DISTR_ID"),
            6336006466477563697ULL);
  EXPECT_EQ(digest("SELECT DISTR_ID, FLAG_TYPE, DOC_DATE, TOTAL_BP, TOTAL_BV, CARD_AMNT FROM " + physical("AR_INV_TBL") +
                   " ORDER BY S_SERIAL"),
            4702271177592810478ULL);

  T_Month_Bonus_Result result;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &result), 0) << result.lmessage;
  EXPECT_EQ(trans_.depth, 0);
  EXPECT_EQ(result.loaded, 2000);
  EXPECT_EQ(result.placeholders, 0);
  EXPECT_TRUE(result.cycle_distrs.empty());

  std::unordered_map<std::string, bonus_network::T_Rollup> expected;
  ASSERT_TRUE(bonus_network::Recursive_Rollup(*setup_, kSession, prefix_ + "SEP", expected, &error)) << error;
  drop_later(prefix_ + "SEP");
  long compared = 0;
  std::string first;
  EXPECT_EQ(bonus_network::Compare_Month_Rows(*setup_, kSession, expected, &compared, &first), 0) << first;
  EXPECT_EQ(compared, 2000);
  // The ladder's upper steps are reached, the top one (separated) too.
  int separated = 0;
  for (const auto& [id, r] : expected)
    if (r.total_bp >= bonus_network::kTop_Step_BP) ++separated;
  EXPECT_GT(separated, 0);
}

}  // namespace
}  // namespace vdo
