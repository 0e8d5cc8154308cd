// The distributor's payment receipt `TDS_PAYMENT_RECEIPT` (screen id
// DS_PAYMENT_RECEIPT): a "PR" row of AR_INV_TBL (dictionary
// AR_PAYMENT_RECEIPT) by which a distributor pays one of his credit
// invoices; the invoice's TOT_PAID follows (rules in
// distribution/documents/payment_receipt.h).
//
//   load           what a stored receipt pays (ORG_INV_ID, NET_VAL) is
//                  remembered as the engine copies its row in
//   DOC_ID         an existing receipt of another service centre: 20020;
//                  else its invoice from AR_PAID_INV_TBL when it names none
//                  (`Load_Receipt_Org_Inv`), and read-only when a credit
//                  invoice names it (`Lock_Used_Receipt`)
//   DISTR_ID       completed by `Pad_Distr_Id`, must exist; a credit-limit
//                  type 0 refuses (365)
//   ORG_Inv_ID     may be empty, must exist; fills an empty distributor;
//                  another distributor's invoice refuses (323); shows the
//                  invoice's values and the remainder
//   Before_Save    PERIOD_NO; the stored payment read (locking) and
//                  compared with what was loaded (-1176)
//   After_Save     the stored payment taken off its invoice, the new one
//                  added (`Move_Receipt_Payment`)
//   Before_Delete  the stored payment read and compared (-1176)
//   After_Delete   the stored payment taken off
// Every failure refuses the save or delete, which rolls back whole. The
// searches bind their values.
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "distribution/documents/payment_receipt.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Flds;
class O_PreControl;
class TC_SA_Params;

class TDS_PAYMENT_RECEIPT : public O_DEForm {
 public:
  TDS_PAYMENT_RECEIPT();
  ~TDS_PAYMENT_RECEIPT() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // Every load of a stored receipt (by its number or by navigation)
  // remembers what it pays as stored, then the engine shows it.
  int Copy_Flds2Form(const O_Flds& Flds) override;

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Initial values
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void VOU_SIGNInitData(O_PreControl* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void Shift_IdInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void CC_IDInitData(O_PreControl* Sender);
  void PRJ_IDInitData(O_PreControl* Sender);
  void BRANCH_IDInitData(O_PreControl* Sender);
  void V_DISTR_IDInitData(O_PreControl* Sender);
  void AR_AC_IDInitData(O_PreControl* Sender);

  // ---- Controls
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_Inv_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_Inv_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_NET_VALChangeValue(O_PreControl* Sender);
  void ORG_INV_TOTAL_PAIDChangeValue(O_PreControl* Sender);
  void Org_Ret_ValChangeValue(O_PreControl* Sender);
  void ORG_PAY_IN_CASHChangeValue(O_PreControl* Sender);
  void ORG_OTHER_PAYMENTChangeValue(O_PreControl* Sender);

  // ---- Operations
  // The stored payment off its invoice (`now` false), or off and then the
  // current one on (`now` true); 0 or the failing status.
  int Post_Receipt_To_Invoice(bool now);
  // ORG_INV_Remainder := net − returns − paid of the shown invoice.
  void Calc_Org_Inv_Remainder();
  // PERIOD_NO := the period of DOC_DATE, three digits.
  void Set_Receipt_Period();
  // ORG_Inv_ID from AR_PAID_INV_TBL when the receipt names none.
  void Load_Receipt_Org_Inv();
  // Save, modify and delete off when a credit invoice names the receipt.
  void Lock_Used_Receipt();

  TC_SA_Params* Sa_Params() const { return f_params.get(); }

 private:
  O_Control* ctrl(const char* name);
  std::string text_of(const char* name);
  void set_text(const char* name, const std::string& text);
  std::string param(const char* name) const;
  Decimal dec_of(const char* name);
  Receipt_Payment shown_payment();
  // The invoice's values shown (all empty for none).
  void show_invoice(const O_Flds* invoice);
  void show_distr_name(const O_Flds& distr);
  // Refuses the running save or delete with `rc` (shown once by the engine).
  void refuse(int rc, T_Logic& OK);
  // The stored payment read and compared with the loaded one.
  int read_stored();

  std::unique_ptr<TC_SA_Params> f_params;
  std::string f_shift_id, f_shift_date;
  // What the receipt paid when it was loaded (`f_loaded_valid` false for a
  // new receipt), and as stored inside the running save or delete.
  Receipt_Payment f_loaded, f_stored;
  bool f_loaded_valid = false;
};

void Register_Payment_Receipt_Screen();

}  // namespace vdo
