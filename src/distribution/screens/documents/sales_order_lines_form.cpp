// The sales order screen's lines (see sales_order_form.h): the grid's
// columns, its handlers, and the passage of the grid's rows through the
// line rules of distribution/documents/sales_order_lines.h.
//
// A handler copies the grid into a table of order rows (each row marked
// with its grid row number), runs one rule and, when the rule accepts,
// writes the table back: grid rows whose mark is gone are deleted, rows
// without a mark are inserted where the table has them, and only cells
// whose value changed are written. A refused rule's table is thrown away.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/core/sa_params.h"
#include "distribution/screens/documents/sales_order_form.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/columns/counter_column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

// Each table row carries its 1-based grid row number in this extra column. A row that a rule
// inserts has it empty, and that is how Rows_To_Grid tells new rows from existing ones.
constexpr const char* kRow_Ref = "ROW_REF";

// Two cell texts that say the same: equal texts, or equal numbers.
bool same_value(const std::string& a, const std::string& b) {
  if (a == b) return true;
  Decimal x, y;
  // Text2Dec answers 0 for readable text, so "5" and "5.000" compare equal and a mere difference
  // in format causes no write. Empty text equals only empty text: "" against "0" counts as a
  // change.
  return !a.empty() && !b.empty() && Text2Dec(a, x) == 0 && Text2Dec(b, y) == 0 && x == y;
}

}  // namespace

// ---------------------------------------------------------------------------
// Columns

