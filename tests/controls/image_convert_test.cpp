// Pictures through streams and files: the kind read from the first bytes
// of each image format (checked against the system's `file`), every kind
// decoding, a broken JPEG refused, PNG and JPEG files written here opened
// by Python's imaging library, stacking bitmaps and wrapping captions.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>

#include "controls/paint/image_convert.h"
#include "controls/paint/pictures.h"
#include "core/stream.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

// A 3 x 2 GIF made by Python's imaging library: pixel (0, 0) blue, the rest red.
const unsigned char kGif3x2[] = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x03, 0x00, 0x02, 0x00, 0x81, 0x00,
                                 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x08,
                                 0x07, 0x00, 0x03, 0x00, 0x18, 0x38, 0x30, 0x20, 0x00, 0x3b};

// A new QImage holds uninitialised pixels, so the fill is required. Format_RGB32 has no
// transparency, which lets the tests compare pixels directly with Qt's global colours.
QImage solid(int width, int height, Qt::GlobalColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Binary mode keeps the image bytes from newline translation. The stream is closed when the
// function returns, so the file is complete before another program opens it.
void write_file(const std::string& path, const QByteArray& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.constData(), bytes.size());
}

// Clearing first matters because a test may fill the same stream several times, and bytes of a
// longer earlier case must not trail the new ones.
void fill_stream(T_Stream& stream, const QByteArray& bytes) {
  stream.Clear();
  stream.Write(bytes.constData(), bytes.size());
}

// The output of a program, or "" when it cannot run.
std::string run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // The wait returns false both when the program cannot start and when it runs past 60 seconds.
  // The exit code is not looked at, and only standard output is returned, with outer whitespace
  // trimmed but inner line breaks kept.
  if (!process.waitForFinished(60000)) return "";
  return process.readAllStandardOutput().trimmed().toStdString();
}

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  // The buffer writes straight into the array through this pointer, so the array must be declared
  // first and outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST(Image_Streams, Each_Kind_Is_Recognised_And_Decodes) {
  Temp_Dir dir("vdo_image_streams");
  ASSERT_TRUE(dir.ok());
  // Width and height differ, so a decoder that swapped them would fail the size check.
  const QImage picture = solid(7, 5, Qt::red);
  struct Case {
    const char* name;
    QByteArray bytes;
    t_stream_Type kind;
    const char* file_says;  // the start of `file -b`
    int width;
    int height;
  };
  // Qt reads GIF but does not write it, so that case uses the fixed bytes and has its own size, 3
  // x 2.
  const Case cases[] = {
      {"bmp", encoded(picture, "BMP"), stBmp, "PC bitmap", 7, 5},
      {"gif", QByteArray(reinterpret_cast<const char*>(kGif3x2), sizeof kGif3x2), stGif, "GIF image data", 3, 2},
      {"jpg", encoded(picture, "JPG"), stjpg, "JPEG image data", 7, 5},
      {"png", encoded(picture, "PNG"), stPng, "PNG image data", 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string("image.") + c.name);
    write_file(path, c.bytes);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Empty output gives npos and fails the case.
    EXPECT_EQ(run("file", {"-b", QString::fromStdString(path)}).rfind(c.file_says, 0), 0u);
    T_Stream stream;
    fill_stream(stream, c.bytes);
    // The kind is read from the same stream that is decoded next without a refill, so recognising
    // it must leave the content decodable.
    EXPECT_EQ(Get_Image_Stream_Type(stream), c.kind);
    QImage bitmap;
    EXPECT_EQ(Stream_To_Bitmap(stream, bitmap), 0);
    EXPECT_EQ(bitmap.size(), QSize(c.width, c.height));
  }
}

