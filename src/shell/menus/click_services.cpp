// The pause around opening a screen, and the named events of a click.
#include "shell/menus/click_services.h"

#include "core/events.h"
#include "core/timers.h"
#include "session/sys_params.h"

namespace vdo {

Screen_Opening_Pause::Screen_Opening_Pause() {
  Stop_All_Timers();
  Suspend_Bareed();
}

Screen_Opening_Pause::~Screen_Opening_Pause() {
  Resume_All_Timers();
  Resume_Bareed();
}

bool Run_Named_Event(const std::string& id, void* sender, int& result) {
  return Process_Global_Event(id, sender, result);
}

}  // namespace vdo
