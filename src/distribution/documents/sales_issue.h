// The sales stock issue of one cash or credit invoice, as plain functions:
// what the invoice still has to issue per line, the lines a new voucher is
// filled with and the check of a filled voucher against them, the bag line,
// the checks and writes of the save, the "Get Invoice" walk over a
// distributor's invoices and the button rules of a stored voucher.
//
// An issue voucher ("SL_IS_SLO_O", sign -1) names its invoice by TRNSF_TYPE
// (the invoice type) and ORG_VOU (the number); each line carries the gift
// type of the invoice line it serves in RATIO. The open quantity of an
// invoice line (type, number, item, gift type) is sold − returned −
// (issued − received back), as `Calc_Inv_Item_Qtys` counts it.
//
// The save of a voucher, inside one session transaction:
//   1. `Lock_Issue_Invoice`: the invoice's AR_INV_TBL row, then the items'
//      ST_ITEM_TBL rows in item order, taken with locking reads (MariaDB;
//      SQLite's one writer serialises saves already), so that two stations
//      saving for the same invoice or the same items wait for each other;
//   2. the header and lines are written;
//   3. `Check_Issued_Qty_After_Save` (1001): no invoice line issued beyond
//      what was sold less returned, no store below 0; the issued sums are
//      read with a locking read too;
//   4. `Set_Inv_Owner` (REC_OWNER "O", its row count checked) and
//      `Refresh_Invoice_Dlv_Qty` (DLV_QTY recomputed from the voucher sums
//      by one statement).
// Any failure rolls the whole voucher back in the caller's transaction.
//
// Every value is bound; quantities are decimals; no routine shows a
// message.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

// The numbering dictionary of the sales issue vouchers.
inline constexpr const char* kSA_Sales_Issue_Dict = "ST_OUT_SAL_VOU_ID";
// The gift type of the bag line.
inline constexpr int kBag_Gift_Type = 9;
// The bag divisor when DS_BAG_BP is 0.
inline constexpr int kDefault_Bag_BP = 10;

// One stock line of an invoice (its lines grouped per item and gift type)
// with what is still open of it and what the store holds of the item.
struct Inv_Issue_Line {
  std::string item_id;
  int gift_type = 0;
  Decimal open;   // sold − returned − (issued − received back)
  Decimal store;  // the plain store balance of the item
};

// One row of an issue voucher.
struct Issue_Row {
  std::string item_id;
  int gift_type = 0;
  Decimal qty;
  Decimal item_bp;  // the item's packing quantity (VOLUM)
};

// ---- Reading the invoice

// The open quantity of the invoice line: `Calc_Inv_Item_Qtys` on a record
// cleared by `Init_Item_Qty_Rec`, its Rest_St_Qty. 0 for a type other than
// CA or CR.
Decimal Invoice_Line_Open_Qty(const std::string& session_id, const std::string& inv_type,
                              const std::string& inv_id, const std::string& item_id, int gift_type);

// The invoice's lines of stock items (ITEM_TYPE "0") per item and gift type
// (null, empty and 0 one sold line), in item then gift-type order, the bag
// item left out, each with its open quantity and the store balance of its
// item. `per_line`: each line's quantities read by `Invoice_Line_Open_Qty`
// and `Get_Item_Store_Qty` (the fill); otherwise the same quantities read
// for all lines at once (the check before the save). 0, or the read's status (`lines` then
// empty).
int Read_Invoice_Open_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                            const std::string& store_id, const std::string& bag_item,
                            std::vector<Inv_Issue_Line>& lines, bool per_line = true);

// ---- The fill and its check

// Mode "0": one row per line with something open and something in store,
// of the smaller of the two, in the lines' order; the bag item is never
// filled. Lines without either are left out silently.
std::vector<Issue_Row> Fill_From_Invoice(const std::vector<Inv_Issue_Line>& lines, const std::string& bag_item);

// Mode "1": each row of an invoice line (item and gift type) may hold at
// most the smaller of that line's open quantity and the store; 0, or 1219
// at the first row above it. Rows of no line and the bag row are not
// checked.
int Check_Invoice_Qty(const std::vector<Inv_Issue_Line>& lines, const std::vector<Issue_Row>& rows,
                      const std::string& bag_item);

// ---- The bag line

// Whether the voucher carries a bag line: a bag item is set and the
// voucher is not a credit-invoice issue while DS_NO_BAG_WITH_SHIPMENT is
// "1".
bool Wants_Bag_Line(const std::string& bag_item, const std::string& inv_type,
                    const std::string& no_bag_with_shipment);
// The bags for the rows (the bag row left out): Σ QTY × ITEM_BP / bag_bp
// (10 when bag_bp is 0), raised to the next whole number when it has a
// fraction; an exact quotient is kept.
Decimal Bag_Qty(const std::vector<Issue_Row>& rows, Decimal bag_bp, const std::string& bag_item);
// The rows' bag row replaced: removed when present, then, when the voucher
// wants one and the bags are not 0, appended with gift type 9.
void Add_Bag_Line(std::vector<Issue_Row>& rows, const std::string& bag_item, Decimal bag_bp,
                  const std::string& inv_type, const std::string& no_bag_with_shipment);
