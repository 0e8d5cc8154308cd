// Painting helpers shared by controls, grids, graphic controls and report
// items: solid fills, bilingual text with the right reading order, flat and
// sunken edit boxes, bevels and etched frames, grid and report cells, and
// caption text with shadow and colour-gradient effects.
//
// Rules every routine keeps:
//   - a rectangle is (Left, Top, Right, Bottom) in pixels of the painter's
//     device; a fill covers Left <= x < Right and Top <= y < Bottom; where a
//     routine says inclusive, both end points are painted;
//   - colours are stored colour numbers (colors.h), turned into Qt colours
//     only here, when they are painted;
//   - lines are one pixel wide, drawn as inclusive fills, so they land on
//     exact pixels whatever the painter's pen;
//   - texts are cp1256; a font given to a routine becomes the painter's
//     font and its colour the text's colour, without one the painter's
//     font and pen draw the text;
//   - the check box, radio button and push button of grid cells are drawn
//     by the application's Qt style.
#pragma once

#include <QPoint>
#include <string>

#include "core/enums.h"
#include "core/types.h"

class QPainter;

namespace vdo {

class t_font;
class O_Text_Attributes;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Alignments of `Canvas_Draw_Text` and the cells.
inline constexpr int kAlign_Left = 0;
inline constexpr int kAlign_Right = 1;
inline constexpr int kAlign_Center = 2;

// Fills the rectangle; the brush keeps its style and takes the colour.
void Canvas_Fill_Rect(QPainter& canvas, const TRect& rect, T_Color color);
// Fills from p1 to p2, both inclusive; the brush is left as it was.
void Canvas_Fill_Rect_Inclusive(QPainter& canvas, QPoint p1, QPoint p2, T_Color color);

// Draws the text in the rectangle: left, right or centred; in a
// right-to-left language left and right alignment read right to left,
// centred text never does. "&" is shown as it is, tabs are expanded; word
// wrap "1" breaks lines at words from the top, otherwise one line centred
// vertically. The background is left as it is. Right-aligned italic text of
// a right-to-left language starts with two blanks, so its slant is not cut.
void Canvas_Draw_Text(QPainter& canvas, const TRect& rect, const std::string& text, const t_font* font,
                      int alignment, T_Language language, T_Logic word_wrap);
// A strip `width` pixels wide from Top to Bottom at the right edge (ending
// at Right) or, on the left, at the left edge (starting at Left); and one
// as high along the bottom (ending at Bottom) from Left to Right. With width
// 1 these are the lines on Right and Bottom, just outside a fill of the
// same rectangle.
void Canvas_Draw_Cell_Lines(QPainter& canvas, const TRect& rect, T_Color color, int width, bool on_left);
// A raised cell: black lines on Right and Bottom, white lines along the top
// and left, the rest filled with the colour and the text left-aligned on
// one line in a left-to-right reading order.
void Canvas_Draw_Cell_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Color color,
                           const t_font* font);
// The rectangle filled with the colour inside a flat black outline through
// the four corners (inclusive), or inside a sunken edge: grey and white
// outside, black and silver one pixel in, mirrored for right to left.
void Canvas_Draw_Edit_Box(QPainter& canvas, const TRect& rect, bool three_d, bool right_to_left, T_Color color);
// A flat edit box with the text in it, on one line, in a left-to-right
// reading order. Report items use it.
void Canvas_Draw_Box_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Color color,
                          const t_font* font, int alignment);
// n nested one-pixel bevels, the i-th i pixels in: the left and top edges in
// `top_left`, the right and bottom edges in `bottom_right` (which own the
// top-right corner; the left edge owns the bottom-left). The pen is left as
// it was; n of 0 paints nothing.
void Canvas_Draw_Bevel(QPainter& canvas, T_Color top_left, T_Color bottom_right, const TRect& rect, int n);
// A raised or lowered box (one bevel of width n) or etched frame (two), in
// the button highlight and shadow colours. bsNoFrame and the line shapes
// paint nothing; the colour takes no part.
void Canvas_Draw_Frame(QPainter& canvas, T_Frame_Shape shape, T_Frame_Style style, T_Color color, const TRect& rect,
                       int n);
// A cell of a grid, header or footer: a push-button face or a grey bevel,
// the fill, then by kind a check box (13 x 13, centred), a radio button,
// a push button with the text or "...", or the text.
void Canvas_Draw_Grid_Cell(QPainter& canvas, TRect rect, T_Color color, T_Logic with_frame, T_Logic button_face,
                           T_Logic checked, T_Logic enabled, T_Logic shaded, T_Logic no_fill, const t_font* font,
                           int alignment, T_Control_Type kind, T_Language language, const std::string& text);
// A caption on one line with a shadow (normal, real see-through, extruded
// or graduated from the shadow colour to the font colour) in one of eight
// directions, and optionally a vertical or horizontal colour gradient in
// the letters. Without attributes the defaults of a new O_Text_Attributes.
// Nothing for an empty text or rectangle. Drawn without anti-aliasing, so
// shadow and letters cover the same pixels.
void Canvas_Draw_Effect_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Hor_Alignment hor,
                             T_Ver_Alignment ver, const O_Text_Attributes* attributes);

}  // namespace vdo
