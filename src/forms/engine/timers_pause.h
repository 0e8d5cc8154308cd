// The program's global timers stopped for a scope: no timer event runs
// while a save or delete is inside its transaction. The timers that were
// running start again when the scope ends, however it ends.
#pragma once

namespace vdo {

class Timers_Pause {
 public:
  Timers_Pause();
  ~Timers_Pause();
  Timers_Pause(const Timers_Pause&) = delete;
  Timers_Pause& operator=(const Timers_Pause&) = delete;
};

}  // namespace vdo
