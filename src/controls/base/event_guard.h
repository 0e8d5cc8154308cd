// Where an exception that escapes an event handler stops. The lists, trees
// and columns throw on programming errors (an index out of range); in a
// running program such an error ends the handler, not the program: it is
// caught where the event is dispatched, written as one line to the error
// log and told to the user, and the program goes on with the next event.
//
// Two places catch: every framework control dispatches its own events
// guarded (`O_abs_Control::event`), so an exception leaves only the
// system's own frames; the application object catches whatever escapes
// any other widget. Qt's own frames are built without exceptions, so an
// exception unwinding through the application's dispatch skips Qt's
// clean-up there (a few bytes of bookkeeping per exception); the controls'
// own catch keeps that from happening for the system's controls.
#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace vdo {

// Writes "Unhandled exception in <where>: <what>" as one entry of the
// default session's error log and shows the message in the application's
// current language.
void Report_Escaped_Exception(const std::string& where, const std::string& what);

// Inside a catch block: the text of the exception being handled ("an
// exception of an unknown kind" for one that is no std::exception).
std::string Current_Exception_Text();

// Runs the call; an exception it throws is reported (`where` names it) and
// goes no further. True when the call ended normally.
bool Run_Guarded(const std::string& where, const std::function<void()>& call);

// The program's application object: every event it dispatches runs guarded.
class O_Application : public QApplication {
 public:
  O_Application(int& argc, char** argv) : QApplication(argc, argv) {}

  // Dispatches the event; an escaping exception is reported with the
  // receiver's class and name, and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vdo
