// Aging periods of receivables: buckets of time back from a date, each with
// its amounts in the document currency and in local currency.
//
// A period (`c_ar_aging_period`) holds one `AR_Aging_Rec`: its length in
// days, its first and last dates ("YYYY-MM-DD", empty when open), its names
// and its two amounts. A period with both dates spans the days between them,
// both ends counted; a period without a first date is open-ended and counts
// 999999 days.
//
// The list (`c_ar_aging_period_list`, owning) holds the newest period first.
// It is built either from months back from a date (`add_aging_periods`) or
// from periods of given lengths whose dates are then laid out back from a
// date (`add_aging_period`, then `set_date_from_days`). Dates move in the
// global calendar (core/date_text.h).
//
// The distribution module makes one global list and an array of seven
// records when it starts and frees them when it ends
// (distribution/core/ds_module.h).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/obj_list.h"

namespace vdo {

// Days of an open-ended period.
inline constexpr int kAR_Open_Period_Days = 999999;

struct AR_Aging_Rec {
  Decimal Curr_Amount;   // in the document currency
  Decimal Local_Amount;  // in local currency
  int Days = 0;
  std::string from_date;
  std::string to_date;
  Decimal Error;
  std::string AName;
  std::string LName;

  // Amounts and days 0, texts empty.
  void init() { *this = AR_Aging_Rec{}; }
};

class c_ar_aging_period {
 public:
  AR_Aging_Rec data;

  void init() { data.init(); }
  Decimal Curr_Amount() const { return data.Curr_Amount; }
  void SetCurr_Amount(Decimal v) { data.Curr_Amount = v; }
  Decimal local_Amount() const { return data.Local_Amount; }
  void Setlocal_Amount(Decimal v) { data.Local_Amount = v; }

  // Days from the dates: with both dates the days between them plus one,
  // else kAR_Open_Period_Days.
  void set_days_from_date();
  // Both names become the last date's "YYYY-MM".
  void set_date_text();
  // Stores the last date; with a last date that holds a digit 1 to 9 and
  // Days above 0 the first date is Days - 1 days before it, else the first
  // date is emptied. Returns the first date.
  std::string set_date_from_days(const std::string& to_date);
};

class c_ar_aging_period_list : public O_List<c_ar_aging_period> {
 public:
  std::string up_to_date;

  int no_of_periods() const { return count(); }
  // Equal: nothing. Larger: empty periods appended. Smaller: periods
  // freed from the end.
  void Setno_of_periods(int n);

  // Appends a new period (record emptied) with those days, dates and names
  // and returns it; the short form leaves the dates empty. `err` is not
  // kept.
  c_ar_aging_period* add_aging_period(int days, Decimal err, const std::string& aname, const std::string& lname);
  c_ar_aging_period* add_aging_period(int days, Decimal err, const std::string& aname, const std::string& lname,
                                      const std::string& from_date, const std::string& to_date);
  // Empties the list, then builds `no_of_periods` periods of
  // `period_length_in_months` months back from `up_to_date`, newest first:
  // each ends where the one after it (newer) began less a day and begins
  // a day after its end moved back the months; the oldest is open-ended.
  // Names from the last dates.
  void add_aging_periods(const std::string& up_to_date, int no_of_periods, int period_length_in_months);
  // Lays the periods' dates out back from `up_to_date` by their days: each
  // ends the day before the newer one begins; once a period has no first
  // date every older one has no dates.
  void set_date_from_days(const std::string& up_to_date);
  // The index of the first period whose dates hold the date (an open first
  // date holds any date up to the last); the last index when none does.
  int get_aging_index(const std::string& date) const;
  // Both amounts of every period 0.
  void clear_values();
  // Null outside 0 .. count - 1.
  c_ar_aging_period* get_item(int index) const;
};

// The module's global aging list and records; null / empty outside the
// module's start and end.
struct T_AR_Aging_Globals {
  std::unique_ptr<c_ar_aging_period_list> Aging_List;
  std::unique_ptr<std::array<AR_Aging_Rec, 7>> Aging_Recs;
};
T_AR_Aging_Globals& AR_Aging_Globals();

}  // namespace vdo
