// The invoice screen (see inv_form.h).
#include "distribution/screens/invoices/inv_form.h"

#include <QWidget>
#include <algorithm>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "distribution/core/ar_types.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/bp_discount.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/offer_slice.h"
#include "distribution/invoices/program_offer_list.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/grid_order.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/shipments/ship_record.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "session/periods.h"
#include "session/users.h"

namespace vdo::embedded {
// Runs the invoice entry screen: it builds the items grid and buttons, validates the header and
// keeps the figures current. Grid cells are the input and f_lines is the model that computes:
// Row_Input reads a row, the model works it out, and Show_Figures writes the results and header
// totals back. f_lines_stale asks for a full rebuild of the model, and f_changed_rows holds the
// rows waiting to be written. Grid rows count from 1 and model lines from 0. Create builds the
// controls before the start handler applies parameters, type and layout.
extern const std::string_view distr_d_e_abs_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kInv_Class = "TD_E_ABS_INV";
constexpr const char* kGrid_Table = "SA_INVOICES_ITEMS_TBL";
constexpr const char* kSales_Module = "SA";

// The figures the model writes into each row, column by column.
struct Figure_Column {
  const char* id;
  Decimal Invoice_Line_Figures::*figure;
};
// Show_Figures walks this table, so a figure missing here never reaches its cell. UNIT_PRICE,
// DISC_VALUE, NET_PRICE, ITEM_BP and ITEM_BV are also read by Row_Input, which makes those cells
// both input and output of the model.
constexpr Figure_Column kFigure_Columns[] = {
    {"UNIT_PRICE", &Invoice_Line_Figures::unit_price},   {"DISC_VALUE", &Invoice_Line_Figures::disc_value},
    {"NET_PRICE", &Invoice_Line_Figures::net_price},     {"TOTAL_PRICE", &Invoice_Line_Figures::total_price},
    {"ITEM_BP", &Invoice_Line_Figures::item_bp},         {"ITEM_BV", &Invoice_Line_Figures::item_bv},
    {"TOTAL_ITEM_BP", &Invoice_Line_Figures::total_bp},  {"TOTAL_ITEM_BV", &Invoice_Line_Figures::total_bv},
    {"TOTAL_UNITS", &Invoice_Line_Figures::total_units},
};

// A cell's number: blank reads 0; 0, or kErr_Value_Out_Of_Range for a text
// the decimal cannot read or hold.
int cell_number(O_Grid& grid, const char* column, int row, Decimal& out) {
  return Text2Dec(Trim_Text(grid.Get_astext(column, row)), out) == 0 ? 0 : kErr_Value_Out_Of_Range;
}
// Blank or unreadable text gives 0, and a fraction is cut: 2.9 reads as 2. Decimal counts in
// millionths, so 49 is held as 49,000,000 and the division by kOne brings it back.
int cell_int(O_Grid& grid, const char* column, int row) {
  Decimal d;
  return cell_number(grid, column, row, d) == 0 ? static_cast<int>(Dec_Trunc(d, 0).Millionths() / Decimal::kOne) : 0;
}
// A missing control, or a value the decimal cannot hold, counts as 0.
Decimal control_number(O_Control* control) {
  Decimal d;
  if (control == nullptr || Num2Dec(control->GetAsNum(), d) != 0) return Decimal();
  return d;
}
// A screen without the control skips the figure silently, so a layout may leave totals out.
void set_control_number(O_Control* control, Decimal value) {
  if (control != nullptr) control->SetAsNum(Dec2Num(value));
}
// The start handler places the visible buttons in this order, whatever order Make_Buttons created
// them in. The names must match those given there, or a button keeps its first position.
constexpr const char* kButton_Names[] = {"Offer_BP_Btn",       "Offer_for_item_Btn",          "Remove_Program_Items_Btn",
                                         "SHOW_PROGRAM_BTN",   "Change_Program_Btn",          "Remove_ACtivation_Items_Btn",
                                         "Change_OK_Btn",      "Change_Cancel_Btn"};

// The items page under the header's five rows.
constexpr int kPages_Top = 192, kPages_Height = 264;

// Moves a part of the screen to `left` counted from the leading edge: on a
// screen that reads right to left now, mirrored within its parent, as the
// parts mirror themselves when the language changes later.
void place_from_leading_edge(QWidget* part, int left, int top, bool right_to_left) {
  QWidget* parent = part->parentWidget();
  // In a parent 980 wide, a part 150 wide with left 12 goes to 980 - 12 - 150 = 818 when mirrored,
  // which leaves the same 12 at the right edge.
  part->move(right_to_left && parent != nullptr ? parent->width() - left - part->width() : left, top);
}

// One digit from 1 to 9 is enough, so blank text and a date made up of zeros both count as no
// date.
bool real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TD_E_ABS_INV::TD_E_ABS_INV() : f_lines(std::make_unique<Invoice_Lines>()) {
  // The open cashier shift the module read at its start; today when none.
  F_Shift_Id = DS_Globals().Open_Shift_Id;
  // Doc_DateInitData gives this date to new invoices. A shift still open after midnight therefore
  // keeps entering sales under the shift's own date.
  F_Shift_Date = real_date(DS_Globals().Open_Shift_Date) ? DS_Globals().Open_Shift_Date : Main_Data().Today_Date;
}

TD_E_ABS_INV::~TD_E_ABS_INV() {
  if (F_DS_Offer_BP_List) F_DS_Offer_BP_List->Clear();
  if (F_DS_Offer_Program_List) F_DS_Offer_Program_List->Clear();
}

void TD_E_ABS_INV::Setsession_id(const std::string& id) {
  O_DEForm::Setsession_id(id);
  // The numbering dictionaries of the invoice types and their options,
  // before any entry.
  if (id.empty()) return;
  // Set_Inv_Type loads the dictionary of DOC_ID from the session, so the types must be added here
  // before the start handler calls it.
  Add_Invoice_Type_Dicts(id);
  Setup_DS_Doc_Numbering(id);
}

void TD_E_ABS_INV::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  F_DS_Offer_for_item_list = std::make_unique<C_DS_Offer_for_item_List>();
  // Needs the controls made by the base Create, since it looks up REMARKS to place the grid in the
  // tab order.
  Make_Grid();
  Make_Buttons();
  Bind_Offer_Buttons();
}

