// Numbers and truth values: the one text form of numbers and the routines
// built on it.
//
// Writing and rounding work on a decimal digit string: the value as a double
// expanded to 18 significant digits (correctly rounded, locale-free through
// std::to_chars), then rounded half up in magnitude on that string. This is
// what keeps floating-point noise out of stored texts (0.1 + 0.2 writes
// "0.3") and what makes 2.675, stored just below the half, round down.
#include "core/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/text.h"

namespace vdo {

namespace {

// A finite value as sign, significant digits and decimal point position:
// value = (negative ? -1 : 1) * 0.DIGITS * 10^point. Zero has no digits.
// The digits live in the object: an 18-digit expansion plus one carry digit
// never needs more, so writing a number allocates only its text.
struct DigitString {
  bool negative = false;
  char digits[24];  // no leading zeros; trailing zeros dropped
  int size = 0;
  int point = 0;
};

void drop_trailing_zeros(DigitString& d) {
  while (d.size > 0 && d.digits[d.size - 1] == '0') --d.size;
  if (d.size == 0) d.point = 0;
}

// Reads the scientific text [-]D[.DDD]e(+|-)X that std::to_chars writes.
DigitString read_scientific(const char* p, const char* end) {
  DigitString d;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits[d.size++] = *p;
  ++p;
  if (*p == '+') ++p;
  int exponent = 0;
  std::from_chars(p, end, exponent);
  d.point = exponent + 1;
  drop_trailing_zeros(d);
  return d;
}

// The 18-significant-digit expansion of the value as a double; a value a
// double cannot hold is expanded as the long double. Expects a finite value.
DigitString expand18(long double value) {
  char buf[64];
  std::to_chars_result r;
  const double as_double = static_cast<double>(value);
  if (std::isfinite(as_double)) {
    if (as_double == 0.0) return DigitString{};
    r = std::to_chars(buf, buf + sizeof buf, as_double, std::chars_format::scientific, 17);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 17);
  }
  return read_scientific(buf, r.ptr);
}

// The shortest digits that read back as the double. When they are at most
// 15, they are also what rounding the 18-digit expansion to 15 digits
// gives: both lie within half a unit of the double's last bit of its value,
// which is far less than half a unit of the 15th digit, so the rounding
// cannot land anywhere else. Expects a finite, nonzero double.
DigitString shortest(double value) {
  char buf[40];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return read_scientific(buf, r.ptr);
}

// Keeps the first `keep` digits, rounding half up in magnitude on the digit
// that follows. A `keep` of 0 or less rounds against the first digit.
void round_digits(DigitString& d, int keep) {
  if (keep >= d.size) return;
  if (keep < 0) {
    d.size = 0;
    d.point = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.size = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[i];
    } else {
      std::memmove(d.digits + 1, d.digits, static_cast<std::size_t>(d.size));
      d.digits[0] = '1';
      ++d.size;
      ++d.point;
    }
  }
  drop_trailing_zeros(d);
}

void round_significant(DigitString& d, int significant) { round_digits(d, significant); }

void round_decimals(DigitString& d, int decimals) {
  // The digit at decimal N is index point + N - 1 of the digit string.
  if (d.size == 0) return;
  round_digits(d, d.point + decimals);
}

// Fixed notation: the integer part, then "." and the decimals when there
// are any; exactly `decimals` decimals when `decimals` >= 0. No sign for a
// value whose digits are all zero.
std::string fixed_text(const DigitString& d, int decimals) {
  const int whole = d.point > 0 ? d.point : 1;
  const int written = d.size > d.point ? d.size - d.point : 0;  // decimals the digits reach
  const int fraction = decimals >= 0 ? decimals : written;
  std::string out;
  out.reserve(static_cast<std::size_t>(1 + whole + 1 + fraction));
  if (d.negative && d.size > 0) out += '-';
  if (d.point <= 0) {
    out += '0';
  } else if (d.point <= d.size) {
    out.append(d.digits, static_cast<std::size_t>(d.point));
  } else {
    out.append(d.digits, static_cast<std::size_t>(d.size));
    out.append(static_cast<std::size_t>(d.point - d.size), '0');
  }
  if (fraction > 0) {
    out += '.';
    for (int i = d.point, n = 0; n < fraction; ++i, ++n) out += i >= 0 && i < d.size ? d.digits[i] : '0';
  }
  return out;
}

