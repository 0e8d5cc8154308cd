// How the report measures a text in a font, in screen pixels at 96 dots per
// inch. The report engine registers the measurer of its painting layer when
// it starts; without one a text is taken as wide as its letters at 0.6 of
// the font's pixel size each.
#pragma once

#include <string>

namespace vdo {

class t_font;

class O_Rep_Text_Measurer {
 public:
  virtual ~O_Rep_Text_Measurer() = default;
  virtual int Text_Width(const std::string& text, const t_font& font) = 0;
  // The font's line height.
  virtual int Text_Height(const t_font& font) = 0;
};

// The registered measurer; the estimate above when none is. Never null.
O_Rep_Text_Measurer& Rep_Canvas();
// Registers `measurer` (not owned) and returns the one before (null for the
// estimate).
O_Rep_Text_Measurer* Register_Rep_Text_Measurer(O_Rep_Text_Measurer* measurer);

}  // namespace vdo
