// The application object; see o_main.h.
#include "shell/startup/o_main.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include "controls/base/menu_bar.h"
#include "controls/paint/image_files.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/err_log.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/db_info.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/sys_table_utils.h"
#include "data/table_info_load.h"
#include "forms/engine/rec_in_use.h"
#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/module_config.h"
#include "modules/module_menus.h"
#include "modules/user_maintenance.h"
#include "session/basic_session.h"
#include "session/config_files.h"
#include "session/files.h"
#include "session/message_boxes.h"
#include "session/session.h"
#include "session/stored_params.h"
#include "session/trans_log.h"
#include "session/users.h"
#include "session/version.h"
#include "shell/login/data_location.h"
#include "shell/login/login_form.h"
#include "shell/menus/active_menu.h"
#include "shell/registry/startup_lists.h"
#include "shell/startup/program_start.h"
#include "shell/startup/session_menu.h"
#include "shell/startup/splash.h"

namespace vdo {
namespace {

// Takes the program from start to close. The constructor publishes the object as main application
// and menu gate and shows the splash; Init then settles the data location, runs Init_Module for
// registration, log-in and the instance marker, and loads the menus and lists; Run shows the main
// window and blocks until it closes. Use_Shell_Steps has to come before Init, which skips a data
// location step that is not set. Language, names and menu ids are shared through Main_Data(), and
// failures travel up as non-zero statuses that Init shows.
O_Main* g_app = nullptr;

// The factory is a local static, built on first use, so it can be set during static initialisation
// whatever the order of the source files.
T_Main_Window_Factory& window_factory() {
  static T_Main_Window_Factory factory;
  return factory;
}

std::string utf8(const std::string& cp1256) { return Cp1256_To_Utf8(cp1256); }

// Ends the loop when the watched window has been closed (hidden for good).
class Close_Watch : public QObject {
 public:
  explicit Close_Watch(QEventLoop& loop) : f_loop(loop) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Qt also sends a Hide event when a window is minimised, but isVisible() stays true then, so
      // minimising does not end the loop.
      if (widget != nullptr && !widget->isVisible()) f_loop.quit();
    }
    // False passes the event on, so the window still handles it itself.
    return false;
  }

 private:
  QEventLoop& f_loop;
};

}  // namespace

T_Main_Window_Factory Set_Main_Window_Factory(T_Main_Window_Factory factory) {
  // The former factory is handed back so that a caller can put it back later.
  T_Main_Window_Factory before = std::move(window_factory());
  window_factory() = std::move(factory);
  return before;
}

