// The month calendar grid and the calendar dialog.
#include "controls/dialogs/calendar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/services/modal_runner.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Row 0 holds the day names and rows 1 to 6 the weeks. Six weeks suffice: a month of 31 days that
// begins in the last column ends in row 6.
constexpr int kCols = 7;
constexpr int kRows = 7;

// The weekday (1 Sunday .. 7 Saturday) of day 1 of the month; 1 when the
// month has no day in the serial range.
int Weekday_Of_First(T_Date_Type type, int year, int month) {
  T_Date_Record greg{year, month, 1};
  // The serial number is built from a Gregorian date, so the first of a Hijri month is converted
  // before its weekday is taken.
  if (type == HEJRY) greg = Hijri2Greg_YMD(year, month, 1);
  const std::optional<int> serial = Encode_Date_Clamped(greg.Year, greg.Month, greg.Day);
  return serial ? serial_weekday(*serial) : 1;
}

// The day names, Sunday first: left to right and right to left (cp1256,
// padded to eight characters).
const char* const kLatin_Days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::string& Arabic_Day(int index) {
  // Converted once, at the first call, and kept, so the returned reference stays valid. The index
  // must be 0 to 6; `GetCellText` ensures it with its modulo.
  static const std::string names[7] = {
      Utf8_To_Cp1256("الأحد   "),  Utf8_To_Cp1256("الإثنين "), Utf8_To_Cp1256("الثلاثاء"),
      Utf8_To_Cp1256("الأربعاء"), Utf8_To_Cp1256("الخميس "),  Utf8_To_Cp1256("الجمعة "),
      Utf8_To_Cp1256("السبت  ")};
  return names[index];
}

}  // namespace

// ---- O_Calendar -----------------------------------------------------------------------

O_Calendar::O_Calendar(QWidget* parent)
    : QWidget(parent),
      FLang(LATIN),
      FDate(std::make_unique<O_Date>(GREGORIAN)),
      f_fixed_color(palette().color(QPalette::Button)),
      f_cell_color(palette().color(QPalette::Base)) {
  setFocusPolicy(Qt::StrongFocus);
  // The date is set before the grid is worked out from it. No change notice is raised here, so an
  // owner has to read the first date itself.
  FDate->Put_Today();
  UpdateCalendar();
}

O_Calendar::~O_Calendar() = default;

void O_Calendar::Changed() {
  // The setters call this after `UpdateCalendar`, so the handler sees the new date and a grid that
  // matches it.
  if (FOnChange) FOnChange(this);
}

bool O_Calendar::Right_To_Left() const { return f_right_to_left; }

void O_Calendar::SetDate(const std::string& date) {
  // A zero date opens the calendar on today. Other text is taken in the calendar's current date
  // type, so the type has to be chosen before the date. The notice is raised even when the date
  // stays the same.
  if (Is_Zero_Num_Logic(date) == kLogicTrue)
    FDate->Put_Today();
  else
    FDate->Set_Date_Buffer(Adjust_Month_End(FDate->Date_Type(), date));
  UpdateCalendar();
  Changed();
}

std::string O_Calendar::DateStr() const {
  return FDate->Get_Month_Name(FLang) + "  " + std::to_string(FDate->Get_Year_Num());
}

void O_Calendar::SetGreg(bool greg) {
  if (greg == Greg()) return;
  // The conversion yields a new date object that replaces the old one, so no pointer to the former
  // date may be kept across this call.
  FDate = greg ? FDate->Conv2Greg() : FDate->Conv2Hej();
  UpdateCalendar();
  Changed();
}

void O_Calendar::SetYear(int year) {
  // A year below 1 or equal to the current one is dropped without a notice.
  if (year < 1 || year == Year()) return;
  FDate->Put_Year_Num(year);
  FUseCurrentDate = false;
  UpdateCalendar();
  Changed();
}

void O_Calendar::SetMonth(int month) {
  if (month < 1 || month == Month() || month > 12) return;
  FDate->Put_Month_Num(month);
  FUseCurrentDate = false;
  UpdateCalendar();
  Changed();
}

void O_Calendar::SetDay(int day) {
  // The upper limit is the length of the month shown, so day 31 is refused in a month of 30.
  // Picking the current day again raises no notice.
  if (day < 1 || day == Day() || day > DaysThisMonth()) return;
  FDate->Put_Day_Num(day);
  FUseCurrentDate = false;
  UpdateCalendar();
  Changed();
}

