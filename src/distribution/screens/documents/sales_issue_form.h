// The sales stock issue screen `TT_DS_Sales_Issue` (T_DS_SALES_ISSUE,
// dictionary ST_OUT_SAL_VOU_ID, type "SL_IS_SLO_O", sign -1) on the
// distribution stock voucher screen: hands a distributor, from one store,
// what one cash ("CA") or credit ("CR") invoice still has to issue. The
// arithmetic is distribution/documents/sales_issue.h; this screen moves it
// between the controls and the grid.
//
//   - Accepting the invoice number takes the invoice's distributor and
//     fills the lines (the smaller of the open quantity and the store, the
//     bag line last); once a line exists the invoice type, number and
//     distributor are locked. Lines may be deleted, not added; a quantity
//     may go down, not above what the store holds less other distributors'
//     reservations (DS_SHOW_ORDER_IN_INVOICE "1").
//   - The save locks the invoice and the items, checks the lines against
//     the invoice again (1219), writes the voucher, checks what was issued
//     and the store (1001), marks the invoice (REC_OWNER "O") and rewrites
//     its DLV_QTY from the voucher sums; any refusal leaves nothing.
//   - A stored voucher is never modified; its delete is refused by the
//     reservation rule (20078) and switched off from shipment status "2";
//     a delivered or paid shipment shows 20036 and switches save, modify
//     and delete off; the delete logs its lines and rewrites DLV_QTY.
//   - Linked to an open shipment screen at start: the type fixed to "CR"
//     and the shipment preset. Hidden, the shipment print screen loads a
//     voucher by VOU_ID and prints the screen's own layout: loading writes
//     nothing and prints nothing.
//   - No SENT mark of its own.
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "core/lines.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/screens/stock/stock_voucher_form.h"

namespace vdo {

class O_Form;

class TT_DS_Sales_Issue : public TT_DS_Stock_Voucher {
 public:
  TT_DS_Sales_Issue();
  ~TT_DS_Sales_Issue() override;

  std::string Trans_Type() const override;
  int Vou_Sign() const override { return -1; }
  bool Checks_Distr() const override { return true; }
  std::string Sent_Mark() const override { return ""; }
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- The two virtual operations
  void Get_Item_Cost(int Row_No) override;
  // What the row's item may take: the store less what is reserved for
  // other distributors (DS_SHOW_ORDER_IN_INVOICE "1"), never below 0.
  virtual Decimal Get_Item_Qty(int Row_No);

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void VOU_IDValid_Filter_Event(O_PreControl* Sender);
  void INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DOC_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEMS_GRIDbefore_load_from_file(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_UserBtn1Click(QObject* Sender);
  void Shipment_form_BtnClick(QObject* Sender);
  void Printer_BtnClick(QObject* Sender);

  // ---- Operations
  // Mode "0" fills the grid from the invoice, "1" checks it: 0, 1219, or a
  // read's status. 0 at once for a stored voucher.
  int Fill_From_Invoice(const std::string& mode);
  int Check_Invoice_Qty() { return Fill_From_Invoice("1"); }
  void Add_Bag_Line();
  void Get_Next_Invoice();
  Decimal Item_Total_Qty(const std::string& item_id);
  int Check_Issued_Qty_After_Save();
  int Set_Inv_Owner();
  int Refresh_Invoice_Dlv_Qty();
  void Refresh_Ship_Status();
  O_Form* Get_Shipment_Form();
  void Link_Shipment_Form();

  const TStringList& Doc_List() const { return F_Doc_List; }
  // The item the last save refused with 1001.
  const std::string& Short_Item() const { return f_short_item; }
  // Test seam: runs inside the save with "checked" after the lines were
  // checked against the invoice and "locked" after the invoice and items
  // are locked.
  static void Set_Save_Seam(std::function<void(const std::string&)> seam);

 protected:
  void Add_Line_Columns(O_Grid* grid) override;
  int Prepare_Stock_Save() override;
  int Check_Saved_Stock() override;

 private:
  bool Reservation_Holds();
  std::string bag_item() const;

  TStringList F_Doc_List;
  QPointer<O_Form> f_shipment_form;
  std::string f_short_item;
};

void Register_Sales_Issue_Screen();

}  // namespace vdo
