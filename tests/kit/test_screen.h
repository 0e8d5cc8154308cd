// A screen for the controls' and grids' tests that offers the controls
// what a data-entry screen of the forms engine will (services/screen.h and
// services/entry_checks.h), and routes keys as that engine will: a key
// goes to the focused control and its parents first; what they leave
// reaches the screen, where Tab and Enter move to the next framework
// control in the screen's order (Shift: the one before), skipping controls
// that are hidden, disabled or no tab stop by their mode. Every key that
// reaches the screen is recorded as a virtual key.
//
// Its entry checks answer from settable fields; what the controls asked is
// recorded. Focus tests show the screen and wait with
// `QTest::qWaitForWindowActive` first.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/base/form_base.h"
#include "controls/base/qt_text.h"
#include "controls/services/entry_checks.h"
#include "controls/services/key_table.h"
#include "controls/services/screen.h"
#include "core/text.h"
#include "session/message_boxes.h"

namespace vdo {

class Test_Screen : public o_Abs_form, public O_Screen_Services, public O_Entry_Services {
 public:
  Test_Screen() { Create(nullptr); }

  // Adds a control to the screen's order (it must be a child of the screen).
  template <typename C>
  C* add(C* control) {
    order.push_back(control);
    return control;
  }

  // ---- O_Screen_Services
  QWidget* Get_Control(const std::string& id) override {
    const std::string wanted = Upper_Text(id);
    // Only framework controls count: a grid's scroll bars and the inner
    // widgets of controls are children too.
    for (QWidget* child : findChildren<QWidget*>()) {
      auto* control = dynamic_cast<O_abs_Control*>(child);
      if (control != nullptr &&
          (control->ID() == wanted || Upper_Text(From_QString(control->objectName())) == wanted))
        return control;
    }
    return nullptr;
  }
  O_CustomControl* Get_CustomControl(const std::string& id) override {
    return dynamic_cast<O_CustomControl*>(Get_Control(id));
  }
  O_PreControl* Active_Framework_Control() override {
    for (QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget())
      if (auto* control = dynamic_cast<O_PreControl*>(w)) return control;
    return nullptr;
  }
  void GoNextControlOf(QWidget* control, bool forward) override {
    last_forward = forward;
    const int count = static_cast<int>(order.size());
    int at = -1;
    for (QWidget* w = control; w != nullptr && at < 0; w = w->parentWidget())
      for (int i = 0; i < count; ++i)
        if (order[i] == w) at = i;
    for (int step = 1; step <= count; ++step) {
      O_CustomControl* next = order[((at < 0 ? (forward ? -1 : 0) : at) + (forward ? step : -step) + count) % count];
      if (!next->isVisible() || !next->isEnabled() || next->Is_tab_Stop() != kLogicTrue) continue;
      QWidget* target = next->focusProxy() != nullptr ? next->focusProxy() : next;
      target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
  bool Last_Focus_Forward() const override { return last_forward; }
  void Set_Controled_Not_Entered(QWidget* control) override { not_entered = control; }
  void Clear_Controled_Not_Entered() override { not_entered = nullptr; }
  QWidget* Controled_Not_Entered() const override { return not_entered; }
  T_Logic DataChanged() const override { return data_changed; }
  void SetDataChanged(T_Logic changed) override { data_changed = changed; }
  T_Logic Execute_Error(int number) override {
    if (number == 0) return kLogicTrue;
    errors.push_back(number);
    if (!in_hidden_state()) Show_Error_No(GetLanguage(), number);
    return kLogicFalse;
  }
  O_Table_Info* GetMaster_Table_Info() override { return master_table; }
  QMenu* Popup_Menu() override { return &popup_menu; }
  const QImage* Background_Bitmap() const override { return background.isNull() ? nullptr : &background; }

  // ---- O_Entry_Services
  T_Logic Is_Key_Control(const O_CustomControl* control) override {
    return control != nullptr && control == key_control ? kLogicTrue : kLogicFalse;
  }
  int Ctrl_Affect_Calc_Ctrls(const std::string& control_id) override {
    for (int i = 0; i < static_cast<int>(calc_operands.size()); ++i)
      if (calc_operands[i] == control_id) return i;
    return -1;
  }
  int Calc_Exp_Ctrl(O_CustomControl* control, int row) override {
    calculated.push_back({control, row});
    return 0;
  }

  // ---- Settings and records
  std::vector<O_CustomControl*> order;
  O_CustomControl* key_control = nullptr;
  O_Table_Info* master_table = nullptr;
  std::vector<std::string> calc_operands;
  std::vector<std::pair<O_CustomControl*, int>> calculated;
  std::vector<int> errors;
  std::vector<T_Virtual_Key> keys;
  QWidget* not_entered = nullptr;
  T_Logic data_changed = kLogicFalse;
  bool last_forward = true;
  QMenu popup_menu;
  // The screen's background picture (none while null).
  QImage background;

 protected:
  // Tab and Shift+Tab as Qt's focus chain hands them up.
  bool focusNextPrevChild(bool next) override {
    GoNextControlOf(focusWidget(), next);
    return true;
  }
  void keyPressEvent(QKeyEvent* event) override {
    const T_Virtual_Key vk = Virtual_Key_Of(*event);
    keys.push_back(vk);
    if (vk.key == key::kEnter && (vk.shift == kShiftNone || vk.shift == kShiftShift)) {
      GoNextControlOf(focusWidget(), vk.shift == kShiftNone);
      return;
    }
    o_Abs_form::keyPressEvent(event);
  }
};

}  // namespace vdo
