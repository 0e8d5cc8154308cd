// The distribution stock voucher screen (see stock_voucher_form.h).
#include "distribution/screens/stock/stock_voucher_form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "forms/base/report_services.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {

// Runs the stock voucher screen that the branch issue and receipt screens build on. Create loads
// the parameters, settles the shift date and builds the item grid; the InitData handlers fill a
// new voucher's header, and validating an item number fills its line from the item record. On a
// save, Before_Save marks the header, sets the period, costs the lines and calls
// Prepare_Stock_Save; After_Save checks the number and calls Check_Saved_Stock. Derived screens
// supply the type, sign, extra columns and those two checks, and all of them work on the shared
// f_grid.
TT_DS_Stock_Voucher::TT_DS_Stock_Voucher() = default;
TT_DS_Stock_Voucher::~TT_DS_Stock_Voucher() = default;

// ---------------------------------------------------------------------------
// Creation

void TT_DS_Stock_Voucher::Create(QWidget* owner) {
  // The base creation comes first: the session, the controls and the parent of the new grid belong
  // to the form it sets up.
  O_DEForm::Create(owner);
  const std::string session = Getsession_id();
  f_Sa_Params = Create_SA_Params(session);
  if (f_Sa_Params) f_Sa_Params->Load_Parameters();
  // No open shift: the working date, no shift, no message.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0 ||
      Trim_Text(F_Shift_Date).empty()) {
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->SetTable_Info_Name("ST_TRANS_DETAILS_TBL");
  grid->SetRow_Key_Col_Id("ID_COL");
  grid->SetFooter_Draw(kLogicTrue);
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // The four columns marked false (name, group, weight and packing) have no table field. They are
  // filled from the item record by Fill_Item_Cells, so they must be filled again when a stored
  // voucher is read.
  Add_Editor_Columns(grid, {
      {"COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 50},
      {"ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, CONTROL_IS_EDITED, 130},
      {"NAME_COL", IS_TEXT_EDIT, "", nullptr, "إسم الصنف", "Item Name", false, shown, 500},
      {"QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Quantity", true, CONTROL_IS_EDITED, 150},
      {"BATCH_COL", IS_EDIT, "BATCH_ID", nullptr, "التشغيلة", "Batch", true, hidden, 90},
      {"P_UNITS_COL", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", true, hidden, 60},
      {"EXP_DATE", IS_TEXT_EDIT, "EXP_DATE", nullptr, "تاريخ الصلاحية", "Expiry Date", true, hidden, 90},
      {"UNIT_COST_COL", IS_NUM_EDIT, "ITEM_COST", nullptr, "تكلفة الوحدة", "Unit Cost", true, hidden, 90},
      {"NEW_COST_COL", IS_NUM_EDIT, "NEW_COST", nullptr, "التكلفة", "Item Cost", true, hidden, 90},
      {"TOTAL_COST_COL", IS_NUM_EDIT, "TOTAL_COST", nullptr, "إجمالي التكلفة", "Total Cost", true, hidden, 90},
      {"GIFT_TYPE", IS_NUM_EDIT, "RATIO", nullptr, "نوع الهدية", "Gift Type", true, hidden, 40},
      {"ITEM_GROUP_ID", IS_EDIT, "", nullptr, "المجموعة", "Item Group", false, hidden, 60},
      {"ITEM_WEIGHT", IS_NUM_EDIT, "", nullptr, "الوزن", "Weight", false, hidden, 60},
      {"ITEM_BP", IS_NUM_EDIT, "", nullptr, "العبوة", "Packing Qty", false, hidden, 60},
  });
  // The decimals of the unit and total cost columns are more than display: Get_Item_Cost passes
  // them on to the cost calculation.
  for (const char* id : {"QTY_COL", "UNIT_COST_COL", "NEW_COST_COL", "TOTAL_COST_COL", "ITEM_WEIGHT"})
    grid->get_column_by_id(id)->SetDecimals(3);
  for (const char* id : {"QTY_COL", "TOTAL_COST_COL", "GIFT_TYPE"}) grid->get_column_by_id(id)->SetSummed(kLogicTrue);
  O_Column* item = grid->get_column_by_id("ID_COL");
  item->SetDict_ID("ST_ITEM");
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ID_COL_Valid(c, r, ok); });
  grid->get_column_by_id("TOTAL_COST_COL")->SetOn_Change_Total([this](double n) { TOTAL_COST_COL_Change_Total(n); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { Items_GridSaved_Flds_Event(flds); });
  grid->SetBefore_Delete_Row([this](int row, O_Custom_Grid* g, T_Logic& ok) { Items_GridBefore_Delete_Row(row, g, ok); });
  // Derived screens add their columns once the shared ones exist and before the grid is placed on
  // the form.
  Add_Line_Columns(grid);
  Place_Editor_Grid(*this, grid, 12, 208, 876, 300);
  // Until this assignment Item_Rows returns no rows and ID_COL_Valid does nothing, as both test
  // f_grid for null.
  f_grid = grid;
}

// The table is built on the first call and shared by all instances, so it holds member pointers
// and no per-form state. O_DEFrmProp1Saved_Flds_Event is not among its entries; this table alone
// does not bind the weight handler.
const O_Form_Handlers& TT_DS_Stock_Voucher::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Stock_Voucher;
    O_Form_Handlers t;
    t.Add("VOU_DATEInitData", &F::VOU_DATEInitData);
    t.Add("STORE_IDInitData", &F::STORE_IDInitData);
    t.Add("BRANCH_IDInitData", &F::BRANCH_IDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("postedInitData", &F::postedInitData);
    t.Add("NO_MODIFYInitData", &F::NO_MODIFYInitData);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("VOU_SIGNInitData", &F::VOU_SIGNInitData);
    t.Add("SENT_CTRLInitData", &F::SENT_CTRLInitData);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("VOU_IDSearch_Query_Filter_Event", &F::VOU_IDSearch_Query_Filter_Event);
    t.Add("VOU_IDValid_Filter_Event", &F::VOU_IDValid_Filter_Event);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_Stock_Voucher::ctrl_text(const char* name) {
  // A control that is absent, of another kind or empty gives an empty string, so callers need no
  // test of their own for controls a screen does not have.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_Stock_Voucher::set_ctrl_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

// Without loaded parameters the result is empty, so a test such as param(...) == "1" reads as
// switched off.
std::string TT_DS_Stock_Voucher::param(const char* name) const {
  return f_Sa_Params ? Trim_Text(f_Sa_Params->Param_Text(name)) : std::string();
}

// Row numbers start at 1 and rows without an item are skipped: with items in rows 1 and 3 and row
// 2 blank the result is 1, 3. The numbers hold only until a row is added or deleted.
std::vector<int> TT_DS_Stock_Voucher::Item_Rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_astext("ID_COL", row)).empty()) rows.push_back(row);
  return rows;
}

// The order of the grid is kept and duplicates stay: an item on two lines appears twice.
std::vector<std::string> TT_DS_Stock_Voucher::Line_Items() {
  std::vector<std::string> items;
  for (int row : Item_Rows()) items.push_back(Trim_Text(f_grid->Get_astext("ID_COL", row)));
  return items;
}

// The packing quantity comes from the unsaved ITEM_BP column, so it is zero for a line that
// Fill_Item_Cells has not filled.
std::vector<Issue_Row> TT_DS_Stock_Voucher::Grid_Rows() {
  std::vector<Issue_Row> rows;
  for (int row : Item_Rows()) {
    Issue_Row r;
    r.item_id = Trim_Text(f_grid->Get_astext("ID_COL", row));
    r.gift_type = static_cast<int>(Text2Num(f_grid->Get_astext("GIFT_TYPE", row)));
    r.qty = Cell_Dec("QTY_COL", row);
    r.item_bp = Cell_Dec("ITEM_BP", row);
    rows.push_back(std::move(r));
  }
  return rows;
}

void TT_DS_Stock_Voucher::Replace_Bag_Line(const std::string& bag_item, Decimal bag_bp) {
  const std::string bag = Trim_Text(bag_item);
  // The bag count is taken from the whole grid before any row is deleted, since the lines it is
  // worked out from must still be there.
  const Decimal bags = Bag_Qty(Grid_Rows(), bag_bp, bag);
  O_Grid* grid = f_grid;
  // Counting down keeps the remaining numbers valid: deleting row 4 of 5 moves row 5 up, but that
  // row has already been looked at. Only lines with both the bag item and the bag gift type go, so
  // a bag item entered with another gift type stays.
  for (int row = grid->Row_Count(); row >= 1; --row)
    if (Trim_Text(grid->Get_astext("ID_COL", row)) == bag &&
        static_cast<int>(Text2Num(grid->Get_astext("GIFT_TYPE", row))) == kBag_Gift_Type)
      grid->Force_Delete_Row(row);
  // No bags needed means the old bag line is simply gone.
  if (bags.Is_Zero()) return;
  // A blank last row is reused; a new one is added only when the grid is empty or its last row
  // holds an item.
  if (grid->Row_Count() == 0 || !Trim_Text(grid->Get_astext("ID_COL", grid->Row_Count())).empty())
    grid->Add_Empty_Row();
  const int row = grid->Row_Count();
  grid->Set_astext("ID_COL", row, bag);
  // The item number is validated before the other cells are written, so that ID_COL_Valid can fill
  // the line's name, weight and packing.
  grid->Valid_Cell("ID_COL", row);
  grid->Set_astext("GIFT_TYPE", row, std::to_string(kBag_Gift_Type));
  grid->Set_astext("QTY_COL", row, Dec2Text(bags));
  // The old value is set to the same quantity, so this line does not look like an edit by the
  // user.
  grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(bags));
}

