// The picture control: where a bitmap is drawn (centred, stretched,
// flipped), a JPEG-kind picture at its own size, loading from a file named
// in a definition, the data hooks, and the viewer reached by a double
// click. Pictures of the control go to VDO_CONTROLS_GRAB_DIR.
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/base/published.h"
#include "controls/edits/image.h"
#include "controls/services/process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

// 50 x 40: a red 10 x 8 block at the top left, the rest blue.
QImage marked_bitmap() {
  QImage image(50, 40, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  return image;
}

T_Picture bitmap_picture(const QImage& image, t_stream_Type kind = stBmp) {
  T_Picture picture;
  picture.SetGraphic(image);
  picture.SetImage_Type(kind);
  return picture;
}

QColor at(const QImage& grab, int x, int y) { return QColor(grab.pixel(x, y)); }

TEST(Image_Control, Where_A_Bitmap_Is_Drawn) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  O_Image image;
  image.SetColor(0xFFFFFF);
  image.SetPicture(bitmap_picture(marked_bitmap()));
  image.SetCenter(true);
  EXPECT_EQ(image.size(), QSize(105, 105));
  EXPECT_EQ(image.Bitmap_Target(), QRect(QPoint(27, 32), QPoint(76, 71)));  // (27, 32, 77, 72)
  struct Case {
    const char* name;
    bool flip_h;
    bool flip_v;
    QPoint red;  // where the marked corner lands
  };
  const Case cases[] = {
      {"image_centred", false, false, {27, 32}},
      {"image_flipped_h", true, false, {76, 32}},
      {"image_flipped_v", false, true, {27, 71}},
      {"image_half_turn", true, true, {76, 71}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.SetFlippedHorizontally(c.flip_h);
    image.SetFlippedVertically(c.flip_v);
    const QImage grab = image.grab().toImage();
    EXPECT_EQ(at(grab, c.red.x(), c.red.y()), QColor(Qt::red));
    // The other corners are blue; just outside is the control's colour.
    for (QPoint corner : {QPoint(27, 32), QPoint(76, 32), QPoint(27, 71), QPoint(76, 71)}) {
      if (corner != c.red) {
        EXPECT_EQ(at(grab, corner.x(), corner.y()), QColor(Qt::blue));
      }
    }
    EXPECT_EQ(at(grab, 26, 31), QColor(Qt::white));
    EXPECT_EQ(at(grab, 77, 72), QColor(Qt::white));
    EXPECT_TRUE(grab.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.name + ".png"));
  }
  // A picture is content: in Arabic it is drawn the same way.
  image.SetLanguage(ARABIC);
  const QImage arabic = image.grab().toImage();
  EXPECT_EQ(at(arabic, 76, 71), QColor(Qt::red));
  EXPECT_TRUE(arabic.save(QString(VDO_CONTROLS_GRAB_DIR "/image_half_turn_ar.png")));
  // Stretched over the client area, inside the 2-pixel border.
  image.SetFlippedHorizontally(false);
  image.SetFlippedVertically(false);
  image.SetStretch(true);
  EXPECT_EQ(image.Bitmap_Target(), QRect(2, 2, 101, 101));
  const QImage stretched = image.grab().toImage();
  EXPECT_EQ(at(stretched, 2, 2), QColor(Qt::red));
  EXPECT_EQ(at(stretched, 102, 102), QColor(Qt::blue));
  EXPECT_EQ(at(stretched, 1, 1), QColor(Qt::white));
  // Not centred: the client's top left.
  image.SetStretch(false);
  image.SetCenter(false);
  EXPECT_EQ(image.Bitmap_Target(), QRect(2, 2, 50, 40));
}

TEST(Image_Control, A_Jpeg_Picture_At_Its_Own_Size_Unflipped) {
  O_Image image;
  image.SetColor(0xFFFFFF);
  image.SetPicture(bitmap_picture(marked_bitmap(), stjpg));
  image.SetCenter(true);
  image.SetFlippedHorizontally(true);
  const QImage grab = image.grab().toImage();
  EXPECT_EQ(at(grab, 0, 0), QColor(Qt::red));
  EXPECT_EQ(at(grab, 49, 39), QColor(Qt::blue));
  EXPECT_EQ(at(grab, 60, 60), QColor(Qt::white));
  // A picture of no image kind is not drawn.
  image.SetPicture(bitmap_picture(marked_bitmap(), stPDF));
  EXPECT_EQ(at(image.grab().toImage(), 0, 0), QColor(Qt::white));
}

TEST(Image_Control, A_File_Named_In_A_Definition_Is_Drawn) {
  Temp_Dir dir("vdo_image_control");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(marked_bitmap().save(QString::fromStdString(dir.file("Main.bmp"))));
  O_Image image;
  image.SetColor(0xFFFFFF);
  const std::string json = R"({"PictureType": "imFile", "FileName": ")" + dir.file("Main.bmp") +
                           R"(", "Center": true, "ID": "logo"})";
  std::string error;
  ASSERT_EQ(Load_Control_Definition(image, "logo.json", json, nullptr, error), 0) << error;
  EXPECT_TRUE(image.Loaded_Picture());
  EXPECT_EQ(image.GetPicture().Image_Type(), stBmp);
  EXPECT_EQ(image.Empty_Data(), kLogicFalse);
  EXPECT_EQ(at(image.grab().toImage(), 27, 32), QColor(Qt::red));
  // The program's own resources.
  image.SetPictureType(imRes);
  image.SetResID("PASSWORD");
  EXPECT_EQ(image.GetPicture().Graphic().size(), QSize(32, 32));
  EXPECT_EQ(image.Empty_Data(), kLogicFalse);
  // A missing resource leaves the picture empty.
  image.SetResID("NO_SUCH_PICTURE");
  EXPECT_EQ(image.Empty_Data(), kLogicTrue);
  // A new record empties the picture and forgets its kind.
  image.SetPicture(bitmap_picture(marked_bitmap()));
  image.Init_Data();
  EXPECT_EQ(image.Empty_Data(), kLogicTrue);
  EXPECT_EQ(image.GetPicture().Image_Type(), stAny);
}

TEST(Image_Control, A_Double_Click_Opens_The_Viewer) {
  struct Viewer : O_Process_Services {
    int shown = 0;
    QSize size;
    int width = -1;
    void Show_Image(const std::string&, const T_Picture& picture, int w, int) override {
      ++shown;
      size = picture.Graphic().size();
      width = w;
    }
  } viewer;
  O_Process_Services* before = Register_Process_Services(&viewer);
  O_Image image;
  image.SetPicture(bitmap_picture(marked_bitmap()));
  int clicks = 0;
  image.SetOnClick([&](O_PreControl*) { ++clicks; });
  QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(50, 50));
  Register_Process_Services(before);
  EXPECT_EQ(viewer.shown, 1);
  EXPECT_EQ(viewer.size, QSize(50, 40));
  EXPECT_EQ(viewer.width, 0);
  clicks = 0;
  QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vdo
