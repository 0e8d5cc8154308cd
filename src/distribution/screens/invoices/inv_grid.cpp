// The invoice screen's items grid: line kinds and row states, item entry,
// quantities with their stock and maximum checks, and the deletion of a row
// with the lines that depend on it. The rules that need no grid are in
// distribution/invoices/line_kinds.h and line_checks.h; here they meet the
// cells.
//
// Who may enter what (pre-validations):
//   ITEM_ID   a category prize (kinds 5, 6) yes; another free line no; a
//             choice gift (152) only while not stored; a set component no.
//   ST_QTY    not on a prize line, a set component, or (on a sale) a line
//             of a sales order.
//   QTY       not once EDIT_INV_QTY is "0", not on a prize line or a set
//             component, and on a sale not while ST_QTY is 0 nor on a line
//             of a sales order: the issued quantity is typed, the invoiced
//             one follows it unless EDIT_INV_QTY was ticked.
//   EDIT_INV_QTY  an item that may be delivered later (CAN_DLV "1") or a
//             set; never a prize line or set component; on a sale not a
//             line of a sales order.
//
// The issued quantity (ST_QTY): what the whole invoice issues of the item,
// gifts included, must be in the store unless the line may be delivered
// later; then QTY takes the quantity, ST_QTY 0, EDIT_INV_QTY "1" and
// REST_QTY shows what is still to deliver.
//
// Code that writes cells (the sets, prizes and offers of later screens)
// sets F_Dont_Chek_Duplication to 3 and validates what it wrote, so these
// handlers serve it as well; item entry puts it back to 0 on every way out.
#include <QShowEvent>
#include <algorithm>
#include <memory>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/invoices/line_kinds.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/stock/item_qty_query.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace {

// The item entry's duplicate switch goes back to 0 on every way out once
// the entry set it.
struct Fill_Mark_Reset {
  // A reference to the screen's own F_Dont_Chek_Duplication, not a copy: the destructor writes
  // through it. It writes 0, not the earlier value, so code that set 3 and then enters a prize
  // line must set it again before relying on it.
  int& mark;
  bool armed = false;
  ~Fill_Mark_Reset() {
    if (armed) mark = 0;
  }
};

// A date counts as set when it holds some digit from 1 to 9, so an empty text and "00/00/0000"
// both answer false. It does not check that the day exists.
bool inv_grid_real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// Cells

bool TD_E_ABS_INV::Cell_Dec(const char* column, int Row_No, Decimal& out) {
  // Zero goes in first, so a blank cell, like a missing grid, answers true with 0. False is left
  // for text the decimal cannot read, which lets callers tell a bad figure from an empty one.
  out = Decimal();
  if (f_grid == nullptr) return true;
  const std::string text = Trim_Text(f_grid->Get_astext(column, Row_No));
  return text.empty() || Text2Dec(text, out) == 0;
}

// An unreadable cell reads as 0 here. Where that would hide a typing error or lose a line, as in
// the quantity validations and Remove_Zero_Rows, the form with the out value is used instead.
Decimal TD_E_ABS_INV::Cell_Dec(const char* column, int Row_No) {
  Decimal d;
  return Cell_Dec(column, Row_No, d) ? d : Decimal();
}

// The kind is the whole part of GIFT_TYPE: the value is cut to no decimals and its millionths
// divided by those of one, so 5.9 gives 5. A blank or unreadable cell gives 0, the kind
// ITEM_ID_Valid writes on an ordinary sold line.
int TD_E_ABS_INV::Cell_Kind(int Row_No) {
  return static_cast<int>(Dec_Trunc(Cell_Dec("GIFT_TYPE", Row_No), 0).Millionths() / Decimal::kOne);
}

// Trimmed, so cells can be compared with codes such as "1" or "2" without regard to padding.
// Without a grid it is empty, and such comparisons then fail.
std::string TD_E_ABS_INV::Cell_Text(const char* column, int Row_No) {
  return f_grid != nullptr ? Trim_Text(f_grid->Get_astext(column, Row_No)) : std::string();
}

// ---------------------------------------------------------------------------
// Row predicates

T_Logic TD_E_ABS_INV::Is_Free_Row(int Row_No) { return Is_Free_Kind(Cell_Kind(Row_No)) ? kLogicTrue : kLogicFalse; }

// Wider than the kind alone: a set component counts as a gift even when its GIFT_TYPE is not a
// gift kind. IS_GIFT is written from this answer.
T_Logic TD_E_ABS_INV::Is_Gift_Row(int Row_No) {
  return Is_Gift_Kind(Cell_Kind(Row_No)) || Is_Set_Component(Row_No) == kLogicTrue ? kLogicTrue : kLogicFalse;
}

// The vdo:: is needed here and in Prize_Gift_Type: inside the class the plain name finds the
// member, which hides the namespace function.
T_Logic TD_E_ABS_INV::Is_Set_Component(int Row_No) {
  return vdo::Is_Set_Component(Cell_Text("ITEM_ID", Row_No), Cell_Text("ITEMSET_ROW_COL", Row_No)) ? kLogicTrue
                                                                                                   : kLogicFalse;
}

// Callers test the result for above 0 to recognise a prize line. The tag in DS_PRIZE_ROW_ID is
// passed with the kind, so changing either cell can change the answer.
int TD_E_ABS_INV::Prize_Gift_Type(int Row_No) {
  return vdo::Prize_Gift_Type(Cell_Kind(Row_No), Cell_Text("DS_PRIZE_ROW_ID", Row_No));
}

bool TD_E_ABS_INV::Is_Item_Offer_Gift(int Row_No) { return Is_Item_Offer_Gift_Kind(Cell_Kind(Row_No)); }

bool TD_E_ABS_INV::Is_Choice_Gift(int Row_No) { return Is_Choice_Gift_Kind(Cell_Kind(Row_No)); }

bool TD_E_ABS_INV::Is_Order_Row(int Row_No) { return Is_Order_Filter(Cell_Text("SEARCH_FILTER", Row_No)); }

