// Registration of the cash-desk screens.
#include "distribution/screens/cash/cash_screens.h"

#include "distribution/screens/cash/shift_forms.h"

namespace vdo {

void Register_Cash_Screens() { Register_Shift_Screens(); }

}  // namespace vdo
