// The returned-shipment picker `TDS_SHIPMENT_RET_SELECT` (screen id
// DS_SHIPMENT_RET_SELECT): lists the shipments waiting for one receiver in
// status "6" (or, `for_branch`, for one branch receiver in "704") and lets
// the user tick the ones a delivery takes.
//
// Calls, in order: create, set `for_branch`, start, set the language, put
// the receiver into RECEIVER, `fill_shipments`, show modally; PROCESS
// collects the ticked codes into `selected_shipment_list` (grid order) and
// closes; closing without it leaves the list empty.
//
// Grid Shipment_Grid (not saved, row key DS_SHIPMENT): COUNTER,
// DS_SHIPMENT, SHIPMENT_DATE and DOC_DATE (DOC_DATE), DISTR_ID,
// NO_OF_PACKING and SHIPMENT_AMOUNT (summed), select_col (ticked "1").
#pragma once

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_UserBtn;

class TDS_SHIPMENT_RET_SELECT : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  bool for_branch = false;
  TStringList selected_shipment_list;

  // The list cleared; each waiting shipment of the receiver (in the list's
  // order) not yet in the grid is added and its row filled from the
  // shipment; rows already there stay with their ticks. The read's status.
  int fill_shipments();

  void O_PFrmProp1StartForm(QObject* Sender);
  // The ticked rows' shipments into `selected_shipment_list`, top to bottom.
  void O_PFrmProp1DoIt(QObject* Sender);
  // The process done: the picker closes.
  void O_PFrmProp1After_Commit(QObject* Sender);
  void Fill_RET_BtnClick(QObject* Sender);

  O_Grid* Shipment_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_fill = nullptr;
};

void Register_Ret_Select_Screen();

}  // namespace vdo