// Σ QTY of the rows of the item.
Decimal Item_Total_Qty(const std::vector<Issue_Row>& rows, const std::string& item_id);

// ---- The save

// Step 1 of the save (see the header): 0, or the first read's status.
int Lock_Issue_Invoice(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       const TStringList& items);
// The same for several invoices of one type: their AR_INV_TBL rows in
// one locking read in invoice order, then the items' rows. 0, or the first
// read's status.
int Lock_Issue_Invoices(const std::string& session_id, const std::string& inv_type, const TStringList& inv_ids,
                        const TStringList& items);
// Step 3, with the voucher's lines written: for each row with an item (the
// bag item excepted), in order, its invoice line must not be issued
// beyond what was sold less returned; then no item of the rows may be
// below 0 in the store. 0; 1001 with `short_item` the item; else a read's
// status.
int Check_Issued_Qty_After_Save(const std::string& session_id, const std::string& store_id,
                                const std::string& inv_type, const std::string& inv_id,
                                const std::vector<Issue_Row>& rows, const std::string& bag_item,
                                std::string& short_item);
// The same over several invoices of one type, each with its rows, with the
// result the checks one invoice after another give; the store balances are
// read once, after every invoice's issued sums.
struct Invoice_Issue_Rows {
  std::string inv_id;
  std::vector<Issue_Row> rows;
};
int Check_Issued_Qty_After_Save(const std::string& session_id, const std::string& store_id,
                                const std::string& inv_type, const std::vector<Invoice_Issue_Rows>& invoices,
                                const std::string& bag_item, std::string& short_item);
// REC_OWNER := "O" on the invoice's AR_INV_TBL row: 0; kErr_No_Data (-1225)
// when no row matched; else the statement's status.
int Set_Inv_Owner(const std::string& session_id, const std::string& inv_type, const std::string& inv_id);
// `Update_Inv_Dlv_Qty` of the invoice: its status.
int Refresh_Invoice_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id);

// ---- "Get Invoice"

// One row of the distributor's invoices that may still have items to issue:
// per invoice date, number, type and item, the lines' QTY and what issue
// vouchers issued of the item for the invoice.
struct Next_Invoice_Row {
  std::string doc_date, doc_id, flag_type, item_id;
  Decimal qty, issued;
};
// The rows of the distributor's live invoices (VOU_SIGN above 0) with stock
// lines not fully issued (ST_QTY below QTY), newest first. 0, or the
// read's status.
int Read_Next_Invoice_Rows(const std::string& session_id, const std::string& distr_id,
                           std::vector<Next_Invoice_Row>& rows);
// The first row with QTY − issued above 0 whose key FLAG_TYPE;DOC_ID is
// not in `doc_list`: the key is added, its type and number given, true.
// None: `doc_list` is emptied, false (the next call starts over).
bool Get_Next_Invoice(const std::vector<Next_Invoice_Row>& rows, TStringList& doc_list, std::string& flag_type,
                      std::string& doc_id);

// ---- A stored voucher

// The reservation rule: a distributor who is not one of the brand's, with
// DS_NO_INV_IF_RSRV "1" and DS_NO_INV_RSRV_TO_DATE on or after the invoice
// date (texts "YYYY-MM-DD").
bool Issue_Reservation_Holds(bool brand_distr, const std::string& no_inv_if_rsrv, const std::string& rsrv_to_date,
                             const std::string& inv_date);
// ACTUAL_STATUS of the shipment status: the status, "5" for a paid ("4")
// shipment whose amount is above what was paid.
std::string Actual_Ship_Status(const std::string& ship_status, Decimal shipment_amount, Decimal paid_amount);

// The buttons of a stored voucher and the message it shows.
struct Stored_Issue_Buttons {
  bool save = true, modify = false, del = true;
  int message = 0;  // 20036 for a delivered or paid shipment
};
// Never modified; no delete under the reservation rule or from shipment
// status "2" on (an empty status is below "2"); ACTUAL_STATUS 3 or 4, or
// NO_MODIFY "1": no save, modify or delete (20036 for the former).
Stored_Issue_Buttons Stored_Issue_Rules(bool reservation_holds, const std::string& ship_status,
                                        const std::string& actual_status, const std::string& no_modify);

// The printer a new voucher prints "STK_ISSUE" on: SA_STK_PRINTER when
// SA_PRINT_STK is "1" and it is among the installed printers; empty
// (nothing printed) otherwise.
std::string Stock_Voucher_Printer(const std::string& print_stk, const std::string& stk_printer,
                                  const TStringList& installed);

}  // namespace vdo
