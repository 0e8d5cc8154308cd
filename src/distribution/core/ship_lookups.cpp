// The shipment look-ups (see ship_lookups.h).
#include "distribution/core/ship_lookups.h"

#include "core/decimal.h"
#include "core/field_list.h"
#include "distribution/core/saved_values.h"

namespace vdo {
namespace {

// The value rounded to two decimals; 0 for one that is no amount.
Decimal bp_of(long double value) {
  Decimal d;
  if (Num2Dec(value, d) != 0) return Decimal();
  return Dec_Round(d, 2);
}

}  // namespace

int Load_Ship_Fees_Disc(const std::string& session_id, O_Data_Table& table) {
  O_Flds key;
  key.Add_Text_Fld(kShip_Fees_Disc_Id, kShip_Fees_Disc_Id);
  return Load_Values_Table(session_id, kShip_Fees_Disc_Id, &key, table);
}

long double Ship_Fees_Disc_Ratio(long double bp, const O_Data_Table& ladder) {
  const Decimal value = bp_of(bp);
  for (int row = ladder.Rows_Count() - 1; row >= 0; --row) {
    const Decimal from = bp_of(ladder.Get_Cell_AsNum("FROM_BP", row));
    const Decimal to = bp_of(ladder.Get_Cell_AsNum("TO_BP", row));
    if (from <= value && value <= to) return ladder.Get_Cell_AsNum("DISC_RATIO", row);
  }
  return 0;
}

}  // namespace vdo
