// Stored colours turned into Qt colours when something is painted.
//
// A stored colour is the platform's colour number: red in the lowest byte,
// then green, then blue; kNoColor for none; a negative number (high bit
// set) names a system colour by its index in the low byte, which becomes a
// role of the application's palette.
#pragma once

#include <QColor>
#include <cstdint>
#include <string>

#include "core/enums.h"

namespace vdo {

// System colours the painting routines use.
inline constexpr T_Color kClBtnShadow = static_cast<T_Color>(0x80000010u);
inline constexpr T_Color kClBtnHighlight = static_cast<T_Color>(0x80000014u);

struct T_RGB {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const T_RGB&) const = default;
};

// The three low bytes of a colour number, red from the lowest byte. A
// system colour gives its palette colour.
T_RGB Color_To_RGB(T_Color color);

// The Qt colour of a stored colour: transparent for kNoColor, the palette
// role's colour for a system colour, the bytes otherwise.
QColor To_QColor(T_Color color);

// The colour's red, green and blue bytes as six lower-case hexadecimal
// digits ("ff0000" for pure red), as HTML writes colours. A system colour
// gives its palette colour.
std::string Color_To_Hex(T_Color color);

}  // namespace vdo