void TD_E_ABS_INV::Make_Grid() {
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("PAGES");
  pages->setGeometry(12, kPages_Top, 956, kPages_Height);
  auto* items_page = new QWidget(pages);
  pages->addTab(items_page, QString());
  // The page's size before the grid is placed on it: the grid lays its
  // columns out (from the right in Arabic) over the width it is given.
  items_page->resize(952, kPages_Height - 28);
  pages->SetCaptions_A({Utf8_To_Cp1256("بيانات الأصناف")});
  pages->SetCaptions_L({"Items Data"});

  auto* grid = new O_Grid(items_page);
  grid->SetName("VOUCHER_GRID");
  grid->SetTable_Info_Name(kGrid_Table);
  grid->SetRow_Key_Col_Id("ITEM_ID");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN;
  Add_Editor_Columns(grid, {
      // Shown, in reading order; the line number's colour tells the kind.
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, D, 34},
  });
  // The counter was added alone before this, so the columns added here stand between it and
  // ITEM_ID.
  Add_Leading_Columns(grid);
  // Each entry gives the grid id first and the table field third; the flag after the two captions
  // says whether the column is saved. Id and field often differ: NET_PRICE is kept in NET_VALUE
  // and DISC_RATIO in DISC_RAT. The code here addresses cells by id, so renaming a field does not
  // touch it.
  Add_Editor_Columns(grid, {
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", true, E, 90},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "وصف الصنف", "Item Name", false, D, 200},
      {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "كمية المخزن", "St. Qty.", true, E, 70},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty.", true, E, 70},
      {"EDIT_INV_QTY", IS_CHECK, "", nullptr, "تغيير كمية", "Change Qty", false, E, 80},
      {"NET_PRICE", IS_NUM_EDIT, "NET_VALUE", nullptr, "سعر الوحدة", "Item Price", true, D, 80},
      {"TOTAL_PRICE", IS_NUM_EDIT, "NET_TOTAL", nullptr, "إجمالي السعر", "Total Price", true, D, 90},
      {"TOTAL_ITEM_BP", IS_NUM_EDIT, "", nullptr, "النقاط", "BP", false, D, 60},
      {"IS_GIFT", IS_CHECK, "", nullptr, "هدية", "Gift", false, D, 45},
      {"TOTAL_UNITS", IS_NUM_EDIT, "", nullptr, "الوحدات", "Units", false, D, 50},
      // Saved, hidden.
      {"UNIT_PRICE", IS_NUM_EDIT, "PRICE", nullptr, "السعر", "Price", true, H, 75},
      {"DISC_RATIO", IS_NUM_EDIT, "DISC_RAT", nullptr, "خصم %", "Disc. %", true, H, 55},
      {"DISC_VALUE", IS_NUM_EDIT, "DISC_VAL", nullptr, "الخصم", "Discount", true, H, 65},
      {"ITEM_BP", IS_NUM_EDIT, "ITEM_BP", nullptr, "BP", "BP", true, H, 50},
      {"GIFT_TYPE", IS_EDIT, "GIFT_TYPE", nullptr, "النوع", "Kind", true, H, 40},
      {"COST_CENTER", IS_EDIT, "CC_ID", nullptr, "مركز التكلفة", "Cost Center", true, H, 60},
      {"ITEM_COST", IS_NUM_EDIT, "COST", nullptr, "التكلفة", "Cost", true, H, 60},
      {"BATCH_COL", IS_EDIT, "BATCH_ID", nullptr, "الدفعة", "Batch", true, H, 60},
      {"ITEMSET_ROW_COL", IS_EDIT, "REL_ID", nullptr, "الصنف المركب", "Item Set", true, H, 60},
      {"ITEM_GROUP_ID", IS_EDIT, "IT_GRP_ID", nullptr, "المجموعة", "Group", true, H, 60},
      {"ITEM_BV", IS_NUM_EDIT, "ITEM_BV", nullptr, "BV", "BV", true, H, 50},
      {"DS_PRIZE_ROW_ID", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "الجائزة", "Prize Row", true, H, 60},
      {"OFFER_ITEM_ID", IS_EDIT, "OFFER_ITEM_ID", nullptr, "صنف العرض", "Offer Item", true, H, 60},
      {"OFFER_ITEM_ID2", IS_EDIT, "OFFER2_ITEM_ID", nullptr, "صنف العرض 2", "Offer Item 2", true, H, 60},
      {"P_UNITS_COL", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", true, H, 50},
      {"RET_QTY", IS_NUM_EDIT, "RET_QTY", nullptr, "المرتجع", "Returned", true, H, 50},
      {"DLV_QTY", IS_NUM_EDIT, "DLV_QTY", nullptr, "المسلم", "Delivered", true, H, 50},
      // Working columns, not saved.
      {"TOTAL_ITEM_BV", IS_NUM_EDIT, "", nullptr, "إجمالي BV", "Total BV", false, H, 60},
      {"REST_QTY", IS_NUM_EDIT, "", nullptr, "الباقي", "Rest", false, H, 40},
      {"RET_S_SERIAL", IS_EDIT, "", nullptr, "RET_S_SERIAL", "RET_S_SERIAL", false, H, 40},
      {"SEARCH_FILTER", IS_EDIT, "", nullptr, "SEARCH_FILTER", "SEARCH_FILTER", false, H, 40},
      {"OLD_ST_QTY", IS_NUM_EDIT, "", nullptr, "OLD_ST_QTY", "OLD_ST_QTY", false, H, 40},
      {"OLD_QTY", IS_NUM_EDIT, "", nullptr, "OLD_QTY", "OLD_QTY", false, H, 40},
      {"COSTING_METHOD", IS_EDIT, "", nullptr, "COSTING_METHOD", "COSTING_METHOD", false, H, 40},
  });
  // The item's own columns, filled from its record when ITEM_ID is valid.
  const std::pair<const char*, const char*> item_columns[] = {
      {"ITEM_TYPE", "ITEM_TYPE"}, {"ITEM_UNITS", "UNITS"}, {"ITEM_PRICE", "PRICE"}, {"CAN_DLV", "CAN_DLV"},
      {"DS_ITEM_CATEGORY", "DS_ITEM_CATEGORY"}, {"ITEM_WEIGHT", "ITEM_WEIGHT"}, {"SHELF_NO", "SHELF_NO"},
      {"BIN_LOC", "BIN_LOC"}, {"ITEM_PRIZE_DS_ITEM_CATEGORY", "PRIZE_DS_ITEM_CATEGORY"},
      {"ITEM_PRIZE_ITEM_ID", "PRIZE_ITEM_ID"}, {"ITEM_PRIZE_TYPE", "PRIZE_TYPE"},
      {"ITEM_OFFER_FROM_DATE", "OFFER_FROM_DATE"}, {"ITEM_OFFER_TO_DATE", "OFFER_TO_DATE"},
      {"ITEM_OFFER_ITEM_QTY", "OFFER_ITEM_QTY"}, {"ITEM_PRIZE_ITEM_QTY", "PRIZE_ITEM_QTY"},
      {"ITEM_OFFER_INV_BP", "OFFER_INV_BP"}, {"ITEM_PRIZE_TYPE2", "PRIZE2_TYPE"},
      {"ITEM_PRIZE_DS_ITEM_CATEGORY2", "PRIZE2_DS_ITEM_CATEGORY"}, {"ITEM_PRIZE_ITEM_ID2", "PRIZE2_ITEM_ID"},
      {"ITEM_OFFER_ITEM_QTY2", "OFFER2_ITEM_QTY"}, {"ITEM_PRIZE_ITEM_QTY2", "PRIZE2_ITEM_QTY"},
      {"ITEM_FOR_EXIST_QTY", "FOR_EXIST_QTY"}, {"ITEM_UNIT_COST", "COST"}, {"NO_DISCOUNT", "NO_DISCOUNT"},
      {"ITEM_RATIO_IN_INV", "MIN_PROFIT"}, {"ACTIVATION_ITEM_PRICE", "D_S_PRICE"}, {"TAX_1_PERCENT", "PRFT_RATIO"},
      {"TAX_2_PERCENT", "WEIGHT_FACTOR"}, {"ITEM_TAX_IGNORE", "IS_FIXED"}, {"ITEM_MAX_DISC", "MAX_DISC"},
      {"ORG_ITEM_BP", "VOLUM"}, {"ORG_ITEM_BV", "WEIGHT"}, {"UNIT_MIN_BP", "ROUND_TO"}, {"IS_SHOWER", "IS_FIXED"},
      {"ITEM_MAX_QTY", "IN_ORD_QTY"}, {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY1"},
      {"DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY2"}, {"DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY3"},
      {"DS_ITEM_CLASSIFY4", "DS_ITEM_CLASSIFY4"}, {"ITEM_FIELD_MULTI", "PR_PART_NO"}};
  // These columns are hidden and unsaved, so the id also serves as both captions. Row_Input
  // depends on several of them, under ids that differ from the record's fields: ITEM_PRICE comes
  // from PRICE, ORG_ITEM_BP from VOLUM and UNIT_MIN_BP from ROUND_TO.
  std::vector<Editor_Column> from_item;
  for (const auto& [id, field] : item_columns)
    from_item.push_back({id, IS_EDIT, field, nullptr, id, id, false, H, 40});
  Add_Editor_Columns(grid, from_item);
  for (O_Column* column : {grid->get_column_by_id("ITEM_NAME")}) {
    column->SetMaster_Col_Id("ITEM_ID");
    column->SetExternal_Ctrl(true);
  }
  // The link to ITEM_ID as master is what lets the item's record fill these cells. The start
  // handler cuts it again for the DS_ITEM_CLASSIFY columns when DS_USE_ITEM_CLASSIFY is not 1.
  for (const auto& [id, field] : item_columns) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetMaster_Col_Id("ITEM_ID");
    column->SetExternal_Ctrl(true);
  }
  for (const char* id : {"UNIT_PRICE", "DISC_VALUE", "NET_PRICE", "TOTAL_PRICE", "ITEM_BV", "TOTAL_ITEM_BV"})
    grid->get_column_by_id(id)->SetDecimals(2);
  for (const char* id : {"DISC_RATIO", "ITEM_BP", "TOTAL_ITEM_BP"}) grid->get_column_by_id(id)->SetDecimals(2);
  for (const char* id : {"TOTAL_PRICE", "TOTAL_ITEM_BP", "QTY", "ST_QTY", "TOTAL_UNITS", "REST_QTY"}) {
    grid->get_column_by_id(id)->SetSummed(kLogicTrue);
    grid->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // A quantity takes no sign: a minus typed or pasted into its cell is
  // refused aloud, not dropped from "-2" leaving 2.
  for (const char* id : {"ST_QTY", "QTY"})
    if (auto* quantity = dynamic_cast<O_Num_Column*>(grid->get_column_by_id(id))) quantity->SetSigned(kLogicFalse);

  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetDict_ID("ST_ITEM");
  item->SetClear_Empty_Cell(kLogicTrue);
  // A prize line keeps its kind, tag and links when its item changes.
  item->SetClear_Row_On_Change(kLogicFalse);
  Bind_Grid_Handlers(grid);
  const auto valid = [grid](const char* id, T_Valid_Cell_Event handler) {
    grid->get_column_by_id(id)->SetOn_Valid(std::move(handler));
  };
  valid("UNIT_PRICE", [this](O_Column* c, int r, T_Logic& ok) { Unit_Price_Valid(c, r, ok); });
  valid("DISC_RATIO", [this](O_Column* c, int r, T_Logic& ok) { Disc_Ratio_Valid(c, r, ok); });
  // This column and ITEM_MAX_QTY share the ratio's handler, which does not look at the column it
  // is called for: a change in any of them leads to the same recalculation of the row.
  valid("ITEM_MAX_DISC", [this](O_Column* c, int r, T_Logic& ok) { Disc_Ratio_Valid(c, r, ok); });
  valid("ITEM_MAX_QTY", [this](O_Column* c, int r, T_Logic& ok) { Disc_Ratio_Valid(c, r, ok); });
  valid("DISC_VALUE", [this](O_Column* c, int r, T_Logic& ok) { Disc_Value_Valid(c, r, ok); });
  valid("NET_PRICE", [this](O_Column* c, int r, T_Logic& ok) { Net_Price_Valid(c, r, ok); });
  valid("TOTAL_PRICE", [this](O_Column* c, int r, T_Logic& ok) { Total_Price_Valid(c, r, ok); });
  grid->get_column_by_id("TOTAL_PRICE")->SetOn_Change_Total([this](double total) { Total_Price_Change_Total(total); });
  // The key is read from the screen when the grid asks for it, so it follows the current type and
  // number. The lines name the type DOC_TYPE, while the header calls it FLAG_TYPE.
  grid->SetKey_Flds_Event([this](O_Flds* flds) {
    flds->Add_Text_Fld("DOC_TYPE", Inv_Type());
    flds->Add_Text_Fld("DOC_ID", ctrl_text("DOC_ID"));
  });
  grid->SetSaved_Row_Flds_Event([this](O_Flds* flds, int row) { Voucher_GridSaved_Row_Flds(*flds, row); });
  grid->SetBefore_Clear_Data([this](O_Custom_Grid* g, T_Logic& ok) { Voucher_GridBefore_Clear_Data(g, ok); });
  // Rows are added at the end only; a file never fills the grid.
  grid->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
  grid->SetAfter_Delete_Row([this](O_Custom_Grid* g) { Voucher_GridAfter_Delete_Row(g); });
  grid->SetAfter_Retrieve([this](O_Custom_Grid* g, T_Logic&) { Rows_Fill_Extra(g); });
  grid->SetOn_Insert_Row([this](int row, O_Custom_Grid* g, T_Logic& ok) { Voucher_Grid_Insert_Row(row, g, ok); });
  Place_Editor_Grid(*this, grid, 4, 4, 944, kPages_Height - 36);
  // Done once the columns are complete, ITEM_ID with its dictionary id included.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  pages->SetLanguage(GetLanguage());
  // The lines follow the header in the tab order: Tab from Remarks enters
  // the grid (equal orders keep the order they were registered in).
  if (O_CustomControl* remarks = Get_Control("REMARKS")) {
    Register_Control(grid, Tab_Order_Of(remarks));
    Sort_Controls();
  }
  // Set last, so methods that test f_grid for null do nothing while the grid is still being built.
  f_grid = grid;
}

void TD_E_ABS_INV::Make_Buttons() {
  struct Button {
    const char* id;
    const char* atext;
    const char* ltext;
  };
  const Button buttons[] = {
      {"Offer_BP_Btn", "ملئ أ&صناف العروض", "Fill Items &Offers"},
      {"Offer_for_item_Btn", "ملئ عروض الأصناف", "Fill offer for items"},
      {"Remove_Program_Items_Btn", "م&سح البرامج", "&Remove Programs"},
      {"SHOW_PROGRAM_BTN", "&عرض أصناف البرامج", "&Show Program Items"},
      {"Change_Program_Btn", "تغيير هدية البرنامج", "Change Program Gift"},
      {"Remove_ACtivation_Items_Btn", "مسح التنشيط", "Re&move Activation"},
      {"Change_OK_Btn", "م&وافق", "&OK"},
      {"Change_Cancel_Btn", "غ&ير موافق", "Canc&el"},
  };
  int left = 12;
  for (const Button& b : buttons) {
    auto* button = new O_UserBtn(this);
    button->SetName(b.id);
    button->SetBtn_Id(b.id);
    button->Caption().Assign(Utf8_To_Cp1256(b.atext), b.ltext);
    button->setGeometry(left, 524, 150, 28);
    button->SetFlat(false);
    button->SetLanguage(GetLanguage());
    left += 158;
    // The lefts are 12, 170, 328, 486, 644 and 802; the next would be 960, so the seventh button
    // starts again at 12 over the first. These places are provisional: the start handler hides
    // some buttons and closes up the others.
    if (left > 900) left = 12;
  }
}

void TD_E_ABS_INV::Place_Header_Extras() {
  // Three to a row from the left, 28 apart as the header's rows, in the
  // order a clerk reads them: the shipment's place and company (credit
  // invoices), then the sales order and the user who made it.
  constexpr int kFirst_Top = 188, kRow = 28;
  int placed = 0;
  for (const char* name : {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP", "SO_ID", "ORDER_ADD_USER_CTRL"}) {
    auto* widget = dynamic_cast<QWidget*>(Get_Control(name));
    // A missing or hidden control takes no place, so the ones after it move up.
    if (widget == nullptr || widget->isHidden()) continue;
    widget->resize(300, 24);
    // Three to a row: the fourth visible control has placed = 3, which gives column 0 and row 1,
    // so left 12 and top 188 + 28 = 216.
    place_from_leading_edge(widget, 12 + (placed % 3) * 318, kFirst_Top + (placed / 3) * kRow, right2left());
    ++placed;
  }
  // Rounds up: four controls give (4 + 2) / 3 = 2 rows and three give 1.
  const int rows = (placed + 2) / 3;
  auto* pages = findChild<O_Page_Form*>("PAGES");
  if (rows == 0 || pages == nullptr) return;
  // From the sizes Make_Grid gives, so a second start places the same.
  const int taken = rows * kRow;
  // The pages lose in height what they move down, so their lower edge stays at 456. With two rows,
  // taken is 56 and the pages go to top 248 with height 208.
  pages->setGeometry(12, kPages_Top + taken, 956, kPages_Height - taken);
  // The page and the grid shrink by the same amount and keep the margins of 28 and 36 used in
  // Make_Grid; change both places together.
  if (QWidget* page = pages->widget(0)) page->resize(952, kPages_Height - 28 - taken);
  if (f_grid != nullptr) f_grid->resize(944, kPages_Height - 36 - taken);
}

const O_Form_Handlers& TD_E_ABS_INV::Form_Handlers() const {
  // Built once and shared by the instances. Entries are found by name, which lets a screen such as
  // TD_E_CR_INV lay its own table over this one under the same names.
  static const O_Form_Handlers table = [] {
    using F = TD_E_ABS_INV;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1Print", &F::O_DEFrmProp1Print);
    t.Add("SO_IDSearch_Query_Filter_Event", &F::SO_IDSearch_Query_Filter_Event);
    t.Add("SO_IDValid_Filter_Event", &F::SO_IDValid_Filter_Event);
    t.Add("SO_IDValidate", &F::SO_IDValidate);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Rollback", &F::O_DEFrmProp1After_Rollback);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("Doc_IdPreValidate", &F::Doc_IdPreValidate);
    t.Add("Doc_IdValidate", &F::Doc_IdValidate);
    t.Add("Doc_IdSearch_Query_Filter_Event", &F::Doc_IdSearch_Query_Filter_Event);
    t.Add("Doc_IdValid_Filter_Event", &F::Doc_IdValid_Filter_Event);
    t.Add("Doc_DatePreValidate", &F::Doc_DatePreValidate);
    t.Add("Doc_DateValidate", &F::Doc_DateValidate);
    t.Add("Doc_DateInitData", &F::Doc_DateInitData);
    t.Add("Doc_DateChangeValue", &F::Doc_DateChangeValue);
    t.Add("Void_CheckPreValidate", &F::Void_CheckPreValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("Valid_AR_ACC_ID", &F::Valid_AR_ACC_ID);
    t.Add("DISTR_REQUESTERValidate", &F::DISTR_REQUESTERValidate);
    t.Add("DISTR_IDSearch_Query_Filter_Event", &F::DISTR_IDSearch_Query_Filter_Event);
    t.Add("LOC_IDPreValidate", &F::LOC_IDPreValidate);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("STORE_IDInitData", &F::STORE_IDInitData);
    t.Add("STORE_IDValidate", &F::STORE_IDValidate);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("Branch_IdInitData", &F::Branch_IdInitData);
    t.Add("SHIFT_IDInitData", &F::SHIFT_IDInitData);
    t.Add("VOU_SIGNInitData", &F::VOU_SIGNInitData);
    t.Add("DS_SHIPMENTInitData", &F::DS_SHIPMENTInitData);
    t.Add("USER_IDInitData", &F::USER_IDInitData);
    t.Add("BAG_BPInitData", &F::BAG_BPInitData);
    t.Add("NET_VALChangeValue", &F::NET_VALChangeValue);
    // The items grid's handlers, for the layouts of the screens built on this one.
    t.Add("ITEM_ID_PreValid", &F::ITEM_ID_PreValid);
    t.Add("ITEM_ID_Valid", &F::ITEM_ID_Valid);
    t.Add("ITEM_IDvalid_Filter_Event", &F::ITEM_IDvalid_Filter_Event);
    t.Add("ITEM_IDSearch_Query_Filter_Event", &F::ITEM_IDSearch_Query_Filter_Event);
    t.Add("ITEM_IDDblClick", &F::ITEM_IDDblClick);
    t.Add("ST_QTY_PreValid", &F::ST_QTY_PreValid);
    t.Add("ST_QTY_Valid", &F::ST_QTY_Valid);
    t.Add("Qty_PreValid", &F::Qty_PreValid);
    t.Add("Qty_Valid", &F::Qty_Valid);
    t.Add("QtyCellChange", &F::QtyCellChange);
    t.Add("Edit_INV_QTY_PreValid", &F::Edit_INV_QTY_PreValid);
    t.Add("IS_Gift_Valid", &F::IS_Gift_Valid);
    t.Add("GIFT_Type_Valid", &F::GIFT_Type_Valid);
    t.Add("GIFT_TypeCellChange", &F::GIFT_TypeCellChange);
    t.Add("GIFT_TypeInit_Event", &F::GIFT_TypeInit_Event);
    t.Add("DS_PRIZE_ROW_IDCellChange", &F::DS_PRIZE_ROW_IDCellChange);
    t.Add("PRIZE_ITEM_ID_PreValid", &F::PRIZE_ITEM_ID_PreValid);
    t.Add("PRIZE_ITEM_ID_Valid", &F::PRIZE_ITEM_ID_Valid);
    t.Add("DS_SALES_OFFER_Valid", &F::DS_SALES_OFFER_Valid);
    t.Add("DS_SALES_PACKAGE_Valid", &F::DS_SALES_PACKAGE_Valid);
    t.Add("DS_PRIZE_PACKAGE_Valid", &F::DS_PRIZE_PACKAGE_Valid);
    t.Add("DS_SALES_OFFER_ITEM_Valid", &F::DS_SALES_OFFER_ITEM_Valid);
    t.Add("Delete_Set_Items", &F::Delete_Set_Items);
    t.Add("Voucher_GridBefore_Delete_Row", &F::Voucher_GridBefore_Delete_Row);
    t.Add("TABLE_FILLEDInitData", &F::TABLE_FILLEDInitData);
    t.Add("STOCK_INV_MODEInitData", &F::STOCK_INV_MODEInitData);
    t.Add("FormShow", &F::FormShow);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small readers

O_Control* TD_E_ABS_INV::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control and a blank one both give empty text, so callers cannot tell them apart.
std::string TD_E_ABS_INV::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// Without parameters this gives empty text, so a test for "1" then reads as switched off.
std::string TD_E_ABS_INV::param(const char* name) {
  TC_SA_Params* params = Get_Ds_Params();
  return params != nullptr ? Trim_Text(params->Param_Text(name)) : std::string();
}

TC_SA_Params* TD_E_ABS_INV::Get_Ds_Params() {
  if (!F_ds_Params) {
    // Loaded on first use and kept for the life of the screen, so a parameter changed meanwhile is
    // not seen here. When creation fails the pointer stays null, and the next call tries again.
    F_ds_Params = Create_SA_Params(Getsession_id());
    if (F_ds_Params) F_ds_Params->Load_Parameters();
  }
  return F_ds_Params.get();
}

C_DS_Retail_Bonuses* TD_E_ABS_INV::Get_Retail_Bonuses() {
  if (!F_Retail_Bonuses) {
    F_Retail_Bonuses = std::make_unique<C_DS_Retail_Bonuses>(Getsession_id());
    F_Retail_Bonuses->Load();
  }
  return F_Retail_Bonuses.get();
}

std::string TD_E_ABS_INV::Inv_Type() const {
  // ctrl_text is not const, hence the cast; nothing is changed through it. The type comes from the
  // FLAG_TYPE control and not from f_inv_type, and a blank control counts as CA.
  auto* self = const_cast<TD_E_ABS_INV*>(this);
  const std::string type = self->ctrl_text("FLAG_TYPE");
  return type.empty() ? "CA" : type;
}

int TD_E_ABS_INV::Update_Totals_Of_Shipment() {
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  // No shipment means nothing to recompute, which counts as success.
  if (shipment.empty()) return 0;
  const int rc = Update_Shipment_Totals(Getsession_id(), shipment);
  if (rc != 0) {
    Execute_Error(rc);
    // The message has been shown and the number is left in the session, so a caller just has to
    // pass the failure on.
    Set_Session_Error_No(Getsession_id(), rc);
  }
  return rc;
}

std::unique_ptr<O_Flds> TD_E_ABS_INV::Form_Key_Flds() {
  std::unique_ptr<O_Flds> keys = O_DEForm::Form_Key_Flds();
  // A document number identifies an invoice together with its type, as the queries on AR_INV_TBL
  // below show, so the type goes in as the first key. It comes from f_inv_type, which holds even
  // while the control is blank. An empty key list stays empty.
  if (keys->count() > 0 && keys->Fld_Is_Exist("FLAG_TYPE") == nullptr) keys->Insert_text_Fld(0, "FLAG_TYPE", f_inv_type);
  return keys;
}

void TD_E_ABS_INV::Set_Inv_Type(const std::string& type) {
  f_inv_type = type;
  if (O_Control* flag = ctrl("FLAG_TYPE")) flag->SetAsText(type);
  if (O_Control* sign = ctrl("VOU_SIGN")) sign->SetAsNum(AR_Doc_Sign(type));
  const std::string dict = AR_Doc_Type_Dict(type);
  if (O_Control* id = ctrl("DOC_ID"); id != nullptr && !dict.empty()) {
    id->SetDict_ID(dict);
    id->Load_From_Dict();
  }
  // The type decides prices_fixed in Current_Rules, so lines worked out under the former type must
  // be rebuilt.
  f_lines_stale = true;
}

T_Logic TD_E_ABS_INV::Is_credit_Invoice(const std::string& Inv_Type) {
  // RD is a credit invoice and a return at once; these two tests are independent of each other.
  return Inv_Type == "CR" || Inv_Type == "RD" ? kLogicTrue : kLogicFalse;
}

T_Logic TD_E_ABS_INV::Is_Return_Invoice(const std::string& Inv_Type) {
  // Anything other than CA and CR counts as a return, an unknown type included.
  return Inv_Type == "CA" || Inv_Type == "CR" ? kLogicFalse : kLogicTrue;
}

std::string TD_E_ABS_INV::Get_Inv_Date() {
  O_Control* date = ctrl("DOC_DATE");
  return date != nullptr ? date->GetAsDate() : std::string();
}

std::string TD_E_ABS_INV::Get_Inv_Id() { return ctrl_text("DOC_ID"); }

// The offer date: OFFER_CALC_DATE when set, else the invoice's date; with
// DS_USE_ORDER_DATE_WITH_PROGRAMS, a sale filled from a sales order counts
// its offers by the order's date.
std::string TD_E_ABS_INV::Offer_Date() {
  O_Control* offer = ctrl("OFFER_CALC_DATE");
  const std::string date = offer != nullptr ? offer->GetAsDate() : std::string();
  if (param("DS_USE_ORDER_DATE_WITH_PROGRAMS") == "1" && On_Sale()) {
    const std::string so_id = ctrl_text("SO_ID");
    // The order's date applies while the screen still names the order it was read from; once SO_ID
    // differs, f_order_date belongs to another order and the ordinary dates are used.
    if (!Is_Null_Value(so_id) && so_id == f_order_id && real_date(f_order_date)) return f_order_date;
  }
  return real_date(date) ? date : Get_Inv_Date();
}

// ---------------------------------------------------------------------------
// Screen services

void TD_E_ABS_INV::disable_modify_delete() {
  // Administrators keep both rights. For other users this holds for the whole screen and not just
  // for one invoice, as the start handler calls it before any number is entered.
  if (Current_User().Is_Admin() == kLogicTrue) return;
  set_perm_item(ptUPD_PERM, kLogicFalse);
  set_perm_item(ptDEL_PERM, kLogicFalse);
  // The buttons show the new rights after this refresh, not by the permission change alone.
  Edit_Buttons_Status();
}

int TD_E_ABS_INV::Get_Row_In_Grid(const std::string& Item_No, const std::string&, const std::string&) {
  if (f_grid == nullptr) return 0;
  // Gives the first row with the item, counted from 1, and 0 when there is none. The two unnamed
  // arguments play no part in the search, so lines of different kinds with the same item are not
  // told apart.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Get_astext("ITEM_ID", row) == Item_No) return row;
  return 0;
}

void TD_E_ABS_INV::Sort_Items() {
  if (f_grid == nullptr) return;
  // Sorting moves cells between rows and would set off the cell handlers with half-moved rows.
  // They test this flag and do nothing until it is cleared.
  F_Sort_Items = kLogicTrue;
  Sort_Grid_By_Cols(*f_grid, "SHELF_NO", "BIN_LOC");
  F_Sort_Items = kLogicFalse;
  // Model line n belongs to grid row n + 1, which no longer holds once the rows have changed
  // places.
  f_lines_stale = true;
}

T_Logic TD_E_ABS_INV::Item_Has_R_Mark(int Row_No) {
  if (f_grid == nullptr) return kLogicFalse;
  // A capital R anywhere in the text is enough, so AR1 counts as well as R, and a small r does
  // not.
  return f_grid->Get_astext("ITEM_FIELD_MULTI", Row_No).find('R') != std::string::npos ? kLogicTrue : kLogicFalse;
}

void TD_E_ABS_INV::Set_Period_No() {
  O_Control* period = ctrl("PERIOD_NO");
  if (period == nullptr) return;
  const TO_Periods* periods = Get_Session_Periods(Getsession_id(), kSales_Module);
  // Padded to three digits: period 7 becomes 007. Without a period table the number is 000.
  period->SetAsText(Int2Text_Zero_Pad(periods != nullptr ? periods->Period_Num(Get_Inv_Date()) : 0, 3));
}

void TD_E_ABS_INV::Refresh_Distr_BP() {
  // Must come first, because PERIOD_NO is read back from its control two lines further on.
  Set_Period_No();
  const std::string distr = ctrl_text("DISTR_ID");
  const std::string period = ctrl_text("PERIOD_NO");
  T_Net_BP_BV own, group;
  Distr_Net_BP_BV_Of_Period(Getsession_id(), distr, period, own);
  if (O_Control* c = ctrl("PERSONAL_BP")) c->SetAsNum(own.BP);
  const std::string icode = ctrl_text("ICODE");
  // Without an ICODE the group figure stays at its initial value and is still written, so the
  // former distributor's total does not remain on the screen.
  if (!icode.empty()) Net_BP_BV_Of_Period(Getsession_id(), icode, period, {}, group);
  if (O_Control* c = ctrl("TOTAL_DISTR_BP")) c->SetAsNum(group.BP);
}

void TD_E_ABS_INV::Fill_Stock_Voucher_Id() {
  O_Control* voucher = ctrl("STOCK_VOUCHER_ID");
  if (voucher == nullptr) return;
  O_Flds bind, row;
  // The stock voucher is looked up by direction: a return looks for a receipt type, a sale for an
  // issue type.
  bind.Add_Text_Fld("TRANS_TYPE", Is_Return_Invoice(Inv_Type()) == kLogicTrue ? "SL_RC_SLI_I" : "SL_IS_SLO_O");
  bind.Add_Text_Fld("ORG_VOU", Get_Inv_Id());
  const int rc = Get_Sql_First_Rec(Getsession_id(),
                                   {"Select VOU_ID From &ST_TRANS_HEADERS_TBL", "Where TRANS_TYPE = :TRANS_TYPE",
                                    "And ORG_VOU = :ORG_VOU"},
                                   &bind, &row);
  // No voucher found blanks the control, otherwise the one of the invoice shown before would stay.
  voucher->SetAsText(rc == 0 ? row.Name_AsText("VOU_ID") : std::string());
}

bool TD_E_ABS_INV::Can_Change_Distr() {
  // A sale tied to a sales order keeps its distributor, whatever its lines are.
  if (f_grid == nullptr || !Is_Null_Value(ctrl_text("SO_ID"))) return false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    // One filled line of another kind is enough to refuse the change; empty rows were passed over
    // above. A blank GIFT_TYPE is compared as 0.
    if (cell_int(*f_grid, "GIFT_TYPE", row) != kRequested_Item_Gift_Type) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Start and clear

void TD_E_ABS_INV::O_DEFrmProp1StartForm(QObject*) {
  disable_modify_delete();
  if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control("DS_SHIPMENT_COMP"))) Fill_Shipment_Lookup_Combo(*combo);
  F_In_Calc_Offer = kLogicFalse;
  F_Change_Flag = kLogicFalse;
  const auto hide = [this](const char* name) {
    // Names that are not an O_Control, such as plain widgets, are looked up among the children and
    // hidden directly; an unknown name is ignored.
    if (O_Control* c = ctrl(name)) c->Always_Hide_Org_Ctrl();
    else if (QWidget* w = findChild<QWidget*>(name)) w->hide();
  };
  // Change mode works on an invoice already chosen: its number is locked, the entry buttons are
  // off, and the OK and Cancel buttons stay visible. Normal entry hides those two and keeps the
  // offer and program buttons instead.
  if (IS_CHANGE_Inv == kLogicTrue) {
    hide("INV_OFFER");
    hide("REMARKS");
    Set_Data_Entry_Buttons(kLogicFalse);
    if (O_Control* id = ctrl("DOC_ID")) id->Disable_Org_Ctrl();
    hide("Offer_BP_Btn");
    hide("Remove_Program_Items_Btn");
  } else {
    hide("Offer_for_item_Btn");
    hide("Change_OK_Btn");
    hide("Change_Cancel_Btn");
    if (param("DS_SHOW_ORDER_IN_INVOICE") == "1") {
      if (O_Control* c = ctrl("SO_ID")) c->Enable_Org_Ctrl();
      if (O_Control* c = ctrl("ORDER_ADD_USER_CTRL")) c->Disable_Org_Ctrl();
    }
    if (param("DS_SHOW_TAX_IN_INVOICE") == "1")
      for (const char* name : {"INV_ADD_TAX", "NET_AFTER_TAX"})
        if (O_Control* c = ctrl(name)) c->Disable_Org_Ctrl();
  }
  F_Last_Offer_Load_date.clear();
  if (param("DS_USE_ITEM_CLASSIFY") != "1" && f_grid != nullptr)
    for (const char* id : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"})
      if (O_Column* column = f_grid->get_column_by_id(id)) {
        // With no field and no master, the column is neither written to the lines' table nor
        // filled from the item's record.
        column->SetSaved2Disk(false);
        column->SetFld_Name("");
        column->SetMaster_Col_Id("");
      }
  const bool credit = Is_credit_Invoice(Inv_Type()) == kLogicTrue;
  for (const char* name : {"DS_SHIPMENT", "DS_SHIPMENT_COMP", "DS_SHIPMENT_PLACE"}) {
    if (credit) {
      if (O_Control* c = ctrl(name)) c->Disable_Org_Ctrl();
    } else {
      hide(name);
    }
  }
  // A credit invoice travels in a shipment: it is not saved without one.
  if (O_Control* shipment = ctrl("DS_SHIPMENT")) shipment->SetSave_Empty(!credit);
  // The buttons left shown close up, in their order from the leading edge.
  int left = 12;
  for (const char* name : kButton_Names)
    if (QWidget* button = findChild<QWidget*>(name); button != nullptr && !button->isHidden()) {
      // Runs after the hiding above, since hidden buttons take no place. In change mode, with
      // Offer_BP_Btn and Remove_Program_Items_Btn hidden, Offer_for_item_Btn comes to 12 and
      // SHOW_PROGRAM_BTN to 12 + 150 + 8 = 170.
      place_from_leading_edge(button, left, button->y(), right2left());
      left += button->width() + 8;
    }
  // Skips hidden controls, so it has to wait until the shipment and order controls are settled.
  Place_Header_Extras();
  // The numbering dictionary of the type, now that the session has it.
  Set_Inv_Type(f_inv_type);
  // Comes after Set_Inv_Type, because the rules depend on the type.
  f_lines->Set_Rules(Current_Rules());
}

void TD_E_ABS_INV::O_DEFrmProp1Clear(QObject*) {
  F_Inv_Items_List.clear();
  F_Change_Flag = kLogicFalse;
  F_In_Calc_Offer = kLogicFalse;
  f_lines->Clear();
  // Set before the default lines are added: adding one runs the price calculation, which must
  // start from the emptied grid and not from the lines of the invoice before.
  f_lines_stale = true;
  // A new sale starts with the Regular default items.
  Add_Default_Items(0);
}


// ---------------------------------------------------------------------------
// Initial values

void TD_E_ABS_INV::Doc_DateInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}

void TD_E_ABS_INV::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}

void TD_E_ABS_INV::Branch_IdInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  const std::string centre = ctrl_text("LOC_ID");
  // The centre of this workstation has its branch in the globals and needs no query. For another
  // centre the branch is read from its record, and when that fails the control is left alone.
  // LOC_ID must have its value before this runs.
  if (centre.empty() || centre == Trim_Text(DS_Globals().Sales_Location_Id)) {
    c->SetAsText(DS_Globals().Branch_Id);
    return;
  }
  O_Flds bind, row;
  bind.Add_Text_Fld("SL_LOC_ID", centre);
  if (Get_Sql_First_Rec(Getsession_id(), {"Select BRANCH_ID From &SA_SALES_LOCATIONS_TBL", "Where SL_LOC_ID = :SL_LOC_ID"},
                        &bind, &row) == 0)
    c->SetAsText(row.Name_AsText("BRANCH_ID"));
}

void TD_E_ABS_INV::SHIFT_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(F_Shift_Id);
}

void TD_E_ABS_INV::STORE_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_ST"));
}

