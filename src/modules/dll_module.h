// Module data modules: one per module of the suite, made from its
// definition file, holding the components that define the module
// (dictionaries, field transactions, messages, captions, language texts,
// field maps, concurrency entries, linked and running modules, menus).
//
// A definition file of a data module:
//   {"Module_Id": "SA", "sub_Module_Id": "", "Components": [component...]}
// (modules/definition.h gives the form, modules/dict_items.h,
// modules/menus.h and modules/linked.h the component classes).
//
// Every data module made lives in the one process-wide data-module list,
// which owns it, from `Create_DLL_Module` until `Free_DLL_Module` or the end
// of the program.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/obj_list.h"
#include "modules/definition.h"

namespace vdo {

class TDLLModule : public O_Component_Owner {
 public:
  TDLLModule() = default;

  std::string Module_Id;
  std::string sub_Module_Id;
};

// The process-wide list of data modules; owns them.
class TDLL_module_list : public O_List<TDLLModule> {
 public:
  ~TDLL_module_list() override { clear_data(); }
  TDLLModule* get_item(int index) const { return get_obj(index); }
};

TDLL_module_list& DLL_Module_List();

// Reads a data module from its definition file and appends it to the
// data-module list. Null, with the load error in `error`, when the file
// does not load (nothing is listed then).
TDLLModule* Create_DLL_Module(std::string_view file, std::string_view json_text, std::string& error);
// Takes the data module out of the lists and frees it.
void Free_DLL_Module(TDLLModule* module);

}  // namespace vdo