void O_Calendar::Move_Months(int months) {
  // Unlike `SetMonth`, which replaces the month number within the year, this goes through date
  // arithmetic and takes negative counts to move back.
  FDate = FDate->Add_Months(months);
  UpdateCalendar();
  Changed();
}

void O_Calendar::Move_Years(int years) {
  FDate = FDate->Add_Years(years);
  UpdateCalendar();
  Changed();
}

void O_Calendar::SetLanguage(T_Language language) {
  if (language == FLang) return;
  // The language decides both the direction of the grid and the month name in `DateStr`, hence the
  // recalculation and the notice.
  FLang = language;
  UpdateCalendar();
  Changed();
}

void O_Calendar::SetStartOfWeek(int day) {
  // Counted as the day names are, 0 for Sunday to 6 for Saturday. The date does not change, so no
  // notice is raised, but the month's first cell moves and the grid has to be worked out again.
  if (day == FStartOfWeek) return;
  FStartOfWeek = day;
  UpdateCalendar();
}

void O_Calendar::SetUseCurrentDate(bool use) {
  // Turning it on jumps to today at once; turning it off leaves the date alone. Setting a year,
  // month or day clears the flag again.
  FUseCurrentDate = use;
  if (!use) return;
  FDate->Put_Today();
  UpdateCalendar();
}

// The grid does not use the control itself; the dialog reads it back to place its window and to
// decide the date type of its answer.
void O_Calendar::SetControl(QWidget* control) { fcontrol = control; }

void O_Calendar::SetFixedColor(const QColor& color) {
  f_fixed_color = color;
  update();
}

void O_Calendar::SetCellColor(const QColor& color) {
  f_cell_color = color;
  update();
}

int O_Calendar::DaysPerMonth(int year, int month) const {
  // A scratch date of the same type is used, so asking about another month leaves the selected
  // date untouched. Day 1 is chosen because every month has it; 30 is the answer when the year and
  // month cannot be set.
  O_Date date(FDate->Date_Type());
  if (date.Put_Num(year, month, 1) != kLogicTrue) return 30;
  return date.Last_Day_In_Month();
}

void O_Calendar::UpdateCalendar() {
  // While this is set, `SelectCell` accepts a selection even in a read-only calendar, so the
  // marked cell can still follow the date.
  FUpdating = true;
  f_right_to_left = Get_Language_Direction(FLang) == 0;
  const int w = Weekday_Of_First(FDate->Date_Type(), Year(), Month());
  // FMonthOffset is the number that falls in the first column of row 1, zero or negative when the
  // month starts later in the week. With Saturday first (6), a month starting on Wednesday (4)
  // gives b = 5 and offset -3, so day 1 lands in column 4. A Friday start gives b = 0 and offset
  // -5, which puts day 1 in the last column.
  const int b = (w - FStartOfWeek + 7) % 7;
  FMonthOffset = b == 0 ? -5 : 2 - b;
  // Must be set before the selection below, because `GetCellText` blanks every number beyond it
  // and a blank cell cannot be selected.
  f_days_shown = DaysThisMonth();
  // Cells counted from the first one of row 1. With offset -3, day 15 gives 18, which is week
  // column 4 of row 3.
  const int place = Day() - FMonthOffset;
  if (place >= 0) {
    SelectCell(Week_Column(place % 7), place / 7 + 1);
  }
  FUpdating = false;
  update();
}

// Mirrors the column for right-to-left languages, so week column 4 is drawn in grid column 2. The
// mapping is its own inverse and serves in both directions.
int O_Calendar::Week_Column(int grid_column) const { return Right_To_Left() ? 6 - grid_column : grid_column; }

std::string O_Calendar::GetCellText(int week_column, int row) const {
  if (week_column < 0 || week_column >= kCols || row < 0 || row >= kRows) return "";
  if (row == 0) {
    // Turns the week column into an index from Sunday: with Saturday first, column 0 gives 6 and
    // column 1 gives 0.
    const int index = (week_column + FStartOfWeek) % 7;
    return Right_To_Left() ? Arabic_Day(index) : kLatin_Days[index];
  }
  // With offset -3, column 4 of row 1 gives 1, while column 3 gives 0 and stays blank.
  const int n = week_column + FMonthOffset + 7 * row - 7;
  if (n < 1 || n > f_days_shown) return "";
  return std::to_string(n);
}

bool O_Calendar::SelectCell(int grid_column, int row) {
  // Takes columns as they appear on the screen. Only the marked cell moves here; the date follows
  // when the caller goes on to `Click`. The day names, places outside the grid and blank cells are
  // refused with the old selection kept.
  if (row < 1 || row >= kRows || grid_column < 0 || grid_column >= kCols) return false;
  if (!FUpdating && FReadOnly) return false;
  if (Cell_Text(grid_column, row).empty()) return false;
  f_col = grid_column;
  f_row = row;
  update();
  return true;
}

