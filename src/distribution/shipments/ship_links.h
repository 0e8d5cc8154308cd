// Attaching documents to a shipment: credit invoices by number, and the
// bonus deductions and distributor payments chosen for it in
// DS_SHIPMENT_DEDUCT_TBL (one row per choice: DS_DISTR_DEDUCTION, a key of
// DS_DISTR_BONUS_DEDUCT_TBL, or DS_PAY_FOR_DISTR, a key of
// DS_PAY_FOR_DISTR_TBL). Every value is bound; nothing commits.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// Sets DS_SHIPMENT = shipment on the listed credit invoices ("CR" only: no
// return, no cash invoice); an empty shipment detaches them. 0 for an
// empty list; else the statement's status.
int Link_Credit_Invoices_To_Shipment(const std::string& session_id, const TStringList& invoices,
                                     const std::string& shipment);

// Sets DS_SHIPMENT = shipment on the document of every chosen row of the
// shipment that names one (bonus deductions with `deductions` "1",
// payments otherwise), in the rows' order. Stops at the first failing link
// and returns its status; 0 when every link was written; -1 when the
// shipment has no such row (nothing linked), also when the rows cannot be
// read.
int Link_Shipment_Deduct_Docs(const std::string& session_id, const std::string& shipment, T_Logic deductions);
int Link_Shipment_Bonus_Deductions(const std::string& session_id, const std::string& shipment);
int Link_Shipment_Distr_Payments(const std::string& session_id, const std::string& shipment);

}  // namespace vdo
