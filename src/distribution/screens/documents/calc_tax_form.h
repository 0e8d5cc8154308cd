// The monthly bonus-tax run, `TP_DS_CALC_TAX` ("P_DS_CALC_DOC", definition
// p_ds_calc_tax.json, menu "PDS_CALC_TAX"): a month chosen, its first day
// and three-digit period shown, and the run of the group-tax engine inside
// the process transaction (distribution/documents/bonus_tax.h), timed on
// the screen. -2002 after the commit (then the screen clears), -2003 after
// a rollback.
#pragma once

#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;

class TP_DS_CALC_TAX : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void Month_DateChangeValue(O_PreControl* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

 private:
  // MONTH_FIRST_DATE and PERIOD_NO from MONTH_DATE.
  void derive_period();
};

void Register_Calc_Tax_Screen();

}  // namespace vdo