std::unique_ptr<QWidget> Create_Plain_Main_Window(O_Main& app) {
  auto window = std::make_unique<QMainWindow>();
  window->setObjectName("MASTER_FORM");
  std::string a_title, l_title;
  Get_Module_Comp_Names(app.session_id(), app.Module_Id(), Get_Session_Comp_Id(app.session_id()), a_title, l_title);
  const T_Language language = Main_Data().Current_Language;
  // The names are held in code page 1256, while fromStdString expects UTF-8; without the
  // conversion Arabic titles would be garbled.
  window->setWindowTitle(QString::fromStdString(utf8(language == ARABIC ? a_title : l_title)));
  if (o_main_menu* menu = Active_Main_Menu()) {
    // The language is set before the menu bar is built and before Direction() is asked; direction
    // 0 lays the window out from right to left.
    menu->SetLanguage(language);
    window->setMenuBar(new O_Menu_Bar(menu, window.get()));
    window->setLayoutDirection(menu->Direction() == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  }
  window->resize(1024, 700);
  return window;
}

O_Main* Main_App() { return g_app; }

namespace {

// Closes every connection of the session: the next use opens afresh.
void drop_connections(const std::string& session_id) {
  o_session* session = Get_Session(session_id);
  if (session == nullptr) return;
  // The system connection is closed separately from the numbered list below.
  if (O_DB_Info* sys = session->sys_db_info()) sys->Force_Close_DB();
  for (int i = 0; i < session->db_info_count(); ++i)
    if (O_DB_Info* info = session->get_db_info_item(i)) info->Force_Close_DB();
}

}  // namespace

// The two ids live in Main_Data(), so a change here is seen by the whole program; Init loads the
// main menu by the sub-menu id found there.
const std::string& O_Main::sub_module_id() const { return Main_Data().sub_module_id; }
void O_Main::Setsub_module_id(const std::string& id) { Main_Data().sub_module_id = id; }
const std::string& O_Main::sub_menu_id() const { return Main_Data().sub_menu_id; }
void O_Main::Setsub_menu_id(const std::string& id) { Main_Data().sub_menu_id = id; }

void O_Main::Use_Shell_Steps(bool with_dialog) {
  Data_Location = [](O_Main& app) { return Init_Data_Location(app.session_id()); };
  // Without a dialog, a failed command line log-in is final, because Login has nothing else to
  // try.
  if (with_dialog)
    Login_Dialog = [](O_Main& app) { return Run_Login_Form(app.session_id()); };
  else
    Login_Dialog = nullptr;
}

O_Main::O_Main(const std::string& Main_Module_ID) : O_Module(Default_Session_Id(), Main_Module_ID) {
  Main_Data().main_module_id = Module_Id();
  Load_App_Icon(session_id(), Module_Id());
  Set_Version_Data();
  SetExe_Name(Exe_File_Name());
  SetIs_Main_Module(kLogicTrue);
  Register_Module_Id(Module_Id());
  Register_Loaded_Module_Id(Module_Id());
  f_splash = std::make_unique<TSPLASH_FORM>();
  f_splash->show();
  g_app = this;
  Register_Menu_Gate(this);
}

O_Main::~O_Main() {
  // Both registrations are withdrawn only if they still point to this object, so one made later by
  // another object survives.
  if (g_app == this) g_app = nullptr;
  if (&Menu_Gate() == this) Register_Menu_Gate(nullptr);
  f_splash.reset();
  if (f_marker.Held()) {
    // The name is copied before the release, and the file is deleted only after it, when this
    // process no longer holds it. An instance that never got a marker deletes nothing.
    const std::string file = f_marker.File_Name();
    f_marker.Release();
    std::remove(file.c_str());
  }
  drop_connections(session_id());
}

void O_Main::Terminate() {
  drop_connections(session_id());
  QCoreApplication::quit();
}

TSPLASH_FORM* O_Main::Splash() const { return f_splash.get(); }

void O_Main::hide_Splash() {
  if (f_splash) f_splash->Finish();
}

void O_Main::Read_Module_Property(const O_Flds& Flds) {
  O_Module::Read_Module_Property(Flds);
  // The defaults come after the base class has read the row and fill only the names it left empty.
  if (Module_Name().AText().empty()) Module_Name().SetAText(Program_Title_Arabic());
  if (Module_Name().LText().empty()) Module_Name().SetLText(kProgram_Title);
  if (!Trim_Text(Flds.get_text("START_LANG")).empty()) {
    const int language = Flds.get_int("START_LANG");
    // A blank START_LANG or a value other than ARABIC and LATIN keeps the current language.
    if (language == ARABIC || language == LATIN) Main_Data().Current_Language = static_cast<T_Language>(language);
  }
  // The customer names become program-wide only when the row belongs to this module.
  if (Trim_Text(Flds.get_text("MODULE_ID")) == Module_Id()) {
    Set_Cust_AName(cust_Name().AText());
    Set_Cust_LName(cust_Name().LText());
  }
}

T_Logic O_Main::ProcessMenu(O_Menu_Item& item) { return O_Menu_Gate::ProcessMenu(item); }

int O_Main::Create_Instance_File() {
  if (f_splash) f_splash->SetLanguage(Main_Data().Current_Language);
  const int rc = Take_Instance_Marker(Get_Session_Path(session_id()), Module_Id(), f_marker, f_instance_name);
  if (rc != 0) return rc;
  // A zero status does not prove that a marker was taken, so Held() is asked as well.
  if (!f_marker.Held()) {
    // Every name is held by a running process: a shared one would mix two
    // processes' rows in the record-in-use registry.
    const std::string latin = "The program is already running 100 times on this data folder (" +
                              Get_Session_Path(session_id()) + "); close one of them and start again";
    Write_Err_Log(session_id(), latin);
    Show_Message(Main_Data().Current_Language,
                 Utf8_To_Cp1256("البرنامج يعمل بالفعل 100 مرة على مجلد البيانات هذا؛ أغلق أحدها ثم ابدأ من جديد"),
                 latin);
    f_instance_name.clear();
    return -1;
  }
  // Reached only with a marker held, so the instance id belongs to this process alone.
  Set_Instance_Id(f_instance_name);
  return 0;
}

int O_Main::after_login() {
  const std::string sid = session_id();
  O_User& user = Current_User();
  if (const int rc = Load_User_Module_Security(user, Module_Id()); rc != 0) return rc;
  Main_Data().User_AName = user.Name().AText();
  Main_Data().User_LName = user.Name().LText();
  // This runs after register_module, so the user's language wins over START_LANG: a row with
  // ARABIC and a user with LATIN start in LATIN. LANG_NONE keeps what was there.
  if (user.Language() != LANG_NONE) Main_Data().Current_Language = user.Language();
  Load_Main_Params(sid, Get_Session_Main_Params(sid));
  if (O_Company* company = Activate_Module_Company(sid, Module_Id(), Get_Session_Comp_Id(sid)))
    company->OLanguage().SetLang(Main_Data().Current_Language);
  if (f_splash) {
    const O_Module* listed = Get_Module(sid, Module_Id());
    // The listed module's names are preferred, with this object's own as the fallback.
    f_splash->Set_Names(listed != nullptr ? listed->cust_Name() : cust_Name(),
                        listed != nullptr ? listed->Module_Name() : Module_Name());
    f_splash->SetLanguage(Main_Data().Current_Language);
  }
  return 0;
}

int O_Main::Login() {
  const std::string sid = session_id();
  if (Not_Password != kLogicFalse) {
    Set_Session_Login(sid, def_user_id, "", Get_Session_Comp_Id(sid));
  } else {
    int rc = Login_From_Command_Line(sid);
    // The dialog's status replaces that of the command line, so a log-in that failed there can
    // still succeed here.
    if (rc != 0 && Login_Dialog) rc = Login_Dialog(*this);
    if (rc != 0) return rc;
  }
  // Both paths end here, so user names, language and company are set up however the user was
  // determined.
  return after_login();
}

int O_Main::register_module() {
  const std::string sid = session_id();
  if (Register_Modules) {
    // The hook runs before the module is looked up, so the lookup can find what it registered.
    if (const int rc = Register_Modules(*this); rc != 0) return rc;
  }
  O_Module* module = Get_Or_Load_Module(sid, Module_Id());
  if (module == nullptr) return -1;
  module->SetIs_Main_Module(kLogicTrue);
  const int rc = Init_Once(*module, true);
  if (rc != 0) return rc;
  // The configuration row as this object reads it; a module without one
  // gives its own properties.
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", Module_Id());
  O_Flds row;
  if (Get_Table_Rec(sid, "S_CONFIG_TBL", &keys, &row, "") == 0)
    Read_Module_Property(row);
  else
    Read_Module_Property(*module->Module_Properties2Flds());
  // The module's names as this object's too, and the program title where
  // the configuration row named none.
  if (module->Module_Name().AText().empty()) module->Module_Name().SetAText(Module_Name().AText());
  if (module->Module_Name().LText().empty()) module->Module_Name().SetLText(Module_Name().LText());
  // The names now flow back, leaving both objects equal. If the listed module had only an Arabic
  // name, that name is kept and the Latin one comes from this object.
  Module_Name().Assign(module->Module_Name().AText(), module->Module_Name().LText());
  // Customer names go one way only, from this object to the listed module, replacing what it had.
  module->cust_Name().Assign(cust_Name().AText(), cust_Name().LText());
  return 0;
}

int O_Main::Init_Module() {
  const std::string sid = session_id();
  Read_Prog_Settings(sid, Module_Id());
  if (No_Sys_Tables == kLogicFalse) {
    int rc = Ensure_Admin_User(sid);
    // Each step runs only if the one before gave 0, so rc keeps the first failure.
    if (rc == 0) rc = register_module();
    if (rc == 0) {
      // A newer database or a refused log-in ends the start at once.
      if (const int version = Check_DB_Valid_Version(sid); version != 0) return version;
      // This return and the one above leave before Upgrade_System_Tables, so that step does not
      // touch the tables of a newer database.
      if (const int logged = Login(); logged != 0) return logged;
    }
    // The later columns of the system tables, even after a failed
    // administrator or registration step, whose failure is then returned.
    Upgrade_System_Tables(sid);
    if (rc != 0) return rc;
  } else {
    // No system tables: the company of the command line, else the first
    // one, without a log-in.
    std::string comp_id = Command_Comp_Id();
    if (comp_id.empty()) {
      O_Flds first;
      // The read goes by COMP_ID; if it fails or finds nothing, the company id stays empty and the
      // start continues.
      if (Get_First_Table_Rec(sid, "S_MASTER_COMP_TBL", "COMP_ID", nullptr, &first, "COMP_ID", "") == 0)
        comp_id = Trim_Text(first.get_text("COMP_ID"));
    }
    Set_Session_Comp_Id(sid, comp_id);
    Activate_Module_Company(sid, Module_Id(), comp_id);
    Upgrade_System_Tables(sid);
  }
  Load_Session_Captions(sid);
  // Records that crashed instances of this data folder left in use are
  // released before this instance takes its marker; a failure leaves them
  // (the registry is advisory) and does not end the start.
  if (No_Sys_Tables == kLogicFalse) Remove_Stale_Recs(sid);
  if (const int marker = Create_Instance_File(); marker != 0) return marker;
  // The module is listed as initialised only once the marker is held.
  Add_Init_Module_Id(Module_Id());
  if (o_main_menu* menu = Active_Main_Menu()) Add_Suite_Menus(*menu);
  Load_Registered_Modules_Config(sid);
  return 0;
}

T_Logic O_Main::On_Start() {
  const std::string sid = session_id();
  Load_Module_Distr_Dicts(sid, Module_Id());
  Load_All_User_Secured_Codes(sid);
  Load_Dict_Relations(sid, "");
  // The results of the three loads are not examined, so a failed load does not stop the start;
  // Init turns a false answer into -1.
  return kLogicTrue;
}

int O_Main::Init() {
  const std::string sid = session_id();
  // The shell's menu, made the active main menu on first use.
  Active_Shell_Menu();
  // A location step that is not set counts as success.
  int result = Data_Location ? Data_Location(*this) : 0;
  if (result == 0) {
    Load_Startup_Backgrounds(sid);
    if (f_splash) f_splash->update();
    result = Init_Module();
  }
  if (result == 0) {
    // The user type depends on the session's user and company, so it can be read only after
    // Init_Module has settled both.
    const T_User_Type type = Get_User_Module_Type(sid, Get_Session_User_Id(sid), Module_Id(), Get_Session_Comp_Id(sid));
    Load_Session_Main_Menu(sid, Main_Data().sub_menu_id);
    // Permissions are applied to the menu just loaded, so this call must follow the load.
    Apply_Current_User_Menu_Perms(sid, type);
    Load_Sys_Table_Infos(sid);
    Apply_Company_Defaults(sid);
    // Which screens have customisations; a failing step stops nothing.
    Load_Startup_Lists(sid);
    Load_User_Sites(sid);
    Apply_Module_Forms(sid);
    if (On_Start() == kLogicFalse) result = -1;
  }
  // Called on success too, with 0, so every outcome of Init passes through here.
  Show_Error_No(Main_Data().Current_Language, result);
  return result;
}

bool O_Main::Run() {
  std::unique_ptr<QWidget> window = window_factory() ? window_factory()(*this) : Create_Plain_Main_Window(*this);
  // A factory may return no window; Run then ends before the splash is hidden and without a
  // log-out entry.
  if (!window) return false;
  f_main_window = window.get();
  const std::string sid = session_id();
  if (o_main_menu* menu = Active_Main_Menu()) {
    menu->Setsession_id(sid);
    Hide_Listed_Menus(*menu);
    // Changing the location's password needs a location that has one.
    if (Get_Session_Path_Secured(sid) != kLogicTrue) menu->Hide_Menu("_LOC_PASSWORD");
  }
  hide_Splash();

  QEventLoop loop;
  Close_Watch watch(loop);
  // The filter is installed before the window is shown, so even a very early close is noticed.
  window->installEventFilter(&watch);
  window->show();
  if (!Screenshot_File.empty()) {
    const QString file = QString::fromStdString(Screenshot_File);
    QWidget* shown = window.get();
    // The zero timer fires once events are processed, and its context object cancels it if the
    // window is destroyed first. Closing the window after the picture hides it, which ends the
    // loop.
    QTimer::singleShot(0, shown, [shown, file] {
      // Pending layout and paint events are handled before the window is grabbed.
      QApplication::processEvents();
      shown->grab().save(file, "PNG");
      shown->close();
    });
  }
  // If the window is already closed, its Hide event has passed and a loop started now would have
  // nothing to end it.
  if (window->isVisible()) loop.exec();
  // The filter is removed before the window is destroyed, so the destruction no longer reaches the
  // loop.
  window->removeEventFilter(&watch);
  window.reset();
  f_splash.reset();
  // The log-out is written while the session's connections can still be used; the destructor
  // closes them later.
  Write_Logout_Log(sid, Module_Id());
  return true;
}

}  // namespace vdo
