// The membership-fee invoice over the sales invoice voucher: the service
// the distributor screen asks for (distribution/network/fee_invoice.h),
// registered by the program at start.
//
// The invoice: type "CR" in the request's shipment when the fee is paid on
// credit, else "CA"; the distributor as buyer and requester, its service
// centre as sales location, the join date as document and offer date, the
// default store; one line of the fee item (quantity 1, issued 1, one unit a
// pack, price, net price and total the fee, no BP or BV); TOTAL_VAL and
// NET_VAL the fee, INV_ADD_TAX its tax as given, INV_NET_AFTER_TAX their
// sum. Saved in the caller's transaction.
#pragma once

#include "distribution/network/fee_invoice.h"

namespace vdo {

class TC_SA_Params;

class Voucher_Fee_Invoice_Service : public O_Fee_Invoice_Service {
 public:
  int Save_Fee_Invoice(const T_Fee_Invoice_Request& request, std::string& inv_type, std::string& doc_id) override;
  // The parameters the invoice reads (not owned); null: the process-wide
  // object.
  const TC_SA_Params* Params = nullptr;
};

// Registers the voucher's and the BP offer's classes and this service
// (one process-wide instance) for the program.
void Register_Invoice_Services();

}  // namespace vdo
