// The item exchange's rows and figures (see change_inv.h).
#include "distribution/documents/change_inv.h"

#include "core/status.h"
#include "core/text.h"
#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

// a × b at the decimal's scale; 0 when the product leaves the range.
Decimal times(Decimal a, Decimal b, int& status) {
  Decimal out;
  // The first failure stays in status, so one variable can run through many calls and still name
  // the earliest. The 0 handed back lets the caller's sum carry on.
  if (const int rc = Dec_Mul(a, b, Decimal::kScale, out); rc != 0) {
    if (status == 0) status = rc;
    return Decimal();
  }
  return out;
}

// A difference that leaves the range becomes 0 and is not reported, unlike times, which has a
// status for it.
Decimal minus(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : Decimal();
}

// Both sides start from this copy. Returned_Rows then adjusts values for gifts and line totals,
// while New_Rows lists the row as it comes.
Change_Item_Row item_row(const Change_Inv_Line& line) {
  Change_Item_Row row;
  row.item_id = Trim_Text(line.item_id);
  row.gift_type = line.gift_type;
  row.qty = line.qty;
  row.st_qty = line.st_qty;
  // With QTY 5 and ST_QTY 3 the rest is 2.
  row.rest_qty = minus(line.qty, line.st_qty);
  row.price = line.price;
  row.net_value = line.net_value;
  row.net_total = line.net_total;
  row.item_bp = line.item_bp;
  row.item_bv = line.item_bv;
  row.cost = line.cost;
  row.item_weight = line.item_weight;
  row.prize_row_id = line.prize_row_id;
  row.rel_id = line.rel_id;
  // An overflow shows as 0 in the row and is dropped here. Calc_Change_Totals multiplies again
  // from the unit values of the rows it counts and reports it there.
  int ignored = 0;
  row.total_bp = times(row.item_bp, row.qty, ignored);
  row.total_bv = times(row.item_bv, row.qty, ignored);
  return row;
}

}  // namespace

// Both ends count: 1 and 40 are gifts, 0 and 41 are not.
bool Is_Change_Gift_Type(int gift_type) { return gift_type >= 1 && gift_type <= 40; }

void Returned_Rows(const std::vector<Change_Inv_Line>& lines, const std::string& fees_item,
                   std::vector<Change_Item_Row>& items, std::vector<Change_Stock_Row>& stock) {
  items.clear();
  stock.clear();
  // An empty fees item switches the exclusion off, so no line is dropped for it.
  const std::string fees = Trim_Text(fees_item);
  for (const Change_Inv_Line& line : lines) {
    const std::string item = Trim_Text(line.item_id);
    if (!line.marked || item.empty() || line.qty <= Decimal()) continue;
    if (!fees.empty() && item == fees) continue;
    Change_Item_Row row = item_row(line);
    // The screen's gift mark decides here, while Calc_Change_Totals goes by the gift type's range.
    // A marked line of type 0 is therefore counted there, but adds only zeros to value, BP and BV.
    if (line.gift) {
      // A gift line goes back without value: quantity and cost stay.
      row.price = row.net_value = row.net_total = row.item_bp = row.item_bv = Decimal();
      row.total_bp = row.total_bv = Decimal();
    } else {
      int ignored = 0;
      // The line's own total is replaced, so net price 12.5 with QTY 4 gives 50 whatever the
      // screen carried. change_line_total in the save uses the same product.
      row.net_total = times(row.net_value, row.qty, ignored);
    }
    items.push_back(row);
    if (line.st_qty > Decimal()) stock.push_back({item, line.st_qty, line.cost});
  }
}

void New_Rows(const std::vector<Change_Inv_Line>& lines, std::vector<Change_Item_Row>& items,
              std::vector<Change_Stock_Row>& stock) {
  items.clear();
  stock.clear();
  for (const Change_Inv_Line& line : lines) {
    const std::string item = Trim_Text(line.item_id);
    if (item.empty()) continue;
    // No mark, quantity or fees test applies on this side, and the line total stays the one the
    // line carries.
    items.push_back(item_row(line));
    if (line.st_qty > Decimal()) stock.push_back({item, line.st_qty, line.cost});
  }
}

