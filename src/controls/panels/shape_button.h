// The two inner buttons a framework button draws with: `o_speedbutton`, a
// flat tool button, and `o_shape_button`, a button painted as one of eleven
// shapes with a bevel and an optional shadow. Neither takes the focus; each
// knows the framework button that owns it only as the sender its clicks
// name and the id it answers, so it needs none of that button's header.
//
// Shape button painting, inside the button less the shadow depth:
//   the shadow (solid: the shape in the bevel colour moved down and right by
//   the depth; tracing: one outline per pixel of depth), the shape filled
//   with the button face (the mouse-over colour while the mouse is over it,
//   darker while pressed), its outline `border_width` pixels wide in the
//   bevel colour, then the glyph and caption centred (moved 1 pixel down
//   and right while pressed).
#pragma once

#include <cstdint>

#include <QAbstractButton>
#include <QImage>
#include <QToolButton>
#include <functional>
#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

// The framework button an inner button draws for: the object its clicks
// name as sender and the id it answers. Empty for a button without owner.
struct O_Inner_Btn_Owner {
  QObject* object = nullptr;
  std::function<std::string()> id;
};

enum T_Shape_Type : std::uint8_t {
  stEllipse, stRectangle, stRoundRect, stDiamond, stTriangleUp, stTriangleDown,
  stTriangleLeft, stTriangleRight, stPentagon, stHexagon, stStar
};
enum T_Shadow_Style : std::uint8_t { hssNone, hssSolid, hssTracing };

// A button's click event; the sender is the framework button when there is
// one, else the inner button.
using T_Btn_Click_Event = std::function<void(QObject* sender)>;

class o_speedbutton : public QToolButton {
 public:
  explicit o_speedbutton(O_Inner_Btn_Owner owner, QWidget* parent = nullptr);

  // The owner's Btn_Id; the object name without an owner.
  std::string btn_id() const;
  // Inert on a speed button: 0, 0, stRectangle, hssNone; writes ignored.
  int shadow_depth() const { return 0; }
  void Setshadow_depth(int) {}
  int border_width() const { return 0; }
  void Setborder_width(int) {}
  T_Shape_Type shape_type() const { return stRectangle; }
  void Setshape_type(T_Shape_Type) {}
  T_Shadow_Style shadow_style() const { return hssNone; }
  void Setshadow_style(T_Shadow_Style) {}

  const QImage& Glyph() const { return f_glyph; }
  void SetGlyph(const QImage& glyph);
  T_Btn_Click_Event OnClick;
  // Runs OnClick (the click a mouse press gives too).
  void Click();

 private:
  O_Inner_Btn_Owner f_owner;
  QImage f_glyph;
};

class o_shape_button : public QAbstractButton {
 public:
  // Bevel in the button-shadow colour, 1 wide; shadow depth 1, no shadow;
  // silver under the mouse; an ellipse.
  explicit o_shape_button(O_Inner_Btn_Owner owner, QWidget* parent = nullptr);

  std::string btn_id() const;
  int shadow_depth() const { return f_shadow_depth; }
  void Setshadow_depth(int value);
  int border_width() const { return f_border_width; }
  void Setborder_width(int value);
  T_Shape_Type shape_type() const { return f_shape; }
  void Setshape_type(T_Shape_Type value);
  T_Shadow_Style shadow_style() const { return f_shadow_style; }
  void Setshadow_style(T_Shadow_Style value);
  T_Color bevel_color() const { return f_bevel_color; }
  void Setbevel_color(T_Color value);
  T_Color mouse_over_color() const { return f_over_color; }
  void Setmouse_over_color(T_Color value);

  const QImage& Glyph() const { return f_glyph; }
  void SetGlyph(const QImage& glyph);
  T_Btn_Click_Event OnClick;
  void Click();

  // Stored for the framework button; the painting centres its content.
  bool flat = false;
  int layout = 0;
  int margin = -1;
  int spacing = 4;

  QSize sizeHint() const override { return {40, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  O_Inner_Btn_Owner f_owner;
  QImage f_glyph;
  int f_shadow_depth = 1;
  int f_border_width = 1;
  T_Shape_Type f_shape = stEllipse;
  T_Shadow_Style f_shadow_style = hssNone;
  T_Color f_bevel_color;
  T_Color f_over_color = 0xC0C0C0;
  bool f_hover = false;
};

}  // namespace vdo