void TT_DS_Sales_Order::Add_Items_Grid_Columns(O_Grid* grid) {
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  const T_Control_Mode edited = CONTROL_IS_EDITED;
  // The third text of an entry is the table column the cell is saved to. It may differ from the
  // grid id: DISC_VALUE goes to DISC_VAL, TOTAL_PRICE to TOT_PRICE and RESERVE_INV_ID to UNIT.
  // Entries with an empty text also have the saved flag false.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, edited, 100},
      {"ITEM_NAME", IS_TEXT_EDIT, "", nullptr, "إسم الصنف", "Item Name", false, shown, 170},
      {"QTY_REQ", IS_NUM_EDIT, "QTY_REQ", nullptr, "الكمية", "Req. Qty", true, edited, 80},
      {"ITEM_UNIT_PRICE", IS_NUM_EDIT, "", nullptr, "سعر الكتالوج", "Price", false, shown, 70},
      {"UNIT_PRICE", IS_NUM_EDIT, "UNIT_PRICE", nullptr, "سعر الوحدة", "Unit Price", true, hidden, 80},
      {"DISC_RATIO", IS_NUM_EDIT, "DISC_RATIO", nullptr, "نسبة الخصم", "Disc. %", true, hidden, 60},
      {"DISC_VALUE", IS_NUM_EDIT, "DISC_VAL", nullptr, "قيمة الخصم", "Disc. Value", true, hidden, 70},
      {"TOTAL_PRICE", IS_NUM_EDIT, "TOT_PRICE", nullptr, "الإجمالي", "Total", true, shown, 80},
      {"NET_PRICE", IS_NUM_EDIT, "NET_PRICE", nullptr, "الصافي", "Net Amount", true, shown, 80},
      {"ITEM_BP", IS_NUM_EDIT, "ITEM_BP", nullptr, "النقاط", "BP", true, shown, 50},
      {"ITEM_BV", IS_NUM_EDIT, "ITEM_BV", nullptr, "القيمة", "BV", true, shown, 50},
      {"TOTAL_ITEM_BP", IS_NUM_EDIT, "", nullptr, "إجمالي النقاط", "Total BP", false, shown, 80},
      {"TOTAL_ITEM_BV", IS_NUM_EDIT, "", nullptr, "إجمالي القيمة", "Total BV", false, shown, 80},
      {"P_UNITS_COL", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", true, hidden, 40},
      {"GIFT_TYPE", IS_NUM_EDIT, "GIFT_TYPE", nullptr, "نوع الهدية", "Gift Type", true, hidden, 40},
      {"OFFER_ITEM_ID", IS_EDIT, "OFFER_ITEM_ID", nullptr, "صنف العرض", "Offer Item", true, hidden, 60},
      {"OFFER_ITEM_ID2", IS_EDIT, "OFFER_ITEM_ID2", nullptr, "صنف العرض 2", "Offer Item 2", true, hidden, 60},
      {"DS_PRIZE_ROW_ID", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "صنف السطر", "Row Of", true, hidden, 60},
      {"RESERVE_INV_ID", IS_EDIT, "UNIT", nullptr, "فاتورة الحجز", "Reserve Inv.", true, hidden, 60},
  });
  // The item's own columns, shown from its record and not saved.
  std::vector<Editor_Column> from_item;
  // This must follow the first Add_Editor_Columns, because only ids the grid still lacks are
  // added. Afterwards the grid has a column for each id in kOrder_Row_Columns, which Grid_To_Rows
  // and Rows_To_Grid count on when they address cells by those ids.
  for (const char* id : kOrder_Row_Columns)
    if (grid->get_column_by_id(id) == nullptr)
      from_item.push_back({id, IS_EDIT, "", nullptr, id, id, false, hidden, 40});
  Add_Editor_Columns(grid, from_item);
  for (const char* id : {"QTY_REQ", "ITEM_UNIT_PRICE", "UNIT_PRICE", "DISC_RATIO", "DISC_VALUE", "TOTAL_PRICE",
                         "NET_PRICE", "ITEM_BP", "ITEM_BV", "TOTAL_ITEM_BP", "TOTAL_ITEM_BV"})
    grid->get_column_by_id(id)->SetDecimals(3);
  for (const char* id : {"QTY_REQ", "TOTAL_PRICE", "NET_PRICE", "TOTAL_ITEM_BP", "TOTAL_ITEM_BV"}) {
    grid->get_column_by_id(id)->SetSummed(kLogicTrue);
    grid->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
  }
  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetDict_ID("ST_ITEM");
  // A gift row keeps its kind and links when the user changes its item.
  item->SetClear_Row_On_Change(kLogicFalse);
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Item_Id_Valid(c, r, ok); });
  item->SetOnCellChange([this](O_Column* c, int r) { Item_IdCellChange(c, r); });
  item->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { Item_IdSearch_Query_Filter_Event(s, flds); });
  grid->get_column_by_id("QTY_REQ")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Qty_Valid(c, r, ok); });
  // Both price columns share one handler, so a check of either recalculates the row in the same
  // way.
  for (const char* id : {"UNIT_PRICE", "ITEM_UNIT_PRICE"})
    grid->get_column_by_id(id)->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Unit_Price_Valid(c, r, ok); });
  grid->get_column_by_id("DISC_RATIO")
      ->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Disc_Ratio_Valid(c, r, ok); });
  grid->get_column_by_id("DISC_VALUE")
      ->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Disc_Value_Valid(c, r, ok); });
  grid->SetOn_Delete_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { Items_Grid_Delete_Row(r, g, ok); });
  grid->SetAfter_Delete_Row([this](O_Custom_Grid* g) { Items_GridAfter_Delete_Row(g); });
  grid->SetAfter_Retrieve_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { Items_GridAfter_Retrieve_Row(r, g, ok); });
  grid->SetBefore_Clear_Data([this](O_Custom_Grid* g, T_Logic& ok) { Items_GridBefore_Clear_Data(g, ok); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { Items_GridSaved_Flds_Event(flds); });
}

// ---------------------------------------------------------------------------
// The grid and the rules

Order_Lines_Context TT_DS_Sales_Order::Lines_Context() {
  Order_Lines_Context ctx;
  ctx.session_id = Getsession_id();
  O_Control* date = ctrl("DOC_DATE");
  // A form without a DOC_DATE control falls back to the shift's date.
  ctx.order_date = date != nullptr ? date->GetAsDate() : F_Shift_Date;
  ctx.store_id = ctrl_text("STORE_ID");
  ctx.distr_id = ctrl_text("DISTR_ID");
  // Rules learn from this flag that the screen is being cleared; Fill_Default_Items sets it itself
  // whatever the form's state.
  ctx.clearing = Running_State(foClear) == kLogicTrue;
  const auto dec_of = [this](const char* name) {
    Decimal d;
    // An empty or unreadable total becomes a default Decimal instead of stopping the rule.
    return Text2Dec(ctrl_text(name), d) == 0 ? d : Decimal();
  };
  // The totals start from what the screen shows, because Show_Totals later writes all six back. A
  // rule that changes only the BP and BV totals thus leaves the other four as they were.
  ctx.totals.gross = dec_of("GROSS_TOT");
  ctx.totals.disc_ratio = dec_of("GROSS_DISC_RATIO");
  ctx.totals.disc_value = dec_of("GROSS_DISCOUNT_VALUE");
  ctx.totals.net = dec_of("NET_AMOUNT");
  ctx.totals.total_bp = dec_of("TOTAL_BP");
  ctx.totals.total_bv = dec_of("TOTAL_BV");
  return ctx;
}

