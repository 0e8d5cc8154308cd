// The number texts against the former step-by-step routines
// (number_text_ref.h), value for value, over a few million random values of
// every class that takes a different path: whole numbers on both sides of
// the 15-digit limit, fractions of few decimals, values sitting on a
// rounding half at each decimal, long digit strings that carry ("0.9999..."),
// and magnitudes from subnormal doubles to beyond a double's range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/number.h"
#include "number_text_ref.h"

namespace vdo {
namespace {

class Value_Source {
 public:
  explicit Value_Source(std::uint64_t seed) : rng_(seed) {}

  long double next(int kind) {
    switch (kind) {
      case 0:  // whole numbers up to 18 digits, either sign
        return sign() * std::floor(static_cast<long double>(bits() >> uniform(0, 63)));
      case 1:  // a few decimals: n / 10^k
        return sign() * static_cast<long double>(static_cast<long long>(bits() >> uniform(20, 63))) /
               std::pow(10.0L, uniform(1, 8));
      case 2: {  // halves at a decimal: d.ddd5 with the 5 at decimal 1..15
        const int k = uniform(1, 15);
        const long double base = static_cast<long double>(bits() >> uniform(30, 63)) / std::pow(10.0L, k - 1);
        return sign() * (base + 5 / std::pow(10.0L, k));
      }
      case 3: {  // runs of nines that carry, at every magnitude around the switches
        const int nines = uniform(1, 18);
        const long double run = 1 - std::pow(10.0L, -nines);
        return sign() * run * std::pow(10.0L, uniform(-8, 18));
      }
      case 4: {  // any double bit pattern (subnormals and huge values included)
        double d;
        std::uint64_t b = bits();
        std::memcpy(&d, &b, sizeof d);
        return std::isfinite(d) ? d : 0;
      }
      case 5:  // beyond a double's range, and near its ends
        return sign() * std::pow(10.0L, uniform(-330, 330)) * (1 + unit());
      default:  // random significands over the whole written range
        return sign() * unit() * std::pow(10.0L, uniform(-20, 22));
    }
  }

  std::uint64_t bits() { return rng_(); }
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  long double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  long double sign() { return (rng_() & 1) != 0 ? -1 : 1; }

