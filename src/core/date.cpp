// Dates and calendars: the date object and the calendar arithmetic beneath
// it (serial days, the Hijri approximation, month lengths and names).
#include "core/date.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/codec.h"
#include "core/date_parts.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// ---------------------------------------------------------------------------
// Serial days

// Days from 1970-01-01 to a proleptic Gregorian date (any year, month 1..12,
// day 1..31 not checked here).
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the year's end, where it cannot shift a month.
  y -= m <= 2 ? 1 : 0;
  // Division rounds toward zero, so a negative year is lowered by 399 first to get the floor; this
  // keeps yoe within 0..399 for years before 0 too.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, (153 * mp + 2) / 5 gives the days before the month: April has mp = 1
  // and 155 / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The proleptic Gregorian date of a day counted from 1970-01-01.
T_Date_Record civil_from_days(std::int64_t z) {
  // Moves the origin to 0000-03-01, the start of a 400-year era, undoing the last step of
  // days_from_civil. The two functions must share this constant and the March-based year.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The leap days passed so far are taken out before dividing by 365. The 146096 term catches the
  // last day of an era, which would otherwise give year 400 of an era that ends at 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the March-based year before them, so the year is put
  // forward again here.
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return T_Date_Record{year, month, day};
}

// Day 0 of the serial count.
constexpr std::int64_t kSerialBase = days_from_civil(1899, 12, 30);
// The serial days of 0001-01-01 and 9999-12-31, the range the encoding holds.
constexpr std::int64_t kFirstSerial = days_from_civil(1, 1, 1) - kSerialBase;
// With 1899-12-30 as day 0 the range is -693593 to 2958465, which is why a serial day fits an int.
constexpr std::int64_t kLastSerial = days_from_civil(9999, 12, 31) - kSerialBase;
// The serial day of 22 June 622, from which Hijri days are counted.
constexpr std::int64_t kHijriAnchor = days_from_civil(622, 6, 22) - kSerialBase;

// Days of the mean Hijri year and month.
constexpr long double kHijriYear = 354.3848121019108L;
// About 29.532 days. Both conversion directions work with this mean length rather than a table of
// 29- and 30-day months, so they must go on using the same two constants.
constexpr long double kHijriMonth = kHijriYear / 12;

// The length of a month of the real (proleptic) Gregorian calendar, with the
// century rule: what the serial encoding accepts.
int real_gregorian_month_length(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return leap ? 29 : 28;
  }
  // The month indexes the table unchecked; callers must have established 1..12 beforehand.
  return kDays[month - 1];
}

// Rounds to the nearest integer, an exact half to the even neighbour.
long double round_half_even(long double x) {
  const long double whole = std::floor(x);
  const long double fraction = x - whole;
  if (fraction > 0.5L) return whole + 1;
  if (fraction < 0.5L) return whole;
  // The fraction is exactly one half here: 2.5 gives 2 and 3.5 gives 4. Because whole is a floor,
  // the rule holds below zero too: -2.5 has whole -3, which is odd, and gives -2.
  return std::fmod(whole, 2.0L) == 0 ? whole : whole + 1;
}

// ---------------------------------------------------------------------------
// Names (UTF-8 here; the tables below hold them converted to cp1256 once)

struct Month_Names {
  const char* hijri_arabic;
  const char* hijri_latin;
  const char* gregorian_arabic;
  const char* gregorian_latin;
};

// Indexed by month - 1. The padding inside the strings is part of the names and reaches the caller
// unchanged.
constexpr std::array<Month_Names, 12> kMonthNames = {{
    {" محـــــرم  ", "Moharram    ", " ينايـر ", "Jan."},
    {" صفــــــر ", "Safar       ", " فبراير  ", "Feb."},
    {" ربيـع إول ", "Rabi' Awwal ", " مــارس ", "Mar."},
    {" ربيع ثاني ", "Rabi' Thani ", " إبـريل ", "Apr."},
    {" جماد  أول  ", "Jamad Awwal ", " مايــو ", "May"},
    {" جماد ثاني  ", "Jamad Thani ", " يونيـو ", "Jun."},
    {" رجــــــب ", "Rajab       ", " يوليـو ", "Jul."},
    {" شعــــبان ", "Sha\"ban     ", " أغـسطس ", "Aug."},
    {" رمــــضان ", "Ramadan     ", " سبتمبر ", "Sep."},
    {" شـــــوال ", "Shawwal     ", " أكتوبر ", "Oct."},
    {" ذوالقعـدة ", "Thoul Qi'dah", " نوفمبر ", "Nov."},
    {" ذوالحجــة  ", "Thoul Hijjah", " ديسمبر ", "Dec."},
}};

