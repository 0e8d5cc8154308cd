// The gift exchange (see gift_exchange.h).
#include "distribution/documents/gift_exchange.h"

#include <map>
#include <utility>

#include "core/data_table.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/sales_order_lines.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/line_sources.h"

namespace vdo {
namespace {

// The item type of an item set.
constexpr const char* kItem_Set_Type = "2";

// Text that does not parse gives zero instead of an error, so a caller cannot tell an unreadable
// value from a real 0.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(Trim_Text(text), value) == 0 ? value : Decimal();
}

// A failure marks the session's transaction; the status goes on.
int gift_failed(const std::string& session_id, int rc) {
  // Only the first error number is kept: a later failure does not replace one the session already
  // carries, but its own status is still returned.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

// What Build_Gift_Docs needs from the item master: the type decides whether component lines
// follow, the weight goes on the item's line.
struct Item_Info {
  std::string item_type;
  Decimal weight;
};

// The item's type and weight; kErr_Code_Not_In_Master when it is unknown.
int read_item(const std::string& session_id, const std::string& item_id, Item_Info& out) {
  O_Query query;
  if (const int rc = Open_Bound(
          query, session_id,
          {"Select A.ITEM_TYPE, A.ITEM_WEIGHT", "From &ST_ITEM_TBL A", "Where A.ITEM_ID = :ITEM_ID"},
          {{"ITEM_ID", item_id}});
      rc != 0)
    return rc;
  if (query.Eof()) return kErr_Code_Not_In_Master;
  out.item_type = Trim_Text(query.AsText("ITEM_TYPE"));
  out.weight = dec_of(query.AsText("ITEM_WEIGHT"));
  return 0;
}

// A zero-value line of the item.
Change_Item_Row zero_row(const std::string& item_id, int gift_type, Decimal qty, Decimal st_qty, Decimal weight) {
  Change_Item_Row row;
  row.item_id = item_id;
  row.gift_type = gift_type;
  row.qty = qty;
  row.st_qty = st_qty;
  // The rest is what remains to be issued: 5 with 0 issued leaves 5, 5 with 5 issued leaves 0.
  Dec_Sub(qty, st_qty, row.rest_qty);
  row.item_weight = weight;
  return row;
}

// Both outputs are assigned even when the calculation fails, so the status must be looked at
// before they are used.
int weights_of(const std::vector<Change_Item_Row>& rows, Decimal& weight, Decimal& actual) {
  Change_Totals totals;
  const int rc = Calc_Change_Totals(rows, totals);
  weight = totals.weight;
  actual = totals.actual_weight;
  return rc;
}

}  // namespace

// Narrows the invoice's lines in three steps: gift lines with nothing issued or delivered and
// something left after returns, then those the store cannot cover, then those whose item is the
// main item of an alternatives group. The output is cleared first and filled only at the end, so a
// failure leaves it empty.
int Load_Gift_Lines(const std::string& session_id, const std::string& org_type, const std::string& org_inv_id,
                    const std::string& store_id, std::vector<Gift_Line>& out) {
  out.clear();
  O_Query lines;
  if (const int rc = Open_Bound(lines, session_id,
                                {"Select A.ITEM_ID, A.GIFT_TYPE, A.QTY, A.RET_QTY, A.DS_PRIZE_ROW_ID",
                                 "From &SA_INVOICES_ITEMS_TBL A",
                                 "Where A.DOC_TYPE = :DOC_TYPE And A.DOC_ID = :DOC_ID",
                                 "And A.GIFT_TYPE > :NO_GIFT",
                                 "And A.ST_QTY = 0",
                                 "And (A.QTY - COALESCE(A.RET_QTY, 0)) > 0",
                                 "And COALESCE(A.DLV_QTY, 0) <= 0",
                                 "Order By A.COUNTER"},
                                {{"DOC_TYPE", org_type}, {"DOC_ID", org_inv_id}, {"NO_GIFT", "0"}});
      rc != 0)
    return rc;
  std::vector<Gift_Line> read;
  TStringList items;
  for (; !lines.Eof(); lines.Next()) {
    Gift_Line line;
    line.item_id = Trim_Text(lines.AsText("ITEM_ID"));
    // The fraction is cut off and the scaled integer divided by the scale of one, so a stored "2"
    // becomes the integer 2.
    line.gift_type = static_cast<int>(Dec_Trunc(dec_of(lines.AsText("GIFT_TYPE")), 0).Millionths() / Decimal::kOne);
    // The quantity to exchange is what was not returned: 5 with 2 returned gives 3. A subtraction
    // that fails ends the load.
    if (Dec_Sub(dec_of(lines.AsText("QTY")), dec_of(lines.AsText("RET_QTY")), line.qty) != 0) return kErr_Invalid_Data;
    line.prize_row_id = Trim_Text(lines.AsText("DS_PRIZE_ROW_ID"));
    read.push_back(line);
    items.push_back(line.item_id);
  }
  if (read.empty()) return 0;

  // A gift the store can still issue is not exchanged.
  O_Data_Table table;
  if (const int rc = Get_Items_Store_Qty(session_id, store_id, items, table); rc != 0) return rc;
  std::map<std::string, Decimal> stock;
  // Keyed by trimmed item number, because the lookup below uses the trimmed numbers of the invoice
  // lines.
  for (int row = 0; row < table.Rows_Count(); ++row)
    stock[Trim_Text(table.Column("ITEM_ID")->Get_asText(row))] = dec_of(table.Column("ITEM_QTY")->Get_asText(row));
  std::vector<Gift_Line> short_lines;
  for (const Gift_Line& line : read) {
    const auto found = stock.find(line.item_id);
    // An exact match counts as enough: with a line of 5, a stock of 5 drops the line and a stock
    // of 4 keeps it. An item the stock table does not list is kept as short. Each line is compared
    // with the item's whole stock by itself.
    if (found != stock.end() && !(found->second < line.qty)) continue;
    short_lines.push_back(line);
  }
  if (short_lines.empty()) return 0;

  // The groups the remaining items define, one bound value per item.
  TStringList sql = {"Select A.ITEM_ID, A.ALT_ID", "From &ST_ALT_ITEM_TBL A", "Where A.SENT = :MAIN_MARK", "And ("};
  Bound_Values values = {{"MAIN_MARK", "O"}};
  // Each item gets its own parameter name (ITEM_0, ITEM_1, ...), so an item on two lines is simply
  // bound twice. The list is not empty here, which the parenthesised condition needs to be valid
  // SQL.
  for (size_t i = 0; i < short_lines.size(); ++i) {
    const std::string name = "ITEM_" + std::to_string(i);
    sql.push_back((i == 0 ? " A.ITEM_ID = :" : " Or A.ITEM_ID = :") + name);
    values.emplace_back(name, short_lines[i].item_id);
  }
  sql.push_back(")");
  sql.push_back("Order By A.ITEM_ID, A.ALT_ID");
  O_Query groups;
  if (const int rc = Open_Bound(groups, session_id, sql, values); rc != 0) return rc;
  std::vector<Gift_Line> result;
  // The result follows the item order of this query, not the invoice's line order, and holds one
  // row per item, built from that item's first short line. Items without a group are left out.
  for (; !groups.Eof(); groups.Next()) {
    const std::string item = Trim_Text(groups.AsText("ITEM_ID"));
    bool seen = false;
    for (const Gift_Line& row : result) seen = seen || row.item_id == item;
    if (seen) continue;  // an item in several groups takes the first
    for (const Gift_Line& line : short_lines)
      if (line.item_id == item) {
        Gift_Line row = line;
        row.alt_id = Trim_Text(groups.AsText("ALT_ID"));
        result.push_back(row);
        break;
      }
  }
  out = std::move(result);
  return 0;
}

// Accepts the alternative only if it is in the gift's group under the mark "G"; the main item that
// Load_Gift_Lines looks up carries "O". An empty item or the gift itself is refused before the
// query runs.
int Check_Gift_Alt_Item(const std::string& session_id, const std::string& gift_item, const std::string& alt_id,
                        const std::string& alt_item) {
  if (Trim_Text(alt_item).empty() || Trim_Text(alt_item) == Trim_Text(gift_item)) return kErr_No_Data;
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select A.ITEM_ID", "From &ST_ALT_ITEM_TBL A", "Where A.ITEM_ID = :ITEM_ID",
                                 "And A.ALT_ID = :ALT_ID", "And A.SENT = :ALT_MARK"},
                                {{"ITEM_ID", Trim_Text(alt_item)}, {"ALT_ID", Trim_Text(alt_id)}, {"ALT_MARK", "G"}});
      rc != 0)
    return rc;
  return query.Eof() ? kErr_No_Data : 0;
}

