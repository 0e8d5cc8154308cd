// Start-up and shutdown of the session subsystem: the global objects it
// owns, made and freed in a fixed order.
#include "session/startup.h"

#include <memory>

#include "core/globals.h"
#include "core/session_info.h"
#include "session/basic_session.h"
#include "session/light_session.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

struct Subsystem {
  std::unique_ptr<o_main_sys_params> params;
  std::unique_ptr<o_basic_session_list> records;
  std::unique_ptr<o_session_list> sessions;
  std::unique_ptr<o_session_class_list> light_sessions;
  std::string previous_default_id;
};

std::unique_ptr<Subsystem> g_subsystem;

}  // namespace

int Start_Session_Subsystem(const std::string& program_folder) {
  if (g_subsystem) return -1;
  const std::string folder = Folder_Path(program_folder.empty() ? Exe_Folder() : program_folder);
  auto s = std::make_unique<Subsystem>();
  s->previous_default_id = Default_Session_Id();
  Set_Default_Session_Id("");

  s->params = std::make_unique<o_main_sys_params>(folder);
  Set_Main_Sys_Params(s->params.get());
  s->records = std::make_unique<o_basic_session_list>(folder);
  Set_Basic_Session_List(s->records.get());
  s->sessions = std::make_unique<o_session_list>();
  Set_Session_List(s->sessions.get());
  Create_Default_Session();
  s->light_sessions = std::make_unique<o_session_class_list>();
  Set_Session_Class_List(s->light_sessions.get());
  Create_Default_Session_Class();
  Register_Session_Services();

  g_subsystem = std::move(s);
  return 0;
}

void Stop_Session_Subsystem() {
  if (!g_subsystem) return;
  std::unique_ptr<Subsystem> s = std::move(g_subsystem);
  Unregister_Session_Services();
  Set_Session_Class_List(nullptr);
  s->light_sessions.reset();
  Set_Session_List(nullptr);
  s->sessions.reset();
  Set_Basic_Session_List(nullptr);
  s->records.reset();
  Set_Main_Sys_Params(nullptr);
  s->params.reset();
  Set_Default_Session_Id(s->previous_default_id);
}

bool Session_Subsystem_Started() { return g_subsystem != nullptr; }

}  // namespace vdo
