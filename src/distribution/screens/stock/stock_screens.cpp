// Registration of the stock screens.
#include "distribution/screens/stock/stock_screens.h"

#include "distribution/screens/stock/branch_vouchers.h"
#include "distribution/screens/stock/item_qty_query.h"

namespace vdo {

void Register_Stock_Screens() {
  Register_Item_Qty_Query();
  Register_Branch_Voucher_Screens();
}

}  // namespace vdo
