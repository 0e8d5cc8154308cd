// Record image names and which file belongs to a record, the company
// background's path and folder, and the start-up backgrounds standing in
// for each other.
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/paint/backgrounds.h"
#include "controls/paint/image_files.h"
#include "controls/paint/pictures.h"
#include "kit/core_test_services.h"
#include "kit/temp_dir.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A session of company 01, user U7, with its data path in a folder of the
// test's own; the images and background paths of the system parameters
// are emptied and put back afterwards.
class Image_Files_Test : public ::testing::Test {
 protected:
  struct Session : Core_Test_Services {
    std::string path;
    std::string Get_Session_Path(const std::string&) override { return path; }
    std::string Get_Session_Comp_Id(const std::string&) override { return "01"; }
    std::string Get_Session_User_Id(const std::string&) override { return "U7"; }
  };

  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    session_.path = dir_.folder();
    saved_ = Register_Core_Test_Services(&session_);
    images_path_ = Main_Sys_Params().Images_Path();
    background_path_ = Main_Sys_Params().background_Images_Path();
    Main_Sys_Params().SetImages_Path("");
    Main_Sys_Params().Setbackground_Images_Path("");
  }
  void TearDown() override {
    Main_Sys_Params().SetImages_Path(images_path_);
    Main_Sys_Params().Setbackground_Images_Path(background_path_);
    Restore_Core_Test_Services(saved_);
    Clear_Background_Bitmaps();
  }

  // An image file of the given width in the data path's folder.
  void put(const std::string& relative, int width) {
    const std::filesystem::path file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    QImage image(width, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "JPG"));
  }

  Temp_Dir dir_{"vdo_image_files"};
  Session session_;
  Saved_Core_Services saved_;
  std::string images_path_;
  std::string background_path_;
};

TEST_F(Image_Files_Test, Record_Image_Names) {
  struct Case {
    const char* key;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {"A-1", 2, "IMG_01_ITEMS_A_1_0002"},
      {"A.1", 0, "IMG_01_ITEMS_A_1"},  // one name with A-1: kept for existing files
      {"  ", 0, "IMG_01_ITEMS_EMPTY_KEY"},
      {"B7", 12, "IMG_01_ITEMS_B7_0012"},
  };
  for (const Case& c : cases) EXPECT_EQ(Image_File_Name("S", "ITEMS", c.key, c.number), c.name) << c.key;
  EXPECT_EQ(Images_Folder("S", "ITEMS"), dir_.folder() + "IMAGES/ITEMS/");
}

TEST_F(Image_Files_Test, A_Record_Loads_Only_Its_Own_File) {
  // Widths tell the files apart.
  put("IMAGES/ITEMS/IMG_01_ITEMS_AB.jpg", 11);
  put("IMAGES/ITEMS/IMG_01_ITEMS_A_10.jpg", 12);
  put("IMAGES/ITEMS/IMG_01_ITEMS_C_0003.JPG", 13);
  put("IMAGES/ITEMS/IMG_01_ITEMS_D.jpeg", 14);
  put("IMAGES/ITEMS/IMG_01_ITEMS_D_0002.jpg", 15);
  struct Case {
    const char* key;
    int number;
    int status;
    int width;  // of the loaded picture
  };
  const Case cases[] = {
      {"A", 0, -1, 0},     // not AB's
      {"A_1", 0, -1, 0},   // not A_10's
      {"C", 0, 0, 13},     // image 0 takes the first numbered one
      {"C", 3, 0, 13},
      {"C", 2, -1, 0},
      {"D", 0, 0, 14},
      {"D", 2, 0, 15},
      {"E", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.number));
    T_Picture picture;
    EXPECT_EQ(Load_Image_File("S", "ITEMS", c.key, c.number, picture), c.status);
    EXPECT_EQ(picture.Graphic().width(), c.width);
    if (c.status == 0) {
      EXPECT_EQ(picture.Image_Type(), stjpg);
    }
  }
}

TEST_F(Image_Files_Test, Company_And_User_Backgrounds) {
  EXPECT_EQ(Company_Background_File("S", "FORM1"), dir_.folder() + "BACKGROUND/01/FORM1.jpg");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "BACKGROUND" / "01"));
  EXPECT_EQ(User_Background_File("S", "MAIN"), dir_.folder() + "BACKGROUND/01/U7/MAIN.jpg");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "BACKGROUND" / "01" / "U7"));
  // A background path of the system parameters is taken as it stands.
  Main_Sys_Params().Setbackground_Images_Path(dir_.folder() + "shared/");
  EXPECT_EQ(Company_Background_File("S", "FORM1"), dir_.folder() + "shared/01/FORM1.jpg");
}

TEST_F(Image_Files_Test, The_Main_Background_Stands_In_For_The_Others) {
  put("OrvaneBG.jpg", 21);
  Load_Startup_Backgrounds("S");
  for (int i = 0; i < kBackground_Count; ++i)
    EXPECT_EQ(Background_Bitmap(static_cast<T_Background>(i)).size(), QSize(21, 3)) << i;
  // Its own picture wins.
  Clear_Background_Bitmaps();
  put("orvanebgg.JPG", 22);
  Load_Startup_Backgrounds("S");
  EXPECT_EQ(Background_Bitmap(bgGrid).width(), 22);
  EXPECT_EQ(Background_Bitmap(bgForm).width(), 21);
}

TEST_F(Image_Files_Test, Missing_Files_And_Resources) {
  QImage bitmap;
  EXPECT_EQ(Load_Jpg_Or_Bmp(bitmap, dir_.file("NOTHING")), -1179);
  EXPECT_EQ(Load_Bitmap_Resource("NO_SUCH_RESOURCE", bitmap), kLogicFalse);
  T_Picture picture;
  EXPECT_EQ(Load_Picture_File(dir_.file("none.jpg"), picture), -1179);
  // Without the main background nothing stands in.
  Load_Startup_Backgrounds("S");
  EXPECT_TRUE(Background_Bitmap(bgForm).isNull());
}

}  // namespace
}  // namespace vdo
