// The shipment status machine (see shipment_moves.h).
#include "distribution/shipments/shipment_moves.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "distribution/shipments/bound_lists.h"
#include "session/messages.h"

namespace vdo {
namespace {

using Check = Ship_Receiver_Check;

Ship_Move move_from(std::vector<std::string> accepts, std::string to) {
  Ship_Move move;
  move.exists = true;
  move.accepts = std::move(accepts);
  move.to = std::move(to);
  return move;
}

std::vector<Ship_Step_Def> make_table() {
  std::vector<Ship_Step_Def> table;
  auto add = [&table](Ship_Step step, const char* name, const char* type, const char* dict, Ship_Move apply,
                      Ship_Move undo) { table.push_back({step, name, type, dict, std::move(apply), std::move(undo)}); };

  add(Ship_Step::prepare, "prepare", "PREPARE_STATUS_30", "", move_from({"0"}, "1"), {});

  Ship_Move weigh = move_from({"0", "1", "2", "6"}, "2");
  weigh.packing = true;
  add(Ship_Step::weigh, "weigh", "DS_SHIP_WEIGHT", "DS_SHIP_WEIGHT", weigh, {});

  Ship_Move pack = move_from({"1", "2", "6"}, "2");
  pack.packing = true;
  Ship_Move unpack = move_from({"2"}, "1");
  unpack.clear_packing = true;
  add(Ship_Step::add_packing, "add_packing", "ADD_PACK", "DS_SHIPMENT_ADD_PACKING", pack, unpack);

  Ship_Move deliver = move_from({"2", "6"}, "3");
  deliver.delivery = true;
  Ship_Move undeliver = move_from({"3"}, "2");
  undeliver.receiver = Check::receiver;
  undeliver.clear_delivery = true;
  add(Ship_Step::deliver, "deliver", "DLV", "DS_SHIPMENT_DLV", deliver, undeliver);

  Ship_Move ret = move_from({"3"}, "6");
  ret.receiver = Check::receiver;
  add(Ship_Step::return_delivery, "return_delivery", "RET_DLV", "DS_SHIPMENT_RET_DLV", ret, move_from({"6"}, "3"));

  Ship_Move collect = move_from({"3"}, "4");
  collect.receiver = Check::receiver;
  collect.paid = true;
  Ship_Move uncollect = move_from({"4"}, "3");
  uncollect.receiver = Check::receiver;
  uncollect.unpaid = true;
  add(Ship_Step::collect, "collect", "DS_SHIPMENT_PAYMENT", "DS_SHIPMENT_PAYMENT", collect, uncollect);

  Ship_Move cancel = move_from({}, "9");
  cancel.refuses = {"4", "9"};
  add(Ship_Step::cancel, "cancel", "DS_SHIPMENT_CANCEL", "DS_SHIPMENT_CANCEL", cancel, move_from({"9"}, "1"));

  Ship_Move br_receive = move_from({"3"}, "701");
  br_receive.br_remarks = true;
  Ship_Move br_unreceive = move_from({"701"}, "3");
  br_unreceive.clear_br_remarks = true;
  add(Ship_Step::branch_receive, "branch_receive", "DS_SHIPMENT_BR_RCV", "DS_SHIPMENT_BR_RCV", br_receive,
      br_unreceive);

  Ship_Move br_deliver = move_from({"701", "704"}, "702");
  br_deliver.br_receiver = br_deliver.br_remarks = true;
  Ship_Move br_undeliver = move_from({"702"}, "701");
  br_undeliver.receiver = Check::branch_receiver;
  br_undeliver.clear_br_receiver = br_undeliver.clear_br_remarks = true;
  add(Ship_Step::branch_deliver, "branch_deliver", "DS_SHIPMENT_BR_DLV", "DS_SHIPMENT_BR_DLV", br_deliver,
      br_undeliver);

  Ship_Move br_return = move_from({"702"}, "704");
  br_return.receiver = Check::branch_receiver;
  add(Ship_Step::branch_return, "branch_return", "DS_SHIPMENT_BR_RET", "DS_SHIPMENT_BR_RET", br_return,
      move_from({"704"}, "702"));

  add(Ship_Step::branch_pay, "branch_pay", "DS_SHIPMENT_BR_PAY", "DS_SHIPMENT_BR_PAY", move_from({"702", "704"}, "703"),
      move_from({"703"}, "702"));
  add(Ship_Step::branch_out, "branch_out", "DS_SHIPMENT_BR_OUT", "DS_SHIPMENT_BR_OUT", move_from({"704"}, "705"),
      move_from({"705"}, "704"));

  Ship_Move br_back = move_from({"705"}, "6");
  br_back.receiver = Check::branch_receiver;
  add(Ship_Step::branch_back, "branch_back", "DS_SHIPMENT_BR_BACK", "DS_SHIPMENT_BR_BACK", br_back,
      move_from({"6"}, "705"));

  Ship_Move hold = move_from({}, "");
  hold.refuses = {"3"};
  hold.held = "1";
  Ship_Move unhold = move_from({}, "");
  unhold.live = false;
  unhold.held_is = "1";
  unhold.held = "0";
  add(Ship_Step::hold, "hold", "DS_SHIP_HELD", "DS_SHIP_HELD", hold, unhold);
  Ship_Move rehold = unhold;
  rehold.held_is = "0";
  rehold.held = "1";
  add(Ship_Step::release, "release", "DS_SHIP_UNHELD", "DS_SHIP_UNHELD", unhold, rehold);

  Ship_Move void_move = move_from({"0", "1", "2", "6"}, "9");
  void_move.void_flag = "1";
  void_move.void_record = true;
  add(Ship_Step::void_shipment, "void_shipment", "DS_SHIP_VOID", "DS_SHIP_VOID", void_move, {});
  Ship_Move restore = move_from({}, "");
  restore.live = false;
  restore.void_is = "1";
  restore.void_flag = "0";
  restore.void_record = true;
  add(Ship_Step::restore, "restore", "DS_SHIP_VOID", "DS_SHIP_VOID", restore, {});
  return table;
}

// A stored shipment as a move judges it.
struct Ship_Row {
  std::string status, void_flag, held, receiver, br_receiver;
  bool receiver_null = false, br_receiver_null = false;
};

bool listed(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool status_accepted(const Ship_Move& move, const std::string& status) {
  return move.accepts.empty() ? !listed(move.refuses, status) : listed(move.accepts, status);
}

bool flag_set(const std::string& flag) { return !flag.empty() && !(flag < "1"); }

// The refusal of one stored shipment (0: the move takes it).
int judge(const Ship_Move& move, const Ship_Move_Request& request, const Ship_Move_Item& item, const Ship_Row* row) {
  if (row == nullptr) return kErr_No_Data;
  if (move.live && flag_set(row->void_flag)) return kDS_Shipment_Void;
  if (move.live && flag_set(row->held)) return kErr_Code_Marked_Held;
  if (move.held_is == "1" && row->held != "1") return kErr_Invalid_Data;
  if (move.held_is == "0" && row->held == "1") return kErr_Code_Marked_Held;
  if (move.void_is == "1" && row->void_flag != "1") return kErr_Invalid_Data;
  if (!item.seen.empty() && item.seen != row->status) return kErr_Rec_Changed;
  if (request.check_receiver && move.receiver != Check::none) {
    const bool branch = move.receiver == Check::branch_receiver;
    const bool null = branch ? row->br_receiver_null : row->receiver_null;
    if (null || (branch ? row->br_receiver : row->receiver) != request.receiver) return kDS_Other_Ship_Receiver;
  }
  if (!status_accepted(move, row->status)) {
    const int message = Shipment_Status_Message(row->status);
    return message != 0 ? message : kErr_Rec_Changed;
  }
  return 0;
}

// The statement's conditions besides the list, their values in `bind`.
// The status and receiver are compared as expressions (the column joined
// to '', the same value, null staying null), so that no engine looks the
// rows up by their status or receiver index: without statistics SQLite
// takes an equality on an index for a few rows and would read every
// shipment in the accepted status for each chunk of a day's batch, where
// the shipment list finds exactly the chunk's rows by the key.
std::string move_conditions(const Ship_Move& move, const Ship_Move_Request& request, Bound_Values& bind) {
  const std::string status = "(SHIPMENT_STATUS || '')";
  std::string where;
  if (!move.accepts.empty()) {
    where += " And " + In_List_Condition(status, "FROM", move.accepts, bind);
  } else if (!move.refuses.empty()) {
    where += " And (SHIPMENT_STATUS Is Null Or Not " + In_List_Condition(status, "NOT_FROM", move.refuses, bind) + ")";
  }
  if (move.live || !move.held_is.empty() || !move.void_is.empty())
    bind.emplace_back("ONE", "1");
  if (move.live) where += " And (VOID < :ONE Or VOID Is Null) And (HELD < :ONE Or HELD Is Null)";
  if (move.held_is == "1") where += " And HELD = :ONE";
  if (move.held_is == "0") where += " And (HELD < :ONE Or HELD Is Null Or HELD > :ONE)";
  if (move.void_is == "1") where += " And VOID = :ONE";
  if (request.check_receiver && move.receiver != Check::none) {
    where += move.receiver == Check::receiver ? " And (RECEIVER || '') = :OF_RECEIVER"
                                              : " And (BR_RECEIVER || '') = :OF_RECEIVER";
    bind.emplace_back("OF_RECEIVER", request.receiver);
  }
  return where;
}

// The Set part, its values in `bind`; the per-shipment packing and weight
// as Case lists over the chunk.
std::string move_writes(const std::string& session_id, const Ship_Move& move, const Ship_Move_Request& request,
                        const std::vector<const Ship_Move_Item*>& chunk, Bound_Values& bind) {
  std::vector<std::string> sets;
  auto set = [&](const char* column, const std::string& value) {
    const std::string param = std::string("SET_") + column;
    sets.push_back(std::string(column) + " = :" + param);
    bind.emplace_back(param, value);
  };
  if (!move.to.empty()) set("SHIPMENT_STATUS", move.to);
  if (move.delivery) {
    set("DLV_DATE", request.date.empty() ? Today_Text() : request.date);
    set("RECEIVER", request.receiver);
    set("DS_SM", request.ds_sm);
    set("DLV_AREMARKS", request.aremarks);
    set("DLV_LREMARKS", request.lremarks);
  }
  if (move.clear_delivery) {
    sets.push_back("DLV_DATE = NULL");
    for (const char* column : {"RECEIVER", "DS_SM", "DLV_AREMARKS", "DLV_LREMARKS"}) set(column, "");
  }
  if (move.paid) sets.push_back("PAID_AMOUNT = SHIPMENT_AMOUNT");
  if (move.unpaid) sets.push_back("PAID_AMOUNT = 0");
  if (move.br_remarks) set("BR_DLV_AREMARKS", request.aremarks);
  if (move.clear_br_remarks) set("BR_DLV_AREMARKS", "");
  if (move.br_receiver) set("BR_RECEIVER", request.receiver);
  if (move.clear_br_receiver) set("BR_RECEIVER", "");
  if (!move.held.empty()) set("HELD", move.held);
  if (!move.void_flag.empty()) set("VOID", move.void_flag);
  if (move.void_record) {
    set("VOID_DATE", request.date.empty() ? Today_Text() : request.date);
    set("SHIP_AMOUNT_RET_INV_ID", request.ret_inv_id);
  }
  if (move.clear_packing) sets.insert(sets.end(), {"NO_OF_PACKING = 0", "GUID_WEIGHT = 0"});
  if (move.packing) {
    for (const auto& [column, of] : {std::pair{"NO_OF_PACKING", &Ship_Move_Item::packing},
                                     std::pair{"GUID_WEIGHT", &Ship_Move_Item::weight}}) {
      std::string text = std::string(column) + " = Case DS_SHIPMENT";
      for (std::size_t i = 0; i < chunk.size(); ++i) {
        const std::string key = std::string(column) + "_K" + std::to_string(i + 1);
        const std::string value = std::string(column) + "_V" + std::to_string(i + 1);
        const std::string& number = chunk[i]->*of;
        text += " When :" + key + " Then :" + value;
        bind.emplace_back(key, chunk[i]->shipment);
        bind.emplace_back(value, Trim_Text(number).empty() ? "0" : Trim_Text(number));
      }
      sets.push_back(text + " Else " + column + " End");
    }
  }
  set("LAST_DATE", Today_Text());
  set("LAST_USER", Get_Session_User_Id(session_id));
  set("SENT", "0");
  std::string text;
  for (const std::string& one : sets) text += (text.empty() ? "" : ", ") + one;
  return text;
}

// The stored rows of the chunk, by shipment.
int read_rows(const std::string& session_id, const std::vector<const Ship_Move_Item*>& chunk,
              std::unordered_map<std::string, Ship_Row>& rows) {
  TStringList keys;
  for (const Ship_Move_Item* item : chunk) keys.push_back(item->shipment);
  Bound_Values bind;
  const std::string in = In_List_Condition("DS_SHIPMENT", "SHIP", keys, bind);
  O_Query query;
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select DS_SHIPMENT, SHIPMENT_STATUS, VOID, HELD, RECEIVER, BR_RECEIVER,",
           "  Case When RECEIVER Is Null Then 1 Else 0 End As RECEIVER_NULL,",
           "  Case When BR_RECEIVER Is Null Then 1 Else 0 End As BR_RECEIVER_NULL",
           "From &DS_SHIPMENT_TBL", "Where " + in},
          bind);
      rc != 0)
    return rc;
  rows.clear();
  for (; !query.Eof(); query.Next()) {
    Ship_Row row;
    row.status = query.AsText("SHIPMENT_STATUS");
    row.void_flag = Trim_Text(query.AsText("VOID"));
    row.held = Trim_Text(query.AsText("HELD"));
    row.receiver = query.AsText("RECEIVER");
    row.br_receiver = query.AsText("BR_RECEIVER");
    row.receiver_null = query.AsInt("RECEIVER_NULL") == 1;
    row.br_receiver_null = query.AsInt("BR_RECEIVER_NULL") == 1;
    rows.emplace(query.AsText("DS_SHIPMENT"), std::move(row));
  }
  return 0;
}