struct Day_Names {
  const char* arabic;
  const char* latin;
};

// Indexed by weekday - 1, so the order from Sunday must match the 1..7 numbering of
// serial_weekday.
constexpr std::array<Day_Names, 7> kDayNames = {{
    {"الأحد   ", "Sun"},
    {"الإثنين ", "Mon"},
    {"الثلاثاء", "Tue"},
    {"الأربعاء", "Wed"},
    {"الخميس ", "Thu"},
    {"الجمعة ", "Fri"},
    {"السبت  ", "Sat"},
}};

// The Arabic names in cp1256: [0..11] Hijri months, [12..23] Gregorian
// months, [24..30] weekdays.
const std::array<std::string, 31>& arabic_names() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and the conversion runs once. Day_Name and month_name rely on the offsets 0, 12 and 24
  // used here.
  static const std::array<std::string, 31> names = [] {
    std::array<std::string, 31> converted;
    for (int i = 0; i < 12; ++i) {
      converted[i] = Utf8_To_Cp1256(kMonthNames[i].hijri_arabic);
      converted[12 + i] = Utf8_To_Cp1256(kMonthNames[i].gregorian_arabic);
    }
    for (int i = 0; i < 7; ++i) converted[24 + i] = Utf8_To_Cp1256(kDayNames[i].arabic);
    return converted;
  }();
  return names;
}

// ---------------------------------------------------------------------------
// Ranges of the date object

int max_year(T_Date_Type type) { return type == HEJRY ? 1600 : 2200; }
int max_day(T_Date_Type type) { return type == HEJRY ? 30 : 31; }

bool in_range(long double value, long double low, long double high) {
  return value >= low && value <= high;  // false for NaN
}

bool has_zero_part(const T_Date_Record& date) {
  return date.Year == 0 || date.Month == 0 || date.Day == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Calendar arithmetic

bool Is_Leap_Year(int year) { return year % 4 == 0; }

// An impossible February day is lowered to the month's end, while a wrong day in another month is
// refused: 2023-02-31 becomes 2023-02-28, but 2023-04-31 gives no value.
std::optional<int> Encode_Date_Clamped(int year, int month, int day) {
  if (month == 2) {
    if (day >= 30) day = 29;
    // Must follow the cut to 29, so that day 31 of a common year goes 31, 29, 28. Is_Leap_Year
    // knows just the four-year rule, so 1900-02-29 passes this step and is refused by the century
    // rule below.
    if (!Is_Leap_Year(year) && day > 28) day = 28;
  }
  // The month test has to stand before real_gregorian_month_length, which indexes its table with
  // the month; the short-circuit keeps a bad month away from it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > real_gregorian_month_length(year, month)) {
    return std::nullopt;
  }
  return static_cast<int>(days_from_civil(year, month, day) - kSerialBase);
}

std::optional<T_Date_Record> decode_serial_day(long double serial) {
  // Written as a negated range so that NaN is refused as well, and tested before the cast, which
  // is undefined for values an int64 cannot hold. The open bounds, one day wider on both sides,
  // let a fraction of the last day through: 2958465.9 still decodes to 9999-12-31.
  if (!(serial > kFirstSerial - 1 && serial < kLastSerial + 1)) return std::nullopt;
  const auto day = static_cast<std::int64_t>(serial);  // truncated toward zero
  if (day < kFirstSerial || day > kLastSerial) return std::nullopt;
  return civil_from_days(day + kSerialBase);
}

int serial_weekday(int serial) {
  // Serial day 0, 1899-12-30, was a Saturday (7).
  const std::int64_t from_sunday = ((std::int64_t{serial} + 6) % 7 + 7) % 7;
  // Serial 0 gives 6 + 1 = 7, and serial 1, a Sunday, gives 1. The second % 7 above serves
  // negative serials: -10 leaves -4, then 3, and the result is 4, Wednesday.
  return static_cast<int>(from_sunday) + 1;
}

