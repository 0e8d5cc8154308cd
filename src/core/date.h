// Dates and calendars: the date object that validates, normalises, formats,
// compares and computes with date texts "YYYY-MM-DD" in either the Hijri or
// the Gregorian calendar, and the calendar arithmetic beneath it.
//
// All day arithmetic runs on serial days, the days counted from 1899-12-30
// in the proleptic Gregorian calendar (day 0 is 1899-12-30, 45658 is
// 2025-01-01). The serial encoding holds the years 1 to 9999.
//
// The Hijri calendar is an arithmetic approximation: a mean year of
// 354.3848121019108 days and a mean month of a twelfth of it, counted from
// 22 June 622. A Hijri month has 29 or 30 days; which, follows from that
// arithmetic, not from a table. Within 1950-2077 a Hijri date lands at most
// two days away from the same date of the Islamic civil (tabular) calendar.
//
// "0000-00-00" is the empty date. Nothing here throws: setters answer '0'
// and leave the date as it was, readers answer 0, "" or " ", and a date that
// the serial encoding cannot hold (a 29 February of 2100, which the
// divisible-by-4 leap rule accepts) counts as a date without a serial day.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Calendar arithmetic

// True when the year is divisible by 4 (no century rule).
bool Is_Leap_Year(int year);

// The serial day of a Gregorian date, after lowering a February day of 30 or
// more to 29 and, outside leap years, above 28 to 28. Nothing when the date
// does not exist in the proleptic Gregorian calendar (year outside 1..9999,
// month outside 1..12, day outside the month, 29 February of a century year
// not divisible by 400).
std::optional<int> Encode_Date_Clamped(int year, int month, int day);

// The Gregorian date of a serial day (its whole part, truncated toward
// zero). Nothing for a serial outside the years 1..9999 or not a number.
std::optional<T_Date_Record> decode_serial_day(long double serial);

// 1 (Sunday) to 7 (Saturday): the weekday of a serial day.
int serial_weekday(int serial);

// The Hijri date of a Gregorian date. Every result is a valid Hijri date:
// month 1..12 and day 1..30, day 30 only in a month of 30 days. The mean-
// month arithmetic puts the first day of about every other month on day 0;
// that day is written as day 30 of the month before, which converts back to
// the same Gregorian day. Gives 0, 0, 0 for a Gregorian date without a
// serial day and for dates before the Hijri era.
T_Date_Record Greg2Hijri_YMD(int year, int month, int day);

// The Gregorian date of a Hijri date (any numbers: a day past the month's end
// runs into the next month). Gives 0, 0, 0 when the result falls outside
// the years 1..9999.
T_Date_Record Hijri2Greg_YMD(int year, int month, int day);

// Splits the text (as Split_Date_Text), converts, writes "YYYY-MM-DD";
// "0000-00-00" when the conversion gives no date.
std::string Greg_Text2Hijri_Text(const std::string& text);
std::string Hijri_Text2Greg_Text(const std::string& text);

// The length of a month: Gregorian 28 to 31 (February 29 in every year
// divisible by 4); Hijri 29 or 30 (30 when day 29 plus one day is still in
// the month). 0 for a month outside 1..12.
int month_length(T_Date_Type type, int year, int month);

// The weekday name (1 Sunday .. 7 Saturday): the Arabic name for ARABIC, the
// Latin name ("Sun") for any other language; "" for an index outside 1..7.
// Arabic names are cp1256 texts.
std::string Day_Name(T_Language language, int weekday);

// The month name of the calendar (1..12): the Arabic name for ARABIC, the
// Latin name for any other language, blanks kept as stored (" ينايـر ",
// "Moharram    "); "" for a month outside 1..12.
std::string month_name(T_Date_Type type, T_Language language, int month);

// Today's Gregorian date from the clock (Clock_Now of the globals).
T_Date_Record today_gregorian();

// ---------------------------------------------------------------------------
// The date object

// Validity ranges of the parts: Hijri years 0..1600, days 1..30; Gregorian
// years 0..2200, days 1..31; months 1..12 in both.
class O_Date {
 public:
  // The empty date "0000-00-00", separator "-", format DD_MM_YY, century '1',
  // century base 1400 (Hijri) or the current year rounded down to a multiple
  // of 100 (Gregorian).
  explicit O_Date(T_Date_Type type);

  // Copies separator, format, date type, century flag, century base and date.
  void Assign(const O_Date& other);
  // A new object of the same type with the same settings and date.
  std::unique_ptr<O_Date> Copy_Obj() const;

  // The separator of date texts: "-".
  static std::string date_separator() { return "-"; }

  // ---- Properties

  const std::string& Date_Buffer() const { return F_Buffer; }
  // Stores the text, then normalises it: any form Split_Date_Text reads
  // ends as "YYYY-MM-DD" (YYYY-MM gets day 01), a text it cannot read becomes
  // "0000-00-00", and a Gregorian day past the month's end is lowered to the
  // last day. A part outside its range stays as written.
  void Set_Date_Buffer(const std::string& text);
  T_Date_Type Date_Type() const { return F_Date_Type; }
  T_Date_Format Format() const { return F_Format; }
  void Set_Format(T_Date_Format format) { F_Format = format; }
  T_Logic Century() const { return F_Century; }
  void Set_Century(T_Logic century) { F_Century = century; }
  long double Century_Num() const;
  // Stores the number truncated; a Hijri object keeps its old base for a
  // value above 1600.
  void Set_Century_Num(long double value);

