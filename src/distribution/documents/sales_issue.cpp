// The sales stock issue of one invoice (see sales_issue.h).
#include "distribution/documents/sales_issue.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/data_table.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sales_types.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/core/ds_globals.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {
namespace {

// Decides whether this file takes row locks; on another backend the locking steps are left out.
bool on_mariadb(const std::string& session_id) {
  return Dialect_Of(Get_Session_Native_Driver(session_id)).backend == Db_Backend::mariadb;
}

// A value that does not convert counts as 0. The balances are stricter, see read_balances.
Decimal dec_of(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

Decimal minus(Decimal a, Decimal b) {
  Dec_Sub(a, b, a);
  return a;
}

// The empty test matters: without it a row that has no item would count as the bag when no bag
// item is set. The bag item is compared as given, so callers pass it trimmed.
bool is_bag(const std::string& bag_item, const Issue_Row& row) {
  return !bag_item.empty() && Trim_Text(row.item_id) == bag_item;
}

// The quantities of every stock line of an invoice per item and gift
// type, read in one statement each (not per line): sold and returned
// (PACK_UNITS x QTY of the invoice's and its live returns' lines),
// received back (PACK_UNITS x ST_QTY of the returns' lines) and issued
// (QTY of the issue vouchers' lines, read raw; with `locking`, by a locking
// read on MariaDB that waits for, and then counts, another station's
// voucher for the invoice). The open quantity is the one `Calc_Inv_Item_Qtys`
// counts.
struct Line_Qtys {
  Decimal sold, returned, received, issued;
  // What is left to issue: (sold - returned) - (issued - received). With 10 sold, 3 returned, 6
  // issued and 2 received back this is 7 - 4 = 3. A result below 0 means more was issued than the
  // invoice allows.
  Decimal open() const { return minus(minus(sold, returned), minus(issued, received)); }
};
using Line_Key = std::pair<std::string, int>;

// Runs one statement and adds its rows to the totals that the member pointers name. The map is not
// cleared here, so the reads of read_line_qtys build up one record per item and gift type between
// them.
int add_grouped(const std::string& session_id, TStringList lines, const Bound_Values& bind,
                std::map<Line_Key, Line_Qtys>& qtys, Decimal Line_Qtys::*first, Decimal Line_Qtys::*second) {
  O_Query query;
  if (const int rc = Open_Bound(query, session_id, std::move(lines), bind); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // A key seen for the first time starts with zero totals. The item is trimmed, so ids that
    // differ only in surrounding spaces share one record.
    Line_Qtys& q = qtys[{Trim_Text(query.AsText("ITEM_ID")), static_cast<int>(query.AsNum("GIFT_NO"))}];
    Dec_Add(q.*first, dec_of(query, "QTY"), q.*first);
    // ST_QTY is asked for only when a second total is wanted, since the other statements do not
    // select that column.
    if (second != nullptr) Dec_Add(q.*second, dec_of(query, "ST_QTY"), q.*second);
  }
  return 0;
}

int read_line_qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                   bool locking, std::map<Line_Key, Line_Qtys>& qtys) {
  qtys.clear();
  // Null, empty and "0" become the number 0. The same expression stands in the select and in the
  // group, so these three spellings form one group and meet the integer gift type of the rows.
  const std::string gift = "(COALESCE(NULLIF(L.GIFT_TYPE, ''), '0') + 0)";
  const Bound_Values own = {{"INV_TYPE", inv_type}, {"INV_ID", inv_id}, {"VOID", "1"}};
  // First the sold quantity. The header is joined for its VOID mark: a void invoice adds nothing,
  // so its sold quantity stays 0.
  if (const int rc = add_grouped(
          session_id,
          {"Select L.ITEM_ID, " + gift + " As GIFT_NO, SUM(L.PACK_UNITS * L.QTY) As QTY",
           "From &SA_Invoices_Items_Tbl L, &AR_Inv_Tbl H",
           "Where H.FLAG_TYPE = L.DOC_TYPE And H.DOC_ID = L.DOC_ID And (H.VOID < :VOID Or H.VOID Is Null)",
           "And L.DOC_TYPE = :INV_TYPE And L.DOC_ID = :INV_ID", "Group By L.ITEM_ID, " + gift},
          own, qtys, &Line_Qtys::sold, nullptr);
      rc != 0)
    return rc;
  // Then the returns, found through ORG_INV_ID, so all live returns of the invoice are added up
  // together. CA is returned by RC; any other type is taken to be returned by RD.
  if (const int rc = add_grouped(
          session_id,
          {"Select L.ITEM_ID, " + gift + " As GIFT_NO, SUM(L.PACK_UNITS * L.QTY) As QTY",
           "  ,SUM(L.PACK_UNITS * L.ST_QTY) As ST_QTY", "From &SA_Invoices_Items_Tbl L, &AR_Inv_Tbl H",
           "Where H.FLAG_TYPE = L.DOC_TYPE And H.DOC_ID = L.DOC_ID And (H.VOID < :VOID Or H.VOID Is Null)",
           "And H.FLAG_TYPE = :RET_TYPE And H.ORG_INV_ID = :INV_ID", "Group By L.ITEM_ID, " + gift},
          {{"RET_TYPE", inv_type == "CA" ? "RC" : "RD"}, {"INV_ID", inv_id}, {"VOID", "1"}}, qtys,
          &Line_Qtys::returned, &Line_Qtys::received);
      rc != 0)
    return rc;
  // The issued lines are selected one by one and summed by add_grouped. RATIO carries the gift
  // type here, and null counts as 0 as it does for the invoice lines.
  TStringList issued = {"Select ST_IT.ITEM_ID, COALESCE(ST_IT.RATIO, 0) As GIFT_NO, ST_IT.QTY",
                        "From &ST_Trans_Details_Tbl ST_IT, &ST_Trans_Headers_Tbl ST_HEAD",
                        "Where ST_HEAD.VOU_ID = ST_IT.VOU_ID And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE",
                        "And ST_HEAD.TRANS_TYPE = :ISSUE_TYPE And ST_HEAD.TRNSF_TYPE = :INV_TYPE",
                        "And ST_HEAD.ORG_VOU = :INV_ID"};
  // An ordinary read in a running transaction may still show an older snapshot. The locking read
  // sees the latest committed rows, which the check after the save depends on.
  if (locking && on_mariadb(session_id)) issued.push_back("For Update");
  return add_grouped(session_id, std::move(issued),
                     {{"ISSUE_TYPE", kST_Sales_Issue_Trans_Type}, {"INV_TYPE", inv_type}, {"INV_ID", inv_id}}, qtys,
                     &Line_Qtys::issued, nullptr);
}

// The balance of each item in the store, read once for all: item -> balance.
int read_balances(const std::string& session_id, const std::string& store_id, const TStringList& items,
                  std::map<std::string, Decimal>& balances) {
  balances.clear();
  // With no items there is nothing to ask for; the empty map with 0 is a valid answer.
  if (items.empty()) return 0;
  O_Data_Table table;
  if (const int rc = Get_Items_Store_Qty(session_id, store_id, items, table); rc != 0) return rc;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Decimal balance;
    // An unreadable balance stops the read and is not taken as 0, because the callers decide from
    // this number whether stock may leave the store.
    if (Text2Dec(table.Column("BALANCE_QTY")->Get_asText(row), balance) != 0) return kErr_Invalid_Data;
    // An item that the table does not return gets no entry here; the callers look it up with the
    // index operator and so see a balance of 0.
    balances[Trim_Text(table.Column("ITEM_ID")->Get_asText(row))] = balance;
  }
  return 0;
}

