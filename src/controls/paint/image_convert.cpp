// Conversions between bitmaps, encoded images, pictures and streams, PNG
// files, stacking, background drawing and caption wrapping.
#include "controls/paint/image_convert.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "controls/base/qt_text.h"
#include "controls/paint/pictures.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/stream.h"
#include "session/files.h"

namespace vdo {

namespace {

// The bitmap encoded in the Qt format; empty for an empty bitmap or when the
// writer fails.
QByteArray encode(const QImage& bitmap, const char* format, int quality = -1) {
  QByteArray bytes;
  if (bitmap.isNull()) return bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save may leave part of an image in the buffer. Clearing it means callers get either a
  // complete image or no bytes, so an empty result is the one sign of failure.
  if (!bitmap.save(&buffer, format, quality)) bytes.clear();
  return bytes;
}

// Decodes the bytes in the Qt format (any readable format without one) into
// the bitmap: 0, or kErr_Invalid_Data with the bitmap emptied.
int decode(const QByteArray& bytes, const char* format, QImage& bitmap) {
  // The image is decoded into a local first, and the caller's bitmap is then either replaced by
  // the result or emptied. It never keeps its old picture after a failure.
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes, format)) {
    bitmap = QImage();
    return kErr_Invalid_Data;
  }
  bitmap = image;
  return 0;
}

// The Qt reader of an image kind; null for a kind that is no image.
const char* reader_of(t_stream_Type type) {
  switch (type) {
    case stBmp: return "BMP";
    case stGif: return "GIF";
    case stjpg: return "JPG";
    case stPng: return "PNG";
    case stico: return "ICO";
    default: return nullptr;
  }
}

// The stream's whole content, decoded as the kind.
int decode_stream(T_Stream& stream, t_stream_Type type, QImage& bitmap) {
  stream.SetPosition(0);
  // Returning 0 does not prove that a picture was loaded: an empty stream and a kind without a
  // reader both end this way, with the bitmap left as it came in.
  if (stream.Size() == 0) return 0;
  const char* reader = reader_of(type);
  if (reader == nullptr) {
    Debug_Message("stream type is not image");
    return 0;
  }
  const std::string& content = stream.Bytes();
  return decode(QByteArray(content.data(), static_cast<qsizetype>(content.size())), reader, bitmap);
}

// Replaces the stream's content and rewinds it, so that the next reader starts at the first byte.
// The extension comes from the caller and is not checked against the bytes, so it has to name the
// format they were encoded in.
void write_bytes(T_Stream& stream, const QByteArray& bytes, const std::string& ext) {
  stream.Clear();
  stream.Write(bytes.constData(), bytes.size());
  stream.SetPosition(0);
  stream.Setfile_ext(ext);
}

// The path is first matched without regard to case. A file that exists but cannot be opened also
// gives kErr_No_File. With that status the bitmap is unchanged, whereas a failed decoding empties
// it.
int load_file(const std::string& file_name, const char* format, QImage& bitmap) {
  const std::string path = Find_Path_No_Case(file_name);
  if (File_Is_Exist(path) != kLogicTrue) return kErr_No_File;
  QFile file(To_QString(path));
  if (!file.open(QIODevice::ReadOnly)) return kErr_No_File;
  return decode(file.readAll(), format, bitmap);
}

}  // namespace

// ---- Bitmaps and encoded images

void Bitmap_To_Jpeg(const QImage& bitmap, T_Jpeg_Image& jpeg) { jpeg.data = encode(bitmap, "JPG"); }
void Bitmap_To_Jpeg(const QImage& bitmap, T_Jpeg_Image& jpeg, int quality) {
  jpeg.data = encode(bitmap, "JPG", quality);
}
void Bitmap_To_Png(const QImage& bitmap, T_Png_Image& png) { png.data = encode(bitmap, "PNG"); }
int Jpeg_To_Bitmap(const T_Jpeg_Image& jpeg, QImage& bitmap) { return decode(jpeg.data, "JPG", bitmap); }
int Png_To_Bitmap(const T_Png_Image& png, QImage& bitmap) { return decode(png.data, "PNG", bitmap); }

// The result is never null. When the bitmap is empty or cannot be encoded, the new image holds no
// bytes, so test it with empty().
std::unique_ptr<T_Jpeg_Image> New_Jpeg_From_Bitmap(const QImage& bitmap) {
  auto jpeg = std::make_unique<T_Jpeg_Image>();
  Bitmap_To_Jpeg(bitmap, *jpeg);
  return jpeg;
}

std::unique_ptr<QImage> New_Bitmap_From_Jpeg(const T_Jpeg_Image& jpeg) {
  auto bitmap = std::make_unique<QImage>();
  if (Jpeg_To_Bitmap(jpeg, *bitmap) != 0) return nullptr;
  return bitmap;
}

