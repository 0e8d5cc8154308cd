// The date and month edits: masks, the shown and typed orders, the
// validation steps, the calendar button and the initial dates.
#include "controls/edits/date_edit.h"

#include <QPixmap>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/dialogs/calendar.h"
#include "controls/services/entry_checks.h"
#include "core/date.h"
#include "core/date_parts.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/text.h"
#include "session/companies.h"
#include "session/periods.h"

namespace vdo {
namespace {

// The side button's glyph: the program's "CALENDAR" bitmap, else "...".
void Calendar_Glyph(O_CustomSpeedBtn* button) {
  if (button == nullptr) return;
  const QPixmap glyph(":/bitmaps/CALENDAR.png");
  if (!glyph.isNull())
    button->setIcon(QIcon(glyph));
  else
    button->setText("...");
}

// The mask edit's settings of a date or month mask.
void Apply_Mask(O_CustomEDIT* edit, const std::string& mask) {
  edit->SetEditMask(mask);
  edit->SetMask_Blank('0');
  edit->SetEntryRequired(tMask);
}

}  // namespace

// ---- O_Date_EDIT ------------------------------------------------------------------------

O_Date_EDIT::O_Date_EDIT(QWidget* parent) : O_PreEDIT(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_DATE);
  SetCentury_On(true);
  SetDate_Type_Original(kLogicTrue);
  SetButton_Visible(true);
  // Virtual calls made while this constructor runs stop at O_Date_EDIT, so a month edit first gets
  // the date mask here. Its own constructor calls Set_Format again to put the month mask in place.
  Set_Format();
}

const O_Published& O_Date_EDIT::Class_Published() {
  static const O_Published table = [] {
    using C = O_Date_EDIT;
    O_Published t(&O_PreEDIT::Class_Published());
    // The calendar first: "Date_Type_Original" "1" then replaces it by the
    // application's.
    t.Enumeration("Date_Type", &C::SetDate_Type);
    t.Logic("Date_Type_Original", &C::SetDate_Type_Original);
    t.Enumeration("Date_Format", &C::SetDate_Format);
    t.Boolean("Validate_Period", &C::SetValidate_Period);
    t.Boolean("Init_Today", &C::SetInit_Today);
    t.Enumeration("init_date_type", &C::Setinit_date_type);
    return t;
  }();
  return table;
}

void O_Date_EDIT::SetCentury_On(bool on) {
  F_C = on;
  // Ten characters are eight digits and two dashes, eight are six digits and two dashes. The mask
  // itself is not rebuilt here; the new setting reaches it at the next Set_Format, so the
  // constructor calls that last.
  SetSizeInChar(on ? 10 : 8);
}

void O_Date_EDIT::SetDate_Format(T_Input_Date_Format format) {
  if (format == F_Date_Format) return;
  F_Date_Format = format;
  Set_Format();
}

void O_Date_EDIT::SetDate_Type_Original(T_Logic original) {
  F_Date_Type_Original = original;
  // The application's calendar is copied at this moment, not looked up on each use. Any other
  // value of the flag leaves the current calendar as it is.
  if (original == kLogicTrue) F_Date_Type = Main_Data().Date_Type;
}

std::string O_Date_EDIT::Date_Mask() const {
  // Only the year-first order needs a mask of its own: day-first and month-first both end with the
  // year and so share one. With two-digit years all orders have the same mask.
  if (F_Date_Format == YY_MM_DD) return F_C ? "9999-99-99" : "99-99-99";
  return F_C ? "99-99-9999" : "99-99-99";
}

std::string O_Date_EDIT::Typed_Date(const std::string& typed) const {
  if (F_Date_Format != MM_DD_YY) return Normalize_Date_Text(typed);
  // Month first: the core reads two-digit first parts day first, so the
  // month and the day change places before it reads them.
  TStringList parts = Split_Delimited(typed, '-');
  // With MM_DD_YY, "03-25-2024" splits into 03, 25 and 2024 and is passed on as "25-03-2024". Text
  // that does not split into exactly three parts has nothing to swap and goes on unchanged.
  if (parts.size() != 3) return Normalize_Date_Text(typed);
  return Normalize_Date_Text(parts[1] + "-" + parts[0] + "-" + parts[2]);
}

void O_Date_EDIT::SetButton_Visible(bool visible) {
  O_PreEDIT::SetButton_Visible(visible);
  if (visible) Calendar_Glyph(Button());
  update();
}

void O_Date_EDIT::Set_Format() {
  // The mask comes first, then the buffer is shown again, so the text on screen follows the new
  // order while the stored date stays the same.
  Apply_Mask(EDIT(), Date_Mask());
  DoBuffer2Screen(GetLanguage());
}

void O_Date_EDIT::Buffer2Screen(T_Language L) {
  (void)L;
  O_Date date(F_Date_Type);
  date.Set_Century(F_C ? kLogicTrue : kLogicFalse);
  date.Set_Date_Buffer(GetLValue()->AsDate());
  Show_Text(date.Get_Str(F_Date_Format, GetLanguage()));
}

void O_Date_EDIT::Screen2Buffer() {
  Events_Detached detached(*this);
  const std::string typed = EDIT()->Text();
  // Text equal to AsText() is not parsed, and the buffer keeps its value.
  if (typed != AsText()) SetAsDate(Typed_Date(typed));
}

T_Logic O_Date_EDIT::DoValidate() {
  if (Trim_Text(AsText()).empty()) SetAsDate("0000-00-00");
  return Validate_Date();
}

