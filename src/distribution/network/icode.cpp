// Building and cutting internal codes.
#include "distribution/network/icode.h"

#include <cmath>

#include "core/number.h"
#include "distribution/core/ds_schema.h"

namespace vdo {
namespace {

// Builds an internal code by adding one block to the sponsor's code, and cuts codes back to the
// prefix of a level. A block is the centre in two base-36 characters, then the order in at least
// three: centre 40 and order 37 give "14" and "011". Cutting and counting levels rest on blocks of
// one fixed width. The building functions test no limit themselves; Check_New_ICode and
// Check_New_Service_Center answer that separately.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Base 36 of a whole, non-negative number of any size.
std::string base36_of_whole(long double n) {
  if (n < 1) return "0";
  std::string out;
  while (n >= 1) {
    const int digit = static_cast<int>(std::fmod(n, 36.0L));
    out.insert(out.begin(), kDigits[digit]);
    n = std::floor(n / 36.0L);
  }
  return out;
}

std::string pad_left(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::string Base36_Text(unsigned long long n) {
  if (n == 0) return "0";
  std::string out;
  for (; n > 0; n /= 36) out.insert(out.begin(), kDigits[n % 36]);
  return out;
}

std::string ICode_Center_Part(const std::string& service_center) {
  // Only the first two digits are kept: 1296 is "100" in base 36 and gives "10", the same as
  // centre 36. The part stands for one whole centre only up to 1295.
  std::string centre = base36_of_whole(std::floor(std::fabs(Text2Num(service_center))));
  if (centre.size() > 2) centre.resize(2);
  return pad_left(centre, 2);
}

std::array<char, 2> O_Center_Parts::Of(std::string_view service_center) {
  for (const auto& [text, part] : f_known)
    if (text == service_center) return part;
  const std::string written = ICode_Center_Part(std::string(service_center));
  const std::array<char, 2> part{written[0], written[1]};
  // Past 64 centres the part is worked out again on each call, which bounds the list searched
  // above.
  if (f_known.size() < 64) f_known.emplace_back(service_center, part);
  return part;
}

std::string Make_ICode(const std::string& sponsor_code, int order, const std::string& service_center) {
  return Make_ICode_With_Center(sponsor_code, order, ICode_Center_Part(service_center));
}

std::string Make_ICode_With_Center(const std::string& sponsor_code, int order, std::string_view center_part) {
  std::string code;
  code.reserve(sponsor_code.size() + center_part.size() + 3);
  code.append(sponsor_code);
  Append_ICode_Block(code, order, center_part);
  return code;
}

void Append_ICode_Block(std::string& code, int order, std::string_view center_part) {
  // Widened before it is negated, as the lowest int has no positive counterpart in int.
  unsigned long long whole_order = order < 0 ? -static_cast<long long>(order) : order;
  // The order's base-36 digits, last first, at least three.
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kDigits[whole_order % 36];
    whole_order /= 36;
  } while (whole_order > 0);
  while (count < 3) digits[count++] = '0';
  code.append(center_part);
  while (count > 0) code.push_back(digits[--count]);
}

int ICode_Prefix_Length(int level) { return kICode_Block_Width * level; }

std::string ICode_Of_Level(const std::string& code, int level) {
  if (level < 1) return "";
  const std::size_t length = static_cast<std::size_t>(ICode_Prefix_Length(level));
  return code.substr(0, std::min(length, code.size()));
}

int ICode_Level(const std::string& code) { return static_cast<int>(code.size()) / kICode_Block_Width; }

int Check_New_ICode(int order, std::string_view code) {
  if (order > kMax_ICode_Order) return kErr_ICode_Order_Too_Large;
  if (code.size() > static_cast<std::size_t>(kICode_Width)) return kErr_ICode_Too_Long;
  return 0;
}

int Lowest_Free_Order(const std::vector<int>& ascending_orders) {
  int counter = 1;
  // Gives 3 for 1, 2, 4 and also for 1, 1, 2: a repeated or smaller order is passed over, and the
  // first larger one shows the gap.
  for (const int order : ascending_orders) {
    if (order == counter)
      ++counter;
    else if (order > counter)
      break;
  }
  return counter;
}

}  // namespace vdo

namespace vdo {

int Check_New_Service_Center(const std::string& code) {
  const std::size_t first = code.find_first_not_of(' ');
  if (first == std::string::npos) return kDS_Service_Center_Too_Big;
  const std::size_t last = code.find_last_not_of(' ');
  long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (code[i] < '0' || code[i] > '9') return kDS_Service_Center_Too_Big;
    value = value * 10 + (code[i] - '0');
    // Tested at each digit, so a long text is refused before value can overflow.
    if (value > kMax_ICode_Center) return kDS_Service_Center_Too_Big;
  }
  return 0;
}

}  // namespace vdo
