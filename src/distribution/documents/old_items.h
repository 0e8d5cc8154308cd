// The old-items stock issue, as plain functions: what a distributor is
// still owed of each item from before (DS_PREV_DISTR_ITEM_TBL), the lines a
// new issue is filled with and the check of a filled issue against the
// store, and the delivered quantities written back on the old-items rows.
//
// An old-items row (DISTR_ID, ITEM_ID, QTY owed, DLV_QTY delivered) is open
// while QTY > DLV_QTY; its open remainder is QTY − DLV_QTY. The issue is a
// sales issue voucher ("SL_IS_SLO_O", sign -1) without an invoice; its bag
// line is the sales issue's (sales_issue.h).
//
// Writing back, per item of the voucher (the bag item left out), inside the
// save's or the delete's transaction:
//   save    the item's quantity is spread over the distributor's open rows
//           of the item in row order (S_SERIAL, oldest first), each taking
//           at most its remainder; rows closed before are not touched;
//   delete  the voucher's quantity is taken back from the rows of the item
//           that hold a delivered quantity, newest first, none below 0
//           (what they do not hold is not owed back).
// Each row's change is one statement that adds to or subtracts from
// DLV_QTY and states the bound it keeps (DLV_QTY + q ≤ QTY, DLV_QTY − q ≥ 0),
// its row count checked, so that two stations never deliver one unit twice.
// A quantity the rows cannot take refuses with 1219.
//
// Every value is bound; quantities are decimals; no routine shows a
// message.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_returns.h"

namespace vdo {

// One item the distributor is still owed: the open remainder of his rows of
// the item, and the plain store balance of the item.
struct Old_Item_Line {
  std::string item_id;
  Decimal open;
  Decimal store;
};

// The distributor's items with an open remainder above 0, in item order,
// the bag item (when set) left out, each with the store balance of
// `store_id`. 0, or the read's status (`lines` then empty).
int Read_Old_Items(const std::string& session_id, const std::string& distr_id, const std::string& store_id,
                   const std::string& bag_item, std::vector<Old_Item_Line>& lines);

// Mode "0": one row (gift type 0) of the open remainder per item the store
// holds enough of; an item whose store is short is left out silently.
std::vector<Issue_Row> Fill_Old_Items(const std::vector<Old_Item_Line>& lines);

// Mode "1": 0, or kSA_Ret_Qty_Above_Sold (1219) at the first row of an
// owed item whose quantity is above the store balance. Rows of other items and the
// bag row are not checked.
int Check_Old_Items_Stock(const std::vector<Old_Item_Line>& lines, const std::vector<Issue_Row>& rows,
                          const std::string& bag_item);

// Writes the voucher's rows back on the distributor's old items: `flag` 1
// after the save, 0 after the delete (see the header). 0; the first
// failing statement's status; kSA_Ret_Qty_Above_Sold when the open rows
// cannot take an item's quantity or a row changed under the statement,
// `short_item` then the item.
int Mark_Old_Items_Delivered(const std::string& session_id, const std::string& distr_id,
                             const std::vector<Issue_Row>& rows, const std::string& bag_item, int flag,
                             std::string& short_item);

// An identity card number: exactly 14 characters, digits only.
bool Valid_Id_Card(const std::string& text);

}  // namespace vdo