// Rebuilds the return lines, the new lines and the stock movements from the chosen gifts. All four
// lists are cleared first, so calling it again does not double them; the store and the original's
// data in `docs` must already be set. A failure part way leaves the lists partly filled.
int Build_Gift_Docs(const std::string& session_id, Gift_Exchange& exchange) {
  Change_Inv_Docs& docs = exchange.docs;
  docs.returned.clear();
  docs.added.clear();
  exchange.new_rows.clear();
  exchange.stock.clear();
  const std::string& store = docs.store_id;
  for (const Gift_Row& gift : exchange.gifts) {
    Item_Info gift_item, alt_item;
    if (const int rc = read_item(session_id, gift.item_id, gift_item); rc != 0) return rc;
    if (const int rc = read_item(session_id, gift.alt_item_id, alt_item); rc != 0) return rc;
    const Decimal r = gift.qty;

    // The gift comes back on paper only: it never left the store.
    Change_Item_Row ret = zero_row(gift.item_id, gift.gift_type, r, Decimal(), gift_item.weight);
    ret.prize_row_id = gift.prize_row_id;
    docs.returned.push_back(ret);

    // The alternative, issued whole or not at all.
    const Decimal t = r <= Get_Item_Store_Qty(session_id, store, gift.alt_item_id) ? r : Decimal();
    Change_Item_Row alt = zero_row(gift.alt_item_id, gift.gift_type, r, t, alt_item.weight);
    alt.prize_row_id = gift.prize_row_id;
    exchange.new_rows.push_back({alt, gift.item_id, gift.alt_id});
    docs.added.push_back(alt);
    // Only an issued quantity moves stock; a line left waiting is still on the invoice, but
    // without a movement.
    if (t > Decimal()) exchange.stock.push_back({gift.alt_item_id, t, Decimal()});

    if (alt_item.item_type != kItem_Set_Type) continue;
    std::vector<Item_Set_Component> components;
    if (Load_Item_Set(session_id, gift.alt_item_id, components) != 0) continue;
    // A set goes whole: its components only with the set's own line and
    // only when each of them covers the quantity.
    bool whole = t > Decimal();
    for (const Item_Set_Component& c : components)
      whole = whole && r <= Get_Item_Store_Qty(session_id, store, c.item);
    for (const Item_Set_Component& c : components) {
      // The set's line carries the weight; its components none.
      Change_Item_Row part = zero_row(c.item, kOrder_Set_Component, r, whole ? r : Decimal(), Decimal());
      // Ties the component line to the set it belongs to.
      part.rel_id = gift.alt_item_id;
      docs.added.push_back(part);
      if (whole) exchange.stock.push_back({c.item, r, Decimal()});
    }
  }
  return 0;
}

