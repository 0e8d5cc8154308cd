// Start-up and shutdown of the session subsystem: the global objects it
// owns, made and freed in a fixed order.
#include "session/startup.h"

#include <memory>

#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text_coding.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/config_files.h"
#include "session/files.h"
#include "session/kept_objects.h"
#include "session/light_session.h"
#include "session/messages.h"
#include "session/periods.h"
#include "session/security.h"
#include "session/session.h"
#include "session/session_db.h"
#include "session/scramble.h"
#include "session/session_services.h"
#include "session/stored_params.h"
#include "session/sys_params.h"
#include "session/trans_log.h"
#include "session/ui_session.h"
#include "session/users.h"

namespace vdo {

namespace {

// Keeps the session subsystem's global objects in one record, which is built and taken apart in a
// fixed order. Start fills a local record, publishes each object through its global setter as soon
// as it is made, and stores the record in `g_subsystem` as the last step, so that pointer also
// serves as the started flag. Stop takes the record out again, gives back the registrations saved
// in it and frees the objects from last made to first.
struct Subsystem {
  // Members are destroyed in reverse order of declaration, so the session lists go before the
  // records and the records before the parameters. Keep this order when adding one.
  std::unique_ptr<o_main_sys_params> params;
  std::unique_ptr<o_basic_session_list> records;
  std::unique_ptr<o_session_list> sessions;
  std::unique_ptr<o_session_class_list> light_sessions;
  std::unique_ptr<o_ui_session_list> ui_sessions;
  std::string previous_default_id;
  O_Text_Coding* previous_coding = nullptr;
  O_Err_Log_Writer* previous_err_log = nullptr;
  T_Session_Comp_Id_Writer previous_comp_id_writer;
};

std::unique_ptr<Subsystem> g_subsystem;

}  // namespace

void Register_Session_Schema() {
  Register_Security_Schema();
  Register_Periods_Schema();
  Register_Trans_Log_Schema();
  Register_Params_Schema();
  Register_Messages_Schema();
  Register_Users_Schema();
  Register_Companies_Schema();
  Register_Session_DB_Schema();
}

int Start_Session_Subsystem(const std::string& program_folder) {
  if (g_subsystem) return -1;
  const std::string folder = Folder_Path(program_folder.empty() ? Exe_Folder() : program_folder);
  auto s = std::make_unique<Subsystem>();
  s->previous_default_id = Default_Session_Id();
  // The old id is saved first because it is cleared here and the default session then publishes
  // its own.
  Set_Default_Session_Id("");

  s->params = std::make_unique<o_main_sys_params>(folder);
  // The setter gets a plain pointer while `s` stays the owner. `Create_Default_Session` takes no
  // arguments, so the lists must be published before it runs.
  Set_Main_Sys_Params(s->params.get());
  s->records = std::make_unique<o_basic_session_list>(folder);
  Set_Basic_Session_List(s->records.get());
  s->sessions = std::make_unique<o_session_list>();
  Set_Session_List(s->sessions.get());
  Create_Default_Session();
  s->light_sessions = std::make_unique<o_session_class_list>();
  Set_Session_Class_List(s->light_sessions.get());
  Create_Default_Session_Class();
  s->ui_sessions = std::make_unique<o_ui_session_list>();
  Set_UI_Session_List(s->ui_sessions.get());
  Register_Session_Schema();
  Register_Session_Services();
  s->previous_coding = Register_Scrambling_Services();
  s->previous_err_log = Register_Session_Err_Log_Writer();
  // The session is looked up at each call, so no pointer to a freed session is kept; an id that
  // gives null is ignored.
  s->previous_comp_id_writer = Set_Session_Comp_Id_Writer([](const std::string& session_id, const std::string& comp_id) {
    if (o_session* session = Get_Session(session_id)) session->Setcomp_id(comp_id);
  });

  g_subsystem = std::move(s);
  return 0;
}

void Stop_Session_Subsystem() {
  if (!g_subsystem) return;
  // What the layers above keep per session goes first, while the sessions,
  // their connections and the services are still there.
  Free_All_Session_Objects();
  // From here on `Session_Subsystem_Started` answers false, although the objects still exist.
  std::unique_ptr<Subsystem> s = std::move(g_subsystem);
  Set_Session_Comp_Id_Writer(std::move(s->previous_comp_id_writer));
  Register_Err_Log_Writer(s->previous_err_log);
  Register_Text_Coding(s->previous_coding);
  Unregister_Session_Services();
  Set_UI_Session_List(nullptr);
  s->ui_sessions.reset();
  Set_Session_Class_List(nullptr);
  s->light_sessions.reset();
  Set_Session_List(nullptr);
  // Freed while the record list is still published, because a session releases its basic record
  // when it is destroyed.
  s->sessions.reset();
  Set_Basic_Session_List(nullptr);
  s->records.reset();
  Set_Main_Sys_Params(nullptr);
  s->params.reset();
  Set_Default_Session_Id(s->previous_default_id);
}

bool Session_Subsystem_Started() { return g_subsystem != nullptr; }

}  // namespace vdo
