// The core services a menu click uses, kept apart from the screens' headers
// (whose event types share names with the core's): the pause of timers and
// internal-mail polling while a screen is opened, and the named events.
#pragma once

#include <string>

namespace vdo {

// Made before a screen is opened, undone when it goes.
class Screen_Opening_Pause {
 public:
  Screen_Opening_Pause();
  ~Screen_Opening_Pause();
  Screen_Opening_Pause(const Screen_Opening_Pause&) = delete;
  Screen_Opening_Pause& operator=(const Screen_Opening_Pause&) = delete;
};

// Runs the global named event of the id with the sender; false when no
// event has the id (result untouched), else true with its result.
bool Run_Named_Event(const std::string& id, void* sender, int& result);

}  // namespace vdo
