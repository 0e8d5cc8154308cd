// The weights of a shipment's documents: stored on the documents, read back
// per document and summed, and the check of the shipment's actual weight.
//
// Weights are kilograms: the item's ITEM_WEIGHT (ST_ITEM_TBL, per unit)
// times a quantity. Stored as
//   AR_INV_TBL.INV_WEIGHT            Σ line QTY x weight of a credit invoice
//                                    ("CR"; the invoiced weight)
//   AR_INV_TBL.INST_AMOUNT           Σ line ST_QTY x weight (issued weight)
//   ST_TRANS_HEADERS_TBL.LABOR       Σ line QTY x weight of a sales issue
//                                    voucher ("SL_IS_SLO_O")
// Invoice lines are SA_INVOICES_ITEMS_TBL rows of their header (DOC_ID,
// DOC_TYPE = FLAG_TYPE); voucher lines ST_TRANS_DETAILS_TBL rows of theirs
// (VOU_ID, TRANS_TYPE). A live invoice has VOID below "1" or null; a voucher
// with NO_MODIFY "1" or above is locked and left out of the issue weights.
// A document without lines, or whose items have no weight, weighs 0.
//
// The updates are one statement each in the update-with-from form, which
// the query layer writes for each engine. Loads fill a caller's table
// (columns and rows replaced); their status is the read's. Sums read back
// are decimals. Every value is bound.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/types.h"

namespace vdo {

// INV_WEIGHT and INST_AMOUNT of the live credit invoices of the shipment,
// or, with an empty shipment, of the invoice of that number. Returns are
// not touched. The statement's status.
int Update_Credit_Inv_Weights(const std::string& session_id, const std::string& shipment, const std::string& inv_id);
int Update_Shipment_Inv_Weights(const std::string& session_id, const std::string& shipment);

// LABOR of the shipment's sales issue vouchers, or, with an empty shipment,
// of the voucher of that number (locked ones too). The statement's status.
int Update_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment, const std::string& vou_id);
int Update_Shipment_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment);

// Per live document of the flag type: FLAG_TYPE, DOC_ID, TOTAL_WEIGHT (QTY)
// and TOTAL_NET_WEIGHT (ST_QTY), in document order.
int Load_Shipment_Inv_Weights(const std::string& session_id, const std::string& shipment, const std::string& flag_type,
                              O_Data_Table& table);
// Σ TOTAL_NET_WEIGHT of those documents; 0 for none or a failed read.
Decimal Get_Shipment_Net_Weight(const std::string& session_id, const std::string& shipment,
                                const std::string& flag_type);

// The shipment's voucher lines' weight as issued (-VOU_SIGN x QTY x
// weight: issue lines count positive): per voucher (VOU_ID, TOTAL_WEIGHT,
// in voucher order) when `per_voucher_all` is "0", else one row
// TOTAL_WEIGHT; `condition` (the caller's neutral SQL on A, the lines, and
// B, the headers; none when blank) is added.
int Load_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment, T_Logic per_voucher_all,
                           const std::string& condition, O_Data_Table& table);
// Per unlocked sales issue voucher of the shipment: VOU_ID, TOTAL_WEIGHT.
int Load_Shipment_Issue_Weights(const std::string& session_id, const std::string& shipment, O_Data_Table& table);
// Σ TOTAL_WEIGHT of those vouchers; 0 for none or a failed read.
Decimal Get_Shipment_Issue_Weight(const std::string& session_id, const std::string& shipment);

// Stores ACTUAL_WEIGHT = the issued weight of the live "CR" invoices less
// that of the "RD" returns plus the unlocked issue vouchers' weight, unless
// it equals the stored value to the tenth of a kilogram (both truncated:
// 12.34 and 12.37 are equal, 12.39 and 12.41 are not); a missing shipment
// row reads as 0. 0, or the update's status.
int Check_Shipment_Actual_Weight(const std::string& session_id, const std::string& shipment);

// ---- Other names used by the shipment documents
inline int Update_Shipment_Actual_Weight(const std::string& session_id, const std::string& shipment) {
  return Check_Shipment_Actual_Weight(session_id, shipment);
}
inline int Update_Shipment_Issue_Weights(const std::string& session_id, const std::string& shipment) {
  return Update_Shipment_Stock_Vou_Weights(session_id, shipment);
}

}  // namespace vdo
