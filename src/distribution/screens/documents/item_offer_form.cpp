// The change of items' quantity offers (see item_offer_form.h).
#include "distribution/screens/documents/item_offer_form.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/documents/item_offers.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace embedded {
// The text of the screen definition, defined in another source file. Without extern, a const at
// namespace scope would be local to this one.
extern const std::string_view distr_p_ds_change_item_offer_json;
}  // namespace embedded

// Builds the item grid by hand: columns, prize kind lists, dictionaries, cell checks, placement,
// and last the loading of the dictionary columns. Steps that look a column up by id depend on the
// columns having been added first.
void TP_DS_CHANGE_ITEM_OFFER::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("Items_Grid");
  // A row counts as empty as soon as its item number is blank, whatever its other cells hold.
  grid->Setempty_row_event([](int row, O_Custom_Grid* g, T_Logic& empty) {
    empty = Trim_Text(g->Get_astext("ITEM_ID", row)).empty() ? kLogicTrue : kLogicFalse;
  });
  const T_Control_Mode edited = CONTROL_IS_EDITED;
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  // The two offers of an item have parallel sets of columns, PRIZE_ and PRIZE2_. For the offer
  // cells the column id equals the field name; ITEM_ID_Valid needs this, because it writes each
  // database column into the cell of the same name.
  Add_Editor_Columns(grid, {
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item ID", true, edited, 90},
      {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "إسم الصنف", "Item Name", false, shown, 140},
      {"PRIZE_TYPE", IS_COMBO, "PRIZE_TYPE", nullptr, "النوع", "Type", true, edited, 70},
      {"PRIZE_ITEM_ID", IS_EDIT, "PRIZE_ITEM_ID", nullptr, "رقم صنف الهدية", "Prize Item Id", true, edited, 115},
      {"PRIZE_DS_ITEM_CATEGORY", IS_EDIT, "PRIZE_DS_ITEM_CATEGORY", nullptr, "نوع صنف الهدية", "Prize Item Category",
       true, edited, 140},
      {"OFFER_ITEM_QTY", IS_NUM_EDIT, "OFFER_ITEM_QTY", nullptr, "كمية العرض", "Offer Qty", true, edited, 70},
      {"PRIZE_ITEM_QTY", IS_NUM_EDIT, "PRIZE_ITEM_QTY", nullptr, "كمية الهدية", "Prize Qty", true, edited, 70},
      {"PRIZE2_TYPE", IS_COMBO, "PRIZE2_TYPE", nullptr, "النوع", "Type", true, edited, 70},
      {"PRIZE2_ITEM_ID", IS_EDIT, "PRIZE2_ITEM_ID", nullptr, "رقم صنف الهدية", "Prize Item Id", true, edited, 115},
      {"PRIZE2_DS_ITEM_CATEGORY", IS_EDIT, "PRIZE2_DS_ITEM_CATEGORY", nullptr, "نوع صنف الهدية", "Prize Item Category",
       true, edited, 140},
      {"OFFER2_ITEM_QTY", IS_NUM_EDIT, "OFFER2_ITEM_QTY", nullptr, "كمية العرض", "Offer Qty", true, edited, 70},
      {"PRIZE2_ITEM_QTY", IS_NUM_EDIT, "PRIZE2_ITEM_QTY", nullptr, "كمية الهدية", "Prize Qty", true, edited, 70},
      {"OFFER_INV_BP", IS_NUM_EDIT, "OFFER_INV_BP", nullptr, "نقاط بالفاتورة", "With Inv BP", true, edited, 95},
      {"OFFER_FROM_DATE", IS_DATE_EDIT, "OFFER_FROM_DATE", nullptr, "من تاريخ", "From Date", true, edited, 90},
      {"OFFER_TO_DATE", IS_DATE_EDIT, "OFFER_TO_DATE", nullptr, "إلى تاريخ", "To Date", true, edited, 90},
  });
  for (const char* id : {"PRIZE_TYPE", "PRIZE2_TYPE"}) {
    auto* column = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id(id));
    if (column == nullptr) continue;
    // The cell holds the code and not a caption, so the Arabic and the Latin field are the same
    // column.
    column->SetFld_Name_Arab(id);
    column->SetFld_Name_Latin(id);
    // The codes "0", "1" and "2" are the values that kind() returns and the PreValid methods
    // compare with. A new kind needs a rule there as well.
    for (const auto& item : std::initializer_list<std::array<const char*, 3>>{
             {"0", "بدون", "None"}, {"1", "صنف", "Item"}, {"2", "نوع تصنيف", "Category"}})
      column->Add_Item(item[0], item[0], Utf8_To_Cp1256(item[1]), item[2]);
  }
  // The column is used without a null check here and below, so each id must be one that was added
  // above.
  for (const char* id : {"ITEM_ID", "PRIZE_ITEM_ID", "PRIZE2_ITEM_ID"}) grid->get_column_by_id(id)->SetDict_ID("ST_ITEM");
  for (const char* id : {"PRIZE_DS_ITEM_CATEGORY", "PRIZE2_DS_ITEM_CATEGORY"})
    grid->get_column_by_id(id)->SetDict_ID("DS_ITEM_CATEGORY");
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);

  using Check = void (TP_DS_CHANGE_ITEM_OFFER::*)(O_Column*, int, T_Logic&);
  // The inner lambda is kept by the column and runs long after Create has returned, so it copies
  // this and check. The outer one may capture by reference because it is called only inside
  // Create.
  const auto valid = [&](const char* id, Check check) {
    grid->get_column_by_id(id)->SetOn_Valid([this, check](O_Column* c, int r, T_Logic& ok) { (this->*check)(c, r, ok); });
  };
  const auto pre = [&](const char* id, Check check) {
    grid->get_column_by_id(id)->SetOn_PreValid(
        [this, check](O_Column* c, int r, T_Logic& ok) { (this->*check)(c, r, ok); });
  };
  using F = TP_DS_CHANGE_ITEM_OFFER;
  valid("ITEM_ID", &F::ITEM_ID_Valid);
  // One method serves three columns because it reads the cell through the column passed to it and
  // not through a fixed id.
  for (const char* id : {"PRIZE_ITEM_ID", "PRIZE2_ITEM_ID", "PRIZE2_DS_ITEM_CATEGORY"}) valid(id, &F::PRIZE_ITEM_ID_Valid);
  valid("PRIZE_DS_ITEM_CATEGORY", &F::PRIZE_DS_ITEM_CATEGORY_Valid);
  // The PreValid checks decide whether a cell may be entered, the Valid checks above whether its
  // content is accepted.
  pre("PRIZE_ITEM_ID", &F::PRIZE_ITEM_ID_PreValid);
  pre("PRIZE_DS_ITEM_CATEGORY", &F::PRIZE_DS_ITEM_CATEGORY_PreValid);
  pre("OFFER_ITEM_QTY", &F::OFFER_ITEM_QTY_PreValid);
  pre("PRIZE_ITEM_QTY", &F::PRIZE_ITEM_QTY_PreValid);
  pre("PRIZE2_ITEM_ID", &F::PRIZE2_ITEM_ID_PreValid);
  pre("PRIZE2_DS_ITEM_CATEGORY", &F::PRIZE2_DS_ITEM_CATEGORY_PreValid);
  pre("OFFER2_ITEM_QTY", &F::OFFER2_ITEM_QTY_PreValid);
  pre("PRIZE2_ITEM_QTY", &F::PRIZE2_ITEM_QTY_PreValid);
  pre("OFFER_INV_BP", &F::OFFER_INV_BP_PreValid);
  pre("OFFER_FROM_DATE", &F::OFFER_FROM_DATE_PreValid);
  pre("OFFER_TO_DATE", &F::OFFER_TO_DATE_PreValid);
  Place_Editor_Grid(*this, grid, 12, 48, 1176, 420);
  // This has to come after the SetDict_ID calls, which tell each of these columns what to load
  // from.
  for (const char* id : {"ITEM_ID", "PRIZE_ITEM_ID", "PRIZE2_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "PRIZE2_DS_ITEM_CATEGORY"})
    grid->get_column_by_id(id)->Load_From_Dict();
  f_grid = grid;
}

// Only the two form events go through this table; the cell checks were attached to their columns
// in Create.
const O_Form_Handlers& TP_DS_CHANGE_ITEM_OFFER::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_CHANGE_ITEM_OFFER;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

// A blank kind cell, or a grid not yet created, reads as "0", no prize. The callers can then
// compare with "0", "1" and "2" alone, and a new row starts with its offer cells closed.
std::string TP_DS_CHANGE_ITEM_OFFER::kind(const char* column, int row) const {
  const std::string text = f_grid != nullptr ? Trim_Text(f_grid->Get_astext(column, row)) : std::string();
  return text.empty() ? "0" : text;
}

void TP_DS_CHANGE_ITEM_OFFER::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  const std::string item = Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No));
  // A blank item is not checked: OK and the offer cells stay as they are.
  if (item.empty()) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
  if (OK != kLogicTrue) return;
  // The item's current offer into the row's cells.
  TStringList sql{"Select"};
  // Builds the field list in the last line of the SQL. The first column follows a blank and the
  // later ones a comma: "Select" becomes "Select A", then "Select A, B".
  for (const std::string& column : Item_Offer_Columns()) sql.back() += (sql.back() == "Select" ? " " : ", ") + column;
  // The item number is passed as the bound parameter ITEM_ID and never becomes part of the SQL
  // text.
  sql.push_back("From &ST_ITEM_TBL Where ITEM_ID = :ITEM_ID");
  O_Query query;
  // Eof is asked only after a successful open. If the read fails or finds no row, the cells keep
  // their content and OK keeps the result of the check.
  if (Open_Bound_Lines(query, Getsession_id(), std::move(sql), {{"ITEM_ID", item}}) != 0 || query.Eof()) return;
  for (const std::string& column : Item_Offer_Columns()) {
    // The column name decides how a value is read: OFFER_FROM_DATE and OFFER_TO_DATE contain
    // "DATE" and go through AsDate, the others are trimmed text. A column added to
    // Item_Offer_Columns with "DATE" in its name is treated as a date too. Values typed into these
    // cells earlier are overwritten.
    const bool date = column.find("DATE") != std::string::npos;
    f_grid->Set_astext(column, Row_No, date ? query.AsDate(column) : Trim_Text(query.AsText(column)));
  }
}