Decimal TT_DS_Stock_Voucher::Cell_Dec(const char* column, int row) {
  Decimal value;
  // Text that cannot be read as a number counts as zero, and the reset drops whatever the
  // conversion may have left in value.
  if (Text2Dec(f_grid->Get_astext(column, row), value) != 0) value = Decimal();
  return value;
}

void TT_DS_Stock_Voucher::set_no_permission() {
  // Both the permission and the buttons are switched off, so that what the user sees agrees with
  // what is allowed.
  Perm().Set_no_Permission();
  Set_Data_Entry_Buttons(kLogicFalse);
}

// ---------------------------------------------------------------------------
// Control defaults

void TT_DS_Stock_Voucher::VOU_DATEInitData(O_PreControl* Sender) {
  // Create has already settled this date: the open shift's, or the working date when there is
  // none.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TT_DS_Stock_Voucher::STORE_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_ST"));
}
void TT_DS_Stock_Voucher::BRANCH_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("BRANCH_ID"));
}
void TT_DS_Stock_Voucher::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
void TT_DS_Stock_Voucher::postedInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("0");
}
void TT_DS_Stock_Voucher::NO_MODIFYInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("0");
}
void TT_DS_Stock_Voucher::TRANS_TYPEInitData(O_PreControl* Sender) {
  // Type and sign come from the derived screen's overrides, so one handler serves issues and
  // receipts alike.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Trans_Type());
}
void TT_DS_Stock_Voucher::VOU_SIGNInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsNum(Vou_Sign());
}
void TT_DS_Stock_Voucher::SENT_CTRLInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Sent_Mark());
}

