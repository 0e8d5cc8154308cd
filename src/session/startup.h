// The start-up and shutdown of the session subsystem.
//
// `Start_Session_Subsystem` makes, in this order: the global system
// parameters (with their defaults), the basic record list, the session list
// with its default session (`Create_Default_Session`: a new "S" id, the
// program folder as its data path, company "001"; its id becomes the
// default session id), the light session list with its default light
// session (`Create_Default_Session_Class`, which in single-session mode
// shares the default session's record), the user-interface state list
// (session/ui_session.h), declares the columns of the tables
// the subsystem reads and writes (`Register_Session_Schema`), and then
// registers what the lower
// layers ask of sessions: the session services (session/session_services.h),
// the text scrambling (session/scramble.h), the error-log writer
// (session/files.h) and the writer of a session's company that the start-up
// settings file uses (session/config_files.h). The session locks are static
// and outlive both lists.
//
// `Stop_Session_Subsystem` undoes it in reverse order: the registrations
// made before come back, the user-interface state list, the light list,
// the session list (closing every session's connections), the record list
// and the system parameters are freed, and the default session id is put
// back as it was.
//
// Not run here: reading the configuration files, the stored parameters and
// the user's security, which log-in and the later start-up steps do.
#pragma once

#include <string>

namespace vdo {

// Starts the subsystem with `program_folder` as the program folder (the
// folder of the running program when empty); it is the default session's
// data path and the folder `Get_Main_Path` answers. Returns 0; -1 when the
// subsystem is already started (nothing changes).
int Start_Session_Subsystem(const std::string& program_folder = "");
// Stops a started subsystem; nothing when it is not started.
void Stop_Session_Subsystem();
// Declares in the schema registry the columns the session subsystem's rows
// use (users, groups and their permissions, company periods, the operation log, the
// stored parameters), so that `Create_Or_Upgrade_Schema` makes them.
// Calling it again changes nothing.
void Register_Session_Schema();
// Whether the subsystem is started.
bool Session_Subsystem_Started();

}  // namespace vdo
