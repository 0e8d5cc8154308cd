// Moving documents into and out of a shipment, and voiding and restoring a
// shipment.
//
// A shipment holds the credit invoices ("CR") and credit returns ("RD") of
// AR_INV_TBL and the sales issue vouchers ("SL_IS_SLO_O") of
// ST_TRANS_HEADERS_TBL whose DS_SHIPMENT names it. A document is moved by
// one statement of its own, every value bound, that states where the
// caller saw it:
//
//   Update <table> Set DS_SHIPMENT = <to>, ... Where <type> = ? And <key> = ?
//     And <its DS_SHIPMENT is still `from`, or empty when `from` is>
//     And <`from` is empty, or its status is still below the kind's limit>
//
// The limit is "2" (not yet counted) for invoices and vouchers and "3"
// (not yet delivered) for returns. A document that another station moved
// meanwhile, or whose shipment it counted or delivered meanwhile, matches
// no row: the move answers -1176 ("changed by another user") and writes
// nothing. Every routine runs in the caller's transaction; a refusal or a
// failed statement also sets the session's error number, so the caller's
// transaction rolls back whole.
//
// Voiding and restoring are the status machine's steps (shipment_moves.h):
// a void writes VOID "1", status "9", VOID_DATE and the fee return's
// number; a restore VOID "0", VOID_DATE and no return number, the status
// left as it is.
#pragma once

#include <string>

namespace vdo {

enum class Ship_Doc_Kind { invoice, ret, voucher };

// The shipment documents are moved into, with what an invoice or return
// takes from it (a voucher takes the shipment alone).
struct Ship_Doc_Target {
  std::string shipment;
  std::string comp, place;  // DS_SHIPMENT_COMP, DS_SHIPMENT_PLACE
  std::string requester;    // DISTR_REQUESTER: the shipment's distributor
};

// One document as the caller listed it: its number, the shipment it named
// then ("" none) and, for an invoice moved in, its guide weight (a number
// text; empty: GUID_WEIGHT not written).
struct Ship_Doc_Move {
  std::string doc_id;
  std::string from;
  std::string guid_weight;
};

// The status below which a document may leave its shipment: "2", or "3"
// for returns.
const char* Ship_Doc_Status_Limit(Ship_Doc_Kind kind);

// Moves the document into the target (see the header comment). 0; -1176
// when no row matched; else the statement's status.
int Attach_Ship_Doc(const std::string& session_id, Ship_Doc_Kind kind, const Ship_Doc_Target& target,
                    const Ship_Doc_Move& doc);

// Takes the document out of its shipment (DS_SHIPMENT empty), on the same
// conditions. 0; -1176; else the statement's status.
int Detach_Ship_Doc(const std::string& session_id, Ship_Doc_Kind kind, const Ship_Doc_Move& doc);

// Stores the shipment's expense invoice number (SHIP_AMOUNT_INV_ID) while
// the shipment is still not counted (status below "2"). 0; -1176 when the
// shipment is counted, moved on or gone; else the statement's status.
int Set_Shipment_Expense_Inv_Id(const std::string& session_id, const std::string& shipment,
                                const std::string& inv_id);

// The void step for the shipment, dated `void_date`, with the number of the
// return of its shipping fee ("" none). 0 or the move's refusal (20045 a
// shipment void already, -1109 held, the status message of a status the
// step does not take, -1176 moved meanwhile).
int Void_Shipment(const std::string& session_id, const std::string& shipment, const std::string& void_date,
                  const std::string& ret_inv_id);

// The restore step: VOID "0", VOID_DATE := `date`, no return number. 0 or
// the move's refusal (-1108 a shipment that is not void).
int Restore_Shipment(const std::string& session_id, const std::string& shipment, const std::string& date);

}  // namespace vdo