void TT_DS_Sales_Order::Grid_To_Rows(O_Data_Table& rows) {
  Add_Order_Row_Columns(rows);
  rows.Add_text_Column(kRow_Ref);
  for (int r = 1; r <= f_grid->Row_Count(); ++r) {
    // Add_Empty_Row gives a 1-based number while cells are addressed from 0, hence the minus one:
    // grid row 1 lands at index 0 and is marked "1".
    const int at = rows.Add_Empty_Row() - 1;
    for (const char* id : kOrder_Row_Columns) rows.Set_Text(id, at, Trim_Text(f_grid->Get_astext(id, r)));
    rows.Set_Text(kRow_Ref, at, std::to_string(r));
  }
}

void TT_DS_Sales_Order::Rows_To_Grid(O_Data_Table& rows, int validated_row) {
  O_Grid& grid = *f_grid;
  // First the grid rows the rule dropped are deleted, then the table is walked from the top and
  // missing rows are inserted. With four grid rows and table marks 1, empty, 3, 4, grid row 2 is
  // deleted, an empty row is inserted at 2, and old rows 3 and 4 are again at 3 and 4. After the
  // deletions rows are matched by position alone, so a rule must keep the surviving rows in their
  // order.
  std::set<int> kept;
  for (int at = 0; at < rows.Rows_Count(); ++at)
    if (const std::string ref = rows.Get_Cell_AsText(kRow_Ref, at); !ref.empty()) kept.insert(std::stoi(ref));
  // Deleting from the bottom up keeps the numbers of the rows still to be checked equal to their
  // marks.
  for (int r = grid.Row_Count(); r >= 1; --r)
    if (kept.count(r) == 0) grid.Force_Delete_Row(r);
  O_Column* item_col = grid.get_column_by_id("ITEM_ID");
  O_Column* qty_col = grid.get_column_by_id("QTY_REQ");
  for (int at = 0; at < rows.Rows_Count(); ++at) {
    const int r = at + 1;
    const bool added = rows.Get_Cell_AsText(kRow_Ref, at).empty();
    // All rows above r already match the table at this point, so the new row goes in exactly where
    // the table has it.
    if (added) grid.force_Insert_Empty_Row(r);
    bool item_changed = added;
    for (const char* id : kOrder_Row_Columns) {
      // The grid numbers its rows itself.
      if (std::string_view(id) == "COUNTER") continue;
      const std::string value = rows.Get_Cell_AsText(id, at);
      if (same_value(Trim_Text(grid.Get_astext(id, r)), value)) continue;
      grid.Set_astext(id, r, value);
      if (std::string(id) == "ITEM_ID") item_changed = true;
    }
    // The names are not among the cells a rule is sure to carry, so they are read again, and only
    // after the loop has put the new ITEM_ID into the grid.
    if (item_changed) Fill_Item_Cells(r);
    // Rows the order wrote itself count as accepted.
    if (r != validated_row) {
      item_col->assign_Old_Value_Cell(r);
      qty_col->assign_Old_Value_Cell(r);
    }
  }
  grid.Get_New_Row();
  // Insertions and deletions leave gaps in the numbering, and COUNTER was skipped above, so the
  // column renumbers itself here.
  if (auto* counter = dynamic_cast<O_Counter_Column*>(grid.get_column_by_id("COUNTER")))
    counter->adjust_col_counter_data();
  // Painting comes last because a row's look depends on its final ITEM_ID and GIFT_TYPE, and rows
  // may have moved.
  for (int r = 1; r <= grid.Row_Count(); ++r) Paint_Order_Row(r);
}

