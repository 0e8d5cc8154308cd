// Amounts in words: the word tables and the writing of the groups.
#include "reports/output/printing/amount_words.h"

#include <algorithm>
#include <vector>

#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"

namespace vdo {
namespace {

constexpr int kDigits = 15;  // the whole part's digit table
constexpr int kMax_Decimals = 15;

// The words as stored (UTF-8 here, cp1256 once loaded); index = value.
struct Word_Tables {
  std::array<std::string, 10> arabic_ones, arabic_tens, arabic_hundreds;
  std::array<std::string, 10> latin_ones, latin_teens, latin_tens;
  std::array<std::string, 3> arabic_special;  // before "عشرة": [1] and [2]
  std::string arabic_and;                     // " و", between parts and groups
  // Per scale (thousands .. trillions): the forms for 1 and for 2, the
  // plural (3 to 10) and the singular (11 and more); the English word.
  struct Scale {
    std::string one, two, plural, singular, latin;
  };
  std::array<Scale, 4> scales;
};

const Word_Tables& tables() {
  static const Word_Tables made = [] {
    Word_Tables t;
    const char* const arabic_ones[] = {"", "واحد", "إثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"};
    const char* const arabic_tens[] = {"",      "عشرة", "عشرون", "ثلاثون", "أربعون",
                                       "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
    const char* const arabic_hundreds[] = {"",        "مئة",    "مائتان",  "ثلاثمائة", "أربعمائة",
                                           "خمسمائة", "ستمائة", "سبعمائة", "ثمانمائة", "تسعمائة"};
    const char* const latin_ones[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    const char* const latin_teens[] = {"",        "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                       "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    const char* const latin_tens[] = {"",      "Ten",   "Twenty",  "Thirty", "Forty",
                                      "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    for (int i = 0; i < 10; ++i) {
      t.arabic_ones[i] = Utf8_To_Cp1256(arabic_ones[i]);
      t.arabic_tens[i] = Utf8_To_Cp1256(arabic_tens[i]);
      t.arabic_hundreds[i] = Utf8_To_Cp1256(arabic_hundreds[i]);
      t.latin_ones[i] = latin_ones[i];
      t.latin_teens[i] = latin_teens[i];
      t.latin_tens[i] = latin_tens[i];
    }
    t.arabic_special[1] = Utf8_To_Cp1256("أحد ");
    t.arabic_special[2] = Utf8_To_Cp1256("إثنا ");
    t.arabic_and = Utf8_To_Cp1256(" و");
    const char* const scales[4][5] = {
        {" ألف ", " ألفان ", "آلاف", "ألف", "Thousand"},
        {" مليون ", " مليونان ", "ملايين", "مليون", "Million"},
        {" مليار ", " ملياران ", "مليارات", "مليار", "Billion"},
        {" تريليون ", " تريليونان ", "تريليونات", "تريليون", "Trillion"},
    };
    for (int i = 0; i < 4; ++i)
      t.scales[i] = {Utf8_To_Cp1256(scales[i][0]), Utf8_To_Cp1256(scales[i][1]), Utf8_To_Cp1256(scales[i][2]),
                     Utf8_To_Cp1256(scales[i][3]), scales[i][4]};
    return t;
  }();
  return made;
}

// An amount read exactly and rounded: the whole part's digits without
// leading zeros ("" for 0) and the fraction's digits, exactly `decimals`.
struct Exact_Amount {
  std::string whole;
  std::string fraction;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Adds one to a digit string (carrying into a new leading digit).
void increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Reads the number text (sign dropped) and rounds it half away from zero to
// `decimals` digits. 0; kErr_Invalid_Data for a text that is no number;
// kErr_Amount_Too_Large when the whole part needs more than kDigits digits.
int read_amount(std::string_view text, int decimals, Exact_Amount& out) {
  const std::string trimmed = Trim_Text(std::string(text));
  std::size_t at = 0;
  if (at < trimmed.size() && (trimmed[at] == '-' || trimmed[at] == '+')) ++at;
  std::string digits;    // every mantissa digit, in order
  long long point = -1;  // digits before the decimal point
  bool any_digit = false;
  for (; at < trimmed.size(); ++at) {
    const char c = trimmed[at];
    if (is_digit(c)) {
      digits += c;
      any_digit = true;
    } else if (c == '.' && point < 0) {
      point = static_cast<long long>(digits.size());
    } else {
      break;
    }
  }
  if (point < 0) point = static_cast<long long>(digits.size());
  if (at < trimmed.size() && (trimmed[at] == 'E' || trimmed[at] == 'e')) {
    if (!any_digit) return kErr_Invalid_Data;
    ++at;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == '-' || trimmed[at] == '+')) negative = trimmed[at++] == '-';
    long long exponent = 0;
    bool exponent_digit = false;
    for (; at < trimmed.size() && is_digit(trimmed[at]); ++at) {
      exponent = std::min(exponent * 10 + (trimmed[at] - '0'), 1'000'000LL);
      exponent_digit = true;
    }
    if (!exponent_digit) return kErr_Invalid_Data;
    point += negative ? -exponent : exponent;
  }
  if (at != trimmed.size() || (!any_digit && !trimmed.empty())) return kErr_Invalid_Data;

  // Leading zeros say nothing: each one taken off moves the point left.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos)
    digits.clear();
  else {
    digits.erase(0, first);
    point -= static_cast<long long>(first);
  }
  out = Exact_Amount();
  if (digits.empty() || point < -(kMax_Decimals + 2)) {
    out.fraction.assign(static_cast<std::size_t>(decimals), '0');  // below any rounding: 0
    return 0;
  }
  // The first digit is not 0, so the whole part has `point` digits, and
  // rounding never shortens it.
  if (point > kDigits) return kErr_Amount_Too_Large;
  // Whole and fraction digits with one digit beyond the decimals kept.
  std::string whole, fraction;
  if (point <= 0) {
    fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<long long>(digits.size())) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  const auto kept = static_cast<std::size_t>(decimals);
  const bool round_up = fraction.size() > kept && fraction[kept] >= '5';
  fraction.resize(kept, '0');
  if (round_up) {
    std::string all = whole + fraction;
    increment(all);
    whole = all.substr(0, all.size() - kept);
    fraction = all.substr(all.size() - kept);
  }
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (static_cast<int>(whole.size()) > kDigits) return kErr_Amount_Too_Large;
  out.whole = whole;
  out.fraction = fraction;
  return 0;
}

// The digits of the group, its value and its words in both languages.
void write_group(T_Tafqeet_Num& group, int ones, int tens, int hundreds) {
  const Word_Tables& t = tables();
  group.Hundreds_Char = {ones, tens, hundreds};
  group.Hundreds = 100 * hundreds + 10 * tens + ones;
  if (group.Hundreds == 0) return;

  // Arabic: the units part, then the hundreds before it.
  std::string units;
  if (tens == 1 && (ones == 1 || ones == 2))
    units = t.arabic_special[ones];
  else if (tens == 1 && ones >= 3)
    units = t.arabic_ones[ones] + " ";
  else if (ones > 0)
    units = t.arabic_ones[ones];
  if (tens >= 2 && ones > 0) units += t.arabic_and;
  if (tens > 0) units += t.arabic_tens[tens];
  const std::string arabic_hundreds = hundreds > 0 ? t.arabic_hundreds[hundreds] : std::string();
  if (!arabic_hundreds.empty() && !units.empty())
    group.Hundreds_Arabic_Text = arabic_hundreds + t.arabic_and + units;
  else
    group.Hundreds_Arabic_Text = arabic_hundreds.empty() ? units : arabic_hundreds;

  // English: a teens word, or tens and ones ("and " after hundreds).
  std::string rest;
  if (tens == 1 && ones >= 1) {
    rest = t.latin_teens[ones];
  } else {
    rest = Trim_Text((tens > 0 ? t.latin_tens[tens] : std::string()) + " " +
                     (ones > 0 ? t.latin_ones[ones] : std::string()));
    if (hundreds > 0 && !rest.empty()) rest = "and " + rest;
  }
  const std::string latin_hundreds = hundreds > 0 ? t.latin_ones[hundreds] + " Hundred " : std::string();
  if (!latin_hundreds.empty() && !rest.empty())
    group.Hundreds_Latin_Text = latin_hundreds + " " + rest;
  else
    group.Hundreds_Latin_Text = latin_hundreds.empty() ? rest : latin_hundreds;
}

// The scale words of a thousands (index 0) to trillions (3) group.
void add_scale(T_Tafqeet_Num& group, int scale) {
  if (group.Hundreds == 0) return;
  const Word_Tables::Scale& words = tables().scales[scale];
  const int v = group.Hundreds;
  if (v == 1)
    group.Hundreds_Arabic_Text = words.one;
  else if (v == 2)
    group.Hundreds_Arabic_Text = words.two;
  else
    group.Hundreds_Arabic_Text += " " + (v <= 10 ? words.plural : words.singular);
  group.Hundreds_Latin_Text += " " + words.latin;
}

}  // namespace

int Amount_To_Words(std::string& words, unsigned char Latin, std::string_view amount, int decimals,
                    const std::string& currency, const std::string& arabic_closing, const std::string& latin_closing) {
  words.clear();
  decimals = std::clamp(decimals, 0, kMax_Decimals);
  Exact_Amount exact;
  if (int rc = read_amount(amount, decimals, exact); rc != 0) return rc;

  // The digit table, least significant first, and the groups.
  std::array<int, kDigits> digit{};
  for (std::size_t i = 0; i < exact.whole.size(); ++i) digit[i] = exact.whole[exact.whole.size() - 1 - i] - '0';
  T_Number_Hundreds number;
  T_Tafqeet_Num* groups[5] = {&number.Hundreds, &number.Thousands, &number.Millions, &number.Billions,
                              &number.Trillions};
  for (int g = 0; g < 5; ++g) {
    write_group(*groups[g], digit[3 * g], digit[3 * g + 1], digit[3 * g + 2]);
    if (g > 0) add_scale(*groups[g], g - 1);
  }

  const bool english = Latin != 0;
  const bool fraction = exact.fraction.find_first_not_of('0') != std::string::npos;
  std::vector<const std::string*> texts;  // from trillions down, the written ones
  for (int g = 4; g >= 0; --g) {
    const std::string& text = english ? groups[g]->Hundreds_Latin_Text : groups[g]->Hundreds_Arabic_Text;
    if (!text.empty()) texts.push_back(&text);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (english) {
      if (i > 0 && i + 1 == texts.size()) words += " ";
      words += *texts[i];
      if (i + 1 < texts.size()) words += " ";
    } else {
      if (i > 0) words += tables().arabic_and;
      words += *texts[i];
    }
  }
  if (english && !texts.empty() && fraction) words += " ";
  if (fraction)
    words += (english ? std::string(" and ") : tables().arabic_and) + exact.fraction + " / " + "1" +
             std::string(static_cast<std::size_t>(decimals), '0') + " " + currency;
  words += " " + (english ? latin_closing : arabic_closing);
  return 0;
}

int Amount_To_Words(std::string& words, unsigned char Latin, Decimal amount, int decimals, const std::string& currency,
                    const std::string& arabic_closing, const std::string& latin_closing) {
  return Amount_To_Words(words, Latin, std::string_view(Dec2Text(amount)), decimals, currency, arabic_closing,
                         latin_closing);
}

}  // namespace vdo
