// The collection of delivered shipments `TT_DS_SHIPMENT_PAYMENT` (screen id
// T_DS_SHIPMENT_PAYMENT): one payment receipt ("PR" in AR_INV_TBL,
// dictionary AR_PAYMENT_RECEIPT) of a receiver for his delivered shipments,
// with the cash he hands over counted by denomination (rules and rows in
// distribution/documents/ship_payment.h).
//
//   row entered   the shipment exists, is the receipt's receiver's (20040),
//                 "3" and not void (the status's message, 20045, else
//                 -1225); CURR_BAL := SHIPMENT_AMOUNT - PAID_AMOUNT,
//                 AMOUNT := SHIPMENT_AMOUNT. A refused row is emptied.
//   AMOUNT        above the balance after rounding: 307
//   a count       NET_VAL and DIFFRENECE recomputed (`Calc_Cash_Count`)
//   Before_Save   the count (378 when short after rounding), PERIOD_NO,
//                 an empty grid (-1188); a stored receipt: refused when its
//                 collection is posted (-1161), its rows and receiver read
//   grid save     the rows rewritten in chunks (`Write_Payment_Rows`)
//   After_Save    the shipments paid ("3" -> "4"; a stored receipt's first
//                 back to "3"), then the collection document and the count
//   Before_Delete refused when posted (-1161); the stored rows read
//   After_Delete  the shipments back to "3" (only those still "4" of the
//                 receiver), then the document and the count deleted
//   After_Commit  the screen's own pre-printed layout printed
// Every failure refuses the save or delete, which rolls back whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/documents/ship_payment.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_SHIPMENT_PAYMENT : public O_DEForm {
 public:
  TT_DS_SHIPMENT_PAYMENT();
  ~TT_DS_SHIPMENT_PAYMENT() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);

  // ---- Header controls
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DOC_IDValid_Filter_Event(O_PreControl* Sender);
  void RECEIVERValidate(O_PreControl* Sender, T_Logic& OK);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void VOU_SIGNInitData(O_PreControl* Sender);
  void CC_IDInitData(O_PreControl* Sender);
  void PRJ_IDInitData(O_PreControl* Sender);
  void BRANCH_IDInitData(O_PreControl* Sender);
  void V_DISTR_IDInitData(O_PreControl* Sender);
  void AR_AC_IDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void Shift_IdInitData(O_PreControl* Sender);
  void FROM_DLV_DATEInitData(O_PreControl* Sender);
  void TO_DLV_DATEInitData(O_PreControl* Sender);
  // The counts and VISA_AMOUNT: `Calc_Cash_Count`.
  void POUNDS_200ChangeValue(O_PreControl* Sender);
  void POUNDS_100ChangeValue(O_PreControl* Sender);
  void POUNDS_50ChangeValue(O_PreControl* Sender);
  void POUNDS_20ChangeValue(O_PreControl* Sender);
  void POUNDS_10ChangeValue(O_PreControl* Sender);
  void POUNDS_5ChangeValue(O_PreControl* Sender);
  void POUNDS_1ChangeValue(O_PreControl* Sender);
  void POUNDS_HALFChangeValue(O_PreControl* Sender);
  void POUNDS_QUARTERChangeValue(O_PreControl* Sender);

  // ---- The grid
  void DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender);
  void AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Fill_BtnClick(QObject* Sender);

  // The collection step (`paid` "1") or its undo on the receipt's
  // shipments; 0 or the refusal's number (shown, naming the shipment).
  int Set_Shipments_Paid(T_Logic paid);
  // PERIOD_NO := the module's period of DOC_DATE, three digits.
  void Set_Period_No();
  // The collection document, its rows and the cash count (a modified
  // receipt's deleted first); 0 or the failing status.
  int Write_Payment_Trans();
  int Delete_Payment_Trans();
  // The receiver's collectable shipments as rows; nothing for a stored
  // receipt.
  void Fill_Receiver_Shipments();
  // NET_VAL := the count's total, then `Calc_Difference`.
  void Calc_Cash_Count();
  int Write_Money_Count();
  // VISA_AMOUNT and the counts of the stored receipt (0 without a count).
  int Load_Money_Count();
  // DIFFRENECE := NET_VAL - the total of AMOUNT.
  void Calc_Difference();

  O_Grid* Grid() const { return f_grid; }
  TC_SA_Params* Sa_Params() const { return f_params.get(); }

 private:
  std::string text_of(const char* name);
  std::string date_of(const char* name);
  void set_text(const char* name, const std::string& text);
  std::string param(const char* name) const;
  Decimal dec_of(const char* name);
  Decimal cell_dec(const char* column, int row);
  Payment_Cash_Count read_count();
  Decimal amounts_total();
  // The receipt as its rows are written.
  Ship_Payment payment();
  std::vector<Payment_Row> grid_rows();
  void show_name(const char* display, O_Flds& rec);
  void retrieve_rows();
  void save_rows(T_Logic& ok);
  // Refuses the running save or delete with `rc` (shown once by the engine).
  void refuse(int rc, T_Logic& OK);

  O_Grid* f_grid = nullptr;
  std::unique_ptr<TC_SA_Params> f_params;
  std::string f_shift_id, f_shift_date;
  // The stored receipt's shipments and receiver, read inside the save's or
  // the delete's transaction; whether it existed before the save.
  TStringList f_stored;
  std::string f_stored_receiver;
  bool f_existed = false;
};

void Register_Ship_Payment_Screen();

}  // namespace vdo
