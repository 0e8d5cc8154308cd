// Shipments a receiver brings back: the lists behind the return screen,
// the returned-shipment picker and the review of delivered shipments, the
// return step's move of a return document's shipments, and the bakery
// totals of a list of shipments.
//
// Every value is bound (receiver, status, shipment lists); a receiver code
// holding quotes or Arabic text matches byte for byte.
//
// Return document (TRANS_TYPE "RET_DLV") and its shipments:
//   save    every listed shipment "3" -> "6", each still "3", live and
//           delivered to the document's receiver when the save runs, else
//           the whole save is refused (20040, the status's message, -1176)
//   delete  every listed shipment "6" -> "3", each still "6" and live; one
//           that moved on since (delivered again, cancelled) refuses the
//           delete and nothing is written
// Both run in the caller's session transaction (the screen's save or
// delete), so a refusal rolls the document back with them.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {

// Which of a receiver's delivered shipments a list takes.
enum class Delivered_List {
  // Return screen's fill: status "3" and RECEIVER, void and held included,
  // in no particular order.
  for_return,
  // Review's fill: status "3", RECEIVER, not held, by DS_SHIPMENT_PLACE.
  for_review
};

// The shipment codes of the receiver's delivered shipments (see
// `Delivered_List`) into `codes` (emptied first). The read's status.
int Receiver_Delivered_Shipments(const std::string& session_id, const std::string& receiver, Delivered_List which,
                                 TStringList& codes);

// The picker's list: shipments waiting for the receiver in status "6"
// (column RECEIVER, by DS_SHIPMENT_ZONE) or, `for_branch`, in status "704"
// for the branch receiver (column BR_RECEIVER, by DS_SHIPMENT_PLACE); ties
// by DS_SHIPMENT. `codes` is emptied first. The read's status.
int Returned_Shipments(const std::string& session_id, const std::string& receiver, bool for_branch,
                       TStringList& codes);

// Moves a return document's shipments: `returned` '1' by the return step
// ("3" -> "6", checked against `receiver`), else by its undo ("6" -> "3").
// Blank codes are skipped; no shipment left: 0 and nothing written. 0, or
// the move's refusal (also in `refused`), or the failing statement's status.
int Update_Shipments_Return(const std::string& session_id, const std::string& receiver, const TStringList& shipments,
                            T_Logic returned, Ship_Refusal* refused = nullptr);

// The shipments of the document `doc_no` of `trans_type`, by COUNTER, into
// `codes` (emptied first). The read's status.
int Shipment_Trans_Shipments(const std::string& session_id, const std::string& trans_type,
                             const std::string& doc_no, TStringList& codes);

// The last document of `trans_type` (latest ADD_DATE of its row, then the
// highest number) that holds the shipment, into `doc_no`; -1225 when none.
int Find_Trans_Of_Shipment(const std::string& session_id, const std::string& trans_type,
                           const std::string& shipment, std::string& doc_no);
// The last return document ("RET_DLV", latest ADD_DATE, then the highest
// number) that holds the shipment, into `doc_no`; -1225 when none.
int Find_Return_Of_Shipment(const std::string& session_id, const std::string& shipment, std::string& doc_no);

// The bakery items (ST_ITEM_TBL.PR_PART_NO containing "R") of the
// shipments, one row per item by ITEM_ID: ITEM_ID, ITEM_ANAME, ITEM_LNAME,
// QTY (invoice QTY x VOU_SIGN) and ST_QTY (invoice ST_QTY x VOU_SIGN), each
// less the quantity of the shipments' sales stock receipts ("SL_RC_SLI_I")
// and plus that of their sales stock issues ("SL_IS_SLO_O"). Invoices with
// VOID "1" or above are left out. The table's columns and rows are
// replaced; an empty list (blank codes skipped) runs no query: 0, columns
// only. The read's status.
int Load_Bakery_Items(const std::string& session_id, const TStringList& shipments, O_Data_Table& table);

}  // namespace vdo
