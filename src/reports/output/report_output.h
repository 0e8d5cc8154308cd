// The start and stop of the report output library: what it registers for
// the program while it runs. The program calls them once around its run,
// as does the library's test program: the output services that the forms
// engine asks for a dictionary record's picture and for the printer list
// (the program printer's), the report configurations' tables, their dialogs
// and the caption prompt; the stop drops the program printer.
#pragma once

namespace vdo {

// 0; -1 when the library is already started (nothing changes).
int Start_Report_Output();
// Undoes `Start_Report_Output`; nothing when it is not started.
void Stop_Report_Output();

}  // namespace vdo
