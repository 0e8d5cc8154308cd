// Date texts and periods: one-call routines over date texts, each through a
// temporary O_Date where calendar rules are needed.
#include "core/date_text.h"

#include "core/date.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// The calendar of the installation.
T_Date_Type global_calendar() { return Main_Data().Date_Type; }

// An O_Date of the calendar holding the text (normalised).
O_Date date_of(T_Date_Type type, const std::string& text) {
  O_Date date(type);
  // The setter normalises, so a Gregorian "2023-02-31" is held as "2023-02-28". Routines that only
  // split the text keep day 31, and the two kinds can therefore disagree on the same input.
  date.Set_Date_Buffer(text);
  return date;
}

std::string empty_as_date(const std::string& text) { return text.empty() ? "0000-00-00" : text; }

}  // namespace

// ---------------------------------------------------------------------------
// Splitting and building

std::string Normalize_Date_Text(const std::string& text) {
  // No O_Date is involved, so a day past the month's end survives: "2023-02-31" comes back as it
  // is, and "2024-5" becomes "2024-05-01".
  return Date_Record2Text(Split_Date_Text(text));
}

std::string Date2Compact_Text(const std::string& text) {
  const T_Date_Record date = Split_Date_Text(text);
  return Year4_Text(date.Year) + Month2_Text(date.Month) + Day2_Text(date.Day);
}

std::string Date2Year_Month(const std::string& text) {
  const T_Date_Record date = Split_Date_Text(text);
  return Year4_Text(date.Year) + "-" + Month2_Text(date.Month);
}

std::string Year_Month2Month_Year(const std::string& text) {
  // Works on fixed 1-based positions, not on the separator: "2024-05" gives "05-2024", and a day
  // after the month is ignored. The month must already have two digits.
  return Copy_Text(text, 6, 2) + "-" + Copy_Text(text, 1, 4);
}

std::string Month_Year2Year_Month(const std::string& text) {
  return Copy_Text(text, 4, 4) + "-" + Copy_Text(text, 1, 2);
}

int Year_Of_Date(const std::string& text) { return Split_Date_Text(text).Year; }
int Month_Of_Date(const std::string& text) { return Split_Date_Text(text).Month; }
std::string Year_Text_Of_Date(const std::string& text) { return Year4_Text(Year_Of_Date(text)); }
std::string Month_Text_Of_Date(const std::string& text) { return Month2_Text(Month_Of_Date(text)); }

std::string Set_Date_Day(const std::string& text, int day) {
  const T_Date_Record date = Split_Date_Text(text);
  return Make_Date_Text(date.Year, date.Month, day);
}

std::string Format_Date_Text(T_Date_Type type, const std::string& text, T_Date_Format format,
                             T_Language language) {
  return date_of(type, text).Get_Str(format, language);
}

std::string Date2Stored_Text(const std::string& text) { return text; }
std::string Stored_Text2Date(const std::string& text) { return text; }
std::string Date2Display_Text(const std::string& text) { return text; }
std::string Display_Text2Date(const std::string& text) { return text; }

// ---------------------------------------------------------------------------
// Moving dates

std::string Add_Days_In_Calendar(T_Date_Type type, const std::string& text, int days) {
  // An empty text comes back as "0000-00-00", because Add_Days leaves a date with a zero part
  // unchanged.
  return date_of(type, empty_as_date(text)).Add_Days(days);
}

std::string Date_Add_Days(const std::string& text, int days) {
  return Add_Days_In_Calendar(global_calendar(), text, days);
}

std::string Add_Days_To_Date(const std::string& text, int days) { return Date_Add_Days(text, days); }

int Days_Between(const std::string& first, const std::string& second) {
  // Subtract_Date counts from its argument to the object, so the second date has to be the object.
  // In Gregorian, "2024-01-01" and "2024-01-31" give 30; swapping them gives -30.
  return date_of(global_calendar(), second).Subtract_Date(date_of(global_calendar(), first));
}

