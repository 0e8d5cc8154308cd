// The suite's other module definitions; see suite_modules.h.
#include "suite_modules.h"

#include "distribution/core/suite_module_defs.h"
#include "distribution/core/suite_tables.h"
#include "modules/definition.h"

namespace vdo {
namespace {

// Makes the definition unless a data module of its id is listed, with
// what the distribution screens borrow of the module.
int make(const T_Suite_Module& module, std::string& error) {
  // The maker answers with a pointer, so null is turned into the load error status here.
  return Create_Suite_Module(module.class_name, module.module_id, module.messages, module.offset, error) != nullptr
             ? 0
             : kDefinition_Load_Error;
}

// Stops at the first definition that fails and returns its status with its text in `error`;
// definitions made before it stay made.
int make_all(const std::vector<T_Suite_Module>& modules, std::string& error) {
  for (const T_Suite_Module& module : modules)
    if (const int rc = make(module, error); rc != 0) return rc;
  return 0;
}

}  // namespace

const std::vector<T_Suite_Module>& Suite_Module_Definitions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. With offset 300, message id 5 of "AR" gets number 305.
  static const std::vector<T_Suite_Module> modules = {
      {"TGL_System", "GL", "GL_Messages", 0},     {"TAR_SYSTEM", "AR", "AR_Messages", 300},
      {"TAP_System", "AP", "AP_Messages", 500},   {"TCB_System", "CB", "CB_Messages", 600},
      {"TFA_System", "FA", "FA_Messages", 100},   {"TPN_System", "PN", "PN_Messages", 700},
      {"TMC_System", "MC", "MC_Messages", 3000},  {"TMB_System", "MB", "MB_Messages", 3100},
      {"TMP_System", "MP", "MP_Messages", 3300},  {"TMR_System", "MR", "MR_Messages", 3200},
      {"TMO_System", "MO", "MO_Messages", 3400},
  };
  return modules;
}

const std::vector<T_Suite_Module>& Module_System_Definitions() {
  static const std::vector<T_Suite_Module> modules = {
      {"TST_System", "ST", "St_Message", 1000},
      {"TPU_System", "PU", "PU_Messages", 1300},
      {"TLC_System", "LC", "LC_Messages", 750},
      {"TTX_System", "TX", "Tx_Message", 1500},
  };
  return modules;
}

int Create_Suite_Data_Modules(std::string& error) {
  // The table catalogues are made before the first definition.
  Suite_Table_Catalogues();
  return make_all(Suite_Module_Definitions(), error);
}

// Makes no catalogues itself; Create_Suite_Definitions calls it only after
// Create_Suite_Data_Modules has answered 0.
int Create_Module_Systems(std::string& error) { return make_all(Module_System_Definitions(), error); }

}  // namespace vdo
