// What every saved journal voucher keeps, on seeded random vouchers (random
// line counts, amounts in cents, dates over a year, some a cent or two
// off), checked by the test's own SQL over the stored rows: for every type
// and number the debits equal the credits, no line holds both, no amount
// is negative, debit lines come before credit lines, and every line
// carries its header's date, period and marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gl_db_fixture.h"

namespace vdo {
namespace {

using testing_gl::Engine;
using testing_gl::Line;

class GL_Invariant_Test : public testing_gl::GL_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, GL_Invariant_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

std::string cents_text(long cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

TEST_P(GL_Invariant_Test, EverySavedVoucherBalancesAndCarriesItsHeader) {
  constexpr int kVouchers = 200;
  const char* const accounts[] = {"1101", "1102", "2101", "2102", "2104"};
  std::mt19937 random(20241214);
  int saved = 0;
  for (int n = 0; n < kVouchers; ++n) {
    const int debits = 1 + static_cast<int>(random() % 6), credits = 1 + static_cast<int>(random() % 6);
    std::vector<long> debit(debits), credit(credits);
    long total = 0;
    for (long& d : debit) total += d = 1 + static_cast<long>(random() % 500000);
    // Credits share the total; one voucher in four is a cent or two off.
    long left = total + (n % 4 == 0 ? static_cast<long>(random() % 5) - 2 : 0);
    for (int i = 0; i < credits; ++i) {
      credit[static_cast<std::size_t>(i)] = i + 1 < credits ? std::max(1L, left / (credits - i)) : left;
      left -= credit[static_cast<std::size_t>(i)];
    }
    if (std::any_of(credit.begin(), credit.end(), [](long c) { return c <= 0; })) continue;
    std::vector<Line> lines;
    for (long d : debit) lines.push_back(Line{accounts[random() % 5], cents_text(d)});
    for (long c : credit) lines.push_back(Line{accounts[random() % 5], "0", cents_text(c)});
    std::shuffle(lines.begin(), lines.end(), random);
    auto v = voucher(lines);
    const int day = static_cast<int>(random() % 336);
    const std::string month = std::to_string(1 + day / 28), date = std::to_string(1 + day % 28);
    v->Get_Prop("TRANS_DATE")->SetAsDate("2024-" + std::string(month.size() < 2 ? "0" : "") + month + "-" +
                                         (date.size() < 2 ? "0" : "") + date);
    ASSERT_EQ(save(*v), 0) << "voucher " << n;
    ++saved;
  }
  ASSERT_GT(saved, kVouchers / 2);
  const std::string h = physical("JVR_HEADER_TBL"), l = physical("TRANSACTION_TBL");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + h), saved);
  // Sums in cents: whole numbers, which a DOUBLE adds exactly.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM (SELECT JVR_TYPE, TRANS_NO FROM " + l +
                     " GROUP BY JVR_TYPE, TRANS_NO HAVING SUM(ROUND(DEBIT * 100)) <> SUM(ROUND(CREDIT * 100))) U"),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + l + " WHERE ABS(DEBIT * 100 - ROUND(DEBIT * 100)) > 0.0001 OR "
                     "ABS(CREDIT * 100 - ROUND(CREDIT * 100)) > 0.0001"),
            0)
      << "amounts hold cents only";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + l + " WHERE DEBIT <> 0 AND CREDIT <> 0"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + l + " WHERE DEBIT < 0 OR CREDIT < 0"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + l + " D, " + l +
                     " C WHERE D.JVR_TYPE = C.JVR_TYPE AND D.TRANS_NO = C.TRANS_NO AND D.DEBIT <> 0 AND "
                     "C.CREDIT <> 0 AND D.COUNTER > C.COUNTER"),
            0)
      << "a debit line after a credit line";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + l + " L LEFT JOIN " + h +
                     " H ON H.JVR_TYPE = L.JVR_TYPE AND H.TRANS_NO = L.TRANS_NO WHERE H.TRANS_NO IS NULL OR "
                     "L.TRANS_DATE <> H.TRANS_DATE OR L.PERIOD <> H.PERIOD OR "
                     "COALESCE(L.VOID, '0') <> COALESCE(H.VOID, '0') OR COALESCE(L.POSTED, '0') <> "
                     "COALESCE(H.POSTED, '0') OR COALESCE(L.CONSLD, '0') <> COALESCE(H.CONSLD, '0')"),
            0);
  EXPECT_GT(count_of("SELECT COUNT(DISTINCT PERIOD) FROM " + h), 6) << "dates over the year";
}

}  // namespace
}  // namespace vdo
