// The multi-invoice stock issue (see multi_issue.h).
#include "distribution/documents/multi_issue.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/stock_qty.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/shipments/bound_lists.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// Issues stock for several invoices under one document number, with one voucher per invoice. The
// fill loads the open invoice lines, drops the items the store cannot cover and works out the bag
// quantity. The save, Write_Multi_Issue, locks the invoices, writes the vouchers and checks the
// issued quantities last, calling the process-wide hook kept here after the locks and after the
// writes. The document number is stored on the vouchers, and through it Load_Voucher_Items builds
// the document again, which the delete then uses both to remove the vouchers and to log them.
// Functions that can fail return 0 or the first failing status, and nothing here undoes earlier
// writes.
std::function<void(const std::string&)>& seam() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// A column the table does not have reads as empty text, the same as a blank cell.
std::string cell_text(const O_Data_Table& table, const char* column, int row) {
  const O_Data_Column* col = table.Column(column);
  return col != nullptr ? Trim_Text(col->Get_asText(row)) : std::string();
}

// A value that does not convert reads as zero and raises no error, unlike the balances below,
// where it fails the call.
Decimal query_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

// The test for a blank bag item comes first because otherwise, with no bag item set, a row without
// an item would count as a bag.
bool is_bag(const std::string& bag_item, const std::string& item_id) {
  return !Trim_Text(bag_item).empty() && Trim_Text(item_id) == Trim_Text(bag_item);
}

// The rows as the single-invoice rules take them (gift type as a number).
std::vector<Issue_Row> issue_rows(const std::vector<Multi_Issue_Row>& rows, const std::string& inv_id) {
  // An empty inv_id takes the rows of all invoices. Rows without an item are left out, and the
  // invoice id is compared as it stands, without trimming.
  std::vector<Issue_Row> out;
  for (const Multi_Issue_Row& r : rows)
    if (!Trim_Text(r.item_id).empty() && (inv_id.empty() || r.inv_id == inv_id))
      out.push_back(Issue_Row{Trim_Text(r.item_id), Text2Int(Trim_Text(r.gift_type)), r.qty, r.item_bp});
  return out;
}

// Blanks are dropped and the order of first appearance is kept: "B ", "A", "B" gives "B", "A".
TStringList distinct(const TStringList& values) {
  TStringList out;
  std::set<std::string> seen;
  for (const std::string& v : values)
    if (const std::string t = Trim_Text(v); !t.empty() && seen.insert(t).second) out.push_back(t);
  return out;
}

TStringList row_items(const std::vector<Multi_Issue_Row>& rows) {
  TStringList items;
  for (const Multi_Issue_Row& r : rows) items.push_back(r.item_id);
  return distinct(items);
}

// The plain store balance of each item: item -> balance.
int store_balances(const std::string& session_id, const std::string& store_id, const TStringList& items,
                   std::map<std::string, Decimal>& balances) {
  balances.clear();
  if (items.empty()) return 0;
  O_Data_Table table;
  if (const int rc = Get_Items_Store_Qty(session_id, store_id, items, table); rc != 0) return rc;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Decimal balance;
    // An unreadable balance fails the whole call; read as zero it would make the item look short
    // and remove its lines.
    if (Text2Dec(table.Column("BALANCE_QTY")->Get_asText(row), balance) != 0) return kErr_Invalid_Data;
    balances[cell_text(table, "ITEM_ID", row)] = balance;
  }
  return 0;
}

}  // namespace

// An empty function switches the hook off, since Write_Multi_Issue tests it before each call.
void Set_Multi_Issue_Seam(std::function<void(const std::string&)> hook) { seam() = std::move(hook); }

// ---------------------------------------------------------------------------
// The fill