void TT_DS_Sales_Order::Show_Totals(const Order_Totals& totals) {
  set_ctrl_text("GROSS_TOT", Dec2Text(totals.gross));
  set_ctrl_text("GROSS_DISC_RATIO", Dec2Text(totals.disc_ratio));
  set_ctrl_text("GROSS_DISCOUNT_VALUE", Dec2Text(totals.disc_value));
  set_ctrl_text("NET_AMOUNT", Dec2Text(totals.net));
  set_ctrl_text("TOTAL_BP", Dec2Text(totals.total_bp));
  set_ctrl_text("TOTAL_BV", Dec2Text(totals.total_bv));
}

T_Logic TT_DS_Sales_Order::Show_Lines_Error(int rc, const Order_Lines_Context& ctx) {
  if (rc == 0) return kLogicTrue;
  // The short item here is a component of a set and not the item on the line, so a box first names
  // it and its available quantity. A hidden form skips the box, but Execute_Error still runs and
  // gives the answer.
  if (rc == kStock_Not_Available && ctx.short_component && !in_hidden_state()) {
    const std::string available = Float2Text(Dec2Num(ctx.short_available));
    Show_Message(GetLanguage(), Utf8_To_Cp1256("الصنف رقم ") + ctx.short_item + Utf8_To_Cp1256(" الكمية المتاحة ") +
                                    available,
                 "Item " + ctx.short_item + "  has only qty = " + available);
  }
  return Execute_Error(rc);
}

int TT_DS_Sales_Order::Run_On_Rows(int validated_row,
                                   const std::function<int(Order_Lines_Context&, O_Data_Table&)>& rule) {
  // Without a grid there is nothing to check, and the answer is the same 0 as for an accepted
  // rule.
  if (f_grid == nullptr) return 0;
  O_Data_Table rows;
  Grid_To_Rows(rows);
  Order_Lines_Context ctx = Lines_Context();
  // The rule works on copies of the rows and totals only. That is why a refusal needs no undo:
  // returning before the write-back leaves both grid and header as they were.
  const int rc = rule(ctx, rows);
  if (rc != 0) {
    Show_Lines_Error(rc, ctx);
    return rc;
  }
  Rows_To_Grid(rows, validated_row);
  Show_Totals(ctx.totals);
  return 0;
}

void TT_DS_Sales_Order::Calc_Row_Amounts(int kind, int Row_No) {
  Run_On_Rows(Row_No, [&](Order_Lines_Context& ctx, O_Data_Table& rows) {
    // The vdo:: prefix picks the free function that holds the rule; without it the name would find
    // this member. The rule's answer is dropped here since Run_On_Rows has already shown a
    // refusal.
    return vdo::Calc_Row_Amounts(rows, kind, Row_No, ctx.totals);
  });
}

void TT_DS_Sales_Order::Calc_Order_Totals(int kind) {
  Run_On_Rows(0, [&](Order_Lines_Context& ctx, O_Data_Table& rows) {
    return vdo::Calc_Order_Totals(rows, kind, ctx.totals);
  });
}

void TT_DS_Sales_Order::Calc_BP_BV_Totals() {
  Run_On_Rows(0, [](Order_Lines_Context& ctx, O_Data_Table& rows) { return vdo::Calc_BP_BV_Totals(rows, ctx.totals); });
}

void TT_DS_Sales_Order::Fill_Default_Items() {
  // The default lines come from the sales parameters; with none set up the grid is not touched at
  // all.
  const std::vector<Default_Inv_Item> items = Default_Inv_Items(f_Sa_Params.get());
  if (items.empty()) return;
  Run_On_Rows(0, [&](Order_Lines_Context& ctx, O_Data_Table& rows) {
    // The lines are filled as part of a clear, so the flag is forced instead of relying on the
    // form's running state.
    ctx.clearing = true;
    return vdo::Fill_Default_Items(ctx, rows, items);
  });
}

