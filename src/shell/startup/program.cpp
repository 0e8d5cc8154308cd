// The program's run; see program.h.
#include "shell/startup/program.h"

#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <iostream>

#include "controls/base/startup.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "data/db_info.h"
#include "data/dict_query_services.h"
#include "data/schema.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/screen_definition.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/page_guard.h"
#include "modules/startup.h"
#include "platform/keyboard_layout.h"
#include "session/config_files.h"
#include "session/message_service.h"
#include "session/platform.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/version.h"
#include "shell/login/login_screens.h"
#include "shell/main_window/master_form_factory.h"
#include "shell/registry/startup_lists.h"
#include "shell/registry/sys_forms.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program_start.h"
#include "shell/startup/qt_tick_source.h"
#include "shell/startup/session_menu.h"
#include "shell/startup/system_dict.h"

namespace vdo {
namespace {

// The registrations of the screen libraries, each made once per process.
void register_screen_services() {
  static bool done = false;
  if (done) return;
  done = true;
  Register_Edit_Columns();
  Register_Combo_Column_Kind();
  Register_Small_Column_Kinds();
  Register_Grid_Page_Guard();
  Register_Forms_Control_Classes();
  Register_Screen_By_Id_Service();
  Register_Master_Form_Factory();
  // The shell's own screens, opened by id from the system tools menu.
  Register_Sys_Forms();
}

// The schema of every declared table, outside any transaction: 0 or the
// failing status (written to the error log).
int make_schema(const std::string& session_id) {
  const int rc = Create_Or_Upgrade_Schema(session_id);
  if (rc != 0) Write_Err_Log(session_id, "The database schema could not be made: status " + std::to_string(rc));
  return rc;
}

// The error log of a first start: the empty database's table list is no
// failure, so that entry is left out; every other entry goes on.
class First_Start_Log : public O_Err_Log_Writer {
 public:
  explicit First_Start_Log(O_Err_Log_Writer& next) : f_next(next) {}
  int Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines) override {
    for (const std::string& line : lines)
      if (line.find("Can not read database tables") != std::string::npos) return 0;
    return f_next.Write_Err_Log_Entry(session_id, lines);
  }

 private:
  O_Err_Log_Writer& f_next;
};

// The schema, then the first company and administrator when missing: 0, or
// the failing step's status.
int prepare_database(const std::string& session_id, const std::string& main_module_id, bool first_start) {
  O_Err_Log_Writer& writer = Err_Log_Writer();
  First_Start_Log quiet(writer);
  O_Err_Log_Writer* before = first_start ? Register_Err_Log_Writer(&quiet) : nullptr;
  int rc = make_schema(session_id);
  if (first_start) Register_Err_Log_Writer(before);
  if (rc == 0) rc = Seed_First_Company(session_id, main_module_id);
  if (rc == 0) rc = Ensure_First_Admin(session_id);
  return rc;
}

// A run that ends by itself (a screenshot) has no one to close a box: its
// messages go to standard error, each box answering as one closed without
// OK would.
class Console_Message_Service : public O_Message_Service {
 public:
  T_Logic Show_Message_Form(T_Language /*language*/, const std::string& text, const std::string& title,
                            int /*buttons*/) override {
    std::cerr << Cp1256_To_Utf8(title) << ": " << Cp1256_To_Utf8(text) << std::endl;
    return kLogicFalse;
  }
  void Message_Beep() override {}
};

}  // namespace

int Run_Program(const std::string& main_module_id, const std::vector<std::string>& arguments,
                const T_Program_Hooks& hooks) {
  const T_Program_Arguments split = Split_Program_Arguments(arguments);
  if (!split.error.empty()) {
    std::cerr << split.error << "\nusage: vdo [DATA_FOLDER [COMPANY [USER [PASSWORD]]]] [--screenshot FILE]\n";
    return 2;
  }
  std::string folder = split.positional.empty() || split.positional[0].empty() ? Default_Data_Folder()
                                                                               : split.positional[0];
  if (folder.back() != '/') folder += "/";
  bool created = false;
  if (Prepare_Data_Folder(folder, created) != 0) {
    std::cerr << "the data folder " << folder << " could not be made\n";
    return 2;
  }

  Set_Today_Date();
  Set_Version_Data();
  // The database, the error log and the markers hold the company's data:
  // owner-only, as the folder is.
  const mode_t old_mask = ::umask(077);
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgram_Title));
  const T_Beep_Handler old_beep = Set_Beep_Handler([] { QApplication::beep(); });
  const T_Keyboard_Layout_Handler old_layout = Install_Keyboard_Layout_Handler();
  const T_Tick_Source_Factory old_ticks = Install_Qt_Tick_Source();
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Start_Modules_Subsystem();
  Register_Dict_Query_Services();
  Start_Controls_Subsystem();
  register_screen_services();
  Register_Startup_Schema();
  Register_Data_Location_Schema();
  Register_Startup_Lists_Schema();
  Console_Message_Service console;
  O_Message_Service* shown_on_screen = nullptr;
  if (!split.screenshot.empty()) shown_on_screen = Register_Message_Service(&console);
  if (hooks.declare_schema) hooks.declare_schema();
  {
    std::string error;
    if (Register_System_Dict(error) != 0) Write_Err_Log(Default_Session_Id(), error);
  }

  // The positional arguments are the command line the log-in reads: the
  // data folder, the company, the user, the password.
  std::vector<std::string> command = split.positional;
  if (command.empty()) command.push_back(folder);
  Set_Command_Line(command);

  int exit_code = 1;
  const std::string session_id = Default_Session_Id();
  // The system database of the data folder, and the company whose tables
  // the schema makes: the command line's, else the first company's id.
  T_DB_Data record;
  if (Read_Sys_Connection_File(folder, record)) Default_Session()->sys_db_info()->assign_from_db_data(record);
  Set_Session_Comp_Id(session_id, Command_Comp_Id().empty() ? std::string(kFirst_Company_Id) : Command_Comp_Id());
  if (hooks.module_start) hooks.module_start();
  {
    std::unique_ptr<O_Main> app =
        hooks.make_application ? hooks.make_application() : std::make_unique<O_Main>(main_module_id);
    int rc = hooks.create_definitions ? hooks.create_definitions(*app) : 0;
    if (rc == 0) rc = prepare_database(session_id, main_module_id, created);
    if (rc == 0) {
      app->Register_Modules = hooks.register_modules;
      // A run that ends by itself has no one to answer the log-in dialog:
      // the command line's answer stands.
      app->Use_Shell_Steps(split.screenshot.empty());
      app->Screenshot_File = split.screenshot;
      if (hooks.prepare) hooks.prepare(*app);
      if (app->Init() == 0 && app->Run()) exit_code = 0;
    }
  }
  if (hooks.module_end) hooks.module_end();
  Free_System_Dict();

  if (!split.screenshot.empty()) Register_Message_Service(shown_on_screen);
  Stop_Controls_Subsystem();
  Stop_Modules_Subsystem();
  Stop_Session_Subsystem();
  Set_Tick_Source_Factory(old_ticks);
  Set_Beep_Handler(old_beep);
  Set_Keyboard_Layout_Handler(old_layout);
  ::umask(old_mask);
  return exit_code;
}

T_Keyboard_Layout_Handler Install_Keyboard_Layout_Handler() {
  // Only a window on an X display has a keyboard group to lock; offscreen
  // and elsewhere the switch changes nothing.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return Set_Keyboard_Layout_Handler(nullptr);
  return Set_Keyboard_Layout_Handler([](const std::string& layout_name) { Lock_Keyboard_Layout("", layout_name); });
}

}  // namespace vdo
