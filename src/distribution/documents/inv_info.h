// The reads of the invoice information view: one cash or credit invoice
// with everything that moved stock for it, changing nothing.
//
// Each read opens, in the caller's query, the lines with
// "A.*, C.ANAME As ITEM_ANAME, C.LNAME As ITEM_LNAME" (C the item of the
// line), ordered by item then document:
//   - `Load_Return_Lines`: the lines of the invoice's return invoices
//     (AR_INV_TBL FLAG_TYPE the return type, ORG_INV_ID the invoice), with
//     the return's number as RET_INV_ID; voided returns are kept;
//   - `Load_Issue_Lines`: the lines of the invoice's sales issue vouchers
//     ("SL_IS_SLO_O", TRNSF_TYPE;ORG_VOU = the invoice);
//   - `Load_Return_Receipt_Lines`: the lines of the sales receipt vouchers
//     ("SL_RC_SLI_I") of the listed returns.
// The return type of "CA" is "RC", of any other type "RD"
// (`Move_Return_Type`, inv_distr_move.h). Every value is bound.
//
// `Sum_Issued_Qty` and `Sum_Returned_Receipt_Qty` add the quantities of
// stock lines up per invoice line, matched by item and gift type (the stock
// line's RATIO); stock lines that match no invoice line count nowhere.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

class O_Query;

// The stock voucher type of a returned-sales receipt.
inline constexpr const char* kST_Sales_Receipt_Trans_Type = "SL_RC_SLI_I";

// The invoice's own lines (SA_Invoices_Items_Tbl by DOC_TYPE and DOC_ID)
// in COUNTER order, with the item's names: the query's status.
int Load_Invoice_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       O_Query& query);
// The three reads (see the header): the query's status.
int Load_Return_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      O_Query& query);
int Load_Issue_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     O_Query& query);
// Nothing is opened for an empty list (0, the query left closed).
int Load_Return_Receipt_Lines(const std::string& session_id, const std::string& inv_type,
                              const TStringList& return_ids, O_Query& query);

// The distinct values, blanks left out, in first-seen order.
TStringList Distinct_Values(const TStringList& values);

// The key of an invoice line or a stock line: item and gift type (an empty
// gift type is 0).
struct Info_Line_Key {
  std::string item_id, gift_type;
};
// A stock line: its key and quantity.
struct Info_Stock_Line {
  Info_Line_Key key;
  Decimal qty;
};

// Per invoice line, in order: the sum of the stock lines' quantities whose
// item and gift type are the line's (0 when none). When two invoice lines
// share a key, the first takes the sum.
std::vector<Decimal> Sum_Issued_Qty(const std::vector<Info_Line_Key>& inv_lines,
                                    const std::vector<Info_Stock_Line>& issue_lines);
std::vector<Decimal> Sum_Returned_Receipt_Qty(const std::vector<Info_Line_Key>& inv_lines,
                                              const std::vector<Info_Stock_Line>& receipt_lines);

}  // namespace vdo
