// The offers run of the invoice screen: the offer date and the offers
// valid on it, the offers button and its checks, the steps that write the
// gift lines, the removal of the automatic lines, and the buttons of the
// invoice-change mode. The decisions are the plain functions of
// distribution/invoices/inv_offers_run.h; here the grid is read into their
// input and their lines are written through the cells' own checks.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/dialogs/error_dlg.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "core/timers.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_month_offer_check.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/offer_slice.h"
#include "distribution/invoices/ret_offers_bp.h"
#include "distribution/invoices/shower_limits.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/shower_grids.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace inv_offers_form_impl {

// The kinds of the automatic lines, in the order they are removed.
// The bag line (9) goes last, through Delete_Bag_Item.
const std::vector<std::vector<int>> kAutomatic_Kinds = {{7}, {8}, {14}, {151, 152}, {11}, {12}, {13}};

// A date counts as real when it holds at least one digit from 1 to 9, so an empty text or one of
// zeros and separators, such as 00/00/0000, does not.
bool real_offer_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

}  // namespace inv_offers_form_impl

using namespace inv_offers_form_impl;

// The buttons are found by walking the form's children, so they must exist before this runs; an id
// that no button carries is passed over. The comparison is exact, capitals included.
void TD_E_ABS_INV::Bind_Offer_Buttons() {
  for (QObject* child : findChildren<QObject*>()) {
    auto* button = dynamic_cast<O_UserBtn*>(child);
    if (button == nullptr) continue;
    const std::string id = button->Btn_Id();
    if (id == "Offer_BP_Btn") button->SetOnClick([this](QObject*) { Offer_BP_BtnClick(); });
    if (id == "Offer_for_item_Btn") button->SetOnClick([this](QObject*) { Offer_for_item_BtnClick(); });
    if (id == "Change_OK_Btn") button->SetOnClick([this](QObject*) { Change_OK_BtnClick(); });
    if (id == "Change_Cancel_Btn") button->SetOnClick([this](QObject*) { Change_Cancel_BtnClick(); });
    if (id == "Remove_Program_Items_Btn") button->SetOnClick([this](QObject*) { Remove_Program_Items_BtnClick(); });
    if (id == "Remove_ACtivation_Items_Btn")
      button->SetOnClick([this](QObject*) { Remove_ACtivation_Items_BtnClick(); });
    if (id == "SHOW_PROGRAM_BTN") button->SetOnClick([this](QObject*) { SHOW_PROGRAM_BTNClick(); });
    if (id == "Change_Program_Btn") button->SetOnClick([this](QObject*) { Change_Program_BtnClick(); });
  }
  // The filter is set when the list loads rather than here, because it holds the invoice date of
  // that moment.
  if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control("INV_OFFER")))
    combo->SetLoad_Data_Event([this](O_PreComboBox* sender) { INV_OFFERLoad_Data_Event(sender); });
}

// ---------------------------------------------------------------------------
// The offer date and the offers valid on it

// Outside the invoice-change mode the offer date follows the invoice's.
void TD_E_ABS_INV::Set_OFFER_CALC_DATE() {
  if (IS_CHANGE_Inv == kLogicTrue) return;
  O_Control* offer = ctrl("OFFER_CALC_DATE");
  O_Control* date = ctrl("DOC_DATE");
  if (offer != nullptr && date != nullptr) offer->SetAsDate(date->AsDate());
}