int Load_Open_Items(const std::string& session_id, const std::string& lock_owner, const std::string& distr_id,
                    const std::string& loc_id, const std::string& inv_type, const std::string& bag_item,
                    std::vector<Open_Issue_Line>& lines) {
  lines.clear();
  O_Data_Table table;
  if (const int rc = Calc_Inv_Items_Rest_Qty(session_id, lock_owner, distr_id, loc_id, inv_type,
                                             Trim_Text(bag_item), kLogicTrue, "", "", table);
      rc != 0)
    return rc;
  // The columns found once, not once per cell.
  const O_Data_Column* const text_cols[] = {table.Column("FLAG_TYPE"),   table.Column("DOC_ID"),
                                            table.Column("DOC_DATE"),    table.Column("DS_SHIPMENT"),
                                            table.Column("SHIPMENT_STATUS"), table.Column("ITEM_ID"),
                                            table.Column("GIFT_TYPE"),   table.Column("ANAME"),
                                            table.Column("LNAME")};
  const O_Data_Column* const num_cols[] = {table.Column("REST_QTY"), table.Column("ITEM_WEIGHT"),
                                           table.Column("ITEM_BP")};
  lines.reserve(table.Rows_Count());
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Open_Issue_Line line;
    // Fields and columns are paired by position, so this list has to keep the order of text_cols,
    // and a column added to one must be added to the other in the same place. The numbers below
    // are paired with num_cols in the same way.
    std::string* const texts[] = {&line.flag_type, &line.doc_id, &line.doc_date, &line.ds_shipment,
                                  &line.shipment_status, &line.item_id, &line.gift_type, &line.aname, &line.lname};
    for (std::size_t c = 0; c < std::size(texts); ++c)
      if (text_cols[c] != nullptr) *texts[c] = Trim_Text(text_cols[c]->Get_asText(row));
    Decimal* const nums[] = {&line.rest, &line.item_weight, &line.item_bp};
    // A missing column or an unreadable number becomes zero, so such a rest adds nothing to what
    // Remove_Short_Items counts as owed.
    for (std::size_t c = 0; c < std::size(nums); ++c)
      if (num_cols[c] == nullptr || Num2Dec(num_cols[c]->Get_asNum(row), *nums[c]) != 0) *nums[c] = Decimal();
    lines.push_back(std::move(line));
  }
  return 0;
}

int Get_Items_Free_Store_Qty(const std::string& session_id, const std::string& distr_id,
                             const std::string& store_id, const TStringList& items,
                             std::map<std::string, Decimal>& balances) {
  balances.clear();
  if (items.empty()) return 0;
  O_Data_Table table;
  if (const int rc = Get_Items_Stock_And_Reserved(session_id, distr_id, store_id, items, table); rc != 0) return rc;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Decimal free_qty;
    if (Text2Dec(table.Column("BALANCE_QTY")->Get_asText(row), free_qty) != 0) return kErr_Invalid_Data;
    // A negative free quantity is stored as 0. An item that owes 0 therefore stays in the list
    // with a free quantity of -3, because 0 is not below 0, while store_balances would hand on the
    // -3 and the item would be dropped.
    balances[cell_text(table, "ITEM_ID", row)] = free_qty < Decimal() ? Decimal() : free_qty;
  }
  return 0;
}

int Remove_Short_Items(const std::string& session_id, const std::string& distr_id, const std::string& store_id,
                       bool free_qty, std::vector<Open_Issue_Line>& lines) {
  TStringList items;
  for (const Open_Issue_Line& line : lines) items.push_back(line.item_id);
  items = distinct(items);
  std::sort(items.begin(), items.end());
  std::map<std::string, Decimal> balances;
  if (const int rc = free_qty ? Get_Items_Free_Store_Qty(session_id, distr_id, store_id, items, balances)
                              : store_balances(session_id, store_id, items, balances);
      rc != 0)
    return rc;
  std::map<std::string, Dec_Sum> owed;
  // What is owed is summed per item over all invoices. The balances are keyed by trimmed item ids,
  // so the lines must carry trimmed ids too, as Load_Open_Items leaves them; any other id would
  // find no balance.
  for (const Open_Issue_Line& line : lines) owed[line.item_id].Add(line.rest);
  std::set<std::string> short_items;
  for (const auto& [item, sum] : owed) {
    const auto found = balances.find(item);
    // An item is kept whole or dropped whole: with 10 in store and lines of 6 and 5, the 11 owed
    // exceeds the balance and both lines go, though either would fit alone. An item without a
    // balance entry counts as short, and a balance equal to the sum is enough.
    if (found == balances.end() || found->second < sum.Total()) short_items.insert(item);
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const Open_Issue_Line& line) { return short_items.count(line.item_id) > 0; }),
              lines.end());
  return 0;
}

