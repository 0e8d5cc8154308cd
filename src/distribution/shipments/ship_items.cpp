// Item lists of shipments (see ship_items.h).
#include "distribution/shipments/ship_items.h"

#include <map>
#include <vector>

#include "core/decimal.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "distribution/core/sa_params.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Builds the item lists of shipments by joining two sources, invoice lines and stock voucher
// lines, with Union All. The single-shipment list and the delivery-run list share the header rules
// of goods_headers_condition and finish in load_lines, which fills the caller's table. The program
// item counts follow another path: they read in groups of shipments, add up in memory and write
// the quantities at the end. The bound names in the SQL text and in the value lists must be kept
// in step.
constexpr const char* kIssue_Voucher = "SL_IS_SLO_O";

// The invoice headers B of a shipment's goods: sales of the sale type, and
// returns of the return type dated on the shipment's (alias SHIP) own day
// and not payment-voided; live in both cases.
TStringList goods_headers_condition() {
  // The text relies on the aliases B and SHIP and on the values VOID, SALE_TYPE and RET_TYPE,
  // which each statement using it must supply. The outer brackets keep the Or between sales and
  // returns from loosening the conditions around it. A return dated the day after its shipment
  // fails the date test, while a sale is taken whatever its date.
  return {"And (B.VOID < :VOID Or B.VOID Is Null)",
          "And (B.FLAG_TYPE = :SALE_TYPE Or (B.FLAG_TYPE = :RET_TYPE And B.DOC_DATE = SHIP.DOC_DATE",
          "     And (B.VOID_PAY < :VOID Or B.VOID_PAY Is Null)))"};
}

void append(TStringList& lines, const TStringList& more) { lines.insert(lines.end(), more.begin(), more.end()); }

int load_lines(const std::string& session_id, TStringList lines, const Bound_Values& bind, O_Data_Table& table) {
  O_Query query;
  // A failed read returns before the table is touched, so the caller's old content stays in it.
  if (const int rc = Open_Bound_Lines(query, session_id, std::move(lines), bind); rc != 0) return rc;
  Query2Data_Table(query, table);
  return 0;
}

// The program items of the parameter object, 1 to 4 ("" when not set).
std::vector<std::string> program_items() {
  // The position matters: entry 0 belongs to ITEM_ID1 and QTY1, and so on. An unset parameter
  // keeps its place as an empty text so that later items do not shift columns. Without a parameter
  // object all four are empty.
  std::vector<std::string> items(4);
  if (const TC_SA_Params* params = Get_SA_Params())
    for (int i = 0; i < 4; ++i)
      items[i] = Trim_Text(params->Param_Text(i == 0 ? "DS_PROGRAM_ITEM" : "DS_PROGRAM_ITEM" + std::to_string(i + 1)));
  return items;
}

}  // namespace

