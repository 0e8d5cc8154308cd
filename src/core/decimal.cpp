// Money: the decimal type. Products and quotients are formed in 128 bits,
// where the full 12-decimal product of two values in range always fits,
// and rounded once to the result's decimals.
#include "core/decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/number.h"
#include "core/status.h"

namespace vdo {

namespace {

using i128 = __int128;

// Entry k is 10 to the power k. The highest index used is 12, by `Dec_Mul` for 0 decimals, so
// decimals must be clamped before they index this table.
constexpr std::int64_t kPow10[] = {1,         10,         100,         1000,         10000,
                                   100000,    1000000,    10000000,    100000000,    1000000000,
                                   10000000000, 100000000000, 1000000000000};

// Takes 128 bits so that the test comes before the cast to 64 bits, which could otherwise hide an
// overflow. The limits are symmetric, so negating a value in range keeps it in range.
bool in_range(i128 m) { return m <= Decimal::kMax && m >= -Decimal::kMax; }

// n / d rounded half away from zero; d > 0.
i128 div_round(i128 n, i128 d) {
  // Division truncates toward zero and the remainder takes the sign of n: -7 / 2 gives q = -3 and
  // r = -1; twice 1 reaches 2, so the result is -4.
  i128 q = n / d;
  const i128 r = n % d;
  const i128 twice = (r < 0 ? -r : r) * 2;
  // The direction comes from n because q may be 0 and carry no sign: -1 / 2 must become -1.
  if (twice >= d) q += n < 0 ? -1 : 1;
  return q;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int clamp_decimals(int decimals) { return decimals < 0 ? 0 : decimals > Decimal::kScale ? Decimal::kScale : decimals; }

}  // namespace

// Works on the digits alone, without binary floating point: "2.675" gives the digits 2675 with
// whole = 1, so 7 digits are kept and m is 2675000.
int Text2Dec(std::string_view text, Decimal& out) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) {
    out = Decimal();
    return 0;
  }
  std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  // The text is not empty here, so s[0] exists. A lone sign uses up the text and fails below for
  // want of a digit.
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  // Significant digits without leading zeros, and how many of them stand
  // before the point.
  std::string digits;
  // May go below 0: "0.05" gives the digits "5" and whole = -1, that is 0.5 * 10^-1.
  int whole = 0;
  bool any_digit = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (is_digit(c)) {
      any_digit = true;
      if (digits.empty() && c == '0') {
        if (point) --whole;  // a zero right of the point moves the first digit down
        continue;
      }
      digits += c;
      if (!point) ++whole;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // `digits` cannot answer this, since it is empty for a valid "0" as well as for "." or "-".
  if (!any_digit) return kErr_Invalid_Data;
  long exponent = 0;
  if (i < s.size()) {
    if (s[i] != 'E' && s[i] != 'e') return kErr_Invalid_Data;
    ++i;
    bool exp_negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) exp_negative = s[i++] == '-';
    if (i == s.size()) return kErr_Invalid_Data;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return kErr_Invalid_Data;
      // Stops growing once it reaches 100000, so a long exponent cannot overflow; the remaining
      // characters are still checked as digits.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  // Zero is settled before the size test, which would refuse "0E99", but after the exponent is
  // checked, so "0E" still fails.
  if (digits.empty()) {
    out = Decimal();
    return 0;
  }
  // value = 0.DIGITS * 10^(whole + exponent); millionths keep whole + exponent + 6 digits.
  const long keep = whole + exponent + Decimal::kScale;
  // The first digit is not zero, so more than 19 digits always exceed kMax. This also bounds the
  // loop and m. One trillion keeps exactly 19 and passes.
  if (keep > 19) return kErr_Invalid_Data;
  i128 m = 0;
  for (long k = 0; k < keep; ++k) m = m * 10 + (k < static_cast<long>(digits.size()) ? digits[k] - '0' : 0);
  // The first dropped digit decides the rounding. With keep = 0, "0.0000005" has no kept digit but
  // still rounds up to one millionth; a negative keep leaves 0.
  if (keep >= 0 && keep < static_cast<long>(digits.size()) && digits[keep] >= '5') ++m;
  if (!in_range(m)) return kErr_Invalid_Data;
  // The sign is applied after rounding the magnitude, which makes halves go away from zero on both
  // sides.
  out = Decimal::From_Millionths(static_cast<std::int64_t>(negative ? -m : m));
  return 0;
}

std::string Dec2Text(Decimal value) {
  // Six decimals guarantee a point, which stops the stripping of zeros: "10.000000" becomes "10."
  // and then "10", not "1".
  std::string text = Dec2Text_Decimals(value, Decimal::kScale);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Dec2Text_Decimals(Decimal value, int decimals) {
  decimals = clamp_decimals(decimals);
  // Rounding comes before the sign is read, so -0.004 with 2 decimals prints "0.00" without a
  // minus.
  const std::int64_t m = Dec_Round(value, decimals).Millionths();
  // Negates as unsigned, because the lowest 64-bit value has no positive signed counterpart.
  const std::uint64_t magnitude = m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
  std::string text = m < 0 ? "-" : "";
  text += std::to_string(magnitude / Decimal::kOne);
  if (decimals > 0) {
    // Adding kOne keeps the leading zeros: 50000 millionths become "1050000", and without the
    // first character "050000".
    std::string fraction = std::to_string(magnitude % Decimal::kOne + Decimal::kOne).substr(1);
    text += '.';
    text += fraction.substr(0, static_cast<std::size_t>(decimals));
  }
  return text;
}

int Num2Dec(long double value, Decimal& out) {
  if (!std::isfinite(value)) return kErr_Invalid_Data;
  return Text2Dec(Num2Text(value), out);
}

long double Dec2Num(Decimal value) { return Text2Num(Dec2Text(value)); }

int Dec_Add(Decimal a, Decimal b, Decimal& out) {
  const i128 m = static_cast<i128>(a.Millionths()) + b.Millionths();
  if (!in_range(m)) return kErr_Invalid_Data;
  out = Decimal::From_Millionths(static_cast<std::int64_t>(m));
  return 0;
}

// The negated b stays in range because the limits are symmetric, so only the sum needs checking.
int Dec_Sub(Decimal a, Decimal b, Decimal& out) { return Dec_Add(a, -b, out); }

int Dec_Mul(Decimal a, Decimal b, int decimals, Decimal& out) {
  decimals = clamp_decimals(decimals);
  // The exact product holds 12 decimals; round it once to the result's.
  const i128 product = static_cast<i128>(a.Millionths()) * b.Millionths();
  // For 1.5 * 0.35 at 2 decimals the product 525000000000 over 10^10 rounds from 52.5 to 53, and
  // times 10^4 gives 530000, or 0.53.
  const i128 m = div_round(product, kPow10[12 - decimals]) * kPow10[Decimal::kScale - decimals];
  if (!in_range(m)) return kErr_Invalid_Data;
  out = Decimal::From_Millionths(static_cast<std::int64_t>(m));
  return 0;
}

int Dec_Div(Decimal a, Decimal b, int decimals, Decimal& out) {
  if (b.Is_Zero()) return kErr_Invalid_Data;
  decimals = clamp_decimals(decimals);
  // The millionths of a and b cancel out, so n / d counts units of the last wanted decimal: 2 / 3
  // at 2 decimals is 66.67, rounded to 67.
  i128 n = static_cast<i128>(a.Millionths()) * kPow10[decimals];
  i128 d = b.Millionths();
  // `div_round` needs a positive divisor; flipping both signs leaves the quotient as it was.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const i128 m = div_round(n, d) * kPow10[Decimal::kScale - decimals];
  if (!in_range(m)) return kErr_Invalid_Data;
  out = Decimal::From_Millionths(static_cast<std::int64_t>(m));
  return 0;
}

int Dec_Mul_Div(Decimal a, Decimal b, Decimal c, int decimals, Decimal& out) {
  if (c.Is_Zero()) return kErr_Invalid_Data;
  decimals = clamp_decimals(decimals);
  // Both factors are within 10^18 millionths, so their product (at most
  // 10^36) fits the 128-bit count; scaled back by 10^6 / c at the end.
  i128 n = static_cast<i128>(a.Millionths()) * b.Millionths();
  // The power put into d is multiplied back after rounding. For 10 * 1 / 3 at 2 decimals, 10^13
  // over 3 * 10^10 rounds to 333, which becomes 3330000, or 3.33.
  i128 d = static_cast<i128>(c.Millionths()) * kPow10[Decimal::kScale - decimals];
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const i128 m = div_round(n, d) * kPow10[Decimal::kScale - decimals];
  if (!in_range(m)) return kErr_Invalid_Data;
  out = Decimal::From_Millionths(static_cast<std::int64_t>(m));
  return 0;
}

Decimal Dec_Round(Decimal value, int decimals) {
  if (decimals < 0 || decimals >= Decimal::kScale) return value;
  const std::int64_t unit = kPow10[Decimal::kScale - decimals];
  // kMax is a multiple of each unit used here, so rounding a value in range cannot pass it.
  return Decimal::From_Millionths(static_cast<std::int64_t>(div_round(value.Millionths(), unit) * unit));
}

int Div_Int(Decimal a, Decimal b) {
  // Also keeps a zero b away from the division; the answer is then 0 and not an error.
  if (a.Sign() <= 0 || b.Sign() <= 0) return 0;
  const std::int64_t times = a.Millionths() / b.Millionths();
  // A tiny b can give more than an int holds: 1000000 over 0.000001 is 10^12, which is cut to the
  // largest int.
  return times > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(times);
}

Decimal Dec_Trunc(Decimal value, int decimals) {
  if (decimals < 0 || decimals >= Decimal::kScale) return value;
  const std::int64_t unit = kPow10[Decimal::kScale - decimals];
  // Integer division drops the rest toward zero: -1.239 at 2 decimals gives -123 units, or -1.23.
  return Decimal::From_Millionths(value.Millionths() / unit * unit);
}

void Dec_Sum::Add(Decimal value) {
  // `Dec_Add` writes its output only on success, so after a failure total_ still holds the last
  // good sum.
  if (status_ == 0) status_ = Dec_Add(total_, value, total_);
}

void Dec_Sum::Add_Num(long double value) {
  if (status_ != 0) return;
  Decimal d;
  status_ = Num2Dec(value, d);
  if (status_ == 0) Add(d);
}

}  // namespace vdo
