// The cash invoice screen `TD_E_CA_INV` (D_E_CA_INV, definition
// d_e_ca_inv.json, invoice type "CA"), built on the invoice screen.
//
// A cash invoice without shipment may spend the distributor's unpaid
// monthly bonus: after the offers run, the whole bonus due (this month's
// and the late months') is offered when the net after tax covers it and
// the bonus may be taken as goods; the save pays it with a bonus payment
// document (its number in DS_PAY_FOR_DISTR, the amount in BONUS_AMOUNT)
// in the invoice's own transaction, so the two commit or roll back
// together. The payment is made only when every check of the invoice
// passed; a failed payment refuses the invoice. After the save the
// payment row is labelled with the invoice's number.
//
// A cash invoice of a shipment gets no bonus, no View Bonus button, and
// its screen hides itself once the save commits.
#pragma once

#include <string>

#include "core/decimal.h"
#include "distribution/screens/invoices/inv_form.h"

namespace vdo {

class O_Flds;

class TD_E_CA_INV : public TD_E_ABS_INV {
 public:
  TD_E_CA_INV() = default;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  // The frame's offers run, then the bonus offered.
  void Offer_BP_BtnClick();
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  // The distributor's bonus by month, read-only and modal.
  void View_bonus_BtnClick(QObject* Sender);

  // NET_AFTER_TAX and INV_NET_AMOUNT computed again.
  void Show_Net_Amount();
  // BONUS_AMOUNT := the bonus the invoice takes (all that is due or 0).
  void Fill_Bonus_Amount();
  // The bonus payment of the invoice's distributor, written in the save's
  // transaction: DS_PAY_FOR_DISTR and BONUS_AMOUNT come back in `fields`.
  int Pay_Distr_Bonus_For_Inv(O_Flds& fields);
  // The payment made and checked against the screen: 0, the failure that
  // the session holds, kDS_No_Bonus_Payment or kDS_Bonus_Calc_Error.
  int Pay_Bonus();
  // The payment row named after the invoice: 0 or the update's status.
  int Label_Bonus_Payment();
  // Whether the invoice belongs to a shipment.
  bool In_Shipment();
};

void Register_Cash_Inv_Screen();

}  // namespace vdo
