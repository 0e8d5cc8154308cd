// Tests of the date object, the calendar arithmetic and the date-text
// routines. Serial days are checked against a fixture that Python's
// datetime produced (fixtures/date_serials.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/date.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "pinned_clock.h"

namespace vdo {
namespace {

std::string text_of(const T_Date_Record& d) { return Date_Record2Text(d); }

// The text goes through Set_Date_Buffer, so the returned date holds the normalised form, not
// necessarily the text given: "05-01-2024" is held as 2024-01-05, and "today" as 0000-00-00. The
// helper reports nothing when a text is unreadable.
O_Date date_holding(T_Date_Type type, const std::string& text) {
  O_Date date(type);
  date.Set_Date_Buffer(text);
  return date;
}

// Sets the installation's calendar for one test and puts it back.
class Global_Calendar {
 public:
  // The member initialiser copies the old calendar before the body overwrites it. Routines that
  // take no calendar argument, such as Month_Latin_Name, follow this global setting, so a test
  // calling them builds one of these first.
  explicit Global_Calendar(T_Date_Type type) : saved_(Main_Data().Date_Type) {
    Main_Data().Date_Type = type;
  }
  // Running in the destructor, the reset also happens when a failed ASSERT leaves the test early,
  // so the calendar does not leak into the next test.
  ~Global_Calendar() { Main_Data().Date_Type = saved_; }