void TT_DS_Sales_Order::Paint_Order_Row(int Row_No) {
  // Rows_To_Grid and the retrieve event both call this, so a row number outside the grid is simply
  // ignored.
  if (f_grid == nullptr || f_grid->Valid_row_Location(Row_No) != kLogicTrue) return;
  const bool has_item = !Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)).empty();
  Decimal kind;
  if (Text2Dec(f_grid->Get_astext("GIFT_TYPE", Row_No), kind) != 0) kind = Decimal();
  // The division by kOne turns the scaled decimal into a whole number, so the text "2" gives kind
  // 2. A row without an item gets the default look whatever its GIFT_TYPE, and since the state and
  // colour are set on each call, a look left from an earlier item is replaced.
  const Line_Look look =
      has_item ? Order_Row_Look(static_cast<int>(kind.Millionths() / Decimal::kOne)) : Line_Look{};
  f_grid->Set_Active_Row(Row_No, look.active ? kLogicTrue : kLogicFalse);
  f_grid->Set_Cell_Font_Color(f_grid->get_column_by_id("COUNTER"), Row_No, look.colour);
  if (look.colour != kNoColor) f_grid->Paint_Row(Row_No);
}

void TT_DS_Sales_Order::Fill_Item_Cells(int Row_No) {
  O_Flds keys, item;
  const std::string id = Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No));
  if (id.empty()) return;
  keys.Add_Text_Fld("ITEM_ID", id);
  // When the item has no readable record, the name cell is left as it stands and no error is
  // shown.
  if (Get_Table_Rec(Getsession_id(), "ST_ITEM_TBL", &keys, &item, "") != 0) return;
  f_grid->Set_atext("ITEM_NAME", Row_No, item.AsText("ASHORT"));
  f_grid->Set_ltext("ITEM_NAME", Row_No, item.AsText("LSHORT"));
}

// ---------------------------------------------------------------------------
// Handlers

void TT_DS_Sales_Order::O_DEFrmProp1Clear(QObject* Sender) {
  (void)Sender;
  Fill_Default_Items();
}

void TT_DS_Sales_Order::Gross_Disc_RatioValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender, (void)OK;
  // The kind tells the rule which header field was just entered: 2 for the ratio, 3 for the value.
  // Items_GridAfter_Delete_Row passes 1, when neither was. OK is not set here, so a refusal is
  // shown but does not reject the entry.
  Calc_Order_Totals(2);
}

void TT_DS_Sales_Order::Gross_Discount_ValueValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender, (void)OK;
  Calc_Order_Totals(3);
}

void TT_DS_Sales_Order::Item_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr || Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)).empty()) return;
  // An unchanged id must not run the rule again, as it would treat the same item as newly entered.
  if (Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
  if (OK != kLogicTrue) return;
  // The names are filled here because the typed id is already in the grid: Rows_To_Grid will find
  // ITEM_ID equal and, unless the rule replaces it, will not refresh them.
  Fill_Item_Cells(Row_No);
  // The rule is also given the item that the row last had accepted, besides the new one it finds
  // in the table.
  const std::string old_item = Trim_Text(Col->Get_Old_Value_astext(Row_No));
  OK = Run_On_Rows(Row_No, [&](Order_Lines_Context& ctx, O_Data_Table& rows) {
         return Accept_Row_Item(ctx, rows, Row_No, old_item);
       }) == 0
           ? kLogicTrue
           : kLogicFalse;
}

void TT_DS_Sales_Order::Item_IdCellChange(O_Column* Col, int Row_No) {
  (void)Col;
  // A changed item starts again at one pack unit, replacing what the previous item had in the
  // cell.
  if (f_grid != nullptr) f_grid->Set_astext("P_UNITS_COL", Row_No, "1");
}

void TT_DS_Sales_Order::Item_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr || f_grid == nullptr) return;
  // This copy only serves the lookups below and is never written back, so opening a search changes
  // nothing in the grid.
  O_Data_Table rows;
  Grid_To_Rows(rows);
  const int row = f_grid->Current_Row();
  Item_Filter_Facts facts;
  facts.gift_type = Order_Row_Kind(rows, row);
  // Row numbers passed to and returned by the rules are 1-based and 0 or less means no source row,
  // hence source - 1 when reading the table: source 3 is read at index 2. A gift of the first
  // category kind takes its category from one column of the source row, any other kind from the
  // second.
  if (const int source = Find_Category_Gift_Source(rows, row); source > 0) {
    facts.has_prize_source = true;
    facts.prize_category = Trim_Text(rows.Get_Cell_AsText(
        facts.gift_type == kOrder_Gift1_Category ? "ITEM_PRIZE_DS_ITEM_CATEGORY" : "ITEM_PRIZE_DS_ITEM_CATEGORY2",
        source - 1));
  }
  control->SetSQL_Where(Item_Search_Filter(facts, Flds));
}

