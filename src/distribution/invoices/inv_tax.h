// An invoice's tax: the invoice tax rule that the voucher and the invoice
// screens share, and the tax record of a saved invoice, one header row in
// DS_INV_HEADER_TAX_TBL and one row per taxed line in
// DS_INV_DETAIL_ITEM_TAX_TBL, each line's total split back into the amount
// before tax and two tax amounts.
//
// Prices include tax. A line's total A with tax percentages P1 and P2
// splits, in decimals (each quotient at six decimals):
//   E = A / (1 + P2/100)          the amount before the second tax
//   F = E / (1 + P1/100)          the amount before both
//   TAX_1_AMOUNT = round2(E - F)
//   NET_TOTAL_BEFORE_TAX = B = round2(F)
//   TAX_2_AMOUNT = round2(A - B - TAX_1_AMOUNT)   so B + both taxes = A
//   UNIT_PRICE_BEFORE_TAX = round2(B / QTY), 0 for a quantity of 0
// (round2: half away from zero to two decimals). Amounts are stored
// positive for sales and returns alike; VOU_SIGN carries the direction.
//
// Every routine takes the session id first, runs inside the caller's
// transaction and returns 0 or the first non-zero status, stopping there.
// A number the decimal cannot hold is kErr_Invalid_Data.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/field_list.h"

namespace vdo {


// The invoice tax: taxable × percent / 100, kept at the decimal's six
// decimals (not rounded to the currency: stored figures and postings rely
// on it). 0 or kErr_Invalid_Data.
int Calc_Inv_Add_Tax(Decimal taxable, Decimal percent, Decimal& tax);

// One line's split (see the head of the file); a discount ratio above 0
// comes off the total first. 0 or kErr_Invalid_Data.
struct T_Item_Tax {
  Decimal total_after;   // NET_TOTAL_AFTER_TAX, after the discount
  Decimal total_before;  // NET_TOTAL_BEFORE_TAX
  Decimal tax_1, tax_2;  // TAX_1_AMOUNT, TAX_2_AMOUNT
  Decimal unit_before;   // UNIT_PRICE_BEFORE_TAX
};
int Split_Item_Tax(Decimal total_after, Decimal qty, Decimal percent_1, Decimal percent_2, Decimal disc_ratio,
                   T_Item_Tax& out);

// The split on a field list carrying NET_TOTAL_AFTER_TAX, QTY,
// TAX_1_PERCENT and TAX_2_PERCENT: TAX_1_AMOUNT, TAX_2_AMOUNT,
// UNIT_PRICE_BEFORE_TAX, NET_TOTAL_BEFORE_TAX and NET_TOTAL_AFTER_TAX are
// set or added. 0, or kErr_Invalid_Data with the list unchanged.
int Calc_Item_Tax(long double disc_ratio, O_Flds& flds);
// The tax work table's columns: texts DOC_TYPE, DOC_ID, ITEM_ID, STORE_ID,
// GIFT_TYPE, SL_LOC_ID; date DOC_DATE; numbers TAX_1_PERCENT,
// TAX_2_PERCENT, TAX_1_AMOUNT, TAX_2_AMOUNT, QTY, VOU_SIGN,
// UNIT_PRICE_BEFORE_TAX, UNIT_PRICE_AFTER_TAX, NET_TOTAL_BEFORE_TAX,
// NET_TOTAL_AFTER_TAX. The table is emptied first.
void Init_Inv_Tax_Table(O_Data_Table& table);
// `Calc_Item_Tax` without discount on every row, written back into it
// (UNIT_PRICE_AFTER_TAX stays as given). 0 or kErr_Invalid_Data.
int Calc_Inv_Tax_Rows(O_Data_Table& table);
// One DS_INV_DETAIL_ITEM_TAX_TBL row per work-table row, COUNTER "0001"
// on, BRANCH_ID the row's SL_LOC_ID, module "SA", audit columns.
int Save_Inv_Tax_Details(const std::string& session_id, const O_Data_Table& table);
// The invoice's detail rows (DOC_TYPE, DOC_ID), then its header rows
// (FLAG_TYPE, DOC_ID).
int Delete_Inv_Tax(const std::string& session_id, const std::string& inv_type, const std::string& doc_id);
// Rewrites one invoice's tax record: `Delete_Inv_Tax`, `Calc_Inv_Tax_Rows`,
// the header's TAX_1_AMOUNT, TAX_2_AMOUNT, INV_NET_BEFORE_TAX and
// INV_NET_AFTER_TAX as the sums of the rows, the header written
// (`Save_Table_Rec_Where` by FLAG_TYPE and DOC_ID), then the rows.
int Save_Inv_Tax(const std::string& session_id, O_Flds& header, O_Data_Table& table);

}  // namespace vdo
