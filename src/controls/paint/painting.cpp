// Painting helpers on QPainter.
#include "controls/paint/painting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/base/qt_text.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

constexpr T_Color kBlack = 0x000000;
constexpr T_Color kGrey = 0x808080;
constexpr T_Color kSilver = 0xC0C0C0;
constexpr T_Color kWhite = 0xFFFFFF;

QRect to_qrect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

// Moves all four edges inward: {0, 0, 20, 10} shrunk by 1 is {1, 1, 19, 9}. Nothing stops a small
// rectangle from turning inside out.
TRect shrunk(const TRect& rect, int by) {
  return {rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by};
}

// Paints a straight line one pixel thick as a filled rectangle, both end points included, whatever
// pen is set. The ends may come in either order. Use it for horizontal and vertical lines only, as
// a slanting one would fill its whole bounding box.
void line(QPainter& canvas, int x1, int y1, int x2, int y2, T_Color color) {
  Canvas_Fill_Rect_Inclusive(canvas, QPoint(std::min(x1, x2), std::min(y1, y2)),
                             QPoint(std::max(x1, x2), std::max(y1, y2)), color);
}

// Draws with the font (and its colour) when one is given, else with the
// painter's font and pen; the pen is left as it was.
void draw_text(QPainter& canvas, const QRect& rect, int flags, const QString& text, const t_font* font) {
  // Only the pen is restored. The font, the empty brush and the transparent background mode stay
  // set on the canvas after the call.
  const QPen pen = canvas.pen();
  if (font != nullptr) {
    canvas.setFont(*font);
    canvas.setPen(To_QColor(font->Getcolor()));
  }
  canvas.setBrush(Qt::NoBrush);
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.drawText(rect, flags, text);
  canvas.setPen(pen);
}

int horizontal_flag(int alignment) {
  if (alignment == kAlign_Right) return Qt::AlignRight;
  if (alignment == kAlign_Center) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

// Any value other than kLogicFalse counts as enabled.
QStyle::State enabled_state(T_Logic enabled) {
  return enabled == kLogicFalse ? QStyle::State_None : QStyle::State_Enabled;
}

// A push button's face over the rectangle.
void draw_button_face(QPainter& canvas, const TRect& rect, T_Logic enabled) {
  // No widget stands behind a painted cell, so the palette and style come from the application and
  // the widget argument is null. The state is always raised, never pressed.
  QStyleOptionButton option;
  option.rect = to_qrect(rect);
  option.palette = QApplication::palette();
  option.state = enabled_state(enabled) | QStyle::State_Raised;
  QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &canvas, nullptr);
}

void draw_indicator(QPainter& canvas, QStyle::PrimitiveElement element, const QRect& rect, T_Logic checked,
                    T_Logic enabled) {
  QStyleOptionButton option;
  option.rect = rect;
  option.palette = QApplication::palette();
  // Anything but kLogicTrue is drawn as off; there is no third, undecided state.
  option.state = enabled_state(enabled) | (checked == kLogicTrue ? QStyle::State_On : QStyle::State_Off);
  QApplication::style()->drawPrimitive(element, &option, &canvas, nullptr);
}

// ---- Effect text

struct Step {
  int dx;
  int dy;
};

// Rows grow downwards, so up is -1. A diagonal moves a full pixel on both axes. An unknown
// direction gives no movement, which puts the shadow exactly behind the letters.
Step shadow_step(TShadowDirection direction) {
  switch (direction) {
    case edUp: return {0, -1};
    case edUpRight: return {1, -1};
    case edRight: return {1, 0};
    case edDownRight: return {1, 1};
    case edDown: return {0, 1};
    case edDownLeft: return {-1, 1};
    case edLeft: return {-1, 0};
    case edUpLeft: return {-1, -1};
    default: return {0, 0};
  }
}

