// The month calendar and its dialog: the layout of every Gregorian month of
// two centuries against std::chrono, Hijri months by their own first day,
// the part writers, right-to-left columns and clicks, OK from the other
// calendar, the dialog's place, and grabs in English and Arabic.
#include "controls/dialogs/calendar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <chrono>

#include "controls/paint/colors.h"
#include "core/codec.h"
#include "core/date.h"
#include "core/date_text.h"
#include "kit/core_test_scope.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

namespace chr = std::chrono;

// The grid column and row that show the day; (-1, -1) when none does.
std::pair<int, int> cell_of(const O_Calendar& calendar, int day) {
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (calendar.Cell_Text(col, row) == std::to_string(day)) return {col, row};
  return {-1, -1};
}

// The largest day number the grid shows.
int days_shown(const O_Calendar& calendar) {
  int most = 0;
  for (int row = 1; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (!calendar.Cell_Text(col, row).empty()) most = std::max(most, std::stoi(calendar.Cell_Text(col, row)));
  return most;
}

// The week column of a weekday (0 Sunday) with Saturday first.
int saturday_first_column(unsigned weekday) { return static_cast<int>((weekday + 1) % 7); }

TEST(Calendar, EveryGregorianMonthStartsOnItsWeekdayAndShowsItsDays) {
  O_Calendar calendar;
  calendar.SetStartOfWeek(6);
  for (int year = 1901; year <= 2099; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const chr::year_month ym{chr::year{year}, chr::month{month}};
      calendar.SetDate(Make_Date_Text(year, static_cast<int>(month), 15));
      const chr::weekday first{chr::sys_days{ym / 1}};
      const auto [col, row] = cell_of(calendar, 1);
      ASSERT_EQ(row, 1) << year << "-" << month;
      ASSERT_EQ(col, saturday_first_column(first.c_encoding())) << year << "-" << month;
      ASSERT_EQ(static_cast<unsigned>(days_shown(calendar)), unsigned{(ym / chr::last).day()})
          << year << "-" << month;
    }
  }
}

TEST(Calendar, HijriMonthsAreLaidOutByTheirOwnFirstDay) {
  // Hijri dates, any day of their month; the fixture for each is the
  // weekday of its month's day 1 converted by the core.
  O_Calendar calendar;
  calendar.SetStartOfWeek(6);
  calendar.SetGreg(false);
  for (const char* date : {"1445-09-17", "1445-09-01", "1446-01-29", "1420-12-05", "1500-06-30"}) {
    calendar.SetDate(date);
    const T_Date_Record day1 = Hijri2Greg_YMD(calendar.Year(), calendar.Month(), 1);
    const chr::weekday first{chr::sys_days{chr::year{day1.Year} / day1.Month / day1.Day}};
    EXPECT_EQ(cell_of(calendar, 1), std::make_pair(saturday_first_column(first.c_encoding()), 1)) << date;
    EXPECT_EQ(days_shown(calendar), month_length(HEJRY, calendar.Year(), calendar.Month())) << date;
  }
}

TEST(Calendar, PartWritersKeepTheDateInItsMonth) {
  O_Calendar calendar;
  calendar.SetDate("2024-04-10");
  int changes = 0;
  calendar.SetOnChange([&](O_Calendar*) { ++changes; });
  // Columns: name, the writer's work, date after it, change events.
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* date;
    int changes;
  };
  const std::vector<Case> cases = {
      {"day 31 of a 30-day month", [&] { calendar.SetDay(31); }, "2024-04-10", 0},
      {"day 0", [&] { calendar.SetDay(0); }, "2024-04-10", 0},
      {"the same day", [&] { calendar.SetDay(10); }, "2024-04-10", 0},
      {"day 30", [&] { calendar.SetDay(30); }, "2024-04-30", 1},
      {"month 13", [&] { calendar.SetMonth(13); }, "2024-04-30", 0},
      {"February", [&] { calendar.SetMonth(2); }, "2024-02-29", 1},
      {"a date past the end", [&] { calendar.SetDate("2024-02-30"); }, "2024-02-29", 1},
      {"next month", [&] { calendar.NextMonth(); }, "2024-03-31", 1},
      {"previous year", [&] { calendar.PrevYear(); }, "2023-03-31", 1},
      {"year 2021", [&] { calendar.SetYear(2021); }, "2021-03-31", 1},
  };
  for (const Case& c : cases) {
    changes = 0;
    c.write();
    EXPECT_EQ(calendar.Date(), c.date) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
  }
  EXPECT_FALSE(calendar.UseCurrentDate());
}

TEST(Calendar, AnEmptyDateOpensOnToday) {
  Core_Test_Scope scope;
  Set_Clock_Source([] { return T_Clock_Time{2024, 5, 20}; });
  O_Calendar calendar;
  calendar.SetDate("0000-00-00");
  EXPECT_EQ(calendar.Date(), "2024-05-20");
  calendar.SetGreg(false);
  EXPECT_EQ(calendar.Date(), Greg2Hijri_Text("2024-05-20"));
  calendar.SetDate("");
  EXPECT_EQ(calendar.Date(), Greg2Hijri_Text("2024-05-20"));
}

