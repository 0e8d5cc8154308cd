// The shipping price of a shipment's weight, from the price rows of its
// place and shipping company (DS_SHIPMENT_PRICES_TBL; per sales location
// too when the parameter DS_SHIP_PRICE_FOR_BRANCH is "1").
//
// The rows come in the order COUNTER, ADD_DATE, ADD_TIME: the first is the
// base row (counter "0000") and gives the default fixed charge (MIN_CHARGE)
// and charge per kilogram (SHIPMENT_VALUE); every other row is a weight
// range (FROM_WEIGHT, TO_WEIGHT], lower bound excluded. Of the ranges that
// hold the billable weight the one loaded last wins: it sets the charge
// per kilogram, and its fixed charge only when that is above 0. A
// supplement shipment pays no fixed charge. No rows: price 0.
//
// Weights and prices are decimals (six places): the billable weight is
// judged on the weight's decimal digits, so three documents of 0.1, 0.3
// and 6.6 kg bill 7 kg, not 8.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/types.h"

namespace vdo {

struct Ship_Price_Row {
  Decimal from_weight, to_weight, min_charge, per_kg;
};

// The whole kilograms billed: a weight with a fraction is rounded up; below
// 1 (0 and negative weights too) it is 1.
Decimal Billable_Weight(Decimal weight);

// The price of the weight over the rows as loaded (see the header comment).
Decimal Shipping_Price_Of_Rows(const std::vector<Ship_Price_Row>& rows, Decimal weight, bool supplement);

// Loads the rows of the place and company (and sales location when the
// process-wide parameter object says so) and prices the weight; supplement
// "1" drops the fixed charge. A failed read prices as no rows: 0.
Decimal Get_Shipping_Price(const std::string& session_id, const std::string& sales_location,
                           const std::string& place, const std::string& company, Decimal weight,
                           T_Logic supplement);

// Whether price rows are kept per sales location (DS_SHIP_PRICE_FOR_BRANCH
// of the process-wide parameter object is "1").
bool Ship_Price_For_Branch();

}  // namespace vdo
