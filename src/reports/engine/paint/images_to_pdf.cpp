/*
 * Turns a list of page pictures into a PDF through tpdf_images, holding one picture at a time.
 * Each picture is redrawn at the wanted size if one is given, encoded as JPEG and placed over the
 * current page, and a further page is opened only when another picture follows. The first failing
 * step ends the loop, and its reason is logged once at the end.
 */
#include "reports/engine/paint/images_to_pdf.h"

#include <QImage>
#include <QPainter>

#include "controls/paint/image_convert.h"
#include "core/err_log.h"
#include "core/session_info.h"
#include "core/status.h"
#include "reports/engine/pdf/pdf_images.h"

namespace vdo {
namespace {

// The picture as the document takes it: JPEG bytes at the quality asked.
T_Pdf_Picture jpeg_picture(const QImage& image, int quality) {
  T_Pdf_Picture picture;
  // An empty result is how failure is passed on: AddImage refuses a picture without bytes, so a
  // null or unencodable image ends the save with an error.
  if (image.isNull()) return picture;
  T_Jpeg_Image jpeg;
  Bitmap_To_Jpeg(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32), jpeg,
                 quality);
  if (jpeg.empty()) return picture;
  picture.kind = T_Pdf_Picture::Kind::jpeg;
  picture.bytes.assign(jpeg.data.constData(), static_cast<std::size_t>(jpeg.data.size()));
  picture.width = image.width();
  picture.height = image.height();
  return picture;
}

}  // namespace

int Save_Images_To_PDF(int width, int height, const std::vector<T_Picture>& pictures, const std::string& file_name,
                       const std::string& session_id) {
  tpdf_images document;
  // The name and the streaming flag must be set before pages are added, since AddPage writes
  // finished pages to the file.
  document.FileName = file_name;
  document.Stream_Pages = true;
  const bool redraw = width > 0 && height > 0;
  int rc = document.BeginDoc();
  std::string why;
  for (std::size_t i = 0; rc == 0 && i < pictures.size(); ++i) {
    QImage page;
    if (redraw && !pictures[i].Graphic().isNull()) {
      page = QImage(width, height, QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      painter.drawImage(QRect(0, 0, width, height), pictures[i].Graphic());
    } else {
      page = pictures[i].Graphic();
    }
    rc = document.draw_Image2current_page(0, 0, 0, 0, jpeg_picture(page, document.JpegQuality));
    if (rc != 0) why = "page " + std::to_string(i + 1) + ": " + document.Last_Error();
    // BeginDoc has already opened the first page, so three pictures need two AddPage calls.
    if (rc == 0 && i + 1 < pictures.size()) {
      rc = document.AddPage();
      if (rc != 0) why = "page " + std::to_string(i + 2) + ": " + document.Last_Error();
    }
  }
  // A document that failed part-way is not written: the target stays as it was.
  if (rc == 0) {
    rc = document.EndDoc();
    if (rc != 0) why = document.Last_Error();
  }
  if (rc != 0) {
    const std::string& session = session_id.empty() ? Default_Session_Id() : session_id;
    Write_Err_Log(session, "CAN NOT CREATE DOC. " + file_name + " : " + why);
  }
  return rc;
}

}  // namespace vdo