 private:
  T_Date_Type saved_;
};

// ---------------------------------------------------------------------------
// Serial days against Python's datetime

struct Serial_Row {
  // Must be written year-month-day with leading zeros, because the test also expects
  // Serial2Greg_Text to give back exactly this text.
  std::string text;
  // Days counted from 1899-12-30, which is serial day 0; earlier dates are negative.
  int serial;
  int weekday;
};

// A missing file is not reported here: the stream fails to open, the loop does not run and the
// result is empty. The caller has to check the number of rows.
std::vector<Serial_Row> load_serial_fixture() {
  const auto path = std::filesystem::path(VDO_CORE_FIXTURES_DIR) / "date_serials.txt";
  std::ifstream in(path);
  std::vector<Serial_Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # are notes in the fixture. The remaining lines hold
    // three fields separated by blanks: date, serial day and weekday.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Serial_Row row;
    fields >> row.text >> row.serial >> row.weekday;
    rows.push_back(row);
  }
  return rows;
}

// Checks both directions row by row: date parts and date text to serial day, then serial day back
// to text and to weekday. An error made the same way in both directions would survive a plain
// round trip, but not the comparison with the fixture's numbers.
TEST(DateSerial, MatchesIndependentCalendarBothWays) {
  const std::vector<Serial_Row> rows = load_serial_fixture();
  // Without this check an absent or cut-off fixture would leave the loop with little or nothing to
  // compare, and the test would pass.
  ASSERT_GT(rows.size(), 800u) << "fixture fixtures/date_serials.txt not found or short";
  for (const Serial_Row& row : rows) {
    SCOPED_TRACE(row.text);
    const T_Date_Record parts = Split_Date_Text(row.text);
    const std::optional<int> serial = Encode_Date_Clamped(parts.Year, parts.Month, parts.Day);
    // This has to stop the test, since the next line dereferences the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(*serial, row.serial);
    EXPECT_EQ(Date_Text2Serial(row.text), row.serial);
    EXPECT_EQ(Serial2Greg_Text(row.serial), row.text);
    EXPECT_EQ(serial_weekday(row.serial), row.weekday);
  }
}

TEST(DateSerial, FractionsTruncateAndOutOfRangeGivesEmptyDate) {
  EXPECT_EQ(Serial2Greg_Text(0), "1899-12-30");
  // The fraction is the time of day and is dropped: 45658.75 is still day 45658.
  EXPECT_EQ(Serial2Greg_Text(45658.75L), "2025-01-01");
  EXPECT_EQ(Serial2Greg_Text(-1.5L), "1899-12-29");  // the whole part of -1.5 is -1
  // The limits are tested one day outside. Serial -693593 is 0001-01-01 and 2958465 is 9999-12-31,
  // so -693594 and 2958466 fall just beyond the four-digit years and give the empty date.
  EXPECT_EQ(Serial2Greg_Text(-693594), "0000-00-00");
  EXPECT_EQ(Serial2Greg_Text(2958466), "0000-00-00");
  EXPECT_EQ(Serial2Date_Text(45658, HEJRY), "2025-01-01");  // no conversion
  EXPECT_EQ(Serial2Date_Text(45658, GREGORIAN), "2025-01-01");
  // The empty date gives 0, which is also the serial day of 1899-12-30, so a result of 0 alone
  // does not tell the two apart.
  EXPECT_EQ(Date_Text2Serial("0000-00-00"), 0);
  EXPECT_EQ(Date_Text2Serial("2024-05"), 45413);  // 2024-05-01
}

// February days past the month's end are lowered; other impossible dates,
// such as 29 February 2100 that the divisible-by-4 rule accepts, have no
// serial day.
TEST(DateSerial, ClampedEncodingAndDatesWithoutSerialDay) {
  // Only February is lowered here. 31 April, tested below, gives no value, although
  // Set_Date_Buffer lowers the same day to 30.
  EXPECT_EQ(Encode_Date_Clamped(2023, 2, 30), Encode_Date_Clamped(2023, 2, 28));
  EXPECT_EQ(Encode_Date_Clamped(2024, 2, 31), Encode_Date_Clamped(2024, 2, 29));
  EXPECT_FALSE(Encode_Date_Clamped(2100, 2, 29).has_value());
  EXPECT_FALSE(Encode_Date_Clamped(2024, 4, 31).has_value());
  EXPECT_FALSE(Encode_Date_Clamped(0, 1, 1).has_value());
  EXPECT_FALSE(Encode_Date_Clamped(2024, 13, 1).has_value());

  O_Date leap_2100 = date_holding(GREGORIAN, "2100-02-29");
  // The date object keeps 29 February 2100 as typed. The checks below depend on that, because they
  // show what the operations do with a stored date that has no serial day.
  ASSERT_EQ(leap_2100.Date_Buffer(), "2100-02-29");
  EXPECT_EQ(leap_2100.Valid("2100-02-29"), kLogicTrue);
  // With no serial day to count from, Add_Days hands back the date as it stands, so an unchanged
  // result does not mean that zero days were added.
  EXPECT_EQ(leap_2100.Add_Days(1), "2100-02-29");
  EXPECT_EQ(leap_2100.Get_Day_Name_Of_Week(LATIN), " ");
  // A date without a serial day counts as 0 in a difference, and 1899-12-30 is serial day 0, hence
  // 0 - 0 = 0.
  EXPECT_EQ(leap_2100.Subtract_Date(date_holding(GREGORIAN, "1899-12-30")), 0);
  EXPECT_EQ(Date_Text2Serial("2100-02-29"), 0);
  // 1900 is divisible by 4 but is no leap year in the Gregorian calendar. The typed 29 February
  // therefore stays put, while stepping on from the 28th goes through serial days and lands on 1
  // March.
  EXPECT_EQ(Add_Days_In_Calendar(GREGORIAN, "1900-02-29", 1), "1900-02-29");
  EXPECT_EQ(Add_Days_In_Calendar(GREGORIAN, "1900-02-28", 1), "1900-03-01");
}

// ---------------------------------------------------------------------------
// Input forms

struct Buffer_Case {
  const char* name;
  T_Date_Type type;
  // The text as typed, before Set_Date_Buffer reads it.
  const char* input;
  const char* stored;
};

// Three outcomes are told apart: a readable date is rewritten as year-month-day, an unreadable
// form becomes 0000-00-00, and a readable form with parts out of range keeps those parts.
// 2024-13-45 is thus held although it is no date, and callers need Valid to find out. One-digit
// parts are read only when the year comes first.
TEST(DateBuffer, AcceptedFormsAreNormalised) {
  const std::vector<Buffer_Case> cases = {
      {"year-month-day", GREGORIAN, "2024-01-05", "2024-01-05"},
      {"day-month-year", GREGORIAN, "05-01-2024", "2024-01-05"},
      {"eight digits year first", GREGORIAN, "20240105", "2024-01-05"},
      {"eight digits day first", GREGORIAN, "05012024", "2024-01-05"},
      {"year-month gets day 01", GREGORIAN, "2024-01", "2024-01-01"},
      {"one-digit parts of year-month-day", GREGORIAN, "2024-1-5", "2024-01-05"},
      {"blanks around", GREGORIAN, "  2024-01-05 ", "2024-01-05"},
      {"day past February lowered", GREGORIAN, "2023-02-30", "2023-02-28"},
      {"day past leap February lowered", GREGORIAN, "2024-02-31", "2024-02-29"},
      {"day past April lowered", GREGORIAN, "2024-04-31", "2024-04-30"},
      {"Hijri day 30 stays", HEJRY, "1445-02-30", "1445-02-30"},
      {"Hijri day-month-year", HEJRY, "30-02-1445", "1445-02-30"},
      {"slashes unreadable", GREGORIAN, "05/01/2024", "0000-00-00"},
      {"one-digit day first unreadable", GREGORIAN, "3-2-2024", "0000-00-00"},
      {"empty text", GREGORIAN, "", "0000-00-00"},
      {"letters", GREGORIAN, "today", "0000-00-00"},
      {"parts out of range stay as written", GREGORIAN, "2024-13-45", "2024-13-45"},
      {"Hijri day 31 stays as written", HEJRY, "1445-02-31", "1445-02-31"},
  };
  for (const Buffer_Case& c : cases) {
    EXPECT_EQ(date_holding(c.type, c.input).Date_Buffer(), c.stored) << c.name;
  }
}

TEST(DateBuffer, PutStrRecognisesTheFormAndIgnoresTheFormatArgument) {
  O_Date date(GREGORIAN);
  // The format passed in these calls contradicts the text on purpose. Were YY_MM_DD obeyed here,
  // 05 would be taken as the year; the form is recognised from the text itself instead.
  date.Put_Str("05-01-2024", YY_MM_DD);
  EXPECT_EQ(date.Date_Buffer(), "2024-01-05");
  date.Put_Str("20240105", MM_DD_YY);
  EXPECT_EQ(date.Date_Buffer(), "2024-01-05");
  date.Put_Str("2024-02", DD_MM_YY);
  EXPECT_EQ(date.Date_Buffer(), "2024-02-01");
}

struct Split_Case {
  const char* input;
  // The expected parts; three zeros stand for a text that could not be read.
  int year, month, day;
};

// Eight digits are read year first or day first according to their value. 20240203 starts with a
// plausible year, while 03022024 does not and is read as day 03, month 02, year 2024. 14010101 is
// taken year first, but 13990101 fits neither way, since day first would make the month 99. Parts
// are not range-checked otherwise (2024-13-45 passes), and a trailing blank makes the text
// unreadable here, whereas Set_Date_Buffer drops blanks around a date.
TEST(DateText, SplitDateTextReadsEachForm) {
  const std::vector<Split_Case> cases = {
      {"2024-02", 2024, 2, 1},    {"03-02-2024", 2024, 2, 3}, {"20240203", 2024, 2, 3},
      {"03022024", 2024, 2, 3},   {"2024/02/03", 0, 0, 0},    {"3-2-2024", 0, 0, 0},
      {"2024-13-45", 2024, 13, 45}, {"13990101", 0, 0, 0},    {"14010101", 1401, 1, 1},
      {"2024020", 0, 0, 0},       {"2024-02-03-04", 0, 0, 0}, {"", 0, 0, 0},
      {"20240203 ", 0, 0, 0},
  };
  for (const Split_Case& c : cases) {
    const T_Date_Record r = Split_Date_Text(c.input);
    EXPECT_EQ(r.Year, c.year) << c.input;
    EXPECT_EQ(r.Month, c.month) << c.input;
    EXPECT_EQ(r.Day, c.day) << c.input;
  }
  EXPECT_EQ(text_of(Split_Compact_Date("03022024")), "2024-02-03");
  // Only the eight-digit form is read by this routine; a text with separators gives the empty
  // date.
  EXPECT_EQ(text_of(Split_Compact_Date("2024-02-03")), "0000-00-00");
}

TEST(DateText, BuildingAndReshapingTexts) {
  // The year is padded to four digits and gets no century, so 24 means the year 24. Parts out of
  // range are written as given, as the next check shows.
  EXPECT_EQ(Make_Date_Text(24, 1, 2), "0024-01-02");
  EXPECT_EQ(Make_Date_Text(2024, 13, 45), "2024-13-45");
  EXPECT_EQ(Normalize_Date_Text("5-1-2024"), "0000-00-00");
  EXPECT_EQ(Normalize_Date_Text("05-01-2024"), "2024-01-05");
  EXPECT_EQ(Date2Compact_Text("2024-1-5"), "20240105");
  EXPECT_EQ(Date2Year_Month("05-01-2024"), "2024-01");
  EXPECT_EQ(Year_Month2Month_Year("2024-07"), "07-2024");
  EXPECT_EQ(Month_Year2Year_Month("07-2024"), "2024-07");
  EXPECT_EQ(Year_Of_Date("05-01-2024"), 2024);
  EXPECT_EQ(Month_Of_Date("05-01-2024"), 1);
  EXPECT_EQ(Year_Text_Of_Date("0024-01-02"), "0024");
  EXPECT_EQ(Month_Text_Of_Date("2024-7-02"), "07");
  // The day is replaced without a look at the month's length, so the result can be a day that does
  // not exist, here 31 February.
  EXPECT_EQ(Set_Date_Day("2024-02-10", 31), "2024-02-31");
  T_Date_Record record{2024, 2, 3};
  Clear_Date_Record(record);
  EXPECT_EQ(text_of(record), "0000-00-00");
  // These two routines give back the text as received, in whatever form: the day-first date is not
  // reordered and "x" is not refused.
  EXPECT_EQ(Date2Stored_Text("05-01-2024"), "05-01-2024");
  EXPECT_EQ(Display_Text2Date("x"), "x");
}

struct Import_Case {
  const char* input;
  const char* result;
};

// With slashes the month is taken first unless it cannot be one: 3/15/2024 and 15/3/2024 both give
// 15 March, and the ambiguous 1/2/24 becomes month 1, day 2 of the year 24. A bare number is a
// serial day, so 2024 means 1905-07-16 and not a year. Failure has two results: empty text for an
// empty or incomplete input, and 0000-00-00 for a number past the last serial day.
TEST(DateText, ImportDateTextReadsForeignForms) {
  const std::vector<Import_Case> cases = {
      {"3/15/2024", "2024-03-15"}, {"15/3/2024", "2024-03-15"}, {"2024.3.15", "2024-03-15"},
      {"2024-03-15", "2024-03-15"}, {"15 3 2024", "2024-03-15"}, {"45000", "2023-03-15"},
      {"45000.5", "2023-03-15"},   {"1/2/24", "0024-01-02"},    {"3/4", ""},
      {"2024", "1905-07-16"},      {"", ""},                    {"99999999", "0000-00-00"},
  };
  for (const Import_Case& c : cases) EXPECT_EQ(Import_Date_Text(c.input), c.result) << c.input;
}

// ---------------------------------------------------------------------------
// Parts, validity, texts

TEST(DateParts, SettersRefuseValuesOutOfRangeAndKeepTheDate) {
  O_Date g = date_holding(GREGORIAN, "2024-01-31");
  // A refused part leaves the date untouched; the buffer check after these three calls proves it
  // for month, year and day together.
  EXPECT_EQ(g.Put_Month_Num(13), kLogicFalse);
  EXPECT_EQ(g.Put_Year_Num(2201), kLogicFalse);
  EXPECT_EQ(g.Put_Day_Num(0), kLogicFalse);
  EXPECT_EQ(g.Date_Buffer(), "2024-01-31");
  EXPECT_EQ(g.Put_Month_Num(2), kLogicTrue);  // 31 lowered to 29
  EXPECT_EQ(g.Date_Buffer(), "2024-02-29");
  // The day lowered by the previous step is not remembered as 31: 2024-02-29 moved to 2023 is
  // lowered again to 28.
  EXPECT_EQ(g.Put_Year_Num(2023.9L), kLogicTrue);  // truncated
  EXPECT_EQ(g.Date_Buffer(), "2023-02-28");

  O_Date h = date_holding(HEJRY, "1445-09-10");
  EXPECT_EQ(h.Put_Day_Num(31), kLogicFalse);
  EXPECT_EQ(h.Put_Year_Num(1601), kLogicFalse);
  // Day 30 is accepted in a Hijri month without asking for that month's computed length; only 31
  // is out of range.
  EXPECT_EQ(h.Put_Day_Num(30), kLogicTrue);
  EXPECT_EQ(h.Date_Buffer(), "1445-09-30");

  O_Date empty(GREGORIAN);
  EXPECT_EQ(empty.Put_Month_Num(5), kLogicFalse);  // needs a year
  EXPECT_EQ(empty.Put_Day_Num(5), kLogicFalse);    // needs a year or month
  // Put_Num stores the parts in turn and stops at the first refusal. The year 2024 is in place
  // when month 13 fails, so the date is left half filled as 2024-00-00 and is not put back.
  // Callers must look at the result before using the date.
  EXPECT_EQ(empty.Put_Num(2024, 13, 1), kLogicFalse);
  EXPECT_EQ(empty.Date_Buffer(), "2024-00-00");  // the year was taken
  EXPECT_EQ(empty.Put_Num(2024, 6, 31), kLogicTrue);
  EXPECT_EQ(empty.Date_Buffer(), "2024-06-30");
  empty.Clear();
  EXPECT_EQ(empty.Date_Buffer(), "0000-00-00");
  EXPECT_EQ(empty.Empty(), kLogicTrue);
}

TEST(DateParts, ReadersAndMonthLengths) {
  O_Date d = date_holding(GREGORIAN, "2024-02-10");
  EXPECT_EQ(d.Get_Year_Num(), 2024);
  EXPECT_EQ(d.Get_Month_Num(), 2);
  EXPECT_EQ(d.Get_Day_Num(), 10);
  EXPECT_EQ(d.Last_Day_In_Month(), 29);
  // Month lengths follow the divisible-by-4 rule, which gives February 2100 a 29th day even though
  // that day has no serial day.
  EXPECT_EQ(date_holding(GREGORIAN, "2100-02-10").Last_Day_In_Month(), 29);
  EXPECT_EQ(date_holding(GREGORIAN, "2023-02-10").Last_Day_In_Month(), 28);
  EXPECT_EQ(date_holding(GREGORIAN, "2023-04-10").Last_Day_In_Month(), 30);
  EXPECT_EQ(date_holding(GREGORIAN, "2023-12-10").Last_Day_In_Month(), 31);
  // An empty date has month 0, whose length is 0; code that divides by the length or counts down
  // from it has to expect that.
  EXPECT_EQ(O_Date(GREGORIAN).Last_Day_In_Month(), 0);

  O_Date h = date_holding(HEJRY, "1445-02-30");
  EXPECT_EQ(h.adjust_Last_Day_In_Month(), "1445-02-" + std::to_string(h.Last_Day_In_Month()));
  // Adjust_Month_End only lowers a day past the month's end. Day 10 stays day 10 and is not moved
  // to the last day.
  EXPECT_EQ(Adjust_Month_End(GREGORIAN, "2024-02-10"), "2024-02-10");
  EXPECT_EQ(Adjust_Month_End(HEJRY, "1446-01-30"),
            "1446-01-" + std::to_string(month_length(HEJRY, 1446, 1)));
}

TEST(DateParts, ValidChecksRangesAndTheGregorianMonthLength) {
  // Valid judges the text passed in; the object supplies only the calendar and may itself be
  // empty, as here.
  const O_Date g(GREGORIAN);
  const O_Date h(HEJRY);
  EXPECT_EQ(g.Valid("2024-02-29"), kLogicTrue);
  EXPECT_EQ(g.Valid("2023-02-29"), kLogicFalse);
  EXPECT_EQ(g.Valid("2024-04-31"), kLogicFalse);
  EXPECT_EQ(g.Valid("2201-01-01"), kLogicFalse);
  EXPECT_EQ(g.Valid("2024-00-10"), kLogicFalse);
  EXPECT_EQ(g.Valid("05/01/2024"), kLogicFalse);
  // Every accepted form is checked against its own month.
  EXPECT_EQ(g.Valid("20240229"), kLogicTrue);
  EXPECT_EQ(g.Valid("20230229"), kLogicFalse);
  // A year and month alone is valid because the missing day is read as 01.
  EXPECT_EQ(g.Valid("2024-02"), kLogicTrue);
  EXPECT_EQ(g.Valid("29-02-2024"), kLogicTrue);
  EXPECT_EQ(h.Valid("1445-02-30"), kLogicTrue);
  EXPECT_EQ(h.Valid("1445-02-31"), kLogicFalse);
  EXPECT_EQ(h.Valid("1601-01-01"), kLogicFalse);
  // Only the year and month are judged here, so day 45 passes while month 13 does not.
  EXPECT_EQ(g.Valid_Month_Date("2024-12-45"), kLogicTrue);
  EXPECT_EQ(g.Valid_Month_Date("2024-13-01"), kLogicFalse);
}

struct Format_Case {
  const char* name;
  T_Date_Format format;
  T_Language language;
  // Century on writes the year with four digits, off with its last two: 2024 becomes 24.
  T_Logic century;
  const char* text;
};

// Numeric formats join the parts with dashes, except MM_YY, and formats with a month name use
// blanks. The names keep their own padding, so blanks add up: the Arabic day name ends in two
// blanks and the separator adds a third.
TEST(DateFormat, GetStrWritesEachFormat) {
  // 2024-08-03 was a Saturday.
  const std::vector<Format_Case> cases = {
      {"YY_MM_DD", YY_MM_DD, LATIN, kLogicTrue, "2024-08-03"},
      {"MM_DD_YY", MM_DD_YY, LATIN, kLogicTrue, "08-03-2024"},
      {"DD_MM_YY", DD_MM_YY, LATIN, kLogicTrue, "03-08-2024"},
      {"DD_MM_YY two-digit year", DD_MM_YY, LATIN, kLogicFalse, "03-08-24"},
      {"DD_MONTH_YY", DD_MONTH_YY, LATIN, kLogicTrue, "03 Aug. 2024"},
      {"MONTH_DD_YY", MONTH_DD_YY, LANG_02, kLogicTrue, "Aug. 03 2024"},
      {"MM_YY", MM_YY, LATIN, kLogicTrue, "08 2024"},
      {"MONTH_YY", MONTH_YY, LATIN, kLogicFalse, "Aug. 24"},
      {"DAY_DD_MONTH_YY", DAY_DD_MONTH_YY, LATIN, kLogicTrue, "Sat 03 Aug. 2024"},
      {"DAY_DD_MM_YY", DAY_DD_MM_YY, LATIN, kLogicTrue, "Sat 03-08-2024"},
      {"DD_MONTH_YY Arabic", DD_MONTH_YY, ARABIC, kLogicTrue, "03  \xC3\xDB\xDC\xD3\xD8\xD3  2024"},
      {"DAY_DD_MM_YY Arabic", DAY_DD_MM_YY, ARABIC, kLogicTrue, "\xC7\xE1\xD3\xC8\xCA   03-08-2024"},
  };
  for (const Format_Case& c : cases) {
    O_Date d = date_holding(GREGORIAN, "2024-08-03");
    d.Set_Century(c.century);
    EXPECT_EQ(d.Get_Str(c.format, c.language), c.text) << c.name;
  }
  const O_Date d = date_holding(GREGORIAN, "2024-08-03");
  // Get_IStr and Get_OStr give empty text even though the date is filled, so they cannot stand in
  // for Get_Str.
  EXPECT_EQ(d.Get_IStr(DD_MONTH_YY), "");
  EXPECT_EQ(d.Get_OStr(DD_MM_YY, LATIN), "");
  // The calendar is an argument here, so the global setting need not be changed. The Hijri name is
  // padded to 12 characters, which explains the six blanks before the year: five of padding and
  // one separator.
  EXPECT_EQ(Format_Date_Text(HEJRY, "1446-08-03", DD_MONTH_YY, LATIN), "03 Sha\"ban      1446");
}

// Two kinds of nothing are kept apart: an empty date, or one without a serial day, gives a single
// blank, while a month or weekday number outside the table gives empty text.
TEST(DateFormat, EmptyDateNamesAreOneBlank) {
  const O_Date empty(GREGORIAN);
  EXPECT_EQ(empty.Get_Month_Name(LATIN), " ");
  EXPECT_EQ(empty.Get_Day_Name_Of_Week(ARABIC), " ");
  EXPECT_EQ(date_holding(GREGORIAN, "2024-13-01").Get_Month_Name(LATIN), "");
  // A Hijri date is named by the weekday of its Gregorian day.
  EXPECT_EQ(date_holding(HEJRY, "1446-07-01").Get_Day_Name_Of_Week(LATIN), "Wed");  // 2025-01-01
  EXPECT_EQ(Day_Name(LANG_NONE, 1), "Sun");
  EXPECT_EQ(Day_Name(LATIN, 8), "");
}

struct Month_Name_Row {
  int month;
  const char* hijri_arabic;
  const char* hijri_latin;
  const char* gregorian_arabic;
  const char* gregorian_latin;
};

struct Day_Name_Row {
  int weekday;
  const char* arabic;
  const char* latin;
};

// The names as stored, in code page 1256, blanks and lengthening marks kept.
TEST(DateNames, MonthAndDayNamesInBothLanguages) {
  // The escapes make the expected bytes independent of how this source file is encoded. A hex
  // escape swallows every hex digit that follows it, so a digit or a letter from A to F typed
  // straight after one would change the byte.
  const std::vector<Month_Name_Row> months = {
      {1, " \xE3\xCD\xDC\xDC\xDC\xDC\xDC\xD1\xE3  ", "Moharram    ", " \xED\xE4\xC7\xED\xDC\xD1 ", "Jan."},
      {2, " \xD5\xDD\xDC\xDC\xDC\xDC\xDC\xDC\xD1 ", "Safar       ", " \xDD\xC8\xD1\xC7\xED\xD1  ", "Feb."},
      {3, " \xD1\xC8\xED\xDC\xDA \xC5\xE6\xE1 ", "Rabi' Awwal ", " \xE3\xDC\xDC\xC7\xD1\xD3 ", "Mar."},
      {4, " \xD1\xC8\xED\xDA \xCB\xC7\xE4\xED ", "Rabi' Thani ", " \xC5\xC8\xDC\xD1\xED\xE1 ", "Apr."},
      {5, " \xCC\xE3\xC7\xCF  \xC3\xE6\xE1  ", "Jamad Awwal ", " \xE3\xC7\xED\xDC\xDC\xE6 ", "May"},
      {6, " \xCC\xE3\xC7\xCF \xCB\xC7\xE4\xED  ", "Jamad Thani ", " \xED\xE6\xE4\xED\xDC\xE6 ", "Jun."},
      {7, " \xD1\xCC\xDC\xDC\xDC\xDC\xDC\xDC\xC8 ", "Rajab       ", " \xED\xE6\xE1\xED\xDC\xE6 ", "Jul."},
      {8, " \xD4\xDA\xDC\xDC\xDC\xDC\xC8\xC7\xE4 ", "Sha\"ban     ", " \xC3\xDB\xDC\xD3\xD8\xD3 ", "Aug."},
      {9, " \xD1\xE3\xDC\xDC\xDC\xDC\xD6\xC7\xE4 ", "Ramadan     ", " \xD3\xC8\xCA\xE3\xC8\xD1 ", "Sep."},
      {10, " \xD4\xDC\xDC\xDC\xDC\xDC\xE6\xC7\xE1 ", "Shawwal     ", " \xC3\xDF\xCA\xE6\xC8\xD1 ", "Oct."},
      {11, " \xD0\xE6\xC7\xE1\xDE\xDA\xDC\xCF\xC9 ", "Thoul Qi'dah", " \xE4\xE6\xDD\xE3\xC8\xD1 ", "Nov."},
      {12, " \xD0\xE6\xC7\xE1\xCD\xCC\xDC\xDC\xC9  ", "Thoul Hijjah", " \xCF\xED\xD3\xE3\xC8\xD1 ", "Dec."},
  };
  for (const Month_Name_Row& row : months) {
    SCOPED_TRACE(row.month);
    // Day 10 exists in all twelve months of both calendars, so storing the date cannot alter it
    // before the name is read.
    const std::string day = "-" + Month2_Text(row.month) + "-10";
    EXPECT_EQ(date_holding(HEJRY, "1446" + day).Get_Month_Name(ARABIC), row.hijri_arabic);
    EXPECT_EQ(date_holding(HEJRY, "1446" + day).Get_Month_Name(LATIN), row.hijri_latin);
    EXPECT_EQ(date_holding(GREGORIAN, "2024" + day).Get_Month_Name(ARABIC), row.gregorian_arabic);
    EXPECT_EQ(date_holding(GREGORIAN, "2024" + day).Get_Month_Name(LANG_03), row.gregorian_latin);
    EXPECT_EQ(std::string(row.hijri_latin).size(), 12u);
    {
      // The same month number names a different month in each calendar, and these routines know
      // the calendar only from the global setting. The block ends the Hijri setting before the
      // Gregorian one begins.
      Global_Calendar calendar(HEJRY);
      EXPECT_EQ(Month_Arabic_Name(row.month), row.hijri_arabic);
      EXPECT_EQ(Month_Latin_Name(row.month), row.hijri_latin);
    }
    Global_Calendar calendar(GREGORIAN);
    EXPECT_EQ(Month_Arabic_Name(row.month), row.gregorian_arabic);
    EXPECT_EQ(Month_Latin_Name(row.month), row.gregorian_latin);
  }
  EXPECT_EQ(Month_Latin_Name(0), "");
  EXPECT_EQ(Month_Arabic_Name(13), "");

  const std::vector<Day_Name_Row> days = {
      {1, "\xC7\xE1\xC3\xCD\xCF   ", "Sun"},         {2, "\xC7\xE1\xC5\xCB\xE4\xED\xE4 ", "Mon"},
      {3, "\xC7\xE1\xCB\xE1\xC7\xCB\xC7\xC1", "Tue"}, {4, "\xC7\xE1\xC3\xD1\xC8\xDA\xC7\xC1", "Wed"},
      {5, "\xC7\xE1\xCE\xE3\xED\xD3 ", "Thu"},        {6, "\xC7\xE1\xCC\xE3\xDA\xC9 ", "Fri"},
      {7, "\xC7\xE1\xD3\xC8\xCA  ", "Sat"},
  };
  Global_Calendar calendar(GREGORIAN);
  for (const Day_Name_Row& row : days) {
    SCOPED_TRACE(row.weekday);
    EXPECT_EQ(Day_Name(ARABIC, row.weekday), row.arabic);
    EXPECT_EQ(Day_Name(LATIN, row.weekday), row.latin);
    // 2024-09-01 was a Sunday.
    const std::string date = Make_Date_Text(2024, 9, row.weekday);
    // The weekday number doubles as the day of the month: 1 to 7 September 2024 run from Sunday to
    // Saturday, so row 4 asks for 2024-09-04 and expects Wednesday.
    EXPECT_EQ(Day_Name_Of_Date(date, ARABIC), row.arabic);
    EXPECT_EQ(Day_Name_Of_Date(date, LATIN), row.latin);
  }
}

// ---------------------------------------------------------------------------
// Counting and stepping

struct Step_Case {
  const char* name;
  T_Date_Type type;
  const char* from;
  // Months or days, depending on the test that uses the row; negative steps go back.
  int by;
  const char* to;
};

// The day is kept and lowered to the target month's length, except that a month's last day moves
// to the last day of the target. Stepping back therefore need not undo a step: 2024-05-30 less one
// month is 2024-04-30, and that plus one month is 2024-05-31.
TEST(DateStep, AddMonthsKeepsALastDayLast) {
  const std::vector<Step_Case> cases = {
      {"into a leap February", GREGORIAN, "2024-01-31", 1, "2024-02-29"},
      {"last of February stays last", GREGORIAN, "2024-02-29", 1, "2024-03-31"},
      {"back over the year", GREGORIAN, "2024-01-15", -1, "2023-12-15"},
      {"back into February", GREGORIAN, "2024-03-31", -1, "2024-02-29"},
      {"last of April stays last", GREGORIAN, "2024-04-30", 1, "2024-05-31"},
      {"30th of May is not last", GREGORIAN, "2024-05-30", 1, "2024-06-30"},
      {"30th of May back to April", GREGORIAN, "2024-05-30", -1, "2024-04-30"},
      {"two months over the year", GREGORIAN, "2023-12-31", 2, "2024-02-29"},
      {"a year on from leap day", GREGORIAN, "2024-02-29", 12, "2025-02-28"},
      {"last of short February stays last", GREGORIAN, "2023-02-28", 12, "2024-02-29"},
      {"back 13 months", GREGORIAN, "2024-01-15", -13, "2022-12-15"},
      {"zero months", GREGORIAN, "2024-06-15", 0, "2024-06-15"},
      {"Hijri mid-month", HEJRY, "1446-01-15", 13, "1447-02-15"},
      {"Hijri back over the year", HEJRY, "1446-01-15", -1, "1445-12-15"},
  };
  for (const Step_Case& c : cases) {
    EXPECT_EQ(date_holding(c.type, c.from).Add_Months(c.by)->Date_Buffer(), c.to) << c.name;
  }
  // Hijri: the last day of a month stays the last day of the next one.
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    // The lengths come from month_length itself, so this loop checks that Add_Months agrees with
    // it, not that the lengths are right.
    const int last = month_length(HEJRY, 1446, month);
    const std::string from = Make_Date_Text(1446, month, last);
    // Wrap_Month turns 13 into 1 but knows nothing of the year, which is why the next line raises
    // it separately.
    const int next_month = Wrap_Month(month + 1);
    const int next_year = month == 12 ? 1447 : 1446;
    EXPECT_EQ(date_holding(HEJRY, from).Add_Months(1)->Date_Buffer(),
              Make_Date_Text(next_year, next_month, month_length(HEJRY, next_year, next_month)));
  }
  Global_Calendar calendar(GREGORIAN);
  EXPECT_EQ(Add_Months_To_Date("", 1), "0000-01-00");  // the empty date moves too
  EXPECT_EQ(Add_Months_To_Date("2024-01-31", 1), "2024-02-29");
}

