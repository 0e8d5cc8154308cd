// Password dates and password history on a temporary SQLite file and on
// the MariaDB test server. Today is 2024-03-15 (the fixture's clock).
#include "session/passwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params_fixture.h"
#include "session/scramble.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

using testing_params::Engine;
using testing_params::Params_Db_Test;

class Passwords_Test : public Params_Db_Test {
 protected:
  // The decoded history of the user, S_OLD_PASSWORD1 first; "<none>" marks
  // a missing number.
  std::vector<std::string> history(const std::string& user, int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) {
      const std::string coded = stored("PARAM_VAL", session_.comp, user, "S_OLD_PASSWORD" + std::to_string(n));
      out.push_back(coded == "<none>" ? coded : Decode_Password(coded));
    }
    return out;
  }
};

TEST_P(Passwords_Test, AgeAgainstTheValidDays) {
  put("001", "NO", "S_PASSWORD_DAYS", "30");
  struct Case {
    const char* date;
    int expected;
  };
  const std::vector<Case> cases = {
      {"2024-02-14", 0},                  // 30 days ago: the last valid day
      {"2024-02-13", kErr_Password_Expired},  // 31 days ago
      {"2024-03-15", 0},
      {"2023-12-31", kErr_Password_Expired},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Save_Password_Date(kSession, "U5", c.date), 0);
    std::string date;
    EXPECT_EQ(Check_Password_Age(kSession, "U5", kLogicFalse, date), c.expected) << c.date;
    EXPECT_EQ(date, c.date);
  }
  EXPECT_EQ(stored("COMP_NO", "NO", "U5", "S_PASSWORD_DATE"), "NO");
  EXPECT_EQ(count(), 2);

  // Without a date, the flag starts the period today.
  std::string date = "unchanged";
  EXPECT_EQ(Check_Password_Age(kSession, "U6", kLogicFalse, date), 0);
  EXPECT_EQ(date, "");
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(Check_Password_Age(kSession, "U6", kLogicTrue, date), 0);
  EXPECT_EQ(date, "2024-03-15");
  EXPECT_EQ(Get_Password_Date(kSession, "U6"), "2024-03-15");

  // No valid days: never expired, nothing read or stored.
  ASSERT_EQ(Save_Param(kSession, "DS", "001", "NO", "S_PASSWORD_DAYS", "0"), 0);
  std::string none;
  EXPECT_EQ(Check_Password_Age(kSession, "U7", kLogicTrue, none), 0);
  EXPECT_EQ(Get_Password_Date(kSession, "U7"), "");
}

TEST_P(Passwords_Test, PasswordPeriodRestartedWhenDue) {
  struct Case {
    const char* name;
    const char* stored;  // "" for none
    const char* first;
    const char* second;
    int days;
    const char* expected;  // the stored date afterwards
  };
  const std::vector<Case> cases = {
      // The stored date is the day of the change, from which the age counts.
      {"not set", "", "a", "a", 10, "2024-03-15"},
      {"zeros are not set", "0000-00-00", "a", "a", 10, "2024-03-15"},
      {"texts differ", "2024-01-01", "a", "b", 30, "2024-03-15"},
      {"same texts keep the date", "2024-01-01", "a", "a", 30, "2024-01-01"},
      {"no days", "", "a", "b", 0, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = "D" + std::to_string(++n);
    if (*c.stored) {
      ASSERT_EQ(Save_Password_Date(kSession, user, c.stored), 0);
    }
    EXPECT_EQ(Set_Password_Date(kSession, user, c.first, c.second, c.days), 0);
    EXPECT_EQ(Get_Password_Date(kSession, user), c.expected);
  }
}

TEST_P(Passwords_Test, HistoryKeepsTheNewestCount) {
  session_.user = "ADMIN";
  for (const char* password : {"one", "two", "three"}) ASSERT_EQ(Add_Old_Password(kSession, "UA", 3, password), 0);
  EXPECT_EQ(history("UA", 4), (std::vector<std::string>{"one", "two", "three", "<none>"}));
  EXPECT_EQ(stored("PARAM_VAL", "001", "UA", "S_OLD_PASSWORD1"), Code_Password("one"));

  ASSERT_EQ(Add_Old_Password(kSession, "UA", 3, "four"), 0);
  EXPECT_EQ(history("UA", 4), (std::vector<std::string>{"two", "three", "four", "<none>"}));
  TStringList earlier;
  ASSERT_EQ(Get_Old_Passwords(kSession, "UA", 3, earlier), 0);
  EXPECT_EQ(earlier, (TStringList{"two", "three", "four"}));
  EXPECT_EQ(Check_Password_History("three", earlier), kErr_Password_Used_Before);

  // A shorter history keeps the newest of what is read.
  ASSERT_EQ(Add_Old_Password(kSession, "UA", 2, "five"), 0);
  EXPECT_EQ(history("UA", 4), (std::vector<std::string>{"three", "five", "<none>", "<none>"}));

  const int rows = count();
  EXPECT_EQ(Add_Old_Password(kSession, "UA", 0, "six"), 0);
  EXPECT_EQ(count(), rows);
}

TEST_P(Passwords_Test, ResettingOneUsersHistoryLeavesTheOthers) {
  // An administrator writes both histories: the rows' audit USER_ID is his.
  session_.user = "ADMIN";
  ASSERT_EQ(Save_Old_Passwords(kSession, "UA", 3, {"a1", " ", "a2", "a3"}), 0);
  ASSERT_EQ(Save_Old_Passwords(kSession, "UB", 3, {"b1"}), 0);
  put("001", "UB", "SXOLDXPASSWORD9", "not history");
  put("001", "UB", "S_PASSWORD_DATE", "2024-01-01");
  EXPECT_EQ(history("UA", 3), (std::vector<std::string>{"a1", "a2", "<none>"}));
  EXPECT_EQ(stored("USER_ID", "001", "UA", "S_OLD_PASSWORD1"), "ADMIN");

  ASSERT_EQ(Delete_Old_Passwords(kSession, "UB"), 0);
  EXPECT_EQ(history("UB", 1), (std::vector<std::string>{"<none>"}));
  EXPECT_EQ(history("UA", 2), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(stored("PARAM_VAL", "001", "UB", "SXOLDXPASSWORD9"), "not history");
  EXPECT_EQ(stored("PARAM_VAL", "001", "UB", "S_PASSWORD_DATE"), "2024-01-01");
  ASSERT_EQ(Delete_Old_Passwords(kSession, "ADMIN"), 0);
  EXPECT_EQ(history("UA", 2), (std::vector<std::string>{"a1", "a2"}));

  // Once the session has failed, nothing is deleted or written.
  session_.error_no = -1058;
  EXPECT_EQ(Add_Old_Password(kSession, "UA", 3, "a4"), -1058);
  session_.error_no = 0;
  EXPECT_EQ(history("UA", 3), (std::vector<std::string>{"a1", "a2", "<none>"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Passwords_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_params::engine_name);

}  // namespace
}  // namespace vdo
