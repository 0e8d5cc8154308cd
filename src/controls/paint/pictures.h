// A picture that remembers what kind of image it holds (icon, bitmap, GIF,
// JPEG, PNG, or a document kind), so that it is saved and shown as what it
// was loaded from.
#pragma once

#include <QImage>
#include <memory>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class T_Stream;

class T_Picture {
 public:
  // An empty picture of kind stAny.
  T_Picture() = default;

  const QImage& Graphic() const { return F_Graphic; }
  void SetGraphic(const QImage& image) { F_Graphic = image; }
  t_stream_Type Image_Type() const { return F_Image_Type; }
  void SetImage_Type(t_stream_Type type) { F_Image_Type = type; }

  // "1" when the picture holds no image or an image without pixels.
  T_Logic empty() const { return F_Graphic.isNull() ? kLogicTrue : kLogicFalse; }
  // Takes over the other picture's image and its kind.
  void Assign(const T_Picture& source) { *this = source; }
  // Takes over an image; the kind stays.
  void Assign(const QImage& source) { F_Graphic = source; }

  // The stream is emptied and takes the picture in a kind that decodes
  // again (controls/paint/image_convert.h); nothing more without an image.
  void Save_To_Stream(T_Stream& stream) const;
  std::unique_ptr<T_Stream> To_Stream() const;

 private:
  QImage F_Graphic;
  t_stream_Type F_Image_Type = stAny;
};

}  // namespace vdo