TEST(Calendar, RightToLeftRunsTheWeekFromTheRightEdge) {
  O_Calendar calendar;
  calendar.resize(365, 210);
  calendar.SetStartOfWeek(6);
  calendar.SetDate("2024-06-11");  // 1 June 2024 is a Saturday
  EXPECT_EQ(calendar.Cell_Text(0, 0), "Sat");
  EXPECT_EQ(cell_of(calendar, 1), std::make_pair(0, 1));
  calendar.SetLanguage(ARABIC);
  EXPECT_EQ(calendar.Cell_Text(6, 0), Utf8_To_Cp1256("السبت  "));
  EXPECT_EQ(calendar.Cell_Text(0, 0), Utf8_To_Cp1256("الجمعة "));
  EXPECT_EQ(cell_of(calendar, 1), std::make_pair(6, 1));
  EXPECT_EQ(cell_of(calendar, 7), std::make_pair(0, 1));
  // A click on the right-most cell of the first row picks day 1, the
  // left-most of the second row day 14; the day names and empty cells
  // pick nothing.
  const std::vector<std::tuple<int, int, int>> clicks = {{6, 1, 1}, {0, 2, 14}, {3, 0, 14}, {0, 6, 14}};
  for (const auto& [col, row, day] : clicks) {
    QTest::mouseClick(&calendar, Qt::LeftButton, Qt::NoModifier, calendar.CellRect(col, row).center());
    EXPECT_EQ(calendar.Day(), day) << col << "," << row;
  }
}

TEST(Calendar_Form, OkFromTheOtherCalendarGivesTheControlsCalendar) {
  QWidget control;
  control.resize(120, 20);
  Modal_Driver driver;
  std::string hijri_chosen;
  driver.then([&](QDialog& dialog) {
    auto& form = static_cast<TCalendar_Form&>(dialog);
    QTest::mouseClick(form.Date_Type, Qt::LeftButton);
    EXPECT_FALSE(form.CALENDAR->Greg());
    EXPECT_EQ(form.Date_Type->text(), "GREG");
    form.CALENDAR->SetDay(10);
    hijri_chosen = form.CALENDAR->Date();
    QTest::mouseClick(form.OK_btn, Qt::LeftButton);
  });
  std::string result = "unchanged";
  EXPECT_EQ(Show_Calendar_Form(LATIN, GREGORIAN, "2024-03-15", &control, 0, 0, result), kLogicTrue);
  EXPECT_EQ(result, Hijri2Greg_Text(hijri_chosen));

  driver.then([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(Show_Calendar_Form(LATIN, GREGORIAN, "2024-03-15", &control, 0, 0, result), kLogicFalse);
  EXPECT_EQ(result, Hijri2Greg_Text(hijri_chosen));
}

TEST(Calendar_Form, NavigationButtonsMoveAndCtrlMovesFurther) {
  // Columns: button, Ctrl held, date after one click from 2024-03-15.
  TCalendar_Form form;
  struct Case {
    QToolButton* button;
    bool ctrl;
    const char* date;
  };
  const std::vector<Case> cases = {{form.Next_Month, false, "2024-04-15"}, {form.Next_Month, true, "2024-09-15"},
                                   {form.Prev_Month, true, "2023-09-15"},  {form.Next_Year, false, "2025-03-15"},
                                   {form.Next_Year, true, "2034-03-15"},   {form.Prev_Year, true, "2014-03-15"}};
  form.show();
  for (const Case& c : cases) {
    form.CALENDAR->SetDate("2024-03-15");
    QTest::mouseClick(c.button, Qt::LeftButton, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_EQ(form.CALENDAR->Date(), c.date) << c.button->text().toStdString() << c.ctrl;
    EXPECT_EQ(form.Date_Label->text().toStdString(), form.CALENDAR->DateStr());
  }
}

TEST(Calendar_Form, OpensBelowItsControlOrAboveItNearTheScreensBottom) {
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  // Columns: the control's top, whether the dialog opens above it.
  // The dialog (260 high) below a control 20 high at y ends at y + 280;
  // it may reach the screen's height less 50, not pass it.
  const std::vector<std::pair<int, bool>> cases = {{100, false}, {area.height() - 330, false},
                                                   {area.height() - 329, true}};
  for (const auto& [top, above] : cases) {
    QWidget window;
    window.setGeometry(200, top, 300, 40);
    QWidget control(&window);
    control.setGeometry(0, 0, 120, 20);
    window.show();
    TCalendar_Form form;
    form.SetControl(&control);
    const QPoint p = control.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(form.y(), above ? p.y() - form.height() : p.y() + 20) << top;
    EXPECT_EQ(form.x(), p.x()) << top;
    form.SetLanguage(ARABIC);  // right edges aligned
    EXPECT_EQ(form.x(), std::max(0, p.x() + 120 - form.width())) << top;
  }
}

TEST(Calendar_Form, Grabs) {
  Core_Test_Scope scope;
  Set_Clock_Source([] { return T_Clock_Time{2024, 5, 20}; });
  const QString dir = QStringLiteral(VDO_CONTROLS_GRAB_DIR);
  QDir().mkpath(dir);
  for (T_Language language : {LATIN, ARABIC}) {
    TCalendar_Form form;
    form.SetLanguage(language);
    form.CALENDAR->SetDate("2024-06-11");  // 1 June: a Saturday, the first column
    form.show();
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(dir + (language == LATIN ? "/calendar_en.png" : "/calendar_ar.png"));
    O_Calendar* grid = form.CALENDAR;
    auto pixel = [&](int col, int row) {
      const QRect cell = grid->CellRect(col, row).translated(grid->pos());
      return image.pixelColor(cell.left() + 2, cell.top() + 2);
    };
    const int first_col = language == LATIN ? 0 : 6;
    EXPECT_EQ(pixel(first_col, 0), To_QColor(8421504));        // the day names' row
    EXPECT_EQ(pixel(first_col, 1), To_QColor(11599871));       // day 1, an ordinary cell
    EXPECT_EQ(pixel(6 - first_col, 1), To_QColor(11599871));   // day 7
    EXPECT_EQ(pixel(3, 2), grid->palette().color(QPalette::Highlight));  // day 11, the current day
    EXPECT_EQ(grid->Cell_Text(first_col, 1), "1");
  }
}

}  // namespace
}  // namespace vdo