// Clearing f_check_balance turns the store check off for ordinary lines; a line of a sales order
// skips it either way. Sets do not pass through here, since Check_ST_Qty sends them to their
// components first.
bool TD_E_ABS_INV::Row_Checks_Stock(int Row_No) { return f_check_balance && !Is_Order_Row(Row_No); }

// Both parts are needed: a set with a blank or zero ITEM_OFFER_INV_BP is a plain set and can be
// entered on an invoice of any BP.
bool TD_E_ABS_INV::Is_Set_Offer_Row(int Row_No) {
  return Cell_Text("ITEM_TYPE", Row_No) == "2" && Cell_Dec("ITEM_OFFER_INV_BP", Row_No) > Decimal();
}

// Set offers are left out so that one cannot help another, or itself, to reach the invoice BP it
// requires. Lines of 300 and 200 with a set offer of 150 give 500, not 650.
Decimal TD_E_ABS_INV::BP_Without_Set_Offers() {
  Decimal sum;
  if (f_grid == nullptr) return sum;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Is_Set_Offer_Row(row)) Dec_Add(sum, Cell_Dec("TOTAL_ITEM_BP", row), sum);
  return sum;
}

// ---------------------------------------------------------------------------
// Operations

void TD_E_ABS_INV::Set_Row_State(int Row_No) {
  // Callers may pass a row that is no longer in the grid; it is ignored.
  if (f_grid == nullptr || f_grid->Valid_row_Location(Row_No) != kLogicTrue) return;
  const Line_Look look = Look_Of_Line(!Cell_Text("ITEM_ID", Row_No).empty(), Cell_Kind(Row_No), On_Sale());
  // The cursor leaves a line that closes for the empty last one; it moves
  // without validating the cell it leaves, which may be the very cell
  // being validated.
  if (!look.active && Row_No == f_grid->Current_Row()) {
    // The empty row must exist before the move, because the target below is whatever Row_Count
    // gives after it was added.
    Ensure_Empty_Last_Row();
    f_grid->Go_To_Row(f_grid->Col_Index_By_Id("ITEM_ID"), f_grid->Row_Count());
  }
  // Done after the cursor has left, so the row being edited is not closed under it. The colour on
  // COUNTER is set for open and closed rows alike.
  f_grid->Set_Active_Row(Row_No, look.active ? kLogicTrue : kLogicFalse);
  f_grid->Set_Cell_Font_Color(f_grid->get_column_by_id("COUNTER"), Row_No, look.colour);
}

// Must be called again after either quantity is written, since REST_QTY is a stored cell and does
// not follow them by itself.
void TD_E_ABS_INV::Set_Rest_Qty(int Row_No) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  f_grid->Set_asnum("REST_QTY", Row_No, Dec2Num(Rest_Qty(Cell_Dec("QTY", Row_No), Cell_Dec("ST_QTY", Row_No))));
}

void TD_E_ABS_INV::Set_Rest_Qtys() {
  if (f_grid == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) Set_Rest_Qty(row);
}

// A duplicate is the same item with the same kind, so an item may stand once as sold and once as a
// gift. The answer -1 also covers a check that is switched off; callers take a row above 0 as a
// find.
int TD_E_ABS_INV::Find_Duplicate_Row(int Row_No) {
  if (F_Sort_Items == kLogicTrue || F_Check_Duplicate == kLogicFalse || f_grid == nullptr) return -1;
  return f_grid->Columns_Values_Index("ITEM_ID;GIFT_TYPE", Row_No);
}

// Looks at kinds 7, 8 and 12 alone and returns the first match. The tag is compared exactly as the
// cell holds it, without trimming, so the caller must pass it in the same form.
int TD_E_ABS_INV::Find_Prize_Row_By_Tag(const std::string& tag) {
  if (f_grid == nullptr) return -1;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const int kind = Cell_Kind(row);
    if ((kind == 7 || kind == 8 || kind == 12) && f_grid->Get_astext("DS_PRIZE_ROW_ID", row) == tag) return row;
  }
  return -1;
}

// The sold line of an item-offer prize: the first line without prize tag
// whose offer link names the prize's item (kinds 3, 4) or category (5, 6).
int TD_E_ABS_INV::Find_Prize_Source_Row(int Row_No) {
  if (f_grid == nullptr) return -1;
  const int kind = Cell_Kind(Row_No);
  // Kinds 3 and 5 belong to a line's first prize and use OFFER_ITEM_ID; kinds 4 and 6 belong to
  // the second and use OFFER_ITEM_ID2. Another kind has no source line and gives -1.
  const char* link = kind == 3 || kind == 5 ? "OFFER_ITEM_ID" : kind == 4 || kind == 6 ? "OFFER_ITEM_ID2" : nullptr;
  if (link == nullptr) return -1;
  // A kind 6 prize of category "C1" is thus matched with the first untagged line whose
  // OFFER_ITEM_ID2 is "C1"; a kind 3 prize is matched by its item number against OFFER_ITEM_ID.
  const std::string value = Cell_Text(kind <= 4 ? "ITEM_ID" : "DS_ITEM_CATEGORY", Row_No);
  // Without this a prize with no item or category yet would match the first untagged line whose
  // link is blank too.
  if (value.empty()) return -1;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Cell_Text("DS_PRIZE_ROW_ID", row).empty() && Cell_Text(link, row) == value) return row;
  return -1;
}

// The reverse of Find_Prize_Source_Row. On a prize line OFFER_ITEM_ID holds the sold item, while
// on the sold line the same column names the prize, so the kind must be tested before the link is
// compared. A blank sold item is refused, as it would match prize lines with a blank link.
int TD_E_ABS_INV::Find_Prize1_Row(const std::string& sold_item) {
  if (f_grid == nullptr || Trim_Text(sold_item).empty()) return -1;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const int kind = Cell_Kind(row);
    if ((kind == 3 || kind == 5) && Cell_Text("OFFER_ITEM_ID", row) == Trim_Text(sold_item)) return row;
  }
  return -1;
}

