// Registration of the return, picker and review screens.
#include "distribution/screens/shipments/shipment_return_screens.h"

#include "distribution/screens/shipments/bakery_items_form.h"
#include "distribution/screens/shipments/dlv_form.h"
#include "distribution/screens/shipments/ret_dlv_form.h"
#include "distribution/screens/shipments/ret_select_form.h"
#include "distribution/screens/shipments/review_form.h"
#include "distribution/screens/shipments/ship_payment_form.h"
#include "distribution/screens/shipments/status_screens.h"

namespace vdo {

// Calls the registration function of each screen in this group in turn. Register_Shipment_Screens
// runs it as one step of its own sequence, so a screen added to the group needs one more call here
// and none there.
void Register_Shipment_Return_Screens() {
  Register_Ret_Select_Screen();
  Register_Ret_Dlv_Screen();
  Register_Bakery_Items_Screen();
  Register_Review_Screen();
  Register_Dlv_Screen();
  Register_Ship_Payment_Screen();
  Register_Ship_Status_Screens();
}

}  // namespace vdo
