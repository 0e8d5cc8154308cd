// The distribution program's start hooks; see program_hooks.h.
#include "program_hooks.h"

#include <memory>
#include <string>

#include "core/err_log.h"
#include "direct_sales.h"
#include "distribution/core/ds_module.h"
#include "distribution/network/pay_once.h"
#include "suite_start.h"

namespace vdo {

T_Program_Hooks Direct_Sales_Hooks() {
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
  return hooks;
}

}  // namespace vdo
