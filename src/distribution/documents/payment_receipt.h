// The distributor's payment receipt: a "PR" row of AR_INV_TBL that pays one
// of his credit invoices ("CR"). The credit invoice keeps the running total
// of its receipts in TOT_PAID, so that after every save and delete
//
//   TOT_PAID of an invoice = Σ NET_VAL of the live receipts naming it.
//
// A save or delete keeps it in one session transaction:
//   1. `Read_Stored_Receipt` (before the header is written): the receipt's
//      NET_VAL and ORG_INV_ID as stored, by a locking read on MariaDB (the
//      one SQLite writer serialises saves already). When they differ from
//      what the screen loaded, another station changed or deleted the
//      receipt meanwhile: kErr_Rec_Changed, nothing written.
//   2. `Post_Receipt_To_Invoice` old: the stored amount taken off the
//      stored invoice; then new: the current amount added to the current
//      invoice (a delete only takes off). Each is one atomic update of
//      TOT_PAID that must touch exactly one credit invoice: none (an
//      invoice deleted meanwhile) is kErr_No_Data, marked on the session
//      so the whole save rolls back.
// A receipt without an invoice changes no invoice.
//
// Also the screen's rules that need no screen: the distributor's credit
// type (365), the invoice's distributor (323), the invoice's remainder, the
// period number of the receipt date, the invoice of a receipt kept only
// in AR_PAID_INV_TBL, and whether a credit invoice names the receipt as
// its payment (RELATED_DOC_ID: the receipt is then read-only).
//
// Every value is bound; amounts are decimals; no routine shows a message.
#pragma once

#include <string>

#include "core/decimal.h"
#include "distribution/documents/ship_payment.h"

namespace vdo {

// FLAG_TYPE of the receipts and of the invoices they pay.
inline constexpr const char* kPayment_Receipt_Flag = kShip_Payment_Flag;
inline constexpr const char* kReceipt_Invoice_Flag = "CR";
// The receipts' numbering dictionary.
inline constexpr const char* kPayment_Receipt_Dict = "AR_PAYMENT_RECEIPT";
// Messages of the receivables module's list (offset 300).
inline constexpr int kAR_Receipt_Account_Mismatch = 323;  // the invoice is another distributor's
inline constexpr int kAR_Cash_Account_Only = 365;         // a distributor without a credit-limit type

// Declares TOT_PAID of AR_INV_TBL and the columns of AR_PAID_INV_TBL the
// receipt reads (those declared already stay); a second call changes
// nothing.
void Register_Payment_Receipt_Schema();

// What a receipt pays: the credit invoice (empty: none) and the amount.
struct Receipt_Payment {
  std::string inv_id;
  Decimal amount;
  bool operator==(const Receipt_Payment& other) const {
    return inv_id == other.inv_id && amount == other.amount;
  }
};

// The stored receipt's payment, in the caller's transaction, with a
// locking read on MariaDB; `found` false when no such receipt is stored.
// 0, or the read's status (kErr_Invalid_Data for a stored amount that is no
// number).
int Read_Stored_Receipt(const std::string& session_id, const std::string& doc_id, Receipt_Payment& stored,
                        bool& found);

// For the save or delete of a receipt the screen loaded as `loaded` (null
// for a new receipt): the stored payment into `stored` (empty for a new
// one). kErr_Rec_Changed when a loaded receipt is no longer stored, or is
// stored with another invoice or amount (after rounding to `decimals`);
// else 0 or the read's status.
int Check_Receipt_Unchanged(const std::string& session_id, const std::string& doc_id,
                            const Receipt_Payment* loaded, int decimals, Receipt_Payment& stored);

// Adds (`add` true) or subtracts the amount to/from TOT_PAID of the credit
// invoice, through `Update_Table_Info_Fld_Op` keyed by FLAG_TYPE "CR" and
// DOC_ID. Nothing for an empty invoice (0). Exactly one row must change:
// else kErr_No_Data. Every failure is marked on the session.
int Post_Receipt_To_Invoice(const std::string& session_id, bool add, const Receipt_Payment& payment);

// The save's posting: `old` taken off, then `now` added. 0 or the first
// failing status.
int Move_Receipt_Payment(const std::string& session_id, const Receipt_Payment& old, const Receipt_Payment& now);

// 0 when the distributor's credit-limit type allows receipts; a type "0"
// (or empty, read as 0) refuses with kAR_Cash_Account_Only.
int Check_Receipt_Distr(const std::string& cr_lmt_typ);
// 0 when the receipt has no distributor yet or the invoice's is the same;
// kAR_Receipt_Account_Mismatch otherwise.
int Check_Receipt_Invoice_Distr(const std::string& receipt_distr, const std::string& invoice_distr);

// The invoice's remainder: net − returns − paid.
Decimal Calc_Org_Inv_Remainder(Decimal net, Decimal returned, Decimal paid);

// The number of the session's "SA" period holding `date`, as three digits
// ("008"); "" for no date or a date outside the periods.
std::string Set_Receipt_Period(const std::string& session_id, const std::string& date);

// The invoice paid by a receipt that names none itself: VOUCHER_ID of the
// AR_PAID_INV_TBL row of the receipt (FLAG_TYPE, DOC_ID) with DOC_FLAG
// "CR". 0 found, kErr_No_Data none, else the read's status.
int Load_Receipt_Org_Inv(const std::string& session_id, const std::string& flag_type, const std::string& doc_id,
                         std::string& org_inv_id);

// `used` true when a credit invoice names the receipt by RELATED_DOC_ID.
// 0 or the read's status.
int Lock_Used_Receipt(const std::string& session_id, const std::string& doc_id, bool& used);

}  // namespace vdo
