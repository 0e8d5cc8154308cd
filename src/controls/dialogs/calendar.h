// The month calendar and the calendar dialog of the date edits and date
// cells.
//
// `O_Calendar` draws one month in a grid of 7 columns and 7 rows: row 0
// the day names, rows 1 to 6 the day numbers, for a date of either
// calendar (Hijri or Gregorian) in either language. Column c shows week
// column c when the language reads left to right and week column 6 - c
// when it reads right to left, so the week runs from the reading side.
// Week column w shows the weekday (w + StartOfWeek) mod 7 (0 Sunday); the
// cell of week column w and row r (1..6) shows day
//   n = w + Month_Offset + 7r - 7    when 1 <= n <= DaysThisMonth,
// else nothing. The month offset places day 1 in the column of its
// weekday: with b = (weekday of day 1 - StartOfWeek) mod 7 (a Hijri month
// by the weekday of its own day 1), the offset is 2 - b, and -5 for b = 0
// (day 1 in the last week column of the first row). Only non-empty cells
// may be selected; a click on one makes its number the `Day`.
//
// Every change of the date, calendar or language ends with `UpdateCalendar`
// (offset, current cell, repaint) and `OnChange`.
//
// `TCalendar_Form` is the dialog: the grid between a top bar (previous and
// next year and month, the month name and year) and a bottom bar (Cancel,
// the calendar switch, OK). Ctrl held while releasing the mouse on a
// navigation button moves 6 months or 10 years. Enter is OK, Escape
// Cancel. OK gives the date in the calendar of the control it serves. It
// opens next to its control: left edges aligned left to right, right edges
// right to left, below it, or above it when it would pass 50 pixels above
// the screen's bottom.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/date.h"
#include "core/types.h"

class QLabel;
class QToolButton;

namespace vdo {

class O_Calendar : public QWidget {
 public:
  using T_Notify = std::function<void(O_Calendar* sender)>;

  // Today in the Gregorian calendar, the second language, Sunday first,
  // UseCurrentDate on.
  explicit O_Calendar(QWidget* parent = nullptr);
  ~O_Calendar() override;

  // ---- The date
  // "YYYY-MM-DD" in the calendar's type.
  std::string Date() const { return FDate->Date_Buffer(); }
  // A text without a digit 1..9 sets today (converted for a Hijri
  // calendar); any other is stored with its day lowered to its month's
  // last day.
  void SetDate(const std::string& date);
  // The month name in `Language`, two blanks, the year.
  std::string DateStr() const;
  // True for a Gregorian date; a change converts the date.
  bool Greg() const { return FDate->Date_Type() == GREGORIAN; }
  void SetGreg(bool greg);
  int Year() const { return FDate->Get_Year_Num(); }
  int Month() const { return FDate->Get_Month_Num(); }
  int Day() const { return FDate->Get_Day_Num(); }
  // Nothing for a value below 1, the current one, a month above 12 or a
  // day above `DaysThisMonth`; else the part is set and UseCurrentDate
  // goes off.
  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  void PrevMonth() { Move_Months(-1); }
  void NextMonth() { Move_Months(1); }
  void PrevYear() { Move_Years(-1); }
  void NextYear() { Move_Years(1); }
  // The date moved by whole months / years.
  void Move_Months(int months);
  void Move_Years(int years);

  // ---- Settings
  T_Language Language() const { return FLang; }
  void SetLanguage(T_Language language);
  // 0 Sunday .. 6 Saturday: the weekday of the first week column.
  int StartOfWeek() const { return FStartOfWeek; }
  void SetStartOfWeek(int day);
  bool UseCurrentDate() const { return FUseCurrentDate; }
  // On: the date becomes today.
  void SetUseCurrentDate(bool use);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool read_only) { FReadOnly = read_only; }
  // The control the calendar serves (positioning); forgotten when it goes.
  QWidget* Control() const { return fcontrol; }
  void SetControl(QWidget* control);
  void SetOnChange(T_Notify handler) { FOnChange = std::move(handler); }

