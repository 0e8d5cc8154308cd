// Lists and document moves of the status and hold screens (see
// ship_status_docs.h).
#include "distribution/shipments/ship_status_docs.h"

#include <algorithm>
#include <utility>

#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {

namespace {

int read_step_codes(const std::string& session_id, const TStringList& lines, const Bound_Values& bind,
               TStringList& codes) {
  codes.clear();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) codes.push_back(query.Stored_Text("DS_SHIPMENT"));
  return 0;
}

}  // namespace

int Shipments_In_Status(const std::string& session_id, const TStringList& statuses, const std::string* br_receiver,
                        TStringList& codes) {
  Bound_Values bind;
  TStringList lines = {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A",
                       "Where " + In_List_Condition("A.SHIPMENT_STATUS", "STATUS", statuses, bind)};
  if (br_receiver != nullptr) {
    lines.push_back("And A.BR_RECEIVER = :BR_RECEIVER");
    bind.emplace_back("BR_RECEIVER", *br_receiver);
  }
  lines.push_back("Order By A.DS_SHIPMENT");
  return read_step_codes(session_id, lines, bind, codes);
}

int Held_Shipments(const std::string& session_id, TStringList& codes) {
  return read_step_codes(session_id,
                    {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A",
                     "Where A.HELD = :HELD And (A.VOID < :LIVE Or A.VOID Is Null)", "Order By A.DS_SHIPMENT"},
                    {{"HELD", "1"}, {"LIVE", "1"}}, codes);
}

namespace {

// The undo of the stored shipments, then (`saved`) the step on the listed
// ones; the first refusal's number.
int move_document(const std::string& session_id, const Ship_Move_Request& apply, bool saved,
                  const TStringList& stored, const std::string& stored_receiver,
                  const std::vector<Ship_Move_Item>& listed, Ship_Refusal* refused) {
  std::vector<Ship_Move_Item> before;
  for (const std::string& code : stored)
    if (std::string shipment = Trim_Text(code); !shipment.empty()) before.push_back({shipment, "", "", ""});
  if (!before.empty()) {
    Ship_Move_Request undo = apply;
    undo.undo = true;
    undo.receiver = stored_receiver;
    if (const int rc = move_shipments(session_id, undo, before, refused); rc != 0) return rc;
  }
  if (!saved) return 0;
  // A kept row was read at the step's status and is at the undo's now.
  const std::vector<Ship_Move_Item> now = Resaved_Ship_Items(stored, listed);
  if (now.empty()) return 0;
  Ship_Move_Request step = apply;
  step.undo = false;
  return move_shipments(session_id, step, now, refused);
}

}  // namespace

int Move_Step_Document(const std::string& session_id, const Ship_Move_Request& apply, bool saved,
                       const TStringList& stored, const std::string& stored_receiver,
                       const std::vector<Ship_Move_Item>& listed, Ship_Refusal* refused) {
  if (refused != nullptr) *refused = Ship_Refusal{};
  // Both halves in one nesting level: a refused step also takes back the
  // undo before it.
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) rc = move_document(session_id, apply, saved, stored, stored_receiver, listed, refused);
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  return rc != 0 ? rc : ended;
}

}  // namespace vdo
