// The picture chooser and the menu pictures editor, offscreen: kinds
// accepted or refused by extension, pictures decoded by their content (GIF
// too), a cancelled choice leaving the caller's picture; the editor's rows
// depth first with their indentation, a picture replaced for the run and
// saved as the menu's PNG file (its folder made), a write that fails shown
// with the row left changed; grabs in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/speed_button.h"
#include "controls/edits/edit.h"
#include "controls/edits/image.h"
#include "controls/paint/pictures.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "forms/definitions/form_classes.h"
#include "grids/columns/column.h"
#include "grids/columns/image_column.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "session/basic_session.h"
#include "shell/config/config_screens.h"
#include "shell/config/image_choice_form.h"
#include "shell/config/menu_images_form.h"
#include "shell/main_window/menu_pictures.h"
#include "shell/main_window_kit.h"
#include "shell/shell_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;

// Answers the open-file dialog with a scripted name and keeps the folder
// it was asked to start in.
class Scripted_Dialogs : public O_File_Dialogs {
 public:
  // Registering gives back the dialogs used until now, which are kept and put back by the
  // destructor. The object must therefore live as long as a test presses a button that opens a
  // file dialog.
  Scripted_Dialogs() : previous_(Register_File_Dialogs(this)) {}
  ~Scripted_Dialogs() override { Register_File_Dialogs(previous_); }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string& folder) override {
    asked_in = folder;
    return answer;
  }
  // The answer stays until it is changed, so each pick sets its own. asked_in likewise keeps the
  // folder of the last dialog opened, also when a later case opens none.
  std::string answer, asked_in;

 private:
  // Held only to be registered again, not owned.
  O_File_Dialogs* previous_;
};

// 40 x 30, left half red and right half blue, as a two-colour GIF.
constexpr const char* kGif =
    "47494638376128001e00810000ff00000000ff0000000000002c0000000028001e004008710001081c48b060c10008132a5cb8d0a0438"
    "70c23467c4871a0c48b092b56c4885123458e173d3e0429512444920c4d1a4499522541960d5d5a849951a6409a356de24468f3e6ce9e"
    "007606002a94e8cf9e45911ed5b9546652a6388d46553a152a4da957a966b50a136b57ad5fb9b20c08003b";

// Runs the picture chooser and the menu pictures editor on the embedded engine, with picture files
// made for each test in a folder below the session's data path.
class Image_Screens_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    Shell_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Config_Screens();
    Register_Small_Column_Kinds();
    // The menu pictures are kept outside the fixture, so they are cleared before and after each
    // test; a picture left from another test would otherwise look like one loaded here.
    Clear_Menu_Pictures();
    // The files lie one folder below the data path, so the folder in which the dialog is expected
    // to start differs from the one the files are in.
    folder_ = Get_Session_Path(id_) + "pictures/";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    Clear_Menu_Pictures();
    Shell_Db_Test::TearDown();
  }
  // A 40 x 30 picture, left half red and right half blue, in the format.
  std::string picture_file(const std::string& name, const char* format) {
    // The name gives only the extension and the format gives the content, so the two can be made
    // to disagree: "g.jpg" with PNG is a PNG file under a JPEG name.
    const std::string path = folder_ + name;
    if (std::string(format) == "GIF") {
      // Qt reads GIF but does not write it: the same picture made by Pillow.
      std::ofstream(path, std::ios::binary) << QByteArray::fromHex(kGif).toStdString();
      return path;
    }
    // Columns 0 to 19 are painted red and 20 to 39 stay blue. The tests look at x = 5 and x = 35,
    // well away from the border, where a lossy format may mix the colours.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << name;
    return path;
  }
  // Allows each colour channel to be off by up to 39, since JPEG does not keep exact values: a red
  // of 230 passes for 255, while red and blue differ by 255 in two channels and cannot be
  // confused.
  static bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_SHELL_GRAB_DIR) + "/" + name + ".png"));
  }
  // The chooser's side button answered with `file`.
  static void pick(To_choose_image_Form& form, Scripted_Dialogs& dialogs, const std::string& file) {
    // The answer is set before the click, because the click opens the scripted dialog and reads it
    // at once. A failed ASSERT in here leaves only this function, and the caller goes on.
    dialogs.answer = file;
    auto* name = dynamic_cast<O_PreEDIT*>(form.Get_Control("FULL_FILE_NAME"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->Button(), nullptr);
    name->Button()->Click();
  }
  // Looks for the message in either language. The Arabic text is converted first, as the recorded
  // boxes hold Windows-1256 and the source is UTF-8.
  bool wrong_type_shown() const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find("Wrong file type") != std::string::npos ||
          box.text.find(Utf8_To_Cp1256("نوع الملف خطأ")) != std::string::npos)
        return true;
    return false;
  }

  std::string folder_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Image_Screens_Test, testing::Values(Engine::sqlite), test_engines::engine_name);

