// The distribution program's start hooks, as its main() sets them, for
// tests that run the program in their own process. Kept apart from the
// files that see the screens' headers (the core's event types share names
// with theirs).
#pragma once

#include <string>

#include "shell/startup/program.h"

namespace vdo::testing_app {

T_Program_Hooks Distribution_Hooks();
std::string Distribution_Module_Id();

}  // namespace vdo::testing_app
