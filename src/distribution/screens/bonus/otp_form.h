// The payment-codes process `Tp_ds_otp` (screen P_DS_OTP, definition
// p_ds_otp.json): FROM_DATE and TO_DATE hold one month (validating either
// moves both to the month's first and last day), a date-type combo, and
// the process, which numbers the net-bonus rows of the month of FROM_DATE
// (`Generate_Period_Pay_Codes`) in the process transaction. After a commit
// -2002 "Operation Done Successfully" is shown, after a rollback (every
// code of the run undone) -2003. The run's captions show in
// PROCESS_CAPTION and PROCESS_CAPTION2.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;

class Tp_ds_otp : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void FROM_DATEValidate(O_PreControl* Sender, T_Logic& OK);
  void TO_DATEValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

 private:
  // Both dates from the month of `date`; kLogicFalse (and -1115 shown) for
  // no date.
  T_Logic set_month(const std::string& date);
};

// Registers the screen's class and definition.
void Register_Otp_Screen();

}  // namespace vdo
