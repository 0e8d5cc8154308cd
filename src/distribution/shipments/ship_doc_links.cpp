// Moving documents between shipments; voiding and restoring (see
// ship_doc_links.h).
#include "distribution/shipments/ship_doc_links.h"

#include "core/date_text.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {
namespace {

// Moves one invoice, return or voucher between shipments with a single conditional update, and
// passes void and restore on to the shipment status machine. Attach and detach build the Set text
// with its bound values, and move_doc adds the stamps, the row's key and the tests on the old
// shipment. The database checks and writes in one statement, so no separate read can go stale. The
// count of affected rows then tells success from a document or shipment that changed meanwhile.
struct Doc_Table {
  const char* table;
  const char* type_column;
  const char* type;
  const char* key;
};

// The type column is part of the key: invoices and returns share AR_INV_TBL and DOC_ID, so "CR" or
// "RD" keeps a move of one kind from touching the other. A voucher leaves the switch and takes the
// final return.
Doc_Table doc_table(Ship_Doc_Kind kind) {
  switch (kind) {
    case Ship_Doc_Kind::invoice: return {"AR_INV_TBL", "FLAG_TYPE", "CR", "DOC_ID"};
    case Ship_Doc_Kind::ret: return {"AR_INV_TBL", "FLAG_TYPE", "RD", "DOC_ID"};
    case Ship_Doc_Kind::voucher: break;
  }
  return {"ST_TRANS_HEADERS_TBL", "TRANS_TYPE", "SL_IS_SLO_O", "VOU_ID"};
}

// The failure also fails the caller's transaction.
int failed(const std::string& session_id, int rc) {
  // A result of 0 passes through without touching the session, so each exit can be wrapped in this
  // call.
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

// One document's statement: `sets` (with their values in `bind`) on the
// row of the document as the caller saw it.
int move_doc(const std::string& session_id, Ship_Doc_Kind kind, const Ship_Doc_Move& doc, std::string sets,
             Bound_Values bind) {
  const Doc_Table t = doc_table(kind);
  sets += ", LAST_DATE = :LAST_DATE, LAST_USER = :LAST_USER";
  bind.emplace_back("LAST_DATE", Today_Text());
  bind.emplace_back("LAST_USER", Get_Session_User_Id(session_id));
  bind.emplace_back("DOC_TYPE", t.type);
  bind.emplace_back("DOC_ID", Trim_Text(doc.doc_id));
  TStringList lines = {std::string("Update &") + t.table + " Set " + sets,
                       std::string("Where ") + t.type_column + " = :DOC_TYPE And " + t.key + " = :DOC_ID"};
  const std::string from = Trim_Text(doc.from);
  // No old shipment may be stored as null or as empty text, and an equality test never matches
  // null, so both forms are asked for. There is no shipment whose status could be tested in this
  // case.
  if (from.empty()) {
    lines.push_back("And (DS_SHIPMENT Is Null Or DS_SHIPMENT = :NO_SHIPMENT)");
    bind.emplace_back("NO_SHIPMENT", "");
  } else {
    lines.push_back("And DS_SHIPMENT = :FROM_SHIPMENT");
    lines.push_back("And Exists (Select S.DS_SHIPMENT From &DS_SHIPMENT_TBL S");
    lines.push_back("  Where S.DS_SHIPMENT = :FROM_SHIPMENT_2");
    // Statuses compare as text. With the limit "2", a shipment at "1" or null lets the document
    // go, while "2", "3" and the void status "9" hold it. Null needs its own test because a
    // comparison with null is not true.
    lines.push_back("  And (S.SHIPMENT_STATUS < :STATUS_LIMIT Or S.SHIPMENT_STATUS Is Null))");
    bind.emplace_back("FROM_SHIPMENT", from);
    bind.emplace_back("FROM_SHIPMENT_2", from);
    bind.emplace_back("STATUS_LIMIT", Ship_Doc_Status_Limit(kind));
  }
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id, lines, bind); rc != 0) return failed(session_id, rc);
  // Exactly one row must have changed. A statement that ran without error but matched nothing is
  // still a refusal.
  return failed(session_id, query.Rows_Affected() == 1 ? 0 : kErr_Rec_Changed);
}

}  // namespace

