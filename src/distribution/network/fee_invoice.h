// The membership-fee invoice of a new distributor, asked for by the
// distributor screen while it saves the distributor: a small interface
// here, its implementation over the sales invoice voucher in the invoices
// library, registered by the program at start.
//
// The service saves inside the caller's transaction: its failure is the
// caller's to roll back. The default service refuses (kErr_Rollback), so a
// program that registered none never stores a distributor without its
// invoice.
#pragma once

#include <string>

#include "core/decimal.h"

namespace vdo {

struct T_Fee_Invoice_Request {
  std::string session_id;
  std::string module_id;         // the asking screen's module
  std::string distr_id;          // the new distributor: buyer and requester
  std::string service_center;    // the invoice's sales location
  std::string join_date;         // document and offer date
  std::string store_id;          // the station's default store
  std::string fee_item;          // the fee's item (DS_NEW_DISTR_FEES_ITEM)
  bool credit = false;           // "CR" in the shipment below, else "CA"
  std::string ds_shipment;       // the shipment of a credit fee invoice
  Decimal reg_fees;              // the fee
  Decimal reg_fees_tax;          // its tax
};

class O_Fee_Invoice_Service {
 public:
  virtual ~O_Fee_Invoice_Service() = default;
  // Saves the invoice; 0 with its type and number, else the save's status.
  virtual int Save_Fee_Invoice(const T_Fee_Invoice_Request& request, std::string& inv_type,
                               std::string& doc_id) = 0;
};

// Registers the service (not owned; null: the refusing default) and returns
// the one before.
O_Fee_Invoice_Service* Register_Fee_Invoice_Service(O_Fee_Invoice_Service* service);
// The registered service, or the default, which answers kErr_Rollback and
// writes nothing.
O_Fee_Invoice_Service& Fee_Invoice_Service();

}  // namespace vdo
