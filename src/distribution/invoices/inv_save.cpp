// The writes of an invoice's save besides its rows (see inv_save.h).
#include "distribution/invoices/inv_save.h"

#include <algorithm>
#include <memory>

#include "core/data_table.h"
#include "core/dialect.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/stock_qty.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/bound_query.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

// Turns an invoice's issued lines into a stock voucher and provides the checks and updates that go
// with it: store balances, the sales order, the tax and stored totals. No state is kept between
// calls; the functions share the session and the TRANS_TYPE and VOU_ID pair that names a voucher.
// TRANS_TYPE is derived from the invoice type, so a save and a later delete must be given the same
// kind of type to reach the same rows. The balance check reads what the voucher save wrote and so
// has to run after it. No commit or rollback is issued here: a nonzero status can follow
// statements already executed.
bool Is_Return_Type(const std::string& inv_type) { return inv_type != "CA" && inv_type != "CR"; }

// One bound statement; its status, and kErr_No_Data when it touched no row.
int Exec_Expecting_Rows(const std::string& session_id, TStringList lines, const Bound_Values& values) {
  O_Query query;
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  if (const int rc = query.Exec_Query(session_id); rc != 0) return rc;
  // The row count is looked at only after the statement succeeded, so a database error keeps its
  // own status and an update whose key matched nothing does not pass as done.
  return query.Rows_Affected() > 0 ? 0 : kErr_No_Data;
}

// Zero rows touched counts as success here. The deletes depend on that, since a voucher may have
// no lines left to remove.
int Exec_Bound(const std::string& session_id, TStringList lines, const Bound_Values& values) {
  O_Query query;
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

}  // namespace

std::string Inv_Stock_Trans_Type(const std::string& inv_type) {
  // Only "CA" and "CR" are sales; any other text, an empty one included, takes the return branch.
  return Is_Return_Type(inv_type) ? "SL_RC_SLI_I" : "SL_IS_SLO_O";
}

std::string Inv_Stock_Dict(const std::string& inv_type) {
  // Uses the same test as the transaction type, so a voucher's number is drawn from the dictionary
  // that belongs to its type.
  return Is_Return_Type(inv_type) ? "ST_IN_SAL_VOU_ID" : "ST_OUT_SAL_VOU_ID";
}

