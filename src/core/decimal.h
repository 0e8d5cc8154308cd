// Money: the decimal type every amount, price, quantity, BP, BV and weight is
// summed and compared in.
//
// A Decimal is a signed 64-bit count of millionths, so 0.10 * 3 is exactly
// 0.30 and a column of ten thousand amounts sums to the cent. Its range is
// plus or minus one trillion units (10^18 millionths, inclusive): any sum of
// two values in range still fits the 64-bit count, so a result outside the
// range is found before it can wrap, and rounding never leaves the range.
//
// Rules every routine keeps:
// - Nothing wraps and nothing throws: a result outside the range, a division
//   by zero or a text that is no number answers kErr_Invalid_Data and leaves
//   the output untouched.
// - Rounding is half away from zero on the decimal digits themselves (2.675
//   gives 2.68, 1.005 gives 1.01, -0.125 gives -0.13), never on a binary
//   approximation.
// - The text form is the system's one number text (Num2Text's shape: "."
//   as decimal point, no grouping, no trailing zeros); a stored number
//   (long double) enters through its 15-significant-digit text, so 0.1 + 0.2
//   read from a double column is 0.3.
// - Comparison is exact: two amounts are equal when their millionths are.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdo {

class Decimal {
 public:
  static constexpr int kScale = 6;                            // decimals held
  static constexpr std::int64_t kOne = 1'000'000;             // millionths of 1
  static constexpr std::int64_t kMax = 1'000'000'000'000'000'000;  // 10^18 millionths

  constexpr Decimal() = default;
  // A count of millionths; the caller keeps it within kMax.
  static constexpr Decimal From_Millionths(std::int64_t millionths) { return Decimal(millionths); }
  // A whole number of units: every int fits.
  static constexpr Decimal Of_Int(int units) { return Decimal(static_cast<std::int64_t>(units) * kOne); }

  constexpr std::int64_t Millionths() const { return m_; }
  constexpr bool Is_Zero() const { return m_ == 0; }
  // -1, 0 or +1.
  constexpr int Sign() const { return (m_ > 0) - (m_ < 0); }
  constexpr Decimal operator-() const { return Decimal(-m_); }

  friend constexpr bool operator==(Decimal, Decimal) = default;
  friend constexpr std::strong_ordering operator<=>(Decimal, Decimal) = default;

 private:
  constexpr explicit Decimal(std::int64_t m) : m_(m) {}
  std::int64_t m_ = 0;
};

// ---- Text and stored numbers ----------------------------------------------

// Reads a number text: blanks around it are ignored, then an optional sign,
// digits with at most one "." and an optional exponent ("E"/"e", optional
// sign, digits). Decimals beyond the sixth are rounded half away from zero.
// An empty or blank text reads as 0 (a number field never filled). 0, or
// kErr_Invalid_Data for any other text ("1,5", "12a", "1.2.3", "-") and for
// a value outside the range.
int Text2Dec(std::string_view text, Decimal& out);
// The exact text: no trailing zeros, "0" for zero ("12.5", "-0.000001").
std::string Dec2Text(Decimal value);
// The text with exactly the given decimals (0 to 6) after rounding half away
// from zero ("5.00", "-0.13"); 0 decimals give no point.
std::string Dec2Text_Decimals(Decimal value, int decimals);
// A stored number through its 15-significant-digit text (Num2Text). 0, or
// kErr_Invalid_Data for infinity, NaN or a value outside the range.
int Num2Dec(long double value, Decimal& out);
// The value as a stored number: Text2Num of Dec2Text.
long double Dec2Num(Decimal value);

// ---- Arithmetic ------------------------------------------------------------
// Each answers 0, or kErr_Invalid_Data when the result leaves the range (and
// for a division by zero); `out` is written only on success and may be one
// of the operands.

int Dec_Add(Decimal a, Decimal b, Decimal& out);
int Dec_Sub(Decimal a, Decimal b, Decimal& out);
// a * b rounded half away from zero to `decimals` (0 to 6).
int Dec_Mul(Decimal a, Decimal b, int decimals, Decimal& out);
// a / b rounded half away from zero to `decimals` (0 to 6).
int Dec_Div(Decimal a, Decimal b, int decimals, Decimal& out);
// a * b / c from the exact product, rounded once half away from zero to
// `decimals` (0 to 6): a share of an amount (a line's part of an invoice's
// discount) without the error of a rounded ratio.
int Dec_Mul_Div(Decimal a, Decimal b, Decimal c, int decimals, Decimal& out);

// The whole number of times b goes into a (the integer part of a / b); 0
// when either is not above 0. Exact: 0.3 goes into 0.9 three times.
int Div_Int(Decimal a, Decimal b);

// Rounded half away from zero / truncated toward zero to `decimals`;
// decimals of 6 or more, or below 0, give the value unchanged. Always in range.
Decimal Dec_Round(Decimal value, int decimals);
Decimal Dec_Trunc(Decimal value, int decimals);

// A running total that keeps the first failure: add every amount, then read
// Status() once. Once failed, further adds change nothing.
class Dec_Sum {
 public:
  void Add(Decimal value);
  void Add_Num(long double value);
  Decimal Total() const { return total_; }
  int Status() const { return status_; }

 private:
  Decimal total_;
  int status_ = 0;
};

}  // namespace vdo
