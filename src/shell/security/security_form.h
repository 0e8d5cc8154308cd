// What the security screens share: reading and writing their controls by
// name, the combo lists they fill, and the process button's state.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class O_PreComboBox;

class O_Security_PForm : public O_PForm {
 public:
  // ---- Controls by name ("" / false / null for a missing control)
  O_Control* Ctrl(const std::string& name);
  // Any named component of the screen, panels included; null.
  QWidget* Component(const std::string& name);
  O_PreComboBox* Combo(const std::string& name);
  std::string Text(const std::string& name);
  void Put(const std::string& name, const std::string& text);
  // A two-language control's texts, shown in its language (nothing for a
  // missing control).
  void Put_Texts(const std::string& name, const std::string& atext, const std::string& ltext);
  // The selected item's key; "" without a selection.
  std::string Combo_Value(const std::string& name);
  // Selects the item of that key; false when none has it.
  bool Select_Value(const std::string& name, const std::string& value);
  // Whether the process button is enabled ("SYS_BTN_PROCESS").
  bool Process_Enabled();
  void Set_Process_Enabled(bool on);
};

// The control's two texts, shown in its language; nothing for null.
void Show_Texts(O_Control* control, const std::string& atext, const std::string& ltext);

}  // namespace vdo
