// The sales order's reservation rules (see sales_order.h).
#include "distribution/documents/sales_order.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/transactions.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/reservation_vou.h"
#include "distribution/invoices/inv_save.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// The callback sits in a function-local static, so it is built on first use and shared by the
// whole process. The reference returned lets Set_Reservation_Seam replace it; storing an empty
// function switches it off, because Rebuild_Reservation tests it before calling.
std::function<void()>& reservation_seam() {
  static std::function<void()> seam;
  return seam;
}

// The trimmed, non-blank values without repeats, sorted.
TStringList distinct_values(const TStringList& values) {
  TStringList out;
  for (const std::string& value : values)
    if (const std::string v = Trim_Text(value); !v.empty()) out.push_back(v);
  std::sort(out.begin(), out.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first: "7 ", "", "5", "7"
  // becomes "5", "7". Delete_Orders compares its row count with the size of this list, so a repeat
  // left in would make that count differ.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ":V1, :V2, ..." with each value bound under its name.
std::string bind_list(O_Query& query, const TStringList& values) {
  // Callers return early on an empty list, since it would yield "In ()", which is no valid
  // condition. The names V1, V2 and so on must not clash with other parameters of the same query,
  // such as TRANS_TYPE.
  std::string list;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string name = "V" + std::to_string(i + 1);
    list += (i > 0 ? ", :" : ":") + name;
    query.Params().Set_Text(name, values[i]);
  }
  return list;
}

// Deletes the rows of the table whose column is one of the values (and
// whose TRANS_TYPE is the type, when one is given); the rows deleted in
// `deleted`.
int delete_listed(const std::string& session_id, const std::string& table, const std::string& column,
                  const TStringList& values, const std::string& trans_type, long long& deleted) {
  O_Query query;
  const std::string list = bind_list(query, values);
  // Table and column go into the statement as plain text, so callers must pass fixed names; only
  // the values are bound.
  query.SQL() = {"Delete From &" + table, "Where " + column + " In (" + list + ")"};
  if (!trans_type.empty()) {
    query.SQL().push_back("And TRANS_TYPE = :TRANS_TYPE");
    query.Params().Set_Text("TRANS_TYPE", trans_type);
  }
  if (const int rc = query.Exec_Query(session_id); rc != 0) return rc;
  deleted = query.Rows_Affected();
  return 0;
}

// The order's stock items with the quantity of each (its lines summed).
int stock_item_totals(const std::vector<Sales_Order_Line>& lines, std::map<std::string, Decimal>& totals) {
  totals.clear();
  for (const Sales_Order_Line& line : lines) {
    const std::string item = Trim_Text(line.item_id);
    if (item.empty() || Is_Non_Stock_Item_Type(line.item_type)) continue;
    // Indexing creates a zero total on first sight, so lines of 3 and 4 of one item add up to 7,
    // and an item ordered with quantity 0 is still listed. The map's key order is what gives
    // callers their item order.
    Decimal& total = totals[item];
    if (const int rc = Dec_Add(total, line.qty, total); rc != 0) return rc;
  }
  return 0;
}

// The order's voucher written (one line per line with an item, in order):
// its number in `voucher_id`, empty when the order has no such line.
int write_reservation(const std::string& session_id, const Sales_Order_Reservation& order,
                      std::string& voucher_id) {
  voucher_id.clear();
  auto voucher = std::make_unique<TC_ST_Reservation_Vou>();
  std::string error;
  if (const int rc = voucher->create_session_class(order.module_id, session_id, error); rc != 0) return rc;
  voucher->set_prop_astext("Transaction_Type", kST_Reserve_Trans_Type);
  voucher->set_prop_astext("Voucher_Date", order.doc_date);
  voucher->set_prop_astext("Store_Id", order.store_id);
  voucher->set_prop_astext("DISTR_ID", order.distr_id);
  voucher->set_prop_astext("V_DISTR_ID", order.distr_id);
  voucher->set_prop_astext("TRNSF_TYPE", order.so_inv_type);
  O_Abs_Detail_Class& rows = voucher->Details();
  for (const Sales_Order_Line& line : order.lines) {
    // Only the item number is tested here, not the item type, so a line that stock_item_totals
    // passes over still gets a voucher row.
    if (Trim_Text(line.item_id).empty()) continue;
    const int at = rows.Add_Empty_Row() - 1;
    rows.Get_Col("Item_Id")->Set_AsText(at, Trim_Text(line.item_id));
    rows.Get_Col("Quantity")->Set_AsText(at, Dec2Text(line.qty));
    rows.Get_Col("Packing_Units")->Set_AsText(at, "1");
  }
  // Nothing is saved for an order without items, and the empty number tells Rebuild_Reservation
  // that there is no new voucher; an old one is still deleted there.
  if (rows.Rows_Count() == 0) return 0;
  if (const int rc = voucher->Save2Disk(); rc != 0) return rc;
  voucher_id = Trim_Text(voucher->get_prop_astext("Voucher_Id"));
  // A save that reports success but yields no number counts as an error, as the order could not
  // refer to its voucher.
  return voucher_id.empty() ? kErr_Invalid_Data : 0;
}

}  // namespace

