// The membership-fee invoice service and its refusing default.
#include "distribution/network/fee_invoice.h"

#include "core/status.h"

namespace vdo {
namespace {

// Stands in while no service is registered. It empties both outputs, so no earlier document id is
// taken for a saved invoice, and answers with an error status.
class Refusing_Fee_Invoice_Service : public O_Fee_Invoice_Service {
 public:
  int Save_Fee_Invoice(const T_Fee_Invoice_Request&, std::string& inv_type, std::string& doc_id) override {
    inv_type.clear();
    doc_id.clear();
    return kErr_Rollback;
  }
};

Refusing_Fee_Invoice_Service& refusing() {
  static Refusing_Fee_Invoice_Service service;
  return service;
}

O_Fee_Invoice_Service* registered = nullptr;

}  // namespace

// Returns the service registered before, so a caller can put it back; null restores the refusing
// one. Just the pointer is kept, so the service must outlive its registration.
O_Fee_Invoice_Service* Register_Fee_Invoice_Service(O_Fee_Invoice_Service* service) {
  O_Fee_Invoice_Service* before = registered;
  registered = service;
  return before;
}

O_Fee_Invoice_Service& Fee_Invoice_Service() { return registered != nullptr ? *registered : refusing(); }

}  // namespace vdo
