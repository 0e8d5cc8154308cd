// The distributor's price offer `TT_DS_Distr_offer` (screen id
// T_DS_DISTR_OFFER, dictionary DS_DISTR_OFFER): a quotation of items at
// catalogue prices, kept in DS_DISTR_OFFER_TBL and its lines in
// DS_DISTR_OFFER_ITEMS_TBL (distribution/documents/price_offer.h). An
// ordinary data-entry screen: its code fills defaults, prices the lines
// and prints the offer after every committed save.
//
//   DOC_DATE      the shift date (the open cashier shift's, else today)
//   LOC_ID        DEF_SL_LOC, then validated; its name shown
//   ITEM_ID       UNIT_PRICE := the item's PRICE, then the row total
//   QTY           the row total
//   row total     TOTAL_PRICE := QTY × UNIT_PRICE to the column's
//                 decimals; OFFER_TOTAL := Σ TOTAL_PRICE, in decimals
//   After_Commit  the offer printed through the output services at once,
//                 without asking
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;

class TT_DS_Distr_offer : public O_DEForm {
 public:
  TT_DS_Distr_offer();
  ~TT_DS_Distr_offer() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Events bound by the definition
  void DS_DISTR_OFFERValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_DATEInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);

  // ---- The grid
  void Item_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The row's TOTAL_PRICE, then OFFER_TOTAL.
  void Calc_Offer_Row_Total(int Row_No);

  O_Grid* Grid() const { return f_grid; }

 private:
  std::string text_of(const char* name);
  void set_text(const char* name, const std::string& text);
  Decimal cell_dec(const char* column, int row);

  O_Grid* f_grid = nullptr;
  std::string f_shift_id, f_shift_date;
};

void Register_Price_Offer_Screen();

}  // namespace vdo
