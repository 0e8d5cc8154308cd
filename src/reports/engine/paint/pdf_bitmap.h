// A picture as the text PDF writer's `DrawBitmap` takes it: read as 24-bit
// colour (transparency dropped over white), rows from top to bottom, three
// bytes red, green, blue a pixel, no row padding.
#pragma once

#include <QImage>

#include "reports/engine/pdf/pdf_text.h"

namespace vdo {

// An empty bitmap (0 by 0) for a null picture.
T_Pdf_Bitmap Pdf_Bitmap_Of(const QImage& picture);

}  // namespace vdo
