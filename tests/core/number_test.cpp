// Tests of the number text form, rounding, fixed-decimal formatting, serial
// codes, base-36 and base-140 codes and the truth values.
#include "core/number.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <clocale>
#include <cmath>
#include <string_view>
#include <random>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace vdo {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// ---- Num2Text ---------------------------------------------------------------

struct WriteCase {
  const char* name;
  long double value;
  const char* expected;
};

TEST(Num2Text, WritesFifteenSignificantDigitsWithPointAndNoGrouping) {
  // In double arithmetic 0.1 + 0.2 gives about 0.30000000000000004. The stray digit lies beyond
  // the fifteenth significant one, so the text has to be "0.3".
  const double tenth = 0.1;  // a double sum, as the stored values add up
  // The value is rounded to fifteen significant digits before the notation is chosen, so
  // 999999999999999.9 becomes "1E15" and 0.00009999999999999999 becomes "0.0001". From 0.0001 up
  // to below 1E15 the form is plain with trailing zeros dropped. Below 0.0001 exactly fifteen
  // decimals are written, zeros included. Infinity and NaN give "0".
  const std::vector<WriteCase> cases = {
      {"sum of 0.1 and 0.2 hides its noise", tenth + 0.2, "0.3"},
      {"sum of long double texts", Text2Num("0.1") + Text2Num("0.2"), "0.3"},
      {"trailing zero dropped", 12.50L, "12.5"},
      {"integer has no point", 100, "100"},
      {"zero", 0, "0"},
      {"negative zero has no sign", -0.0L, "0"},
      {"negative fraction", -0.5L, "-0.5"},
      {"smallest fixed magnitude", 0.0001L, "0.0001"},
      {"below 0.0001: fifteen decimals", 0.00001L, "0.000010000000000"},
      {"below 0.0001: cut at fifteen decimals", 0.000012345678901234L, "0.000012345678901"},
      {"negative below 0.0001", -0.00002L, "-0.000020000000000"},
      {"too small for fifteen decimals", 1e-20L, "0.000000000000000"},
      {"rounding up reaches 0.0001", 0.00009999999999999999L, "0.0001"},
      {"one third", 1.0L / 3, "0.333333333333333"},
      {"two thirds rounds half up", 2.0L / 3, "0.666666666666667"},
      {"fifteen integer digits", 123456789012345.0L, "123456789012345"},
      {"sixteen integer digits: exponent", 1234567890123456.0L, "1.23456789012346E15"},
      {"rounding carries into a sixteenth digit", 999999999999999.9L, "1E15"},
      {"large power of ten", 1e20L, "1E20"},
      {"large negative", -2.5e30L, "-2.5E30"},
      {"beyond double range", 1e400L, "1E400"},
      {"amount with three decimals", 1234.567L, "1234.567"},
      {"infinity", kInf, "0"},
      {"not a number", kNaN, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Num2Text(c.value), c.expected) << c.name;
  EXPECT_EQ(Float2Text(12.5L), "12.5");
  EXPECT_EQ(Small_Int2Text(-128), "-128");
}

// ---- Text2Num ---------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* text;
  long double expected;
};

