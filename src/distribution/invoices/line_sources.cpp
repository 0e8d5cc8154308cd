// Item sets, default items and offer cells (see line_sources.h).
#include "distribution/invoices/line_sources.h"

#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_masters.h"
#include "modules/detail_class.h"

namespace vdo {

// Turns stored rows into plain lists for building invoice and order lines. The set's components
// and the default items are read from detail rows in stored order with their item codes trimmed,
// while the offer cells are a fixed name mapping. A failed set load answers one status with an
// empty list; default items have no status, so absent parameters, an absent detail and an empty
// one look alike to the caller.
int Load_Item_Set(const std::string& session_id, const std::string& set_item, std::vector<Item_Set_Component>& out) {
  out.clear();
  TC_ST_ITEM_SET set;
  std::string error;
  if (Is_Null_Value(set_item) || set.create_session_class(session_id, error) != 0) return kErr_Code_Not_In_Master;
  set.set_prop_astext("ITEM_ID", set_item);
  if (set.Disk2Class_By_Key() != kLogicTrue) return kErr_Code_Not_In_Master;
  O_Abs_Detail_Class* rows = set.Detail_By_Id("GRID");
  if (rows == nullptr) return kErr_Code_Not_In_Master;
  for (int i = 0; i < rows->Rows_Count(); ++i) {
    Item_Set_Component c;
    c.item = Trim_Text(rows->Get_Col("REL_IT_ID")->Get_AsText(i));
    if (Is_Null_Value(c.item)) continue;
    // A quantity that cannot be converted becomes 0 and the component stays in the list, so a
    // caller can meet a zero quantity.
    if (Text2Dec(rows->Get_Col("QTY_COL")->Get_AsText(i), c.qty) != 0) c.qty = Decimal();
    c.pack_units = rows->Get_Col("REL_P_UNITS_COL")->Get_AsText(i);
    out.push_back(std::move(c));
  }
  return 0;
}

std::vector<Default_Inv_Item> Default_Inv_Items(TC_SA_Params* params) {
  std::vector<Default_Inv_Item> out;
  O_Abs_Detail_Class* rows = params != nullptr ? params->Detail_By_Id("DS_DEF_INV_ITEM_DETAIL") : nullptr;
  if (rows == nullptr) return out;
  for (int i = 0; i < rows->Rows_Count(); ++i) {
    Default_Inv_Item d;
    d.item = Trim_Text(rows->Get_Col("ID")->Get_AsText(i));
    d.qty = Trim_Text(rows->Get_Col("QTY")->Get_AsText(i));
    // Only a trimmed "1" gives Admin; an empty or other text falls back to Regular.
    d.type = Trim_Text(rows->Get_Col("DS_INV_ITEM_TYPE")->Get_AsText(i)) == "1" ? 1 : 0;
    out.push_back(d);
  }
  return out;
}

const std::vector<std::pair<const char*, const char*>>& Item_Offer_Cells() {
  // The second prize has its 2 at the end of the cell name but inside the field name, so one
  // cannot be derived from the other by adding a prefix.
  static const std::vector<std::pair<const char*, const char*>> cells = {
      {"ITEM_PRIZE_TYPE", "PRIZE_TYPE"},
      {"ITEM_PRIZE_ITEM_ID", "PRIZE_ITEM_ID"},
      {"ITEM_PRIZE_DS_ITEM_CATEGORY", "PRIZE_DS_ITEM_CATEGORY"},
      {"ITEM_OFFER_ITEM_QTY", "OFFER_ITEM_QTY"},
      {"ITEM_PRIZE_ITEM_QTY", "PRIZE_ITEM_QTY"},
      {"ITEM_PRIZE_TYPE2", "PRIZE2_TYPE"},
      {"ITEM_PRIZE_ITEM_ID2", "PRIZE2_ITEM_ID"},
      {"ITEM_PRIZE_DS_ITEM_CATEGORY2", "PRIZE2_DS_ITEM_CATEGORY"},
      {"ITEM_OFFER_ITEM_QTY2", "OFFER2_ITEM_QTY"},
      {"ITEM_PRIZE_ITEM_QTY2", "PRIZE2_ITEM_QTY"},
      {"ITEM_OFFER_INV_BP", "OFFER_INV_BP"},
      {"ITEM_OFFER_FROM_DATE", "FROM_DATE"},
      {"ITEM_OFFER_TO_DATE", "TO_DATE"},
  };
  return cells;
}

}  // namespace vdo
