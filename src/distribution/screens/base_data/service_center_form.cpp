// The service centres screen (see service_center_form.h).
#include "distribution/screens/base_data/service_center_form.h"

#include "controls/base/control.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/network/icode.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// Builds the linked stores' grid in code and keeps three records of the default store in step: the
// checked box in the grid, the DEF_STORE_ID control and `Last_Sel_Store_Row`. Validating the
// centre's key rebuilds the remembered row from the grid; the store and box handlers then move or
// clear it as the user edits. Grid rows count from 1, which leaves 0 free to mean that no row is
// remembered.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

}  // namespace

void TB_DS_SERVICE_CENTER::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // The grid sits in the captioned panel "Linked Stores".
  QWidget* panel = findChild<QWidget*>("STORES_PANEL");
  // Without the panel the grid is still made, as a child of the screen itself.
  auto* grid = new O_Grid(panel != nullptr ? panel : this);
  grid->SetName("LINKED_STORES_GRID");
  grid->SetTable_Info_Name("SA_SALES_LOCATIONS_LINKED_STORES_TBL");
  grid->SetRow_Key_Col_Id("STORE_ID_COL");
  Add_Editor_Columns(grid, {
      {"STORE_ID_COL", IS_EDIT, "STORE_ID", nullptr, "رقم المخزن", "Store ID", true, CONTROL_IS_EDITED, 110},
      {"DEF_STORE_COL", IS_CHECK, "IS_DEFAULT", nullptr, "افتراضي", "Default", true, CONTROL_IS_EDITED, 70},
      {"STORE_NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المخزن", "Store Name", false, CONTROL_IS_DISPLAYED,
       300},
  });
  O_Column* store = grid->get_column_by_id("STORE_ID_COL");
  store->SetDict_ID("ST_STORE");
  store->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { STORE_ID_COL_Valid(c, r, ok); });
  // The store's name comes from the stores' table, joined by the row's store.
  O_Column* name = grid->get_column_by_id("STORE_NAME_COL");
  name->SetMaster_Col_Id("STORE_ID_COL");
  name->SetExternal_Ctrl(true);
  grid->get_column_by_id("DEF_STORE_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    DEF_STORE_COL_Valid(c, r, ok);
  });
  Place_Editor_Grid(*this, grid, 8, 28, 520, 254);
  // Made after the engine's creation: the columns read their dictionaries here.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // Set last: the handlers that use the grid return early while this is null.
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_SERVICE_CENTER::Form_Handlers() const {
  // Built at the first call and shared by all instances; it holds member pointers, so nothing in
  // it is tied to one screen object.
  static const O_Form_Handlers table = [] {
    using F = TB_DS_SERVICE_CENTER;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("SRV_CENTER_IDValidate", &F::SRV_CENTER_IDValidate);
    t.Add("DEF_CASH_PRICE_RULEValidate", &F::DEF_CASH_PRICE_RULEValidate);
    return t;
  }();
  return table;
}

void TB_DS_SERVICE_CENTER::O_DEFrmProp1StartForm(QObject*) { Last_Sel_Store_Row = 0; }

void TB_DS_SERVICE_CENTER::SRV_CENTER_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // A stored centre and a blank key both skip the number check.
  if (GetRecExist() != kLogicTrue && key != nullptr && !Trim_Text(key->GetAsText()).empty()) {
    if (const int rc = Check_New_Service_Center(key->GetAsText()); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
  }
  // Reset before the scan, so a row remembered from the previous centre does not survive. Should
  // several rows be checked, the last one is remembered: boxes in rows 2 and 5 give 5.
  Last_Sel_Store_Row = 0;
  if (f_grid == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Get_astext("DEF_STORE_COL", row) == "1") Last_Sel_Store_Row = row;
}

void TB_DS_SERVICE_CENTER::STORE_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  // Both sides of the comparison are trimmed, so "12" and " 12" count as the same store. A blank
  // cell leaves `OK` as it came, which lets several rows stay empty.
  const std::string store = Trim_Text(f_grid->Get_astext("STORE_ID_COL", Row_No));
  if (store.empty()) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (row != Row_No && Trim_Text(f_grid->Get_astext("STORE_ID_COL", row)) == store) {
      OK = Execute_Error(kErr_Duplicated_Data);
      return;
    }
  // Runs after the duplicate check, so a repeated store is refused without a lookup.
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
  // A new store in the default row clears the row's box (the grid empties
  // the cells after a changed key): the centre has no default store then.
  if (OK == kLogicTrue && Row_No == Last_Sel_Store_Row && f_grid->Get_astext("DEF_STORE_COL", Row_No) != "1") {
    if (O_Control* def_store = control_of(*this, "DEF_STORE_ID")) def_store->SetAsText("");
    Last_Sel_Store_Row = 0;
  }
}

void TB_DS_SERVICE_CENTER::DEF_STORE_COL_Valid(O_Column*, int Row_No, T_Logic&) {
  if (f_grid == nullptr) return;
  O_Control* def_store = control_of(*this, "DEF_STORE_ID");
  if (f_grid->Get_astext("DEF_STORE_COL", Row_No) != "1") {
    if (def_store != nullptr) def_store->SetAsText("");
    // Unchecking another row keeps the remembered one.
    if (Last_Sel_Store_Row == Row_No) Last_Sel_Store_Row = 0;
    return;
  }
  if (def_store != nullptr) def_store->SetAsText(Trim_Text(f_grid->Get_astext("STORE_ID_COL", Row_No)));
  // With row 2 remembered, checking row 4 writes "0" into row 2 and remembers 4. The second
  // condition keeps a row that is checked again from clearing its own box.
  if (Last_Sel_Store_Row > 0 && Last_Sel_Store_Row != Row_No) f_grid->Set_astext("DEF_STORE_COL", Last_Sel_Store_Row, "0");
  Last_Sel_Store_Row = Row_No;
}

void TB_DS_SERVICE_CENTER::DEF_CASH_PRICE_RULEValidate(O_PreControl*, T_Logic& OK) { OK = kLogicTrue; }

}  // namespace vdo
