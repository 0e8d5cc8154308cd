// The returned-sales stock receipt of one return invoice, as plain
// functions: whether the return already has a stock voucher, the return's
// stock lines a new receipt is filled with, and the receipt's quantities
// recorded on the return's lines (DLV_QTY).
//
// A receipt ("SL_RC_SLI_I", dictionary ST_IN_SAL_VOU_ID, sign +1) names its
// return invoice by TRNSF_TYPE ("RC" or "RD") and ORG_VOU; each line carries
// the gift type of the return line it takes back in RATIO. A saved receipt
// lowers DLV_QTY of the return lines of its item and gift type by the line's
// quantity; a deleted one raises it by the same amount. A re-save first
// gives back what the receipt's lines as stored took (read inside the save's
// transaction), then takes the new quantities, so a quantity never counts
// twice. Each change is one statement adding to or subtracting from the
// column, its row count checked: a line that meets no return line refuses.
//
// Every value is bound; quantities are decimals; no routine shows a
// message.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

// The stock voucher type and numbering dictionary of the receipt.
inline constexpr const char* kSA_Ret_Receipt_Type = "SL_RC_SLI_I";
inline constexpr const char* kSA_Ret_Receipt_Dict = "ST_IN_SAL_VOU_ID";
// "Inv. has Stock Voucher": the return invoice has a stock voucher already.
inline constexpr int kDS_Inv_Has_Stock_Voucher = 20013;

// One stock line of a return invoice, with the invoice's remarks.
struct Ret_Inv_Line {
  std::string item_id;
  int gift_type = 0;
  Decimal qty;
  std::string aremarks, lremarks;
};

// One line of a receipt.
struct Receipt_Line {
  std::string item_id;
  int gift_type = 0;
  Decimal qty;
};

// 0 when no stock voucher of any transaction type names the invoice
// (TRNSF_TYPE = `inv_type`, ORG_VOU = `doc_id`); kDS_Inv_Has_Stock_Voucher
// when one does; else the read's status.
int Check_Ret_Inv_Voucher(const std::string& session_id, const std::string& inv_type, const std::string& doc_id);

// The return invoice's lines of stock items (ITEM_TYPE "0") in COUNTER
// order. 0, or the read's status (`lines` then empty).
int Read_Return_Inv_Lines(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                          std::vector<Ret_Inv_Line>& lines);

// `flag` 1 (save): DLV_QTY − QTY on the return lines of each line's item
// and gift type; 0 (delete, or giving back before a re-save): DLV_QTY + QTY.
// One statement per line, in order; the first that fails stops: its status,
// or kErr_No_Data (-1225) when it met no return line.
int Update_Ret_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                           const std::vector<Receipt_Line>& lines, int flag);

// DLV_QTY of the lines of the invoice the return gives back goods of (its
// ORG_INV_ID; CA for an RC return, CR for RD) recomputed from that
// invoice's issue vouchers less what the receipts of its live returns
// brought back, this receipt's save or delete counted: run after the
// receipt's lines and the return's DLV_QTY are written. 0 when the return
// names no source invoice; else the first failing status.
int Refresh_Ret_Source_Dlv_Qty(const std::string& session_id, const std::string& inv_type,
                               const std::string& doc_id);

// A stock voucher as stored: the document it names (TRNSF_TYPE, ORG_VOU),
// its distributor (CUS_VEN_ID) and its lines (item, RATIO, QTY) in COUNTER
// order.
struct Stored_Voucher {
  std::string inv_type, doc_id, distr_id;
  std::vector<Receipt_Line> lines;
};
// The stored voucher `trans_type`;`vou_id`, read in the caller's
// transaction. 0 (`voucher` empty when it is not stored), or the read's
// status.
int Read_Stored_Voucher(const std::string& session_id, const std::string& trans_type, const std::string& vou_id,
                        Stored_Voucher& voucher);

}  // namespace vdo
