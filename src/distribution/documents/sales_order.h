// The rules of a sales order that holds stock back, as plain functions
// below the order screen: what an item has available for the order, the
// order's reservation voucher rewritten or removed inside the save, the
// closing of an order by hand, and the removal of open orders with their
// reservations.
//
// Available quantity of an item for an order: the store balance
// (`Get_Item_Store_Qty`) less what other distributors' orders reserve in
// that store (`Get_Item_Reserved_Qty`), never below 0. The reservation
// voucher carries the order's distributor in V_DISTR_ID, so an order's own
// reservation (and the distributor's other orders) never count against it.
//
// Two stations reserving the last units: `Rebuild_Reservation` runs inside
// the order's save transaction and
//   1. on MariaDB takes the ST_ITEM_TBL rows of the order's stock items
//      with locking reads in item order (`Lock_Stock_Items`), so two saves
//      of one item wait for each other; SQLite's writers already take turns
//      at the start of their transactions;
//   2. writes the new voucher (one line per order line with an item, in
//      order, sign 0), which draws the next number;
//   3. deletes the old voucher (its status checked);
//   4. checks every stock item of the order again: the order's quantity of
//      the item (its lines summed) must not exceed the available quantity;
//      1001 names the first short item and the caller rolls back.
// Lines of item type 1 (non-stock) or 2 (item set) are written but not
// checked.
//
// Every value reaches SQL bound; quantities are decimals. No routine shows
// a message; each returns 0 or the first failing status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

// The order's header and lines.
inline constexpr const char* kSA_Order_Header_Tbl = "SA_SALES_ORDER_HEADER_TBL";
inline constexpr const char* kSA_Order_Trans_Tbl = "SA_SALES_ORDER_TRANS_TBL";

// One line of an order as its reservation takes it.
struct Sales_Order_Line {
  std::string item_id;
  Decimal qty;            // QTY_REQ
  std::string item_type;  // ITEM_TYPE of the item: "1" and "2" are not checked
};

// What a reservation voucher is written from.
struct Sales_Order_Reservation {
  std::string module_id = "SA";
  std::string doc_date;
  std::string store_id;
  std::string distr_id;
  std::string so_inv_type;  // written into TRNSF_TYPE
  std::string rsrv_id;      // in: the stored voucher (QUOT_ID); out: the new one, empty when none
  std::vector<Sales_Order_Line> lines;
};

// Whether an item type is left out of the stock checks.
bool Is_Non_Stock_Item_Type(const std::string& item_type);

// The available quantity of the item for the distributor's order in the
// store (see the header).
Decimal Get_Item_Available_Qty(const std::string& session_id, const std::string& store_id,
                               const std::string& distr_id, const std::string& item_id);

// 1001 when the requested quantity exceeds the item's available quantity;
// 0 for an empty item and for item types 1 and 2.
int Check_Row_Available_Qty(const std::string& session_id, const std::string& store_id,
                            const std::string& distr_id, const Sales_Order_Line& line);

// Op "S" rewrites the order's voucher (see the header), any other op only
// deletes it. On success `rsrv_id` holds the new number, empty when the
// order has no line (no voucher is written) or for a delete; on a failure
// it is left as given, for the caller's rollback. 1001 with `short_item`
// set when the re-check refuses.
int Rebuild_Reservation(const std::string& session_id, const std::string& op, Sales_Order_Reservation& order,
                        std::string& short_item);

// The re-check of step 4 alone, for the lines as written.
int Recheck_Order_Stock(const std::string& session_id, const std::string& store_id, const std::string& distr_id,
                        const std::vector<Sales_Order_Line>& lines, std::string& short_item);

// "Del. Reserve.": in one session transaction of its own, the order's
// reservation voucher deleted (lines, then header), CLOSEDFLAG "1" and
// QUOT_ID emptied on its header. kErr_No_Data when no order has the number;
// nothing stays of a failure.
int Close_Order_Reservation(const std::string& session_id, const std::string& doc_id, const std::string& rsrv_id);

// The open orders (CLOSEDFLAG "0") dated from..to (both included), only
// those with a line of the item when it is not empty: columns DOC_ID and
// DOC_DATE, by date then number. 0 or the read's status.
int Load_Open_Orders(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                     const std::string& item_id, O_Data_Table& table);

// The reservation vouchers of the numbers (blanks and repeats left out):
// their lines, then their headers. No number: no statement, 0.
int Delete_Orders_Reservations(const std::string& session_id, const TStringList& reserve_ids);
// The orders of the numbers: their lines, then their headers.
// kErr_Rec_Changed when fewer headers were deleted than numbers given (an
// order removed meanwhile). No number: no statement, 0.
int Delete_Orders(const std::string& session_id, const TStringList& order_ids);

// Whether a save asks the handling-fees question: the limit is above the
// net amount, a fees item is set and the order does not hold it yet.
bool Needs_Handling_Fees(Decimal limit, Decimal net_amount, const std::string& fees_item, bool order_has_item);

// Test seam: runs inside `Rebuild_Reservation` after the new voucher is
// written, before the re-check.
void Set_Reservation_Seam(std::function<void()> seam);

}  // namespace vdo
