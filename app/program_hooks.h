// The distribution program's start hooks: the suite's schema, catalogues,
// definitions and modules, the application object `C_Direct_Sales`, the
// payment rule made sure of once the schema is made, and the distribution
// module's start and end. main() runs the program with them; tests that run
// the program in their own process take the same.
#pragma once

#include "shell/startup/program.h"

namespace vdo {

T_Program_Hooks Direct_Sales_Hooks();

}  // namespace vdo
