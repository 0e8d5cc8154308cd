// The program's tick source for the named timers (core/timers.h): a QTimer
// of the user-interface thread's event loop. Tests keep the manual source.
#pragma once

#include <memory>

#include "core/timers.h"

namespace vdo {

// Installs the factory that gives every timer made from now on a QTimer
// source; returns the factory it replaced.
T_Tick_Source_Factory Install_Qt_Tick_Source();
// A new QTimer source (disabled).
std::unique_ptr<T_Tick_Source> Make_Qt_Tick_Source();

}  // namespace vdo