void TD_E_ABS_INV::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_inv_type);
}

void TD_E_ABS_INV::VOU_SIGNInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsNum(AR_Doc_Sign(f_inv_type));
}

void TD_E_ABS_INV::USER_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Get_Session_User_Id(Getsession_id()));
}

void TD_E_ABS_INV::BAG_BPInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsNum(Text2Num(param("DS_BAG_BP")));
}

void TD_E_ABS_INV::DS_SHIPMENTInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c != nullptr && Is_credit_Invoice(Inv_Type()) == kLogicTrue) c->SetAsText(get_extra_value("DS_SHIPMENT"));
}

// ---------------------------------------------------------------------------
// Header validation

void TD_E_ABS_INV::Doc_IdPreValidate(O_PreControl*, T_Logic& OK) {
  // The number can be entered while no shipment is chosen; once there is one, the number is
  // closed.
  OK = ctrl_text("DS_SHIPMENT").empty() ? kLogicTrue : kLogicFalse;
}

void TD_E_ABS_INV::Doc_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  // A blank number with no record loaded is a new invoice; OK stays as the caller passed it.
  if (Trim_Text(id->GetAsText()).empty() && RecExist() != kLogicTrue) return;
  OK = Execute_Error(Valid_Id(id));
  if (OK != kLogicTrue) return;
  // The number may have brought in another invoice's rows, so the model must not go on with the
  // former ones.
  f_lines_stale = true;
  const std::string type = Inv_Type();
  const bool stored = RecExist() == kLogicTrue;
  // A stored invoice is opened in its own service centre alone; a new one is not tested here, as
  // it has no stored centre yet.
  if (stored && ctrl_text("LOC_ID") != param("DEF_SL_LOC")) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  Init_Swap_Data();
  if (stored) {
    O_Flds bind, row;
    bind.Add_Text_Fld("FLAG_TYPE", type);
    bind.Add_Text_Fld("DOC_ID", Get_Inv_Id());
    const int rc = Get_Sql_First_Rec(Getsession_id(),
                                     {"Select MODULE_ID, POSTED From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                                      "And DOC_ID = :DOC_ID"},
                                     &bind, &row);
    // When the query fails the invoice is taken as one of this module and is not refused; a blank
    // owner also passes the test below. Any other owner is refused.
    const std::string owner = rc == 0 ? Trim_Text(row.Name_AsText("MODULE_ID")) : std::string(kSales_Module);
    if (!owner.empty() && owner != kSales_Module) {
      OK = Execute_Error(kAR_Inv_Of_Other_Module);
      return;
    }
    // A posted invoice can still be looked at: the entry buttons go off, but the number is
    // accepted.
    if (Trim_Text(row.Name_AsText("POSTED")) == "1") Set_Data_Entry_Buttons(kLogicFalse);
  }
  // With both buttons already off, the refresh of the distributor's BP and the package check in
  // the other branch are passed over.
  if (Has_Transaction() == kLogicTrue) {
    Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
    Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
  } else if (stored) {
    Refresh_Distr_BP();
    O_Flds package;
    // A result of 0 means a package invoice was found. Modify goes off in that case, and delete
    // stays just for the package invoice itself: if that is CA 15, then CA 15 can still be deleted
    // and CA 16 cannot. Type and number are both compared, since two types may share a number.
    if (Get_Distr_Package_Invoice(Getsession_id(), ctrl_text("DISTR_ID"), Get_Inv_Date(), package) == 0) {
      Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
      if (Trim_Text(package.Name_AsText("DOC_ID")) != Get_Inv_Id() ||
          Trim_Text(package.Name_AsText("FLAG_TYPE")) != type)
        Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
    }
    Calc_Inv_Totals();
  }
  Fill_Stock_Voucher_Id();
  Calc_BP_Totals();
  Calc_Credit_Weights();
  if (Is_Return_Invoice(type) != kLogicTrue && stored) {
    O_Flds bind;
    // The return type matches the sale type: RD for a credit invoice, RC for a cash one.
    bind.Add_Text_Fld("FLAG_TYPE", Is_credit_Invoice(type) == kLogicTrue ? "RD" : "RC");
    bind.Add_Text_Fld("ORG_INV_ID", Get_Inv_Id());
    if (Get_Sql_First_Rec(Getsession_id(),
                          {"Select DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                           "And ORG_INV_ID = :ORG_INV_ID"},
                          &bind, nullptr) == 0) {
      // The message does not refuse the number: OK stays true and the invoice opens for reading
      // with modify and delete off.
      Execute_Error(kAR_Inv_Has_Return);
      Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
      Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
    }
    // A credit invoice from a shipment other than the one the screen was given is shown without
    // the entry buttons.
    if (Is_credit_Invoice(type) == kLogicTrue && ctrl_text("DS_SHIPMENT") != Trim_Text(get_extra_value("DS_SHIPMENT")))
      Set_Data_Entry_Buttons(kLogicFalse);
  }
}

void TD_E_ABS_INV::Doc_DatePreValidate(O_PreControl*, T_Logic& OK) {
  OK = IS_CHANGE_Inv == kLogicTrue ? kLogicFalse : kLogicTrue;
}

void TD_E_ABS_INV::Doc_DateChangeValue(O_PreControl*) { Set_Period_No(); }

// The code must exist in its dictionary (an empty one may stay empty); the
// controls that show its record take it.
T_Logic TD_E_ABS_INV::Valid_Foreign_Control(O_Control* control) {
  O_Flds record;
  const T_Logic ok = Execute_Error(Valid_Foreign_Id(control, kLogicTrue, &record));
  // The related controls are filled for an accepted code; after a refusal they keep what they
  // showed.
  if (ok == kLogicTrue) Fill_Related_Controls(control, &record);
  return ok;
}

void TD_E_ABS_INV::DISTR_IDPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Can_Change_Distr() && IS_CHANGE_Inv != kLogicTrue ? kLogicTrue : kLogicFalse;
}