int Save_Inv_Stock_Voucher(const std::string& session_id, const Inv_Stock_Source& source, Inv_Stock_Result& out) {
  // Cleared first, so that a failure on the way leaves no keys or totals from an earlier call.
  out = Inv_Stock_Result{};
  const std::string trans_type = Inv_Stock_Trans_Type(source.inv_type);
  auto voucher = std::make_unique<TC_ST_ABS_Stock_Sales_Vou>();
  std::string error;
  if (const int rc = voucher->create_session_class(source.module_id, session_id, error); rc != 0) return rc;
  voucher->set_voucher_dict(Inv_Stock_Dict(source.inv_type));
  voucher->set_prop_astext("Transaction_Type", trans_type);

  // A changed invoice: its earlier voucher loaded, its stored lines gone.
  bool stored = false;
  // A blank id means the invoice has no voucher yet: nothing is loaded or deleted.
  if (!Trim_Text(source.voucher_id).empty()) {
    voucher->set_prop_astext("Voucher_Id", source.voucher_id);
    stored = voucher->Disk2Class_By_Key() == kLogicTrue;
    // The stored lines are deleted even when no header was loaded; otherwise leftover lines under
    // this number would stand beside the new ones and be counted with them.
    if (const int rc = Exec_Bound(session_id,
                                  {"Delete From &ST_TRANS_DETAILS_TBL", "Where TRANS_TYPE = :TRANS_TYPE",
                                   "And VOU_ID = :VOU_ID"},
                                  {{"TRANS_TYPE", trans_type}, {"VOU_ID", source.voucher_id}});
        rc != 0)
      return rc;
    // The load may have filled the rows in memory too. Without this the loop below would append to
    // them and the old lines would be saved again.
    voucher->Details().Clear_Rows();
    // After a failed load the number is set again, so the voucher is written under the id the
    // invoice already carries.
    if (!stored) voucher->set_prop_astext("Voucher_Id", source.voucher_id);
  }
  // Set after the load, so that the invoice's present values replace whatever the stored voucher
  // held.
  voucher->set_prop_astext("Transaction_Type", trans_type);
  voucher->set_prop_astext("Voucher_Date", source.doc_date);
  voucher->set_prop_astext("Store_Id", source.store_id);
  voucher->set_prop_astext("DISTR_ID", source.distr_id);
  voucher->set_prop_astext("Invoice_Id", source.doc_id);
  voucher->set_prop_astext("Invoice_Type", source.inv_type);
  voucher->set_prop_astext("No_Modify", "1");

  O_Abs_Detail_Class& rows = voucher->Details();
  Dec_Sum weight, cost;
  int counter = 0;
  for (const Inv_Stock_Line& line : source.lines) {
    // A line without pack units counts as one pack; a factor of 0 would wipe out its cost.
    const Decimal packs = line.pack_units.Is_Zero() ? Decimal::Of_Int(1) : line.pack_units;
    Decimal line_cost, line_weight;
    // Cost is item cost × quantity × packs, while weight leaves the packs out. With cost 2.5,
    // quantity 4, 12 packs and item weight 0.3, the cost is 10 × 12 = 120 and the weight 1.2. A
    // product that cannot be held ends the save, after the earlier lines were already deleted.
    if (Dec_Mul(line.item_cost, line.st_qty, 6, line_cost) != 0 || Dec_Mul(line_cost, packs, 6, line_cost) != 0 ||
        Dec_Mul(line.st_qty, line.item_weight, 6, line_weight) != 0)
      return kErr_Invalid_Data;
    // The returned number is used as one-based, the cell index as zero-based, hence the minus one.
    const int at = rows.Add_Empty_Row() - 1;
    // Numbering restarts at "0001" on each save and follows the order of source.lines. The same
    // counter tells below whether there was a line at all.
    rows.Get_Col("Counter")->Set_AsText(at, Int2Text_Zero_Pad(++counter, 4));
    rows.Get_Col("Item_Id")->Set_AsText(at, line.item_id);
    rows.Get_Col("Batch_Id")->Set_AsText(at, "");
    rows.Get_Col("GIFT_TYPE")->Set_AsText(at, Trim_Text(line.gift_type).empty() ? "0" : Trim_Text(line.gift_type));
    rows.Get_Col("Packing_Units")->Set_AsText(at, Dec2Text(packs));
    rows.Get_Col("Quantity")->Set_AsText(at, Dec2Text(line.st_qty));
    rows.Get_Col("Item_Cost")->Set_AsText(at, Dec2Text(line.item_cost));
    rows.Get_Col("Total_Cost")->Set_AsText(at, Dec2Text(line_cost));
    weight.Add(line_weight);
    cost.Add(line_cost);
  }
  // The sums keep a failed addition in their status, so one test after the loop covers all the
  // lines.
  if (weight.Status() != 0 || cost.Status() != 0) return kErr_Invalid_Data;

  if (counter == 0) {
    // Nothing issued any more: the earlier header stays with its number,
    // its weight and cost no longer counted.
    if (!stored) return 0;
    out.voucher_id = source.voucher_id;
    out.header_key = voucher->Record_Key;
    // Only the two totals are written on this path; the other header fields set above stay in
    // memory. lines_written stays false, and a header that has vanished since the load gives
    // kErr_No_Data.
    return Exec_Expecting_Rows(session_id,
                               {"Update &ST_TRANS_HEADERS_TBL Set LABOR = 0, TOTAL_COST = 0",
                                "Where TRANS_TYPE = :TRANS_TYPE And VOU_ID = :VOU_ID"},
                               {{"TRANS_TYPE", trans_type}, {"VOU_ID", source.voucher_id}});
  }
  voucher->set_prop_astext("LABOR", Dec2Text(weight.Total()));
  voucher->set_prop_astext("Voucher_Total_Cost", Dec2Text(cost.Total()));
  if (const int rc = voucher->Save2Disk(); rc != 0) return rc;
  // Read back after the save, because a new voucher was given no id in this function.
  out.voucher_id = voucher->get_prop_astext("Voucher_Id");
  out.header_key = voucher->Record_Key;
  // The key list may come back null; line_keys then stays empty and the save still succeeds.
  if (std::unique_ptr<TStringList> keys = rows.Get_Rows_Row_Key_List()) out.line_keys = *keys;
  out.weight = weight.Total();
  out.cost = cost.Total();
  out.lines_written = true;
  return 0;
}

