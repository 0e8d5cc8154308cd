// Registration of the cash-desk screens.
#include "distribution/screens/cash/cash_screens.h"

#include "distribution/screens/cash/cash_dlv_forms.h"
#include "distribution/screens/cash/deduction_form.h"
#include "distribution/screens/cash/shift_forms.h"

namespace vdo {

// Registers the cash desk's screens in one call: the shift screens, the hand-over and denomination
// screens, and the deduction voucher.
void Register_Cash_Screens() {
  Register_Shift_Screens();
  Register_Cash_Dlv_Screens();
  Register_Deduction_Screen();
}

}  // namespace vdo
