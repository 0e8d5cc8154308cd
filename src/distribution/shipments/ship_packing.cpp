// The packing station's writes (see ship_packing.h).
#include "distribution/shipments/ship_packing.h"

#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/shipments/ship_trans.h"

namespace vdo {

// Builds the label texts of a shipment's packages and turns the packing station's input into
// shipment moves or a weighing document. Weigh_Shipment and Set_Shipments_Packing fill a request
// with their step and hand it to move_shipments, whose result goes straight back to the caller.
// Write_Weight_Trans goes through Add_Shipment_Trans instead, so moving the shipment and writing
// its document take two calls.
std::vector<Packing_Label> Packing_Labels(const std::string& shipment, int count) {
  std::vector<Packing_Label> labels;
  // For a count of 3 the second label gets no 2, order "2 / 3" and a packing number ending in
  // "02".
  for (int i = 1; i <= count; ++i)
    labels.push_back({i, std::to_string(i) + " / " + std::to_string(count), shipment + Int2Text_Zero_Pad(i, 2)});
  return labels;
}

int Weigh_Shipment(const std::string& session_id, const std::string& shipment, const std::string& packing,
                   const std::string& weight, Ship_Refusal* refused) {
  Ship_Move_Request request;
  request.step = Ship_Step::weigh;
  return move_shipments(session_id, request, {{shipment, "", packing, weight}}, refused);
}

int Write_Weight_Trans(const std::string& session_id, const std::string& shipment, const std::string& aremarks,
                       const std::string& lremarks, const std::string& packing, const std::string& weight) {
  O_Flds fields;
  fields.Add_Text_Fld("TRANS_ANAME", aremarks);
  fields.Add_Text_Fld("TRANS_LNAME", lremarks);
  fields.Add_Text_Fld("NO_OF_PACKING", packing);
  fields.Add_Text_Fld("GUID_WEIGHT", weight);
  return Add_Shipment_Trans(session_id, kShip_Weight_Trans, shipment, &fields);
}

int Set_Shipments_Packing(const std::string& session_id, const std::vector<Ship_Move_Item>& items, bool packed,
                          Ship_Refusal* refused) {
  std::vector<Ship_Move_Item> listed;
  // Trimming only decides what is skipped; a kept item goes on with its text as given.
  for (const Ship_Move_Item& item : items)
    if (!Trim_Text(item.shipment).empty()) listed.push_back(item);
  if (listed.empty()) return 0;
  Ship_Move_Request request;
  request.step = Ship_Step::add_packing;
  // Packing and unpacking share one step, so this flag alone sets the direction.
  request.undo = !packed;
  return move_shipments(session_id, request, listed, refused);
}

}  // namespace vdo
