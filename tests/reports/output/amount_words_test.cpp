// Amounts in words: one table of cases in both languages (texts compared
// exactly, blanks included), the rounding before the split, the refusal of
// amounts of sixteen digits, and the English groups cross-checked against
// Python's num2words for seeded amounts.
#include "reports/output/printing/amount_words.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/decimal.h"
#include "core/status.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

constexpr unsigned char kArabic = 0;
constexpr unsigned char kEnglish = 2;  // any value but 0 writes English

// Texts are given in UTF-8 and compared in UTF-8, so a failure reads.
std::string words_utf8(unsigned char latin, const std::string& amount, int decimals, int* status = nullptr) {
  std::string words;
  // The last three arguments are the currency, the Arabic closing word and the English closing
  // word. The currency shows only beside a fraction: 100.05 ends in "05 / 100 C T", 121 just in
  // "T".
  const int rc =
      Amount_To_Words(words, latin, amount, decimals, latin ? "C" : Utf8_To_Cp1256("ريال"), Utf8_To_Cp1256("فقط"), "T");
  // Callers that leave out the pointer get the words alone.
  if (status) *status = rc;
  return Cp1256_To_Utf8(words);
}

// The English words of one group of 999 with its scale word.
std::string nines(const std::string& scale) { return "Nine Hundred  and Ninety Nine" + scale; }
// The scale text passed in also carries the Arabic "and" that joins the next group, unlike the
// English one, where groups follow each other without it.
std::string arabic_nines(const std::string& scale) { return "تسعمائة وتسعة وتسعون" + scale; }

