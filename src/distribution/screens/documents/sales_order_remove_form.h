// The removal of open sales orders, `TP_DS_Remove_orders`
// ("P_DS_Remove_orders", definition p_ds_remove_orders.json): "Load" lists
// the open orders of the date range in the grid `orders_Grid`, those that
// hold the new-distributor fees item (DS_NEW_DISTR_FEES_ITEM) when
// NEW_DISTR is checked, all the others otherwise; an open order may also be
// typed in (a closed one is refused). The process deletes, in the engine's
// one transaction, the listed orders' reservation vouchers (lines, then
// headers) and then the orders (lines, then headers): a failure leaves
// every order and voucher. An empty list deletes nothing. The screen clears
// after the commit.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_UserBtn;

class TP_DS_Remove_orders : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void Load_BtnClick();
  void ORDER_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ORDER_IDvalid_Filter_Event(O_PreControl* Sender);
  void ORDER_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The grid filled from the range and the check box; 0 or the read's status.
  int Fill_Orders_Grid();
  O_Grid* Orders_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
