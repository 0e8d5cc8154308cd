// Voiding and restoring a shipment, `TP_DS_Shipment_Voiding`
// (P_DS_SHIPMENT_VOIDING).
//
// A shipment whose invoices have all come back can be voided: loading it
// shows its totals and turns the process button off unless the whole parts
// of INVOICES_TOTAL and of RETURN_TOTAL plus the expense invoice differ by
// 1 or less; a void date too far past the end of the shipment's month
// (DS_MAX_CR_RET_DAYS days, 0: no limit) refuses the shipment with 20025.
// Processing, in the process transaction, with VOID ticked:
//   `Void_Expense_Return`  the shipping fee returned by a credit return of
//                          the expense invoice (none without a fee)
//   the void step          VOID "1", status "9", VOID_DATE and the return's
//                          number on the shipment (20045 for a shipment void
//                          already: nothing of the process stays)
//   `Write_Void_Trans`     a "DS_SHIP_VOID" document "Voiding Shipment"
// with VOID clear (restore):
//   the fee return deleted; for a void shipment the restore step (VOID
//   "0", VOID_DATE, no return number, the status left at "9"); the totals
//   recomputed; a "DS_SHIP_VOID" document "Cancel Voiding Shipment".
// The first failure rolls the whole back; after the commit the screen
// clears.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Flds;
class O_PreControl;

class TP_DS_Shipment_Voiding : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender);
  void VOID_DATEInitData(O_PreControl* Sender);

  // "1" when DS_MAX_CR_RET_DAYS is 0 or the void date lies at most that
  // many days after the last day of the shipment's month; else 20025 is
  // shown and "0" answers.
  T_Logic Check_Void_Days();
  // The fee return saved; SHIP_AMOUNT_RET_INV_ID shows its number (empty
  // on failure). 0 or the save's status.
  int Void_Expense_Return();
  // The "DS_SHIP_VOID" document of this processing.
  int Write_Void_Trans();
  // The void or the restore (see the header comment); 0 or the first
  // failure.
  int Process_Void();

  // Whether the loaded shipment may be processed (the totals check).
  bool Process_Allowed() const { return f_allowed; }
  const std::string& Shift_Date() const { return F_Shift_Date; }
  std::string ctrl_text(const char* name);

 private:
  void set_ctrl(const char* name, const std::string& text);
  std::string ctrl_date(const char* name);
  int Load_Fee_Amounts();

  std::string F_Shift_Id;
  std::string F_Shift_Date;
  bool f_allowed = false;
  bool f_was_void = false;
};

void Register_Ship_Void_Screen();

}  // namespace vdo
