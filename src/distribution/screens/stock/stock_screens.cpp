// Registration of the stock screens.
#include "distribution/screens/stock/stock_screens.h"

namespace vdo {

void Register_Stock_Screens() {}

}  // namespace vdo
