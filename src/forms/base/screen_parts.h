// `O_Screen_Parts`: a screen as its definition fills it. It holds the
// form-property component placed on it (form_prop.h) and takes the data
// controls the definition makes into its registry, in tab order. The
// form-property components and the definition reader
// (forms/definitions/screen_definition.h) work on this much of a screen;
// `U_Abs_form` (abs_form.h) is the screen that keeps the registry.
#pragma once

#include "controls/base/form_base.h"

namespace vdo {

class O_CustomControl;
class O_PREFrmProp;

class O_Screen_Parts : public o_Abs_form {
 public:
  // The form-property component; null before one is placed.
  O_PREFrmProp* Form_Prop() const { return F_Form_Prop; }
  void Set_Form_Prop(O_PREFrmProp* prop) { F_Form_Prop = prop; }
  // Appends the control (once) with its tab order; it leaves when destroyed.
  virtual void Register_Control(O_CustomControl* control, int tab_order) = 0;

 private:
  O_PREFrmProp* F_Form_Prop = nullptr;
};

}  // namespace vdo
