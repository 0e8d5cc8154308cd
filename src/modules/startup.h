// The start-up and shutdown of the modules subsystem, one call each, as the
// session subsystem has (session/startup.h); the program calls them after
// the session subsystem's start and before its stop.
//
// `Start_Modules_Subsystem` declares in the schema registry the tables the
// layer keeps rows in (`Register_Modules_Schema`: module configuration,
// user maintenance, stored menus and permissions, the codes documents use),
// so that the `Create_Or_Upgrade_Schema` that follows makes them.
//
// `Stop_Modules_Subsystem` undoes what the start changed that can be
// undone, in reverse order. The schema declarations stay: the registry has
// no withdrawal, and declaring them again at the next start changes nothing.
//
// Not run here: registering the program's data modules
// (`Create_DLL_Module`, `Register_DLL_Module`) and what log-in does with
// them (module configuration, menus), which the later start-up steps do.
#pragma once

namespace vdo {

// Starts the subsystem. Returns 0; -1 when it is already started (nothing
// changes).
int Start_Modules_Subsystem();
// Stops a started subsystem; nothing when it is not started.
void Stop_Modules_Subsystem();
// Whether the subsystem is started.
bool Modules_Subsystem_Started();

}  // namespace vdo