int Calc_Gift_Ret_Weights(const std::vector<Change_Item_Row>& returned, Decimal& weight, Decimal& actual) {
  return weights_of(returned, weight, actual);
}

// Only the alternatives' own lines are weighed. Set components are not in this list, and they
// carry zero weight in the documents anyway.
int Calc_Gift_New_Weights(const std::vector<Gift_New_Row>& added, Decimal& weight, Decimal& actual) {
  std::vector<Change_Item_Row> rows;
  for (const Gift_New_Row& r : added) rows.push_back(r.row);
  return weights_of(rows, weight, actual);
}

// Reads the return lines from the documents, so Build_Gift_Docs must have run before it.
int Check_Gift_Return_Qty(const std::string& session_id, const Gift_Exchange& exchange, std::string& item_text) {
  return Check_Return_Qty(session_id, exchange.docs, item_text);
}

int Save_Gift_Return_Inv(const std::string& session_id, Gift_Exchange& exchange) {
  // The return is dated on the original's offer date, as the original.
  exchange.docs.ret_ve_date = exchange.docs.org_ve_date;
  return Save_Return_Docs(session_id, exchange.docs);
}

int Save_Gift_New_Docs(const std::string& session_id, Gift_Exchange& exchange) {
  return Save_New_Docs(session_id, exchange.docs);
}

// Building comes first because the check and both saves work on the documents it fills. The check
// precedes any save, so a refused quantity writes nothing. The return is then saved before the new
// documents, and the original invoice is dealt with last, only once both saves have succeeded.
int Save_Gift_Exchange(const std::string& session_id, Gift_Exchange& exchange, std::string& item_text) {
  // Cleared at the start so that no text from an earlier call remains when a step other than the
  // quantity check fails.
  item_text.clear();
  if (exchange.gifts.empty()) return gift_failed(session_id, kErr_Grid_Empty);
  if (const int rc = Build_Gift_Docs(session_id, exchange); rc != 0) return gift_failed(session_id, rc);
  if (const int rc = Check_Gift_Return_Qty(session_id, exchange, item_text); rc != 0)
    return gift_failed(session_id, rc);
  if (const int rc = Save_Gift_Return_Inv(session_id, exchange); rc != 0) return rc;
  if (const int rc = Save_Gift_New_Docs(session_id, exchange); rc != 0) return rc;
  return Hold_Org_Inv(session_id, exchange.docs);
}

}  // namespace vdo