TEST(Image_Streams, Broken_Or_Foreign_Content) {
  T_Stream stream;
  // A JPEG start, then nothing of a JPEG.
  fill_stream(stream, QByteArray::fromHex("FFD8FFE0") + "this is not the rest of a JPEG");
  // Starting with a real bitmap shows that a failed decode empties the target rather than leaving
  // the old picture in it.
  QImage bitmap = solid(2, 2, Qt::red);
  EXPECT_EQ(Stream_To_Bitmap(stream, bitmap), kErr_Invalid_Data);
  EXPECT_TRUE(bitmap.isNull());
  // Text is no image: ignored, the bitmap unchanged.
  fill_stream(stream, QByteArray("plain text, not a picture"));
  // The failed JPEG emptied the bitmap, so it is filled again to show that foreign content leaves
  // it alone.
  bitmap = solid(2, 2, Qt::red);
  EXPECT_EQ(Stream_To_Bitmap(stream, bitmap), 0);
  EXPECT_EQ(bitmap.size(), QSize(2, 2));
  // An empty stream changes nothing.
  T_Stream empty;
  EXPECT_EQ(Stream_To_Bitmap(empty, bitmap), 0);
  EXPECT_EQ(bitmap.size(), QSize(2, 2));
}

TEST(Image_Streams, A_Saved_Picture_Shows_Again) {
  // Each kind is written in a form that decodes again, with its extension.
  struct Case {
    t_stream_Type kind;
    const char* ext;
  };
  // The written form need not match the kind: a BMP kind is stored as JPG and a GIF kind as PNG.
  for (const Case& c : {Case{stBmp, "JPG"}, Case{stjpg, "JPG"}, Case{stPng, "PNG"}, Case{stGif, "PNG"},
                        Case{stico, "ICO"}}) {
    SCOPED_TRACE(c.ext);
    T_Picture picture;
    picture.SetGraphic(solid(16, 12, Qt::blue));
    picture.SetImage_Type(c.kind);
    const std::unique_ptr<T_Stream> stream = picture.To_Stream();
    EXPECT_EQ(stream->file_ext(), c.ext);
    ASSERT_GT(stream->Size(), 0);
    QImage bitmap;
    EXPECT_EQ(Stream_Load_Bitmap(*stream, bitmap), 0);
    EXPECT_EQ(bitmap.size(), QSize(16, 12));
  }
  // A picture without image leaves the stream empty.
  T_Stream stream;
  // Old content goes in first, so a size of 0 proves that saving cleared the stream.
  fill_stream(stream, "old");
  T_Picture().Save_To_Stream(stream);
  EXPECT_EQ(stream.Size(), 0);
  // A bitmap stored as BMP comes back through a picture.
  const std::unique_ptr<T_Stream> bmp = Bitmap_To_New_Stream(solid(9, 4, Qt::green));
  EXPECT_EQ(bmp->file_ext(), "BMP");
  const std::unique_ptr<T_Picture> back = Stream_To_New_Picture(*bmp);
  EXPECT_EQ(back->Image_Type(), stBmp);
  EXPECT_EQ(back->Graphic().size(), QSize(9, 4));
}

TEST(Image_Files, Png_And_Jpeg_Written_Here_Open_In_Python) {
  Temp_Dir dir("vdo_image_pil");
  ASSERT_TRUE(dir.ok());
  // Page number -1 adds no suffix, and the given extension is replaced: page.PDF becomes page.PNG.
  const std::string png = Save_Bitmap_As_Png(solid(31, 17, Qt::red), dir.file("page.PDF"), -1);
  EXPECT_EQ(png, dir.file("page.PNG"));
  T_Jpeg_Image jpeg;
  Bitmap_To_Jpeg(solid(23, 11, Qt::blue), jpeg);
  write_file(dir.file("photo.jpg"), jpeg.data);
  // The load call makes Python decode the pixels, not just the header. A missing interpreter or
  // library leaves the output empty, so the comparison fails.
  const std::string sizes =
      run("/usr/bin/python3", {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "for f in sys.argv[1:]:\n  i = Image.open(f); i.load(); print(i.format, *i.size)",
                               QString::fromStdString(png), QString::fromStdString(dir.file("photo.jpg"))});
  EXPECT_EQ(sizes, "PNG 31 17\nJPEG 23 11");
}

