// The change of items' quantity offers, `TP_DS_CHANGE_ITEM_OFFER`
// ("P_DS_CHANGE_ITEM_OFFER", definition p_ds_change_item_offer.json): the
// grid `Items_Grid` lists items, each entered item bringing its current
// offer; the offer cells open only where the prize kinds allow them (an
// item prize for kind 1, a category for kind 2, quantities for any prize,
// points and dates when either offer has a prize). The process applies the
// rows in the process transaction (distribution/documents/item_offers.h):
// the replaced offers archived, the items updated, the first failure
// rolling everything back. The screen clears after the commit.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Grid;

class TP_DS_CHANGE_ITEM_OFFER : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE_DS_ITEM_CATEGORY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE_ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE_DS_ITEM_CATEGORY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER_ITEM_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE_ITEM_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE2_ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE2_DS_ITEM_CATEGORY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER2_ITEM_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRIZE2_ITEM_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER_INV_BP_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER_FROM_DATE_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER_TO_DATE_PreValid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Items_Grid() const { return f_grid; }

 private:
  std::string kind(const char* column, int row) const;
  O_Grid* f_grid = nullptr;
};

void Register_Item_Offer_Screen();

}  // namespace vdo
