// The packing station's writes: one shipment weighed (its packages, scale
// weight and status by the weigh step, and the weighing document), the
// labels of its packages, and the packing documents that count many
// shipments at once (the add-packing step and its undo).
//
// Every move goes through the status machine (shipment_moves.h): the
// statement checks the status it accepts, so a shipment that moved on
// (delivered meanwhile) is refused and nothing of the caller's
// transaction stays.
#pragma once

#include <string>
#include <vector>

#include "distribution/shipments/shipment_moves.h"

namespace vdo {

// "Balance Reading Error": the scale gave no weight.
inline constexpr int kDS_Balance_Reading_Error = 20055;

// The document type of a weighing.
inline constexpr const char* kShip_Weight_Trans = "DS_SHIP_WEIGHT";

// One package's label numbers: PACKING_NO (1 ... n), PACKING_ORDER
// ("i / n") and SHIPMENT_PACKING (the shipment followed by i, at least two
// digits: "...01", "...12", "...100").
struct Packing_Label {
  int no = 0;
  std::string order, packing;
};
// The labels of a shipment of `count` packages; none for 0 or less.
std::vector<Packing_Label> Packing_Labels(const std::string& shipment, int count);

// The weigh step on one shipment: NO_OF_PACKING, GUID_WEIGHT (number
// texts) and status "2", accepted from "0", "1", "2" and "6" while live.
// 0 or the refusal (also in `refused`).
int Weigh_Shipment(const std::string& session_id, const std::string& shipment, const std::string& packing,
                   const std::string& weight, Ship_Refusal* refused = nullptr);

// The weighing's document: a "DS_SHIP_WEIGHT" shipment transaction whose
// row holds the remarks (TRANS_ANAME, TRANS_LNAME), the packages and the
// weight. The save's status.
int Write_Weight_Trans(const std::string& session_id, const std::string& shipment, const std::string& aremarks,
                       const std::string& lremarks, const std::string& packing, const std::string& weight);

// The add-packing step on the listed shipments (packages and weight each,
// status "2"; accepted from "1", "2", "6" while live), or its undo
// (`packed` false: only shipments at "2" and live go back to "1" with 0
// packages and weight 0; any other refuses). Shipments left blank are
// skipped; an empty list writes nothing (0). 0 or the refusal.
int Set_Shipments_Packing(const std::string& session_id, const std::vector<Ship_Move_Item>& items, bool packed,
                          Ship_Refusal* refused = nullptr);

}  // namespace vdo
