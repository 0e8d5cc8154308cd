// Invoice item quantities and the refresh of the returned and delivered
// quantities (see inv_item_qtys.h).
#include "distribution/core/inv_item_qtys.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/dialect.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/index_hint.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

using Qty_Bind = std::vector<std::pair<std::string, std::string>>;

// Works out how much of an item was invoiced, returned and issued from stock, and writes returned
// and delivered quantities back to the invoice lines. Each statement is built as a list of SQL
// lines beside a list of named values, and an optional condition is added together with its value.
// The calculating functions pass sold, returned and issued figures to one accumulator, so a single
// record can sum many invoices. The update functions leave the sums to the database, in
// sub-selects tied to the line being updated.
constexpr const char* kIssue_Type = "SL_IS_SLO_O";
constexpr const char* kReceipt_Type = "SL_RC_SLI_I";

// A line's gift type as a number: null, empty and 0 alike (0).
constexpr const char* kLine_Gift = "(COALESCE(NULLIF(%.GIFT_TYPE, ''), '0') + 0)";
// A stock line's gift type (RATIO): null as 0.
constexpr const char* kStock_Gift = "COALESCE(%.RATIO, 0)";

// Only the first "%" is replaced, and the pattern must contain one: with no match, replace would
// be given npos and throw. With ST_IT, kStock_Gift becomes COALESCE(ST_IT.RATIO, 0).
std::string with_alias(const char* pattern, const std::string& alias) {
  std::string text = pattern;
  text.replace(text.find('%'), 1, alias);
  return text;
}

// The return type of an invoice type: RC for CA, RD for any other.
std::string return_type(const std::string& inv_type) { return inv_type == "CA" ? "RC" : "RD"; }

// The gift-type line on the invoice lines' column (see the header).
void add_line_gift(TStringList& lines, Qty_Bind& bind, const std::string& alias, int gift_type) {
  // A gift type of 100 or more adds no condition, so lines of every gift type count. A negative
  // one is bound as 0: -1 selects the lines whose type is null, empty or 0, while 3 selects type 3
  // alone. The value is bound as text, and the "+ 0" in the condition makes it a number like the
  // left side.
  if (gift_type >= 100) return;
  lines.push_back("And " + with_alias(kLine_Gift, alias) + " = (:GIFT_TYPE + 0)");
  bind.emplace_back("GIFT_TYPE", std::to_string(gift_type < 0 ? 0 : gift_type));
}
// The same on the stock lines' RATIO.
void add_stock_gift(TStringList& lines, Qty_Bind& bind, const std::string& alias, int gift_type) {
  // The limits must stay the same as in add_line_gift, or sold and issued quantities of one call
  // would cover different gift types.
  if (gift_type >= 100) return;
  lines.push_back("And " + with_alias(kStock_Gift, alias) + " = (:GIFT_TYPE + 0)");
  bind.emplace_back("GIFT_TYPE", std::to_string(gift_type < 0 ? 0 : gift_type));
}