// Returns 0 both after a good load and when there was nothing to do, so 0 does not prove that the
// lists exist. The steps that read them test the pointers first.
int TD_E_ABS_INV::Load_Offers() {
  Set_OFFER_CALC_DATE();
  const std::string date = Offer_Date();
  if (!real_offer_date(date)) return 0;
  // The date of the last complete load is the key of this cache: a second run on the same date
  // reads nothing and works on the lists already in memory.
  if (date == F_Last_Offer_Load_date) return 0;
  if (!F_DS_Offer_for_item_list) F_DS_Offer_for_item_list = std::make_unique<C_DS_Offer_for_item_List>();
  if (!F_DS_Offer_BP_List) F_DS_Offer_BP_List = std::make_unique<C_DS_Offer_BP_List>();
  if (!F_DS_Offer_Slice_List) F_DS_Offer_Slice_List = std::make_unique<C_DS_Offer_Slice_List>();
  if (!F_DS_Offer_Program_List) F_DS_Offer_Program_List = std::make_unique<C_DS_Offer_BP_List>();
  const std::string session = Getsession_id();
  // The loads form a chain in which the first failure skips the rest, and its code is the one
  // returned.
  int rc = Load_Offer_For_Item_List(session, date, *F_DS_Offer_for_item_list);
  if (rc == 0) rc = Load_Offer_BP_List(session, date, *F_DS_Offer_BP_List, Get_Ds_Params());
  if (rc == 0) rc = Load_Offer_Slice_List(session, date, *F_DS_Offer_Slice_List);
  const std::string distr = ctrl_text("DISTR_ID");
  TC_SA_Params* params = Get_Ds_Params();
  // For a distributor that is_trellan_distr accepts, the program offers are not read; the list
  // object has been created all the same, so its pointer can be used.
  const bool brand = !distr.empty() && params != nullptr && params->is_trellan_distr(distr);
  if (rc == 0 && !brand) rc = Load_Offer_Program_List(session, date, *F_DS_Offer_Program_List, params);
  // A list that failed to load is read again at the next run.
  F_Last_Offer_Load_date = rc == 0 ? date : std::string();
  return rc;
}

// The whole-invoice offers of kind 0 valid on the invoice's date.
void TD_E_ABS_INV::INV_OFFERLoad_Data_Event(O_PreComboBox* Sender) {
  auto* combo = dynamic_cast<O_DB_ComboBox*>(Sender);
  if (combo == nullptr) return;
  // The date goes into the filter text twice, as a quoted literal. Both bounds are inclusive, so
  // an offer is listed on its first and on its last day.
  const std::string date = Sql_Literal(Get_Inv_Date());
  combo->SetLoad_Filter("(FOR_ALL_INV=" + Sql_Literal("1") + ") and (FOR_PROGRAMS=" + Sql_Literal("0") +
                        ") and (FROM_DATE <=" + date + " and TO_DATE >=" + date + ")");
}

// ---------------------------------------------------------------------------
// The checks that stop the button before any change

bool TD_E_ABS_INV::Has_Set_Offer_Rows() {
  if (f_grid == nullptr) return false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Is_Set_Offer_Row(row)) return true;
  return false;
}

// Each set-offer line is measured on its own against the points of the rest of the invoice; the
// requirements are not added up. With 100 points elsewhere, a line asking for 100 passes and one
// asking for 120 fails. The error is returned, not shown, so the caller has to show it.
int TD_E_ABS_INV::Check_Set_Offer_BP() {
  if (f_grid == nullptr) return 0;
  const Decimal other = BP_Without_Set_Offers();
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Is_Set_Offer_Row(row) && Cell_Dec("ITEM_OFFER_INV_BP", row) > other) return kDS_Inv_BP_Below_Offer_BP;
  return 0;
}

// Goes through all sold lines instead of stopping at the first failure, so that one message can
// list each item that falls short. The message is shown here; callers just stop on a non-zero
// result.
int TD_E_ABS_INV::Check_Min_BP_Items() {
  if (f_grid == nullptr) return 0;
  Sync_Lines();
  int result = 0;
  TStringList failed;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue || Cell_Kind(row) != 0) continue;
    // An item with no minimum, or a minimum of zero, has nothing to check.
    if (!(Cell_Dec("UNIT_MIN_BP", row) > Decimal())) continue;
    if (const int rc = Check_Item_Min_BP(row); rc != 0) {
      failed.push_back(Cell_Text("ITEM_ID", row) + " -- " + Dec2Text(Cell_Dec("UNIT_MIN_BP", row)));
      // With several failing lines the code of the last one is returned, while the list keeps them
      // all.
      result = rc;
    }
  }
  // In the hidden state the message is left out, but the failure is still returned.
  if (result != 0 && !in_hidden_state())
    Show_Message_List(GetLanguage(), Utf8_To_Cp1256("أصناف لم تتخط الحد الأدنى من النقاط"), "Items have no min BP",
                      failed);
  return result;
}