TEST(DateStep, AddYearsAndAddDays) {
  EXPECT_EQ(date_holding(GREGORIAN, "2024-02-29").Add_Years(1)->Date_Buffer(), "2025-02-28");
  EXPECT_EQ(date_holding(GREGORIAN, "2024-02-29").Add_Years(4)->Date_Buffer(), "2028-02-29");
  EXPECT_EQ(date_holding(HEJRY, "1445-09-30").Add_Years(-5)->Date_Buffer(), "1440-09-30");

  const std::vector<Step_Case> days = {
      {"over the year end", GREGORIAN, "2024-12-31", 1, "2025-01-01"},
      {"back into a leap February", GREGORIAN, "2024-03-01", -1, "2024-02-29"},
      {"a leap year", GREGORIAN, "2024-01-01", 366, "2025-01-01"},
      {"the empty date stays", GREGORIAN, "0000-00-00", 5, "0000-00-00"},
      {"a missing day stays", GREGORIAN, "2024-05", 0, "2024-05-01"},
      {"Hijri over a month end (29 days)", HEJRY, "1446-06-29", 1, "1446-07-01"},
  };
  // The row for 2024-05 is completed to day 01 on storing, before any day is added. The empty date
  // has no day to count from and stays empty whatever the step.
  for (const Step_Case& c : days) {
    EXPECT_EQ(date_holding(c.type, c.from).Add_Days(c.by), c.to) << c.name;
  }
  const O_Date source = date_holding(GREGORIAN, "2024-12-31");
  EXPECT_EQ(source.Add_Days(1), "2025-01-01");
  EXPECT_EQ(source.Date_Buffer(), "2024-12-31");  // unchanged
  Global_Calendar calendar(GREGORIAN);
  EXPECT_EQ(Date_Add_Days("", 1), "0000-00-00");
  EXPECT_EQ(Add_Days_To_Date("2024-02-28", 2), "2024-03-01");
  EXPECT_EQ(Add_Years_To_Date("2024-02-29", -1), "2023-02-28");
  // Years and months are added to the parts, so even an empty date changes, whereas adding days to
  // it above leaves it empty.
  EXPECT_EQ(Add_Years_To_Date("", 1), "0001-00-00");
}