// The items with a value, each once, in item order.
TStringList sorted_items(const TStringList& items) {
  TStringList sorted;
  for (const std::string& item : items)
    if (!Trim_Text(item).empty()) sorted.push_back(Trim_Text(item));
  // Sorting has to come first, since unique removes only equal neighbours. The items "B ", "A", ""
  // and "B" end up as "A", "B". Lock_Issue_Invoices relies on the order, the balance reads on the
  // absence of repeats.
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading the invoice

Decimal Invoice_Line_Open_Qty(const std::string& session_id, const std::string& inv_type,
                              const std::string& inv_id, const std::string& item_id, int gift_type) {
  T_Sa_Sales_Qty_Rec rec;
  Init_Item_Qty_Rec(rec);
  // A failed calculation gives 0, the same as a line with nothing left to issue, so
  // Fill_From_Invoice proposes nothing for it.
  if (Calc_Inv_Item_Qtys(session_id, inv_type, inv_id, item_id, "", gift_type, rec) != 0) return Decimal();
  return rec.Rest_St_Qty;
}

int Read_Invoice_Open_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                            const std::string& store_id, const std::string& bag_item,
                            std::vector<Inv_Issue_Line>& lines, bool per_line) {
  lines.clear();
  O_Query query;
  // Several invoice lines of one item and gift type come back as a single line, because the open
  // quantity is counted per such pair. Only stock items (ITEM_TYPE "0") are listed.
  if (const int rc = Open_Bound(
          query, session_id,
          {"Select INV_IT.ITEM_ID, (COALESCE(NULLIF(INV_IT.GIFT_TYPE, ''), '0') + 0) As GIFT_NO",
           "From &SA_Invoices_Items_Tbl INV_IT", "     ,&ST_Item_Tbl ST_ITEM", "Where INV_IT.DOC_ID = :DOC_ID",
           "And INV_IT.DOC_TYPE = :DOC_TYPE", "And INV_IT.ITEM_ID = ST_ITEM.ITEM_ID", "And ST_ITEM.ITEM_TYPE = :STOCK",
           "GROUP BY INV_IT.ITEM_ID, (COALESCE(NULLIF(INV_IT.GIFT_TYPE, ''), '0') + 0)",
           "Order BY INV_IT.ITEM_ID, GIFT_NO"},
          {{"DOC_ID", inv_id}, {"DOC_TYPE", inv_type}, {"STOCK", "0"}});
      rc != 0)
    return rc;
  // The lines are gathered apart and handed over at the end, so the caller's list stays empty when
  // a later read fails.
  std::vector<Inv_Issue_Line> read;
  for (; !query.Eof(); query.Next()) {
    Inv_Issue_Line line;
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    line.gift_type = static_cast<int>(query.AsNum("GIFT_NO"));
    // The bag is left out because its quantity is not taken from the invoice: Add_Bag_Line works
    // it out from the other rows.
    if (!bag_item.empty() && line.item_id == bag_item) continue;
    read.push_back(std::move(line));
  }
  // The two branches fill the same two fields. The per-line one runs a calculation and a balance
  // read for each line, where a failed calculation shows as an open quantity of 0. The other one
  // reads the whole invoice in a few statements and returns a failure as its status.
  if (per_line) {
    for (Inv_Issue_Line& line : read) {
      line.open = Invoice_Line_Open_Qty(session_id, inv_type, inv_id, line.item_id, line.gift_type);
      line.store = Get_Item_Store_Qty(session_id, store_id, line.item_id);
    }
  } else {
    std::map<Line_Key, Line_Qtys> qtys;
    // Read without locking, since these figures only fill and pre-check the screen rows. The
    // binding check is Check_Issued_Qty_After_Save, inside the save.
    if (const int rc = read_line_qtys(session_id, inv_type, inv_id, false, qtys); rc != 0) return rc;
    TStringList items;
    for (const Inv_Issue_Line& line : read) items.push_back(line.item_id);
    std::map<std::string, Decimal> balances;
    if (const int rc = read_balances(session_id, store_id, sorted_items(items), balances); rc != 0) return rc;
    for (Inv_Issue_Line& line : read) {
      line.open = qtys[{line.item_id, line.gift_type}].open();
      // Every line gets the whole balance of its item, not a share of it, so two gift types of one
      // item show the same figure.
      line.store = balances[line.item_id];
    }
  }
  lines = std::move(read);
  return 0;
}

