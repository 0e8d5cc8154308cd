// The returned-sales stock receipt screen `TT_DS_Sales_RECEIVE`
// (T_DS_SALES_RECEIVE, dictionary ST_IN_SAL_VOU_ID, type "SL_RC_SLI_I",
// sign +1) on the distribution stock voucher screen: takes back into the
// store the goods of a distributor's cash ("RC") or credit ("RD") return
// invoice. The rules are distribution/documents/ret_receipt.h.
//
//   - Accepting the return number refuses a return that already has a stock
//     voucher of any type (20013), takes its distributor and copies its
//     stock lines (an item the grid refuses leaves the grid empty); the
//     lines cannot be typed.
//   - The save writes the lines with sign 1 and the period of the voucher
//     date, so the goods count in the store again, and lowers DLV_QTY of the
//     return's lines by the lines' quantities; a re-save first gives back
//     what the stored lines took. The delete raises DLV_QTY again. A line
//     that meets no return line refuses and leaves nothing.
//   - A stored voucher marked NO_MODIFY "1" can only be cleared.
//   - No SENT mark, no branch prefix check, no printing.
#pragma once

#include <string>
#include <vector>

#include "distribution/documents/ret_receipt.h"
#include "distribution/screens/stock/stock_voucher_form.h"

namespace vdo {

class TT_DS_Sales_RECEIVE : public TT_DS_Stock_Voucher {
 public:
  TT_DS_Sales_RECEIVE();
  ~TT_DS_Sales_RECEIVE() override;

  std::string Trans_Type() const override;
  int Vou_Sign() const override { return 1; }
  std::string Sent_Mark() const override { return ""; }
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Operations
  // The return's stock lines into the emptied grid, with its remarks; a
  // line whose item the grid refuses empties the grid again. 0, or the
  // read's status.
  int Fill_From_Return_Invoice();
  // The grid's lines on the return's DLV_QTY: `flag` 1 lowers, 0 raises.
  int Update_Ret_Inv_Dlv_Qty(int flag);
  // The grid's lines as receipt lines.
  std::vector<Receipt_Line> Receipt_Lines();

 protected:
  void Add_Line_Columns(O_Grid* grid) override;
  // A stored voucher gives back what its stored lines took.
  int Prepare_Stock_Save() override;
};

void Register_Sales_Receive_Screen();

}  // namespace vdo
