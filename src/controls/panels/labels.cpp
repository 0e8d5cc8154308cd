/*
 * Draws caption text in three ways: plain text painted straight onto the control, text with an
 * optional shadow and vertical colour run, and text filled with a gradient. The last two build an
 * off-screen picture pixel by pixel in Render and then copy it to the screen. Measuring and
 * drawing share one font without smoothing, so sizes agree and letter pixels can be found by their
 * exact colour. Where automatic sizing is on, changes to caption, font or language first go
 * through the base class and then fit the control to the measured text.
 */
#include "controls/panels/labels.h"

#include <QPainter>
#include <cmath>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The result is fully opaque, whatever the colour.
QRgb rgb_of(T_Color color) { return To_QColor(color).rgb(); }

// An image that measures fonts as the widget's screen does.
QImage screen_image(const QWidget& widget, QSize size, QImage::Format format) {
  QImage image(size, format);
  // Qt wants dots per metre and an inch is 0.0254 metres, so 96 dots per inch become 3780. Without
  // this, a font sized in points could come out at another size in the image than was measured for
  // the widget.
  image.setDotsPerMeterX(static_cast<int>(std::lround(widget.logicalDpiX() / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(widget.logicalDpiY() / 0.0254)));
  return image;
}

QFont drawn_font(const t_font& font) {
  QFont f = font;
  // Smoothed edges would mix ink and background into in-between colours, and the pixel tests in
  // the Render methods compare exact colours.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Label

O_Label::O_Label(QWidget* parent) : O_CustomGraphics(parent) {
  f_control_type = IS_LABEL;
  resize(width(), 20);
}

void O_Label::SetName(const std::string& name) {
  setObjectName(To_QString(name));
  // The name fills only the empty side or sides of the caption; text already there is kept.
  if (Caption().AText().empty() || Caption().LText().empty()) {
    Caption().Assign(Caption().AText().empty() ? name : Caption().AText(),
                     Caption().LText().empty() ? name : Caption().LText());
  }
  update();
}

int O_Label::text_flags(bool mirrored) const {
  const bool rtl = Text_Direction() == 0;
  // AlignAbsolute stops Qt from swapping left and right by itself in a right to left layout; the
  // swap is done below, so it happens once.
  int flags = Qt::AlignAbsolute | Qt::TextExpandTabs;
  const T_Hor_Alignment ha = Align_Horizontal();
  if (ha == haCenter) {
    flags |= Qt::AlignHCenter;
  } else {
    // Sides change only for a mirrored call in a right to left language: haLeft then gives true !=
    // true, so the text goes right. Measuring passes false, as the side does not alter the size of
    // the text.
    const bool left = (ha == haLeft) != (mirrored && rtl);
    flags |= left ? Qt::AlignLeft : Qt::AlignRight;
  }
  if (WordWrap()) {
    // Wrapped text starts at the top whatever the vertical alignment says; the alignment counts
    // for a single line only.
    flags |= Qt::TextWordWrap | Qt::AlignTop;
  } else {
    flags |= Qt::TextSingleLine;
    flags |= Align_Virtical() == vaTop ? Qt::AlignTop : Align_Virtical() == vaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  }
  return flags;
}

QRect O_Label::measure() const {
  const QFontMetrics metrics(drawn_font(Font()), this);
  // With word wrap the text breaks at the control's present width, so the measured height depends
  // on that width.
  return metrics.boundingRect(QRect(0, 0, width(), height()), text_flags(false),
                              To_QString(Caption().Get(Language())));
}

int O_Label::Auto_Height() const { return measure().height() + F_Top_Margin + F_Bottom_Margin; }
int O_Label::Auto_Width() const { return measure().width() + F_Left_Margin + F_Right_Margin; }

void O_Label::apply_auto_height() {
  // Without a parent nothing is fitted; a later change to caption, font or language tries again.
  if (!F_AutoHeight || parentWidget() == nullptr) return;
  const int h = Auto_Height();
  // Resizing only on a difference avoids needless resize events.
  if (h != height()) resize(width(), h);
}

void O_Label::apply_auto_width() {
  if (!F_AutoWidth || parentWidget() == nullptr) return;
  const int w = Auto_Width();
  if (w != width()) resize(w, height());
}

void O_Label::apply_auto_size() {
  apply_auto_height();
  apply_auto_width();
}

void O_Label::SetIsAutoHeight(bool value) {
  // Switching it off keeps the last fitted height.
  F_AutoHeight = value;
  if (value) apply_auto_height();
}

void O_Label::SetIsAutoWidth(bool value) {
  F_AutoWidth = value;
  if (value) apply_auto_width();
}

void O_Label::SetWordWrap(bool value) {
  if (value == WordWrap()) return;
  O_CustomGraphics::SetWordWrap(value);
  // Wrapping changes the number of lines and with it the height; the width is left as it is.
  apply_auto_height();
}

void O_Label::Set_Caption_Text() {
  O_CustomGraphics::Set_Caption_Text();
  update();
}

void O_Label::SetLanguage(T_Language language) {
  O_CustomGraphics::SetLanguage(language);
  // Fitted after the base class has switched, since the other language shows the other text.
  apply_auto_size();
}

void O_Label::SetBounds(int left, int top, int width, int height) {
  // The requested bounds must be in place before measuring, because measure reads the control's
  // current width. Otherwise wrapped text would be fitted to the old width.
  setGeometry(left, top, width, height);
  if (parentWidget() == nullptr) return;
  // An automatic side overrides the requested one; both are measured at the requested bounds
  // before the second setGeometry.
  if (F_AutoHeight) height = Auto_Height();
  if (F_AutoWidth) width = Auto_Width();
  setGeometry(left, top, width, height);
}

void O_Label::Caption_Changed() {
  O_CustomGraphics::Caption_Changed();
  apply_auto_size();
}

void O_Label::Font_Changed() {
  O_CustomGraphics::Font_Changed();
  apply_auto_size();
}

void O_Label::Paint(QPainter& canvas) {
  const QRect box(F_Left_Margin, F_Top_Margin, width() - F_Left_Margin - F_Right_Margin,
                  height() - F_Top_Margin - F_Bottom_Margin);
  canvas.setFont(drawn_font(Font()));
  canvas.setPen(To_QColor(Font().Getcolor()));
  canvas.setBrush(Qt::NoBrush);
  // This sets the reading order for mixed text; the side the text stands on comes from text_flags.
  canvas.setLayoutDirection(Text_Direction() == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  canvas.drawText(box, text_flags(true), To_QString(Caption().Get(Language())));
}

// ---------------------------------------------------------------------------
// O_GraphicLabel

O_GraphicLabel::O_GraphicLabel(QWidget* parent) : O_Graphics(parent), FShadowColor(kClBtnShadow) {
  // The base class starts transparent, while this label fills its own background by default.
  SetTransparent(false);
  resize(100, 25);
}

std::string O_GraphicLabel::Shown_Text() const {
  return Language() == Get_First_Language() ? Caption().AText() : Caption().LText();
}

QRect O_GraphicLabel::text_box(const QFont& font, const QString& text) const {
  const QFontMetrics metrics(font, this);
  QRect box = metrics.boundingRect(QRect(0, 0, width(), height()),
                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text);
  // The measured box can start off the origin, so it is moved to 0, 0 first. For right to left it
  // then goes to the right edge: a text 60 wide in a label 100 wide starts at 40.
  box.moveTopLeft(QPoint(0, 0));
  if (Text_Direction() == 0) box.translate(width() - box.width(), 0);
  return box;
}

// Builds the picture in layers: background, letters, shadow, colour run. The order matters, as the
// shadow is laid around finished letters and the colour run then looks for pixels still in the ink
// colour.
QImage O_GraphicLabel::Render() const {
  QImage picture = screen_image(*this, size(), QImage::Format_ARGB32);
  picture.fill(GetTransparent() ? QColor(Qt::transparent) : To_QColor(Color()));
  const QFont font = drawn_font(Font());
  const QString text = To_QString(Shown_Text());
  const QRect box = text_box(font, text);
  // A disabled label uses one fixed colour in place of the font's; the colour run below follows
  // whichever was drawn.
  const QRgb ink = rgb_of(isEnabled() ? Font().Getcolor() : static_cast<T_Color>(0x80000011u));
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
  {
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(QColor(ink));
    p.drawText(box, flags, text);
  }
  if (FShadow) {
    // The letters alone on white; a shadow pixel lands where a letter pixel
    // moved by (dx, dy) meets no letter.
    QImage mask = screen_image(*this, size(), QImage::Format_RGB32);
    // A separate mask is needed because in the picture itself the background may have the same
    // colour as the letters.
    mask.fill(Qt::white);
    {
      QPainter p(&mask);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(box, flags, text);
    }
    // The shadow falls towards the end of the line, so it goes left for right to left text; it
    // falls downwards either way.
    const int dx = Text_Direction() == 0 ? -FShadowDistance : FShadowDistance;
    const int dy = FShadowDistance;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb shadow = rgb_of(FShadowColor);
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        const int sx = x + dx;
        const int sy = y + dy;
        // Shadow pixels beyond the picture are dropped.
        if (sx < 0 || sy < 0 || sx >= mask.width() || sy >= mask.height()) continue;
        // With distance 2, a letter pixel at (10, 5) shades (12, 7) unless a letter is there. The
        // mask is not changed in this loop, so a shadow never casts another one.
        if (mask.pixel(x, y) == white || mask.pixel(sx, sy) != white) continue;
        if (FRealShadow) {
          const QRgb under = picture.pixel(sx, sy);
          // Halves the colour beneath and keeps its alpha, so 200 becomes 100. Each target has
          // just one source pixel, so nothing is darkened twice.
          picture.setPixel(sx, sy, qRgba(qRed(under) / 2, qGreen(under) / 2, qBlue(under) / 2, qAlpha(under)));
        } else {
          picture.setPixel(sx, sy, shadow | 0xFF000000u);
        }
      }
    }
  }
  // The height check also keeps the division by h below from meeting zero.
  if (FGradation && box.height() > 0) {
    const QRgb from = rgb_of(FFromColor);
    const QRgb to = rgb_of(FToColor);
    const int h = box.height();
    auto channel = [h](int a, int b, int k) {
      // Row k of h lies k / h of the way: from 0 to 200 over 20 rows, row 5 gets 50. The first row
      // is already one step away from the start colour.
      return a == b ? a : static_cast<int>(std::lround(a + static_cast<double>(k) * (b - a) / h));
    };
    for (int k = 1; k <= h; ++k) {
      const int y = box.top() + k - 1;
      // The text box can be taller than the label; rows outside the picture are skipped.
      if (y < 0 || y >= picture.height()) continue;
      const QRgb c = k == h ? to
                            : qRgb(channel(qRed(from), qRed(to), k), channel(qGreen(from), qGreen(to), k),
                                   channel(qBlue(from), qBlue(to), k));
      for (int x = box.left(); x <= box.right() && x < picture.width(); ++x) {
        // Only fully opaque pixels of exactly the ink colour are recoloured, which leaves a
        // differently coloured background and shadow alone.
        if (x >= 0 && (picture.pixel(x, y) | 0xFF000000u) == (ink | 0xFF000000u) && qAlpha(picture.pixel(x, y)) == 255)
          picture.setPixel(x, y, c | 0xFF000000u);
      }
    }
  }
  return picture;
}

void O_GraphicLabel::Paint(QPainter& canvas) { canvas.drawImage(0, 0, Render()); }

void O_GraphicLabel::apply_auto_size() {
  if (!FAutoSize) return;
  const QRect box = text_box(drawn_font(Font()), To_QString(Shown_Text()));
  // The width leaves room for the shadow beside the text. In right to left the text box stands at
  // the right edge, so the extra room falls on the left, where the shadow goes.
  const int w = box.width() + (FShadow ? FShadowDistance : 0);
  // Right to left text keeps its right edge: at x 100 and width 80, a new width of 60 moves the
  // label to 120.
  const int left = Text_Direction() == 0 ? x() + width() - w : x();
  setGeometry(left, y(), w, box.height());
}

void O_GraphicLabel::SetShadow(bool value) {
  FShadow = value;
  update();
  // Switching the shadow changes the width the label needs, not just its look.
  apply_auto_size();
}

void O_GraphicLabel::SetShadowDistance(int value) {
  FShadowDistance = value;
  // Without a shadow the distance is only stored, as nothing visible depends on it.
  if (FShadow) update();
  apply_auto_size();
}

void O_GraphicLabel::SetShadowColor(T_Color value) {
  FShadowColor = value;
  if (FShadow) update();
}

void O_GraphicLabel::SetRealShadow(bool value) {
  FRealShadow = value;
  if (FShadow) update();
}

void O_GraphicLabel::SetGradation(bool value) {
  FGradation = value;
  if (value) update();
}

void O_GraphicLabel::SetGFromColor(T_Color value) {
  FFromColor = value;
  if (FGradation) update();
}

void O_GraphicLabel::SetGToColor(T_Color value) {
  FToColor = value;
  if (FGradation) update();
}

void O_GraphicLabel::SetAutoSize(bool value) {
  // Switching it off leaves the label at its last fitted size.
  if (value == FAutoSize) return;
  FAutoSize = value;
  apply_auto_size();
}

void O_GraphicLabel::SetLanguage(T_Language language) {
  // The base class may mirror the label first; the fit then works from the new position and
  // direction.
  O_Graphics::SetLanguage(language);
  apply_auto_size();
}

void O_GraphicLabel::Caption_Changed() {
  O_Graphics::Caption_Changed();
  apply_auto_size();
}

void O_GraphicLabel::Font_Changed() {
  O_Graphics::Font_Changed();
  apply_auto_size();
}

// ---------------------------------------------------------------------------
// O_GradLabel

O_GradLabel::O_GradLabel(QWidget* parent) : QWidget(parent) {
  F_Font.setPointSize(18);
  F_Font.setBold(true);
  F_Font.setItalic(true);
  resize(75, 25);
  // Mouse events pass through to the widget underneath, so the label never takes a click.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void O_GradLabel::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  update();
}

void O_GradLabel::SetBeginColor(T_Color value) {
  if (value == FBeginColor) return;
  FBeginColor = value;
  update();
}

void O_GradLabel::SetEndColor(T_Color value) {
  if (value == FEndColor) return;
  FEndColor = value;
  update();
}

void O_GradLabel::SetGradientStyle(T_GradientStyle value) {
  if (value == FGradientStyle) return;
  FGradientStyle = value;
  update();
}

void O_GradLabel::SetAlignment(int value) {
  if (value == FAlignmnet) return;
  FAlignmnet = value;
  update();
}

void O_GradLabel::SetFont(const t_font& font) {
  F_Font = font;
  update();
}

// Paints the gradient and the caption into two bitmaps of the same size, then joins them pixel by
// pixel: the caption decides where the gradient shows.
QImage O_GradLabel::Render() const {
  const QFont font = drawn_font(F_Font);
  const QString text = To_QString(FCaption);
  // 1. The measured caption gives both bitmaps their size.
  const QRect measured = QFontMetrics(font, this).boundingRect(QRect(0, 0, width(), height()),
                                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  // An empty caption may measure zero, and an image without pixels cannot be painted on, so each
  // side is at least 1.
  const int bw = std::max(1, measured.width());
  const int bh = std::max(1, measured.height());
  // 2. The gradient, 256 steps from the begin to the end colour.
  const T_RGB b = Color_To_RGB(FBeginColor);
  const T_RGB e = Color_To_RGB(FEndColor);
  auto step = [&](int i) {
    // Step 0 is the begin colour and step 255 the end colour. From 200 to 100, step 51 gives 200 -
    // 5100 / 255 = 180.
    auto ch = [i](int from, int to) { return (from + i * (to - from) / 255) & 0xFF; };
    return QColor(ch(b.red, e.red), ch(b.green, e.green), ch(b.blue, e.blue));
  };
  QImage gradient = screen_image(*this, QSize(bw, bh), QImage::Format_RGB32);
  gradient.fill(Qt::white);
  {
    QPainter p(&gradient);
    p.setPen(Qt::NoPen);
    // The plain horizontal and vertical styles spread their steps over the widget's size; the
    // other three use the size of the bitmap.
    const int cw = width();
    const int ch = height();
    for (int i = 0; i < 256; ++i) {
      const QColor c = step(i);
      switch (FGradientStyle) {
        case gsHorz:
          // Both corners of this QRect are inclusive, hence the - 1. In a width below 256 many
          // bands are empty: at 75, steps 0 to 2 paint nothing and step 3 paints column 0.
          p.fillRect(QRect(QPoint(i * cw / 256, 0), QPoint((i + 1) * cw / 256 - 1, ch - 1)), c);
          break;
        case gsVert:
          p.fillRect(QRect(QPoint(0, i * ch / 256), QPoint(cw - 1, (i + 1) * ch / 256 - 1)), c);
          break;
        case gsRect: {
          // Each step moves every side in by 1 / 510 of the size, so both sides meet near the
          // middle after 256 steps. Later, smaller rectangles cover earlier ones, leaving the end
          // colour in the centre. At width 102 the last one is just column 51.
          const double a = bw / 510.0;
          const double cc = bh / 510.0;
          const int l = static_cast<int>((i + 1) * a);
          const int t = static_cast<int>((i + 1) * cc);
          const int r = static_cast<int>(bw + 2 - (i + 1) * a);
          const int btm = static_cast<int>(bh + 2 - (i + 1) * cc);
          p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, btm - 1)), c);
          break;
        }
        case gsVertCenter: {
          // Two halves run from the outer edges inwards, with the end colour at the middle. At
          // height 32 each half has 16 rows, and step 15 paints rows 0 and 31.
          const int n = bh / 2;
          const int from = i * n / 256;
          const int to = (i + 1) * n / 256;
          p.fillRect(QRect(0, from, bw, to - from), c);
          p.fillRect(QRect(0, bh - to, bw, to - from), c);
          break;
        }
        case gsHorzCenter: {
          // The same scheme as the vertical one, turned to columns from the left and right edges.
          const int n = bw / 2;
          const int from = i * n / 256;
          const int to = (i + 1) * n / 256;
          p.fillRect(QRect(from, 0, to - from, bh), c);
          p.fillRect(QRect(bw - to, 0, to - from, bh), c);
          break;
        }
      }
    }
  }
  // 3. The letter mask: the caption on white.
  QImage mask = screen_image(*this, QSize(bw, bh), QImage::Format_RGB32);
  mask.fill(Qt::white);
  {
    QPainter p(&mask);
    p.setFont(font);
    // Only black lets the gradient through below; letters in another font colour keep that colour.
    p.setPen(To_QColor(F_Font.Getcolor()));
    const int align = FAlignmnet == kAlign_Left ? Qt::AlignLeft : FAlignmnet == kAlign_Right ? Qt::AlignRight : Qt::AlignHCenter;
    p.drawText(QRect(0, 0, bw, bh), align | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  // 4. and 5. Black mask pixels let the gradient through; the rest takes the
  // mask; white becomes transparent.
  QImage result = screen_image(*this, QSize(bw, bh), QImage::Format_ARGB32);
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      // The alpha bits are forced on so that the comparisons with black and white depend on the
      // colour alone.
      const QRgb m = mask.pixel(x, y) | 0xFF000000u;
      const QRgb c = m == black ? (gradient.pixel(x, y) | 0xFF000000u) : m;
      // The test is on the joined colour, so a letter pixel where the gradient is pure white
      // becomes transparent too.
      result.setPixel(x, y, c == white ? 0u : c);
    }
  }
  return result;
}

void O_GradLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The picture is built anew for each paint, so the setters need only store a value and ask for
  // an update.
  p.drawImage(0, 0, Render());
}

}  // namespace vdo