void TP_DS_CHANGE_ITEM_OFFER::PRIZE_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // The prize cell may be left blank; only an entered number is looked up in the dictionary of its
  // column.
  if (Trim_Text(Col->Get_AsText(Row_No)).empty()) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
}

void TP_DS_CHANGE_ITEM_OFFER::PRIZE_DS_ITEM_CATEGORY_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  PRIZE_ITEM_ID_Valid(Col, Row_No, OK);
}

// Which cells open: an item prize for kind 1, a category for kind 2, the
// quantities for any prize, the points and dates when either offer has one.
void TP_DS_CHANGE_ITEM_OFFER::PRIZE_ITEM_ID_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  // These methods only ever set OK to false. A cell they allow keeps the answer it came with, so a
  // refusal made earlier is not lifted.
  if (kind("PRIZE_TYPE", Row_No) != "1") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::PRIZE_DS_ITEM_CATEGORY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (kind("PRIZE_TYPE", Row_No) != "2") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::OFFER_ITEM_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  // Quantities are closed only for "0", so they open for an item prize and for a category prize
  // alike.
  if (kind("PRIZE_TYPE", Row_No) == "0") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::PRIZE_ITEM_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (kind("PRIZE_TYPE", Row_No) == "0") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::PRIZE2_ITEM_ID_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  // The second offer follows its own kind, independent of the first: with PRIZE_TYPE "0" and
  // PRIZE2_TYPE "1" this cell opens while PRIZE_ITEM_ID stays closed.
  if (kind("PRIZE2_TYPE", Row_No) != "1") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::PRIZE2_DS_ITEM_CATEGORY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (kind("PRIZE2_TYPE", Row_No) != "2") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::OFFER2_ITEM_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (kind("PRIZE2_TYPE", Row_No) == "0") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::PRIZE2_ITEM_QTY_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (kind("PRIZE2_TYPE", Row_No) == "0") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::OFFER_INV_BP_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  // Points and dates belong to both offers together, so one prize is enough to open them: kinds
  // "0" and "2" open the cell, "0" and "0" close it.
  if (kind("PRIZE_TYPE", Row_No) == "0" && kind("PRIZE2_TYPE", Row_No) == "0") OK = kLogicFalse;
}
void TP_DS_CHANGE_ITEM_OFFER::OFFER_FROM_DATE_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  OFFER_INV_BP_PreValid(Col, Row_No, OK);
}
void TP_DS_CHANGE_ITEM_OFFER::OFFER_TO_DATE_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  OFFER_INV_BP_PreValid(Col, Row_No, OK);
}

