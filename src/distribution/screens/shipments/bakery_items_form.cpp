// The bakery items dialog (see bakery_items_form.h).
#include "distribution/screens/shipments/bakery_items_form.h"

#include <memory>
#include <string_view>

#include "core/data_table.h"
#include "core/number.h"
#include "distribution/shipments/ship_returns.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// The definition text is passed to Register_Screen in Register_Bakery_Items_Screen below.
extern const std::string_view distr_a_ds_show_program_items_json;
}  // namespace vdo::embedded

namespace vdo {

void TA_DS_Show_bakery_Items::Create(QWidget* owner) {
  O_PForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  auto* grid = new O_Grid(this);
  grid->SetName("GRID_DATA");
  // The field names cross: column QTY is bound to ST_QTY, while column INV_QTY is bound to the
  // field called QTY. Load_Items copies with the same crossing, so change both together.
  Add_Editor_Columns(grid, {
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item ID", false, shown, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "الوصف", "Descr.", false, shown, 250},
      {"QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "الكمية", "Qty", false, shown, 100},
      {"INV_QTY", IS_NUM_EDIT, "QTY", nullptr, "كمية الفاتورة", "Inv. Qty", false, CONTROL_IS_HIDDEN, 100},
  });
  for (const char* id : {"QTY", "INV_QTY"}) {
    // The result is used without a null check, so both ids must be among the columns added above.
    O_Column* column = grid->get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  Place_Editor_Grid(*this, grid, 12, 48, 520, 360);
  // A plain pointer for Load_Items; the grid was created with this dialog as its parent.
  f_grid = grid;
}

const O_Form_Handlers& TA_DS_Show_bakery_Items::Form_Handlers() const {
  // Built on the first call and then shared by all instances. It starts from an empty table, so it
  // holds just the two names added here.
  static const O_Form_Handlers table = [] {
    using F = TA_DS_Show_bakery_Items;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TA_DS_Show_bakery_Items::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() != nullptr) Panel()->Hide_Button("SYS_BTN_PROCESS");
}

// Bound to an empty body, so the process event changes nothing in this read-only dialog.
void TA_DS_Show_bakery_Items::O_PFrmProp1DoIt(QObject* Sender) { (void)Sender; }

// Needs Create to have set f_grid. The totals are read before the grid is touched, so a failed
// read shows its error and leaves the old rows in place.
int TA_DS_Show_bakery_Items::Load_Items(const TStringList& shipments) {
  O_Data_Table totals;
  const int rc = Load_Bakery_Items(Getsession_id(), shipments, totals);
  if (rc != 0) {
    Execute_Error(rc);
    return rc;
  }
  f_grid->Delete_grid_data();
  for (int at = 0; at < totals.Rows_Count(); ++at) {
    const int row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("ITEM_ID", row, totals.Get_Cell_AsText("ITEM_ID", at));
    f_grid->Set_atext("ITEM_NAME", row, totals.Get_Cell_AsText("ITEM_ANAME", at));
    f_grid->Set_ltext("ITEM_NAME", row, totals.Get_Cell_AsText("ITEM_LNAME", at));
    f_grid->Set_astext("QTY", row, Num2Text(totals.Get_Cell_AsNum("ST_QTY", at)));
    f_grid->Set_astext("INV_QTY", row, Num2Text(totals.Get_Cell_AsNum("QTY", at)));
  }
  f_grid->Remove_Empty_Rows();
  f_grid->update();
  return 0;
}

// The unique_ptr owns the dialog, which is destroyed on return; this works because the final
// Show_Form is modal. The form is started and given its language before it is filled.
void Show_Bakery_Items(T_Language language, const std::string& session_id, const TStringList& shipments) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TA_DS_Show_bakery_Items", nullptr, session_id);
  auto* dialog = dynamic_cast<TA_DS_Show_bakery_Items*>(made.get());
  // Also reached when no form was created, since dynamic_cast of a null pointer gives null.
  if (dialog == nullptr) return;
  dialog->Start_Form(dialog);
  dialog->Set_Lang(language);
  // Load_Items has already shown the error, so the dialog just stays closed.
  if (dialog->Load_Items(shipments) != 0) return;
  dialog->Show_Form(kLogicFalse, kLogicTrue);
}

void Register_Bakery_Items_Screen() {
  // The class name string must equal the one Show_Bakery_Items passes to Create_Registered_Form.
  Register_Screen<TA_DS_Show_bakery_Items>("TA_DS_Show_bakery_Items", "a_ds_show_program_items.json",
                                           embedded::distr_a_ds_show_program_items_json);
}

}  // namespace vdo