std::string Add_Months_To_Date(const std::string& text, int months) {
  // Add_Months hands back a new object that lives only until the end of this statement. Returning
  // the text by value copies it out in time; a returned reference would dangle.
  return date_of(global_calendar(), empty_as_date(text)).Add_Months(months)->Date_Buffer();
}

std::string Add_Years_To_Date(const std::string& text, int years) {
  return date_of(global_calendar(), empty_as_date(text)).Add_Years(years)->Date_Buffer();
}

std::string Adjust_Month_End(T_Date_Type type, const std::string& text) {
  return date_of(type, text).adjust_Last_Day_In_Month();
}

// Subtracting 1 before the remainder keeps 12 at 12 instead of turning it into 0. The C++
// remainder takes the sign of its left side, so month 0 gives 0 and does not wrap back to 12.
int Wrap_Month(int month) { return (month - 1) % 12 + 1; }

// ---------------------------------------------------------------------------
// Periods

std::string Month_First_Date(const std::string& text) {
  const T_Date_Record date = Split_Date_Text(text);
  return Make_Date_Text(date.Year, date.Month, 1);
}

std::string Month_Last_Date(const std::string& text) {
  const T_Date_Record date = Split_Date_Text(text);
  // The year and month come from the plain split and only the length from the calendar object, so
  // the same text can end on another day when the global calendar changes. In Gregorian
  // "2024-02-10" gives "2024-02-29"; an unreadable text has month 0, hence length 0, and gives
  // "0000-00-00".
  return Make_Date_Text(date.Year, date.Month, date_of(global_calendar(), text).Last_Day_In_Month());
}

std::string Year_First_Date(const std::string& text) {
  return Make_Date_Text(Split_Date_Text(text).Year, 1, 1);
}

std::string Year_Last_Date(const std::string& text) {
  // Goes to the first day of the twelfth month and then asks for that month's length, since a
  // Hijri year may end on day 29 or 30. In Gregorian, "2024-06-15" passes through "2024-01-01" and
  // "2024-12-01" to "2024-12-31".
  return Month_Last_Date(Add_Months_To_Date(Year_First_Date(text), 11));
}

int Quarter_Of_Date(const std::string& text) {
  const int month = Split_Date_Text(text).Month;
  if (month <= 3) return 1;
  if (month <= 6) return 2;
  if (month <= 9) return 3;
  // Months above 12 also land here, as the split does not check ranges.
  return 4;
}

std::string Quarter_First_Date(const std::string& text) {
  // A quarter q starts in month 3q - 2: May is in quarter 2, so the result is month 4.
  return Make_Date_Text(Split_Date_Text(text).Year, 3 * Quarter_Of_Date(text) - 2, 1);
}

std::string Quarter_Last_Date(const std::string& text) {
  // A quarter q ends in month 3q, so May leads to month 6. Day 1 is only a placeholder that exists
  // in every month; Month_Last_Date replaces it.
  return Month_Last_Date(Make_Date_Text(Split_Date_Text(text).Year, 3 * Quarter_Of_Date(text), 1));
}

std::string Prev_Quarter_First_Date(const std::string& text) {
  const int year = Split_Date_Text(text).Year;
  const int quarter = Quarter_Of_Date(text);
  // The first quarter needs its own case, since the formula below would give month -2.
  // "2024-02-10" gives "2023-10-01", while August, in quarter 3, gives month 3 * 2 - 2 = 4 of the
  // same year.
  if (quarter == 1) return Make_Date_Text(year - 1, 10, 1);
  return Make_Date_Text(year, 3 * (quarter - 1) - 2, 1);
}

std::string Prev_Quarter_Last_Date(const std::string& text) {
  const int year = Split_Date_Text(text).Year;
  const int quarter = Quarter_Of_Date(text);
  if (quarter == 1) return Month_Last_Date(Make_Date_Text(year - 1, 12, 1));
  // The previous quarter's last month is 3 * (quarter - 1): August gives month 6, whose last day
  // is then looked up.
  return Month_Last_Date(Make_Date_Text(year, 3 * (quarter - 1), 1));
}