// The first refusal of the chunk as its stored rows stand; 0 when none.
int first_refusal(const std::string& session_id, const Ship_Move& move, const Ship_Move_Request& request,
                  const std::vector<const Ship_Move_Item*>& chunk, Ship_Refusal& refusal) {
  std::unordered_map<std::string, Ship_Row> rows;
  if (const int rc = read_rows(session_id, chunk, rows); rc != 0) return rc;
  for (const Ship_Move_Item* item : chunk) {
    const auto found = rows.find(item->shipment);
    const Ship_Row* row = found != rows.end() ? &found->second : nullptr;
    if (const int rc = judge(move, request, *item, row); rc != 0) {
      refusal = {rc, item->shipment, row != nullptr ? row->status : std::string()};
      return rc;
    }
  }
  return 0;
}

// How many places the chunk's lists take in the statement: a power of two
// (at least 8, at most `limit`), the last shipment repeated in the places
// past the chunk. Chunks of one size class share one statement text, which
// the engines then prepare once, not once per length of a document.
std::size_t padded_size(std::size_t n, std::size_t limit) {
  std::size_t size = 8;
  while (size < n) size *= 2;
  return std::max(n, std::min(size, limit));
}

// The condition that each shipment still has the status its caller read
// (`Ship_Move_Item::seen`), its values in `bind`; "" when no item says.
// One status for the whole chunk is one comparison, else a Case over the
// (padded) list; a shipment without a status read compares with itself.
std::string seen_condition(const std::vector<const Ship_Move_Item*>& chunk, std::size_t places, Bound_Values& bind) {
  bool any = false, one = true;
  for (const Ship_Move_Item* item : chunk) {
    any = any || !item->seen.empty();
    one = one && item->seen == chunk.front()->seen;
  }
  if (!any) return "";
  const std::string status = "Coalesce(SHIPMENT_STATUS, '')";
  if (one) {
    bind.emplace_back("SEEN", chunk.front()->seen);
    return " And " + status + " = :SEEN";
  }
  std::string text = " And " + status + " = Case DS_SHIPMENT";
  for (std::size_t i = 0; i < places; ++i) {
    const Ship_Move_Item& item = *chunk[std::min(i, chunk.size() - 1)];
    const std::string n = std::to_string(i + 1);
    text += " When :SEEN_K" + n + " Then " + (item.seen.empty() ? status : ":SEEN_V" + n);
    bind.emplace_back("SEEN_K" + n, item.shipment);
    if (!item.seen.empty()) bind.emplace_back("SEEN_V" + n, item.seen);
  }
  return text + " Else " + status + " End";
}

