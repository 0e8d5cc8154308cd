// The start and stop of the report engine's library: what it registers for
// the program while it runs. The program calls them once around its run, as
// does the engine's test program, after the application object is made:
// the engine registers the PDF writers' QtGui text shaper and the number
// elements' locale number format.
#pragma once

namespace vdo {

// 0; -1 when the engine is already started (nothing changes).
int Start_Report_Engine();
// Undoes `Start_Report_Engine`; nothing when it is not started.
void Stop_Report_Engine();
// Whether the engine is started.
bool Report_Engine_Started();

}  // namespace vdo
