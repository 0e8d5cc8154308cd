// Registration of the distribution screens, area by area.
#include "distribution/screens/distr_screens.h"

#include "distribution/screens/base_data/base_data_screens.h"
#include "distribution/screens/bonus/bonus_screens.h"
#include "distribution/screens/cash/cash_screens.h"
#include "distribution/screens/distributors/distributor_screens.h"
#include "distribution/screens/documents/branch_inv_forms.h"
#include "distribution/screens/documents/calc_tax_form.h"
#include "distribution/screens/documents/compensate_form.h"
#include "distribution/screens/documents/form_printers_form.h"
#include "distribution/screens/documents/item_offer_form.h"
#include "distribution/screens/documents/inv_tools_forms.h"
#include "distribution/screens/documents/sales_issue_form.h"
#include "distribution/screens/documents/multi_issue_form.h"
#include "distribution/screens/documents/remove_invoices_form.h"
#include "distribution/screens/documents/old_items_form.h"
#include "distribution/screens/documents/ret_receipt_form.h"
#include "distribution/screens/documents/payment_receipt_form.h"
#include "distribution/screens/documents/price_offer_form.h"
#include "distribution/screens/documents/sales_order_form.h"
#include "distribution/screens/exchange/change_inv_form.h"
#include "distribution/screens/exchange/change_inv_gift_form.h"
#include "distribution/screens/invoices/invoice_screens.h"
#include "distribution/screens/items/items_screens.h"
#include "distribution/screens/network/network_screens.h"
#include "distribution/screens/params/params_screens.h"
#include "distribution/screens/payment/payment_screens.h"
#include "distribution/screens/plan/plan_screens.h"
#include "distribution/screens/search/search_screens.h"
#include "distribution/screens/shipments/shipment_screens.h"
#include "distribution/screens/stock/stock_screens.h"

namespace vdo {

// Makes the module's screens known by calling one registration function per area, then one per
// group of document and exchange screens. It holds no state and passes nothing between the calls.
// None of the calls hands back a status here, so a failure inside one is not seen at this level. A
// screen reaches the program by this path only if one of these functions registers it.
void Register_Distr_Screens() {
  Register_Stock_Screens();
  Register_Bonus_Screens();
  Register_Distributors_Screens();
  Register_Cash_Screens();
  Register_Payment_Screens();
  Register_Search_Screens();
  Register_Shipment_Screens();
  Register_Base_Data_Screens();
  Register_Params_Screens();
  Register_Network_Screens();
  Register_Plan_Screens();
  Register_Invoice_Screens();
  Register_Items_Screens();
  // From here on the screens come from single form headers of the documents and exchange folders,
  // with no area function to gather them. A new form there needs its own include and its own call
  // in this list, while a new screen of an area above is added inside that area's function and
  // leaves this list unchanged.
  Register_Form_Printers_Screen();
  Register_Sales_Order_Screens();
  Register_Sales_Issue_Screen();
  Register_Multi_Issue_Screen();
  Register_Sales_Receive_Screen();
  Register_Old_Items_Issue_Screen();
  Register_Compensate_Screens();
  Register_Change_Inv_Screen();
  Register_Change_Inv_Gift_Screen();
  Register_Remove_Invoices_Screen();
  Register_Branch_Inv_Screens();
  Register_Item_Offer_Screen();
  Register_Calc_Tax_Screen();
  Register_Inv_Tools_Screens();
  Register_Payment_Receipt_Screen();
  Register_Price_Offer_Screen();
}

}  // namespace vdo