// The same search for the second prize: kinds 4 and 6, linked through OFFER_ITEM_ID2.
int TD_E_ABS_INV::Find_Prize2_Row(const std::string& sold_item) {
  if (f_grid == nullptr || Trim_Text(sold_item).empty()) return -1;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const int kind = Cell_Kind(row);
    if ((kind == 4 || kind == 6) && Cell_Text("OFFER_ITEM_ID2", row) == Trim_Text(sold_item)) return row;
  }
  return -1;
}

// Adds every line of the item whatever its kind: 3 sold and 2 given make 5. Check_ST_Qty compares
// this sum with the store, so two lines that each fit alone are still refused when together they
// do not.
Decimal TD_E_ABS_INV::Item_Issued_Qty(const std::string& item_id) {
  Decimal sum;
  if (f_grid == nullptr) return sum;
  const std::string item = Trim_Text(item_id);
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Cell_Text("ITEM_ID", row) == item) Dec_Add(sum, Cell_Dec("ST_QTY", row), sum);
  return sum;
}

// The ST_QTY cell less the number the column keeps as its swap value: 5 against 3 gives 2, and 3
// against 5 gives -2. A missing column, or a figure the decimal cannot hold, gives 0.
Decimal TD_E_ABS_INV::Item_Diff_Qty(int Row_No) {
  Decimal loaded, diff;
  O_Column* column = f_grid != nullptr ? f_grid->get_column_by_id("ST_QTY") : nullptr;
  if (column == nullptr || Num2Dec(column->Get_Swap_Cell_num(Row_No), loaded) != 0) return Decimal();
  return Dec_Sub(Cell_Dec("ST_QTY", Row_No), loaded, diff) == 0 ? diff : Decimal();
}

// 0 (out 0) unless the store lacks what the invoice issues of the row's
// item: kST_Not_Enough_Stock. Sets are checked by their components.
int TD_E_ABS_INV::Check_ST_Qty(int Row_No, Decimal& out) {
  // This stays 0 on every path below, so a caller that writes it back issues nothing of a short
  // line instead of the part the store has.
  out = Decimal();
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return 0;
  const std::string type = Cell_Text("ITEM_TYPE", Row_No);
  if (type == "1") return 0;
  // Tested before the balance switch and the order test, so a set goes to its components even when
  // this row's own stock would not be checked. The letter is "O" on a sale and "I" on a return.
  if (type == "2") return Fill_Set_ST_Qtys(Row_No, On_Sale() ? "O" : "I");
  // A return passes here because it issues nothing from the store, and so does a line with no
  // issued quantity.
  if (!Row_Checks_Stock(Row_No) || Cell_Dec("ST_QTY", Row_No) <= Decimal() || !On_Sale()) return 0;
  // The store's quantity of the item is set against the sum over the whole invoice, not against
  // this row's ST_QTY.
  return Check_Stock(Get_Item_Qty(Row_No), Item_Issued_Qty(Cell_Text("ITEM_ID", Row_No)));
}

Decimal TD_E_ABS_INV::Distr_Item_Qty_In_Period(int Row_No) {
  return Get_Distr_Item_Gift_Qty(Getsession_id(), ctrl_text("DISTR_ID"), Cell_Text("ITEM_ID", Row_No),
                                 param("DS_MAX_QTY_FROM_DATE"), param("DS_MAX_QTY_TO_DATE"), -1);
}

int TD_E_ABS_INV::Check_Max_Qty(int Row_No) {
  TC_SA_Params* params = Get_Ds_Params();
  Max_Qty_Facts facts;
  facts.brand_distr = params != nullptr && params->is_trellan_distr(ctrl_text("DISTR_ID"));
  // Leaves before the maximum and period figures are read: a brand distributor has no maximum.
  if (facts.brand_distr) return 0;
  facts.qty = Cell_Dec("QTY", Row_No);
  // The quantity taken in the period counts when the parameter is on, the line is no set offer,
  // and both ends of the period are real dates. If one date is missing the period is ignored, and
  // the figure stays at its default.
  facts.count_period = param("DS_MAX_QTY_IN_PERIOD") == "1" && !Is_Set_Offer_Row(Row_No) &&
                       inv_grid_real_date(param("DS_MAX_QTY_FROM_DATE")) &&
                       inv_grid_real_date(param("DS_MAX_QTY_TO_DATE"));
  if (facts.count_period) facts.period_qty = Distr_Item_Qty_In_Period(Row_No);
  facts.max_from_item_def = param("DS_MAX_QTY_FROM_ITEM_DEF") == "1";
  // One source or the other: either the maximum in the item's own column or the one looked up for
  // the store and item. The fact that is not filled keeps its default for the rule to read.
  if (facts.max_from_item_def)
    facts.item_max = Cell_Dec("ITEM_MAX_QTY", Row_No);
  else
    Get_Item_Max_Qty(Getsession_id(), ctrl_text("STORE_ID"), Cell_Text("ITEM_ID", Row_No), facts.store_max);
  return vdo::Check_Max_Qty(facts);
}

void TD_E_ABS_INV::Add_Inv_Item(const std::string& item_id) {
  // Compared in upper case, so "a1" entered after "A1" adds nothing. The list keeps the order of
  // first entry.
  const std::string item = Upper_Text(Trim_Text(item_id));
  if (Is_Null_Value(item)) return;
  if (std::find(F_Inv_Items_List.begin(), F_Inv_Items_List.end(), item) == F_Inv_Items_List.end())
    F_Inv_Items_List.push_back(item);
}

// Adds a row when the grid has none or its last one is filled, so calling it twice leaves one
// empty row. The loops that start at Row_Count() - 1 rely on it: without it they would skip a
// filled last line.
void TD_E_ABS_INV::Ensure_Empty_Last_Row() {
  if (f_grid == nullptr) return;
  const int last = f_grid->Row_Count();
  if (last == 0 || f_grid->Empty_Row(last) != kLogicTrue) f_grid->Add_Empty_Row();
}

int TD_E_ABS_INV::Check_Row_Delete(int Row_No) {
  // A row with a quantity but no item cannot be deleted: it answers kSA_Item_Missing, the same
  // refusal item entry gives for it. A wholly blank row answers 0 and may go.
  return Is_Null_Value(Cell_Text("ITEM_ID", Row_No)) && Cell_Dec("QTY", Row_No) > Decimal() ? kSA_Item_Missing : 0;
}

