// The distribution module's definition: made from the compiled-in
// ds_system.json and registered under module "SA".
#include "distribution/core/ds_system.h"

#include "modules/definition.h"
#include "modules/dll_module.h"

namespace vdo {

namespace embedded {
// ds_system.json, compiled in (see this folder's CMakeLists.txt).
extern const std::string_view k_ds_system_json;
}  // namespace embedded

namespace {

// The data module made by `Create_DS_SYSTEM`; checked against the list
// before use, since a data module can be freed.
TDLLModule* made = nullptr;

}  // namespace

std::string_view DS_System_Definition() { return embedded::k_ds_system_json; }

TDLLModule* Create_DS_SYSTEM(std::string& error) {
  if (made != nullptr && DLL_Module_Listed(made)) return made;
  made = Create_DLL_Module(kDS_System_File, DS_System_Definition(), error);
  return made;
}

int Register_DS_SYSTEM(bool run, std::string& error) {
  if (Create_DS_SYSTEM(error) == nullptr) return kDefinition_Load_Error;
  return Register_Module_By_Id(kDS_Module_Id, run);
}

}  // namespace vdo