void TT_DS_Sales_Order::Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Unlike the item's handler this has no test for a changed value, so the rule runs at each
  // validation, and its refusal rejects the cell.
  OK = Run_On_Rows(Row_No, [&](Order_Lines_Context& ctx, O_Data_Table& rows) {
         return Accept_Row_Qty(ctx, rows, Row_No);
       }) == 0
           ? kLogicTrue
           : kLogicFalse;
}

void TT_DS_Sales_Order::Unit_Price_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)OK;
  // As with the header, the kind names the field entered: 5 for a price here, 2 for the discount
  // ratio and 3 for the discount value below. A refusal is shown, but OK stays as the caller set
  // it.
  Calc_Row_Amounts(5, Row_No);
}

void TT_DS_Sales_Order::Disc_Ratio_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)OK;
  Calc_Row_Amounts(2, Row_No);
}

void TT_DS_Sales_Order::Disc_Value_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)OK;
  Calc_Row_Amounts(3, Row_No);
}

void TT_DS_Sales_Order::Items_Grid_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK) {
  (void)Grid;
  if (f_grid == nullptr) return;
  O_Data_Table rows;
  Grid_To_Rows(rows);
  // A row the order manages is not the user's to delete.
  if (Is_Managed_Order_Row(rows, Row_No)) {
    OK = kLogicFalse;
    return;
  }
  // What the row's last accepted item brought goes with it.
  std::string item = Trim_Text(f_grid->get_column_by_id("ITEM_ID")->Get_Old_Value_astext(Row_No));
  // A row whose item was never accepted has no old value, so the id now in the cell is used.
  if (item.empty()) item = Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No));
  std::vector<int> gone = Order_Row_Dependents(rows, Row_No, item);
  bool above = false;
  for (int r : gone) above = above || r < Row_No;
  // A row above would move the one the grid deletes: then all go here.
  if (above) gone.push_back(Row_No);
  // Highest number first, so that no deletion moves a row still waiting in the list.
  std::sort(gone.begin(), gone.end(), std::greater<int>());
  for (int r : gone) f_grid->Force_Delete_Row(r);
  OK = above ? kLogicFalse : kLogicTrue;
  // The grid's own delete was refused, so the recalculation that follows a delete is started from
  // here.
  if (above) Items_GridAfter_Delete_Row(Grid);
}

void TT_DS_Sales_Order::Items_GridAfter_Delete_Row(O_Custom_Grid* Grid) {
  (void)Grid;
  // Each call is a full pass of the grid through the rules. The second pass reads its starting
  // totals from the header, where the first has just put the new BP and BV.
  Calc_BP_BV_Totals();
  Calc_Order_Totals(1);
}

void TT_DS_Sales_Order::Items_GridAfter_Retrieve_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK) {
  (void)Grid, (void)OK;
  if (f_grid == nullptr) return;
  Fill_Item_Cells(Row_No);
  // The item's record fills the columns an order does not save.
  O_Data_Table row;
  Add_Order_Row_Columns(row);
  row.Add_Empty_Row();
  row.Set_Text("ITEM_ID", 0, Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)));
  // Only columns that are not saved take values from the item's record, so prices, discounts and
  // points stored with the order stay as they were saved even if the item has changed since. Empty
  // values are skipped and do not blank a cell. If the record cannot be read, the row stays as
  // retrieved.
  if (Fill_Row_Item(Getsession_id(), row, 1) == 0)
    for (const char* id : kOrder_Row_Columns)
      if (O_Column* column = f_grid->get_column_by_id(id); column != nullptr && !column->Saved2Disk() &&
                                                           !Trim_Text(row.Get_Cell_AsText(id, 0)).empty())
        f_grid->Set_astext(id, Row_No, row.Get_Cell_AsText(id, 0));
  Paint_Order_Row(Row_No);
}

void TT_DS_Sales_Order::Items_GridBefore_Clear_Data(O_Custom_Grid* Grid, T_Logic& OK) {
  (void)Grid, (void)OK;
  // OK is left alone, so a refusal by the rule is shown but does not hold up the clearing.
  Calc_BP_BV_Totals();
}

}  // namespace vdo