// Lines whose issued and invoiced quantities are both exactly 0 go before
// a save; half a unit stays.
void TD_E_ABS_INV::Remove_Zero_Rows() {
  if (f_grid == nullptr) return;
  Ensure_Empty_Last_Row();
  // From the bottom up, so deleting a row does not shift the ones still to be visited. The last
  // row is left out because the call above made sure it is the empty one.
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row) {
    Decimal st, qty;
    // A cell that cannot be read keeps its line. Read as 0 it would make the line look empty, and
    // a mistyped quantity would vanish before the save could refuse it.
    if (!Cell_Dec("ST_QTY", row, st) || !Cell_Dec("QTY", row, qty)) continue;
    if (Is_Zero_Line(st, qty)) f_grid->Force_Delete_Row(row);
  }
  // Rows may have moved, so the model must be matched to the grid again before its figures are
  // used.
  f_lines_stale = true;
}

T_Logic TD_E_ABS_INV::Remove_Item_Dependents(const std::string& old_item, int Row_No) {
  const std::string item = Trim_Text(old_item);
  // On a return nothing is removed: the lines stay as they are and the answer is still "1".
  if (!On_Sale() || item.empty()) return kLogicTrue;
  // Components go first, found by the old item in ITEMSET_ROW_COL below the row, then the item's
  // own prizes, then its offer lines. All three look for the old item number, so the caller must
  // pass the value from before the change.
  Delete_Item_Set_Items(Row_No, item);
  Remove_Item_Prize_Rows(item);
  Remove_Offer_Rows(item);
  f_lines_stale = true;
  return kLogicTrue;
}

void TD_E_ABS_INV::Remove_Item_Prize_Rows(const std::string& sold_item) {
  if (f_grid == nullptr) return;
  if (const int first = Find_Prize1_Row(sold_item); first > 0) f_grid->Force_Delete_Row(first);
  // Searched after the first prize line is gone, since that deletion can change the second one's
  // row number. At most one line of each prize is removed.
  if (const int second = Find_Prize2_Row(sold_item); second > 0) f_grid->Force_Delete_Row(second);
}

void TD_E_ABS_INV::Delete_Item_Set_Items(int Row_No, const std::string& set_item) {
  if (f_grid == nullptr) return;
  Ensure_Empty_Last_Row();
  // Only rows under the set's own line are looked at, so components have to stand below their set.
  // Going upward keeps the remaining row numbers valid, and Row_No itself does not move.
  for (int row = f_grid->Row_Count() - 1; row > Row_No; --row)
    if (Cell_Text("ITEMSET_ROW_COL", row) == Trim_Text(set_item)) f_grid->Force_Delete_Row(row);
}

// ---------------------------------------------------------------------------
// Item entry

void TD_E_ABS_INV::ITEM_ID_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items == kLogicTrue) return;
  const int kind = Cell_Kind(Row_No);
  // Kind 0 leaves OK as it came, so a refusal made earlier stands. Kinds 5 and 6 are opened
  // outright, because the user picks the item within the prize category.
  if (kind == 5 || kind == 6) OK = kLogicTrue;
  else if (kind > 0) OK = kLogicFalse;
  // Must follow the kind test above, which has just closed 152 along with the other free kinds;
  // here it is opened again while the row is not yet stored.
  if (kind == 152) {
    const O_Row_Info* info = f_grid->Get_Row_Info(Row_No);
    OK = info != nullptr && info->Exist() == kLogicTrue ? kLogicFalse : kLogicTrue;
  }
  // Last, so that a set component stays closed whatever its kind has decided above.
  if (Is_Set_Component(Row_No) == kLogicTrue) OK = kLogicFalse;
}

