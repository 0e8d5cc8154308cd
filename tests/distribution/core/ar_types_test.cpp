// Receivables document types (every code and a few that are not, through
// the five functions, names byte for byte) and aging periods: months back
// from a date, month ends of different lengths, periods laid out by their
// days, the index of a date, the count raised and lowered, amounts cleared.
#include "distribution/core/ar_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "distribution/core/ar_aging.h"
#include "distribution/core/ds_module.h"

namespace vdo {
namespace {

// Each row goes through all five functions, so one code's results can be read together. The sign
// is what tells a code from other text: it is 0 for every row that is not a code. An empty name
// does not show that, because AR_INST has sign 1 and still gives empty texts.
TEST(AR_Doc_Types, EveryCodeThroughTheFiveFunctions) {
  struct Case {
    const char* code;
    // Compared by its first character only, since Is_Credit_Doc answers with a single character,
    // '0' or '1'.
    const char* credit;
    int sign;
    const char* dict;
    const char* aname;  // UTF-8, leading blanks kept
    const char* lname;
  };
  const Case cases[] = {
      {"CA", "0", 1, "AR_CASH_INV", "ف.مبيعات نقدية", "Cash AR Inv."},
      {"RC", "0", -1, "AR_RET_CASH", "مرتجع مبيعات نقدية", "Ret.Cash AR Inv."},
      {"CR", "1", 1, "AR_CREDIT_INV", " ف.مبيعات آجلة", "Credit AR Inv."},
      {"RD", "1", -1, "AR_RET_CREDIT", " مرتجع مبيعات آجلة", "Ret. Credit AR Inv."},
      {"DN", "0", 1, "AR_DEBIT_NOTE", " إشعار إضافة", "AR Debit Note"},
      {"CN", "0", -1, "AR_CREDIT_NOTE", " إشعار خصـم", "AR Credit Note"},
      {"PR", "0", -1, "AR_PAYMENT_RECEIPT", "سند قبض", "AR Payment Receipt"},
      {"RP", "0", 1, "AR_RET_PAYMENT_RECEIPT", "سند دفع", "AR Ret. Payment Receipt"},
      {"AR_INST", "0", 1, "", "", ""},
      // Not codes: compared exactly, except by the credit test, which trims
      // and upper-cases.
      {"", "0", 0, "", "", ""},
      {"cr", "1", 0, "", "", ""},
      {" rd ", "1", 0, "", "", ""},
      {"CA ", "0", 0, "", "", ""},
      {"XX", "0", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    // A '1' here does not prove a valid code: " rd " is trimmed and upper-cased to RD and gives
    // '1', while AR_Doc_Sign gives 0 for the same text.
    EXPECT_EQ(Is_Credit_Doc(c.code), c.credit[0]) << '"' << c.code << '"';
    EXPECT_EQ(AR_Doc_Sign(c.code), c.sign) << '"' << c.code << '"';
    EXPECT_EQ(AR_Doc_Type_Dict(c.code), c.dict) << '"' << c.code << '"';
    // The function returns code page 1256 bytes and this source is UTF-8, so the expected name is
    // converted before the comparison.
    EXPECT_EQ(AR_Doc_Type_AName(c.code), Utf8_To_Cp1256(c.aname)) << '"' << c.code << '"';
    EXPECT_EQ(AR_Doc_Type_LName(c.code), c.lname) << '"' << c.code << '"';
  }
  // Looks at the byte itself: the table compares with a converted text, so a blank lost on both
  // sides would pass there.
  EXPECT_EQ(AR_Doc_Type_AName("CN").front(), ' ');
}

// Each period as "from..to days name", the second name after a "/" when
// it differs.
std::vector<std::string> periods_of(const c_ar_aging_period_list& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.no_of_periods(); ++i) {
    const AR_Aging_Rec& r = list.get_item(i)->data;
    // An open side prints as nothing: "..2024-04-30" has no start, and ".. 90 C/N" has neither
    // date.
    out.push_back(r.from_date + ".." + r.to_date + " " + std::to_string(r.Days) + " " + r.AName +
                  (r.LName != r.AName ? "/" + r.LName : ""));
  }
  return out;
}

// Index 0 is the newest period, and each later one ends the day before its predecessor starts.
// Days counts both ends, and the name is the year and month of the end date. The last period has
// no start and carries 999999 days. From 2024-03-30, one month back is 2024-02-29, so the first
// period starts on 03-01; 02-29 is a month end, so the next step lands on 01-31 and the second
// period starts on 02-01.
TEST(AR_Aging, MonthsBackFromADate) {
  struct Case {
    const char* name;
    const char* up_to;
    int periods;
    // Length of each period in months: 3 back from 2024-12-31 gives 2024-09-30, so the period
    // starts on 10-01 and has 31 + 30 + 31 = 92 days.
    int months;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"three one-month periods; the oldest open-ended",
       "2024-06-30",
       3,
       1,
       {"2024-06-01..2024-06-30 30 2024-06", "2024-05-01..2024-05-31 31 2024-05", "..2024-04-30 999999 2024-04"}},
      {"a 31st crossing a 30-day month stays a month end",
       "2024-07-31",
       3,
       1,
       {"2024-07-01..2024-07-31 31 2024-07", "2024-06-01..2024-06-30 30 2024-06", "..2024-05-31 999999 2024-05"}},
      {"a 30th lowered to the end of February, then a month end",
       "2024-03-30",
       3,
       1,
       {"2024-03-01..2024-03-30 30 2024-03", "2024-02-01..2024-02-29 29 2024-02", "..2024-01-31 999999 2024-01"}},
      {"quarters", "2024-12-31", 2, 3, {"2024-10-01..2024-12-31 92 2024-12", "..2024-09-30 999999 2024-09"}},
      {"one period is open-ended", "2024-06-30", 1, 1, {"..2024-06-30 999999 2024-06"}},
  };
  for (const Case& c : cases) {
    c_ar_aging_period_list list;
    // None of the expected lists contains this period, which shows that add_aging_periods replaces
    // what the list held.
    list.add_aging_period(5, Decimal(), "old", "old");
    list.add_aging_periods(c.up_to, c.periods, c.months);
    EXPECT_EQ(periods_of(list), c.expected) << c.name;
    EXPECT_EQ(list.up_to_date, c.up_to) << c.name;
  }
}

TEST(AR_Aging, PeriodsLaidOutByTheirDays) {
  c_ar_aging_period_list list;
  c_ar_aging_period* first = list.add_aging_period(30, Decimal::Of_Int(7), "A", "L");
  EXPECT_EQ(first, list.get_item(0));
  EXPECT_TRUE(first->data.Error.Is_Zero()) << "the amount argument is not kept";
  // The dates passed here are overwritten by set_date_from_days, which works from Days alone.
  list.add_aging_period(31, Decimal(), "B", "M", "2000-01-01", "2000-01-31");
  list.add_aging_period(90, Decimal(), "C", "N");
  // Works backwards with both ends counted: 30 days up to 06-30 start on 06-01, 31 up to 05-31
  // start on 05-01, and 90 up to 04-30 (30 + 31 + 29) start on 02-01.
  list.set_date_from_days("2024-06-30");
  EXPECT_EQ(periods_of(list), (std::vector<std::string>{"2024-06-01..2024-06-30 30 A/L", "2024-05-01..2024-05-31 31 B/M",
                                                        "2024-02-01..2024-04-30 90 C/N"}));
  // A date after every period falls in the last; an earlier one too.
  const struct {
    const char* date;
    int index;
  } dates[] = {{"2024-06-30", 0}, {"2024-06-01", 0}, {"2024-05-31", 1}, {"2024-02-15", 2},
               {"2024-07-01", 2}, {"2023-12-31", 2}, {"", 2}};
  // Both bounds belong to a period. Index 2 alone does not prove that the date lies inside the
  // last period, since dates that match nothing, and an empty one, get it too.
  for (const auto& d : dates) EXPECT_EQ(list.get_aging_index(d.date), d.index) << d.date;

  // A second period without a start leaves every later one without dates.
  list.get_item(1)->data.Days = 0;
  // With 0 days the second period keeps its end, 05-31, but gets no start, so the third has no day
  // to end on. The dates it had from the first call are cleared, not left stale.
  list.set_date_from_days("2024-06-30");
  EXPECT_EQ(periods_of(list),
            (std::vector<std::string>{"2024-06-01..2024-06-30 30 A/L", "..2024-05-31 0 B/M", ".. 90 C/N"}));
  // The fallback for an unmatched date would be 2, so 1 shows a real match.
  EXPECT_EQ(list.get_aging_index("2020-01-01"), 1) << "an open start holds any earlier date";
}

TEST(AR_Aging, CountRaisedAndLoweredAndAmountsCleared) {
  c_ar_aging_period_list list;
  list.add_aging_periods("2024-06-30", 2, 1);
  list.get_item(0)->SetCurr_Amount(Decimal::Of_Int(10));
  list.get_item(1)->Setlocal_Amount(Decimal::Of_Int(-3));
  list.Setno_of_periods(2);
  EXPECT_EQ(list.no_of_periods(), 2);
  // Growing from 2 to 5 appends three periods and leaves the amounts of the existing ones alone.
  list.Setno_of_periods(5);
  ASSERT_EQ(list.no_of_periods(), 5);
  EXPECT_EQ(list.get_item(4)->data.Days, 0) << "appended periods are empty";
  EXPECT_EQ(list.get_item(4)->data.to_date, "");
  EXPECT_EQ(list.get_item(0)->Curr_Amount(), Decimal::Of_Int(10));
  list.Setno_of_periods(1);
  ASSERT_EQ(list.no_of_periods(), 1);
  EXPECT_EQ(list.get_item(0)->data.to_date, "2024-06-30") << "periods are removed from the end";
  EXPECT_EQ(list.get_item(1), nullptr);
  EXPECT_EQ(list.get_item(-1), nullptr);
  list.Setno_of_periods(3);
  // Puts an amount on the last period too, so that clear_values has to reach beyond the first,
  // which was given 10 above.
  list.get_item(2)->SetCurr_Amount(Decimal::Of_Int(4));
  list.clear_values();
  for (int i = 0; i < list.no_of_periods(); ++i) {
    EXPECT_TRUE(list.get_item(i)->Curr_Amount().Is_Zero()) << i;
    EXPECT_TRUE(list.get_item(i)->local_Amount().Is_Zero()) << i;
  }
  EXPECT_EQ(list.get_item(0)->data.AName, "2024-06") << "clearing keeps the periods";
  // Without a last period to fall back on the result is -1, for which get_item returns null.
  EXPECT_EQ(c_ar_aging_period_list().get_aging_index("2024-01-01"), -1) << "an empty list has no index";
}

// The two globals exist only between DS_Module_Start and DS_Module_End. The list starts without
// periods, whereas the records have their seven entries at once. After the end both pointers are
// null, so code that can run then has to test them first.
TEST(AR_Aging, TheModulesListAndRecordsLiveFromStartToEnd) {
  DS_Module_Start();
  ASSERT_NE(AR_Aging_Globals().Aging_List, nullptr);
  ASSERT_NE(AR_Aging_Globals().Aging_Recs, nullptr);
  EXPECT_EQ(AR_Aging_Globals().Aging_List->no_of_periods(), 0);
  EXPECT_EQ(AR_Aging_Globals().Aging_Recs->size(), 7u);
  DS_Module_End();
  EXPECT_EQ(AR_Aging_Globals().Aging_List, nullptr);
  EXPECT_EQ(AR_Aging_Globals().Aging_Recs, nullptr);
}

}  // namespace
}  // namespace vdo
