// The stock issue of a sales order's reserve invoices into a shipment.
//
// Each line of a sales order (SA_SALES_ORDER_TRANS_TBL) names in its UNIT
// column the reserve invoice (AR_INV_TBL, of the order's SO_INV_TYPE) under
// which its quantity is reserved. Issuing the order writes one sales issue
// voucher (`TC_ST_ABS_Stock_Sales_Vou`, "SL_IS_SLO_O", dated today, linked
// to the shipment and to the reserve invoice by ORG_VOU / TRNSF_TYPE,
// NO_MODIFY "0") per live reserve invoice, holding its reserved lines whose
// item is not issued for that invoice yet; LABOR is the voucher's weight
// (Σ quantity x item weight) and the line costs are the item's COST.
//
// "Issued" is judged per item, whatever the gift type: once any quantity of
// an item is issued for the invoice, every line of that item is skipped, and
// a partly issued item is never topped up. So a second run for the same
// order writes nothing.
#pragma once

#include <string>

#include "core/data_table.h"

namespace vdo {

// Whether a positive quantity of the item is issued for the invoice by any
// sales issue voucher (any shipment, locked or not); false when the read
// fails.
bool Is_Item_Issued_For_Inv(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                            const std::string& item_id);

// Issues the order's reserve invoices of the flag type into the shipment
// (see the header comment), in reserve-invoice order, refreshing each
// invoice's delivered quantities (`Update_Inv_Dlv_Qty`) after its voucher.
// `table` is emptied and gets the columns ST_DOC_ID, ORG_VOU, DISTR_ID,
// STOCK_WEIGHT and one row per voucher written. The first failing save or
// refresh stops the run and is returned (the vouchers written before stay
// listed; the caller's transaction decides whether they remain); else 0,
// also when the order's lines cannot be read (nothing is issued).
int Issue_Sales_Order_Stock(const std::string& session_id, const std::string& shipment, const std::string& order_id,
                            const std::string& flag_type, O_Data_Table& table);

}  // namespace vdo
