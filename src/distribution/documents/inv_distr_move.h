// Moving a cash or credit invoice entered under the wrong distributor to
// the right one, with everything that names him because of it:
//
//   - the invoice's AR_INV_TBL row (DISTR_ID);
//   - its return invoices (FLAG_TYPE "RC" for a "CA" invoice, "RD" for any
//     other type, ORG_INV_ID the invoice number) and their stock vouchers
//     (CUS_VEN_ID of the ST_Trans_Headers_Tbl rows whose TRNSF_TYPE and
//     ORG_VOU name the return); returns of returns are not followed;
//   - the invoice's own stock vouchers (TRNSF_TYPE;ORG_VOU = the invoice);
//   - when the invoice was exchanged, its first DS_CHANGE_INV_TBL row (in
//     DS_CHANGE_INV order) and the exchange's new invoice, moved by the same
//     rules in turn, down the chain.
// Each moved invoice leaves one DS_ISSUE_DEL_TBL row (REC_OWNER "3": a new
// TRANS_CODE, COUNTER "0001", ITEM_ID the new distributor, DISTR_ID and
// VOU_DATE the distributor and date of the invoice the run was started on,
// INV_TYPE and INV_ID the moved invoice).
//
// A run is refused before anything is written when the invoice type is not
// "CA" or "CR", the number is empty (kErr_Empty_Key_Control), the new
// distributor is empty (kDS_Invalid_Distr_Id), the invoice does not exist
// (kErr_Code_Not_In_Master) or already belongs to the new distributor
// (kDS_Same_Distr). The chain is followed with a set of the invoices moved
// so far: an exchange that leads back to one of them ends the chain, so a
// chain made circular moves each invoice once.
//
// Every step runs only while the ones before returned 0, and the first
// failure is returned: the caller's session transaction then rolls the
// whole run back, the invoices moved earlier in the chain included. An
// invoice row or a return row that matches nothing (gone meanwhile) is
// kErr_No_Data; stock vouchers and exchanges are optional. Every value is
// bound; no routine shows a message.
#pragma once

#include <set>
#include <string>

namespace vdo {

// "The new distributor is the invoice's distributor".
inline constexpr int kDS_Same_Distr = 20092;
// The owner of the move log rows in DS_ISSUE_DEL_TBL.
inline constexpr const char* kDistr_Move_Owner = "3";

// What one run keeps while it walks the chain.
struct Distr_Move {
  std::string new_distr;
  std::string old_distr;  // the distributor of the invoice the run started on
  std::string vou_date;   // that invoice's date, "YYYY-MM-DD"
  std::set<std::string> moved;  // "type;number" of every invoice moved so far
};

// The return type of an invoice type: "RC" for "CA", "RD" for any other
// (the invoice information view reads returns by it too).
std::string Move_Return_Type(const std::string& inv_type);

// The VOU_ID of the invoice's first sales issue voucher ("SL_IS_SLO_O",
// TRNSF_TYPE;ORG_VOU = the invoice, lowest VOU_ID); empty when none.
std::string Load_Stock_Voucher_Id(const std::string& session_id, const std::string& inv_type,
                                  const std::string& inv_id);

// The run: the refusals above, then `Move_Inv_To_Distr` of the invoice.
// 0, a refusal, or the first failing step's status.
int Run_Change_Distr(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     const std::string& new_distr);

// One invoice of the chain: its returns, its own row, its stock vouchers,
// its exchange, then its log row. An invoice already in `move.moved` is
// left alone (0).
int Move_Inv_To_Distr(const std::string& session_id, Distr_Move& move, const std::string& inv_type,
                      const std::string& inv_id);
// The invoice's returns in DOC_ID order, each with its stock vouchers.
int Move_Return_Invs(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     const std::string& new_distr);
// The invoice's first exchange: its new invoice (`Move_Inv_To_Distr`), then
// the exchange row itself. No exchange: 0.
int Move_Change_Inv(const std::string& session_id, Distr_Move& move, const std::string& inv_type,
                    const std::string& inv_id);
// The log row of one moved invoice.
int Log_Distr_Change(const std::string& session_id, const Distr_Move& move, const std::string& inv_type,
                     const std::string& inv_id);

}  // namespace vdo