int Delete_Inv_Stock_Voucher(const std::string& session_id, const std::string& inv_type,
                             const std::string& voucher_id) {
  if (Trim_Text(voucher_id).empty()) return 0;
  const Bound_Values keys = {{"TRANS_TYPE", Inv_Stock_Trans_Type(inv_type)}, {"VOU_ID", voucher_id}};
  // Lines go before the header, so a failure here leaves the header in place and the voucher can
  // still be found by its key.
  if (const int rc = Exec_Bound(session_id,
                                {"Delete From &ST_TRANS_DETAILS_TBL", "Where TRANS_TYPE = :TRANS_TYPE",
                                 "And VOU_ID = :VOU_ID"},
                                keys);
      rc != 0)
    return rc;
  return Exec_Bound(session_id,
                    {"Delete From &ST_TRANS_HEADERS_TBL", "Where TRANS_TYPE = :TRANS_TYPE", "And VOU_ID = :VOU_ID"},
                    keys);
}

int Recheck_Store_Balance(const std::string& session_id, const std::string& store_id, const TStringList& items,
                          std::vector<std::pair<std::string, Decimal>>& shortages) {
  shortages.clear();
  // The lock and the balance query both use this one list, so the rows locked are the rows
  // checked.
  const TStringList sorted = Distinct_Items(items);
  if (sorted.empty()) return 0;
  // On MariaDB the items' rows are taken first, in item order.
  if (const int rc = Lock_Item_Rows(session_id, sorted); rc != 0) return rc;
  O_Data_Table balances;
  if (const int rc = Get_Items_Store_Qty(session_id, store_id, sorted, balances); rc != 0) return rc;
  for (int row = 0; row < balances.Rows_Count(); ++row) {
    Decimal balance;
    if (Text2Dec(balances.Column("BALANCE_QTY")->Get_asText(row), balance) != 0) return kErr_Invalid_Data;
    // A balance of exactly 0 passes: with 5 in stock, issuing 5 leaves 0 and is accepted, issuing
    // 6 leaves -1 and is listed. The loop goes on, so the caller gets every short item and not
    // just the first.
    if (balance < Decimal()) shortages.emplace_back(balances.Column("ITEM_ID")->Get_asText(row), balance);
  }
  return shortages.empty() ? 0 : kStock_Not_Available;
}

int Delete_Order_Reservation(const std::string& session_id, const std::string& rsrv_id) {
  // Reservations sit in the same two tables as the invoice vouchers; the transaction type in the
  // key keeps a sales voucher with the same number untouched.
  const Bound_Values keys = {{"TRANS_TYPE", kST_Reserve_Trans_Type}, {"VOU_ID", rsrv_id}};
  if (const int rc = Exec_Bound(session_id,
                                {"Delete From &ST_TRANS_DETAILS_TBL", "Where TRANS_TYPE = :TRANS_TYPE",
                                 "And VOU_ID = :VOU_ID"},
                                keys);
      rc != 0)
    return rc;
  return Exec_Bound(session_id,
                    {"Delete From &ST_TRANS_HEADERS_TBL", "Where TRANS_TYPE = :TRANS_TYPE", "And VOU_ID = :VOU_ID"},
                    keys);
}