TEST(DateStep, SubtractCountsDaysAndThirtyDayMonths) {
  const O_Date march = date_holding(GREGORIAN, "2024-03-05");
  const O_Date december = date_holding(GREGORIAN, "2023-12-20");
  // The parts are subtracted one by one, borrowing a 30-day month: day 5 + 30 - 20 = 15, then
  // month 3 - 1 + 12 - 12 = 2, and year 2024 - 1 - 2023 = 0. The true distance is 76 days, which
  // would split into two such months and 16 days, so the parts must not be turned back into a day
  // count.
  const T_Date_Record diff = march.Subtract(december);
  EXPECT_EQ(diff.Year, 0);
  EXPECT_EQ(diff.Month, 2);
  EXPECT_EQ(diff.Day, 15);
  EXPECT_EQ(march.Subtract_Date(december), 76);
  EXPECT_EQ(december.Subtract_Date(march), -76);
  const O_Date hijri = date_holding(HEJRY, "1445-08-24");
  // Dates of different calendars are not converted first; the result is 0, the same as for two
  // equal dates.
  EXPECT_EQ(march.Subtract_Date(hijri), 0);  // different calendars
  EXPECT_EQ(march.Subtract(hijri).Day, 0);
  // An empty date counts as serial day 0.
  EXPECT_EQ(march.Subtract_Date(O_Date(GREGORIAN)), 45356);
  // Hijri dates count through their Gregorian days: 2024-03-11 and 2025-01-01.
  EXPECT_EQ(date_holding(HEJRY, "1446-07-01").Subtract_Date(date_holding(HEJRY, "1445-08-30")), 296);
  Global_Calendar calendar(GREGORIAN);
  // The count runs from the first argument to the second, 31 + 29 = 60 days. Subtract_Date works
  // the other way round, taking its argument away from the object.
  EXPECT_EQ(Days_Between("2024-01-01", "2024-03-01"), 60);
  EXPECT_EQ(Days_Between("2024-03-01", "2024-01-01"), -60);
}

