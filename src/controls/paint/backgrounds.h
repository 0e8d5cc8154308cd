// The six background pictures the whole program shares: the main
// background, the start-up picture, and the backgrounds of reports, grids,
// screens and the main window. They live from the first use to the end of
// the program, empty until the image files fill them
// (`Load_Startup_Backgrounds`, controls/paint/image_files.h).
#pragma once

#include <QImage>

namespace vdo {

// In the order the pictures are loaded; the main background stands in for
// any of the others that has no picture of its own.
enum T_Background {
  bgMain,        // "OrvaneBG"
  bgStartup,     // "STARTUP": the splash window
  bgReport,      // "OrvaneBGR": report pages and their preview
  bgGrid,        // "OrvaneBGG": grids
  bgForm,        // "OrvaneBGF": edits, page controls and screens
  bgMainWindow,  // "OrvaneBGM": the main window
};
inline constexpr int kBackground_Count = 6;

// The picture (empty until loaded).
QImage& Background_Bitmap(T_Background which);
// Its file or resource name ("OrvaneBG", "STARTUP", ...).
const char* Background_Name(T_Background which);
// Empties all six.
void Clear_Background_Bitmaps();

}  // namespace vdo
