// The goods of shipments: the net item list of one shipment (what to pack,
// print, review or deliver), the program items each of many shipments
// carries, and the items of one delivery run.
//
// A shipment's goods are the lines of its live invoices of the sale type
// ("CA" for cash, "CR" otherwise) and of its returns ("RC" / "RD") dated on
// the shipment's own DOC_DATE and not payment-voided (VOID_PAY below "1" or
// null), signed by VOU_SIGN, plus the lines of its unlocked sales issue
// vouchers ("SL_IS_SLO_O", NO_MODIFY below "1" or null). A return dated
// another day stays out of the lists (it still counts in the money).
//
// Each list is one statement (a grouped union in the from clause); every
// value is bound, the shipment and item lists as In lists of bound values
// (distribution/shipments/bound_lists.h). Loads replace the caller's
// table's columns and rows; their status is the read's.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// The program items' gift type on invoice lines (GIFT_TYPE) and stock
// lines (RATIO).
inline constexpr int kProgram_Gift_Type = 8;
// The item that keeps the program-item list valid when no item is set.
inline constexpr const char* kNo_Program_Item = "XXXX";

// One row per item, by ITEM_ID: ITEM_ID, QTY (to ship: Σ ST_QTY x VOU_SIGN
// of the invoice lines plus Σ QTY of the voucher lines), INV_QTY (Σ QTY x
// VOU_SIGN of the invoice lines), aname, LNAME, SHELF_NO, BIN_LOC,
// S_SERIAL (the largest line serial), BAR_CODE_ID, ITEM_TYPE. `cash` "1"
// takes the cash types; `all_types` "0" only stock items (ITEM_TYPE "0");
// `keep_zero` "0" leaves out items whose invoice lines or voucher lines net
// to 0 and items whose total is not above 0, "1" keeps every item.
int Load_Shipment_Items(const std::string& session_id, const std::string& shipment, T_Logic cash,
                        T_Logic all_types, T_Logic keep_zero, O_Data_Table& table);
// With keep zero "0" / "1".
int Get_Shipment_Items(const std::string& session_id, const std::string& shipment, T_Logic cash, T_Logic all_types,
                       O_Data_Table& table);
int Get_Shipment_Items_All(const std::string& session_id, const std::string& shipment, T_Logic cash,
                           T_Logic all_types, O_Data_Table& table);
inline int Get_Shipment_Net_Items(const std::string& session_id, const std::string& shipment, T_Logic cash,
                                  T_Logic all_types, O_Data_Table& table) {
  return Get_Shipment_Items(session_id, shipment, cash, all_types, table);
}

// How many of each program item (DS_PROGRAM_ITEM .. DS_PROGRAM_ITEM4 of the
// process-wide parameter object) each listed shipment carries: the table
// gets the columns DS_SHIPMENT, ITEM_ID1, QTY1 .. ITEM_ID4, QTY4 and one row
// per shipment that has any, in shipment order. Program lines are invoice
// lines of gift type "8" on live documents of any type (ST_QTY) and stock
// lines of RATIO 8 of any voucher (QTY); quantities are not signed. Two
// parameters naming one item count it in both columns. One statement for
// as many shipments as the engine binds at once (several only beyond). An
// empty list: 0, columns only.
int Get_Program_Item_Counts(const std::string& session_id, const TStringList& shipments, O_Data_Table& table);

// The items delivered by the delivery run (the shipments of the "DLV"
// document `run` of DS_SHIPMENT_TRANS_TBL and its detail rows), per
// shipment, distributor and stock item (ITEM_TYPE "0"): DS_SHIPMENT,
// DISTR_ID, ITEM_ID, QTY, ITEM_ANAME, ITEM_LNAME (the short names),
// S_SERIAL, ITEM_TYPE, PR_PART_NO, by ITEM_ID. Credit invoices and the
// credit returns of the list rule, netting to a quantity other than 0, and
// unlocked issue vouchers (distributor CUS_VEN_ID). `condition` (the
// caller's neutral SQL on A, the lines, and B, the headers; none when
// blank) is added to both parts.
int Get_Dlv_Trans_Items(const std::string& session_id, const std::string& run, const std::string& condition,
                        O_Data_Table& table);

}  // namespace vdo
