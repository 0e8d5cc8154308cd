// The stock issue of a sales order's reserve invoices (see order_issue.h).
#include "distribution/shipments/order_issue.h"

#include <memory>
#include <vector>

#include "core/date_text.h"
#include "core/decimal.h"
#include "core/number.h"
#include "data/query.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/shipments/bound_lists.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

constexpr const char* kOrder_Issue_Type = "SL_IS_SLO_O";

// One reserved line of the order, as loaded.
struct Reserved_Line {
  std::string invoice, item, gift_type, distr_id, store_id;
  Decimal qty, weight, cost;
};

// A value that cannot be converted counts as zero and the failure is not reported, so the callers
// cannot tell it from a real zero.
Decimal order_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

// The order's reserved lines on live reserve invoices of the flag type, per
// invoice, item and gift type, in that order; empty when the read fails.
std::vector<Reserved_Line> reserved_lines(const std::string& session_id, const std::string& order_id,
                                          const std::string& flag_type) {
  // The order of the result matters to the caller: `Issue_Sales_Order_Stock` cuts the lines into
  // runs of one invoice, so UNIT must stay the first sort column. Order lines with the same
  // invoice, item and gift type arrive as one line with their quantities added. MAX only lets the
  // columns outside the Group By be selected; the distributor comes from the reserve invoice, the
  // store from the order header.
  std::vector<Reserved_Line> lines;
  O_Query query;
  if (Open_Bound_Lines(
          query, session_id,
          {"Select A.UNIT As RESERVE_INV_ID, A.ITEM_ID, A.GIFT_TYPE, SUM(A.QTY_REQ) As QTY,",
           "       MAX(B.DISTR_ID) As DISTR_ID, MAX(HEAD.STORE_ID) As STORE_ID,",
           "       MAX(ITEM.ITEM_WEIGHT) As ITEM_WEIGHT, MAX(ITEM.COST) As ITEM_COST",
           "From &SA_SALES_ORDER_TRANS_TBL A, &SA_SALES_ORDER_HEADER_TBL HEAD, &AR_INV_TBL B, &ST_ITEM_TBL ITEM",
           "Where A.DOC_ID = :ORDER_ID And HEAD.DOC_ID = A.DOC_ID",
           "And B.DOC_ID = A.UNIT And B.FLAG_TYPE = HEAD.SO_INV_TYPE And B.FLAG_TYPE = :FLAG_TYPE",
           "And (B.VOID < :VOID Or B.VOID Is Null) And ITEM.ITEM_ID = A.ITEM_ID",
           "Group By A.UNIT, A.ITEM_ID, A.GIFT_TYPE", "Order By A.UNIT, A.ITEM_ID, A.GIFT_TYPE"},
          {{"ORDER_ID", order_id}, {"FLAG_TYPE", flag_type}, {"VOID", "1"}}) != 0)
    return lines;
  for (; !query.Eof(); query.Next())
    lines.push_back({query.Stored_Text("RESERVE_INV_ID"), query.Stored_Text("ITEM_ID"), query.AsText("GIFT_TYPE"),
                     query.Stored_Text("DISTR_ID"), query.Stored_Text("STORE_ID"), order_dec(query, "QTY"),
                     order_dec(query, "ITEM_WEIGHT"), order_dec(query, "ITEM_COST")});
  return lines;
}

// The product is rounded to the scale of Decimal; a multiplication that fails gives zero, not an
// error.
Decimal times(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Mul(a, b, Decimal::kScale, out) == 0 ? out : Decimal();
}

}  // namespace

// Adds up the item's quantity over the vouchers that carry this invoice in ORG_VOU and this flag
// type in TRNSF_TYPE, the links `Issue_Sales_Order_Stock` relies on to recognise its earlier work.
bool Is_Item_Issued_For_Inv(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                            const std::string& item_id) {
  O_Query query;
  if (Open_Bound_Lines(query, session_id,
                       {"Select SUM(A.QTY) As QTY", "From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL B",
                        "Where B.TRANS_TYPE = A.TRANS_TYPE And B.VOU_ID = A.VOU_ID",
                        "And B.TRANS_TYPE = :TRANS_TYPE And B.ORG_VOU = :INV_ID And B.TRNSF_TYPE = :FLAG_TYPE",
                        "And A.ITEM_ID = :ITEM_ID"},
                       {{"TRANS_TYPE", kOrder_Issue_Type}, {"INV_ID", inv_id}, {"FLAG_TYPE", flag_type},
                        {"ITEM_ID", item_id}}) != 0 ||
      query.Eof())
    return false;
  // A sum without Group By yields a row even when no voucher matches, so the answer rests on the
  // amount being above zero and not on a row being found.
  return order_dec(query, "QTY") > Decimal();
}