// Exponent notation: "1.5E20", "-2E-7" (never "+" in the exponent, which
// Is_Num_Text does not accept).
std::string exponent_text(const DigitString& d) {
  char buf[48];
  char* p = buf;
  if (d.negative) *p++ = '-';
  *p++ = d.digits[0];
  if (d.size > 1) {
    *p++ = '.';
    std::memcpy(p, d.digits + 1, static_cast<std::size_t>(d.size - 1));
    p += d.size - 1;
  }
  *p++ = 'E';
  p = std::to_chars(p, buf + sizeof buf, d.point - 1).ptr;
  return std::string(buf, p);
}

// Whether a double is a whole number of at most 15 digits: such a value is
// its own 15-significant-digit text, and every routine
// that works on the digit expansion can take it as it stands.
bool small_whole(double value) { return std::fabs(value) < 1e15 && value == std::trunc(value); }

// The text of a double that is a whole number of at most 15 digits scaled
// down by a power of ten (1234.5, -0.25, 19.99), the form of nearly every
// amount and quantity. When the double times 10^k rounds to a whole number
// N below 10^15, the double lies within a unit of its last bit of
// N / 10^k, far less than half a unit of the 15th significant digit, so
// N / 10^k is what rounding to 15 digits gives. False when no such N is
// found or the value lies below 0.0001; the caller then expands the digits.
bool scaled_whole_text(double value, std::string& out) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  const double magnitude = std::fabs(value);
  for (int k = 1; k <= 17; ++k) {
    const double scaled = magnitude * kPowers[k];
    if (scaled >= 1e15) return false;
    if (scaled != std::trunc(scaled)) continue;
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
    int count = static_cast<int>(end - digits);
    int decimals = k;
    while (decimals > 0 && digits[count - 1] == '0') {  // k was more than the value needs
      --count;
      --decimals;
    }
    const int point = count - decimals;  // position of the point after the first digit
    if (point < -3) return false;
    out.clear();
    if (value < 0) out += '-';
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out.append(digits, static_cast<std::size_t>(count));
    } else {
      out.append(digits, static_cast<std::size_t>(point));
      if (decimals > 0) {
        out += '.';
        out.append(digits + point, static_cast<std::size_t>(decimals));
      }
    }
    return true;
  }
  return false;
}

