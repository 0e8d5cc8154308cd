// The caption prompt of a saved report configuration. The dialog belongs to
// the report output, which registers it when it starts; until then the
// prompt answers an empty caption, as a dialog closed without accepting.
#pragma once

#include <functional>
#include <string>

#include "core/enums.h"

namespace vdo {

// Shows the caption dialog on the session in the language, modally; the
// caption typed when it was accepted, else "".
using T_Rep_Config_Caption_Dialog = std::function<std::string(const std::string& session_id, T_Language language)>;

// Registers the dialog and returns the one registered before; an empty
// function goes back to the empty answer.
T_Rep_Config_Caption_Dialog Register_Rep_Config_Caption_Dialog(T_Rep_Config_Caption_Dialog dialog);

// The caption typed in the registered dialog; "" when it was not accepted
// or no dialog is registered.
std::string Ask_Rep_Config_Caption(const std::string& session_id, T_Language language);

}  // namespace vdo