// An override may return an empty mark; the save then adds no SENT value to header or lines. The
// search and key filters do not ask this method and stay on the branch mark.
std::string TT_DS_Stock_Voucher::Sent_Mark() const { return kST_Branch_Mark; }

// ---------------------------------------------------------------------------
// The voucher number

void TT_DS_Stock_Voucher::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // An unchanged number is not read again, which would reload the voucher over the user's edits.
  // An empty key goes on to Valid_Id even when unchanged.
  if (key->Is_Value_Changed() != kLogicTrue && !Trim_Text(key->GetAsText()).empty()) return;
  OK = Execute_Error(Valid_Id(key));
  // A stored voucher's lines show their items' names and weights.
  if (OK == kLogicTrue && RecExist() == kLogicTrue)
    for (int row : Item_Rows()) Fill_Item_Cells(row);
}

void TT_DS_Stock_Voucher::VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid.
  Flds.Add_Text_Fld("SENT", kST_Branch_Mark);
  // The type keeps each screen's search to its own kind of voucher, so issues are not offered on
  // the receipt screen.
  Flds.Add_Text_Fld("TRANS_TYPE", Trans_Type());
}

void TT_DS_Stock_Voucher::VOU_IDValid_Filter_Event(O_PreControl* Sender) {
  // A constant condition: the number itself is bound by the key's read.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("SENT = \"B\"");
}