Decimal Multi_Bag_Qty(const std::vector<Multi_Issue_Row>& rows, const std::string& bag_item, Decimal bag_bp,
                      const std::string& inv_type, const std::string& no_bag_with_shipment) {
  if (!Wants_Bag_Line(bag_item, inv_type, no_bag_with_shipment)) return Decimal();
  // The empty invoice id passes the rows of all invoices together, so the result is one bag
  // quantity for the whole document.
  return Bag_Qty(issue_rows(rows, ""), bag_bp, Trim_Text(bag_item));
}

// ---------------------------------------------------------------------------
// The save

int Check_Rest_Qty(const std::vector<Open_Issue_Line>& fresh, const std::vector<Multi_Issue_Row>& rows,
                   const std::string& bag_item) {
  // Invoice, item and gift type -> the first fresh line of them: one lookup
  // per row, not a pass over every open line.
  std::map<std::tuple<std::string, std::string, std::string>, const Open_Issue_Line*> lines;
  // emplace does not replace an existing key, which is what keeps the first line. The map holds
  // pointers into fresh, so fresh must not change while it is in use.
  for (const Open_Issue_Line& l : fresh) lines.emplace(std::make_tuple(l.doc_id, l.item_id, l.gift_type), &l);
  for (const Multi_Issue_Row& row : rows) {
    // Bag rows are passed over and need no open line of their own on the invoice.
    if (Trim_Text(row.item_id).empty() || is_bag(bag_item, row.item_id)) continue;
    const auto line = lines.find(std::make_tuple(Trim_Text(row.inv_id), Trim_Text(row.item_id), Trim_Text(row.gift_type)));
    // With a rest of 5, a row of 5 passes and a row of 6 fails. A row whose invoice, item and gift
    // type match no open line gets the same status. The gift type is compared as text, so "1" and
    // "01" do not match.
    if (line == lines.end() || line->second->rest < row.qty) return kSA_Ret_Qty_Above_Sold;
  }
  return 0;
}

int Check_Issued_Qty(const std::string& session_id, const Multi_Issue_Doc& doc, const std::string& bag_item,
                     std::string& short_item) {
  // The rows grouped by invoice in one pass, then taken in the invoices' order.
  std::map<std::string, std::vector<Multi_Issue_Row>> by_invoice;
  // The rows are grouped under their invoice id as it stands and looked up by the trimmed id, so
  // rows must carry trimmed invoice ids. An invoice without item rows is left out of the check.
  for (const Multi_Issue_Row& r : doc.rows) by_invoice[r.inv_id].push_back(r);
  std::vector<Invoice_Issue_Rows> invoices;
  for (const std::string& inv : distinct(doc.invoices))
    if (const auto found = by_invoice.find(inv); found != by_invoice.end())
      if (std::vector<Issue_Row> rows = issue_rows(found->second, ""); !rows.empty())
        invoices.push_back(Invoice_Issue_Rows{inv, std::move(rows)});
  return Check_Issued_Qty_After_Save(session_id, doc.store_id, doc.inv_type, invoices, bag_item, short_item);
}

int Mark_Invoices_Owned(const std::string& session_id, const std::string& inv_type, const TStringList& invoices) {
  // An invoice listed twice is marked once; a failure leaves the ones before it marked.
  for (const std::string& inv : distinct(invoices))
    if (const int rc = Set_Inv_Owner(session_id, inv_type, inv); rc != 0) return rc;
  return 0;
}

