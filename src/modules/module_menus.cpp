// Building the menus of modules and the shell's menu from them.
#include "modules/module_menus.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "modules/dll_module.h"
#include "modules/menu_rows.h"
#include "modules/menu_store.h"
#include "modules/menus.h"
#include "modules/module_config.h"
#include "modules/suites.h"
#include "session/user_type.h"
#include "session/users.h"

namespace vdo {
namespace {

constexpr const char* kSuite_Prefix = "SUITE_";

// Places the items whose father was not in the menu when they were read:
// under the father now in the menu, else under the first later waiting item
// of the father's id. Items without either are not shown.
void place_waiting(o_main_menu& menu, std::vector<std::unique_ptr<O_Menu_Item>>& waiting) {
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    const std::string father_id = Upper_Text(waiting[i]->Father_Id());
    if (O_Menu_Item* father = menu.Get_Menu_Item(father_id)) {
      father->Insert_Menu(std::move(waiting[i]));
      continue;
    }
    for (std::size_t k = i + 1; k < waiting.size(); ++k)
      if (waiting[k] && Upper_Text(waiting[k]->Id()) == father_id) {
        waiting[k]->Insert_Menu(std::move(waiting[i]));
        break;
      }
  }
}

}  // namespace

int Load_Module_Def_Menu(const std::string& module_id, o_main_menu& menu) {
  if (menu.Id().empty()) return kNo_Def_Menu;
  menu.SetModule_Id(module_id);
  // A company given by the caller (a menu built for another company) stays.
  if (menu.Comp_Id().empty()) menu.SetComp_Id(Get_Session_Comp_Id(menu.session_id()));
  TDLL_module_list& modules = DLL_Module_List();
  for (int i = 0; i < modules.count(); ++i) {
    TDLLModule* module = modules.get_item(i);
    if (module == nullptr || module->Module_Id != module_id) continue;
    const O_OrvaneMenu* found = module->Get_Menu_By_id(menu.Id(), menu.sub_menu_id());
    if (found != nullptr && found->sub_menu_id == menu.sub_menu_id()) {
      menu.Assign_From_OrvaneMenu(found);
      Resolve_Menu_Dicts(menu.session_id(), menu);
      return 0;
    }
  }
  return kNo_Def_Menu;
}

int Load_Menu_Table_Rows(const std::string& session_id, const std::string& module_id, o_main_menu& menu,
                         const std::string& condition) {
  if (Check_Table_Exist(session_id, "S_MENU_TBL") != 0) return 0;
  if (Id_Has_Control_Char(module_id) || Id_Has_Control_Char(menu.Comp_Id()) || Id_Has_Control_Char(menu.Id()))
    return 0;
  O_Query query;
  query.SQL() = {"Select *", "From &S_MENU_TBL A", "Where A.COMP_ID = :MM_COMP"};
  query.Params().Set_Text("MM_COMP", menu.Comp_Id());
  if (menu.Id() != "1") {
    query.SQL().push_back("And A.MAIN_MENU = :MM_MAIN");
    query.Params().Set_Text("MM_MAIN", menu.Id());
  }
  if (!module_id.empty()) {
    // The module's rows and those of every module (an empty MODULE_ID).
    query.SQL().push_back("And (A.MODULE_ID = :MM_MODULE OR A.MODULE_ID < :MM_NONE)");
    query.Params().Set_Text("MM_MODULE", module_id);
    query.Params().Set_Text("MM_NONE", "00000000000000000000");
  }
  if (Not_Empty_Text(condition)) query.SQL().push_back("And (" + condition + ")");
  query.SQL().push_back("Order By A.COMP_ID, A.MAIN_MENU, A.MENU_ID");
  if (query.Open_Query(session_id) != 0) return 0;

  // The menu's items by id (the first in pre-order, as `Get_Menu_Item`
  // finds), so that a row finds its item and its father without walking the
  // whole tree: with a walk per row the load grew with the square of the
  // rows. A hidden row's deletion takes a subtree out: the index is made
  // again then.
  std::unordered_map<std::string, O_Menu_Item*> by_id;
  const auto index_menu = [&] {
    by_id.clear();
    menu.for_each([&](O_Menu_Item& item) { by_id.emplace(item.Id(), &item); });
  };
  const auto find = [&](const std::string& id) -> O_Menu_Item* {
    const auto at = by_id.find(Upper_Text(id));
    return at != by_id.end() ? at->second : nullptr;
  };
  index_menu();
  std::vector<std::unique_ptr<O_Menu_Item>> waiting;
  for (; !query.Eof(); query.Next()) {
    std::unique_ptr<O_Flds> row = query.GetFlds();
    O_Menu_Item* existing = find(row->get_text("MENU_ID"));
    if (existing != nullptr) {
      existing->Fill_From_Flds(*row, kLogicTrue);
      // A row reading as hidden takes its item out of the menu.
      if (!existing->Visible()) {
        menu.Delete_Menu(existing->Id());
        index_menu();
      }
      continue;
    }
    std::unique_ptr<O_Menu_Item> item = menu.Create_Menu_Item();
    item->Fill_From_Flds(*row, kLogicFalse);
    if (!item->Visible()) continue;
    if (Not_Empty_Text(item->Dict_Id())) item->SetDict(Get_Dict_By_Id(session_id, item->Dict_Id()));
    O_Menu_Item* placed = nullptr;
    if (Not_Empty_Text(item->Father_Id())) {
      O_Menu_Item* father = find(item->Father_Id());
      if (father == nullptr) {
        waiting.push_back(std::move(item));
        continue;
      }
      // As `Add_Menu` places it, its father already found.
      placed = father->Insert_Menu(std::move(item));
    } else {
      menu.Add_Menu(std::move(item), &placed);
    }
    if (placed != nullptr) by_id.emplace(placed->Id(), placed);
  }
  place_waiting(menu, waiting);
  return 0;
}