TEST(Text2Num, ReadsPlainNumbersAndGivesZeroForAnythingElse) {
  // Must outlive the table: ReadCase stores a bare pointer, and the row with 400 digits points
  // into this string.
  const std::string digits400(400, '9');
  // Text is read whole or not at all: "12a" gives 0, not 12. Blanks are dropped wherever they
  // stand, even between digits, but a tab spoils the text. A result outside the range of normal
  // doubles also gives 0, at both ends: 2e308 is too large and 1e-310 too small.
  const std::vector<ReadCase> cases = {
      {"leading zeros", "00012", 12},
      {"leading zero of a fraction", "0.75", 0.75L},
      {"point without leading digit", ".5", 0.5L},
      {"point without decimals", "5.", 5},
      {"blanks between digits", " 1 2 3 . 5 ", 123.5L},
      {"blank after the sign", "- 5", -5},
      {"negative", "-0.5", -0.5L},
      {"plus sign", "+5", 5},
      {"exponent", "1e3", 1000},
      {"negative exponent", "1E-2", 0.01L},
      {"fraction beyond double precision", "0.1", 0.1L},
      {"grouping comma", "1,234", 0},
      {"comma as decimal point", "1,5", 0},
      {"lone minus", "-", 0},
      {"lone plus", "+", 0},
      {"lone point", ".", 0},
      {"empty", "", 0},
      {"blanks only", "   ", 0},
      {"zeros only", "000", 0},
      {"letters", "abc", 0},
      {"trailing letter", "12a", 0},
      {"two points", "1.2.3", 0},
      {"exponent without digits", "1e", 0},
      {"two signs", "+-5", 0},
      {"tab is not a blank here", "\t5", 0},
      {"infinity word", "inf", 0},
      {"nan word", "nan", 0},
      {"hexadecimal", "0x10", 0},
      {"out of range", "1e5000", 0},
      // The range is that of a double, in which numbers are stored.
      {"above the double range", "1e400", 0},
      {"just above the largest double", "2e308", 0},
      {"negative above the double range", "-2e308", 0},
      {"400 digits", digits400.c_str(), 0},
      {"below the double range", "1e-400", 0},
      {"subnormal as a double", "1e-310", 0},
      {"largest double", "1.7976931348623157e308", 1.7976931348623157e308L},
      {"smallest normal double", "2.2250738585072014e-308", 2.2250738585072014e-308L},
  };
  // The comparison is exact in long double, so "0.1" has to give 0.1L and not the nearest double
  // widened.
  for (const auto& c : cases) EXPECT_EQ(Text2Num(c.text), c.expected) << c.name;
  EXPECT_EQ(Text2Float("2.5"), 2.5L);
}

// Plain decimals take a shorter road than the general reader: on random
// ones of up to 20 digits, signed, with leading zeros, and on the zeros
// with a sign, the value (and its sign) is the general reader's.
TEST(Text2Num, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
  auto general = [](std::string_view text) {
    // std::from_chars does not accept a leading plus sign, which Text2Num does, so it is taken off
    // first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    return v;
  };
  // Chosen for the edges of the short road: nineteen nines still fit an unsigned 64-bit integer,
  // twenty do not, and the zeros come with and without a sign.
  std::vector<std::string> texts = {"0",      "-0",  "+0",       "-0.000", "0.0",
                                    "7",      "-7",  "007.50",   "9999999999999999999",
                                    "99999999999999999999",      "0.0000000000000000001",
                                    "123456789.123456789",       "1.1", "-2.675", "0.3"};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 rng(202);
  for (int i = 0; i < 200000; ++i) {
    // The second draw is made only when the first gives no minus, so about a quarter of the texts
    // are negative and three in thirty-two carry a plus.
    std::string t = rng() % 4 == 0 ? "-" : rng() % 8 == 0 ? "+" : "";
    // One to twelve digits before the point and none to eight after it keep a text within twenty
    // digits.
    const int whole = 1 + static_cast<int>(rng() % 12);
    const int decimals = static_cast<int>(rng() % 9);
    for (int d = 0; d < whole; ++d) t += static_cast<char>('0' + rng() % 10);
    if (decimals > 0) t += '.';
    for (int d = 0; d < decimals; ++d) t += static_cast<char>('0' + rng() % 10);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const long double expected = general(t);
    const long double got = Text2Num(t);
    // Stops at the first mismatch; a general error would otherwise be reported up to 200,000
    // times.
    ASSERT_EQ(got, expected) << t;
  }
  // Negative and positive zero compare equal, so the loop above cannot tell them apart; the sign
  // needs its own check.
  EXPECT_TRUE(std::signbit(Text2Num("-0")));
  EXPECT_TRUE(std::signbit(Text2Num("-0.000")));
  EXPECT_FALSE(std::signbit(Text2Num("0")));
  EXPECT_FALSE(std::signbit(Text2Num("+0")));
}

