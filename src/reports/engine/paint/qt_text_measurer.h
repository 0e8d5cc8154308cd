// The report's text measurer on QtGui: font metrics at 96 dots per inch.
#pragma once

#include "reports/engine/model/text_measurer.h"

namespace vdo {

class O_Qt_Text_Measurer : public O_Rep_Text_Measurer {
 public:
  int Text_Width(const std::string& text, const t_font& font) override;
  int Text_Height(const t_font& font) override;
};

}  // namespace vdo