void TD_E_ABS_INV::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  OK = kLogicTrue;
  // A save or a sort touches cells without anyone entering them; running the steps below then
  // would remove dependent lines and change quantities.
  if (Running_State(foSave) == kLogicTrue || F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  O_Grid& grid = *f_grid;
  // Declared before the steps that can return early, so each of those returns runs its destructor.
  // It does nothing until step 5 arms it.
  Fill_Mark_Reset reset{F_Dont_Chek_Duplication};
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  // 1. An empty item: a quantity without item is refused; the empty last row passes.
  if (item.empty()) {
    if (Cell_Dec("QTY", Row_No) > Decimal()) {
      OK = Execute_Error(kSA_Item_Missing);
      return;
    }
    // A blank row above the last goes on, because its item may just have been cleared and what
    // that item brought must still be removed.
    if (Row_No == grid.Row_Count()) return;
  }
  // 2.
  if (Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  const bool sale = On_Sale();
  // 3. A line of a sales order keeps its item.
  if (sale && Is_Order_Row(Row_No)) {
    OK = Execute_Error(kDS_Item_Of_Sales_Order);
    return;
  }
  // 4.
  if (!Is_Item_Offer_Gift(Row_No)) F_Change_Flag = kLogicTrue;
  // 5. A prize line keeps its kind, tag, links and quantities.
  const int prize_kind = Prize_Gift_Type(Row_No);
  std::unique_ptr<O_Flds> copy;
  if (prize_kind > 0) {
    // Taken before any cell is rewritten; step 10 restores the row from it. The mark 3 set next
    // makes this entry skip the duplicate search of step 12 and the new prizes of step 15.
    copy = grid.Row2Flds(Row_No, kLogicFalse);
    F_Dont_Chek_Duplication = 3;
    reset.armed = true;
  }
  // 6. What the old item brought goes with it.
  if (Is_Free_Row(Row_No) != kLogicTrue) {
    // The cell already holds the new item, so the dependents are looked up by the old value.
    Remove_Item_Dependents(Col->Get_Old_Value_astext(Row_No), Row_No);
    // A quantity typed for the old item must not pass to the new one, whose stock and price
    // differ. A free line skips this and keeps the quantities its offer gave it.
    for (const char* column : {"ST_QTY", "QTY", "EDIT_INV_QTY"}) grid.Set_astext(column, Row_No, "");
  }
  if (item.empty()) {
    // The item was cleared, so the row is priced again without it and the totals no longer carry
    // its figures.
    Recalc_prices(Row_No);
    return;
  }
  // 7. The item's record fills its columns.
  O_Flds record;
  // The lookup also fills the record's columns, on which the later steps depend: ITEM_TYPE, the
  // ORG_ figures, the offer dates and the unit cost. An unknown item therefore stops here.
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, &record));
  if (OK != kLogicTrue) return;
  Add_Inv_Item(item);
  // 8.
  grid.Set_asnum("P_UNITS_COL", Row_No, 1);
  // A line entered by hand becomes kind 0. A prize line of another kind gets its own kind back
  // from the copy in step 10.
  if (!Is_Item_Offer_Gift(Row_No)) grid.Set_astext("GIFT_TYPE", Row_No, "0");
  grid.Set_astext("ITEM_BP", Row_No, grid.Get_astext("ORG_ITEM_BP", Row_No));
  grid.Set_astext("ITEM_BV", Row_No, grid.Get_astext("ORG_ITEM_BV", Row_No));
  // 9.
  Set_OFFER_CALC_DATE();
  const std::string offer_date = Offer_Date();
  const std::string from = grid.Get_asdate("ITEM_OFFER_FROM_DATE", Row_No);
  const std::string to = grid.Get_asdate("ITEM_OFFER_TO_DATE", Row_No);
  // The dates are compared as text, which holds as long as both sides come in the same sortable
  // form. Both ends belong to the offer. Blank dates fail the test against a real date, so the
  // offer cells are loaded.
  if (!(from <= offer_date && offer_date <= to)) Load_Item_Offer_Cells(Row_No);
  // 10.
  if (copy && !item.empty()) {
    // The copy overwrites the whole row, old item and name included. The new name is therefore
    // kept aside and put back with the new item; kind, tag and links remain those of the prize.
    const std::string name = grid.Get_astext("ITEM_NAME", Row_No);
    grid.Fill_Row_From_Flds(Row_No, copy.get(), kLogicTrue);
    grid.Set_astext("ITEM_ID", Row_No, item);
    grid.Set_astext("ITEM_NAME", Row_No, name);
  }
  copy.reset();
  // 11.
  grid.Set_astext("ITEMSET_ROW_COL", Row_No, "");
  // 12. The same item of the same kind twice.
  if (F_Dont_Chek_Duplication != 3) {
    if (const int other = Find_Duplicate_Row(Row_No); other > 0) {
      OK = Execute_Error(kErr_Duplicated_Data);
      // The new row is emptied and the cursor goes to the line that already has the item, where
      // the quantity can be changed instead.
      grid.Clear_Row(Row_No);
      f_lines_stale = true;
      grid.Go_To_Row(grid.Col_Index_By_Id("ITEM_ID"), other);
      return;
    }
  }
  // 13. An item set, and a set offered on an invoice BP.
  if (Cell_Text("ITEM_TYPE", Row_No) == "2") {
    if (Is_Set_Offer_Row(Row_No)) {
      const std::string date = Get_Inv_Date();
      if (!(grid.Get_asdate("ITEM_OFFER_FROM_DATE", Row_No) <= date &&
            date <= grid.Get_asdate("ITEM_OFFER_TO_DATE", Row_No))) {
        OK = Execute_Error(kDS_Offer_Date_Outside_Inv);
        return;
      }
      // With a required BP of 200, ordinary lines of 180 and another set offer of 100, the sum is
      // 180 and the set is refused.
      if (BP_Without_Set_Offers() < Cell_Dec("ITEM_OFFER_INV_BP", Row_No)) {
        OK = Execute_Error(kDS_Inv_BP_Below_Offer_BP);
        return;
      }
    }
    // A component may be an item already on the invoice, so the duplicate search is off while the
    // components are written. The earlier value is put back, not "1", in case a caller had
    // switched it off already.
    const T_Logic check = F_Check_Duplicate;
    F_Check_Duplicate = kLogicFalse;
    OK = Fill_Set_Items(Row_No);
    F_Check_Duplicate = check;
  }
  // 14. Its price; an item whose master figures are out of range is refused.
  grid.Set_astext("ITEM_COST", Row_No, grid.Get_astext("ITEM_UNIT_COST", Row_No));
  Adjust_Item_Prices(Row_No);
  // Adjust_Item_Prices returns nothing, so the refusal is read from the flag left by the last
  // pricing of a row.
  if (f_row_refused) {
    OK = kLogicFalse;
    return;
  }
  Set_Row_State(Row_No);
  // 15.
  if (F_Dont_Chek_Duplication == 0) {
    // Only with the mark at 0, that is for an item entered directly. Lines written by code, and
    // prize lines, would otherwise bring prizes of their own.
    Add_Prize1_Row(Row_No);
    Add_Prize2_Row(Row_No);
  }
  // 16. A prize line whose item changed takes its quantities again.
  const int kind = Prize_Gift_Type(Row_No);
  if (kind <= 0) return;
  O_Column* st_qty = grid.get_column_by_id("ST_QTY");
  O_Column* qty = grid.get_column_by_id("QTY");
  if (kind == 5 || kind == 6) {
    if (Cell_Text("ITEM_ID", Row_No).empty()) {
      OK = Execute_Error(kSA_Item_Missing);
      return;
    }
    if (const int source = Find_Prize_Source_Row(Row_No); source > 0) {
      // The quantity validations leave early on an unchanged cell. Setting the old values to 0
      // makes the quantities count as new, so that the new item's stock and price are worked out.
      // For kinds 5 and 6 the sold line then supplies the quantities.
      st_qty->set_Old_Value_astext(Row_No, "0");
      qty->set_Old_Value_astext(Row_No, "0");
      if (kind == 5) Fill_Prize1_Qtys(source);
      else Fill_Prize2_Qtys(source);
    }
    return;
  }
  // Validating ST_QTY makes QTY follow the issued quantity. A choice gift with QTY 4 and ST_QTY 2
  // would come out with QTY 2, so for kind 152 the 4 is put back before QTY is validated.
  const std::string kept_qty = grid.Get_astext("QTY", Row_No);
  st_qty->set_Old_Value_astext(Row_No, "0");
  const O_Cell_Info* info = st_qty->Get_Cell_Info(Row_No);
  // A cell now at 0 takes the positive number still in its buffer, so the new item is tried with
  // that quantity instead of with none.
  if (info != nullptr && info->buffer_asnum() > 0 && Cell_Dec("ST_QTY", Row_No) == Decimal())
    grid.Set_asnum("ST_QTY", Row_No, info->buffer_asnum());
  // ST_QTY goes before QTY: its validation decides what can be issued, and the check on QTY
  // compares against that.
  grid.Valid_Cell("ST_QTY", Row_No);
  qty->set_Old_Value_astext(Row_No, "0");
  if (kind == 152) grid.Set_astext("QTY", Row_No, kept_qty);
  grid.Valid_Cell("QTY", Row_No);
}

