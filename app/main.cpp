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
// the suite's catalogues and definitions (`Create_Suite_Data_Modules`,
// `Create_Module_Systems`), the distribution schema `TDS_TABLES`, its
// report tables `TDS_Tables_Rep` and its definition `TDS_SYSTEM`; then
// `Init`, and `Run` only when `Init` answered 0.
#include <memory>
#include <string>
#include <vector>

#include "controls/base/event_guard.h"
#include "core/err_log.h"
#include "direct_sales.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/ds_tables.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/pay_once.h"
#include "distribution/network/plan_records.h"
#include "modules/definition.h"
#include "distribution/invoices/fee_invoice_voucher.h"
#include "distribution/invoices/inv_schema.h"
#include "shell/startup/program.h"
#include "suite_modules.h"

int main(int argc, char** argv) {
  using namespace vdo;
  O_Application application(argc, argv);
  // Qt has taken its own options out of argv.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  T_Program_Hooks hooks;
  hooks.declare_schema = [] {
    Register_Distr_Schema();
    Register_Invoice_Schema();
    Register_SA_Params_Class();
    Register_Plan_Classes();
    Register_Invoice_Services();
  };
  hooks.make_application = [] { return std::make_unique<C_Direct_Sales>(); };
  hooks.create_definitions = [](O_Main& app) {
    std::string error;
    int rc = Create_Suite_Data_Modules(error);
    if (rc == 0) rc = Create_Module_Systems(error);
    if (rc == 0) {
      DS_Tables();
      DS_Tables_Rep();
      if (Create_DS_SYSTEM(error) == nullptr) rc = kDefinition_Load_Error;
    }
    if (rc != 0) Write_Err_Log(app.session_id(), error);
    return rc;
  };
  hooks.register_modules = [](O_Main& app) {
    std::string error;
    const int rc = Register_DS_SYSTEM(true, error);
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
