// The shipment record (DS_SHIPMENT_TBL, one row per waybill): the routines
// that keep its derived columns right and the small record operations the
// shipment, invoice, delivery and print screens call.
//
// A shipment gathers the credit invoices and credit returns (and its
// expense invoice and that invoice's return) whose DS_SHIPMENT in
// AR_INV_TBL names it, the sales issue vouchers whose DS_SHIPMENT in
// ST_TRANS_HEADERS_TBL names it, and the distributor payments
// (DS_PAY_FOR_DISTR_TBL.PAID_AMOUNT, "deserved") and bonus deductions
// (DS_DISTR_BONUS_DEDUCT_TBL.NET_VAL, "calculated") set off against it.
// Derived columns, recomputed by `Update_Shipment_Totals` after every change
// of its documents:
//   SHIP_TOTAL_WEIGHT   Σ INV_WEIGHT x VOU_SIGN of its live documents
//   ACTUAL_WEIGHT       Σ INST_AMOUNT x VOU_SIGN (the issued weight)
//   WEIGHT_PRICE        shipping price of SHIP_TOTAL_WEIGHT (ship_price.h)
//   INVOICES_TOTAL      Σ INV_NET_AFTER_TAX of documents with VOU_SIGN >= 1
//   RETURN_TOTAL        Σ INV_NET_AFTER_TAX of the others (not negated)
//   DEDUCT_TOTAL        deserved + calculated
//   SHIPMENT_AMOUNT     INVOICES_TOTAL - RETURN_TOTAL - DEDUCT_TOTAL
// A live document has VOID below "1" or null. Sums are decimals (six
// places), never binary floating point. A shipment without live documents
// gets all seven 0 (the price too).
//
// Status codes (SHIPMENT_STATUS) are texts compared as texts: below "2" not
// yet counted (packed), "3" delivered, "4" paid, "6" returned undelivered,
// "9" cancelled, "701" to "705" the branch steps.
//
// Every routine takes the session id first, runs inside the caller's
// transaction (only `Set_Shipment_Printed` opens one level of its own),
// binds every value, and returns 0 or the status of the failing statement
// unless its line says otherwise.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/types.h"

namespace vdo {

class O_Dict;

// ---- Totals

// Recomputes and stores the seven derived columns (see the header comment)
// in one read and one write, whatever the number of documents: the read
// brings the live documents, the deductions and the price rows of the
// shipment's place and company together. A failed read writes nothing and
// returns its status; else the update's status (a shipment without row
// updates nothing: 0).
int Update_Shipment_Totals(const std::string& session_id, const std::string& shipment);

// After a change of deductions, the invoice totals being right: the totals
// come from `fields` when given (the shipment screen's record), else from
// the stored row (a failed read returns its status, writing nothing);
// DEDUCT_TOTAL and SHIPMENT_AMOUNT are recomputed and stored
// (`Update_Shipment_Rec`) and, when `fields` is given, set in it (added
// when missing). The update's status.
int Recalc_Shipment_Amount(const std::string& session_id, const std::string& shipment, O_Flds* fields);

// The shipment's deserved (payments) and calculated (bonus deductions)
// sums, 0 when none; the read's status.
int Get_Shipment_Deductions(const std::string& session_id, const std::string& shipment, Decimal& deserved,
                            Decimal& calculated);
// deserved + calculated (0 when the read fails).
Decimal Get_Shipment_Deduct_Total(const std::string& session_id, const std::string& shipment);

// ---- Record operations

// "1" unless the invoice date plus 7 days is still before the shipment date
// (date texts compared as texts): then the first-language message "the
// invoice is older than the shipment by more than a week" is shown and "0"
// answers. Nothing accepts the older invoice.
T_Logic Confirm_Inv_Date_Vs_Shipment(const std::string& inv_date, const std::string& ship_date);

// The shipment of a live credit invoice ("CR") of that number: its row's
// fields added to `fields` (emptied first) when given, 0; -1106 when the
// invoice is no live credit invoice with a stored shipment; else the read's
// status.
int Get_Credit_Inv_Shipment(const std::string& session_id, const std::string& inv_id, O_Flds* fields);

// The date of the shipment's latest collection receipt (documents of
// DS_SHIPMENT_PAYMENT_TBL rows naming it); "0000-00-00" when none.
std::string Get_Shipment_Pay_Date(const std::string& session_id, const std::string& shipment);

// A new shipment number of the session's dictionary `dict_id`
// (`Next_Branch_Number`); "" for an unknown dictionary.
std::string New_Shipment_Number(const std::string& session_id, const std::string& dict_id);
// Sets the dictionary to number with the station's branch prefix
// (`Branch_Prefix`), a checked length and the user's id (width 4) as
// second prefix (the settings stay on the session's dictionary), then the
// next number of module "SA" as of today; "" when numbering fails or the
// dictionary is null.
std::string Next_Branch_Number(const std::string& session_id, O_Dict* dict);

// Updates the shipment's row with the fields (audit columns added); a
// shipment number that is a null value ("", "0", "-", ...) writes nothing
// and answers 0.
int Update_Shipment_Rec(const std::string& session_id, const std::string& shipment, O_Flds& fields);

// Whether the stored status is below "2"; an unknown shipment reads as an
// empty status: true.
bool Is_Shipment_Not_Counted(const std::string& session_id, const std::string& shipment);

// Marks the shipment printed (DETAILED "P") and writes one S_VALUES_TBL row
// per print (DICT_ID "DS_SHIPMENT_PRINT", DICT_VAL and FLD_VAL the shipment,
// FLD_NAME a new unique id), inside one nesting level of the session's
// transaction: alone it commits or rolls back; inside a caller's
// transaction (batch printing) the caller's end decides. The first failing
// step's status, which also fails the session's transaction.
int Set_Shipment_Printed(const std::string& session_id, const std::string& shipment);

// ---- Other names of these routines used by the shipment documents

inline int Update_Shipment_Fields(const std::string& session_id, const std::string& shipment, O_Flds& fields) {
  return Update_Shipment_Rec(session_id, shipment, fields);
}
inline int Update_Shipment_Amount(const std::string& session_id, const std::string& shipment, O_Flds* fields) {
  return Recalc_Shipment_Amount(session_id, shipment, fields);
}
inline int Mark_Shipment_Printed(const std::string& session_id, const std::string& shipment) {
  return Set_Shipment_Printed(session_id, shipment);
}
inline bool Shipment_Not_Counted(const std::string& session_id, const std::string& shipment) {
  return Is_Shipment_Not_Counted(session_id, shipment);
}
inline std::string Get_SA_Dict_Next_Number(const std::string& session_id, const std::string& dict_id) {
  return New_Shipment_Number(session_id, dict_id);
}

}  // namespace vdo