void TD_E_ABS_INV::ITEM_IDvalid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr || f_grid == nullptr) return;
  Item_Filter_Facts facts;
  facts.in_calc_offer = F_In_Calc_Offer == kLogicTrue;
  facts.shipment_category = get_extra_value("SHIPMENT_CATEGORY");
  facts.on_sale = On_Sale();
  // The event passes the control and no row, so the filter is built for the row the cursor is on.
  const int row = f_grid->Current_Row();
  facts.gift_type = Cell_Kind(row);
  facts.search_filter = Cell_Text("SEARCH_FILTER", row);
  // The allowed category is read from the sold line, not from the prize line: kind 5 uses the
  // first prize's category column, the other kinds the second's.
  if (const int source = Find_Prize_Source_Row(row); source > 0) {
    facts.has_prize_source = true;
    facts.prize_category =
        Cell_Text(facts.gift_type == 5 ? "ITEM_PRIZE_DS_ITEM_CATEGORY" : "ITEM_PRIZE_DS_ITEM_CATEGORY2", source);
  }
  control->SetValid_Filter(Item_Valid_Filter(facts));
}

// The items a row may search: as the validation takes them, the prize
// category bound.
void TD_E_ABS_INV::ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr || f_grid == nullptr) return;
  // Unlike the validation, the search does not pass in_calc_offer, which stays at its default. A
  // change to the facts in one of these two handlers usually belongs in the other too, or the
  // search will offer items that entry refuses.
  Item_Filter_Facts facts;
  facts.shipment_category = get_extra_value("SHIPMENT_CATEGORY");
  facts.on_sale = On_Sale();
  const int row = f_grid->Current_Row();
  facts.gift_type = Cell_Kind(row);
  facts.search_filter = Cell_Text("SEARCH_FILTER", row);
  if (const int source = Find_Prize_Source_Row(row); source > 0) {
    facts.has_prize_source = true;
    facts.prize_category =
        Cell_Text(facts.gift_type == 5 ? "ITEM_PRIZE_DS_ITEM_CATEGORY" : "ITEM_PRIZE_DS_ITEM_CATEGORY2", source);
  }
  control->SetSQL_Where(Item_Search_Filter(facts, Query_Flds));
}

void TD_E_ABS_INV::ITEM_IDDblClick(O_Column*, int Row_No) {
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  if (!item.empty()) Show_Item_Qty_Form(GetOwner_Module_Id(), item, GetLanguage());
}

// ---------------------------------------------------------------------------
// Quantities

void TD_E_ABS_INV::ST_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  // Sets OK to "0" or leaves it alone, so a refusal from before is not lifted. The order test
  // applies on a sale; on a return such a line stays open.
  if (Prize_Gift_Type(Row_No) > 0 || Is_Set_Component(Row_No) == kLogicTrue || (On_Sale() && Is_Order_Row(Row_No)))
    OK = kLogicFalse;
}

void TD_E_ABS_INV::Qty_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  // Only "0" closes the cell; a blank EDIT_INV_QTY does not. ST_QTY_Valid writes "0" whenever the
  // issued quantity is accepted, which locks QTY until the box is ticked.
  if (Cell_Text("EDIT_INV_QTY", Row_No) == "0" || Prize_Gift_Type(Row_No) > 0 ||
      Is_Set_Component(Row_No) == kLogicTrue ||
      (On_Sale() && (Cell_Dec("ST_QTY", Row_No) == Decimal() || Is_Order_Row(Row_No))))
    OK = kLogicFalse;
}

void TD_E_ABS_INV::Edit_INV_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  const bool later = Cell_Text("CAN_DLV", Row_No) == "1" || Cell_Text("ITEM_TYPE", Row_No) == "2";
  if (!later || Prize_Gift_Type(Row_No) > 0 || Is_Set_Component(Row_No) == kLogicTrue ||
      (On_Sale() && Is_Order_Row(Row_No)))
    OK = kLogicFalse;
}