void TT_DS_Stock_Voucher::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return;
  const std::string distr = control->Empty_Data() == kLogicTrue ? "" : Trim_Text(control->GetAsText());
  // Only screens whose Checks_Distr is true refuse an unknown distributor; on the others the
  // number stands as typed, and the name is still looked up below.
  if (!distr.empty() && Checks_Distr()) OK = Execute_Error(Valid_Foreign_Id(control, kLogicFalse, nullptr));
  // A refusal ends here with the old name left in place. The name and notes belong to DISTR_ID
  // alone, so the handler stops here for a control with another name.
  if (OK != kLogicTrue || control->objectName() != "DISTR_ID") return;
  O_Flds keys, found, none;
  keys.Add_Text_Fld("DISTR_ID", distr);
  const bool read = !distr.empty() && Get_Table_Rec(Getsession_id(), "DS_DISTR_TBL", &keys, &found, "") == 0;
  // An empty or unknown number falls back to the empty record, which clears the name and notes
  // instead of keeping those of the previous distributor.
  const O_Flds& rec = read ? found : none;
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("DISTR_NAME"))) {
    name->SetAText(rec.AsText("ANAME"));
    name->SetLText(rec.AsText("LNAME"));
  }
  set_ctrl_text("DISTR_NOTES", rec.AsText("NOTES"));
}

// ---------------------------------------------------------------------------
// The grid

void TT_DS_Stock_Voucher::ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // A blank item cell is accepted, as rows without an item are skipped when the lines are
  // collected.
  if (f_grid == nullptr || Trim_Text(f_grid->Get_astext("ID_COL", Row_No)).empty()) return;
  // Bound to its entry (once the session's dictionaries are there), so
  // that the item is checked against the items on file: unknown and held
  // items are refused.
  if (Col != nullptr) Col->Load_From_Dict();
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
  if (OK == kLogicTrue) Fill_Item_Cells(Row_No);
}

// When the item cannot be read the cells keep what they had. ITEM_BP takes the item's VOLUM field,
// the packing that Grid_Rows later hands to the bag count.
void TT_DS_Stock_Voucher::Fill_Item_Cells(int Row_No) {
  O_Flds keys, item;
  keys.Add_Text_Fld("ITEM_ID", Trim_Text(f_grid->Get_astext("ID_COL", Row_No)));
  if (Get_Table_Rec(Getsession_id(), "ST_ITEM_TBL", &keys, &item, "") != 0) return;
  f_grid->Set_atext("NAME_COL", Row_No, item.AsText("ASHORT"));
  f_grid->Set_ltext("NAME_COL", Row_No, item.AsText("LSHORT"));
  f_grid->Set_astext("ITEM_GROUP_ID", Row_No, item.AsText("IT_GRP_ID"));
  f_grid->Set_astext("ITEM_WEIGHT", Row_No, item.AsText("ITEM_WEIGHT"));
  f_grid->Set_astext("ITEM_BP", Row_No, item.AsText("VOLUM"));
}