int Calc_Change_Totals(const std::vector<Change_Item_Row>& rows, Change_Totals& out) {
  out = Change_Totals();
  int status = 0;
  // Each sum keeps its own overflow status, which is read once after the loop.
  Dec_Sum net, bp, bv, weight, actual;
  for (const Change_Item_Row& row : rows) {
    if (!Is_Change_Gift_Type(row.gift_type)) {
      net.Add(row.net_total);
      // The product is taken afresh from unit BP and QTY, so total_bp, where an overflow was
      // dropped, is not relied on. Unit BP 2.5 with QTY 4 adds 10.
      bp.Add(times(row.item_bp, row.qty, status));
      bv.Add(times(row.item_bv, row.qty, status));
    }
    // Gifts weigh too, so both weights are added outside the gift test.
    weight.Add(times(row.item_weight, row.qty, status));
    actual.Add(times(row.item_weight, row.st_qty, status));
  }
  // A failed product, already in status, comes before a failed sum.
  for (const Dec_Sum* sum : {&net, &bp, &bv, &weight, &actual})
    if (status == 0 && sum->Status() != 0) status = sum->Status();
  // The totals are filled in on failure too, so the caller has to look at the status before using
  // them. Every kind of failure comes back as the one code.
  out = {net.Total(), bp.Total(), bv.Total(), weight.Total(), actual.Total()};
  return status == 0 ? 0 : kErr_Invalid_Data;
}

// The match is exact, without trimming. The save and the deletes of the return side both derive
// their type here, so they address the same kind of document.
std::string Change_Return_Type(const std::string& org_type) {
  if (org_type == "CA") return "RC";
  if (org_type == "CR") return "RD";
  return "";
}

void Register_Change_Inv_Schema() {
  constexpr int kId = kDistr_Id_Width;
  const auto id = [](const char* name) { return Text_Col(name, kId); };
  Add_Table_Schema_Columns(
      "DS_CHANGE_INV_TBL",
      {id("DS_CHANGE_INV"), Date_Col("DOC_DATE"), Text_Col("ANAME", 255), Text_Col("LNAME", 255),
       Text_Col("ORG_INV_TYPE", 10), id("DISTR_ID"), id("ORG_INV_ID"), id("SL_LOC_ID"), id("DS_SHIPMENT"),
       id("NEW_INV_ID"), id("RET_INV_ID"), id("NEW_ST_DOC_ID"), id("RET_ST_DOC_ID")},
      {"DS_CHANGE_INV"});
  // New and returned rows share one table, told apart by FLAG_TYPE; so do
  // the stock rows to issue and to receive. A gift exchange's new row keeps
  // the gift it replaces in PACKING_ID.
  for (const char* table : {"DS_CHANGE_INV_NEW_ITEMS_TBL", "DS_CHANGE_INV_RET_ITEMS_TBL"})
    Add_Table_Schema_Columns(
        table,
        {Text_Col("FLAG_TYPE", 10), id("DS_CHANGE_INV"), Text_Col("COUNTER", 10), id("ITEM_ID"),
         Num_Col("PACK_UNITS"), Num_Col("QTY"), Num_Col("ST_QTY"), Num_Col("ITEM_BP"), Num_Col("ITEM_BV"),
         Num_Col("PRICE"), Num_Col("NET_VALUE"), Num_Col("NET_TOTAL"), Num_Col("COST"), Num_Col("GIFT_TYPE"),
         id("DS_PRIZE_ROW_ID"), id("REL_ID"), id("PACKING_ID")},
        {"FLAG_TYPE", "DS_CHANGE_INV"});
  // Beside the exchange's keys and counter, these tables hold what a Change_Stock_Row carries:
  // item, quantity and cost.
  for (const char* table : {"DS_CHANGE_INV_ST_NEW_ITEMS_TBL", "DS_CHANGE_INV_ST_RET_ITEMS_TBL"})
    Add_Table_Schema_Columns(table,
                             {Text_Col("FLAG_TYPE", 10), id("DS_CHANGE_INV"), Text_Col("COUNTER", 10), id("ITEM_ID"),
                              Num_Col("PACK_UNITS"), Num_Col("QTY"), Num_Col("ITEM_COST")},
                             {"FLAG_TYPE", "DS_CHANGE_INV"});
}

}  // namespace vdo