// For each case a step is queued that works the chooser, then the chooser is called with a copy of
// the caller's picture. Its result, the messages, the state of the buttons and the copy are
// compared with the table.
TEST_P(Image_Screens_Test, ChoosingAPictureByItsKindAndContent) {
  // The caller's picture: one green pixel, kind stBmp.
  T_Picture before;
  // One green pixel differs in size and colour from the 40 x 30 red and blue files, so a picture
  // left alone and a picture replaced cannot be mistaken for each other.
  QImage green(1, 1, QImage::Format_RGB32);
  green.fill(Qt::green);
  before.SetGraphic(green);
  before.SetImage_Type(stBmp);
  struct Case {
    const char* what;
    bool icon;            // Choose_Icon_Image, else Choose_Bitmap_Image
    std::string file;     // "" closes the chooser without a pick
    bool press_ok;
    int rc;
    bool refused;         // "Wrong file type"
  };
  // The extension decides whether a file is accepted and the content how it is read: h.txt holds a
  // good PNG and is refused, g.jpg holds a PNG and is taken. The last case returns 0 without OK,
  // so an accepted pick counts even when the chooser is closed from its frame.
  const std::vector<Case> cases = {
      {"a bitmap for the icon", true, picture_file("a.bmp", "BMP"), true, kErr_No_File, true},
      {"an icon", true, picture_file("b.ico", "ICO"), true, 0, false},
      {"a PNG", false, picture_file("c.png", "PNG"), true, 0, false},
      {"a JPEG", false, picture_file("d.jpg", "JPG"), true, 0, false},
      {"a GIF, read as a GIF", false, picture_file("e.gif", "GIF"), true, 0, false},
      {"a BMP", false, picture_file("f.bmp", "BMP"), true, 0, false},
      {"a PNG named .jpg, read by its content", false, picture_file("g.jpg", "PNG"), true, 0, false},
      {"a text file", false, picture_file("h.txt", "PNG"), true, kErr_No_File, true},
      {"closed without a pick", false, "", false, kErr_No_File, false},
      {"a good pick closed from its frame", false, picture_file("i.png", "PNG"), false, 0, false},
  };
  Scripted_Dialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    bool ok_enabled = false, clear_enabled = false;
    std::string ext;
    modal_.then([&](QDialog& host) {
      auto* form = inside<To_choose_image_Form>(host);
      // The chooser may be a widget inside the dialog or the dialog itself, so both are tried.
      if (form == nullptr) form = dynamic_cast<To_choose_image_Form*>(&host);
      ASSERT_NE(form, nullptr);
      EXPECT_FALSE(form->OK_Button()->Enabled()) << "OK starts disabled";
      if (!c.file.empty()) pick(*form, dialogs, c.file);
      // The buttons and the extension are read after the pick and before OK, while the form is
      // certain to be there; the checks after the call use these copies.
      ok_enabled = form->OK_Button()->Enabled();
      clear_enabled = form->Clear_Button()->Enabled();
      ext = dynamic_cast<O_Control*>(form->Get_Control("FILE_EXT_CTRL"))->GetAsText();
      // OK is pressed for refused files too, although it should be disabled then; the expected
      // kErr_No_File shows that the press does not bring the refused file through.
      if (c.press_ok) form->OK_Button()->Click_Button();
    });
    // A new copy for each case, so a picture taken in one case is not the starting point of the
    // next.
    T_Picture picture = before;
    const int rc = c.icon ? Choose_Icon_Image(id_, LATIN, picture) : Choose_Bitmap_Image(id_, LATIN, picture);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(wrong_type_shown(), c.refused);
    // The case without a file opens no file dialog, and asked_in would still hold the folder of
    // the case before it.
    if (!c.file.empty()) {
      EXPECT_EQ(dialogs.asked_in, Get_Session_Path(id_)) << "the dialog opens in the data path";
    }
    // OK is enabled exactly when the call succeeds, which also holds for the pick closed from the
    // frame.
    EXPECT_EQ(ok_enabled, rc == 0);
    if (rc != 0) {
      EXPECT_EQ(picture.Graphic(), before.Graphic()) << "the caller's picture is left";
      EXPECT_EQ(picture.Image_Type(), stBmp);
      // The extension field shows capitals without the dot, so h.txt reads as TXT.
      if (ext == "TXT") {
        EXPECT_FALSE(clear_enabled) << "Clear is for picture kinds";
      }
      continue;
    }
    EXPECT_TRUE(clear_enabled);
    // The size proves that the picture was replaced. The kind alone would not, as PNG, JPEG and
    // GIF come back as stBmp, the kind the caller's picture already had.
    ASSERT_EQ(picture.Graphic().size(), QSize(40, 30));
    EXPECT_EQ(picture.Image_Type(), c.icon ? stico : stBmp);
    EXPECT_TRUE(near(picture.Graphic().pixelColor(5, 15), Qt::red));
    EXPECT_TRUE(near(picture.Graphic().pixelColor(35, 15), Qt::blue));
  }
}

