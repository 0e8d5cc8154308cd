// The credit invoice screen `TD_E_CR_INV` (D_E_CR_INV, definition
// d_e_cr_inv.json, invoice type "CR"), built on the invoice screen.
//
// A credit invoice belongs to a shipment (waybill) and is paid by its due
// date: DUE_DATE is the invoice date plus the distributor's credit days.
// The shipment must exist and may not be more than a week younger than
// the invoice. A save or a delete recomputes the shipment's totals in the
// same transaction; a failed recount fails the save or the delete.
//
// With the parameter DS_NO_OP_CR_INV the screen only shows invoices; with
// DS_SHIPMENT_PLACE_IN_INVOICE the shipment place and company are entered
// here.
#pragma once

#include <string>

#include "distribution/screens/invoices/inv_form.h"

namespace vdo {

class TD_E_CR_INV : public TD_E_ABS_INV {
 public:
  TD_E_CR_INV() = default;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void Doc_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_DateChangeValue(O_PreControl* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void Shipment_form_BtnClick(QObject* Sender);
  void Due_DaysChangeValue(O_PreControl* Sender) { (void)Sender; }

  // DUE_DATE := DOC_DATE + Due_Days when both are there.
  void Calc_Due_Date();

 private:
  std::string f_last_doc_id;
};

void Register_Credit_Inv_Screen();

}  // namespace vdo