// ---------------------------------------------------------------------------
// Periods

struct Period_Case {
  const char* name;
  // A plain function pointer, so one table can drive all routines that take a date text and return
  // one. None of them takes a calendar, hence the global setting at the top of the test.
  std::string (*routine)(const std::string&);
  const char* input;
  const char* result;
};

TEST(DatePeriod, MonthsQuartersAndYears) {
  Global_Calendar calendar(GREGORIAN);
  const std::vector<Period_Case> cases = {
      {"month first", Month_First_Date, "2024-02-10", "2024-02-01"},
      {"month last leap", Month_Last_Date, "2024-02-10", "2024-02-29"},
      {"month last 2100", Month_Last_Date, "2100-02-10", "2100-02-29"},
      {"year first", Year_First_Date, "2024-06-15", "2024-01-01"},
      {"year last", Year_Last_Date, "2024-06-15", "2024-12-31"},
      {"quarter first", Quarter_First_Date, "2024-08-15", "2024-07-01"},
      {"quarter last", Quarter_Last_Date, "2024-02-10", "2024-03-31"},
      {"quarter last 4", Quarter_Last_Date, "2024-11-10", "2024-12-31"},
      {"previous quarter first", Prev_Quarter_First_Date, "2024-05-10", "2024-01-01"},
      {"previous quarter first over the year", Prev_Quarter_First_Date, "2024-02-10", "2023-10-01"},
      {"previous quarter last", Prev_Quarter_Last_Date, "2024-08-10", "2024-06-30"},
      {"previous quarter last over the year", Prev_Quarter_Last_Date, "2024-02-10", "2023-12-31"},
      {"day-month-year input", Quarter_Last_Date, "10-05-2024", "2024-06-30"},
  };
  for (const Period_Case& c : cases) EXPECT_EQ(c.routine(c.input), c.result) << c.name;
  EXPECT_EQ(Quarter_Of_Date("2024-01-01"), 1);
  EXPECT_EQ(Quarter_Of_Date("2024-06-30"), 2);
  EXPECT_EQ(Quarter_Of_Date("2024-09-01"), 3);
  EXPECT_EQ(Quarter_Of_Date("2024-12-31"), 4);
  // Month 0 of the empty date falls into quarter 1 and is not reported as an error.
  EXPECT_EQ(Quarter_Of_Date("0000-00-00"), 1);
  EXPECT_EQ(Wrap_Month(14), 2);
  EXPECT_EQ(Wrap_Month(13), 1);
  // A multiple of 12 must give 12 and not 0, which a bare remainder would.
  EXPECT_EQ(Wrap_Month(24), 12);
  EXPECT_EQ(Wrap_Month(1), 1);
}