TEST(Text2Num, IntegersTruncateTowardZeroAndStayInRange) {
  EXPECT_EQ(Text2Int("12.9"), 12);
  // The fraction is cut, not floored, which would give -13.
  EXPECT_EQ(Text2Int("-12.9"), -12);
  // Values beyond an int stop at its nearest bound: 1e12 gives 2147483647 instead of wrapping.
  EXPECT_EQ(Text2Int("1e12"), std::numeric_limits<int>::max());
  EXPECT_EQ(Text2Int("-1e12"), std::numeric_limits<int>::min());
  EXPECT_EQ(Text2Int("abc"), 0);
  EXPECT_EQ(Text2Integer("007"), 7);
  // The 15-digit text comes first, then the truncation.
  EXPECT_EQ(Num2Int(2.9999999999999999L), 3);
  EXPECT_EQ(Num2Int(-7.5L), -7);
}

TEST(Num2Text, RoundTripsThroughText2Num) {
  // 1e15 is in the list because it is written as "1E15", so the exponent form has to be readable
  // too. The texts are compared because the first writing may already drop digits past the
  // fifteenth.
  for (const long double v : {0.3L, -12.5L, 1234.567L, 0.0001L, 1e15L, 99999999.99L}) {
    EXPECT_EQ(Num2Text(Text2Num(Num2Text(v))), Num2Text(v)) << Num2Text(v);
  }
}

// Sets a process locale whose decimal separator is "," for the life of the
// object, then puts the old one back.
class CommaLocale {
 public:
  // A null name only asks for the current locale. The C library may overwrite the returned string
  // on a later call, so it is copied at once.
  CommaLocale() : old_c_(std::setlocale(LC_ALL, nullptr)), old_cpp_(std::locale()) {}
  ~CommaLocale() {
    std::setlocale(LC_ALL, old_c_.c_str());
    std::locale::global(old_cpp_);
    // The folder is set only if Install had to make one; a locale found on the system leaves
    // nothing to remove.
    if (!generated_.empty()) std::filesystem::remove_all(generated_);
  }

  // Installs the German locale, generating it into a temporary folder when
  // the system has none. Returns false when no such locale can be set.
  bool Install() {
    if (Try("de_DE.UTF-8")) return true;
    // A writable array, because mkdtemp replaces the X characters in place with the name of the
    // folder it creates.
    char folder[] = "/tmp/vdo_locale_XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    // Stored before localedef runs, so the destructor removes the folder even when generating the
    // locale fails.
    generated_ = folder;
    // The name serves twice: as the folder localedef writes below the temporary one, and as the
    // name setlocale looks up there. The two have to match.
    const std::string name = "de_DE.ISO-8859-1";
    const std::string command = "localedef -i de_DE -f ISO-8859-1 " + generated_.string() + "/" +
                                name + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The exit code may be read only after a normal exit, hence the order of the tests. With code
    // 1 the attempt goes on, and Try decides whether the locale is usable.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;  // 1: warnings
    // The C library consults this variable when it loads a locale, so it must be set before Try.
    setenv("LOCPATH", folder, 1);
#ifdef __SANITIZE_ADDRESS__
    // The C library keeps a small allocation for a locale loaded from
    // LOCPATH; it is not ours to free.
    __lsan_disable();
#endif
    // The result is kept rather than returned at once, because the leak checker and LOCPATH have
    // to be put back whether or not the locale loaded.
    const bool ok = Try(name.c_str());
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
    unsetenv("LOCPATH");
    return ok;
  }

 private:
  static bool Try(const char* name) {
    if (std::setlocale(LC_ALL, name) == nullptr) return false;
    // Loading by name is not enough: without a comma as decimal point the test would prove
    // nothing. On this return the C locale has already changed, and the destructor restores it.
    if (std::string(std::localeconv()->decimal_point) != ",") return false;
    // The C++ global locale is set as well, so code that formats through default-constructed
    // streams meets the comma too.
    std::locale::global(std::locale(name));
    return true;
  }

  std::string old_c_;
  std::locale old_cpp_;
  std::filesystem::path generated_;
};

