// The distributor's payment receipt (see payment_receipt.h).
#include "distribution/documents/payment_receipt.h"

#include <memory>

#include "core/dialect.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "distribution/core/ds_widths.h"
#include "distribution/shipments/bound_lists.h"
#include "session/periods.h"

namespace vdo {
namespace {

// Keeps an invoice's TOT_PAID in step with the receipts that pay it, and answers the receipt
// screen's smaller questions. A save first calls Check_Receipt_Unchanged, which reads the stored
// payment through Read_Stored_Receipt and hands it back; Move_Receipt_Payment then takes exactly
// that payment off and adds the current one. Both belong in one transaction, because the row lock
// taken by the read on MariaDB must last until the posting is done. The remaining functions are
// independent lookups and checks.
bool locking_reads(const std::string& session_id) {
  return Dialect_Of(Get_Session_Native_Driver(session_id)).backend == Db_Backend::mariadb;
}

// The status, marked on the session when the statement did not mark it
// itself (a row count that did not match), so the transaction rolls back.
int receipt_failed(const std::string& session_id, int rc) {
  // An error already on the session is kept, so the first cause is not overwritten by the status
  // returned here.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

// A stored amount: empty or null reads as 0.
int stored_amount(const std::string& text, Decimal& out) {
  const std::string t = Trim_Text(text);
  if (t.empty()) {
    out = Decimal();
    return 0;
  }
  // Text that is no number is an error rather than 0, since a wrong old amount would be taken off
  // the invoice's total.
  return Text2Dec(t, out) == 0 ? 0 : kErr_Invalid_Data;
}

}  // namespace

void Register_Payment_Receipt_Schema() {
  constexpr int kId = kDistr_Id_Width;
  Register_Ship_Payment_Schema();
  Add_Table_Schema_Columns("AR_INV_TBL", {Num_Col("TOT_PAID"), Text_Col("RELATED_DOC_ID", kId),
                                          Text_Col("ORG_INV_ID", kId), Text_Col("DS_SHIPMENT", kId),
                                          Num_Col("RET_VAL")},
                           {});
  Add_Table_Schema_Columns("AR_PAID_INV_TBL",
                           {Text_Col("FLAG_TYPE", 10), Text_Col("DOC_ID", kId), Text_Col("DOC_FLAG", 10),
                            Text_Col("VOUCHER_ID", kId), Num_Col("PAID_VAL")},
                           {});
  // These are the columns Load_Receipt_Org_Inv searches by.
  Add_Table_Schema_Index("AR_PAID_INV_TBL", {"FLAG_TYPE", "DOC_ID"}, false);
}

int Read_Stored_Receipt(const std::string& session_id, const std::string& doc_id, Receipt_Payment& stored,
                        bool& found) {
  // Both results are reset first, so a failed read or a missing receipt leaves an empty payment
  // and `found` false.
  stored = Receipt_Payment();
  found = false;
  TStringList lines = {"Select NET_VAL, ORG_INV_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG And DOC_ID = :DOC"};
  // The lock keeps other stations from changing the receipt between this comparison and the
  // posting that relies on it.
  if (locking_reads(session_id)) lines.push_back("For Update");
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, std::move(lines),
                                      {{"FLAG", kPayment_Receipt_Flag}, {"DOC", Trim_Text(doc_id)}});
      rc != 0)
    return rc;
  if (query.Eof()) return 0;
  found = true;
  stored.inv_id = Trim_Text(query.AsText("ORG_INV_ID"));
  return stored_amount(query.Stored_Text("NET_VAL"), stored.amount);
}

int Check_Receipt_Unchanged(const std::string& session_id, const std::string& doc_id,
                            const Receipt_Payment* loaded, int decimals, Receipt_Payment& stored) {
  stored = Receipt_Payment();
  // A new receipt has nothing to compare. `stored` stays empty, and posting an empty payment
  // changes no invoice.
  if (loaded == nullptr) return 0;
  bool found = false;
  if (const int rc = Read_Stored_Receipt(session_id, doc_id, stored, found); rc != 0) return rc;
  if (!found) return kErr_Rec_Changed;
  // Amounts are compared as rounded: with 2 decimals, 100.004 loaded and 100.00 stored are the
  // same, 100.01 is a change.
  const bool same = Trim_Text(loaded->inv_id) == stored.inv_id &&
                    Dec_Round(loaded->amount, decimals) == Dec_Round(stored.amount, decimals);
  return same ? 0 : kErr_Rec_Changed;
}

