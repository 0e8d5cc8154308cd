// The daily branch invoices (see branch_inv.h).
#include "distribution/documents/branch_inv.h"

#include <cstdio>
#include <vector>

#include "core/decimal.h"
#include "core/number.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_widths.h"
#include "distribution/network/batch_insert.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// This size goes to both batches of Generate_Branch_Invoices, which ends with a Flush on each so
// that rows short of a full batch are written too.
constexpr int kRows_Per_Insert = 100;

// A value that Num2Dec refuses becomes 0 instead of an error, so in read_day_items its group fails
// the above-0 test and is dropped.
Decimal branch_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

// One location, day and item of the grouped read.
struct Day_Item {
  // `store` is the highest STORE_ID among the group's documents, because items are not split by
  // store.
  std::string loc, date, item, store;
  Decimal qty, total;
};

// Padding with zeros makes text order equal number order up to 9999: 2 gives "0002", which sorts
// before "0010". From 10000 on the text has five digits and that order ends.
std::string branch_counter_text(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

}  // namespace

void Register_Branch_Inv_Schema() {
  constexpr int kId = kDistr_Id_Width;
  Add_Table_Schema_Columns(
      kDS_Branch_Inv_Tbl,
      {Text_Col("FLAG_TYPE", kId), Text_Col("DOC_ID", kId), Date_Col("DOC_DATE"), Text_Col("SL_LOC_ID", kId),
       Text_Col("BRANCH_ID", kId), Text_Col("STORE_ID", kId), Logic_Col("VOID"), Logic_Col("POSTED"),
       Num_Col("VOU_SIGN"), Num_Col("TOTAL_VAL"), Num_Col("NET_VAL"), Num_Col("ORG_NET_VAL"),
       Num_Col("INV_NET_AFTER_TAX"), Num_Col("TAX_AMOUNT"), Num_Col("DISC_VAL"), Num_Col("DISC_RATIO"),
       Text_Col("ANAME", 100), Text_Col("LNAME", 100)},
      {"FLAG_TYPE", "DOC_ID"});
  Add_Table_Schema_Index(kDS_Branch_Inv_Tbl, {"FLAG_TYPE", "DOC_ID"}, true);
  Add_Table_Schema_Index(kDS_Branch_Inv_Tbl, {"DOC_DATE"}, false);
  // The lines carry their own DOC_DATE because delete_range finds them by date, without a join to
  // the headers.
  Add_Table_Schema_Columns(
      kDS_Branch_Inv_Item_Tbl,
      {Text_Col("FLAG_TYPE", kId), Text_Col("DOC_ID", kId), Text_Col("COUNTER", 10), Text_Col("ITEM_ID", kId),
       Num_Col("QTY"), Num_Col("PRICE"), Num_Col("NET_TOTAL"), Num_Col("VOU_SIGN"), Date_Col("DOC_DATE"),
       Text_Col("SL_LOC_ID", kId), Text_Col("BRANCH_ID", kId), Text_Col("STORE_ID", kId)},
      {"FLAG_TYPE", "DOC_ID"});
  Add_Table_Schema_Index(kDS_Branch_Inv_Item_Tbl, {"FLAG_TYPE", "DOC_ID"}, false);
  Add_Table_Schema_Index(kDS_Branch_Inv_Item_Tbl, {"DOC_DATE"}, false);
}

namespace {

// Each table is cleared by its own DOC_DATE, lines before headers. A failure on the headers
// returns with the lines already deleted, so only the caller's rollback restores them.
int delete_range(const std::string& session_id, const std::string& from, const std::string& to) {
  for (const char* table : {kDS_Branch_Inv_Item_Tbl, kDS_Branch_Inv_Tbl}) {
    O_Query query;
    if (const int rc = Exec_Bound_Lines(query, session_id,
                                        {std::string("Delete From &") + table,
                                         "Where DOC_DATE >= :FROM_DATE And DOC_DATE <= :TO_DATE"},
                                        {{"FROM_DATE", from}, {"TO_DATE", to}});
        rc != 0)
      return rc;
  }
  return 0;
}

// The day totals of every location, day and item with a quantity and a
// value above 0, in location, day and item order.
int read_day_items(const std::string& session_id, const std::string& from, const std::string& to,
                   std::vector<Day_Item>& rows) {
  O_Query query;
  // A document with a null VOID counts as live. The join to ST_Item_Tbl leaves out lines whose
  // item has no row there. The sort by location, then day, is a precondition of the loop in
  // Generate_Branch_Invoices, which starts a new invoice wherever either changes.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID, Sum(B.QTY * A.VOU_SIGN) As QTY,",
           "       Sum(B.NET_TOTAL * A.VOU_SIGN) As NET_TOTAL, Max(A.STORE_ID) As STORE_ID",
           "  From &AR_INV_TBL A, &SA_Invoices_Items_Tbl B, &ST_Item_Tbl C",
           " Where B.DOC_TYPE = A.FLAG_TYPE And B.DOC_ID = A.DOC_ID And C.ITEM_ID = B.ITEM_ID",
           "   And (A.VOID < :VOID Or A.VOID Is Null) And A.DOC_DATE >= :FROM_DATE And A.DOC_DATE <= :TO_DATE",
           " Group By A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID", " Order By A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID"},
          {{"VOID", "1"}, {"FROM_DATE", from}, {"TO_DATE", to}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Day_Item row{Trim_Text(query.AsText("SL_LOC_ID")), query.AsDate("DOC_DATE"), Trim_Text(query.AsText("ITEM_ID")),
                 Trim_Text(query.AsText("STORE_ID")), branch_dec(query, "QTY"), branch_dec(query, "NET_TOTAL")};
    // Both signs matter: a quantity of 0 with a value of 10 must not get through, because the
    // quantity later divides the value to give the price.
    if (row.qty > Decimal() && row.total > Decimal()) rows.push_back(std::move(row));
  }
  return 0;
}

}  // namespace

