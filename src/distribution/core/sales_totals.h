// The sales totals of a date range: what the sales reports sum over a year
// of invoices, by document kind, with the net amount and quantity of each
// month.
//
// One grouped statement gives one row per invoice (its header's net, total
// and currency rate, its lines' net, quantity x price, quantity and cost);
// the rows are read forward as the engine hands them out and summed in
// decimals, so the cost grows with the invoices, never with a statement per
// invoice. Per invoice:
//   ratio  INV_NET_VAL / INV_TOTAL_VAL, or 1 when the total is not above 0
//   rate   CURR_RATE, or 1 when it is 0
//   gross  lines' quantity x price x rate
//   total  lines' net, not converted by the rate (the reports show it so)
//   net    lines' net x ratio x rate
//   cost   lines' packing units x quantity x cost
// CA and CR add to their sales fields, RC and RD to their returned fields
// (and take their quantity off Quantity); any other type adds nothing. An
// invoice line whose item row is gone drops out of its invoice: the item
// table is joined to every line.
#pragma once

#include <string>

#include "core/lines.h"
#include "distribution/core/sales_types.h"

namespace vdo {

class O_Query_Params;

// Fills `rec` with the totals of the live invoices (VOID below "1" or
// null) dated from..to (both bound), of the lines that also meet each of
// `extra_conditions` (neutral SQL on the aliases INV, INV_IT, AR_ACC,
// ST_ITEM and VENDOR, each added as "And (" condition ")"), their ":"
// parameters taken from `condition_params` when given. `object_filters`,
// when given, goes to the query's report filter lines (`O_Query::Obj_Where`:
// plain conditions, or dictionary lines that join the dictionary's table).
//
// `qty_switch` "0" counts the quantities; any other value leaves every
// quantity 0. `tax_switch` "0" takes the invoice's net after tax as its
// net; any other value its net before tax. With `first_period` above 0,
// each invoice's net and quantity (negated for RC and RD) are added to the
// month of its "SA" period counted from that period (period first_period
// is month 1); months outside 1 to 12 are left out.
//
// 0; otherwise the status of the statement or of its read
// (kErr_Sql_Exec for a condition whose parentheses do not balance,
// kErr_Invalid_Data for a sum beyond the decimal's range), with `rec` all
// zero: never a part of the totals. A range whose end precedes its start
// gives zero totals and 0.
int Calc_Sales_Totals(SA_Sales_Info& rec, const std::string& session_id, const std::string& from_date,
                      const std::string& to_date, const TStringList& extra_conditions,
                      const TStringList* object_filters, int first_period, const std::string& qty_switch,
                      const std::string& tax_switch, const O_Query_Params* condition_params = nullptr);

// Declares the invoice, line, item and account columns the statement
// reads (among them the invoice's currency rate CURR_RATE) and the
// customer and vendor account tables it joins.
void Register_Sales_Totals_Schema();

}  // namespace vdo