std::unique_ptr<QImage> New_Bitmap_From_Png(const T_Png_Image& png) {
  auto bitmap = std::make_unique<QImage>();
  if (Png_To_Bitmap(png, *bitmap) != 0) return nullptr;
  return bitmap;
}

int Load_Jpeg_File_To_Bitmap(const std::string& file_name, QImage& bitmap) {
  return load_file(file_name, "JPG", bitmap);
}

int Load_Png_File_To_Bitmap(const std::string& file_name, QImage& bitmap) {
  return load_file(file_name, "PNG", bitmap);
}

// ---- PNG files

std::string Png_Page_File_Name(const std::string& name, int page) {
  std::string file = Remove_File_Ext(name);
  // "scan.bmp" with page 3 becomes "scan_3.PNG"; with page -1 it becomes "scan.PNG". Page 0 is a
  // real page and gives "scan_0.PNG".
  if (page >= 0) file += "_" + std::to_string(page);
  return file + ".PNG";
}

std::string Save_Png_File(const T_Png_Image& png, const std::string& name, int page) {
  const std::string file_name = Png_Page_File_Name(name, page);
  QFile file(To_QString(file_name));
  // An existing file of that name is replaced. The file is closed when the local QFile goes out of
  // scope at the return.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(png.data);
  return file_name;
}

std::string Save_Bitmap_As_Png(const QImage& bitmap, const std::string& name, int page) {
  T_Png_Image png;
  Bitmap_To_Png(bitmap, png);
  return Save_Png_File(png, name, page);
}

void Save_Bitmaps_As_Png(const std::string& name, const std::vector<QImage>& bitmaps) {
  // The page is the position in the list, so an empty bitmap still uses up its number and the
  // later names do not move.
  for (std::size_t i = 0; i < bitmaps.size(); ++i) Save_Bitmap_As_Png(bitmaps[i], name, static_cast<int>(i));
}

void Stack_Bitmaps(const std::vector<QImage>& bitmaps, QImage& target) {
  int width = 0;
  int height = 0;
  // The first pass only measures, because the target must have its final size before anything is
  // drawn. Bitmaps of 100 x 40 and 60 x 20 give a target of 100 x 60; the second is then drawn at
  // row 40, widened to 100 but still 20 high.
  for (const QImage& bitmap : bitmaps) {
    width = std::max(width, bitmap.width());
    height += bitmap.height();
  }
  target = QImage(width, height, QImage::Format_RGB32);
  // An empty list, or one of empty bitmaps only, gives a size of 0 x 0 and so a null image, on
  // which no painter can work. The target stays null.
  if (target.isNull()) return;
  // A new QImage has undefined pixels, so it is filled before drawing. White also shows through
  // where a bitmap is transparent.
  target.fill(Qt::white);
  QPainter painter(&target);
  int offset = 0;
  for (const QImage& bitmap : bitmaps) {
    if (bitmap.height() > 0) painter.drawImage(QRect(0, offset, width, bitmap.height()), bitmap);
    offset += bitmap.height();
  }
}

// ---- Streams and pictures

void Bitmap_To_Stream(const QImage& bitmap, T_Stream& stream) {
  // The stream is cleared before the test, so that an empty bitmap does not leave the previous
  // image behind.
  stream.Clear();
  if (bitmap.isNull()) return;
  write_bytes(stream, encode(bitmap, "BMP"), "BMP");
}

std::unique_ptr<T_Stream> Bitmap_To_New_Stream(const QImage& bitmap) {
  auto stream = std::make_unique<T_Stream>();
  Bitmap_To_Stream(bitmap, *stream);
  return stream;
}

int Stream_To_Bitmap(T_Stream& stream, QImage& bitmap) {
  // Rewound so that the kind is recognised from the first bytes, wherever an earlier reader
  // stopped. `decode_stream` rewinds and tests for emptiness again because `Stream_Load_Bitmap`
  // enters it directly.
  stream.SetPosition(0);
  if (stream.Size() == 0) return 0;
  const t_stream_Type type = Get_Image_Stream_Type(stream);
  return decode_stream(stream, type, bitmap);
}

int Stream_Load_Bitmap(T_Stream& stream, QImage& bitmap) { return decode_stream(stream, stream.stream_Type(), bitmap); }

std::unique_ptr<QImage> Stream_To_New_Bitmap(T_Stream& stream) {
  auto bitmap = std::make_unique<QImage>();
  // An empty stream or one of another kind counts as success here, so the pointer can be set while
  // the bitmap it holds is null. Callers need to test both.
  if (Stream_Load_Bitmap(stream, *bitmap) != 0) return nullptr;
  return bitmap;
}

int Stream_To_Picture(T_Stream& stream, T_Picture& picture) {
  // Starts from the picture's present image, because `Stream_To_Bitmap` leaves the bitmap alone
  // for an empty stream or one that is no image; the same image is then put back. After a failed
  // decoding the emptied bitmap is stored instead. The kind becomes stBmp in every case.
  QImage bitmap = picture.Graphic();
  const int rc = Stream_To_Bitmap(stream, bitmap);
  picture.SetGraphic(bitmap);
  picture.SetImage_Type(stBmp);
  return rc;
}

