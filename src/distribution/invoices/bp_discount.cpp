// The BP discount ladder (see bp_discount.h).
#include "distribution/invoices/bp_discount.h"

#include "core/field_list.h"
#include "data/statements.h"

namespace vdo {

// The same points are bound twice because each end of the range has its own parameter. A row with
// DISCOUNT_RATIO 15 comes back as 0.15.
Decimal Get_Discount_Ratio(const std::string& session_id, Decimal bp) {
  O_Flds bind, row;
  bind.Add_Num_Fld("FROM_BP", Dec2Num(bp));
  bind.Add_Num_Fld("TO_BP", Dec2Num(bp));
  if (Get_Sql_First_Rec(session_id,
                        {"Select DISCOUNT_RATIO", "From &DS_BP_DISCOUNT_TBL", "Where FROM_BP <= :FROM_BP",
                         "And TO_BP >= :TO_BP", "Order By FROM_BP, TO_BP"},
                        &bind, &row) != 0)
    return Decimal();
  Decimal ratio, fraction;
  // A ratio that does not parse and a division that fails both end in 0, so the caller sees no
  // discount rather than an error.
  if (Text2Dec(row.Name_AsText("DISCOUNT_RATIO"), ratio) != 0 ||
      Dec_Div(ratio, Decimal::Of_Int(100), Decimal::kScale, fraction) != 0)
    return Decimal();
  return fraction;
}

}  // namespace vdo
