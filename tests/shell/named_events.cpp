// Global named events for the menu tests.
#include "named_events.h"

#include "core/events.h"

namespace vdo::testing_shell {

void Add_Named_Event(const std::string& id, std::function<void()> event) {
  Global_Event_List().add_event(id, [event = std::move(event)](void*) { event(); });
}

void Remove_Named_Event(const std::string& id) { Global_Event_List().remove_event(id); }

}  // namespace vdo::testing_shell
