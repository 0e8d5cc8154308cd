// The shipment print form `TT_DS_Shipment_print` (T_DS_SHIPMENT_PRINT,
// definition t_ds_shipment_print.json over the base's t_ds_shipment.json):
// prints, one prepared shipment at a time, the packet that travels with it
// and marks the shipment printed.
//
// The search offers the shipments of the status chosen in SHIPMENT_STATUS
// that are prepared (PREPARE_STATUS "30"), not printed (DETAILED not "P"),
// not void and not held; the key's valid filter holds the status. Every
// value of both filters is bound or written as one literal.
//
// The packet, in this order: the layout "DS_SHIPMENT_SHORT" and the layout
// "T_DS_SHIPMENT_PRINT" of this screen; each credit invoice of INV_GRID on
// its layout "CR_STK_INV"; each single sales issue voucher of ST_DOC_GRID on
// that screen's own layout; each multi-invoice issue (the hidden column
// ST_MULTI_ISSUE_ID, the vouchers' TO_PRJ_ID) on its own layout; each
// return of RET_INV_GRID on "RET_CR_STK_INV"; the layout
// "DS_SHIPMENT_ITEMS" of the items page. Each document prints once per run
// (distinct ids, in grid order), through four screens this one creates at
// its start by class id and frees with itself, with messages silenced.
// A document that does not load is left out of the packet.
//
// Before anything is printed the shipment is marked (`Set_Shipment_Printed`,
// one nesting level of the session's transaction: a batch's own transaction
// is not ended by it). A refused marking shows its message, then message
// 63, prints nothing and switches the print button and the two key
// controls back on. Every print ends with the screen cleared.
//
// The batch print screen drives this screen through `Init_Form`, the two
// controls, `Do_Print_Form` and `printing_error` (0 = printed).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "distribution/screens/shipments/ship_abs_form.h"

namespace vdo {

class O_Control;
class O_PreControl;
class U_Abs_form;

class TT_DS_Shipment_print : public TT_DS_Abs_Shipment {
 public:
  TT_DS_Shipment_print();
  ~TT_DS_Shipment_print() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1before_Print_event(T_Logic& OK);
  void O_DEFrmProp1Print(QObject* Sender);
  void O_DEFrmProp1PrePrint(QObject* Sender);
  void O_DEFrmProp1CloseForm(QObject* Sender);

  // ---- Key and status
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_ShipmentValid_Filter_Event(O_PreControl* Sender);
  void SHIPMENT_STATUSInitData(O_PreControl* Sender);
  void SHIPMENT_STATUSValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- Header fields this screen never changes: each answers "0".
  void DS_SHIPMENT_COMPPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMP_2PreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACE_2PreValidate(O_PreControl* Sender, T_Logic& OK);
  void PHONE_NOTESPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ADDRESS_NOTESPreValidate(O_PreControl* Sender, T_Logic& OK);
  void REMARKSPreValidate(O_PreControl* Sender, T_Logic& OK);

  // 0 before every print, then the print's result (0 or a message number).
  int printing_error = 0;

  // ---- Printing
  // The packet of the shown shipment (see the header comment); 0, or the
  // marking's status (nothing printed then).
  int print_shipment();
  int mark_as_printed();
  void Print_Credit_Invoices();
  void Print_Stock_Issues();
  void Print_Sales_Issues();
  void Print_Multi_Issues();
  void Print_Return_Invoices();
  // ITEMS_GRID from the shipment's net item list (no zero lines); the
  // read's status.
  int Fill_Items_Grid();

  // The embedded screens (null when their class is not registered).
  U_Abs_form* Credit_Inv_Form() const { return f_cr_inv.get(); }
  U_Abs_form* Ret_Inv_Form() const { return f_ret_cr_inv.get(); }
  U_Abs_form* Sales_Issue_Form() const { return f_st_issue.get(); }
  U_Abs_form* Multi_Issue_Form() const { return f_st_issue_multi.get(); }

 private:
  // The screen of the class id made and started for printing: this
  // screen's session and language, module "SA", kept alive on close.
  std::unique_ptr<U_Abs_form> Make_Embedded_Form(const char* class_id);
  void Start_Embedded_Form(U_Abs_form& form);
  // ST_MULTI_ISSUE_ID of every voucher row, one read; its status.
  int Load_Multi_Issue_Ids();
  // The distinct non-empty cells of the column, in row order; with
  // `only_empty`, of the rows whose column `only_empty` is empty.
  std::vector<std::string> Distinct_Cells(const char* grid, const char* column, const char* only_empty = nullptr,
                                          const char* only_filled = nullptr);
  // The key control of the embedded screen takes each id, validates it
  // and, loaded, prints through `print`.
  template <class Print>
  void Print_Each(U_Abs_form* form, const char* key, const std::vector<std::string>& ids, Print print);
  void Set_Key_Ctrls_Enabled(bool on);

  std::unique_ptr<U_Abs_form> f_cr_inv;
  std::unique_ptr<U_Abs_form> f_ret_cr_inv;
  std::unique_ptr<U_Abs_form> f_st_issue;
  std::unique_ptr<U_Abs_form> f_st_issue_multi;
};

void Register_Ship_Print_Form_Screen();

}  // namespace vdo
