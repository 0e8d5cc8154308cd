// The payment rules without a database: the late-payment windows, the cash
// minimum, the input checks and the two cash-minimum boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/pay_rules.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

Decimal dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

T_Pay_Rules rules(int s, int n, int d) {
  T_Pay_Rules r;
  r.start_late_months = s;
  r.late_months = n;
  r.late_day_no = d;
  return r;
}

TEST(Pay_Rules, LateWindows) {
  // Columns: S, N, D, bonus type, reference date, month, expiry, expected.
  struct Case {
    int s, n, d;
    const char* type;
    const char* ref;
    const char* month;
    const char* exp;
    int expected;
  };
  const int ok = 0, no = kDS_Pay_Date_Not_Allowed;
  const std::vector<Case> cases = {
      // March with expiry 2024-04-10: current up to the expiry day.
      {2, 3, 20, "1", "2024-04-10", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "1", "2024-04-11", "2024-03-01", "2024-04-10", no},
      {2, 3, 20, "1", "2024-05-19", "2024-03-01", "2024-04-10", no},
      // The three windows, bounds included.
      {2, 3, 20, "1", "2024-05-20", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "1", "2024-05-31", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "1", "2024-06-19", "2024-03-01", "2024-04-10", no},
      {2, 3, 20, "1", "2024-06-20", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "1", "2024-07-31", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "1", "2024-08-20", "2024-03-01", "2024-04-10", no},
      // An empty expiry is always late: payable only in the windows.
      {2, 3, 20, "1", "2024-03-05", "2024-03-01", "", no},
      {2, 3, 20, "1", "2024-05-25", "2024-03-01", "", ok},
      // D 0 or N 0 refuse every late month.
      {2, 3, 0, "1", "2024-05-25", "2024-03-01", "2024-04-10", no},
      {2, 0, 20, "1", "2024-05-25", "2024-03-01", "2024-04-10", no},
      // A named bonus: up to its expiry, never later.
      {2, 3, 20, "2", "2024-04-10", "2024-03-01", "2024-04-10", ok},
      {2, 3, 20, "2", "2024-04-11", "2024-03-01", "2024-04-10", no},
      {2, 3, 20, "2", "2024-05-25", "2024-03-01", "2024-04-10", no},
      // Day 31 in April opens on April's last day, the 30th.
      {1, 1, 31, "1", "2024-04-29", "2024-03-01", "2024-03-31", no},
      {1, 1, 31, "1", "2024-04-30", "2024-03-01", "2024-03-31", ok},
      // February of a leap year: day 30 opens on the 29th.
      {1, 1, 30, "1", "2024-02-29", "2024-01-01", "2024-01-31", ok},
      // Dates that are no dates.
      {2, 3, 20, "1", "2024-02-30", "2024-03-01", "2024-04-10", kErr_Invalid_Date},
      {2, 3, 20, "1", "2024-05-25", "March", "2024-04-10", kErr_Invalid_Date},
      {2, 3, 20, "1", "", "2024-03-01", "2024-04-10", kErr_Invalid_Date},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check_Late_Bonus_Window(rules(c.s, c.n, c.d), c.type, c.ref, c.month, c.exp), c.expected)
        << "S " << c.s << " N " << c.n << " D " << c.d << " type " << c.type << " at " << c.ref << " for "
        << c.month << " expiring " << c.exp;
}

TEST(Pay_Rules, CashMinimum) {
  T_Pay_Rules r;
  r.max_bonus_as_items = dec("50");
  r.max_late_bonus_as_items = dec("30");
  // Columns: this month, late, mode, expected.
  struct Case {
    const char* this_month;
    const char* late;
    t_ds_from_what mode;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"50", "0", fw_from_none, true},      // exactly the parameter is below it
      {"50.01", "0", fw_from_none, false},
      {"0", "30", fw_from_none, true},
      {"0", "30.000001", fw_from_none, false},
      {"0", "0", fw_from_none, false},      // a late total of 0 never triggers
      {"100", "10", fw_from_none, true},    // the late rule alone is enough
      {"50", "0", fw_from_shipment, false},
      {"50", "0", fw_from_inv, false},
      {"50", "10", fw_for_show, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bonus_Below_Cash_Minimum(r, dec(c.this_month), dec(c.late), c.mode), c.expected)
        << c.this_month << " / " << c.late << " mode " << c.mode;
  // A parameter of 0 switches its rule off.
  T_Pay_Rules off;
  EXPECT_FALSE(Bonus_Below_Cash_Minimum(off, dec("1"), dec("1"), fw_from_none));
  off.max_late_bonus_as_items = dec("30");
  EXPECT_FALSE(Bonus_Below_Cash_Minimum(off, dec("1"), Decimal{}, fw_from_none));
}