// The expected texts fix where "and" goes in English: before ten and the tens from twenty up (110,
// 121), but not before eleven to nineteen or a lone unit (111, 1001). In Arabic a thousands or
// millions group of 1 or 2 is written by the scale word alone. Zero has no word, which leaves a
// blank and the closing word. Double blanks belong to the result and must not be tidied in the
// table.
TEST(Amount_To_Words, TableOfCases) {
  struct Case {
    const char* name;
    unsigned char latin;
    const char* amount;
    // The amount is rounded to this many decimals, and the fraction is written over the matching
    // power of ten: 1.5 with 3 gives "500 / 1000". 999.996 with 2 becomes 1000.00 and so has no
    // fraction part; a negative count works as 0.
    int decimals;
    std::string words;  // UTF-8
  };
  // clang-format off
  const Case cases[] = {
    // name                       language  amount                 dec  words
    {"ten",                       kArabic,  "10",                  2,  "عشرة فقط"},
    {"eleven",                    kArabic,  "11",                  2,  "أحد عشرة فقط"},
    {"twelve",                    kArabic,  "12",                  2,  "إثنا عشرة فقط"},
    {"fifteen",                   kArabic,  "15",                  2,  "خمسة عشرة فقط"},
    {"twenty one",                kArabic,  "21",                  2,  "واحد وعشرون فقط"},
    {"hundred and one",           kArabic,  "101",                 2,  "مئة وواحد فقط"},
    {"thousand alone",            kArabic,  "1000",                2,  " ألف  فقط"},
    {"two thousand",              kArabic,  "2000",                2,  " ألفان  فقط"},
    {"five thousand: plural",     kArabic,  "5000",                2,  "خمسة آلاف فقط"},
    {"eleven thousand: singular", kArabic,  "11000",               2,  "أحد عشرة ألف فقط"},
    {"thousand and one",          kArabic,  "1001",                2,  " ألف  وواحد فقط"},
    {"million",                   kArabic,  "1000000",             2,  " مليون  فقط"},
    {"two million",               kArabic,  "2000000",             2,  " مليونان  فقط"},
    {"groups and fraction",       kArabic,  "2500750.25",          2,
                                            " مليونان  وخمسمائة ألف وسبعمائة وخمسون و25 / 100 ريال فقط"},
    {"zero",                      kArabic,  "0",                   2,  " فقط"},
    {"hundred twenty one",        kEnglish, "121",                 2,  "One Hundred  and Twenty One T"},
    {"no and before teens",       kEnglish, "111",                 2,  "One Hundred  Eleven T"},
    {"hundred and ten",           kEnglish, "110",                 2,  "One Hundred  and Ten T"},
    {"thousand and one",          kEnglish, "1001",                2,  "One Thousand  One T"},
    {"thousand one hundred",      kEnglish, "1100",                2,  "One Thousand  One Hundred  T"},
    {"million: no plural",        kEnglish, "1000000",             2,  "One Million T"},
    {"three groups",              kEnglish, "3004005",             2,  "Three Million Four Thousand  Five T"},
    {"fraction and currency",     kEnglish, "100.05",              2,  "One Hundred   and 05 / 100 C T"},
    {"fraction alone",            kEnglish, "0.5",                 2,  " and 50 / 100 C T"},
    {"thousandths",               kEnglish, "1.5",                 3,  "One  and 500 / 1000 C T"},
    {"zero",                      kEnglish, "0",                   2,  " T"},
    {"negative: its magnitude",   kEnglish, "-15",                 2,  "Fifteen T"},
    {"negative fraction",         kEnglish, "-0.125",              2,  " and 13 / 100 C T"},
    // Rounded to the decimals before the split, half away from zero.
    {"2.999 is three",            kEnglish, "2.999",               2,  "Three T"},
    {"2.6 whole is three",        kEnglish, "2.6",                 0,  "Three T"},
    {"2.4 whole is two",          kEnglish, "2.4",                 0,  "Two T"},
    {"a half rounds up",          kEnglish, "2.5",                 0,  "Three T"},
    {"a negative half too",       kEnglish, "-2.5",                0,  "Three T"},
    {"digits past the half",      kEnglish, "0.4999999",           0,  " T"},
    {"carry into thousands",      kEnglish, "999.996",             2,  "One Thousand T"},
    {"no decimals below zero",    kEnglish, "7.25",               -1,  "Seven T"},
    {"exponent form",             kEnglish, "1.5E3",               2,  "One Thousand  Five Hundred  T"},
    {"fifteen digits whole",      kEnglish, "999999999999999.99",  2,
        nines(" Trillion ") + nines(" Billion ") + nines(" Million ") + nines(" Thousand  ") + nines("") +
        "  and 99 / 100 C T"},
    {"fifteen digits whole",      kArabic,  "999999999999999.99",  2,
        arabic_nines(" تريليون و") + arabic_nines(" مليار و") + arabic_nines(" مليون و") + arabic_nines(" ألف و") +
        arabic_nines(" و99 / 100 ريال فقط")},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Some case names occur in both languages, so the trace adds the language and the amount.
    SCOPED_TRACE(std::string(c.latin ? "English " : "Arabic ") + c.name + " (" + c.amount + ")");
    // A value that is not the expected 0, so a status left unwritten fails the check.
    int status = -99;
    EXPECT_EQ(words_utf8(c.latin, c.amount, c.decimals, &status), c.words);
    EXPECT_EQ(status, 0);
  }
}

