// Renumbering shipments and changing their reference numbers (see
// renumber_forms.h).
#include "distribution/screens/shipments/renumber_forms.h"

#include <string_view>

#include "controls/base/custom_control.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/shipments/ship_renumber.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Builds two grid screens that work on existing shipments, one giving them new numbers and one
// setting their reference numbers. Each Create adds the columns, passes them to the shared setup,
// attaches the entry checks and stores the grid in f_grid, which the other methods read. A row is
// checked when a cell is entered, through the column's valid event. The process handler later
// walks the grid again from row 1 and passes the resulting status to SetOp_error, so the process
// works from what the grid holds at that moment.
extern const std::string_view distr_p_ds_shipment_change_json;
extern const std::string_view distr_p_ds_shipment_ref_no_change_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The first id keys the grid in both screens, so the shared setup and the row loops can use it in
// either. The second id exists only in the renumbering grid.
constexpr const char* kOld_Col = "DS_SHIPMENT_COL";
constexpr const char* kNew_Col = "NEW_DS_SHIPMENT_COL";

// The shipment columns both grids share: the shipment (the row key, its
// dictionary) and what follows it from the shipment's row.
void setup_shipment_grid(O_Grid& grid, const std::vector<const char*>& shown) {
  // The columns must already have been added to the grid: the results of get_column_by_id are used
  // here without a null test, for this id and for the ones in the list.
  O_Column* code = grid.get_column_by_id(kOld_Col);
  code->SetDict_ID("DS_SHIPMENT");
  code->force_Load_From_Dict();
  code->SetNo_Duplication(kLogicTrue);
  grid.SetRow_Key_Col_Id(kOld_Col);
  // Making the shipment the master of these columns is what ties their content to the code entered
  // in the row. A column the user fills independently of the shipment must stay out of the list.
  for (const char* id : shown) grid.get_column_by_id(id)->SetMaster_Col_Id(kOld_Col);
  O_Column* amount = grid.get_column_by_id("SHIPMENT_AMOUNT");
  amount->SetDecimals(2);
  amount->SetSummed(kLogicTrue);
  amount->SetFooter_Draw(kLogicTrue);
  grid.SetFooter_Draw(kLogicTrue);
  // Both column lists declare the status as displayed; this later call hides it. It still follows
  // the shipment like the other listed columns.
  grid.get_column_by_id("SHIPMENT_STATUS_COL")->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
}

// Trimming makes a cell of blanks count as empty, and the empty tests in both screens rely on
// that.
std::string cell(O_Grid& grid, const char* column, int row) { return Trim_Text(grid.Get_astext(column, row)); }

}  // namespace

// ---------------------------------------------------------------------------
// Renumbering

void TP_DS_Shipment_Change::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("GRID");
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "رقم المستوى", "Level ID", false, shown, 90},
      {kOld_Col, IS_EDIT, "DS_SHIPMENT", nullptr, "رقم البوليصة", "Shipment No", false, CONTROL_IS_EDITED, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 95},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الإستلام", "Receive Date", false, shown, 95},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", false, shown, 110},
      {"SHIPMENT_STATUS_COL", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, shown, 50},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, shown,
       110},
      {kNew_Col, IS_EDIT, "DS_SHIPMENT", nullptr, "الرقم الجديد", "New Shipment No", false, CONTROL_IS_EDITED, 120},
      {"VOID_COL", IS_CHECK, "VOID", nullptr, "ملغي", "Void", false, shown, 50},
  });
  // The new number is left out of the followers: it is typed by the user and must not be filled
  // from the shipment being renumbered.
  setup_shipment_grid(*grid, {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_STATUS_COL",
                              "SHIPMENT_AMOUNT", "VOID_COL"});
  O_Column* old_col = grid->get_column_by_id(kOld_Col);
  old_col->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { DS_SHIPMENT_COLSearch_Query_Filter_Event(s, flds); });
  old_col->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_COL_Valid(c, r, ok); });
  O_Column* new_col = grid->get_column_by_id(kNew_Col);
  // The new number takes its format from the same dictionary entry as the old one, but its valid
  // event does not look it up there, because a usable new number is one that no shipment has yet.
  new_col->SetDict_ID("DS_SHIPMENT");
  new_col->force_Load_From_Dict();
  new_col->SetNo_Duplication(kLogicTrue);
  new_col->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { NEW_DS_SHIPMENT_col_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 48, 876, 420);
  // The lambdas above capture the form and read f_grid only when they run, so assigning it at the
  // end of Create is early enough for them.
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_Shipment_Change::Form_Handlers() const {
  // Built once, on the first call, and shared by every instance of the screen. It holds pointers
  // to members, not to a form, so nothing in it depends on which screen is open.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Shipment_Change;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Shipment_Change::DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  // The search condition prefixes its columns with the alias "A." of the searched table. A sender
  // that is not an O_CustomControl is left without a condition.
  if (auto* column = dynamic_cast<O_CustomControl*>(Sender)) column->SetSQL_Where(Ship_Renumber_Filter("A."));
}

// The order matters: an empty cell passes with OK unchanged, then the dictionary lookup fills the
// row or refuses an unknown code, and only a known shipment reaches the renumbering rule. The user
// therefore sees one error, the first that applies.
void TP_DS_Shipment_Change::DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  const std::string shipment = cell(*f_grid, kOld_Col, Row_No);
  if (shipment.empty()) return;
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (const int rc = Check_Renumber_Old(Getsession_id(), shipment); rc != 0) OK = Execute_Error(rc);
}

