// What an invoice item became: its sold, issued and returned quantities,
// the refresh of the returned and delivered quantities stored on the
// invoice lines (RET_QTY, RET_ST_QTY, DLV_QTY of SA_INVOICES_ITEMS_TBL),
// and an item's quantities still to deliver over a date range.
//
// A cash (CA) or credit (CR) invoice line is issued from stock by issue
// vouchers ("SL_IS_SLO_O", TRNSF_TYPE and ORG_VOU naming the invoice) and
// returned by return invoices (RC for cash, RD for credit; ORG_INV_ID
// naming the invoice) whose stock comes back by receipt vouchers
// ("SL_RC_SLI_I", naming the return). A stock line carries the invoice
// line's gift type in RATIO. A line whose gift type is null, empty or 0 is
// a sold line: null, empty and 0 match each other everywhere.
//
// A gift-type argument of 100 or more takes every line; 1 to 99 the lines
// of that gift type; 0 or less the sold lines. An empty invoice type takes
// CA and CR invoices (their returns); an empty invoice id every invoice.
//
// Every value is bound; no routine shows a message. Quantities and prices
// are decimals. The refreshes are one statement each, run inside the
// caller's transaction (the saves of the invoice, return, issue, exchange
// and compensation screens); a failure marks the session's transaction
// failed (see O_Query::Exec_Query).
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "distribution/core/sales_types.h"

namespace vdo {

// No line of the item on the document.
inline constexpr int kSA_Inv_Item_Line_Not_Found = 1212;
// A refresh of several invoices was given none.
inline constexpr int kDS_No_Invoices_To_Refresh = 20111;

// The item's quantity on the issue vouchers of the invoice(s); 0 when none
// or when the read fails.
Decimal Get_Item_Issued_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                            const std::string& item_id, int gift_type);
// The item's quantities on the live invoice(s): Inv_Qty the packing units
// x QTY, St_Qty the packing units x ST_QTY, Inv_Price the largest
// NET_VALUE. 0 (zeros when nothing matches); kErr_Code_Not_In_Master
// (-1106) when the read fails.
int Get_Item_Inv_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      const std::string& item_id, int gift_type, T_Sa_Sales_Inv_Qty_Rec& out);
// The item's quantities on the live returns of the invoice(s) (of the
// batch, when given): Inv_Qty and St_Qty as above. 0, or -1106 when the
// read fails.
int Get_Item_Ret_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      const std::string& item_id, const std::string& batch_id, int gift_type,
                      T_Sa_Sales_Inv_Qty_Rec& out);
// Adds the invoice item's sold, returned and issued quantities to the
// record: Org_Inv, Ret_Inv and St_Inv.St_Qty; Net_Inv_Qty the sold less the
// returned; Net_St_Qty the issued less the returned stock; Rest_St_Qty the
// difference of the two; Inv_Total_Price this invoice's quantity x its
// price. Only CA and CR invoices count (any other type: 0, nothing added).
// 0, or the status of the invoice's read. The batch is not read.
int Calc_Inv_Item_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       const std::string& item_id, const std::string& batch_id, int gift_type,
                       T_Sa_Sales_Qty_Rec& rec);
// The record emptied, then the quantities of every line of the item on the
// live CA and CR invoices dated from..to whose stock quantity differs from
// its quantity (not fully issued), `extra_condition` (neutral SQL on the
// aliases A, the lines, and B, the headers) when given: as the sum of
// `Calc_Inv_Item_Qtys` over those invoices (every gift type), read in one
// statement whatever the number of invoices. 0, or the first failing read's
// status (the record then emptied).
int Calc_Item_Undelivered_Qtys(const std::string& session_id, const std::string& item_id,
                               const std::string& from_date, const std::string& to_date,
                               const std::string& extra_condition, T_Sa_Sales_Qty_Rec& rec);
// The item's line of the document (largest PRICE, COST, NET_VALUE,
// DISC_RAT, PACK_UNITS, DISC_VAL, ITEM_BP, ITEM_BV; summed QTY) added to
// the fields: 0; kSA_Inv_Item_Line_Not_Found when the document has no line
// of the item; else the read's status. The batch is not read.
int Get_Inv_Item_Line(const std::string& session_id, const std::string& doc_type, const std::string& doc_id,
                      const std::string& item_id, const std::string& batch_id, O_Flds& flds);
// The lines' QTY x PRICE (price switch "0") or QTY x PRICE2 (any other)
// of the live invoice(s), lines of gone items left out; 0 when none.
Decimal Get_Inv_Items_Total(const std::string& session_id, const std::string& price_switch,
                            const std::string& inv_type, const std::string& inv_id, const std::string& unused);

// RET_QTY and RET_ST_QTY of every line of the invoice: the quantities of
// its item and gift type on the invoice's live returns (RC for a CA
// invoice, RD for any other) with the same prize row; null without
// returns. 0, or the statement's status.
int Update_Inv_Ret_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id);
// DLV_QTY of every line of the live invoice: what the issue vouchers issued
// of its item and gift type less what the receipts of its live returns
// brought back (0 without either). 0, or the statement's status.
int Update_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id);
// The same for several invoices of one type in one statement:
// kDS_No_Invoices_To_Refresh for an empty list (nothing run).
int Update_Invs_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const TStringList& inv_ids);

// The join word that keeps the table on its left in the outer loop of a
// correlated sub-select ("Straight_Join" on MariaDB, "Cross Join" on
// SQLite): the invoice's vouchers are found first and only their lines read,
// whatever the planner guesses of an item's lines.
std::string Ordered_Join(const std::string& session_id);
// The hint that goes after the stock lines' alias on the right of
// `Ordered_Join`: on MariaDB "Force Index" of the lines' (VOU_ID,
// TRANS_TYPE, ITEM_ID) index, so that a voucher's line of an item is found
// by all three, never through an item's every line (MariaDB's statistics of
// a young table can rate the item indexes better); empty on SQLite, whose
// planner takes that index already, and when the index is not declared.
std::string Voucher_Item_Index_Hint(const std::string& session_id);

// Declares the columns the routines read and write and the indexes they
// use: AR_INV_TBL (ORG_INV_ID), SA_INVOICES_ITEMS_TBL (DOC_TYPE, DOC_ID,
// ITEM_ID) and (ITEM_ID, DOC_TYPE, DOC_ID).
void Register_Inv_Item_Qtys_Schema();

}  // namespace vdo