// The whole distance from the start is computed and rounded once, so errors do not add up from
// step to step. Start 0, increment 63.75 and 2 steps give 127.5, rounded to 128. The clamp keeps
// the result valid for QColor.
int channel(long double start, long double increment, long double steps) {
  const long double value = start + std::nearbyint(increment * steps);
  return static_cast<int>(std::clamp<long double>(value, 0, 255));
}

QColor blend(const T_RGB& from, const long double increments[3], long double steps) {
  return QColor(channel(from.red, increments[0], steps), channel(from.green, increments[1], steps),
                channel(from.blue, increments[2], steps));
}

// The change of each channel per step, negative when the colour gets darker: from 200 to 100 over
// 4 steps is -25. The cast keeps the fraction that integer division would drop. The divisor must
// not be 0; both callers see to that.
void increments_between(const T_RGB& from, const T_RGB& to, long double divisor, long double out[3]) {
  out[0] = (static_cast<long double>(to.red) - from.red) / divisor;
  out[1] = (static_cast<long double>(to.green) - from.green) / divisor;
  out[2] = (static_cast<long double>(to.blue) - from.blue) / divisor;
}

// The painter lives only inside this function, so the image is free for pixel access as soon as
// the call returns.
void draw_on(QImage& image, const QFont& font, const QColor& color, const QRect& rect, int flags,
             const QString& text) {
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(rect, flags, text);
}

// Marks the letter pixels that a gradient later recolours. It is compared exactly, alpha included,
// so the letters must be drawn opaque and without smoothing.
const QRgb kKey_Color = qRgb(254, 9, 241);

}  // namespace

// Besides filling, this leaves the canvas brush in the fill colour while keeping its style. Code
// that draws shapes afterwards inherits that colour.
void Canvas_Fill_Rect(QPainter& canvas, const TRect& rect, T_Color color) {
  const Qt::BrushStyle style = canvas.brush().style();
  const QColor qt = To_QColor(color);
  canvas.fillRect(to_qrect(rect), qt);
  canvas.setBrush(QBrush(qt, style));
}

// The + 1 turns two corner pixels into a size: from 2, 3 to 5, 3 is 4 pixels wide and 1 high. `p1`
// must be the top-left corner; `line` sorts its ends for this reason.
void Canvas_Fill_Rect_Inclusive(QPainter& canvas, QPoint p1, QPoint p2, T_Color color) {
  canvas.fillRect(QRect(p1.x(), p1.y(), p2.x() + 1 - p1.x(), p2.y() + 1 - p1.y()), To_QColor(color));
}

void Canvas_Draw_Text(QPainter& canvas, const TRect& rect, const std::string& text, const t_font* font,
                      int alignment, T_Language language, T_Logic word_wrap) {
  const bool right_to_left = Get_Language_Direction(language) == 0;
  // AlignAbsolute stops Qt from swapping left and right in right-to-left text, so the alignment
  // asked for is the one painted.
  int flags = Qt::AlignAbsolute | Qt::TextExpandTabs | horizontal_flag(alignment);
  // Centred text is laid out left to right even for a right-to-left language.
  flags |= right_to_left && alignment != kAlign_Center ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
  // Wrapping also settles the vertical position: wrapped text starts at the top, a single line is
  // centred.
  flags |= word_wrap == kLogicTrue ? (Qt::TextWordWrap | Qt::AlignTop) : (Qt::TextSingleLine | Qt::AlignVCenter);
  QString shown = To_QString(text);
  const bool italic = font != nullptr ? font->italic() : canvas.font().italic();
  // In right-to-left text, leading blanks stand at the right edge, so they hold the slanted
  // letters away from it.
  if (right_to_left && italic && alignment == kAlign_Right) shown.prepend(QStringLiteral("  "));
  draw_text(canvas, to_qrect(rect), flags, shown, font);
}

