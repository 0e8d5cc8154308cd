// The month-calculation document `TP_DS_MONTH_CALC` (screen
// P_DS_MONTH_CALC, dictionary DS_MONTH_CALC, definition
// p_ds_month_calc.json), from which the monthly bonus run is started, and
// its search screen `TS_DS_MONTH_CALC` (S_DS_MONTH_CALC,
// s_ds_month_calc.json), a paged list of DS_MONTH_CALC_TBL by VOU_ID,
// VOU_DATE and description.
//
// The document: PERIOD_NO lists the open "SA" periods and starts on the
// last one; VOU_DATE shows the end date of the chosen period, again at
// every change. F2 (the process button) runs the engine's save cycle, whose
// header step is `O_PFrmProp1Save`: `Run_Month_Bonus` for the whole
// network and the chosen period (its number through `Period_No_Text`)
// inside the save's transaction, which the run joins. F2 claims the period
// before the save begins (month_run.h `O_Month_Screen_Claim`), so that a
// period another station's run holds is refused at once, nothing saved. No DS_MONTH_CALC_TBL
// row is written here; CALC_FROM_LEVEL_2 is hidden and read by nothing.
//
// While the run works, its progress captions are added to
// show_size_ListBox in the screen's language (as often as the run lets
// them through), the list keeping its last `kProgress_Lines` lines.
//
// A failed run never looks successful: its status goes to the engine as
// the save's error, so the transaction rolls back, and the engine's error
// display shows the number with the run's own message in the screen's
// language (a period held by another station: -1160 naming its user and
// station). The period, description and progress list stay on the screen.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "distribution/screens/bonus/month_run.h"
#include "forms/screens/p_form.h"
#include "forms/search/search_form.h"

namespace vdo {

class O_Control;
class O_Period_Combo;
class O_PreControl;
class O_PreListBox;

class TP_DS_MONTH_CALC : public O_PForm {
 public:
  // The progress list keeps at most this many lines.
  static constexpr int kProgress_Lines = 300;

  // The engine's creation; the save step and F2 bound to the save cycle.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Start of the screen: the last period selected, its end date shown.
  void O_PFrmProp1StartForm(QObject* Sender);
  void PERIOD_NOInitData(O_PreControl* Sender);
  void VOU_DATEInitData(O_PreControl* Sender);
  void PERIOD_NOChange(O_PreControl* Sender);
  // The save's header step: the month's run (see the header comment).
  void O_PFrmProp1Save(QObject* Sender);

  // F2: the engine's save of the screen; 0 when the run committed, else
  // its status (shown once).
  int Calc_Month();
  // The run's result of the last save.
  const T_Month_Run_Outcome& Last_Run() const { return f_run; }

  // The number and, for the last run's failure, its message in the
  // screen's language.
  T_Logic Execute_Error(int Error_No) override;

  O_Period_Combo* Period_Combo() const;
  O_PreListBox* Progress_List() const;
  // The progress list's lines in the screen's language.
  TStringList Progress_Lines() const;
  // Appends a progress line (both languages), dropping the oldest beyond
  // `kProgress_Lines`.
  void Add_Progress_Line(const std::string& atext, const std::string& ltext);

 private:
  // VOU_DATE := the end date of the selected period.
  void show_period_end_date();
  // The selected period as the run binds it ("007"); "" when none is.
  std::string chosen_period();
  void select_last_period();

  T_Month_Run_Outcome f_run;
  int f_lines_added = 0;
};

class TS_DS_MONTH_CALC : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  // Opened by no control: the documents' table of the definition.
  int Activate_Form() override;
};

// Registers both screens' classes and definitions, and the period combo's
// control class.
void Register_Month_Calc_Screens();

}  // namespace vdo
