// The program steps of the offers run on the invoice screen: the
// new-distributor, activation, inactive-distributor and selected-items
// offers of the program list, the program choice, and the bag line; and the
// buttons that remove program or activation lines, show a distributor's
// program gifts and change a program gift. What each step gives is decided
// by distribution/invoices/program_steps.h; here the grid is read into its
// input and its nodes are written as lines through the cells' own checks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "core/code_list.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_offer_list.h"
#include "distribution/invoices/program_steps.h"
#include "distribution/screens/invoices/choose_program_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/program_items_forms.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace inv_programs_form_impl {

// Apply_Programs takes the kinds of its lines from Program_Gift_Lines, not from this constant; the
// constant only serves the remove button, which picks lines to delete by comparing it with
// Cell_Kind.
constexpr int kProgram_Line_Kind = 8;
// Add_Activation_Gifts writes its lines with this kind and Remove_ACtivation_Items_BtnClick finds
// them by it, so both must keep using the same value.
constexpr int kActivation_Line_Kind = 11;
// While code writes its lines the duplicate rule and the item-offer prizes
// of the row being filled are off.
constexpr int kCode_Fills_Rows = 3;

// A null control is skipped, so the steps also run on a screen that lacks the total's field.
void set_number(O_Control* control, Decimal value) {
  if (control != nullptr) control->SetAsNum(Dec2Num(value));
}

bool confirmed(T_Language language) {
  return Confirm_Message(language, Utf8_To_Cp1256("هل أنت متأكد"), "Are you sure") == kLogicTrue;
}

}  // namespace inv_programs_form_impl

using namespace inv_programs_form_impl;

// ---------------------------------------------------------------------------
// The facts and the add pattern

bool TD_E_ABS_INV::Is_Brand_Distr() {
  // An empty distributor or missing parameters give false, so such an invoice goes through the
  // gift steps like an ordinary one.
  const std::string distr = ctrl_text("DISTR_ID");
  TC_SA_Params* params = Get_Ds_Params();
  return !distr.empty() && params != nullptr && params->is_trellan_distr(distr);
}

// The facts are read from the controls at each call, so a step that runs later sees the totals as
// they are then. A screen without JOIN_DATE leaves join_date at its default. For a saved invoice
// loaded with 100 points and now showing 160, invoice_bp is 160 and loaded_bp is 100, which leaves
// 60 new points; a new invoice leaves loaded_bp at its default.
Program_Step_Invoice TD_E_ABS_INV::Program_Step_Facts() {
  Program_Step_Invoice facts;
  facts.session_id = Getsession_id();
  facts.loc_id = ctrl_text("LOC_ID");
  facts.distr_id = ctrl_text("DISTR_ID");
  facts.doc_id = ctrl_text("DOC_ID");
  if (O_Control* join = ctrl("JOIN_DATE")) facts.join_date = join->GetAsDate();
  facts.offer_date = Offer_Date();
  facts.invoice_bp = Ctrl_Dec("TOTAL_BP");
  facts.personal_bp = Ctrl_Dec("PERSONAL_BP");
  // The points the invoice held when it was loaded: only those it adds now
  // earn more.
  if (RecExist() == kLogicTrue)
    if (O_Control* total = ctrl("TOTAL_BP"); total != nullptr && total->GetSwap_Val() != nullptr)
      Num2Dec(total->GetSwap_Val()->AsNum(), facts.loaded_bp);
  facts.brand = Is_Brand_Distr();
  return facts;
}

// Writes one gift into the empty last row and returns its row number, or 0 when the row was
// dropped. Callers set F_Dont_Chek_Duplication to kCode_Fills_Rows beforehand and put it back
// afterwards. The order of the cell writes matters, because the Valid_Cell calls in between see
// whatever the row holds at that moment. The written row stays last; the next call, or the caller,
// adds the empty one after it.
int TD_E_ABS_INV::Write_Program_Line(const Offer_Gift_Line& line, Gift_Delivery delivery) {
  Ensure_Empty_Last_Row();
  O_Grid& grid = *f_grid;
  const int row = grid.Row_Count();
  const std::string kind = std::to_string(line.kind);
  const std::string qty = Dec2Text(line.qty);
  // The kind goes in first so that the item's checks see a gift line.
  grid.Set_astext("GIFT_TYPE", row, kind);
  grid.Set_astext("ITEM_ID", row, line.item);
  grid.Valid_Cell("ITEM_ID", row);
  Add_Inv_Item(line.item);
  if (delivery == Gift_Delivery::later_when_short) grid.Set_astext("CAN_DLV", row, "1");
  // Written a second time so that the line ends with this kind whatever the item's check and
  // Add_Inv_Item left in the cell, and only then validated.
  grid.Set_astext("GIFT_TYPE", row, kind);
  grid.Valid_Cell("GIFT_TYPE", row);
  grid.Set_astext("DS_PRIZE_ROW_ID", row, line.tag);
  // Set after the GIFT_TYPE check, so the ST_QTY check below runs with this value. With
  // later_when_short it is already set before the kind is validated, and with as_grid_decides this
  // method leaves the cell alone.
  if (delivery == Gift_Delivery::from_stock_only) grid.Set_astext("CAN_DLV", row, "1");
  grid.Set_astext("ST_QTY", row, qty);
  grid.Set_astext("QTY", row, qty);
  grid.Valid_Cell("ST_QTY", row);
  // The ST_QTY check may lower the quantity. For a gift of 2 cut to 1 the line stays with 1; cut
  // to 0, a from_stock_only line is deleted and an empty last row restored. The other delivery
  // modes keep the line even at zero.
  if (delivery == Gift_Delivery::from_stock_only && Cell_Dec("ST_QTY", row).Is_Zero()) {
    grid.Force_Delete_Row(row);
    Ensure_Empty_Last_Row();
    return 0;
  }
  Set_Row_State(row);
  return row;
}