void TD_E_ABS_INV::Shower_Items_From_Grid(O_Data_Table& table) {
  if (f_grid == nullptr) return Init_Shower_Table(table);
  // The vdo:: prefix picks the free function; without it the name would find this method, which
  // hides it.
  vdo::Shower_Items_From_Grid(false, *f_grid, table);
}

void TD_E_ABS_INV::Merge_Shower_Items_From_Grid(O_Data_Table& into) {
  if (f_grid != nullptr) vdo::Merge_Shower_Items_From_Grid(*f_grid, into);
}

int TD_E_ABS_INV::Run_Shower_Check() {
  if (f_grid == nullptr) return 0;
  const std::string type = Inv_Type();
  // The check is given the sale type that matches a return: RD is checked as CR and RC as CA.
  // Other types pass unchanged, and the second argument tells the check that this is not a sale.
  const std::string sale_type = type == "RD" ? "CR" : type == "RC" ? "CA" : type;
  const int rc = Check_Inv_Shower(Getsession_id(), !On_Sale(), sale_type, Get_Inv_Id(), Get_Inv_Date(), *f_grid,
                                  Get_Ds_Params());
  // The limit's figures were shown by the check; its number follows.
  if (rc != 0) Execute_Error(rc);
  return rc;
}

// ---------------------------------------------------------------------------
// Removing the automatic lines

void TD_E_ABS_INV::Remove_Gift_Rows(const std::vector<int>& kinds) {
  if (f_grid == nullptr) return;
  // With a blank row at the end, the loop can start one above it and still reach every filled row.
  Ensure_Empty_Last_Row();
  // Rows go from the bottom up because a deletion moves the rows below it. After row 5 is deleted
  // the old row 6 becomes row 5, but it has been looked at already; counting upwards would skip
  // it.
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row) {
    if (std::find(kinds.begin(), kinds.end(), Cell_Kind(row)) == kinds.end()) continue;
    // A row that Check_Row_Delete refuses stays in the grid without a message, so a caller can't
    // assume that all lines of these kinds are gone.
    if (Check_Row_Delete(row) == 0) f_grid->Force_Delete_Row(row);
  }
  // The activation amount is worked out again whenever kind 11 was asked for, even if no such row
  // was found.
  if (std::find(kinds.begin(), kinds.end(), 11) != kinds.end()) Calc_Activation_Amount();
}

void TD_E_ABS_INV::Delete_Bag_Item() { Remove_Gift_Rows({kBag_Line_Kind}); }

void TD_E_ABS_INV::Remove_Orphan_Rows() {
  if (f_grid == nullptr) return;
  Ensure_Empty_Last_Row();
  // Looks for a sold line, kind 0, whose link column names the value. An empty value finds no
  // source, otherwise it would match any sold line whose link is blank.
  const auto has_sold_source = [&](const char* link, const std::string& value) {
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      if (Cell_Kind(row) == 0 && Cell_Text(link, row) == value && !value.empty()) return true;
    return false;
  };
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row) {
    const int kind = Cell_Kind(row);
    const std::string item = Cell_Text("ITEM_ID", row);
    // A line with no quantity or no item goes whatever its kind, sold lines included. This is why
    // the sweep must not run while a line is still being typed.
    bool orphan = Cell_Dec("QTY", row).Is_Zero() || Is_Null_Value(item);
    // A prize named by category is linked from its sold line by the
    // category, not by the item the customer took from it.
    const std::string link_value = kind == 5 || kind == 6 ? Cell_Text("DS_ITEM_CATEGORY", row) : item;
    // Kinds 3 and 5 hang on the sold line's OFFER_ITEM_ID, kinds 4 and 6 on its OFFER_ITEM_ID2. A
    // kind 3 line for item G stays as long as some sold line has G in OFFER_ITEM_ID. Lines of
    // other kinds have no such link and are kept here.
    if (!orphan && (kind == 3 || kind == 5)) orphan = !has_sold_source("OFFER_ITEM_ID", link_value);
    if (!orphan && (kind == 4 || kind == 6)) orphan = !has_sold_source("OFFER_ITEM_ID2", link_value);
    // Unlike Remove_Gift_Rows, this does not ask Check_Row_Delete, so an orphan can't be held
    // back.
    if (orphan) f_grid->Force_Delete_Row(row);
  }
  Sync_Lines();
  Show_Figures();
}

