// The text shaper of the PDF writers on QtGui: a line laid out by QTextLayout
// (HarfBuzz inside) in the font file's face, its glyphs read back with their
// places, and each glyph mapped to the characters it stands for through the
// font's character map (an Arabic presentation form or a lam-alef ligature
// to its letters by their Unicode decomposition). `Start_Report_Engine`
// registers one for the program; it needs the application object.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "reports/engine/pdf/pdf_shaper.h"

namespace vdo {

class O_Qt_Pdf_Shaper : public O_Pdf_Shaper {
 public:
  O_Qt_Pdf_Shaper();
  ~O_Qt_Pdf_Shaper() override;

  bool Shape(const std::string& font_file, const std::u32string& text, std::vector<T_Pdf_Shaped_Glyph>& glyphs,
             double& width) override;
  bool Metrics(const std::string& font_file, T_Pdf_Font_Metrics& metrics) override;

 private:
  struct Face;
  // The face of the file, loaded once; null when it cannot be used.
  Face* face(const std::string& font_file);
  std::map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace vdo
