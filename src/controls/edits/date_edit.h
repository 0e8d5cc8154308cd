// The date and month edits of the screens.
//
// `O_Date_EDIT` keeps a date text "YYYY-MM-DD" of its `Date_Type` (Hijri or
// Gregorian) in the second-language buffer, shows it masked in its
// `Date_Format` order ("99-99-9999", "9999-99-99"; two-digit years without
// `Century_On`) and reads typed text in that same order. Its side button
// opens the calendar dialog (controls/dialogs/calendar.h), or its search
// screen when it names one.
//
// Validation, in order:
//   1. an empty text becomes the empty date "0000-00-00";
//   2. a date other than the empty one must exist in the calendar: else
//      message -1115 and "0";
//   3. with `Validate_Period`: the date must lie in the open periods of the
//      control's module (-1152) and after the company's close date (-1185);
//   4. otherwise, when the data-entry screen names this edit as its date
//      control: after the close date (-1185);
//   5. then the model's chain.
//
// `O_Month_EDIT` holds a month "YYYY-MM", shown and typed MM-YYYY; its
// `AsDate` is day 1 of the month ("0000-00-00" for the empty month).
#pragma once

#include <string>

#include "controls/edits/edit.h"
#include "core/date_text.h"
#include "core/enums.h"

namespace vdo {

class O_Date_EDIT : public O_PreEDIT {
 public:
  // Date data, four-digit years, DD_MM_YY, Gregorian following the
  // application's calendar, no initial date, the side button shown.
  explicit O_Date_EDIT(QWidget* parent = nullptr);

  // "Date_Type", "Date_Type_Original", "Date_Format", "Validate_Period",
  // "Init_Today" and "init_date_type" after the base edit's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Init_Ctrl_Type() override { F_Control_Type = IS_DATE_EDIT; }

  // ---- Properties
  bool Century_On() const { return F_C; }
  // Stored; the size in characters becomes 10 (on) or 8.
  void SetCentury_On(bool on);
  T_Input_Date_Format Date_Format() const { return F_Date_Format; }
  // Stored; the mask follows.
  void SetDate_Format(T_Input_Date_Format format);
  T_Date_Type Date_Type() const { return F_Date_Type; }
  void SetDate_Type(T_Date_Type type) { F_Date_Type = type; }
  T_Logic Date_Type_Original() const { return F_Date_Type_Original; }
  // Stored; "1" sets `Date_Type` to the application's calendar.
  void SetDate_Type_Original(T_Logic original);
  bool Validate_Period() const { return F_Validate_Period; }
  void SetValidate_Period(bool on) { F_Validate_Period = on; }
  bool Init_Today() const { return F_Init_Today; }
  void SetInit_Today(bool on) { F_Init_Today = on; }
  t_init_date_type init_date_type() const { return f_init_date_type; }
  void Setinit_date_type(t_init_date_type kind) { f_init_date_type = kind; }
  // The mask of the format and century ("99-99-9999" ...).
  std::string Date_Mask() const;
  // Typed text in the edit's order as "YYYY-MM-DD" (year-first and
  // day-first texts as the core reads them; month-first by `Date_Format`).
  std::string Typed_Date(const std::string& typed) const;

  // ---- The control chain
  // The calendar glyph when shown.
  void SetButton_Visible(bool visible) override;
  // Mask entry of `Date_Mask` with blank "0", then the buffer shown.
  void Set_Format() override;
  // The buffer's date in the edit's order.
  void Buffer2Screen(T_Language L) override;
  // A changed typed text into `AsDate`.
  void Screen2Buffer() override;
  // The five steps of the header.
  T_Logic DoValidate() override;
  // Only when the side button is shown, the mode is exactly edited and
  // pre-validation allows: the search screen when the control names one,
  // else the calendar dialog on the control's date; its date on OK
  // becomes `AsDate`.
  void Fire_Click_Button() override;
  // The base's; then, without an OnInitData handler, today with
  // `Init_Today`, else the date of `init_date_type`.
  void Init_Data() override;
  // Today, the first day of the first open period or the last day of the
  // last open period of the control's module; "" for idnone.
  std::string get_init_date(t_init_date_type kind) override;

 protected:
  // Steps 2 to 5 of the validation for a date already made non-empty.
  T_Logic Validate_Date();

 private:
  bool F_C = true;
  T_Input_Date_Format F_Date_Format = DD_MM_YY;
  T_Date_Type F_Date_Type = GREGORIAN;
  T_Logic F_Date_Type_Original = kLogicTrue;
  bool F_Validate_Period = false;
  bool F_Init_Today = false;
  t_init_date_type f_init_date_type = idnone;
};

class O_Month_EDIT : public O_Date_EDIT {
 public:
  explicit O_Month_EDIT(QWidget* parent = nullptr);

  // "YYYY-MM" of `AsDate`.
  std::string AsMonth() { return Date2Year_Month(AsDate()); }
  // The first / last date of the month of `AsDate`.
  std::string First_Date_In_Month();
  std::string Last_Date_In_Month();

  // Mask entry of "99-9999" (MM-YYYY) with blank "0", then the buffer
  // shown.
  void Set_Format() override;
  void Buffer2Screen(T_Language L) override;
  void Screen2Buffer() override;
  // The buffer takes "YYYY-MM" of the date.
  void SetAsDate(const std::string& date) override;
  // Day 1 of the buffer's month; "0000-00-00" when empty.
  std::string GetAsDate() override;
  // The month must be valid unless empty; then the date edit's checks.
  T_Logic DoValidate() override;
  // The date edit's; with `Init_Today` this month.
  void Init_Data() override;
};

}  // namespace vdo
