// `O_Image`: the picture control. It shows a picture (`T_Picture`, owned)
// taken from the program's bitmap resources ("PASSWORD", "PORTRAIT",
// "BULLET"), from a file, or put into it by code (record images,
// background and icon choosers), and opens it in the image viewer on a
// double click.
//
// Drawing, by the picture's kind, inside the client area (the control less
// its 2-pixel border):
//   - stjpg: the image over (0, 0, its width, its height), or stretched over
//     the client area with Stretch; centring and flips do not apply;
//   - stBmp: with Stretch over the client area; with Center at its own size
//     in the middle (left = client left + (client width - width) div 2, top
//     likewise); else at the client's top left; FlippedHorizontally and
//     FlippedVertically mirror it in that target;
//   - any other kind: nothing.
// A picture that `Load` fills (from the file or the resource) is a bitmap
// (stBmp), so it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/paint/pictures.h"
#include "core/enums.h"

namespace vdo {

// Where `Load` takes the picture from; definitions name the members.
enum TImageType : std::uint8_t { imNone, imFile, imRes, imDBase };
template <>
struct enum_info<TImageType> {
  static constexpr std::string_view joined_names = "imNone, imFile, imRes, imDBase";
};

class O_Image : public O_Control {
 public:
  // 105 x 105 with a border of 2; an empty picture of kind stAny; imRes.
  explicit O_Image(QWidget* parent = nullptr);
  ~O_Image() override;
  void Init_Ctrl_Type() override { F_Control_Type = IS_PICTURE; }

  // "PictureType", "FileName", "ResID", "Stretch", "Center",
  // "FlippedHorizontally", "FlippedVertically", "is_ellipse" and the event
  // "OnClick" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- The picture
  // The control's own picture; code fills it directly, then calls
  // `Picture_Changed`.
  T_Picture& GetPicture() { return F_Picture; }
  // A copy of the picture with its kind.
  void SetPicture(const T_Picture& picture);
  // Empties the area when the picture became empty; repaints.
  void Picture_Changed();

  // ---- Properties
  TImageType PictureType() const { return F_Type; }
  // Ignored when equal or imNone; else stored and `Load` runs.
  void SetPictureType(TImageType type);
  const std::string& FileName() const { return F_FileName; }
  // When changed: stored; with imFile `Load` runs.
  void SetFileName(const std::string& name);
  const std::string& ResID() const { return F_ResID; }
  // When changed: stored; with imRes `Load` runs.
  void SetResID(const std::string& id);
  bool Stretch() const { return F_Stretch; }
  void SetStretch(bool stretch);
  bool Center() const { return F_Center; }
  void SetCenter(bool center);
  bool FlippedHorizontally() const { return F_FlippedHorizontally; }
  void SetFlippedHorizontally(bool flipped);
  bool FlippedVertically() const { return F_FlippedVertically; }
  void SetFlippedVertically(bool flipped);
  bool is_ellipse() const { return f_is_ellipse; }
  void Setis_ellipse(bool ellipse) { f_is_ellipse = ellipse; }
  bool Loaded_Picture() const { return F_Loaded; }
  void SetOnClick(T_Control_Event handler) { F_OnClick = std::move(handler); }

  // ---- Operations
  // The picture emptied, then `Clear_Area`.
  void Clear();
  // The client area shows the control's colour again.
  void Clear_Area();
  // The picture from the file (imFile: a relative name is taken in the
  // program folder) or the resource (imRes); imNone and imDBase load
  // nothing. The image held before is released either way.
  void Load();
  // The client area: the control less its border.
  QRect Client_Rect() const;
  // Where a bitmap picture is drawn (before the flips); empty without one.
  QRect Bitmap_Target() const;

  // ---- The data control
  // "1" without an image, else "0".
  T_Logic Empty_Data() override;
  // The kind stAny, then `Clear`.
  void Init_Data() override;
  // The inherited setting; the picture follows it when painted.
  void SetTransparent(bool value) override;
  // The screen's click, then OnClick.
  void Click() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The viewer shows the picture (services/process.h).
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  T_Picture F_Picture;
  TImageType F_Type = imRes;
  std::string F_FileName;
  std::string F_ResID;
  bool F_Stretch = false;
  bool F_Center = false;
  bool F_FlippedHorizontally = false;
  bool F_FlippedVertically = false;
  bool f_is_ellipse = false;
  bool F_Loaded = false;
  T_Control_Event F_OnClick;
};

}  // namespace vdo
