// Page pictures saved as PDF files, each file checked with independent
// readers: qpdf's structural check and poppler's pdfinfo, pdfimages,
// pdftoppm and pdftotext.
#include "reports/engine/paint/images_to_pdf.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/status.h"
#include "kit/temp_dir.h"
#include "reports/engine/pdf_readers.h"
#include "reports/engine/pdf/pdf_images.h"

namespace vdo {
namespace {

// Builds the input type that Save_Images_To_PDF takes. A T_Picture that never received SetGraphic
// is what the failure test uses as a picture that is not an image.
T_Picture picture_of(const QImage& image) {
  T_Picture picture;
  picture.SetGraphic(image);
  return picture;
}

// A picture with bands of colour, so that a page drawn from it is known.
QImage banded(int width, int height) {
  // Integer thirds leave thin white gaps. At height 400 a band is 133 rows, the last one starts at
  // row 266 and ends at 398, so row 399 stays white.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(0, 0, width, height / 3, QColor(200, 30, 30));
  painter.fillRect(0, height / 3, width, height / 3, QColor(30, 160, 40));
  // The bottom band covers only the middle half of the width, so the picture also has white areas
  // at its left and right.
  painter.fillRect(width / 4, 2 * height / 3, width / 2, height / 3, QColor(20, 40, 200));
  return image;
}

// Mean absolute difference per channel between two pictures of one size.
double mean_difference(const QImage& a, const QImage& b) {
  // Both pictures must have the same size, because the loops run over the first one's rows and
  // columns and read the second at the same places. An empty picture would divide zero by zero.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      const QRgb q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  // The divisor counts three channels per pixel, so the result runs from 0 for equal pictures to
  // 255 for black against white.
  return sum / (3.0 * x.width() * x.height());
}

class Images_To_Pdf_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // The shell's "command -v" prints nothing for an unknown command, so empty output means the
    // tool is absent. A fatal failure in SetUp keeps the test body from running.
    for (const char* tool : {"qpdf", "pdfinfo", "pdfimages", "pdftoppm", "pdftotext"})
      ASSERT_EQ(run(std::string("command -v ") + tool).empty(), false) << tool << " is not installed";
  }
  // GoogleTest builds a new fixture for each test, so every test has its own folder object and
  // file names need to be unique only within one test.
  Temp_Dir dir_{"vdo_pdf"};
};

TEST_F(Images_To_Pdf_Test, AnEmptyListGivesOneBlankPage) {
  const std::string file = dir_.file("empty.pdf");
  ASSERT_EQ(Save_Images_To_PDF(0, 0, {}, file), 0);
  expect_valid(file);
  EXPECT_EQ(pdfinfo_value(file, "Pages"), "1");
  EXPECT_EQ(pdfinfo_value(file, "Page size"), "595 x 842 pts (A4)");
  EXPECT_TRUE(listed_images(file).empty());
  const std::string text = file_text(file);
  // Three shared objects come first, then the page dictionary as 4 and its content as 5. With no
  // picture there is no sixth object.
  EXPECT_NE(text.find("\n5 0 obj\n"), std::string::npos);
  EXPECT_EQ(text.find("6 0 obj"), std::string::npos);
  // The size counts the free entry 0 as well, so five objects give 6.
  EXPECT_NE(text.find("/Size 6\r\n"), std::string::npos);
}