// The division drops the remainder, so a few pixels may stay uncovered at the right edge; the
// width never goes below 0.
int O_Calendar::Col_Width() const { return std::max(0, (width() - kCols * GridLineWidth()) / kCols); }

int O_Calendar::Row_Height() const { return std::max(0, (height() - kRows * GridLineWidth()) / kRows); }

QRect O_Calendar::CellRect(int grid_column, int row) const {
  const int line = GridLineWidth();
  return QRect(grid_column * (Col_Width() + line), row * (Row_Height() + line), Col_Width(), Row_Height());
}

void O_Calendar::Click() {
  // `SelectCell` admits only cells with a day number, so the text converts to an integer. `SetDay`
  // then recalculates the grid, which marks the same cell again.
  const std::string text = Cell_Text(f_col, f_row);
  if (!text.empty()) SetDay(std::stoi(text));
}

void O_Calendar::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  // The whole area is filled first; what the cells leave uncovered between them appears as the
  // grid lines.
  painter.fillRect(rect(), palette().color(QPalette::Mid));
  if (Right_To_Left()) painter.setLayoutDirection(Qt::RightToLeft);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const QRect cell = CellRect(col, row);
      const bool current = row == f_row && col == f_col;
      QColor text_color = palette().color(QPalette::WindowText);
      if (row == 0) {
        painter.fillRect(cell, f_fixed_color);
      } else if (current) {
        painter.fillRect(cell, palette().color(QPalette::Highlight));
        text_color = palette().color(QPalette::HighlightedText);
      } else {
        painter.fillRect(cell, f_cell_color);
      }
      painter.setPen(text_color);
      QTextOption option(Qt::AlignCenter);
      option.setWrapMode(QTextOption::NoWrap);
      // Affects only how the text runs; the order of the columns is already mirrored by
      // `Week_Column`.
      if (Right_To_Left()) option.setTextDirection(Qt::RightToLeft);
      painter.drawText(cell, To_QString(Cell_Text(col, row)), option);
      if (current && hasFocus()) {
        QPen pen(palette().color(QPalette::HighlightedText));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // One pixel less in each direction, because drawRect with a one-pixel pen reaches one
        // pixel beyond the rectangle's width and height.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
      }
    }
  }
}

void O_Calendar::mousePressEvent(QMouseEvent* event) {
  const int line = GridLineWidth();
  // Too small a widget has no cells to hit; leaving here also keeps the divisions below away from
  // zero.
  if (Col_Width() <= 0 || Row_Height() <= 0) return;
  // A grid line counts with the cell to its left or above it. A point past the last column or row
  // gives an index that `SelectCell` refuses.
  const int col = static_cast<int>(event->position().x()) / (Col_Width() + line);
  const int row = static_cast<int>(event->position().y()) / (Row_Height() + line);
  setFocus(Qt::MouseFocusReason);
  if (SelectCell(col, row)) Click();
}

void O_Calendar::keyPressEvent(QKeyEvent* event) {
  // Moves in screen columns, so Left goes left in both writing directions. At the edge of the grid
  // or next to a blank cell the selection stays, and the month does not change.
  int col = f_col;
  int row = f_row;
  switch (event->key()) {
    case Qt::Key_Left:
      --col;
      break;
    case Qt::Key_Right:
      ++col;
      break;
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    default:
      // The base class ignores the event, so it travels on to the dialog, where Enter and Escape
      // are handled.
      QWidget::keyPressEvent(event);
      return;
  }
  if (SelectCell(col, row)) Click();
}

// ---- TCalendar_Form -------------------------------------------------------------------

