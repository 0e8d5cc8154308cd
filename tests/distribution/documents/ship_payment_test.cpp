// The collection's cash count and its checks in decimals: the count's
// total by denomination, the difference against the amounts compared after
// rounding to the local decimals, and an amount against the balance.
#include "distribution/documents/ship_payment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"

namespace vdo {
namespace {

Decimal dec(const char* text) {
  Decimal value;
  EXPECT_EQ(Text2Dec(text, value), 0) << text;
  return value;
}

// The count of the named denominations, the rest 0.
Payment_Cash_Count counted(const std::vector<std::pair<std::string, int>>& counts, const char* visa = "0") {
  Payment_Cash_Count count;
  for (const auto& [name, n] : counts) {
    bool found = false;
    for (std::size_t i = 0; i < Payment_Denomination_Table().size(); ++i)
      if (name == Payment_Denomination_Table()[i].name) {
        count.counts[i] = Decimal::Of_Int(n);
        found = true;
      }
    EXPECT_TRUE(found) << name;
  }
  count.visa = dec(visa);
  return count;
}

TEST(Ship_Payment_Count, TotalsByDenomination) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> counts;
    const char* visa;
    const char* total;
  } cases[] = {
      {"one 200 note, one half and 3 cents", {{"POUNDS_200", 1}, {"POUNDS_HALF", 1}, {"CENTS", 3}}, "0", "200.53"},
      {"the same with 99.47 by card", {{"POUNDS_200", 1}, {"POUNDS_HALF", 1}, {"CENTS", 3}}, "99.47", "300"},
      {"every denomination once",
       {{"POUNDS_200", 1}, {"POUNDS_100", 1}, {"POUNDS_50", 1}, {"POUNDS_20", 1}, {"POUNDS_10", 1}, {"POUNDS_5", 1},
        {"POUNDS_1", 1}, {"POUNDS_HALF", 1}, {"POUNDS_QUARTER", 1}, {"CENTS", 1}},
       "0", "386.76"},
      {"nothing", {}, "0", "0"},
      {"quarters and cents only", {{"POUNDS_QUARTER", 3}, {"CENTS", 25}}, "0", "1"},
      {"card only", {}, "12.34", "12.34"},
  };
  for (const Case& c : cases) {
    Decimal with_card;
    ASSERT_EQ(Payment_Count_Total(counted(c.counts, c.visa), with_card), 0) << c.name;
    EXPECT_EQ(with_card, dec(c.total)) << c.name << ": " << Dec2Text(with_card);
  }
}

TEST(Ship_Payment_Count, DifferenceComparedAfterRoundingToTheLocalDecimals) {
  // amounts: 110.10 + 45.20 + 0.30, summed in decimals.
  Decimal amounts;
  ASSERT_EQ(Dec_Add(dec("110.1"), dec("45.2"), amounts), 0);
  ASSERT_EQ(Dec_Add(amounts, dec("0.3"), amounts), 0);
  struct Case {
    const char* net;
    int decimals;
    int status;
    const char* difference;
  } cases[] = {
      {"155.6", 2, 0, "0"},                          // exact money saves
      {"155.59", 2, kDS_Cash_Below_Amounts, "-0.01"},  // one cent short
      {"160.6", 2, 0, "5"},                          // a surplus saves
      {"155.599", 2, 0, "-0.001"},                   // rounds to the cent
      {"155.594", 2, kDS_Cash_Below_Amounts, "-0.006"},
  };
  for (const Case& c : cases) {
    Decimal difference;
    EXPECT_EQ(Check_Payment_Difference(dec(c.net), amounts, c.decimals, difference), c.status) << c.net;
    EXPECT_EQ(difference, dec(c.difference)) << c.net;
  }
}

TEST(Ship_Payment_Count, AmountAgainstTheBalance) {
  struct Case {
    const char* amount;
    const char* old_amount;
    const char* balance;
    int status;
  } cases[] = {
      {"35.2", "0", "35.2", 0},
      {"35.21", "0", "35.2", kDS_Amount_Above_Balance},
      {"35.204", "0", "35.2", 0},  // equal after rounding
      {"45.2", "10", "35.2", 0},   // what was stored before counts once
      {"-5", "0", "-5", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check_Payment_Amount(dec(c.amount), dec(c.old_amount), dec(c.balance), 2), c.status) << c.amount;
}

}  // namespace
}  // namespace vdo
