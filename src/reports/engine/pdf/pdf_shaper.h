// Text the standard PDF fonts cannot show (Arabic above all) is written
// with an embedded free font, its glyphs shaped and placed by a text
// shaper. The PDF writers are plain C++, so they declare here the small
// interface they need and a registry; the program and the tests register
// the QtGui implementation (reports/engine/paint/qt_shaper.h) when the
// report engine starts. With no shaper registered the free font is not
// used and such text is written as the standard fonts can.
//
// Units: glyph positions, advances and metrics are in thousandths of the
// font's em (the text space units of a PDF font at size 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vdo {

// One glyph of a shaped line.
struct T_Pdf_Shaped_Glyph {
  std::uint16_t id = 0;  // glyph index in the font file
  double x = 0;          // left edge of the glyph's cell from the line's start
  double y = 0;          // offset from the baseline, upwards
  double advance = 0;    // the glyph's own advance in the font (its PDF width)
  std::u32string text;   // the characters it stands for, logical order (empty: unknown)
  bool right_to_left = false;  // shaped in a right-to-left run
};

// What a PDF font descriptor says of a font file.
struct T_Pdf_Font_Metrics {
  std::string postscript_name;  // e.g. "DejaVuSans-Bold"
  double ascent = 0, descent = 0, cap_height = 0;
  double bbox[4] = {0, 0, 0, 0};  // llx lly urx ury
};

class O_Pdf_Shaper {
 public:
  O_Pdf_Shaper() = default;
  O_Pdf_Shaper(const O_Pdf_Shaper&) = delete;
  O_Pdf_Shaper& operator=(const O_Pdf_Shaper&) = delete;
  virtual ~O_Pdf_Shaper() = default;

  // Shapes `text` (code points in logical order) as one line in the font
  // file: the line's direction is that of its first strong character, right
  // to left runs are reversed and left to right runs inside them kept. The
  // glyphs come in visual order, left to right; `width` is the line's
  // advance. A glyph's text is what it stands for in the logical text: a
  // bracket mirrored in a right-to-left run stands for the bracket written.
  // False (nothing in `glyphs`) when the file cannot be used.
  virtual bool Shape(const std::string& font_file, const std::u32string& text,
                     std::vector<T_Pdf_Shaped_Glyph>& glyphs, double& width) = 0;
  // The font file's metrics; false when it cannot be read.
  virtual bool Metrics(const std::string& font_file, T_Pdf_Font_Metrics& metrics) = 0;
};

// The registered shaper; null when none is.
O_Pdf_Shaper* Pdf_Shaper();
// Registers `shaper` (not owned; null for none) and returns the one
// registered before.
O_Pdf_Shaper* Register_Pdf_Shaper(O_Pdf_Shaper* shaper);

// The file of the installed font of that family (the bold face when `bold`)
// as fontconfig finds it; "" when fontconfig has no face of exactly that
// family (its nearest other family is not taken).
std::string Find_Font_File(const std::string& family, bool bold);

}  // namespace vdo