// The limit applies to the rounded magnitude: 999999999999999.99 is still written, while
// 999999999999999.995 with 2 decimals becomes 10^15 and is refused. Text that is not a number gets
// a different status: a stray letter, a decimal comma, a sign without digits or an exponent
// without digits.
TEST(Amount_To_Words, RefusesWhatItCannotWrite) {
  struct Case {
    const char* amount;
    int decimals;
    int status;
  };
  const Case cases[] = {
      {"1000000000000000", 2, kErr_Amount_Too_Large},  // 10^15
      {"1E15", 2, kErr_Amount_Too_Large},              // a stored number's text of it
      {"-1000000000000000.5", 2, kErr_Amount_Too_Large},
      {"999999999999999.995", 2, kErr_Amount_Too_Large},  // rounds up to 10^15
      {"12a", 2, kErr_Invalid_Data},
      {"1,5", 2, kErr_Invalid_Data},
      {"-", 2, kErr_Invalid_Data},
      {"1E", 2, kErr_Invalid_Data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    for (unsigned char latin : {kArabic, kEnglish}) {
      // Starts filled to prove that a refusal empties the result, so a caller that ignores the
      // status does not print old words.
      std::string words = "left over";
      EXPECT_EQ(Amount_To_Words(words, latin, c.amount, c.decimals, "C", "A", "T"), c.status);
      EXPECT_EQ(words, "");
    }
  }
}

TEST(Amount_To_Words, MoneyGivesTheWordsOfItsText) {
  Decimal amount;
  // Goes through the overload that takes a Decimal. -1234.565 has its half rounded away from zero
  // to -1234.57, and the words give the magnitude without a sign.
  ASSERT_EQ(Text2Dec("-1234.565", amount), 0);
  std::string words;
  ASSERT_EQ(Amount_To_Words(words, kEnglish, amount, 2, "C", "A", "T"), 0);
  EXPECT_EQ(words, "One Thousand  Two Hundred  and Thirty Four  and 57 / 100 C T");
}

// num2words writes "one thousand, two hundred and thirty-four": both texts
// lower-cased, without "and", commas and hyphens, blanks collapsed.
std::string normalised(const std::string& text) {
  // Reading by words drops runs of blanks. "Two Hundred  and Thirty Four" and "two hundred and
  // thirty-four" both come out as "two hundred thirty four".
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) {
    std::string clean;
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    for (char c : word)
      if (c == '-')
        clean += ' ';
      else if (c != ',')
        clean += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Split a second time, since a hyphen turned into a blank leaves two words in one:
    // "thirty-four" becomes "thirty four".
    std::istringstream parts(clean);
    for (std::string part; parts >> part;)
      if (part != "and") out += (out.empty() ? "" : " ") + part;
  }
  return out;
}

// The two writers place "and" differently: num2words has "one hundred and eleven" where this code
// has "One Hundred  Eleven". Only the number words and their order are compared here; the exact
// blanks and each "and" are left to the table of cases.
TEST(Amount_To_Words, EnglishGroupsAgreeWithNum2words) {
  // 200 amounts below 10^12 of every length, from a fixed seed.
  std::mt19937_64 random(243);
  std::vector<unsigned long long> amounts;
  for (int i = 0; i < 200; ++i) {
    // Ends as 10 to the power of the drawn digits: 1 digit leaves 10 and gives amounts 1 to 9, 12
    // digits give 1 to 10^12 - 1. Zero is left out because num2words has a word for it and
    // Amount_To_Words has none.
    unsigned long long bound = 10;
    for (int digits = 1 + static_cast<int>(random() % 12); digits > 1; --digits) bound *= 10;
    // Plain % on the generator gives the same amounts with every standard library, which the
    // standard distributions do not promise.
    amounts.push_back(1 + random() % (bound - 1));
  }
  std::string args;
  // All amounts go to a single Python run, which prints one line per argument in the same order;
  // the loop below pairs line and amount by that order.
  for (unsigned long long amount : amounts) args += " " + std::to_string(amount);
  Temp_Dir dir("vdo_amount_words");
  ASSERT_TRUE(dir.ok());
  std::string output;
  ASSERT_TRUE(Run_Python(dir.folder(), "words.py",
                         "import sys\n"
                         "from num2words import num2words\n"
                         "for a in sys.argv[1:]:\n"
                         "    print(num2words(int(a), lang='en'))\n",
                         args, output))
      << output;
  std::istringstream lines(output);
  for (unsigned long long amount : amounts) {
    std::string expected;
    // Stops at the first missing line, as later amounts would have nothing to be compared with.
    ASSERT_TRUE(std::getline(lines, expected)) << "num2words wrote fewer lines";
    std::string words;
    // No decimals, currency or closing words, so the result holds nothing that num2words would not
    // write.
    ASSERT_EQ(Amount_To_Words(words, kEnglish, std::to_string(amount), 0, "", "", ""), 0);
    EXPECT_EQ(normalised(words), normalised(expected)) << amount << ": " << words;
  }
}

}  // namespace
}  // namespace vdo
