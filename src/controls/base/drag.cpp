// Dragging a value between controls: the binding of the inner edit's
// events and `O_Control`'s three drag steps.
#include "controls/base/drag.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/services/key_table.h"
#include "core/obj_list.h"
#include "core/text.h"
#include "session/ui_session.h"

namespace vdo {
namespace {

// Moves a control's text to another control by way of state kept per session, with Qt's drag
// supplying only the gesture. A filter on the inner edit turns a left press into `Drag_Begin`,
// which fills that state and then blocks in the platform drag. The receiving control's filter asks
// `Drag_Over` on each move and again at the drop, and `Drag_Drop` takes the text only while the
// session's drag mode is on. The source widget is remembered in a guarded pointer, which turns
// null if the widget is destroyed.
QPointer<QWidget> g_last_source;

// The nearest framework control at or above the object.
O_Control* enclosing_control(QObject* object) {
  // The source of a drag is an inner edit rather than the control itself, so the search climbs the
  // parents; a null object gives null.
  for (QObject* o = object; o != nullptr; o = o->parent())
    if (auto* control = dynamic_cast<O_Control*>(o)) return control;
  return nullptr;
}

// Hands the inner edit's events to its control.
class Drag_Binder : public QObject {
 public:
  // The edit is the binder's parent and deletes it; the control is held by reference and must
  // outlive the events the edit delivers.
  Drag_Binder(O_Control& control, QWidget* edit) : QObject(edit), f_control(control), f_edit(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press sent on below comes back through this same filter; `f_forwarding` lets it pass
        // to the widget then, without which the filter would call itself endlessly.
        if (f_forwarding || mouse->button() != Qt::LeftButton || f_control.drag_begin_accept() == kLogicFalse)
          return false;
        // The widget (and a view behind its viewport) handles the press
        // first, so a list has selected the item under the mouse.
        f_forwarding = true;
        QCoreApplication::sendEvent(watched, event);
        f_forwarding = false;
        const QPoint at = mouse->position().toPoint();
        f_control.Drag_Begin(mouse->button(), Shift_State_Of(mouse->modifiers()), at.x(), at.y());
        // The widget already had this press, so it is stopped here; passing it on would deliver it
        // twice.
        return true;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // A control that takes no drops leaves them to its widget.
        if (f_control.drag_over_accept() == kLogicFalse) return false;
        auto* drag = static_cast<QDragMoveEvent*>(event);
        bool accept = false;
        const QPoint at = drag->position().toPoint();
        // The sender is the edit even when its viewport was watched, because `Drag_Drop` compares
        // it with the source to recognise a drop on itself.
        f_control.Drag_Over(f_edit, Drag_Source_Of(*drag), at.x(), at.y(), accept);
        if (accept)
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        if (f_control.drag_over_accept() == kLogicFalse) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        QObject* source = Drag_Source_Of(*drop);
        const QPoint at = drop->position().toPoint();
        bool accept = false;
        // The answer given to the last move is not stored, so the question is put again before the
        // value is touched.
        f_control.Drag_Over(f_edit, source, at.x(), at.y(), accept);
        if (!accept) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        f_control.Drag_Drop(f_edit, source, at.x(), at.y());
        return true;
      }
      default:
        return false;
    }
  }

 private:
  O_Control& f_control;
  QWidget* f_edit;
  bool f_forwarding = false;
};

}  // namespace

void Bind_Drag_Events(O_Control& control) {
  QWidget* edit = control.Edit_Ctrl();
  // The property marks the edit as bound: a second binder would call `Drag_Begin` a second time
  // for one press.
  if (edit == nullptr || edit->property("vdo_drag_bound").toBool()) return;
  edit->setProperty("vdo_drag_bound", true);
  auto* binder = new Drag_Binder(control, edit);
  edit->installEventFilter(binder);
  edit->setAcceptDrops(true);
  // In a scroll area the viewport is the widget that receives mouse and drag events, so a filter
  // on the view alone would miss them.
  if (auto* view = qobject_cast<QAbstractScrollArea*>(edit)) {
    view->viewport()->installEventFilter(binder);
    view->viewport()->setAcceptDrops(true);
  }
}

void Start_Platform_Drag(QWidget* source, const std::string& text) {
  g_last_source = source;
  // Qt disposes of the drag object, and `setMimeData` hands it the data, so neither is deleted
  // here.
  auto* drag = new QDrag(source);
  auto* data = new QMimeData;
  data->setText(To_QString(text));
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction | Qt::MoveAction);
}

QObject* Drag_Source_Of(const QDropEvent& event) {
  if (QObject* source = event.source()) return source;
  return g_last_source.data();
}

// ---- O_Control's steps -----------------------------------------------------

void O_Control::on_activate_form() {
  O_MedControl::on_activate_form();
  Bind_Drag_Events(*this);
}

void O_Control::Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y) {
  (void)shift, (void)x, (void)y;
  if (button != Qt::LeftButton || f_drag_begin_accept == kLogicFalse || f_edit_ctrl == nullptr) return;
  Set_Drag_Mode_On(session_id());
  Set_Drag_Drop_Text(session_id(), AsText());
  Start_Platform_Drag(f_edit_ctrl, AsText());
}

void O_Control::Drag_Over(QObject* sender, QObject* source, int x, int y, bool& accept) {
  (void)sender, (void)x, (void)y;
  if (f_drag_over_accept == kLogicFalse) return;
  // A control that takes drops gives its own answer whatever the caller passed in; the return
  // above leaves `accept` untouched.
  accept = false;
  if (source == nullptr) return;
  auto listed = [this](const std::string& name) {
    // A source without a name must not match a blank line of the list.
    if (Is_Empty_Text(name)) return false;
    // Entries are trimmed and compared without regard to case, so a line " edit1 " admits a source
    // named "EDIT1".
    for (const std::string& line : f_drag_from_ctrls)
      if (compare_no_case(Trim_Text(line), name) == 0) return true;
    return false;
  };
  if (listed(From_QString(source->objectName()))) accept = true;
  if (O_Control* owner = enclosing_control(source); owner != nullptr && (listed(owner->Ctrl_Name()) || listed(owner->ID())))
    accept = true;
}

void O_Control::Drag_Drop(QObject* sender, QObject* source, int x, int y) {
  (void)x, (void)y;
  const std::string session = session_id();
  if (f_drag_over_accept == kLogicFalse || !Is_Drag_Mode_On(session)) return;
  // A drop on the edit the drag came from changes no value and runs no handler, but still ends the
  // drag mode.
  if (source != sender) {
    int err = 0;
    if (f_drag_before_event) f_drag_before_event(this, source, err);
    if (err != 0) return;
    // Validation works on the control's current value, so the new text goes in first and the old
    // one is kept to put back on refusal.
    const std::string kept = AsText();
    SetAsText(Get_Drag_Drop_Text(session));
    if (DoValidate() == kLogicFalse) {
      SetAsText(kept);
    } else if (f_drag_after_event) {
      f_drag_after_event(this, source);
    }
  }
  Set_Drag_Mode_Off(session);
}

}  // namespace vdo