void TD_E_ABS_INV::Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr) return;
  F_Last_Retail_Level = -1;
  OK = Valid_Foreign_Control(distr);
  if (OK != kLogicTrue || Trim_Text(distr->GetAsText()).empty()) return;
  // Reads ICODE and DISTR_ID from the screen, so it follows the accepted code and the filling of
  // its related controls.
  Refresh_Distr_BP();
  TC_SA_Params* params = Get_Ds_Params();
  // Runs last and can still refuse the distributor after his BP is shown. Without parameters the
  // test is left out.
  if (params != nullptr && Distr_Has_Reserved_Stock(*params, Getsession_id(), Trim_Text(distr->GetAsText()),
                                                    ctrl_text("LOC_ID"), ctrl_text("STORE_ID")))
    OK = Execute_Error(kDS_Distr_Has_Reserved_Items);
}

void TD_E_ABS_INV::DISTR_REQUESTERValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) OK = Valid_Foreign_Control(c);
}

void TD_E_ABS_INV::DISTR_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds&) {
  // A comparison with NULL is not true in SQL, so distributors whose HELD was never set need the
  // second condition to appear. This narrows the search list; a typed code goes through
  // Valid_AR_ACC_ID.
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) c->SetSQL_Where("((A.HELD <> \"1\") Or (A.HELD IS NULL))");
}

