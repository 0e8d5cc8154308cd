// Shipments handed to a receiver: the candidates of a delivery document
// (TRANS_TYPE "DLV"), the delivery that holds a shipment, and the moves of
// the document's shipments through the status machine's delivery step.
//
// Every value is bound. "live" is VOID below "1" or null and HELD below
// "1" or null, as the status machine reads it.
//
// Delivery document and its shipments (run inside the screen's save or
// delete transaction, so a refusal rolls the document back with them):
//   save of a new document   every listed shipment "2"/"6" -> "3", stamped
//                            with the document's date, receiver, sales man
//                            and remarks
//   re-save                  the shipments the stored document held go back
//                            by the undo first (each must still be "3",
//                            live, under the stored receiver, else the
//                            save is refused), then every listed one is
//                            delivered again: rows taken out end in "2",
//                            kept rows carry the header's current stamps
//   delete                   the stored shipments by the undo: "3" -> "2",
//                            the delivery fields emptied; one collected,
//                            returned or moved on refuses the delete
// Two statements per chunk of rows at most (the machine's), never one per
// row.
#pragma once

#include <string>
#include <vector>

#include "core/lines.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {

// The candidates of the fill by date and zone: status "2", live, with
// packages (NO_OF_PACKING above 0), DOC_DATE between the dates
// ("YYYY-MM-DD") and DS_SHIPMENT_ZONE between the zones, all bounds
// inclusive; by DS_SHIPMENT_PLACE, then DS_SHIPMENT. Returned shipments
// ("6") are not among them. `codes` is emptied first. The read's status.
int Deliverable_Shipments(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                          const std::string& from_zone, const std::string& to_zone, TStringList& codes);

// The last delivery document ("DLV", latest ADD_DATE of its row, then the
// highest number) holding the shipment, into `doc_no`; -1225 when none.
int Find_Delivery_Of_Shipment(const std::string& session_id, const std::string& shipment, std::string& doc_no);

// The RECEIVER of the stored document `doc_no` of `trans_type` into
// `receiver` ("" when there is none). The read's status.
int Shipment_Trans_Receiver(const std::string& session_id, const std::string& trans_type,
                            const std::string& doc_no, std::string& receiver);

// The detail rows of the stored document `doc_no` of `trans_type` deleted
// (a re-save writes the rows it holds now). The statement's status.
int Delete_Shipment_Trans_Rows(const std::string& session_id, const std::string& trans_type,
                               const std::string& doc_no);

// What a delivery document stamps on its shipments.
struct Dlv_Header {
  std::string receiver, ds_sm;
  std::string date;  // "YYYY-MM-DD"
  std::string aremarks, lremarks;
};

// Moves a delivery document's shipments (see the header comment):
// `delivered` true for its save (`stored` the shipments the document held
// before, none for a new one; `stored_receiver` its receiver then;
// `listed` the rows now, each with the status the screen read, which a
// shipment not among `stored` must still have: else -1176), false for its
// delete (`stored` undone, `listed` unused). Blank codes are skipped. 0, or
// the move's refusal (also in `refused`), or the failing statement's
// status.
int Update_Shipments_Delivery(const std::string& session_id, bool delivered, const Dlv_Header& header,
                              const TStringList& stored, const std::string& stored_receiver,
                              const std::vector<Ship_Move_Item>& listed, Ship_Refusal* refused = nullptr);

}  // namespace vdo
