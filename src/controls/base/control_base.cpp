// The control base: names, language and mirroring, the screen's ids,
// scaling and reading-order positions.
#include "controls/base/control_base.h"

#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include "controls/base/event_guard.h"
#include "controls/base/form_base.h"
#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/screen_metrics.h"
#include "core/session_info.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The tab widget whose page `widget` is, or null. A page sits in the tab
// widget's internal stack.
QTabWidget* tab_widget_of_page(const QWidget* widget) {
  // Two levels are tested because the page's parent is the stack and the stack's parent is the tab
  // widget. qobject_cast passes null through, so a widget without a parent yields null.
  const QWidget* stack = widget->parentWidget();
  if (qobject_cast<const QStackedWidget*>(stack) == nullptr) return nullptr;
  return qobject_cast<QTabWidget*>(stack->parentWidget());
}

// A tab widget's internal stack: not a parent of the system's own, so its
// position does not count.
bool is_tab_stack(const QWidget* widget) {
  return qobject_cast<const QStackedWidget*>(widget) != nullptr &&
         qobject_cast<const QTabWidget*>(widget->parentWidget()) != nullptr;
}

int scaled(int value, long double factor) { return Round_Half_Even(value * factor); }

}  // namespace

O_abs_Control::O_abs_Control(QWidget* parent)
    : QWidget(parent), F_Lang(std::make_unique<O_Language>(BILENGUAL, LANG_NONE)) {
  f_session_id_external.clear();
  Init_Ctrl_Type();
  setAutoFillBackground(true);
  F_Direction = 1;
  F_Old_Direction = 1;
}

const O_Published& O_abs_Control::Class_Published() {
  // The lambda fills the table on the first call; later calls return the same object. SetID and
  // SetTransparent are virtual, so a call through these member pointers reaches a derived
  // control's override.
  static const O_Published table = [] {
    O_Published t;
    t.Text("Name", &O_abs_Control::SetName);
    t.Text("ID", &O_abs_Control::SetID);
    t.Integer("Left", &O_abs_Control::SetLeft);
    t.Integer("Top", &O_abs_Control::SetTop);
    t.Integer("Width", &O_abs_Control::SetWidth);
    t.Integer("Height", &O_abs_Control::SetHeight);
    t.Boolean("Transparent", &O_abs_Control::SetTransparent);
    return t;
  }();
  return table;
}

void O_abs_Control::SetName(const std::string& name) { setObjectName(To_QString(Upper_Text(name))); }

void O_abs_Control::SetID(const std::string& id) {
  F_ID = Upper_Text(id);
  update();
}

std::string O_abs_Control::Ctrl_Name() const {
  // Upper-cased again because setObjectName can be called directly, past SetName.
  const std::string name = Upper_Text(From_QString(objectName()));
  return Is_Empty_Text(name) ? F_ID : name;
}

void O_abs_Control::SetTransparent(bool value) {
  if (value == F_Transparent) return;
  F_Transparent = value;
  setAutoFillBackground(!value);
  update();
}

void O_abs_Control::SetLanguage(T_Language language) {
  if (!F_Lang) return;
  // Stands before the early return, so a call with the unchanged language still brings F_Direction
  // in line with it.
  F_Direction = Get_Language_Direction(F_Lang->Lang());
  if (language == F_Lang->Lang() || F_Lang->Mode() != BILENGUAL) return;
  // Saved before Change_Direction overwrites F_Direction, because Direction_Changed compares the
  // two.
  F_Old_Direction = F_Direction;
  F_Lang->SetLang(language);
  Change_Direction(Get_Language_Direction(language));
  // Reads F_Direction, not the new language's direction: when Change_Direction declines to mirror,
  // the layout direction stays as it was too.
  setLayoutDirection(F_Direction != 0 ? Qt::LeftToRight : Qt::RightToLeft);
}

void O_abs_Control::Change_Direction(int direction) {
  if (F_Loading || parentWidget() == nullptr || direction == F_Direction) return;
  F_Direction = direction;
  // In a parent 400 wide, a control at 30 with width 100 moves to 270, and a second mirroring
  // brings it back to 30. The parent's current width counts, so resize the parent first.
  move(parentWidget()->width() - x() - width(), y());
}