void TD_E_ABS_INV::LOC_IDPreValidate(O_PreControl*, T_Logic& OK) {
  bool empty = true;
  // Stops at the first filled row. The centre can change while the grid holds no lines, because
  // stored quantities and checks are bound to it.
  if (f_grid != nullptr)
    for (int row = 1; row <= f_grid->Row_Count() && empty; ++row) empty = f_grid->Empty_Row(row) == kLogicTrue;
  OK = empty ? kLogicTrue : kLogicFalse;
}

void TD_E_ABS_INV::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) OK = Valid_Foreign_Control(c);
}

void TD_E_ABS_INV::STORE_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) OK = Valid_Foreign_Control(c);
}

void TD_E_ABS_INV::NET_VALChangeValue(O_PreControl*) { Calc_Inv_Tax(); }

// ---------------------------------------------------------------------------
// Prices and totals: the rows go through the model

Invoice_Rules TD_E_ABS_INV::Current_Rules() {
  Invoice_Rules rules;
  // A return keeps the prices its lines carry; in change mode they are worked out again even for a
  // return type.
  rules.prices_fixed = Is_Return_Invoice(Inv_Type()) == kLogicTrue && IS_CHANGE_Inv != kLogicTrue;
  rules.gross_disc_ratio = control_number(ctrl("GROSS_DISC_RATIO"));
  Text2Dec(param("DS_INV_TAX_PERCENT"), rules.tax_percent);
  // Decimal holds six places, so the control's setting is kept within 0 to 6 before the model
  // rounds by it.
  if (O_Control* disc = ctrl("DISC_VAL")) rules.disc_decimals = std::clamp(disc->GetDecimals(), 0, 6);
  return rules;
}

