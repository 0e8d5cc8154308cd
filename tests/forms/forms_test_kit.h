// What the tool-bar and life-cycle tests share: system parameters with
// the first language right to left, switches by parameter id, and an
// active company of the default session in a chosen language mode.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/session_info.h"
#include "kit/message_recorder.h"
#include "kit/test_scope.h"
#include "session/companies.h"
#include "session/sys_params.h"

namespace vdo {

// System parameters by id over the unknown session's answers.
struct Param_Session : O_Session_Info {
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    const auto found = params.find(param_id);
    return found != params.end() ? found->second : O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
  std::map<std::string, std::string> params;
};

class Forms_Session {
 public:
  // Arabic right to left, Latin left to right; a bilingual active company.
  Forms_Session() {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_params_ = Set_Main_Sys_Params(&params_);
    previous_info_ = Register_Session_Info(&session_);
    Set_Company_Mode(BILENGUAL);
  }
  ~Forms_Session() {
    Free_Companies();
    Register_Session_Info(previous_info_);
    Set_Main_Sys_Params(previous_params_);
  }
  Forms_Session(const Forms_Session&) = delete;
  Forms_Session& operator=(const Forms_Session&) = delete;

  // The default session's one active company takes the mode.
  void Set_Company_Mode(T_Language_Mode mode) {
    Free_Companies();
    auto company = std::make_unique<O_Company>(Default_Session_Id(), "01");
    company->Setactive_comp(kLogicTrue);
    company->OLanguage().SetMode(mode);
    Company_List().Add(std::move(company));
  }
  void Set_Param(const std::string& id, const std::string& value) { session_.params[id] = value; }

 private:
  Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_params_ = nullptr;
  Param_Session session_;
  O_Session_Info* previous_info_ = nullptr;
};

}  // namespace vdo