bool O_abs_Control::right2left() const { return Get_Language_Direction(GetLanguage()) == 0; }

o_form_data* O_abs_Control::Getform_data() const {
  o_Abs_form* form = Find_Owner_Abs_Form(const_cast<O_abs_Control*>(this));
  return form != nullptr ? &form->form_data() : nullptr;
}

std::string O_abs_Control::Owner_Module_Id() const {
  o_Abs_form* form = Find_Owner_Abs_Form(const_cast<O_abs_Control*>(this));
  return form != nullptr ? form->GetOwner_Module_Id() : std::string();
}

std::string O_abs_Control::Module_Id() const {
  const o_form_data* data = Getform_data();
  return data != nullptr ? data->f_Module_Id : std::string();
}

std::string O_abs_Control::session_id() const {
  if (!Is_Empty_Text(f_session_id_external)) return f_session_id_external;
  const o_form_data* data = Getform_data();
  return data != nullptr ? data->session_id : Default_Session_Id();
}

void O_abs_Control::ScaleToRatio(double ratio) {
  // Position and size are rounded separately, so edges can shift by a pixel: left 5 and width 5 at
  // ratio 1.5 both become 8, putting the right edge at 16 instead of 15. The font is left alone,
  // unlike in ChangeScale.
  setGeometry(scaled(x(), ratio), scaled(y(), ratio), scaled(width(), ratio), scaled(height(), ratio));
}

void O_abs_Control::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  // The cast keeps the fraction: 5 / 4 gives 1.25, where integer division would give 1.
  const long double factor = static_cast<long double>(m) / d;
  QFont scaled_font = font();
  // QFont reports a pixel size of -1 when its size was set in points, so the test picks the unit
  // in use. A 10 point font times 1.25 is 12.5 and becomes 12.
  if (scaled_font.pixelSize() > 0) {
    scaled_font.setPixelSize(scaled(scaled_font.pixelSize(), factor));
  } else {
    scaled_font.setPointSize(scaled(scaled_font.pointSize(), factor));
  }
  setFont(scaled_font);
  // Qt scales no widget by itself, so the bounds are always ours to scale.
  setGeometry(scaled(x(), factor), scaled(y(), factor), scaled(width(), factor), scaled(height(), factor));
}

int O_abs_Control::GetClientTop() const {
  const QWidget* parent = parentWidget();
  if (parent == nullptr || parent->parentWidget() == nullptr) return y();
  int top = y();
  const QWidget* next = parent->parentWidget();
  if (QTabWidget* tabs = tab_widget_of_page(parent)) {
    top += (tabs->indexOf(const_cast<QWidget*>(parent)) + 1) * tabs->y();
    next = tabs;
  } else {
    top += parent->y();
  }
  // A window's y() is its place on the screen, so the walk stops before adding it and the sum
  // stays relative to the window.
  for (const QWidget* w = next; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (!is_tab_stack(w)) top += w->y();
  }
  return top;
}

int O_abs_Control::GetClientLeft() const {
  int left = x();
  // A right-to-left control at 30 with width 100 starts from 130, the edge where its reading
  // begins; Sort_By_Position then puts larger values first.
  if (F_Direction == 0) left += width();
  const QWidget* parent = parentWidget();
  if (parent == nullptr || parent->parentWidget() == nullptr) return left;
  for (const QWidget* w = parent; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (!is_tab_stack(w)) left += w->x();
  }
  return left;
}

void O_abs_Control::Click() {
  if (o_Abs_form* form = Find_Owner_Abs_Form(this)) form->Click();
}

bool O_abs_Control::event(QEvent* event) {
  // Exceptions must not pass through Qt's event loop. The mouse handler and the screen's Click run
  // inside this call, so what they throw ends here.
  try {
    return QWidget::event(event);
  } catch (...) {
    Report_Escaped_Exception("control " + Ctrl_Name() + " (event " + std::to_string(static_cast<int>(event->type())) +
                                 ")",
                             Current_Exception_Text());
    // Returning true also keeps Qt from offering a failed mouse or key event to the parent widget.
    return true;
  }
}

void O_abs_Control::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // The event position is in the control's own coordinates, as rect() is. A press that is dragged
  // outside and released there is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

}  // namespace vdo
