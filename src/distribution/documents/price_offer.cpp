// The distributor's price offer (see price_offer.h).
#include "distribution/documents/price_offer.h"

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {

// Declares the two tables of a price offer, a header and its item rows joined by DS_DISTR_OFFER,
// and computes the offer's amounts. Calc_Offer_Row_Total prices one row and Calc_Offer_Total adds
// up such row totals; neither reads or writes the database.
void Register_Price_Offer_Schema() {
  constexpr int kId = kDistr_Id_Width;
  Add_Table_Schema_Columns("DS_DISTR_OFFER_TBL",
                           {Text_Col("DS_DISTR_OFFER", kId), Date_Col("DOC_DATE"), Text_Col("DISTR_ID", kId),
                            Text_Col("DISTR_IDENT", 20), Text_Col("SL_LOC_ID", kId), Date_Col("VALID_DATE"),
                            Text_Col("REF_NO", kId), Text_Col("ANAME", 255), Text_Col("LNAME", 255),
                            Logic_Col("HELD"), Logic_Col("VOID"), Num_Col("OFFER_TOTAL")},
                           {"DS_DISTR_OFFER"});
  Add_Table_Schema_Columns("DS_DISTR_OFFER_ITEMS_TBL",
                           {Text_Col("DS_DISTR_OFFER", kId), Text_Col("COUNTER", 10), Text_Col("ITEM_ID", kId),
                            Num_Col("QTY"), Num_Col("UNIT_PRICE"), Num_Col("TOTAL_PRICE")},
                           {});
  Add_Table_Schema_Index("DS_DISTR_OFFER_ITEMS_TBL", {"DS_DISTR_OFFER", "COUNTER"}, true);
}

Decimal Calc_Offer_Row_Total(Decimal qty, Decimal unit_price, int decimals) {
  Decimal total;
  // The product is taken to `decimals` places: 3 × 1.25 at 2 decimals is 3.75. A product that
  // cannot be computed gives 0.
  return Dec_Mul(qty, unit_price, decimals, total) == 0 ? total : Decimal();
}

Decimal Calc_Offer_Total(const std::vector<Decimal>& row_totals) {
  Dec_Sum sum;
  for (const Decimal& total : row_totals) sum.Add(total);
  // The status is tested once, after the loop, so a failed addition gives 0 and never a partial
  // sum.
  return sum.Status() == 0 ? sum.Total() : Decimal();
}

}  // namespace vdo
