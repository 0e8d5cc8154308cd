// What the managed lines of an invoice or a sales order are made from,
// read once for both: the components of an item set, the default items of
// the distribution parameters, and the cells an item's stored offer fills.
// No routine shows a message; values reach SQL bound.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"

namespace vdo {

class TC_SA_Params;

// One component of an item set, in the set's order.
struct Item_Set_Component {
  std::string item;        // REL_IT_ID
  Decimal qty;             // QTY_COL: quantity per set
  std::string pack_units;  // REL_P_UNITS_COL
};

// The set's components (`TC_ST_ITEM_SET` loaded by its item; blank
// components left out): 0, or kErr_Code_Not_In_Master (-1106) when the item
// is empty, no set or the set cannot be loaded.
int Load_Item_Set(const std::string& session_id, const std::string& set_item, std::vector<Item_Set_Component>& out);

// One row of the parameters' default invoice items (DS_DEF_INV_ITEMS_TBL).
struct Default_Inv_Item {
  std::string item;  // ID
  std::string qty;   // QTY as stored
  int type = 0;      // DS_INV_ITEM_TYPE: 0 Regular, 1 Admin
};

// The default items in the parameters' order; none for null parameters.
std::vector<Default_Inv_Item> Default_Inv_Items(TC_SA_Params* params);

// The thirteen offer cells of a line and the DS_ITEM_OFFER_TBL field each
// takes from a stored offer (`Get_Item_Offer`), in a fixed order.
const std::vector<std::pair<const char*, const char*>>& Item_Offer_Cells();

}  // namespace vdo
