// Copying between a screen's controls and field lists, every transfer
// walking the control registry.
//
// Record image (`Copy_Form2Flds`), for each saved control with a field
// name: a control kept in "S_PARAM" with a master field writes the
// sub-parameter of that name (and, when not single-valued, of its Latin
// master field) under "S_PARAM"; any other control writes its value under
// its first-language field name into AFlds and, when its second-language
// field name differs, under that name into LFlds.
#include <memory>

#include "forms/base/abs_form.h"

namespace vdo {

namespace {

// A new field of the control's value (an empty text without one).
std::unique_ptr<O_Fld> field_of(const std::string& name, O_CustomControl* control) {
  const O_Value* value = control->GetasValue();
  auto fld = O_Fld::Create(name, value != nullptr ? value->Data_Type() : control->Data_Type());
  if (value != nullptr) fld->Value()->Assign(value);
  return fld;
}

}  // namespace

int U_Abs_form::copy_flds2Controls_data(const O_Flds& flds) {
  for (int i = 0; i < flds.count(); ++i) {
    const O_Fld* fld = flds.Get(i);
    if (fld == nullptr) continue;
    O_CustomControl* control = Get_Control(fld->Name());
    O_Value* value = control != nullptr ? control->GetasValue() : nullptr;
    if (value == nullptr) continue;
    if (fld->Value() != nullptr && fld->Value()->Data_Type() == IS_NUMBER) value->SetAsNum(fld->AsNum());
    else value->SetAsText(fld->AsText());
  }
  return 0;
}

int U_Abs_form::copy_Controls_data2Flds(O_Flds& flds) {
  for (O_CustomControl* control : f_controls) flds.Add(field_of(control->Ctrl_Name(), control));
  return 0;
}

std::unique_ptr<O_Flds> U_Abs_form::Controls_As_Flds() {
  auto flds = std::make_unique<O_Flds>();
  copy_Controls_data2Flds(*flds);
  return flds;
}

void U_Abs_form::Copy_Form2Flds(O_Flds& AFlds, O_Flds& LFlds) {
  for (O_CustomControl* control : f_controls) {
    if (!control->F_Saved2Disk) continue;
    const std::string arab = control->GetFld_Name_Arab();
    if (arab.empty()) continue;
    if (arab == "S_PARAM" && (!control->F_Master_FldName_Arab.empty() || !control->F_Master_FldName_Latin.empty())) {
      const O_Value* value = control->GetasValue();
      const std::string text = value != nullptr ? value->AsText() : std::string();
      if (!control->F_Master_FldName_Arab.empty()) AFlds.put_text_param("S_PARAM", control->F_Master_FldName_Arab, text);
      if (control->F_Single_Value != kLogicTrue && !control->F_Master_FldName_Latin.empty())
        AFlds.put_text_param("S_PARAM", control->F_Master_FldName_Latin, text);
      continue;
    }
    const std::string latin = control->GetFld_Name_Latin();
    AFlds.Add(field_of(arab, control));
    if (!latin.empty() && latin != arab) LFlds.Add(field_of(latin, control));
  }
}

void U_Abs_form::Form2Flds(O_Flds& Flds) {
  Flds.clear_data();
  O_Flds latin;
  Copy_Form2Flds(Flds, latin);
  Flds.move_from_list(latin);
}

}  // namespace vdo
