// The decimal type: exact sums, rounding on the decimal digits, truncation,
// the number text in both directions, and the range answered as a status.
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/status.h"

namespace vdo {
namespace {

// Checks a decimal type with up to six decimals: its arithmetic, rounding, text forms and limits.
// D turns a literal into a value and reports an unreadable one as a failure without stopping the
// test. Operations that can fail answer a status and write the result through their last argument,
// so the status is checked before the result is used. Dec_Sum collects values and keeps a status
// of its own. The last test runs the same operations over a file of amounts and compares the
// totals with those stored at its end.
Decimal D(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

TEST(DecimalTest, TenCentsThreeTimesIsThirtyCentsExactly) {
  Decimal product;
  ASSERT_EQ(Dec_Mul(D("0.10"), Decimal::Of_Int(3), 6, product), 0);
  EXPECT_EQ(product, D("0.30"));
  Dec_Sum sum;
  // 0.1L has no exact binary form, so each call must take it in as 0.1 for the total to equal 0.3.
  for (int i = 0; i < 3; ++i) sum.Add_Num(0.1L);
  EXPECT_EQ(sum.Total(), D("0.3"));
  // The stored double 0.1 + 0.2 enters through its 15-digit text.
  Decimal stored;
  ASSERT_EQ(Num2Dec(0.1 + 0.2, stored), 0);
  EXPECT_EQ(stored, D("0.3"));
}

TEST(DecimalTest, RoundsHalfAwayFromZeroAndTruncatesTowardZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* rounded;
    const char* truncated;
  };
  // value, decimals, rounded, truncated
  const Case cases[] = {
      {"2.675", 2, "2.68", "2.67"},       {"1.005", 2, "1.01", "1"},
      {"-0.125", 2, "-0.13", "-0.12"},    {"0.125", 2, "0.13", "0.12"},
      {"-2.5", 0, "-3", "-2"},            {"2.499999", 0, "2", "2"},
      {"999999.995", 2, "1000000", "999999.99"}, {"0.000001", 6, "0.000001", "0.000001"},
      {"12.345678", 9, "12.345678", "12.345678"}, {"-7.77", -1, "-7.77", "-7.77"},
  };
  // A tie such as 2.675 goes to 2.68, and -0.125 to -0.13. The text drops trailing zeros, so 1.005
  // cut to two decimals reads 1. The rows asking for 9 and for -1 decimals expect the value
  // unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(Dec2Text(Dec_Round(D(c.value), c.decimals)), c.rounded) << c.value;
    EXPECT_EQ(Dec2Text(Dec_Trunc(D(c.value), c.decimals)), c.truncated) << c.value;
  }
}

TEST(DecimalTest, SeventyPercentOfSevenHundredTruncatesToFourNinety) {
  Decimal factor, amount;
  // 1 - 0.30 is exactly 0.70 and 700 x 0.70 exactly 490. A product even slightly below 490 would
  // truncate to 489.
  ASSERT_EQ(Dec_Sub(Decimal::Of_Int(1), D("0.30"), factor), 0);
  ASSERT_EQ(Dec_Mul(Decimal::Of_Int(700), factor, 6, amount), 0);
  EXPECT_EQ(Dec_Trunc(amount, 0), Decimal::Of_Int(490));
}

TEST(DecimalTest, ProductsAndQuotientsRoundToTheAskedDecimals) {
  Decimal out;
  ASSERT_EQ(Dec_Div(Decimal::Of_Int(100), D("1.1"), 6, out), 0);
  EXPECT_EQ(Dec2Text(out), "90.909091");
  ASSERT_EQ(Dec_Div(Decimal::Of_Int(-2), Decimal::Of_Int(3), 2, out), 0);
  EXPECT_EQ(Dec2Text(out), "-0.67");
  ASSERT_EQ(Dec_Div(Decimal::Of_Int(1), Decimal::Of_Int(-8), 2, out), 0);
  EXPECT_EQ(Dec2Text(out), "-0.13");
  ASSERT_EQ(Dec_Mul(D("1.005"), D("-1"), 2, out), 0);
  EXPECT_EQ(Dec2Text(out), "-1.01");
  // The exact product is 0.0000005, half of the smallest step, and rounds up to 0.000001.
  ASSERT_EQ(Dec_Mul(D("0.000001"), D("0.5"), 6, out), 0);
  EXPECT_EQ(Dec2Text(out), "0.000001");
  EXPECT_EQ(Dec2Text_Decimals(D("5"), 2), "5.00");
  EXPECT_EQ(Dec2Text_Decimals(D("-0.125"), 2), "-0.13");
  EXPECT_EQ(Dec2Text_Decimals(D("0.5"), 0), "1");
  // A share rounded once: 100 x 2 / 3 is 66.666667, where a ratio rounded
  // first (0.666667) would give 66.6667.
  ASSERT_EQ(Dec_Mul_Div(D("100"), D("2"), D("3"), 6, out), 0);
  EXPECT_EQ(Dec2Text(out), "66.666667");
  // The quotient is about -3.3E17, far outside the range, although both factors and the divisor
  // are valid values.
  ASSERT_EQ(Dec_Mul_Div(D("1000000"), D("1000000"), D("-0.000003"), 2, out), kErr_Invalid_Data);
  // The exact product is 999999999998.000000000001, with twelve decimals; divided by 1000000 and
  // rounded to six it gives 999999.999998.
  ASSERT_EQ(Dec_Mul_Div(D("999999.999999"), D("999999.999999"), D("1000000"), 6, out), 0);
  EXPECT_EQ(Dec2Text(out), "999999.999998");
  ASSERT_EQ(Dec_Mul_Div(D("-10"), D("1"), D("8"), 2, out), 0);
  EXPECT_EQ(Dec2Text(out), "-1.25");
  ASSERT_EQ(Dec_Mul_Div(D("-1"), D("1"), D("-8"), 2, out), 0);
  EXPECT_EQ(Dec2Text(out), "0.13");
  // A default Decimal is zero, so this is a division by zero and must answer a status.
  EXPECT_EQ(Dec_Mul_Div(D("1"), D("1"), Decimal(), 2, out), kErr_Invalid_Data);
}

TEST(DecimalTest, ReadsTheNumberTextAndRefusesWhatIsNoNumber) {
  struct Case {
    const char* text;
    int status;
    const char* value;  // Dec2Text when read
  };
  // text, status, value
  const Case cases[] = {
      {"12.5", 0, "12.5"},
      {" -0.000001 ", 0, "-0.000001"},
      {"+007.50", 0, "7.5"},
      {".25", 0, "0.25"},
      {"1.5E3", 0, "1500"},
      {"25e-2", 0, "0.25"},
      {"0.0000005", 0, "0.000001"},
      {"-0.00000049", 0, "0"},
      {"0.000010000000000", 0, "0.00001"},
      {"", 0, "0"},
      {"1000000000000", 0, "1000000000000"},
      {"1000000000000.000001", kErr_Invalid_Data, ""},
      {"1E20", kErr_Invalid_Data, ""},
      {"1,5", kErr_Invalid_Data, ""},
      {"12a", kErr_Invalid_Data, ""},
      {"1.2.3", kErr_Invalid_Data, ""},
      {"-", kErr_Invalid_Data, ""},
      {"1E", kErr_Invalid_Data, ""},
      {"abc", kErr_Invalid_Data, ""},
  };
  for (const Case& c : cases) {
    // 99 is a marker: a refused text must leave d untouched, so those rows expect 99 afterwards.
    // Empty text is not refused but read as 0, and -0.00000049 rounds to 0 without a minus sign.
    Decimal d = Decimal::Of_Int(99);
    EXPECT_EQ(Text2Dec(c.text, d), c.status) << c.text;
    EXPECT_EQ(Dec2Text(d), c.status == 0 ? std::string(c.value) : "99") << c.text;
  }
  Decimal d;
  EXPECT_EQ(Num2Dec(1.0L / 0.0L, d), kErr_Invalid_Data);
  EXPECT_EQ(Num2Dec(2.675L, d), 0);
  EXPECT_EQ(d, D("2.675"));
  EXPECT_EQ(Dec2Num(D("-19.99")), -19.99L);
}

TEST(DecimalTest, ResultsOutsideTheRangeAnswerAStatus) {
  const Decimal max = Decimal::From_Millionths(Decimal::kMax);
  // 7 is a marker too: the five failing calls below must leave it in place.
  Decimal out = Decimal::Of_Int(7);
  EXPECT_EQ(Dec_Add(max, D("0.000001"), out), kErr_Invalid_Data);
  EXPECT_EQ(Dec_Sub(-max, D("0.000001"), out), kErr_Invalid_Data);
  EXPECT_EQ(Dec_Mul(max, D("1.000001"), 6, out), kErr_Invalid_Data);
  EXPECT_EQ(Dec_Div(max, D("0.5"), 6, out), kErr_Invalid_Data);
  EXPECT_EQ(Dec_Div(D("1"), Decimal(), 2, out), kErr_Invalid_Data);
  EXPECT_EQ(out, Decimal::Of_Int(7));
  EXPECT_EQ(Dec_Add(max, -max, out), 0);
  EXPECT_TRUE(out.Is_Zero());
  EXPECT_EQ(Dec_Round(max, 0), max);

  Dec_Sum sum;
  sum.Add(max);
  sum.Add(D("1"));
  // The sum stopped at max when adding 1 would have left the range. Were this amount still taken
  // in, the total would be 0 and the overflow would be hidden.
  sum.Add(-max);
  EXPECT_EQ(sum.Status(), kErr_Invalid_Data);
  EXPECT_EQ(sum.Total(), max);
}

// 10,000 amounts summed, rounded, truncated and multiplied, against the sums
// Python's exact decimal arithmetic gives (fixtures/decimal_sums.py).
TEST(DecimalTest, TenThousandAmountsSumLikeExactDecimalArithmetic) {
  std::ifstream in(std::string(VDO_CORE_FIXTURES_DIR) + "/decimal_sums.txt");
  ASSERT_TRUE(in) << "decimal_sums.txt";
  std::vector<Decimal> amounts;
  std::string line;
  Dec_Sum sum, sum2, trunc2, product;
  const Decimal rate = D("0.15");
  int checked = 0;
  while (std::getline(in, line)) {
    // A line without a blank is an amount, a line with one is a name and its expected total.
    // Totals must follow the amounts, as each is compared as soon as it is read.
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) {
      Decimal a;
      ASSERT_EQ(Text2Dec(line, a), 0) << line;
      // The text must come back letter for letter, so the file has to hold amounts without
      // trailing zeros or a plus sign.
      ASSERT_EQ(Dec2Text(a), line);
      sum.Add(a);
      sum2.Add(Dec_Round(a, 2));
      trunc2.Add(Dec_Trunc(a, 2));
      Decimal p;
      ASSERT_EQ(Dec_Mul(a, rate, 2, p), 0);
      product.Add(p);
      ++checked;
      continue;
    }
    const std::string name = line.substr(0, blank);
    const Decimal expected = D(line.substr(blank + 1).c_str());
    const Dec_Sum& got = name == "SUM" ? sum : name == "SUM2" ? sum2 : name == "TRUNC2" ? trunc2 : product;
    EXPECT_EQ(got.Status(), 0) << name;
    EXPECT_EQ(Dec2Text(got.Total()), Dec2Text(expected)) << name;
  }
  // Catches an empty or shortened file, which would otherwise pass with few or no comparisons.
  EXPECT_EQ(checked, 10000);
}

}  // namespace
}  // namespace vdo
