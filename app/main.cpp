// vdo: the desktop program of the distribution module.
//
// Usage: vdo [DATA_FOLDER [COMPANY [USER [PASSWORD]]]] [--screenshot FILE]
//   DATA_FOLDER  the data folder (made with an embedded database on a first
//                start); the user's data directory when not given
//   COMPANY, USER  log in from the command line (the password: the
//                VDO_LOGIN_PASSWORD variable, or "-" to read it from
//                standard input); without them, or when that log-in fails,
//                the log-in dialog asks
//   --screenshot FILE  once the main window is shown, grab it into FILE
//                (PNG) and end the run as closing the window does
// Exit status: 0 after a run that reached the main window, 1 when the start
// failed, 2 for wrong arguments.
//
// The order of the start (shell/startup/program.h runs it): the settings
// of every subsystem, the title, the application object `C_Direct_Sales`,
// the suite's catalogues and definitions (suite_start.h, which the
// command-line bonus run shares); then `Init`, and `Run` only when `Init`
// answered 0.
#include <string>
#include <vector>

#include "controls/base/event_guard.h"
#include "distribution/core/ds_system.h"
#include "program_hooks.h"
#include "reports/engine/report_engine.h"
#include "reports/output/report_output.h"

int main(int argc, char** argv) {
  using namespace vdo;
  O_Application application(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  Start_Report_Engine();
  Start_Report_Output();
  const int status = Run_Program(kDS_Module_Id, arguments, Direct_Sales_Hooks());
  Stop_Report_Output();
  Stop_Report_Engine();
  return status;
}