std::unique_ptr<T_Picture> Stream_To_New_Picture(T_Stream& stream) {
  auto picture = std::make_unique<T_Picture>();
  // The status is dropped, so the caller always gets a picture, possibly one without an image.
  Stream_To_Picture(stream, *picture);
  return picture;
}

void T_Picture::Save_To_Stream(T_Stream& stream) const {
  stream.Clear();
  if (F_Graphic.isNull()) return;
  switch (F_Image_Type) {
    case stAny:
    case stBmp:
    case stjpg:
      write_bytes(stream, encode(F_Graphic, "JPG"), "JPG");
      break;
    case stGif:
    case stPng:
      write_bytes(stream, encode(F_Graphic, "PNG"), "PNG");
      break;
    case stico:
      write_bytes(stream, encode(F_Graphic, "ICO"), "ICO");
      break;
    // A kind without a writer here leaves the stream empty, as it was cleared at the start.
    default:
      break;
  }
}

std::unique_ptr<T_Stream> T_Picture::To_Stream() const {
  auto stream = std::make_unique<T_Stream>();
  Save_To_Stream(*stream);
  return stream;
}

QImage Bitmap_To_Icon(const QImage& bitmap) {
  if (bitmap.isNull()) return QImage();
  // This format holds each pixel as one 32-bit QRgb, which the cast of the scan line below relies
  // on.
  QImage icon = bitmap.convertToFormat(QImage::Format_ARGB32);
  // The colour is read before the loop, since the loop overwrites this very pixel. In a 32 x 32
  // bitmap it is the pixel at 0, 31. Every pixel of exactly this value is cleared, also inside the
  // picture; a slightly different shade stays.
  const QRgb transparent = icon.pixel(0, icon.height() - 1);
  for (int y = 0; y < icon.height(); ++y) {
    // scanLine detaches the image from shared data, so the caller's bitmap is untouched even if it
    // already had this format.
    auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < icon.width(); ++x)
      if (line[x] == transparent) line[x] = qRgba(0, 0, 0, 0);
  }
  return icon;
}

// ---- Drawing and text

void Draw_Background_Bitmap(const TRect& rect, QPainter& canvas, const QImage* bitmap, T_Logic stretch) {
  if (bitmap == nullptr || bitmap->isNull()) return;
  if (stretch == kLogicTrue) {
    canvas.drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), *bitmap);
    return;
  }
  // A bitmap without size would never advance the tiling.
  if (bitmap->width() <= 0 || bitmap->height() <= 0) return;
  // Both limits are inclusive. With Left 0, Right 100 and a bitmap 50 wide, the columns start at
  // 0, 50 and 100, the last one at the right edge itself.
  for (int top = rect.Top; top <= rect.Bottom; top += bitmap->height())
    for (int left = rect.Left; left <= rect.Right; left += bitmap->width()) canvas.drawImage(left, top, *bitmap);
}

void Draw_Graphic_Part(const TRect& a, const TRect& b, const TRect& c, QPainter& canvas, const QImage& graphic) {
  if (a.Width() + 1 <= 0 || a.Height() + 1 <= 0) return;
  // The graphic covers only a's width and height, so the extra last column and row stay
  // transparent and leave the canvas visible there.
  QImage part(a.Width() + 1, a.Height() + 1, QImage::Format_ARGB32_Premultiplied);
  part.fill(Qt::transparent);
  {
    // The block ends this painter before the part is used as the source of the next drawing.
    QPainter painter(&part);
    painter.drawImage(QRect(0, 0, a.Width(), a.Height()), graphic);
  }
  // `c` counts from the top left of the part, not of the canvas. When `b` and `c` differ in size,
  // the piece is scaled.
  canvas.drawImage(QRect(b.Left, b.Top, b.Width(), b.Height()), part, QRect(c.Left, c.Top, c.Width(), c.Height()));
}

std::string Wrap_Text_To_Width(QPainter& canvas, const std::string& text, int width) {
  const QFontMetrics metrics = canvas.fontMetrics();
  auto width_of = [&](const std::string& t) { return metrics.horizontalAdvance(To_QString(t)); };
  if (width_of(text + " ") <= width - 5) return text;
  std::string result;
  std::string line;
  // Empty pieces are skipped, so a run of blanks in the text shrinks to one. Each word is written
  // back with a blank after it, so rebuilt text ends in a blank, unlike text returned unchanged
  // above.
  for (const QString& word : To_QString(text).split(' ', Qt::SkipEmptyParts)) {
    const std::string w = From_QString(word);
    line += " " + w;
    if (width_of(line) > width - 5) {
      result += "\r\n";
      line.clear();
    }
    result += w + " ";
  }
  return result;
}

}  // namespace vdo