// The caller owns the query because it reads the rows after this returns; exec_query can keep its
// own, as an update leaves no rows to read.
int open_query(O_Query& query, const std::string& session_id, TStringList lines, const Qty_Bind& bind) {
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

int exec_query(const std::string& session_id, TStringList lines, const Qty_Bind& bind) {
  O_Query query;
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

Decimal dec_of(const O_Query& query, const char* column) {
  Decimal value;
  // A value that Num2Dec rejects becomes zero, so callers can add the result without a check of
  // their own.
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

// a + b, a kept when the sum would leave the range.
Decimal plus(Decimal a, Decimal b) {
  Dec_Add(a, b, a);
  return a;
}
Decimal minus(Decimal a, Decimal b) {
  Dec_Sub(a, b, a);
  return a;
}

// Adds one invoice item's sold, returned and issued quantities to the
// record (see Calc_Inv_Item_Qtys).
void add_item_qtys(T_Sa_Sales_Qty_Rec& rec, const T_Sa_Sales_Inv_Qty_Rec& org, const T_Sa_Sales_Inv_Qty_Rec& ret,
                   Decimal issued) {
  rec.Org_Inv.Inv_Qty = plus(rec.Org_Inv.Inv_Qty, org.Inv_Qty);
  rec.Org_Inv.St_Qty = plus(rec.Org_Inv.St_Qty, org.St_Qty);
  // The price is replaced, not added: after several invoices the record holds the price of the
  // last one.
  rec.Org_Inv.Inv_Price = org.Inv_Price;
  rec.Ret_Inv.Inv_Qty = plus(rec.Ret_Inv.Inv_Qty, ret.Inv_Qty);
  rec.Ret_Inv.St_Qty = plus(rec.Ret_Inv.St_Qty, ret.St_Qty);
  rec.St_Inv.St_Qty = plus(rec.St_Inv.St_Qty, issued);
  // With 10 invoiced, 2 returned, 7 issued and 1 brought back to stock, net_inv is 8, net_st is 6
  // and the rest still to deliver grows by 2.
  const Decimal net_inv = minus(org.Inv_Qty, ret.Inv_Qty);
  const Decimal net_st = minus(issued, ret.St_Qty);
  rec.Net_Inv_Qty = plus(rec.Net_Inv_Qty, net_inv);
  rec.Net_St_Qty = plus(rec.Net_St_Qty, net_st);
  // Uses this invoice's own net figures, not the totals in the record, which already hold the
  // earlier invoices and would count them again.
  rec.Rest_St_Qty = plus(rec.Rest_St_Qty, minus(net_inv, net_st));
  // This invoice's own quantity at its own price.
  Decimal priced;
  // Returns are not deducted here: 10 invoiced at a price of 5 add 50 even when 2 came back. If
  // the product cannot be formed, the quantities above still count and only the price total is
  // left as it was.
  if (Dec_Mul(org.Inv_Qty, org.Inv_Price, Decimal::kScale, priced) == 0)
    rec.Inv_Total_Price = plus(rec.Inv_Total_Price, priced);
}

// The invoice-type line: the type, or CA and CR without one.
void add_type(TStringList& lines, Qty_Bind& bind, const std::string& column, const std::string& inv_type) {
  if (!Is_Empty_Text(inv_type)) {
    lines.push_back("And " + column + " = :INV_TYPE");
    bind.emplace_back("INV_TYPE", inv_type);
  } else {
    // The parentheses are needed because And binds tighter than Or; without them a CR row would
    // pass whatever the other conditions say.
    lines.push_back("And (" + column + " = :TYPE_CA OR " + column + " = :TYPE_CR)");
    bind.emplace_back("TYPE_CA", "CA");
    bind.emplace_back("TYPE_CR", "CR");
  }
}

// The sub-select of what the issue vouchers issued of the line SA_LINE:
// the invoice's vouchers first (by TRNSF_TYPE, ORG_VOU), then their lines,
// never every issue line of the item ever written, once per invoice line.
TStringList issued_of_line(const std::string& join, const std::string& hint) {
  // The text refers to SA_LINE, so it works only inside a statement that gives the invoice lines
  // that alias. COALESCE makes a line without vouchers count as 0; a null here would turn the
  // whole subtraction in update_dlv into null.
  return {"COALESCE((Select SUM(ST_IT.QTY)",
          "  From &ST_Trans_Headers_Tbl ST_HEAD " + join + " &ST_Trans_Details_Tbl ST_IT " + hint,
          "  Where ST_HEAD.VOU_ID = ST_IT.VOU_ID And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE",
          "  And ST_HEAD.TRNSF_TYPE = SA_LINE.DOC_TYPE And ST_HEAD.ORG_VOU = SA_LINE.DOC_ID",
          "  And ST_HEAD.TRANS_TYPE = :ISSUE_TYPE And ST_IT.ITEM_ID = SA_LINE.ITEM_ID",
          "  And " + with_alias(kStock_Gift, "ST_IT") + " = " + with_alias(kLine_Gift, "SA_LINE") + "), 0)"};
}
// ... and what the receipts of its live returns brought back (the returns
// first, then their receipts, then the receipts' lines).
TStringList returned_of_line(const std::string& join, const std::string& hint) {
  // Follows the chain from the invoice to its returns by ORG_INV_ID, from a return to its receipts
  // by type and number, and from a receipt to its lines. VOID needs both tests, since a null is
  // not less than anything and such returns would otherwise be missed.
  return {"COALESCE((Select SUM(ST_IT.QTY)",
          "  From &AR_Inv_Tbl R_HEAD " + join + " &ST_Trans_Headers_Tbl ST_HEAD " + join +
              " &ST_Trans_Details_Tbl ST_IT " + hint,
          "  Where ST_HEAD.VOU_ID = ST_IT.VOU_ID And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE",
          "  And (R_HEAD.VOID < :VOID Or R_HEAD.VOID Is Null)",
          "  And R_HEAD.FLAG_TYPE = ST_HEAD.TRNSF_TYPE And R_HEAD.DOC_ID = ST_HEAD.ORG_VOU",
          "  And R_HEAD.FLAG_TYPE = :RET_TYPE And R_HEAD.ORG_INV_ID = SA_LINE.DOC_ID",
          "  And ST_HEAD.TRANS_TYPE = :RECEIPT_TYPE And ST_IT.ITEM_ID = SA_LINE.ITEM_ID",
          "  And " + with_alias(kStock_Gift, "ST_IT") + " = " + with_alias(kLine_Gift, "SA_LINE") + "), 0)"};
}

// DLV_QTY of the live invoices' lines whose DOC_ID meets `id_condition`.
int update_dlv(const std::string& session_id, const std::string& inv_type, const std::string& id_condition,
               Qty_Bind bind) {
  // DLV_QTY becomes the issued quantity less what the returns brought back: 8 issued and 3
  // received back give 5. Both parts are sub-selects evaluated for the line being updated, so no
  // quantity is read into the program first.
  TStringList lines = {"Update &SA_Invoices_Items_Tbl As SA_LINE", "Set DLV_QTY ="};
  const std::string join = Ordered_Join(session_id), hint = Voucher_Item_Index_Hint(session_id);
  for (std::string& line : issued_of_line(join, hint)) lines.push_back(std::move(line));
  lines.push_back("-");
  for (std::string& line : returned_of_line(join, hint)) lines.push_back(std::move(line));
  // Lines of a void invoice fail the Exists test and keep the DLV_QTY they had.
  for (const char* line :
       {"Where SA_LINE.DOC_TYPE = :INV_TYPE", "And Exists (Select SA_HEAD.DOC_ID From &AR_Inv_Tbl SA_HEAD",
        "  Where SA_HEAD.DOC_ID = SA_LINE.DOC_ID And SA_HEAD.FLAG_TYPE = SA_LINE.DOC_TYPE",
        "  And (SA_HEAD.VOID < :VOID Or SA_HEAD.VOID Is Null))"})
    lines.push_back(line);
  // The condition goes into the statement as SQL text, so it should hold parameter names only,
  // with their values supplied through bind. Those names must differ from the five added below.
  lines.push_back("And " + id_condition);
  bind.emplace_back("INV_TYPE", inv_type);
  bind.emplace_back("RET_TYPE", return_type(inv_type));
  bind.emplace_back("ISSUE_TYPE", kIssue_Type);
  bind.emplace_back("RECEIPT_TYPE", kReceipt_Type);
  bind.emplace_back("VOID", "1");
  return exec_query(session_id, std::move(lines), bind);
}

}  // namespace

std::string Ordered_Join(const std::string& session_id) {
  // On MariaDB, Straight_Join makes the left table be read first, while a plain Cross Join may be
  // reordered. The sub-selects above name the narrowest table first and depend on that order for
  // speed; the sums are the same in either order.
  return Dialect_Of(Get_Session_Native_Driver(session_id)).backend == Db_Backend::mariadb ? "Straight_Join"
                                                                                          : "Cross Join";
}

std::string Voucher_Item_Index_Hint(const std::string& session_id) {
  // The three columns are those by which both sub-selects look up voucher lines: voucher, type,
  // then item. The returned text has to stand directly after the ST_IT table reference, where
  // issued_of_line and returned_of_line put it.
  return Force_Index_Hint(session_id, "ST_TRANS_DETAILS_TBL", Schema_Index{{"VOU_ID", "TRANS_TYPE", "ITEM_ID"}, false});
}

Decimal Get_Item_Issued_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                            const std::string& item_id, int gift_type) {
  TStringList lines = {"Select SUM(ST_IT.QTY) As SUM_QTY", "From &ST_Trans_Details_Tbl ST_IT",
                       "     ,&ST_Trans_Headers_Tbl ST_HEAD", "Where ST_HEAD.VOU_ID = ST_IT.VOU_ID",
                       "And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE"};
  Qty_Bind bind;
  add_stock_gift(lines, bind, "ST_IT", gift_type);
  // An empty invoice or item id leaves its condition out and widens the sum. With both empty, the
  // result covers the issue vouchers of all CA and CR invoices, or of the one type given.
  if (!Is_Empty_Text(inv_id)) {
    lines.push_back("And ST_HEAD.ORG_VOU = :INV_ID");
    bind.emplace_back("INV_ID", inv_id);
  }
  add_type(lines, bind, "ST_HEAD.TRNSF_TYPE", inv_type);
  lines.push_back("And ST_HEAD.TRANS_TYPE = :ISSUE_TYPE");
  bind.emplace_back("ISSUE_TYPE", kIssue_Type);
  if (!Is_Empty_Text(item_id)) {
    lines.push_back("And ST_IT.ITEM_ID = :ITEM_ID");
    bind.emplace_back("ITEM_ID", item_id);
  }
  O_Query query;
  // A failed read and an item that was never issued both give zero, so the caller cannot tell them
  // apart.
  if (open_query(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return Decimal();
  return dec_of(query, "SUM_QTY");
}

int Get_Item_Inv_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      const std::string& item_id, int gift_type, T_Sa_Sales_Inv_Qty_Rec& out) {
  // Cleared before anything can fail, so the caller never sees figures left from an earlier call.
  out = T_Sa_Sales_Inv_Qty_Rec{};
  // Quantities are multiplied by PACK_UNITS: 3 packs of 12 count as 36. The price is the highest
  // NET_VALUE among the lines, so lines at 5 and 6 report 6.
  TStringList lines = {"Select Sum(A.PACK_UNITS*A.ST_QTY) As ST_QTY", "       ,Sum(A.PACK_UNITS*A.QTY) As QTY",
                       "       ,MAX(A.NET_VALUE) As ITEM_PRICE", "From &SA_Invoices_Items_Tbl A", ",&AR_Inv_Tbl B",
                       "Where B.FLAG_TYPE = A.DOC_TYPE And B.DOC_ID=A.DOC_ID",
                       "AND (B.VOID < :VOID or B.VOID is NULL)"};
  Qty_Bind bind = {{"VOID", "1"}};
  if (!Is_Empty_Text(inv_id)) {
    lines.push_back("And B.DOC_ID = :INV_ID");
    bind.emplace_back("INV_ID", inv_id);
  }
  if (!Is_Empty_Text(item_id)) {
    lines.push_back("And A.ITEM_ID = :ITEM_ID");
    bind.emplace_back("ITEM_ID", item_id);
  }
  add_line_gift(lines, bind, "A", gift_type);
  add_type(lines, bind, "B.FLAG_TYPE", inv_type);
  O_Query query;
  // Whatever code the read fails with, the caller gets this one.
  if (open_query(query, session_id, std::move(lines), bind) != 0) return kErr_Code_Not_In_Master;
  if (query.Eof()) return 0;
  out.Inv_Qty = dec_of(query, "QTY");
  out.St_Qty = dec_of(query, "ST_QTY");
  out.Inv_Price = dec_of(query, "ITEM_PRICE");
  return 0;
}

int Get_Item_Ret_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      const std::string& item_id, const std::string& batch_id, int gift_type,
                      T_Sa_Sales_Inv_Qty_Rec& out) {
  out = T_Sa_Sales_Inv_Qty_Rec{};
  TStringList lines = {"Select Sum(A.PACK_UNITS*A.ST_QTY) As ST_QTY", "       ,Sum(A.PACK_UNITS*A.QTY) As QTY",
                       "From &SA_Invoices_Items_Tbl A", ",&AR_Inv_Tbl B",
                       "Where B.FLAG_TYPE = A.DOC_TYPE And B.DOC_ID=A.DOC_ID",
                       "AND (B.VOID < :VOID or B.VOID is NULL)"};
  Qty_Bind bind = {{"VOID", "1"}};
  if (!Is_Empty_Text(item_id)) {
    lines.push_back("And A.ITEM_ID = :ITEM_ID");
    bind.emplace_back("ITEM_ID", item_id);
  }
  if (!Is_Empty_Text(inv_id)) {
    lines.push_back("And B.ORG_INV_ID = :INV_ID");
    bind.emplace_back("INV_ID", inv_id);
  } else {
    // With no invoice given, only returns that refer to one should count. A null ORG_INV_ID fails
    // the comparison and so stays out of the sum.
    lines.push_back("And B.ORG_INV_ID > :NO_INV_ID");
    bind.emplace_back("NO_INV_ID", "00000000000000000000");
  }
  add_line_gift(lines, bind, "A", gift_type);
  if (!Is_Empty_Text(inv_type)) {
    lines.push_back("And A.DOC_TYPE = :RET_TYPE");
    // The caller passes the type of the original invoice, not of the return: CA looks for RC lines
    // and CR for RD lines. Without a type, both return types count.
    bind.emplace_back("RET_TYPE", return_type(inv_type));
  } else {
    lines.push_back("And (A.DOC_TYPE = :TYPE_RC OR A.DOC_TYPE = :TYPE_RD)");
    bind.emplace_back("TYPE_RC", "RC");
    bind.emplace_back("TYPE_RD", "RD");
  }
  if (!Is_Empty_Text(batch_id)) {
    lines.push_back("And A.BATCH_ID = :BATCH_ID");
    bind.emplace_back("BATCH_ID", batch_id);
  }
  O_Query query;
  if (open_query(query, session_id, std::move(lines), bind) != 0) return kErr_Code_Not_In_Master;
  if (query.Eof()) return 0;
  // Inv_Price stays at its initial value, as the select brings no price; add_item_qtys does not
  // read it from the returns.
  out.Inv_Qty = dec_of(query, "QTY");
  out.St_Qty = dec_of(query, "ST_QTY");
  return 0;
}

int Calc_Inv_Item_Qtys(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       const std::string& item_id, const std::string& /*batch_id*/, int gift_type,
                       T_Sa_Sales_Qty_Rec& rec) {
  // Other types return 0 with the record untouched, so 0 does not prove that anything was added.
  // The record is not cleared here either: figures are added to what it holds, and the caller must
  // initialise it before the first invoice.
  if (inv_type != "CA" && inv_type != "CR") return 0;
  T_Sa_Sales_Inv_Qty_Rec org, ret;
  if (const int rc = Get_Item_Inv_Qtys(session_id, inv_type, inv_id, item_id, gift_type, org); rc != 0) return rc;
  // The empty batch id leaves out the batch condition, so returns of every batch are counted.
  Get_Item_Ret_Qtys(session_id, inv_type, inv_id, item_id, "", gift_type, ret);
  add_item_qtys(rec, org, ret, Get_Item_Issued_Qty(session_id, inv_type, inv_id, item_id, gift_type));
  return 0;
}

int Calc_Item_Undelivered_Qtys(const std::string& session_id, const std::string& item_id,
                               const std::string& from_date, const std::string& to_date,
                               const std::string& extra_condition, T_Sa_Sales_Qty_Rec& rec) {
  // Starts from a fresh record, whereas Calc_Inv_Item_Qtys adds to the one it is given.
  Init_Item_Qty_Rec(rec);
  // One statement: the inner select finds the invoices whose lines of the
  // item are not fully issued (every gift type); the outer one adds, per
  // invoice found, its returns and what its issue vouchers issued, through
  // the indexes on ORG_INV_ID and (TRNSF_TYPE, ORG_VOU). The derived table
  // keeps the engines from evaluating the sub-selects for invoices the
  // HAVING drops, so the work follows the undelivered invoices, not the
  // item's whole history.
  const bool filtered = !Is_Empty_Text(extra_condition);
  TStringList lines = {"Select U.FLAG_TYPE, U.DOC_ID, U.ST_QTY, U.QTY, U.ITEM_PRICE"};
  if (filtered) {
    // A caller's condition may have left some of the invoice's lines of
    // the item out of the inner select: every line counts, read them again.
    for (const auto& [value, name] : {std::pair{"Sum(S.PACK_UNITS*S.ST_QTY)", "ALL_ST_QTY"},
                                      std::pair{"Sum(S.PACK_UNITS*S.QTY)", "ALL_QTY"},
                                      std::pair{"MAX(S.NET_VALUE)", "ALL_PRICE"}})
      lines.push_back(std::string("  ,(Select ") + value +
                      " From &SA_Invoices_Items_Tbl S"
                      " Where S.DOC_TYPE = U.FLAG_TYPE And S.DOC_ID = U.DOC_ID And S.ITEM_ID = :ITEM_ID) As " + name);
  }
  // The column name also forms the alias, giving RET_QTY and RET_ST_QTY, which the loop at the end
  // reads by name. The Case repeats the rule of return_type in SQL because the invoice type
  // changes from row to row; the two must stay in step.
  for (const char* column : {"QTY", "ST_QTY"})
    lines.push_back(std::string("  ,(Select Sum(R.PACK_UNITS*R.") + column +
                    ") From &SA_Invoices_Items_Tbl R, &AR_Inv_Tbl RH"
                    " Where RH.ORG_INV_ID = U.DOC_ID"
                    " And RH.FLAG_TYPE = (Case When U.FLAG_TYPE = :TYPE_CA Then :TYPE_RC Else :TYPE_RD End)"
                    " And (RH.VOID < :VOID Or RH.VOID Is Null)"
                    " And R.DOC_TYPE = RH.FLAG_TYPE And R.DOC_ID = RH.DOC_ID And R.ITEM_ID = :ITEM_ID) As RET_" +
                    column);
  for (const char* line : {"  ,(Select SUM(ST_IT.QTY) From &ST_Trans_Details_Tbl ST_IT, &ST_Trans_Headers_Tbl ST_HEAD",
                           "    Where ST_HEAD.TRNSF_TYPE = U.FLAG_TYPE And ST_HEAD.ORG_VOU = U.DOC_ID",
                           "    And ST_HEAD.TRANS_TYPE = :ISSUE_TYPE And ST_IT.VOU_ID = ST_HEAD.VOU_ID",
                           "    And ST_IT.TRANS_TYPE = ST_HEAD.TRANS_TYPE And ST_IT.ITEM_ID = :ITEM_ID) As ISSUED",
                           "From (Select B.FLAG_TYPE, B.DOC_ID, Sum(A.PACK_UNITS*A.ST_QTY) As ST_QTY",
                           "       ,Sum(A.PACK_UNITS*A.QTY) As QTY, MAX(A.NET_VALUE) As ITEM_PRICE",
                           "      From &SA_Invoices_Items_Tbl A, &AR_Inv_Tbl B",
                           "      Where B.FLAG_TYPE = A.DOC_TYPE And B.DOC_ID = A.DOC_ID",
                           "      And (B.VOID < :VOID Or B.VOID Is Null) And A.ITEM_ID = :ITEM_ID",
                           "      And B.DOC_DATE >= :FROM_DATE And B.DOC_DATE <= :TO_DATE",
                           "      And (B.FLAG_TYPE = :TYPE_CA Or B.FLAG_TYPE = :TYPE_CR)"})
    lines.push_back(line);
  // The condition is inserted as SQL inside the inner select, so it can use the aliases A and B
  // but brings no bound values of its own. The parentheses keep an Or inside it from loosening the
  // conditions before it.
  if (filtered) lines.push_back("      And (" + extra_condition + ")");
  // Having compares the summed quantities of one invoice: 10 invoiced with an ST_QTY of 10 is
  // dropped, with an ST_QTY of 6 it is kept. If either sum is null the comparison is not true and
  // the invoice is dropped as well.
  for (const char* line : {"      Group By B.FLAG_TYPE, B.DOC_ID",
                           "      Having Sum(A.PACK_UNITS*A.ST_QTY) <> Sum(A.PACK_UNITS*A.QTY)) U",
                           "Order By U.FLAG_TYPE, U.DOC_ID"})
    lines.push_back(line);
  O_Query query;
  if (const int rc = open_query(query, session_id, std::move(lines),
                                {{"VOID", "1"},
                                 {"ITEM_ID", item_id},
                                 {"FROM_DATE", from_date},
                                 {"TO_DATE", to_date},
                                 {"TYPE_CA", "CA"},
                                 {"TYPE_CR", "CR"},
                                 {"TYPE_RC", "RC"},
                                 {"TYPE_RD", "RD"},
                                 {"ISSUE_TYPE", kIssue_Type}});
      rc != 0)
    return rc;
  // The order of the rows matters for one field: add_item_qtys overwrites the price each time, so
  // the record ends with that of the last invoice by type and number.
  for (; !query.Eof(); query.Next()) {
    // The braces fill the record by position: invoiced quantity, stock quantity, price. Swapping
    // the first two would exchange the figures without a compile error.
    const T_Sa_Sales_Inv_Qty_Rec sold =
        filtered ? T_Sa_Sales_Inv_Qty_Rec{dec_of(query, "ALL_QTY"), dec_of(query, "ALL_ST_QTY"),
                                          dec_of(query, "ALL_PRICE")}
                 : T_Sa_Sales_Inv_Qty_Rec{dec_of(query, "QTY"), dec_of(query, "ST_QTY"), dec_of(query, "ITEM_PRICE")};
    add_item_qtys(rec, sold, {dec_of(query, "RET_QTY"), dec_of(query, "RET_ST_QTY"), Decimal()},
                  dec_of(query, "ISSUED"));
  }
  return 0;
}

int Get_Inv_Item_Line(const std::string& session_id, const std::string& doc_type, const std::string& doc_id,
                      const std::string& item_id, const std::string& /*batch_id*/, O_Flds& flds) {
  O_Query query;
  // Several lines of the item become one row: 3 at a price of 5 and 2 at 6 give QTY 5 and PRICE 6.
  // QTY is summed as entered, without PACK_UNITS.
  if (const int rc = open_query(
          query, session_id,
          {"Select A.ITEM_ID,MAX(A.PRICE) As PRICE,MAX(A.COST) As COST ,MAX(A.NET_VALUE) As NET_VALUE",
           "      ,MAX(A.DISC_RAT) As DISC_RAT,MAX(A.PACK_UNITS) As PACK_UNITS,SUM(A.QTY) As QTY",
           "      ,MAX(A.DISC_VAL) As DISC_VAL", "      ,MAX(A.ITEM_BP) As ITEM_BP", "      ,MAX(A.ITEM_BV) As ITEM_BV",
           "From &SA_Invoices_Items_Tbl A",
           "Where A.DOC_TYPE = :DOC_TYPE And A.DOC_ID = :DOC_ID And A.ITEM_ID = :ITEM_ID", "Group By A.ITEM_ID"},
          {{"DOC_TYPE", doc_type}, {"DOC_ID", doc_id}, {"ITEM_ID", item_id}});
      rc != 0)
    return rc;
  // Group By yields no row when no line matches, which is what makes this test work; the
  // aggregates alone would return one row of nulls.
  if (query.Eof()) return kSA_Inv_Item_Line_Not_Found;
  flds.Add_Flds(*query.Get_Current_Flds());
  return 0;
}

Decimal Get_Inv_Items_Total(const std::string& session_id, const std::string& price_switch,
                            const std::string& inv_type, const std::string& inv_id, const std::string& /*unused*/) {
  // A switch of "0" totals PRICE; any other value, empty included, totals PRICE2. The tie to
  // ST_ITEM drops lines whose item is not in that table, while the outer join keeps invoices that
  // have no matching account.
  TStringList lines = {"SELECT ",
                       price_switch == "0" ? "SUM(INV_IT.QTY*INV_IT.PRICE) AS ITEM_TOTAL "
                                           : "SUM(INV_IT.QTY*INV_IT.PRICE2) AS ITEM_TOTAL ",
                       "From &AR_INV_TBL INV  ",
                       "Left Outer Join &AR_AC_TBL AR_ACC On INV.AR_AC_ID = AR_ACC.AR_AC_ID",
                       ",&ST_ITEM_TBL ST_ITEM",
                       " ,&SA_Invoices_Items_Tbl INV_IT ",
                       "Where INV_IT.DOC_ID = INV.DOC_ID ",
                       "AND INV_IT.DOC_TYPE = INV.FLAG_TYPE",
                       "And INV_IT.ITEM_ID = ST_ITEM.ITEM_ID",
                       "AND (INV.VOID < :VOID or INV.VOID is NULL)"};
  Qty_Bind bind = {{"VOID", "1"}};
  if (!Is_Empty_Text(inv_type)) {
    lines.push_back("AND INV.FLAG_TYPE = :INV_TYPE");
    bind.emplace_back("INV_TYPE", inv_type);
  }
  if (!Is_Empty_Text(inv_id)) {
    lines.push_back("AND INV.DOC_ID = :INV_ID");
    bind.emplace_back("INV_ID", inv_id);
  }
  O_Query query;
  if (open_query(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return Decimal();
  return dec_of(query, "ITEM_TOTAL");
}

int Update_Inv_Ret_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id) {
  // Builds the same sub-select for either quantity column. The prize row is wrapped in COALESCE on
  // both sides because null never equals null. SUM over no rows is null, so a line without a live
  // return gets null and not 0, and readers of RET_QTY must accept that.
  auto returned = [](const char* column) {
    return TStringList{
        std::string("(Select SUM(R_IT.") + column + ")",
        "  From &SA_Invoices_Items_Tbl R_IT, &AR_Inv_Tbl R_HEAD",
        "  Where R_IT.DOC_ID = R_HEAD.DOC_ID And R_IT.DOC_TYPE = R_HEAD.FLAG_TYPE",
        "  And (R_HEAD.VOID < :VOID Or R_HEAD.VOID Is Null)",
        "  And R_HEAD.ORG_INV_ID = SA_LINE.DOC_ID",
        // A line without a prize row matches returns without one.
        "  And COALESCE(R_IT.DS_PRIZE_ROW_ID, '') = COALESCE(SA_LINE.DS_PRIZE_ROW_ID, '')",
        "  And R_IT.DOC_TYPE = :RET_TYPE And R_IT.ITEM_ID = SA_LINE.ITEM_ID",
        "  And " + with_alias(kLine_Gift, "R_IT") + " = " + with_alias(kLine_Gift, "SA_LINE") + ")"};
  };
  TStringList lines = {"Update &SA_Invoices_Items_Tbl As SA_LINE", "Set RET_QTY ="};
  for (std::string& line : returned("QTY")) lines.push_back(std::move(line));
  lines.push_back(", RET_ST_QTY =");
  for (std::string& line : returned("ST_QTY")) lines.push_back(std::move(line));
  lines.push_back("Where SA_LINE.DOC_TYPE = :INV_TYPE And SA_LINE.DOC_ID = :INV_ID");
  return exec_query(session_id, std::move(lines),
                    {{"VOID", "1"}, {"RET_TYPE", return_type(inv_type)}, {"INV_TYPE", inv_type}, {"INV_ID", inv_id}});
}

int Update_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& inv_id) {
  return update_dlv(session_id, inv_type, "SA_LINE.DOC_ID = :INV_ID", {{"INV_ID", inv_id}});
}

int Update_Invs_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const TStringList& inv_ids) {
  // An empty list would produce the condition In (), which MariaDB rejects as a syntax error.
  if (inv_ids.empty()) return kDS_No_Invoices_To_Refresh;
  std::string in = "SA_LINE.DOC_ID In (";
  Qty_Bind bind;
  for (std::size_t i = 0; i < inv_ids.size(); ++i) {
    // Each id gets a numbered parameter, so two ids give SA_LINE.DOC_ID In (:INV_ID_0, :INV_ID_1)
    // and the ids themselves never enter the SQL text.
    const std::string name = "INV_ID_" + std::to_string(i);
    in += (i > 0 ? ", :" : ":") + name;
    bind.emplace_back(name, inv_ids[i]);
  }
  // One statement refreshes the whole list, so all its invoices must be of the same inv_type.
  return update_dlv(session_id, inv_type, in + ")", std::move(bind));
}