namespace {

QToolButton* Bar_Button(QWidget* bar) {
  auto* button = new QToolButton(bar);
  // Keeps the focus on the calendar grid, so the arrow keys go on working after a button is
  // clicked.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TCalendar_Form::TCalendar_Form(QWidget* parent) : QDialog(parent), f_language(LATIN) {
  setModal(true);
  Top_Panel = new QWidget(this);
  Bottom_Panel = new QWidget(this);
  Date_Label = new QLabel(Top_Panel);
  Date_Label->setAlignment(Qt::AlignCenter);
  QFont bold = Date_Label->font();
  bold.setBold(true);
  Date_Label->setFont(bold);
  Prev_Year = Bar_Button(Top_Panel);
  Prev_Month = Bar_Button(Top_Panel);
  Next_Year = Bar_Button(Top_Panel);
  Next_Month = Bar_Button(Top_Panel);
  Cancel_btn = Bar_Button(Bottom_Panel);
  Date_Type = Bar_Button(Bottom_Panel);
  OK_btn = Bar_Button(Bottom_Panel);

  CALENDAR = new O_Calendar(this);
  CALENDAR->SetFixedColor(To_QColor(8421504));
  CALENDAR->SetCellColor(To_QColor(11599871));
  // Weeks start on Saturday, index 6 in the day names.
  CALENDAR->SetStartOfWeek(6);
  CALENDAR->SetOnChange([this](O_Calendar*) { Date_Label->setText(To_QString(CALENDAR->DateStr())); });
  // The calendar set its first date before the handler was attached, so the label is filled once
  // by hand.
  Date_Label->setText(To_QString(CALENDAR->DateStr()));

  connect(Prev_Month, &QToolButton::clicked, this, [this] { CALENDAR->PrevMonth(); });
  connect(Next_Month, &QToolButton::clicked, this, [this] { CALENDAR->NextMonth(); });
  connect(Prev_Year, &QToolButton::clicked, this, [this] { CALENDAR->PrevYear(); });
  connect(Next_Year, &QToolButton::clicked, this, [this] { CALENDAR->NextYear(); });
  connect(Date_Type, &QToolButton::clicked, this, [this] { Switch_Date_Type(); });
  connect(OK_btn, &QToolButton::clicked, this, [this] { OK(); });
  connect(Cancel_btn, &QToolButton::clicked, this, [this] { Cancel(); });
  // The filter adds the larger Ctrl steps to these four buttons only; `eventFilter` relies on that
  // when it casts the watched object.
  for (QToolButton* button : {Prev_Month, Next_Month, Prev_Year, Next_Year}) button->installEventFilter(this);
  Captions();
  Layout();
  CALENDAR->setFocus();
}

TCalendar_Form::~TCalendar_Form() = default;

void TCalendar_Form::SetDType(T_Date_Type type) {
  CALENDAR->SetGreg(type == GREGORIAN);
  // Remembered as the type the control expects. It stays as it is when the user switches the
  // display, so `OK` can convert back.
  f_ctrl_date_type = type;
  Captions();
}

void TCalendar_Form::SetLanguage(T_Language language) {
  f_language = language;
  CALENDAR->SetLanguage(language);
  Captions();
  // The placement depends on the language too: `Position` lines up the left or the right edges.
  Layout();
}

void TCalendar_Form::SetControl(QWidget* control) {
  CALENDAR->SetControl(control);
  Layout();
}

void TCalendar_Form::SetRatio(double ratio) {
  // All sizes are computed from the ratio itself, so setting the same one again gives the same
  // layout.
  F_Ratio = ratio;
  Layout();
}

void TCalendar_Form::Captions() {
  setWindowTitle(f_language == ARABIC ? QString::fromUtf8("نتيجة") : QString("Calendar"));
  const bool first = f_language == Get_First_Language();
  const bool greg = CALENDAR->Greg();
  auto pick = [first](const char* arabic, const char* latin) {
    return first ? QString::fromUtf8(arabic) : QString::fromUtf8(latin);
  };
  // The button names the date type it would switch to, not the one shown, so the captions have to
  // be refreshed after every change of type.
  Date_Type->setText(greg ? pick("هجري", "HEJRI") : pick("ميلادي", "GREG"));
  Cancel_btn->setText(pick("إلغاء", "Cancel"));
  OK_btn->setText(pick("موافق", "OK"));
  Next_Year->setText(pick("عام تالي", "N. Year"));
  Next_Month->setText(pick("شهر تالي", "N. Month"));
  Prev_Year->setText(pick("سنة سابقة", "P. Year"));
  Prev_Month->setText(pick("شهر سابق", "P. Month"));
}

void TCalendar_Form::Layout() {
  const double R = F_Ratio;
  const int form_width = static_cast<int>(R * 365);
  const int form_height = static_cast<int>(R * 260);
  const int bar_height = static_cast<int>(R * 25);
  const int nav_width = static_cast<int>(R * 60);
  const int button_width = static_cast<int>(R * 100);
  setFixedSize(form_width, form_height);
  Top_Panel->setGeometry(0, 0, form_width, bar_height);
  Bottom_Panel->setGeometry(0, form_height - bar_height, form_width, bar_height);
  Prev_Year->setGeometry(0, 0, nav_width, bar_height);
  Prev_Month->setGeometry(nav_width, 0, nav_width, bar_height);
  Next_Year->setGeometry(form_width - nav_width, 0, nav_width, bar_height);
  Next_Month->setGeometry(form_width - 2 * nav_width, 0, nav_width, bar_height);
  // The label takes what the four navigation buttons leave in the middle: at ratio 1, 365 - 4 * 60
  // = 125 pixels starting at 120.
  Date_Label->setGeometry(2 * nav_width, 0, form_width - 4 * nav_width, bar_height);
  Cancel_btn->setGeometry(1, 0, button_width, bar_height);
  Date_Type->setGeometry((form_width - button_width) / 2, 0, button_width, bar_height);
  OK_btn->setGeometry(form_width - button_width, 0, button_width, bar_height);
  const int grid_top = bar_height + 1;
  // Leaves one pixel free next to each bar: at ratio 1 the grid runs from 26 for 208 pixels and
  // ends at 234, with the bottom bar at 235.
  CALENDAR->setGeometry(1, grid_top, form_width - 1, form_height - bar_height - 1 - grid_top);
  Position();
}

void TCalendar_Form::Position() {
  QWidget* control = CALENDAR->Control();
  // Without a control the window stays where the caller moved it.
  if (control == nullptr) return;
  const QPoint p = control->mapToGlobal(QPoint(0, 0));
  const QScreen* screen = control->screen() != nullptr ? control->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  // LATIN lines up the left edges of window and control, any other language the right edges.
  int left = f_language == LATIN ? p.x() : p.x() + control->width() - width();
  left = std::max(0, left);
  if (left + width() > area.width()) left = area.width() - width();
  int top = std::max(0, p.y() + control->height());
  // Keeps 50 pixels free at the bottom of the screen, else moves above the control. With a screen
  // height of 768, a control at 700 that is 24 high and a window of 260, 724 + 260 exceeds 718, so
  // the top becomes 440 and the window ends at 700, where the control begins.
  if (top + height() > area.height() - 50) top = top - height() - control->height();
  move(left, top);
}

void TCalendar_Form::Switch_Date_Type() {
  CALENDAR->SetGreg(!CALENDAR->Greg());
  Captions();
}

void TCalendar_Form::OK() {
  f_ok_result = kLogicTrue;
  f_result_date = CALENDAR->Date();
  // If the user switched the display, the date is converted back to the control's type before it
  // is read again. With no control the date is returned in the type shown.
  if (CALENDAR->Control() != nullptr && CALENDAR->Greg() != (f_ctrl_date_type == GREGORIAN)) {
    CALENDAR->SetGreg(f_ctrl_date_type == GREGORIAN);
    f_result_date = CALENDAR->Date();
  }
  accept();
}

void TCalendar_Form::Cancel() { reject(); }

void TCalendar_Form::keyPressEvent(QKeyEvent* event) {
  // Enter on the numeric keypad arrives with the keypad modifier, so that one is let through as
  // well; other combinations go to the base class.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      OK();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      Cancel();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

bool TCalendar_Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* button = static_cast<QToolButton*>(watched);
    // Releasing outside the button is no click, so it makes no extra move either.
    if ((mouse->modifiers() & Qt::ControlModifier) && button->rect().contains(mouse->position().toPoint())) {
      // Added to the button's ordinary step: the event is passed on, so the click handler still
      // runs afterwards.
      if (watched == Prev_Month) CALENDAR->Move_Months(-5);
      if (watched == Next_Month) CALENDAR->Move_Months(5);
      if (watched == Prev_Year) CALENDAR->Move_Years(-9);
      if (watched == Next_Year) CALENDAR->Move_Years(9);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TCalendar_Form::showEvent(QShowEvent* event) {
  // The control may have moved since the last layout, so size and place are worked out again just
  // before the window appears.
  Layout();
  QDialog::showEvent(event);
}

T_Logic Show_Calendar_Form(T_Language language, T_Date_Type date_type, const std::string& date, QWidget* control,
                           int left, int top, std::string& result) {
  TCalendar_Form form;
  // The type goes first because `SetDate` reads the text in the calendar's current type.
  form.SetDType(date_type);
  form.SetLanguage(language);
  form.CALENDAR->SetDate(date);
  // This position lasts only when `control` is null; otherwise `SetControl` lays the window out
  // again and places it by the control.
  form.move(left, top);
  form.SetControl(control);
  Run_Modal(form);
  if (form.OK_result() == kLogicTrue) result = form.result_date();
  return form.OK_result();
}

}  // namespace vdo
