// Registration of the invoice screens.
#include "distribution/screens/invoices/invoice_screens.h"

#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/cash_inv_multi_form.h"
#include "distribution/screens/invoices/choose_program_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/offer_def_forms.h"
#include "distribution/screens/invoices/program_def_forms.h"
#include "distribution/screens/invoices/program_inv_form.h"
#include "distribution/screens/invoices/program_items_forms.h"
#include "distribution/screens/invoices/ret_inv_form.h"

namespace vdo {

// Calls the registration function of each invoice screen group, so that the program needs this one
// call to make them all available. Nothing is returned, so a failure in one group is not reported
// here. A new group must be added to this list or its screens stay unregistered.
void Register_Invoice_Screens() {
  Register_Inv_Form_Screen();
  Register_Cash_Inv_Screen();
  Register_Credit_Inv_Screen();
  Register_Ret_Inv_Screens();
  Register_Offer_Def_Screens();
  Register_Program_Def_Screens();
  Register_Choose_Program_Screen();
  Register_Program_Items_Screens();
  Register_Program_Inv_Screen();
  Register_Cash_Inv_Multi_Screen();
}

}  // namespace vdo