// With an item (a sold line changed in the grid) only the automatic lines
// go: the line being edited may still have no quantity, and the row being
// deleted must keep its place. The run (no item) also sweeps the orphans.
void TD_E_ABS_INV::Remove_Offer_Rows(const std::string& item_id) {
  if (f_grid == nullptr) return;
  for (const std::vector<int>& kinds : kAutomatic_Kinds) Remove_Gift_Rows(kinds);
  Delete_Bag_Item();
  if (Trim_Text(item_id).empty()) Remove_Orphan_Rows();
  f_grid->update();
  // A negative current column is raised to 0, so that Go_To_Row gets a real column.
  const int column = std::max(f_grid->Current_Col(), 0);
  const std::string item = Trim_Text(item_id);
  // A sold line changed in the grid is the line the cursor is on already;
  // after the run the cursor leaves a line that went.
  if (item.empty() && Cell_Kind(f_grid->Current_Row()) != 0) {
    // Searches upwards for the last sold line that has an item; if there is none the cursor stays
    // where it is.
    for (int row = f_grid->Row_Count(); row >= 1; --row)
      if (!Cell_Text("ITEM_ID", row).empty() && Cell_Kind(row) == 0) {
        f_grid->Go_To_Row(column, row);
        break;
      }
  }
}

// ---------------------------------------------------------------------------
// The steps

Offer_Run_Input TD_E_ABS_INV::Offer_Run_Snapshot() {
  Offer_Run_Input in;
  if (f_grid != nullptr)
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      // Blank rows are left out, so a position in the snapshot's lines is not a grid row number
      // and must not be used as one.
      if (f_grid->Empty_Row(row) == kLogicTrue) continue;
      Offer_Run_Line line;
      line.item = Cell_Text("ITEM_ID", row);
      line.kind = Cell_Kind(row);
      line.qty = Cell_Dec("QTY", row);
      line.total_item_bp = Cell_Dec("TOTAL_ITEM_BP", row);
      line.classify = {Cell_Text("DS_ITEM_CLASSIFY1", row), Cell_Text("DS_ITEM_CLASSIFY2", row),
                       Cell_Text("DS_ITEM_CLASSIFY3", row), Cell_Text("DS_ITEM_CLASSIFY4", row)};
      in.lines.push_back(line);
    }
  in.invoice_bp = Ctrl_Dec("TOTAL_BP");
  in.use_item_classify = param("DS_USE_ITEM_CLASSIFY") == "1";
  // On a form without this combo the two offer fields keep the defaults of Offer_Run_Input.
  if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control("INV_OFFER"))) {
    in.inv_offer_items = combo->Items_Count();
    in.inv_offer_value = combo->GetAsText();
  }
  return in;
}

