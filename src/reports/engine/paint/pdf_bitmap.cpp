/*
 * Flattens a QImage into tightly packed RGB bytes for the PDF writer, painting it over white first
 * when it has an alpha channel.
 */
#include "reports/engine/paint/pdf_bitmap.h"

#include <QPainter>

namespace vdo {

T_Pdf_Bitmap Pdf_Bitmap_Of(const QImage& picture) {
  T_Pdf_Bitmap bitmap;
  if (picture.isNull()) return bitmap;
  QImage rgb;
  if (picture.hasAlphaChannel()) {
    rgb = QImage(picture.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    QPainter painter(&rgb);
    painter.drawImage(0, 0, picture);
  } else {
    rgb = picture.convertToFormat(QImage::Format_RGB888);
  }
  bitmap.width = rgb.width();
  bitmap.height = rgb.height();
  const auto row = static_cast<std::size_t>(rgb.width()) * 3;
  bitmap.rgb.reserve(row * static_cast<std::size_t>(rgb.height()));
  // QImage pads scan lines to four bytes: at width 5 only 15 of 16 bytes are pixels, so rows are
  // copied one by one.
  for (int y = 0; y < rgb.height(); ++y) bitmap.rgb.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), row);
  return bitmap;
}

}  // namespace vdo
