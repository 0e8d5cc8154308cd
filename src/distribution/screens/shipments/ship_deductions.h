// The calculated deductions of a shipment, shared by the shipment screen
// and the cash shipment screen: each deduction row of a shipment is one
// deduction document (`TT_DS_DISTR_DEDUCTION`, driven hidden) whose first
// line names the shipment; DS_SHIPMENT_DEDUCT_TBL ties documents to
// shipments. The document's line is the row: no screen inserts the grid's
// row itself.
//
// Every routine runs inside the caller's session transaction and answers 0
// or the status of the first failing step.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

// Brings the deduction document of one row in line with the row: with
// quiet messages, a hidden deduction screen loads `voucher` when given (a
// voucher that does not load, or whose lines' NET_VAL already total
// `amount`, is left alone and answers 0); otherwise its month := the
// shipment's `doc_date`, its first line := `distr`, `amount` and the
// remarks "خصم من بوليصة رقم : " / "Deduction from shipment  No : " +
// `shipment`, its DS_SHIPMENT := `shipment`, and it is saved. On a save
// `voucher` takes the document's number. kErr_Code_Not_In_Master when the
// deduction screen is not registered.
int Write_Ship_Deduction(const std::string& session_id, const std::string& owner_module,
                         const std::string& shipment, const std::string& doc_date, const std::string& distr,
                         Decimal amount, std::string& voucher);

// The document's lines of DS_DISTR_BONUS_DEDUCT_TBL deleted and the month
// totals of deductions (DEDUCTIONS) of their distributors written again,
// their month rows locked first, as the deduction document's own delete
// does.
int Delete_Deduction_Lines(const std::string& session_id, const std::string& voucher);

// The DS_SHIPMENT_DEDUCT_TBL rows of the document; nothing for a blank one.
int Delete_Deduction_Links(const std::string& session_id, const std::string& voucher);

}  // namespace vdo