// Adds one gift at the end of the grid as if it had been typed, running the cells' own checks in
// turn. The grid must exist, since it is used here without a test; callers test it before they
// come.
void TD_E_ABS_INV::Write_Gift_Line(const Offer_Gift_Line& line) {
  Ensure_Empty_Last_Row();
  O_Grid& grid = *f_grid;
  const int row = grid.Row_Count();
  const std::string qty = Dec2Text(line.qty);
  // The duplicate setting is 3 just while the item is checked and added, then becomes 0 whatever
  // it was before. A caller that needs its earlier value must save it, as Apply_Offers_For_Items
  // does.
  F_Dont_Chek_Duplication = 3;
  grid.Set_astext("ITEM_ID", row, line.item);
  // The kind is in place before the item is validated, so that check already sees a gift line and
  // not a sold one.
  grid.Set_astext("GIFT_TYPE", row, std::to_string(line.kind));
  grid.Valid_Cell("ITEM_ID", row);
  Add_Inv_Item(line.item);
  F_Dont_Chek_Duplication = 0;
  // Written a second time so that the kind stands whatever the item's validation and Add_Inv_Item
  // left in the cell.
  grid.Set_astext("GIFT_TYPE", row, std::to_string(line.kind));
  grid.Valid_Cell("GIFT_TYPE", row);
  // The tag ties the line to its offer; Recheck_Month_Offers later finds the month offers' lines
  // by it.
  grid.Set_astext("DS_PRIZE_ROW_ID", row, line.tag);
  if (!line.search_filter.empty()) grid.Set_astext("SEARCH_FILTER", row, line.search_filter);
  // The buffers of both quantity cells are filled before any quantity is written, so they are
  // there when the cells are validated. With a buffered quantity of 0 they are left alone and QTY
  // gets no validation of its own further down.
  if (line.buffered_qty > Decimal())
    for (const char* id : {"ST_QTY", "QTY"})
      if (O_Column* column = grid.get_column_by_id(id))
        if (O_Cell_Info* info = column->Get_Cell_Info(row)) info->Setbuffer_asnum(Dec2Num(line.buffered_qty));
  // Both quantities are written before ST_QTY is validated, so that its check does not meet an old
  // QTY.
  grid.Set_astext("ST_QTY", row, qty);
  grid.Set_astext("QTY", row, qty);
  grid.Valid_Cell("ST_QTY", row);
  if (line.buffered_qty > Decimal()) grid.Valid_Cell("QTY", row);
  Set_Row_State(row);
}

// Builds the input shared by the offers run and the recheck before saving, so that both calculate
// from the same figures. To the grid snapshot it adds the month's points, a way to ask for gifts
// already given, and the points offers.
Offer_Run_Input TD_E_ABS_INV::Month_Offer_Input() {
  Offer_Run_Input in = Offer_Run_Snapshot();
  const std::string date = Offer_Date();
  // The period is the whole calendar month of the offer date: a date of 15 March gives 1 March to
  // 31 March.
  const std::string from = Month_First_Date(date), to = Month_Last_Date(date);
  const std::string distr = ctrl_text("DISTR_ID");
  // The month's points are limited to the invoice's own LOC_ID, with the value bound as a
  // parameter. The slice offers pass no such condition.
  Sql_Lines at_centre;
  at_centre.lines.push_back("A.SL_LOC_ID = :OFFER_LOC_ID");
  at_centre.params.push_back({"OFFER_LOC_ID", ctrl_text("LOC_ID"), IS_TEXT, false});
  Get_Distr_Net_BP_Value(Getsession_id(), distr, from, to, at_centre, in.month_bp);
  const std::string session = Getsession_id();
  // The lambda leaves this method inside the result, so it captures the session, distributor and
  // dates by value; references would dangle. The query runs when an item is asked for, and it asks
  // about kind 7.
  in.month_gift_qty = [session, distr, from, to](const std::string& item) {
    return Get_Distr_Item_Gift_Qty(session, distr, item, from, to, 7);
  };
  if (F_DS_Offer_BP_List) in.bp_offers = Snapshot_BP_Offers(*F_DS_Offer_BP_List);
  return in;
}

void TD_E_ABS_INV::Apply_BP_Offers() {
  if (!F_DS_Offer_BP_List || f_grid == nullptr) return;
  // The whole list is worked out before the first line is written, so the new gift rows can't
  // change the figures it is based on.
  std::vector<Offer_Gift_Line> lines;
  BP_Offer_Lines(Month_Offer_Input(), lines);
  for (const Offer_Gift_Line& line : lines) Write_Gift_Line(line);
  Ensure_Empty_Last_Row();
}

