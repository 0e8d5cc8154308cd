/*
 * Gives the report's layout code one source of text sizes: Rep_Canvas() hands out the registered
 * measurer or else a built-in estimate, so callers need no null check.
 */
#include "reports/engine/model/text_measurer.h"

#include "controls/paint/fonts.h"

namespace vdo {
namespace {

// The pixel size of a point size at 96 dots per inch.
int pixel_size(const t_font& font) {
  // A size of zero or less counts as 8 points, so the estimate never drops to nothing.
  const int points = font.pointSize() > 0 ? font.pointSize() : 8;
  return points * 96 / 72;
}

class Estimate_Measurer : public O_Rep_Text_Measurer {
 public:
  int Text_Width(const std::string& text, const t_font& font) override {
    // Five letters at 10 points: 13 pixels, 5 * 13 * 6 / 10 = 39.
    return static_cast<int>(text.size()) * pixel_size(font) * 6 / 10;
  }
  int Text_Height(const t_font& font) override { return pixel_size(font) + pixel_size(font) / 4; }
};

Estimate_Measurer estimate;
O_Rep_Text_Measurer* registered = nullptr;

}  // namespace

O_Rep_Text_Measurer& Rep_Canvas() { return registered ? *registered : estimate; }

O_Rep_Text_Measurer* Register_Rep_Text_Measurer(O_Rep_Text_Measurer* measurer) {
  O_Rep_Text_Measurer* before = registered;
  registered = measurer;
  return before;
}

}  // namespace vdo