int Generate_Branch_Invoices(const std::string& session_id, const std::string& from, const std::string& to,
                             O_Flds& result) {
  // The old invoices go first, so that their numbers no longer count as in use when the next
  // number is read below.
  if (const int rc = delete_range(session_id, from, to); rc != 0) return rc;
  O_Dict* dict = Get_Dict_By_Id(session_id, kDS_Branch_Inv_Dict);
  // The range is already deleted when this returns -1, so this failure needs the caller's rollback
  // as much as a failed statement does.
  if (dict == nullptr) return -1;
  std::vector<Day_Item> rows;
  if (const int rc = read_day_items(session_id, from, to, rows); rc != 0) return rc;
  std::string number;
  // The dictionary is asked once, with the first day of the range; later numbers are counted up in
  // the loop by Inc_Code_Serial.
  if (const int rc = Get_Dict_Next_Auto_Number(session_id, "SA", dict, from, number); rc != 0) return rc;
  result.Add_Text_Fld("FIRST_INV_ID", number);

  O_Batch_Insert lines(session_id, "SA", kDS_Branch_Inv_Item_Tbl, kRows_Per_Insert, true);
  O_Batch_Insert heads(session_id, "SA", kDS_Branch_Inv_Tbl, kRows_Per_Insert, true);
  int count = 0, counter = 1;
  std::string last;
  Dec_Sum total;
  // One pass writes a line for each row and closes an invoice at the last row of its location and
  // day. `number`, `counter` and `total` belong to the invoice being built and move on together
  // when its header is added.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Day_Item& row = rows[i];
    Decimal price;
    // The price has 3 decimals while NET_TOTAL keeps the summed value, so the two need not
    // multiply back: 10 for a quantity of 3 gives 3.333, and 3 × 3.333 is 9.999.
    if (const int rc = Dec_Div(row.total, row.qty, 3, price); rc != 0) return rc;
    O_Flds line;
    line.Add_Text_Fld("FLAG_TYPE", kDS_Branch_Inv_Dict);
    line.Add_Text_Fld("DOC_ID", number);
    line.Add_Text_Fld("COUNTER", branch_counter_text(counter));
    line.Add_Text_Fld("ITEM_ID", row.item);
    line.Add_Num_Fld("QTY", Dec2Num(row.qty));
    line.Add_Num_Fld("PRICE", Dec2Num(price));
    line.Add_Num_Fld("NET_TOTAL", Dec2Num(row.total));
    line.Add_Num_Fld("VOU_SIGN", 1);
    line.Add_Date_Fld("DOC_DATE", row.date);
    line.Add_Text_Fld("SL_LOC_ID", row.loc);
    line.Add_Text_Fld("BRANCH_ID", row.loc);
    line.Add_Text_Fld("STORE_ID", row.store);
    if (const int rc = lines.Add(line); rc != 0) return rc;
    total.Add(row.total);
    // Looking one row ahead finds the end of an invoice; the last row of all ends one too. With
    // rows L1/day 1/A, L1/day 1/B and L1/day 2/A, the first continues, the second closes a
    // two-line invoice and the third closes its own.
    const bool same_invoice = i + 1 < rows.size() && rows[i + 1].date == row.date && rows[i + 1].loc == row.loc;
    if (same_invoice) {
      ++counter;
      continue;
    }
    // The sum's status is tested once per invoice, before the total reaches a header.
    if (total.Status() != 0) return total.Status();
    const long double value = Dec2Num(total.Total());
    O_Flds head;
    head.Add_Text_Fld("FLAG_TYPE", kDS_Branch_Inv_Dict);
    head.Add_Text_Fld("DOC_ID", number);
    head.Add_Date_Fld("DOC_DATE", row.date);
    head.Add_Text_Fld("SL_LOC_ID", row.loc);
    head.Add_Text_Fld("BRANCH_ID", row.loc);
    // The header takes the store of the invoice's last line; the other lines may name different
    // stores.
    head.Add_Text_Fld("STORE_ID", row.store);
    head.Add_Text_Fld("VOID", "0");
    head.Add_Text_Fld("POSTED", "0");
    head.Add_Num_Fld("VOU_SIGN", 1);
    // With tax and discount at 0, the four value columns all hold the same sum of the lines.
    for (const char* column : {"TOTAL_VAL", "NET_VAL", "ORG_NET_VAL", "INV_NET_AFTER_TAX"}) head.Add_Num_Fld(column, value);
    for (const char* column : {"TAX_AMOUNT", "DISC_VAL", "DISC_RATIO"}) head.Add_Num_Fld(column, 0);
    if (const int rc = heads.Add(head); rc != 0) return rc;
    ++count;
    // The number is kept before it is raised, so LAST_INV_ID names an invoice that was made and
    // not the next free number.
    last = number;
    number = Inc_Code_Serial(number, 1);
    counter = 1;
    total = Dec_Sum();
  }
  // An invoice counted in `count` may still have rows waiting in the batches, so the count and
  // last number are reported only after both flushes succeed.
  if (const int rc = lines.Flush(); rc != 0) return rc;
  if (const int rc = heads.Flush(); rc != 0) return rc;
  result.Add_Num_Fld("INV_COUNT", count);
  result.Add_Text_Fld("LAST_INV_ID", last);
  return 0;
}

}  // namespace vdo
