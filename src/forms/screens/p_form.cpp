// The process screen base (see forms/screens/p_form.h).
#include "forms/screens/p_form.h"

#include "core/session_info.h"
#include "core/text.h"
#include "forms/base/form_prop.h"
#include "session/captions.h"

namespace vdo {

O_PForm::O_PForm() = default;
O_PForm::~O_PForm() = default;

void O_PForm::Create(QWidget* owner) {
  // Set before the engine's creation, so that the access kind is already in place while it runs.
  FAType = PROCESS_ACCESS;
  O_Form::Create(owner);
  form_data().Form_Type = ftP_Form;
  F_Button_Caption_Id.clear();
  // The bar must exist before the property component is read, since the hints and clicks below go
  // to its buttons.
  SetPanel(new O_PForm_ToolBar(this));
  O_PFrmProp* prop = dynamic_cast<O_PFrmProp*>(Form_Prop());
  // Searched only when the form's own property is not an `O_PFrmProp`; the first matching child
  // wins.
  for (QObject* child : children()) {
    if (prop != nullptr) break;
    prop = dynamic_cast<O_PFrmProp*>(child);
  }
  if (prop != nullptr) {
    if (O_UserBtn* button = Panel()->Button("SYS_BTN_PROCESS"))
      button->Hint().Assign(prop->Button_Caption().AText(), prop->Button_Caption().LText());
    F_Button_Caption_Id = prop->Button_Caption_Id();
    Setclear_after_process(prop->clear_after_process());
    // The screen's handler is stored apart from the click, which goes to `Do_Process`.
    Action_Events().OnDoIt = prop->F_Proc_Ev;
    Set_Btn_Event("SYS_BTN_PROCESS", [this](QObject* sender) { Do_Process(sender); });
    Set_Btn_Event("SYS_BTN_CLEAR_FORM", [this](QObject* sender) { Do_Clear_Form(sender); });
  }
  // Run last because it needs the caption id, and its texts replace the hints just assigned.
  Set_Button_Caption_Text();
}

void O_PForm::Set_Button_Caption_Text() {
  if (GetUse_Caption_Text(Getsession_id()) == kLogicFalse || F_Button_Caption_Id.empty()) return;
  O_UserBtn* button = Panel() != nullptr ? Panel()->Button("SYS_BTN_PROCESS") : nullptr;
  if (button == nullptr) return;
  const std::string first = Get_Caption_AText(F_Button_Caption_Id, "");
  // A blank caption leaves that language's hint from the property in place.
  if (!Trim_Text(first).empty()) button->Hint().SetAText(first);
  const std::string second = Get_Caption_LText(F_Button_Caption_Id, "");
  if (!Trim_Text(second).empty()) button->Hint().SetLText(second);
}

T_Btn_Click_Event O_PForm::OnDoIt() const {
  // Before the bar is made this gives an empty event, so test it before calling.
  return Panel() != nullptr ? Panel()->get_btn_event("SYS_BTN_PROCESS") : T_Btn_Click_Event();
}

}  // namespace vdo