TEST(DatePeriod, HijriYearEndsOnTheTwelfthMonthsLastDay) {
  Global_Calendar calendar(HEJRY);
  const std::string last = Make_Date_Text(1446, 12, month_length(HEJRY, 1446, 12));
  EXPECT_EQ(Year_Last_Date("1446-03-15"), last);
  EXPECT_EQ(Prev_Quarter_Last_Date("1447-02-01"), last);
  EXPECT_EQ(Year_First_Date("1446-03-15"), "1446-01-01");
  // Compares two day counts to show that the day after the year's last day is 1447-01-01, without
  // fixing whether the year has 354 or 355 days.
  EXPECT_EQ(Days_Between("1446-01-01", Add_Days_To_Date(last, 1)),
            Days_Between("1446-01-01", "1447-01-01"));
}

// ---------------------------------------------------------------------------
// The object: settings, copies, comparing, converting, today

TEST(DateObject, SettingsCopiesAndComparisons) {
  O_Date h = date_holding(HEJRY, "1446-07-01");
  EXPECT_EQ(h.Century_Num(), 1400);
  h.Set_Century_Num(1601);
  EXPECT_EQ(h.Century_Num(), 1400);  // refused
  // The fraction is cut off, not rounded, so 1500.7 is stored as 1500.
  h.Set_Century_Num(1500.7L);
  EXPECT_EQ(h.Century_Num(), 1500);
  h.Set_Century(kLogicFalse);
  h.Set_Format(MONTH_YY);
  const std::unique_ptr<O_Date> copy = h.Copy_Obj();
  EXPECT_EQ(copy->Date_Type(), HEJRY);
  EXPECT_EQ(copy->Date_Buffer(), "1446-07-01");
  EXPECT_EQ(copy->Century(), kLogicFalse);
  EXPECT_EQ(copy->Century_Num(), 1500);
  EXPECT_EQ(copy->Format(), MONTH_YY);
  O_Date g(GREGORIAN);
  // Assign takes over the calendar along with the date and the settings: an object created as
  // Gregorian is Hijri afterwards.
  g.Assign(h);
  EXPECT_EQ(g.Date_Type(), HEJRY);
  EXPECT_EQ(g.Get_Year_Char(), "46");

  O_Date a = date_holding(GREGORIAN, "2024-01-05");
  O_Date b = date_holding(GREGORIAN, "2024-03-01");
  O_Date b2 = date_holding(GREGORIAN, "2024-03-01");
  // Max and Min return a reference to one of the two objects and not a new date, so the addresses
  // are compared. The result must not outlive either operand.
  EXPECT_EQ(&a.Max(b), &b);
  EXPECT_EQ(&b.Max(a), &b);
  EXPECT_EQ(&a.Min(b), &a);
  EXPECT_EQ(&b.Max(b2), &b2);  // equal texts: the other one
  EXPECT_EQ(&b.Min(b2), &b2);
  // The upper bound belongs to the range: the date equals it and still counts as between.
  EXPECT_EQ(a.Is_Between("2024-01-01", "2024-01-05"), kLogicTrue);
  EXPECT_EQ(a.Is_Between("2024-01-06", "2024-12-31"), kLogicFalse);
  EXPECT_EQ(O_Date::date_separator(), "-");
}

