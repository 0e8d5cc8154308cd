// Aging periods and their list.
#include "distribution/core/ar_aging.h"

#include "core/date_text.h"
#include "core/text.h"

namespace vdo {
namespace {

// A date text that names a day: it holds a digit 1 to 9.
bool has_date(const std::string& text) { return !Is_Zero_Num(text); }

}  // namespace

// Both ends count as days: 2024-03-01 to 2024-03-31 gives 30 + 1 = 31. When either date is
// missing, the open-ended length replaces whatever Days held.
void c_ar_aging_period::set_days_from_date() {
  data.Days = has_date(data.from_date) && has_date(data.to_date) ? Days_Between(data.from_date, data.to_date) + 1
                                                                 : kAR_Open_Period_Days;
}

void c_ar_aging_period::set_date_text() {
  data.AName = Date2Year_Month(data.to_date);
  data.LName = data.AName;
}

// Inverse of set_days_from_date: 31 days ending 2024-03-31 move back 1 - 31 = -30 days, to
// 2024-03-01. The empty result tells the list's layout that no older period can be dated.
std::string c_ar_aging_period::set_date_from_days(const std::string& to_date) {
  data.to_date = to_date;
  if (has_date(to_date) && data.Days > 0)
    data.from_date = Add_Days_To_Date(to_date, 1 - data.Days);
  else
    data.from_date.clear();
  return data.from_date;
}

void c_ar_aging_period_list::Setno_of_periods(int n) {
  // With a negative n the shrinking loop below would go on deleting from an empty list.
  if (n < 0) n = 0;
  while (count() < n) add(std::make_unique<c_ar_aging_period>());
  while (count() > n) delete_free(count() - 1);
}

c_ar_aging_period* c_ar_aging_period_list::add_aging_period(int days, Decimal err, const std::string& aname,
                                                            const std::string& lname) {
  return add_aging_period(days, err, aname, lname, "", "");
}

c_ar_aging_period* c_ar_aging_period_list::add_aging_period(int days, Decimal /*err*/, const std::string& aname,
                                                            const std::string& lname, const std::string& from_date,
                                                            const std::string& to_date) {
  auto period = std::make_unique<c_ar_aging_period>();
  period->init();
  period->data.Days = days;
  period->data.from_date = from_date;
  period->data.to_date = to_date;
  period->data.AName = aname;
  period->data.LName = lname;
  // Taken before the move, which empties `period`; the list owns the object afterwards.
  c_ar_aging_period* made = period.get();
  add(std::move(period));
  return made;
}

// With 2024-03-15, three periods and one month, the newest runs from 2024-02-16 (29 days), the
// next from 2024-01-16 to 2024-02-15 (31 days), and the last is open up to 2024-01-15.
void c_ar_aging_period_list::add_aging_periods(const std::string& up_to, int periods, int months) {
  clear_data();
  up_to_date = up_to;
  std::string cursor = up_to;
  for (int i = 0; i < periods; ++i) {
    auto period = std::make_unique<c_ar_aging_period>();
    period->data.to_date = cursor;
    // The oldest period keeps an empty first date, which the next call turns into the open-ended
    // length, so the dates have to be set before it.
    if (i + 1 < periods) period->data.from_date = Add_Days_To_Date(Add_Months_To_Date(cursor, -months), 1);
    period->set_days_from_date();
    period->set_date_text();
    add(std::move(period));
    cursor = Add_Months_To_Date(cursor, -months);
  }
}

void c_ar_aging_period_list::set_date_from_days(const std::string& up_to) {
  up_to_date = up_to;
  std::string cursor = up_to;
  for (int i = 0; i < count(); ++i) {
    const std::string from = get_obj(i)->set_date_from_days(cursor);
    // Once a first date is empty the cursor stays empty, so the remaining periods lose their dates
    // too.
    cursor = from.empty() ? std::string() : Add_Days_To_Date(from, -1);
  }
}

// The dates compare as text, which orders "YYYY-MM-DD" by day, and an empty first date sorts
// before every date. A date later than the newest period matches none and so gets the last index;
// an empty list gives -1.
int c_ar_aging_period_list::get_aging_index(const std::string& date) const {
  for (int i = 0; i < count(); ++i) {
    const AR_Aging_Rec& rec = get_obj(i)->data;
    if (rec.from_date <= date && date <= rec.to_date) return i;
  }
  return count() - 1;
}

void c_ar_aging_period_list::clear_values() {
  for (int i = 0; i < count(); ++i) {
    get_obj(i)->SetCurr_Amount(Decimal());
    get_obj(i)->Setlocal_Amount(Decimal());
  }
}

c_ar_aging_period* c_ar_aging_period_list::get_item(int index) const {
  return index >= 0 && index < count() ? get_obj(index) : nullptr;
}

T_AR_Aging_Globals& AR_Aging_Globals() {
  static T_AR_Aging_Globals globals;
  return globals;
}

}  // namespace vdo
