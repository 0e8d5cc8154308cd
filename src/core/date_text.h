// Date texts and periods: one-call routines over date texts "YYYY-MM-DD".
// Splitting typed and imported dates, building date texts, moving them by
// days, months and years, the first and last dates of months, quarters and
// years for the period choosers, names, serial days and today's date.
//
// "The global calendar" is Date_Type of the application data (Main_Data());
// the routines that use it say so. Calendar rules come from a temporary
// O_Date (date.h). Nothing here throws; a text that cannot be read gives
// zeros or "0000-00-00" as each routine says.
#pragma once

#include <string>

#include "core/date_parts.h"
#include "core/enums.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Splitting and building (the parts of a date text: core/date_parts.h)

// Make_Date_Text of Split_Date_Text.
std::string Normalize_Date_Text(const std::string& text);
// "YYYYMMDD" of Split_Date_Text.
std::string Date2Compact_Text(const std::string& text);
// "YYYY-MM" of Split_Date_Text.
std::string Date2Year_Month(const std::string& text);
// Characters 1-4 and 6-7 of "YYYY-MM" written "MM-YYYY", and back from
// characters 1-2 and 4-7 of "MM-YYYY".
std::string Year_Month2Month_Year(const std::string& text);
std::string Month_Year2Year_Month(const std::string& text);
// The year / month of Split_Date_Text, as numbers and zero-padded to 4 / 2.
int Year_Of_Date(const std::string& text);
int Month_Of_Date(const std::string& text);
std::string Year_Text_Of_Date(const std::string& text);
std::string Month_Text_Of_Date(const std::string& text);
// The text's year and month with the given day (no check).
std::string Set_Date_Day(const std::string& text, int day);
// The text put into an O_Date of that calendar and written in the format.
std::string Format_Date_Text(T_Date_Type type, const std::string& text, T_Date_Format format,
                             T_Language language);

// The stored and the displayed form of a date are the date text itself:
// these return it unchanged. They mark where field values, parameters and
// grid cells pass a date to storage or to display.
std::string Date2Stored_Text(const std::string& text);
std::string Stored_Text2Date(const std::string& text);
std::string Date2Display_Text(const std::string& text);
std::string Display_Text2Date(const std::string& text);

// ---------------------------------------------------------------------------
// Moving dates

// O_Date::Add_Days in that calendar; an empty text counts as "0000-00-00".
std::string Add_Days_In_Calendar(T_Date_Type type, const std::string& text, int days);
// Add_Days_In_Calendar in the global calendar (two names of one routine).
std::string Date_Add_Days(const std::string& text, int days);
std::string Add_Days_To_Date(const std::string& text, int days);
// Days from the first date to the second, in the global calendar.
int Days_Between(const std::string& first, const std::string& second);
// O_Date::Add_Months / Add_Years in the global calendar; an empty text
// counts as "0000-00-00" (which moves like any date: + 1 month gives
// "0000-01-00").
std::string Add_Months_To_Date(const std::string& text, int months);
std::string Add_Years_To_Date(const std::string& text, int years);
// The text with a day past its month's end lowered to the last day.
std::string Adjust_Month_End(T_Date_Type type, const std::string& text);
// (m - 1) remainder 12, plus 1: 13 gives 1, 24 gives 12. Meant for m >= 1.
int Wrap_Month(int month);

// ---------------------------------------------------------------------------
// Periods, in the global calendar

std::string Month_First_Date(const std::string& text);
// The year and month of the text with the month's last day.
std::string Month_Last_Date(const std::string& text);
std::string Year_First_Date(const std::string& text);
// The last day of the twelfth month (31 December in Gregorian).
std::string Year_Last_Date(const std::string& text);
// 1 for months 1-3 (and for month 0), 2 for 4-6, 3 for 7-9, 4 for 10-12.
int Quarter_Of_Date(const std::string& text);
std::string Quarter_First_Date(const std::string& text);
std::string Quarter_Last_Date(const std::string& text);
// The quarter before; the quarter before the first is the fourth quarter of
// the year before.
std::string Prev_Quarter_First_Date(const std::string& text);
std::string Prev_Quarter_Last_Date(const std::string& text);

// ---------------------------------------------------------------------------
// Names in the global calendar

// The Arabic (cp1256) / Latin month name of the global calendar; "" for a
// month outside 1..12.
std::string Month_Arabic_Name(int month);
std::string Month_Latin_Name(int month);
// O_Date::Get_Day_Name_Of_Week of the text in the global calendar.
std::string Day_Name_Of_Date(const std::string& text, T_Language language);

// ---------------------------------------------------------------------------
// Calendars, serial days and today

// A Hijri text converted to Gregorian (text_is_hijri true) or a Gregorian
// text to Hijri, through an O_Date of the source calendar.
std::string Convert_Date_Text(const std::string& text, bool text_is_hijri);
std::string Greg2Hijri_Text(const std::string& text);
std::string Hijri2Greg_Text(const std::string& text);
// The Gregorian date of a serial day; "0000-00-00" outside the years
// 1..9999.
std::string Serial2Greg_Text(long double serial);
// The Gregorian year, month and day of the serial day put into an O_Date of
// the given calendar without conversion; "0000-00-00" outside 1..9999.
std::string Serial2Date_Text(long double serial, T_Date_Type type);
// The serial day of a Gregorian date text (normalised first); 0 when a part
// is 0 or the date has no serial day.
long double Date_Text2Serial(const std::string& text);
// Today's Gregorian date from the clock (two names of one routine).
std::string Today_Gregorian_Text();
std::string Today_Text();
// Stores Today_Gregorian_Text in Today_Date of the application data. The
// program calls it once when it starts.
void Set_Today_Date();
// A date from a file of another program:
//   - a number text is a serial day, returned as its Gregorian date;
//   - otherwise three numbers cut at the first non-digit characters, in the
//     order year-month-day when the first has more than 2 digits, else
//     month-day-year when the first is below 13, else day-month-year;
//     written without range checks and without expanding 2-digit years
//     ("1/2/24" gives "0024-01-02");
//   - "" when the text does not hold three numbers ("3/4").
std::string Import_Date_Text(const std::string& text);

}  // namespace vdo
