// Client combos in front of coded controls and columns.
#include "forms/utilities/client_combos.h"

#include "controls/base/control.h"
#include "controls/base/form_base.h"
#include "controls/edits/combo_box.h"
#include "core/text.h"
#include "forms/engine/data_form.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/main_columns.h"

namespace vdo {

// Puts a combo over a coded control: the combo takes on the control's look and place, loads its
// items, and sends validation back through the owning form. The control is hidden but stays the
// combo's main control, so the code itself still lives there. The checks come before anything is
// made, so a null answer leaves the screen as it was. The column version wires up the same kind of
// link for a grid.
O_ComboBox* Create_Client_Combo(O_Control* control) {
  if (control == nullptr || control->Ctrl_Org_Mode() == CONTROL_IS_ALWAYS_HIDDEN) return nullptr;
  auto* form = dynamic_cast<O_Form*>(Find_Owner_Form(control));
  if (form == nullptr) return nullptr;
  // A control named cust_id gives CUST_ID_CLIENT. The name is also the guard against a second
  // combo on the same control.
  const std::string name = Upper_Text(control->Ctrl_Name() + "_CLIENT");
  if (form->Get_Control(name) != nullptr) return nullptr;

  auto* combo = new O_ComboBox(control->parentWidget());
  combo->SetName(name);
  combo->SetID(name);
  // Read before the control is hidden, so the combo gets the mode the control had on the screen.
  combo->SetCtrl_Mode(control->GetCtrl_Mode());
  control->Hide_Org_Ctrl();
  combo->SetMain_Control(control);

  combo->SetLanguage(control->GetLanguage());
  combo->setGeometry(control->geometry());
  combo->SetCaption_Width(control->Caption_Width());
  combo->SetDict_ID(control->GetDict_ID());
  combo->Load_From_Dict();
  // Set after the dictionary load, so the control's own captions have the last word.
  combo->Caption().Assign(control->Caption().AText(), control->Caption().LText());

  // The handlers keep a plain pointer to the form, so the form must outlive every call of them.
  combo->SetOnValidate([form](O_PreControl* sender, T_Logic& ok) { form->Validate_Main_Ctrl(sender, ok); });
  combo->SetOnPreValidate([form](O_PreControl* sender, T_Logic& ok) { form->PreValidate_Main_Ctrl(sender, ok); });
  combo->SetOnInitData(control->OnInitData());

  // The main control's filter, detailed codes only, the empty choice first.
  combo->Load_Data_Form_Master_table();

  // The saved flag moves to the combo. It must be read before it is cleared, or neither of the two
  // would carry it.
  combo->SetSaved2Disk(control->Saved2Disk());
  control->SetSaved2Disk(false);
  form->Register_Control(combo, form->Tab_Order_Of(control));
  return combo;
}

O_Combo_Column* Create_Client_Combo_Column(O_Column* column) {
  if (column == nullptr) return nullptr;
  auto* form = dynamic_cast<O_Form*>(Find_Owner_Form(column));
  O_Combo_Column* combo = Create_Main_Column(*column);
  // Without a data-entry form the column is still returned, but with no validation handlers
  // attached.
  if (combo == nullptr || form == nullptr) return combo;
  combo->SetOn_Valid([form](O_Column* col, int row, T_Logic& ok) { form->Validate_Main_Column(col, row, ok); });
  combo->SetOn_PreValid([form](O_Column* col, int row, T_Logic& ok) { form->PreValidate_Main_Column(col, row, ok); });
  return combo;
}

}  // namespace vdo
