// The system module's dictionaries; see system_dict.h.
#include "shell/startup/system_dict.h"

#include <string_view>

#include "data/dict.h"
#include "modules/dict_items.h"
#include "modules/dll_module.h"

namespace vdo {

namespace embedded {
// system_dict.json, compiled in (see the shell's CMakeLists.txt).
extern const std::string_view shell_system_dict_json;
}  // namespace embedded

namespace {

TDLLModule* made = nullptr;

}  // namespace

TDLLModule* System_Dict() { return made != nullptr && DLL_Module_Listed(made) ? made : nullptr; }

int Register_System_Dict(std::string& error) {
  if (System_Dict() == nullptr) {
    made = Create_DLL_Module(kSystem_Dict_File, embedded::shell_system_dict_json, error);
    if (made == nullptr) return kDefinition_Load_Error;
  }
  // These three are read with company and user ids that must never take a
  // site prefix.
  for (int i = 0; i < made->ComponentCount(); ++i)
    if (auto* placed = dynamic_cast<O_Dict_Component*>(made->Components(i))) {
      const std::string& id = placed->Dict->Id();
      if (id == "S_USER" || id == "S_Rep_Config" || id == "S_GROUP") placed->Dict->Use_System_Prefix = kLogicFalse;
    }
  // Its dictionaries belong to the system module; what else the definition
  // holds is registered with the data module.
  Register_Module_Dicts(kSystem_Module_Id, *made);
  return Register_DLL_Module_Once(kSystem_Module_Id, "", *made, false);
}

void Free_System_Dict() {
  if (TDLLModule* module = System_Dict()) Free_DLL_Module(module);
  made = nullptr;
}

}  // namespace vdo
