// Start-up and shutdown of the modules subsystem.
#include "modules/startup.h"

#include "modules/modules_schema.h"

namespace vdo {

namespace {

bool g_started = false;

}  // namespace

int Start_Modules_Subsystem() {
  if (g_started) return -1;
  Register_Modules_Schema();
  g_started = true;
  return 0;
}

void Stop_Modules_Subsystem() { g_started = false; }

bool Modules_Subsystem_Started() { return g_started; }

}  // namespace vdo
