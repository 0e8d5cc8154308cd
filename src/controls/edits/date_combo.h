// Date-range presets: `O_Date_Combo`, a list of ten fixed period presets
// (custom, current period / quarter / year, the same up to today, the last
// period / quarter / year) that fills a from and a to date edit
// (`O_Date_Range_Edit`) when the user picks one; typing a date into either
// edit selects "Custom date" again.
//
// A preset is applied with the fiscal periods of the list's owner module
// for the session's company when they are initialised, else with calendar
// months (today's month, its quarter and year). Dates are written into the
// edits' buffers without their change event, so the list keeps the
// preset. Item 0 ("Custom date") leaves both dates as they are.
//
// The list and its edits know each other without owning: each side
// forgets the other when it goes. One edit cannot be both the from and the
// to edit.
#pragma once

#include <QPointer>
#include <string>

#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"

namespace vdo {

class O_Date_Combo;

class O_Date_Range_Edit : public O_Date_EDIT {
 public:
  // A date edit starting on today; a value typed by the user selects
  // "Custom date" in its list.
  explicit O_Date_Range_Edit(QWidget* parent = nullptr);

  O_Date_Combo* DateCombo() const { return FDateCombo; }
  void SetDateCombo(O_Date_Combo* combo) { FDateCombo = combo; }

 private:
  QPointer<O_Date_Combo> FDateCombo;
};

class O_Date_Combo : public O_ComboBox {
 public:
  // The ten presets and the caption "نوع التاريخ" / "Date Type".
  explicit O_Date_Combo(QWidget* parent = nullptr);

  // The presets again, then the base's.
  void Loaded() override;
  // The list cannot change: the count is always 10 and the list writers do
  // nothing.
  void SetItems_Count(int n) override;
  void SetItems_Arabic(const TStringList& lines) override;
  void SetItems_Latin(const TStringList& lines) override;
  void SetItems_Buffer_Arabic(const TStringList& lines) override;
  void SetItems_Buffer_Latin(const TStringList& lines) override;

  O_Date_Range_Edit* FromDateEdit() const { return FFromDate; }
  O_Date_Range_Edit* ToDateEdit() const { return FToDate; }
  // Nothing when the edit is already this list's from (to) edit or is its
  // other edit; else stored, told of the list, given "من تاريخ" / "From
  // Date" ("إلى تاريخ" / "To Date") where its captions are empty, and the
  // preset applied.
  void SetFromDateEdit(O_Date_Range_Edit* edit);
  void SetToDateEdit(O_Date_Range_Edit* edit);
  void EditConnectedNow() { Select_Change(); }
  // The base's, then the selected preset applied to the edits.
  void Select_Change() override;
  // The from and to dates of a preset (item 1..9) for today; both "" for
  // item 0 or an index outside the list.
  void Preset_Dates(int item, std::string& from, std::string& to);

 private:
  void Put_Presets();
  void Apply_Preset();

  QPointer<O_Date_Range_Edit> FFromDate;
  QPointer<O_Date_Range_Edit> FToDate;
};

}  // namespace vdo