TEST(Num2Text, IgnoresTheProcessLocale) {
  CommaLocale locale;
  // A machine without the locale skips the test, since that says nothing about the number
  // routines.
  if (!locale.Install())
    GTEST_SKIP() << "no German locale installed and localedef could not generate one";
  // A writer that followed the locale would give "1234,5" here. The reading, rounding and grouping
  // checks below cover the other routines in the same way.
  EXPECT_EQ(Num2Text(1234.5L), "1234.5");
  EXPECT_EQ(Num2Text(0.00001L), "0.000010000000000");
  EXPECT_EQ(Text2Num("1234.5"), 1234.5L);
  EXPECT_EQ(Text2Num("1,5"), 0);
  EXPECT_EQ(Round_Num(0.125L, 2), 0.13L);
  EXPECT_EQ(Format_Num_Thousands(-1234567.891L, 2, false), "-1,234,567.89");
}

// ---- Rounding -----------------------------------------------------------------

struct RoundCase {
  const char* name;
  long double value;
  int decimals;
  long double expected;
};

TEST(Round_Num, RoundsHalfUpOnTheStoredDoubleDigits) {
  // The digits of the nearest double decide, not those typed: 2.675 is stored as about
  // 2.67499999999999982, so two decimals give 2.67, while 0.125 is exact and goes to 0.13. A half
  // moves away from zero, so -2.5 becomes -3. Negative decimals leave the value as it is, and
  // infinity gives 0.
  const std::vector<RoundCase> cases = {
      {"2.675 is stored below the half", 2.675L, 2, 2.67L},
      {"1.005 is stored below the half", 1.005L, 2, 1},
      {"0.285 is stored below the half", 0.285L, 2, 0.28L},
      {"0.125 is exact: up", 0.125L, 2, 0.13L},
      {"negative half: away from zero", -0.125L, 2, -0.13L},
      {"to whole number", 2.5L, 0, 3},
      {"negative to whole number", -2.5L, 0, -3},
      {"carry through nines", 9.9999L, 3, 10},
      {"small value to zero", 0.0049L, 2, 0},
      {"tiny negative to zero", -1e-20L, 2, 0},
      {"more decimals than digits", 1.5L, 20, 1.5L},
      {"negative decimals: unchanged", 1234.5678L, -1, 1234.5678L},
      {"infinity", kInf, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Round_Num(c.value, c.decimals), c.expected) << c.name;
}

TEST(Round_Num, RelatedRoundingRoutines) {
  EXPECT_EQ(Round_Nonzero_Num(0, 2), 0);
  EXPECT_EQ(Round_Nonzero_Num(2.675L, 2), 2.67L);
  // Both sides are rounded before they are compared: 1.0004 and 1.0001 both become 1.000, whereas
  // 1.0006 in the next check becomes 1.001.
  EXPECT_TRUE(Is_Equal_Rounded(1.0004L, 1.0001L, 3));
  EXPECT_FALSE(Is_Equal_Rounded(1.0006L, 1.0001L, 3));
  const double tenth = 0.1;
  // The double sum differs from 0.3L in its last bits and still has to count as equal, while
  // values 0.001 apart must not.
  EXPECT_TRUE(Equal_Num3(tenth + 0.2, 0.3L));
  EXPECT_TRUE(Not_Equal_Num3(1.001L, 1.002L));
  EXPECT_EQ(Round_Num_By_Text(2.675L, 2), 2.67L);
  EXPECT_EQ(Round_Num_By_Text(0.125L, 2), 0.13L);
}

// ---- Fixed decimals and grouping --------------------------------------------

struct FormatCase {
  const char* name;
  long double value;
  int decimals;
  const char* expected;
};

TEST(Num2Text_Decimals, RoundsThenWritesExactlyTheDecimals) {
  // Rounding comes first, so -1.5 without decimals gives "-2". With -1 decimals Round_Num changes
  // nothing and the fraction is simply cut, so 1.5 gives "1" and not "2".
  const std::vector<FormatCase> cases = {
      {"padded", 5, 2, "5.00"},
      {"no decimals", 1.234L, 0, "1"},
      {"rounded up", 0.125L, 2, "0.13"},
      {"stored below the half", 1.005L, 2, "1.00"},
      {"negative to whole number", -1.5L, 0, "-2"},
      {"three decimals", 12.3456L, 3, "12.346"},
      {"zero", 0, 2, "0.00"},
      {"negative decimals cut the fraction", 1.5L, -1, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Num2Text_Decimals(c.value, c.decimals), c.expected) << c.name;
}

TEST(Set_Text_Decimals, CutsOrPadsWithoutRounding) {
  struct Case {
    const char* name;
    const char* text;
    int decimals;
    const char* expected;
  };
  // This works on the text, so 1.239 becomes "1.23" where rounding would give 1.24. Empty text
  // turns into a zero only when decimals are asked for; with none it stays empty.
  const std::vector<Case> cases = {
      {"cut, not rounded", "1.239", 2, "1.23"},
      {"empty with decimals", "", 2, "0.00"},
      {"empty without decimals", "", 0, ""},
      {"trimmed and padded", " 5 ", 3, "5.000"},
      {"fraction dropped", "1.5", 0, "1"},
      {"negative decimals", "12", -1, "12"},
      {"negative number", "-0.5", 1, "-0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Set_Text_Decimals(c.text, c.decimals), c.expected) << c.name;
}

TEST(Format_Num, SignsParenthesesAndThousands) {
  struct Case {
    const char* name;
    long double value;
    int decimals;
    bool parentheses;
    const char* decimals_text;
    const char* thousands_text;
  };
  // Each row runs through both routines, which differ only in the grouping commas. Digits are cut
  // here, not rounded as in Num2Text_Decimals: 2.679 gives "2.67". The sign follows the digits
  // shown, so -1e-20 gives "0.00" with neither minus nor parentheses.
  const std::vector<Case> cases = {
      {"negative with sign", -1234567.891L, 2, false, "-1234567.89", "-1,234,567.89"},
      {"negative in parentheses", -1234567.891L, 2, true, "(1234567.89)", "(1,234,567.89)"},
      {"positive ignores parentheses", 1234.5L, 2, true, "1234.50", "1,234.50"},
      {"three digits: no group", 123, 0, false, "123", "123"},
      {"exact thousand", 1000, 2, false, "1000.00", "1,000.00"},
      {"six digits", 999999, 0, true, "999999", "999,999"},
      {"fraction only", -0.5L, 2, true, "(0.50)", "(0.50)"},
      {"decimals are cut", 2.679L, 2, false, "2.67", "2.67"},
      {"negative too small to show", -1e-20L, 2, true, "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format_Num_Decimals(c.value, c.decimals, c.parentheses), c.decimals_text) << c.name;
    EXPECT_EQ(Format_Num_Thousands(c.value, c.decimals, c.parentheses), c.thousands_text) << c.name;
  }
}

// ---- Padding, serials, digits -------------------------------------------------

TEST(Zero_Pad, PadsOnTheLeftAndNeverCuts) {
  EXPECT_EQ(Num2Text_Zero_Pad(7, 3), "007");
  // The width is a minimum: five digits in a width of three stay whole.
  EXPECT_EQ(Num2Text_Zero_Pad(12345, 3), "12345");
  EXPECT_EQ(Int2Text_Zero_Pad(42, 5), "00042");
  EXPECT_EQ(Int2Text4(42), "0042");
  EXPECT_EQ(Num2Text3(5), "005");
  EXPECT_EQ(Pad3_Text("7"), "007");
  // The flag chooses between two forms: '1' pads with zeros to the width, while '0' strips the
  // leading zeros and disregards the width, so "0012" becomes "12".
  EXPECT_EQ(Num_Text_Pad("0012", '1', 5), "00012");
  EXPECT_EQ(Num_Text_Pad("0012", '0', 5), "12");
  // With '1' and width 0 the text's own length is kept: "0099" gives "0100". A carry may still
  // lengthen it, as "9" gives "10" below.
  EXPECT_EQ(Next_Num_Text("0099", '1', 0), "0100");
  EXPECT_EQ(Next_Num_Text("0099", '1', 6), "000100");
  EXPECT_EQ(Next_Num_Text("9", '1', 0), "10");
  EXPECT_EQ(Next_Num_Text("0041", '0', 6), "42");
  // Serials longer than a number's 15 digits keep every digit.
  EXPECT_EQ(Next_Num_Text("2024000000000001", '1', 16), "2024000000000002");
  // Nineteen characters in and nineteen out; a detour through a number would lose the leading
  // zeros, and digits past the fifteenth in longer serials.
  EXPECT_EQ(Next_Num_Text("0000000000000000099", '1', 0), "0000000000000000100");
  EXPECT_EQ(Next_Num_Text("99999999999999999999", '0', 0), "100000000000000000000");
  // Empty text counts as zero, so the first serial is 1, padded to "001".
  EXPECT_EQ(Next_Num_Text("", '1', 3), "001");
  EXPECT_EQ(Next_Num_Text("12 3", '0', 0), "124");
  // Text that is not all digits is still counted up as a number: 1.5 + 1 gives "2.5".
  EXPECT_EQ(Next_Num_Text("1.5", '0', 0), "2.5");
}

TEST(Inc_Code_Serial, AddsToTheTrailingDigitsKeepingTheirWidth) {
  struct Case {
    const char* code;
    int increment;
    const char* expected;
  };
  // Only the run of digits at the end is counted: "1A2" plus 7 gives "1A9" and the leading 1
  // stays. The run keeps its width, so "X10" less 1 gives "X09", and it grows only on a carry, as
  // "A99" gives "A100". Without such a run the increment is appended. The last row uses the
  // smallest int, whose negation does not fit an int: 1000000000000000000 less 2147483648 is
  // 999999997852516352, padded back to nineteen digits.
  const std::vector<Case> cases = {
      {"A009", 1, "A010"}, {"ABC", 1, "ABC1"}, {"A99", 1, "A100"}, {"X10", -1, "X09"},
      {"", 5, "5"},        {"123", 1, "124"},  {"AB0", 10, "AB10"}, {"1A2", 7, "1A9"},
      // Runs longer than a number's 15 digits stay exact.
      {"A1234567890123456", 1, "A1234567890123457"},
      {"A9999999999999999999", 1, "A10000000000000000000"},
      {"X10000000000000000000", -1, "X09999999999999999999"},
      {"B0000000000000000000", 2147483647, "B0000000002147483647"},
      {"C1000000000000000000", -2147483647 - 1, "C0999999997852516352"},
  };
  for (const auto& c : cases) EXPECT_EQ(Inc_Code_Serial(c.code, c.increment), c.expected) << c.code;
}

TEST(Decimal_Count, CountsTheWrittenDecimals) {
  EXPECT_EQ(Decimal_Count(1.25L), 2);
  EXPECT_EQ(Decimal_Count(5), 0);
  EXPECT_EQ(Decimal_Count(-3.125L), 3);
  const double tenth = 0.1;
  EXPECT_EQ(Decimal_Count(tenth + 0.2), 1);
  // The count follows the text form, and below 0.0001 that always has fifteen decimals, trailing
  // zeros included.
  EXPECT_EQ(Decimal_Count(0.00001L), 15);
}

TEST(Is_Num_Text, AcceptsSignDigitsPointAndExponent) {
  struct Case {
    const char* text;
    T_Logic expected;
  };
  // This looks at the form and is looser than reading: "-" and "." pass although Text2Num gives 0
  // for both. In other places it is stricter: blanks may stand around the number but not inside
  // it, and a plus is refused after the E.
  const std::vector<Case> cases = {
      {"12.5E-3", '1'}, {"-", '1'},      {"  42  ", '1'}, {"+12", '1'}, {"1E--3", '1'},
      {".", '1'},       {"1.2.3", '0'},  {"1E+5", '0'},   {"12a", '0'}, {"", '0'},
      {"   ", '0'},     {"1e5e", '0'},   {"1-2", '0'},    {"1,234", '0'}, {"1 2", '0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_Num_Text(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Is_All_Digits, EveryByteADigit) {
  EXPECT_EQ(Is_All_Digits("0123"), '1');
  // Nothing is trimmed here, unlike in Is_Num_Text: a single blank at either end is enough for
  // '0', and so is empty text.
  EXPECT_EQ(Is_All_Digits("12 "), '0');
  EXPECT_EQ(Is_All_Digits(" 12"), '0');
  EXPECT_EQ(Is_All_Digits(""), '0');
  EXPECT_EQ(Is_All_Digits(" "), '0');
  EXPECT_EQ(Is_All_Digits("-12"), '0');
}

// ---- Truth values ---------------------------------------------------------------

TEST(Text2Bool, TrueAboveZeroByteWise) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The text is compared with "0" byte by byte, not as a number. "00" is true because it is longer
  // with the same start; "-1" and " 1" are false because minus and blank have lower codes than the
  // digit. "\xC7" is true only if bytes are compared as unsigned.
  const std::vector<Case> cases = {
      {"2", true},   {"1", true},    {"Y", true},   {"00", true}, {"\xC7", true},
      {"0", false},  {"", false},    {"-1", false}, {" 1", false}, {"  ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text2Bool(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Text2Logic(c.text), c.expected ? '1' : '0') << '"' << c.text << '"';
  }
}

TEST(Logic, ConversionsAndOperators) {
  EXPECT_EQ(Bool2Logic(true), '1');
  EXPECT_EQ(Boolean2Logic(false), '0');
  EXPECT_EQ(Bool2Text(true), "1");
  EXPECT_TRUE(Logic2Bool('1'));
  EXPECT_FALSE(Logic2Boolean('Y'));
  EXPECT_EQ(Logic2Text('1'), "1");
  EXPECT_EQ(Num2Logic(0), '0');
  // Whatever is not zero counts as true, negatives too, in contrast to the text "-1", which
  // Text2Bool takes as false.
  EXPECT_EQ(Number2Logic(-0.1L), '1');
  EXPECT_EQ(Logic2Num('0'), 0);
  // Characters other than '0' and '1' are not treated alike: Logic2Number and Or_Logic take 'x' as
  // true, while Not_Logic and And_Logic take it as not true.
  EXPECT_EQ(Logic2Number('x'), 1);
  EXPECT_TRUE(Int2Bool(-3));
  EXPECT_FALSE(Int2Bool(0));
  EXPECT_EQ(Not_Logic('1'), '0');
  EXPECT_EQ(Not_Logic('x'), '1');
  EXPECT_EQ(And_Logic('1', '1'), '1');
  EXPECT_EQ(And_Logic('1', 'x'), '0');
  EXPECT_EQ(Or_Logic('0', '0'), '0');
  EXPECT_EQ(Or_Logic('x', '0'), '1');
}

// ---- Comparison and arithmetic --------------------------------------------------

TEST(Compare, RangesAndExtremes) {
  // The bounds are not swapped when given in the wrong order, so nothing lies between 10 and 1. In
  // the right order both ends belong to the range.
  EXPECT_EQ(Is_Num_Between(5, 10, 1), '0');
  EXPECT_EQ(Is_Num_Between(5, 1, 10), '1');
  EXPECT_EQ(Is_Num_Between(1, 1, 10), '1');
  EXPECT_EQ(Num_In_Range(10, 1, 10), '1');
  EXPECT_EQ(Num_In_Range(0, 1, 10), '0');
  EXPECT_EQ(Max_Num(-1, 2), 2);
  EXPECT_EQ(Min_Num(-1, 2), -1);
  // The int results follow Num2Int: the fifteen-digit text makes 2.9999999999999999 a 3, and -1.5
  // below is cut to -1.
  EXPECT_EQ(Max_Int(2.9999999999999999L, 1), 3);
  EXPECT_EQ(Min_Int(-1.5L, 2), -1);
}

TEST(Arithmetic, PowerAndOperators) {
  EXPECT_EQ(Num_Power(2, 10), 1024);
  EXPECT_EQ(Power_Num(10, 3), 1000);
  EXPECT_EQ(Num_Power(2, 0), 1);
  // A negative exponent gives 1, the same as exponent zero, and not 0.125.
  EXPECT_EQ(Num_Power(2, -3), 1);
  struct Case {
    const char* op;
    long double expected;
  };
  // The operator has to match exactly: " +" with its leading blank is as unknown as "%", and both
  // give 0.
  const std::vector<Case> cases = {{"+", 8}, {"-", 4}, {"*", 12}, {"/", 3}, {"%", 0}, {" +", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(Calc_Op(c.op, 6, 2), c.expected) << '"' << c.op << '"';
  EXPECT_EQ(Calc_Op("/", 6, 0), 0);
}

// ---- Other bases ------------------------------------------------------------------

TEST(Base36, BothWays) {
  struct Case {
    long double value;
    const char* code;
  };
  // Fraction and sign are dropped before conversion: 71.9 and -71 both become 71 = 1 * 36 + 35,
  // written "1Z".
  const std::vector<Case> cases = {{0, "0"},    {0.9L, "0"},   {35, "Z"},    {36, "10"},
                                   {71.9L, "1Z"}, {-71, "1Z"}, {1295, "ZZ"}, {46656, "1000"}};
  for (const auto& c : cases) EXPECT_EQ(Num2Base36(c.value), c.code) << static_cast<double>(c.value);
  EXPECT_EQ(Num2Base36(kInf), "0");

  EXPECT_EQ(Base36_2Int("10"), 36);
  // Blanks around the code and the case of its letters do not matter when reading.
  EXPECT_EQ(Base36_2Int(" z "), 35);
  EXPECT_EQ(Base36_2Int("ZZ"), 1295);
  EXPECT_EQ(Base36_2Int(""), 0);
  // The values sit where the form changes: 9 to 10 brings the first letter, 35 to 36 the second
  // digit, and 2000000000 is close to the top of an int.
  for (int n : {1, 9, 10, 35, 36, 1000, 99999, 2000000000})
    EXPECT_EQ(Base36_2Int(Num2Base36(n)), n) << n;
  // A code too long for 32 bits wraps instead of failing.
  (void)Base36_2Int("ZZZZZZZZZZZZZZZZ");  // checked by the sanitizers

  // The argument is a decimal text, not a base-36 one: "36" becomes "10". Short results are padded
  // to two characters, and text that is no number gives "00".
  EXPECT_EQ(Base36_Code2("5"), "05");
  EXPECT_EQ(Base36_Code2("36"), "10");
  EXPECT_EQ(Base36_Code2("1295"), "ZZ");
  EXPECT_EQ(Base36_Code2("abc"), "00");
}

// Reads a base-140 text back (the inverse of Int2Base140_Text).
long long from_base140(const std::string& text) {
  long long value = 0;
  for (const char ch : text) {
    // Digits above 127 would be negative where char is signed, so the byte is widened as unsigned.
    const int c = static_cast<unsigned char>(ch);
    // Digits 0 to 50 use the codes 40 to 90 and digits 51 to 139 the codes 123 to 211. Past the
    // gap the offset is therefore 72: code 123 gives 51.
    value = value * 140 + (c <= 90 ? c - 40 : c - 72);
  }
  return value;
}

TEST(Base140, DigitsSkipTheGapAndRoundTrip) {
  EXPECT_EQ(Int2Base140_Text(0), "(");
  EXPECT_EQ(Int2Base140_Text(1), ")");
  EXPECT_EQ(Int2Base140_Text(50), "Z");
  // The first digit after the gap: 50 is still "Z", code 90, and 51 jumps to code 123.
  EXPECT_EQ(Int2Base140_Text(51), "{");
  EXPECT_EQ(Int2Base140_Text(139), "\xD3");
  EXPECT_EQ(Int2Base140_Text(140), ")(");
  EXPECT_EQ(Int2Base140_Text(140 * 140 - 1), "\xD3\xD3");
  // 19599 is the largest two-digit value, 139 * 140 + 139, and 19600 the first that needs three.
  for (int n : {2, 77, 139, 141, 19599, 19600, 123456789, std::numeric_limits<int>::max()}) {
    const std::string code = Int2Base140_Text(n);
    EXPECT_EQ(from_base140(code), n) << n;
    for (const char ch : code) {
      const int c = static_cast<unsigned char>(ch);
      EXPECT_TRUE((c >= 40 && c <= 90) || (c >= 123 && c <= 211)) << n;
    }
  }
  // The digit characters do not depend on the base, so this differs from Num2Base36, which writes
  // 35 as "Z".
  EXPECT_EQ(Int2Base_Text(35, 36), "K");  // digit 35 is the character of code 75
}

}  // namespace
}  // namespace vdo
