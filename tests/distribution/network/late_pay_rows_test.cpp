// The late-payment benchmark's rows at a small size on each engine: 2,000
// generated distributors paid by the automatic payment and by the per-row
// SQL give the same payment rows, and the latest month's codes numbered by
// each are the same. Correctness only: nothing here is timed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/globals.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/transactions.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_late_voucher.h"
#include "late_pay_rows.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
namespace rows = late_pay_rows;

class Late_Pay_Rows_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_.path = dir_.string() + "/";
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
  }
  // The company made and its rows generated.
  void generate(const std::string& comp, rows::T_Made* made = nullptr) {
    make_pay_company(comp);
    std::string error;
    ASSERT_TRUE(rows::Write_Late_Pay_Rows(*setup_, kSession, kDistrs, 11, made, &error)) << error;
  }
  static constexpr long kDistrs = 2000;
};

INSTANTIATE_TEST_SUITE_P(Engines, Late_Pay_Rows_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Late_Pay_Rows_Test, TheAutomaticPaymentAndThePerRowSqlPayAndNumberTheSame) {
  const std::vector<std::string> ids = rows::Distr_Ids(kDistrs);
  rows::T_Made made;
  generate("1181", &made);
  EXPECT_GT(made.held, 0);
  EXPECT_GT(made.paid_before, 0);
  EXPECT_GT(made.type2, 0);

  T_Late_Pay_Request request;
  request.shipment = rows::kShipment;
  request.distr_ids = ids;
  request.ref_date = request.doc_date = rows::kRef_Date;
  request.bonus_type = "1";
  request.mode = fw_from_inv;
  request.sl_loc_id = rows::kCentre;
  request.id_card = rows::kId_Card;
  request.remarks = rows::kRemarks;
  O_Data_Table result;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Pay_Late_Bonuses(rows::Late_Pay_Rules(), kSession, request,
                             [](int count, std::vector<std::string>& numbers) {
                               return Next_Pay_Voucher_Numbers(kSession, rows::kRef_Date, count, numbers);
                             },
                             result),
            0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Generate_Period_Pay_Codes(kSession, rows::kCode_Month), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  const std::vector<std::string> paid = rows::Late_Paid_Rows(*setup_, kSession);
  const std::vector<std::string> codes = rows::Pay_Code_Rows(*setup_, kSession, rows::kCode_Month);

  generate("1182");
  std::string error;
  const long vouchers = rows::Plain_Late_Pay(*setup_, kSession, rows::Late_Pay_Rules(), ids, {}, &error);
  ASSERT_GE(vouchers, 0) << error;
  int width = 6;
  if (const O_Dict* otp = Get_Dict_By_Id(kSession, "DS_OTP"); otp != nullptr && otp->Format().Length() > 0)
    width = otp->Format().Length();
  ASSERT_GE(rows::Plain_Pay_Codes(*setup_, kSession, rows::kCode_Month, width, &error), 0) << error;

  // Late months inside their windows and current ones, for over a thousand
  // distributors; every voucher a result row.
  EXPECT_GT(vouchers, kDistrs / 2);
  EXPECT_EQ(result.Rows_Count(), vouchers);
  EXPECT_GT(paid.size(), static_cast<std::size_t>(vouchers));
  EXPECT_EQ(paid, rows::Late_Paid_Rows(*setup_, kSession));
  ASSERT_FALSE(codes.empty());
  long uncoded = 0;
  for (const std::string& c : codes) uncoded += c.back() == '|' ? 1 : 0;
  EXPECT_EQ(uncoded, 0) << "every row of the month gets a code";
  EXPECT_EQ(codes, rows::Pay_Code_Rows(*setup_, kSession, rows::kCode_Month));
}

}  // namespace
}  // namespace vdo
