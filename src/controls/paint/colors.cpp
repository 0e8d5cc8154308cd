// Colour numbers to Qt colours; system colours through the palette.
#include "controls/paint/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdio>

namespace vdo {

namespace {

struct System_Color {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The palette colour standing for system colour `index` (0..30).
System_Color system_color(int index) {
  switch (index) {
    case 1:   // desktop
    case 4:   // menu
    case 10:  // active border
    case 11:  // inactive border
    case 15:  // button face
    case 25:  // gradient caption
      return {QPalette::Active, QPalette::Button};
    case 5:  // window background
      return {QPalette::Active, QPalette::Base};
    case 0:   // scroll bar
    case 12:  // application work space
    case 16:  // button shadow
      return {QPalette::Active, QPalette::Mid};
    case 2:   // active caption
    case 13:  // highlight
    case 29:  // menu highlight
      return {QPalette::Active, QPalette::Highlight};
    case 3:   // inactive caption
      return {QPalette::Inactive, QPalette::Highlight};
    case 9:   // caption text
    case 14:  // highlighted text
      return {QPalette::Active, QPalette::HighlightedText};
    case 17:  // grey text
    case 19:  // inactive caption text
      return {QPalette::Disabled, QPalette::Text};
    case 18:  // button text
      return {QPalette::Active, QPalette::ButtonText};
    case 20:  // button highlight
      return {QPalette::Active, QPalette::Light};
    case 21:  // dark 3-D shadow
      return {QPalette::Active, QPalette::Shadow};
    case 22:  // 3-D light
      return {QPalette::Active, QPalette::Midlight};
    case 23:  // tooltip text
      return {QPalette::Active, QPalette::ToolTipText};
    case 24:  // tooltip background
      return {QPalette::Active, QPalette::ToolTipBase};
    case 26:  // hot light
      return {QPalette::Active, QPalette::Link};
    case 30:  // menu bar
      return {QPalette::Active, QPalette::Window};
    default:  // 6 window frame, 7 menu text, 8 window text, 27/28 caption gradients
      return {QPalette::Active, QPalette::WindowText};
  }
}

}  // namespace

QColor To_QColor(T_Color color) {
  if (color == kNoColor) return QColor(Qt::transparent);
  const auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0x80000000u) != 0) {
    const System_Color system = system_color(static_cast<int>(bits & 0xFFu));
    return QGuiApplication::palette().color(system.group, system.role);
  }
  return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                static_cast<int>((bits >> 16) & 0xFFu));
}

T_RGB Color_To_RGB(T_Color color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0x80000000u) == 0) {
    return {static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 16) & 0xFFu)};
  }
  const QColor qt = To_QColor(color);
  return {static_cast<std::uint8_t>(qt.red()), static_cast<std::uint8_t>(qt.green()),
          static_cast<std::uint8_t>(qt.blue())};
}

std::string Color_To_Hex(T_Color color) {
  const T_RGB rgb = Color_To_RGB(color);
  char text[8];
  std::snprintf(text, sizeof text, "%.2x%.2x%.2x", rgb.red, rgb.green, rgb.blue);
  return text;
}

}  // namespace vdo
