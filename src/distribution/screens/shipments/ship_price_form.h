// The shipping price screen `TP_DS_SHIPMENT_PRICES` (P_DS_SHIPMENT_PRICES):
// the rows of DS_SHIPMENT_PRICES_TBL of one shipping company and place (and
// sales location when DS_SHIP_PRICE_FOR_BRANCH is "1") that the shipping
// price reads (distribution/shipments/ship_price.h).
//
// The header is the base row: COUNTER "0000", FROM_WEIGHT and TO_WEIGHT 0,
// with the default fixed charge (MIN_CHARGE) and charge per kilogram
// (SHIPMENT_VALUE). Its key is the company, the place, the location (only
// per branch) and the hidden counter "0000", so that the header is always
// that one row and never a weight range of the same company and place.
// The grid WEIGHT_GRID holds the weight ranges (FROM_WEIGHT, TO_WEIGHT],
// counted "0001", "0002" ... and keyed by the header's company, place (and
// location); the base row read with them is not shown.
//
// Entering a key renumbers a base row stored with another counter to
// "0000" (`Reset_Base_Price_Counter`) before the record is looked up; a
// failing renumbering refuses the key with its status.
//
// A range's upper bound must rise above the row before it (-1108); its
// lower bound is then the previous upper bound, so ranges chain without
// gaps. The first row's lower bound is the user's.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Flds;
class O_Grid;
class O_PreControl;

class TP_DS_SHIPMENT_PRICES : public O_DEForm {
 public:
  // The engine's creation and the grid WEIGHT_GRID.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Navigation hidden; not the dictionary's main screen; no key shown on
  // save; without prices per branch the location leaves the screen and
  // the record.
  void O_PFrmProp1StartForm(QObject* Sender);
  // Each of the three keys: the base row renumbered, then the key
  // validated against the record.
  void Key_Validate(O_PreControl* Sender, T_Logic& OK);
  void COUNTERInitData(O_PreControl* Sender);
  void TO_WEIGHT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Weight_GridAfter_Retrieve_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);
  void Weight_GridKey_Flds_Event(O_Flds* Flds);
  void O_DEFrmProp1Save(QObject* Sender);

  // The base row of the shown company and place (and location) gets
  // counter "0000" when it has another; nothing while either is empty.
  // 0, or the update's status.
  int Reset_Base_Price_Counter();

  O_Grid* Weight_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