void TP_DS_Shipment_Change::NEW_DS_SHIPMENT_col_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  const std::string new_no = cell(*f_grid, kNew_Col, Row_No);
  // An empty new number is not an error at entry, so a row can be filled in steps or left without
  // a change.
  if (new_no.empty()) return;
  if (const int rc = Check_Renumber_New(Getsession_id(), new_no); rc != 0) OK = Execute_Error(rc);
}

// Rows are counted from 1 and kept in grid order. Only an empty old number drops a row; an empty
// new number is passed on as "". For example, the rows (100, 200), ("", 300) and (101, "") give
// {100, 200} and {101, ""}.
std::vector<Ship_Renumber_Row> TP_DS_Shipment_Change::Grid_Rows() const {
  std::vector<Ship_Renumber_Row> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (std::string old_no = cell(*f_grid, kOld_Col, row); !old_no.empty())
      rows.push_back({std::move(old_no), cell(*f_grid, kNew_Col, row)});
  return rows;
}

int TP_DS_Shipment_Change::Renumber_Shipments() {
  // The vdo:: prefix is required: inside the class the member of the same name hides the namespace
  // function, and the call with two arguments would not compile.
  return vdo::Renumber_Shipments(Getsession_id(), Grid_Rows());
}

void TP_DS_Shipment_Change::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The process shows the number once as it rolls back.
  SetOp_error(Renumber_Shipments());
}

void TP_DS_Shipment_Change::O_PFrmProp1After_Commit(QObject* Sender) { (void)Sender; }

// ---------------------------------------------------------------------------
// Reference numbers

void TP_DS_Shipment_REF_NO_Change::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("Grid");
  grid->SetTable_Info_Name("DS_SHIPMENT_TBL");
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", false, shown, 40},
      {kOld_Col, IS_EDIT, "DS_SHIPMENT", nullptr, "رقم البوليصة", "Shipment No", true, CONTROL_IS_EDITED, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 95},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الإستلام", "Receive Date", false, shown, 95},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", false, shown, 110},
      {"SHIPMENT_STATUS_COL", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, shown, 50},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, shown,
       110},
      {"REF_NO", IS_EDIT, "REF_NO", nullptr, "رقم المرجعي", "Ref No", true, CONTROL_IS_EDITED, 140},
      {"VOID_COL", IS_CHECK, "VOID", nullptr, "ملغي", "Void", false, shown, 50},
  });
  // Unlike the new number of the other screen, REF_NO follows the shipment although it is
  // editable: the user starts from the current reference number and changes it.
  setup_shipment_grid(*grid, {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_STATUS_COL",
                              "SHIPMENT_AMOUNT", "REF_NO", "VOID_COL"});
  O_Column* code = grid->get_column_by_id(kOld_Col);
  code->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { DS_SHIPMENT_COLSearch_Query_Filter_Event(s, flds); });
  code->Setvalid_Filter_Event([this](O_PreControl* s) { DS_SHIPMENT_COLvalid_Filter_Event(s); });
  // This condition is written without an alias, while the search on the same column uses "A.". The
  // two texts must keep the same rule, or the search would offer shipments that entry refuses.
  code->SetValid_Filter(Ship_Ref_No_Filter(""));
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_COL_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 48, 876, 420);
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_Shipment_REF_NO_Change::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Shipment_REF_NO_Change;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Shipment_REF_NO_Change::DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  if (auto* column = dynamic_cast<O_CustomControl*>(Sender)) column->SetSQL_Where(Ship_Ref_No_Filter("A."));
}

void TP_DS_Shipment_REF_NO_Change::DS_SHIPMENT_COLvalid_Filter_Event(O_PreControl* Sender) {
  if (auto* column = dynamic_cast<O_CustomControl*>(Sender)) column->SetValid_Filter(Ship_Ref_No_Filter(""));
}

void TP_DS_Shipment_REF_NO_Change::DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (cell(*f_grid, kOld_Col, Row_No).empty()) return;
  // The condition is set again just before the lookup, so that Valid_Cell_Id judges the code under
  // it whatever was set on the column in between.
  DS_SHIPMENT_COLvalid_Filter_Event(Col);
  // A void shipment is outside the validity condition: not found.
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr); rc != 0) OK = Execute_Error(rc);
}

// Writes row by row and stops at the first failure, so the rows above the failing one have already
// been written in the session. The caller has to pass the status on, so that the process is rolled
// back as a whole.
int TP_DS_Shipment_REF_NO_Change::Save_Ref_Numbers() {
  if (f_grid == nullptr) return 0;
  const std::string session = Getsession_id();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string shipment = cell(*f_grid, kOld_Col, row);
    if (shipment.empty()) continue;
    // An empty REF_NO is passed on as "" and is not skipped; only a row without a shipment is left
    // out.
    if (const int rc = Set_Shipment_Ref_No(session, shipment, cell(*f_grid, "REF_NO", row)); rc != 0) return rc;
  }
  return 0;
}

void TP_DS_Shipment_REF_NO_Change::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  SetOp_error(Save_Ref_Numbers());
}

void TP_DS_Shipment_REF_NO_Change::O_PFrmProp1After_Commit(QObject* Sender) { (void)Sender; }

// Each screen is registered under its class name together with its own definition text; a screen
// added to this file needs its own call here.
void Register_Renumber_Screens() {
  Register_Screen<TP_DS_Shipment_Change>("TP_DS_Shipment_Change", "p_ds_shipment_change.json",
                                         embedded::distr_p_ds_shipment_change_json);
  Register_Screen<TP_DS_Shipment_REF_NO_Change>("TP_DS_Shipment_REF_NO_Change", "p_ds_shipment_ref_no_change.json",
                                                embedded::distr_p_ds_shipment_ref_no_change_json);
}

}  // namespace vdo
