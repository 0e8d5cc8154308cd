/*
 * Draws framed boxes whose border starts at the left and top margins; the captioned kind works its
 * margins out again from its font on every repaint, before the border and then the caption are
 * drawn.
 */
#include "controls/panels/frames.h"

#include <QPainter>

namespace vdo {

O_Frame::O_Frame(QWidget* parent) : O_CustomGraphics(parent) { f_control_type = IS_FRAME; }

void O_Frame::SetRight(int value) {
  // The left edge stays put: at x 10, a right edge of 59 gives width 50.
  resize(value - x() + 1, height());
  update();
}

void O_Frame::SetBottom(int value) {
  resize(width(), value - y() + 1);
  update();
}

void O_Frame::Paint_Frame(QPainter& canvas) {
  if (parentWidget() == nullptr) return;
  canvas.setBrush(Qt::NoBrush);
  const TRect frame{F_Left_Margin, F_Top_Margin, width() - 1, height() - 1};
  Canvas_Draw_Frame(canvas, FShape, FStyle, Color(), frame, F_LineWidth);
}

void O_Frame::Paint(QPainter& canvas) { Paint_Frame(canvas); }

O_Lable_Frame::O_Lable_Frame(QWidget* parent) : O_Frame(parent) { Compute_Margins(); }

void O_Lable_Frame::Compute_Margins() {
  const int h = Font_Char_Height(Caption_Font());
  // Cleared first, so a centred or inside caption keeps no margin from an earlier place.
  F_Left_Margin = F_Top_Margin = F_Right_Margin = F_Bottom_Margin = 0;
  if (Align_Virtical() == vaCenter) return;
  const bool top = Align_Virtical() == vaTop;
  if (FLoc == flOutside) {
    (top ? F_Top_Margin : F_Bottom_Margin) = top ? h + Spacing_Ver() + 3 : h + Spacing_Ver() + 1;
  } else if (FLoc == flOnline) {
    (top ? F_Top_Margin : F_Bottom_Margin) = h / 2 + 1;
  }
}

void O_Lable_Frame::Paint(QPainter& canvas) {
  // The fields are written directly; the margin setters would ask for another repaint during this
  // one.
  Compute_Margins();
  Paint_Frame(canvas);
  Paint_Caption(canvas);
}

}  // namespace vdo
