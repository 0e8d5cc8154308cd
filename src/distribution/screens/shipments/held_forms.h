// The release of held shipments `TT_DS_SHIPMENT_UNHELD` (screen id
// T_DS_SHIPMENT_UNHELD, dictionary and TRANS_TYPE DS_SHIP_UNHELD): a row of
// the status screens' frame (status_trans_forms.h) with the release step,
// its own row check and its own fill. The hold screen `TT_DS_SHIPMENT_HELD`
// is the frame itself with the hold step.
//
//   row entered   the shipment's record read by code (none: the lookup's
//                 error); accepted, its cells filled, only when its HELD is
//                 "1", void or not (else -1108); -1130 when listed twice
//   Fill          the grid cleared, then every held shipment (HELD "1",
//                 VOID below "1" or null) by code, not checked again
//   Before_Save   the rows ticked in REMOVE_COL deleted, last to first,
//                 then the frame's checks (an empty grid refuses, -1188)
//   After_Save    HELD "0" on every row; After_Delete HELD "1" again
#pragma once

#include "distribution/screens/shipments/status_trans_forms.h"

namespace vdo {

class TT_DS_SHIPMENT_UNHELD : public TT_Ship_Status_Form {
 public:
  using TT_Ship_Status_Form::TT_Ship_Status_Form;

  void Create(QWidget* owner) override;
  int Check_Row(O_Column* Col, int Row_No) override;
  void Before_Save_Rows() override;
  void Fill_btnClick(QObject* Sender);
};

}  // namespace vdo
