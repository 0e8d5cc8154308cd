// The old-items stock issue (see old_items.h).
#include "distribution/documents/old_items.h"

#include <algorithm>
#include <utility>

#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Turns a distributor's old-items rows into issue lines and writes issued quantities back on them.
// Read_Old_Items sums the open remainder per item and adds the store balance; Fill_Old_Items and
// Check_Old_Items_Stock then work on those lines without touching the database.
// Mark_Old_Items_Delivered goes the other way: it totals the voucher per item, lists the rows with
// read_old_rows and changes them one by one through move_old_row, `flag` giving the direction. It
// stops at the first failure with earlier updates already made, so it needs the caller's
// transaction.
Decimal old_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

Decimal old_minus(Decimal a, Decimal b) {
  Dec_Sub(a, b, a);
  return a;
}

// With no bag item set nothing matches, not even a row with a blank item.
bool is_bag_item(const std::string& bag_item, const std::string& item_id) {
  return !Trim_Text(bag_item).empty() && Trim_Text(item_id) == Trim_Text(bag_item);
}

// The columns hold binary numbers: a bound is kept within half a millionth,
// the decimals' own resolution.
constexpr const char* kSlack = "0.0000005";

struct Old_Row {
  std::string serial;
  Decimal room;  // open remainder (save) or delivered quantity (delete)
};

// The distributor's rows of the item that can take (`flag` 1: open, oldest
// first) or give back (`flag` 0: delivered, newest first) a quantity.
int read_old_rows(const std::string& session_id, const std::string& distr_id, const std::string& item_id, int flag,
              std::vector<Old_Row>& rows) {
  rows.clear();
  O_Query query;
  // A null DLV_QTY has to count as 0: QTY minus null would be null, and a row never delivered from
  // would drop out of the comparison below.
  TStringList lines = {"Select S_SERIAL, QTY - COALESCE(DLV_QTY, 0) As OPEN_QTY, COALESCE(DLV_QTY, 0) As DONE_QTY",
                       "From &DS_PREV_DISTR_ITEM_TBL", "Where DISTR_ID = :DISTR_ID And ITEM_ID = :ITEM_ID"};
  if (flag == 1) {
    lines.push_back("And QTY > COALESCE(DLV_QTY, 0)");
    lines.push_back("Order By S_SERIAL");
  } else {
    lines.push_back("And COALESCE(DLV_QTY, 0) > 0");
    lines.push_back("Order By S_SERIAL Desc");
  }
  if (const int rc = Open_Bound(query, session_id, std::move(lines), {{"DISTR_ID", distr_id}, {"ITEM_ID", item_id}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next())
    rows.push_back({query.AsText("S_SERIAL"), old_dec(query, flag == 1 ? "OPEN_QTY" : "DONE_QTY")});
  return 0;
}

// One row's DLV_QTY moved by `qty`, within its bound: 0, the statement's
// status, or kSA_Ret_Qty_Above_Sold when the row no longer has the room
// (another station moved it first).
int move_old_row(const std::string& session_id, const std::string& distr_id, const std::string& item_id,
             const std::string& serial, Decimal qty, int flag) {
  O_Query query;
  const std::string set = flag == 1 ? "Set DLV_QTY = COALESCE(DLV_QTY, 0) + :QTY"
                                    : "Set DLV_QTY = COALESCE(DLV_QTY, 0) - :QTY";
  // The bound is tested by the statement that makes the change, so room read earlier but used up
  // since matches no row. With QTY 10 and DLV_QTY 7, a step of 3 passes (10 <= 10.0000005) and a
  // step of 4 does not.
  const std::string bound = flag == 1 ? "And COALESCE(DLV_QTY, 0) + :QTY <= QTY + :SLACK"
                                      : "And COALESCE(DLV_QTY, 0) - :QTY >= 0 - :SLACK";
  if (const int rc = Exec_Bound_Lines(query, session_id,
                                      {"Update &DS_PREV_DISTR_ITEM_TBL", set,
                                       "Where S_SERIAL = :SERIAL And DISTR_ID = :DISTR_ID And ITEM_ID = :ITEM_ID",
                                       bound},
                                      {{"QTY", Dec2Text(qty)},
                                       {"SERIAL", serial},
                                       {"DISTR_ID", distr_id},
                                       {"ITEM_ID", item_id},
                                       {"SLACK", kSlack}});
      rc != 0)
    return rc;
  // No row affected means the bound failed or the row is gone; both are reported as the same
  // refusal.
  return query.Rows_Affected() > 0 ? 0 : kSA_Ret_Qty_Above_Sold;
}

}  // namespace

int Read_Old_Items(const std::string& session_id, const std::string& distr_id, const std::string& store_id,
                   const std::string& bag_item, std::vector<Old_Item_Line>& lines) {
  lines.clear();
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select INV_IT.ITEM_ID, SUM(INV_IT.QTY - COALESCE(INV_IT.DLV_QTY, 0)) As SUM_QTY",
                                 "From &DS_PREV_DISTR_ITEM_TBL INV_IT", "Where INV_IT.DISTR_ID = :DISTR_ID",
                                 "And (INV_IT.QTY > COALESCE(INV_IT.DLV_QTY, 0))", "GROUP BY INV_IT.ITEM_ID",
                                 "Order BY INV_IT.ITEM_ID"},
                                {{"DISTR_ID", distr_id}});
      rc != 0)
    return rc;
  std::vector<Old_Item_Line> read;
  for (; !query.Eof(); query.Next()) {
    Old_Item_Line line;
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    line.open = old_dec(query, "SUM_QTY");
    // The query compares the stored numbers row by row, while this test is on the decimal sum: a
    // sum that converts to 0, or that old_dec could not convert, gives no line.
    if (is_bag_item(bag_item, line.item_id) || line.open <= Decimal()) continue;
    read.push_back(std::move(line));
  }
  // The result set is closed before the balances are looked up, one call per item. `lines` is
  // assigned only after that, so it never holds lines without their balance.
  query.Close();
  for (Old_Item_Line& line : read) line.store = Get_Item_Store_Qty(session_id, store_id, line.item_id);
  lines = std::move(read);
  return 0;
}