void TP_DS_CHANGE_ITEM_OFFER::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // rows owns the field lists and list holds plain pointers to them in the same order. The
  // pointers stay valid while rows grows, since moving a unique_ptr does not move the object it
  // owns. Both must live until Apply_Item_Offers returns.
  std::vector<std::unique_ptr<O_Flds>> rows;
  std::vector<const O_Flds*> list;
  // Every grid row up to Row_Count is handed over in row order; blank items are not filtered here.
  for (int row = 1; f_grid != nullptr && row <= f_grid->Row_Count(); ++row) {
    rows.push_back(f_grid->Row2Flds(row, kLogicTrue));
    list.push_back(rows.back().get());
  }
  // The status is set as the error of the operation, which is how the surrounding process learns
  // that the run failed.
  if (const int rc = Apply_Item_Offers(Getsession_id(), GetOwner_Module_Id(), list); rc != 0) SetOp_error(rc);
}

void TP_DS_CHANGE_ITEM_OFFER::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Clearing waits for the commit, so the entered rows are still on the screen after a run that
  // failed.
  Do_Clear_Form(this);
}

void Register_Item_Offer_Screen() {
  Register_Screen<TP_DS_CHANGE_ITEM_OFFER>("TP_DS_CHANGE_ITEM_OFFER", "p_ds_change_item_offer.json",
                                           embedded::distr_p_ds_change_item_offer_json);
}

}  // namespace vdo
