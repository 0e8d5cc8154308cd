// A stored colour written as text for the HTML export of reports.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

// The colour's red, green and blue bytes as six lower-case hexadecimal
// digits ("ff0000" for pure red). A stored colour keeps red in its lowest
// byte; a system colour gives its palette colour.
std::string Color_To_Hex(T_Color color);

}  // namespace vdo
