// The items of a distributor's invoices still to leave the stock.
#include "distribution/invoices/inv_rest.h"

#include <string>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"

namespace vdo {
namespace {

// A date text limits the range only when it holds a digit other than 0.
bool real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

// False means the cell's number could not be turned into a decimal. Callers have to test the
// result before using `out`: most of them fail with kErr_Invalid_Data, while the reserved stock
// check skips the pair.
bool cell_dec(const O_Data_Table& table, const char* col, int row, Decimal& out) {
  return Num2Dec(table.Column(col)->Get_asNum(row), out) == 0;
}

// QTY - RET_QTY - DLV_QTY when DLV_QTY > 0, else QTY + STOCK_QTY - RET_QTY.
int rest_of_row(const O_Data_Table& table, int row, Decimal& rest) {
  // All four quantities are converted before a branch is chosen, so an unreadable STOCK_QTY fails
  // the row even when DLV_QTY alone would decide it.
  Decimal qty, ret, dlv, stock;
  if (!cell_dec(table, "QTY", row, qty) || !cell_dec(table, "RET_QTY", row, ret) ||
      !cell_dec(table, "DLV_QTY", row, dlv) || !cell_dec(table, "STOCK_QTY", row, stock))
    return kErr_Invalid_Data;
  // With QTY 10, RET_QTY 2 and DLV_QTY 3, `left` is 8 and the rest 5. With DLV_QTY 0 and STOCK_QTY
  // -4 the rest is 8 + -4 = 4: issues are already negative in the signed sum, which is why it is
  // added and not subtracted.
  Decimal left;
  if (int rc = Dec_Sub(qty, ret, left); rc != 0) return rc;
  if (dlv > Decimal()) return Dec_Sub(left, dlv, rest);
  return Dec_Add(left, stock, rest);
}

}  // namespace

// Builds the statement and its bound values side by side. A condition that depends on an argument
// is appended together with the value for its placeholder, so the two have to be added or removed
// as a pair.
int Load_Inv_Items_Not_Issued(const std::string& session_id, const std::string& distr_id,
                              const std::string& sl_loc_id, const std::string& inv_type,
                              const std::string& excluded_item, const std::string& from_date,
                              const std::string& to_date, O_Data_Table& table) {
  O_Flds bind;
  // STOCK_QTY reads the invoice's vouchers first and their lines after them,
  // never every line of the item.
  TStringList sql{
      "select A.FLAG_TYPE, A.DOC_DATE, A.DOC_ID, A.ORG_INV_ID, A.DS_SHIPMENT, B.ITEM_ID, B.GIFT_TYPE,",
      "       B.QTY, B.RET_QTY, B.ST_QTY, B.RET_ST_QTY, B.DLV_QTY, C.ANAME, C.LNAME, C.ITEM_WEIGHT,",
      "       C.VOLUM as ITEM_BP, S.SHIPMENT_STATUS,",
      "       (select coalesce(sum(D.QTY * D.VOU_SIGN), 0)",
      "          from &ST_TRANS_HEADERS_TBL H",
      "          " + Ordered_Join(session_id) + " &ST_TRANS_DETAILS_TBL D " + Voucher_Item_Index_Hint(session_id),
      "            on D.TRANS_TYPE = H.TRANS_TYPE and D.VOU_ID = H.VOU_ID",
      "         where H.ORG_VOU = A.DOC_ID and H.TRNSF_TYPE = A.FLAG_TYPE",
      "           and D.ITEM_ID = B.ITEM_ID and D.RATIO = B.GIFT_TYPE) as STOCK_QTY",
      "  from &AR_INV_TBL A",
      " inner join &SA_INVOICES_ITEMS_TBL B on B.DOC_ID = A.DOC_ID and B.DOC_TYPE = A.FLAG_TYPE",
      "  left join &DS_SHIPMENT_TBL S on S.DS_SHIPMENT = A.DS_SHIPMENT",
      "  left join &ST_ITEM_TBL C on C.ITEM_ID = B.ITEM_ID",
      " where coalesce(A.VOID, :NOT_VOID) = :NOT_VOID"};
  // One value serves both places where :NOT_VOID stands. It replaces a null VOID and is then
  // compared with it, so an invoice with a null VOID counts as live.
  bind.Add_Text_Fld("NOT_VOID", "0");
  if (inv_type.empty()) {
    sql.push_back("   and A.FLAG_TYPE in (:CASH, :CREDIT)");
    bind.Add_Text_Fld("CASH", "CA");
    bind.Add_Text_Fld("CREDIT", "CR");
  } else {
    sql.push_back("   and A.FLAG_TYPE = :INV_TYPE");
    bind.Add_Text_Fld("INV_TYPE", inv_type);
  }
  // The two limits are independent and both inclusive. A text such as "0000-00-00" has no digit
  // from 1 to 9, so it adds no condition and that side of the range stays open.
  if (real_date(from_date)) {
    sql.push_back("   and A.DOC_DATE >= :FROM_DATE");
    bind.Add_Text_Fld("FROM_DATE", from_date);
  }
  if (real_date(to_date)) {
    sql.push_back("   and A.DOC_DATE <= :TO_DATE");
    bind.Add_Text_Fld("TO_DATE", to_date);
  }
  // ST_ITEM_TBL is left joined, but this test fails on a null ITEM_TYPE, so a line whose item has
  // no master row drops out of the result.
  sql.push_back("   and C.ITEM_TYPE = :STOCK_ITEM");
  bind.Add_Text_Fld("STOCK_ITEM", "0");
  if (!sl_loc_id.empty()) {
    sql.push_back("   and A.SL_LOC_ID = :SL_LOC_ID");
    bind.Add_Text_Fld("SL_LOC_ID", sl_loc_id);
  }
  sql.push_back("   and A.DISTR_ID = :DISTR_ID");
  bind.Add_Text_Fld("DISTR_ID", distr_id);
  sql.push_back("   and B.ST_QTY < B.QTY");
  // Returns are taken off both sides here. With QTY 10, RET_QTY 4, ST_QTY 7 and RET_ST_QTY 1, the
  // plain test 7 < 10 passes, but 6 < 6 fails and the line is left out.
  sql.push_back("   and B.ST_QTY - coalesce(B.RET_ST_QTY, 0) < B.QTY - coalesce(B.RET_QTY, 0)");
  sql.push_back("   and coalesce(B.DLV_QTY, 0) < B.QTY - coalesce(B.RET_QTY, 0)");
  sql.push_back("   and B.ITEM_ID <> :EXCLUDED_ITEM");
  bind.Add_Text_Fld("EXCLUDED_ITEM", excluded_item);
  sql.push_back(" order by A.DOC_DATE desc, A.DOC_ID, A.FLAG_TYPE, B.ITEM_ID");
  return Load_Sql2Data_Table_Flds(session_id, sql, &bind, table);
}

int Get_Open_Inv_Items(const std::string& session_id, const std::string& distr_id, const std::string& sl_loc_id,
                       const std::string& inv_type, const std::string& excluded_item, const std::string& from_date,
                       const std::string& to_date, O_Data_Table& table) {
  return Load_Inv_Items_Not_Issued(session_id, distr_id, sl_loc_id, inv_type, excluded_item, from_date, to_date,
                                   table);
}

// The query picks candidate lines by the quantities stored on them; this pass then works out what
// is really left. A line with QTY 5, nothing returned or delivered and a stored ST_QTY of 0 passes
// the query, yet voucher lines summing to -5 make its rest 0 and it is dropped.
int Get_Inv_Items_Rest_To_Issue(const std::string& session_id, const std::string& /*lock_owner*/,
                                const std::string& distr_id, const std::string& sl_loc_id,
                                const std::string& inv_type, const std::string& excluded_item, T_Logic /*flag*/,
                                const std::string& from_date, const std::string& to_date, O_Data_Table& table) {
  if (int rc = Load_Inv_Items_Not_Issued(session_id, distr_id, sl_loc_id, inv_type, excluded_item, from_date,
                                         to_date, table);
      rc != 0)
    return rc;
  // The column has to be added after the load, because loading empties the table first.
  table.Add_num_Column("REST_QTY");
  // Walking from the last row up keeps the indexes still to be visited valid, since a deletion
  // only shifts rows that were already handled.
  for (int row = table.Rows_Count() - 1; row >= 0; --row) {
    Decimal rest;
    // An error here leaves the table half processed, with some rows lacking their REST_QTY, so a
    // caller must not use it after a nonzero status.
    if (int rc = rest_of_row(table, row, rest); rc != 0) return rc;
    // A negative rest, where more left the stock than was owed, is dropped like a zero one. The
    // rows that stay therefore all have a rest above 0.
    if (rest <= Decimal())
      table.Delete_Record(row);
    else
      table.Column("REST_QTY")->Set_asNum(row, Dec2Num(rest));
  }
  return 0;
}

int Calc_Inv_Items_Rest_Qty(const std::string& session_id, const std::string& lock_owner,
                            const std::string& distr_id, const std::string& sl_loc_id, const std::string& inv_type,
                            const std::string& excluded_item, T_Logic flag, const std::string& from_date,
                            const std::string& to_date, O_Data_Table& table) {
  return Get_Inv_Items_Rest_To_Issue(session_id, lock_owner, distr_id, sl_loc_id, inv_type, excluded_item, flag,
                                     from_date, to_date, table);
}

int Sum_Items_Rest_To_Issue(const std::string& session_id, const std::string& distr_id,
                            const std::string& sl_loc_id, const std::string& from_date, const std::string& to_date,
                            O_Data_Table& result) {
  // The columns are added before the load, so a failed read still leaves `result` with both
  // columns and no new rows.
  result.Add_text_Column("ITEM_ID");
  result.Add_num_Column("QTY");
  O_Data_Table rows;
  if (int rc = Get_Inv_Items_Rest_To_Issue(session_id, "", distr_id, sl_loc_id, "", "", kLogicFalse, from_date,
                                           to_date, rows);
      rc != 0)
    return rc;
  O_Data_Column* items = result.Column("ITEM_ID");
  O_Data_Column* qtys = result.Column("QTY");
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string item = rows.Column("ITEM_ID")->Get_asText(row);
    int at = -1;
    // A linear search that stops at the first match; `at` stays -1 when the item has no row yet.
    // This is what keeps one row per item.
    for (int r = 0; r < result.Rows_Count() && at < 0; ++r)
      if (items->Get_asText(r) == item) at = r;
    if (at < 0) {
      // The return value is used as the row count after the addition, so the new row's index is
      // one less.
      at = result.Add_Empty_Row() - 1;
      items->Set_asText(at, item);
      // The total starts at 0 because the addition below reads this cell back, for a new row as
      // for an existing one.
      qtys->Set_asNum(at, 0);
    }
    // The sum is made in decimals and written back after each line: rests of 3 and 2.5 for one
    // item give 3, then 5.5.
    Decimal sum, add;
    if (Num2Dec(qtys->Get_asNum(at), sum) != 0 || !cell_dec(rows, "REST_QTY", row, add)) return kErr_Invalid_Data;
    if (int rc = Dec_Add(sum, add, sum); rc != 0) return rc;
    qtys->Set_asNum(at, Dec2Num(sum));
  }
  return 0;
}

