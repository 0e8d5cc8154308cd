// Container panels: `O_Custom_Panel`, a framework control (`O_PreControl`)
// with the platform panel's bevels, an optional frame and border edge;
// `O_Panel`, the panel screens place; `O_caption_Panel`, a panel with a
// centred caption band at its top.
//
// Painting: with BorderEdge, a raised edge along the top and an etched one
// along the bottom; with Frame, then the outer and the inner bevel, each
// BevelWidth pixels inside the one before: a lowered bevel has shadow at
// top and left and highlight at bottom and right, any other the reverse.
// Without Frame only the two edges are drawn, and only with BorderEdge.
#pragma once

#include <cstdint>

#include <QLabel>
#include <string>

#include "controls/base/pre_control.h"
#include "core/enums.h"

namespace vdo {

enum T_Panel_Bevel : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class O_Custom_Panel : public O_PreControl {
 public:
  // IS_PANEL, no frame, 185 x 41, outer bevel raised, bevel width 1,
  // transparent.
  explicit O_Custom_Panel(QWidget* parent = nullptr);

  void Init_Ctrl_Type() override { F_Control_Type = IS_PANEL; }

  bool Frame() const { return F_Frame; }
  void SetFrame(bool value);
  bool BorderEdge() const { return FBorderEdge; }
  void SetBorderEdge(bool value);
  T_Panel_Bevel BevelOuter() const { return F_Bevel_Outer; }
  void SetBevelOuter(T_Panel_Bevel value);
  T_Panel_Bevel BevelInner() const { return F_Bevel_Inner; }
  void SetBevelInner(T_Panel_Bevel value);
  int BevelWidth() const { return F_Bevel_Width; }
  void SetBevelWidth(int value);

 protected:
  // The panel's own drawing, on the client rectangle.
  virtual void Paint(QPainter& canvas);
  void paintEvent(QPaintEvent* event) override;

 private:
  bool F_Frame = false;
  bool FBorderEdge = false;
  T_Panel_Bevel F_Bevel_Outer = bvRaised;
  T_Panel_Bevel F_Bevel_Inner = bvNone;
  int F_Bevel_Width = 1;
};

class O_Panel : public O_Custom_Panel {
 public:
  using O_Custom_Panel::O_Custom_Panel;
};

class O_caption_Panel : public O_Custom_Panel {
 public:
  // The panel with a transparent label of its own at the top.
  explicit O_caption_Panel(QWidget* parent = nullptr);

  QLabel* Label() const { return f_label; }
  // Shows the text in the band; a text the band already shows leaves it.
  void Show_Caption(const std::string& text) override;
  void Refresh_Caption() override;
  void Apply_Defaults() override;
  // Unless S_USE_CAPTION_TEXT is "0": each non-empty caption-table text of
  // the caption id replaces its side; then the caption is shown.
  void Set_Caption_Text() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* f_label;
};

}  // namespace vdo
