// The start-up both programs share; see suite_start.h.
#include "suite_start.h"

#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/ds_tables.h"
#include "distribution/core/gl_classes.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/documents/branch_inv.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/compensation.h"
#include "distribution/documents/damage_vou.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/gl_jvr.h"
#include "distribution/documents/payment_receipt.h"
#include "distribution/documents/price_offer.h"
#include "distribution/documents/reservation_vou.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/invoices/fee_invoice_voucher.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/plan_records.h"
#include "distribution/network/starter_kit.h"
#include "distribution/shipments/ship_caches.h"
#include "distribution/shipments/ship_trans.h"
#include "distribution/shipments/shipments_schema.h"
#include "modules/definition.h"
#include "suite_modules.h"

namespace vdo {

// Only declares and registers, and reports no status. It has to run before
// Create_Suite_Definitions and before the log-in touches the database, so that both programs work
// with the same table names and classes.
void Declare_Suite_Schema() {
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_GL_Doc_Schema();
  Register_Ship_Payment_Schema();
  Register_Branch_Stock_Schema();
  Register_Branch_Inv_Schema();
  Register_Reservation_Schema();
  Register_Compensation_Schema();
  Register_Change_Inv_Schema();
  Register_Payment_Receipt_Schema();
  Register_Price_Offer_Schema();
  Register_SA_Params_Class();
  Register_Plan_Classes();
  Register_Stock_Classes();
  Register_Reservation_Classes();
  Register_Damage_Classes();
  Register_GL_Classes();
  Register_GL_Document_Classes();
  Register_Invoice_Services();
  Register_Starter_Kit_Service();
  Register_Shipment_Record_Schema();
  Register_Shipment_Lookups();
  Register_Shipment_Trans_Class();
}

// Runs the steps in order and lets the first failure skip the rest: if the finance and
// manufacturing definitions fail, neither the stock group nor the distribution definition is
// tried, and `error` keeps the text of the step that failed.
int Create_Suite_Definitions(std::string& error) {
  int rc = Create_Suite_Data_Modules(error);
  if (rc == 0) rc = Create_Module_Systems(error);
  if (rc == 0) {
    DS_Tables();
    DS_Tables_Rep();
    // Comes last because module "SA" links to the modules defined above. The call answers with a
    // pointer, so null becomes the load error status.
    if (Create_DS_SYSTEM(error) == nullptr) rc = kDefinition_Load_Error;
  }
  return rc;
}

// Needs the definition that Create_Suite_Definitions made, so it is called only after that has
// answered 0.
int Register_Suite_Modules(std::string& error) { return Register_DS_SYSTEM(true, error); }

}  // namespace vdo