int Load_Module_Menu_Rows(const std::string& module_id, const std::string& comp_id, o_main_menu& menu) {
  Get_Or_Load_Module(menu.session_id(), module_id);
  if (menu.Comp_Id().empty()) menu.SetComp_Id(comp_id);
  return Load_Menu_Table_Rows(menu.session_id(), module_id, menu, "");
}

int Build_Module_Comp_Menu(const std::string& module_id, const std::string& comp_id, o_main_menu& menu) {
  menu.SetModule_Id(module_id);
  menu.SetComp_Id(comp_id);
  if (menu.Assign_From_Listed_Menu() == 0) return 0;
  // Without a design-time menu a module gets no table rows either; the
  // system module has rows only.
  if (Load_Module_Def_Menu(module_id, menu) == 0 || module_id == "00")
    Load_Module_Menu_Rows(module_id, comp_id, menu);
  return 0;
}

std::unique_ptr<o_main_menu> Create_Module_Comp_Menu(const std::string& session_id, const std::string& module_id,
                                                     const std::string& comp_id, const std::string& sub_menu_id) {
  auto menu = std::make_unique<o_main_menu>();
  menu->SetId(module_id);
  menu->SetModule_Id(module_id);
  menu->Setsub_menu_id(sub_menu_id);
  menu->Setsession_id(session_id);
  Build_Module_Comp_Menu(module_id, comp_id, *menu);
  return menu;
}

int Load_Module_Comp_Menu(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                          const std::string& sub_menu_id) {
  if (Main_Menus().Get_Module_Comp_Menu(module_id, comp_id, sub_menu_id) != nullptr) return 0;
  std::unique_ptr<o_main_menu> menu = Create_Module_Comp_Menu(session_id, module_id, comp_id, sub_menu_id);
  // An empty menu is not listed, so it is built again when next asked for.
  if (menu->Count() > 0) Main_Menus().Add(std::move(menu));
  return 0;
}

O_Menu_Item* Find_Form_Menu_Item(const std::string& session_id, const std::string& module_id,
                                 const std::string& comp_id, const std::string& sub_menu_id,
                                 const std::string& form_id, const std::string& form_name,
                                 const std::string& dict_id) {
  Load_Module_Comp_Menu(session_id, module_id, comp_id, sub_menu_id);
  const o_main_menu* menu = Main_Menus().Get_Module_Comp_Menu(module_id, comp_id, sub_menu_id);
  if (menu == nullptr) return nullptr;
  O_Menu_Item* item = menu->Get_Menu_By_Form_ID(form_id);
  if (item == nullptr && Upper_Text(form_name) != Upper_Text(form_id)) item = menu->Get_Menu_By_Form_ID(form_name);
  if (item == nullptr) item = menu->Get_Menu_By_Dict_ID(dict_id);
  return item;
}

std::string Find_Form_Menu_Id(const std::string& session_id, const std::string& module_id,
                              const std::string& comp_id, const std::string& sub_menu_id,
                              const std::string& form_name, const std::string& form_id,
                              const std::string& dict_id) {
  const O_Menu_Item* item =
      Find_Form_Menu_Item(session_id, module_id, comp_id, sub_menu_id, form_id, form_name, dict_id);
  return item != nullptr ? item->Id() : std::string();
}

