// The items of a distributor's invoices still to leave the stock, and the
// removal of an invoice's stock vouchers.
//
// A line still owes goods while ST_QTY < QTY, ST_QTY - RET_ST_QTY <
// QTY - RET_QTY and DLV_QTY < QTY - RET_QTY (nulls count as 0), on an
// invoice that is not void, of a stock item (ITEM_TYPE "0"). What is left
// of it (REST_QTY, in decimals):
//   DLV_QTY > 0:  QTY - RET_QTY - DLV_QTY     (the goods left by deliveries)
//   otherwise:    QTY + STOCK_QTY - RET_QTY   (STOCK_QTY: the signed sum of
//                 QTY x VOU_SIGN of the stock voucher lines made for the
//                 invoice, same item, RATIO = the line's GIFT_TYPE; issues
//                 are negative)
// and a line with nothing left is dropped.
//
// Every value is bound; statuses are the query layer's, or
// kErr_Invalid_Data for a quantity the decimal cannot hold.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/types.h"

namespace vdo {

class TC_SA_Params;

// Fills the table (emptied first) with the lines of the distributor's
// invoices that still owe goods: FLAG_TYPE, DOC_DATE, DOC_ID, ORG_INV_ID,
// DS_SHIPMENT, ITEM_ID, GIFT_TYPE, QTY, RET_QTY, ST_QTY, RET_ST_QTY,
// DLV_QTY, ANAME, LNAME, ITEM_WEIGHT, ITEM_BP (the item's VOLUM),
// SHIPMENT_STATUS, STOCK_QTY; newest invoice first, then DOC_ID,
// FLAG_TYPE, ITEM_ID. An empty type means "CA" and "CR"; an empty sales
// location any; the excluded item (the bag) is left out; a date limits
// only when its text holds a digit other than 0.
int Load_Inv_Items_Not_Issued(const std::string& session_id, const std::string& distr_id,
                              const std::string& sl_loc_id, const std::string& inv_type,
                              const std::string& excluded_item, const std::string& from_date,
                              const std::string& to_date, O_Data_Table& table);
// The same loader under the documents series' name.
int Get_Open_Inv_Items(const std::string& session_id, const std::string& distr_id, const std::string& sl_loc_id,
                       const std::string& inv_type, const std::string& excluded_item, const std::string& from_date,
                       const std::string& to_date, O_Data_Table& table);

// `Load_Inv_Items_Not_Issued`, then REST_QTY added and the rows with
// nothing left dropped. The lock owner names the asking screen: the
// record-in-use registry answers every invoice free, so no row is dropped
// for it. The flag has no effect.
int Get_Inv_Items_Rest_To_Issue(const std::string& session_id, const std::string& lock_owner,
                                const std::string& distr_id, const std::string& sl_loc_id,
                                const std::string& inv_type, const std::string& excluded_item, T_Logic flag,
                                const std::string& from_date, const std::string& to_date, O_Data_Table& table);
// The same under the documents series' name.
int Calc_Inv_Items_Rest_Qty(const std::string& session_id, const std::string& lock_owner,
                            const std::string& distr_id, const std::string& sl_loc_id, const std::string& inv_type,
                            const std::string& excluded_item, T_Logic flag, const std::string& from_date,
                            const std::string& to_date, O_Data_Table& table);

// One row per item (columns ITEM_ID, QTY added to the result table) with
// the summed REST_QTY of the distributor's cash and credit invoices in the
// range.
int Sum_Items_Rest_To_Issue(const std::string& session_id, const std::string& distr_id,
                            const std::string& sl_loc_id, const std::string& from_date, const std::string& to_date,
                            O_Data_Table& result);

// "Distr has reserved items": the distributor is owed goods the store holds.
inline constexpr int kDS_Distr_Has_Reserved_Items = 20078;

// Whether the distributor is owed goods that the store now holds: with
// DS_NO_INV_IF_RSRV on and a distributor who is not one of the brand's,
// the items still to issue at the sales location (`Sum_Items_Rest_To_Issue`
// from DS_NO_INV_RSRV_FROM_DATE to DS_NO_INV_RSRV_TO_DATE) against the
// store's balances (`Get_Items_Store_Qty`): true as soon as one item's
// balance reaches its owed quantity (an item without balance row is
// skipped). False when a read fails or nothing is owed. The first form
// reads the process-wide parameters.
bool Distr_Has_Reserved_Stock(const std::string& session_id, const std::string& distr_id,
                              const std::string& sl_loc_id, const std::string& store_id);
bool Distr_Has_Reserved_Stock(const TC_SA_Params& params, const std::string& session_id,
                              const std::string& distr_id, const std::string& sl_loc_id,
                              const std::string& store_id);

// Removes the stock voucher made for the invoice (ORG_VOU the number,
// TRNSF_TYPE the type): its lines, then its header. 0 also when there is
// none; else the first failing status.
int Delete_Inv_Stock_Vouchers(const std::string& session_id, const std::string& inv_type,
                              const std::string& doc_id);

}  // namespace vdo
