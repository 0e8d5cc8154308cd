// The net-bonus upkeep screens after the monthly run.
//
// `TP_DS_DISTR_NET_BONUS` (P_DS_DISTR_NET_BONUS): a month (Month_Date, its
// first and last day shown in FROM_DATE and TO_DATE; none: -1115), a bonus
// type and an expiry date over the grid distr_Grid of distributors, their
// amounts, status and description. Entering a distributor (unknown: -1106)
// reads his row of the month and type; leaving a row saves it at once
// (`Save_Net_Bonus_Entry`, a row of its own transaction): a new row gets
// the header's month, type and expiry date, a stored one is corrected and
// keeps its payment code in LNAME. The process saves every changed row in
// the process transaction and, committed, empties the grid (the header
// stays for the next rows).
//
// `TP_DS_DISTR_MONTH_BONUS` (P_DS_DISTR_MONTH_BONUS): holds (TRANS_STATUS
// checked) or releases the bonus of the grid's distributors for the month
// and type, one statement per batch of ids (`Set_Net_Bonus_Status`); a
// distributor without a row of the month and type is refused at his cell
// (20047); an empty grid changes nothing; changing the type empties the
// grid, and so does a committed process (the header stays). Its distributor cells search with `TS_DS_DISTR_MONTH_BONUS`
// (S_DS_DISTR_MONTH_BONUS): the distributors joined with their net-bonus
// rows of the screen's month and type, bound.
#pragma once

#include <string>

#include "core/types.h"
#include "distribution/screens/search/search_screens.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;

class TP_DS_DISTR_NET_BONUS : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void Month_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // Leaving a row: the row saved (0, or its status, shown).
  int Save_Row(int row);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

  // The month check: FROM_DATE/TO_DATE from Month_Date; 0 or -1115.
  int Check_Month();

  O_Grid* Grid() const { return f_grid; }

 private:
  int save_row(int row);
  O_Grid* f_grid = nullptr;
};

class TP_DS_DISTR_MONTH_BONUS : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void MONTH_DATEValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_TYPEChange(O_PreControl* Sender);
  void DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TS_DS_DISTR_MONTH_BONUS : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

// Registers the three screens' classes and definitions.
void Register_Net_Bonus_Screens();

}  // namespace vdo