TEST(Pay_Rules, InputChecks) {
  for (const char* id : {"", "   ", "0", "-", ".", "/", "000"})
    EXPECT_EQ(Check_Pay_Distr_Id(id), kDS_Invalid_Distr_Id) << "[" << id << "]";
  for (const char* id : {"D01", "O'Neil", "100%", "\xE3\xCD\xE3\xCF"}) EXPECT_EQ(Check_Pay_Distr_Id(id), 0) << id;
  for (const char* date : {"", "0000-00-00", "2024-13-01", "2023-02-29", "2024-3-1", "20240301", "2024/03/01"})
    EXPECT_EQ(Check_Pay_Date(date), kErr_Invalid_Date) << date;
  EXPECT_EQ(Check_Pay_Date("2024-02-29"), 0);
  // The screens' dates are Gregorian in a Hijri company too.
  const T_Date_Type calendar = Main_Data().Date_Type;
  Main_Data().Date_Type = HEJRY;
  EXPECT_EQ(Check_Pay_Date("2026-12-14"), 0);
  EXPECT_EQ(Check_Pay_Date("2023-02-29"), kErr_Invalid_Date);
  Main_Data().Date_Type = calendar;
  for (const char* type : {"", "0", "3", "11", " 1"}) EXPECT_EQ(Check_Pay_Bonus_Type(type), kErr_Invalid_Data) << type;
  EXPECT_EQ(Check_Pay_Bonus_Type("2"), 0);
  Decimal amount = dec("7");
  for (const char* text : {"", "-1", "-0.01", "abc", "1,5", "12a"})
    EXPECT_EQ(Read_Pay_Amount(text, amount), kErr_Invalid_Data) << text;
  EXPECT_EQ(amount, dec("7")) << "untouched";
  ASSERT_EQ(Read_Pay_Amount("0.60", amount), 0);
  EXPECT_EQ(amount, dec("0.6"));
}

TEST(Pay_Rules, CashMinimumBoxesInBothLanguages) {
  Register_SA_Params_Class();
  TC_SA_Params* params = Get_SA_Params();
  ASSERT_NE(params, nullptr);
  params->Set_Param_Text("DS_MAX_BONUS_AS_ITEMS", "50");
  params->Set_Param_Text("DS_MAX_LATE_BONUS_AS_ITEMS", "30.5");
  Message_Recorder recorder;
  EXPECT_EQ(Show_Min_Month_Bonus_Message(LATIN, dec("12.5")), kLogicFalse);
  EXPECT_EQ(Show_Min_Late_Bonus_Message(LATIN, dec("7")), kLogicFalse);
  EXPECT_EQ(Show_Min_Month_Bonus_Message(ARABIC, dec("12.5")), kLogicFalse);
  EXPECT_EQ(Show_Min_Late_Bonus_Message(ARABIC, dec("7")), kLogicFalse);
  Free_SA_Params();
  ASSERT_EQ(recorder.boxes.size(), 4u);
  EXPECT_EQ(recorder.boxes[0].text, "Bonus = 12.5  --  Min month bonus to be paid = 50");
  EXPECT_EQ(recorder.boxes[1].text, "Bonus = 7  --  Min late bonus to be paid = 30.5");
  EXPECT_EQ(recorder.boxes[2].text, Utf8_To_Cp1256("المكافأة = 12.5 --    أقل مكافأة شهرية تصرف نقدا = 50"));
  EXPECT_EQ(recorder.boxes[3].text, Utf8_To_Cp1256("المكافأة = 7 --    أقل مكافأة متأخرة تصرف نقدا = 30.5"));
}

}  // namespace
}  // namespace vdo
