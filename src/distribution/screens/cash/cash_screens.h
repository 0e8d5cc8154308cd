// Registration of the cash-desk screens (cashier shifts).
#pragma once

namespace vdo {

void Register_Cash_Screens();

}  // namespace vdo