const char* Ship_Doc_Status_Limit(Ship_Doc_Kind kind) { return kind == Ship_Doc_Kind::ret ? "3" : "2"; }

int Attach_Ship_Doc(const std::string& session_id, Ship_Doc_Kind kind, const Ship_Doc_Target& target,
                    const Ship_Doc_Move& doc) {
  std::string sets = "DS_SHIPMENT = :TO_SHIPMENT";
  Bound_Values bind = {{"TO_SHIPMENT", Trim_Text(target.shipment)}};
  if (kind != Ship_Doc_Kind::voucher) {
    sets += ", DS_SHIPMENT_COMP = :TO_COMP, DS_SHIPMENT_PLACE = :TO_PLACE, DISTR_REQUESTER = :TO_REQUESTER";
    bind.emplace_back("TO_COMP", target.comp);
    bind.emplace_back("TO_PLACE", target.place);
    bind.emplace_back("TO_REQUESTER", target.requester);
  }
  // The weight is written for invoices alone, and a blank one leaves the stored GUID_WEIGHT as it
  // was instead of clearing it.
  if (kind == Ship_Doc_Kind::invoice && !Trim_Text(doc.guid_weight).empty()) {
    sets += ", GUID_WEIGHT = :TO_GUID_WEIGHT";
    bind.emplace_back("TO_GUID_WEIGHT", Trim_Text(doc.guid_weight));
  }
  return move_doc(session_id, kind, doc, std::move(sets), std::move(bind));
}

int Detach_Ship_Doc(const std::string& session_id, Ship_Doc_Kind kind, const Ship_Doc_Move& doc) {
  // Only DS_SHIPMENT is emptied; the place, company and requester that an attach wrote to an
  // invoice or return are not touched.
  return move_doc(session_id, kind, doc, "DS_SHIPMENT = :TO_SHIPMENT", {{"TO_SHIPMENT", ""}});
}

int Set_Shipment_Expense_Inv_Id(const std::string& session_id, const std::string& shipment,
                                const std::string& inv_id) {
  O_Query query;
  const int rc = Exec_Bound_Lines(
      query, session_id,
      {"Update &DS_SHIPMENT_TBL Set SHIP_AMOUNT_INV_ID = :INV_ID, LAST_DATE = :LAST_DATE, LAST_USER = :LAST_USER",
       "Where DS_SHIPMENT = :SHIPMENT And (SHIPMENT_STATUS < :COUNTED Or SHIPMENT_STATUS Is Null)"},
      {{"INV_ID", Trim_Text(inv_id)},
       {"LAST_DATE", Today_Text()},
       {"LAST_USER", Get_Session_User_Id(session_id)},
       {"SHIPMENT", Trim_Text(shipment)},
       {"COUNTED", "2"}});
  if (rc != 0) return failed(session_id, rc);
  // The status test sits in the Where clause, so a shipment counted just before this statement
  // gives 0 rows and the refusal, not a late write.
  return failed(session_id, query.Rows_Affected() == 1 ? 0 : kErr_Rec_Changed);
}

int Void_Shipment(const std::string& session_id, const std::string& shipment, const std::string& void_date,
                  const std::string& ret_inv_id) {
  Ship_Move_Request request;
  request.step = Ship_Step::void_shipment;
  request.date = void_date;
  request.ret_inv_id = ret_inv_id;
  // A list of one shipment, with the other members of its move item left empty. The result is
  // returned as it comes, without passing through failed().
  return move_shipments(session_id, request, {{shipment, "", "", ""}});
}

int Restore_Shipment(const std::string& session_id, const std::string& shipment, const std::string& date) {
  Ship_Move_Request request;
  request.step = Ship_Step::restore;
  request.date = date;
  return move_shipments(session_id, request, {{shipment, "", "", ""}});
}

}  // namespace vdo
