// The stock vouchers between branches, both on the distribution stock
// voucher screen (stock_voucher_form.h):
//
// `TT_DS_ST_Issue_Other_branch` (T_DS_ST_ISSUE_OTHER_BRANCH, dictionary
// ST_OUT_ST_VOU_ID, type "ST_IS_STO_O", sign -1): the branch where the
// distributor collects the goods issues them from its store against his
// cash or credit invoice, made here or in another centre.
//   - INV_TYPE may change only while DOC_ID is empty; "CA" binds DOC_ID to
//     AR_CASH_INV, "CR" to AR_CREDIT_INV.
//   - With DS_INV_IN_ISSUE_OTHER_BR "1" the invoice must exist (-1225); an
//     empty distributor takes the invoice's, another distributor is
//     refused with 20021 (its box suppressed); INV_BRANCH_ID shows the
//     invoice's centre. Without it any number is taken as typed.
//   - A line's quantity may not exceed what the store holds for it, the
//     other lines of its item counted (1001); the save locks the items at
//     its start and checks every item's balance after the lines are
//     written, so two stations cannot both issue the last units.
//   - The header's LABOR is the lines' weight.
//   - A new voucher prints "STK_ISSUE" after its commit when SA_PRINT_STK
//     is "1", on the SA_STK_PRINTER printer when it is installed (nothing
//     otherwise); the selected printer is put back in every case.
//   - A delete logs every line with an item into DS_ISSUE_DEL_TBL in the
//     delete's transaction.
//
// `TT_DS_ST_Rcv_Other_branch` (T_DS_ST_RCV_OTHER_BRANCH, ST_IN_ST_VOU_ID,
// "ST_RC_STI_I", sign 1): the receipt of goods issued in another branch,
// with the invoice number and distributor as typed; no stock check.
#pragma once

#include <functional>
#include <string>

#include "distribution/screens/stock/stock_voucher_form.h"

namespace vdo {

class TT_DS_ST_Issue_Other_branch : public TT_DS_Stock_Voucher {
 public:
  std::string Trans_Type() const override;
  int Vou_Sign() const override { return -1; }
  bool Checks_Distr() const override { return true; }
  // The base's creation, then the invoice types of INV_TYPE and DOC_ID
  // bound to the cash invoices.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // The store quantity the line may take (see the header).
  Decimal Get_Item_Qty(int Row_No);

  // The item the last save refused with 1001.
  const std::string& Short_Item() const { return f_short_item; }
  // Test seam: runs after the items are locked, inside the save.
  static void Set_After_Lock_Seam(std::function<void()> seam);

 protected:
  void Add_Line_Columns(O_Grid* grid) override;
  int Prepare_Stock_Save() override;
  int Check_Saved_Stock() override;

 private:
  std::string f_short_item;
};

class TT_DS_ST_Rcv_Other_branch : public TT_DS_Stock_Voucher {
 public:
  std::string Trans_Type() const override;
  int Vou_Sign() const override { return 1; }
};

// Registers both screens under their classes.
void Register_Branch_Voucher_Screens();

}  // namespace vdo
