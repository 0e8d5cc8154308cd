/*
 * Paints and handles clicks for the two inner buttons. Qt's clicked signal leads to Click, which
 * calls OnClick with the owner's object or, without one, the button itself; that object is held as
 * a plain pointer and must outlive the clicks. The speed button hands its glyph to Qt as an icon,
 * while the shape button paints itself: shadow, face and border take their outline from the same
 * shape function, and the glyph and text follow on top. Its setters store a value and request a
 * repaint.
 */
#include "controls/panels/shape_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <utility>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"

namespace vdo {

namespace {

// The points are given without repeating the first; closing the subpath draws the last side.
QPainterPath polygon(const std::initializer_list<QPointF>& points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// Places the corners evenly on the ellipse that fits the rectangle. As y grows downward, -90
// degrees is the top: a pentagon has corners at -90, -18, 54, 126 and 198.
QPainterPath regular(const QRectF& r, int corners, double start_deg) {
  QPolygonF poly;
  for (int i = 0; i < corners; ++i) {
    const double a = qDegreesToRadians(start_deg + 360.0 * i / corners);
    poly << QPointF(r.center().x() + r.width() / 2 * std::cos(a), r.center().y() + r.height() / 2 * std::sin(a));
  }
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  return path;
}

QPainterPath shape_path(T_Shape_Type shape, const QRectF& r) {
  QPainterPath path;
  switch (shape) {
    case stEllipse:
      path.addEllipse(r);
      return path;
    case stRectangle:
      path.addRect(r);
      return path;
    case stRoundRect:
      // The corner radius follows the height alone: 10 for a shape 40 high.
      path.addRoundedRect(r, r.height() / 4, r.height() / 4);
      return path;
    case stDiamond:
      return polygon({{r.center().x(), r.top()}, {r.right(), r.center().y()}, {r.center().x(), r.bottom()},
                      {r.left(), r.center().y()}});
    case stTriangleUp:
      return polygon({{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()});
    case stTriangleDown:
      return polygon({r.topLeft(), r.topRight(), {r.center().x(), r.bottom()}});
    case stTriangleLeft:
      return polygon({{r.left(), r.center().y()}, r.topRight(), r.bottomRight()});
    case stTriangleRight:
      return polygon({r.topLeft(), {r.right(), r.center().y()}, r.bottomLeft()});
    case stPentagon:
      return regular(r, 5, -90);
    case stHexagon:
      // Starting at 0 puts corners at the middle of the right and left sides, with flat edges at
      // top and bottom.
      return regular(r, 6, 0);
    case stStar: {
      QPolygonF poly;
      // Ten points 36 degrees apart alternate between tips and notches. In a square 100 wide the
      // tips lie 50 from the centre and the notches 20.
      for (int i = 0; i < 10; ++i) {
        const double a = qDegreesToRadians(-90 + 36.0 * i);
        const double k = i % 2 == 0 ? 0.5 : 0.2;
        poly << QPointF(r.center().x() + r.width() * k * std::cos(a), r.center().y() + r.height() * k * std::sin(a));
      }
      path.addPolygon(poly);
      path.closeSubpath();
      return path;
    }
  }
  // Reached only by a value outside the enum, which is drawn as a rectangle.
  path.addRect(r);
  return path;
}

void draw_content(QPainter& p, const QRect& box, const QImage& glyph, const QString& text, const QFont& font,
                  const QColor& ink) {
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int text_w = text.isEmpty() ? 0 : metrics.boundingRect(box, Qt::AlignCenter, text).width();
  // The gap counts only when there is both a glyph and a text, so either one alone is centred
  // exactly.
  const int gap = !glyph.isNull() && !text.isEmpty() ? 4 : 0;
  const int total = (glyph.isNull() ? 0 : glyph.width()) + gap + text_w;
  // The glyph stands before the text in reading order.
  const bool rtl = p.layoutDirection() == Qt::RightToLeft;
  // Glyph, gap and text are centred as one block. In a box 100 wide from 0, a glyph of 16 and a
  // text of 40 make 60 and start at 20: the text is at 40, or right to left the text is at 20 and
  // the glyph at 64.
  const int start = box.left() + (box.width() - total) / 2;
  const int glyph_x = rtl ? start + text_w + gap : start;
  const int text_x = rtl ? start : start + (glyph.isNull() ? 0 : glyph.width()) + gap;
  if (!glyph.isNull()) p.drawImage(glyph_x, box.top() + (box.height() - glyph.height()) / 2, glyph);
  if (!text.isEmpty()) {
    p.setPen(ink);
    p.drawText(QRect(text_x, box.top(), text_w, box.height()), Qt::AlignCenter, text);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

o_speedbutton::o_speedbutton(O_Inner_Btn_Owner owner, QWidget* parent)
    : QToolButton(parent), f_owner(std::move(owner)) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Calling Click directly runs OnClick without emitting the clicked signal, so other slots
  // connected to that signal do not run.
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

std::string o_speedbutton::btn_id() const {
  return f_owner.id ? f_owner.id() : From_QString(objectName());
}

void o_speedbutton::SetGlyph(const QImage& glyph) {
  f_glyph = glyph;
  setIcon(glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph)));
  if (!glyph.isNull()) setIconSize(glyph.size());
  // The style is chosen from the text present now, so the text must be set before the glyph to
  // show beside it.
  setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void o_speedbutton::Click() {
  if (OnClick) OnClick(f_owner.object != nullptr ? f_owner.object : this);
}

// ---------------------------------------------------------------------------

o_shape_button::o_shape_button(O_Inner_Btn_Owner owner, QWidget* parent)
    : QAbstractButton(parent), f_owner(std::move(owner)), f_bevel_color(kClBtnShadow) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

std::string o_shape_button::btn_id() const {
  return f_owner.id ? f_owner.id() : From_QString(objectName());
}

void o_shape_button::Setshadow_depth(int value) {
  // A negative depth becomes 0, at which neither shadow style draws anything.
  f_shadow_depth = std::max(0, value);
  update();
}
void o_shape_button::Setborder_width(int value) {
  f_border_width = std::max(0, value);
  update();
}
void o_shape_button::Setshape_type(T_Shape_Type value) {
  f_shape = value;
  update();
}
void o_shape_button::Setshadow_style(T_Shadow_Style value) {
  f_shadow_style = value;
  update();
}
void o_shape_button::Setbevel_color(T_Color value) {
  f_bevel_color = value;
  update();
}
void o_shape_button::Setmouse_over_color(T_Color value) {
  f_over_color = value;
  update();
}

void o_shape_button::SetGlyph(const QImage& glyph) {
  f_glyph = glyph;
  update();
}

void o_shape_button::Click() {
  if (OnClick) OnClick(f_owner.object != nullptr ? f_owner.object : this);
}

void o_shape_button::enterEvent(QEnterEvent* event) {
  f_hover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void o_shape_button::leaveEvent(QEvent* event) {
  f_hover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void o_shape_button::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setLayoutDirection(layoutDirection());
  p.setRenderHint(QPainter::Antialiasing);
  // Without a shadow style the stored depth takes no room from the shape.
  const int depth = f_shadow_style == hssNone ? 0 : f_shadow_depth;
  const double half = f_border_width / 2.0;
  // A pen is centred on its path, so half the border is kept free on each side. A 40 x 25 button
  // with border 1 and no shadow gives a body of 38 x 23 at 0.5, 0.5; a shadow of depth 1 makes it
  // 37 x 22.
  const QRectF body(half, half, width() - depth - 2 * half - 1, height() - depth - 2 * half - 1);
  if (body.width() <= 0 || body.height() <= 0) return;
  // A checked button looks pressed too. The face shifts by a pixel only when there is a shadow
  // depth, because that depth is the spare room it moves into.
  const bool pressed = isDown() || isChecked();
  const QColor bevel = To_QColor(f_bevel_color);
  // The shadow.
  if (f_shadow_style == hssSolid && depth > 0) {
    // Painted before the face, which then covers all but the displaced edge.
    p.fillPath(shape_path(f_shape, body.translated(depth, depth)), bevel);
  } else if (f_shadow_style == hssTracing) {
    p.setPen(QPen(bevel, 1));
    // Runs from the farthest outline to the nearest, so nearer ones lie on top: depth 3 draws
    // offsets 3, 2 and 1.
    for (int k = depth; k >= 1; --k) p.drawPath(shape_path(f_shape, body.translated(k, k)));
  }
  // The face and its bevel.
  const QRectF face = pressed && depth > 0 ? body.translated(1, 1) : body;
  // A disabled button ignores the mouse-over colour. Darkening comes afterwards and so applies to
  // whichever colour was chosen.
  QColor fill = f_hover && isEnabled() ? To_QColor(f_over_color) : palette().color(QPalette::Button);
  if (pressed) fill = fill.darker(115);
  const QPainterPath path = shape_path(f_shape, face);
  p.fillPath(path, fill);
  if (f_border_width > 0) {
    p.setPen(QPen(bevel, f_border_width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  // The glyph and the caption.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink = isEnabled() ? palette().color(QPalette::ButtonText)
                                 : palette().color(QPalette::Disabled, QPalette::ButtonText);
  // The content is centred in the face, not in the whole button, so it shifts along with a pressed
  // face.
  draw_content(p, face.toAlignedRect(), f_glyph, text(), font(), ink);
}

}  // namespace vdo