void TT_DS_Stock_Voucher::Items_GridBefore_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK) {
  (void)Row_No, (void)Grid;
  // Rows of a stored voucher cannot be removed one by one; on a new voucher OK is left as it came.
  if (RecExist() == kLogicTrue) OK = kLogicFalse;
}

// Each line repeats the header's period, branch, store, date and sign. The values are read from
// the controls at this moment, so the header has to be complete before the lines are written.
void TT_DS_Stock_Voucher::Items_GridSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("Period_No", ctrl_text("PERIOD_NO"));
  Flds->Add_Text_Fld("Branch_Id", ctrl_text("BRANCH_ID"));
  Flds->Add_Text_Fld("Store_Id", ctrl_text("STORE_ID"));
  Flds->Add_Text_Fld("PRJ_Id", "");
  Flds->Add_Text_Fld("C_C_Id", "");
  Flds->Add_Text_Fld("V_DISTR_ID", "");
  auto* date = dynamic_cast<O_Control*>(Get_Control("VOU_DATE"));
  Flds->Add_Date_Fld("Vou_Date", date != nullptr ? date->GetAsDate() : F_Shift_Date);
  Flds->Add_Num_Fld("Vou_SIGN", Vou_Sign());
  if (const std::string mark = Sent_Mark(); !mark.empty()) Flds->Add_Text_Fld("SENT", mark);
}

// This keeps the header total in step with the grid footer while lines are edited. It works on a
// double; the save writes the total again from the decimal sum.
void TT_DS_Stock_Voucher::TOTAL_COST_COL_Change_Total(double Num) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control("TOTAL_COST"))) c->SetAsNum(Num);
}

// ---------------------------------------------------------------------------
// The save

void TT_DS_Stock_Voucher::Set_Period_No() {
  auto* date = dynamic_cast<O_Control*>(Get_Control("VOU_DATE"));
  TO_Periods* periods = Get_Session_Periods(Getsession_id(), "SA");
  // The period is 0 when the screen has no date control or the session has no periods.
  const int n = date != nullptr && periods != nullptr ? periods->Period_Num(date->GetAsDate()) : 0;
  if (auto* c = dynamic_cast<O_Control*>(Get_Control("PERIOD_NO"))) c->SetAsNum(n);
}

void TT_DS_Stock_Voucher::Get_Item_Cost(int Row_No) {
  const std::string session = Getsession_id();
  // The quantity is taken as single units, so QTY times PACK_UNITS equals the quantity entered: 12
  // x 1 = 12.
  f_grid->Set_asnum("P_UNITS_COL", Row_No, 1);
  // The qualifier is needed: inside this class the plain name finds the member with one row
  // argument and hides the free function.
  const Decimal cost = vdo::Get_Item_Cost(session, Trim_Text(f_grid->Get_astext("ID_COL", Row_No)));
  const Line_Costs costs =
      Calc_Line_Costs(cost, Cell_Dec("QTY_COL", Row_No), f_grid->get_column_by_id("UNIT_COST_COL")->GetDecimals(),
                      f_grid->get_column_by_id("TOTAL_COST_COL")->GetDecimals());
  f_grid->Set_astext("UNIT_COST_COL", Row_No, Dec2Text(costs.item_cost));
  f_grid->Set_astext("NEW_COST_COL", Row_No, Dec2Text(costs.new_cost));
  f_grid->Set_astext("TOTAL_COST_COL", Row_No, Dec2Text(costs.total_cost));
}

