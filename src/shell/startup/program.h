// The program's whole run, from its arguments to its exit status, for the
// program's main() once its application object (`O_Application`) exists.
//
// In this order: today's date set once, the version data, the program's
// files owner-only (umask 077) for the run, its title; the core's beep
// is the application's; timers tick on the event loop; the session,
// modules and controls subsystems start (the message form becomes the
// message service, the centred box the message display); the dictionary
// query services, the grid column kinds and page guard, the screens'
// control classes and the open-by-id service are registered; the program's
// own schema declarations are added (hook) and the system dictionaries
// (module "00") registered; the data folder (the first positional argument,
// else `Default_Data_Folder`) is prepared; the program's module starts
// (hook); the application object is made (hook), then the suite's
// catalogues and definitions (hook); the schema is created or upgraded
// outside any transaction (a first start does not log the empty
// database's missing tables); the first company and administrator are
// made when missing; the application object initialises and, when that
// went well, runs the main window. Then everything stops in reverse order.
//
// Exit status: 0 after a run that reached the main window; 1 when the
// start failed (its message shown and logged); 2 for wrong arguments or a
// data folder that cannot be made.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/platform.h"

namespace vdo {

class O_Main;

struct T_Program_Hooks {
  // Makes the application object of the main module (null: a plain
  // `O_Main` of the module id).
  std::function<std::unique_ptr<O_Main>()> make_application;
  // Makes the suite's table catalogues and module definitions, right after
  // the application object: 0, or the failing step's status (the start
  // ends).
  std::function<int(O_Main& app)> create_definitions;
  // Declares the program's own tables in the schema registry.
  std::function<void()> declare_schema;
  // Registers the main module's definitions (run by `O_Main::Init_Module`).
  std::function<int(O_Main& app)> register_modules;
  // The main module's start and end around the application object's life.
  std::function<void()> module_start;
  std::function<void()> module_end;
  // Sets up the application object before `Init` (hooks of later steps).
  std::function<void(O_Main& app)> prepare;
};

// Typing follows a control's language: on an X display the keyboard-layout
// handler locks the keyboard group of the language switched to (Arabic or
// Latin, when the keyboard holds both); offscreen or elsewhere no handler
// is installed. Returns the handler set before.
T_Keyboard_Layout_Handler Install_Keyboard_Layout_Handler();

// Runs the program on the arguments after the program name; see above.
int Run_Program(const std::string& main_module_id, const std::vector<std::string>& arguments,
                const T_Program_Hooks& hooks);

}  // namespace vdo