int Load_Shipment_Items(const std::string& session_id, const std::string& shipment, T_Logic cash,
                        T_Logic all_types, T_Logic keep_zero, O_Data_Table& table) {
  // Only "0" restricts the list to stock items, and only "0" for keep_zero drops rows; another
  // value of either flag gives the wider list.
  const bool stock_only = all_types == kLogicFalse;
  const bool drop_zero = keep_zero == kLogicFalse;
  TStringList lines = {
      "Select A.ITEM_ID, SUM(A.QTY) As QTY, SUM(A.INV_QTY) As INV_QTY, MAX(A.ANAME) As aname,",
      "       MAX(A.LNAME) As LNAME, MAX(A.SHELF_NO) As SHELF_NO, MAX(A.BIN_LOC) As BIN_LOC,",
      "       MAX(A.S_SERIAL) As S_SERIAL, MAX(A.BAR_CODE_ID) As BAR_CODE_ID, MAX(A.ITEM_TYPE) As ITEM_TYPE",
      "From (",
      "  Select A.ITEM_ID, SUM(A.ST_QTY * B.VOU_SIGN) As QTY, SUM(A.QTY * B.VOU_SIGN) As INV_QTY,",
      "         MAX(ITEM.ANAME) As ANAME, MAX(ITEM.LNAME) As LNAME, MAX(ITEM.SHELF_NO) As SHELF_NO,",
      "         MAX(ITEM.BIN_LOC) As BIN_LOC, MAX(A.S_SERIAL) As S_SERIAL, MAX(ITEM.BAR_CODE_ID) As BAR_CODE_ID,",
      "         MAX(ITEM.ITEM_TYPE) As ITEM_TYPE",
      "  From &SA_INVOICES_ITEMS_TBL A, &AR_INV_TBL B, &ST_ITEM_TBL ITEM, &DS_SHIPMENT_TBL SHIP",
      "  Where B.DOC_ID = A.DOC_ID And B.FLAG_TYPE = A.DOC_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
      "  And SHIP.DS_SHIPMENT = B.DS_SHIPMENT And B.DS_SHIPMENT = :SHIPMENT"};
  append(lines, goods_headers_condition());
  if (stock_only) lines.push_back("  And ITEM.ITEM_TYPE = :STOCK_ITEM");
  lines.push_back("  Group By A.ITEM_ID");
  // Each part drops its own zero nets before the parts are added. An item sold 5 and returned 5
  // leaves the invoice part, yet a voucher line of 3 still lists it with 3; its INV_QTY is then 0,
  // whatever the invoice lines held.
  if (drop_zero) lines.push_back("  Having SUM(A.ST_QTY * B.VOU_SIGN) <> 0");
  // Vouchers carry no sign and no invoice quantity, so they add their plain QTY and a 0 for
  // INV_QTY. The columns must stay in the order of the first part, since a union matches them by
  // position.
  append(lines, {"  Union All",
                 "  Select A.ITEM_ID, SUM(A.QTY), 0, MAX(ITEM.ANAME), MAX(ITEM.LNAME), MAX(ITEM.SHELF_NO),",
                 "         MAX(ITEM.BIN_LOC), MAX(A.S_SERIAL), MAX(ITEM.BAR_CODE_ID), MAX(ITEM.ITEM_TYPE)",
                 "  From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL B, &ST_ITEM_TBL ITEM",
                 "  Where B.VOU_ID = A.VOU_ID And B.TRANS_TYPE = A.TRANS_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
                 "  And B.TRANS_TYPE = :ISSUE_TYPE And B.DS_SHIPMENT = :SHIPMENT",
                 "  And (B.NO_MODIFY < :VOID Or B.NO_MODIFY Is Null)"});
  if (stock_only) lines.push_back("  And ITEM.ITEM_TYPE = :STOCK_ITEM");
  lines.push_back("  Group By A.ITEM_ID");
  if (drop_zero) lines.push_back("  Having SUM(A.QTY) <> 0");
  lines.push_back(") A");
  lines.push_back("Group By A.ITEM_ID");
  // The total of both parts must be above 0, which is stricter than the tests inside. Invoices
  // netting to -2 with a voucher of 3 give 1 and stay; with a voucher of 2 they give 0 and the
  // item is left out.
  if (drop_zero) lines.push_back("Having SUM(A.QTY) > 0");
  lines.push_back("Order By A.ITEM_ID");
  // Only "1" selects the cash types. Sale and return types switch together, so cash returns never
  // offset credit sales.
  const bool cash_types = cash == kLogicTrue;
  Bound_Values bind = {{"SHIPMENT", shipment},
                       {"VOID", "1"},
                       {"SALE_TYPE", cash_types ? "CA" : "CR"},
                       {"RET_TYPE", cash_types ? "RC" : "RD"},
                       {"ISSUE_TYPE", kIssue_Voucher}};
  // Bound only when the text above names it, under the same flag, so that values and placeholders
  // agree.
  if (stock_only) bind.emplace_back("STOCK_ITEM", "0");
  return load_lines(session_id, std::move(lines), bind, table);
}

int Get_Shipment_Items(const std::string& session_id, const std::string& shipment, T_Logic cash, T_Logic all_types,
                       O_Data_Table& table) {
  return Load_Shipment_Items(session_id, shipment, cash, all_types, kLogicFalse, table);
}

int Get_Shipment_Items_All(const std::string& session_id, const std::string& shipment, T_Logic cash,
                           T_Logic all_types, O_Data_Table& table) {
  return Load_Shipment_Items(session_id, shipment, cash, all_types, kLogicTrue, table);
}

