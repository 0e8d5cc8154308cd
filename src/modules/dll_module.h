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
#include <vector>

#include "core/obj_list.h"
#include "modules/definition.h"

namespace vdo {

class O_OrvaneMenu;

class TDLLModule : public O_Component_Owner {
 public:
  TDLLModule() = default;

  std::string Module_Id;
  std::string sub_Module_Id;

  // The first menu, in component order, of this module (a menu without
  // module id is stamped with this module's on the way) whose upper-cased
  // Id, or else upper-cased module id, equals the upper-cased id, and
  // whose sub-menu id equals the given one when that is not blank. Null
  // when none fits.
  O_OrvaneMenu* Get_Menu_By_id(const std::string& id, const std::string& sub_menu_id);
};

// The process-wide list of data modules; owns them.
class TDLL_module_list : public O_List<TDLLModule> {
 public:
  ~TDLL_module_list() override { clear_data(); }
  TDLLModule* get_item(int index) const { return get_obj(index); }
};

TDLL_module_list& DLL_Module_List();
// Whether the data module is still in the list: a module kept by pointer
// may have been freed since.
bool DLL_Module_Listed(const TDLLModule* module);

// Reads a data module from its definition file and appends it to the
// data-module list. Null, with the load error in `error`, when the file
// does not load (nothing is listed then).
TDLLModule* Create_DLL_Module(std::string_view file, std::string_view json_text, std::string& error);
// Takes the data module out of the lists and frees it.
void Free_DLL_Module(TDLLModule* module);

// ---------------------------------------------------------------------------
// Registration
//
// Registering a data module copies its definitions into the run-time lists,
// once per data module for the run:
//   - first pass, from the last component to the first: dictionaries. A
//     dictionary placed on the data module joins the module dictionary list
//     unless its id is listed (its names then registered as a caption) and
//     leaves the data module either way; each item of a dictionary
//     collection becomes a new entry of the list, company "NO", the
//     module's id when it has none, its names registered as a caption;
//   - second pass, from the last component to the first: field items become
//     field transactions of the module; captions are registered (an id
//     already present keeps its texts); message items are registered under
//     Offset + ID (a registered number takes the new texts); field maps are
//     copied; concurrency entries are appended to `Ctrl_Concurencies`;
//     running modules are recorded as running (upper-cased), only with the
//     run flag; linked modules are recorded as loaded and registered in
//     turn, without the run flag. A linked module that no data module
//     carries leaves one line in the error log and nothing else.
// Menus stay in the data module.

// `Register_Module_By_Id` of an id that no data module carries.
inline constexpr int kNo_Data_Module = -2;

// The data modules registered so far, in registration order.
const std::vector<const TDLLModule*>& Registered_DLL_Modules();
// `Register_DLL_Module_Once`, with the run flag set when the module id is
// the application's main module id.
int Register_DLL_Module(const std::string& module_id, TDLLModule& module);
// Registers the data module unless it has been registered; 0 then.
// Otherwise the answer of `Register_Module_Components`.
int Register_DLL_Module_Once(const std::string& module_id, const std::string& sub_module_id, TDLLModule& module,
                             bool run);
// Registers every data module whose Module_Id equals the upper-cased id, in
// list order, stopping at the first nonzero answer. kNo_Data_Module when no
// data module has the id, else 0 or that answer.
int Register_Module_By_Id(const std::string& module_id, bool run);
// Appends the data modules whose Module_Id equals the id exactly. 0 when
// one was found, -1 otherwise.
int Find_DLL_Modules(const std::string& module_id, std::vector<TDLLModule*>& target);
// The first pass above alone: every dictionary of the definition taken into
// the module's dictionary list, every dictionary collection's items added.
// Always 0.
int Register_Module_Dicts(const std::string& module_id, O_Component_Owner& owner);
// The two passes above over the owner's components, for the upper-cased
// module id. Always 0.
int Register_Module_Components(const std::string& module_id, O_Component_Owner& owner, bool run);

}  // namespace vdo
