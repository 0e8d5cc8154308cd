// The returned-shipment picker (see ret_select_form.h).
#include "distribution/screens/shipments/ret_select_form.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/text.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/ship_returns.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Lists shipments for one receiver in a grid and hands the ticked codes to the caller. Create
// builds the grid and a fill button; the button and the caller both go through fill_shipments, so
// the grid is loaded in one way. The handler table ties the form's process events to the methods
// that collect the ticks and then close the dialog. Ticks stay in the grid until the process runs,
// and a refill empties the collected list without touching them.
extern const std::string_view distr_p_ds_shipment_ret_select_json;
}  // namespace vdo::embedded

namespace vdo {

void TDS_SHIPMENT_RET_SELECT::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("Shipment_Grid");
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  // select_col is the one column in edit mode; the rest show shipment data and can't be typed
  // over.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "#", "#", false, shown, 40},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", false, shown, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 100},
      {"DOC_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "تاريخ الاستلام", "Receive Date", false, shown, 100},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 110},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No. Of Packing", false, shown, 110},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "القيمة الأصلية", "ORG. BALANCE", false, shown,
       110},
      {"select_col", IS_CHECK, "", nullptr, "اختيار", "Choose", false, CONTROL_IS_EDITED, 70},
  });
  Setup_Shipment_Columns(*grid, {"SHIPMENT_DATE", "DOC_DATE", "DISTR_ID", "NO_OF_PACKING", "SHIPMENT_AMOUNT"},
                         {"NO_OF_PACKING", "SHIPMENT_AMOUNT"});
  Place_Editor_Grid(*this, grid, 12, 84, 866, 380);
  f_grid = grid;
  f_fill = Make_Form_Button(*this, this, "Fill_RET_Btn", "تحميل البيانات", "Fill Data", 756, 46, 122,
                            [this](QObject* s) { Fill_RET_BtnClick(s); });
}

const O_Form_Handlers& TDS_SHIPMENT_RET_SELECT::Form_Handlers() const {
  // Built on the first call and shared by every instance, which works because the entries are
  // member pointers and hold no object state.
  static const O_Form_Handlers table = [] {
    using F = TDS_SHIPMENT_RET_SELECT;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

int TDS_SHIPMENT_RET_SELECT::fill_shipments() {
  selected_shipment_list.clear();
  if (f_grid == nullptr) return 0;
  auto* receiver = dynamic_cast<O_Control*>(Get_Control("RECEIVER"));
  // A missing RECEIVER control yields an empty code, which is still passed to the query.
  const std::string code = receiver != nullptr ? Trim_Text(receiver->GetAsText()) : std::string();
  TStringList codes;
  // The comma shows the error and then returns the raw status. The grid keeps its rows, but the
  // list is already empty by now.
  if (const int rc = Returned_Shipments(Getsession_id(), code, for_branch, codes); rc != 0) return Execute_Error(rc), rc;
  Add_Shipment_Rows(*this, *f_grid, codes);
  return 0;
}

void TDS_SHIPMENT_RET_SELECT::O_PFrmProp1StartForm(QObject* Sender) { (void)Sender; }

void TDS_SHIPMENT_RET_SELECT::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  selected_shipment_list.clear();
  if (f_grid == nullptr) return;
  // Grid rows count from 1. With rows A ticked, B unticked and C ticked the list becomes A, C; a
  // ticked row without a shipment is skipped.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string code = Grid_Shipment(*f_grid, row);
    if (!code.empty() && Trim_Text(f_grid->Get_astext("select_col", row)) == "1")
      selected_shipment_list.push_back(code);
  }
}

void TDS_SHIPMENT_RET_SELECT::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Set_Modal_Result(1);
}

void TDS_SHIPMENT_RET_SELECT::Fill_RET_BtnClick(QObject* Sender) {
  (void)Sender;
  // The status can be dropped here because fill_shipments has already shown a failure.
  fill_shipments();
}

void Register_Ret_Select_Screen() {
  Register_Screen<TDS_SHIPMENT_RET_SELECT>("TDS_SHIPMENT_RET_SELECT", "p_ds_shipment_ret_select.json",
                                           embedded::distr_p_ds_shipment_ret_select_json);
}

}  // namespace vdo
