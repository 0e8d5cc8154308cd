// Registration of the invoice screens.
#include "distribution/screens/invoices/invoice_screens.h"

#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "distribution/screens/invoices/program_inv_form.h"
#include "distribution/screens/invoices/cash_inv_multi_form.h"

namespace vdo {

void Register_Invoice_Screens() {
  Register_Inv_Form_Screen();
  Register_Cash_Inv_Screen();
  Register_Credit_Inv_Screen();
  Register_Ret_Inv_Screens();
  Register_Program_Inv_Screen();
  Register_Cash_Inv_Multi_Screen();
}

}  // namespace vdo