// ---------------------------------------------------------------------------
// The fill and its check

std::vector<Issue_Row> Fill_From_Invoice(const std::vector<Inv_Issue_Line>& lines, const std::string& bag_item) {
  std::vector<Issue_Row> rows;
  for (const Inv_Issue_Line& line : lines) {
    if (!bag_item.empty() && Trim_Text(line.item_id) == bag_item) continue;
    // Lines fully issued, or issued beyond the invoice, give no row.
    if (line.open <= Decimal()) continue;
    // The proposal is the smaller of the two: open 10 with 6 in store gives 6. Open 4 with a
    // balance of -1 gives -1, which the next test drops.
    const Decimal qty = std::min(line.open, line.store);
    if (qty <= Decimal()) continue;
    rows.push_back(Issue_Row{line.item_id, line.gift_type, qty, Decimal()});
  }
  return rows;
}

int Check_Invoice_Qty(const std::vector<Inv_Issue_Line>& lines, const std::vector<Issue_Row>& rows,
                      const std::string& bag_item) {
  for (const Inv_Issue_Line& line : lines) {
    if (!bag_item.empty() && Trim_Text(line.item_id) == bag_item) continue;
    // The same limit as in the fill, so rows left as filled pass. With open 10 and 6 in store a
    // row of 6 is accepted and one of 7 is refused. Each row is compared on its own with the
    // figures read earlier; the totals are settled by the check after the save.
    const Decimal limit = std::min(line.open, line.store);
    for (const Issue_Row& row : rows)
      if (Trim_Text(row.item_id) == Trim_Text(line.item_id) && row.gift_type == line.gift_type && row.qty > limit)
        return kSA_Ret_Qty_Above_Sold;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The bag line

bool Wants_Bag_Line(const std::string& bag_item, const std::string& inv_type,
                    const std::string& no_bag_with_shipment) {
  if (Trim_Text(bag_item).empty()) return false;
  // Both conditions must hold to leave the bag out: a CA invoice gets its bag line even when the
  // setting is "1".
  return !(Trim_Text(inv_type) == "CR" && Trim_Text(no_bag_with_shipment) == "1");
}

Decimal Bag_Qty(const std::vector<Issue_Row>& rows, Decimal bag_bp, const std::string& bag_item) {
  // A zero bag_bp means it is not set; the default takes its place and also keeps the division
  // below from dividing by zero.
  const Decimal divisor = bag_bp.Is_Zero() ? Decimal::Of_Int(kDefault_Bag_BP) : bag_bp;
  Dec_Sum sum;
  for (const Issue_Row& row : rows) {
    // The present bag line must not count itself, or each recalculation would raise the number of
    // bags. The bag item under another gift type is ordinary goods here and does count.
    if (is_bag(bag_item, row) && row.gift_type == kBag_Gift_Type) continue;
    Decimal product;
    // Each row weighs in with quantity times item_bp, so a row whose item_bp is 0 adds nothing.
    if (Dec_Mul(row.qty, row.item_bp, Decimal::kScale, product) == 0) sum.Add(product);
  }
  Decimal quotient;
  // Without a usable quotient the answer is 0 bags, and Add_Bag_Line then leaves the voucher
  // without a bag line.
  if (Dec_Div(sum.Total(), divisor, Decimal::kScale, quotient) != 0) return Decimal();
  // Raised to the next whole number only when the exact quotient has a
  // fraction: a whole product over the divisor stays as it is.
  const Decimal whole = Dec_Trunc(quotient, 0);
  Decimal back;
  // Multiplying back shows whether the division came out even. For a sum of 12 and a divisor of 4
  // the whole part 3 gives 12 again, so 3 bags. For a sum of 10 the whole part 2 gives 8, not 10,
  // so the result is raised to 3.
  const bool exact = Dec_Mul(whole, divisor, Decimal::kScale, back) == 0 && back == sum.Total();
  // A quotient of 0 or less is not raised, so an empty voucher does not get a bag.
  if (exact || quotient <= Decimal()) return whole;
  Decimal raised;
  // Should the addition go out of range, the unraised number is returned.
  return Dec_Add(whole, Decimal::Of_Int(1), raised) == 0 ? raised : whole;
}

void Add_Bag_Line(std::vector<Issue_Row>& rows, const std::string& bag_item, Decimal bag_bp,
                  const std::string& inv_type, const std::string& no_bag_with_shipment) {
  // Trimmed once here, because is_bag and Bag_Qty compare the bag item as they receive it.
  const std::string bag = Trim_Text(bag_item);
  // When no bag line is wanted the rows are left exactly as they are; a bag line already among
  // them stays.
  if (!Wants_Bag_Line(bag, inv_type, no_bag_with_shipment)) return;
  const Decimal bags = Bag_Qty(rows, bag_bp, bag);
  // The old bag line goes before the new one is added, so the function can be called after every
  // change of the rows and still leaves at most one.
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](const Issue_Row& row) { return is_bag(bag, row) && row.gift_type == kBag_Gift_Type; }),
             rows.end());
  // The new line is added at the end, and none is added for 0 bags.
  if (!bags.Is_Zero()) rows.push_back(Issue_Row{bag, kBag_Gift_Type, bags, Decimal()});
}