// Follows two entries through the editor: both get a new picture, F11 is saved and the save of F2
// fails. A reload at the end shows which of the two pictures was really written.
TEST_P(Image_Screens_Test, MenuPicturesListedReplacedAndSaved) {
  auto menu = Make_Menu({Menu_Spec{"F", "File", {{"F1", "Open", {{"F11", "Recent"}}}, {"F2", "Close"}}},
                         Menu_Spec{"H", "Help"}});
  menu->Setsession_id(id_);
  auto form_made = Create_Registered_Form("TO_menu_images_form", nullptr, id_);
  auto* form = dynamic_cast<TO_menu_images_form*>(form_made.get());
  ASSERT_NE(form, nullptr);
  form->Start_Form(form);
  form->Set_Lang(LATIN);
  form->Fill_Images_Grid(menu.get());
  O_Grid& grid = *form->Grid();
  ASSERT_EQ(grid.Row_Count(), 5);
  // Children come directly after their parent: F, its child F1, F11 below that, then F2 and last
  // H. Rows count from 1 and the vector from 0, hence row - 1.
  const std::vector<std::string> ids = {"F", "F1", "F11", "F2", "H"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(grid.Get_astext("MENU_ID", row), ids[row - 1]) << row;
  O_Column* descr = grid.get_column_by_id("MENU_DESCR");
  // The indentation is ten blanks for each level below the top: none for File, ten for Open and
  // twenty for Recent. It stands in front of the text in both languages.
  EXPECT_EQ(descr->Get_LText(1), "File");
  EXPECT_EQ(descr->Get_LText(2), std::string(10, ' ') + "Open");
  EXPECT_EQ(descr->Get_LText(3), std::string(20, ' ') + "Recent") << "level 3: twenty blanks";
  EXPECT_EQ(descr->Get_AText(3), std::string(20, ' ') + Utf8_To_Cp1256("ع ") + "Recent");
  EXPECT_EQ(grid.Row_Height(), 30);
  auto* images = dynamic_cast<O_Image_Column*>(grid.get_column_by_id("IMAGE_COL"));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Data_Type(), IS_IMAGE);
  for (int row = 1; row <= 5; ++row) {
    const std::unique_ptr<T_Picture> picture = images->get_picture(row);
    ASSERT_NE(picture, nullptr) << "every entry shows its picture or the drawn one: " << row;
    EXPECT_EQ(picture->Graphic().size(), QSize(kMenu_Picture_Size, kMenu_Picture_Size));
  }

  // "Process" of F11 and of F2: a new picture for the run, the rows red.
  Scripted_Dialogs dialogs;
  for (const char* name : {"new11.png", "new2.png"}) {
    const std::string file = picture_file(name, "PNG");
    // The file name is captured by value because the step runs only after the loop, when the
    // loop's variable is gone. The steps run in the order queued, so new11.png goes to the first
    // press and new2.png to the second.
    modal_.then([&, file](QDialog& host) {
      auto* chooser = inside<To_choose_image_Form>(host);
      if (chooser == nullptr) chooser = dynamic_cast<To_choose_image_Form*>(&host);
      ASSERT_NE(chooser, nullptr);
      pick(*chooser, dialogs, file);
      chooser->OK_Button()->Click_Button();
    });
  }
  // Rows 3 and 4 are F11 and F2 in the order checked above.
  ASSERT_EQ(form->IMAGE_BTNClick(3), 0);
  ASSERT_EQ(form->IMAGE_BTNClick(4), 0);
  EXPECT_EQ(grid.Get_Row_Changed(3), kLogicTrue);
  const QImage in_menu = Menu_Item_Picture(*menu->Get_Menu_Item("F11"));
  ASSERT_EQ(in_menu.size(), QSize(kMenu_Picture_Size, kMenu_Picture_Size));
  // The point lies near the left edge, in the half that is red in the chosen file; the menu shows
  // it although nothing has been saved yet.
  EXPECT_TRUE(near(in_menu.pixelColor(2, 12), Qt::red)) << "the menu shows it at once";

  // "Save" of F11: the company's folder made, the PNG read back.
  const std::string file = Get_Menu_Image_File_Name(id_, "F11");
  // The folder must be missing at this point, or the save below would not prove that it makes the
  // folder itself.
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(file).parent_path()));
  messages_.clear();
  ASSERT_EQ(form->SAVE_ICON_BTNClick(3), 0);
  EXPECT_TRUE(shown(kMsg_Operation_Done));
  EXPECT_EQ(grid.Get_Row_Changed(3), kLogicFalse);
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(file)));
  // The file keeps the 40 x 30 of the chosen picture, not the square size used in the menu, so
  // saving does not lose detail.
  EXPECT_EQ(back.size(), QSize(40, 30));
  EXPECT_TRUE(near(back.pixelColor(5, 15), Qt::red));
  EXPECT_TRUE(near(back.pixelColor(35, 15), Qt::blue));

  // A write that fails (a file where the picture's file should go) is shown
  // and the row stays changed.
  std::filesystem::create_directories(Get_Menu_Image_File_Name(id_, "F2"));
  messages_.clear();
  EXPECT_EQ(form->SAVE_ICON_BTNClick(4), kErr_Invalid_Data);
  EXPECT_TRUE(shown(kErr_Invalid_Data));
  // The mark is what tells the user that the picture is not on disk, so a failed write must not
  // clear it as the good save of row 3 did.
  EXPECT_EQ(grid.Get_Row_Changed(4), kLogicTrue);

  for (const T_Language language : {LATIN, ARABIC}) {
    form->Set_Lang(language);
    form->resize(720, 560);
    grab(*form, std::string("menu_images") + (language == ARABIC ? "_ar" : "_en"));
  }
  // The screen has to be visible first, as the checks below tell a declined close from a confirmed
  // one by isVisible.
  form->show();
  QApplication::processEvents();
  // Closing asks first: declined keeps the screen, confirmed closes it.
  messages_.clear();
  // No answer has been laid ready, so the question counts as declined and the screen stays open;
  // the second close is given a yes beforehand.
  form->close();
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(form->isVisible());
  messages_.answer(kLogicTrue);
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->Row_Item(1), nullptr) << "the rows forget the entries when the screen closes";

  // The next start reads the files: the saved picture stays, the unsaved
  // one is gone.
  Clear_Menu_Pictures();
  // The pictures of the run were cleared just before, so what is found now comes from disk. F11
  // has its PNG file, while a folder stands where the file of F2 would be, so F2 stays without a
  // picture.
  Load_Main_Menu_Images(id_, menu.get());
  EXPECT_FALSE(Menu_Item_Picture(*menu->Get_Menu_Item("F11")).isNull());
  EXPECT_TRUE(Menu_Item_Picture(*menu->Get_Menu_Item("F2")).isNull());
}

// Opens the chooser directly, not through the modal calls, so that it can be grabbed with a
// picture already picked.
TEST_P(Image_Screens_Test, ChooserInBothLanguages) {
  Scripted_Dialogs dialogs;
  const std::string file = picture_file("shown.png", "PNG");
  for (const T_Language language : {LATIN, ARABIC}) {
    auto made = Create_Registered_Form("To_choose_image_Form", nullptr, id_);
    auto* form = dynamic_cast<To_choose_image_Form*>(made.get());
    ASSERT_NE(form, nullptr);
    form->Start_Form(form);
    form->Set_Lang(language);
    pick(*form, dialogs, file);
    form->show();
    // Lets the pending show and paint events run before the grab, so the picture has the final
    // layout.
    QApplication::processEvents();
    grab(*form, std::string("choose_image") + (language == ARABIC ? "_ar" : "_en"));
  }
}

}  // namespace
}  // namespace vdo