void Canvas_Draw_Cell_Lines(QPainter& canvas, const TRect& rect, T_Color color, int width, bool on_left) {
  if (width <= 0) return;
  // The lines lie inside the rectangle with its edges counted in. With Right 50 and a width of 2,
  // the side line covers columns 49 and 50. The bottom line is drawn for either side.
  if (on_left) {
    Canvas_Fill_Rect_Inclusive(canvas, QPoint(rect.Left, rect.Top), QPoint(rect.Left + width - 1, rect.Bottom), color);
  } else {
    Canvas_Fill_Rect_Inclusive(canvas, QPoint(rect.Right - width + 1, rect.Top), QPoint(rect.Right, rect.Bottom),
                               color);
  }
  Canvas_Fill_Rect_Inclusive(canvas, QPoint(rect.Left, rect.Bottom - width + 1), QPoint(rect.Right, rect.Bottom),
                             color);
}

void Canvas_Draw_Cell_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Color color,
                           const t_font* font) {
  Canvas_Draw_Cell_Lines(canvas, rect, kBlack, 1, false);
  // The white lines stop one pixel short of the right and bottom edges, so that the black lines
  // drawn before keep their corners.
  line(canvas, rect.Left, rect.Top, rect.Right - 1, rect.Top, kWhite);
  line(canvas, rect.Left, rect.Top, rect.Left, rect.Bottom - 1, kWhite);
  const TRect area{rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom};
  Canvas_Fill_Rect(canvas, area, color);
  Canvas_Draw_Text(canvas, area, text, font, kAlign_Left, LATIN, kLogicFalse);
}

void Canvas_Draw_Edit_Box(QPainter& canvas, const TRect& rect, bool three_d, bool right_to_left, T_Color color) {
  // The edges below do not use this pen. It matters to `Canvas_Draw_Box_Text`, whose text is
  // written with it when no font is given.
  canvas.setPen(Qt::black);
  Canvas_Fill_Rect(canvas, rect, color);
  const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
  if (!three_d) {
    line(canvas, l, t, l, b, kBlack);
    line(canvas, l, b, r, b, kBlack);
    line(canvas, r, b, r, t, kBlack);
    line(canvas, r, t, l, t, kBlack);
    return;
  }
  // The left-to-right edge; right to left paints its mirror image, with grey
  // in place of the inner silver.
  const auto x = [&](int at) { return right_to_left ? l + r - at : at; };
  // Mirroring maps a column to l + r - at: with l = 10 and r = 50, column 11 becomes 49. The
  // mirrored calls then run from right to left, which works because `line` sorts its end points.
  const T_Color inner_light = right_to_left ? kGrey : kSilver;
  line(canvas, x(l), t, x(r - 1), t, kGrey);
  line(canvas, x(l), t, x(l), b - 1, kGrey);
  line(canvas, x(l), b, x(r), b, kWhite);
  line(canvas, x(r), b, x(r), t, kWhite);
  line(canvas, x(l + 1), t + 1, x(r - 1), t + 1, kBlack);
  line(canvas, x(l + 1), t + 1, x(l + 1), b - 1, kBlack);
  // The light inner lines come after the black ones and take over the two corners they share.
  line(canvas, x(l + 1), b - 1, x(r - 1), b - 1, inner_light);
  line(canvas, x(r - 1), t + 1, x(r - 1), b - 1, inner_light);
}

void Canvas_Draw_Box_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Color color,
                          const t_font* font, int alignment) {
  Canvas_Draw_Edit_Box(canvas, rect, false, false, color);
  Canvas_Draw_Text(canvas, rect, text, font, alignment, LATIN, kLogicFalse);
}