// Whether the session's transaction keeps every other writer out of the
// shipments (SQLite): then a chunk's update may count its rows in a
// subquery of its own. On a server that count would read the rows under
// shared locks, and two stations moving one shipment would deadlock.
bool writes_alone(const std::string& session_id) {
  const O_Table_Info* info = Find_Table_Info_By_Name("DS_SHIPMENT_TBL");
  O_DB_Info* db = info != nullptr ? Get_Table_Info_DB_Info(session_id, info) : nullptr;
  Db_Connection* connection = db != nullptr ? db->connection() : nullptr;
  return connection != nullptr && connection->transaction_holds_write_lock();
}

// One chunk, its rows counted. Writing alone: one update, which moves
// either every shipment of the chunk or none (its last condition counts the
// chunk's rows that qualify), and only when it moved none are the rows
// read, to name the first refused shipment from rows it left as they were.
// Otherwise the rows are read and judged first, then updated.
int move_chunk(const std::string& session_id, const Ship_Move& move, const Ship_Move_Request& request,
               const std::vector<const Ship_Move_Item*>& chunk, std::size_t places, bool alone,
               Ship_Refusal& refusal) {
  if (!alone)
    if (const int rc = first_refusal(session_id, move, request, chunk, refusal); rc != 0) return rc;
  std::vector<const Ship_Move_Item*> padded = chunk;
  padded.resize(places, chunk.back());
  TStringList keys;
  for (const Ship_Move_Item* item : padded) keys.push_back(item->shipment);
  Bound_Values bind;
  const std::string set = move_writes(session_id, move, request, padded, bind);
  const std::string where = In_List_Condition("DS_SHIPMENT", "SHIP", keys, bind) +
                            move_conditions(move, request, bind) + seen_condition(chunk, places, bind);
  TStringList lines = {"Update &DS_SHIPMENT_TBL Set " + set, "Where " + where};
  if (alone) {
    // The count goes in as text: "+ 0" makes it a number on both engines.
    lines.push_back("And (Select Count(*) From &DS_SHIPMENT_TBL Where " + where + ") = :CHUNK_ROWS + 0");
    bind.emplace_back("CHUNK_ROWS", std::to_string(chunk.size()));
  }
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id, std::move(lines), bind); rc != 0) return rc;
  const long long moved = query.Rows_Affected();
  if (moved == static_cast<long long>(chunk.size())) return 0;
  if (moved == 0 && alone) {
    if (const int rc = first_refusal(session_id, move, request, chunk, refusal); rc != 0) return rc;
    // Every row qualifies now: another station changed one meanwhile.
    refusal = {kErr_Rec_Changed, chunk.front()->shipment, std::string()};
    return kErr_Rec_Changed;
  }
  // Another station moved one of them while the update ran.
  refusal = {kErr_Rec_Changed, chunk.front()->shipment, std::string()};
  std::unordered_map<std::string, Ship_Row> rows;
  if (read_rows(session_id, chunk, rows) == 0)
    for (const Ship_Move_Item* item : chunk) {
      const auto found = rows.find(item->shipment);
      if (found == rows.end() || found->second.status != move.to) {
        refusal.shipment = item->shipment;
        refusal.shipment_status = found != rows.end() ? found->second.status : std::string();
        break;
      }
    }
  return kErr_Rec_Changed;
}