// A stored invoice's own gift lines are in the history it would read, so
// only a new invoice is checked: the race is between new invoices.
int TD_E_ABS_INV::Recheck_Month_Offers() {
  if (f_grid == nullptr || !On_Sale() || IS_CHANGE_Inv == kLogicTrue || !Is_New_Inv()) return 0;
  // A first pass over the grid avoids the lock and the queries when no kind 7 line carries an
  // offer tag.
  bool has_offer_lines = false;
  for (int row = 1; row <= f_grid->Row_Count() && !has_offer_lines; ++row)
    has_offer_lines = Cell_Kind(row) == 7 && !Cell_Text("DS_PRIZE_ROW_ID", row).empty();
  if (!has_offer_lines) return 0;
  // The distributor's row is locked before the month's history is read. Read first, the history
  // could miss a gift that another new invoice stores in between.
  if (const int rc = Lock_Distr_Row(Getsession_id(), ctrl_text("DISTR_ID")); rc != 0) return rc;
  // The offers are read again if the offer date has moved since the last load, so the lines are
  // judged by the offers of the present date.
  if (!F_DS_Offer_BP_List || F_Last_Offer_Load_date != Offer_Date())
    if (const int rc = Load_Offers(); rc != 0) return rc;
  // Only the lines of the month offers: a whole-invoice offer counts no
  // history, and other kinds of line may share GIFT_TYPE 7.
  std::vector<std::string> month_codes;
  for (const Offer_Run_BP_Offer& offer : Snapshot_BP_Offers(*F_DS_Offer_BP_List))
    if (!offer.for_all_inv) month_codes.push_back(Trim_Text(offer.code));
  std::vector<Offer_Gift_Line> carried;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string tag = Cell_Text("DS_PRIZE_ROW_ID", row);
    if (Cell_Kind(row) != 7 || std::find(month_codes.begin(), month_codes.end(), tag) == month_codes.end()) continue;
    carried.push_back({Cell_Text("ITEM_ID", row), 7, tag, Cell_Dec("QTY", row), Decimal(), ""});
  }
  // No carried lines means that the tagged ones belong to something other than a month offer, so
  // there is nothing to compare.
  if (carried.empty()) return 0;
  std::vector<Offer_Gift_Line> granted;
  // The same calculation as in the run is repeated on the history as it is now. If the grid
  // carries more than it grants today, the invoice is refused until the offers are run again.
  BP_Offer_Lines(Month_Offer_Input(), granted);
  return Month_Offer_Lines_Exceed(carried, granted) ? kDS_Offers_Not_Recalculated : 0;
}

void TD_E_ABS_INV::Apply_Slice_Offers() {
  if (!F_DS_Offer_Slice_List || f_grid == nullptr) return;
  // The slices are the one part of this input that gets filled; the grid lines are not needed for
  // it.
  Offer_Run_Input in;
  const Decimal invoice_bp = Ctrl_Dec("TOTAL_BP");
  const std::string distr = ctrl_text("DISTR_ID");
  for (int i = 0; i < F_DS_Offer_Slice_List->Count(); ++i) {
    TC_DS_OFFER_SLICE& offer = *F_DS_Offer_Slice_List->Get_Item(i);
    Decimal period_bp, total;
    // Each offer is measured over its own dates, and this invoice's points are added on top: 300
    // in the period and 50 on the invoice make a total of 350.
    Get_Distr_Net_BP_Value(Getsession_id(), distr, offer.From_Date(), offer.To_Date(), Sql_Lines{}, period_bp);
    // An offer whose total or items can't be worked out is left out, and the loop goes on with the
    // next one.
    if (Dec_Add(period_bp, invoice_bp, total) != 0) continue;
    O_Data_Table granted;
    if (offer.get_Distr_Offer_items(distr, total, granted) != 0) continue;
    for (int row = 0; row < granted.Rows_Count(); ++row) {
      Decimal qty, step;
      // A quantity or step that can't be read as a number becomes 0, and the row is still handed
      // on to Slice_Offer_Lines.
      if (Text2Dec(granted.Get_Cell_AsText("QTY", row), qty) != 0) qty = Decimal();
      if (Text2Dec(granted.Get_Cell_AsText("STEP_BP", row), step) != 0) step = Decimal();
      in.slices.push_back({offer.Code(), granted.Get_Cell_AsText("ITEM_ID", row), qty, step});
    }
  }
  std::vector<Offer_Gift_Line> lines;
  Slice_Offer_Lines(in, lines);
  for (const Offer_Gift_Line& line : lines) Write_Gift_Line(line);
}

