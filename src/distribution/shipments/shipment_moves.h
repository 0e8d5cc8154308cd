// The shipment status machine: every step that moves shipments along their
// road, as one table, and the one statement that moves a list of them.
//
// A shipment (DS_SHIPMENT_TBL) carries SHIPMENT_STATUS (a text code), VOID
// and HELD. "live" below means VOID below "1" or null and HELD below "1" or
// null. Each step leaves a document of its type in DS_SHIPMENT_TRANS_TBL
// (see ship_trans.h); deleting the document, or taking a shipment out of
// it, runs the step's undo.
//
//  step             document (TRANS_TYPE)  accepts            -> writes                      undo (only from)
//  prepare          PREPARE_STATUS_30      "0", live          -> "1"                         none
//  weigh            DS_SHIP_WEIGHT         "0" "1" "2" "6",   -> "2", NO_OF_PACKING,         none (documents kept)
//                                          live                  GUID_WEIGHT
//  add_packing      ADD_PACK               "1" "2" "6", live  -> "2", NO_OF_PACKING,         "2", live -> "1",
//                                                                GUID_WEIGHT                 packing and weight 0
//  deliver          DLV                    "2" "6", live      -> "3", DLV_DATE, RECEIVER,    "3", live, same RECEIVER
//                                                                DS_SM, DLV_A/LREMARKS       -> "2", those cleared
//  return_delivery  RET_DLV                "3", live, same    -> "6"                         "6", live -> "3"
//                                          RECEIVER
//  collect          DS_SHIPMENT_PAYMENT    "3", live, same    -> "4", PAID_AMOUNT :=         "4", live, same RECEIVER
//                                          RECEIVER              SHIPMENT_AMOUNT             -> "3", PAID_AMOUNT 0
//  cancel           DS_SHIPMENT_CANCEL     any but "4" "9",   -> "9"                         "9", live -> "1"
//                                          live
//  branch_receive   DS_SHIPMENT_BR_RCV     "3", live          -> "701", BR_DLV_AREMARKS      "701", live -> "3",
//                                                                                            remarks cleared
//  branch_deliver   DS_SHIPMENT_BR_DLV     "701" "704", live  -> "702", BR_RECEIVER,         "702", live, same
//                                                                BR_DLV_AREMARKS             BR_RECEIVER -> "701",
//                                                                                            both cleared
//  branch_return    DS_SHIPMENT_BR_RET     "702", live, same  -> "704"                       "704", live -> "702"
//                                          BR_RECEIVER
//  branch_pay       DS_SHIPMENT_BR_PAY     "702" "704", live  -> "703"                       "703", live -> "702"
//  branch_out       DS_SHIPMENT_BR_OUT     "704", live        -> "705"                       "705", live -> "704"
//  branch_back      DS_SHIPMENT_BR_BACK    "705", live, same  -> "6"                         "6", live -> "705"
//                                          BR_RECEIVER
//  hold             DS_SHIP_HELD           any but "3", live  -> HELD "1"                    HELD "1" -> HELD "0"
//  release          DS_SHIP_UNHELD         HELD "1"           -> HELD "0"                    HELD not "1" -> HELD "1"
//  void_shipment    DS_SHIP_VOID           "0" "1" "2" "6",   -> VOID "1", "9", VOID_DATE,   none
//                                          live                  SHIP_AMOUNT_RET_INV_ID
//  restore          DS_SHIP_VOID           VOID "1"           -> VOID "0" (status stays),    none
//                                                                VOID_DATE,
//                                                                SHIP_AMOUNT_RET_INV_ID
//
// Undo targets are fixed: whatever a shipment was before the step, its undo
// gives the one status of the table ("9" undone is "1", a hand-over from
// "704" undone is "701").
//
// A move is one UPDATE per chunk of the list: "... Set <writes> Where
// DS_SHIPMENT In (the chunk, bound) And SHIPMENT_STATUS In (accepted) And
// <conditions> And <the status each caller read>", its affected rows
// checked against the chunk. Where the session's transaction keeps every
// other writer out (SQLite) the update moves every shipment of the chunk
// or none (its last condition counts the chunk's rows meeting the others),
// and only when it moved none are the chunk's rows read; elsewhere they
// are read before it. Either way a refusal names the first refused
// shipment from its stored row and writes nothing; when the rows show no
// refusal, or the update moved fewer rows (another station moved one
// meanwhile), the move is refused with -1176. Refusals, in this order:
//   a shipment that does not exist      -1225
//   void (where the step needs live)    20045 "shipmet is void"
//   held (where the step needs live)    -1109
//   not held for a release, not void
//   for a restore                       -1108
//   status other than the one the caller read (`Ship_Move_Item::seen`)
//                                       -1176 "changed by another user"
//   another RECEIVER / BR_RECEIVER      20040
//   a status the step does not accept   `Shipment_Status_Message` of it,
//                                       else -1176
// A refused move sets the session's error number: the transaction it runs
// in rolls back whole. Nothing reads a status and writes it back later.
#pragma once

#include <string>
#include <vector>

