// The cashier-shift screens: the definition `TB_DS_SHIFT` (B_DS_SHIFT, a
// shift with the users who work in it), the opening `TP_DS_OPEN_SHIFT`
// (P_DS_OPEN_SHIFT) and closing `TP_DS_CLOSE_SHIFT` (P_DS_CLOSE_SHIFT)
// process screens, and the search screen `TS_DS_SHIFT` (S_DS_SHIFT). The
// rules (the opening date, one open shift, the writes) are the network
// library's (distribution/network/shifts.h); the screens show them.
//
// Opening: the shift number is checked (-1106 unknown, 20009 while any
// shift is open) and its row shown, with OPEN_DATE the date it opens on;
// the process opens it under the lock of the shift rows in the process
// transaction, and the screen is cleared. Closing: the number is checked
// (-1106, 20010 for a closed shift) and the process closes it.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"
#include "forms/search/search_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;
struct T_Shift_Row;

class TB_DS_SHIFT : public O_DEForm {
 public:
  // The engine's creation, then the users' grid `Bonus_Grid`.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The engine validates the number and loads an existing shift.
  void SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // The first date changes only before the first opening.
  void INIT_DATEPreValidate(O_PreControl* Sender, T_Logic& OK);
  // A user of the S_USER dictionary; his name shown. -1106 otherwise.
  void USER_NO_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Users_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

// What the opening and closing screens share: the shown row of a shift.
class T_Shift_Process_Form : public O_PForm {
 public:
  // The row into the screen's controls.
  void Show_Shift(const T_Shift_Row& row);
};

class TP_DS_OPEN_SHIFT : public T_Shift_Process_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // In the process transaction: the shift opened on OPEN_DATE.
  void O_PFrmProp1DoIt(QObject* Sender);
};

class TP_DS_CLOSE_SHIFT : public T_Shift_Process_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // In the process transaction: the shift closed.
  void O_PFrmProp1DoIt(QObject* Sender);
};

class TS_DS_SHIFT : public O_Query_Search_Form {
 public:
  // Columns SHIFT_ID, NAME, LAST_OPEN_DATE, SHIFT_STATUS.
  void Create(QWidget* owner) override;
  int Activate_Form() override;
};

void Register_Shift_Screens();

}  // namespace vdo