void Canvas_Draw_Bevel(QPainter& canvas, T_Color top_left, T_Color bottom_right, const TRect& rect, int n) {
  const QPen pen = canvas.pen();
  for (int i = 0; i < n; ++i) {
    // Each ring lies one pixel further in, and each corner belongs to one line only. The size
    // tests below matter because `line` sorts its ends: on a ring that has shrunk to nothing, a
    // reversed range would still paint pixels, outside the ring.
    const int l = rect.Left + i, t = rect.Top + i, r = rect.Right - i, b = rect.Bottom - i;
    // Up the left edge to the top-left corner, then along the top short of
    // the top-right corner.
    if (b > t) line(canvas, l, t + 1, l, b, top_left);
    if (r > l) line(canvas, l, t, r - 1, t, top_left);
  }
  for (int i = 0; i < n; ++i) {
    const int l = rect.Left + i, t = rect.Top + i, r = rect.Right - i, b = rect.Bottom - i;
    // Down the right edge short of the bottom-right corner, then along the
    // bottom short of the bottom-left corner.
    if (b > t) line(canvas, r, t, r, b - 1, bottom_right);
    if (r > l) line(canvas, l + 1, b, r, b, bottom_right);
  }
  canvas.setPen(pen);
}

void Canvas_Draw_Frame(QPainter& canvas, T_Frame_Shape shape, T_Frame_Style style, T_Color color, const TRect& rect,
                       int n) {
  (void)color;
  if (style == bsNoFrame) return;
  // Raised puts the highlight at the top left and the shadow at the bottom right. Any other style
  // that gets this far swaps the two.
  const T_Color a = style == bsRaised ? kClBtnHighlight : kClBtnShadow;
  const T_Color b = style == bsRaised ? kClBtnShadow : kClBtnHighlight;
  if (shape == bsBox) {
    Canvas_Draw_Bevel(canvas, a, b, rect, n);
  } else if (shape == bsFrame) {
    // Two plain frames of the same size, shifted by n, make a groove or ridge. For a rectangle
    // from 0 to 20 and n = 1, the first runs from 1 to 19 and the second from 0 to 18, drawn on
    // top where they cross.
    Canvas_Draw_Bevel(canvas, b, b, shrunk(rect, n), n);
    Canvas_Draw_Bevel(canvas, a, a, {rect.Left, rect.Top, rect.Right - 2 * n, rect.Bottom - 2 * n}, n);
  }
}

void Canvas_Draw_Grid_Cell(QPainter& canvas, TRect rect, T_Color color, T_Logic with_frame, T_Logic button_face,
                           T_Logic checked, T_Logic enabled, T_Logic shaded, T_Logic no_fill, const t_font* font,
                           int alignment, T_Control_Type kind, T_Language language, const std::string& text) {
  // A button face takes precedence over a frame. The rectangle is a copy, so shrinking it here
  // only keeps the later fill and content off the rim of the face.
  if (button_face == kLogicTrue) {
    draw_button_face(canvas, rect, kLogicTrue);
    rect = shrunk(rect, 1);
  } else if (with_frame == kLogicTrue || no_fill == kLogicTrue) {
    Canvas_Draw_Bevel(canvas, kGrey, kGrey, rect, 1);
  }
  // This runs for a button face too: unless filling is switched off, the colour covers the face
  // except for its rim.
  if (no_fill == kLogicFalse) Canvas_Fill_Rect(canvas, rect, color);

  switch (kind) {
    case IS_CHECK:
    case IS_CHECK_COLUMN:
      // A shaded check cell shows no box, and so not its checked state, only a grey area with a
      // focus frame one pixel inside.
      if (shaded == kLogicTrue) {
        Canvas_Fill_Rect(canvas, rect, kGrey);
        rect = shrunk(rect, 1);
        QStyleOptionFocusRect option;
        option.rect = to_qrect(rect);
        option.palette = QApplication::palette();
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &canvas, nullptr);
      } else {
        // Centres a 13 pixel box using whole numbers. In a width of 40, (40 - 13) / 2 is 13, which
        // leaves 13 pixels on the left and 14 on the right.
        const QRect box(rect.Left + (rect.Width() - 13) / 2, rect.Top + (rect.Height() - 13) / 2, 13, 13);
        draw_indicator(canvas, QStyle::PE_IndicatorCheckBox, box, checked, enabled);
      }
      break;
    case IS_RADIO:
      // Unlike the check box, the radio button gets the whole cell and its placing is left to the
      // style.
      draw_indicator(canvas, QStyle::PE_IndicatorRadioButton, to_qrect(rect), checked, enabled);
      break;
    case IS_BTN_COLUMN:
    case IS_BUTTON: {
      rect = shrunk(rect, 1);
      draw_button_face(canvas, rect, enabled);
      const QString caption = text.empty() ? QStringLiteral("...") : To_QString(text);
      draw_text(canvas, to_qrect(rect), Qt::AlignCenter | Qt::TextSingleLine, caption, font);
      break;
    }
    default:
      canvas.setBrush(Qt::NoBrush);
      // Cell text always wraps, so `Canvas_Draw_Text` starts it at the top of the cell rather than
      // centring it vertically.
      Canvas_Draw_Text(canvas, rect, text, font, alignment, language, kLogicTrue);
      break;
  }
}

