// The distribution program's start hooks; see e2e_program_hooks.h.
#include "e2e_program_hooks.h"

#include "core/err_log.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/plan_records.h"
#include "ds_classes.h"
#include "shell/startup/o_main.h"

namespace vdo::testing_app {

// Fills a set of callbacks and runs none of them here; the program's start calls them, so nothing
// is registered until then.
T_Program_Hooks Distribution_Hooks() {
  T_Program_Hooks hooks;
  hooks.declare_schema = [] {
    Register_Distr_Schema();
    Register_SA_Params_Class();
    Register_Plan_Classes();
  };
  hooks.register_modules = [](O_Main& app) {
    std::string error;
    // The code goes back to the caller whether or not there is a text to log. The log entry needs
    // the application's session, which is why this hook uses its argument.
    const int rc = Register_DS_SYSTEM(true, error);
    if (rc != 0 && !error.empty()) Write_Err_Log(app.session_id(), error);
    return rc;
  };
  hooks.prepare = [](O_Main&) {
    Register_DS_Classes();
    Register_Ship_Post_Classes();
  };
  hooks.module_start = [] { DS_Module_Start(); };
  hooks.module_end = [] { DS_Module_End(); };
  return hooks;
}

std::string Distribution_Module_Id() { return kDS_Module_Id; }

}  // namespace vdo::testing_app