void TD_E_ABS_INV::ST_QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Running_State(foSave) == kLogicTrue || f_grid == nullptr) return;
  O_Grid& grid = *f_grid;
  // Written before the sort test, so a sort sets the pack units as well.
  grid.Set_asnum("P_UNITS_COL", Row_No, 1);
  if (F_Sort_Items == kLogicTrue) return;
  Decimal st, qty;
  if (!Cell_Dec("ST_QTY", Row_No, st)) {
    OK = Refuse_Row(kErr_Value_Out_Of_Range, Row_No);
    return;
  }
  // 1.
  if (st < Decimal()) {
    OK = Refuse_Row(kErr_Negative_Value, Row_No);
    return;
  }
  // 2. Passing over an unchanged cell changes nothing (a line to deliver
  // later keeps its invoiced quantity).
  Cell_Dec("QTY", Row_No, qty);
  // An unchanged cell still goes on when it exceeds the invoiced quantity: ST_QTY 5 with QTY 3
  // continues and QTY becomes 5, while ST_QTY 0 with QTY 5 stays as it is.
  if (Col->Is_Value_Changed(Row_No) != kLogicTrue && st <= qty) return;
  // 3.
  if (!Is_Item_Offer_Gift(Row_No)) F_Change_Flag = kLogicTrue;
  // 4.
  Decimal out;
  const int e = Check_ST_Qty(Row_No, out);
  const std::string entered = grid.Get_astext("ST_QTY", Row_No);
  if (e == 0) {
    // 5. The invoiced quantity follows the issued one.
    if (OK != kLogicTrue) return;
    grid.Set_astext("QTY", Row_No, entered);
    grid.Set_astext("EDIT_INV_QTY", Row_No, "0");
    if (O_Cell_Info* info = grid.get_column_by_id("EDIT_INV_QTY")->Get_Cell_Info(Row_No))
      info->SetCell_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
    Fill_Prize1_Qtys(Row_No);
    Fill_Prize2_Qtys(Row_No);
    // Writing QTY does not price the line; its validation does, along with the maximum check and
    // the offers. Its answer becomes the answer for ST_QTY.
    OK = grid.Valid_Cell("QTY", Row_No);
    return;
  }
  // 6. A line that may be delivered later is invoiced now, issued later.
  if (Cell_Text("CAN_DLV", Row_No) == "1" || Cell_Text("ITEM_TYPE", Row_No) == "2" || Cell_Kind(Row_No) == 11 ||
      Is_Gift_Row(Row_No) == kLogicTrue) {
    Fill_Prize1_Qtys(Row_No);
    Fill_Prize2_Qtys(Row_No);
    grid.Set_astext("QTY", Row_No, entered);
    // With 5 typed and 2 in the store, the line becomes QTY 5, ST_QTY 0: the 2 are not issued in
    // part. A set keeps its ST_QTY, as its stock is handled on its component lines.
    if (Cell_Text("ITEM_TYPE", Row_No) != "2") grid.Set_asnum("ST_QTY", Row_No, Dec2Num(out));
    grid.Set_astext("EDIT_INV_QTY", Row_No, "1");
    OK = grid.Valid_Cell("QTY", Row_No);
    return;
  }
  // 7. A shortage names the item, the store and what the store holds.
  if (e != kST_Not_Enough_Stock) {
    OK = Execute_Error(e);
    return;
  }
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  const std::string store = ctrl_text("STORE_ID");
  const std::string held = Dec2Text(Get_Item_Qty(Row_No));
  // The details are given twice, in Arabic converted to code page 1256 and in English. Only the
  // literals are converted; item, store and quantity are joined on as they are.
  OK = execute_extra_Error(e,
                           Utf8_To_Cp1256(" - الصنف ") + item + Utf8_To_Cp1256("، المخزن ") + store +
                               Utf8_To_Cp1256("، المتاح ") + held,
                           " - item " + item + ", store " + store + ", available " + held);
}

void TD_E_ABS_INV::Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Running_State(foSave) == kLogicTrue || f_grid == nullptr) return;
  f_grid->Set_asnum("P_UNITS_COL", Row_No, 1);
  if (F_Sort_Items == kLogicTrue) return;
  Decimal qty;
  if (!Cell_Dec("QTY", Row_No, qty)) {
    OK = Refuse_Row(kErr_Value_Out_Of_Range, Row_No);
    return;
  }
  // 1.
  if (qty < Decimal()) {
    OK = Refuse_Row(kErr_Negative_Value, Row_No);
    return;
  }
  const bool sale = On_Sale();
  // 2.
  if (param("DS_INV_MAX_QTY") == "1" && sale) OK = Execute_Error(Check_Max_Qty(Row_No));
  // 3. A non-stock line is only priced.
  if (Col->Is_Value_Changed(Row_No) != kLogicTrue || OK == kLogicFalse) return;
  // Such an item has no stock, so the comparison with ST_QTY, the set and prize steps and the rest
  // quantity are all passed over.
  if (Cell_Text("ITEM_TYPE", Row_No) == "1") {
    OK = Recalc_prices(Row_No);
    return;
  }
  // 4.
  if (!Is_Item_Offer_Gift(Row_No)) F_Change_Flag = kLogicTrue;
  // 5.
  if (const int e = Check_Invoiced_Qty(qty, Cell_Dec("ST_QTY", Row_No)); e != 0) {
    OK = Execute_Error(e);
    return;
  }
  // 6.
  if (Cell_Text("ITEM_TYPE", Row_No) == "2") Fill_Set_Qtys(Row_No, sale ? "O" : "I");
  // 7.
  OK = Recalc_prices(Row_No);
  // Gift lines do not start the retail packages, and neither does a line whose price was refused.
  if (OK == kLogicTrue && Cell_Text("IS_GIFT", Row_No) != "1") Apply_Retail_Bonus();
  // The rest quantity and the weights are refreshed even when the pricing was refused; the prize
  // steps after them need OK still "1".
  Set_Rest_Qty(Row_No);
  Calc_Credit_Weights();
  // 8.
  if (OK == kLogicTrue) OK = Fill_Prize1_Qty(Row_No);
  if (OK == kLogicTrue) OK = Fill_Prize2_Qty(Row_No);
  // 9. The offer lines go until the offers are computed again.
  if (OK == kLogicTrue && sale && Cell_Kind(Row_No) == 0) Remove_Offer_Rows(Cell_Text("ITEM_ID", Row_No));
}

// Pricing and rest quantity alone: no maximum, stock or prize step runs here. Those belong to
// Qty_Valid.
void TD_E_ABS_INV::QtyCellChange(O_Column*, int Row_No) {
  if (F_Sort_Items == kLogicTrue || Running_State(foSave) == kLogicTrue) return;
  Recalc_prices(Row_No);
  Set_Rest_Qty(Row_No);
}

// ---------------------------------------------------------------------------
// Kinds

void TD_E_ABS_INV::IS_Gift_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  // Ticking makes the line kind 2 and clearing it makes it kind 0, whatever kind it had before.
  // The validation of GIFT_TYPE that follows sets the row's state and price.
  f_grid->Set_astext("GIFT_TYPE", Row_No, Cell_Text("IS_GIFT", Row_No) == "1" ? "2" : "0");
  OK = f_grid->Valid_Cell("GIFT_TYPE", Row_No);
}

