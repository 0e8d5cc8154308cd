// Speed buttons: short cuts and the click with its veto.
#include "controls/base/speed_button.h"

#include "controls/services/key_table.h"

namespace vdo {

O_PRESpeedBtn::O_PRESpeedBtn(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  // The lambda calls the virtual Click, so a mouse click on a derived button runs its override,
  // veto events included.
  connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void O_PRESpeedBtn::Click() {
  if (F_OnClick) F_OnClick(this);
}

O_CustomSpeedBtn::O_CustomSpeedBtn(QWidget* parent) : O_PRESpeedBtn(parent) {}

TShortCut O_CustomSpeedBtn::GetShortCut() const {
  TShortCut value = F_Key;
  if (F_Shift & kShiftShift) value |= kShortCut_Shift;
  if (F_Shift & kShiftCtrl) value |= kShortCut_Ctrl;
  if (F_Shift & kShiftAlt) value |= kShortCut_Alt;
  return value;
}

void O_CustomSpeedBtn::SetShortCut(TShortCut value) {
  // Starts from no shift so that flags of the former short cut do not linger. For example 0x8070
  // gives Alt and, through the 0x1FFF mask, key 0x70.
  F_Shift = kShiftNone;
  if (value & kShortCut_Alt) F_Shift |= kShiftAlt;
  if (value & kShortCut_Ctrl) F_Shift |= kShiftCtrl;
  if (value & kShortCut_Shift) F_Shift |= kShiftShift;
  F_Key = value & 0x1FFF;
  // Must follow both assignments, because Short_Cut_Sequence reads F_Key and F_Shift.
  setShortcut(Short_Cut_Sequence());
}

QKeySequence O_CustomSpeedBtn::Short_Cut_Sequence() const {
  if (F_Key == 0) return QKeySequence();
  const T_Qt_Key qt = Qt_Key_Of(T_Virtual_Key{F_Key, F_Shift});
  // A key without a Qt counterpart gives an empty sequence, so the button has no Qt short cut
  // although F_Key keeps the number.
  if (qt.key == 0) return QKeySequence();
  return QKeySequence(QKeyCombination(qt.modifiers, static_cast<Qt::Key>(qt.key)));
}

void O_CustomSpeedBtn::Click() {
  T_Logic ok = kLogicTrue;
  if (F_Before_Click) F_Before_Click(ok);
  if (ok != kLogicTrue) return;
  O_PRESpeedBtn::Click();
  // ok is local and not passed to OnClick, so only Before_Click can change it before this test.
  if (ok == kLogicTrue && F_After_Click) F_After_Click(ok);
}

void O_CustomSpeedBtn::Assign(const O_PRESpeedBtn& source) {
  setText(source.text());
  setIcon(source.icon());
  setToolTip(source.toolTip());
  setEnabled(source.isEnabled());
  setAutoRaise(source.autoRaise());
  SetOnClick(source.GetOnClick());
  if (const auto* speed = dynamic_cast<const O_CustomSpeedBtn*>(&source); speed != nullptr) {
    F_Id = speed->F_Id;
    F_Key = speed->F_Key;
    F_Shift = speed->F_Shift;
    // Has to come after setText, which in Qt replaces the button's short cut with the text's
    // mnemonic or clears it.
    setShortcut(Short_Cut_Sequence());
  }
}

}  // namespace vdo
