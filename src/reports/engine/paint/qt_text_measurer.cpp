/*
 * Measures CP1256 report text in pixels at a fixed 96 dots per inch, so that sizes do not depend
 * on the screen.
 */
#include "reports/engine/paint/qt_text_measurer.h"

#include <QFontMetrics>
#include <QImage>

#include "controls/paint/fonts.h"
#include "core/codec.h"

namespace vdo {
namespace {

// Metrics on a 96-dpi device whatever the screen is.
QFontMetrics metrics_96(const t_font& font) {
  // Built once and shared by later calls; 3780 dots a metre times 0.0254 is 96.01 an inch.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    return image;
  }();
  QFont plain;
  font.assign2tfont(plain);
  return QFontMetrics(plain, &device);
}

}  // namespace

int O_Qt_Text_Measurer::Text_Width(const std::string& text, const t_font& font) {
  return metrics_96(font).horizontalAdvance(QString::fromStdString(Cp1256_To_Utf8(text)));
}

int O_Qt_Text_Measurer::Text_Height(const t_font& font) { return metrics_96(font).height(); }

}  // namespace vdo
