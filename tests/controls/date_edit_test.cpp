// The date and month edits: typed dates in each order, the five validation
// steps against a fake close date and fake open periods, the month edit's
// buffer and dates, and the calendar button.
#include "controls/edits/date_edit.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/base/speed_button.h"
#include "controls/dialogs/calendar.h"
#include "core/status.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/test_screen.h"
#include "session/companies.h"
#include "session/periods.h"

namespace vdo {
namespace {

// A data-entry screen that names its document-date control.
class Date_Screen : public Test_Screen {
 public:
  // The module id is what ties the screen to the company and the periods that Fake_Company sets up
  // under the same kModule.
  Date_Screen() {
    SetOwner_Module_Id(kModule);
    resize(300, 40);
  }
  // Stays empty unless a test fills date_control, and then no edit is the screen's document date.
  std::string Date_Ctrl_Id() const override { return date_control; }

  static constexpr const char* kModule = "DTE";
  std::string date_control;
};

// The message numbers the recorder saw, in order ("Message No :-1115 ...").
std::vector<int> numbers_shown(const Message_Recorder& messages) {
  std::vector<int> numbers;
  for (const Message_Recorder::Box& box : messages.boxes) {
    // The number follows the first colon. atoi reads the sign and digits and stops at the blank,
    // so "Message No :-1115 ..." gives -1115. A text without a colon adds nothing.
    const std::size_t colon = box.text.find(':');
    if (colon != std::string::npos) numbers.push_back(std::atoi(box.text.c_str() + colon + 1));
  }
  return numbers;
}

// The company of the screen's module with a close date, and open periods
// 3 and 4 of 2024 (March and April), all kept by the session in memory.
struct Fake_Company {
  // The edit is needed for its session id, so it must already exist. The company is looked up, not
  // created here, and the pointer isn't owned.
  explicit Fake_Company(const O_Date_EDIT& edit) : session(edit.session_id()) {
    company = Get_Company(session, Date_Screen::kModule, Get_Session_Comp_Id(session));
    company->SetComp_Close_date("2024-03-05");
    TO_Periods* periods = Get_Session_Periods(session, Date_Screen::kModule);
    periods->SetYear_Start("2024-01-01");
    periods->SetPeriods_per_Year(12);
    periods->SetStart_Open(1);
    periods->SetFirst_Open(3);
    periods->SetLast_Open(4);
  }
  // The company and the periods live in the session, beyond this object, so the close date is
  // blanked and the periods are freed before the next row sets its own.
  ~Fake_Company() {
    company->SetComp_Close_date("");
    Free_Session_Periods(session);
  }
  std::string session;
  O_Company* company;
};

// Each row types a text, validates it and compares the stored date, the result and the one message
// shown. A failed date is still stored as typed, 31-02-2024 as 2024-02-31, so the stored value
// alone doesn't tell that it is valid.
TEST(Date_Edit, TypedDatesAreCheckedInFiveSteps) {
  // Columns: name, typed, format, Validate_Period, the screen names the edit
  // as its date control, stored after validation, result, message shown.
  struct Case {
    const char* name;
    const char* typed;
    T_Input_Date_Format format;
    bool validate_period;
    bool date_control;
    const char* stored;
    T_Logic result;
    int message;
  };
  // The close date itself is closed: 5 March fails and 6 March passes. That check runs for the
  // screen's date control and also when periods are validated, so 1 March fails with -1185
  // although its period is open. A date in June fails with -1152, for its period. An empty date
  // passes until the period check is on.
  const std::vector<Case> cases = {
      {"past the month's end", "31-02-2024", DD_MM_YY, false, false, "2024-02-31", kLogicFalse, -1115},
      {"leap day", "29-02-2024", DD_MM_YY, false, false, "2024-02-29", kLogicTrue, 0},
      {"month thirteen", "01-13-2024", DD_MM_YY, false, false, "2024-13-01", kLogicFalse, -1115},
      {"month first", "02-03-2024", MM_DD_YY, false, false, "2024-02-03", kLogicTrue, 0},
      {"year first", "2024-03-02", YY_MM_DD, false, false, "2024-03-02", kLogicTrue, 0},
      {"empty, no later check", "", DD_MM_YY, false, false, "0000-00-00", kLogicTrue, 0},
      {"empty reaches the period check", "", DD_MM_YY, true, false, "0000-00-00", kLogicFalse, -1152},
      {"on the close date", "05-03-2024", DD_MM_YY, false, true, "2024-03-05", kLogicFalse, -1185},
      {"after the close date", "06-03-2024", DD_MM_YY, false, true, "2024-03-06", kLogicTrue, 0},
      {"close date, not the date control", "05-03-2024", DD_MM_YY, false, false, "2024-03-05", kLogicTrue, 0},
      {"outside the open periods", "01-06-2024", DD_MM_YY, true, false, "2024-06-01", kLogicFalse, -1152},
      {"open period, closed date", "01-03-2024", DD_MM_YY, true, false, "2024-03-01", kLogicFalse, -1185},
      {"open period", "15-04-2024", DD_MM_YY, true, false, "2024-04-15", kLogicTrue, 0},
  };
  Core_Test_Scope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each row keeps messages of earlier rows out of the comparison.
    Message_Recorder messages;
    Date_Screen screen;
    auto* edit = screen.add(new O_Date_EDIT(&screen));
    // The screen names doc_date in lower case, so the match of control names has to ignore case.
    edit->SetName("DOC_DATE");
    edit->SetDate_Type_Original(kLogicFalse);
    edit->SetDate_Type(GREGORIAN);
    edit->SetDate_Format(c.format);
    edit->SetValidate_Period(c.validate_period);
    if (c.date_control) screen.date_control = "doc_date";
    // Declared after the screen and the edit, so it restores the session before they are
    // destroyed.
    Fake_Company company(*edit);

    edit->EDIT()->SetText(c.typed);
    EXPECT_EQ(edit->DoValidate(), c.result);
    EXPECT_EQ(edit->AsDate(), c.stored);
    EXPECT_EQ(numbers_shown(messages), c.message == 0 ? std::vector<int>{} : std::vector<int>{c.message});
  }
}

TEST(Date_Edit, ShowsTheBufferInItsOrderAndCentury) {
  // Columns: format, century, shown for the buffer 2024-02-09.
  struct Case {
    T_Input_Date_Format format;
    bool century;
    const char* shown;
  };
  const std::vector<Case> cases = {{DD_MM_YY, true, "09-02-2024"},
                                   {MM_DD_YY, true, "02-09-2024"},
                                   {YY_MM_DD, true, "2024-02-09"},
                                   {DD_MM_YY, false, "09-02-24"}};
  for (const Case& c : cases) {
    O_Date_EDIT edit;
    edit.SetCentury_On(c.century);
    edit.SetDate_Format(c.format);
    // The order and the century are set first, then applied here, before a date goes in to be
    // shown with them.
    edit.Set_Format();
    edit.SetAsDate("2024-02-09");
    EXPECT_EQ(edit.EDIT()->Text(), c.shown) << c.shown;
  }
  // An edit never given a date shows zeros in the default layout, day first with a four digit
  // year.
  O_Date_EDIT empty;
  EXPECT_EQ(empty.EDIT()->Text(), "00-00-0000");
}

// The buffer holds year and month, 2024-02, while the edit shows 02-2024. As a date it stands for
// the first of the month, and the last day follows the calendar: 29 in February 2024, a leap year.
TEST(Month_Edit, HoldsYearAndMonthAndShowsMonthFirst) {
  Message_Recorder messages;
  O_Month_EDIT edit;
  edit.SetDate_Type_Original(kLogicFalse);
  edit.SetDate_Type(GREGORIAN);
  edit.SetAsText("2024-02");
  EXPECT_EQ(edit.EDIT()->Text(), "02-2024");
  EXPECT_EQ(edit.AsDate(), "2024-02-01");
  EXPECT_EQ(edit.AsMonth(), "2024-02");
  EXPECT_EQ(edit.First_Date_In_Month(), "2024-02-01");
  EXPECT_EQ(edit.Last_Date_In_Month(), "2024-02-29");
  EXPECT_EQ(edit.DoValidate(), kLogicTrue);

  // Text put into the inner edit is read month first and turned back into the buffer's order.
  edit.EDIT()->SetText("11-2023");
  EXPECT_EQ(edit.AsMonth(), "2023-11");
  EXPECT_EQ(edit.Last_Date_In_Month(), "2023-11-30");

  edit.EDIT()->SetText("13-2023");
  EXPECT_EQ(edit.DoValidate(), kLogicFalse);
  // Exactly one message: the valid month checked earlier showed none.
  EXPECT_EQ(numbers_shown(messages), std::vector<int>{-1115});

  // All zeros mean no month rather than a wrong one, so unlike month 13 this passes validation.
  edit.EDIT()->SetText("00-0000");
  EXPECT_EQ(edit.AsDate(), "0000-00-00");
  EXPECT_EQ(edit.DoValidate(), kLogicTrue);
}

TEST(Date_Edit, CalendarButtonOpensOnlyInEditedMode) {
  Core_Test_Scope scope;
  // Today is put in May while the edit holds a date in March. Choosing day 10 must give
  // 2024-03-10, which shows that the calendar opens on the edit's month, not on today's.
  Set_Clock_Source([] { return T_Clock_Time{2024, 5, 20}; });
  // Columns: mode, dialogs opened, date after choosing day 10.
  struct Case {
    T_Control_Mode mode;
    int runs;
    const char* date;
  };
  // CONTROL_IS_ALWAYS_EDITED opens no calendar either: the button asks for exactly
  // CONTROL_IS_EDITED.
  const std::vector<Case> cases = {{CONTROL_IS_EDITED, 1, "2024-03-10"},
                                   {CONTROL_IS_ALWAYS_EDITED, 0, "2024-03-15"},
                                   {CONTROL_IS_DISPLAYED, 0, "2024-03-15"}};
  for (const Case& c : cases) {
    Modal_Driver driver;
    // Registered before the click, because a modal dialog holds up the clicking call until it is
    // closed. Return accepts the chosen day.
    driver.then([](QDialog& dialog) {
      // The cast is unchecked and relies on the calendar being the dialog this button opens.
      auto& form = static_cast<TCalendar_Form&>(dialog);
      form.CALENDAR->SetDay(10);
      QTest::keyClick(&form, Qt::Key_Return);
    });
    Test_Screen screen;
    auto* edit = screen.add(new O_Date_EDIT(&screen));
    edit->SetDate_Type_Original(kLogicFalse);
    edit->SetAsDate("2024-03-15");
    edit->SetCtrl_Mode(c.mode);
    edit->Button()->Click_Button();
    // Checking the number of dialogs as well as the date tells a button that did nothing from a
    // dialog that opened but changed nothing.
    EXPECT_EQ(driver.runs, c.runs) << c.mode;
    EXPECT_EQ(edit->AsDate(), c.date) << c.mode;
  }
}

}  // namespace
}  // namespace vdo
