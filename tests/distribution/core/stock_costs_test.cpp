// The stock voucher's costs in decimals: tenths add up exactly, and a cost
// the decimal cannot hold refuses the save with its message and writes
// nothing.
#include <gtest/gtest.h>

#include "core/status.h"
#include "kit/message_recorder.h"
#include "stock_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Stock_Db_Test;

class Stock_Costs_Test : public Stock_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Stock_Costs_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Stock_Costs_Test, TenthsAddUpExactlyAndACostBeyondTheDecimalIsRefused) {
  auto tenths = voucher("ST_RC_STI_I", "T1");
  for (int i = 0; i < 3; ++i) row(*tenths, "I1", "1", "0.1");
  ASSERT_EQ(tenths->Save2Disk(), 0);
  EXPECT_EQ(tenths->get_prop_astext("Voucher_Total_Cost"), "0.3");

  Message_Recorder messages;
  auto huge = voucher("ST_RC_STI_I", "T2");
  row(*huge, "I1", "2", "1E15");
  EXPECT_EQ(huge->Save2Disk(), kErr_Rollback);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1) << "only the first voucher";
}

}  // namespace
}  // namespace vdo
