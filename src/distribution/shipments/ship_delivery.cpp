// Candidates, lookup and moves of delivery documents (see ship_delivery.h).
#include "distribution/shipments/ship_delivery.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "data/query.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_returns.h"

namespace vdo {

namespace {

// Turns plain codes into move items: each code is trimmed, blank ones are dropped and the other
// three fields stay empty. The result can thus be empty for a list that was not.
std::vector<Ship_Move_Item> move_items(const TStringList& shipments) {
  std::vector<Ship_Move_Item> items;
  for (const std::string& s : shipments)
    if (std::string code = Trim_Text(s); !code.empty()) items.push_back({code, "", "", ""});
  return items;
}

}  // namespace

int Deliverable_Shipments(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                          const std::string& from_zone, const std::string& to_zone, TStringList& codes) {
  // Emptied before the read, so a failed read leaves no codes of an earlier call.
  codes.clear();
  O_Query query;
  // A null VOID or HELD counts as not set, hence the "Is Null" branches. The date and zone ranges
  // include both ends, and a null date, zone or packing count fails its comparison and leaves the
  // shipment out. The sort by place keeps shipments for one place together.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A", "Where A.SHIPMENT_STATUS = :STATUS",
           "And (A.VOID < :LIVE Or A.VOID Is Null) And (A.HELD < :LIVE Or A.HELD Is Null)",
           "And A.DOC_DATE >= :FROM_DATE And A.DOC_DATE <= :TO_DATE",
           "And A.DS_SHIPMENT_ZONE >= :FROM_ZONE And A.DS_SHIPMENT_ZONE <= :TO_ZONE", "And A.NO_OF_PACKING > 0",
           "Order By A.DS_SHIPMENT_PLACE, A.DS_SHIPMENT"},
          {{"STATUS", "2"},
           {"LIVE", "1"},
           {"FROM_DATE", from_date},
           {"TO_DATE", to_date},
           {"FROM_ZONE", from_zone},
           {"TO_ZONE", to_zone}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) codes.push_back(query.Stored_Text("DS_SHIPMENT"));
  return 0;
}

int Find_Delivery_Of_Shipment(const std::string& session_id, const std::string& shipment, std::string& doc_no) {
  // The document type comes from the deliver step's own entry, the same step the moves below use,
  // so the lookup needs no type code of its own.
  return Find_Trans_Of_Shipment(session_id, Ship_Step_Of(Ship_Step::deliver).trans_type, shipment, doc_no);
}

// An unknown document also answers 0 with an empty receiver; only the status tells a failed read
// from it.
int Shipment_Trans_Receiver(const std::string& session_id, const std::string& trans_type,
                            const std::string& doc_no, std::string& receiver) {
  receiver.clear();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select A.RECEIVER", "From &DS_SHIPMENT_TRANS_TBL A",
                                       "Where A.TRANS_TYPE = :TYPE And A.DS_SHIPMENT_TRANS = :DOC"},
                                      {{"TYPE", trans_type}, {"DOC", doc_no}});
      rc != 0)
    return rc;
  if (!query.Eof()) receiver = Trim_Text(query.Stored_Text("RECEIVER"));
  return 0;
}

// Removes the document's detail rows only. Its header row stays, and the status of the shipments
// is not touched; that is the work of `Update_Shipments_Delivery`.
int Delete_Shipment_Trans_Rows(const std::string& session_id, const std::string& trans_type,
                               const std::string& doc_no) {
  O_Query query;
  return Exec_Bound_Lines(query, session_id,
                          {"Delete From &DS_SHIPMENT_TRANS_DETAIL_TBL",
                           "Where TRANS_TYPE = :TYPE And DS_SHIPMENT_TRANS = :DOC"},
                          {{"TYPE", trans_type}, {"DOC", doc_no}});
}

// Works in two moves: undo everything stored, then deliver what is listed now. With A and B stored
// and B and C listed, A and B go back to "2", then B and C are delivered and A stays at "2".
int Update_Shipments_Delivery(const std::string& session_id, bool delivered, const Dlv_Header& header,
                              const TStringList& stored, const std::string& stored_receiver,
                              const std::vector<Ship_Move_Item>& listed, Ship_Refusal* refused) {
  // Cleared at the start, so a refusal left from an earlier call is not taken for one of this
  // call.
  if (refused != nullptr) *refused = Ship_Refusal{};
  // The stored shipments back to "2" first: a kept row is delivered again
  // below with the header's current stamps, a row taken out stays there.
  if (const std::vector<Ship_Move_Item> before = move_items(stored); !before.empty()) {
    Ship_Move_Request undo;
    undo.step = Ship_Step::deliver;
    undo.undo = true;
    // The undo carries the receiver stored with the document, not the one in `header`, which may
    // have been changed since.
    undo.receiver = stored_receiver;
    // A failed undo ends the call before anything is delivered.
    if (const int rc = move_shipments(session_id, undo, before, refused); rc != 0) return rc;
  }
  // Without delivery the undo above is the whole work, so the stored shipments are left at "2" and
  // `listed` is not used.
  if (!delivered) return 0;
  // A kept row was read as "3" and is "2" now, after the undo above.
  const std::vector<Ship_Move_Item> now = Resaved_Ship_Items(stored, listed);
  // A document whose rows were all taken out ends here with success, without an empty move
  // request.
  if (now.empty()) return 0;
  Ship_Move_Request apply;
  apply.step = Ship_Step::deliver;
  apply.receiver = header.receiver;
  apply.ds_sm = header.ds_sm;
  apply.date = header.date;
  apply.aremarks = header.aremarks;
  apply.lremarks = header.lremarks;
  return move_shipments(session_id, apply, now, refused);
}

}  // namespace vdo
