// The screen's size and resolution, and the scaling of screens designed at
// 96 pixels per inch to the resolution in use.
//
// The resolution every scaling uses is stored once, on first use, from the
// primary screen; `Set_Stored_Screen_PPI` replaces it (tests, or a program
// that measures it itself at start-up). Every scaling rounds to the nearest
// integer with halves to the even neighbour.
#pragma once

namespace vdo {

// The resolution screens are designed at, both directions.
inline constexpr int kDesign_Pixels_Per_Inch = 96;

// x rounded to the nearest integer, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int Round_Half_Even(long double x);

// The primary screen's size in pixels (800 x 600 without a screen).
int Screen_Width();
int Screen_Height();
// Pixels per inch of the primary screen, asked each time (96 without one).
int Screen_PPI_X();
int Screen_PPI_Y();

// The stored resolution over the design resolution: 1.0 at 96 pixels per
// inch, 1.25 at 120.
double Screen_Ratio_X();
double Screen_Ratio_Y();
// The factor fonts and bounds of a screen are scaled by to the screen in
// use: the vertical ratio (1 when the resolution is the design one).
double Screen_Scale_Ratio();
// The stored resolution per millimetre, rounded: 6 at 144 pixels per inch.
int Screen_Pixels_Per_MM_X();
int Screen_Pixels_Per_MM_Y();

// Replaces the stored resolution.
void Set_Stored_Screen_PPI(int x, int y);

}  // namespace vdo