void TT_DS_Stock_Voucher::Update_Items_Cost() {
  // All lines are costed afresh on each save and summed as decimals: totals of 10.125 and 4.250
  // give 14.375, with no rounding through a double.
  Dec_Sum total;
  for (int row : Item_Rows()) {
    Get_Item_Cost(row);
    total.Add(Cell_Dec("TOTAL_COST_COL", row));
  }
  if (auto* c = dynamic_cast<O_Control*>(Get_Control("TOTAL_COST"))) c->SetAsText(Dec2Text(total.Total()));
}

void TT_DS_Stock_Voucher::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // A voucher without items stops here, before a control or a cost is touched.
  int rc = Item_Rows().empty() ? kST_Items_Grid_Empty : 0;
  if (rc == 0) {
    if (const std::string mark = Sent_Mark(); !mark.empty()) set_ctrl_text("SENT_CTRL", mark);
    if (auto* c = dynamic_cast<O_Control*>(Get_Control("VOU_SIGN"))) c->SetAsNum(Vou_Sign());
    // The period is set before the lines are written because Items_GridSaved_Flds_Event copies
    // PERIOD_NO into each of them.
    Set_Period_No();
    Update_Items_Cost();
    // The derived screen's check comes last, when sign, period and costs are in place; a value
    // other than 0 refuses the save.
    rc = Prepare_Stock_Save();
  }
  // A refusal is the operation's and the session's error number, which the
  // save shows and rolls back on.
  (void)OK;
  if (rc != 0) {
    SetOp_error(rc);
    // The first error wins: a number the session already holds is kept, and only the operation
    // error takes rc.
    if (Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
  }
}

void TT_DS_Stock_Voucher::O_DEFrmProp1After_Save(T_Logic& OK) {
  // The number's prefix is checked first, and a refusal there skips the stock check.
  // Check_Saved_Stock belongs after the save because the balances it reads must include the lines
  // just written.
  int rc = Check_ICode_Prefix(ctrl_text("VOU_ID"));
  if (rc == 0) rc = Check_Saved_Stock();
  // A refusal is the operation's and the session's error number, which the
  // save shows and rolls back on.
  (void)OK;
  if (rc != 0) {
    SetOp_error(rc);
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

// ---------------------------------------------------------------------------
// Weight, printing and the delete log, shared by the issue screens

Decimal TT_DS_Stock_Voucher::Calc_Doc_Weight() {
  // Only rows with an item count, and a weight that is missing or unreadable enters as zero.
  // ITEM_WEIGHT is not saved with the line, so the result depends on Fill_Item_Cells having run
  // for each row.
  std::vector<Stock_Voucher_Line> lines;
  for (int row : Item_Rows()) {
    Stock_Voucher_Line line;
    line.qty = Cell_Dec("QTY_COL", row);
    line.weight = Cell_Dec("ITEM_WEIGHT", row);
    lines.push_back(line);
  }
  return vdo::Calc_Doc_Weight(lines);
}

void TT_DS_Stock_Voucher::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) {
  // The weight is worked out from the grid while the header is being saved, so LABOR follows the
  // lines as they stand then.
  Flds.Add_Text_Fld("LABOR", Dec2Text(Calc_Doc_Weight()));
}

void TT_DS_Stock_Voucher::Print_Stock_Voucher() {
  O_Output_Services& output = Output_Services();
  // The selected printer is noted before anything is changed, so that the last step can put it
  // back whichever branch was taken.
  const std::string remembered = output.Current_Printer();
  if (param("SA_PRINT_STK") == "1") {
    const std::string printer = param("SA_STK_PRINTER");
    // With no printer named, or one that cannot be selected, nothing is printed and the form's
    // default printer is not touched.
    if (!printer.empty() && output.Select_Printer(printer)) {
      // The form has a default printer of its own besides the selected one; it is swapped only
      // around the print call.
      const std::string default_printer = Default_Printer();
      SetDefault_Printer(printer);
      output.Print_Preprint_Layout(*this, "STK_ISSUE", 0);
      SetDefault_Printer(default_printer);
    }
  }
  // An empty name means there was no earlier selection to return to.
  if (!remembered.empty()) output.Select_Printer(remembered);
}

int TT_DS_Stock_Voucher::Log_Deleted_Rows() {
  O_Grid* grid = f_grid;
  auto* date = dynamic_cast<O_Control*>(Get_Control("VOU_DATE"));
  // The values are given by position, so their order must match the fields of Deleted_Voucher:
  // type, number, date, store, distributor, invoice type, document.
  Deleted_Voucher voucher{Trans_Type(),       ctrl_text("VOU_ID"),   date != nullptr ? date->GetAsDate() : "",
                          ctrl_text("STORE_ID"), ctrl_text("DISTR_ID"), ctrl_text("INV_TYPE"),
                          ctrl_text("DOC_ID")};
  // There is one entry per grid row, blank ones included, so grid row 3 is always lines[2]. A row
  // without an item leaves its entry empty.
  std::vector<O_Flds> lines(grid->Row_Count());
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    O_Flds& line = lines[row - 1];
    const std::string item = Trim_Text(grid->Get_astext("ID_COL", row));
    if (!item.empty()) {
      line.Add_Text_Fld("ITEM_ID", item);
      line.Add_Text_Fld("BATCH_ID", Trim_Text(grid->Get_astext("BATCH_COL", row)));
      // Numbers go through Cell_Dec, so a blank cell is logged as zero and not as empty text.
      for (const auto& [field, column] : {std::pair<const char*, const char*>{"QTY", "QTY_COL"},
                                          {"ITEM_COST", "UNIT_COST_COL"},
                                          {"NEW_COST", "NEW_COST_COL"},
                                          {"TOTAL_COST", "TOTAL_COST_COL"},
                                          {"PACK_UNITS", "P_UNITS_COL"},
                                          {"RATIO", "GIFT_TYPE"}})
        line.Add_Text_Fld(field, Dec2Text(Cell_Dec(column, row)));
      line.Add_Num_Fld("VOU_SIGN", Vou_Sign());
    }
  }
  return vdo::Log_Deleted_Rows(Getsession_id(), voucher, lines);
}

