// Colours as hexadecimal text.
#include "forms/utilities/colour_text.h"

#include <cstdio>

#include "controls/paint/colors.h"

namespace vdo {

// Writes red, green and blue as two lower-case hexadecimal digits each, so 255, 128, 0 gives
// ff8000.
std::string Color_To_Hex(T_Color color) {
  const T_RGB rgb = Color_To_RGB(color);
  char text[8];
  std::snprintf(text, sizeof text, "%.2x%.2x%.2x", rgb.red, rgb.green, rgb.blue);
  return text;
}

}  // namespace vdo