void Add_Module_Menu_To_Active(const o_main_menu& menu) {
  o_main_menu* active = Active_Main_Menu();
  if (active == nullptr) return;
  O_Module* module = Get_Or_Load_Module(menu.session_id(), menu.Module_Id());
  if (module == nullptr) return;
  // Module initialisation registers the module before its menu is built, so
  // the registry holds at least this one.
  if (Init_Module_Ids().size() <= 1) {
    active->Assign_From_Menu(menu);
    return;
  }
  std::unique_ptr<O_Menu_Item> made = active->Create_Menu_Item();
  made->SetId(menu.Module_Id());
  made->SetACaption(module->Module_Name().AText());
  made->SetLCaption(module->Module_Name().LText());
  const std::string suite_id = Suite_List().Get_Suite_ID_By_Module(menu.Module_Id());
  const O_Menu_Item* suite = suite_id.empty() ? nullptr : active->Get_Menu_Item(kSuite_Prefix + suite_id);
  if (suite != nullptr) made->SetFather_Id(suite->Id());
  O_Menu_Item* entry = nullptr;
  if (active->Add_Menu(std::move(made), &entry) != kLogicTrue || entry == nullptr) return;
  for (int i = 0; i < menu.Count(); ++i) {
    const O_Menu_Item& source = *menu.Get_item(i);
    std::unique_ptr<O_Menu_Item> copy = active->Create_Menu_Item();
    copy->Assign_From_menu(source);
    O_Menu_Item* placed = entry->Insert_Menu(std::move(copy));
    placed->Copy_Sons_From_menu_Item(source);
  }
  entry->Adjust_Order_List();
}

void Add_Suite_Menus(o_main_menu& menu) {
  O_Suite_List& suites = Suite_List();
  if (suites.count() < 2) return;
  for (int i = 0; i < suites.count(); ++i) {
    const O_Suite* suite = suites.Get_Item(i);
    const std::string id = kSuite_Prefix + suite->Suite_Id;
    O_Menu_Item* entry = menu.Get_Menu_Item(id);
    if (entry == nullptr) {
      std::unique_ptr<O_Menu_Item> made = menu.Create_Menu_Item();
      made->SetId(id);
      menu.Add_Menu(std::move(made), &entry);
    }
    if (entry == nullptr) continue;
    entry->SetACaption(suite->Suite_AName);
    entry->SetLCaption(suite->Suite_LName);
    entry->Assign_Caption();
  }
}

void Remove_Empty_Top_Menus(o_main_menu& menu) {
  for (int i = menu.Count() - 1; i >= 0; --i)
    if (menu.Get_item(i)->Count() == 0) menu.delete_(i);
}

void Assign_Menu_User_Perms(bool hide_non_active, const std::string& obj_type, const std::string& user_id,
                            T_User_Type user_type, o_main_menu& menu, O_main_Menu_Perm* perms) {
  TStringList ids;
  menu.add_menu2List(ids);
  O_main_Menu_Perm own;
  O_main_Menu_Perm& list = perms != nullptr ? *perms : own;
  Load_User_Menu_Perms(menu.session_id(), list, obj_type, user_id, ids, menu.Comp_Id());
  menu.Assign_Perm(hide_non_active, user_type, &list);
}

void Apply_Current_User_Menu_Perms(const std::string& session_id, T_User_Type user_type) {
  o_main_menu* active = Active_Main_Menu();
  if (active == nullptr) return;
  O_main_Menu_Perm merged;
  // Only a normal user is judged by rows; every other type by its type.
  if (user_type == utNORMAL_USER) {
    TStringList ids;
    active->add_menu2List(ids);
    O_User& user = Current_User();
    O_main_Menu_Perm rows;
    Load_User_Menu_Perms(session_id, rows, user.obj_Type(), user.Id(), ids);
    merged.merge_perm_from(rows);
    O_Groups& groups = user.Security_Groups();
    for (int i = 0; i < groups.count(); ++i) {
      const O_Security_Class* group = groups.Get_Item(i);
      if (group == nullptr) continue;
      rows.clear_data();
      Load_User_Menu_Perms(session_id, rows, group->obj_Type(), group->Id(), ids);
      merged.merge_perm_from(rows);
    }
  }
  active->Assign_Perm(true, user_type, &merged);
}

}  // namespace vdo