int Save_Issue_Vouchers(const std::string& session_id, Multi_Issue_Doc& doc) {
  // vou_ids runs parallel to invoices, so a blank invoice keeps an empty id in its place. The list
  // is not reduced to distinct ids here, so the caller has to pass each invoice once: every entry
  // gets a voucher of its own with all the rows of that invoice.
  doc.vou_ids.assign(doc.invoices.size(), "");
  for (std::size_t i = 0; i < doc.invoices.size(); ++i) {
    const std::string inv = Trim_Text(doc.invoices[i]);
    if (inv.empty()) continue;
    auto voucher = std::make_unique<TC_ST_ABS_Stock_Sales_Vou>();
    std::string error;
    if (const int rc = voucher->create_session_class("SA", session_id, error); rc != 0) return rc;
    voucher->set_voucher_dict(kSA_Sales_Issue_Dict);
    voucher->set_prop_astext("Store_Id", doc.store_id);
    voucher->set_prop_astext("Voucher_Date", doc.vou_date);
    voucher->set_prop_astext("DISTR_ID", doc.distr_id);
    voucher->set_prop_astext("ADescr", doc.aremarks);
    voucher->set_prop_astext("LDescr", doc.lremarks);
    voucher->set_prop_astext("Invoice_Type", doc.inv_type);
    voucher->set_prop_astext("Invoice_Id", inv);
    if (!doc.branch_id.empty()) voucher->set_prop_astext("Branch_Id", doc.branch_id);
    voucher->set_prop_astext("No_Modify", "0");
    voucher->set_prop_astext("Posted", "0");
    voucher->set_prop_astext("DS_SHIPMENT", doc.ds_shipment);
    // The document number is what ties the vouchers together, and Load_Voucher_Items finds them by
    // this column. It must be known before the first voucher is saved.
    voucher->set_prop_astext("TO_PRJ_ID", doc.doc_no);
    O_Abs_Detail_Class& lines = voucher->Details();
    Dec_Sum weight;
    for (const Multi_Issue_Row& r : doc.rows) {
      if (r.inv_id != inv || Trim_Text(r.item_id).empty()) continue;
      // Add_Empty_Row's result less one is the index of the new row: 1 for the first row gives
      // index 0.
      const int at = lines.Add_Empty_Row() - 1;
      lines.Get_Col("Item_Id")->Set_AsText(at, Trim_Text(r.item_id));
      lines.Get_Col("Quantity")->Set_AsText(at, Dec2Text(r.qty));
      lines.Get_Col("GIFT_TYPE")->Set_AsText(at, std::to_string(Text2Int(Trim_Text(r.gift_type))));
      lines.Get_Col("Item_Cost")->Set_AsText(at, Dec2Text(r.cost));
      Decimal w;
      // The voucher's weight is the sum of quantity times unit weight, so 3 pieces of 0.25 add
      // 0.75. A product that cannot be formed is left out of the sum, while its line is still
      // saved.
      if (Dec_Mul(r.qty, r.weight, Decimal::kScale, w) == 0) weight.Add(w);
    }
    voucher->set_prop_astext("VOUCHER_WEIGHT", Dec2Text(weight.Total()));
    if (const int rc = voucher->Save2Disk(); rc != 0) return rc;
    // The id is read back after a successful save and stamped on the rows of this invoice, so that
    // each row knows its voucher.
    const std::string vou_id = Trim_Text(voucher->get_prop_astext("Voucher_Id"));
    doc.vou_ids[i] = vou_id;
    for (Multi_Issue_Row& r : doc.rows)
      if (r.inv_id == inv && !Trim_Text(r.item_id).empty()) r.vou_id = vou_id;
  }
  return 0;
}

int Write_Multi_Issue(const std::string& session_id, Multi_Issue_Doc& doc, const Doc_Number_Source& assign,
                      const std::string& bag_item, std::string& short_item) {
  short_item.clear();
  // The locks are taken before anything is written, and each later step runs only while rc is
  // still 0. Moving the locks down would let another station issue the same invoices between the
  // writes and the final check.
  int rc = Lock_Issue_Invoices(session_id, doc.inv_type, doc.invoices, row_items(doc.rows));
  if (rc == 0 && seam()) seam()("locked");
  if (rc == 0) rc = Mark_Invoices_Owned(session_id, doc.inv_type, doc.invoices);
  // A document that already has a number keeps it. The new number is drawn after the locks, so an
  // attempt that fails to lock uses none up, and before the vouchers, which store it.
  if (rc == 0 && Trim_Text(doc.doc_no).empty() && assign) rc = assign(doc.doc_no);
  if (rc == 0) rc = Save_Issue_Vouchers(session_id, doc);
  if (rc == 0 && seam()) seam()("written");
  // What is on disk now, this document's vouchers and any other station's
  // committed before the locks were granted.
  if (rc == 0) rc = Check_Issued_Qty(session_id, doc, bag_item, short_item);
  // A failure of the last check comes after the vouchers are written, so the caller must roll back
  // on any status but 0. The number and voucher ids already put into doc stay there after a
  // failure.
  return rc;
}