// Each node carries the item in code, the quantity in Balance and the offer's tag in Extra_Data. A
// node without an item, or whose balance does not convert to a decimal, is passed over and the
// rest still go in. The duplicate flag is put back to the value found, not to 0, so the method can
// run inside code that has already set it.
void TD_E_ABS_INV::Add_Gift_Nodes(const O_Code_Balance_List& nodes, int kind, Gift_Delivery delivery) {
  if (f_grid == nullptr) return;
  const int saved = F_Dont_Chek_Duplication;
  F_Dont_Chek_Duplication = kCode_Fills_Rows;
  for (int i = 0; i < nodes.count(); ++i) {
    const O_Code_Balance* node = nodes.Get_Item(i);
    const std::string item = Trim_Text(node->code);
    if (Is_Null_Value(item)) continue;
    Offer_Gift_Line line;
    line.item = item;
    line.kind = kind;
    line.tag = node->Extra_Data;
    if (Num2Dec(node->Balance, line.qty) != 0) continue;
    Write_Program_Line(line, delivery);
  }
  Ensure_Empty_Last_Row();
  F_Dont_Chek_Duplication = saved;
}

// ---------------------------------------------------------------------------
// The steps

void TD_E_ABS_INV::Add_Program_Gifts(int kind) {
  if (f_grid == nullptr || !F_DS_Offer_Program_List) return;
  const Program_Step_Invoice facts = Program_Step_Facts();
  if (facts.brand) return;
  O_Code_Balance_List nodes;
  Collect_Program_Gifts(kind, *F_DS_Offer_Program_List, facts, nodes);
  // The kind has two meanings here: Collect_Program_Gifts takes the offer's kind, while the grid
  // needs the line kind that Program_Kind_Gift_Type gives for it.
  Add_Gift_Nodes(nodes, Program_Kind_Gift_Type(kind), Gift_Delivery::from_stock_only);
}

// The total is cleared before any of the exits, so a brand distributor or a run that yields no
// lines does not keep the points of an earlier run. The list used here, F_DS_program_Offer_List,
// is a different member from the F_DS_Offer_Program_List of the other steps, and is created on
// first use.
void TD_E_ABS_INV::Apply_Programs() {
  set_number(ctrl("TOTAL_PROGRAMS_BP"), Decimal());
  if (f_grid == nullptr || Is_Brand_Distr() || internal_process() == kLogicTrue) return;
  if (!F_DS_program_Offer_List) F_DS_program_Offer_List = std::make_unique<C_DS_Program_Offer_List>();
  const Program_Step_Invoice facts = Program_Step_Facts();
  // With two or more whole-invoice offers to choose from, the choice
  // offers them too (the BP-offer step left them out).
  const C_DS_Offer_BP_List* offers = nullptr;
  // The test passes from three entries on, so it reckons with one entry besides the two offers.
  // Otherwise offers stays null and the choice gets program offers only.
  if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control("INV_OFFER")); combo != nullptr && combo->Items_Count() > 2)
    offers = F_DS_Offer_BP_List.get();
  O_Data_Table gift_items;
  Get_Program_Gift_Items(facts.session_id, *F_DS_program_Offer_List, offers, GetLanguage(), facts.loc_id,
                         facts.distr_id, facts.join_date, facts.offer_date, facts.invoice_bp, internal_process(),
                         gift_items, Get_Ds_Params());
  std::vector<Offer_Gift_Line> lines;
  const Decimal points = Program_Gift_Lines(gift_items, lines);
  // Leaves before the duplicate flag is touched, so there is nothing to restore on this path.
  if (lines.empty()) return;
  const int saved = F_Dont_Chek_Duplication;
  F_Dont_Chek_Duplication = kCode_Fills_Rows;
  for (const Offer_Gift_Line& line : lines) Write_Program_Line(line, Gift_Delivery::as_grid_decides);
  set_number(ctrl("TOTAL_PROGRAMS_BP"), points);
  const int current = f_grid->Current_Row();
  const int last = f_grid->Row_Count();
  // Write_Program_Line leaves a filled row at the bottom. The empty row is added, and the cursor
  // moved to it, only when the cursor stands on a row that is not active; max keeps a negative
  // column from reaching Go_To_Row.
  if (current >= 1 && f_grid->Get_Active_Row(current) != kLogicTrue && f_grid->Empty_Row(last) != kLogicTrue) {
    f_grid->Add_Empty_Row();
    f_grid->Go_To_Row(std::max(f_grid->Current_Col(), 0), f_grid->Row_Count());
  }
  F_Dont_Chek_Duplication = saved;
}

