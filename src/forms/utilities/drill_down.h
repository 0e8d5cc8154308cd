// Opening the screen behind a control's value or a report element
// (drill-down), the image viewer, the keyboard layout, and the forms
// engine's answers to the controls' process services.
//
// Drill-down: the screen of the form id opens modally as a slave of the
// caller, with the permissions of the main menu's item that opens it, else
// the user's permissions for the screen. A data-entry screen given a key
// shows that record (the key goes into its last key control, which is
// validated) and hands back the key shown when it closes.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class T_Picture;

// 0 when the screen was shown (a data-entry screen with a key control
// writes its key into `key`); -1123 (nothing opens, nothing shown) for an
// empty form id, no granted permission or no screen class of the id.
int Show_Drill_Down_Form(const std::string& session_id, T_Language language, const std::string& owner_module_id,
                         const std::string& module_id, const std::string& comp_id, const std::string& form_id,
                         const std::string& dict_id, const std::string& form_param, std::string& key);

// The picture in the image viewer screen ("TO_SHOW_IMAGE"), modally, until
// it is clicked; a width or height of 1 or more sizes the viewer.
void Show_Image(const std::string& session_id, const T_Picture& picture, int width, int height);

// The keyboard layout of the language through the session's keyboard hook
// (which does nothing unless the desktop installs one).
void Set_Keyboard_Layout(T_Language language);

// Registers the forms engine's screens by id, drill-down, image viewer,
// keyboard layout and the grid's find and column dialogs with the controls'
// process services (the other services keep their defaults).
void Register_Forms_Process_Services();

}  // namespace vdo
