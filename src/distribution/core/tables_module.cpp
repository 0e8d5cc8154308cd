// Table data modules: their company components and their entries in the
// table catalogue.
#include "distribution/core/tables_module.h"

#include <cassert>
#include <utility>

#include "core/codec.h"
#include "core/obj_list.h"
#include "data/table_info.h"

namespace vdo {

// Builds a module's company components from its declarations and later turns its table
// declarations into catalogue entries. The constructor only stores the table definitions;
// DataModuleCreate walks them, finds each one's component through Comp and hands that component's
// pointer to the new entry. Comp and Table are linear searches in which the first match wins, and
// Table sees only what DataModuleCreate has put into f_tables.
O_Tables_Data_Module::O_Tables_Data_Module(std::string name, std::vector<Module_Comp_Def> comps,
                                           std::string default_comp, std::vector<Module_Table_Def> tables)
    : f_name(std::move(name)), f_default_comp(std::move(default_comp)), f_defs(std::move(tables)) {
  for (const Module_Comp_Def& def : comps) {
    auto comp = std::make_unique<O_Comp_Info>();
    comp->SetModule_Id(def.module_id);
    if (def.event != nullptr) comp->Get_Comp_Event = def.event;
    f_comps.push_back({def.name, std::move(comp)});
  }
  assert(Comp(f_default_comp) != nullptr && "the default company component is one of the module's");
}

void O_Tables_Data_Module::DataModuleCreate() {
  // The filled list is the guard itself; a module that declares no tables passes it on each call,
  // but its loop then has nothing to do.
  if (!f_tables.empty()) return;
  for (const Module_Table_Def& def : f_defs) {
    O_Comp_Info* comp = Comp(def.comp != nullptr ? def.comp : f_default_comp);
    assert(comp != nullptr && "a table names a company component of its module");
    O_Table_Info* info = Create_Table_Info(def.name);
    info->SetComp_Info(comp);
    // Marks are bits and combine: kConsolidated | kView (5) gives Is_Consolid "1" and ttView and
    // leaves the other settings at their defaults.
    info->SetDB_Type((def.marks & kSystem_DB) != 0 ? SYS_DB_TYPE : DATA_DB_TYPE);
    info->SetTable_Id(def.id);
    info->Visible = (def.marks & kNot_Visible) != 0 ? kLogicFalse : kLogicTrue;
    info->Is_Consolid = (def.marks & kConsolidated) != 0 ? kLogicTrue : kLogicFalse;
    info->Table_Type = (def.marks & kView) != 0 ? ttView : ttTable;
    info->Has_Separate_DB = (def.marks & kSeparate_DB) != 0 ? kLogicTrue : kLogicFalse;
    if (def.dict != nullptr) info->SetDict_Id(def.dict);
    // One display name is enough; the missing one is set to an empty text.
    if (def.arabic != nullptr || def.latin != nullptr)
      info->Logical_Name().Assign(Utf8_To_Cp1256(def.arabic != nullptr ? def.arabic : ""),
                                  def.latin != nullptr ? def.latin : "");
    f_tables.push_back(info);
  }
}

O_Comp_Info* O_Tables_Data_Module::Comp(const std::string& name) const {
  for (const Named_Comp& named : f_comps)
    if (compare_no_case(named.name, name) == 0) return named.comp.get();
  return nullptr;
}

O_Table_Info* O_Tables_Data_Module::Table(const std::string& name) const {
  for (O_Table_Info* info : f_tables)
    if (compare_no_case(info->Name(), name) == 0) return info;
  return nullptr;
}

}  // namespace vdo
