// Barcode labels: the label file's keys, the printed lines, the label ratio
// and a grab of every symbology and of a label in both languages (written
// where VDO_GRAB_DIR names a folder, for a person to look at).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "controls/base/qt_text.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "reports/output/printing/barcode_labels.h"

namespace vdo {
namespace {

namespace fs = std::filesystem;

// Swallows the entries, so that a test run leaves nothing in the real log.
class Silent_Log : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string&, const TStringList&) override { return 0; }
};

class Barcode_Labels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs out of each other's folder.
    folder_ = fs::temp_directory_path() /
              ("vdo_labels_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // The writer is registered by address, so TearDown has to put the previous one back before
    // log_ goes with the fixture.
    previous_ = Register_Err_Log_Writer(&log_);
  }
  void TearDown() override {
    Register_Err_Log_Writer(previous_);
    fs::remove_all(folder_);
  }
  std::string Write_File(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned. Binary mode keeps the \r\n of the texts as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static QImage White(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }
  static int Dark_Pixels(const QImage& image, QRect area) {
    int n = 0;
    // bottom() and right() of a QRect are its last row and column, hence <=: QRect(0, 0, 400, 50)
    // covers rows 0 to 49. The area must lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
  }
  static void Save_Grab(const QImage& image, const std::string& name) {
    // Without the variable nothing is written, and a failed save does not fail the test.
    if (const char* dir = std::getenv("VDO_GRAB_DIR")) image.save(QString::fromStdString(std::string(dir) + "/" + name));
  }

  fs::path folder_;
  Silent_Log log_;
  O_Err_Log_Writer* previous_ = nullptr;
};

