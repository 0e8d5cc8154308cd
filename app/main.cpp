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
#include <memory>
#include <string>
#include <vector>

#include "controls/base/event_guard.h"
#include "core/err_log.h"
#include "direct_sales.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_once.h"
#include "shell/startup/program.h"
#include "suite_start.h"

int main(int argc, char** argv) {
  using namespace vdo;
  O_Application application(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  T_Program_Hooks hooks;
  hooks.declare_schema = Declare_Suite_Schema;
  hooks.make_application = [] { return std::make_unique<C_Direct_Sales>(); };
  hooks.create_definitions = [](O_Main& app) {
    std::string error;
    const int rc = Create_Suite_Definitions(error);
    if (rc != 0) Write_Err_Log(app.session_id(), error);
    return rc;
  };
  hooks.register_modules = [](O_Main& app) {
    std::string error;
    const int rc = Register_Suite_Modules(error);
    if (rc != 0 && !error.empty()) Write_Err_Log(app.session_id(), error);
    return rc;
  };
  // Once the schema is made: one payment per distributor, month and bonus
  // type becomes the database's own rule (a database holding older double
  // payments keeps them, logged).
  hooks.prepare = [](O_Main& app) { Ensure_Pay_Once_Key(app.session_id()); };
  hooks.module_start = [] { DS_Module_Start(); };
  hooks.module_end = [] { DS_Module_End(); };
  return Run_Program(kDS_Module_Id, arguments, hooks);
}