T_Date_Record Greg2Hijri_YMD(int year, int month, int day) {
  const std::optional<int> serial = Encode_Date_Clamped(year, month, day);
  // Days before the anchor and dates that cannot be encoded give a default record rather than an
  // error.
  if (!serial || *serial < kHijriAnchor) return T_Date_Record{};
  const long double days = static_cast<long double>(*serial - kHijriAnchor);
  // Whole mean years and months elapsed since the anchor, both counted from 0, with the rest
  // rounded to a day. For 2000-01-01 the 503132 days hold 1419 years and 8 months, and the
  // remaining 23.695 days round to 24.
  auto years = static_cast<std::int64_t>(days / kHijriYear);
  const long double in_year = days - years * kHijriYear;
  auto months = static_cast<std::int64_t>(in_year / kHijriMonth);
  auto hijri_day = static_cast<std::int64_t>(round_half_even(in_year - months * kHijriMonth));
  // Turns elapsed counts into calendar numbers: 1419 years and 8 months become year 1420, month 9.
  // Hijri2Greg_YMD uses the same threshold to take the ones off again, so the two must change
  // together.
  if (years > 622) {
    ++years;
    ++months;
  }
  // Day 0 is the last day (30) of the month before; month 0 is the twelfth
  // month of the year before. Both convert back to the same Gregorian day.
  if (hijri_day == 0) {
    hijri_day = 30;
    --months;
  }
  // Comes after the day 0 step, which can itself bring the month down to 0. Adding 12 also covers
  // -1, reached when an unshifted month 0 was lowered.
  if (months < 1) {
    months += 12;
    --years;
  }
  // Dates within the first mean month after the anchor end up here, since their month 0 has
  // borrowed from year 0.
  if (years < 0) return T_Date_Record{};
  return T_Date_Record{static_cast<int>(years), static_cast<int>(months),
                       static_cast<int>(hijri_day)};
}

T_Date_Record Hijri2Greg_YMD(int year, int month, int day) {
  long double y = year;
  long double m = month;
  // Mirrors the shift in Greg2Hijri_YMD, so that y and m are elapsed counts again.
  if (year > 622) {
    y -= 1;
    m -= 1;
  }
  // Adds up mean years, mean months and days, then rounds to a whole day. For 1420-09-24, y is
  // 1419 and m is 8; the sum is about 503132.30, so 503132 days after the anchor, which is
  // 2000-01-01 again.
  const long double days = round_half_even((y + m / 12 + day / kHijriYear) * kHijriYear);
  // Month and day are not checked here; a result outside the serial range yields a default record.
  const std::optional<T_Date_Record> date = decode_serial_day(kHijriAnchor + days);
  return date ? *date : T_Date_Record{};
}

std::string Greg_Text2Hijri_Text(const std::string& text) {
  const T_Date_Record g = Split_Date_Text(text);
  return Date_Record2Text(Greg2Hijri_YMD(g.Year, g.Month, g.Day));
}

std::string Hijri_Text2Greg_Text(const std::string& text) {
  const T_Date_Record h = Split_Date_Text(text);
  return Date_Record2Text(Hijri2Greg_YMD(h.Year, h.Month, h.Day));
}

int month_length(T_Date_Type type, int year, int month) {
  // 0 means that the month has no length. Callers test for last > 0 before they clamp a day with
  // it.
  if (month < 1 || month > 12) return 0;
  if (type == GREGORIAN) {
    if (month == 2) return Is_Leap_Year(year) ? 29 : 28;
    return real_gregorian_month_length(year, month);
  }
  // The Hijri length is found by probing: take day 29, step one day on and see whether the month
  // is still the same. For month 9 of 1420, day 29 is 2000-01-06; the next day leaves a rest of
  // 0.16, hence day 0, which Greg2Hijri_YMD turns into day 30 of month 9, so the length is 30.
  const T_Date_Record day29 = Hijri2Greg_YMD(year, month, 29);
  const std::optional<int> serial = Encode_Date_Clamped(day29.Year, day29.Month, day29.Day);
  // A day 29 outside the encodable range cannot be probed, so the longer length is assumed.
  if (!serial) return 30;
  const std::optional<T_Date_Record> next = decode_serial_day(*serial + 1);
  if (!next) return 30;
  return Greg2Hijri_YMD(next->Year, next->Month, next->Day).Month == month ? 30 : 29;
}