void Canvas_Draw_Effect_Text(QPainter& canvas, const std::string& text, const TRect& rect, T_Hor_Alignment hor,
                             T_Ver_Alignment ver, const O_Text_Attributes* attributes) {
  const O_Text_Attributes defaults;
  const O_Text_Attributes& a = attributes != nullptr ? *attributes : defaults;
  // Without a positive size the working images below would be null and could not be painted on.
  if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0) return;

  t_font font;
  Text_To_Font(font, a.Font_astext);
  // Smoothing is off because the steps below look for exact colours, pure black and the key
  // colour. Blended pixels at the letter edges would match neither.
  font.setStyleStrategy(QFont::NoAntialias);
  canvas.setFont(font);
  const T_RGB font_rgb = Color_To_RGB(font.Getcolor());
  const QString shown = To_QString(text);

  // Shadow geometry: a unit step times the distance; the letters move so
  // that letters and shadow together stay inside the rectangle.
  const Step step = shadow_step(a.ShadowDirection);
  const int d = a.ShadowDistance;
  // One pair of offsets serves both axes. Up-left at distance 3 gives -3 and 0; down-right gives 0
  // and 3; up-right gives -3 and 3.
  const int min_off = std::min({step.dx * d, step.dy * d, 0});
  const int max_off = std::max({step.dx * d, step.dy * d, 0});
  // Right-aligned letters give way by the full spread, centred ones by half. For down-right at
  // distance 3 and right alignment the shift is 3, so the letters end 3 pixels before the edge and
  // the shadow ends at it.
  const int shift = hor == haLeft ? 0 : hor == haRight ? max_off - min_off : (max_off - min_off) / 2;

  const int width = rect.Width();
  const int height = rect.Height();
  // `w2` collects the result that goes to the canvas. `w1` is scratch space: first the mask of a
  // real shadow, later the letters in the key colour.
  QImage w1(width, height, QImage::Format_ARGB32_Premultiplied);
  QImage w2(width, height, QImage::Format_ARGB32_Premultiplied);
  w1.fill(Qt::transparent);
  w2.fill(Qt::transparent);
  int flags = Qt::AlignAbsolute | Qt::TextSingleLine | Qt::TextExpandTabs;
  flags |= hor == haLeft ? Qt::AlignLeft : hor == haRight ? Qt::AlignRight : Qt::AlignHCenter;
  flags |= ver == vaTop ? Qt::AlignTop : ver == vaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  const QRect letters(-min_off - shift, -min_off, width, height);

  // Shadows, from the farthest copy in.
  T_RGB shadow = Color_To_RGB(a.ShadowColor);
  long double increments[3] = {0, 0, 0};
  // By default a single copy is drawn, at the full distance, and zero increments keep it in one
  // colour.
  int first = d;
  // The mask has to be pure black, since the pass over `w1` below looks for exactly that.
  if (a.ShadowStyle == eoReal) shadow = T_RGB{};
  if ((a.ShadowStyle == eoExtrude || a.ShadowStyle == eoGraduated) && d > 1) {
    // Extruded and graduated shadows draw a copy at every distance down to 1. At distance 4 a
    // graduated shadow goes through 0, 1, 2 and 3 of its 3 steps, so the copy nearest the letters
    // has the font colour. The test for d > 1 keeps the divisor above 0.
    first = 1;
    if (a.ShadowStyle == eoGraduated) increments_between(shadow, font_rgb, d - 1, increments);
  }
  QImage& shadow_image = a.ShadowStyle == eoReal ? w1 : w2;
  // Counting down lets each nearer copy cover the ones farther away.
  for (int k = d; k >= first; --k) {
    draw_on(shadow_image, font, blend(shadow, increments, d - k), letters.translated(step.dx * k, step.dy * k),
            flags, shown);
  }
  // A real shadow halves the background under it: half-transparent black.
  if (a.ShadowStyle == eoReal) {
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The comparison includes alpha, so untouched transparent pixels do not count as black.
        // Going through a mask gives each pixel the same strength, 128 of 255.
        if (w1.pixel(x, y) == black) w2.setPixel(x, y, qRgba(0, 0, 0, 128));
      }
    }
  }

  // The letters, in the font colour or, under a gradient, in the key colour
  // that the gradient then replaces band by band.
  const QColor letter_color(font_rgb.red, font_rgb.green, font_rgb.blue);
  if (a.GraduationFace == goNone) {
    draw_on(w2, font, letter_color, letters, flags, shown);
  } else {
    // A separate copy of the shadows, so the loop below can read `w1` while it writes to `w2`.
    w1 = w2.copy();
    draw_on(w1, font, QColor::fromRgb(kKey_Color), letters, flags, shown);
    const QFontMetrics metrics(font);
    const bool vertical = a.GraduationFace == goVertical;
    const int text_width = metrics.horizontalAdvance(shown);
    const int text_height = metrics.height();
    // One less than the text's extent, because bands 0 to n are both painted. For a text 101 wide,
    // n is 100: band 0 has the starting colour and band 100 the font colour. The minimum of 1
    // avoids dividing by 0.
    const int n = std::max(1, (vertical ? text_height : text_width) - 1);
    long double gradient[3];
    const T_RGB from = Color_To_RGB(a.GraduationFrom);
    increments_between(from, font_rgb, n, gradient);
    int start = 0;
    if (vertical) {
      start = ver == vaTop ? -min_off : ver == vaBottom ? height - min_off - text_height
                                                        : (height - text_height) / 2 - min_off;
    } else {
      // This must follow the placing of `letters` above, or the gradient would slide off the text.
      // Right-aligned in a width of 200, with a largest offset of 3 and a text 50 wide, the first
      // band is at 147.
      start = hor == haLeft ? -min_off - shift : hor == haRight ? width - max_off - text_width
                                                                : (width - text_width) / 2 - min_off - shift;
    }
    for (int s = 0; s <= n; ++s) {
      const QRgb band = blend(from, gradient, s).rgb();
      const int at = start + s;
      const int count = vertical ? width : height;
      // A text larger than the rectangle has bands outside the image, where pixels must not be
      // read. The loop skips them instead of stopping, since bands after a negative start can
      // still fall inside.
      if (at < 0 || at >= (vertical ? height : width)) continue;
      for (int i = 0; i < count; ++i) {
        const int x = vertical ? i : at;
        const int y = vertical ? at : i;
        const QRgb pixel = w1.pixel(x, y);
        // Only letter pixels take the band's colour; shadow and transparent pixels are carried
        // over as they are.
        w2.setPixel(x, y, pixel == kKey_Color ? band : pixel);
      }
    }
  }
  // The image is blended by its alpha, so the canvas stays visible around the letters and is
  // darkened under a real shadow.
  canvas.drawImage(QPoint(rect.Left, rect.Top), w2);
}

}  // namespace vdo