int TD_E_ABS_INV::Row_Input(int Row_No, Invoice_Line_Input& in) {
  O_Grid& grid = *f_grid;
  in = Invoice_Line_Input();
  in.item_id = Trim_Text(grid.Get_astext("ITEM_ID", Row_No));
  in.gift_type = cell_int(grid, "GIFT_TYPE", Row_No);
  const std::string set_row = Trim_Text(grid.Get_astext("ITEMSET_ROW_COL", Row_No));
  // A set's own row carries its own item id, and its components carry the id of the set. With set
  // A holding B, both rows say A, and just the row of B counts as a component. A blank cell means
  // the row belongs to no set.
  in.set_component = !set_row.empty() && set_row != in.item_id;
  in.item_type = cell_int(grid, "ITEM_TYPE", Row_No);
  in.prize_type = cell_int(grid, "ITEM_PRIZE_TYPE", Row_No);
  const std::string offer_date = Offer_Date();
  const std::string from = grid.Get_asdate("ITEM_OFFER_FROM_DATE", Row_No);
  const std::string to = grid.Get_asdate("ITEM_OFFER_TO_DATE", Row_No);
  // A missing start or end leaves that side open, and both end days belong to the window. The
  // dates are compared as text, so they must all come in the same form, with the year first.
  in.in_offer_window = (!real_date(from) || from <= offer_date) && (!real_date(to) || offer_date <= to);
  in.counted = Row_Counted(Row_No);
  const std::pair<const char*, Decimal Invoice_Line_Input::*> numbers[] = {
      {"QTY", &Invoice_Line_Input::qty},
      {"ST_QTY", &Invoice_Line_Input::st_qty},
      {"UNIT_PRICE", &Invoice_Line_Input::unit_price},
      {"DISC_RATIO", &Invoice_Line_Input::disc_ratio},
      {"DISC_VALUE", &Invoice_Line_Input::disc_value},
      {"NET_PRICE", &Invoice_Line_Input::net_price},
      {"ITEM_BP", &Invoice_Line_Input::item_bp},
      {"ITEM_BV", &Invoice_Line_Input::item_bv},
      {"ORG_ITEM_BP", &Invoice_Line_Input::org_bp},
      {"ORG_ITEM_BV", &Invoice_Line_Input::org_bv},
      {"ITEM_UNITS", &Invoice_Line_Input::units},
      {"ITEM_WEIGHT", &Invoice_Line_Input::weight},
      {"ACTIVATION_ITEM_PRICE", &Invoice_Line_Input::activation_price},
      {"ITEM_OFFER_INV_BP", &Invoice_Line_Input::offer_inv_bp},
      {"UNIT_MIN_BP", &Invoice_Line_Input::unit_min_bp},
  };
  // Stops at the first number it cannot read and leaves the rest of the input unfilled, so callers
  // must not use it when the result is not 0.
  for (const auto& [column, field] : numbers)
    if (int rc = cell_number(grid, column, Row_No, in.*field); rc != 0) return rc;
  // The item's own price and discount as its record holds them.
  Decimal master_price, master_disc;
  // Price and discount of the item's record are checked here but not passed to the model. A
  // discount of 100 is accepted and 100.01 refused, and a negative price has its own message
  // number.
  if (int rc = cell_number(grid, "ITEM_PRICE", Row_No, master_price); rc != 0) return rc;
  if (int rc = cell_number(grid, "ITEM_MAX_DISC", Row_No, master_disc); rc != 0) return rc;
  if (master_price < Decimal()) return kErr_Negative_Value;
  if (master_disc < Decimal() || master_disc > Decimal::Of_Int(100)) return kErr_Value_Out_Of_Range;
  return 0;
}