std::string Day_Name(T_Language language, int weekday) {
  if (weekday < 1 || weekday > 7) return "";
  if (language == ARABIC) return arabic_names()[24 + weekday - 1];
  return kDayNames[weekday - 1].latin;
}

std::string month_name(T_Date_Type type, T_Language language, int month) {
  if (month < 1 || month > 12) return "";
  // Gregorian names start at 12, so March is entry 12 + 3 - 1 = 14.
  if (language == ARABIC) return arabic_names()[(type == HEJRY ? 0 : 12) + month - 1];
  return type == HEJRY ? kMonthNames[month - 1].hijri_latin : kMonthNames[month - 1].gregorian_latin;
}

T_Date_Record today_gregorian() {
  const T_Clock_Time now = Clock_Now();
  return T_Date_Record{now.Year, now.Month, now.Day};
}

// ---------------------------------------------------------------------------
// O_Date

O_Date::O_Date(T_Date_Type type) : F_Date_Type(type) {}

// The calendar type is taken over too, so a Hijri object assigned from a Gregorian one becomes
// Gregorian.
void O_Date::Assign(const O_Date& other) {
  F_Separator = other.F_Separator;
  F_Format = other.F_Format;
  F_Date_Type = other.F_Date_Type;
  F_Century = other.F_Century;
  F_Century_Num = other.F_Century_Num;
  F_Buffer = other.F_Buffer;
}

std::unique_ptr<O_Date> O_Date::Copy_Obj() const {
  auto copy = std::make_unique<O_Date>(F_Date_Type);
  copy->Assign(*this);
  return copy;
}

void O_Date::Set_Date_Buffer(const std::string& text) {
  // The raw text is stored first, then read back part by part and rewritten through the setters.
  // The year goes first because Put_Month_Num refuses to work while the year is 0. A refused part
  // is not reported; the buffer simply stays as the previous step left it.
  F_Buffer = text;
  Put_Year_Num(Get_Year_Num());
  Put_Month_Num(Get_Month_Num());
  Put_Day_Num(Get_Day_Num());
}

long double O_Date::Century_Num() const {
  if (F_Century_Num) return *F_Century_Num;
  // Integer division drops the last two digits: 2024 gives 2000.
  return F_Date_Type == HEJRY ? 1400 : today_gregorian().Year / 100 * 100;
}

void O_Date::Set_Century_Num(long double value) {
  const long double whole = std::trunc(value);
  // NaN and infinities are ignored and the previous century stays; so is a Hijri value above 1600.
  // The caller gets no sign of it.
  if (!std::isfinite(whole)) return;
  if (F_Date_Type == HEJRY && whole > 1600) return;
  F_Century_Num = whole;
}

void O_Date::Make_Date(int year, int month, int day) {
  F_Buffer = Make_Date_Text(year, month, day);
  // A Gregorian day past the month's end is pulled back, 2023-02-31 to 2023-02-28. Hijri days are
  // stored as given; adjust_Last_Day_In_Month shortens them on request. Month 0 has length 0, so
  // an unfilled date passes unchanged.
  if (F_Date_Type != GREGORIAN) return;
  const int last = month_length(GREGORIAN, year, month);
  if (last > 0 && day > last) F_Buffer = Make_Date_Text(year, month, last);
}

void O_Date::Clear() { Set_Date_Buffer("0000-00-00"); }

T_Logic O_Date::Put_Year_Num(long double year) {
  // Year 0 is accepted, which is what lets Clear store a zero date. The range test precedes the
  // cast, so a fraction is cut off after it: 2023.7 is stored as 2023.
  if (!in_range(year, 0, max_year(F_Date_Type))) return kLogicFalse;
  const T_Date_Record stored = Split_Date_Text(F_Buffer);
  Make_Date(static_cast<int>(year), stored.Month, stored.Day);
  return kLogicTrue;
}

T_Logic O_Date::Put_Month_Num(long double month) {
  const T_Date_Record stored = Split_Date_Text(F_Buffer);
  if (!in_range(month, 1, 12) || stored.Year == 0) return kLogicFalse;
  // The day can shrink on the way: month 2 set on 2023-01-31 stores day 28, and a later change to
  // month 3 keeps 28.
  Make_Date(stored.Year, static_cast<int>(month), stored.Day);
  return kLogicTrue;
}