// Adds up the item over all its gift types, because a store balance is kept per item and does not
// know gift types.
Decimal Item_Total_Qty(const std::vector<Issue_Row>& rows, const std::string& item_id) {
  Dec_Sum sum;
  for (const Issue_Row& row : rows)
    if (Trim_Text(row.item_id) == Trim_Text(item_id)) sum.Add(row.qty);
  return sum.Total();
}

// ---------------------------------------------------------------------------
// The save

int Lock_Issue_Invoice(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       const TStringList& items) {
  // The form for a single invoice, so both kinds of save lock in the same order.
  return Lock_Issue_Invoices(session_id, inv_type, {inv_id}, items);
}

int Lock_Issue_Invoices(const std::string& session_id, const std::string& inv_type, const TStringList& inv_ids,
                        const TStringList& items) {
  // Must be called inside the save's transaction, since the row locks last until it ends. On other
  // backends nothing is locked and the result is 0.
  if (!on_mariadb(session_id)) return 0;
  // The invoices in number order, so two saves over shared invoices never
  // wait for each other crosswise.
  for (const TStringList& part : Split_For_Statements(sorted_items(inv_ids), kIn_List_Size)) {
    // A new list for each part: In_List_Condition adds the values of the part to it, and those of
    // the part before must not be bound again.
    Bound_Values bind{{"FLAG_TYPE", inv_type}};
    O_Query invoice;
    // The invoices are locked before the items, in every save that comes through here, so one save
    // cannot hold items while waiting for an invoice that another holds. The result is read to its
    // end before the next statement; an invoice that is not found is no error here.
    if (const int rc = Open_Bound_Lines(invoice, session_id,
                                        {"Select DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                                         "And " + In_List_Condition("DOC_ID", "DOC", part, bind), "Order By DOC_ID",
                                         "For Update"},
                                        bind);
        rc != 0)
      return rc;
    while (!invoice.Eof()) invoice.Next();
  }
  // The items in one statement, in item order (the index's order), so two
  // saves over shared items never wait for each other crosswise.
  for (const TStringList& part : Split_For_Statements(sorted_items(items), kIn_List_Size)) {
    // The items follow in the same way. An empty item list leaves nothing to lock.
    Bound_Values bind;
    O_Query lock;
    if (const int rc = Open_Bound_Lines(lock, session_id,
                                        {"Select ITEM_ID From &ST_ITEM_TBL",
                                         "Where " + In_List_Condition("ITEM_ID", "ITEM", part, bind),
                                         "Order By ITEM_ID", "For Update"},
                                        bind);
        rc != 0)
      return rc;
    while (!lock.Eof()) lock.Next();
  }
  return 0;
}

