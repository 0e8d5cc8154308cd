// Catching exceptions at event dispatch.
#include "controls/base/event_guard.h"

#include <exception>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/codec.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// Turns an escaped exception into a log entry and a message, so that the caller can carry on.
// `Run_Guarded` and `O_Application::notify` catch everything, get the text here by rethrowing the
// exception to recover its type, pass it with a place name to `Report_Escaped_Exception`, and
// return false.
std::string what_of(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of an unknown kind";
  }
}

std::string receiver_name(const QObject* receiver) {
  if (receiver == nullptr) return "(none)";
  std::string name = receiver->metaObject()->className();
  if (!receiver->objectName().isEmpty()) name += " " + receiver->objectName().toStdString();
  return name;
}

}  // namespace

// Outside a catch block there is no current exception, and rethrowing a null pointer is undefined.
std::string Current_Exception_Text() { return what_of(std::current_exception()); }

void Report_Escaped_Exception(const std::string& where, const std::string& what) {
  const std::string line = "Unhandled exception in " + where + ": " + what;
  // The log comes first, so the entry exists even if showing the message fails.
  Write_Err_Log(Default_Session_Id(), line);
  Show_Message(Main_Data().Current_Language, Utf8_To_Cp1256("خطأ غير متوقع: ") + what, "Unexpected error: " + what);
}

bool Run_Guarded(const std::string& where, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (...) {
    Report_Escaped_Exception(where, what_of(std::current_exception()));
    return false;
  }
}

bool O_Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // A mouse press (type 2) on a `QLineEdit` named "city" gives "QLineEdit city (event 2)".
    const std::string where =
        receiver_name(receiver) + " (event " + std::to_string(event != nullptr ? int(event->type()) : 0) + ")";
    Report_Escaped_Exception(where, what_of(std::current_exception()));
    return false;
  }
}

}  // namespace vdo