int Get_Program_Item_Counts(const std::string& session_id, const TStringList& shipments, O_Data_Table& table) {
  // The columns are set up before the first exit, so an empty list still gives the caller a table
  // of the expected shape.
  table.Clear();
  table.Add_Column("DS_SHIPMENT", IS_TEXT, "DS_SHIPMENT");
  for (int i = 1; i <= 4; ++i) {
    table.Add_Column("ITEM_ID" + std::to_string(i), IS_TEXT, "ITEM_ID" + std::to_string(i));
    table.Add_Column("QTY" + std::to_string(i), IS_NUMBER, "QTY" + std::to_string(i));
  }
  if (shipments.empty()) return 0;
  const std::vector<std::string> items = program_items();
  // The placeholder goes in first, so the In list has at least one value even when no program item
  // is set.
  TStringList asked = {kNo_Program_Item};
  for (const std::string& item : items)
    if (!item.empty()) asked.push_back(item);

  // Each list is written twice (invoice and stock lines).
  const std::size_t per_statement =
      Values_Per_Statement(session_id, 2, static_cast<int>(asked.size()) + 2);
  std::map<std::string, int> row_of;
  // Sums are kept as decimals across both parts and all groups, and become table numbers only
  // after the last read.
  std::map<std::pair<int, int>, Dec_Sum> qty_of;  // (row, program item) -> quantity
  for (const TStringList& group : Split_For_Statements(shipments, per_statement)) {
    Bound_Values bind = {{"VOID", "1"}};
    const std::string item_in = In_List_Condition("A.ITEM_ID", "ITEM", asked, bind);
    const std::string ship_in = In_List_Condition("B.DS_SHIPMENT", "SHIP", group, bind);
    O_Query query;
    // Union All matters here: if invoices and vouchers both give shipment S1 the quantity 2 of one
    // item, a plain Union would merge the equal rows and count 2 instead of 4. A failed read
    // returns at once, before any quantity is written, so the table must not be used then.
    if (const int rc = Open_Bound_Lines(
            query, session_id,
            {"Select B.DS_SHIPMENT, A.ITEM_ID, SUM(A.ST_QTY) As QTY",
             "From &SA_INVOICES_ITEMS_TBL A, &AR_INV_TBL B",
             "Where B.DOC_ID = A.DOC_ID And B.FLAG_TYPE = A.DOC_TYPE And (B.VOID < :VOID Or B.VOID Is Null)",
             "And A.GIFT_TYPE = \"" + std::to_string(kProgram_Gift_Type) + "\"", "And " + item_in,
             "And " + ship_in, "Group By B.DS_SHIPMENT, A.ITEM_ID", "Union All",
             "Select B.DS_SHIPMENT, A.ITEM_ID, SUM(A.QTY)", "From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL B",
             "Where B.VOU_ID = A.VOU_ID And B.TRANS_TYPE = A.TRANS_TYPE",
             "And A.RATIO = " + std::to_string(kProgram_Gift_Type), "And " + item_in, "And " + ship_in,
             "Group By B.DS_SHIPMENT, A.ITEM_ID", "Order By 1, 2"},
            bind);
        rc != 0)
      return rc;
    for (; !query.Eof(); query.Next()) {
      const std::string shipment = query.Stored_Text("DS_SHIPMENT");
      // The first row read for a shipment creates its table row, and later ones find it again
      // through the map. The next row number is the current row count, taken before the row is
      // added.
      auto [at, added] = row_of.try_emplace(shipment, table.Rows_Count());
      if (added) {
        table.Add_Empty_Row();
        table.Set_Cell_AsText("DS_SHIPMENT", at->second, shipment);
      }
      const std::string item = query.Stored_Text("ITEM_ID");
      // The loop does not stop at the first match, because one item may be set in two parameters.
      // With the same item in places 1 and 4, a quantity of 6 goes to both QTY1 and QTY4.
      for (int i = 0; i < 4; ++i)
        if (!items[i].empty() && items[i] == item) {
          table.Set_Cell_AsText("ITEM_ID" + std::to_string(i + 1), at->second, item);
          qty_of[{at->second, i}].Add_Num(query.AsNum("QTY"));
        }
    }
  }
  for (const auto& [cell, qty] : qty_of)
    table.Set_Cell_AsNum("QTY" + std::to_string(cell.second + 1), cell.first, Dec2Num(qty.Total()));
  return 0;
}