void TD_E_ABS_INV::Add_Activation_Gifts() {
  if (f_grid == nullptr || !F_DS_Offer_Program_List) return;
  if (param("DS_ACTIVATION_PROG_CHOOSE_ITEM") == "1") return;
  const Program_Step_Invoice facts = Program_Step_Facts();
  if (facts.brand) return;
  O_Code_Balance_List nodes;
  // The call does two things: it fills nodes and returns the points for the total. It must
  // therefore come before Add_Gift_Nodes.
  set_number(ctrl("TOTAL_ACTIVATION_BP"), Collect_Activation_Gifts(*F_DS_Offer_Program_List, facts, nodes));
  Add_Gift_Nodes(nodes, kActivation_Line_Kind, Gift_Delivery::as_grid_decides);
  // The new grid rows are synced before the activation amount is worked out from them.
  Sync_Lines();
  Calc_Activation_Amount();
}

void TD_E_ABS_INV::Add_Reactivation_Gifts() {
  if (f_grid == nullptr || !F_DS_Offer_Program_List) return;
  const Program_Step_Invoice facts = Program_Step_Facts();
  if (facts.brand) return;
  O_Code_Balance_List nodes;
  Collect_Reactivation_Gifts(*F_DS_Offer_Program_List, facts, param("DS_INACTIVE_PROGRAM_FROM_DATE"),
                             param("DS_INACTIVE_PROGRAM_TO_DATE"), nodes);
  // With later_when_short a gift stays on the invoice even when its issued quantity comes out as
  // zero, unlike the gifts of Add_Program_Gifts.
  Add_Gift_Nodes(nodes, Program_Kind_Gift_Type(kOffer_Kind_Inactive_Distr), Gift_Delivery::later_when_short);
}

int TD_E_ABS_INV::Selected_Items_BP(const TStrings& items) {
  // The vdo:: prefix is needed: inside the class the plain name finds this one-argument member and
  // hides the free function.
  return vdo::Selected_Items_BP(items, Offer_Run_Snapshot().lines);
}

void TD_E_ABS_INV::Add_Selected_Items_Gifts() {
  if (f_grid == nullptr || !F_DS_Offer_Program_List) return;
  const Program_Step_Invoice facts = Program_Step_Facts();
  if (facts.brand) return;
  O_Code_Balance_List nodes;
  Collect_Selected_Items_Gifts(*F_DS_Offer_Program_List, Offer_Run_Snapshot().lines, facts, nodes);
  Add_Gift_Nodes(nodes, Program_Kind_Gift_Type(kOffer_Kind_Selected_Items), Gift_Delivery::as_grid_decides);
}