void Set_Reservation_Seam(std::function<void()> seam) { reservation_seam() = std::move(seam); }

// Any type other than "1" and "2", an empty one included, counts as stock.
bool Is_Non_Stock_Item_Type(const std::string& item_type) {
  const std::string type = Trim_Text(item_type);
  return type == "1" || type == "2";
}

Decimal Get_Item_Available_Qty(const std::string& session_id, const std::string& store_id,
                               const std::string& distr_id, const std::string& item_id) {
  const Decimal store = Get_Item_Store_Qty(session_id, store_id, item_id);
  const Decimal reserved = Get_Item_Reserved_Qty(session_id, distr_id, store_id, item_id);
  Decimal available;
  // A failed subtraction also gives 0, so an amount that can't be computed reads as nothing
  // available. With 5 in store and 8 reserved the result is 0, not -3.
  if (Dec_Sub(store, reserved, available) != 0 || available < Decimal()) return Decimal();
  return available;
}

int Check_Row_Available_Qty(const std::string& session_id, const std::string& store_id,
                            const std::string& distr_id, const Sales_Order_Line& line) {
  const std::string item = Trim_Text(line.item_id);
  if (item.empty() || Is_Non_Stock_Item_Type(line.item_type)) return 0;
  // Each line is judged alone, and a quantity equal to what is available passes. With 10
  // available, two lines of 6 both pass here, while Recheck_Order_Stock compares their sum of 12
  // and refuses.
  return Get_Item_Available_Qty(session_id, store_id, distr_id, item) < line.qty ? kStock_Not_Available : 0;
}

int Recheck_Order_Stock(const std::string& session_id, const std::string& store_id, const std::string& distr_id,
                        const std::vector<Sales_Order_Line>& lines, std::string& short_item) {
  short_item.clear();
  std::map<std::string, Decimal> totals;
  if (const int rc = stock_item_totals(lines, totals); rc != 0) return rc;
  if (totals.empty()) return 0;
  TStringList items;
  for (const auto& [item, qty] : totals) items.push_back(item);
  O_Data_Table table;
  if (const int rc = Get_Items_Stock_And_Reserved(session_id, distr_id, store_id, items, table); rc != 0) return rc;
  std::map<std::string, Decimal> available;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Decimal qty;
    // An unreadable balance ends the check with an error and leaves short_item empty, so callers
    // can tell it from a shortage.
    if (Text2Dec(table.Column("BALANCE_QTY")->Get_asText(row), qty) != 0) return kErr_Invalid_Data;
    available[Trim_Text(table.Column("ITEM_ID")->Get_asText(row))] = qty < Decimal() ? Decimal() : qty;
  }
  // Items in item order: the first short one is named.
  for (const auto& [item, qty] : totals) {
    const auto found = available.find(item);
    // An item the query returned no row for counts as 0 available, so any quantity above 0 is
    // short.
    if (qty > (found != available.end() ? found->second : Decimal())) {
      short_item = item;
      return kStock_Not_Available;
    }
  }
  return 0;
}

// Any op other than "S" just deletes the old voucher and clears the order's number. No transaction
// is opened here, and a shortage is found only after the voucher writes, so undoing them falls to
// the caller. The order's rsrv_id changes only on success.
int Rebuild_Reservation(const std::string& session_id, const std::string& op, Sales_Order_Reservation& order,
                        std::string& short_item) {
  short_item.clear();
  const std::string old_id = Trim_Text(order.rsrv_id);
  std::string new_id;
  if (op == "S") {
    std::map<std::string, Decimal> totals;
    if (const int rc = stock_item_totals(order.lines, totals); rc != 0) return rc;
    TStringList items;
    for (const auto& [item, qty] : totals) items.push_back(item);
    // The locks are requested before the voucher is written and before stock is rechecked, with
    // the items passed in sorted order.
    if (const int rc = Lock_Stock_Items(session_id, items); rc != 0) return rc;
    if (const int rc = write_reservation(session_id, order, new_id); rc != 0) return rc;
  }
  // The old voucher goes after the new one took its number, so a re-saved
  // order never gets its old number back. A number the new voucher drew is
  // free, so no voucher of the old number was left to delete.
  if (!old_id.empty() && old_id != new_id)
    if (const int rc = Delete_Order_Reservation(session_id, old_id); rc != 0) return rc;
  if (!new_id.empty()) {
    // Runs between the voucher writes and the recheck, the point where a change to stock still
    // affects the outcome.
    if (reservation_seam()) reservation_seam()();
    if (const int rc = Recheck_Order_Stock(session_id, order.store_id, order.distr_id, order.lines, short_item);
        rc != 0)
      return rc;
  }
  order.rsrv_id = new_id;
  return 0;
}

