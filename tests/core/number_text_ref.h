// The number texts as they were written before the fast path: a decimal
// digit string in a std::string, rounded and formatted step by step. Kept
// only to check the library's routines against, value for value.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "core/number.h"
#include "core/text.h"

namespace vdo::number_ref {

// The value is 0.digits times ten to the power point, so 12.5 is "125" with point 2 and 0.05 is
// "5" with point -1. Empty digits mean zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

inline void drop_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Needs a finite value, which Num2Text and Round_Num check first. Anything a double can hold is
// narrowed to double before its 18 digits are taken.
inline Decimal expand18(long double value) {
  Decimal d;
  char buf[64];
  std::to_chars_result r;
  const double as_double = static_cast<double>(value);
  if (std::isfinite(as_double)) {
    // Negative zero, and values too small for a double, end here as a zero without a sign.
    if (as_double == 0.0) return d;
    r = std::to_chars(buf, buf + sizeof buf, as_double, std::chars_format::scientific, 17);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 17);
  }
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  std::string_view exp_text = text.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  d.point = exponent + 1;
  drop_trailing_zeros(d);
  return d;
}

// Rounds halves away from zero, looking only at the first dropped digit.
inline void round_digits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value lies more than one place below the last kept digit: 0.004 to one decimal has keep -1
  // and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      // All kept digits were nines, or none were kept: 9.99 to two digits turns "99" into "00",
      // then "100" with point 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  drop_trailing_zeros(d);
}

inline void round_decimals(Decimal& d, int decimals) {
  if (d.digits.empty()) return;
  round_digits(d, d.point + decimals);
}

// Negative decimals write just the digits there are; otherwise the fraction is padded or cut to
// that length.
inline std::string fixed_text(const Decimal& d, int decimals) {
  std::string out;
  if (d.negative && !d.digits.empty()) out += '-';
  const int size = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.point; ++i) out += i < size ? d.digits[static_cast<std::size_t>(i)] : '0';
  }
  std::string fraction;
  // A negative point supplies the zeros after the dot: 0.05 starts at i = -1 and gives "05".
  for (int i = d.point; i < size; ++i) fraction += i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)];
  if (decimals >= 0) fraction.resize(static_cast<std::size_t>(decimals), '0');
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

inline std::string exponent_text(const Decimal& d) {
  std::string out;
  if (d.negative) out += '-';
  out += d.digits[0];
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  out += "E" + std::to_string(d.point - 1);
  return out;
}

inline std::string Num2Text(long double value) {
  if (!std::isfinite(value)) return "0";
  const Decimal exact = expand18(value);
  if (exact.digits.empty()) return "0";
  Decimal general = exact;
  round_digits(general, 15);
  if (general.point >= -3 && general.point <= 15) return fixed_text(general, -1);
  if (general.point > 15) return exponent_text(general);
  // Starts again from the unrounded digits, so the value is not rounded twice; 0.00001 becomes
  // "0.000010000000000".
  Decimal fixed = exact;
  round_decimals(fixed, 15);
  return fixed_text(fixed, 15);
}

inline long double Round_Num(long double value, int decimals) {
  // Comes before the finite test, so infinity and NaN pass through unchanged here.
  if (decimals < 0) return value;
  if (!std::isfinite(value)) return 0;
  Decimal d = expand18(value);
  round_decimals(d, decimals);
  return vdo::Text2Num(fixed_text(d, -1));
}

inline std::string Num2Text_Decimals(long double value, int decimals) {
  std::string text = Num2Text(Round_Num(value, decimals));
  const std::size_t point = text.find('.');
  if (decimals > 0) {
    if (point == std::string::npos) {
      text += '.';
      text.append(static_cast<std::size_t>(decimals), '0');
    } else {
      text.resize(point + 1 + static_cast<std::size_t>(decimals), '0');
    }
  } else if (point != std::string::npos) {
    // With negative decimals nothing was rounded, so the fraction is simply cut: 2.7 gives "2".
    text.resize(point);
  }
  return text;
}

inline std::string Int2Text_Zero_Pad(int value, int width) { return vdo::Pad_Left(Num2Text(value), '0', width); }

}  // namespace vdo::number_ref