int run_move(const std::string& session_id, const Ship_Move_Request& request, const std::vector<Ship_Move_Item>& items,
             Ship_Refusal& refusal) {
  const Ship_Step_Def& def = Ship_Step_Of(request.step);
  const Ship_Move& move = request.undo ? def.undo : def.apply;
  if (!move.exists) return kErr_Rollback;
  if (items.empty()) return kErr_Grid_Empty;
  std::unordered_set<std::string> seen;
  for (const Ship_Move_Item& item : items)
    if (!seen.insert(item.shipment).second) {
      refusal = {kErr_Duplicated_Data, item.shipment, std::string()};
      return kErr_Duplicated_Data;
    }
  // The list goes in twice (the update's rows and their count), four times
  // more in the packing Cases and four in a Case of read statuses, with the
  // status list, the flags and the written columns beside it.
  const std::size_t per_statement = std::min<std::size_t>(
      kIn_List_Size, Values_Per_Statement(session_id, 2 + (move.packing ? 4 : 0) + 4, 24));
  const bool alone = writes_alone(session_id);
  for (std::size_t at = 0; at < items.size(); at += per_statement) {
    std::vector<const Ship_Move_Item*> chunk;
    for (std::size_t i = at; i < std::min(items.size(), at + per_statement); ++i) chunk.push_back(&items[i]);
    if (const int rc = move_chunk(session_id, move, request, chunk, padded_size(chunk.size(), per_statement), alone,
                                   refusal);
        rc != 0)
      return rc;
  }
  return 0;
}

}  // namespace

