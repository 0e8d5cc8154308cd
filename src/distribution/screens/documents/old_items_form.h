// The old-items stock issue screen `TT_DS_ST_Issue_Prev`
// (T_DS_ST_ISSUE_PREV, form properties of T_DS_SALES_ISSUE, dictionary
// ST_OUT_SAL_VOU_ID, type "SL_IS_SLO_O", sign -1) on the distribution stock
// voucher screen: hands a distributor, from one store, the items still owed
// to him from before (DS_PREV_DISTR_ITEM_TBL) and marks them delivered
// there. The rules are distribution/documents/old_items.h.
//
//   - The distributor must have old-items rows (-1225); "Fill Items" fills a
//     new voucher with the open remainder of each item the store holds
//     enough of, then the bag line (the sales issue's). Lines cannot be
//     typed; a quantity may not go above the store less other
//     distributors' reservations (DS_SHOW_ORDER_IN_INVOICE "1").
//   - The identity card is 14 digits (-1108).
//   - The save checks the lines against the store (1219), writes the
//     voucher, checks the branch prefix (20057) and the store balance
//     (1001), then spreads each item's quantity over the open rows; the
//     delete takes it back. Any refusal leaves nothing.
//   - A stored voucher is never modified; a voucher marked NO_MODIFY "1"
//     cannot be opened. The record-in-use registry is left as it is.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/documents/old_items.h"
#include "distribution/screens/stock/stock_voucher_form.h"

namespace vdo {

class TT_DS_ST_Issue_Prev : public TT_DS_Stock_Voucher {
 public:
  TT_DS_ST_Issue_Prev();
  ~TT_DS_ST_Issue_Prev() override;

  std::string Trans_Type() const override;
  int Vou_Sign() const override { return -1; }
  std::string Sent_Mark() const override { return ""; }
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void VOU_IDValid_Filter_Event(O_PreControl* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ID_CARDValidate(O_PreControl* Sender, T_Logic& OK);
  void fill_BtnClick(QObject* Sender);
  void QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEMS_GRIDbefore_load_from_file(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Operations
  // What the row's item may take: the store less what is reserved for
  // other distributors (DS_SHOW_ORDER_IN_INVOICE "1"), never below 0.
  Decimal Get_Item_Qty(int Row_No);
  // Mode "0" fills the grid, "1" checks it: 0, 1219, or a read's status.
  // 0 at once for a stored voucher.
  int Fill_Old_Items(const std::string& mode);
  int Check_Old_Items_Stock() { return Fill_Old_Items("1"); }
  void Add_Bag_Line();
  Decimal Item_Total_Qty(const std::string& item_id);
  // 0, or 1001 when the store of an item (the bag item left out) went
  // below 0 with the voucher's lines written.
  int Check_Store_Qty_After_Save();
  // `flag` 1 after the save, 0 after the delete: see old_items.h.
  int Mark_Old_Items_Delivered(int flag);
  // The item the last save refused.
  const std::string& Short_Item() const { return f_short_item; }

 protected:
  void Add_Line_Columns(O_Grid* grid) override;
  int Prepare_Stock_Save() override;
  int Check_Saved_Stock() override;

 private:
  std::string bag_item() const;
  std::string f_short_item;
};

void Register_Old_Items_Issue_Screen();

}  // namespace vdo
