// Payment codes on each engine: the numbering of months (first ever, after
// an earlier month, both bonus types in one run, the wrap at 998765, a
// second run), a description in an earlier month's LNAME, and the check of
// an entered code. Read back with plain SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_rules.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Pay_Codes_Test : public Pay_Db_Test {
 protected:
  // "distributor|type|code" of the month's rows, and their serials.
  std::vector<std::string> codes(const std::string& month, std::vector<std::string>* serials = nullptr) {
    std::vector<std::string> rows;
    Db_Result r = select("SELECT DISTR_ID, BONUS_TYPE, LNAME, S_SERIAL FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                         " WHERE PERIOD_DATE = '" + month + "' ORDER BY DISTR_ID, BONUS_TYPE");
    for (r.first(); !r.eof(); r.next()) {
      rows.push_back(r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text);
      if (serials != nullptr) serials->push_back(r.value(3).text);
    }
    return rows;
  }
  int generate(const std::string& date) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Generate_Period_Pay_Codes(kSession, date);
    if (rc != 0) session_.error_no = rc;
    const int ended = End_Session_Trans(kSession);
    return rc != 0 ? rc : ended;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Pay_Codes_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Codes_Test, MonthsNumberedOneAfterAnother) {
  make_pay_company("935");
  // March, written in this order (the order of their serials): both types
  // of D01 share the month's numbering.
  add_net("D02", "2024-03-01", "1", 10);
  add_net("D01", "2024-03-01", "1", 20);
  add_net("D01", "2024-03-01", "2", 30);
  add_net("D03", "2024-04-01", "1", 40);
  add_net("D01", "2024-04-01", "2", 50);
  // A description of February does not count as a code.
  add_net("D09", "2024-02-01", "1", 5, "1", "", "held", "9 lives");
  add_net("D08", "2024-02-01", "1", 5, "1", "", "held", "Zahra");

  ASSERT_EQ(generate("2024-03-17"), 0);
  std::vector<std::string> serials;
  const std::vector<std::string> march = {"D01|1|001154", "D01|2|001155", "D02|1|001153"};
  EXPECT_EQ(codes("2024-03-01", &serials), march) << "the first month ever starts at 1150 + 3";
  ASSERT_EQ(serials.size(), 3u);
  EXPECT_NE(serials[0], serials[1]);
  EXPECT_NE(serials[1], serials[2]);
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT S_SERIAL) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), 7);

  // April: March's highest code + 4 + 10, each row its own code.
  ASSERT_EQ(generate("2024-04-30"), 0);
  const std::vector<std::string> april = {"D01|2|001170", "D03|1|001169"};
  EXPECT_EQ(codes("2024-04-01"), april);
  // A second run gives the same codes (and new serials).
  std::vector<std::string> again;
  ASSERT_EQ(generate("2024-04-01"), 0);
  EXPECT_EQ(codes("2024-04-01"), april);
  ASSERT_EQ(generate("2024-03-01"), 0);
  EXPECT_EQ(codes("2024-03-01", &again), march);
  EXPECT_NE(again, serials);

  // Each code checks for its own distributor and month only.
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "001154", "2024-03-01"), 0);
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "001155", "2024-03-01"), 0);
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D02", "001154", "2024-03-01"), kDS_Invalid_OTP);
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "001154", "2024-04-01"), kDS_Invalid_OTP);
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "1154", "2024-03-01"), kDS_Invalid_OTP);
}

TEST_P(Pay_Codes_Test, CodesWrapToTheMonthsBase) {
  make_pay_company("936");
  // May's highest code is 998748: June starts at 998748 + 16 = 998764,
  // the last code below the limit, and its next row gets June's base.
  add_net("D01", "2024-05-01", "1", 1, "0", "", "", "998748");
  add_net("D01", "2024-06-01", "1", 1);
  add_net("D02", "2024-06-01", "1", 1);
  add_net("D03", "2024-06-01", "1", 1);
  ASSERT_EQ(generate("2024-06-01"), 0);
  EXPECT_EQ(codes("2024-06-01"), (std::vector<std::string>{"D01|1|998764", "D02|1|001156", "D03|1|001157"}));
}

TEST_P(Pay_Codes_Test, NullCodesAndBadInputReadNothing) {
  make_pay_company("937");
  add_net("D01", "2024-03-01", "1", 10, "0", "", "", "000000");
  Db_Statement_Trace trace;
  for (const char* code : {"000000", "", "  ", "-", "0"})
    EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", code, "2024-03-01"), kDS_Invalid_OTP) << "[" << code << "]";
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "  ", "001153", "2024-03-01"), kDS_Invalid_Distr_Id);
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "001153", "2024-03"), kErr_Invalid_Date);
  EXPECT_EQ(Generate_Period_Pay_Codes(kSession, "March"), kErr_Invalid_Date);
  EXPECT_TRUE(trace.statements().empty()) << trace.statements().front();
  // A hostile code is bound, never pasted.
  EXPECT_EQ(Check_Bonus_Pay_Code(kSession, "D01", "1' OR '1'='1", "2024-03-01"), kDS_Invalid_OTP);
}

}  // namespace
}  // namespace vdo