TEST(Image_Files, Png_Page_Names) {
  Temp_Dir dir("vdo_png_pages");
  ASSERT_TRUE(dir.ok());
  T_Png_Image png;
  Bitmap_To_Png(solid(4, 4, Qt::red), png);
  EXPECT_EQ(Save_Png_File(png, dir.file("REP1.PDF"), 3), dir.file("REP1_3.PNG"));
  EXPECT_EQ(Save_Png_File(png, dir.file("REP1.PDF"), -1), dir.file("REP1.PNG"));
  // Pages are numbered from 0 and the base name needs no extension: BOOK gives BOOK_0.PNG and
  // BOOK_1.PNG.
  Save_Bitmaps_As_Png(dir.file("BOOK"), {solid(2, 2, Qt::red), solid(3, 3, Qt::blue)});
  for (const char* name : {"REP1_3.PNG", "REP1.PNG", "BOOK_0.PNG", "BOOK_1.PNG"})
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file(name))).isNull()) << name;
}

TEST(Image_Drawing, Stack_Bitmaps_Stretches_The_Narrower) {
  QImage target;
  // Only the width is stretched: 80 x 30 becomes 100 x 30, so the total height is 50 + 30 = 80.
  Stack_Bitmaps({solid(100, 50, Qt::red), solid(80, 30, Qt::blue)}, target);
  EXPECT_EQ(target.size(), QSize(100, 80));
  EXPECT_EQ(QColor(target.pixel(99, 49)), QColor(Qt::red));
  EXPECT_EQ(QColor(target.pixel(0, 50)), QColor(Qt::blue));
  // Column 99 lies beyond the second bitmap's own 80 columns, so it is blue only if that bitmap
  // was widened.
  EXPECT_EQ(QColor(target.pixel(99, 79)), QColor(Qt::blue));
}

TEST(Image_Drawing, Background_Tiles_Or_Stretches) {
  QImage canvas = solid(10, 10, Qt::white);
  QImage tile = solid(4, 4, Qt::black);
  tile.setPixel(0, 0, qRgb(255, 0, 0));
  {
    // The painter lives in its own block so that it has finished with the canvas before the pixels
    // are read.
    QPainter painter(&canvas);
    Draw_Background_Bitmap(TRect{0, 0, 9, 9}, painter, &tile, kLogicFalse);
  }
  // The tile's red corner repeats every four pixels.
  for (int at : {0, 4, 8}) EXPECT_EQ(QColor(canvas.pixel(at, at)), QColor(Qt::red)) << at;
  // 9 is 2 x 4 + 1, so this is the tile's pixel (1, 1), which is black.
  EXPECT_EQ(QColor(canvas.pixel(9, 9)), QColor(Qt::black));
  QImage stretched = solid(8, 8, Qt::white);
  {
    QPainter painter(&stretched);
    Draw_Background_Bitmap(TRect{0, 0, 8, 8}, painter, &tile, kLogicTrue);
  }
  // Stretching 4 x 4 to 8 x 8 doubles each pixel, so the red corner covers (0, 0) to (1, 1).
  EXPECT_EQ(QColor(stretched.pixel(1, 1)), QColor(Qt::red));
  EXPECT_EQ(QColor(stretched.pixel(7, 7)), QColor(Qt::black));
}

TEST(Image_Drawing, Wrap_Text_To_Width) {
  // Nothing is drawn here; the canvas only gives the painter a font to measure with, so its size
  // does not limit the wrapping.
  QImage canvas(10, 10, QImage::Format_RGB32);
  QPainter painter(&canvas);
  EXPECT_EQ(Wrap_Text_To_Width(painter, "Short", 500), "Short");
  // The limit is measured with the painter's own font, so the test holds whatever font is
  // installed. Two words fit with 5 pixels to spare, while all four need a break.
  const int word = painter.fontMetrics().horizontalAdvance(" alpha beta");
  const std::string wrapped = Wrap_Text_To_Width(painter, "alpha beta gamma delta", word + 5);
  EXPECT_NE(wrapped.find("\r\n"), std::string::npos);
  EXPECT_EQ(wrapped.rfind("alpha ", 0), 0u);
}

}  // namespace
}  // namespace vdo
