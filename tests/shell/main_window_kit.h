// What the main-window tests share: the default session with system
// parameters by id, a data folder, company "01" and user "U1"; an active
// bilingual company; and main menus built from a short description.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/session_info.h"
#include "kit/message_recorder.h"
#include "kit/test_scope.h"
#include "modules/main_menu.h"
#include "session/companies.h"
#include "session/sys_params.h"

namespace vdo {

struct Window_Session_Info : O_Session_Info {
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    const auto found = params.find(param_id);
    return found != params.end() ? found->second : O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
  std::string Get_Session_Path(const std::string&) override { return path; }
  std::string Get_Session_Comp_Id(const std::string&) override { return "01"; }
  std::string Get_Session_User_Id(const std::string&) override { return "U1"; }
  std::map<std::string, std::string> params;
  std::string path;
};

class Window_Session {
 public:
  // Arabic right to left, Latin left to right; a bilingual active company.
  Window_Session() {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_params_ = Set_Main_Sys_Params(&params_);
    previous_info_ = Register_Session_Info(&info_);
    auto company = std::make_unique<O_Company>(Default_Session_Id(), "01");
    company->Setactive_comp(kLogicTrue);
    company->OLanguage().SetMode(BILENGUAL);
    Company_List().Add(std::move(company));
  }
  ~Window_Session() {
    Set_Active_Main_Menu(nullptr);
    Free_Companies();
    Register_Session_Info(previous_info_);
    Set_Main_Sys_Params(previous_params_);
  }
  Window_Session(const Window_Session&) = delete;
  Window_Session& operator=(const Window_Session&) = delete;

  void Set_Param(const std::string& id, const std::string& value) { info_.params[id] = value; }
  void Set_Path(const std::string& path) { info_.path = path; }

 private:
  Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_params_ = nullptr;
  Window_Session_Info info_;
  O_Session_Info* previous_info_ = nullptr;
};

// An item of a menu description: its id, its Latin caption (the Arabic
// one is "ع" + the Latin), and its sons.
struct Menu_Spec {
  std::string id;
  std::string caption;
  std::vector<Menu_Spec> sons = {};
  bool visible = true;
};

inline O_Menu_Item* Add_Menu_Spec(o_main_menu& menu, O_Menu_Item* father, const Menu_Spec& spec) {
  std::unique_ptr<O_Menu_Item> made = menu.Create_Menu_Item();
  made->SetId(spec.id);
  made->SetACaption(spec.caption == "-" ? "-" : Utf8_To_Cp1256("ع ") + spec.caption);
  made->SetLCaption(spec.caption);
  O_Menu_Item* item = father != nullptr ? father->add(std::move(made)) : menu.add(std::move(made));
  for (const Menu_Spec& son : spec.sons) Add_Menu_Spec(menu, item, son);
  if (!spec.visible) item->SetVisible(false);
  return item;
}

inline std::unique_ptr<o_main_menu> Make_Menu(const std::vector<Menu_Spec>& tops) {
  auto menu = std::make_unique<o_main_menu>();
  menu->SetId("1");
  for (const Menu_Spec& top : tops) Add_Menu_Spec(*menu, nullptr, top);
  menu->SetLanguage(LATIN);
  return menu;
}

// A top-level menu of `count` screens "<prefix>1", "<prefix>2", ...
inline Menu_Spec Screens_Menu(const std::string& id, int count) {
  Menu_Spec top{id, "Menu " + id};
  for (int i = 1; i <= count; ++i) top.sons.push_back({id + std::to_string(i), "Screen " + id + std::to_string(i)});
  return top;
}

}  // namespace vdo