TEST_F(Images_To_Pdf_Test, EachPictureFillsAnA4PageInListOrder) {
  const std::vector<QImage> sources = {banded(300, 400), banded(640, 200), banded(120, 900)};
  std::vector<T_Picture> pictures;
  for (const QImage& image : sources) pictures.push_back(picture_of(image));

  struct Case {
    const char* what;
    int width, height;
  };
  // A width and height of 0 keep each picture's own pixel size, while 816 by 1056 resamples all
  // three to that size. The page stays A4 in both cases, so the page content checked below is
  // identical.
  for (const Case c : {Case{"own sizes", 0, 0}, Case{"the report's page size", 816, 1056}}) {
    SCOPED_TRACE(c.what);
    // The width in the name keeps the two cases in separate files, three_0.pdf and three_816.pdf.
    const std::string file = dir_.file(std::string("three_") + std::to_string(c.width) + ".pdf");
    ASSERT_EQ(Save_Images_To_PDF(c.width, c.height, pictures, file), 0);
    expect_valid(file);
    EXPECT_EQ(pdfinfo_value(file, "Pages"), "3");
    const std::vector<Listed_Image> images = listed_images(file);
    ASSERT_EQ(images.size(), 3u);
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i].page, static_cast<int>(i) + 1);
      EXPECT_EQ(images[i].type, "image");
      EXPECT_EQ(images[i].enc, "jpeg");
      EXPECT_EQ(images[i].width, c.width > 0 ? c.width : sources[i].width());
      EXPECT_EQ(images[i].height, c.height > 0 ? c.height : sources[i].height());
    }
    const std::string text = file_text(file);
    // Objects as numbered: page k's dictionary 4+3k, content 5+3k, image 6+3k.
    for (int k = 0; k < 3; ++k) {
      // For k = 2 this looks for object 12, the last one: three shared objects plus three for each
      // of the three pages.
      const std::string image_obj = std::to_string(6 + 3 * k) + " 0 obj\n<< /Type /XObject /Subtype /Image";
      EXPECT_NE(text.find(image_obj), std::string::npos) << k;
      EXPECT_NE(text.find("/Name /Im" + std::to_string(k) + " "), std::string::npos) << k;
      EXPECT_NE(text.find("/Contents " + std::to_string(5 + 3 * k) + " 0 R"), std::string::npos) << k;
    }
    // The first page's content, line by line.
    const std::string content =
        "5 0 obj\n<< /Length 126 /DecodeParms [  ] >> \nstream\n"
        "\r\n0 0 0 RG\r\n0 0 0 rg\r\nq\r\n1 0 0 1 0 0 cm\r\n595 0 0 842 0 0 cm\r\n/Im0 Do\r\nQ\r\n"
        "q\r\nQ\r\n1 0 0 RG\r\n1 0 0 rg\r\n2 w\r\n0 0 0 RG\r\n0 0 0 rg\r\n\r\n\nendstream\nendobj\n";
    // The matrix 595 0 0 842 stretches the unit square in which a PDF image is drawn over the
    // whole page. The declared 126 bytes run from the first line break after "stream" to the last
    // CR LF, without the newline before "endstream".
    EXPECT_NE(text.find(content), std::string::npos);

    // The cross-reference table: 20 bytes an entry, /Size the objects + 1,
    // startxref the table's offset.
    const std::size_t xref = text.rfind("\nxref\r\n") + 1;
    ASSERT_NE(xref, 0u);
    EXPECT_NE(text.find("startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n"), std::string::npos);
    // Skips the six bytes of "xref" and its line end, then the subsection line "0 13", so that
    // table points at the first entry.
    const std::size_t table = text.find("\r\n", xref + 6) + 2;
    EXPECT_EQ(text.substr(xref + 6, table - xref - 6), "0 13\r\n");
    EXPECT_NE(text.find("/Size 13\r\n"), std::string::npos);
    for (int n = 0; n < 13; ++n) {  // twelve objects and the free entry
      // An entry is a ten-digit offset, a space, a five-digit generation, a space, one letter and
      // CR LF: 10 + 1 + 5 + 1 + 1 + 2 = 20 bytes.
      const std::string entry = text.substr(table + 20 * static_cast<std::size_t>(n), 20);
      EXPECT_EQ(entry.substr(18), "\r\n") << n;
      if (n == 0) {
        EXPECT_EQ(entry, "0000000000 65535 f\r\n");
        continue;
      }
      const std::size_t offset = std::stoul(entry.substr(0, 10));
      // The compared length is the digits of n plus the six characters of " 0 obj", so 7 for
      // object 3 and 8 for object 12.
      EXPECT_EQ(text.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
  }
}