T_Logic O_Date::Put_Day_Num(long double day) {
  const T_Date_Record stored = Split_Date_Text(F_Buffer);
  if (!in_range(day, 1, max_day(F_Date_Type))) return kLogicFalse;
  // A day may be stored while one of year and month is still 0, but not while both are.
  if (stored.Year == 0 && stored.Month == 0) return kLogicFalse;
  Make_Date(stored.Year, stored.Month, static_cast<int>(day));
  return kLogicTrue;
}

T_Logic O_Date::Put_Num(long double year, long double month, long double day) {
  // The parts are applied one by one, with no rollback: if the month is refused, the new year is
  // already in the buffer. The day comes last so that it is checked against the new month and not
  // the old one.
  if (Put_Year_Num(year) != kLogicTrue) return kLogicFalse;
  if (Put_Month_Num(month) != kLogicTrue) return kLogicFalse;
  return Put_Day_Num(day);
}

void O_Date::Put_Str(const std::string& text, T_Input_Date_Format /*format*/) {
  // The format argument has no effect; Split_Date_Text decides how the text is read. Going through
  // a record brings the text into the stored form before the setters see it.
  Set_Date_Buffer(Date_Record2Text(Split_Date_Text(text)));
}

void O_Date::Put_Today() {
  const std::string today = Date_Record2Text(today_gregorian());
  Set_Date_Buffer(F_Date_Type == HEJRY ? Greg_Text2Hijri_Text(today) : today);
}

int O_Date::Get_Year_Num() const { return Split_Date_Text(F_Buffer).Year; }

int O_Date::Get_Month_Num() const {
  const int first = Nth_Pos_Text(F_Buffer, date_separator(), 1);
  const int second = Nth_Pos_Text(F_Buffer, date_separator(), 2);
  if (first == 0 || second == 0) return 0;
  // Positions count from 1 and 0 means not found. In 2024-03-15 with '-' as separator they are 5
  // and 8, so two characters are taken from position 6.
  return Text2Int(Copy_Text(F_Buffer, first + 1, second - first - 1));
}

int O_Date::Get_Day_Num() const {
  const int second = Nth_Pos_Text(F_Buffer, date_separator(), 2);
  if (second == 0) return 0;
  return Text2Int(Copy_Text(F_Buffer, second + 1, 2));
}

std::string O_Date::Get_Year_Char() const {
  const std::string year = Year4_Text(Get_Year_Num());
  if (F_Century != kLogicFalse) return year;
  // Two-digit years are the last two characters: a text of length 4 is copied from position 3,
  // 2024 giving 24. Any F_Century other than kLogicFalse keeps the full year.
  return Copy_Text(year, Text_Length(year) - 1, 2);
}

std::string O_Date::Get_Month_Char() const { return Month2_Text(Get_Month_Num()); }

std::string O_Date::Get_Day_Char() const { return Day2_Text(Get_Day_Num()); }

int O_Date::Last_Day_In_Month() const {
  return month_length(F_Date_Type, Get_Year_Num(), Get_Month_Num());
}

std::string O_Date::adjust_Last_Day_In_Month() {
  const int last = Last_Day_In_Month();
  // This matters mainly for Hijri dates, where Make_Date lets day 30 stand in a month of 29 days.
  if (last > 0 && Get_Day_Num() > last) Make_Date(Get_Year_Num(), Get_Month_Num(), last);
  return F_Buffer;
}

T_Logic O_Date::Valid(const std::string& text) const {
  const T_Date_Record date = Split_Date_Text(text);
  // Year 0 passes while month 0 and day 0 do not. The text is judged by this object's calendar
  // type, and the stored date plays no part.
  if (!in_range(date.Year, 0, max_year(F_Date_Type)) || !in_range(date.Month, 1, 12) ||
      !in_range(date.Day, 1, max_day(F_Date_Type))) {
    return kLogicFalse;
  }
  // The month's length comes from the month the text was read as, so that
  // every accepted form (YYYYMMDD, DD-MM-YYYY) is checked alike.
  if (F_Date_Type == GREGORIAN && date.Day > month_length(GREGORIAN, date.Year, date.Month)) {
    return kLogicFalse;
  }
  return kLogicTrue;
}