int Update_Sales_Order(const std::string& session_id, const std::string& so_id, const std::string& op,
                       const std::string& doc_id, const std::string& rsrv_id) {
  // Without an order the reservation id is ignored as well.
  if (Trim_Text(so_id).empty()) return 0;
  if (!Trim_Text(rsrv_id).empty())
    if (const int rc = Delete_Order_Reservation(session_id, rsrv_id); rc != 0) return rc;
  // Any op other than "S" reopens the order.
  const bool closing = op == "S";
  return Exec_Expecting_Rows(session_id,
                             {"Update &SA_SALES_ORDER_HEADER_TBL",
                              "Set QUOT_ID = :QUOT_ID, CLOSEDFLAG = :CLOSEDFLAG, LDELIVERY = :LDELIVERY",
                              "Where DOC_ID = :DOC_ID"},
                             {{"QUOT_ID", ""},
                              {"CLOSEDFLAG", closing ? "1" : "0"},
                              {"LDELIVERY", closing ? doc_id : ""},
                              {"DOC_ID", so_id}});
}

// Compares the rounded texts, not the distance: 10.0001 and 10.0004 are equal (both 10.000), but
// 10.0004 and 10.0006 differ (10.000 and 10.001).
bool Equal_Num3(Decimal a, Decimal b) { return Dec2Text_Decimals(a, 3) == Dec2Text_Decimals(b, 3); }

int Check_Taxed_Net(Decimal taxed_net, Decimal net, Decimal tax) {
  Decimal expected;
  // A sum that overflows is reported as a wrong total, so callers have one status to handle. For
  // net 100 and tax 14, a taxed net of 113.9996 rounds to 114.000 and passes.
  if (Dec_Add(net, tax, expected) != 0) return kDS_Incorrect_Inv_Total;
  return Equal_Num3(taxed_net, expected) ? 0 : kDS_Incorrect_Inv_Total;
}

int Check_Inv_Stored_Total(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                           Decimal amount) {
  O_Query query;
  // The join repeats the header on each line, so its total is taken with MAX; a SUM would multiply
  // it by the number of lines.
  if (const int rc = Open_Bound(query, session_id,
                                {"Select SUM(ITEMS.NET_TOTAL) As NET_TOTAL, MAX(HEAD.TOTAL_VAL) As NET_INV",
                                 "From &SA_INVOICES_ITEMS_TBL ITEMS, &AR_INV_TBL HEAD",
                                 "Where HEAD.DOC_ID = ITEMS.DOC_ID And HEAD.FLAG_TYPE = ITEMS.DOC_TYPE",
                                 "And HEAD.FLAG_TYPE = :FLAG_TYPE And HEAD.DOC_ID = :DOC_ID"},
                                {{"FLAG_TYPE", inv_type}, {"DOC_ID", doc_id}});
      rc != 0)
    return rc;
  // An aggregate without GROUP BY returns one row even when nothing matched, with NULL in it. Eof
  // alone would therefore miss an invoice without lines.
  if (query.Eof() || query.Stored_Text("NET_TOTAL").empty()) return kDS_Incorrect_Inv_Total;
  Decimal lines, head;
  if (Num2Dec(query.AsNum("NET_TOTAL"), lines) != 0 || Num2Dec(query.AsNum("NET_INV"), head) != 0)
    return kDS_Incorrect_Inv_Total;
  return lines == amount && head == amount ? 0 : kDS_Incorrect_Inv_Total;
}

std::string Invoice_Log_Line(bool printed, const std::string& doc_id, const std::string& doc_date,
                             const std::string& distr_id, const std::string& amount, const std::string& user_id,
                             const std::string& today, const std::string& time) {
  // The two spaces in "is  printed" make both openings 15 characters long, so the rest of the line
  // starts in the same column.
  return std::string(printed ? "is  printed -- " : "not printed -- ") + "inv no " + doc_id + "- inv date " + doc_date +
         "- distr " + distr_id + " amount " + amount + "- User Id : <" + user_id + ">  Date :<" + today +
         ">  Time :<" + time + "> ";
}

}  // namespace vdo