TEST(DateObject, ConvertingBetweenCalendars) {
  const O_Date g = date_holding(GREGORIAN, "2025-01-01");
  // The conversion leaves the source as it is and returns a new object that the caller owns.
  const std::unique_ptr<O_Date> h = g.Conv2Hej();
  EXPECT_EQ(h->Date_Type(), HEJRY);
  EXPECT_EQ(h->Date_Buffer(), "1446-07-01");
  EXPECT_EQ(h->Conv2Greg()->Date_Buffer(), "2025-01-01");
  EXPECT_EQ(h->Conv2Hej()->Date_Buffer(), "1446-07-01");  // a copy
  EXPECT_EQ(g.Conv2Greg()->Date_Type(), GREGORIAN);
  EXPECT_EQ(O_Date(GREGORIAN).Conv2Hej()->Date_Buffer(), "0000-00-00");
  EXPECT_EQ(O_Date(HEJRY).Conv2Greg()->Date_Buffer(), "0000-00-00");
  EXPECT_EQ(Greg2Hijri_Text("2025-01-01"), "1446-07-01");
  EXPECT_EQ(Hijri2Greg_Text("1446-07-01"), "2025-01-01");
  // With false the text is read as Gregorian and converted to Hijri; the day-first form is
  // accepted as well.
  EXPECT_EQ(Convert_Date_Text("01-01-2025", false), "1446-07-01");
  EXPECT_EQ(Greg2Hijri_Text(""), "0000-00-00");
  EXPECT_EQ(Greg_Text2Hijri_Text("2100-02-29"), "0000-00-00");  // no serial day
  EXPECT_EQ(Greg_Text2Hijri_Text("0600-01-01"), "0000-00-00");  // before the Hijri era
}