bool Distr_Has_Reserved_Stock(const std::string& session_id, const std::string& distr_id,
                              const std::string& sl_loc_id, const std::string& store_id) {
  const TC_SA_Params* params = Get_SA_Params();
  // The null test comes first, so the reference is formed only from existing parameters; without
  // them the answer is false.
  return params != nullptr && Distr_Has_Reserved_Stock(*params, session_id, distr_id, sl_loc_id, store_id);
}

bool Distr_Has_Reserved_Stock(const TC_SA_Params& params, const std::string& session_id,
                              const std::string& distr_id, const std::string& sl_loc_id,
                              const std::string& store_id) {
  // These parameter tests come before the reads, so when the check does not apply the database is
  // not queried for owed goods or balances.
  if (params.is_trellan_distr(distr_id) || params.Param_Text("DS_NO_INV_IF_RSRV") != "1") return false;
  O_Data_Table owed;
  if (Sum_Items_Rest_To_Issue(session_id, distr_id, sl_loc_id, params.Param_Text("DS_NO_INV_RSRV_FROM_DATE"),
                              params.Param_Text("DS_NO_INV_RSRV_TO_DATE"), owed) != 0 ||
      owed.Rows_Count() == 0)
    return false;
  TStringList items;
  // `owed` has one row per item, so the list holds no duplicates.
  for (int row = 0; row < owed.Rows_Count(); ++row) items.push_back(owed.Column("ITEM_ID")->Get_asText(row));
  O_Data_Table balances;
  if (Get_Items_Store_Qty(session_id, store_id, items, balances) != 0) return false;
  for (int b = 0; b < balances.Rows_Count(); ++b) {
    const std::string item = balances.Column("ITEM_ID")->Get_asText(b);
    for (int o = 0; o < owed.Rows_Count(); ++o) {
      if (owed.Column("ITEM_ID")->Get_asText(o) != item) continue;
      Decimal balance, qty;
      // An owed quantity is a sum of rests above 0, so a balance of 0 cannot satisfy this. With 5
      // owed, a balance of 5 answers true, while 4 moves on to the next pair. A quantity that
      // cannot be read skips its pair instead of ending the check.
      if (cell_dec(balances, "BALANCE_QTY", b, balance) && cell_dec(owed, "QTY", o, qty) && balance >= qty)
        return true;
    }
  }
  return false;
}