void TT_DS_Stock_Voucher::Show_Filled_Lines(O_Grid* grid) {
  for (const auto& [id, mode] : {std::pair<const char*, T_Control_Mode>{"ID_COL", CONTROL_IS_DISPLAYED},
                                 {"NAME_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"QTY_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"COUNTER_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"GIFT_TYPE", CONTROL_IS_DISPLAYED_NON_STOP}}) {
    O_Column* column = grid->get_column_by_id(id);
    // The current and the start mode are set together so that the two do not disagree.
    column->SetCtrl_Mode(mode);
    column->SetStart_Mode(mode);
  }
  // The name gives up width for the gift type. The shared columns shown here then take 50 + 130 +
  // 380 + 150 + 80 = 790 of the grid's 876; with the name at 500 they would need 910.
  grid->get_column_by_id("NAME_COL")->SetCol_Width(380);
  grid->get_column_by_id("GIFT_TYPE")->SetCol_Width(80);
}

// With orders shown in invoices, reserved goods are not free: 100 in store with 30 reserved leaves
// 70, and with 120 reserved the -20 becomes 0. Without that parameter the store balance is
// returned as read, with no floor at zero.
Decimal TT_DS_Stock_Voucher::Free_Store_Qty(int Row_No) {
  const std::string session = Getsession_id(), store = ctrl_text("STORE_ID");
  const std::string item = Trim_Text(Items_Grid()->Get_astext("ID_COL", Row_No));
  Decimal available = Get_Item_Store_Qty(session, store, item);
  if (param("DS_SHOW_ORDER_IN_INVOICE") == "1") {
    Dec_Sub(available, Get_Item_Reserved_Qty(session, ctrl_text("DISTR_ID"), store, item), available);
    if (available < Decimal()) available = Decimal();
  }
  return available;
}

}  // namespace vdo