int Check_Issued_Qty_After_Save(const std::string& session_id, const std::string& store_id,
                                const std::string& inv_type, const std::string& inv_id,
                                const std::vector<Issue_Row>& rows, const std::string& bag_item,
                                std::string& short_item) {
  // Wraps the single invoice as a list of one, so both forms apply the same rules.
  return Check_Issued_Qty_After_Save(session_id, store_id, inv_type, {Invoice_Issue_Rows{inv_id, rows}}, bag_item,
                                     short_item);
}

int Check_Issued_Qty_After_Save(const std::string& session_id, const std::string& store_id,
                                const std::string& inv_type, const std::vector<Invoice_Issue_Rows>& invoices,
                                const std::string& bag_item, std::string& short_item) {
  short_item.clear();
  const std::string bag = Trim_Text(bag_item);
  // Issued (this voucher included) against sold less returned, the
  // received-back quantity counted as in the open quantity, invoice by
  // invoice up to the first one short.
  std::vector<TStringList> items_of;
  // Kept apart from short_item, because an item below 0 in store from an earlier invoice is to be
  // named before this one.
  std::string open_short;
  for (const Invoice_Issue_Rows& invoice : invoices) {
    std::map<Line_Key, Line_Qtys> qtys;
    // The voucher's lines must already be written when this runs, as the issued total has to
    // include them. The locking read also counts what another station has committed for the
    // invoice meanwhile.
    if (const int rc = read_line_qtys(session_id, inv_type, invoice.inv_id, true, qtys); rc != 0) return rc;
    TStringList items;
    for (const Issue_Row& row : invoice.rows) {
      const std::string item = Trim_Text(row.item_id);
      // Bag rows are not measured against the invoice, whatever their gift type, and their store
      // balance is not checked here either.
      if (item.empty() || is_bag(bag, row)) continue;
      // Exactly 0 is allowed: the invoice is then fully issued. With 10 sold, 2 returned, 5 issued
      // earlier and 4 by this voucher the open quantity is 8 - 9 = -1 and the save is refused. An
      // item and gift type the invoice does not have counts as 0 sold, so issuing it goes below 0
      // too.
      if (qtys[{item, row.gift_type}].open() < Decimal()) {
        open_short = item;
        break;
      }
      items.push_back(item);
    }
    // Later invoices are not examined, and the items of the short one are not added to the balance
    // check.
    if (!open_short.empty()) break;
    // Sorted per invoice, so within one invoice the item named is the first in item order, not in
    // row order.
    items_of.push_back(sorted_items(items));
  }
  // The store balances of the items of the invoices checked, read once; an
  // invoice before the one short names its item below 0 first.
  TStringList all;
  // An item may occur in several invoices; the list is merged here and made unique again before
  // the balances are read.
  for (const TStringList& items : items_of) all.insert(all.end(), items.begin(), items.end());
  std::map<std::string, Decimal> balances;
  // These balances already include the voucher just written. An item with 6 in store of which 7
  // were issued now stands at -1, which is why the test below is against 0 and not against the
  // row's quantity.
  if (const int rc = read_balances(session_id, store_id, sorted_items(all), balances); rc != 0) return rc;
  for (const TStringList& items : items_of)
    for (const std::string& item : items)
      if (balances[item] < Decimal()) {
        short_item = item;
        return kStock_Not_Available;
      }
  // Reached only when the balances of the earlier invoices are all in order; now the over-issued
  // item is reported with the same status.
  if (!open_short.empty()) {
    short_item = open_short;
    return kStock_Not_Available;
  }
  return 0;
}

