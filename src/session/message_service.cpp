// The message service's registry and its default implementation.
#include "session/message_service.h"

#include "core/predicates.h"

namespace vdo {

namespace {

// Routes message boxes and beeps through one process-wide pointer: while it is null, callers get a
// fallback service that shows nothing, answers kLogicFalse and beeps with `Beep_Sound`.
O_Message_Service* g_registered = nullptr;

// Built on the first call made while nothing is registered.
O_Message_Service& default_service() {
  static O_Message_Service service;
  return service;
}

}  // namespace

T_Logic O_Message_Service::Show_Message_Form(T_Language, const std::string&, const std::string&, int) {
  return kLogicFalse;
}

void O_Message_Service::Message_Beep() { Beep_Sound(); }

O_Message_Service& Message_Service() { return g_registered != nullptr ? *g_registered : default_service(); }

O_Message_Service* Register_Message_Service(O_Message_Service* service) {
  O_Message_Service* previous = g_registered;
  g_registered = service;
  return previous;
}

}  // namespace vdo
