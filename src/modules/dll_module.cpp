// Module data modules: reading them from their definitions and the
// data-module list.
#include "modules/dll_module.h"

namespace vdo {

// Registration forgets a freed data module (registration.cpp).
void forget_registered_dll_module(const TDLLModule* module);

TDLL_module_list& DLL_Module_List() {
  static TDLL_module_list list;
  return list;
}

// Compares addresses only and never reads through `module`, so a pointer to a freed data module
// may be passed.
bool DLL_Module_Listed(const TDLLModule* module) {
  const TDLL_module_list& list = DLL_Module_List();
  for (int i = 0; i < list.count(); ++i)
    if (list.get_item(i) == module) return true;
  return false;
}

TDLLModule* Create_DLL_Module(std::string_view file, std::string_view json_text, std::string& error) {
  auto module = std::make_unique<TDLLModule>();
  const int rc = Read_Definition(file, json_text,
                                 [&module](Def_Object& top) {
                                   top.text("Module_Id", module->Module_Id);
                                   top.text("sub_Module_Id", module->sub_Module_Id);
                                   Read_Components(top, "Components", *module);
                                 },
                                 error);
  // Nothing has been listed yet; the half-read module is freed with its `unique_ptr`.
  if (rc != 0) return nullptr;
  // Taken before the move, which leaves `module` empty.
  TDLLModule* listed = module.get();
  DLL_Module_List().add(std::move(module));
  return listed;
}

void Free_DLL_Module(TDLLModule* module) {
  if (module == nullptr) return;
  // Done first, while the object still exists, so that registration does not keep a pointer to a
  // freed module.
  forget_registered_dll_module(module);
  // Ownership comes back from the list, and the module is freed when `taken` goes out of scope.
  std::unique_ptr<TDLLModule> taken = DLL_Module_List().Remove(module);
}

}  // namespace vdo
