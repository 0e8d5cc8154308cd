// Tests of the Hijri arithmetic against an independent Islamic civil
// (tabular) calendar, ICU's "islamic-civil", over every day of 1950-2077,
// and of the consistency of the Hijri dates it produces.
#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/date.h"
#include "core/date_text.h"

namespace vdo {
namespace {

// The serial days of the first and the last day compared.
const int kFirst = *Encode_Date_Clamped(1950, 1, 1);
const int kLast = *Encode_Date_Clamped(2077, 12, 31);
// Serial day of 1970-01-01, where ICU's milliseconds start.
const int kUnixEpoch = *Encode_Date_Clamped(1970, 1, 1);

struct Calendar_Closer {
  void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};

// The serial day on which ICU's civil calendar puts a Hijri date (a day past
// the month's end runs into the next month).
int icu_serial_of_hijri(UCalendar* calendar, const T_Date_Record& hijri) {
  UErrorCode status = U_ZERO_ERROR;
  ucal_clear(calendar);
  ucal_set(calendar, UCAL_EXTENDED_YEAR, hijri.Year);
  ucal_set(calendar, UCAL_MONTH, hijri.Month - 1);
  ucal_set(calendar, UCAL_DATE, hijri.Day);
  const UDate millis = ucal_getMillis(calendar, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  return static_cast<int>(std::floor(millis / 86400000.0)) + kUnixEpoch;
}

// Our Hijri date of each day lies at most two days from the day ICU's civil
// calendar gives that Hijri date. The mean year of 354.3848 days runs ahead
// of the civil 354.3667, so the gap drifts across the range.
TEST(DateHijri, WithinTwoDaysOfTheCivilCalendarFrom1950To2077) {
  UErrorCode status = U_ZERO_ERROR;
  const UChar utc[] = {'U', 'T', 'C', 0};
  std::unique_ptr<UCalendar, Calendar_Closer> calendar(
      ucal_open(utc, -1, "en@calendar=islamic-civil", UCAL_DEFAULT, &status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

  std::map<int, int> days_by_gap;
  int largest = 0;
  for (int serial = kFirst; serial <= kLast; ++serial) {
    const T_Date_Record g = *decode_serial_day(serial);
    const T_Date_Record h = Greg2Hijri_YMD(g.Year, g.Month, g.Day);
    const int gap = icu_serial_of_hijri(calendar.get(), h) - serial;
    ++days_by_gap[gap];
    largest = std::max(largest, std::abs(gap));
  }
  std::string histogram;
  for (const auto& [gap, count] : days_by_gap) {
    histogram += std::to_string(gap) + ":" + std::to_string(count) + " ";
  }
  RecordProperty("largest_gap_days", largest);
  RecordProperty("gap_histogram", histogram);
  EXPECT_LE(largest, 2) << histogram;
  EXPECT_GT(days_by_gap[0], (kLast - kFirst) / 3) << histogram;
}

// Gregorian -> Hijri -> Gregorian gives the same day, and consecutive days
// give consecutive Hijri dates: day 1 up to the month's length (29 or 30),
// then day 1 of the next month.
TEST(DateHijri, RoundTripsAndValidSuccessiveDates) {
  T_Date_Record previous = Greg2Hijri_YMD(1949, 12, 31);
  for (int serial = kFirst; serial <= kLast; ++serial) {
    const T_Date_Record g = *decode_serial_day(serial);
    const T_Date_Record h = Greg2Hijri_YMD(g.Year, g.Month, g.Day);
    const T_Date_Record back = Hijri2Greg_YMD(h.Year, h.Month, h.Day);
    ASSERT_EQ(Encode_Date_Clamped(back.Year, back.Month, back.Day), serial)
        << Date_Record2Text(g) << " -> " << Date_Record2Text(h);
    ASSERT_TRUE(h.Month >= 1 && h.Month <= 12 && h.Day >= 1 && h.Day <= 30)
        << Date_Record2Text(g) << " -> " << Date_Record2Text(h);
    if (h.Day == 1) {
      const int length = month_length(HEJRY, previous.Year, previous.Month);
      ASSERT_TRUE(length == 29 || length == 30) << Date_Record2Text(previous);
      ASSERT_EQ(previous.Day, length) << Date_Record2Text(previous) << " before " << Date_Record2Text(h);
      ASSERT_EQ(h.Month, previous.Month % 12 + 1) << Date_Record2Text(h);
      ASSERT_EQ(h.Year, previous.Month == 12 ? previous.Year + 1 : previous.Year);
    } else {
      ASSERT_EQ(h.Year, previous.Year) << Date_Record2Text(h);
      ASSERT_EQ(h.Month, previous.Month) << Date_Record2Text(h);
      ASSERT_EQ(h.Day, previous.Day + 1) << Date_Record2Text(h);
    }
    previous = h;
  }
}

// A Hijri year has 354 or 355 days.
TEST(DateHijri, YearsHave354Or355Days) {
  for (int year = 1370; year <= 1500; ++year) {
    int days = 0;
    for (int month = 1; month <= 12; ++month) days += month_length(HEJRY, year, month);
    EXPECT_TRUE(days == 354 || days == 355) << year << ": " << days;
  }
}

}  // namespace
}  // namespace vdo