T_Logic TD_E_ABS_INV::Refuse_Row(int status, int Row_No) {
  const std::string item = f_grid != nullptr ? Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)) : std::string();
  return execute_text_Error(status, item, item);
}

int TD_E_ABS_INV::Rebuild_Lines() {
  f_lines->Clear();
  // Cleared before the rows are read, so a change that comes in during the rebuild can set it
  // again.
  f_lines_stale = false;
  if (f_grid == nullptr) return 0;
  f_lines->Set_Rules(Current_Rules());
  int first = 0;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    Invoice_Line_Input in;
    int rc = Row_Input(row, in);
    if (rc == 0) rc = f_lines->Insert(row - 1, in);
    // A refused row counts for nothing until it is put right.
    if (rc != 0) {
      // The empty line keeps the place: without it the lines after a refused row would move up and
      // their figures would land in the wrong grid rows.
      f_lines->Insert(row - 1, Invoice_Line_Input());
      if (first == 0) first = rc;
    }
  }
  // All rows are queued for writing, because none of the former figures can be relied on after a
  // rebuild.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) f_changed_rows.push_back(row - 1);
  // The code of the first refused row, or 0; the rows after it have been read all the same.
  return first;
}

void TD_E_ABS_INV::Sync_Lines() {
  if (f_grid == nullptr) return;
  // The count test also catches rows that were added or removed without setting the flag.
  if (f_lines_stale || f_lines->Count() != f_grid->Row_Count()) Rebuild_Lines();
  const Invoice_Rules rules = Current_Rules();
  const Invoice_Rules& held = f_lines->Rules();
  // The rules are compared field by field. A new field in Invoice_Rules that affects figures must
  // be added here, or a change in it will not reach the lines.
  if (rules.prices_fixed != held.prices_fixed || rules.gross_disc_ratio != held.gross_disc_ratio ||
      rules.tax_percent != held.tax_percent || rules.disc_decimals != held.disc_decimals) {
    f_lines->Set_Rules(rules);
    for (int i = 0; i < f_lines->Count(); ++i) f_changed_rows.push_back(i);
  }
}

void TD_E_ABS_INV::Show_Figures() {
  if (f_grid == nullptr || f_showing) return;
  // Writing a summed cell may tell the screen its total changed: the
  // figures are the model's already, so that notice does nothing meanwhile.
  f_showing = true;
  std::vector<int> rows;
  // Takes the list away before writing, so a row queued while cells are written waits for the next
  // call and does not disturb this loop.
  rows.swap(f_changed_rows);
  for (int index : rows) {
    // A queued index may be out of date by now, for example when rows were deleted after it was
    // noted.
    if (index < 0 || index >= f_lines->Count() || index >= f_grid->Row_Count()) continue;
    const Invoice_Line_Figures& f = f_lines->Figures(index);
    // An empty row is left alone; zeros written into it would make it look used.
    if (f_grid->Empty_Row(index + 1) == kLogicTrue) continue;
    for (const Figure_Column& c : kFigure_Columns) f_grid->Set_asnum(c.id, index + 1, Dec2Num(f.*c.figure));
  }
  f_showing = false;
  // The header totals are written on each pass, also when no row was waiting, because a total can
  // move with the rules alone.
  const Invoice_Totals& t = f_lines->Totals();
  set_control_number(ctrl("TOTAL_VAL"), t.total_val);
  set_control_number(ctrl("DISC_VAL"), t.disc_val);
  set_control_number(ctrl("NET_VAL"), t.net_val);
  set_control_number(ctrl("TOTAL_BP"), t.total_bp);
  set_control_number(ctrl("TOTAL_BV"), t.total_bv);
  Calc_Inv_Tax();
}

