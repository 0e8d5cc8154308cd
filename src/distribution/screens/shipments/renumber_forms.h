// The two screens that correct shipment numbering.
//
// `TP_DS_Shipment_Change` (P_DS_SHIPMENT_CHANGE): each row of GRID pairs
// a shipment that may still be renumbered (DS_SHIPMENT_COL: status below
// "2" or "6", not void) with a free new number (NEW_DS_SHIPMENT_COL); the
// process renumbers them in every table that holds a shipment number
// (ship_renumber.h), all in the process transaction. Two rows may not
// take the same new number or the same shipment (-1130, at entry and again
// at processing); a new number that a shipment holds is refused with
// -1113; a row without a new number is skipped.
//
// `TP_DS_Shipment_REF_NO_Change` (P_DS_Shipment_REF_NO_Change): each row
// of Grid is a live shipment and its reference number; the process saves
// REF_NO of every filled row (a void shipment is refused, 20045).
//
// Both clear themselves after a successful commit; a failure rolls the
// whole process back and keeps the rows.
#pragma once

#include <vector>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
struct Ship_Renumber_Row;

class TP_DS_Shipment_Change : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  // The shipment row filled from the shipment; 20037 / 20045 refuse it.
  void DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // -1113 when a shipment holds the new number.
  void NEW_DS_SHIPMENT_col_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The grid's filled rows, in order.
  std::vector<Ship_Renumber_Row> Grid_Rows() const;
  // The process step: the rows checked again and renumbered; the status.
  int Renumber_Shipments();

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TP_DS_Shipment_REF_NO_Change : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENT_COLvalid_Filter_Event(O_PreControl* Sender);
  // The row filled from the live shipment; a void or unknown one refused.
  void DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // REF_NO of every filled row saved; the first failure's status.
  int Save_Ref_Numbers();

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

void Register_Renumber_Screens();

}  // namespace vdo