void TD_E_ABS_INV::Apply_Offers_For_Items() {
  if (!F_DS_Offer_for_item_list || f_grid == nullptr) return;
  Offer_Run_Input in = Offer_Run_Snapshot();
  in.item_offers = Snapshot_Item_Offers(*F_DS_Offer_for_item_list);
  std::vector<Offer_Gift_Line> lines;
  Item_Offer_Lines(in, lines);
  // Write_Gift_Line sets the duplicate setting back to 0, so the caller's value is kept here and
  // restored after the last line.
  const int saved = F_Dont_Chek_Duplication;
  F_Dont_Chek_Duplication = 3;
  for (const Offer_Gift_Line& line : lines) Write_Gift_Line(line);
  F_Dont_Chek_Duplication = saved;
}

// The order matters because each step writes into the grid that later steps read: the snapshot for
// the item offers already holds the gift lines of the steps before it. A failed load stops
// everything before the first line is written.
int TD_E_ABS_INV::Apply_All_Offers() {
  // For returns and in change mode nothing is loaded, so the steps use the lists already in
  // memory, and those shown here do nothing where a list was not created.
  if (On_Sale() && IS_CHANGE_Inv != kLogicTrue)
    if (const int rc = Load_Offers(); rc != 0) return rc;
  Apply_Discount_Offers();
  Apply_BP_Offers();
  Apply_Slice_Offers();
  Add_Program_Gifts(4);
  Apply_Offers_For_Items();
  Apply_Programs();
  Add_Activation_Gifts();
  Add_Reactivation_Gifts();
  Add_Selected_Items_Gifts();
  Add_Bag_Item();
  return 0;
}

// ---------------------------------------------------------------------------
// The buttons

namespace inv_offers_form_impl {

// The focused entry validated before a run: the grid when the focus is in
// it, else the focused control.
T_Logic valid_focus(TD_E_ABS_INV& form) {
  O_Grid* grid = form.Voucher_Grid();
  QWidget* focus = QApplication::focusWidget();
  // A cell's editor is a child widget of the grid, so a focus inside the grid counts as the grid
  // itself.
  if (grid != nullptr && focus != nullptr && (focus == grid || grid->isAncestorOf(focus))) return grid->DoValidate();
  return form.Valid_current_Control();
}

}  // namespace inv_offers_form_impl