// The old bag line goes first, so repeated runs do not pile up bags and its own points are not
// counted. It is removed even when no new one follows, as for a credit invoice with
// DS_NO_BAG_WITH_SHIPMENT set to 1.
void TD_E_ABS_INV::Add_Bag_Item() {
  if (f_grid == nullptr) return;
  Delete_Bag_Item();
  const std::string bag = param("DS_BAG_ITEM");
  if (Is_Null_Value(bag)) return;
  if (Inv_Type() == "CR" && param("DS_NO_BAG_WITH_SHIPMENT") == "1") return;
  Decimal per_bag;
  if (Text2Dec(param("DS_BAG_BP"), per_bag) != 0) per_bag = Decimal();
  // The issued points in decimals: points that add up to a whole number of
  // bags give exactly that many.
  Sync_Lines();
  Show_Figures();
  Dec_Sum points;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    Decimal product;
    // Points come from the issued quantity, not from QTY: rows of 2 x 20 and 3 x 20 add up to 100,
    // which at 50 points a bag makes 2 bags. A row whose product fails to compute adds nothing.
    if (Dec_Mul(Cell_Dec("ST_QTY", row), Cell_Dec("ITEM_BP", row), Decimal::kScale, product) == 0) points.Add(product);
  }
  const Decimal bags = Bag_Count(points.Total(), per_bag);
  if (bags.Is_Zero()) return;
  Ensure_Empty_Last_Row();
  O_Grid& grid = *f_grid;
  const int row = grid.Row_Count();
  const std::string qty = Dec2Text(bags);
  grid.Set_astext("GIFT_TYPE", row, std::to_string(kBag_Line_Kind));
  grid.Set_astext("ITEM_ID", row, bag);
  grid.Valid_Cell("ITEM_ID", row);
  Add_Inv_Item(bag);
  F_Dont_Chek_Duplication = 0;
  grid.Set_astext("GIFT_TYPE", row, std::to_string(kBag_Line_Kind));
  grid.Valid_Cell("GIFT_TYPE", row);
  grid.Set_astext("ST_QTY", row, qty);
  grid.Set_astext("QTY", row, qty);
  // ST_QTY is not validated here, so the prices are recalculated by a direct call.
  Recalc_prices(row);
  Set_Row_State(row);
}

// ---------------------------------------------------------------------------
// The buttons

void TD_E_ABS_INV::Remove_Program_Items_BtnClick() {
  if (f_grid == nullptr || !confirmed(GetLanguage())) return;
  set_number(ctrl("TOTAL_PROGRAMS_BP"), Decimal());
  const int remembered = f_grid->Current_Row();
  // Guarantees that the last row is the empty one, which the loop below skips by starting one row
  // higher. It walks upwards because a deletion shifts only the rows beneath, and those have been
  // checked already.
  Ensure_Empty_Last_Row();
  // Slice-offer lines share kind 8 and stay.
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row)
    if (Cell_Kind(row) == kProgram_Line_Kind && !Cell_Text("DS_PRIZE_ROW_ID", row).starts_with("SLC"))
      f_grid->Force_Delete_Row(row);
  f_grid->update();
  // If the deletions left fewer rows than the remembered position, the cursor goes to the last
  // row.
  if (f_grid->Row_Count() < remembered) f_grid->Go_To_Row(f_grid->Col_Index_By_Id("ITEM_ID"), f_grid->Row_Count());
  Sync_Lines();
  Show_Figures();
}

void TD_E_ABS_INV::Remove_ACtivation_Items_BtnClick() {
  if (f_grid == nullptr || !confirmed(GetLanguage())) return;
  set_number(ctrl("TOTAL_ACTIVATION_BP"), Decimal());
  set_number(ctrl("TOTAL_ACTIVATION_AMOUNT"), Decimal());
  const int remembered = f_grid->Current_Row();
  Ensure_Empty_Last_Row();
  for (int row = f_grid->Row_Count(); row >= 1; --row)
    if (Cell_Kind(row) == kActivation_Line_Kind) f_grid->Force_Delete_Row(row);
  f_grid->update();
  if (f_grid->Row_Count() < remembered) f_grid->Go_To_Row(f_grid->Col_Index_By_Id("ITEM_ID"), f_grid->Row_Count());
  Sync_Lines();
  Show_Figures();
  Calc_Inv_Totals();
}

void TD_E_ABS_INV::SHOW_PROGRAM_BTNClick() {
  O_Control* date = ctrl("DOC_DATE");
  // Without a DOC_DATE control an empty date is passed on.
  Show_Program_Items(Getsession_id(), ctrl_text("DISTR_ID"), date != nullptr ? date->GetAsDate() : std::string(),
                     GetLanguage());
}

void TD_E_ABS_INV::Change_Program_BtnClick() {
  if (f_grid == nullptr || Is_Brand_Distr()) return;
  // Two cases need loading: with no list yet, Load_Offers runs, while a list that exists but is
  // empty is filled by itself. If either load fails, the error is shown and the change does not
  // start.
  if (!F_DS_Offer_Program_List) {
    if (const int rc = Load_Offers(); rc != 0) {
      Execute_Error(rc);
      return;
    }
  } else if (F_DS_Offer_Program_List->Count() == 0) {
    if (const int rc = Load_Offer_Program_List(Getsession_id(), Offer_Date(), *F_DS_Offer_Program_List, Get_Ds_Params());
        rc != 0) {
      Execute_Error(rc);
      return;
    }
  }
  // The list is passed as a plain pointer; the form keeps ownership of it.
  Change_Program_Items(Getsession_id(), ctrl_text("STORE_ID"), f_grid, F_DS_Offer_Program_List.get(), GetLanguage());
}

}  // namespace vdo