std::vector<Issue_Row> Fill_Old_Items(const std::vector<Old_Item_Line>& lines) {
  std::vector<Issue_Row> rows;
  // All or nothing per item: 5 open with 5 in store gives a row of 5, with 4 in store no row at
  // all rather than a row of 4.
  for (const Old_Item_Line& line : lines)
    if (line.open > Decimal() && line.open <= line.store) rows.push_back(Issue_Row{line.item_id, 0, line.open, {}});
  return rows;
}

int Check_Old_Items_Stock(const std::vector<Old_Item_Line>& lines, const std::vector<Issue_Row>& rows,
                          const std::string& bag_item) {
  for (const Old_Item_Line& line : lines) {
    if (is_bag_item(bag_item, line.item_id) || line.open <= Decimal()) continue;
    // Only the row's item is trimmed here, because Read_Old_Items has already trimmed the line's.
    // A quantity equal to the store balance passes.
    for (const Issue_Row& row : rows)
      if (Trim_Text(row.item_id) == line.item_id && row.qty > line.store) return kSA_Ret_Qty_Above_Sold;
  }
  return 0;
}

int Mark_Old_Items_Delivered(const std::string& session_id, const std::string& distr_id,
                             const std::vector<Issue_Row>& rows, const std::string& bag_item, int flag,
                             std::string& short_item) {
  short_item.clear();
  // Each item is collected once, since its total is taken over all the rows; an item standing on
  // two rows would otherwise be written back twice.
  std::vector<std::string> items;
  for (const Issue_Row& row : rows) {
    const std::string item = Trim_Text(row.item_id);
    if (!item.empty() && !is_bag_item(bag_item, item) && std::find(items.begin(), items.end(), item) == items.end())
      items.push_back(item);
  }
  // Sorting makes the order of the updates independent of the order of the rows, so two saves with
  // the same items go through them in the same sequence.
  std::sort(items.begin(), items.end());
  for (const std::string& item : items) {
    Decimal left = Item_Total_Qty(rows, item);
    if (left <= Decimal()) continue;
    std::vector<Old_Row> old_rows;
    if (const int rc = read_old_rows(session_id, distr_id, item, flag, old_rows); rc != 0) return rc;
    for (const Old_Row& row : old_rows) {
      if (left <= Decimal()) break;
      // A quantity of 8 over rows with room 5 and 6 takes 5, then 3, and the loop ends with
      // nothing left.
      const Decimal step = std::min(left, row.room);
      if (step <= Decimal()) continue;
      if (const int rc = move_old_row(session_id, distr_id, item, row.serial, step, flag); rc != 0) {
        // Only a refused quantity names the item; after a database error `short_item` stays empty.
        if (rc == kSA_Ret_Qty_Above_Sold) short_item = item;
        return rc;
      }
      left = old_minus(left, step);
    }
    // A delete gives back what the rows hold; a save must place it all.
    if (flag == 1 && left > Decimal()) {
      // Rows with room 5 and 2 leave 1 of a quantity of 8 unplaced. The two updates already made
      // are not undone here but by the caller's rollback.
      short_item = item;
      return kSA_Ret_Qty_Above_Sold;
    }
  }
  return 0;
}

bool Valid_Id_Card(const std::string& text) {
  // The text is not trimmed, so a leading or trailing space fails. Comparing with '0' to '9' keeps
  // the test independent of the locale.
  return text.size() == 14 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vdo