TEST_F(Images_To_Pdf_Test, ThePagesRenderAsThePicturesLookArabicTextIncluded) {
  // One pixel per point of the A4 page, so rendering at 72 dpi gives back a picture of the same
  // size that can be compared pixel by pixel.
  QImage arabic(595, 842, QImage::Format_RGB32);
  arabic.fill(Qt::white);
  {
    // The painter lives in its own scope so that it has finished before the image is copied into
    // the sources.
    QPainter painter(&arabic);
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(QRect(20, 100, 555, 200), Qt::AlignRight | Qt::TextWordWrap,
                     QString::fromUtf8("فاتورة نقدية رقم ١٢٣"));
  }
  const std::vector<QImage> sources = {banded(595, 842), arabic};
  std::vector<T_Picture> pictures;
  for (const QImage& image : sources) pictures.push_back(picture_of(image));
  const std::string file = dir_.file("render.pdf");
  ASSERT_EQ(Save_Images_To_PDF(0, 0, pictures, file), 0);
  run("pdftoppm -r 72 -png '" + file + "' '" + dir_.file("page") + "'");
  for (std::size_t i = 0; i < sources.size(); ++i) {
    QImage page(QString::fromStdString(dir_.file("page-" + std::to_string(i + 1) + ".png")));
    ASSERT_FALSE(page.isNull()) << i;
    ASSERT_EQ(page.size(), QSize(595, 842)) << i;
    // The pictures are stored as JPEG, which is lossy, so a small mean difference is allowed
    // instead of demanding equal pixels.
    EXPECT_LT(mean_difference(page, sources[i]), 4.0) << "page " << i + 1;
  }
  // The text is pixels: no text to extract.
  EXPECT_EQ(run("pdftotext '" + file + "' -"), std::string("\f\f"));
}

TEST_F(Images_To_Pdf_Test, AStreamPastSixteenMegabytesKeepsItsExactLength) {
  // Random pixels barely compress, so these 9,520,000 pixels stay above 16 MiB even as JPEG. The
  // fixed seed makes every run produce the same picture.
  QImage noise(3400, 2800, QImage::Format_RGB32);
  QRandomGenerator random(20261214);
  for (int row = 0; row < noise.height(); ++row) {
    auto* line = reinterpret_cast<quint32*>(noise.scanLine(row));
    for (int col = 0; col < noise.width(); ++col) line[col] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
  }
  const std::string file = dir_.file("noise.pdf");
  ASSERT_EQ(Save_Images_To_PDF(0, 0, {picture_of(noise)}, file), 0);
  expect_valid(file);
  const std::string text = file_text(file);
  std::smatch match;
  const std::regex length("/Name /Im0 /Length ([0-9]+) >> \nstream\n");
  ASSERT_TRUE(std::regex_search(text, match, length));
  const std::size_t declared = std::stoull(match[1].str());
  EXPECT_GT(declared, 16777216u);
  // The data starts right after "stream" and its newline. Jumping ahead by the declared length
  // must land exactly on the 11 characters around "endstream", so a length off by one byte fails.
  const std::size_t start = static_cast<std::size_t>(match.position(0) + match.length(0));
  EXPECT_EQ(text.compare(start + declared, 11, "\nendstream\n"), 0);
}

TEST_F(Images_To_Pdf_Test, AFailureLeavesTheTargetAsItWasAndIsLoggedOnce) {
  const std::string file = dir_.file("kept.pdf");
  { std::ofstream(file) << "an earlier file"; }
  // The recorder must exist before the call so that its entries include the failure.
  Err_Log_Recorder log;
  // The second picture is not an image.
  const int rc = Save_Images_To_PDF(0, 0, {picture_of(banded(50, 50)), T_Picture()}, file, "S1");
  EXPECT_EQ(rc, kErr_Cannot_Create_Doc);
  EXPECT_EQ(file_text(file), "an earlier file");
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_NE(log.entries[0].find("CAN NOT CREATE DOC."), std::string::npos);
  EXPECT_NE(log.entries[0].find(file), std::string::npos);
  EXPECT_NE(log.entries[0].find("page 2: Unsupported image format."), std::string::npos) << log.entries[0];
  // Nothing else is left in the folder (no half-written temporary file).
  int files = 0;
  // Each regular file adds 1, so the expected total of 1 is kept.pdf itself.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  // A folder that cannot be written.
  const std::string nowhere = dir_.file("kept.pdf/inside.pdf");
  EXPECT_EQ(Save_Images_To_PDF(0, 0, {picture_of(banded(50, 50))}, nowhere, "S1"), kErr_Cannot_Create_Doc);
  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  EXPECT_EQ(file_text(file), "an earlier file");
}

