// Registration of module data modules into the run-time lists, and the
// menu lookup of a data module.
#include <algorithm>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_list.h"
#include "data/field_map.h"
#include "modules/dict_items.h"
#include "modules/dll_module.h"
#include "modules/field_map_component.h"
#include "modules/fld_trans.h"
#include "modules/linked.h"
#include "modules/menus.h"
#include "session/captions.h"
#include "session/messages.h"

namespace vdo {

namespace {

// Holds plain addresses, so a module about to be destroyed must first be taken out with
// forget_registered_dll_module. The vector is made on the first call, whichever code makes it.
std::vector<const TDLLModule*>& registered() {
  static std::vector<const TDLLModule*> modules;
  return modules;
}

bool is_blank(const std::string& text) { return Trim_Text(text).empty(); }

// Files a dictionary entry of the module in the module dictionary list and
// registers its names as a caption; false when its id was listed already.
bool register_dict(const std::shared_ptr<O_Dict>& dict, const std::string& module_id) {
  dict->Comp_Id = "NO";
  if (dict->Module_Id.empty()) dict->Module_Id = module_id;
  if (!Get_Module_Dict_List().Add(dict)) return false;
  Add_Caption_Text(dict->Id(), dict->Obj_Name().AText(), dict->Obj_Name().LText());
  return true;
}

}  // namespace

int Register_Module_Dicts(const std::string& module_id, O_Component_Owner& owner) {
  // Counts down because Remove_Component shortens the list while it is walked. As a result, when
  // two components give the same dictionary id, the higher-numbered one is listed.
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) {
    O_Component* component = owner.Components(i);
    if (auto* placed = dynamic_cast<O_Dict_Component*>(component)) {
      // Looked up first because register_dict writes Comp_Id and Module_Id before Add can refuse
      // the entry; a duplicate is left unchanged.
      if (Get_Module_Dict_List().Get_By_Id(placed->Dict->Id()) == nullptr) register_dict(placed->Dict, module_id);
      // The entry now lives in the module list (or nowhere, as a duplicate).
      owner.Remove_Component(placed);
    } else if (auto* collection = dynamic_cast<O_Dict_Collection*>(component)) {
      // Items are copied into new entries and the collection stays with its owner; duplicate ids
      // are left for Add to refuse.
      for (int k = 0; k < collection->Dict_List.Count(); ++k) {
        auto dict = std::make_shared<O_Dict>();
        collection->Dict_List.GetItem(k)->Copy2Dict(*dict);
        register_dict(dict, module_id);
      }
    }
  }
  return 0;
}

namespace {

// Handles each component by the first type that fits and passes over the rest. Nothing here checks
// for entries added earlier; a second run is prevented by the address check in
// Register_DLL_Module_Once.
void register_others(const std::string& module_id, O_Component_Owner& owner, bool run) {
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) {
    O_Component* component = owner.Components(i);
    if (auto* flds = dynamic_cast<O_Flds_Trans*>(component)) {
      for (int k = 0; k < flds->Trans.Count(); ++k) {
        auto trans = std::make_unique<O_Fld_Transaction>();
        trans->Module_Id = module_id;
        trans->Assign_From_Fld_Item(*flds->Trans.GetItem(k));
        Fld_Transactions().add(std::move(trans));
      }
    } else if (auto* captions = dynamic_cast<O_Captions*>(component)) {
      for (int k = 0; k < captions->Captions.Count(); ++k) {
        const O_Caption_Item& item = *captions->Captions.GetItem(k);
        Add_Caption_Text(item.ID, item.AText, item.LText);
      }
    } else if (auto* strings = dynamic_cast<O_Strings*>(component)) {
      for (int k = 0; k < strings->Strings.Count(); ++k) {
        const O_StringItem& item = *strings->Strings.GetItem(k);
        // The message number is the group's Offset plus the item's id: Offset 2000 and id 15 give
        // message 2015.
        Register_Message(strings->Offset + item.ID(), item.AText, item.LText);
      }
    } else if (auto* map = dynamic_cast<O_Map_Fld_Component*>(component)) {
      Register_Map_Fld_Collection(map->Collection);
    } else if (auto* concurency = dynamic_cast<O_Concurency*>(component)) {
      for (int k = 0; k < concurency->Concurencies().Count(); ++k) {
        auto entry = std::make_unique<O_Ctrl_Concurency>();
        entry->Assign_From_Collection(*concurency->Concurencies().GetItem(k));
        Ctrl_Concurencies().add(std::move(entry));
      }
    } else if (auto* running = dynamic_cast<O_Running_Modules*>(component)) {
      // Register_DLL_Module passes run as true only for the main module; modules reached through a
      // link get false and stop here.
      if (!run) continue;
      for (int k = 0; k < running->Linked_Modules().Count(); ++k)
        Register_Module_Id(Upper_Text(running->Linked_Modules().GetItem(k)->Module_Id()));
    } else if (auto* linked = dynamic_cast<O_Linked_Modules*>(component)) {
      for (int k = 0; k < linked->Linked_Modules().Count(); ++k) {
        const std::string id = linked->Linked_Modules().GetItem(k)->Module_Id();
        // Recorded before the lookup, so the id is noted even when no definition turns up for it
        // below.
        Register_Loaded_Module_Id(id);
        // A linked module whose definition is not part of this program is
        // noted and passed over: the linking module registers all the same.
        if (Register_Module_By_Id(id, false) == kNo_Data_Module)
          Write_Err_Log(Default_Session_Id(),
                        "Module " + module_id + " links module " + Upper_Text(id) + ", which has no definition");
      }
    }
  }
}

}  // namespace