int Post_Receipt_To_Invoice(const std::string& session_id, bool add, const Receipt_Payment& payment) {
  const std::string inv_id = Trim_Text(payment.inv_id);
  // Without this return the update would look for a blank DOC_ID, and a receipt that names no
  // invoice would fail with kErr_No_Data.
  if (inv_id.empty()) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("FLAG_TYPE", kReceipt_Invoice_Flag);
  keys.Add_Text_Fld("DOC_ID", inv_id);
  const std::unique_ptr<O_Fld> paid = O_Fld::Create_Num("TOT_PAID", Dec2Num(payment.amount));
  long long rows = 0;
  if (const int rc = Update_Table_Info_Fld_Op(session_id, add ? usAdd : usSubtract,
                                              Find_Table_Info_By_Name("AR_INV_TBL"), &keys, *paid, &rows);
      rc != 0)
    return receipt_failed(session_id, rc);
  // An update that matches no row is no database error, so the row count is the only sign that the
  // invoice is gone.
  return rows == 1 ? 0 : receipt_failed(session_id, kErr_No_Data);
}

int Move_Receipt_Payment(const std::string& session_id, const Receipt_Payment& old, const Receipt_Payment& now) {
  // Both steps run even when the invoice is the same: with TOT_PAID 500, an old amount of 200 and
  // a new one of 150, it goes to 300 and then 450. If the second step fails the first stays done
  // until the caller rolls back.
  if (const int rc = Post_Receipt_To_Invoice(session_id, false, old); rc != 0) return rc;
  return Post_Receipt_To_Invoice(session_id, true, now);
}

int Check_Receipt_Distr(const std::string& cr_lmt_typ) {
  const std::string type = Trim_Text(cr_lmt_typ);
  return type.empty() || type == "0" ? kAR_Cash_Account_Only : 0;
}

int Check_Receipt_Invoice_Distr(const std::string& receipt_distr, const std::string& invoice_distr) {
  // A receipt without a distributor accepts any invoice, but one with a distributor refuses an
  // invoice whose distributor is blank.
  const std::string mine = Trim_Text(receipt_distr);
  return mine.empty() || mine == Trim_Text(invoice_distr) ? 0 : kAR_Receipt_Account_Mismatch;
}

Decimal Calc_Org_Inv_Remainder(Decimal net, Decimal returned, Decimal paid) {
  Decimal rest;
  // Net 1000, returns 200 and paid 300 leave 500; paid 900 would leave -100, as the result is not
  // held at 0. A subtraction that fails gives 0.
  if (Dec_Sub(net, returned, rest) != 0 || Dec_Sub(rest, paid, rest) != 0) return Decimal();
  return rest;
}

std::string Set_Receipt_Period(const std::string& session_id, const std::string& date) {
  const std::string day = Trim_Text(date);
  // The zero date counts as no date and is never looked up in the periods.
  if (day.empty() || day == "0000-00-00") return "";
  TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  // A session without "SA" periods gives 0 here, and so the same empty text as a date outside
  // them.
  const int n = periods != nullptr ? periods->Period_Num(day) : 0;
  return n > 0 ? Num2Text3(n) : std::string();
}

int Load_Receipt_Org_Inv(const std::string& session_id, const std::string& flag_type, const std::string& doc_id,
                         std::string& org_inv_id) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select VOUCHER_ID From &AR_PAID_INV_TBL",
                                       "Where FLAG_TYPE = :FLAG And DOC_ID = :DOC And DOC_FLAG = :INV_FLAG",
                                       "Order By VOUCHER_ID"},
                                      {{"FLAG", Trim_Text(flag_type)},
                                       {"DOC", Trim_Text(doc_id)},
                                       {"INV_FLAG", kReceipt_Invoice_Flag}});
      rc != 0)
    return rc;
  // With several matching rows the lowest VOUCHER_ID is taken; with none `org_inv_id` keeps the
  // caller's value.
  if (query.Eof()) return kErr_No_Data;
  org_inv_id = Trim_Text(query.AsText("VOUCHER_ID"));
  return 0;
}

int Lock_Used_Receipt(const std::string& session_id, const std::string& doc_id, bool& used) {
  used = false;
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select DOC_ID From &AR_INV_TBL",
                                       "Where FLAG_TYPE = :INV_FLAG And RELATED_DOC_ID = :DOC"},
                                      {{"INV_FLAG", kReceipt_Invoice_Flag}, {"DOC", Trim_Text(doc_id)}});
      rc != 0)
    return rc;
  // Only the presence of a row counts. After a failed read `used` is still false, so the status
  // has to be tested first.
  used = !query.Eof();
  return 0;
}

}  // namespace vdo