T_Logic O_Date::Valid_Month_Date(const std::string& text) const {
  const T_Date_Record date = Split_Date_Text(text);
  return Bool2Logic(in_range(date.Year, 0, max_year(F_Date_Type)) && in_range(date.Month, 1, 12));
}

T_Logic O_Date::Empty() const { return Is_Zero_Num_Logic(F_Buffer); }

std::string O_Date::Get_Str(T_Date_Format format, T_Language language) const {
  // The three purely numeric orders go to Get_IStr, the rest to Get_OStr; a format neither knows
  // comes back as an empty string.
  if (format == YY_MM_DD || format == MM_DD_YY || format == DD_MM_YY) return Get_IStr(format);
  return Get_OStr(format, language);
}

std::string O_Date::Get_IStr(T_Date_Format format) const {
  // F_Separator shapes output alone; the getters split the buffer at date_separator(), so changing
  // the field does not disturb parsing.
  const std::string separator(1, F_Separator);
  const std::string y = Get_Year_Char();
  const std::string m = Get_Month_Char();
  const std::string d = Get_Day_Char();
  switch (format) {
    case YY_MM_DD: return y + separator + m + separator + d;
    case MM_DD_YY: return m + separator + d + separator + y;
    case DD_MM_YY: return d + separator + m + separator + y;
    default: return "";
  }
}

std::string O_Date::Get_OStr(T_Date_Format format, T_Language language) const {
  const auto dd_month_yy = [&] {
    return Get_Day_Char() + " " + Get_Month_Name(language) + " " + Get_Year_Char();
  };
  switch (format) {
    case DD_MONTH_YY: return dd_month_yy();
    case MONTH_DD_YY: return Get_Month_Name(language) + " " + Get_Day_Char() + " " + Get_Year_Char();
    case MM_YY: return Get_Month_Char() + " " + Get_Year_Char();
    case MONTH_YY: return Get_Month_Name(language) + " " + Get_Year_Char();
    case DAY_DD_MONTH_YY: return Get_Day_Name_Of_Week(language) + " " + dd_month_yy();
    case DAY_DD_MM_YY: return Get_Day_Name_Of_Week(language) + " " + Get_IStr(DD_MM_YY);
    default: return "";
  }
}

std::string O_Date::Get_Month_Name(T_Language language) const {
  // An empty date gives a single space, whereas a month outside 1..12 gives an empty string from
  // month_name.
  if (Empty() == kLogicTrue) return " ";
  return month_name(F_Date_Type, language, Get_Month_Num());
}

std::string O_Date::Get_Day_Name_Of_Week(T_Language language) const {
  if (Empty() == kLogicTrue) return " ";
  // Weekdays are computed on the serial day, so a Hijri date is converted to Gregorian first.
  const std::optional<int> serial = serial_day();
  if (!serial) return " ";
  return Day_Name(language, serial_weekday(*serial));
}

T_Logic O_Date::Is_Between(const std::string& low, const std::string& high) const {
  return Is_Text_Between(F_Buffer, low, high);
}

// Compares the buffers as text, which matches date order as long as both hold zero-padded
// year-month-day of the same calendar. The result refers to one of the two objects, not a copy; on
// a tie it is other.
O_Date& O_Date::Max(O_Date& other) { return F_Buffer > other.F_Buffer ? *this : other; }

O_Date& O_Date::Min(O_Date& other) { return F_Buffer < other.F_Buffer ? *this : other; }

T_Date_Record O_Date::gregorian_parts() const {
  if (F_Date_Type == GREGORIAN) return T_Date_Record{Get_Year_Num(), Get_Month_Num(), Get_Day_Num()};
  const std::unique_ptr<O_Date> gregorian = Conv2Greg();
  return T_Date_Record{gregorian->Get_Year_Num(), gregorian->Get_Month_Num(),
                       gregorian->Get_Day_Num()};
}

std::optional<int> O_Date::serial_day() const {
  const T_Date_Record date = gregorian_parts();
  // Incomplete dates have no serial day, and callers must handle the missing value.
  if (has_zero_part(date)) return std::nullopt;
  return Encode_Date_Clamped(date.Year, date.Month, date.Day);
}

