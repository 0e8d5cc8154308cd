// Stock quantities of items: the balance of a store (the signed sum of the
// voucher lines that move stock), the quantities reserved for sales orders
// of other distributors, both for a list of items at once, and what was
// already issued against an original voucher.
//
// Rules every routine keeps:
//   - A line counts in a balance only when its VOU_SIGN is +1 or -1 (0 and
//     null lines do not move stock): the balance is SUM(QTY * VOU_SIGN).
//   - Reservations are the lines of the vouchers of type "ST_RS_RSO_O" of
//     the store. The excluded distributor's own reservations are left out
//     only when the id holds a real value (not empty, blanks, "0", "-",
//     ".", "/", "\"); a reservation whose V_DISTR_ID is empty or null is
//     never one of his, so it always counts. The single-item and the list
//     routines answer the same for the same item.
//   - For the balance an empty item or store is no condition (every item /
//     every store); reservations are always those of the given store.
//   - Every value is bound, the item lists as one bound value per item
//     (`A.ITEM_ID IN (:ITEM_1, ...)`); ids holding quotes, "%", "_" or
//     Arabic text match byte for byte.
//   - The single-item readers answer 0 when nothing matches or the read
//     fails (the query layer logs the failure). The list readers answer 0
//     when the table was read and the read's status when it failed; they
//     read nothing for an empty list (the table is left as it was).
//   - Quantities are decimals (core/decimal.h).
//
// The result tables: ITEM_ID, ITEM_QTY, BALANCE_QTY, RESERVE_QTY, one row
// per item that has lines, ordered by ITEM_ID.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

// The stock voucher type of a reservation for a sales order and of a sales
// issue.
inline constexpr const char* kST_Reserve_Trans_Type = "ST_RS_RSO_O";
inline constexpr const char* kST_Sales_Issue_Trans_Type = "SL_IS_SLO_O";

// The balance of the item in the store (every store when empty).
Decimal Get_Item_Store_Qty(const std::string& session_id, const std::string& store_id, const std::string& item_id);

// The items without blanks, sorted, each once.
TStringList Distinct_Items(const TStringList& items);
// The texts of `columns` of ST_ITEM_TBL for every listed item that exists
// (repeats and blanks allowed), by item id, the columns in their order:
// one read for up to 500 items, so a long invoice asks once. 0 or the
// read's status.
int Get_Items_Columns(const std::string& session_id, const TStringList& items, const TStringList& columns,
                      std::map<std::string, std::vector<std::string>>& out);
// On MariaDB, the items' rows of ST_ITEM_TBL taken by a locking read in
// item order (so two stations never wait on each other in opposite
// orders); nothing on other engines. 0 or the read's status.
int Lock_Item_Rows(const std::string& session_id, const TStringList& items);

// Loads into the table the rows ITEM_ID, ITEM_QTY (the balance),
// BALANCE_QTY (the same) and RESERVE_QTY (0) of the listed items that have
// lines in the store (every store when empty).
int Get_Items_Store_Qty(const std::string& session_id, const std::string& store_id, const TStringList& items,
                        O_Data_Table& table);

// The quantity of the item reserved in the store for other distributors
// than the excluded one; 0 when the sum is 0 or below.
Decimal Get_Item_Reserved_Qty(const std::string& session_id, const std::string& excluded_distr_id,
                              const std::string& store_id, const std::string& item_id);

// Loads into the table the rows ITEM_ID, ITEM_QTY of the listed items
// reserved in the store for other distributors than the excluded one (the
// sums as stored, also 0 or below).
int Get_Items_Reserved_Qty(const std::string& session_id, const std::string& excluded_distr_id,
                           const std::string& store_id, const TStringList& items, O_Data_Table& table);

// `Get_Items_Store_Qty` into the table, then for each of its items that
// other distributors reserved: RESERVE_QTY the reserved quantity and
// BALANCE_QTY the larger of 0 and the balance less it. 0, or the status of
// the first read that failed.
int Get_Items_Stock_And_Reserved(const std::string& session_id, const std::string& excluded_distr_id,
                                 const std::string& store_id, const TStringList& items, O_Data_Table& table);

// The quantity of the item on the sales issues (TRANS_TYPE "SL_IS_SLO_O")
// made for the original voucher of the transfer type: what the shipment
// prints show as issued already.
Decimal Get_Issued_Item_Qty(const std::string& session_id, const std::string& transfer_type,
                            const std::string& org_vou, const std::string& item_id);

// The most of the item an invoice may take from the store (DS_STORE_ITEM_TBL
// MAX_QTY): the store's own row wins over a general one whose STORE_ID is
// empty or zeros. `maximum` starts at 0 and takes the row's MAX_QTY when
// one is found (0); -1225 when none, else the read's status.
int Get_Item_Max_Qty(const std::string& session_id, const std::string& store_id, const std::string& item_id,
                     Decimal& maximum);

}  // namespace vdo