// ---------------------------------------------------------------------------
// Names

std::string Month_Arabic_Name(int month) { return month_name(global_calendar(), ARABIC, month); }

std::string Month_Latin_Name(int month) { return month_name(global_calendar(), LATIN, month); }

std::string Day_Name_Of_Date(const std::string& text, T_Language language) {
  return date_of(global_calendar(), text).Get_Day_Name_Of_Week(language);
}

// ---------------------------------------------------------------------------
// Calendars, serial days and today

std::string Convert_Date_Text(const std::string& text, bool text_is_hijri) {
  const O_Date source = date_of(text_is_hijri ? HEJRY : GREGORIAN, text);
  // The source was normalised in its own calendar first, so a Gregorian "2023-02-31" is converted
  // as "2023-02-28".
  return (text_is_hijri ? source.Conv2Greg() : source.Conv2Hej())->Date_Buffer();
}

std::string Greg2Hijri_Text(const std::string& text) { return Convert_Date_Text(text, false); }

std::string Hijri2Greg_Text(const std::string& text) { return Convert_Date_Text(text, true); }

std::string Serial2Greg_Text(long double serial) {
  const std::optional<T_Date_Record> date = decode_serial_day(serial);
  return date ? Date_Record2Text(*date) : "0000-00-00";
}

std::string Serial2Date_Text(long double serial, T_Date_Type type) {
  const std::optional<T_Date_Record> date = decode_serial_day(serial);
  if (!date) return "0000-00-00";
  O_Date result(type);
  // The numbers stay Gregorian whatever the type: 45658 gives "2025-01-01" for a Hijri object too.
  // The type decides only whether Make_Date applies the Gregorian month-end rule.
  result.Make_Date(date->Year, date->Month, date->Day);
  return result.Date_Buffer();
}

long double Date_Text2Serial(const std::string& text) {
  const O_Date date = date_of(GREGORIAN, text);
  const int year = date.Get_Year_Num();
  const int month = date.Get_Month_Num();
  const int day = date.Get_Day_Num();
  if (year == 0 || month == 0 || day == 0) return 0;
  // A result of 0 is ambiguous for callers: it stands for no date, yet it is also the serial day
  // of 1899-12-30.
  return Encode_Date_Clamped(year, month, day).value_or(0);
}

std::string Today_Gregorian_Text() { return Date_Record2Text(today_gregorian()); }

std::string Today_Text() { return Today_Gregorian_Text(); }

// The stored text does not follow the clock; it stays until Today_Date is written again.
void Set_Today_Date() { Main_Data().Today_Date = Today_Gregorian_Text(); }

std::string Import_Date_Text(const std::string& text) {
  // This test comes first, so eight digits without separators are not read as YYYYMMDD here:
  // "20240115" counts as a serial day, lies past the year 9999 and gives "0000-00-00".
  if (Is_Num_Text(text) == kLogicTrue) return Serial2Greg_Text(Text2Num(text));
  const int first_end = First_Non_Digit_Pos(text);
  if (first_end <= 0) return "";
  const std::string rest = Copy_Text(text, first_end + 1, -1);
  const int second_end = First_Non_Digit_Pos(rest);
  if (second_end <= 0) return "";
  const int a = Text2Int(Copy_Text(text, 1, first_end - 1));
  const int b = Text2Int(Copy_Text(rest, 1, second_end - 1));
  const int c = Text2Int(Copy_Text(rest, second_end + 1, -1));
  // The position is 1-based and one past the first number, so 4 or more means at least three
  // digits. "2024/5/7" has first_end 5 and gives "2024-05-07".
  if (first_end >= 4) return Make_Date_Text(a, b, c);  // year, month, day
  // When both leading numbers could be months, the first one wins: "3/2/2024" gives "2024-03-02",
  // while "13/2/2024" falls through to day first and gives "2024-02-13".
  if (a < 13) return Make_Date_Text(c, a, b);          // month, day, year
  return Make_Date_Text(c, b, a);                      // day, month, year
}

}  // namespace vdo