const std::vector<Ship_Step_Def>& Ship_Step_Table() {
  static const std::vector<Ship_Step_Def> table = make_table();
  return table;
}

const Ship_Step_Def& Ship_Step_Of(Ship_Step step) {
  const std::vector<Ship_Step_Def>& table = Ship_Step_Table();
  return table[static_cast<std::size_t>(step)];
}

int Shipment_Status_Message(int status) {
  switch (status) {
    case 1: return kDS_Shipment_Reviewed;
    case 2: return kDS_Shipment_Counted;
    case 3: return kDS_Shipment_Delivered;
    case 4: return kDS_Shipment_Paid;
    default: return 0;
  }
}

int Shipment_Status_Message(const std::string& status) {
  const std::string code = Trim_Text(status);
  return code.size() == 1 && code[0] >= '1' && code[0] <= '4' ? Shipment_Status_Message(code[0] - '0') : 0;
}

std::string Ship_Refusal_Text(const Ship_Refusal& refusal) {
  std::string text = Get_Message_Lang_Text(Main_Data().Current_Language, refusal.status);
  if (text.empty()) text = std::to_string(refusal.status);
  if (!refusal.shipment.empty()) text += " : " + refusal.shipment;
  if (!refusal.shipment_status.empty()) text += " (" + refusal.shipment_status + ")";
  return text;
}