void Register_Inv_Item_Qtys_Schema() {
  constexpr int kType = 10;
  constexpr int kNote = 255;
  auto id = [](const char* name) { return Text_Col(name, kDistr_Id_Width); };
  // Covers the columns that the statements above use from the two invoice tables; those of the
  // voucher tables are not declared here.
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", kType), id("DOC_ID"), Date_Col("DOC_DATE"), Logic_Col("VOID"),
                            id("ORG_INV_ID"), id("AR_AC_ID")},
                           {});
  // Lets the returns of an invoice be found from its id, as the return sums above do.
  Add_Table_Schema_Index("AR_INV_TBL", {"ORG_INV_ID"}, false);
  Add_Table_Schema_Columns(
      "SA_INVOICES_ITEMS_TBL",
      {Text_Col("DOC_TYPE", kType), id("DOC_ID"), id("ITEM_ID"), Text_Col("GIFT_TYPE", kType), Num_Col("QTY"),
       Num_Col("ST_QTY"), Num_Col("PACK_UNITS"), Num_Col("PRICE"), Num_Col("PRICE2"), Num_Col("COST"),
       Num_Col("NET_VALUE"), Num_Col("DISC_RAT"), Num_Col("DISC_VAL"), Num_Col("ITEM_BP"), Num_Col("ITEM_BV"),
       id("BATCH_ID"), Text_Col("DS_PRIZE_ROW_ID", kNote), Num_Col("RET_QTY"), Num_Col("RET_ST_QTY"),
       Num_Col("DLV_QTY")},
      {});
  // Serves statements that start from one invoice, such as the two refreshes. It is not unique: an
  // invoice may hold several lines of one item, so readers must sum them or pick a maximum.
  Add_Table_Schema_Index("SA_INVOICES_ITEMS_TBL", {"DOC_TYPE", "DOC_ID", "ITEM_ID"}, false);
  // An item's lines without scanning the year: its undelivered quantities.
  Add_Table_Schema_Index("SA_INVOICES_ITEMS_TBL", {"ITEM_ID", "DOC_TYPE", "DOC_ID"}, false);
}

}  // namespace vdo
