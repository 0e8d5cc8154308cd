// `O_Main`, the application object: one per program, it turns the main
// module into a running program.
//
//   created (icon, version texts, module id listed, splash shown)
//     -> Init: data location -> Init_Module (settings file, administrator,
//        module registration, version check, log-in, later columns of the
//        system tables, captions, instance marker, suite menus) -> session
//        main menu with the user's permissions -> company defaults,
//        start-up lists -> On_Start (distributed dictionaries, secured
//        codes, relations); the result shown with `Show_Error_No`
//     -> Run: the main window made by the registered factory (logo
//        captions, after-start handler), hidden menu items hidden, shown
//        until the user closes it; the logout row "05" written
//     -> freed: splash gone, instance marker released and deleted, the
//        session's connections closed.
//
// Steps that other parts of the shell or the program supply are hooks: the
// data location, the module registration (the program registers its
// module definitions) and the log-in dialog (asked when the command-line
// log-in fails). `ProcessMenu` is the menu gate: the base gate's answer
// (the administration screens only for an administrator or the module's
// super user, else -1101).
//
// The instance marker "T$" + module + "00".."99" in the data path is held
// with an exclusive lock while the program runs (session/instance_marker.h);
// its upper-cased name is the instance id. When all hundred are held by
// live processes the start is refused with a message: a shared name would
// mix two processes' rows in the record-in-use registry.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/types.h"
#include "session/companies.h"
#include "session/instance_marker.h"
#include "shell/menus/menu_gate.h"

namespace vdo {

class O_Main;
class O_Table_Info;
class TSPLASH_FORM;

// Makes the program's main window for the application object; null ends the
// run at once. The main-window part of the shell registers its factory;
// until one is registered, `Create_Plain_Main_Window` stands in.
using T_Main_Window_Factory = std::function<std::unique_ptr<QWidget>(O_Main& app)>;
// Registers the factory (empty: the plain window again); returns the one
// registered before.
T_Main_Window_Factory Set_Main_Window_Factory(T_Main_Window_Factory factory);
// A window titled with the module and company names, holding the menu bar
// of the active main menu.
std::unique_ptr<QWidget> Create_Plain_Main_Window(O_Main& app);

class O_Main : public O_Module, public O_Menu_Gate {
 public:
  // A step the program supplies: 0 or the failure's number.
  using T_Step = std::function<int(O_Main& app)>;

  // The object of the default session for the module: version data set,
  // the executable's name taken, marked as main module, the module id
  // registered as running and loaded, the splash window made and shown.
  explicit O_Main(const std::string& Main_Module_ID);
  ~O_Main() override;

  // ---- Hooks (empty: the step does nothing and answers 0)
  // Chooses and connects the data location.
  T_Step Data_Location;
  // Registers the module's definitions before the module is initialised.
  T_Step Register_Modules;
  // The log-in dialog, asked when the command-line log-in failed; its
  // non-zero answer ends the log-in. Empty: the command line's answer
  // stands.
  T_Step Login_Dialog;

  // Sets the shell's data location (`Init_Data_Location`) and, when
  // `with_dialog`, the shell's log-in dialog (`Run_Login_Form`) as the
  // hooks.
  void Use_Shell_Steps(bool with_dialog);

  // ---- Values
  T_Logic Sys_Main_Form = kLogicTrue;
  // The module's main transaction table; not used at start-up.
  O_Table_Info* Main_Trans_Table = nullptr;
  // The main window's two logo captions (the first only when not empty).
  std::string Logo_Caption;
  std::string Logo_Caption2;
  // Handed to the main window, which calls it once it has started.
  std::function<void(QObject* Sender)> After_Start_Master_Form;
  // Not "0": `def_user_id` is logged in without a password.
  T_Logic Not_Password = kLogicFalse;
  std::string def_user_id;
  // Not "0": the database has no system tables; the company comes from the
  // command line (else the first company) and nobody logs in.
  T_Logic No_Sys_Tables = kLogicFalse;
  // The sub-module and sub-menu ids of the application data.
  const std::string& sub_module_id() const;
  void Setsub_module_id(const std::string& id);
  const std::string& sub_menu_id() const;
  void Setsub_menu_id(const std::string& id);
  // When not empty, `Run` grabs the main window into this PNG file once it
  // is shown and painted, then closes it.
  std::string Screenshot_File;

  // ---- Start and run
  // The whole start; 0, else the failing step's number (shown).
  virtual int Init();
  virtual int Init_Module();
  // "0" makes `Init` fail with -1.
  virtual T_Logic On_Start();
  // Shows the main window until the user closes it. True when a main window
  // was shown.
  bool Run();
  // The gate of menu clicks (the base gate's rule).
  T_Logic ProcessMenu(O_Menu_Item& item) override;
  // Closes the session's connections and ends the application's event loop.
  virtual void Terminate();
  // Takes the instance marker: 0, or the errno of the failing open; -1
  // (after a message) when all hundred names are held by live processes.
  int Create_Instance_File();
  const std::string& Instance_File() const { return f_instance_name; }
  void hide_Splash();
  TSPLASH_FORM* Splash() const;
  // The main window while `Run` shows it.
  QWidget* Main_Window() const { return f_main_window; }

  // The configuration row: module and customer names (a module name left
  // empty takes the program title), START_LANG as the current language,
  // the customer names to the default session when the row is this
  // module's.
  void Read_Module_Property(const O_Flds& Flds) override;

 // The log-in of `Init_Module`: `def_user_id` without a password when
  // `Not_Password` is not "0"; else the command line's log-in and, when it
  // fails, the log-in dialog (whose non-zero answer ends it); then the
  // user's security, names, language and parameters, the module's company
  // and the splash's names. 0, or the failing step's number.
  int Login();

 private:
  int register_module();
  int after_login();
  std::unique_ptr<TSPLASH_FORM> f_splash;
  O_Instance_Marker f_marker;
  std::string f_instance_name;
  QPointer<QWidget> f_main_window;
};

// The application object of the run; null when none exists.
O_Main* Main_App();

}  // namespace vdo
