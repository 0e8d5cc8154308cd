// The screen `TP_DS_SHIPMENT_CHANGE_PLACE` (P_DS_SHIPMENT_CHANGE_PLACE):
// shipments not yet delivered ("1", "2", "6", live) listed by date, zone and
// place ranges ("Fill Data"); the user ticks a row (SELECT_COL) and picks
// its new place (DS_SHIPMENT_PLACE_COL, a list of places by Arabic name),
// which brings the place's zone and state; the move is written to that
// shipment, committed on its own (ship_place_move.h), when the cursor
// leaves the row, and also for the row the cursor is on when the screen
// closes. A failed move keeps the old place, so the next departure tries
// again. The screen has no process step (its process button is hidden).
//
// Grid SHIPMENT_GRID (not saved, row key DS_SHIPMENT): COUNTER,
// DS_SHIPMENT, SHIPMENT_DATE, DISTR_ID, NO_OF_PACKING (hidden, summed),
// SHIPMENT_AMOUNT (summed), SELECT_COL, AREA_NOTES, ADDRESS_NOTES,
// DISTR_ADDRESS (hidden), DS_SHIPMENT_PLACE (the current place, hidden),
// DS_SHIPMENT_ZONE (current zone), DS_SHIPMENT_PLACE_NAME (hidden),
// DS_SHIPMENT_PLACE_COL, SHIPMENT_STATUS (hidden), DS_SHIPMENT_ZONE_COL,
// DS_STATE_COL.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_UserBtn;

class TP_DS_SHIPMENT_CHANGE_PLACE : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The pending change of the current row written, then the usual close.
  void Form_Close_Query(QObject* sender, bool& CanClose) override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void Fill_RET_BtnClick(QObject* Sender);
  void FROM_ZONEValidate(O_PreControl* Sender, T_Logic& OK);
  void TO_ZONEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender);
  void DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENT_PLACE_COL_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENT_PLACE_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Shipment_Grid_Change_Row(int Current_row, int new_current_row, O_Custom_Grid* Grid);

  // The grid emptied and refilled from the bounds; the read's status.
  int Fill_Place_Shipments();
  // The row's move written when it is ticked and its new place differs
  // from its current one; on success the row's current place and zone take
  // the new values. 0 when nothing was pending; else the move's status.
  int Apply_Place_Change(int row);

  O_Grid* Shipment_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_fill = nullptr;
};

void Register_Place_Screen();

}  // namespace vdo