  // ---- The grid
  // The last day of the month in the calendar's type (30 when that month
  // cannot be set).
  virtual int DaysPerMonth(int year, int month) const;
  int DaysThisMonth() const { return DaysPerMonth(Year(), Month()); }
  // The month offset, the current cell, a repaint.
  virtual void UpdateCalendar();
  int Month_Offset() const { return FMonthOffset; }
  // The week column a grid column shows (mirrored right to left) and
  // back (the same mapping).
  int Week_Column(int grid_column) const;
  // The text of a week column and a row (header comment).
  std::string GetCellText(int week_column, int row) const;
  // The text drawn in a grid cell.
  std::string Cell_Text(int grid_column, int row) const { return GetCellText(Week_Column(grid_column), row); }
  // The current cell (grid column, row).
  int Col() const { return f_col; }
  int Row() const { return f_row; }
  // Moves the current cell when allowed (header comment); false when not.
  bool SelectCell(int grid_column, int row);
  // The default column width and row height: (size - 7 line widths) / 7.
  int Col_Width() const;
  int Row_Height() const;
  // The rectangle of a grid cell.
  QRect CellRect(int grid_column, int row) const;
  // The current cell's number, when it has one, becomes the `Day`.
  void Click();

  QColor FixedColor() const { return f_fixed_color; }
  void SetFixedColor(const QColor& color);
  QColor CellColor() const { return f_cell_color; }
  void SetCellColor(const QColor& color);
  int GridLineWidth() const { return 1; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Changed();
  bool Right_To_Left() const;

  T_Language FLang;
  QPointer<QWidget> fcontrol;
  std::unique_ptr<O_Date> FDate;
  int FMonthOffset = 0;
  T_Notify FOnChange;
  bool FReadOnly = false;
  int FStartOfWeek = 0;
  bool FUpdating = false;
  bool FUseCurrentDate = true;
  int f_col = 0;
  int f_row = 1;
  // The month's length and the direction as of the last `UpdateCalendar`.
  int f_days_shown = 0;
  bool f_right_to_left = false;
  QColor f_fixed_color;
  QColor f_cell_color;
};

class TCalendar_Form : public QDialog {
 public:
  // Ratio 1, the grid with Saturday first, grey day names, the top bar
  // following the grid's date.
  explicit TCalendar_Form(QWidget* parent = nullptr);
  ~TCalendar_Form() override;

  // The calendar of the calling control; the grid takes it.
  T_Date_Type DType() const { return f_ctrl_date_type; }
  void SetDType(T_Date_Type type);
  // Window caption and button captions, then the layout.
  T_Language Language() const { return f_language; }
  void SetLanguage(T_Language language);
  // The grid's control, then the layout (which places the dialog).
  QWidget* Control() const { return CALENDAR->Control(); }
  void SetControl(QWidget* control);
  double Ratio() const { return F_Ratio; }
  void SetRatio(double ratio);

  // OK: "1", the grid's date in the control's calendar, closed.
  void OK();
  void Cancel();
  // Switches the grid to the other calendar and renames the switch.
  void Switch_Date_Type();
  T_Logic OK_result() const { return f_ok_result; }
  const std::string& result_date() const { return f_result_date; }

  QWidget* Top_Panel = nullptr;
  QWidget* Bottom_Panel = nullptr;
  QLabel* Date_Label = nullptr;
  QToolButton* Prev_Year = nullptr;
  QToolButton* Prev_Month = nullptr;
  QToolButton* Next_Year = nullptr;
  QToolButton* Next_Month = nullptr;
  QToolButton* Cancel_btn = nullptr;
  QToolButton* Date_Type = nullptr;
  QToolButton* OK_btn = nullptr;
  O_Calendar* CALENDAR = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Layout();
  void Position();
  void Captions();

  double F_Ratio = 1.0;
  T_Language f_language;
  T_Date_Type f_ctrl_date_type = GREGORIAN;
  T_Logic f_ok_result = kLogicFalse;
  std::string f_result_date;
};

// Runs the calendar dialog: the grid in the date type shows the date (today
// when it holds no digit 1..9), the dialog next to the control (when
// given) or at left, top. "1" and the chosen date in `result` on OK; "0"
// and `result` untouched otherwise.
T_Logic Show_Calendar_Form(T_Language language, T_Date_Type date_type, const std::string& date, QWidget* control,
                           int left, int top, std::string& result);

}  // namespace vdo