// Returns the first menu of this module, in component order, whose id or module id equals the
// wanted id regardless of case. In module GL, "gl" with a blank sub-menu id gives the module's
// first menu.
O_OrvaneMenu* TDLLModule::Get_Menu_By_id(const std::string& id, const std::string& sub_menu_id) {
  const std::string wanted = Upper_Text(id);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* menu = dynamic_cast<O_OrvaneMenu*>(Components(i));
    if (menu == nullptr) continue;
    // The filled-in id is written to the menu itself and stays after the lookup.
    if (is_blank(menu->module_id)) menu->module_id = Module_Id;
    if (menu->module_id != Module_Id) continue;
    if (Upper_Text(menu->Id) != wanted && Upper_Text(menu->module_id) != wanted) continue;
    if (is_blank(sub_menu_id) || sub_menu_id == menu->sub_menu_id) return menu;
  }
  return nullptr;
}

const std::vector<const TDLLModule*>& Registered_DLL_Modules() { return registered(); }

// Removes only the address. What the module registered stays in the run-time lists, and
// registering the same module again would run in full.
void forget_registered_dll_module(const TDLLModule* module) {
  auto& modules = registered();
  modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

int Register_DLL_Module(const std::string& module_id, TDLLModule& module) {
  const bool run = Upper_Text(module_id) == Upper_Text(Main_Module_Id());
  return Register_DLL_Module_Once(module_id, module.sub_Module_Id, module, run);
}

int Register_DLL_Module_Once(const std::string& module_id, const std::string& /*sub_module_id*/,
                             TDLLModule& module, bool run) {
  auto& modules = registered();
  // A module is recognised by its address, not its id, so several modules sharing an id each
  // register. A repeat returns 0 and its run is ignored: the first call decides.
  if (std::find(modules.begin(), modules.end(), &module) != modules.end()) return 0;
  // Recorded first, so that modules linking back to it end here.
  modules.push_back(&module);
  return Register_Module_Components(Upper_Text(module_id), module, run);
}

int Register_Module_By_Id(const std::string& module_id, bool run) {
  // Matches are gathered before the first is registered, since registering can re-enter this
  // function through links; each level works on its own vector.
  std::vector<TDLLModule*> found;
  if (Find_DLL_Modules(Upper_Text(module_id), found) != 0) return kNo_Data_Module;
  for (TDLLModule* module : found)
    if (int rc = Register_DLL_Module_Once(module_id, module->sub_Module_Id, *module, run); rc != 0) return rc;
  return 0;
}

// Appends to target without clearing it. The id is compared exactly; Register_Module_By_Id passes
// it upper-cased.
int Find_DLL_Modules(const std::string& module_id, std::vector<TDLLModule*>& target) {
  bool any = false;
  TDLL_module_list& list = DLL_Module_List();
  for (int i = 0; i < list.count(); ++i) {
    TDLLModule* module = list.get_item(i);
    if (module == nullptr || module->Module_Id != module_id) continue;
    target.push_back(module);
    any = true;
  }
  return any ? 0 : -1;
}

int Register_Module_Components(const std::string& module_id, O_Component_Owner& owner, bool run) {
  const std::string id = Upper_Text(module_id);
  // Runs first and takes the placed dictionaries out of the owner, so the second pass walks only
  // what is left.
  Register_Module_Dicts(id, owner);
  register_others(id, owner, run);
  return 0;
}

}  // namespace vdo