// Marks the invoice row with the owner "O" in the save's transaction.
int Set_Inv_Owner(const std::string& session_id, const std::string& inv_type, const std::string& inv_id) {
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id,
                                      {"Update &AR_INV_TBL", "Set REC_OWNER = :REC_OWNER",
                                       "Where FLAG_TYPE = :FLAG_TYPE", "And DOC_ID = :DOC_ID"},
                                      {{"REC_OWNER", "O"}, {"FLAG_TYPE", inv_type}, {"DOC_ID", inv_id}});
      rc != 0)
    return rc;
  // An update that touched no row is reported as kErr_No_Data, so the caller can give up the save.
  return query.Rows_Affected() > 0 ? 0 : kErr_No_Data;
}

// The delivered quantity is recomputed by the shared routine and not adjusted by a difference, so
// it has to run after the voucher's lines are written or deleted.
int Refresh_Invoice_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id) {
  return Update_Inv_Dlv_Qty(session_id, inv_type, inv_id);
}

// ---------------------------------------------------------------------------
// "Get Invoice"

int Read_Next_Invoice_Rows(const std::string& session_id, const std::string& distr_id,
                           std::vector<Next_Invoice_Row>& rows) {
  rows.clear();
  O_Query query;
  // One row per invoice and item with the quantity sold and, from the inner select, the quantity
  // issued by sales issue vouchers, both over all gift types. Void invoices, items that are not
  // stock and lines already covered by ST_QTY are left out. The newest invoices come first, and
  // Get_Next_Invoice depends on that order.
  if (const int rc = Open_Bound(
          query, session_id,
          {"Select A.DOC_DATE, A.DOC_ID, A.FLAG_TYPE, B.ITEM_ID, SUM(B.QTY) As QTY",
           "  ,(Select SUM(ST_IT.QTY) From &ST_Trans_Details_Tbl ST_IT, &ST_Trans_Headers_Tbl ST_HEAD",
           "    Where ST_HEAD.VOU_ID = ST_IT.VOU_ID And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE",
           "    And ST_HEAD.TRANS_TYPE = :ISSUE_TYPE And ST_HEAD.ORG_VOU = A.DOC_ID",
           "    And ST_HEAD.TRNSF_TYPE = A.FLAG_TYPE And ST_IT.ITEM_ID = B.ITEM_ID) As ST_STOCK_QTY",
           "From &AR_INV_TBL A, &SA_Invoices_Items_Tbl B, &ST_Item_Tbl C",
           "Where B.DOC_TYPE = A.FLAG_TYPE And B.DOC_ID = A.DOC_ID", "And C.ITEM_ID = B.ITEM_ID",
           "And (A.VOID < :VOID Or A.VOID Is Null)", "And C.ITEM_TYPE = :STOCK", "And A.DISTR_ID = :DISTR_ID",
           "   AND A.VOU_SIGN > 0", "   And COALESCE(B.ST_QTY, 0) < B.QTY",
           "GROUP BY A.DOC_DATE,A.DOC_ID,A.FLAG_TYPE,B.ITEM_ID",
           "ORDER BY A.DOC_DATE Desc, A.DOC_ID Desc, A.FLAG_TYPE, B.ITEM_ID"},
          {{"ISSUE_TYPE", kST_Sales_Issue_Trans_Type}, {"VOID", "1"}, {"STOCK", "0"}, {"DISTR_ID", distr_id}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Next_Invoice_Row row;
    row.doc_date = query.AsText("DOC_DATE");
    row.doc_id = Trim_Text(query.AsText("DOC_ID"));
    row.flag_type = Trim_Text(query.AsText("FLAG_TYPE"));
    row.item_id = Trim_Text(query.AsText("ITEM_ID"));
    row.qty = dec_of(query, "QTY");
    row.issued = dec_of(query, "ST_STOCK_QTY");
    rows.push_back(std::move(row));
  }
  return 0;
}

bool Get_Next_Invoice(const std::vector<Next_Invoice_Row>& rows, TStringList& doc_list, std::string& flag_type,
                      std::string& doc_id) {
  // The list holds what earlier calls have offered, so repeated calls walk through the open
  // invoices. If invoices 12 and 11 are open, the calls give 12, then 11, then false, and after
  // that 12 again.
  for (const Next_Invoice_Row& row : rows) {
    // An invoice qualifies as soon as one of its items has something left; its fully issued items
    // are just passed over.
    if (minus(row.qty, row.issued) <= Decimal()) continue;
    // The type is part of the key because the same number may be used under both types.
    const std::string key = row.flag_type + ";" + row.doc_id;
    if (std::find(doc_list.begin(), doc_list.end(), key) != doc_list.end()) continue;
    doc_list.push_back(key);
    flag_type = row.flag_type;
    doc_id = row.doc_id;
    return true;
  }
  // Nothing new was found, so the list is emptied and the next call starts from the top. The type
  // and number of the caller are left unchanged.
  doc_list.clear();
  return false;
}

// ---------------------------------------------------------------------------
// A stored voucher

bool Issue_Reservation_Holds(bool brand_distr, const std::string& no_inv_if_rsrv, const std::string& rsrv_to_date,
                             const std::string& inv_date) {
  // The dates are compared as texts, which orders them properly only when both are written year
  // first in the same form. A reservation that ends on the invoice date still holds; an empty end
  // date does not hold against a filled invoice date.
  return !brand_distr && Trim_Text(no_inv_if_rsrv) == "1" && Trim_Text(rsrv_to_date) >= Trim_Text(inv_date);
}

std::string Actual_Ship_Status(const std::string& ship_status, Decimal shipment_amount, Decimal paid_amount) {
  const std::string status = Trim_Text(ship_status);
  // Status "4" stays only when the shipment is paid in full. With an amount of 100 and 80 paid it
  // becomes "5"; with 100 paid it remains "4". Other statuses are returned trimmed.
  return status == "4" && shipment_amount > paid_amount ? "5" : status;
}

Stored_Issue_Buttons Stored_Issue_Rules(bool reservation_holds, const std::string& ship_status,
                                        const std::string& actual_status, const std::string& no_modify) {
  Stored_Issue_Buttons out;
  if (reservation_holds) out.del = false;
  // The stored status decides about deleting and the actual one about the paid block below. A
  // stored "4" that is really "5" therefore loses the delete button but keeps save and modify.
  if (!Ship_Status_Not_Counted(Trim_Text(ship_status))) out.del = false;
  const std::string actual = Trim_Text(actual_status);
  if (actual == "3" || actual == "4") {
    out.save = out.modify = out.del = false;
    out.message = kDS_Shipment_Paid;
  }
  // This rule switches the buttons off without a message of its own; one set above stays. As the
  // rules only switch off, none of them can give back what another has taken.
  if (Trim_Text(no_modify) == "1") out.save = out.modify = out.del = false;
  return out;
}

std::string Stock_Voucher_Printer(const std::string& print_stk, const std::string& stk_printer,
                                  const TStringList& installed) {
  const std::string printer = Trim_Text(stk_printer);
  // An empty result means that no particular printer is chosen: printing is not switched on, or no
  // name is set.
  if (Trim_Text(print_stk) != "1" || printer.empty()) return "";
  // The name must match an installed printer exactly, letter case included, so a printer that has
  // been removed from the station is not returned.
  return std::find(installed.begin(), installed.end(), printer) != installed.end() ? printer : "";
}

}  // namespace vdo
