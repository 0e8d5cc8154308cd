// Conversions between bitmaps, JPEG and PNG images, pictures and memory
// streams; saving bitmaps as PNG files; stacking bitmaps into one tall
// picture; drawing backgrounds; wrapping a caption to a width.
//
// Rules every routine keeps:
//   - a bitmap is a QImage; a JPEG or PNG image is its encoded bytes, made
//     and read by Qt's image readers and writers (libjpeg and zlib) with
//     their default settings;
//   - a stream's image kind is read from its first bytes
//     (`Get_Image_Stream_Type`): BMP, GIF, JPEG and PNG streams are each
//     decoded by their own decoder; a stream that names a kind and does not
//     decode gives kErr_Invalid_Data and leaves the bitmap empty;
//   - a picture saved to a stream is written in a kind that decodes again:
//     bitmaps and JPEG images as "JPG", PNG images (and GIF images, which
//     Qt cannot write) as "PNG", icons as "ICO";
//   - the caller owns every new object returned.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/paint/painting.h"
#include "core/status.h"
#include "core/types.h"

class QPainter;

namespace vdo {

class T_Picture;
class T_Stream;

// A JPEG image: its encoded bytes.
struct T_Jpeg_Image {
  QByteArray data;
  bool empty() const { return data.isEmpty(); }
};

// A PNG image: its encoded bytes.
struct T_Png_Image {
  QByteArray data;
  bool empty() const { return data.isEmpty(); }
};

// ---- Bitmaps and encoded images

// The image takes the bitmap, encoded; an empty bitmap gives an empty image.
void Bitmap_To_Jpeg(const QImage& bitmap, T_Jpeg_Image& jpeg);
// The same at a compression quality of 0 (smallest) to 100 (best).
void Bitmap_To_Jpeg(const QImage& bitmap, T_Jpeg_Image& jpeg, int quality);
void Bitmap_To_Png(const QImage& bitmap, T_Png_Image& png);
// The bitmap takes the decoded image: 0, or kErr_Invalid_Data with
// the bitmap emptied when it does not decode.
int Jpeg_To_Bitmap(const T_Jpeg_Image& jpeg, QImage& bitmap);
int Png_To_Bitmap(const T_Png_Image& png, QImage& bitmap);
std::unique_ptr<T_Jpeg_Image> New_Jpeg_From_Bitmap(const QImage& bitmap);
// A new bitmap holding the image; null when it does not decode.
std::unique_ptr<QImage> New_Bitmap_From_Jpeg(const T_Jpeg_Image& jpeg);
std::unique_ptr<QImage> New_Bitmap_From_Png(const T_Png_Image& png);
// The file decoded into the bitmap: 0, kErr_No_File when it is missing,
// kErr_Invalid_Data when it does not decode.
int Load_Jpeg_File_To_Bitmap(const std::string& file_name, QImage& bitmap);
int Load_Png_File_To_Bitmap(const std::string& file_name, QImage& bitmap);

// ---- PNG files

// The name of a saved page: the name without its extension, "_" and the
// page when the page is 0 or more, then ".PNG".
std::string Png_Page_File_Name(const std::string& name, int page);
// Writes the image to `Png_Page_File_Name(name, page)` and returns that
// name (also when the file could not be written).
std::string Save_Png_File(const T_Png_Image& png, const std::string& name, int page);
std::string Save_Bitmap_As_Png(const QImage& bitmap, const std::string& name, int page);
inline std::string Save_Bitmap_Png_File(const QImage& bitmap, const std::string& name, int page) {
  return Save_Bitmap_As_Png(bitmap, name, page);
}
// Each bitmap in order as name_0.PNG, name_1.PNG, ...
void Save_Bitmaps_As_Png(const std::string& name, const std::vector<QImage>& bitmaps);
// The bitmaps one below the other in list order: the target is as wide as
// the widest and as high as all together; a narrower bitmap is stretched to
// the full width.
void Stack_Bitmaps(const std::vector<QImage>& bitmaps, QImage& target);

// ---- Streams and pictures

// The stream is emptied; a bitmap that is not empty is stored as BMP with
// the extension "BMP".
void Bitmap_To_Stream(const QImage& bitmap, T_Stream& stream);
std::unique_ptr<T_Stream> Bitmap_To_New_Stream(const QImage& bitmap);
// The image in the stream, its kind read from its first bytes, into the
// bitmap. An empty stream changes nothing; a stream that is no image is
// ignored (a diagnostic). 0, or kErr_Invalid_Data (bitmap emptied).
int Stream_To_Bitmap(T_Stream& stream, QImage& bitmap);
// The same with the kind the stream's own type names (so an "ICO" stream
// loads as an icon).
int Stream_Load_Bitmap(T_Stream& stream, QImage& bitmap);
// A new bitmap of the stream (its own type); null when it does not decode.
std::unique_ptr<QImage> Stream_To_New_Bitmap(T_Stream& stream);
// The picture's image becomes the stream's (`Stream_To_Bitmap`) and its
// kind stBmp; the status of the decoding.
int Stream_To_Picture(T_Stream& stream, T_Picture& picture);
std::unique_ptr<T_Picture> Stream_To_New_Picture(T_Stream& stream);

// An icon of the bitmap: the colour of its bottom-left pixel becomes
// transparent.
QImage Bitmap_To_Icon(const QImage& bitmap);

// ---- Drawing and text

// Nothing without a bitmap or for an empty one. Stretch "1": the bitmap is
// drawn stretched over the rectangle; otherwise it is tiled from the
// rectangle's top left, rows stepping by its height while a row's top is
// not below the bottom, columns by its width while a column's left is not
// beyond the right (the tiles are not clipped to the rectangle).
void Draw_Background_Bitmap(const TRect& rect, QPainter& canvas, const QImage* bitmap, T_Logic stretch);
// The graphic drawn stretched over `a` on a bitmap of a's width + 1 and
// height + 1; part `c` of that bitmap goes to part `b` of the canvas.
void Draw_Graphic_Part(const TRect& a, const TRect& b, const TRect& c, QPainter& canvas, const QImage& graphic);
// The picture stretched over `stretch`; the part of it under `source` goes
// to `target` of the canvas (the see-through look of grids over a screen's
// background).
inline void Draw_Stretched_Background_Part(const TRect& stretch, const TRect& target, const TRect& source,
                                           QPainter& canvas, const QImage& picture) {
  Draw_Graphic_Part(stretch, target, source, canvas, picture);
}
// The text as it is when it and a blank fit in width - 5 in the canvas's
// font; otherwise rebuilt word by word ("word "), CR LF added before a word
// whenever the running line grows past width - 5.
std::string Wrap_Text_To_Width(QPainter& canvas, const std::string& text, int width);

}  // namespace vdo
