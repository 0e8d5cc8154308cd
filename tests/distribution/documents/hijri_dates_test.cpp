// Steps that move stored dates by days or months, on a company whose
// calendar is Hijri: each step counts in that calendar (Ramadan 1445 has
// 29 days, Sha'ban 1445 and Ramadan 1441 30), where Gregorian counting of
// the same texts would give another date, often one the Hijri calendar
// does not have ("1445-09-30").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/date.h"
#include "core/globals.h"
#include "distribution/core/ar_aging.h"
#include "distribution/documents/branch_clean_up.h"
#include "distribution/network/shifts.h"
#include "distribution/shipments/ship_record.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

// The company's calendar for one test, put back after it.
class Hijri_Company : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Main_Data().Date_Type;
    Main_Data().Date_Type = HEJRY;
  }
  void TearDown() override { Main_Data().Date_Type = saved_; }

 private:
  T_Date_Type saved_ = GREGORIAN;
};

TEST_F(Hijri_Company, EveryStepOnStoredDatesCountsInTheCompanysCalendar) {
  const auto aging_days = [](const std::string& from, const std::string& to) {
    c_ar_aging_period period;
    period.data.from_date = from;
    period.data.to_date = to;
    period.set_days_from_date();
    return std::to_string(period.data.Days);
  };
  const auto aging_from = [](const std::string& to, int days) {
    c_ar_aging_period period;
    period.data.Days = days;
    return period.set_date_from_days(to);
  };
  const auto aging_months = [](const std::string& up_to) {
    c_ar_aging_period_list list;
    list.add_aging_periods(up_to, 3, 1);
    std::string out;
    for (int i = 0; i < list.no_of_periods(); ++i)
      out += (i == 0 ? "" : " ") + list.get_item(i)->data.from_date + ".." + list.get_item(i)->data.to_date;
    return out;
  };
  const auto confirm_week = [](const std::string& inv, const std::string& ship) {
    Message_Recorder messages;
    const std::string answer = Confirm_Inv_Date_Vs_Shipment(inv, ship) == kLogicTrue ? "accepted" : "refused";
    return answer + " " + std::to_string(messages.boxes.size());
  };
  // Columns: the step, its answer, the Hijri answer (Gregorian counting of
  // the same texts in the comment).
  const struct {
    const char* step;
    std::function<std::string()> answer;
    const char* hijri;
  } cases[] = {
      {"next shift after Ramadan's last day", [] { return Shift_Open_Date("1445-09-29", "", ""); },
       "1445-10-01"},  // 1445-09-30
      {"next shift after Sha'ban's last day", [] { return Shift_Open_Date("1445-08-30", "", ""); },
       "1445-09-01"},  // 1445-08-31
      {"an invoice a week before the shipment", [&] { return confirm_week("1445-09-25", "1445-10-03"); },
       "accepted 0"},  // refused 1
      {"an invoice eight days before", [&] { return confirm_week("1445-09-25", "1445-10-04"); }, "refused 1"},
      {"ageing days of Sha'ban and Ramadan", [&] { return aging_days("1445-08-01", "1445-09-29"); },
       "59"},  // 60
      {"ageing period of two days to Shawwal 1st", [&] { return aging_from("1445-10-01", 2); },
       "1445-09-29"},  // 1445-09-30
      // A month back from Ramadan's last day is Sha'ban's last day.
      {"ageing by months back from Shawwal 29th", [&] { return aging_months("1445-10-29"); },
       "1445-10-01..1445-10-29 1445-09-01..1445-09-29 ..1445-08-30"},
      // 1445-09-30..1445-10-29 1445-08-30..1445-09-29 ..1445-08-29
      {"clean-up cut-off three months before Dhu al-Hijjah", [] { return Default_To_Date("1445-12-15"); },
       "1445-09-29"},  // 1445-09-30
  };
  for (const auto& c : cases) {
    const std::string answer = c.answer();
    EXPECT_EQ(answer, c.hijri) << c.step;
  }
}

}  // namespace
}  // namespace vdo
