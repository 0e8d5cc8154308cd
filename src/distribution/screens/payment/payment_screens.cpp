// Registration of the bonus payment screens.
#include "distribution/screens/payment/payment_screens.h"

#include "distribution/screens/payment/pay_late_form.h"
#include "distribution/screens/payment/pay_order_form.h"
#include "distribution/screens/payment/pay_voucher_form.h"

namespace vdo {

void Register_Payment_Screens() {
  Register_Pay_Voucher_Screen();
  Register_Pay_Late_Screen();
  Register_Pay_Order_Screens();
}

}  // namespace vdo
