// The global timers stopped for a scope (kept apart from the screens'
// headers, whose event types differ from the timers' own).
#include "forms/engine/timers_pause.h"

#include "core/timers.h"

namespace vdo {

Timers_Pause::Timers_Pause() { Stop_All_Timers(); }
Timers_Pause::~Timers_Pause() { Resume_All_Timers(); }

}  // namespace vdo