int move_shipments(const std::string& session_id, const Ship_Move_Request& request,
                   const std::vector<Ship_Move_Item>& items, Ship_Refusal* refused) {
  Ship_Refusal refusal;
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) rc = run_move(session_id, request, items, refusal);
  if (rc != 0) {
    if (refusal.status == 0) refusal.status = rc;
    Set_Session_Error_No(session_id, rc);
  }
  const int ended = End_Session_Trans(session_id);
  if (refused != nullptr) *refused = rc != 0 ? refusal : Ship_Refusal{};
  return rc != 0 ? rc : ended;
}

std::vector<Ship_Move_Item> Resaved_Ship_Items(const std::vector<std::string>& stored,
                                               const std::vector<Ship_Move_Item>& listed) {
  std::unordered_set<std::string> kept;
  for (const std::string& code : stored) kept.insert(Trim_Text(code));
  std::vector<Ship_Move_Item> now;
  for (const Ship_Move_Item& item : listed) {
    Ship_Move_Item moved = item;
    moved.shipment = Trim_Text(item.shipment);
    if (moved.shipment.empty()) continue;
    if (kept.count(moved.shipment) != 0) moved.seen.clear();
    now.push_back(std::move(moved));
  }
  return now;
}

int Set_Shipment_Paid(const std::string& session_id, const std::string& shipment, const std::string& paid) {
  Ship_Move_Request request;
  request.step = Ship_Step::collect;
  request.undo = paid != "1";
  request.check_receiver = false;
  return move_shipments(session_id, request, {{shipment, "", "", ""}});
}

}  // namespace vdo
