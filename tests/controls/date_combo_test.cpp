// Date-range presets on a pinned clock: the dates of the presets with and
// without fiscal periods, typing selects "Custom date", the edits' links
// and the fixed list.
#include "controls/edits/date_combo.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "core/globals.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"
#include "session/periods.h"

namespace vdo {
namespace {

// Links one combo to two date edits under a clock fixed at 2026-02-10, so the expected dates don't
// depend on the day of the run. Periods belong to the session and would outlast a test, so they
// are freed both before and after each one.
struct Date_Combo_Fixture : ::testing::Test {
  Date_Combo_Fixture() {
    Free_Session_Periods(Dict_Session::kSession);
    Set_Clock_Source([] { return T_Clock_Time{2026, 2, 10}; });
    combo.SetLanguage(LATIN);
    combo.SetFromDateEdit(&from);
    combo.SetToDateEdit(&to);
  }
  ~Date_Combo_Fixture() override { Free_Session_Periods(Dict_Session::kSession); }

  // Twelve monthly periods from the year start, all open.
  void periods_from(const std::string& start, int last_open) {
    // The periods are fetched by the combo's own session and module, so these are the ones its
    // presets look up.
    TO_Periods* periods = Get_Session_Periods(combo.session_id(), combo.Owner_Module_Id());
    periods->SetYear_Start(start);
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(last_open);
  }

  Dict_Session session;
  Test_Screen screen;  // before the controls: they go first
  O_Date_Combo combo;
  O_Date_Range_Edit from;
  O_Date_Range_Edit to;
};

// Items 1 to 3 cover the whole current month, quarter and year; 4 to 6 start on the same days but
// end today; 7 to 9 cover the previous month, quarter and year. Items 5 and 6 agree because
// February lies in the first quarter, which starts with the year.
TEST_F(Date_Combo_Fixture, PresetsWithoutPeriodsFollowTheCalendar) {
  // Columns: item, from, to; today is 2026-02-10.
  struct Case {
    int item;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {1, "2026-02-01", "2026-02-28"}, {2, "2026-01-01", "2026-03-31"}, {3, "2026-01-01", "2026-12-31"},
      {4, "2026-02-01", "2026-02-10"}, {5, "2026-01-01", "2026-02-10"}, {6, "2026-01-01", "2026-02-10"},
      {7, "2026-01-01", "2026-01-31"}, {8, "2025-10-01", "2025-12-31"}, {9, "2025-01-01", "2025-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    combo.SetSelected_Item(c.item);
    EXPECT_EQ(from.GetAsDate(), c.from);
    EXPECT_EQ(to.GetAsDate(), c.to);
    EXPECT_EQ(combo.GetSelected_Item(), c.item) << "writing the dates keeps the preset";
  }
  // The from date is still the one item 9 wrote in the last row.
  combo.SetSelected_Item(0);
  EXPECT_EQ(from.GetAsDate(), "2025-01-01") << "custom leaves the dates";
}

// With a fiscal year from April 2025, today falls in the year ending 2026-03-31, so "current year"
// crosses the calendar year. With periods from April 2024, the same current year follows and the
// last one is 2024-04-01 to 2025-03-31.
TEST_F(Date_Combo_Fixture, PresetsWithPeriodsFollowThePeriods) {
  // Columns: year start, item, from, to.
  struct Case {
    const char* name;
    const char* start;
    int item;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"current year, periods from January", "2025-01-01", 3, "2026-01-01", "2026-12-31"},
      {"current year, periods from April", "2025-04-01", 3, "2025-04-01", "2026-03-31"},
      {"last period", "2025-04-01", 7, "2026-01-01", "2026-01-31"},
      {"last year, periods from April", "2024-04-01", 9, "2024-04-01", "2025-03-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 24 monthly periods are open, two years' worth. Today must lie within them: counted from
    // April 2024, February 2026 is period 23.
    periods_from(c.start, 24);
    // Two rows in a row choose item 3. Going through custom first makes each choice a real change,
    // computed from the new periods.
    combo.SetSelected_Item(0);
    combo.SetSelected_Item(c.item);
    EXPECT_EQ(from.GetAsDate(), c.from);
    EXPECT_EQ(to.GetAsDate(), c.to);
    Free_Session_Periods(Dict_Session::kSession);
  }
}

// Dates written by a preset keep it selected, but a date typed by the user must switch the combo
// to item 0. The other edit is left alone.
TEST_F(Date_Combo_Fixture, TypingADateSelectsCustom) {
  // Key events need a focused edit on a shown window, so the combo and the to edit are moved onto
  // the screen; the from edit gets no keys and stays off it.
  combo.setParent(&screen);
  to.setParent(&screen);
  to.move(0, 40);
  to.on_activate_form();
  screen.show();
  combo.SetSelected_Item(6);
  ASSERT_EQ(to.GetAsDate(), "2026-02-10");
  to.EDIT()->setFocus();
  // Home puts the cursor before the day, so the two digits land there.
  QTest::keyClick(to.EDIT(), Qt::Key_Home);
  QTest::keyClicks(to.EDIT(), "05");
  EXPECT_EQ(combo.GetSelected_Item(), 0);
  EXPECT_EQ(combo.ltext_caption(), "Custom date");
  EXPECT_EQ(from.GetAsDate(), "2026-01-01") << "the from date stays";
}

// The fixture's two link calls have already given the edits their captions and the way back to the
// combo.
TEST_F(Date_Combo_Fixture, LinksAndTheFixedList) {
  EXPECT_EQ(from.Caption().LText(), "From Date");
  EXPECT_EQ(to.Caption().LText(), "To Date");
  EXPECT_EQ(from.DateCombo(), &combo);
  combo.SetToDateEdit(&from);
  EXPECT_EQ(combo.ToDateEdit(), &to) << "one edit is not both";

  // Tries to replace the presets with a shorter list; Loaded must bring back the fixed ten,
  // numbered 0 to 9.
  combo.SetItems_Count(3);
  combo.SetItems_Latin({"a", "b"});
  combo.Loaded();
  EXPECT_EQ(combo.Items_Count(), 10);
  EXPECT_EQ(combo.items_ltext(8), "Last Quarter");
  EXPECT_EQ(combo.buffer_ltext(3), "Current Year");

  {
    // Goes out of scope while still linked, so its destructor has to clear the combo's pointer.
    O_Date_Range_Edit gone;
    combo.SetFromDateEdit(&gone);
  }
  EXPECT_EQ(combo.FromDateEdit(), nullptr) << "a freed edit is forgotten";
  O_Date_Range_Edit fresh;
  fresh.Init_Data();
  EXPECT_EQ(fresh.GetAsDate(), "2026-02-10") << "a new record starts on today";
}

}  // namespace
}  // namespace vdo
