// Validating the focused control, one named control, the key controls or
// the whole form before an operation; the "detailed" check box that follows
// a hierarchical code; and the distribution fields of the form.
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "core/code_format.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "forms/engine/data_form.h"
#include "grids/grid/custom_grid.h"
#include "modules/module_config.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The focused data control, or the grid around the focused cell editor.
O_Control* focused_data_control(U_Abs_form& form) {
  // Climbs from the focused widget towards the form. A cell editor may be a data control itself,
  // so the innermost one is only remembered and the climb goes on: a grid further up wins, since
  // the grid is what has to validate the cell.
  O_Control* found = nullptr;
  for (QWidget* w = form.Get_Focused_Control(); w != nullptr && w != &form; w = w->parentWidget()) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(w)) return grid;
    if (found == nullptr) found = dynamic_cast<O_Control*>(w);
  }
  return found;
}

}  // namespace

// No focused data control and an unchanged value both count as valid, so merely leaving a field
// does not run its checks again.
T_Logic O_Form::Valid_current_Control() {
  O_Control* control = focused_data_control(*this);
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return kLogicTrue;
  return control->DoValidate();
}

// Skips the question whether the value changed, so a value already in place is checked too.
T_Logic O_Form::force_Valid_current_Control() {
  O_Control* control = focused_data_control(*this);
  return control != nullptr ? control->DoValidate() : kLogicTrue;
}

T_Logic O_Form::Validate_Control(const std::string& Control_Id) {
  O_CustomControl* control = Get_Control(Control_Id);
  // An unknown control id counts as valid.
  return control != nullptr ? control->DoValidate() : kLogicTrue;
}

T_Logic O_Form::Validate_Form() {
  // Walks a copy of the control list, so controls added or removed by a validation do not upset
  // the loop. The first failure ends it, and the controls after that one are not validated.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (control->DoValidate() != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Form::Validate_Key_Controls() {
  const std::unique_ptr<O_Controls> keys = Form_Key_Controls();
  for (int i = 0; i < keys->count(); ++i)
    if (keys->Get_Index(i)->DoValidate() != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Form::Valid_Controls_Has_Def_Values() {
  // Controls without a default are passed over, and their values stay unchecked here.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (control->Has_Default() == kLogicTrue && control->DoValidate() != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Form::Valid_Filled_Control(int Control_Order, QWidget* Parent_Page) {
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    // Uses the same selection by order and page as the clearing of controls, then drops the empty
    // ones, so a required but empty field does not fail here.
    if (!Clears_Control(control, Control_Order, Parent_Page) || control->Empty_Data() == kLogicTrue) continue;
    if (control->DoValidate() != kLogicTrue) return kLogicFalse;
  }
  return kLogicTrue;
}

// Lets the code's level decide the check box. With three levels, a code at level 3 can have
// nothing below it, so the box is set and locked; a code at level 2 leaves the choice open, unless
// the record exists and has transactions.
void O_Form::Set_Detailed(O_Control* Id_Cont, O_Control* Detailed_Cont) {
  if (Id_Cont == nullptr || Detailed_Cont == nullptr) return;
  const O_Format& format = Id_Cont->GetFormat();
  // A format of one level or none has no hierarchy, so each of its codes counts as detailed and
  // the level is not worked out.
  if (format.Max_levels() <= 1 || format.Get_Level(Id_Cont->GetAsText()) >= format.Max_levels()) {
    Detailed_Cont->SetAsLogic(kLogicTrue);
    Detailed_Cont->Disable_Ctrl();
    return;
  }
  // A code already used by transactions keeps its present setting: the box is locked and its value
  // is not touched.
  if (F_RecExist == kLogicTrue && F_Has_Transaction == kLogicTrue) {
    Init_Extra_Info_Mode();
    Detailed_Cont->Disable_Ctrl();
  } else {
    Set_Extra_Info_Mode();
    Detailed_Cont->Init_Mode();
  }
}

// The result is not null, but it may be empty: the dictionaries could not be read, or the screen
// has no control for their fields. A dictionary whose field is not on the screen adds no entry.
std::unique_ptr<O_Flds> O_Form::Get_Distr_As_Flds() {
  auto flds = std::make_unique<O_Flds>();
  O_module_Dict_List dicts;
  if (Fill_Module_Distr_Dicts(Getsession_id(), GetOwner_Module_Id(), dicts) != 0) return flds;
  for (int i = 0; i < dicts.count(); ++i) {
    const O_Dict_Ref* ref = dicts.get_obj(i);
    if (ref == nullptr || ref->dict == nullptr) continue;
    const std::string name = ref->dict->Trans_Fld_Name();
    if (name.empty()) continue;
    if (auto* control = dynamic_cast<O_Control*>(Get_Control_By_Fld_Name(Get_First_Language(), name)))
      flds->Add_Text_Fld(name, control->GetAsText());
  }
  return flds;
}

}  // namespace vdo
