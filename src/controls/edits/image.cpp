// The picture control: loading, drawing, and the viewer on a double click.
#include "controls/edits/image.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/image_files.h"
#include "controls/services/process.h"
#include "core/globals.h"
#include "session/files.h"

namespace vdo {

namespace {

// Draws a picture held in `F_Picture` and keeps it in step with its source and layout settings. A
// setter stores its value, then either runs `Load`, which fills the picture from a file or
// resource, or only asks for a repaint. `paintEvent` chooses how to draw from the picture's kind,
// not from where it came. `F_Loaded` links the two: painting may trigger a first load of an empty
// bitmap picture, and the flag keeps that from repeating.
constexpr int kBorder_Width = 2;

}  // namespace

O_Image::O_Image(QWidget* parent) : O_Control(parent) {
  Init_Ctrl_Type();
  resize(105, 105);
}

O_Image::~O_Image() = default;

const O_Published& O_Image::Class_Published() {
  static const O_Published table = [] {
    using C = O_Image;
    O_Published t(&O_Control::Class_Published());
    t.Enumeration("PictureType", &C::SetPictureType);
    t.Text("FileName", &C::SetFileName);
    t.Text("ResID", &C::SetResID);
    t.Boolean("Stretch", &C::SetStretch);
    t.Boolean("Center", &C::SetCenter);
    t.Boolean("FlippedHorizontally", &C::SetFlippedHorizontally);
    t.Boolean("FlippedVertically", &C::SetFlippedVertically);
    t.Boolean("is_ellipse", &C::Setis_ellipse);
    t.Event("OnClick", &C::SetOnClick);
    return t;
  }();
  return table;
}

// ---- The picture

void O_Image::SetPicture(const T_Picture& picture) {
  F_Picture.Assign(picture);
  Picture_Changed();
}

void O_Image::Picture_Changed() {
  if (F_Picture.empty() == kLogicTrue) Clear_Area();
  update();
}

// ---- Properties

void O_Image::SetPictureType(TImageType type) {
  // The type starts as imRes, so setting imRes on a new control returns here and the resource is
  // loaded once `SetResID` gets a name.
  if (type == F_Type || type == imNone) return;
  F_Type = type;
  Load();
}

void O_Image::SetFileName(const std::string& name) {
  if (name == F_FileName) return;
  F_FileName = name;
  // With another type the name is only stored; a later switch to imFile loads it, so the two
  // properties may arrive in either order.
  if (F_Type == imFile) Load();
}

void O_Image::SetResID(const std::string& id) {
  if (id == F_ResID) return;
  F_ResID = id;
  if (F_Type == imRes) Load();
}

void O_Image::SetStretch(bool stretch) {
  if (stretch == F_Stretch) return;
  Clear_Area();
  F_Stretch = stretch;
  update();
}

void O_Image::SetCenter(bool center) {
  if (center == F_Center) return;
  F_Center = center;
  // Centring has no effect on a stretched picture, so no repaint is needed then.
  if (!F_Stretch) update();
}

void O_Image::SetFlippedHorizontally(bool flipped) {
  if (flipped == F_FlippedHorizontally) return;
  F_FlippedHorizontally = flipped;
  update();
}

void O_Image::SetFlippedVertically(bool flipped) {
  if (flipped == F_FlippedVertically) return;
  F_FlippedVertically = flipped;
  update();
}

// ---- Operations

void O_Image::Clear() {
  // `F_Loaded` is left alone, so a picture that was loaded once stays empty at the next paint
  // instead of being loaded again.
  F_Picture.SetGraphic(QImage());
  Clear_Area();
}

// The background is the control's colour (its palette), painted before
// the picture; a repaint shows it where the picture was.
void O_Image::Clear_Area() { update(); }

void O_Image::Load() {
  QImage bitmap;
  switch (F_Type) {
    case imFile: {
      // Only a leading "/" makes a name absolute; "pics/a.bmp" is looked up under the program
      // folder, without regard to case.
      const bool absolute = !F_FileName.empty() && F_FileName[0] == '/';
      const std::string path = Find_Path_No_Case(absolute ? F_FileName : Join_Path(Exe_Folder(), F_FileName));
      if (File_Is_Exist(path) == kLogicTrue) bitmap.load(To_QString(path));
      break;
    }
    case imRes:
      if (!F_ResID.empty()) Load_Bitmap_Resource(F_ResID, bitmap);
      break;
    case imNone:
    case imDBase:
      break;
  }
  // A failed load leaves `bitmap` null, and this still replaces the old image, so no outdated
  // picture stays on screen.
  F_Picture.SetGraphic(bitmap);
  // What was loaded is a bitmap, so it is drawn.
  if (!bitmap.isNull()) F_Picture.SetImage_Type(stBmp);
  update();
  // Set even when nothing was found; otherwise each paint of an empty bitmap picture would load
  // again and, through `update`, ask for yet another paint.
  F_Loaded = true;
}

QRect O_Image::Client_Rect() const { return rect().adjusted(kBorder_Width, kBorder_Width, -kBorder_Width, -kBorder_Width); }

QRect O_Image::Bitmap_Target() const {
  const QImage& bitmap = F_Picture.Graphic();
  if (bitmap.isNull()) return QRect();
  const QRect client = Client_Rect();
  if (F_Stretch) return client;
  // In a client area 101 wide starting at 2, a bitmap 51 wide gets left = 2 + 50 / 2 = 27. One 201
  // wide gets 2 - 50 = -48, so it overhangs both sides equally.
  if (F_Center)
    return QRect(client.left() + (client.width() - bitmap.width()) / 2,
                 client.top() + (client.height() - bitmap.height()) / 2, bitmap.width(), bitmap.height());
  return QRect(client.topLeft(), bitmap.size());
}

// ---- The data control

T_Logic O_Image::Empty_Data() { return F_Picture.empty(); }

void O_Image::Init_Data() {
  // With kind stAny `paintEvent` draws nothing and cannot start its load on demand.
  F_Picture.SetImage_Type(stAny);
  Clear();
}

void O_Image::SetTransparent(bool value) {
  O_Control::SetTransparent(value);
  update();
}

void O_Image::Click() {
  O_Control::Click();
  if (F_OnClick) F_OnClick(this);
}

void O_Image::paintEvent(QPaintEvent* event) {
  O_Control::paintEvent(event);
  QPainter painter(this);
  const QImage& graphic = F_Picture.Graphic();
  switch (F_Picture.Image_Type()) {
    case stjpg:
      if (graphic.isNull()) break;
      painter.drawImage(F_Stretch ? Client_Rect() : QRect(QPoint(0, 0), graphic.size()), graphic);
      break;
    case stBmp:
      if (graphic.isNull() && !F_Loaded) Load();
      // `mirrored` returns a new image, so the flips never alter the stored picture.
      if (!graphic.isNull())
        painter.drawImage(Bitmap_Target(), graphic.mirrored(F_FlippedHorizontally, F_FlippedVertically));
      break;
    default:
      break;
  }
}

void O_Image::mouseDoubleClickEvent(QMouseEvent* event) {
  O_Control::mouseDoubleClickEvent(event);
  Process_Services().Show_Image(session_id(), F_Picture, 0, 0);
}

}  // namespace vdo
