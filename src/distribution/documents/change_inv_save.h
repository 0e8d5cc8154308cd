// The four documents of an item exchange, written and deleted together
// inside the caller's session transaction (the exchange screen's save or
// delete):
//
//   write 1  the return invoice ("RC" for a cash original, "RD" for a
//            credit one; ORG_INV_ID the original) of the returned rows;
//   write 2  its stock receipt voucher ("SL_RC_SLI_I", ST_IN_SAL_VOU_ID)
//            of the returned rows whose ST_QTY is above 0;
//   write 3  the new invoice of the original's type of the new rows;
//   write 4  its stock issue voucher ("SL_IS_SLO_O", ST_OUT_SAL_VOU_ID)
//            of the new rows whose ST_QTY is above 0;
//   then     HOLD_PAY "1" on the original invoice.
//
// Every document is built from the exchange's confirmed rows (the item
// grids, change_inv.h), the same rows whose BP the save compares (20030),
// so the check and the documents agree. A side without rows writes no
// invoice; an invoice without stock rows gets no voucher.
//
// Invoice header: DISTR_ID, STORE_ID, SL_LOC_ID, DOC_DATE the exchange's;
// VE_DATE the exchange date (or `ret_ve_date`) on the return, the original's on the new
// invoice; NET_VAL = TOTAL_VAL = the lines' NET_TOTAL (a returned line's is
// its net price x QTY); TOTAL_BP, TOTAL_BV, INV_WEIGHT and INST_AMOUNT the
// side's totals (Calc_Change_Totals); the shipment, its company and place
// and the requester the exchange's; HOLD_PAY "1"; VOID_PAY "1" on the
// return only, when the exchange's shipment differs from the original's.
// The invoice class numbers the invoice and adds sign, period, tax and
// non-stock total (distribution/invoices/inv_voucher.h).
//
// Every routine returns 0 or the first failing status; a failure marks the
// session's error number (when not yet set), so the caller's transaction
// rolls back whole: all four documents or none. Nothing shows a message;
// every value is bound; amounts and quantities are decimals.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/documents/change_inv.h"

namespace vdo {

class TC_SA_Params;

// "Nigative Total is not allowed": the new BP below the returned BP.
inline constexpr int kDS_Negative_Total = 20030;

// The exchange as its documents need it.
struct Change_Inv_Docs {
  std::string module_id = "SA";
  const TC_SA_Params* params = nullptr;  // the invoices' parameters; null: the process-wide ones
  std::string org_type, org_inv_id;      // the original invoice ("CA" or "CR")
  std::string org_ve_date;               // its offer-calculation date
  std::string ret_ve_date;               // the return's offer date; empty: the exchange date
  std::string org_shipment;              // its shipment
  std::string doc_date, distr_id, store_id, loc_id;
  std::string ds_shipment, ship_comp, ship_place, requester;
  std::vector<Change_Item_Row> returned, added;
  // The documents' numbers: what was written (empty for a document not
  // written); on delete, what is to go.
  std::string ret_inv_id, ret_st_doc_id, new_inv_id, new_st_doc_id;
};

// 20030 when the new side's BP is below the returned side's, compared
// exactly; else 0.
int Check_Change_BP(const Change_Totals& returned, const Change_Totals& added);

// Each returned row with an item and no item-set row (REL_ID empty), in
// order, against the original invoice's net quantity of its item and gift
// type (sold less already returned, `Calc_Inv_Item_Qtys`), and its ST_QTY
// against what is still out (issued less the returns' ST_QTY). The first
// row above either: -1176 (kErr_Rec_Changed) with `item_text` the
// first-language text naming item, returned and net quantity. 0 (text
// empty), or the read's status.
int Check_Return_Qty(const std::string& session_id, const Change_Inv_Docs& docs, std::string& item_text);

// Writes 1 and 2; 3 and 4; each fills its numbers into `docs`.
int Save_Return_Docs(const std::string& session_id, Change_Inv_Docs& docs);
int Save_New_Docs(const std::string& session_id, Change_Inv_Docs& docs);
// HOLD_PAY "1" on the original invoice; kErr_No_Data when no row matched.
int Hold_Org_Inv(const std::string& session_id, const Change_Inv_Docs& docs);
// The whole save: return side, new side, the hold mark.
int Save_Change_Docs(const std::string& session_id, Change_Inv_Docs& docs);

// After the exchange's rows are written (and after its delete): the
// shipment's totals when the exchange names one (`Update_Shipment_Totals`),
// then DLV_QTY and the returned quantities of the original invoice's lines,
// each one statement over the vouchers and returns.
int Refresh_Change_Inv(const std::string& session_id, const Change_Inv_Docs& docs);

// Each deletes one document named in `docs` with its lines (an invoice
// through its class, which also drops its tax rows and its stock voucher);
// a number that is empty or names nothing is skipped (0).
int Delete_Return_Inv(const std::string& session_id, const Change_Inv_Docs& docs);
int Delete_New_Inv(const std::string& session_id, const Change_Inv_Docs& docs);
int Delete_Receipt_Vou(const std::string& session_id, const Change_Inv_Docs& docs);
int Delete_Issue_Vou(const std::string& session_id, const Change_Inv_Docs& docs);
// The four deletes in that order, then `Refresh_Change_Inv`. The original
// keeps HOLD_PAY "1".
int Delete_Change_Docs(const std::string& session_id, const Change_Inv_Docs& docs);

// Test seam: called before each of the four writes with its number (1 to
// 4, as above); a non-zero answer fails that write with the status.
void Set_Change_Docs_Write_Seam(std::function<int(int write_no)> seam);

}  // namespace vdo
