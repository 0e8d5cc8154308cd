// The compensation of a shipment's short and damaged items: a list of rows,
// each an item and a quantity against the credit invoice ("CR") or the
// sales issue voucher ("SL_IS_SLO_O") that issued it, taken back off the
// issued quantities (so the items can be issued again), the damaged part
// booked out of the default store on a damage voucher (damage_vou.h), and
// the shipment's weights and totals recomputed. Undoing it (`foDelete`)
// puts the quantities back and deletes the damage voucher.
//
// Compensation rows: an `O_Data_Table` with the text columns
// ITEM_DOC_TYPE ("CR" or "SL_IS_SLO_O"), DOC_ID (invoice), ST_DOC_ID
// (voucher), ITEM_ID, DS_SHIPMENT (the compensation document's number,
// written on the damage voucher), ITEM_ISSUE_TYPE ("0" shortage, "1"
// damage) and the number column QTY (`Init_Compensation_Rows`). A row
// whose document number is a null value (core/text.h) is skipped.
//
// What one row does:
//   invoice row    the invoice's lines of the item (every gift type, in
//                  line order) with their issuing stock lines (matched by
//                  item and gift type, in voucher order: VOU_ID, COUNTER).
//                  Save lowers the stock lines by the part of the
//                  quantity each still holds, in that order, and each
//                  invoice line's ST_QTY by the total taken from its stock
//                  lines; a line gives no more than its DLV_QTY (issued
//                  less what returns' receipts brought back, refreshed
//                  first): goods that came back are not taken back twice.
//                  What is left after the last line is dropped.
//                  Undo raises each invoice line's ST_QTY up to its QTY and
//                  its first stock line by the same amount, the rest
//                  carried to the next line and then dropped. ST_QTY so
//                  moves with the sum of its stock lines.
//   voucher row    the voucher's lines of the item (COUNTER order): save
//                  lowers each by what it holds, in order, the rest
//                  dropped; undo puts the whole quantity back on the first
//                  line. Invoice lines are not written.
// Every change is one statement (`SET QTY = QTY - ? ... AND QTY >= ?`) with
// its row count checked: a row that moved under the routine fails it with
// kErr_No_Data (-1225). Then DLV_QTY of every touched credit invoice is
// recomputed (`Update_Invs_Dlv_Qty`; nothing run for none).
//
// Everything runs inside the caller's session transaction; the first
// failure is returned, marks the session's error number (so the caller's
// transaction rolls back whole) and stops the routine. Nothing shows a
// message; every value is bound; quantities are decimals.
#pragma once

#include <functional>
#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/enums.h"
#include "core/lines.h"

namespace vdo {

// Compensation kinds (ITEM_ISSUE_TYPE).
inline constexpr int kCompensate_Shortage = 0;
inline constexpr int kCompensate_Damage = 1;
// "Item Qty is more than qty in invoice": a compensated quantity above
// what was issued.
inline constexpr int kST_Item_Qty_Above_Invoice = 1029;
// Document kinds (ITEM_DOC_TYPE).
inline constexpr const char* kCompensate_Invoice_Doc = "CR";

// Empties the table and gives it the compensation rows' columns.
void Init_Compensation_Rows(O_Data_Table& rows);
// Appends a row; the number of the new row.
int Add_Compensation_Row(O_Data_Table& rows, const std::string& doc_type, const std::string& doc_id,
                         const std::string& st_doc_id, const std::string& item_id, Decimal qty, int issue_type,
                         const std::string& ds_shipment);

// The entry point: `Apply_Compensation_Rows`, then, on 0, `foSave` writes
// the damage voucher (`Save_Damage_Voucher`) and any other operation
// deletes it (`Delete_Damage_Voucher`). The first failing step's status.
int Compensate_Shipment_Items(const std::string& session_id, const std::string& store_id, O_Data_Table& rows,
                              T_Form_Operation operation, std::string& damage_vou_id);
// A stored compensation saved again: its stored rows undone, then the new
// rows applied and the damage voucher rewritten, as one compensation.
int Recompensate_Shipment_Items(const std::string& session_id, const std::string& store_id,
                                O_Data_Table& stored_rows, O_Data_Table& rows, std::string& damage_vou_id);

// Every row in table order (see the header comment), then the touched
// invoices' DLV_QTY. The first failure's status (the refresh still runs
// for the invoices touched before it).
int Apply_Compensation_Rows(const std::string& session_id, O_Data_Table& rows, T_Form_Operation operation);
int Compensate_Inv_Item(const std::string& session_id, const std::string& inv_id, const std::string& item_id,
                        Decimal qty, T_Form_Operation operation, TStringList& touched);
int Compensate_Issue_Vou_Item(const std::string& session_id, const std::string& vou_id, const std::string& item_id,
                              Decimal qty, T_Form_Operation operation, TStringList& touched);
// `Update_Invs_Dlv_Qty` of the touched invoices of the type; 0 for none.
int Refresh_Compensated_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type,
                                    const TStringList& touched);

// The damage rows (ITEM_ISSUE_TYPE 1) as the lines of the damage voucher
// `damage_vou_id` (a new one, numbered, when empty; a stored one loses its
// lines first), from the store, dated today, its DS_SHIPMENT from the
// first row. Without damage rows nothing is saved: a stored voucher keeps
// its header without lines and its number. 0, or the save's status.
int Save_Damage_Voucher(const std::string& session_id, const std::string& store_id, O_Data_Table& rows,
                        std::string& damage_vou_id);
// Deletes the voucher with its lines; 0 for an empty id.
int Delete_Damage_Voucher(const std::string& session_id, const std::string& damage_vou_id);

// Weights and totals of one shipment after a compensation: its credit
// invoices' weights (`invoices`), its issue vouchers' weights (`vouchers`),
// then `Update_Shipment_Totals`; the first failure's status.
int Recalc_Shipment_Weights(const std::string& session_id, const std::string& shipment, bool invoices,
                            bool vouchers);

// The stored rows of a compensation document (DS_COMPENSATE_DETAIL_TBL,
// COUNTER order) as compensation rows. 0, or the read's status.
int Load_Compensation_Rows(const std::string& session_id, const std::string& compensate_id, O_Data_Table& rows);

// Declares the columns of DS_COMPENSATE_TBL and DS_COMPENSATE_DETAIL_TBL.
void Register_Compensation_Schema();

// Test seam: called before the damage voucher is written; a non-zero
// answer fails the save with that status.
void Set_Damage_Voucher_Seam(std::function<int()> seam);

}  // namespace vdo
