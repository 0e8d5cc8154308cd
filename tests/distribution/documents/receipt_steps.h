// What the receipt screen's save and delete do to the database, as the
// tests and the station program run them without a screen: in one session
// transaction, the stored payment checked against the loaded one, the
// receipt's header written (inserted, updated or deleted: the forms
// engine's part), then the payment moved on the invoices. A hook may run
// just before the transaction ends (a station holding its locks).
#pragma once

#include <functional>
#include <string>

#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/documents/payment_receipt.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo::testing_receipts {

// The step's status; the transaction rolls back on any failure.
inline int Run_In_Trans(const std::string& session_id, const std::function<int()>& step,
                        const std::function<void()>& before_end = nullptr) {
  if (const int rc = Start_Session_Trans(session_id); rc != 0) return rc;
  int rc = step();
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  if (before_end) before_end();
  const int ended = End_Session_Trans(session_id);
  Set_Session_Error_No(session_id, 0);
  return rc != 0 ? rc : ended;
}

// The save of receipt `doc` paying `now`; `loaded` is what the screen
// loaded (null: a new receipt).
inline int Save_Receipt(const std::string& session_id, const std::string& doc, const Receipt_Payment* loaded,
                        const Receipt_Payment& now, const std::function<void()>& before_end = nullptr) {
  return Run_In_Trans(
      session_id,
      [&]() -> int {
        Receipt_Payment stored;
        if (const int rc = Check_Receipt_Unchanged(session_id, doc, loaded, 2, stored); rc != 0) return rc;
        O_Query header;
        const Bound_Values values = {{"SERIAL", "R" + doc},
                                     {"FLAG", kPayment_Receipt_Flag},
                                     {"DOC", doc},
                                     {"INV", now.inv_id},
                                     {"NET", Dec2Text(now.amount)}};
        const int rc =
            loaded == nullptr
                ? Exec_Bound_Lines(header, session_id,
                                   {"Insert Into &AR_INV_TBL (S_SERIAL, FLAG_TYPE, DOC_ID, ORG_INV_ID, NET_VAL)",
                                    "Values (:SERIAL, :FLAG, :DOC, :INV, :NET + 0)"},
                                   values)
                : Exec_Bound_Lines(header, session_id,
                                   {"Update &AR_INV_TBL Set ORG_INV_ID = :INV, NET_VAL = :NET + 0",
                                    "Where FLAG_TYPE = :FLAG And DOC_ID = :DOC"},
                                   values);
        if (rc != 0) return rc;
        return Move_Receipt_Payment(session_id, stored, now);
      },
      before_end);
}

// The delete of receipt `doc` as loaded.
inline int Delete_Receipt(const std::string& session_id, const std::string& doc, const Receipt_Payment& loaded,
                          const std::function<void()>& before_end = nullptr) {
  return Run_In_Trans(
      session_id,
      [&]() -> int {
        Receipt_Payment stored;
        if (const int rc = Check_Receipt_Unchanged(session_id, doc, &loaded, 2, stored); rc != 0) return rc;
        O_Query header;
        if (const int rc = Exec_Bound_Lines(header, session_id,
                                            {"Delete From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG And DOC_ID = :DOC"},
                                            {{"FLAG", kPayment_Receipt_Flag}, {"DOC", doc}});
            rc != 0)
          return rc;
        return Post_Receipt_To_Invoice(session_id, false, stored);
      },
      before_end);
}

}  // namespace vdo::testing_receipts