T_Logic O_Date_EDIT::Validate_Date() {
  // The date is read once, so every check below judges the same value. The empty date skips only
  // the calendar check; it is still handed to the period or close-date check and to the base's
  // validation.
  const std::string date = AsDate();
  if (date != "0000-00-00") {
    // The edit's own calendar decides whether the day exists: day 31 can be right in a Gregorian
    // month, but no Hijri month has 31 days.
    const O_Date check(F_Date_Type);
    if (check.Valid(date) != kLogicTrue) {
      execute_error(kErr_Invalid_Date);
      return kLogicFalse;
    }
  }
  T_Logic result = kLogicTrue;
  if (F_Validate_Period) {
    result = execute_error(Check_Date_Is_Open(session_id(), Owner_Module_Id(), date));
  } else if (O_Entry_Services* screen = Get_Parent_O_Form(this)) {
    // An empty control id on the screen must match nothing, otherwise an edit without an object
    // name would be taken for the date control. The names are compared without regard to case.
    const std::string date_control = Upper_Text(Trim_Text(screen->Date_Ctrl_Id()));
    if (!date_control.empty() && date_control == Upper_Text(From_QString(objectName())))
      result = execute_error(Check_Close_Date(session_id(), Owner_Module_Id(), date));
  }
  // The base version is named explicitly: a plain DoValidate() is virtual and would come back into
  // this method without end. It runs only if the checks above passed, so a refused date stops
  // here.
  if (result == kLogicTrue) result = O_PreEDIT::DoValidate();
  return result;
}

void O_Date_EDIT::Fire_Click_Button() {
  if (Button() == nullptr || !Button_Visible() || GetCtrl_Mode() != CONTROL_IS_EDITED) return;
  if (DoPreValidate() == kLogicFalse) return;
  if (!F_Search_ID.empty()) {
    Fire_Search_Form(spControl);
    return;
  }
  std::string chosen;
  if (Show_Calendar_Form(GetLanguage(), F_Date_Type, AsDate(), this, 0, 0, chosen) == kLogicTrue)
    SetAsDate(chosen);
}

void O_Date_EDIT::Init_Data() {
  O_PreEDIT::Init_Data();
  // With a handler set, the initial value is left to it, and neither Init_Today nor init_date_type
  // is applied. Without one, Init_Today wins over init_date_type.
  if (F_OnInitData) return;
  if (F_Init_Today)
    SetAsDate(Today_Text());
  else
    init_date(f_init_date_type);
}

std::string O_Date_EDIT::get_init_date(t_init_date_type kind) {
  switch (kind) {
    case idtoday:
      return Today_Text();
    case idfirstPeriod: {
      TO_Periods* periods = Get_Session_Periods(session_id(), Owner_Module_Id());
      return periods->Start_Date_Of_Period(periods->First_Open());
    }
    case idlastPeriod: {
      TO_Periods* periods = Get_Session_Periods(session_id(), Owner_Module_Id());
      return periods->End_Date_Of_Period(periods->Last_Open());
    }
    default:
      return "";
  }
}

// ---- O_Month_EDIT -----------------------------------------------------------------------

O_Month_EDIT::O_Month_EDIT(QWidget* parent) : O_Date_EDIT(parent) { Set_Format(); }

std::string O_Month_EDIT::First_Date_In_Month() { return Month_First_Date(AsDate()); }

std::string O_Month_EDIT::Last_Date_In_Month() { return Month_Last_Date(AsDate()); }

void O_Month_EDIT::Set_Format() {
  // The month mask is fixed, so neither Date_Format nor Century_On changes it.
  Apply_Mask(EDIT(), "99-9999");
  DoBuffer2Screen(GetLanguage());
}

void O_Month_EDIT::Buffer2Screen(T_Language L) {
  (void)L;
  const std::string month = GetLValue()->AsText();
  // "YYYY-MM" has seven characters; anything shorter is no full month and shows as blank.
  // "2024-03" is shown as "03-2024".
  Show_Text(month.size() >= 7 ? Year_Month2Month_Year(month) : std::string());
}

void O_Month_EDIT::Screen2Buffer() {
  Events_Detached detached(*this);
  GetLValue()->SetAsText(Month_Year2Year_Month(EDIT()->Text()));
}

void O_Month_EDIT::SetAsDate(const std::string& date) { Value_Buffer()->SetAsText(Date2Year_Month(date)); }

std::string O_Month_EDIT::GetAsDate() {
  const T_Date_Record parts = Split_Date_Text(Value_Buffer()->AsText());
  // Any month or year gives day 1, so "2024-03" reads as "2024-03-01". When both are zero the day
  // must be zero too, because Validate_Date recognises the empty date only as "0000-00-00".
  const int day = parts.Year != 0 || parts.Month != 0 ? 1 : 0;
  return Make_Date_Text(parts.Year, parts.Month, day);
}

T_Logic O_Month_EDIT::DoValidate() {
  if (Trim_Text(AsText()).empty()) SetAsDate("0000-00");
  O_Date month(Date_Type());
  const T_Date_Record parts = Split_Date_Text(AsDate());
  month.Make_Date(parts.Year, parts.Month, parts.Day);
  if (Empty_Data() != kLogicTrue && month.Valid_Month_Date(month.Date_Buffer()) != kLogicTrue) {
    execute_error(kErr_Invalid_Date);
    return kLogicFalse;
  }
  // The empty text is already handled above, so this goes straight to the shared checks. They see
  // day 1 of the month, so the period and close-date checks judge the whole month by its first
  // day.
  return Validate_Date();
}

void O_Month_EDIT::Init_Data() {
  O_Date_EDIT::Init_Data();
  if (!Init_Today()) return;
  // This runs even when an OnInitData handler made the date edit's Init_Data return early, so with
  // Init_Today the current month replaces what the handler set.
  SetAsText(Date2Year_Month(Today_Text()));
}

}  // namespace vdo