int Close_Order_Reservation(const std::string& session_id, const std::string& doc_id, const std::string& rsrv_id) {
  if (Trim_Text(doc_id).empty()) return kErr_No_Data;
  int rc = Start_Session_Trans(session_id);
  if (rc != 0) return rc;
  // From here on errors are kept in rc instead of returned, because the started transaction must
  // be ended on every path.
  if (!Trim_Text(rsrv_id).empty()) rc = Delete_Order_Reservation(session_id, Trim_Text(rsrv_id));
  if (rc == 0) {
    O_Query query;
    query.SQL() = {"Update &" + std::string(kSA_Order_Header_Tbl), "Set CLOSEDFLAG = :CLOSEDFLAG, QUOT_ID = :QUOT_ID",
                   "Where DOC_ID = :DOC_ID"};
    query.Params().Set_Text("CLOSEDFLAG", "1");
    query.Params().Set_Text("QUOT_ID", "");
    query.Params().Set_Text("DOC_ID", doc_id);
    rc = query.Exec_Query(session_id);
    // An update that matches no order is turned into an error, so the reservation's deletion is
    // not reported as a successful close.
    if (rc == 0 && query.Rows_Affected() == 0) rc = kErr_No_Data;
  }
  // End_Session_Trans receives no status, so the failure is recorded in the session before it is
  // called. The caller gets the first error; the result of ending counts only when all else
  // succeeded.
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  return rc != 0 ? rc : ended;
}

int Load_Open_Orders(const std::string& session_id, const std::string& from_date, const std::string& to_date,
                     const std::string& item_id, O_Data_Table& table) {
  O_Flds values;
  values.Add_Date_Fld("FROM_DATE", from_date);
  values.Add_Date_Fld("TO_DATE", to_date);
  values.Add_Text_Fld("CLOSEDFLAG", "0");
  // The join leaves out orders without lines, and grouping gives one row per order however many
  // lines match. MAX only satisfies the grouping, as all lines of an order share its header date.
  // Both dates are inclusive.
  TStringList lines = {"Select B.DOC_ID, MAX(A.DOC_DATE) As DOC_DATE",
                       "From &" + std::string(kSA_Order_Header_Tbl) + " A, &" + kSA_Order_Trans_Tbl + " B",
                       "Where A.DOC_ID = B.DOC_ID", "And A.DOC_DATE >= :FROM_DATE And A.DOC_DATE <= :TO_DATE",
                       "And A.CLOSEDFLAG = :CLOSEDFLAG"};
  if (!Trim_Text(item_id).empty()) {
    values.Add_Text_Fld("ITEM_ID", Trim_Text(item_id));
    lines.push_back("And B.ITEM_ID = :ITEM_ID");
  }
  lines.push_back("Group By B.DOC_ID");
  lines.push_back("Order By DOC_DATE, B.DOC_ID");
  return Load_Sql2Data_Table_Flds(session_id, lines, &values, table);
}

int Delete_Orders_Reservations(const std::string& session_id, const TStringList& reserve_ids) {
  const TStringList ids = distinct_values(reserve_ids);
  if (ids.empty()) return 0;
  long long deleted = 0;
  // The type condition spares vouchers of another type that have the same number. The deleted
  // count is not examined, so numbers without a voucher are passed over.
  if (const int rc = delete_listed(session_id, "ST_TRANS_DETAILS_TBL", "VOU_ID", ids, kST_Reserve_Trans_Type, deleted);
      rc != 0)
    return rc;
  return delete_listed(session_id, "ST_TRANS_HEADERS_TBL", "VOU_ID", ids, kST_Reserve_Trans_Type, deleted);
}

int Delete_Orders(const std::string& session_id, const TStringList& order_ids) {
  const TStringList ids = distinct_values(order_ids);
  if (ids.empty()) return 0;
  long long deleted = 0;
  if (const int rc = delete_listed(session_id, kSA_Order_Trans_Tbl, "DOC_ID", ids, "", deleted); rc != 0) return rc;
  if (const int rc = delete_listed(session_id, kSA_Order_Header_Tbl, "DOC_ID", ids, "", deleted); rc != 0) return rc;
  // The second call overwrote the count, so headers alone are compared. Three distinct numbers
  // with two headers deleted give kErr_Rec_Changed, after the deletes have run; undoing them is
  // the caller's task.
  return deleted == static_cast<long long>(ids.size()) ? 0 : kErr_Rec_Changed;
}

bool Needs_Handling_Fees(Decimal limit, Decimal net_amount, const std::string& fees_item, bool order_has_item) {
  // The comparison is strict: with a limit of 100, a net amount of 99 needs the fee line and one
  // of exactly 100 does not.
  return limit > net_amount && !Trim_Text(fees_item).empty() && !order_has_item;
}

}  // namespace vdo
