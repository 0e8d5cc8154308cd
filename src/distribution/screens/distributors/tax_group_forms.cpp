// The tax groups and the default tax group screens (see tax_group_forms.h).
#include "distribution/screens/distributors/tax_group_forms.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/status.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/form_params.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace embedded {
// Provides two small screens: one edits a tax group with its grid of percentages and amounts, the
// other edits parameter values through the shared form-parameter helpers. The group screen adds
// its grid in code once the base class has created the form, with DS_TAX_GROUP_DETAIL_TBL as the
// grid's table. The parameter screen loads its values at start, turns a failed save or delete into
// the operation's error, and closes after the commit.
extern const std::string_view distr_b_ds_tax_group_json;
extern const std::string_view distr_p_ds_params_extra_i_json;
}  // namespace embedded

void TB_DS_TAX_GROUP::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  QWidget* panel = findChild<QWidget*>("GRID_PANEL");
  // Falls back to the form itself when no GRID_PANEL is found, so the grid has a parent widget in
  // both cases.
  auto* grid = new O_Grid(panel != nullptr ? panel : static_cast<QWidget*>(this));
  grid->SetName("DATA_GRID");
  grid->SetTable_Info_Name("DS_TAX_GROUP_DETAIL_TBL");
  // A bracket without a percent counts as an empty row.
  grid->SetRow_Key_Col_Id("TAX_PERCENT");
  Add_Editor_Columns(
      grid, {
                {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, CONTROL_IS_DISPLAYED, 40},
                {"TAX_PERCENT", IS_NUM_EDIT, "TAX_PERCENT", nullptr, "نسبة الضريبة", "Tax Percent ", true,
                 CONTROL_IS_EDITED, 110},
                {"TO_AMOUNT", IS_NUM_EDIT, "TO_AMOUNT", nullptr, "حتى مبلغ", "To Amount", true, CONTROL_IS_EDITED, 130},
                {"REMARKS", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات", "Notes", true, CONTROL_IS_EDITED, 210},
            });
  grid->get_column_by_id("TAX_PERCENT")->SetDecimals(2);
  O_Column* amount = grid->get_column_by_id("TO_AMOUNT");
  // The dictionary id has to be set before the loop below, where each column loads its settings
  // from the dictionary.
  amount->SetDict_ID("S_LOCAL_AMOUNT");
  amount->SetDecimals(0);
  Place_Editor_Grid(*this, grid, 0, 0, 560, 230);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // Repeated after Load_From_Dict so that the dictionary entry cannot leave the amount column with
  // another number of decimals.
  amount->SetDecimals(0);
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_TAX_GROUP::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("DS_TAX_GROUPValidate", &TB_DS_TAX_GROUP::DS_TAX_GROUPValidate);
    return t;
  }();
  return table;
}

void TB_DS_TAX_GROUP::DS_TAX_GROUPValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  // The result goes through Execute_Error even when it is 0, so OK is set on each changed value.
  // No test for a loaded record follows, unlike in the screens that only work on existing
  // distributors.
  OK = Execute_Error(Valid_Id(id));
}

const O_Form_Handlers& TP_DS_PARAMS_Extra_I::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_PARAMS_Extra_I;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("Valid_Param_Id", &F::Valid_Param_Id);
    return t;
  }();
  return table;
}

void TP_DS_PARAMS_Extra_I::O_DEFrmProp1StartForm(QObject*) {
  // Hiding comes first, because it would otherwise take away the three buttons shown next. What
  // remains is save, modify and delete.
  Hide_All_Buttons();
  for (const char* id : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Show_Button(id);
  Load_Form_Params(this);
}

void TP_DS_PARAMS_Extra_I::O_DEFrmProp1Save(QObject*) {
  // The helper reports only success or failure, so a failed save becomes the general database
  // error. The delete below has a code of its own and passes it on.
  if (Save_Form_Params(this) != kLogicTrue) SetOp_error(kErr_Database);
}

void TP_DS_PARAMS_Extra_I::O_DEFrmProp1Delete(QObject*) {
  if (const int rc = Delete_Form_Params(this); rc != 0) SetOp_error(rc);
}

// The save and delete events never close the screen themselves; closing waits for the commit.
void TP_DS_PARAMS_Extra_I::O_DEFrmProp1After_Commit(QObject*) { close(); }

void TP_DS_PARAMS_Extra_I::Valid_Param_Id(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  // An empty parameter is accepted without a lookup, so a default can be left blank. A filled one
  // must pass the foreign key check.
  if (c == nullptr || c->Empty_Data() == kLogicTrue) return;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicFalse, nullptr));
}

void Register_Tax_Group_Screens() {
  Register_Screen<TB_DS_TAX_GROUP>("TB_DS_TAX_GROUP", "b_ds_tax_group.json", embedded::distr_b_ds_tax_group_json);
  Register_Screen<TP_DS_PARAMS_Extra_I>("TP_DS_PARAMS_Extra_I", "p_ds_params_extra_i.json",
                                        embedded::distr_p_ds_params_extra_i_json);
}

}  // namespace vdo