// All checks come before the first change, so a refused run leaves the lines as they were. After
// that the old automatic lines go before new ones are written; otherwise a second press would add
// the gifts twice.
void TD_E_ABS_INV::Offer_BP_BtnClick() {
  if (f_grid == nullptr || valid_focus(*this) != kLogicTrue) return;
  // This check and the shower check show their own messages, so the method just returns; the
  // set-offer check below leaves that to the caller.
  if (Check_Min_BP_Items() != 0) return;
  if (const int rc = Run_Shower_Check(); rc != 0) return;
  if (const int rc = Check_Set_Offer_BP(); rc != 0) {
    Execute_Error(rc);
    return;
  }
  // Every way out of the run, a failed step included, resumes the timers.
  T_Timers_Stopped timers_stopped;
  F_In_Calc_Offer = kLogicTrue;
  // Both flags must be put back on every way out from here on, since nothing resets them by
  // itself.
  const auto end_run = [this] {
    F_In_Calc_Offer = kLogicFalse;
    F_Dont_Chek_Duplication = 0;
  };
  // Discount and totals are refreshed first because the offer steps read figures such as TOTAL_BP
  // from the form.
  Set_Discount();
  Calc_Items_Totals();
  Remove_Offer_Rows("");
  Remove_Default_Item_Rows();
  Add_Default_Items(1);
  Apply_Item_Offers();
  F_Dont_Chek_Duplication = 3;
  if (const int rc = Apply_All_Offers(); rc != 0) {
    // The flags are reset before the error is shown, so the form is out of the run while the
    // message is open.
    end_run();
    Execute_Error(rc);
    return;
  }
  Silent_On();
  Ensure_Empty_Last_Row();
  // Clears rows left without an item, from the bottom up; the blank last row is outside the loop
  // and is made sure of again afterwards.
  for (int row = f_grid->Row_Count() - 1; row >= 1; --row)
    if (Cell_Text("ITEM_ID", row).empty()) f_grid->Force_Delete_Row(row);
  Ensure_Empty_Last_Row();
  Silent_Off();
  Sync_Lines();
  Show_Figures();
  Calc_Credit_Weights();
  // Reached by a completed run alone; after a failed one the change flag keeps its value.
  F_Change_Flag = kLogicFalse;
  end_run();
}

void TD_E_ABS_INV::Offer_for_item_BtnClick() {
  if (!On_Sale() || f_grid == nullptr || valid_focus(*this) != kLogicTrue) return;
  if (!F_DS_Offer_for_item_list) F_DS_Offer_for_item_list = std::make_unique<C_DS_Offer_for_item_List>();
  // Reads the list anew at each press, without the date test of Load_Offers. A failure returns
  // before any flag is set or line removed.
  if (const int rc = Load_Offer_For_Item_List(Getsession_id(), Offer_Date(), *F_DS_Offer_for_item_list); rc != 0) {
    Execute_Error(rc);
    return;
  }
  F_Dont_Chek_Duplication = 3;
  F_In_Calc_Offer = kLogicTrue;
  // Just the two kinds that this button writes are removed, so gifts from other offers stay and a
  // second press does not double its own.
  Remove_Gift_Rows({kGift_Item_Offer, kGift_Item_Offer_Choice});
  Apply_Offers_For_Items();
  Sync_Lines();
  Show_Figures();
  F_Change_Flag = kLogicFalse;
  F_In_Calc_Offer = kLogicFalse;
  F_Dont_Chek_Duplication = 0;
}

void TD_E_ABS_INV::Change_OK_BtnClick() {
  CHANGE_Inv_Ok = kLogicTrue;
  if (Is_credit_Invoice(Inv_Type()) == kLogicTrue && Trim_Text(ctrl_text("DS_SHIPMENT")).empty()) {
    Execute_Error(kDS_No_Shipment_No);
    return;
  }
  // The old value of ST_QTY is dropped before valid_focus runs, so the validation of the current
  // row no longer has it to compare with.
  if (f_grid != nullptr && f_grid->Current_Row() >= 1)
    if (O_Column* st_qty = f_grid->get_column_by_id("ST_QTY")) st_qty->Clear_Old_Value_Cell(f_grid->Current_Row());
  if (valid_focus(*this) != kLogicTrue) return;
  // A return has two more conditions: its items must pass the minimum points check, and it may not
  // hold set-offer lines.
  if (!On_Sale()) {
    if (Check_Min_BP_Items() != 0) return;
    if (Has_Set_Offer_Rows()) {
      Execute_Error(kDS_Ret_Set_Offer_Lines);
      return;
    }
  }
  // The last step before closing, so gifts whose sold line was taken out during the change don't
  // stay behind.
  Remove_Orphan_Rows();
  close();
}

// Closes without validating, so a half-typed entry can't keep the user in the form.
void TD_E_ABS_INV::Change_Cancel_BtnClick() {
  CHANGE_Inv_Ok = kLogicFalse;
  close();
}

}  // namespace vdo
