// Framed boxes that group controls on a screen: `O_Frame`, a raised,
// lowered or etched border (or a single line), and `O_Lable_Frame`, the
// same with a bilingual caption placed inside, above or on the border.
//
// The border runs from (Left_Margin, Top_Margin) to the last pixel of the
// client area. The captioned frame computes its margins before each
// painting from its font's character height h: a caption outside the border
// at the top gives top margin h + vertical spacing + 3 (at the bottom,
// bottom margin h + spacing + 1); a caption on the line gives h / 2 + 1 at
// its side; inside, or vertically centred, no margin.
#pragma once

#include "controls/panels/graphics.h"

namespace vdo {

class O_Frame : public O_CustomGraphics {
 public:
  explicit O_Frame(QWidget* parent = nullptr);

  // The last column and row inside the frame; writing one sets the width
  // or height so that it stays the written value.
  int Right() const { return x() + width() - 1; }
  void SetRight(int value);
  int Bottom() const { return y() + height() - 1; }
  void SetBottom(int value);

 protected:
  // The background unless transparent, then the border (`Canvas_Draw_Frame`).
  void Paint(QPainter& canvas) override;
  void Paint_Frame(QPainter& canvas);
};

class O_Lable_Frame : public O_Frame {
 public:
  explicit O_Lable_Frame(QWidget* parent = nullptr);

  // The caption's place against the border.
  T_Frame_Location Align_Text() const { return Frame_Location(); }
  void SetAlign_Text(T_Frame_Location value) { SetFrame_Location(value); }
  // Sets the four margins from the caption's place (header comment).
  void Compute_Margins();

 protected:
  void Paint(QPainter& canvas) override;
};

}  // namespace vdo
