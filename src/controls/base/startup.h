// The start-up and shutdown of the controls subsystem, one call each, as
// the session subsystem has (session/startup.h); the program calls them
// once its QApplication exists, after the lower subsystems started.
//
// `Start_Controls_Subsystem` registers what the lower layers ask of the
// user interface, in this order: the font substitutions of the faces the
// stored layouts name (paint/fonts.h), the message form as the message
// service (dialogs/message_form.h: the session's boxes and questions show
// on it) and the centred message box as the core's message display
// (`show_massage_event`, base/form_base.h).
//
// `Stop_Controls_Subsystem` undoes it in reverse order: the message display
// and the message service registered before come back. Font substitutions
// stay (Qt keeps them for the process; they change no stored text).
#pragma once

namespace vdo {

// Starts the subsystem. Returns 0; -1 when it is already started (nothing
// changes).
int Start_Controls_Subsystem();
// Stops a started subsystem; nothing when it is not started.
void Stop_Controls_Subsystem();
// Whether the subsystem is started.
bool Controls_Subsystem_Started();

}  // namespace vdo
