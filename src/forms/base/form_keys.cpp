// Form-level keys and focus moves: the one application filter that hands a
// key to the screen it was pressed in, the screen's key handling, and the
// moves between the registry's controls.
#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QWidget>

#include "core/globals.h"
#include "forms/base/abs_form.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

// The direction of the last focus move, read by the controls' enter step.
bool g_last_forward = true;

// Hands each key press to the screen around the widget that has the focus,
// in the same window, before that widget sees it. A key passed on to the
// parents reaches the filter again with another receiver; only the first
// delivery counts.
class Form_Key_Filter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused != widget) return false;
    // Only the screen the widget's own window belongs to: a key in another
    // window a screen owns (a drop-down menu, a list's pop-up, a dialog) is
    // that window's, or Enter there would move the screen's focus instead
    // of choosing the item.
    U_Abs_form* form = nullptr;
    for (QWidget* up = widget; up != nullptr && form == nullptr; up = up->parentWidget()) {
      form = dynamic_cast<U_Abs_form*>(up);
      if (form == nullptr && up->isWindow()) break;
    }
    if (form == nullptr || !form->KeyPreview()) return false;
    return form->Form_KeyDown(widget, Virtual_Key_Of(*static_cast<QKeyEvent*>(event)));
  }
};

// True when the control can take the focus from a Tab or Enter move.
bool can_take_focus(const O_CustomControl* control) {
  return control->isVisible() && control->isEnabled() && control->Is_tab_Stop() == kLogicTrue;
}

void give_focus(O_CustomControl* control, bool forward) {
  QWidget* target = control->focusProxy() != nullptr ? control->focusProxy() : control;
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

void Install_Form_Key_Filter() {
  static Form_Key_Filter* filter = nullptr;
  if (filter != nullptr || qApp == nullptr) return;
  filter = new Form_Key_Filter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

bool Last_Focus_Direction() { return g_last_forward; }

bool U_Abs_form::Last_Focus_Forward() const { return g_last_forward; }

QWidget* U_Abs_form::Get_Focused_Control() {
  // A screen placed inside another screen shares that screen's focus; a
  // screen in a window of its own (the main window's screens too) has its own.
  QWidget* focused = nullptr;
  auto* parent_form = dynamic_cast<o_Abs_form*>(parentWidget());
  if (parent_form != nullptr && !isWindow()) focused = parent_form->focusWidget();
  else focused = focusWidget();
  if (focused == nullptr || dynamic_cast<o_Abs_form*>(focused) != nullptr) return nullptr;
  return focused;
}

O_CustomControl* U_Abs_form::Get_Focused_Custom_Control() {
  for (QWidget* w = Get_Focused_Control(); w != nullptr && w != this; w = w->parentWidget())
    if (auto* control = dynamic_cast<O_CustomControl*>(w)) return control;
  return nullptr;
}

void U_Abs_form::Set_Controled_Not_Entered(QWidget* control) { F_Controled_Not_Entered = control; }

void U_Abs_form::GoNextControl(bool ADirection) { GoNextControlOf(Get_Focused_Control(), ADirection); }

void U_Abs_form::GoNextControlOf(QWidget* AControl, bool ADirection) {
  g_last_forward = ADirection;
  const int count = static_cast<int>(f_controls.size());
  if (count == 0) return;
  int at = -1;
  for (QWidget* w = AControl; w != nullptr && at < 0 && w != this; w = w->parentWidget())
    for (int i = 0; i < count; ++i)
      if (f_controls[i] == w) at = i;
  const int start = at >= 0 ? at : (ADirection ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    const int i = ((start + (ADirection ? step : -step)) % count + count) % count;
    if (!can_take_focus(f_controls[i])) continue;
    give_focus(f_controls[i], ADirection);
    return;
  }
}

void U_Abs_form::Activate_Cur_MainArea_Control() {
  // Screens never show in the master work area (Show_In_Area stays False),
  // so the focus moves forward from the focused control.
  GoNextControl(true);
}

int U_Abs_form::max_bottom() {
  int bottom = 0;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow()) continue;
    bottom = std::max(bottom, widget->y() + widget->height());
  }
  return bottom;
}

bool U_Abs_form::Control_Takes_Key(QWidget* control, T_Virtual_Key key) {
  auto* grid = dynamic_cast<O_Custom_Grid*>(control);
  return grid != nullptr && grid->isEnabled() && grid->Handle_The_Key(key.key, key.shift);
}

bool U_Abs_form::Form_KeyDown(QWidget* target, T_Virtual_Key key) {
  // 1. Hot keys.
  if (key.shift == kShiftCtrl && key.key >= '1' && key.key <= '3') {
    if (Main_Data().Do_Process_Key_Procedure(key.key - '0') == kLogicTrue) return true;
  }
  const bool alt_l = key.shift == kShiftAlt && (key.key == 'L' || key.key == 108);
  if (alt_l) {
    Switch_Language();
    return true;  // 4. the key is swallowed
  }
  // 2. The controls up from the focused one, then the screen.
  for (QWidget* w = target; w != nullptr && w != this; w = w->parentWidget())
    if (Control_Takes_Key(w, key)) return true;
  const bool move = (key.key == key::kTab || key.key == key::kEnter) &&
                    (key.shift == kShiftNone || key.shift == kShiftShift);
  if (move) {
    GoNextControl(key.shift == kShiftNone);
    O_CustomControl* only = nullptr;
    int focusable = 0;
    for (QObject* child : children()) {
      auto* control = dynamic_cast<O_CustomControl*>(child);
      if (control == nullptr || !can_take_focus(control)) continue;
      ++focusable;
      only = control;
    }
    if (focusable == 1) only->DoValidate();
    return true;
  }
  // 5. The screen's own key-down event; a key it cleared is used up.
  const bool had_key = key.key != 0;
  KeysHandling(this, key);
  return had_key && key.key == 0;
}

}  // namespace vdo