 private:
  std::mt19937_64 rng_;
};

constexpr int kKinds = 7;

TEST(Number_Texts, MatchTheFormerRoutinesOnMillionsOfValues) {
  Value_Source source(20240315);
  int mismatches = 0;
  for (int i = 0; i < 2100000 && mismatches < 20; ++i) {
    const long double v = source.next(i % kKinds);
    const std::string text = Num2Text(v);
    if (text != number_ref::Num2Text(v)) {
      ++mismatches;
      ADD_FAILURE() << "Num2Text of " << static_cast<double>(v) << ": " << text << " against "
                    << number_ref::Num2Text(v);
    }
    // Every decimals setting the rounding takes, on a share of the values.
    if (i % 3 == 0) {
      const int decimals = source.uniform(-1, 18);
      const long double rounded = Round_Num(v, decimals);
      const long double expected = number_ref::Round_Num(v, decimals);
      if (!(rounded == expected || (std::isnan(rounded) && std::isnan(expected)))) {
        ++mismatches;
        ADD_FAILURE() << "Round_Num of " << static_cast<double>(v) << " to " << decimals;
      }
      if (Num2Text_Decimals(v, decimals) != number_ref::Num2Text_Decimals(v, decimals)) {
        ++mismatches;
        ADD_FAILURE() << "Num2Text_Decimals of " << static_cast<double>(v) << " to " << decimals << ": "
                      << Num2Text_Decimals(v, decimals) << " against "
                      << number_ref::Num2Text_Decimals(v, decimals);
      }
    }
  }
}

TEST(Number_Texts, EdgeValuesMatchTheFormerRoutines) {
  const long double max_double = std::numeric_limits<double>::max();
  const std::vector<long double> values = {
      0.0L, -0.0L, 1e15L - 1, 1e15L, -1e15L + 1, 1e15L + 1, 999999999999999.5L, 0.0001L, 0.00009999999999999999L,
      0.000099999999999999995L, 1e-4L - 1e-20L, 0.5L, -0.5L, 2.675L, 1.005L, 0.125L, 0.1L + 0.2L, 1e-15L, 5e-16L,
      4.9999999999999999e-16L, max_double, -max_double, std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(), 1e400L, -1e-400L, 9007199254740993.0L, 5 + 1e-17L,
      std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN()};
  for (const long double v : values) {
    EXPECT_EQ(Num2Text(v), number_ref::Num2Text(v)) << static_cast<double>(v);
    EXPECT_EQ(Num2Int(v), Text2Int(number_ref::Num2Text(v))) << static_cast<double>(v);
    for (int decimals = -1; decimals <= 18; ++decimals) {
      EXPECT_EQ(Num2Text_Decimals(v, decimals), number_ref::Num2Text_Decimals(v, decimals))
          << static_cast<double>(v) << " to " << decimals;
      const long double rounded = Round_Num(v, decimals);
      const long double expected = number_ref::Round_Num(v, decimals);
      EXPECT_TRUE(rounded == expected || (std::isnan(rounded) && std::isnan(expected)))
          << static_cast<double>(v) << " to " << decimals;
      EXPECT_EQ(std::signbit(rounded), std::signbit(expected)) << static_cast<double>(v) << " to " << decimals;
    }
  }
}

// A number text handed on as it stands must be exactly what reading and
// writing it again gives: checked on the written texts of random values,
// on texts near the accepted form, and on random strings of number bytes.
TEST(Number_Texts, TextsAreHandedOnOnlyWhenWritingThemAgainGivesTheSame) {
  const std::vector<std::string> near = {
      "", "0", "-0", "0.0", "-0.5", "00", "007", "1.50", "1.", ".5", "+5", " 5", "5 ", "1,234", "1E5", "1e5",
      "0.0001", "0.00012", "0.00001", "0.000010000000000", "0.000000000000000", "-0.000000000000000",
      "999999999999999", "9999999999999999", "100000000000000.5", "12345678901234.5", "1234567890123.45",
      "0.123456789012345", "0.1234567890123456", "0.000123456789012345", "0.0001234567890123456", "-1E20",
      "1E400", "abc", "--1", "1..2", "1.2.3", "-", "."};
  for (const std::string& t : near) EXPECT_EQ(Num2Text_Of_Text(t), Num2Text(Text2Num(t))) << '"' << t << '"';

  Value_Source source(99);
  static constexpr char kBytes[] = "0123456789000.-E ";
  for (int i = 0; i < 600000; ++i) {
    std::string t;
    if (i % 2 == 0) {
      t = number_ref::Num2Text(source.next(i / 2 % kKinds));
    } else {
      const int length = source.uniform(1, 18);
      for (int k = 0; k < length; ++k) t += kBytes[source.uniform(0, sizeof kBytes - 2)];
    }
    ASSERT_EQ(Num2Text_Of_Text(t), number_ref::Num2Text(Text2Num(t))) << '"' << t << '"';
  }
}

TEST(Number_Texts, ZeroPaddedIntegersMatchTheFormerRoutine) {
  Value_Source source(7);
  const std::vector<int> edges = {0, 1, -1, 9, 10, -10, std::numeric_limits<int>::max(),
                                  std::numeric_limits<int>::min()};
  for (const int v : edges)
    for (int width = -1; width <= 12; ++width)
      EXPECT_EQ(Int2Text_Zero_Pad(v, width), number_ref::Int2Text_Zero_Pad(v, width)) << v << " " << width;
  for (int i = 0; i < 300000; ++i) {
    const int v = static_cast<int>(source.bits() >> source.uniform(32, 63)) * (i % 2 == 0 ? 1 : -1);
    const int width = source.uniform(0, 12);
    ASSERT_EQ(Int2Text_Zero_Pad(v, width), number_ref::Int2Text_Zero_Pad(v, width)) << v << " " << width;
    ASSERT_EQ(Num2Int(v + 0.25L * (i % 4)), Text2Int(number_ref::Num2Text(v + 0.25L * (i % 4))));
  }
}

}  // namespace
}  // namespace vdo
