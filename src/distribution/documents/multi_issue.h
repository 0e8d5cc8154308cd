// The multi-invoice stock issue, as plain functions: everything still owed
// on the open invoices of one distributor and type, at one sales location,
// issued from one store in one document. The document is a set of sales
// issue vouchers ("SL_IS_SLO_O", one per invoice, numbered by
// ST_OUT_SAL_VOU_ID) that share one document number in TO_PRJ_ID
// (dictionary DS_STOCK_ISSUE_MULTI); it has no record of its own.
//
// The quantity rules are those of the single-invoice issue
// (sales_issue.h): the open quantity of an invoice line, the bag line, the
// store balance. An item is issued in full on every invoice or not at all:
// when the open total of an item over all invoices exceeds what the store
// can give, the item is dropped from every invoice (`Remove_Short_Items`).
//
// The save of a document, inside the caller's session transaction:
//   1. `Check_Rest_Qty` (1219): every row is still open, for at least its
//      quantity, in a fresh reading of the open lines;
//   2. `Check_Issued_Qty` (1001): no invoice line already issued beyond
//      it, no store already below 0;
//   3. `Write_Multi_Issue`: the invoices' AR_INV_TBL rows, then the items'
//      rows, taken by locking reads in key order (MariaDB; SQLite's one
//      writer serialises saves already); the invoices marked (REC_OWNER
//      "O"); the document number drawn; one voucher per invoice written;
//      then `Check_Issued_Qty` again over what is now on disk, so that a
//      station that saved the same units meanwhile makes this save fail;
//   4. `Refresh_Invoices_Dlv_Qty`: DLV_QTY of every invoice recomputed.
// Any failure is returned and the caller rolls everything back.
//
// Every value is bound; quantities are decimals; no routine shows a
// message.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {

// The dictionary of the document number and the screen that owns it.
inline constexpr const char* kDS_Multi_Issue_Dict = "DS_STOCK_ISSUE_MULTI";
inline constexpr const char* kDS_Multi_Issue_Screen = "T_DS_STOCK_ISSUE_MULTI";

// One open invoice line, as the open lines table holds it.
struct Open_Issue_Line {
  std::string flag_type, doc_id, doc_date, ds_shipment, shipment_status;
  std::string item_id, gift_type, aname, lname;
  Decimal rest;  // what is still to issue of the line
  Decimal item_weight, item_bp;
};

// One row of a document: the invoice it belongs to, the item, gift type,
// quantity, unit cost and item weight; `vou_id` the voucher it went into.
struct Multi_Issue_Row {
  std::string inv_id, item_id, gift_type;
  Decimal qty, cost, weight, item_bp;
  std::string vou_id;
};

// A document as the save and the delete see it.
struct Multi_Issue_Doc {
  std::string doc_no, inv_type, distr_id, store_id, branch_id, vou_date, ds_shipment;
  std::string aremarks, lremarks;
  TStringList invoices;  // in the document's order
  TStringList vou_ids;   // the voucher of each invoice, once saved
  std::vector<Multi_Issue_Row> rows;
};

// ---- The fill

// The open lines of the distributor's live invoices of the type ("CA" and
// "CR" when empty) at the location (any when empty), stock items only, the
// bag item left out, with what is still to issue above 0; newest invoice
// first, then number, type and item. 0, or the read's status.
int Load_Open_Items(const std::string& session_id, const std::string& lock_owner, const std::string& distr_id,
                    const std::string& loc_id, const std::string& inv_type, const std::string& bag_item,
                    std::vector<Open_Issue_Line>& lines);

// The balance of each item in the store less what is reserved there for
// other distributors than `distr_id`, never below 0: item -> free
// quantity; an item without stock lines has no entry. 0, or the read's
// status.
int Get_Items_Free_Store_Qty(const std::string& session_id, const std::string& distr_id,
                             const std::string& store_id, const TStringList& items,
                             std::map<std::string, Decimal>& balances);