// Reads all the reserved lines first, then takes them invoice by invoice: gather the lines not
// issued yet, save the voucher, refresh the invoice, list the voucher. With no lines the loop is
// skipped, and the table still has its four columns.
int Issue_Sales_Order_Stock(const std::string& session_id, const std::string& shipment, const std::string& order_id,
                            const std::string& flag_type, O_Data_Table& table) {
  const std::vector<Reserved_Line> lines = reserved_lines(session_id, order_id, flag_type);
  table.Clear();
  table.Add_Column("ST_DOC_ID", IS_TEXT, "ST_DOC_ID");
  table.Add_Column("ORG_VOU", IS_TEXT, "ORG_VOU");
  table.Add_Column("DISTR_ID", IS_TEXT, "DISTR_ID");
  table.Add_Column("STOCK_WEIGHT", IS_NUMBER, "STOCK_WEIGHT");
  // The loop has no step of its own; `first` moves to `end` inside the body. For lines of invoices
  // A, A, B the runs are 0 to 2 and 2 to 3, `end` being one past the last line.
  for (std::size_t first = 0; first < lines.size();) {
    const std::string& invoice = lines[first].invoice;
    std::size_t end = first;
    while (end < lines.size() && lines[end].invoice == invoice) ++end;

    // A voucher of its own for each reserve invoice: nothing of the one
    // before carries over.
    auto voucher = std::make_unique<TC_ST_ABS_Stock_Sales_Vou>();
    std::string error;
    if (const int rc = voucher->create_session_class("SA", session_id, error); rc != 0) return rc;
    voucher->set_prop_astext("Voucher_Date", Today_Text());
    voucher->set_prop_astext("Invoice_Type", flag_type);
    voucher->set_prop_astext("Invoice_Id", invoice);
    voucher->set_prop_astext("DS_SHIPMENT", shipment);
    voucher->set_prop_astext("No_Modify", "0");
    O_Abs_Detail_Class& rows = voucher->Details();
    Dec_Sum weight, cost;
    for (std::size_t i = first; i < end; ++i) {
      const Reserved_Line& line = lines[i];
      // The test reads saved vouchers, and this one is saved only after the loop. So an item
      // reserved as 10 of gift type 0 and 2 of gift type 1 gets both rows in the same voucher; a
      // save between the lines would make the second one be skipped.
      if (Is_Item_Issued_For_Inv(session_id, flag_type, invoice, line.item)) continue;
      // Set again for each line kept, with no conflict: the lines of a run share one order and one
      // invoice, so their distributor and store are the same.
      voucher->set_prop_astext("DISTR_ID", line.distr_id);
      voucher->set_prop_astext("Store_Id", line.store_id);
      const Decimal total = times(line.qty, line.cost);
      // The call's answer less one is the index of the new row, which the column setters below
      // need.
      const int at = rows.Add_Empty_Row() - 1;
      rows.Get_Col("Item_Id")->Set_AsText(at, line.item);
      rows.Get_Col("Quantity")->Set_AsText(at, Dec2Text(line.qty));
      rows.Get_Col("Item_Cost")->Set_AsText(at, Dec2Text(line.cost));
      rows.Get_Col("GIFT_TYPE")->Set_AsText(at, std::to_string(Text2Int(line.gift_type)));
      rows.Get_Col("New_Cost")->Set_AsText(at, Dec2Text(line.cost));
      rows.Get_Col("Total_Cost")->Set_AsText(at, Dec2Text(total));
      // The header totals grow from the same lines as the rows, so skipped lines do not count. A
      // line of 10 at cost 2.5 and weight 0.4 adds 25 to the cost and 4 to the weight.
      cost.Add(total);
      weight.Add(times(line.qty, line.weight));
    }
    // Must come before the `continue` below: an invoice with nothing left to issue would otherwise
    // be taken again without end.
    first = end;
    // All the lines were issued before: no empty voucher is saved and no row is listed.
    if (rows.Rows_Count() == 0) continue;
    voucher->set_prop_astext("LABOR", Dec2Text(weight.Total()));
    voucher->set_prop_astext("Voucher_Total_Cost", Dec2Text(cost.Total()));
    int rc = voucher->Save2Disk();
    // Runs after the save so that the refresh can count the new voucher. If it fails, the function
    // returns before the table row is added, so that voucher is written but not listed.
    if (rc == 0) rc = Update_Inv_Dlv_Qty(session_id, flag_type, invoice);
    if (rc != 0) return rc;
    const int row = table.Add_Empty_Row() - 1;
    // The voucher number is read back after the save; nothing here sets it beforehand.
    table.Set_Cell_AsText("ST_DOC_ID", row, voucher->get_prop_astext("Voucher_Id"));
    table.Set_Cell_AsText("ORG_VOU", row, invoice);
    table.Set_Cell_AsText("DISTR_ID", row, voucher->get_prop_astext("DISTR_ID"));
    table.Set_Cell_AsNum("STOCK_WEIGHT", row, Dec2Num(weight.Total()));
  }
  return 0;
}

}  // namespace vdo