std::string integer_text(long long value) {
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

// Truncation toward zero held to the 32-bit range; NaN gives 0.
int clamp_to_int(long double value) {
  if (std::isnan(value)) return 0;
  const long double whole = std::trunc(value);
  if (whole >= static_cast<long double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (whole <= static_cast<long double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  for (const char c : text)
    if (!is_digit(c)) return false;
  return true;
}

// The number written by `digits` ("0" to "9" only; "" reads as 0) plus n, as
// decimal digits without leading zeros ("0" for zero). Exact at any length,
// where a long double keeps only 18 or so digits. nullopt when the sum is
// negative.
std::optional<std::string> add_to_digit_text(std::string_view digits, long long n) {
  const std::size_t first = digits.find_first_not_of('0');
  std::string sum(first == std::string_view::npos ? std::string_view() : digits.substr(first));
  if (n >= 0) {
    unsigned long long carry = static_cast<unsigned long long>(n);
    for (std::size_t i = sum.size(); i-- > 0 && carry != 0;) {
      const unsigned long long v = static_cast<unsigned long long>(sum[i] - '0') + carry;
      sum[i] = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    std::string head;
    for (; carry != 0; carry /= 10) head.insert(head.begin(), static_cast<char>('0' + carry % 10));
    sum.insert(0, head);
  } else {
    unsigned long long borrow = 0ULL - static_cast<unsigned long long>(n);
    for (std::size_t i = sum.size(); i-- > 0 && borrow != 0;) {
      const unsigned long long d = static_cast<unsigned long long>(sum[i] - '0');
      const unsigned long long take = borrow % 10;
      borrow /= 10;
      if (d >= take) {
        sum[i] = static_cast<char>('0' + (d - take));
      } else {
        sum[i] = static_cast<char>('0' + (d + 10 - take));
        ++borrow;
      }
    }
    if (borrow != 0) return std::nullopt;
    const std::size_t lead = sum.find_first_not_of('0');
    sum.erase(0, lead == std::string::npos ? sum.size() : lead);
  }
  if (sum.empty()) sum = "0";
  return sum;
}

// True when `text` is an optional sign, digits with at most one "." (at
// least one digit in all), and an optional exponent: "E"/"e", an optional
// sign, one or more digits.
// A plain decimal ("-12.50": a sign, digits, and a point with digits after
// it; no blanks) read without the general reader: its digits as a whole
// number and the power of ten of its decimals are both exact in a long
// double, so one division rounds once, to the value strtold gives, at a
// fraction of strtold's cost. Values this short lie inside a double's
// normal range, as the general reader requires. False for any other text,
// which the general reader takes.
bool read_plain_decimal(std::string_view text, long double& value) {
  // Whole numbers exactly representable in the mantissa: 19 digits with a
  // 64-bit one, 15 where a long double is a double.
  constexpr int kMax_Digits = std::numeric_limits<long double>::digits >= 64 ? 19 : 15;
  static constexpr long double kPow10[20] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                             1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  const std::size_t first = i;
  for (; i < text.size() && is_digit(text[i]); ++i, ++digits) whole = whole * 10 + (text[i] - '0');
  if (i == first) return false;
  if (i < text.size()) {
    if (text[i] != '.') return false;
    const std::size_t point = ++i;
    for (; i < text.size() && is_digit(text[i]); ++i, ++digits, ++decimals) whole = whole * 10 + (text[i] - '0');
    if (i == point || i != text.size()) return false;
  }
  if (digits > kMax_Digits) return false;
  long double v = static_cast<long double>(whole);
  if (decimals > 0) v /= kPow10[decimals];
  value = negative ? -v : v;
  return true;
}

bool is_float_syntax(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int mantissa_digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      ++mantissa_digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mantissa_digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'E' && text[i] != 'e') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

}  // namespace

// ---- Truth values ---------------------------------------------------------

T_Logic Bool2Logic(bool value) { return value ? kLogicTrue : kLogicFalse; }
T_Logic Boolean2Logic(bool value) { return Bool2Logic(value); }
std::string Bool2Text(bool value) { return std::string(1, Bool2Logic(value)); }
bool Logic2Bool(T_Logic value) { return value == kLogicTrue; }
bool Logic2Boolean(T_Logic value) { return Logic2Bool(value); }
std::string Logic2Text(char value) { return std::string(1, value); }
T_Logic Num2Logic(long double value) { return value == 0 ? kLogicFalse : kLogicTrue; }
T_Logic Number2Logic(long double value) { return Num2Logic(value); }
long double Logic2Num(T_Logic value) { return value == kLogicFalse ? 0 : 1; }
long double Logic2Number(T_Logic value) { return Logic2Num(value); }
bool Int2Bool(int value) { return value != 0; }

bool Text2Bool(std::string_view text) {
  // Text comparison is on unsigned bytes.
  return !Trim_Text(text).empty() && text > std::string_view("0");
}

T_Logic Text2Logic(std::string_view text) { return Bool2Logic(Text2Bool(text)); }
T_Logic Not_Logic(T_Logic value) { return value == kLogicTrue ? kLogicFalse : kLogicTrue; }

T_Logic And_Logic(T_Logic a, T_Logic b) {
  return Bool2Logic(a == kLogicTrue && b == kLogicTrue);
}

T_Logic Or_Logic(T_Logic a, T_Logic b) {
  return Bool2Logic(!(a == kLogicFalse && b == kLogicFalse));
}

// ---- Number and text ------------------------------------------------------

long double Text2Num(std::string_view text) {
  if (long double value; read_plain_decimal(text, value)) return value;
  const std::string cleaned = Trim_Left_Char(Remove_Blanks(text), "0");
  if (cleaned.empty() || !is_float_syntax(cleaned)) return 0;
  std::string_view number = cleaned;
  if (number.front() == '+') number.remove_prefix(1);
  long double value = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value,
                                 std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return 0;
  // Numbers are stored and computed as doubles: a value that would become
  // infinite, subnormal or zero as a double lies outside the range and is a
  // failed read, not a huge or vanishing number.
  if (value != 0 && !std::isnormal(static_cast<double>(value))) return 0;
  return value;
}

long double Text2Float(std::string_view text) { return Text2Num(text); }
int Text2Int(std::string_view text) { return clamp_to_int(Text2Num(text)); }
int Text2Integer(std::string_view text) { return Text2Int(text); }

std::string Num2Text(long double value) {
  if (!std::isfinite(value)) return "0";
  const double as_double = static_cast<double>(value);
  if (small_whole(as_double)) return integer_text(static_cast<long long>(as_double));
  if (std::string text; scaled_whole_text(as_double, text)) return text;
  if (std::isfinite(as_double)) {
    const DigitString digits = shortest(as_double);
    if (digits.size <= 15 && digits.point >= -3)
      return digits.point <= 15 ? fixed_text(digits, -1) : exponent_text(digits);
  }
  const DigitString exact = expand18(value);
  if (exact.size == 0) return "0";
  DigitString general = exact;
  round_significant(general, 15);
  if (general.point >= -3 && general.point <= 15) return fixed_text(general, -1);
  if (general.point > 15) return exponent_text(general);
  // Below 0.0001: fixed notation with 15 decimals, rounded from the full
  // expansion so no digit is rounded twice.
  DigitString fixed = exact;
  round_decimals(fixed, 15);
  return fixed_text(fixed, 15);
}

namespace {

// Whether the text is one Num2Text writes in fixed notation for a value
// from 0.0001 up to 10^15: an optional "-" (never on zero), a whole part
// without leading zeros, and a fraction without trailing zeros, at most 15
// significant digits and at most three zeros before the first digit of a
// value below 1. Such a text reads back as a double within a unit of its
// last bit of the decimal it writes, so Num2Text writes it again as it is.
bool is_written_num_text(std::string_view t) {
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++i;
  const std::size_t whole_begin = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  const std::size_t whole = i - whole_begin;
  if (whole == 0 || whole > 15) return false;
  const bool zero_whole = whole == 1 && t[whole_begin] == '0';
  if (!zero_whole && t[whole_begin] == '0') return false;
  if (i == t.size()) return !(negative && zero_whole);  // "0", "123", "-45"; never "-0"
  if (t[i] != '.') return false;
  const std::size_t fraction_begin = ++i;
  while (i < t.size() && is_digit(t[i])) ++i;
  const std::size_t fraction = i - fraction_begin;
  if (i != t.size() || fraction == 0 || t.back() == '0') return false;
  if (!zero_whole) return whole + fraction <= 15;
  std::size_t zeros = 0;
  while (t[fraction_begin + zeros] == '0') ++zeros;
  return zeros <= 3 && fraction - zeros <= 15;
}

}  // namespace

std::string Num2Text_Of_Text(std::string_view text) {
  if (is_written_num_text(text)) return std::string(text);
  return Num2Text(Text2Num(text));
}

std::string Float2Text(long double value) { return Num2Text(value); }
std::string Small_Int2Text(std::int8_t value) { return Num2Text(value); }
int Num2Int(long double value) {
  if (const double as_double = static_cast<double>(value); small_whole(as_double)) return clamp_to_int(as_double);
  return clamp_to_int(Text2Num(Num2Text(value)));
}

long double Round_Num(long double value, int decimals) {
  if (decimals < 0) return value;
  if (!std::isfinite(value)) return 0;
  if (const double as_double = static_cast<double>(value); small_whole(as_double))
    return as_double == 0 ? 0 : as_double;  // never -0
  DigitString d = expand18(value);
  round_decimals(d, decimals);
  // The rounded text read back as Text2Num reads it: its syntax is known
  // good, so only the range rule is left to apply.
  const std::string text = fixed_text(d, -1);
  long double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded, std::chars_format::general);
  if (rounded != 0 && !std::isnormal(static_cast<double>(rounded))) return 0;
  return rounded;
}

long double Round_Nonzero_Num(long double value, int decimals) {
  return value == 0 ? 0 : Round_Num(value, decimals);
}

bool Is_Equal_Rounded(long double a, long double b, int decimals) {
  return Round_Num(a, decimals) == Round_Num(b, decimals);
}

bool Equal_Num3(long double a, long double b) { return Is_Equal_Rounded(a, b, 3); }
bool Not_Equal_Num3(long double a, long double b) { return !Equal_Num3(a, b); }

std::string Num2Text_Decimals(long double value, int decimals) {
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
    text.resize(point);
  }
  return text;
}

long double Round_Num_By_Text(long double value, int decimals) {
  return Text2Num(Num2Text_Decimals(value, decimals));
}

std::string Set_Text_Decimals(std::string_view text, int decimals) {
  std::string number = Trim_Upper(text);
  if (number.empty() && decimals > 0) number = "0";
  const std::size_t point = number.find('.');
  const std::string whole = number.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : number.substr(point + 1);
  if (decimals <= 0) return whole;
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  return whole + "." + fraction;
}

std::string Format_Num_Decimals(long double value, int decimals, bool parentheses) {
  std::string text = Set_Text_Decimals(Num2Text(value), decimals);
  // The sign of the written text decides: a negative value too small to
  // show a digit is written without one.
  if (parentheses && !text.empty() && text.front() == '-') text = "(" + text.substr(1) + ")";
  return text;
}

std::string Format_Num_Thousands(long double value, int decimals, bool parentheses) {
  std::string text = Set_Text_Decimals(Num2Text(value), decimals);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string groups;
  while (whole.size() > 3) {
    groups = "," + whole.substr(whole.size() - 3) + groups;
    whole.resize(whole.size() - 3);
  }
  std::string result = whole + groups;
  if (point != std::string::npos) result += text.substr(point);
  if (negative) result = parentheses ? "(" + result + ")" : "-" + result;
  return result;
}

std::string Num2Text_Zero_Pad(long double value, int width) {
  return Pad_Left(Num2Text(value), '0', width);
}

std::string Int2Text_Zero_Pad(int value, int width) {
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  const int length = static_cast<int>(end - buf);
  std::string out;
  if (width > length) out.assign(static_cast<std::size_t>(width - length), '0');
  out.append(buf, static_cast<std::size_t>(end - buf));
  return out;
}
std::string Int2Text4(int value) { return Int2Text_Zero_Pad(value, 4); }
std::string Num2Text3(long double value) { return Num2Text_Zero_Pad(value, 3); }
std::string Pad3_Text(std::string_view text) { return Pad_Left(text, '0', 3); }

std::string Num_Text_Pad(std::string_view text, T_Logic pad, int width) {
  const std::string number = Num2Text(Text2Num(text));
  return pad == kLogicTrue ? Pad_Left(number, '0', width) : number;
}

std::string Next_Num_Text(std::string_view text, T_Logic pad, int width) {
  if (width <= 0) width = static_cast<int>(text.size());
  // Digits (blanks aside, as Text2Num reads them) count on exactly at any
  // length; other texts go through the number.
  const std::string digits = Remove_Blanks(text);
  const std::string number = !digits.empty() && all_digits(digits) ? *add_to_digit_text(digits, 1)
                                                                    : Num2Text(Text2Num(text) + 1);
  return pad == kLogicTrue ? Pad_Left(number, '0', width) : number;
}

std::string Inc_Code_Serial(std::string_view code, int increment) {
  std::size_t start = code.size();
  while (start > 0 && is_digit(code[start - 1])) --start;
  if (start == code.size()) return std::string(code) + Num2Text(increment);
  const std::string_view run = code.substr(start);
  const int width = static_cast<int>(run.size());
  if (const std::optional<std::string> sum = add_to_digit_text(run, increment))
    return std::string(code.substr(0, start)) + Pad_Left(*sum, '0', width);
  return std::string(code.substr(0, start)) + Num2Text_Zero_Pad(Text2Num(run) + increment, width);
}

int Decimal_Count(long double value) {
  const std::string text = Num2Text(value - std::trunc(value));
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

T_Logic Is_Num_Text(std::string_view text) {
  const std::string number = Trim_Text(text);
  if (number.empty()) return kLogicFalse;
  std::size_t i = 0;
  if (number[0] == '+' || number[0] == '-') ++i;
  bool point = false;
  bool exponent = false;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (is_digit(c)) continue;
    if (c == '.' && !point) {
      point = true;
    } else if ((c == 'E' || c == 'e') && !exponent) {
      exponent = true;
    } else if (c == '-' && exponent) {
      continue;
    } else {
      return kLogicFalse;
    }
  }
  return kLogicTrue;
}

T_Logic Is_All_Digits(std::string_view text) {
  if (Trim_Right(text).empty()) return kLogicFalse;
  for (const char c : text)
    if (!is_digit(c)) return kLogicFalse;
  return kLogicTrue;
}

// ---- Comparison and arithmetic -------------------------------------------

T_Logic Is_Num_Between(long double x, long double low, long double high) {
  return Bool2Logic(low <= high && low <= x && x <= high);
}

T_Logic Num_In_Range(long double x, long double low, long double high) {
  return Is_Num_Between(x, low, high);
}

long double Max_Num(long double a, long double b) { return a > b ? a : b; }
long double Min_Num(long double a, long double b) { return a < b ? a : b; }
int Max_Int(long double a, long double b) { return Num2Int(Max_Num(a, b)); }
int Min_Int(long double a, long double b) { return Num2Int(Min_Num(a, b)); }

long double Num_Power(long double x, int n) { return Power_Num(x, n); }

long double Power_Num(long double x, int n) {
  if (n <= 0) return 1;
  // Repeated multiplication, as the definition reads; very large powers
  // (never exact in any case) go through pow so the loop stays short.
  if (n > 1024) return std::pow(x, static_cast<long double>(n));
  long double result = 1;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

long double Calc_Op(std::string_view op, long double a, long double b) {
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return b == 0 ? 0 : a / b;
  return 0;
}

// ---- Codes in other bases -------------------------------------------------

std::string Num2Base36(long double value) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (!std::isfinite(value)) return "0";
  long double rest = std::floor(std::fabs(value));
  if (rest < 1) return "0";
  std::string out;
  while (rest >= 1) {
    const long double digit = std::fmod(rest, 36.0L);
    out.insert(out.begin(), kDigits[static_cast<int>(digit)]);
    rest = std::floor((rest - digit) / 36.0L);
  }
  return out;
}

int Base36_2Int(std::string_view text) {
  const std::string code = Trim_Upper(text);
  // Unsigned arithmetic: the sum wraps as a 32-bit integer, never overflows.
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  for (std::size_t i = code.size(); i-- > 0;) {
    const int c = static_cast<unsigned char>(code[i]);
    const int digit = c < 58 ? c - 48 : c - 55;
    sum += static_cast<std::uint32_t>(digit) * weight;
    weight *= 36;
  }
  return static_cast<int>(sum);
}

std::string Base36_Code2(std::string_view text) {
  return Pad_Left(Num2Base36(Text2Int(text)), '0', 2);
}

std::string Int2Base_Text(int value, int base) {
  if (base < 2) return "";
  std::int64_t rest = value < 0 ? -static_cast<std::int64_t>(value) : value;
  std::string out;
  do {
    const int digit = static_cast<int>(rest % base);
    out.insert(out.begin(), static_cast<char>(digit <= 50 ? digit + 40 : digit + 72));
    rest /= base;
  } while (rest > 0);
  return out;
}

std::string Int2Base140_Text(int value) { return Int2Base_Text(value, 140); }

}  // namespace vdo
