// The writes of the item master screens, without screens: prices with BV
// and BP loaded from a workbook, the can-deliver flag, the two tax
// percentages, the most an invoice may take of an item per store, and the
// alternative gift groups of ST_ALT_ITEM_TBL.
//
// Every value is bound. The price rows go through one update text run row
// after row (the engine keeps it prepared), in the caller's transaction;
// the first failing row stops the run and names its item, so the caller's
// rollback leaves the item master as it was. An item that is not in the
// item master is a failure (-1106), not an update of no row.
//
// Two item columns are read with two meanings elsewhere and are written
// here under the tax screen's: ROUND_TO is the second tax percentage (the
// invoice screen reads it as the minimum-BP unit) and IS_FIXED "ignore the
// item's taxes" (the invoice screen reads it as the shower flag).
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

class O_Data_Table;

// Messages of the alternative gift groups (texts in the message table).
inline constexpr int kAlt_Item_Repeated = 1005;      // the alternative is in the grid already
inline constexpr int kAlt_Item_Is_Main_Item = 1006;  // the alternative is the main item itself
// The alternative's type differs from the main item's; the main item's
// type (0, 1, 2) picks the message.
inline constexpr int kAlt_Item_Type_0 = 1023;
inline constexpr int kAlt_Item_Type_1 = 1024;
inline constexpr int kAlt_Item_Type_2 = 1025;
// The message of a type mismatch for the main item's type; 0 for another type.
int Alt_Item_Type_Message(int main_item_type);

// The roles of ST_ALT_ITEM_TBL.SENT.
inline constexpr const char* kAlt_Main_Role = "O";
inline constexpr const char* kAlt_Gift_Role = "G";

// One loaded price row: the item and its price, BV (WEIGHT) and BP (VOLUM).
struct Item_Price_Row {
  std::string item;
  Decimal price;
  Decimal bv;
  Decimal bp;
};

// Drops the sheet's heading: a first row whose item cell reads
// "ITEM_ID_COL" (any case).
void Drop_Item_Sheet_Heading(O_Data_Table& table);

// The table's "ITEM_ID_COL", "PRICE", "BV" and "BP" cells, fractions kept;
// rows without an item are skipped, a blank number reads 0. 0, or
// kErr_Invalid_Data naming the row's item in `failed_item` when a number
// cell holds no number.
int Read_Item_Price_Rows(const O_Data_Table& table, std::vector<Item_Price_Row>& rows, std::string& failed_item);

// VOLUM := BP, WEIGHT := BV, PRICE := price on each row's item, in order.
// 0; kErr_Code_Not_In_Master for an item that is not in ST_ITEM_TBL, or the
// update's status, with `failed_item` the row's item.
int Write_Item_Prices(const std::string& session_id, const std::vector<Item_Price_Row>& rows,
                      std::string& failed_item);

// CAN_DLV := "1" on the items, a few hundred bound items per statement.
// 0 (also for no items) or the first failing statement's status.
int Set_Items_Can_Dlv(const std::string& session_id, const TStringList& items);
// CAN_DLV := "0" on every item whose CAN_DLV is "1". 0 or the status.
int Clear_All_Items_Can_Dlv(const std::string& session_id);

// PRFT_RATIO := tax_1, ROUND_TO := tax_2, IS_FIXED := ignore ("1"/"0").
// 0, kErr_Code_Not_In_Master for an unknown item, or the status.
int Write_Item_Tax(const std::string& session_id, const std::string& item, Decimal tax_1, Decimal tax_2,
                   bool ignore);

// The item's row of ST_ALT_ITEM_TBL: its group id and role. 0 when found,
// kErr_No_Data when the item is in no group, or the read's status.
int Read_Alt_Item_Role(const std::string& session_id, const std::string& item, std::string& alt_id,
                       std::string& role);
// The alternatives ("G") of the group, in item order.
int Read_Alt_Group_Items(const std::string& session_id, const std::string& alt_id, TStringList& items);
// Rewrites the group: its rows deleted, then one "G" row per alternative
// and the main item's "O" row, each with ALT_ID := alt_id (an alternative
// held by another group moves to this one). 0 or the first failing status.
int Save_Alt_Item_Group(const std::string& session_id, const std::string& main_item, const std::string& alt_id,
                        const TStringList& alternatives);

// The stored maximum of the item in the store: 0 with its MAX_QTY and
// S_SERIAL, kErr_No_Data when none, or the read's status.
int Read_Store_Item_Max_Qty(const std::string& session_id, const std::string& store, const std::string& item,
                            Decimal& max_qty, std::string& serial);
// Stores the maximum (one row per store and item). 0 with the row's
// S_SERIAL, or the status.
int Save_Store_Item_Max_Qty(const std::string& session_id, const std::string& store, const std::string& item,
                            Decimal max_qty, std::string& serial);

}  // namespace vdo
