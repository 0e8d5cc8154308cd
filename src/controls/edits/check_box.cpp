// The check box control and its inner platform box.
#include "controls/edits/check_box.h"

#include <QResizeEvent>
#include <cmath>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

// Couples a platform check box to a data control, so that the box state and the value buffers
// follow each other. A user's click first passes through nextCheckState, which reads the old state
// into the buffers, then flips the box and reaches Box_Click, which reads the new state and
// reports the change. In the other direction Buffer2Screen sets the box from a buffer without
// causing a click. The remaining methods let the base act first and then carry language, font,
// colour, mode or size over to the inner box.
o_checkbox_ctrl::o_checkbox_ctrl(O_CHECKBOX* owner) : QCheckBox(owner), f_owner(owner) {
  setFocusPolicy(Qt::StrongFocus);
}

void o_checkbox_ctrl::nextCheckState() {
  f_owner->DoScreen2Buffer();
  QCheckBox::nextCheckState();
}

O_CHECKBOX::O_CHECKBOX(QWidget* parent) : O_Basic_Control(parent), FCHK(new o_checkbox_ctrl(this)) {
  Init_Ctrl_Type();
  // Called here because a base constructor cannot reach this class's override.
  SetData_Type(IS_LOGIC);
  resize(width(), 20);
  // Placed by hand because Qt delays the resize event of a widget that is not yet shown.
  FCHK->setGeometry(rect());
  SetEdit_Ctrl(FCHK);
  setFocusProxy(FCHK);
  // Qt emits clicked for user clicks but not for setChecked, so filling the box from a buffer or
  // through SetChecked reports no change.
  QObject::connect(FCHK, &QCheckBox::clicked, FCHK, [this] { Box_Click(); });
}

O_CHECKBOX::~O_CHECKBOX() = default;

const O_Published& O_CHECKBOX::Class_Published() {
  // Built on the first call and shared by all instances; it starts from the base's table.
  static const O_Published table = [] {
    using C = O_CHECKBOX;
    O_Published t(&O_Basic_Control::Class_Published());
    t.Boolean("Checked", &C::SetChecked);
    return t;
  }();
  return table;
}

void O_CHECKBOX::Box_Click() {
  // The buffers are filled first so that a change handler finds the new value in them.
  DoScreen2Buffer();
  Do_Change();
}

void O_CHECKBOX::SetData_Type(T_Data_Type type) {
  (void)type;
  O_Basic_Control::SetData_Type(IS_LOGIC);
}

void O_CHECKBOX::Buffer2Screen(T_Language L) {
  // The first-language buffer is read only for a two-value control asked for that language.
  // Anything but kLogicTrue, an empty value included, clears the box.
  O_Value* buffer = Single() || L != Get_First_Language() ? GetLValue() : Get_Buffer(L);
  FCHK->setChecked(buffer->AsLogic() == kLogicTrue);
}

void O_CHECKBOX::Screen2Buffer() {
  const T_Logic value = FCHK->isChecked() ? kLogicTrue : kLogicFalse;
  if (!Single()) GetAValue()->SetAsLogic(value);
  GetLValue()->SetAsLogic(value);
}

void O_CHECKBOX::Show_Caption(const std::string& text) {
  FCHK->setText(To_QString(text));
  SetEdit_Width(width());
}

void O_CHECKBOX::Refresh_Caption() {
  O_Basic_Control::Refresh_Caption();
  FCHK->setText(To_QString(Ctrl_Caption(GetLanguage())));
}

void O_CHECKBOX::SetLanguage(T_Language language) {
  // The base goes first because the caption and direction below are read back from the control's
  // language.
  O_Basic_Control::SetLanguage(language);
  FCHK->setText(To_QString(Ctrl_Caption(GetLanguage())));
  FCHK->setLayoutDirection(Direction() != 0 ? Qt::LeftToRight : Qt::RightToLeft);
}

void O_CHECKBOX::Apply_Defaults() {
  O_Basic_Control::Apply_Defaults();
  // Starts from the control's font, not the box's present one, so repeated calls do not scale
  // twice. A size of 10 at ratio 1.25 becomes 13; a font sized in pixels reports -1 and is left
  // alone.
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, Get_Global_Defaults().Caption_Font_astext());
  const double ratio = Screen_Scale_Ratio();
  if (ratio != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
  FCHK->setFont(font);
}

void O_CHECKBOX::SetCtrl_Mode(T_Control_Mode mode) {
  O_Basic_Control::SetCtrl_Mode(mode);
  // Everything is switched on first and the mode then takes away, so leaving a hidden or displayed
  // mode needs no undo step.
  setVisible(true);
  setEnabled(true);
  FCHK->setVisible(true);
  FCHK->setEnabled(true);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_ALWAYS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      setEnabled(false);
      FCHK->setEnabled(false);
      break;
    case CONTROL_IS_HIDDEN:
    case CONTROL_IS_ALWAYS_HIDDEN:
      setVisible(false);
      FCHK->setVisible(false);
      break;
    default:
      break;
  }
}

// kNoColor means that no colour has been set here, and the base then answers.
T_Color O_CHECKBOX::GetColor() const { return f_box_color != kNoColor ? f_box_color : O_Basic_Control::GetColor(); }

void O_CHECKBOX::SetColor(T_Color color) {
  O_Basic_Control::SetColor(color);
  f_box_color = color;
  QPalette palette = FCHK->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  FCHK->setPalette(palette);
  // With the defaults the box shows its parent's colour again.
  if (UseDefaults()) FCHK->setPalette(QPalette());
}

void O_CHECKBOX::ChangeScale(int m, int d) {
  if (m == d) return;
  QFont font = FCHK->font();
  // Scales by m / d, so 8 points at 120 / 96 become 10; d must not be zero.
  if (font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * m / static_cast<double>(d))));
  FCHK->setFont(font);
  const int width_before = width();
  O_Basic_Control::ChangeScale(m, d);
  // An unchanged width is taken to mean that the base did not scale the geometry, so it is done
  // here; otherwise it would be scaled twice.
  if (width() == width_before) {
    auto scaled = [m, d](int v) { return static_cast<int>(std::lround(v * m / static_cast<double>(d))); };
    setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
  }
}

void O_CHECKBOX::SetFocus() {
  if (FCHK->isEnabled() && FCHK->isVisible()) FCHK->setFocus(Qt::OtherFocusReason);
}

void O_CHECKBOX::resizeEvent(QResizeEvent* event) {
  O_Basic_Control::resizeEvent(event);
  // Keeps the box filling the control at each new size.
  FCHK->setGeometry(rect());
  SetEdit_Width(width());
}

}  // namespace vdo
