// The service centres (sales locations) screen `TB_DS_SERVICE_CENTER`
// (B_DS_SERVICE_CENTER, dictionary SA_SA_LOC, table SA_SALES_LOCATIONS_TBL):
// the centre's names, branch, first distributor id, pricing rules and
// default store, with the stores linked to it in `LINKED_STORES_GRID`
// (SA_SALES_LOCATIONS_LINKED_STORES_TBL: STORE_ID, IS_DEFAULT).
//
// The centre's number is written into every distributor's internal code as
// two base-36 characters, so a new centre must be a whole number up to
// 1295 (distribution/network/icode.h, message 20022); a centre stored
// before opens and saves whatever its number.
//
// One default store: checking a row's Default box makes its store the
// centre's DEF_ST_ID and unchecks the row checked before
// (`Last_Sel_Store_Row`, 0 for none); unchecking it, or typing another
// store into the checked row (which clears its box), clears DEF_ST_ID. A
// store stands in one row only (-1130).
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;

class TB_DS_SERVICE_CENTER : public O_DEForm {
 public:
  // The engine's creation, then the linked stores' grid.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  // The engine's key validation; a new centre's number checked; accepted,
  // `Last_Sel_Store_Row` from the loaded rows.
  void SRV_CENTER_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // -1130 for a store already in another row; else the store must exist
  // (its name shown).
  void STORE_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // Keeps one default store (header comment).
  void DEF_STORE_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The pricing rules and the branch are taken as typed.
  void DEF_CASH_PRICE_RULEValidate(O_PreControl* Sender, T_Logic& OK);

  O_Grid* Stores_Grid() const { return f_grid; }
  int Last_Sel_Store_Row = 0;

 private:
  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