// Drops from the lines every item that the store cannot give in full over
// all invoices: its balance (the free quantity when `free_qty`, else the
// plain store balance) missing or below the total of its rest. 0, or the
// read's status (the lines then unchanged).
int Remove_Short_Items(const std::string& session_id, const std::string& distr_id, const std::string& store_id,
                       bool free_qty, std::vector<Open_Issue_Line>& lines);

// The bags of the rows (the bag row left out), as the single-invoice issue
// counts them; 0 when the document wants no bag line.
Decimal Multi_Bag_Qty(const std::vector<Multi_Issue_Row>& rows, const std::string& bag_item, Decimal bag_bp,
                      const std::string& inv_type, const std::string& no_bag_with_shipment);

// ---- The save

// Each row with an item other than the bag must match an open line by
// invoice, item and gift type (as texts) whose rest is at least the row's
// quantity: 0, or 1219 at the first row that does not.
int Check_Rest_Qty(const std::vector<Open_Issue_Line>& fresh, const std::vector<Multi_Issue_Row>& rows,
                   const std::string& bag_item);
// For each invoice of the document, its rows: no invoice line issued beyond
// what was sold less returned, no item of the store below 0. 0; 1001 with
// `short_item` the item; else a read's status.
int Check_Issued_Qty(const std::string& session_id, const Multi_Issue_Doc& doc, const std::string& bag_item,
                     std::string& short_item);

// REC_OWNER := "O" on every invoice of the document: 0, or the first
// failure (kErr_No_Data for an invoice without row).
int Mark_Invoices_Owned(const std::string& session_id, const std::string& inv_type, const TStringList& invoices);

// One voucher per invoice (see the header), each holding the rows of its
// invoice and LABOR the Σ QTY × weight of those rows; `doc.vou_ids` and the
// rows' `vou_id` get the new numbers. 0, or the first failing save's
// status.
int Save_Issue_Vouchers(const std::string& session_id, Multi_Issue_Doc& doc);

// Draws the document number into `doc_no`; 0 or its status.
using Doc_Number_Source = std::function<int(std::string& doc_no)>;

// Step 3 of the save. `assign` runs when `doc.doc_no` is empty. 0; 1001
// with `short_item`; else the first failing step's status.
int Write_Multi_Issue(const std::string& session_id, Multi_Issue_Doc& doc, const Doc_Number_Source& assign,
                      const std::string& bag_item, std::string& short_item);

// DLV_QTY of every line of the invoices recomputed from the voucher sums
// (`Update_Invs_Dlv_Qty`, one statement): 0, or its status.
int Refresh_Invoices_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const TStringList& invoices);

// ---- A stored document

// The document's vouchers (TRANS_TYPE "SL_IS_SLO_O", TO_PRJ_ID the number)
// in voucher order: the header values of the first, the invoices and
// vouchers, and one row per line in voucher then counter order. 0 (an
// unknown number gives an empty document), or the read's status.
int Load_Voucher_Items(const std::string& session_id, const std::string& doc_no, Multi_Issue_Doc& doc);

// The lines, then the headers, of the listed vouchers: 0, or the first
// failure.
int Delete_Issue_Vouchers(const std::string& session_id, const TStringList& vou_ids);
// DS_ISSUE_DEL_TBL under one new TRANS_CODE: the document row (TRANS_TYPE
// "DS_STOCK_ISSUE_MULTI", VOU_ID the number, COUNTER "0000"), then one row
// per row with an item (its voucher, counter = its row number). 0 or the
// first failing insert.
int Log_Deleted_Multi(const std::string& session_id, const Multi_Issue_Doc& doc);
// `Delete_Issue_Vouchers`, then `Log_Deleted_Multi`.
int Delete_Multi_Issue(const std::string& session_id, const Multi_Issue_Doc& doc);

// 20036 for an ACTUAL_STATUS of "3" or "4", else 0.
int Check_Ship_Paid(const std::string& actual_status);

// Test seam: runs inside `Write_Multi_Issue` with "locked" once the
// invoices and items are locked and "written" once the vouchers are.
void Set_Multi_Issue_Seam(std::function<void(const std::string&)> seam);

}  // namespace vdo