  // ---- Setting

  // Stores the numbers zero-padded to 4, 2, 2 digits without range checks (a
  // negative number gets its zeros in front of the minus sign); a Gregorian
  // object then lowers a day past the month's end to the last day.
  void Make_Date(int year, int month, int day);
  // Set_Date_Buffer("0000-00-00").
  void Clear();
  // '0' and no change for a value outside the range; otherwise the part
  // (truncated) replaces the stored one through Make_Date and '1'. A month
  // needs a stored year other than 0; a day needs a stored year or month
  // other than 0.
  T_Logic Put_Year_Num(long double year);
  T_Logic Put_Month_Num(long double month);
  T_Logic Put_Day_Num(long double day);
  // Year, then month, then day, each only after the one before succeeded;
  // '1' when all three did.
  T_Logic Put_Num(long double year, long double month, long double day);
  // Split_Date_Text of the text, rebuilt as year-month-day and stored through
  // Set_Date_Buffer. The format is not consulted: the form is recognised.
  void Put_Str(const std::string& text, T_Input_Date_Format format);
  // Today's Gregorian date; a Hijri object stores it converted to Hijri.
  void Put_Today();

  // ---- Reading

  // The year Split_Date_Text finds in the date.
  int Get_Year_Num() const;
  // The number between the first and the second "-" / in the two characters
  // after the second "-"; 0 without two "-" or for a blank part.
  int Get_Month_Num() const;
  int Get_Day_Num() const;
  // The year zero-padded to 4 digits, its last 2 when Century is '0'.
  std::string Get_Year_Char() const;
  // Zero-padded to 2 digits.
  std::string Get_Month_Char() const;
  std::string Get_Day_Char() const;
  // The length of the date's month (see month_length).
  int Last_Day_In_Month() const;
  // Lowers a day past the month's end to the last day; returns the date.
  std::string adjust_Last_Day_In_Month();
  // '1' when the year, month and day Split_Date_Text finds in the text are in
  // the ranges of this object's calendar, and, for a Gregorian object, the
  // day is within its month.
  T_Logic Valid(const std::string& text) const;
  // '1' when the year and month of the text are in the ranges.
  T_Logic Valid_Month_Date(const std::string& text) const;
  // '1' when the date holds no digit 1 to 9.
  T_Logic Empty() const;

  // ---- Texts

  // Get_IStr for YY_MM_DD, MM_DD_YY, DD_MM_YY; Get_OStr otherwise.
  std::string Get_Str(T_Date_Format format, T_Language language) const;
  // Year, month and day joined by "-" in the order the format names
  // ("" for the other formats).
  std::string Get_IStr(T_Date_Format format) const;
  // Blank-separated texts with the month name and the weekday name (""
  // for the three input formats).
  std::string Get_OStr(T_Date_Format format, T_Language language) const;
  // " " for the empty date, "" for a month outside 1..12, else the name.
  std::string Get_Month_Name(T_Language language) const;
  // " " for the empty date or a date without a serial day, else the name of
  // its weekday.
  std::string Get_Day_Name_Of_Week(T_Language language) const;

  // ---- Comparing

  // '1' when low <= the date <= high, byte-wise.
  T_Logic Is_Between(const std::string& low, const std::string& high) const;
  // The object with the larger / smaller date text; the other one on equal
  // texts. No copy is made.
  O_Date& Max(O_Date& other);
  O_Date& Min(O_Date& other);

  // ---- Computing

  // The date moved by that many days, in this object's calendar. The date
  // comes back unchanged when it (taken in Gregorian) has a part 0 or no
  // serial day. The object is not changed.
  std::string Add_Days(int days) const;
  // A new object with the date moved by whole months. A last day of its month
  // stays a last day (2024-02-29 + 1 = 2024-03-31); another day is lowered to
  // the new month's end when it is past it (2024-01-31 + 1 = 2024-02-29).
  std::unique_ptr<O_Date> Add_Months(int months) const;
  // A new object with the year moved, month and day kept (a Gregorian
  // 29 February becomes 28 in a year not divisible by 4).
  std::unique_ptr<O_Date> Add_Years(int years) const;
  // Days from the other date to this one, both taken in Gregorian; a date
  // with a part 0 or without a serial day counts as serial day 0. 0 when
  // the calendars differ.
  int Subtract_Date(const O_Date& other) const;
  // Years, months and days from the other date to this one, a month counting
  // 30 days; zeros when the calendars differ.
  T_Date_Record Subtract(const O_Date& other) const;

  // ---- Converting

  // A new Hijri / Gregorian object holding the date converted: an empty date
  // stays empty; an object already in that calendar is copied.
  std::unique_ptr<O_Date> Conv2Hej() const;
  std::unique_ptr<O_Date> Conv2Greg() const;

 private:
  // The date in Gregorian: the stored parts, or the Hijri date converted.
  T_Date_Record gregorian_parts() const;
  // The serial day of gregorian_parts(); nothing when a part is 0 or the
  // date has no serial day.
  std::optional<int> serial_day() const;

  std::string F_Buffer = "0000-00-00";
  T_Date_Type F_Date_Type;
  T_Date_Format F_Format = DD_MM_YY;
  char F_Separator = '-';
  T_Logic F_Century = kLogicTrue;
  // Unset until written: the base of the date type, read when asked for, so
  // that the many short-lived date objects do not read the clock.
  std::optional<long double> F_Century_Num;
};

}  // namespace vdo
