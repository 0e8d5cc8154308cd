// Cashier shifts on each engine: the date an opening takes, the opening
// and closing checks (-1106, 20009 for any open shift the same one too,
// 20010), the writes read back with plain SQL, and two stations opening
// two shifts at once leaving exactly one open.
#include "distribution/network/shifts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_distr::Signal;

// Checks the order of precedence on its own, without a database. The last opening wins even when a
// first date is present: 2024-01-31 with a first date of 2023-05-01 gives 2024-02-01. Only without
// a last opening does the first date apply, taken as it stands with no day added, and then the
// working date.
TEST(Shift_Open_Date, TakesTheDayAfterTheLastOpeningElseTheFirstDateElseTheWorkingDate) {
  struct Case {
    const char* name;
    const char* last_open;
    const char* init;
    const char* working;
    const char* expected;
  };
  // A date of 0000-00-00 counts as no date, just like empty text, so that row falls through to the
  // working date.
  const Case cases[] = {
      {"month end", "2024-01-31", "2023-05-01", "2024-06-01", "2024-02-01"},
      {"year end", "2023-12-31", "", "2024-06-01", "2024-01-01"},
      {"leap day", "2024-02-28", "", "2024-06-01", "2024-02-29"},
      {"never opened, first date", "", "2024-03-05", "2024-06-01", "2024-03-05"},
      {"never opened, empty dates", "0000-00-00", "0000-00-00", "2024-06-01", "2024-06-01"},
      {"never opened, no first date", "", "", "2024-06-01", "2024-06-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shift_Open_Date(c.last_open, c.init, c.working), c.expected) << c.name;
}

class Shifts_Test : public Pay_Db_Test {
 protected:
  // An empty init or last_open leaves its column out of the insert, which is how a test sets up a
  // shift that has never been opened.
  void add_shift(const std::string& id, const std::string& status, const std::string& init,
                 const std::string& last_open) {
    O_Flds rec;
    rec.Add_Text_Fld("SHIFT_ID", id);
    rec.Add_Text_Fld("ANAME", "Shift " + id);
    rec.Add_Text_Fld("LNAME", "Shift " + id);
    rec.Add_Text_Fld("SHIFT_STATUS", status);
    if (!init.empty()) rec.Add_Date_Fld("INIT_DATE", init);
    if (!last_open.empty()) rec.Add_Date_Fld("LAST_OPEN_DATE", last_open);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIFT_TBL", rec), 0) << id;
  }
  // "id|status|last opening" of every shift, in id order.
  std::vector<std::string> shifts() {
    // A null opening date becomes empty text and a stored one is cut to its first 10 characters,
    // so both engines compare against the same strings, such as "3|1|2024-02-01".
    std::vector<std::string> rows;
    Db_Result r = select("SELECT SHIFT_ID, SHIFT_STATUS, LAST_OPEN_DATE FROM " + physical("DS_SHIFT_TBL") +
                         " ORDER BY SHIFT_ID");
    for (r.first(); !r.eof(); r.next())
      rows.push_back(r.value(0).text + "|" + r.value(1).text + "|" +
                     (r.value(2).is_null ? "" : r.value(2).text.substr(0, 10)));
    return rows;
  }
  // Opens in a session transaction of its own; the status.
  int open(const std::string& id, const std::string& date) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Open_Shift(kSession, id, date);
    // The refusal is put into the session before the transaction ends, so that End_Session_Trans
    // runs with the error already set.
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    const int ended = End_Session_Trans(kSession);
    // The refusal takes precedence; the status of ending the transaction shows only when the
    // opening itself succeeded.
    return rc != 0 ? rc : ended;
  }
  int close(const std::string& id) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Close_Shift(kSession, id);
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    const int ended = End_Session_Trans(kSession);
    return rc != 0 ? rc : ended;
  }
  void TearDown() override {
    Set_Open_Shift_Seam(nullptr);
    Pay_Db_Test::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Shifts_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Shifts_Test, OpeningAndClosingFollowTheOneOpenShiftRule) {
  make_pay_company("971");
  // The three shifts cover the three sources of the date: 1 has a first date only, 2 has neither,
  // and 3 has a last opening that must beat its earlier first date.
  add_shift("1", "0", "2024-03-05", "");
  add_shift("2", "0", "", "");
  add_shift("3", "0", "2023-01-01", "2024-01-31");
  T_Shift_Row row;
  std::string date;
  // The dates each opening would take.
  ASSERT_EQ(Check_Shift_Opening(kSession, "1", "2024-06-01", row, date), 0);
  EXPECT_EQ(date, "2024-03-05");
  ASSERT_EQ(Check_Shift_Opening(kSession, "2", "2024-06-01", row, date), 0);
  EXPECT_EQ(date, "2024-06-01");
  ASSERT_EQ(Check_Shift_Opening(kSession, "3", "2024-06-01", row, date), 0);
  EXPECT_EQ(date, "2024-02-01");
  EXPECT_EQ(row.lname, "Shift 3");
  // Unknown numbers.
  EXPECT_EQ(Check_Shift_Opening(kSession, "9", "2024-06-01", row, date), kErr_Code_Not_In_Master);
  EXPECT_EQ(Check_Shift_Closing(kSession, "9", row), kErr_Code_Not_In_Master);
  EXPECT_EQ(Check_Shift_Opening(kSession, "", "2024-06-01", row, date), kErr_Code_Not_In_Master);
  // A closed shift cannot be closed.
  EXPECT_EQ(Check_Shift_Closing(kSession, "3", row), kDS_Shift_Is_Closed);
  EXPECT_EQ(close("3"), kDS_Shift_Is_Closed);

  ASSERT_EQ(open("3", "2024-02-01"), 0);
  EXPECT_EQ(shifts(), (std::vector<std::string>{"1|0|", "2|0|", "3|1|2024-02-01"}));
  // While it is open nothing opens, the same shift neither.
  for (const char* id : {"1", "2", "3"}) {
    EXPECT_EQ(Check_Shift_Opening(kSession, id, "2024-06-01", row, date), kDS_Open_Shift_Exists) << id;
    // open() does not run the check first, so this shows that Open_Shift applies the
    // one-open-shift rule by itself.
    EXPECT_EQ(open(id, "2024-06-01"), kDS_Open_Shift_Exists) << id;
  }
  EXPECT_EQ(Check_Shift_Closing(kSession, "1", row), kDS_Shift_Is_Closed);
  EXPECT_EQ(Check_Shift_Closing(kSession, "3", row), 0);
  // Shift 3 is still open here, yet the answer is the date error: a bad date is reported ahead of
  // the open shift.
  EXPECT_EQ(open("1", "no date"), kErr_Invalid_Date);
  EXPECT_EQ(shifts(), (std::vector<std::string>{"1|0|", "2|0|", "3|1|2024-02-01"}));

  ASSERT_EQ(close("3"), 0);
  EXPECT_EQ(close("3"), kDS_Shift_Is_Closed);
  // Closing an unknown number answers that the shift is closed, unlike Check_Shift_Closing, which
  // reports the unknown code.
  EXPECT_EQ(close("9"), kDS_Shift_Is_Closed);
  // The next opening of shift 3 starts from the day after.
  ASSERT_EQ(Check_Shift_Opening(kSession, "3", "2024-06-01", row, date), 0);
  EXPECT_EQ(date, "2024-02-02");
  // Closing resets the status but keeps the last opening date, which the next opening counts from.
  EXPECT_EQ(shifts(), (std::vector<std::string>{"1|0|", "2|0|", "3|0|2024-02-01"}));
}

TEST_P(Shifts_Test, TwoStationsOpeningTwoShiftsAtOnceLeaveOneOpen) {
  make_pay_company("972");
  add_shift("1", "0", "2024-03-05", "");
  add_shift("2", "0", "2024-03-05", "");
  // Both stations pass the screen's test before either writes.
  Signal checked1, checked2;
  const auto station = [&](int n, const Signal& mine, const Signal& other) {
    return start_station(n, [&, n](std::ostream& out) {
      T_Shift_Row row;
      std::string date;
      const int check = Check_Shift_Opening(kSession, std::to_string(n), "2024-06-01", row, date);
      // Each station sends before it waits; if both waited first, neither would ever go on.
      mine.send();
      if (!other.receive()) _exit(4);
      out << check << " " << open(std::to_string(n), date);
    });
  };
  const Station first = station(1, checked1, checked2);
  const Station second = station(2, checked2, checked1);
  // The writers are closed only after both stations have started, because each station sends
  // through one of them.
  checked1.close_writer();
  checked2.close_writer();
  const std::string told = finish_station(first) + "," + finish_station(second);
  // Both checks must answer 0 and only the opening may differ, so the text is "0 0,0 20009" or "0
  // 20009,0 0", depending on which station wins.
  const bool one_won = told == "0 0,0 " + std::to_string(kDS_Open_Shift_Exists) ||
                       told == "0 " + std::to_string(kDS_Open_Shift_Exists) + ",0 0";
  EXPECT_TRUE(one_won) << told;
  const std::vector<std::string> rows = shifts();
  int open_rows = 0;
  // The bars on both sides make this match the status alone: the row "1|0|" of shift 1 does not
  // count as open.
  for (const std::string& r : rows) open_rows += r.find("|1|") != std::string::npos ? 1 : 0;
  EXPECT_EQ(open_rows, 1) << rows[0] << " " << rows[1];
}

}  // namespace
}  // namespace vdo
