// Check characters of the barcode symbologies (see barcode_encoder.h).
#include <string>
#include <string_view>
#include <vector>

#include "reports/output/printing/barcode_encoder.h"

namespace vdo {

// Weights run 3, 1, 3 ... from the right. "1234567" sums to 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60,
// giving 0; the outer % 10 turns a result of 10 into 0.
int Check_Modulo10(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

std::string Check_Digit_Text(std::string_view digits, TCheckSumMethod method) {
  // Any other method gives no digit, so callers that append the result add nothing.
  if (method != csmModulo10) return "";
  return std::string(1, static_cast<char>('0' + Check_Modulo10(digits)));
}

char Code39_Check_Char(std::string_view text) {
  int sum = 0;
  for (char c : text) {
    std::size_t value = kCode39_Chars.find(c);
    if (value == std::string_view::npos) return 0;
    sum += static_cast<int>(value);
  }
  return kCode39_Chars[static_cast<std::size_t>(sum % 43)];
}

// From the right, c weighs 1 to 20 and k weighs 2 to 15 and then 1, both repeating. k starts at 2
// because c itself follows the data with weight 1. Values 10, 11 give c = 11 + 20 = 31 and k = (22
// + 30 + 31) % 47 = 36.
void Code93_Check_Values(const std::vector<int>& values, int& c, int& k) {
  int sum_c = 0;
  int sum_k = 0;
  int weight = 0;
  for (auto it = values.rbegin(); it != values.rend(); ++it, ++weight) {
    sum_c += *it * (weight % 20 + 1);
    sum_k += *it * ((weight + 1) % 15 + 1);
  }
  c = sum_c % 47;
  k = (sum_k + c) % 47;
}

int MSI_Check_Digit(std::string_view digits) {
  // The doubled number's digit sum is the sum of each doubled digit's
  // digits plus the carries, which equals summing the digits of 2 x d for
  // each doubled digit d: no number is formed, so no length overflows.
  int sum = 0;
  // The rightmost digit is doubled first: "1234" sums to 8 + 3 + 4 + 1 = 16, so the check digit is
  // 4.
  bool doubled = true;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, doubled = !doubled) {
    int d = *it - '0';
    sum += doubled ? (2 * d) / 10 + (2 * d) % 10 : d;
  }
  return (10 - sum % 10) % 10;
}

// Restores the eleven UPC-A digits before the check digit; the sixth digit tells where the zeros
// were dropped. "123450" in system 0 becomes "01200000345". `six` must hold at least six digits,
// as d[5] is read unchecked.
std::string UPC_E_Expand(std::string_view six, int number_system) {
  std::string d(six);
  std::string ns(1, static_cast<char>('0' + number_system));
  switch (d[5]) {
    case '0':
    case '1':
    case '2':
      return ns + d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3);
    case '3':
      return ns + d.substr(0, 3) + "00000" + d.substr(3, 2);
    case '4':
      return ns + d.substr(0, 4) + "00000" + d[4];
    default:
      return ns + d.substr(0, 5) + "0000" + d[5];
  }
}

int UPC_E_Check_Digit(std::string_view six, int number_system) {
  return Check_Modulo10(UPC_E_Expand(six, number_system));
}

// Weights alternate 3 and 9 from the right, and the last digit of the sum is used directly:
// "12345" gives 15 + 36 + 9 + 18 + 3 = 81, so 1.
int UPC_Supp_Check(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 12 - weight;
  }
  return sum % 10;
}

int Code128_Value(char c, bool column_a) {
  int code = static_cast<unsigned char>(c);
  // Column A ends at code 95, so lower case letters give -1 there.
  int last = column_a ? 95 : 126;
  if (code < 32 || code > last) return -1;
  return code - 32;
}

}  // namespace vdo