// The row's figures through the model, then the totals; "0" with the row's
// message when the model refuses it (the row keeps its last figures).
T_Logic TD_E_ABS_INV::calc_row_prices(int Row_No) {
  // A row outside the grid is nothing to calculate and counts as accepted.
  if (f_grid == nullptr || Row_No < 1 || Row_No > f_grid->Row_Count()) return kLogicTrue;
  // Brings the model level with the grid first; the update below needs a line at this index.
  Sync_Lines();
  Invoice_Line_Input in;
  int rc = Row_Input(Row_No, in);
  if (rc == 0) rc = f_lines->Update(Row_No - 1, in);
  if (rc != 0) return Refuse_Row(rc, Row_No);
  // Changing one row can move the figures of others, so the model's own list is queued and not
  // just this row.
  for (int i : f_lines->Last_Changed()) f_changed_rows.push_back(i);
  return kLogicTrue;
}

T_Logic TD_E_ABS_INV::Recalc_prices(int Row_No) {
  f_row_refused = false;
  // The flag of the last refusal is reset even while sorting, when no row is calculated.
  if (F_Sort_Items == kLogicTrue) return kLogicTrue;
  const T_Logic ok = calc_row_prices(Row_No);
  f_row_refused = ok != kLogicTrue;
  // Runs after a refusal too: the sync may have queued other rows, and their figures should still
  // appear. The totals below are then not renewed.
  Show_Figures();
  if (ok != kLogicTrue) return ok;
  return Calc_Inv_Totals();
}

void TD_E_ABS_INV::Calc_Items_Totals() {
  if (f_grid == nullptr) return;
  // Forces a full rebuild, which makes this the call to use after several cells or rows were
  // changed at once; for a single cell Recalc_prices does less work.
  f_lines_stale = true;
  Sync_Lines();
  Show_Figures();
  Calc_Inv_Totals();
}

void TD_E_ABS_INV::Adjust_Item_Prices(int Apply2Row_No) {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  // The price of the item's record replaces what stood in UNIT_PRICE, including one entered by
  // hand, so this is for new or changed items and not for every recalculation.
  f_grid->Set_astext("UNIT_PRICE", Apply2Row_No, f_grid->Get_astext("ITEM_PRICE", Apply2Row_No));
  Recalc_prices(Apply2Row_No);
}

void TD_E_ABS_INV::Calc_BP_Totals() {
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr) return;
  Sync_Lines();
  // Lines whose figures depend on the invoice as a whole are worked out again here, and those that
  // moved are queued for writing.
  f_lines->Refresh_Basis();
  for (int i : f_lines->Last_Changed()) f_changed_rows.push_back(i);
  Show_Figures();
}

T_Logic TD_E_ABS_INV::Calc_Inv_Totals() {
  // Must come first: it brings the model up to date, and the three calls below just copy its
  // totals into their controls.
  Calc_BP_Totals();
  Calc_Grid_Non_Stock_Total();
  Calc_Credit_Weights();
  Calc_Activation_Amount();
  return kLogicTrue;
}

void TD_E_ABS_INV::Calc_Inv_Tax() {
  // Reads the model and not the NET_VAL control, so it can be called from that control's own
  // change event as well as from Show_Figures.
  const Invoice_Totals& t = f_lines->Totals();
  set_control_number(ctrl("INV_ADD_TAX"), t.inv_add_tax);
  set_control_number(ctrl("TAXED_NET"), t.taxed_net);
}

void TD_E_ABS_INV::Calc_Grid_Non_Stock_Total() {
  set_control_number(ctrl("NON_STOCK_TOTAL"), f_lines->Totals().non_stock_total);
}

void TD_E_ABS_INV::Calc_Credit_Weights() {
  if (Is_credit_Invoice(Inv_Type()) == kLogicTrue) Calc_Inv_Weights();
}

void TD_E_ABS_INV::Calc_Inv_Weights() {
  set_control_number(ctrl("INV_WEIGHT"), f_lines->Totals().inv_weight);
  set_control_number(ctrl("ACTUAL_WEIGHT"), f_lines->Totals().actual_weight);
}

void TD_E_ABS_INV::Calc_Activation_Amount() {
  set_control_number(ctrl("TOTAL_ACTIVATION_AMOUNT"), f_lines->Totals().activation_amount);
}

int TD_E_ABS_INV::Check_Item_Min_BP(int Row_No) {
  Sync_Lines();
  // The model counts lines from 0, hence the row less one; the sync makes sure the line is there.
  return f_lines->Check_Item_Min_BP(Row_No - 1);
}

Decimal TD_E_ABS_INV::Get_Stock_Qty(const std::string& It_Id) {
  Decimal qty = Get_Item_Store_Qty(Getsession_id(), ctrl_text("STORE_ID"), It_Id);
  if (param("DS_SHOW_ORDER_IN_INVOICE") == "1") {
    const Decimal reserved = Get_Item_Reserved_Qty(Getsession_id(), ctrl_text("DISTR_ID"), ctrl_text("STORE_ID"), It_Id);
    // With 10 in the store and 4 reserved the result is 6; with 12 reserved it is 0 and not -2. A
    // subtraction that fails gives 0 as well.
    if (Dec_Sub(qty, reserved, qty) != 0 || qty < Decimal()) qty = Decimal();
  }
  return qty;
}

Decimal TD_E_ABS_INV::Get_Item_Qty(int Row_No) {
  Decimal no_limit;
  Num2Dec(kNo_Stock_Limit, no_limit);
  // An item type other than 0 has no stock to run out of and gets the no-limit figure. So does any
  // row during a sort, which keeps half-moved rows from being tested against the store.
  if (F_Sort_Items == kLogicTrue || f_grid == nullptr || cell_int(*f_grid, "ITEM_TYPE", Row_No) != 0) return no_limit;
  return Get_Stock_Qty(Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)));
}

// The prefix vdo:: picks the free function of the same name, which takes the session first.
Decimal TD_E_ABS_INV::Get_Discount_Ratio(Decimal pBP) { return vdo::Get_Discount_Ratio(Getsession_id(), pBP); }

// Reads the ratio of the invoice's BP and each row's NO_DISCOUNT; no row
// changes (whether the ratio should go into the rows is not settled).
void TD_E_ABS_INV::Set_Discount() {
  const Decimal ratio = Get_Discount_Ratio(control_number(ctrl("TOTAL_BP")));
  if (ratio <= Decimal() || f_grid == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) (void)f_grid->Get_astext("NO_DISCOUNT", row);
}

// ---------------------------------------------------------------------------
// Grid cells

void TD_E_ABS_INV::Unit_Price_Valid(O_Column*, int Row_No, T_Logic& OK) {
  // During a sort OK is left as it came in; otherwise a row the model refuses also refuses the
  // cell. The three handlers below work the same way.
  if (F_Sort_Items != kLogicTrue) OK = Recalc_prices(Row_No);
}
void TD_E_ABS_INV::Disc_Ratio_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Recalc_prices(Row_No);
}
void TD_E_ABS_INV::Disc_Value_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Recalc_prices(Row_No);
}
void TD_E_ABS_INV::Net_Price_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (F_Sort_Items != kLogicTrue) OK = Recalc_prices(Row_No);
}
void TD_E_ABS_INV::Total_Price_Valid(O_Column*, int Row_No, T_Logic&) {
  if (F_Sort_Items != kLogicTrue) Recalc_prices(Row_No);
}

void TD_E_ABS_INV::ITEMIDCellChange_Row(int Row_No) {
  // While the form saves, cells may change without a new calculation, so the figures being saved
  // stay as they are.
  if (F_Sort_Items == kLogicTrue || Running_State(foSave) == kLogicTrue) return;
  Recalc_prices(Row_No);
}

void TD_E_ABS_INV::ITEM_IDCellChange(O_Custom_Grid*, std::string, int Row_No) { ITEMIDCellChange_Row(Row_No); }

void TD_E_ABS_INV::Total_Price_Change_Total(long double) {
  if (F_Sort_Items == kLogicTrue || f_showing) return;
  Calc_Inv_Totals();
}

void TD_E_ABS_INV::Voucher_GridAfter_Delete_Row(O_Custom_Grid*) {
  // The rows below the deleted one have moved up, so the model's lines no longer match and are
  // rebuilt by the totals call.
  f_lines_stale = true;
  Calc_Inv_Totals();
  Calc_BP_Totals();
}

void TD_E_ABS_INV::Rows_Fill_Extra(O_Custom_Grid*) {
  f_lines_stale = true;
  // The stale flag is set before this test, so rows read during a sort are still rebuilt
  // afterwards.
  if (F_Sort_Items == kLogicTrue) return;
  // The figures come first, and the rest quantities and row states are then set on rows that are
  // already calculated.
  Calc_Items_Totals();
  if (f_grid == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    Set_Rest_Qty(row);
    Set_Row_State(row);
  }
}

// ---------------------------------------------------------------------------

void Register_Inv_Form_Screen() {
  // The control classes are registered ahead of the definition, whose controls are made from them.
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kInv_Class, "d_e_abs_inv.json", embedded::distr_d_e_abs_inv_json);
  Register_Screen_Class<TD_E_ABS_INV>(kInv_Class);
}

}  // namespace vdo