// The mean-month arithmetic would put 2024-03-11 on day 00 of the ninth month;
// it is day 30 of the eighth, which has 30 days, and converts back.
TEST(DateObject, ConversionNeverGivesDayZero) {
  // The two neighbouring days pin the month change: 30 of month 8 is followed directly by 1 of
  // month 9, with no day skipped or repeated.
  EXPECT_EQ(Greg_Text2Hijri_Text("2024-03-11"), "1445-08-30");
  EXPECT_EQ(Greg_Text2Hijri_Text("2024-03-12"), "1445-09-01");
  EXPECT_EQ(Hijri_Text2Greg_Text("1445-08-30"), "2024-03-11");
  EXPECT_EQ(month_length(HEJRY, 1445, 8), 30);
  // A Hijri day 00 typed in still converts by the arithmetic.
  EXPECT_EQ(Hijri_Text2Greg_Text("1445-09-00"), "2024-03-11");
}

TEST(DateObject, TodayComesFromTheClock) {
  T_Clock_Time new_year;
  new_year.Year = 2025;
  new_year.Month = 1;
  new_year.Day = 1;
  // Has to exist before the calls below ask for today's date, otherwise they would follow the
  // machine's clock and the fixed dates would not match.
  Pinned_Clock clock(new_year);
  EXPECT_EQ(Today_Gregorian_Text(), "2025-01-01");
  EXPECT_EQ(Today_Text(), "2025-01-01");
  O_Date g(GREGORIAN);
  EXPECT_EQ(g.Century_Num(), 2000);
  g.Put_Today();
  EXPECT_EQ(g.Date_Buffer(), "2025-01-01");
  O_Date h(HEJRY);
  // A Hijri object stores today in its own calendar, so the pinned 2025-01-01 becomes 1446-07-01.
  h.Put_Today();
  EXPECT_EQ(h.Date_Buffer(), "1446-07-01");
  // Set_Today_Date writes to the shared main data, so the old value is kept and put back at the
  // end. The check in between is an EXPECT, which lets the test run on to that last line even when
  // it fails.
  const std::string saved = Main_Data().Today_Date;
  Set_Today_Date();
  EXPECT_EQ(Main_Data().Today_Date, "2025-01-01");
  Main_Data().Today_Date = saved;
}

}  // namespace
}  // namespace vdo