int Delete_Inv_Stock_Vouchers(const std::string& session_id, const std::string& inv_type,
                              const std::string& doc_id) {
  O_Flds bind, found;
  bind.Add_Text_Fld("ORG_VOU", doc_id);
  bind.Add_Text_Fld("TRNSF_TYPE", inv_type);
  // The voucher's lines are tied to its header by TRANS_TYPE and VOU_ID, so that pair has to be
  // read from the header before anything can be deleted.
  const int rc = Get_Sql_First_Rec(session_id,
                                   {"select A.TRANS_TYPE, A.VOU_ID", "from &ST_TRANS_HEADERS_TBL A",
                                    "where A.ORG_VOU = :ORG_VOU", "and A.TRNSF_TYPE = :TRNSF_TYPE"},
                                   &bind, &found);
  // An invoice without a voucher counts as done, so calling this again after a successful removal
  // is harmless.
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  O_Flds keys;
  keys.Add_Text_Fld("TRANS_TYPE", found.Name_AsText("TRANS_TYPE"));
  keys.Add_Text_Fld("VOU_ID", found.Name_AsText("VOU_ID"));
  // The lines go first: the header is what links the invoice to the voucher's keys. If this delete
  // fails the header is left in place, and a later call can still find the voucher.
  if (int del = Delete_Table_Recs(session_id, "ST_TRANS_DETAILS_TBL", &keys, ""); del != 0) return del;
  return Delete_Table_Recs(session_id, "ST_TRANS_HEADERS_TBL", &keys, "");
}

}  // namespace vdo