int Refresh_Invoices_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const TStringList& invoices) {
  // One statement for all the invoices.
  const TStringList ids = distinct(invoices);
  // With no invoice left after blanks are dropped, no statement is run and the result is 0.
  return ids.empty() ? 0 : Update_Invs_Dlv_Qty(session_id, inv_type, ids);
}

// ---------------------------------------------------------------------------
// A stored document

int Load_Voucher_Items(const std::string& session_id, const std::string& doc_no, Multi_Issue_Doc& doc) {
  // The document is emptied before the number is read, so doc_no must not refer to the number
  // inside doc itself. A blank number gives an empty document and 0, and so does a number without
  // vouchers, apart from doc_no being set.
  doc = Multi_Issue_Doc{};
  doc.doc_no = Trim_Text(doc_no);
  if (doc.doc_no.empty()) return 0;
  O_Query query;
  // The left join keeps a voucher that has no detail lines, so it still appears among the voucher
  // ids and can be deleted.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select A.ITEM_ID, A.QTY, A.RATIO, A.ITEM_COST, A.COUNTER, B.VOU_ID, B.ORG_VOU, B.TRNSF_TYPE,",
           "       B.CUS_VEN_ID, B.STORE_ID, B.BRANCH_ID, B.VOU_DATE, B.DS_SHIPMENT, B.ADESCR, B.LDESCR",
           "  From &ST_Trans_Headers_Tbl B", "  Left Join &ST_Trans_Details_Tbl A",
           "    On A.TRANS_TYPE = B.TRANS_TYPE And A.VOU_ID = B.VOU_ID",
           " Where B.TRANS_TYPE = :TRANS_TYPE And B.TO_PRJ_ID = :DOC_NO", " Order By B.VOU_ID, A.COUNTER"},
          {{"TRANS_TYPE", kST_Sales_Issue_Trans_Type}, {"DOC_NO", doc.doc_no}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string vou = Trim_Text(query.AsText("VOU_ID"));
    // A new voucher is recognised by an id that differs from the last one, which works only
    // because the rows come ordered by VOU_ID.
    if (doc.vou_ids.empty() || doc.vou_ids.back() != vou) {
      // The document's common values are taken from the first voucher; later vouchers add just
      // their own id and invoice.
      if (doc.vou_ids.empty()) {
        doc.inv_type = Trim_Text(query.AsText("TRNSF_TYPE"));
        doc.distr_id = Trim_Text(query.AsText("CUS_VEN_ID"));
        doc.store_id = Trim_Text(query.AsText("STORE_ID"));
        doc.branch_id = Trim_Text(query.AsText("BRANCH_ID"));
        doc.vou_date = query.AsText("VOU_DATE");
        doc.ds_shipment = Trim_Text(query.AsText("DS_SHIPMENT"));
        doc.aremarks = query.AsText("ADESCR");
        doc.lremarks = query.AsText("LDESCR");
      }
      doc.vou_ids.push_back(vou);
      doc.invoices.push_back(Trim_Text(query.AsText("ORG_VOU")));
    }
    const std::string item = Trim_Text(query.AsText("ITEM_ID"));
    // A voucher without details comes back as one row with a null item; its voucher and invoice
    // are listed above, but it adds no row.
    if (item.empty()) continue;
    Multi_Issue_Row row;
    row.inv_id = doc.invoices.back();
    row.item_id = item;
    // The gift type is held in RATIO; it is turned into an integer and then text, and
    // Log_Deleted_Multi writes it back to a column of that name.
    row.gift_type = std::to_string(static_cast<int>(query.AsNum("RATIO")));
    row.qty = query_dec(query, "QTY");
    row.cost = query_dec(query, "ITEM_COST");
    row.vou_id = vou;
    doc.rows.push_back(std::move(row));
  }
  return 0;
}

