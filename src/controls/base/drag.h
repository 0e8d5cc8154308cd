// Dragging a value from one control to another. The payload travels
// through the session's user-interface state (session/ui_session.h), not
// through the platform's drag data: the control that starts a drag stores
// its text and switches the session's drag mode on, the control that takes
// the drop reads the text and switches the mode off.
//
// The platform side: `Bind_Drag_Events` makes a control's inner edit (its
// viewport too, for a scrolling view) hand its mouse presses to
// `Drag_Begin` (after the widget has handled the press, so a list has
// selected the item under the mouse), its drag entries and moves to
// `Drag_Over`, and its drops, when `Drag_Over` accepts them, to `Drag_Drop`;
// a control that takes no drops (`drag_over_accept` "0") leaves drag
// entries and drops to its widget.
// The drag's source is the platform's, or, where the platform gives none
// (a drop sent by a test, the offscreen platform), the widget of the last
// drag started here.
#pragma once

#include <string>

class QDropEvent;
class QObject;
class QWidget;

namespace vdo {

class O_Control;

// Binds the inner edit's events to the control once; nothing without an
// inner edit.
void Bind_Drag_Events(O_Control& control);
// Starts the platform drag of the source widget carrying the text. The
// session state is set before, since the platform may run the whole drag,
// drop included, inside this call.
void Start_Platform_Drag(QWidget* source, const std::string& text);
// The drag's source: the event's, else the widget of the last drag started.
QObject* Drag_Source_Of(const QDropEvent& event);

}  // namespace vdo