std::string O_Date::Add_Days(int days) const {
  const std::optional<int> serial = serial_day();
  // The stored text is returned unchanged when the date has no serial day or the sum leaves the
  // range. The object itself is not modified.
  if (!serial) return F_Buffer;
  const std::optional<T_Date_Record> moved =
      decode_serial_day(static_cast<long double>(*serial) + days);
  if (!moved) return F_Buffer;
  if (F_Date_Type == GREGORIAN) return Date_Record2Text(*moved);
  return Date_Record2Text(Greg2Hijri_YMD(moved->Year, moved->Month, moved->Day));
}

std::unique_ptr<O_Date> O_Date::Add_Months(int months) const {
  const T_Date_Record date = Split_Date_Text(F_Buffer);
  const int source_last = month_length(F_Date_Type, date.Year, date.Month);
  const bool was_last_day = source_last > 0 && date.Day == source_last;
  // Months are counted in one running number, and k - 1 makes December divide properly: 2023-12
  // plus 1 gives k = 24289, and 24288 / 12 is 2024 with rest 0, so January 2024.
  const std::int64_t k = std::int64_t{date.Year} * 12 + date.Month + months;
  const auto year = static_cast<int>((k - 1) / 12);
  const auto month = static_cast<int>((k - 1) % 12 + 1);
  auto moved = std::make_unique<O_Date>(F_Date_Type);
  moved->Make_Date(year, month, date.Day);
  const int last = month_length(F_Date_Type, year, month);
  // A last day stays a last day: 2023-02-28 plus one month is 2023-03-31, not 03-28. Other days
  // are kept unless the target month is too short.
  if (was_last_day || (last > 0 && date.Day > last)) moved->Make_Date(year, month, last);
  return moved;
}

std::unique_ptr<O_Date> O_Date::Add_Years(int years) const {
  const T_Date_Record date = Split_Date_Text(F_Buffer);
  auto moved = std::make_unique<O_Date>(F_Date_Type);
  // Make_Date shortens a Gregorian 29 February where needed, so 2024-02-29 plus one year is
  // 2025-02-28. The new object takes over the calendar type but not the separator, format or
  // century settings.
  moved->Make_Date(static_cast<int>(std::int64_t{date.Year} + years), date.Month, date.Day);
  return moved;
}

int O_Date::Subtract_Date(const O_Date& other) const {
  // Dates of different calendars are not compared; the result is 0, the same as for equal dates.
  if (F_Date_Type != other.F_Date_Type) return 0;
  return serial_day().value_or(0) - other.serial_day().value_or(0);
}

T_Date_Record O_Date::Subtract(const O_Date& other) const {
  if (F_Date_Type != other.F_Date_Type) return T_Date_Record{};
  const T_Date_Record a = Split_Date_Text(F_Buffer);
  const T_Date_Record b = Split_Date_Text(other.F_Buffer);
  std::int64_t year = a.Year;
  std::int64_t month = a.Month;
  std::int64_t day = a.Day;
  // Days borrow before months, because the borrowed month can push the month below the other one.
  // For 2024-03-10 minus 2023-11-25, the day becomes 40 and the month 2, then the month 14 and the
  // year 2023: 0 years, 3 months, 15 days.
  if (day < b.Day) {  // borrow a month of 30 days
    month -= 1;
    day += 30;
  }
  if (month < b.Month) {  // borrow a year
    year -= 1;
    month += 12;
  }
  return T_Date_Record{static_cast<int>(year - b.Year), static_cast<int>(month - b.Month),
                       static_cast<int>(day - b.Day)};
}

std::unique_ptr<O_Date> O_Date::Conv2Hej() const {
  // Same calendar means a full copy with its settings; a real conversion starts from a fresh
  // object and fills just the date. The caller owns the result either way.
  if (F_Date_Type == HEJRY) return Copy_Obj();
  auto hijri = std::make_unique<O_Date>(HEJRY);
  if (Empty() != kLogicTrue) hijri->Set_Date_Buffer(Greg_Text2Hijri_Text(F_Buffer));
  return hijri;
}

std::unique_ptr<O_Date> O_Date::Conv2Greg() const {
  if (F_Date_Type == GREGORIAN) return Copy_Obj();
  auto gregorian = std::make_unique<O_Date>(GREGORIAN);
  // An empty date is not converted; the new object keeps the buffer it was constructed with.
  if (Empty() != kLogicTrue) gregorian->Set_Date_Buffer(Hijri_Text2Greg_Text(F_Buffer));
  return gregorian;
}

}  // namespace vdo
