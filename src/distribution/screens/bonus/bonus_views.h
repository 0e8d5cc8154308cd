// The bonus views.
//
// `TP_DS_DISTR_BONUS_DATA` (P_DS_DISTR_BONUS_DATA), display only: a
// distributor (his name in SHORT_NAME, his notes in DISTR_NOTES), a bonus
// type and a month. Validating any of the three reloads: the distributor's
// last net-bonus row (of the month when one is given) into the header (its
// type, status, amount, and its description or hold reason in BONUS_NOTES),
// then what he was paid for that month and type (PAID_MONTH_NET_BONUS) and
// the latest payment's date, centre (with its name) and notes. A month
// without a payment shows the row's own description in PAID_NOTES. A
// distributor without a row is told so and the row's fields are cleared.
//
// `TP_DS_DISTR_BONUSES` (P_DS_DISTR_BONUSES): the distributor's monthly
// points by fiscal period between two months: FROM_MONTH and TO_MONTH give
// FROM_DATE/TO_DATE (the first day of the one, the last of the other) and
// the three-digit FROM_PERIOD/TO_PERIOD of the "SA" periods; "Fill Data" (or
// the process button) fills DATA_GRID with each period's date, group count,
// personal and total points and SALES_AMOUNT, three times the total points.
// A new distributor empties the grid.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_PreControl;

class TP_DS_DISTR_BONUS_DATA : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void MONTH_DATEValidate(O_PreControl* Sender, T_Logic& OK);
  // The reload; 0 or the status shown.
  int Reload();
};

class TP_DS_DISTR_BONUSES : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void FROM_MONTHValidate(O_PreControl* Sender, T_Logic& OK);
  void TO_MONTHValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  // "Fill Data": 0 or the read's status (shown).
  int Fill_Data();

  O_Grid* Grid() const { return f_grid; }

 private:
  void set_bounds();
  O_Grid* f_grid = nullptr;
};

// Registers both screens' classes and definitions.
void Register_Bonus_View_Screens();

}  // namespace vdo
