// An operation in a screen's form state for a scope: added when the scope
// starts, removed however it ends (a return, an exception).
#pragma once

#include "controls/base/form_base.h"

namespace vdo {

class Form_State_Scope {
 public:
  Form_State_Scope(o_Abs_form& form, T_Form_Operation op) : form_(form), op_(op) { form_.Add_Form_State(op_); }
  ~Form_State_Scope() { form_.Remove_Form_State(op_); }
  Form_State_Scope(const Form_State_Scope&) = delete;
  Form_State_Scope& operator=(const Form_State_Scope&) = delete;

 private:
  o_Abs_form& form_;
  T_Form_Operation op_;
};

}  // namespace vdo
