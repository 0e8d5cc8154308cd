// The six shared background pictures.
#include "controls/paint/backgrounds.h"

#include <array>

namespace vdo {

namespace {

// Keeps one image per background number in an array made on first use; callers get references into
// it, so they read and fill the pictures in place.
std::array<QImage, kBackground_Count>& bitmaps() {
  static std::array<QImage, kBackground_Count> all;
  return all;
}

}  // namespace

QImage& Background_Bitmap(T_Background which) { return bitmaps()[static_cast<std::size_t>(which)]; }

const char* Background_Name(T_Background which) {
  // The names must stand in the order of T_Background, whose value is the index.
  static constexpr std::array<const char*, kBackground_Count> kNames = {"OrvaneBG",  "STARTUP",  "OrvaneBGR",
                                                                        "OrvaneBGG", "OrvaneBGF", "OrvaneBGM"};
  return kNames[static_cast<std::size_t>(which)];
}

void Clear_Background_Bitmaps() {
  for (QImage& bitmap : bitmaps()) bitmap = QImage();
}

}  // namespace vdo
