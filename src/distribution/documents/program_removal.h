// Removing the program items (invoice line gift type 8) or the activation
// items (gift type 11) from one cash or credit invoice, as plain functions.
//
// The kind: PROGRAM_FOR "2" is activation, anything else (empty too) the
// program. A run, inside the caller's session transaction:
//   1. `Log_Removed_Program_Items`: one DS_ISSUE_DEL_TBL row (REC_OWNER "2")
//      per listed line with an item, all under one new TRANS_CODE, COUNTER
//      the line's row number (from 1, lines without item counted too) as
//      four digits;
//   2. `Clear_Program_Totals`: the invoice's CARD_AMNT and CHIQUE_VAL
//      (activation) or OTHER_PAYMENT (program) := 0; the invoice row must
//      exist (kErr_No_Data);
//   3. `Delete_Program_Lines`: the invoice lines of the kind;
//   4. `Delete_Program_Stock_Lines`: the lines of the kind (RATIO = the gift
//      type) of each listed stock voucher.
// Each step runs only while those before returned 0; the first failure is
// returned and the caller rolls the whole run back, log rows included. The
// invoice's other totals and the vouchers' headers are left as they are.
//
// An invoice whose shipment has the status "2" or above (compared as
// texts) is not processed; one without a shipment always may be
// (`Program_Removal_Allowed`). Every value is bound; no routine shows a
// message.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "distribution/shipments/ship_items.h"

namespace vdo {

class O_Query;

// The owner of the removed-program log rows in DS_ISSUE_DEL_TBL.
inline constexpr const char* kProgram_Del_Owner = "2";
// The activation items' gift type (the program items' is
// `kProgram_Gift_Type`, shipments/ship_items.h).
inline constexpr int kActivation_Gift_Type = 11;

// The gift type PROGRAM_FOR removes: 11 for "2", else 8.
int Program_Gift_Type(const std::string& program_for);

// The invoice a run works on, as the screen shows it.
struct Program_Removal {
  std::string inv_type, inv_id, program_for;
  std::string st_vou_id;  // the invoice's sales issue voucher
  std::string vou_date, store_id, distr_id;
};

// One listed invoice line (empty item: counted, not logged).
struct Program_Line {
  std::string item_id;
  Decimal qty;
};

// One listed stock voucher (empty type: skipped).
struct Program_Voucher {
  std::string trans_type, vou_id;
};

// Whether a run may go on: no shipment, or a shipment status below "2".
bool Program_Removal_Allowed(const std::string& ds_shipment, const std::string& ship_status);

// The invoice's first sales issue voucher ("SL_IS_SLO_O", TRNSF_TYPE;ORG_VOU
// = the invoice, lowest VOU_ID): 0 with its number and type; kErr_No_Data
// when none (both then empty); else the read's status.
int Find_Issue_Voucher(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       std::string& vou_id, std::string& trans_type);

// Opens, in the caller's query, the invoice lines of the gift type in
// COUNTER order (COUNTER, ITEM_ID, QTY, ST_QTY, GIFT_TYPE and the item's
// names as ITEM_ANAME, ITEM_LNAME): the query's status.
int Open_Program_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       int gift_type, O_Query& query);
// Opens the invoice's stock vouchers (TRANS_TYPE, VOU_ID; every type) in
// type then number order: the query's status.
int Open_Program_Vouchers(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                          O_Query& query);
// The invoice lines of the kind, in COUNTER order: 0 or the read's status.
int Load_Program_Lines(const std::string& session_id, const Program_Removal& removal,
                       std::vector<Program_Line>& lines);
// The invoice's stock vouchers (every type), in type then number order.
int Load_Program_Vouchers(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                          std::vector<Program_Voucher>& vouchers);

int Log_Removed_Program_Items(const std::string& session_id, const Program_Removal& removal,
                              const std::vector<Program_Line>& lines);
int Clear_Program_Totals(const std::string& session_id, const Program_Removal& removal);
int Delete_Program_Lines(const std::string& session_id, const Program_Removal& removal);
int Delete_Program_Stock_Lines(const std::string& session_id, const Program_Removal& removal,
                               const std::vector<Program_Voucher>& vouchers);

// Steps 1 to 4 in order: 0 or the first failure. An empty invoice type or
// number is refused (kErr_Empty_Key_Control) before anything is written.
int Remove_Program_Items(const std::string& session_id, const Program_Removal& removal,
                         const std::vector<Program_Line>& lines, const std::vector<Program_Voucher>& vouchers);

}  // namespace vdo
