// Visual styles: files read once, colours of the active style, and the
// built-in look (in any letter case) answering no colour.
#include <gtest/gtest.h>

#include <fstream>

#include "controls/services/styles.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class Styles_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    write(dir_.file("Dark.qss"), "QWidget { background: #202020; }");
    write(dir_.file("Dark.ini"), "[COLORS]\r\nscPanel=#102030\r\nscGrid=255\r\n");
    write(dir_.file("windows.qss"), "QWidget { background: white; }");
    write(dir_.file("windows.ini"), "[COLORS]\r\nscGrid=#FFFFFF\r\n");
    write(dir_.file("Empty.qss"), "  ");
  }
  Temp_Dir dir_{"vdo_styles"};
};

TEST_F(Styles_Test, Files_Are_Read_Once) {
  O_Style_Manager manager;
  EXPECT_FALSE(manager.Loaded());
  manager.Load_Folder(dir_.folder());
  write(dir_.file("Later.qss"), "QWidget { }");
  manager.Load_Folder(dir_.folder());
  TStringList names;
  manager.Append_Names(names);
  // The empty file is no style.
  EXPECT_EQ(names, (TStringList{"Windows", "Dark", "windows"}));
  EXPECT_TRUE(manager.Loaded());
}

TEST_F(Styles_Test, Colours_Of_The_Active_Style) {
  O_Style_Manager manager;
  manager.Load_Folder(dir_.folder());
  EXPECT_EQ(manager.Color("scGrid"), kNoColor);  // the built-in look
  EXPECT_TRUE(manager.Set_Active("Dark"));
  EXPECT_FALSE(manager.Set_Active("Dark"));  // already active
  EXPECT_FALSE(manager.Set_Active("Missing"));
  EXPECT_EQ(manager.Active_Name(), "Dark");
  EXPECT_EQ(manager.Color("scPanel"), 0x302010);  // red in the low byte
  EXPECT_EQ(manager.Color("scGrid"), 255);
  EXPECT_EQ(manager.Color("scButtonNormal"), kNoColor);  // not given
  // A style named as the built-in one, in another case, answers no colour.
  EXPECT_TRUE(manager.Set_Active("windows"));
  EXPECT_EQ(manager.Color("scGrid"), kNoColor);
}

TEST_F(Styles_Test, The_Program_Starts_With_The_Built_In_Look) {
  // The program folder of the tests holds no styles.
  EXPECT_EQ(Set_Active_Style("Dark"), -1);
  EXPECT_FALSE(Style_Is_Active());
  for (T_Color color : {Style_Panel_Color(), Style_Button_Text_Color(), Style_Button_Focused_Color(),
                        Style_Button_Color(), Style_Grid_Text_Color(), Style_Grid_Selected_Text_Color(),
                        Style_Button_Hot_Text_Color(), Style_Grid_Cell_Text_Color(), Style_Cell_Focused_Color(),
                        Style_Grid_Color()})
    EXPECT_EQ(color, kNoColor);
}

}  // namespace
}  // namespace vdo
