// Registration of the invoice screens.
#include "distribution/screens/invoices/invoice_screens.h"

#include "distribution/screens/invoices/inv_form.h"

namespace vdo {

void Register_Invoice_Screens() { Register_Inv_Form_Screen(); }

}  // namespace vdo
