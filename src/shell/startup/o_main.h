// `O_Main`, the application object: one per program, it turns the main
// module into a running program.
//
//   created (module id listed, splash shown)
//     -> Init: data location -> Init_Module (settings file, administrator,
//        module registration, log-in, captions, instance marker, suite
//        menus) -> session main menu with the user's permissions -> company
//        defaults -> On_Start (distributed dictionaries, relations); the
//        result shown with `Show_Error_No`
//     -> Run: the main window made by the registered factory, shown until
//        the user closes it; the logout row written
//     -> freed: splash gone, instance marker released.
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
// its upper-cased name is the instance id.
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
  std::string Logo_Caption;
  std::string Logo_Caption2;
  T_Logic Not_Password = kLogicFalse;
  std::string def_user_id;
  T_Logic No_Sys_Tables = kLogicFalse;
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
  // Takes the instance marker: 0, or the errno of the failing open.
  int Create_Instance_File();
  const std::string& Instance_File() const { return f_instance_name; }
  void hide_Splash();
  TSPLASH_FORM* Splash() const;
  // The main window while `Run` shows it.
  QWidget* Main_Window() const { return f_main_window; }

  void Read_Module_Property(const O_Flds& Flds) override;

 private:
  int login();
  int after_login();
  std::unique_ptr<TSPLASH_FORM> f_splash;
  O_Instance_Marker f_marker;
  std::string f_instance_name;
  QPointer<QWidget> f_main_window;
};

// The application object of the run; null when none exists.
O_Main* Main_App();

}  // namespace vdo