TEST_F(Barcode_Labels, LabelFileSetsTheKeysAndKeepsWhatItLacks) {
  std::string path = Write_File("label.ini",
                                "[MAIN]\r\nLEFT=12\r\nTOP=-1\r\nHEIGHT=40\r\nSTART_LEFT=5\r\nLABELS_IN_ROW=3\r\n"
                                "PRINT_SCALE=mm\r\nFONTSIZE=11\r\nLABEL_RATIO=2\r\nBARTYPE=14\r\n"
                                "[IDCOL]\r\nCAPTION=ID\r\nCTRLID=ITEM_ID\r\nLEFT=7\r\n"
                                "[COL2]\r\nCAPTION=Price\r\nLANGUAGE=E\r\nCTRLID=PRICE\r\nFONTSIZE=6\r\nTOP=55\r\n");
  O_BarCode bc;
  // Set before loading, to show two ways of keeping a value: TOP is -1 in the file, and the file
  // has no key for Labels_In_Col.
  bc.Top = 9;
  bc.Labels_In_Col = 4;
  EXPECT_EQ(bc.Load_Label_Ini(path), 1);
  EXPECT_EQ(bc.Left, 12);
  EXPECT_EQ(bc.Top, 9);  // -1 keeps the value
  EXPECT_EQ(bc.Height, 40);
  EXPECT_EQ(bc.Start_Left, 5);
  EXPECT_EQ(bc.Labels_In_Row, 3);
  EXPECT_EQ(bc.Labels_In_Col, 4);  // missing key
  EXPECT_EQ(bc.Print_Scale, "MM");
  EXPECT_EQ(bc.Font.pointSize(), 11);
  EXPECT_EQ(bc.Label_Ratio, 2);
  EXPECT_EQ(bc.Typ, bcCodeEAN13);
  EXPECT_EQ(bc.BarText.BarCode.Caption, "ID");
  EXPECT_EQ(bc.BarText.BarCode.CtrlName, "ITEM_ID");
  EXPECT_EQ(bc.BarText.BarCode.Left, 7);
  EXPECT_EQ(bc.BarText.BarCode.Font.pointSize(), 11);  // the barcode's size when missing
  // The twenty lines exist although the file names only COL2. Items count from 0 and ids from 1,
  // so COL2 is item 1.
  ASSERT_EQ(bc.BarText.Printed_Text.count(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bc.BarText.Printed_Text.Get_Item(i)->Id(), "COL" + std::to_string(i + 1));
  TBarText* price = bc.BarText.Printed_Text.Get_Item(1);
  EXPECT_EQ(price->Caption, "Price");
  EXPECT_EQ(price->Language, "E");
  EXPECT_EQ(price->CtrlName, "PRICE");
  EXPECT_EQ(price->Font.pointSize(), 6);
  EXPECT_EQ(price->Top, 55);
  EXPECT_EQ(bc.BarText.Printed_Text.Get_Item(0)->Font.pointSize(), 11);
  // The lookup ignores case and returns the line itself, not a copy.
  EXPECT_EQ(bc.BarText.Printed_Text.Get_Item_By_Id("col2"), price);

  // A second file: "ERR" keeps the scale, a missing file changes nothing.
  O_BarCode other;
  EXPECT_EQ(other.Load_Label_Ini(Write_File("err.ini", "[MAIN]\r\nPRINT_SCALE=ERR\r\n")), 1);
  EXPECT_EQ(other.Print_Scale, "PIXEL");
  // Loaded into the label already filled, so that a reset to defaults would show.
  EXPECT_EQ(bc.Load_Label_Ini((folder_ / "missing.ini").string()), 0);
  EXPECT_EQ(bc.Left, 12);
  EXPECT_EQ(bc.Print_Scale, "MM");
}

TEST_F(Barcode_Labels, LabelFileIsFoundUnderTheProgramFolder) {
  std::string sub = "PrePrn_" + std::to_string(getpid());
  fs::path dir = fs::path(Exe_Folder()) / sub;
  fs::create_directories(dir);
  std::ofstream((dir / "form_item.ini").string(), std::ios::binary) << "[MAIN]\r\nHEIGHT=33\r\n";
  O_BarCode bc;
  // The folder and file name are asked for in upper case and with a backslash, while the file on
  // disk is in lower case. On a case-sensitive file system it is found only if the separator is
  // translated and case is ignored.
  int read = bc.Load_Label_Ini(Upper_Text(sub) + "\\FORM_ITEM.ini");
  // This folder lies outside folder_, so TearDown would not remove it.
  fs::remove_all(dir);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(bc.Height, 33);
}

TEST_F(Barcode_Labels, BarcodePropertiesKeepTheirRules) {
  O_Custom_Barcode bc;
  bc.SetModul(3);
  for (int refused : {0, 50, -1}) {
    bc.SetModul(refused);
    // A value outside 1 to 49 is ignored, not moved to the nearest limit: 50 leaves 3, not 49.
    EXPECT_EQ(bc.GetModul(), 3) << refused;
  }
  bc.SetModul(49);
  EXPECT_EQ(bc.GetModul(), 49);
  // Numeric types store their trimmed text back; the width is in modules.
  bc.SetModul(1);
  bc.Typ = bcCode_2_5_industrial;
  bc.Text = " 123 ";
  // Start 8, three digits of two wide and three narrow bars each followed
  // by a narrow space (12 each), stop 8.
  EXPECT_EQ(bc.Width(), 8 + 3 * 12 + 8);
  // Width() wrote this back, because measuring encodes the text and stores the trimmed form. The
  // check therefore has to follow that call.
  EXPECT_EQ(bc.Text, "123");
  // The label keeps the code text apart: drawing takes it from its line.
  O_BarCode label;
  label.Set_Code_Text("42");
  label.Set_Extra_Text1("one");
  label.Set_Extra_Text2("two");
  EXPECT_EQ(label.Get_Code_Text(), "42");
  EXPECT_EQ(label.Text, "42");
  EXPECT_EQ(label.BarText.Text1.Text, "one");
  // The second extra text is kept twice, in the label and in its line, and the one setter has to
  // keep both in step.
  EXPECT_EQ(label.Extra_Text2, "two");
  EXPECT_EQ(label.BarText.Text2.Text, "two");
}

TEST_F(Barcode_Labels, PrintedLinesJoinCaptionAndText) {
  struct Case {
    const char* caption;
    const char* text;
    const char* line;
  } const cases[] = {{"ID", "123", "ID 123"}, {"", "123", "123"}, {"ID", "", "ID"}, {"", "", ""}};
  for (const Case& c : cases) {
    TBarText line("col1");
    line.Caption = c.caption;
    line.Text = c.text;
    // The joining space appears only when both parts are present, so a lone caption or text has no
    // blank at its edge.
    EXPECT_EQ(line.Line(), c.line) << c.caption << "/" << c.text;
    EXPECT_EQ(line.Id(), "COL1");
  }
  // The code line as drawn equals its text written by hand at its place;
  // it shows the digits the bars carry.
  struct Drawn {
    TBarcodeType typ;
    const char* caption;
    const char* text;
    const char* shown;
  } const drawn_cases[] = {{bcCode128B, "ID", "123", "ID 123"},
                           {bcCode128B, "", "123", "123"},
                           {bcCode_2_5_interleaved, "", "12345", "012345"},
                           {bcCodeEAN13, "", "400638133393", "4006381333931"}};
  for (const Drawn& d : drawn_cases) {
    const char* caption = d.caption;
    O_BarCode bc;
    bc.Typ = d.typ;
    bc.Set_Code_Text(d.text);
    bc.BarText.BarCode.Caption = caption;
    bc.Checksum = true;
    bc.ShowText = bcoCode;
    bc.Height = 30;
    bc.Top = 5;
    bc.Left = 5;
    QImage drawn = White(200, 80), expected = White(200, 80);
    QPainter p1(&drawn);
    // No DrawBarcode call comes first, so DrawText has to work out by itself the digits the bars
    // would carry: "400638133393" gains its check 1 and "12345" its leading 0.
    bc.DrawText(p1, 0, 0);
    p1.end();
    QPainter p2(&expected);
    QFont font = p2.font();
    font.setPointSize(bc.BarText.BarCode.Font.pointSize());
    p2.setFont(font);
    // The line starts at Left 5 and directly under the bars, at Top 5 + Height 30 = 35. The huge
    // rectangle keeps the text from being clipped.
    p2.drawText(QRect(5, 35, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, d.shown);
    p2.end();
    EXPECT_EQ(drawn, expected) << d.shown;
  }
}

TEST_F(Barcode_Labels, LabelRatioBelowOneDrawsTextsWithoutBars) {
  for (long double ratio : {0.5L, 1.0L}) {
    O_BarCode bc;
    bc.Typ = bcCode128B;
    bc.Set_Code_Text("ABC");
    bc.ShowText = bcoCode;
    bc.Height = 40;
    bc.Label_Ratio = ratio;
    QImage image = White(400, 120);
    QPainter painter(&image);
    EXPECT_EQ(bc.DrawBarcode(painter, 10, 10), 0);
    painter.end();
    // From origin 10 with Height 40 the bars end at row 49, so the first 50 rows can hold only
    // bars and the 70 rows after them hold the text.
    int bars = Dark_Pixels(image, QRect(0, 0, 400, 50));
    int texts = Dark_Pixels(image, QRect(0, 50, 400, 70));
    EXPECT_GT(texts, 0) << static_cast<double>(ratio);
    if (ratio < 1) {
      EXPECT_EQ(bars, 0);
      EXPECT_EQ(bc.drawn_width(), 0);
    } else {
      EXPECT_GT(bars, 0);
      // Start, three characters and the check of 11 modules, the stop of 13,
      // each module three pixels wide.
      EXPECT_EQ(bc.drawn_width(), 3 * 68);
    }
  }
}

// Every symbology on one sheet with its text, and a label with three lines
// in English and in Arabic, at 0 and 90 degrees.
TEST_F(Barcode_Labels, GrabsOfTheSymbologiesAndOfALabel) {
  // Indexed by the numeric value of TBarcodeType, so the order must follow the enum, and a new
  // type needs a text here: a missing entry would be a null pointer. Checksum is on below, so the
  // lengths leave room for the check digit: 12 digits for EAN-13 and 7 for EAN-8.
  const char* texts[kBarcode_Type_Count] = {"1234567",     "123456",    "123456",   "CODE-39",  "Code39 ext",
                                            "ABC-123",     "Text b-12", "12345678", "CODE-93",  "Code93 ext",
                                            "80523",       "12345",     "123-45",   "9638507",  "400638133393",
                                            "03600029145", "123456",    "123456",   "12",       "52435",
                                            "ABC123",      "10abc",     "0109501101530003"};
  QImage sheet = White(900, 23 * 70 + 20);
  QPainter painter(&sheet);
  for (int i = 0; i < kBarcode_Type_Count; ++i) {
    O_Custom_Barcode bc;
    bc.Typ = static_cast<TBarcodeType>(i);
    bc.Text = texts[i];
    bc.Checksum = true;
    bc.ShowText = bcoBoth;
    bc.Left = 10;
    // Each type gets 70 pixels, 40 for its bars and the rest for its text. The last one starts at
    // 10 + 70 x 22 = 1550 on a sheet 1630 high.
    bc.Top = 10 + 70 * i;
    bc.Height = 40;
    EXPECT_EQ(bc.DrawBarcode(painter), 0) << Barcode_Type_Name(bc.Typ);
    EXPECT_GT(bc.drawn_width(), 0) << Barcode_Type_Name(bc.Typ);
  }
  painter.end();
  Save_Grab(sheet, "barcode_sheet.png");

  // The Arabic texts are single-byte escapes, not UTF-8. A hex escape runs on over any hex digits
  // after it, so each one must be followed by another escape, a space, a colon or the end of the
  // text.
  struct Language {
    const char* tag;
    const char* caption;
    const char* name;
    const char* price;
  } const languages[] = {
      {"en", "Item", "Name: Shampoo 250 ml", "Price: 12.50"},
      {"ar", "\xD5\xE4\xDD", "\xC7\xE1\xC7\xD3\xE3: \xD4\xC7\xE3\xC8\xE6 250", "\xC7\xE1\xD3\xDA\xD1: 12.50"},
  };
  for (const Language& l : languages)
    for (double angle : {0.0, 90.0}) {
      O_BarCode bc;
      bc.Typ = bcCodeEAN13;
      bc.Checksum = true;
      bc.Set_Code_Text("400638133393");
      bc.BarText.BarCode.Caption = l.caption;
      bc.ShowText = bcoCode;
      bc.Label_Ratio = 1;
      bc.Height = 50;
      bc.Angle = angle;
      // Turned, the bars rise from the origin and the lines stand beside them.
      bool turned = angle != 0;
      bc.Left = 10;
      bc.Top = turned ? 300 : 10;
      bc.BarText.BarCode.Left = turned ? 70 : 0;
      bc.BarText.BarCode.Top = turned ? 20 : 0;
      // The lines can be looked up without a label file having been loaded.
      TBarText* name = bc.BarText.Printed_Text.Get_Item_By_Id("COL1");
      name->Text = l.name;
      name->Left = turned ? 70 : 10;
      name->Top = turned ? 40 : 80;
      TBarText* price = bc.BarText.Printed_Text.Get_Item_By_Id("COL2");
      price->Text = l.price;
      price->Left = turned ? 70 : 10;
      price->Top = turned ? 60 : 100;
      // An EAN-13 has 95 modules, 285 pixels at three pixels each. Turned, it rises from 300 to 15
      // in a picture 320 high; unturned, it runs from 10 to 295 of 360. The turned bars cover
      // columns 10 to 60, which is why the lines stand at 70.
      QImage label = White(360, turned ? 320 : 130);
      QPainter p(&label);
      EXPECT_EQ(bc.DrawBarcode(p, 0, 0), 0);
      p.end();
      EXPECT_GT(Dark_Pixels(label, QRect(0, 0, label.width(), label.height())), 0);
      Save_Grab(label, std::string("barcode_label_") + l.tag + (angle == 0 ? "" : "_90") + ".png");
    }
}

}  // namespace
}  // namespace vdo