// The document used directly, as the text writer will: its own failures and
// page deletion (the document then keeps every page until it ends).
TEST_F(Images_To_Pdf_Test, TheDocumentRefusesBadCallsAndDeletesPages) {
  {
    tpdf_images document;
    ASSERT_EQ(document.BeginDoc(), 0);
    // BeginDoc accepts a document without a file name, and the missing name is reported only when
    // the document ends.
    EXPECT_EQ(document.EndDoc(), kErr_Cannot_Create_Doc);
    EXPECT_EQ(document.Last_Error(), "Invalid filename.");
    EXPECT_EQ(document.SetCurrentPageNumber(3), kErr_Cannot_Create_Doc);
    EXPECT_EQ(document.Last_Error(), "Invalid page number.");
    T_Pdf_Picture bitmap;
    bitmap.kind = T_Pdf_Picture::Kind::bitmap;
    bitmap.bytes = "xyz";
    EXPECT_EQ(document.AddImage(bitmap, icFlate, false, -1), kErr_Cannot_Create_Doc);
    EXPECT_EQ(document.Last_Error(), "Unsupported image format.");
    // A rejected picture must leave no entry in the image list.
    EXPECT_TRUE(document.XImages().empty());
  }
  tpdf_images document;
  document.FileName = dir_.file("deleted.pdf");
  // Pages count from 0 and BeginDoc already opens page 0, so the two AddPage calls make pages 1
  // and 2 and leave page 2 current.
  ASSERT_EQ(document.BeginDoc(), 0);
  ASSERT_EQ(document.AddPage(), 0);
  ASSERT_EQ(document.AddPage(), 0);
  EXPECT_EQ(document.CurrentPageNumber(), 2);
  EXPECT_EQ(document.DeletePage(5), kErr_Cannot_Create_Doc);
  EXPECT_EQ(document.Last_Error(), "Invalid page number");
  ASSERT_EQ(document.DeletePage(2), 0);
  EXPECT_EQ(document.CurrentPageNumber(), 1) << "the page before the deleted current one";
  EXPECT_EQ(document.PagesCount(), 2);
  // Red sits in the low byte of the colour value, so 0x0000FF is written as "1 0 0 RG".
  document.CurrentPage()->SetRGBColor(0x0000FF);
  document.CurrentPage()->MoveTo(10, 10);
  document.CurrentPage()->LineTo(100, 10);
  document.CurrentPage()->Stroke();
  EXPECT_EQ(document.CurrentPage()->PageContent().back(), "S");
  EXPECT_EQ(document.CurrentPage()->PageContent()[3], "1 0 0 RG");
  // Callers measure y from the top of the page while PDF measures it from the bottom: 842 - 10 =
  // 832.
  EXPECT_EQ(document.CurrentPage()->PageContent()[5], "10 832 m");
  // Parentheses and backslashes are special inside a PDF string, so the file must hold them
  // escaped while pdfinfo reads back the plain title.
  document.Title = "Sales (March) \\ report";
  ASSERT_EQ(document.EndDoc(), 0);
  expect_valid(document.FileName);
  EXPECT_EQ(pdfinfo_value(document.FileName, "Pages"), "2");
  EXPECT_EQ(pdfinfo_value(document.FileName, "Title"), "Sales (March) \\ report");
  // Renumbered past the deleted page's two objects: 1..7.
  const std::string text = file_text(document.FileName);
  // Three shared objects and two for each of the two remaining pages make 7, plus the free entry.
  EXPECT_NE(text.find("/Size 8\r\n"), std::string::npos);
  EXPECT_NE(text.find("(Sales \\(March\\) \\\\ report)"), std::string::npos);
}

}  // namespace
}  // namespace vdo
