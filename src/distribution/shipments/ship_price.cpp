// Shipping price of a weight (see ship_price.h).
#include "distribution/shipments/ship_price.h"

#include "data/query.h"
#include "distribution/core/sa_params.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Prices a weight from the price rows of a place and shipping company. Get_Shipping_Price loads
// the rows and passes them to Shipping_Price_Of_Rows, which depends on their order: the first
// gives the defaults and later ones outrank earlier ones. A column value that does not convert
// counts as 0.
Decimal price_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

}  // namespace

Decimal Billable_Weight(Decimal weight) {
  Decimal whole = Dec_Trunc(weight, 0);
  // 7.2 is cut to 7, differs from it and becomes 8, while 7 stays 7. The lower limit comes after
  // the rounding, so -2.5 passes through -1 and ends as 1.
  if (whole != weight) Dec_Add(whole, Decimal::Of_Int(1), whole);
  return whole < Decimal::Of_Int(1) ? Decimal::Of_Int(1) : whole;
}

Decimal Shipping_Price_Of_Rows(const std::vector<Ship_Price_Row>& rows, Decimal weight, bool supplement) {
  if (rows.empty()) return Decimal();
  const Decimal w = Billable_Weight(weight);
  Decimal fixed = rows.front().min_charge;
  Decimal per_kg = rows.front().per_kg;
  // Going backwards makes the first match the range loaded last, so the search can stop there.
  // With ranges (0, 5] and (5, 10], 5.2 kg is compared as 6 and falls in the second.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (row->from_weight < w && w <= row->to_weight) {
      per_kg = row->per_kg;
      if (row->min_charge > Decimal()) fixed = row->min_charge;
      break;
    }
  // This follows the search so that a range's own fixed charge is dropped too. At 2 per kilogram,
  // 6 kg and a fixed charge of 10, the price is 22, or 12 for a supplement.
  if (supplement) fixed = Decimal();
  Decimal price;
  if (Dec_Mul(per_kg, w, Decimal::kScale, price) != 0) return Decimal();
  Dec_Add(price, fixed, price);
  return price;
}

bool Ship_Price_For_Branch() {
  const TC_SA_Params* params = Get_SA_Params();
  return params != nullptr && params->Param_Text("DS_SHIP_PRICE_FOR_BRANCH") == "1";
}

Decimal Get_Shipping_Price(const std::string& session_id, const std::string& sales_location,
                           const std::string& place, const std::string& company, Decimal weight,
                           T_Logic supplement) {
  TStringList lines = {"Select A.FROM_WEIGHT, A.TO_WEIGHT, A.MIN_CHARGE, A.SHIPMENT_VALUE",
                       "From &DS_SHIPMENT_PRICES_TBL A",
                       "Where A.DS_SHIPMENT_PLACE = :PLACE And A.DS_SHIPMENT_COMP = :COMP"};
  Bound_Values bind = {{"PLACE", place}, {"COMP", company}};
  if (Ship_Price_For_Branch()) {
    // The condition and its bound value are added together, and before the Order By line, which
    // has to close the statement.
    lines.push_back("And A.SL_LOC_ID = :SL_LOC_ID");
    bind.emplace_back("SL_LOC_ID", sales_location);
  }
  lines.push_back("Order By A.COUNTER, A.ADD_DATE, A.ADD_TIME");
  O_Query query;
  std::vector<Ship_Price_Row> rows;
  if (Open_Bound_Lines(query, session_id, std::move(lines), bind) != 0) return Decimal();
  for (; !query.Eof(); query.Next())
    rows.push_back({price_dec(query, "FROM_WEIGHT"), price_dec(query, "TO_WEIGHT"), price_dec(query, "MIN_CHARGE"),
                    price_dec(query, "SHIPMENT_VALUE")});
  return Shipping_Price_Of_Rows(rows, weight, supplement == kLogicTrue);
}

}  // namespace vdo
