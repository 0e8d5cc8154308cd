#include "reports/engine/report_engine.h"

namespace vdo {
namespace {

bool started = false;

}  // namespace

// Nothing to register yet: the engine's services (text measuring, number
// formats, shaping) are registered here as they come.
int Start_Report_Engine() {
  if (started) return -1;
  started = true;
  return 0;
}

void Stop_Report_Engine() { started = false; }

bool Report_Engine_Started() { return started; }

}  // namespace vdo
