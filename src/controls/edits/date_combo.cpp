// The date-range presets: the ten items, linking the edits, and the dates
// of each preset with and without fiscal periods.
#include "controls/edits/date_combo.h"

#include "core/codec.h"
#include "core/date_text.h"
#include "session/periods.h"

namespace vdo {
namespace {

// Second-language and first-language (UTF-8) texts of the ten presets.
constexpr const char* kPresets[10][2] = {
    {"Custom date", "تعـــريف التاريــــــــخ"},
    {"Current Period", "الفتـــرة الحاليـــــــــة"},
    {"Current Quarter", "الـربـــع الحـالــــــــى"},
    {"Current Year", "السنـــة الحاليــــــــــة"},
    {"Month To date", "الشهر حتى تاريخ اليوم"},
    {"Quarter To Date", "الربع حتى تاريخ اليوم"},
    {"Year To Date", "السنة حتى تاريخ اليوم"},
    {"Last Period", "الشهــر الماضـــــــــى"},
    {"Last Quarter", "الربــع الماضــــــــــى"},
    {"Last Year", "الســنة الماضـــــــــية"},
};

// The date into the edit's buffer, shown, without the edit's change event.
void put_date(O_Date_Range_Edit* edit, const std::string& date) {
  // Were a change event to fire here, the edit's handler would move the combo to item 0 in the
  // middle of applying a preset.
  if (edit != nullptr) edit->SetAsDate(date);
}

}  // namespace

// ---- O_Date_Range_Edit ----------------------------------------------------------

O_Date_Range_Edit::O_Date_Range_Edit(QWidget* parent) : O_Date_EDIT(parent) {
  SetInit_Today(true);
  // A changed date no longer matches a preset, so the combo goes to item 0, "Custom date". The
  // `Select_Change` this causes ends in `Apply_Preset`, which stops at item 0, so the new date
  // stays in the edit.
  SetOnChangeValue([this](O_PreControl*) {
    if (FDateCombo != nullptr) FDateCombo->SetSelected_Item(0);
  });
}

// ---- O_Date_Combo -----------------------------------------------------------------

O_Date_Combo::O_Date_Combo(QWidget* parent) : O_ComboBox(parent) {
  Caption().Assign(Utf8_To_Cp1256("نوع التاريخ"), "Date Type");
  Put_Presets();
}

// Rebuilds the list from `kPresets`, whose order must match the case numbers in `Preset_Dates`,
// since a preset is known only by its index. Ends with item 0 selected.
void O_Date_Combo::Put_Presets() {
  clear_Lists();
  for (const auto& preset : kPresets) {
    const std::string arabic = Utf8_To_Cp1256(preset[1]);
    // Each text doubles as its own key, so a buffer holds the preset's wording: changing a text in
    // `kPresets` also changes the value that `Buffer2Screen` must match.
    Add_raw_Item(arabic, preset[0], arabic, preset[0]);
  }
  // `Add_raw_Item` shows nothing, so one refresh after the loop displays all ten.
  Refresh_Lists();
}

// Puts the presets and the caption back over whatever loading left there, before the base's own
// `Loaded` runs on the filled list.
void O_Date_Combo::Loaded() {
  Put_Presets();
  Caption().Assign(Utf8_To_Cp1256("نوع التاريخ"), "Date Type");
  O_ComboBox::Loaded();
}

// The requested count is ignored, because fewer than ten items would cut presets off and more
// would add blank ones.
void O_Date_Combo::SetItems_Count(int n) {
  (void)n;
  O_ComboBox::SetItems_Count(10);
}
// This and the next three writers drop their lines, so lists set from outside cannot replace the
// preset texts or keys.
void O_Date_Combo::SetItems_Arabic(const TStringList& lines) { (void)lines; }
void O_Date_Combo::SetItems_Latin(const TStringList& lines) { (void)lines; }
void O_Date_Combo::SetItems_Buffer_Arabic(const TStringList& lines) { (void)lines; }
void O_Date_Combo::SetItems_Buffer_Latin(const TStringList& lines) { (void)lines; }

// Links the edit that receives the start of the range; null unlinks it. An edit already serving as
// the other end is refused, as one edit cannot hold both dates. Only empty captions get the
// default text.
void O_Date_Combo::SetFromDateEdit(O_Date_Range_Edit* edit) {
  if (edit == FFromDate || (edit != nullptr && edit == FToDate)) return;
  FFromDate = edit;
  if (edit != nullptr) {
    edit->SetDateCombo(this);
    if (edit->Caption().AText().empty()) edit->Caption().SetAText(Utf8_To_Cp1256("من تاريخ"));
    if (edit->Caption().LText().empty()) edit->Caption().SetLText("From Date");
    edit->Set_Ctrl_Caption();
  }
  // Fills the newly linked edit at once if a preset is already selected.
  Select_Change();
}

void O_Date_Combo::SetToDateEdit(O_Date_Range_Edit* edit) {
  if (edit == FToDate || (edit != nullptr && edit == FFromDate)) return;
  FToDate = edit;
  if (edit != nullptr) {
    edit->SetDateCombo(this);
    if (edit->Caption().AText().empty()) edit->Caption().SetAText(Utf8_To_Cp1256("إلى تاريخ"));
    if (edit->Caption().LText().empty()) edit->Caption().SetLText("To Date");
    edit->Set_Ctrl_Caption();
  }
  Select_Change();
}

// The base runs first, so the buffers hold the new key and the change event has fired before the
// dates are written.
void O_Date_Combo::Select_Change() {
  O_ComboBox::Select_Change();
  if (FFromDate != nullptr || FToDate != nullptr) Apply_Preset();
}

// Both texts stay empty for item 0 or an index outside 1 to 9. Initialized session periods decide
// the range; otherwise calendar months do.
void O_Date_Combo::Preset_Dates(int item, std::string& from, std::string& to) {
  from.clear();
  to.clear();
  if (item < 1 || item > 9) return;
  const std::string today = Today_Text();
  TO_Periods* periods = Get_Session_Periods(session_id(), Owner_Module_Id());
  if (periods != nullptr && periods->Initialized() == kLogicTrue) {
    const int p = periods->Period_Num(today);
    const int q = o_periods_basic::Get_Quarter(p);
    auto first = [periods](int period) { return periods->Start_Date_Of_Period(period); };
    auto last = [periods](int period) { return periods->End_Date_Of_Period(period); };
    switch (item) {
      case 1: from = first(p), to = last(p); break;
      case 2: from = periods->Quarter_Start_Date(q), to = periods->Quarter_End_Date(q); break;
      case 3:
        from = first(periods->First_Period_Of_The_Year(p)), to = last(periods->Last_Period_Of_The_Year(p));
        break;
      case 4: from = first(p), to = today; break;
      case 5: from = periods->Quarter_Start_Date(q), to = today; break;
      case 6: from = first(periods->First_Period_Of_The_Year(p)), to = today; break;
      // Periods are stepped by number: with p = 15, this takes period 14, and case 9 takes the
      // whole year around period 3.
      case 7: from = first(p - 1), to = last(p - 1); break;
      case 8: from = periods->Quarter_Start_Date(q - 1), to = periods->Quarter_End_Date(q - 1); break;
      case 9:
        from = first(periods->First_Period_Of_The_Year(p - 12));
        to = last(periods->Last_Period_Of_The_Year(p - 12));
        break;
    }
    // Keeps the calendar switch below from overwriting the fiscal dates.
    return;
  }
  // Working from the month's first day keeps later steps on a day that exists: 31 March less one
  // month has no match, 1 March gives 1 February. For 15 May, case 1 gives 1 to 31 May, case 5
  // gives 1 April to 15 May and case 7 gives 1 to 30 April.
  const std::string m = Month_First_Date(today);
  switch (item) {
    case 1: from = m, to = Month_Last_Date(m); break;
    case 2: from = Quarter_First_Date(m), to = Quarter_Last_Date(m); break;
    case 3: from = Year_First_Date(m), to = Year_Last_Date(m); break;
    case 4: from = m, to = today; break;
    case 5: from = Quarter_First_Date(m), to = today; break;
    case 6: from = Year_First_Date(m), to = today; break;
    case 7: {
      const std::string before = Add_Months_To_Date(m, -1);
      from = Month_First_Date(before), to = Month_Last_Date(before);
      break;
    }
    case 8: from = Prev_Quarter_First_Date(m), to = Prev_Quarter_Last_Date(m); break;
    case 9: {
      const std::string year_before = Add_Years_To_Date(m, -1);
      from = Year_First_Date(year_before), to = Year_Last_Date(year_before);
      break;
    }
  }
}

void O_Date_Combo::Apply_Preset() {
  const int item = GetSelected_Item();
  // Covers both "Custom date" (0) and no selection (-1). Going on would write the empty texts of
  // `Preset_Dates` over the user's dates.
  if (item < 1) return;
  std::string from, to;
  Preset_Dates(item, from, to);
  put_date(FFromDate, from);
  put_date(FToDate, to);
}

}  // namespace vdo