void TD_E_ABS_INV::GIFT_Type_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr || Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  Set_Row_State(Row_No);
  // Written back from the kind, so the two columns agree however the kind was changed. A set
  // component shows "1" even with kind 0.
  f_grid->Set_astext("IS_GIFT", Row_No, Is_Gift_Row(Row_No) == kLogicTrue ? "1" : "0");
  OK = Recalc_prices(Row_No);
}

void TD_E_ABS_INV::GIFT_TypeCellChange(O_Column*, int Row_No) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  Set_Row_State(Row_No);
  // State and mark only; the price is left to GIFT_Type_Valid.
  f_grid->Set_astext("IS_GIFT", Row_No, Is_Gift_Row(Row_No) == kLogicTrue ? "1" : "0");
}

void TD_E_ABS_INV::GIFT_TypeInit_Event(O_Value& Value) { Value.SetAsText("0"); }

T_Logic TD_E_ABS_INV::Valid_Dict_Cell(O_Column* Col, int Row_No) {
  return Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
}

void TD_E_ABS_INV::PRIZE_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Valid_Dict_Cell(Col, Row_No);
}
void TD_E_ABS_INV::DS_SALES_OFFER_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Valid_Dict_Cell(Col, Row_No);
}
void TD_E_ABS_INV::DS_SALES_PACKAGE_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Valid_Dict_Cell(Col, Row_No);
}
void TD_E_ABS_INV::DS_PRIZE_PACKAGE_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Valid_Dict_Cell(Col, Row_No);
}
// Checked during a sort as well, unlike the four columns above.
void TD_E_ABS_INV::DS_SALES_OFFER_ITEM_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  OK = Valid_Dict_Cell(Col, Row_No);
}

// ---------------------------------------------------------------------------
// Deletion

void TD_E_ABS_INV::Voucher_GridBefore_Delete_Row(int Row_No, O_Custom_Grid*, T_Logic& Ok) {
  Ok = Execute_Error(Check_Row_Delete(Row_No));
}

// A free line is not the user's to delete; a sold line takes what its item
// brought with it.
void TD_E_ABS_INV::Delete_Set_Items(int Row_No, O_Custom_Grid*, T_Logic& Ok) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  // The user's deletion is refused here, while the code takes such lines out with
  // Force_Delete_Row.
  if (Is_Free_Row(Row_No) == kLogicTrue) {
    Ok = kLogicFalse;
    return;
  }
  O_Column* item = f_grid->get_column_by_id("ITEM_ID");
  // The old value names the item whose set components, prizes and offers stand in the grid, even
  // if the cell has since been retyped.
  Ok = Remove_Item_Dependents(item->Get_Old_Value_astext(Row_No), Row_No);
  Calc_Credit_Weights();
}

// ---------------------------------------------------------------------------
// Screen

void TD_E_ABS_INV::TABLE_FILLEDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

void TD_E_ABS_INV::STOCK_INV_MODEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsNum(0);
}

void TD_E_ABS_INV::FormShow(QObject*) { disable_modify_delete(); }

void TD_E_ABS_INV::showEvent(QShowEvent* event) {
  // The base class shows the screen first, so that modify and delete are taken away after whatever
  // it sets up. This runs on each showing, not just the first.
  O_DEForm::showEvent(event);
  FormShow(this);
}

// The columns are used without a null test, so the grid must already hold every column named here.
// The lambdas keep a pointer to this screen, which must therefore live as long as the grid can
// raise events.
void TD_E_ABS_INV::Bind_Grid_Handlers(O_Grid* grid) {
  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_PreValid(c, r, ok); });
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  item->SetOnCellChange([this](O_Column*, int r) { ITEMIDCellChange_Row(r); });
  item->Setvalid_Filter_Event([this](O_PreControl* s) { ITEM_IDvalid_Filter_Event(s); });
  item->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { ITEM_IDSearch_Query_Filter_Event(s, flds); });
  item->SetOnDblClick([this](O_Column* c, int r) { ITEM_IDDblClick(c, r); });
  O_Column* st_qty = grid->get_column_by_id("ST_QTY");
  st_qty->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { ST_QTY_PreValid(c, r, ok); });
  st_qty->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ST_QTY_Valid(c, r, ok); });
  st_qty->SetAfter_Select_Search([this](O_Column* c, int r) { DS_PRIZE_ROW_IDCellChange(c, r); });
  O_Column* qty = grid->get_column_by_id("QTY");
  qty->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Qty_PreValid(c, r, ok); });
  // Called through this, so a derived screen that overrides Qty_Valid gets the event without
  // binding it again.
  qty->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Qty_Valid(c, r, ok); });
  qty->SetOnCellChange([this](O_Column* c, int r) { QtyCellChange(c, r); });
  grid->get_column_by_id("EDIT_INV_QTY")
      ->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Edit_INV_QTY_PreValid(c, r, ok); });
  grid->get_column_by_id("IS_GIFT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { IS_Gift_Valid(c, r, ok); });
  O_Column* kind = grid->get_column_by_id("GIFT_TYPE");
  kind->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { GIFT_Type_Valid(c, r, ok); });
  kind->SetOnCellChange([this](O_Column* c, int r) { GIFT_TypeCellChange(c, r); });
  kind->SetInit_Event([this](O_Value& v) { GIFT_TypeInit_Event(v); });
  grid->get_column_by_id("DS_PRIZE_ROW_ID")->SetOnCellChange([this](O_Column* c, int r) {
    DS_PRIZE_ROW_IDCellChange(c, r);
  });
  // Two steps on a deletion: the first refuses a row with a quantity and no item, the second
  // refuses free lines and removes the dependents of a sold one.
  grid->SetBefore_Delete_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { Voucher_GridBefore_Delete_Row(r, g, ok); });
  grid->SetOn_Delete_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { Delete_Set_Items(r, g, ok); });
}

}  // namespace vdo