namespace vdo {

enum class Ship_Step {
  prepare,
  weigh,
  add_packing,
  deliver,
  return_delivery,
  collect,
  cancel,
  branch_receive,
  branch_deliver,
  branch_return,
  branch_pay,
  branch_out,
  branch_back,
  hold,
  release,
  void_shipment,
  restore
};

// Numbers of the refusals that have no name elsewhere.
inline constexpr int kDS_Shipment_Paid = 20036;        // "Shipment is paid"
inline constexpr int kDS_Shipment_Delivered = 20037;   // "Shipment is deleivered"
inline constexpr int kDS_Shipment_Counted = 20038;     // "Shipment is counted"
inline constexpr int kDS_Shipment_Reviewed = 20039;    // "Shipment is reviewed"
inline constexpr int kDS_Other_Ship_Receiver = 20040;  // "Receiever if Diff. from Ship. Receiver"
inline constexpr int kDS_Shipment_Void = 20045;        // "shipmet is void"

// Which receiver column a step compares with the document's receiver.
enum class Ship_Receiver_Check { none, receiver, branch_receiver };

// One half (apply or undo) of a step.
struct Ship_Move {
  bool exists = false;                // false: the step has no undo
  std::vector<std::string> accepts;   // statuses accepted; empty: see refuses
  std::vector<std::string> refuses;   // with accepts empty: any status but these
  std::string to;                     // new SHIPMENT_STATUS; empty: unchanged
  bool live = true;                   // needs VOID and HELD below "1" or null
  std::string held_is, void_is;       // "1": HELD / VOID must be "1"; "0": must not be "1"
  Ship_Receiver_Check receiver = Ship_Receiver_Check::none;
  // Columns written besides the status.
  bool delivery = false, clear_delivery = false;  // DLV_DATE, RECEIVER, DS_SM, DLV_A/LREMARKS
  bool paid = false, unpaid = false;              // PAID_AMOUNT := SHIPMENT_AMOUNT / 0
  bool br_remarks = false, br_receiver = false;   // BR_DLV_AREMARKS, BR_RECEIVER := the document's
  bool clear_br_remarks = false, clear_br_receiver = false;
  bool packing = false, clear_packing = false;    // NO_OF_PACKING, GUID_WEIGHT per shipment / 0
  std::string held, void_flag;                    // HELD / VOID written when not empty
  bool void_record = false;                       // VOID_DATE, SHIP_AMOUNT_RET_INV_ID := the request's
};

struct Ship_Step_Def {
  Ship_Step step;
  const char* name;        // as tests and logs name it
  const char* trans_type;  // TRANS_TYPE of its documents
  const char* dict_id;     // the numbering dictionary of its documents ("" none)
  Ship_Move apply, undo;
};

// The row of the step (every step has one).
const Ship_Step_Def& Ship_Step_Of(Ship_Step step);
// The whole table, in the order of the header comment.
const std::vector<Ship_Step_Def>& Ship_Step_Table();

// One shipment of a move: `seen` is the status the caller read when it
// listed the shipment (empty: not known); packing and weight are number
// texts for the steps that write them ("0" when empty).
struct Ship_Move_Item {
  std::string shipment;
  std::string seen;
  std::string packing, weight;
};

// What a move writes besides the list.
struct Ship_Move_Request {
  Ship_Step step = Ship_Step::deliver;
  bool undo = false;
  std::string receiver;       // the document's receiver (RECEIVER or BR_RECEIVER)
  bool check_receiver = true;  // false: the receiver condition is left out
  std::string ds_sm;
  std::string date;            // DLV_DATE of a delivery, VOID_DATE of a void or restore, "YYYY-MM-DD"
  std::string aremarks, lremarks;
  std::string ret_inv_id;      // SHIP_AMOUNT_RET_INV_ID of a void ("" on a restore)
};

// The first refused shipment: its number, the shipment and its stored
// status; `status` 0 when the move went through.
struct Ship_Refusal {
  int status = 0;
  std::string shipment, shipment_status;
};

// The refusal's message in the session's language: the message text of
// its number, then the shipment and its status.
std::string Ship_Refusal_Text(const Ship_Refusal& refusal);

// The message that refuses work on a shipment in a status: 1 -> 20039,
// 2 -> 20038, 3 -> 20037, 4 -> 20036, any other -> 0.
int Shipment_Status_Message(int status);
// The same for a status text ("701" and the like give 0).
int Shipment_Status_Message(const std::string& status);

// Moves the listed shipments by the step (or its undo), in chunks (see the
// header comment), inside one nesting level of the session's transaction:
// alone it commits or rolls back; inside a caller's the caller's end
// decides. 0; the refusal's number (also in `refused` when given); -1188
// for an empty list; -1130 for a shipment listed twice; -1054 for an undo
// the step has not; else the failing statement's status.
int move_shipments(const std::string& session_id, const Ship_Move_Request& request,
                   const std::vector<Ship_Move_Item>& items, Ship_Refusal* refused = nullptr);

// The listed shipments of a re-saved document, trimmed, the empty ones left
// out: a shipment the stored document held (`stored`, trimmed too) loses
// its read status (`Ship_Move_Item::seen`), since the undo of the stored
// document moved it back before the step moves it again.
std::vector<Ship_Move_Item> Resaved_Ship_Items(const std::vector<std::string>& stored,
                                               const std::vector<Ship_Move_Item>& listed);

// Pays ("1": the collection step, "3" -> "4", PAID_AMOUNT := SHIPMENT_AMOUNT
// in the statement) or unpays (any other: its undo, "4" -> "3", PAID_AMOUNT
// 0) one shipment, whatever its receiver. Refused like every move.
int Set_Shipment_Paid(const std::string& session_id, const std::string& shipment, const std::string& paid);

}  // namespace vdo
