// The gift exchange, apart from its screen: gift lines of a cash or credit
// invoice that the store cannot issue are returned and replaced by an
// alternative item of the same alternative group, on documents of no value.
//
// Alternative groups live in ST_ALT_ITEM_TBL: the item that defines a
// group is stored with SENT "O", each alternative with SENT "G".
//
// The load (`Load_Gift_Lines`): the original's lines with a gift type above
// "0" (compared as text), nothing issued (ST_QTY 0), something not returned
// (QTY - RET_QTY above 0) and nothing delivered (DLV_QTY 0 or null), in
// COUNTER order; a line whose item has a stock row in the store covering
// its quantity is dropped (the store can still issue it); of the rest, the
// items that define a group give one row each (the first group and the
// first line of the item), in item order.
//
// The documents (`Save_Gift_Exchange`), inside the caller's session
// transaction, written by the item exchange's writers
// (change_inv_save.h):
//   - the return invoice ("RC"/"RD") of the gift items, QTY the gift
//     quantity and ST_QTY 0: the gift never left the store, so the return
//     brings nothing back and no receipt voucher is written; the original
//     gift line is then closed (sold = returned, nothing issued);
//   - the new invoice of the original's type with one line per alternative
//     (QTY the gift quantity, ST_QTY that quantity when the store covers it
//     whole, else 0) and, for an item-set alternative (ITEM_TYPE 2), one
//     line per component (gift type `kOrder_Set_Component`, REL_ID the
//     set), issued only when the set's line is issued and every component
//     covers the quantity: a set goes whole or not at all;
//   - its stock issue voucher of exactly the issued lines;
//   - HOLD_PAY "1" on the original invoice.
// Both invoices carry prices, values, BP and BV 0 and HOLD_PAY "1"; the
// return VOID_PAY "1" only when the exchange's shipment differs from the
// original's. The stock the decisions use is read at the save.
//
// Deleting a gift exchange is the item exchange's `Delete_Change_Docs`: the
// documents, then the shipment's totals and the original's delivered and
// returned quantities, in the same transaction.
//
// Every value is bound; quantities are decimals; nothing shows a message.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/change_inv_save.h"

namespace vdo {

// One row of the load: a gift line to exchange.
struct Gift_Line {
  std::string item_id;  // the gift item
  std::string alt_id;   // the group it defines
  int gift_type = 0;
  Decimal qty;          // QTY - RET_QTY
  std::string prize_row_id;
};

// The gift lines of the original invoice the store cannot cover, with
// their groups (see above). 0, or the first failing read's status (`out`
// then empty).
int Load_Gift_Lines(const std::string& session_id, const std::string& org_type, const std::string& org_inv_id,
                    const std::string& store_id, std::vector<Gift_Line>& out);

// 0 when `alt_item` is an alternative ("G") of the group and not the gift
// item itself; kErr_No_Data (-1225) otherwise; or the read's status.
int Check_Gift_Alt_Item(const std::string& session_id, const std::string& gift_item, const std::string& alt_id,
                        const std::string& alt_item);

// One gift row chosen for exchange.
struct Gift_Row {
  std::string item_id;  // the gift
  int gift_type = 0;
  Decimal qty;          // the gift quantity
  std::string alt_id;   // its group
  std::string alt_item_id;
  std::string prize_row_id;
};

// A new-items row of the exchange: the alternative's row with the gift it
// replaces (PACKING_ID) and the group used (REL_ID).
struct Gift_New_Row {
  Change_Item_Row row;
  std::string packing_id;
  std::string alt_id;
};

// The exchange: `docs` carries the header (as for an item exchange) and,
// after `Build_Gift_Docs`, the return lines (`docs.returned`, also the
// returned-items rows) and the new invoice lines (`docs.added`).
struct Gift_Exchange {
  Change_Inv_Docs docs;
  std::vector<Gift_Row> gifts;
  std::vector<Gift_New_Row> new_rows;   // one per gift, in order
  std::vector<Change_Stock_Row> stock;  // the stock-issue rows
};

// Every output of the exchange rebuilt from its gifts and the store's
// stock (item weights and types read): 0, or the first failing read's
// status (kErr_Code_Not_In_Master for an unknown item).
int Build_Gift_Docs(const std::string& session_id, Gift_Exchange& exchange);

// The weights of a side: Σ ITEM_WEIGHT x QTY and Σ ITEM_WEIGHT x ST_QTY.
// 0, or kErr_Invalid_Data when a figure leaves the decimal's range.
int Calc_Gift_Ret_Weights(const std::vector<Change_Item_Row>& returned, Decimal& weight, Decimal& actual);
int Calc_Gift_New_Weights(const std::vector<Gift_New_Row>& added, Decimal& weight, Decimal& actual);

// Each return line against the original's net quantity of its item and
// gift type (`Check_Return_Qty`): -1176 with `item_text` at the first one
// above it, so a gift line exchanged meanwhile elsewhere is not returned
// twice.
int Check_Gift_Return_Qty(const std::string& session_id, const Gift_Exchange& exchange, std::string& item_text);
// The return invoice; the new invoice and its issue voucher. Each fills its
// numbers into `docs`.
int Save_Gift_Return_Inv(const std::string& session_id, Gift_Exchange& exchange);
int Save_Gift_New_Docs(const std::string& session_id, Gift_Exchange& exchange);
// The whole save: build, check (`item_text` as above), return, new
// documents, the hold mark. kErr_Grid_Empty (-1188) without gifts.
int Save_Gift_Exchange(const std::string& session_id, Gift_Exchange& exchange, std::string& item_text);

}  // namespace vdo