int Delete_Issue_Vouchers(const std::string& session_id, const TStringList& vou_ids) {
  const TStringList ids = distinct(vou_ids);
  if (ids.empty()) return 0;
  // The details go before the headers, so at no point is a detail line left without its header.
  for (const char* table : {"&ST_Trans_Details_Tbl", "&ST_Trans_Headers_Tbl"})
    for (const TStringList& part : Split_For_Statements(ids, kIn_List_Size)) {
      // The bound values start anew for each statement, so the ids of an earlier part are not
      // carried into the next one.
      Bound_Values bind{{"TRANS_TYPE", kST_Sales_Issue_Trans_Type}};
      O_Query query;
      if (const int rc = Exec_Bound_Lines(query, session_id,
                                          {std::string("Delete From ") + table, "Where TRANS_TYPE = :TRANS_TYPE",
                                           "And " + In_List_Condition("VOU_ID", "VOU", part, bind)},
                                          bind);
          rc != 0)
        return rc;
    }
  return 0;
}

int Log_Deleted_Multi(const std::string& session_id, const Multi_Issue_Doc& doc) {
  const std::string trans_code = New_Unique_Id();
  O_Flds head;
  head.Add_Text_Fld("TRANS_CODE", trans_code);
  head.Add_Text_Fld("TRANS_TYPE", kDS_Multi_Issue_Dict);
  head.Add_Text_Fld("VOU_ID", doc.doc_no);
  head.Add_Text_Fld("INV_TYPE", doc.inv_type);
  head.Add_Text_Fld("COUNTER", "0000");
  head.Add_Date_Fld("VOU_DATE", doc.vou_date);
  head.Add_Text_Fld("STORE_ID", doc.store_id);
  head.Add_Text_Fld("DISTR_ID", doc.distr_id);
  head.Add_Text_Fld("REC_OWNER", kIssue_Del_Owner);
  if (const int rc = Add_Table_Rec(session_id, "SA", "DS_ISSUE_DEL_TBL", head); rc != 0) return rc;
  // The lines keep their own voucher, invoice and row number; the shared
  // TRANS_CODE ties them to the document row.
  std::vector<O_Flds> lines(doc.rows.size());
  for (std::size_t i = 0; i < doc.rows.size(); ++i) {
    const Multi_Issue_Row& r = doc.rows[i];
    O_Flds& line = lines[i];
    // A row without an item keeps its place as an empty field list, so lines and doc.rows share
    // their indexes.
    if (Trim_Text(r.item_id).empty()) continue;
    line.Add_Text_Fld("TRANS_CODE", trans_code);
    line.Add_Text_Fld("VOU_ID", r.vou_id);
    line.Add_Text_Fld("INV_ID", r.inv_id);
    line.Add_Text_Fld("ITEM_ID", Trim_Text(r.item_id));
    line.Add_Text_Fld("BATCH_ID", "");
    line.Add_Text_Fld("QTY", Dec2Text(r.qty));
    line.Add_Text_Fld("PACK_UNITS", "1");
    line.Add_Text_Fld("RATIO", std::to_string(Text2Int(Trim_Text(r.gift_type))));
  }
  return Log_Deleted_Rows(session_id,
                          Deleted_Voucher{kST_Sales_Issue_Trans_Type, "", doc.vou_date, doc.store_id, doc.distr_id,
                                          doc.inv_type, ""},
                          lines);
}

int Delete_Multi_Issue(const std::string& session_id, const Multi_Issue_Doc& doc) {
  // The log is written from doc in memory and not from the tables, so doc must have been loaded in
  // full before this call removes the stored vouchers. A failed delete logs nothing.
  if (const int rc = Delete_Issue_Vouchers(session_id, doc.vou_ids); rc != 0) return rc;
  return Log_Deleted_Multi(session_id, doc);
}

int Check_Ship_Paid(const std::string& actual_status) {
  const std::string status = Trim_Text(actual_status);
  // The statuses "3" and "4" count as paid, with blanks around them ignored; any other text, an
  // empty one included, gives 0.
  return status == "3" || status == "4" ? kDS_Shipment_Paid : 0;
}

}  // namespace vdo
