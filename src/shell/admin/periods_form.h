// The accounting periods screen `TAbsPeriod_Form` ("ABSPERIOD_FORM"): the
// financial year start, the starting period and the window of open periods
// of the screen's owner module and the session's company, kept by the
// session's periods object (session/periods.h).
//
// States:
//   not initialised: the year start and the starting period are editable;
//     the four buttons work once both are filled (`START_OPEN_CtrlValidate`,
//     `YEAR_START_DateValidate`);
//   initialised (after the first "Open Next Period", or loaded so): both
//     are display only and the buttons move the window [first, last] as
//     `TO_Periods` allows.
//
// Each button (`Run_Period_Op`): the "before" named event (a non-zero
// answer is shown and stops everything), the stored periods read again
// (so that a move made meanwhile at another station is kept), the move
// stored by the periods object, the numbers and dates shown, the log row
// ("20" to "23", OP_CATEGORY "0") and the "after" event. The buttons work
// outside the process transaction; each store is its own statement.
//
// The process button (`Quit_Form`) stores the year start and the starting
// period, or shows "Required Data Not Exisit ... Saving Not Allowed" and
// stores nothing. The screen's company is "000" (`Comp_Id`): its own
// controls are no company's data.
#pragma once

#include <string>

#include "core/enums.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class O_UserBtn;
class TO_Periods;

// The four moves of the open window.
enum T_Period_Op { poOpen_Next, poClose, poOpen_Prev, poClose_Last };

class TAbsPeriod_Form : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  std::string Comp_Id() override { return "000"; }

  // ---- Handlers of the definition
  // `Load_periods`.
  void O_PFrmProp1StartForm(QObject* Sender);
  // Forgets the periods object (the session keeps it).
  void O_PFrmProp1CloseForm(QObject* Sender);
  void START_OPEN_CtrlValidate(O_PreControl* Sender, T_Logic& OK);
  void YEAR_START_DateValidate(O_PreControl* Sender, T_Logic& OK);
  // The process action (inside the process transaction): stores the year
  // start and starting period, or shows the refusal and fails silently.
  void Quit_Form(QObject* Sender);

  // Takes the session's periods of the owner module and company and shows
  // them; the modes of the year start, the starting period and the buttons
  // follow whether they are initialised.
  void Load_periods();
  // One button's steps (see the header comment). 0 when the move ran or
  // was skipped as the rules say; the "before" event's number, or the
  // store's status (shown), when it stopped.
  int Run_Period_Op(T_Period_Op op);

  TO_Periods* F_Periods = nullptr;
  O_UserBtn* Button(T_Period_Op op) const { return f_buttons[op]; }

 private:
  O_Control* ctrl(const char* name);
  std::string text(const char* name);
  // The controls' year start and starting period (and, as the screen shows
  // them, first and last open period) into the object.
  void controls_to_periods(bool with_window);
  // The numbers and the three dates shown from the object.
  void show_periods();
  void enable_buttons(bool on);
  // The object takes what is stored now (nothing stored: all empty);
  // whether that is initialised. Values entered but not stored are dropped.
  bool reload_stored();

  O_UserBtn* f_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
};

void Register_Periods_Form();

}  // namespace vdo