int Get_Dlv_Trans_Items(const std::string& session_id, const std::string& run, const std::string& condition,
                        O_Data_Table& table) {
  // The run's shipments, used unchanged in both parts of the union. The document type is tested
  // along with the number, so another type's document with the same number adds nothing.
  const TStringList in_run = {
      "And B.DS_SHIPMENT In (Select T.DS_SHIPMENT",
      "  From &DS_SHIPMENT_TRANS_DETAIL_TBL T, &DS_SHIPMENT_TRANS_TBL H",
      "  Where H.DS_SHIPMENT_TRANS = :RUN And H.TRANS_TYPE = :RUN_TYPE",
      "  And T.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS And T.TRANS_TYPE = H.TRANS_TYPE)"};
  // The brackets keep an Or in the caller's text from bypassing the other conditions. The text
  // goes into both parts, so its columns must exist in the invoice tables and in the stock tables
  // alike.
  const std::string caller = Is_Empty_Text(condition) ? std::string() : "And (" + condition + ")";
  TStringList lines = {
      "Select B.DS_SHIPMENT, SHIP.DISTR_ID, A.ITEM_ID, SUM(A.ST_QTY * B.VOU_SIGN) As QTY,",
      "       MAX(ITEM.ASHORT) As ITEM_ANAME, MAX(ITEM.LSHORT) As ITEM_LNAME, MAX(A.S_SERIAL) As S_SERIAL,",
      "       MAX(ITEM.ITEM_TYPE) As ITEM_TYPE, MAX(ITEM.PR_PART_NO) As PR_PART_NO",
      "From &SA_INVOICES_ITEMS_TBL A, &AR_INV_TBL B, &ST_ITEM_TBL ITEM, &DS_SHIPMENT_TBL SHIP",
      "Where B.DOC_ID = A.DOC_ID And B.FLAG_TYPE = A.DOC_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
      "And SHIP.DS_SHIPMENT = B.DS_SHIPMENT And ITEM.ITEM_TYPE = :STOCK_ITEM"};
  append(lines, goods_headers_condition());
  append(lines, in_run);
  if (!caller.empty()) lines.push_back(caller);
  append(lines, {"Group By B.DS_SHIPMENT, SHIP.DISTR_ID, A.ITEM_ID", "Having SUM(A.ST_QTY * B.VOU_SIGN) <> 0",
                 "Union All",
                 "Select B.DS_SHIPMENT, B.CUS_VEN_ID, A.ITEM_ID, SUM(A.QTY), MAX(ITEM.ASHORT), MAX(ITEM.LSHORT),",
                 "       MAX(A.S_SERIAL), MAX(ITEM.ITEM_TYPE), MAX(ITEM.PR_PART_NO)",
                 "From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL B, &ST_ITEM_TBL ITEM",
                 "Where B.VOU_ID = A.VOU_ID And B.TRANS_TYPE = A.TRANS_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
                 "And B.TRANS_TYPE = :ISSUE_TYPE And (B.NO_MODIFY < :VOID Or B.NO_MODIFY Is Null)",
                 "And ITEM.ITEM_TYPE = :STOCK_ITEM"});
  append(lines, in_run);
  if (!caller.empty()) lines.push_back(caller);
  // Nothing groups the two parts together, so an item on both an invoice and a voucher of one
  // shipment gives two rows. Negative nets are kept as well. The sort uses column positions, item
  // first, then shipment and distributor, because the parts name their columns differently.
  append(lines, {"Group By B.DS_SHIPMENT, B.CUS_VEN_ID, A.ITEM_ID", "Having SUM(A.QTY) <> 0",
                 "Order By 3, 1, 2"});
  return load_lines(session_id, std::move(lines),
                    {{"RUN", run},
                     {"RUN_TYPE", "DLV"},
                     {"STOCK_ITEM", "0"},
                     {"VOID", "1"},
                     {"SALE_TYPE", "CR"},
                     {"RET_TYPE", "RD"},
                     {"ISSUE_TYPE", kIssue_Voucher}},
                    table);
}

}  // namespace vdo
