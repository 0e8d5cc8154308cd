// The check box control: a data control for a yes/no value, a panel filled
// by a platform check box that shows the control's caption. Its data type
// is always IS_LOGIC (a definition giving another type still gets a logic
// control); its value is "1" or "0" in the second-language buffer, and in
// the first-language one too for a two-value control.
//
// A click reads the box into the buffers and fires OnChangeValue once.
// Displayed modes disable the box (not merely read-only); hidden modes hide
// it.
#pragma once

#include <QCheckBox>

#include "controls/base/caption_control.h"

namespace vdo {

class O_CHECKBOX;

class o_checkbox_ctrl : public QCheckBox {
 public:
  explicit o_checkbox_ctrl(O_CHECKBOX* owner);

 protected:
  // The owner reads the screen before the click changes the state.
  void nextCheckState() override;

 private:
  O_CHECKBOX* f_owner;
};

class O_CHECKBOX : public O_Basic_Control {
 public:
  // Height 20, IS_LOGIC, IS_CHECK; the box fills the control.
  explicit O_CHECKBOX(QWidget* parent = nullptr);
  ~O_CHECKBOX() override;

  // "Checked" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Init_Ctrl_Type() override { F_Control_Type = IS_CHECK; }
  o_checkbox_ctrl* Check() const { return FCHK; }
  bool Checked() const { return FCHK->isChecked(); }
  void SetChecked(bool checked) { FCHK->setChecked(checked); }

  // Always IS_LOGIC.
  void SetData_Type(T_Data_Type type) override;
  void Buffer2Screen(T_Language L) override;
  void Screen2Buffer() override;
  void Adjust_Value() override {}
  void Show_Caption(const std::string& text) override;
  void Refresh_Caption() override;
  void SetLanguage(T_Language language) override;
  void Apply_Defaults() override;
  void On_Defaults_Changed() override { Apply_Defaults(); }
  void SetCtrl_Mode(T_Control_Mode mode) override;
  T_Color GetColor() const override;
  void SetColor(T_Color color) override;
  void ChangeScale(int m, int d) override;
  void SetFocus();
  // The click of the box: the screen into the buffers, then OnChangeValue.
  void Box_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  o_checkbox_ctrl* FCHK;
  T_Color f_box_color = kNoColor;
};

}  // namespace vdo
