// Global named events for the menu tests, kept out of the files that see
// the screens' headers (the core's event types share names with theirs).
#pragma once

#include <functional>
#include <string>

namespace vdo::testing_shell {

void Add_Named_Event(const std::string& id, std::function<void()> event);
void Remove_Named_Event(const std::string& id);

}  // namespace vdo::testing_shell
